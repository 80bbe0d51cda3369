#include "image/Image_Compiler.h"

#include "common/Decimal_Number.h"
#include "platform/File_Save.h"
#include "common/Active_Configuration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

using namespace Image;

Image_Sources Image_Sources::From(const Project_Files &files)
{
    return {files.ParGen, files.DALI_Access, files.DALI2_Access, files.ModbusTCPM_SetAccess};
}

Image_Sources Image_Sources::In_Folder(const QString &project_folder)
{
    return From(Project_Files::In(project_folder));
}

namespace {

// The integer text grammar over characters up to an end that the caller defines: the end of a
// view, or the terminating zero of an attribute value (no length to measure first).
template <typename At_End>
Q_NEVER_INLINE bool Read_Integer_Text_Form(const char *p, At_End at_end, std::int64_t &value)
{
    while (!at_end(p) && *p == ' ')
        ++p;
    bool negative = false;
    if (!at_end(p) && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    unsigned base = 10;
    if (!at_end(p) && *p == '$') {
        base = 16;
        ++p;
    } else if (!at_end(p) && *p == '0' && !at_end(p + 1) && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    if (at_end(p))
        return false;
    std::uint64_t number = 0;
    const std::uint64_t limit = negative ? std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1
                                         : std::uint64_t(std::numeric_limits<std::int64_t>::max());
    for (; !at_end(p); ++p) {
        const char c = *p;
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = unsigned(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = unsigned(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = unsigned(c - 'A' + 10);
        else
            return false;
        // Below 2^58 no digit can pass the limit; the exact test costs a division.
        if (number >= (std::uint64_t(1) << 58) && number > (limit - digit) / base)
            return false;
        number = number * base + digit;
    }
    value = negative ? std::int64_t(0 - number) : std::int64_t(number);
    return true;
}

// Nearly every value is a short run of decimal digits; such a text is read here, anything else by
// the whole grammar. 18 digits cannot overflow; a longer run is read again.
template <typename At_End>
Q_ALWAYS_INLINE bool Read_Integer(const char *p, At_End at_end, std::int64_t &value)
{
    std::uint64_t number = 0;
    const char *q = p;
    while (!at_end(q) && unsigned(*q - '0') < 10) {
        number = number * 10 + unsigned(*q - '0');
        ++q;
    }
    if (q != p && q - p <= 18 && at_end(q)) {
        value = std::int64_t(number);
        return true;
    }
    return Read_Integer_Text_Form(p, at_end, value);
}

Q_ALWAYS_INLINE bool Read_Terminated(const char *text, std::int64_t &value)
{
    return Read_Integer(text, [](const char *p) { return *p == 0; }, value);
}

Q_ALWAYS_INLINE bool Read_View(std::string_view text, std::int64_t &value)
{
    const char *end = text.data() + text.size();
    return Read_Integer(text.data(), [end](const char *p) { return p == end; }, value);
}

} // namespace

bool Read_Integer_Bytes(const char *text, std::int64_t &value)
{
    return Read_Terminated(text, value);
}

bool Read_Integer_Bytes(std::string_view text, std::int64_t &value)
{
    return Read_View(text, value);
}

namespace {

std::int64_t Integer_Value(std::string_view text, std::int64_t fallback)
{
    std::int64_t value;
    return Read_View(text, value) ? value : fallback;
}

std::int64_t Integer_Value(const char *text, std::int64_t fallback)
{
    std::int64_t value;
    return Read_Terminated(text, value) ? value : fallback;
}

// Blanks and control characters off both ends, as the pages trim.
std::string_view Trim(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return text.substr(begin, end - begin);
}

bool Equal_Upper(std::string_view text, std::string_view upper)
{
    if (text.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c != upper[i])
            return false;
    }
    return true;
}

// Equal_Upper on an attribute value, read up to its terminating zero.
inline bool Equal_Upper(const char *text, const char *upper)
{
    for (; *upper != 0; ++text, ++upper) {
        char c = *text;
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c != *upper)
            return false;
    }
    return *text == 0;
}

inline bool Starts_With(const char *text, const char *prefix)
{
    for (; *prefix != 0; ++text, ++prefix)
        if (*text != *prefix)
            return false;
    return true;
}

// Exact comparison of short texts, inlined: the readers make tens of thousands of them.
inline bool Is(const char *text, const char *constant)
{
    for (;; ++text, ++constant) {
        if (*text != *constant)
            return false;
        if (*constant == 0)
            return true;
    }
}

// Index of text in a null-terminated list, or -1.
template <std::size_t N>
int Find(const char *const (&list)[N], const char *text)
{
    for (std::size_t i = 0; i < N; ++i)
        if (Is(text, list[i]))
            return int(i);
    return -1;
}

struct Coded
{
    const char *Text;
    int Code;
};

template <std::size_t N>
bool Find_Code(const Coded (&table)[N], const char *text, int &code)
{
    for (const Coded &entry : table)
        if (Is(text, entry.Text)) {
            code = entry.Code;
            return true;
        }
    return false;
}

const char *const Device_Types[] = {"Fluorescent Lamp", "Emergency Lamp", "High Voltage Discharge", "Alogen Lamp",
                                    "Dimmer", "Converter", "Led Lamp", "Actuator On Off", "Color Control",
                                    "Sequencer"};
const char *const Sensor_Types[] = {"Generic Input", "Push Button", "Absolute Input", "Occupancy Sensor",
                                    "Light Sensor", "Color Sensor", "Relative Input"};
const Coded Button_Events[] = {{"Button Released", 0}, {"Button Pressed", 1}, {"Short Press", 2},
                               {"Double Press", 5},    {"Long Press Start", 9}, {"Long Press Repeat", 11},
                               {"Long Press Stop", 12}, {"Button Free", 14},  {"Button Stuck", 15}};
const Coded Other_Values[] = {{"No Movement", 1},    {"Movement", 1},         {"Vacant", 2},
                              {"Occupied", 2},       {"Still Vacant", 4},     {"Still Occupied", 6},
                              {"Presence Sensor", 8}, {"Movement Sensor", 8}};
const Coded Function_Codes[] = {{"Function Null", 0}, {"Multiplication", 1}, {"Division", 2}, {"Addition", 3},
                                {"Subtraction", 4},   {"Set Out", 17},       {"Dim Up", 18},  {"Dim Down", 19},
                                {"Toggle", 20},       {"Ramp Start", 21},    {"Ramp Stop", 22}};
const char *const Conditions[] = {"No Condition",          "When Equal to Value",   "When Lower to Value",
                                  "When Greater to Value", "AND Logic with Value",  "OR Logic with Value",
                                  "XOR Logic with Value",  "NAND Logic with Value", "NOR Logic with Value"};

QString Quote(const char *text)
{
    return u'"' + QString::fromUtf8(text) + u'"';
}

// A constant text with its bytes and terminating zero packed into words, to compare a word at a time.
struct Literal
{
    const char *Text = nullptr;
    std::size_t Words = 0; // 0: too long, compared byte by byte
    std::array<std::uint64_t, 4> Bits{};
    std::array<std::uint64_t, 4> Mask{};
};

constexpr Literal Make_Literal(const char *text)
{
    Literal literal;
    literal.Text = text;
    std::size_t length = 0;
    while (text[length] != 0)
        ++length;
    if (length + 1 > 8 * literal.Bits.size())
        return literal;
    literal.Words = (length + 1 + 7) / 8;
    for (std::size_t i = 0; i <= length; ++i) {
        const unsigned shift = unsigned(8 * (i % 8));
        literal.Bits[i / 8] |= std::uint64_t(static_cast<unsigned char>(text[i])) << shift;
        literal.Mask[i / 8] |= std::uint64_t(0xFF) << shift;
    }
    return literal;
}

// The bytes of the loaded file. Parsed in place, the document's names and values lie in them, and
// a comparison may read whole words past a text's end as long as it stays inside; any other text
// is compared byte by byte.
class Text_Buffer
{
public:
    void Set(const char *begin, std::size_t size)
    {
        begin_ = reinterpret_cast<std::uintptr_t>(begin);
        end_ = begin_ + size;
    }

    bool Same(const char *text, const Literal &literal) const
    {
        if constexpr (std::endian::native == std::endian::little) {
            const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(text);
            if (literal.Words != 0 && at >= begin_ && at <= end_ && end_ - at >= 8 * literal.Words) {
                for (std::size_t i = 0; i < literal.Words; ++i) {
                    std::uint64_t word;
                    std::memcpy(&word, text + 8 * i, sizeof word);
                    if (((word ^ literal.Bits[i]) & literal.Mask[i]) != 0)
                        return false;
                }
                return true;
            }
        }
        return std::strcmp(text, literal.Text) == 0;
    }

private:
    std::uintptr_t begin_ = 0;
    std::uintptr_t end_ = 0;
};

// The names a reader looks up, with the names that start with each character.
template <std::size_t N>
struct Name_Set
{
    static_assert(N <= 32);
    std::array<Literal, N> Names{};
    std::array<std::uint32_t, 128> Starting{}; // bit i: Names[i] starts with the character
};

template <std::size_t N>
constexpr Name_Set<N> Make_Name_Set(const char *const (&names)[N])
{
    Name_Set<N> set;
    for (std::size_t i = 0; i < N; ++i) {
        set.Names[i] = Make_Literal(names[i]);
        set.Starting[static_cast<unsigned char>(names[i][0]) & 127u] |= std::uint32_t(1) << i;
    }
    return set;
}

// The attribute values of one row, found in one pass over them; as with a lookup by name, the
// first attribute of a name counts. The pages write attributes in a fixed order, so each name is
// first tried against the one after the last match; another name is looked up by its first
// character. Names the readers never use are not in the set and cost a character or two.
template <std::size_t N>
class Row_Attributes
{
public:
    Row_Attributes(const Name_Set<N> &set, pugi::xml_node row, const Text_Buffer &buffer)
    {
        std::uint32_t pending = N == 32 ? ~std::uint32_t(0) : (std::uint32_t(1) << N) - 1;
        std::size_t next = 0;
        // A parsed attribute always has a name, so an empty one is the end of the list.
        for (pugi::xml_attribute a = row.first_attribute();; a = a.next_attribute()) {
            const char *name = a.name();
            if (*name == 0)
                break;
            const int i = Match(set, buffer, name, next, pending);
            if (i < 0)
                continue;
            values_[i] = a.value();
            pending &= ~(std::uint32_t(1) << i);
            if (pending == 0)
                break; // later attributes could only repeat a name
            next = std::size_t(i) + 1;
        }
    }
    bool Has(std::size_t i) const { return values_[i] != nullptr; }
    // "" for a missing attribute, as pugixml gives.
    const char *Value(std::size_t i) const { return values_[i] != nullptr ? values_[i] : ""; }

private:
    static int Match(const Name_Set<N> &set, const Text_Buffer &buffer, const char *name, std::size_t next,
                     std::uint32_t pending)
    {
        const unsigned first = static_cast<unsigned char>(name[0]);
        if (first >= 128)
            return -1;
        std::uint32_t candidates = set.Starting[first] & pending;
        if (next < N && (candidates >> next & 1u) != 0) {
            if (buffer.Same(name, set.Names[next]))
                return int(next);
            candidates &= ~(std::uint32_t(1) << next);
        }
        for (; candidates != 0; candidates &= candidates - 1) {
            const int i = std::countr_zero(candidates);
            if (buffer.Same(name, set.Names[i]))
                return i;
        }
        return -1;
    }

    const char *values_[N] = {};
};

constexpr const char *Modbus_Names[] = {"Enable", "IP_Address", "Port",     "Slave_ID", "Type", "Address",
                                        "NPoint", "PollTime",   "MaxError", "Position", "Bit",  "Swap"};
enum Modbus_Attribute { M_Enable, M_IP_Address, M_Port, M_Slave_ID, M_Type, M_Address, M_NPoint, M_PollTime,
                        M_MaxError, M_Position, M_Bit, M_Swap };
constexpr Name_Set Modbus_Set = Make_Name_Set(Modbus_Names);
using Modbus_Row = Row_Attributes<std::size(Modbus_Names)>;

constexpr const char *Rule_Names[] = {"Enable",   "DeviceSensor", "Type",     "ChannelNumber", "Instance", "Event",
                                      "Command",  "TimeSend",     "TimeOut",  "Function",      "Position", "NumBytes"};
enum Rule_Attribute { R_Enable, R_DeviceSensor, R_Type, R_ChannelNumber, R_Instance, R_Event, R_Command, R_TimeSend,
                      R_TimeOut, R_Function, R_Position, R_NumBytes };
constexpr Name_Set Rule_Set = Make_Name_Set(Rule_Names);

constexpr const char *Function_Names[] = {"Function", "Condition", "Value", "Channel", "Val", "Next_Function"};
enum Function_Attribute { F_Function, F_Condition, F_Value, F_Channel, F_Val, F_Next_Function };
constexpr Name_Set Function_Set = Make_Name_Set(Function_Names);

constexpr Literal Coil_Status = Make_Literal("Coil Status");
constexpr Literal Holding_Register = Make_Literal("Holding Register");

// The dotted address: four parts, the fourth everything after the third dot, so a fifth part fails
// it. Each part is an integer text with blanks around it.
bool Read_Address(const char *ip, std::uint64_t &address)
{
    // Four runs of decimal digits, read directly.
    const char *p = ip;
    std::uint64_t sum = 0;
    for (int part = 0; part < 4; ++part) {
        const char *begin = p;
        std::uint64_t number = 0;
        while (unsigned(*p - '0') < 10 && p - begin < 18)
            number = number * 10 + unsigned(*p++ - '0');
        if (p == begin || *p != (part < 3 ? '.' : 0))
            break;
        sum = (sum << 8) + number;
        if (part == 3) {
            address = sum;
            return true;
        }
        ++p;
    }
    address = 0;
    std::string_view rest = ip;
    for (int part = 0; part < 4; ++part) {
        std::string_view text = rest;
        std::size_t dot = std::string_view::npos;
        if (part < 3) {
            dot = rest.find('.');
            text = rest.substr(0, dot);
        }
        std::int64_t value;
        if ((part < 3 && dot == std::string_view::npos) || !Read_View(Trim(text), value))
            return false;
        address = (address << 8) + std::uint64_t(value);
        if (part < 3)
            rest = rest.substr(dot + 1);
    }
    return true;
}

// The target of a function: the first "DALI Channel " anywhere in the text, else the first
// "DALI Group ", else "DALI Broadcast" anywhere.
std::uint64_t Target_Code(const char *channel)
{
    const char *group = nullptr;
    bool broadcast = false;
    for (const char *p = channel; *p != 0; ++p) {
        if (*p != 'D' || !Starts_With(p, "DALI "))
            continue;
        const char *rest = p + 5;
        if (Starts_With(rest, "Channel "))
            return std::uint64_t(Integer_Value(rest + 8, 0));
        if (group == nullptr && Starts_With(rest, "Group "))
            group = rest + 6;
        if (Starts_With(rest, "Broadcast"))
            broadcast = true;
    }
    if (group != nullptr)
        return 63 + std::uint64_t(Integer_Value(group, 1));
    return broadcast ? 80 : 0;
}

// One compilation: the tables, the document, and where the readers are.
class Compile_Run
{
public:
    Compile_Run(Image_Tables &tables, pugi::xml_document &doc, QByteArray &bytes) : t_(tables), doc_(doc), bytes_(bytes)
    {
    }

    QString Read_Device_Flags(const QString &path);
    QString Read_DALI2(const QString &path);
    QString Read_Modbus_Rules(const QString &path);
    void Read_Par_Block(const QString &path, QString &error);

private:
    // Loads the file; false when it does not exist (no error) or on error (error set).
    bool Load(const QString &path, QString &error);
    // Load, then the document's first node as the root; a missing file gives an empty error.
    pugi::xml_node Load_Root(const QString &path, QString &error);
    QString Where(const char *section, int row) const
    {
        return QStringLiteral("%1: %2 row %3: ").arg(file_, QString::fromLatin1(section)).arg(row);
    }
    QString Read_SetAccess_Rules(pugi::xml_node section);
    QString Read_Function_Rules(pugi::xml_node section);
    QString Read_Modbus_Section(pugi::xml_node section, const char *name, bool write, std::size_t &count);
    bool Read_Strict(const Modbus_Row &a, Modbus_Attribute which, const char *section, int row, std::int64_t &value,
                     QString &error) const;
    Q_NEVER_INLINE QString Missing(const char *section, int row, const char *attribute) const;
    Q_NEVER_INLINE QString Not_Integer(const char *section, int row, const char *attribute, const char *text) const;

    Image_Tables &t_;
    pugi::xml_document &doc_;
    QByteArray &bytes_;
    Text_Buffer buffer_;
    QString file_;
};

bool Compile_Run::Load(const QString &path, QString &error)
{
    file_ = QFileInfo(path).fileName();
    if (path.isEmpty())
        return false;
    // Parsed in place from the file's bytes, which live as long as the document.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Only a file that is there and cannot be opened is an error.
        if (file.exists())
            error = QStringLiteral("%1 cannot be read: %2").arg(file_, file.errorString());
        return false;
    }
    // The buffer keeps its size from file to file and compilation to compilation.
    doc_.reset();
    const qint64 size = file.size();
    bytes_.resize(qsizetype(size));
    if (file.read(bytes_.data(), size) != size) {
        error = QStringLiteral("%1 cannot be read: %2").arg(file_, file.errorString());
        return false;
    }
    const pugi::xml_parse_result result =
        doc_.load_buffer_inplace(bytes_.data(), std::size_t(bytes_.size()), pugi::parse_default | pugi::parse_comments);
    if (!result) {
        error = QStringLiteral("%1 cannot be read as XML: %2 (offset %3)")
                    .arg(file_, QString::fromUtf8(result.description()))
                    .arg(result.offset);
        return false;
    }
    buffer_.Set(bytes_.constData(), std::size_t(bytes_.size()));
    return true;
}

QString Compile_Run::Missing(const char *section, int row, const char *attribute) const
{
    return Where(section, row) + QStringLiteral("attribute %1 is missing").arg(QLatin1String(attribute));
}

QString Compile_Run::Not_Integer(const char *section, int row, const char *attribute, const char *text) const
{
    return Where(section, row) +
           QStringLiteral("attribute %1 %2 is not an integer").arg(QLatin1String(attribute), Quote(text));
}

// An attribute that must be there and hold an integer; else error names it.
Q_ALWAYS_INLINE bool Compile_Run::Read_Strict(const Modbus_Row &a, Modbus_Attribute which, const char *section, int row,
                                     std::int64_t &value, QString &error) const
{
    if (!a.Has(which)) {
        error = Missing(section, row, Modbus_Names[which]);
        return false;
    }
    if (Read_Terminated(a.Value(which), value))
        return true;
    error = Not_Integer(section, row, Modbus_Names[which], a.Value(which));
    return false;
}

pugi::xml_node Compile_Run::Load_Root(const QString &path, QString &error)
{
    if (!Load(path, error))
        return {};
    const pugi::xml_node root = doc_.first_child();
    if (!root)
        error = QStringLiteral("%1: the document has no root element").arg(file_);
    return root;
}

QString Compile_Run::Read_Device_Flags(const QString &path)
{
    QString error;
    const pugi::xml_node root = Load_Root(path, error);
    if (!root)
        return error;

    // One pass over the children; as with a lookup by name, the first element of a name counts.
    constexpr std::string_view prefix = "DALI_ID_DEVICE_";
    enum { Enable, Dimming, Min_Max, Recall, Kinds };
    bool seen[Device_Count][Kinds] = {};
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        const std::string_view name = child.name();
        if (name.substr(0, prefix.size()) != prefix)
            continue;
        std::size_t i = prefix.size();
        std::size_t device = 0;
        const std::size_t digits_begin = i;
        while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i - digits_begin < 3)
            device = device * 10 + std::size_t(name[i++] - '0');
        const std::size_t digits = i - digits_begin;
        if (digits == 0 || device >= Device_Count || (digits > 1 && name[digits_begin] == '0'))
            continue;
        const std::string_view rest = name.substr(i);
        int kind;
        if (rest.empty())
            kind = Enable;
        else if (rest == "_DIMMING_MODE")
            kind = Dimming;
        else if (rest == "_MIN_MAN_VALUE")
            kind = Min_Max;
        else if (rest == "_RECALL_LEVEL")
            kind = Recall;
        else
            continue;
        if (seen[device][kind])
            continue;
        seen[device][kind] = true;
        const char *text = child.child_value();
        std::uint16_t &word = t_.Flags.Words[device];
        switch (kind) {
        case Enable:
            if (Is(text, "1"))
                word |= Device_Enabled;
            break;
        case Dimming:
            if (Is(text, "Start Break"))
                word |= Device_Start_Break;
            break;
        case Min_Max:
            if (Is(text, "1"))
                word |= Device_Min_Max;
            break;
        case Recall:
            if (Is(text, "Recall Min-Max Level for Switch"))
                word |= Device_Recall_Min_Max;
            else if (Is(text, "Recall Old Value Level for Switch"))
                word |= Device_Recall_Old_Value;
            break;
        }
    }
    return {};
}

QString Compile_Run::Read_DALI2(const QString &path)
{
    QString error;
    if (!Load(path, error))
        return error;
    const pugi::xml_node root = doc_.child("DALI2_Access");
    if (!root)
        return QStringLiteral("%1: element DALI2_Access is missing").arg(file_);
    const pugi::xml_node rules = root.child("DALI2_SetAccess_Rules");
    if (!rules)
        return QStringLiteral("%1: element DALI2_SetAccess_Rules is missing").arg(file_);
    const pugi::xml_node functions = root.child("DALI2_Functions_Rules");
    if (!functions)
        return QStringLiteral("%1: element DALI2_Functions_Rules is missing").arg(file_);
    error = Read_SetAccess_Rules(rules);
    if (!error.isEmpty())
        return error;
    return Read_Function_Rules(functions);
}

QString Compile_Run::Read_SetAccess_Rules(pugi::xml_node section)
{
    std::size_t count = 0;
    bool position_counts = false;
    std::uint64_t position_end = 0;
    int row_number = 0;
    for (pugi::xml_node row = section.first_child();; row = row.next_sibling()) {
        const pugi::xml_node_type type = row.type();
        if (type == pugi::node_null)
            break;
        if (type != pugi::node_element)
            continue;
        ++row_number;
        const Row_Attributes a(Rule_Set, row, buffer_);
        if (!Is(a.Value(R_Enable), "Y"))
            continue;
        if (count == SetAccess_Rule_Records)
            return QStringLiteral("%1: more than %2 enabled rules in DALI2_SetAccess_Rules; the image holds %2")
                .arg(file_)
                .arg(SetAccess_Rule_Records);

        const bool sensor = Is(a.Value(R_DeviceSensor), "Sensor");
        const char *type_text = a.Value(R_Type);
        const int type_code = std::max(sensor ? Find(Sensor_Types, type_text) : Find(Device_Types, type_text), 0);
        const std::int64_t channel = Integer_Value(a.Value(R_ChannelNumber), 0);
        const std::int64_t instance = Integer_Value(a.Value(R_Instance), 0);
        const char *event = a.Value(R_Event);
        int event_code_table;
        // Most rules have no event: "" names none and reads as 0.
        std::int64_t event_code = 0;
        if (event[0] != 0)
            event_code = Find_Code(Button_Events, event, event_code_table) ? event_code_table : Integer_Value(event, 0);

        bool two_bytes = false;
        if (sensor) {
            if (!a.Has(R_NumBytes))
                return Where("DALI2_SetAccess_Rules", row_number) +
                       QStringLiteral("attribute NumBytes is missing (a sensor rule needs it)");
            two_bytes = Integer_Value(a.Value(R_NumBytes), 0) == 2;
        }

        if (!a.Has(R_Function))
            return Where("DALI2_SetAccess_Rules", row_number) + QStringLiteral("attribute Function is missing");
        // "3 - Mnemonic" names function 3; a text without a blank names none.
        const char *function_text = a.Value(R_Function);
        const char *blank = std::strchr(function_text, ' ');
        const std::int64_t function_number =
            blank == nullptr ? 0
                             : Integer_Value(Trim(std::string_view(function_text, std::size_t(blank - function_text))), 0);

        std::int64_t position = 0;
        if (Read_Terminated(a.Value(R_Position), position) && position >= 0) {
            position_end = std::max(position_end, std::uint64_t(position) + 1);
            position_counts = true;
        } else {
            position = 0;
        }

        SetAccess_Rule &r = t_.SetAccess[count++];
        r.Rule_Word = Pack_Rule_Word(instance, channel, type_code, sensor ? 1 : 0, event_code, two_bytes);
        r.TimeSend = std::uint32_t(Integer_Value(a.Value(R_TimeSend), 0));
        r.TimeOut = std::uint32_t(Integer_Value(a.Value(R_TimeOut), 0));
        r.Position = std::uint16_t(position);
        r.Command = std::uint8_t(Integer_Value(a.Value(R_Command), 0));
        r.Function = std::uint32_t(function_number);
    }
    t_.Par.Put_U32(Par::SetAccess_Rule_Count, count);
    t_.Par.Put_U32(Par::SetAccess_Position_End, position_counts ? position_end : 0);
    return {};
}

QString Compile_Run::Read_Function_Rules(pugi::xml_node section)
{
    const QChar separator = Get_Decimal_Separator();
    std::size_t record = 0;
    for (pugi::xml_node row = section.first_child();; row = row.next_sibling()) {
        const pugi::xml_node_type type = row.type();
        if (type == pugi::node_null)
            break;
        if (type != pugi::node_element)
            continue;
        if (++record == Function_Rule_Records)
            return QStringLiteral("%1: more than %2 rows in DALI2_Functions_Rules; the image holds %2 functions")
                .arg(file_)
                .arg(Function_Rule_Records - 1);
        Function_Rule &f = t_.Functions[record];
        const Row_Attributes a(Function_Set, row, buffer_);

        int code = 0;
        f.Function_Code = std::uint8_t(Find_Code(Function_Codes, a.Value(F_Function), code) ? code : 0);
        f.Condition_Code = std::uint8_t(std::max(Find(Conditions, a.Value(F_Condition)), 0));

        const char *value = a.Value(F_Value);
        if (!a.Has(F_Value)) {
            f.Value = 1.0f;
        } else if (Find_Code(Button_Events, value, code) || Find_Code(Other_Values, value, code)) {
            f.Value = float(code);
        } else {
            float number;
            Str_To_Float_Sep(QString::fromUtf8(value), separator, number); // 1.0 when not a number
            f.Value = number;
        }

        f.Target_Code = std::uint8_t(Target_Code(a.Value(F_Channel)));
        f.Val = std::uint8_t(Integer_Value(a.Value(F_Val), 0));
        f.Next_Function = std::uint8_t(Integer_Value(a.Value(F_Next_Function), 0));
    }
    return {};
}

QString Compile_Run::Read_Modbus_Rules(const QString &path)
{
    QString error;
    const pugi::xml_node root = Load_Root(path, error);
    if (!root)
        return error;
    const pugi::xml_node read = root.child("Modbus_Read");
    if (!read)
        return QStringLiteral("%1: element Modbus_Read is missing").arg(file_);
    const pugi::xml_node write = root.child("Modbus_Write");
    if (!write)
        return QStringLiteral("%1: element Modbus_Write is missing").arg(file_);
    std::size_t count = 0;
    error = Read_Modbus_Section(read, "Modbus_Read", false, count);
    if (error.isEmpty())
        error = Read_Modbus_Section(write, "Modbus_Write", true, count);
    if (!error.isEmpty())
        return error;
    t_.Par.Put_U32(Par::Modbus_Rule_Count, count);
    return {};
}

QString Compile_Run::Read_Modbus_Section(pugi::xml_node section, const char *name, bool write, std::size_t &count)
{
    int row_number = 0;
    QString error;
    for (pugi::xml_node row = section.first_child();; row = row.next_sibling()) {
        const pugi::xml_node_type type = row.type();
        if (type == pugi::node_null)
            break;
        if (type != pugi::node_element)
            continue;
        ++row_number;
        const Modbus_Row a(Modbus_Set, row, buffer_);
        if (a.Has(M_Enable)) {
            const char *enable = a.Value(M_Enable);
            if (!(enable[0] == 'Y' && enable[1] == 0) && !Equal_Upper(Trim(enable), "Y"))
                continue;
        }
        if (count == Modbus_Rule_Records)
            return QStringLiteral("%1: more than %2 enabled rules in Modbus_Read and Modbus_Write; the image holds %2")
                .arg(file_)
                .arg(Modbus_Rule_Records);

        if (!a.Has(M_IP_Address))
            return Missing(name, row_number, "IP_Address");
        const char *ip = a.Value(M_IP_Address);
        std::uint64_t address;
        if (!Read_Address(ip, address))
            return Where(name, row_number) +
                   QStringLiteral("attribute IP_Address %1 is not an address of four integers").arg(Quote(ip));

        std::int64_t slave_id, npoint, data_address, poll_time, max_error, position, bit;
        if (!Read_Strict(a, M_Slave_ID, name, row_number, slave_id, error))
            return error;
        if (!a.Has(M_Type))
            return Missing(name, row_number, "Type");
        if (!Read_Strict(a, M_NPoint, name, row_number, npoint, error) ||
            !Read_Strict(a, M_Address, name, row_number, data_address, error) ||
            !Read_Strict(a, M_PollTime, name, row_number, poll_time, error) ||
            !Read_Strict(a, M_MaxError, name, row_number, max_error, error) ||
            !Read_Strict(a, M_Position, name, row_number, position, error) ||
            !Read_Strict(a, M_Bit, name, row_number, bit, error))
            return error;

        // The type's first letter leaves one or two names to compare; the pages' own spelling is
        // tried first.
        const char *type_text = a.Value(M_Type);
        std::uint8_t function_code = 0;
        switch (type_text[0]) {
        case 'C':
        case 'c':
            if (buffer_.Same(type_text, Coil_Status) || Equal_Upper(type_text, "COIL STATUS"))
                function_code = !write ? 1 : npoint == 1 ? 5 : 15;
            break;
        case 'H':
        case 'h':
            if (buffer_.Same(type_text, Holding_Register) || Equal_Upper(type_text, "HOLDING REGISTER"))
                function_code = !write ? 3 : npoint == 1 ? 6 : 16;
            break;
        case 'I':
        case 'i':
            if (write)
                break;
            if (Equal_Upper(type_text, "INPUT STATUS"))
                function_code = 2;
            else if (Equal_Upper(type_text, "INPUT REGISTER"))
                function_code = 4;
            break;
        default:
            break;
        }
        const char *swap = a.Value(M_Swap);
        const bool swapped = write ? Equal_Upper(swap, "Y") : Is(swap, "Y");

        Modbus_Rule &r = t_.Modbus[count++];
        r.Position = std::uint16_t(position);
        r.Bit = std::uint16_t(bit);
        r.PollTime = std::uint32_t(poll_time);
        r.Slave_ID = std::uint8_t(slave_id);
        r.Function_Code = function_code;
        r.Address = std::uint16_t(data_address);
        r.NPoint = std::uint16_t(npoint);
        r.Port = std::uint16_t(Integer_Value(a.Value(M_Port), 502));
        r.IP_Address = std::uint32_t(address);
        r.MaxError = std::uint32_t(max_error);
        r.Byte_Count = Modbus_Byte_Count(function_code, r.NPoint);
        r.Flags = swapped ? Modbus_Flag_Swap : 0;
    }
    return {};
}

void Compile_Run::Read_Par_Block(const QString &path, QString &error)
{
    Par_Block &p = t_.Par;
    p.Put_U32(Par::Modbus_Table_Address, Load_Address + Modbus_Offset);
    p.Put_U32(Par::SetAccess_Table_Address, Load_Address + SetAccess_Offset);
    p.Put_U32(Par::Function_Table_Address, Load_Address + Function_Offset);
    p.Put_U32(Par::Device_Flags_Address, Load_Address + Device_Flags_Offset);
    if (!Load(path, error))
        return;
    const pugi::xml_node root = doc_.first_child();
    std::memcpy(p.Bytes.data() + Par::Version_Text, "1.201", 5);

    const auto number = [&root](const char *element, std::int64_t fallback) {
        const pugi::xml_node node = root.child(element);
        return node ? Integer_Value(node.child_value(), fallback) : fallback;
    };
    const auto is_on = [&root](const char *element) { return Is(root.child(element).child_value(), "1"); };

    const char *const address[4] = {"Modbus_TCP_Master_IP1", "Modbus_TCP_Master_IP2", "Modbus_TCP_Master_IP3",
                                    "Modbus_TCP_Master_IP4"};
    const char *const mask[4] = {"Modbus_TCP_Master_SM1", "Modbus_TCP_Master_SM2", "Modbus_TCP_Master_SM3",
                                 "Modbus_TCP_Master_SM4"};
    const char *const gateway[4] = {"Modbus_TCP_Master_GAT1", "Modbus_TCP_Master_GAT2", "Modbus_TCP_Master_GAT3",
                                    "Modbus_TCP_Master_GAT4"};
    const std::int64_t address_default[4] = {192, 168, 0, 5};
    const std::int64_t mask_default[4] = {255, 255, 255, 0};
    const std::int64_t gateway_default[4] = {192, 168, 0, 1};
    const bool gateway_on = is_on("Modbus_TCP_Master_EN_GAT");
    for (std::size_t i = 0; i < 4; ++i) {
        p.Put_U8(Par::Gateway_IP_Address + i, std::uint64_t(number(address[i], address_default[i])));
        p.Put_U8(Par::Subnet_Mask + i, std::uint64_t(number(mask[i], mask_default[i])));
        p.Put_U8(Par::Default_Gateway + i, gateway_on ? std::uint64_t(number(gateway[i], gateway_default[i])) : 255);
    }
    p.Put_U32(Par::Modbus_TCP_Master_TimeOut, std::uint64_t(number("Modbus_TCP_Master_TimeOut", 1000)));
    p.Put_U32(Par::Modbus_TCP_Master_Cyclic, std::uint64_t(number("Modbus_TCP_Master_Cyclic", 100)));
    p.Put_U8(Par::Modbus_Flags, is_on("Modbus_TCP_Master_DALI_MAP") ? 1 : 0);
    p.Put_U16(Par::DALI_CONSOLE_PORT, std::uint64_t(number("DALI_CONSOLE_PORT", 10001)));
    p.Put_U32(Par::DALI_Switch_Off_Time, is_on("DALI_SWITCH_OFF") ? std::uint64_t(number("DALI_TIMEOUT", 0)) : 0);
    std::uint32_t dali_flags = 0;
    if (is_on("DALI_DISABLE_SCAN"))
        dali_flags |= Par::DALI_Flag_Disable_Scan;
    if (is_on("DALI_ENABLE_DALI_2"))
        dali_flags |= Par::DALI_Flag_Enable_DALI_2;
    p.Put_U32(Par::DALI_Flags, dali_flags);
}

} // namespace

Image_Compiler::Image_Compiler()
    : tables_(std::make_unique<Image_Tables>()), doc_(std::make_unique<pugi::xml_document>())
{
}

Image_Compiler::~Image_Compiler() = default;

QString Image_Compiler::Compile_Image(const Image_Sources &sources)
{
    image_.clear();
    tables_->Reset();
    Compile_Run run(*tables_, *doc_, bytes_);
    QString error = run.Read_Device_Flags(sources.DALI_Access);
    if (error.isEmpty())
        error = run.Read_DALI2(sources.DALI2_Access);
    if (error.isEmpty())
        error = run.Read_Modbus_Rules(sources.ModbusTCPM_SetAccess);
    if (error.isEmpty())
        run.Read_Par_Block(sources.ParGen, error);
    if (!error.isEmpty())
        return error;
    tables_->Par.Store_Checksum();
    image_ = Assemble_Image(*tables_);
    return {};
}

QString Image_Compiler::Write_Image(const QString &image_file) const
{
    if (image_.size() != qsizetype(Image_Size))
        return QStringLiteral("no image has been compiled");
    const QString folder = QFileInfo(image_file).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("the folder %1 cannot be created").arg(QDir::toNativeSeparators(folder));
    return Save_File_Atomic(image_file, image_);
}
