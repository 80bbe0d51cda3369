// DALI2_Access.xml through the DALI dialog's OK, without an edit: a file the dialog opens without
// a question and whose rows pass its checks compiles, after OK as before, to the same image, and
// each rule and function to what the dialog showed of it.
#include "Fuzz_Check.h"
#include "Fuzz_Page_OK.h"
#include "Fuzz_Targets.h"

#include "common/Decimal_Number.h"
#include "common/Integer_Text.h"
#include "common/Xml_File.h"
#include "config/DALI2_Access_File.h"
#include "config/DALI2_Access_Vocabulary.h"
#include "image/Image_Layout.h"
#include "language/UI_Texts.h"
#include "pages/dali/DALI_Page_Data.h"
#include "pages/dali/DALI_Tables.h"

#include <cstring>

namespace {

// The result stays at 64 bits; the comparisons below narrow it to the width of the field they look
// at.
qint64 Number(const QString &text)
{
    return Read_Integer_Text(text, 0);
}

} // namespace

// Works in stages that let fewer and fewer inputs through. Any input is read, shown in the tables
// and taken back from them; only a file read whole goes on to the checks, and only one that passes
// them is compiled and compared with the cells.
void Fuzz_DALI2_Access_File(const std::uint8_t *data, std::size_t size)
{
    static const UI_Texts texts;
    static Xml_File xml;
    static Rule_Table rules;
    static Rule_Table functions;
    // The tables are kept for the whole run, so their Init calls are made once, on the first
    // input; the Prepare calls below are made for each input.
    static const bool ready = [] {
        Init_SetAccess_Table(rules);
        Init_Functions_Table(functions);
        return true;
    }();
    (void)ready;
    const QByteArray bytes = Fuzz_Bytes(data, size);
    const QString name = QStringLiteral("DALI2_Access.xml");
    Config::DALI2_Access_Data read;
    const File_Report report = Config::Read_DALI2_Access(xml, Fuzz_Write_Scratch(name, bytes), read);
    for (const File_Finding &finding : report.Findings)
        FUZZ_CHECK(finding.Text.contains(name), "a finding does not name the file: " + Fuzz_Text(finding.Text));
    Prepare_SetAccess_Table(rules);
    Prepare_Functions_Table(functions);
    Show_DALI2_Access(read, rules, functions);
    // Taken back from the tables and not edited in between, so a difference from the file comes
    // from showing or collecting the data.
    const Config::DALI2_Access_Data written = DALI2_Access_From(rules, functions, read);
    // After a Yes to the question, what OK writes is UTF-8 throughout.
    FUZZ_CHECK(Fuzz_Is_Utf8(Config::DALI2_Access_Bytes(written)), "OK would write bytes that are not UTF-8");
    if (!report.Whole())
        return; // OK asks first
    const char separator = char(Get_Decimal_Separator().unicode());
    if (!Config::Check_DALI2_Access(written, texts, separator).isEmpty())
        return; // OK saves nothing
    const Compiled before = Compile_One_File(name, bytes, QStringLiteral("before"));
    const Compiled after = Compile_One_File(name, Config::DALI2_Access_Bytes(written), QStringLiteral("after"));
    // This one has to leave the target on failure, because the loops below read the image at fixed
    // offsets and a stopped compilation gives none to read.
    FUZZ_REQUIRE(after.Error.isEmpty(), "what the checks passed does not compile: " + Fuzz_Text(after.Error));
    FUZZ_CHECK(before.Error.isEmpty(), "the checks passed a file that does not compile: " + Fuzz_Text(before.Error));
    FUZZ_CHECK(before.Image == after.Image, "OK without an edit changes the image");

    // Each enabled rule as shown.
    const QByteArray &image = after.Image;
    // memcpy lets the four bytes be read at an offset that need not be aligned for a 32-bit value.
    const auto u32_at = [&image](std::size_t offset) {
        std::uint32_t value;
        std::memcpy(&value, image.constData() + offset, 4);
        return value;
    };
    std::size_t record = 0;
    for (int row = 1; row <= Used_Rule_Rows(rules); ++row) {
        if (!rules.Is_Checked(Rule_Col::Enable, row))
            continue;
        // The record number grows only for enabled rows, as the image holds no gaps for the
        // others. With rows 1 and 3 enabled and row 2 not, row 3 is compared with record 1, the
        // second one.
        const std::size_t at = Image::SetAccess_Offset + Image::SetAccess_Rule_Size * record++;
        // One word packs four cells: Instance in bits 0 to 7, Ch. Number in 8 to 13, Type in 14 to
        // 17 and the sensor mark in bit 18. A sensor of type index 2 with channel 5 and instance 3
        // gives 0x48503.
        const std::uint32_t word = u32_at(at);
        const bool sensor = rules.Cell(Rule_Col::Dev_Sen, row) == DevSen_List()[1];
        // The type is stored as its place in one of two lists, so the Dev/Sen cell must be looked
        // at first. A text in neither place gives -1, which no four-bit value equals.
        const QStringList &types = sensor ? SenType_List() : DevType_List();
        FUZZ_CHECK(((word >> 18) & 1u) == (sensor ? 1u : 0u), "Dev/Sen compiles otherwise than shown");
        FUZZ_CHECK(((word >> 14) & 0xFu) == std::uint32_t(types.indexOf(rules.Cell(Rule_Col::Type, row))),
                   "Type compiles otherwise than shown");
        FUZZ_CHECK((word & 0xFFu) == std::uint32_t(Number(rules.Cell(Rule_Col::Instance, row))),
                   "Instance compiles otherwise than shown");
        FUZZ_CHECK(((word >> 8) & 0x3Fu) == std::uint32_t(Number(rules.Cell(Rule_Col::Ch_Number, row))),
                   "Ch. Number compiles otherwise than shown");
        FUZZ_CHECK(u32_at(at + 4) == std::uint32_t(Number(rules.Cell(Rule_Col::Time_Send, row))),
                   "Time Send compiles otherwise than shown");
        FUZZ_CHECK(u32_at(at + 8) == std::uint32_t(Number(rules.Cell(Rule_Col::Time_Out, row))),
                   "TimeOut compiles otherwise than shown");
        const QString function = rules.Cell(Rule_Col::Function, row);
        const qsizetype blank = function.indexOf(u' ');
        // The cell starts with the function's number, followed by a blank and more text, and only
        // the part before the first blank is read. A cell without a blank, such as an empty one,
        // counts as function 0.
        const qint64 shown_function =
            blank < 0 ? 0 : Read_Integer_Text(QStringView(function).first(blank).trimmed(), 0);
        FUZZ_CHECK(u32_at(at + 16) == std::uint32_t(shown_function), "Function compiles otherwise than shown");
    }
    // Each function as shown.
    for (int row = 1; row <= Used_Function_Rows(functions); ++row) {
        // Rows count from 1 and are not shifted, so row 1 is compared with the record one
        // Function_Rule_Size past the start of the table.
        const std::size_t at = Image::Function_Offset + Image::Function_Rule_Size * std::size_t(row);
        const auto byte = [&image, at](std::size_t offset) { return std::uint8_t(image[qsizetype(at + offset)]); };
        const int function = int(Function_List().indexOf(functions.Cell(Function_Col::Function, row)));
        // The image holds the code found at the list index, not the index itself. The test for a
        // negative index comes first, so a text not in the list is reported without reaching into
        // Functions.
        FUZZ_CHECK(function >= 0 && byte(1) == Config::DALI2::Functions[function].Code,
                   "Function compiles otherwise than shown");
        FUZZ_CHECK(byte(2) == Condition_List().indexOf(functions.Cell(Function_Col::Condition, row)),
                   "Condition compiles otherwise than shown");
        const QString channel = functions.Cell(Function_Col::Channel, row);
        // An empty channel cell is expected as 0 without a search; any other text must be in the
        // list, since -1 equals no byte.
        FUZZ_CHECK(byte(8) == (channel.isEmpty() ? 0 : Channel_List().indexOf(channel)),
                   "Channel compiles otherwise than shown");
        // The shown number is cut to eight bits before it is compared, unlike Instance above,
        // where the whole number must match.
        FUZZ_CHECK(byte(9) == std::uint8_t(Number(functions.Cell(Function_Col::Brightness, row))),
                   "Brightness compiles otherwise than shown");
        FUZZ_CHECK(byte(0) == std::uint8_t(Number(functions.Cell(Function_Col::Next_Function, row))),
                   "Next Function compiles otherwise than shown");
    }
}
