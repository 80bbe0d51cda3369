/*
 * Builds the configuration image from four project files. One compilation resets the tables, then
 * reads the device flags, the DALI2 rules and functions, the Modbus rules and the parameter block
 * in turn, each step writing into the same tables and the first message ending the run. The
 * checksum is stored and the image assembled only after all steps have passed, since several of
 * them write into the parameter block. The XML document and the read data are members shared by
 * the steps and reused by the next compilation.
 */
#include "image/Image_Compiler.h"

#include "image/Compile_Modbus.h"
#include "image/Compile_Run.h"

#include "common/Active_Configuration.h"
#include "common/Decimal_Number.h"
#include "common/Product_Identity.h"
#include "config/DALI2_Access_File.h"
#include "config/DALI2_Access_Vocabulary.h"
#include "config/DALI_Access_File.h"
#include "config/DALI_Access_Vocabulary.h"
#include "config/Par_Gen_File.h"
#include "config/Par_Gen_Vocabulary.h"
#include "platform/File_Save.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

// The readers of the DALI and communication files come first: each reads through the
// configuration's reader of its file and compiles from the data through its vocabulary. The
// Modbus rules have their own source; the compiler's own steps follow.

namespace Image::Compiling {

// The version the image names, written once, in the project's version.
constexpr std::string_view Version_Text = TESSERA_VERSION_TEXT;
// The text is copied into the block by its own length, so a longer one would run into the bytes
// behind the field.
static_assert(Version_Text.size() <= 8, "the image holds eight bytes of version text");

// The loops below index these tables without a bounds test of their own, so the configuration's
// limits and the table sizes have to agree.
static_assert(Config::DALI2::SetAccess_Image_Records == SetAccess_Rule_Records);
static_assert(Config::DALI2::Function_Image_Records == Function_Rule_Records);
static_assert(Config::DALI_Devices == Device_Count);

// ---- DALI_Access.xml: the device flag words ----

QString Compile_Run::Read_Device_Flags(const QString &path)
{
    Config::DALI_Access_Data &devices = files_.DALI_Access;
    const File_Report report = Config::Read_DALI_Access(xml_, path, devices, Config::Reading::For_Compile);
    // Without the file the flag words stay as the reset left them, and the compilation goes on.
    if (report.Outcome == Xml_Outcome::Missing)
        return {};
    if (const Config::Problems stops = Config::DALI_Access_Compile_Stops(report); !stops.isEmpty())
        return stops.front().Message;
    for (std::size_t device = 0; device < Device_Count; ++device)
        tables_.Flags.Words[device] = Config::DALI::Flag_Word(devices.Device[device]);
    return {};
}

// ---- DALI2_Access.xml: the set access rules, then the functions ----

QString Compile_Run::Read_DALI2(const QString &path)
{
    Config::DALI2_Access_View &dali2 = files_.DALI2_Access;
    const File_Report report = Config::Read_DALI2_Access(xml_, path, dali2);
    if (report.Outcome == Xml_Outcome::Missing)
        return {};
    // Only the first stop is reported. Both compile steps come after this test and rely on it:
    // they have no way to report a problem themselves.
    if (const Config::Problems stops = Config::DALI2_Compile_Stops(dali2, report); !stops.isEmpty())
        return stops.front().Message;
    Compile_SetAccess_Rules(dali2.Rules);
    Compile_Function_Rules(dali2.Functions);
    return {};
}

// Packs the enabled rules into consecutive records and writes two numbers into the parameter
// block: how many records there are, and one more than the largest position among them.
void Compile_Run::Compile_SetAccess_Rules(const std::vector<Config::SetAccess_Row_View> &rules)
{
    using namespace Config::SetAccess_Attribute;
    namespace Words = Config::DALI2;
    std::size_t count = 0;
    bool position_counts = false;
    std::uint64_t position_end = 0;
    for (const Config::SetAccess_Row_View &rule : rules) {
        // A disabled rule uses no record, so a record's number is its place among the enabled
        // rules, not its row in the file.
        if (rule[Enable].Text != Words::Enabled_Text)
            continue;
        const bool sensor = Words::Is_Sensor(rule[DeviceSensor].Text);
        const int type_code = Words::Type_Code(sensor, rule[Type].Text);
        const qint64 channel = Integer_Value(rule[ChannelNumber].Text, 0);
        const qint64 instance = Integer_Value(rule[Instance].Text, 0);
        const qint64 event_code = Words::Event_Code(rule[Event].Text);
        // Two bytes are a matter of sensors: for any other device the attribute is ignored, even
        // when it says 2.
        const bool two_bytes = sensor && Integer_Value(rule[NumBytes].Text, 0) == 2;
        const qint64 function_number = Words::Function_Number(rule[Function].Text);

        qint64 position = 0;
        // Only a text that reads as a number of 0 or more counts for the end. Positions "4", ""
        // and "9" give the end 10, and the rule in the middle is stored with position 0; if no
        // rule has such a number, the end is 0.
        if (Read_Integer_Text(rule[Position].Text.c_str(), position) && position >= 0) {
            position_end = std::max(position_end, std::uint64_t(position) + 1);
            position_counts = true;
        } else {
            position = 0;
        }

        SetAccess_Rule &record = tables_.SetAccess[count++];
        record.Rule_Word =
            Config::DALI2::Pack_Rule_Word(instance, channel, type_code, sensor ? 1 : 0, event_code, two_bytes);
        record.TimeSend = std::uint32_t(Integer_Value(rule[TimeSend].Text, 0));
        record.TimeOut = std::uint32_t(Integer_Value(rule[TimeOut].Text, 0));
        record.Position = std::uint16_t(position);
        record.Command = std::uint8_t(Integer_Value(rule[Command].Text, 0));
        record.Function = std::uint32_t(function_number);
    }
    tables_.Par.Put_U32(Par::SetAccess_Rule_Count, count);
    tables_.Par.Put_U32(Par::SetAccess_Position_End, position_counts ? position_end : 0);
}

// Writes one record for each function row, starting at record 1: the first row of the file is
// record 1, and record 0 stays as the reset left it.
void Compile_Run::Compile_Function_Rules(const std::vector<Config::Function_Row_View> &functions)
{
    using namespace Config::Function_Attribute;
    namespace Words = Config::DALI2;
    // The value column is read with the decimal separator in use here, not with a fixed point.
    const char separator = char(Get_Decimal_Separator().unicode());
    std::size_t record = 0;
    for (const Config::Function_Row_View &function : functions) {
        Function_Rule &target = tables_.Functions[++record];
        // The limit at 0 keeps a negative code out of the byte, where -1 would become 255.
        target.Function_Code = std::uint8_t(std::max(Words::Code_Of(Words::Functions, function[Function].Text), 0));
        target.Condition_Code = std::uint8_t(std::max(Words::Code_Of(Words::Conditions, function[Condition].Text), 0));

        const Config::Text_View &value = function[Value];
        // Three cases, in this order: no attribute gives 1, the text of an event gives that
        // event's number, and anything else is read as a number. The event is looked up first
        // because its text need not be a number.
        if (!value.Present) {
            target.Value = 1.0f;
        } else if (const Words::Event_Entry *event = Words::Event_Of(value.Text)) {
            target.Value = float(event->Value);
        } else {
            float number;
            Str_To_Float_Sep(std::string_view(value.Text), separator, number); // 1.0 when not a number
            target.Value = number;
        }

        target.Target_Code = std::uint8_t(Words::Target_Code(function[Channel].Text));
        target.Val = std::uint8_t(Integer_Value(function[Val].Text, 0));
        target.Next_Function = std::uint8_t(Integer_Value(function[Next_Function].Text, 0));
    }
}

// ---- ParGen.xml: the parameter block ----

void Compile_Run::Read_Par_Block(const QString &path, QString &error)
{
    using namespace Par_Gen;
    Par_Block &par = tables_.Par;
    // The table addresses depend on the layout alone, so they are written before the file is read
    // and stand in the image also when ParGen.xml is missing. All that follows, the version text
    // included, is then left as the reset made it.
    par.Put_U32(Par::Modbus_Table_Address, Load_Address + Modbus_Offset);
    par.Put_U32(Par::SetAccess_Table_Address, Load_Address + SetAccess_Offset);
    par.Put_U32(Par::Function_Table_Address, Load_Address + Function_Offset);
    par.Put_U32(Par::Device_Flags_Address, Load_Address + Device_Flags_Offset);
    const Config::Par_Gen_Data &values = files_.Par_Gen;
    // Fills the same object that values refers to, so the two lambdas below must not be called
    // before this line.
    const File_Report report = Config::Read_Par_Gen(xml_, path, files_.Par_Gen, Config::Reading::For_Compile);
    if (report.Outcome == Xml_Outcome::Missing)
        return;
    if (const Config::Problems stops = Config::Par_Gen_Compile_Stops(report); !stops.isEmpty()) {
        error = stops.front().Message;
        return;
    }
    std::memcpy(par.Bytes.data() + Par::Version_Text, Version_Text.data(), Version_Text.size());

    // A missing element, or one whose text is not a number, gives the default.
    const auto number = [&values](Field field) {
        const Config::Text_Cell &cell = values[field];
        const qint64 fallback = Config::Par_Gen_Words::Default_Number(field);
        return cell.Present ? Integer_Value(std::string_view(cell.Text), fallback) : fallback;
    };
    const auto is_on = [&values](Field field) { return values[field].Text == Config::Par_Gen_Words::On_Text; };

    // Read once for all four bytes of the default gateway.
    const bool gateway_on = is_on(EN_GAT);
    for (int i = 0; i < 4; ++i) {
        // Counting up from IP1, SM1 and GAT1 needs each group's four fields to follow one another
        // in the enumeration.
        par.Put_U8(Par::Gateway_IP_Address + std::size_t(i), std::uint64_t(number(Field(IP1 + i))));
        par.Put_U8(Par::Subnet_Mask + std::size_t(i), std::uint64_t(number(Field(SM1 + i))));
        // With the gateway switched off all four bytes are 255, whatever address the file holds.
        par.Put_U8(Par::Default_Gateway + std::size_t(i), gateway_on ? std::uint64_t(number(Field(GAT1 + i))) : 255);
    }
    par.Put_U32(Par::Modbus_TCP_Master_TimeOut, std::uint64_t(number(TimeOut)));
    par.Put_U32(Par::Modbus_TCP_Master_Cyclic, std::uint64_t(number(Cyclic)));
    par.Put_U8(Par::Modbus_Flags, is_on(DALI_MAP) ? Config::Par_Gen_Words::Modbus_Flag_DALI_Map : 0);
    par.Put_U16(Par::DALI_CONSOLE_PORT, std::uint64_t(number(Console_Port)));
    // 0 stands for the switch being off; the time in the file then does not reach the image.
    par.Put_U32(Par::DALI_Switch_Off_Time, is_on(Switch_Off) ? std::uint64_t(number(DALI_TimeOut)) : 0);
    std::uint32_t dali_flags = 0;
    if (is_on(Disable_Scan))
        dali_flags |= Config::Par_Gen_Words::DALI_Flag_Disable_Scan;
    if (is_on(Enable_DALI_2))
        dali_flags |= Config::Par_Gen_Words::DALI_Flag_Enable_DALI_2;
    par.Put_U32(Par::DALI_Flags, dali_flags);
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

// Allocates the tables, the document and the read data once; Compile_Image uses them again each
// time.
Image_Compiler::Image_Compiler()
    : tables_(std::make_unique<Image_Tables>()), xml_(std::make_unique<Xml_File>()),
      files_(std::make_unique<Compiling::Read_Files>())
{
}

// Defined here, where Xml_File and Read_Files are complete types: the header only declares them,
// and a unique_ptr needs the whole type to delete its object.
Image_Compiler::~Image_Compiler() = default;

QString Image_Compiler::Compile_Image(const Image_Sources &sources)
{
    // Emptied before anything can fail, so that after an error Image() gives no earlier result.
    image_.clear();
    tables_->Reset();
    Compiling::Compile_Run run(*tables_, *xml_, *files_);
    QString error = run.Read_Device_Flags(sources.DALI_Access);
    if (error.isEmpty())
        error = run.Read_DALI2(sources.DALI2_Access);
    // The Modbus step writes its rule count into the parameter block, which Read_Par_Block then
    // completes without resetting it.
    if (error.isEmpty())
        error = Compiling::Compile_Modbus_Rules(*tables_, sources.ModbusTCPM_SetAccess, *xml_,
                                                files_->ModbusTCPM_SetAccess);
    if (error.isEmpty())
        run.Read_Par_Block(sources.ParGen, error);
    if (!error.isEmpty())
        return error;
    // Has to follow the last write into the parameter block, as the checksum is calculated from
    // it, and to come before the image is assembled, as the image carries it.
    tables_->Par.Store_Checksum();
    image_ = Assemble_Image(*tables_);
    return {};
}

QString Image_Compiler::Write_Image(const QString &image_file) const
{
    // The image is empty before the first compilation and after a failed one; the size test
    // refuses both before a folder is made.
    if (image_.size() != qsizetype(Image_Size))
        return QStringLiteral("no image has been compiled");
    const QString folder = QFileInfo(image_file).absolutePath();
    // mkpath also succeeds when the folder is there already.
    if (!QDir().mkpath(folder))
        return QStringLiteral("the folder %1 cannot be created").arg(QDir::toNativeSeparators(folder));
    return Save_File_Atomic(image_file, image_);
}
