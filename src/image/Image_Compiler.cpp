#include "image/Image_Compiler.h"

#include "image/Compile_Modbus.h"
#include "image/Compile_Run.h"

#include "common/Active_Configuration.h"
#include "common/Decimal_Number.h"
#include "common/IP_Address.h"
#include "common/Product_Identity.h"
#include "platform/File_Save.h"
#include "platform/Text_Trim.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

// The four file readers come first, with the texts they turn into codes; the loading, the
// messages and the compiler's own steps follow them.

namespace Image::Compiling {

// ---- the texts of the files and their codes ----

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

// The version the image names, written once, in the project's version.
constexpr std::string_view Version_Text = TESSERA_VERSION_TEXT;
static_assert(Version_Text.size() <= 8, "the image holds eight bytes of version text");

// ---- the attributes each rule reader takes ----

constexpr const char *Rule_Names[] = {"Enable",   "DeviceSensor", "Type",     "ChannelNumber", "Instance", "Event",
                                      "Command",  "TimeSend",     "TimeOut",  "Function",      "Position", "NumBytes"};
enum Rule_Attribute { R_Enable, R_DeviceSensor, R_Type, R_ChannelNumber, R_Instance, R_Event, R_Command, R_TimeSend,
                      R_TimeOut, R_Function, R_Position, R_NumBytes };
constexpr Name_Set Rule_Set = Make_Name_Set(Rule_Names);
using Rule_Row = Row_Attributes<std::size(Rule_Names)>;

constexpr const char *Function_Names[] = {"Function", "Condition", "Value", "Channel", "Val", "Next_Function"};
enum Function_Attribute { F_Function, F_Condition, F_Value, F_Channel, F_Val, F_Next_Function };
constexpr Name_Set Function_Set = Make_Name_Set(Function_Names);
using Function_Row = Row_Attributes<std::size(Function_Names)>;

// ---- DALI_Access.xml: the device flag words ----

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
        const std::string_view text = Text(child);
        std::uint16_t &word = t_.Flags.Words[device];
        switch (kind) {
        case Enable:
            if (text == "1")
                word |= Device_Enabled;
            break;
        case Dimming:
            if (text == "Start Break")
                word |= Device_Start_Break;
            break;
        case Min_Max:
            if (text == "1")
                word |= Device_Min_Max;
            break;
        case Recall:
            if (text == "Recall Min-Max Level for Switch")
                word |= Device_Recall_Min_Max;
            else if (text == "Recall Old Value Level for Switch")
                word |= Device_Recall_Old_Value;
            break;
        }
    }
    return {};
}

// ---- DALI2_Access.xml: the set access rules, then the functions ----

QString Compile_Run::Read_DALI2(const QString &path)
{
    QString error;
    if (!Load(path, error))
        return error;
    const pugi::xml_node root = xml_.Document().child("DALI2_Access");
    if (!root)
        return Element_Missing("DALI2_Access");
    const pugi::xml_node rules = root.child("DALI2_SetAccess_Rules");
    if (!rules)
        return Element_Missing("DALI2_SetAccess_Rules");
    const pugi::xml_node functions = root.child("DALI2_Functions_Rules");
    if (!functions)
        return Element_Missing("DALI2_Functions_Rules");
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
        const Rule_Row a(Rule_Set, row, buffer_);
        if (!Is(a.Value(R_Enable), "Y"))
            continue;
        if (count == SetAccess_Rule_Records)
            return Too_Many("enabled rules in DALI2_SetAccess_Rules", SetAccess_Rule_Records);

        const bool sensor = Is(a.Value(R_DeviceSensor), "Sensor");
        const char *type_text = a.Value(R_Type);
        const int type_code = std::max(sensor ? Find(Sensor_Types, type_text) : Find(Device_Types, type_text), 0);
        const qint64 channel = Integer_Value(a.Value(R_ChannelNumber), 0);
        const qint64 instance = Integer_Value(a.Value(R_Instance), 0);
        const char *event = a.Value(R_Event);
        // Most rules have no event: "" names none and reads as 0.
        qint64 event_code = 0;
        int event_code_table;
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
            return Missing("DALI2_SetAccess_Rules", row_number, "Function");
        // "3 - Mnemonic" names function 3; a text without a blank names none.
        const char *function_text = a.Value(R_Function);
        const char *blank = std::strchr(function_text, ' ');
        const qint64 function_number =
            blank == nullptr
                ? 0
                : Integer_Value(Trimmed_View(std::string_view(function_text, std::size_t(blank - function_text))), 0);

        qint64 position = 0;
        if (Read_Integer_Text(a.Value(R_Position), position) && position >= 0) {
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

QString Compile_Run::Read_Function_Rules(pugi::xml_node section)
{
    const char separator = char(Get_Decimal_Separator().unicode());
    std::size_t record = 0;
    for (pugi::xml_node row = section.first_child(); row; row = row.next_sibling()) {
        if (row.type() != pugi::node_element)
            continue;
        if (++record == Function_Rule_Records)
            return Too_Many("rows in DALI2_Functions_Rules", Function_Rule_Records - 1);
        Function_Rule &f = t_.Functions[record];
        const Function_Row a(Function_Set, row, buffer_);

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
            Str_To_Float_Sep(std::string_view(value), separator, number); // 1.0 when not a number
            f.Value = number;
        }

        f.Target_Code = std::uint8_t(Target_Code(a.Value(F_Channel)));
        f.Val = std::uint8_t(Integer_Value(a.Value(F_Val), 0));
        f.Next_Function = std::uint8_t(Integer_Value(a.Value(F_Next_Function), 0));
    }
    return {};
}

// ---- ParGen.xml: the parameter block ----

void Compile_Run::Read_Par_Block(const QString &path, QString &error)
{
    Par_Block &p = t_.Par;
    p.Put_U32(Par::Modbus_Table_Address, Load_Address + Modbus_Offset);
    p.Put_U32(Par::SetAccess_Table_Address, Load_Address + SetAccess_Offset);
    p.Put_U32(Par::Function_Table_Address, Load_Address + Function_Offset);
    p.Put_U32(Par::Device_Flags_Address, Load_Address + Device_Flags_Offset);
    if (!Load(path, error))
        return;
    const pugi::xml_node root = xml_.First_Node();
    std::memcpy(p.Bytes.data() + Par::Version_Text, Version_Text.data(), Version_Text.size());

    const auto number = [this, &root](const char *element, qint64 fallback) {
        const pugi::xml_node node = root.child(element);
        return node ? Integer_Value(Text(node), fallback) : fallback;
    };
    const auto is_on = [this, &root](const char *element) { return Text(root.child(element)) == "1"; };

    const char *const address[4] = {"Modbus_TCP_Master_IP1", "Modbus_TCP_Master_IP2", "Modbus_TCP_Master_IP3",
                                    "Modbus_TCP_Master_IP4"};
    const char *const mask[4] = {"Modbus_TCP_Master_SM1", "Modbus_TCP_Master_SM2", "Modbus_TCP_Master_SM3",
                                 "Modbus_TCP_Master_SM4"};
    const char *const gateway[4] = {"Modbus_TCP_Master_GAT1", "Modbus_TCP_Master_GAT2", "Modbus_TCP_Master_GAT3",
                                    "Modbus_TCP_Master_GAT4"};
    const qint64 address_default[4] = {192, 168, 0, 5};
    const qint64 mask_default[4] = {255, 255, 255, 0};
    const qint64 gateway_default[4] = {192, 168, 0, 1};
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

// ---- loading and messages ----

bool Compile_Run::Load(const QString &path, QString &error)
{
    file_ = QFileInfo(path).fileName();
    switch (xml_.Load(path)) {
    case Xml_Outcome::Missing:
        return false;
    case Xml_Outcome::Failed:
        error = xml_.Error();
        return false;
    case Xml_Outcome::Loaded:
        break;
    }
    const QByteArray &bytes = xml_.Parsed_Bytes();
    buffer_.Set(bytes.constData(), std::size_t(bytes.size()));
    return true;
}

pugi::xml_node Compile_Run::Load_Root(const QString &path, QString &error)
{
    if (!Load(path, error))
        return {};
    const pugi::xml_node root = xml_.First_Node();
    if (!root)
        error = QStringLiteral("%1: the document has no root element").arg(file_);
    return root;
}

QString Compile_Run::Where(const char *section, int row) const
{
    return QStringLiteral("%1: %2 row %3: ").arg(file_, QLatin1String(section)).arg(row);
}

QString Compile_Run::Element_Missing(const char *element) const
{
    QString message = QStringLiteral("%1: element %2 is missing").arg(file_, QLatin1String(element));
    // The root is the document's first node, so a comment or instruction before it hides the rest.
    const pugi::xml_node first = xml_.First_Node();
    if (first.type() == pugi::node_pi)
        message += QStringLiteral(" (the document's first node is a processing instruction, not its root element)");
    else if (first.type() == pugi::node_comment)
        message += QStringLiteral(" (the document's first node is a comment, not its root element)");
    return message;
}

QString Compile_Run::Missing(const char *section, int row, const char *attribute) const
{
    return Where(section, row) + QStringLiteral("attribute %1 is missing").arg(QLatin1String(attribute));
}

QString Compile_Run::Not_Integer(const char *section, int row, const char *attribute, const char *text) const
{
    return Where(section, row) +
           QStringLiteral("attribute %1 \"%2\" is not an integer").arg(QLatin1String(attribute), QString::fromUtf8(text));
}

QString Compile_Run::Not_Address(const char *section, int row, const char *text) const
{
    return Where(section, row) +
           QStringLiteral("attribute IP_Address \"%1\" is not an address of four integers from 0 to 255")
               .arg(QString::fromUtf8(text));
}

QString Compile_Run::Too_Many(const char *what, std::size_t records) const
{
    return QStringLiteral("%1: more than %2 %3; the image holds %2").arg(file_).arg(records).arg(QLatin1String(what));
}

} // namespace Image::Compiling

using namespace Image;

Image_Sources Image_Sources::From(const Project_Files &files)
{
    return {files.ParGen, files.DALI_Access, files.DALI2_Access, files.ModbusTCPM_SetAccess};
}

Image_Sources Image_Sources::In_Folder(const QString &project_folder)
{
    return From(Project_Files::In(project_folder));
}

Image_Compiler::Image_Compiler() : tables_(std::make_unique<Image_Tables>()), xml_(std::make_unique<Xml_File>()) {}

Image_Compiler::~Image_Compiler() = default;

QString Image_Compiler::Compile_Image(const Image_Sources &sources)
{
    image_.clear();
    tables_->Reset();
    Compiling::Compile_Run run(*tables_, *xml_);
    QString error = run.Read_Device_Flags(sources.DALI_Access);
    if (error.isEmpty())
        error = run.Read_DALI2(sources.DALI2_Access);
    if (error.isEmpty())
        error = Compiling::Compile_Modbus_Rules(*tables_, sources.ModbusTCPM_SetAccess, *xml_);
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
