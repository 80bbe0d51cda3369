#include "image/Image_Compiler.h"

#include "common/Decimal_Number.h"
#include "platform/File_Save.h"
#include "shell/Runtime_State.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <limits>

using namespace Image;

Image_Sources Image_Sources::From(const Project_Files &files)
{
    return {files.ParGen, files.DALI_Access, files.DALI2_Access, files.ModbusTCPM_SetAccess};
}

Image_Sources Image_Sources::In_Folder(const QString &project_folder)
{
    Runtime_State state;
    state.Project_Folder = project_folder;
    state.Set_Files();
    return From(state.Files);
}

namespace {

// The integer text grammar over characters up to an end that the caller defines: the end of a
// view, or the terminating zero of an attribute value (no length to measure first).
template <typename At_End>
bool Read_Integer(const char *p, At_End at_end, std::int64_t &value)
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

} // namespace

bool Read_Integer_Bytes(const char *text, std::int64_t &value)
{
    return Read_Integer(text, [](const char *p) { return *p == 0; }, value);
}

bool Read_Integer_Bytes(std::string_view text, std::int64_t &value)
{
    const char *end = text.data() + text.size();
    return Read_Integer(text.data(), [end](const char *p) { return p == end; }, value);
}

namespace {

std::int64_t Integer_Value(std::string_view text, std::int64_t fallback)
{
    std::int64_t value;
    return Read_Integer_Bytes(text, value) ? value : fallback;
}

std::int64_t Integer_Value(const char *text, std::int64_t fallback)
{
    std::int64_t value;
    return Read_Integer_Bytes(text, value) ? value : fallback;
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

// Exact comparison of short texts, inlined: the readers make tens of thousands of them.
inline bool Is(const char *text, const char *constant)
{
    while (*text != 0 && *text == *constant) {
        ++text;
        ++constant;
    }
    return *text == *constant;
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

// The attribute values of one row, found in one pass over them; as with a lookup by name, the
// first attribute of a name counts. The pages write attributes in a fixed order, so the search
// starts at the name after the last match.
template <std::size_t N>
class Row_Attributes
{
public:
    Row_Attributes(const char *const (&names)[N], pugi::xml_node row)
    {
        std::size_t next = 0;
        for (pugi::xml_attribute a = row.first_attribute(); a; a = a.next_attribute()) {
            const char *name = a.name();
            std::size_t i = next;
            if (i >= N || values_[i] != nullptr || !Is(name, names[i])) {
                for (i = 0; i < N; ++i)
                    if (values_[i] == nullptr && name[0] == names[i][0] && Is(name, names[i]))
                        break;
                if (i == N)
                    continue;
            }
            values_[i] = a.value();
            next = i + 1;
        }
    }
    bool Has(std::size_t i) const { return values_[i] != nullptr; }
    // "" for a missing attribute, as pugixml gives.
    const char *Value(std::size_t i) const { return values_[i] != nullptr ? values_[i] : ""; }

private:
    const char *values_[N] = {};
};

const char *const Modbus_Names[] = {"Enable", "IP_Address", "Port", "Slave_ID", "Type", "Address", "NPoint", "PollTime",
                                    "OnChange", "OnCMD", "MaxError", "Position", "Bit", "Swap", "Mnemonic"};
enum Modbus_Attribute { M_Enable, M_IP_Address, M_Port, M_Slave_ID, M_Type, M_Address, M_NPoint, M_PollTime,
                        M_OnChange, M_OnCMD, M_MaxError, M_Position, M_Bit, M_Swap };

const char *const Rule_Names[] = {"Enable", "DeviceSensor", "Type", "ChannelNumber", "Instance", "Command", "TimeSend",
                                  "TimeOut", "Function", "Position", "NumBytes", "Mnemonic", "Event"};
enum Rule_Attribute { R_Enable, R_DeviceSensor, R_Type, R_ChannelNumber, R_Instance, R_Command, R_TimeSend,
                      R_TimeOut, R_Function, R_Position, R_NumBytes, R_Mnemonic, R_Event };

const char *const Function_Names[] = {"Function", "Condition", "Value", "Channel", "Val", "Next_Function", "Mnemonic"};
enum Function_Attribute { F_Function, F_Condition, F_Value, F_Channel, F_Val, F_Next_Function };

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
    QString Where(const char *section, int row) const
    {
        return QStringLiteral("%1: %2 row %3: ").arg(file_, QString::fromLatin1(section)).arg(row);
    }
    QString Read_SetAccess_Rules(pugi::xml_node section);
    QString Read_Function_Rules(pugi::xml_node section);
    QString Read_Modbus_Section(pugi::xml_node section, const char *name, bool write, std::size_t &count);

    Image_Tables &t_;
    pugi::xml_document &doc_;
    QByteArray &bytes_;
    QString file_;
};

bool Compile_Run::Load(const QString &path, QString &error)
{
    file_ = QFileInfo(path).fileName();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    // Parsed in place from the file's bytes, which live as long as the document.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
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
    return true;
}

QString Compile_Run::Read_Device_Flags(const QString &path)
{
    QString error;
    if (!Load(path, error))
        return error;
    const pugi::xml_node root = doc_.first_child();
    if (!root)
        return QStringLiteral("%1: the document has no root element").arg(file_);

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
    for (pugi::xml_node row = section.first_child(); row; row = row.next_sibling()) {
        if (row.type() != pugi::node_element)
            continue;
        ++row_number;
        if (!Is(row.attribute("Enable").value(), "Y"))
            continue;
        const Row_Attributes a(Rule_Names, row);
        if (count == SetAccess_Rule_Records)
            return QStringLiteral("%1: more than %2 enabled rules in DALI2_SetAccess_Rules; the image holds %2")
                .arg(file_)
                .arg(SetAccess_Rule_Records);

        const bool sensor = Is(a.Value(R_DeviceSensor), "Sensor");
        const char *type = a.Value(R_Type);
        const int type_code = std::max(sensor ? Find(Sensor_Types, type) : Find(Device_Types, type), 0);
        const std::int64_t channel = Integer_Value(a.Value(R_ChannelNumber), 0);
        const std::int64_t instance = Integer_Value(a.Value(R_Instance), 0);
        const char *event = a.Value(R_Event);
        int event_code_table;
        const std::int64_t event_code =
            Find_Code(Button_Events, event, event_code_table) ? event_code_table : Integer_Value(event, 0);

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
        const std::string_view function_text = a.Value(R_Function);
        const std::size_t blank = function_text.find(' ');
        const std::int64_t function_number =
            blank == std::string_view::npos ? 0 : Integer_Value(Trim(function_text.substr(0, blank)), 0);

        std::int64_t position = 0;
        if (Read_Integer_Bytes(a.Value(R_Position), position) && position >= 0) {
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
    for (pugi::xml_node row = section.first_child(); row; row = row.next_sibling()) {
        if (row.type() != pugi::node_element)
            continue;
        if (++record == Function_Rule_Records)
            return QStringLiteral("%1: more than %2 rows in DALI2_Functions_Rules; the image holds %2 functions")
                .arg(file_)
                .arg(Function_Rule_Records - 1);
        Function_Rule &f = t_.Functions[record];
        const Row_Attributes a(Function_Names, row);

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

        const char *channel = a.Value(F_Channel);
        std::uint64_t target = 0;
        if (const char *at = std::strstr(channel, "DALI Channel "))
            target = std::uint64_t(Integer_Value(at + std::strlen("DALI Channel "), 0));
        else if (const char *at = std::strstr(channel, "DALI Group "))
            target = 63 + std::uint64_t(Integer_Value(at + std::strlen("DALI Group "), 1));
        else if (std::strstr(channel, "DALI Broadcast"))
            target = 80;
        f.Target_Code = std::uint8_t(target);

        f.Val = std::uint8_t(Integer_Value(a.Value(F_Val), 0));
        f.Next_Function = std::uint8_t(Integer_Value(a.Value(F_Next_Function), 0));
    }
    return {};
}

QString Compile_Run::Read_Modbus_Rules(const QString &path)
{
    QString error;
    if (!Load(path, error))
        return error;
    const pugi::xml_node root = doc_.first_child();
    if (!root)
        return QStringLiteral("%1: the document has no root element").arg(file_);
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
    for (pugi::xml_node row = section.first_child(); row; row = row.next_sibling()) {
        if (row.type() != pugi::node_element)
            continue;
        ++row_number;
        const Row_Attributes a(Modbus_Names, row);
        if (a.Has(M_Enable) && !Equal_Upper(Trim(a.Value(M_Enable)), "Y"))
            continue;
        if (count == Modbus_Rule_Records)
            return QStringLiteral("%1: more than %2 enabled rules in Modbus_Read and Modbus_Write; the image holds %2")
                .arg(file_)
                .arg(Modbus_Rule_Records);

        QString error;
        const auto attribute = [&](Modbus_Attribute which) {
            if (!a.Has(which))
                error = Where(name, row_number) +
                        QStringLiteral("attribute %1 is missing").arg(QLatin1String(Modbus_Names[which]));
            return a.Has(which);
        };
        const auto strict = [&](Modbus_Attribute which, std::int64_t &value) {
            if (!attribute(which))
                return false;
            if (Read_Integer_Bytes(a.Value(which), value))
                return true;
            error = Where(name, row_number) +
                    QStringLiteral("attribute %1 %2 is not an integer").arg(QLatin1String(Modbus_Names[which]), Quote(a.Value(which)));
            return false;
        };

        if (!attribute(M_IP_Address))
            return error;
        const char *ip = a.Value(M_IP_Address);
        // Four parts; the fourth is everything after the third dot, so a fifth part fails it.
        std::uint64_t address = 0;
        std::string_view rest = ip;
        for (int part = 0; part < 4; ++part) {
            std::string_view text = rest;
            std::size_t dot = std::string_view::npos;
            if (part < 3) {
                dot = rest.find('.');
                text = rest.substr(0, dot);
            }
            std::int64_t value;
            if ((part < 3 && dot == std::string_view::npos) || !Read_Integer_Bytes(Trim(text), value))
                return Where(name, row_number) +
                       QStringLiteral("attribute IP_Address %1 is not an address of four integers").arg(Quote(ip));
            address = (address << 8) + std::uint64_t(value);
            if (part < 3)
                rest = rest.substr(dot + 1);
        }

        std::int64_t slave_id, npoint, data_address, poll_time, max_error, position, bit;
        if (!strict(M_Slave_ID, slave_id))
            return error;
        if (!attribute(M_Type))
            return error;
        if (!strict(M_NPoint, npoint) || !strict(M_Address, data_address) || !strict(M_PollTime, poll_time) ||
            !strict(M_MaxError, max_error) || !strict(M_Position, position) || !strict(M_Bit, bit))
            return error;

        const std::string_view type_text = a.Value(M_Type);
        std::uint8_t function_code = 0;
        if (!write) {
            if (Equal_Upper(type_text, "COIL STATUS"))
                function_code = 1;
            else if (Equal_Upper(type_text, "INPUT STATUS"))
                function_code = 2;
            else if (Equal_Upper(type_text, "HOLDING REGISTER"))
                function_code = 3;
            else if (Equal_Upper(type_text, "INPUT REGISTER"))
                function_code = 4;
        } else {
            if (Equal_Upper(type_text, "COIL STATUS"))
                function_code = npoint == 1 ? 5 : 15;
            else if (Equal_Upper(type_text, "HOLDING REGISTER"))
                function_code = npoint == 1 ? 6 : 16;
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
