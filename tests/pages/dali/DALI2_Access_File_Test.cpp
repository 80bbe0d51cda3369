/*
 * Checks how two DALI tables, access rules and functions, travel between memory and
 * DALI2_Access.xml, and how the image compiler then understands that file. The fixture owns both
 * tables and a temporary folder; tests fill tables and compare the written bytes, or feed bytes in
 * and look at the cells and the returned report. Tables are initialised once per test and prepared
 * again before a load, so cells seen afterwards come from the file. Rows and columns are counted
 * from 1 throughout, and the first empty row ends a table when it is written.
 */
#include "common/Rule_Table.h"
#include "common/Xml_File.h"
#include "image/Image_Compiler.h"
#include "language/UI_Texts.h"
#include "pages/dali/DALI2_Access_File.h"
#include "pages/dali/DALI_Tables.h"

#include "Temp_Folder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class DALI2_Access_File_Test : public ::testing::Test
{
protected:
    DALI2_Access_File_Test()
    {
        Init_SetAccess_Table(rules);
        Init_Functions_Table(functions);
    }

    QString Path() const { return folder.File(u"DALI2_Access.xml"_s); }

    // Takes the full path a user's file would: the bytes go to disk, both tables are prepared,
    // then the file is loaded. A test may call this repeatedly, as the one for bad files does, and
    // rows from the previous call must not show up in the next.
    DALI_File_Report Read(const QByteArray &bytes)
    {
        folder.Write(u"DALI2_Access.xml"_s, bytes);
        Prepare_SetAccess_Table(rules);
        Prepare_Functions_Table(functions);
        return Read_DALI2_Access(xml, Path(), rules, functions);
    }

    // The list counts from 0 and the table from 1, hence the column - 1. Columns beyond the end of
    // a shorter list keep what they had.
    static void Put(Rule_Table &table, int row, const QStringList &cells)
    {
        for (int column = 1; column <= cells.size(); ++column)
            table.Set_Cell(column, row, cells[column - 1]);
    }

    // Column 0 is left out, and Column_Count includes it: a function row gives 7 cells from a
    // count of 8.
    static QStringList Row(const Rule_Table &table, int row)
    {
        QStringList cells;
        for (int column = 1; column < table.Column_Count(); ++column)
            cells << table.Cell(column, row);
        return cells;
    }

    UI_Texts texts;
    Temp_Folder folder;
    Xml_File xml;
    Rule_Table rules;
    Rule_Table functions;
};

// Twelve cells in the order of the attributes written for a rule, from Enable to Mnemonic. Tests
// change cells by index, so the order must stay in step with the table's columns.
const QStringList Sensor_Rule = {u"Y"_s, u"Sensor"_s, u"Push Button"_s, u"5"_s, u"0"_s, u"0"_s, u"1000"_s,
                                 u"5000"_s, u"0 - None"_s, u"0"_s, u"1"_s, u""_s};
const QStringList Group_Function = {u"Set Out"_s, u"When Equal to Value"_s, u"Short Press"_s, u"DALI Group 1"_s,
                                    u"254"_s, u"0"_s, u""_s};

TEST_F(DALI2_Access_File_Test, Writes_Functions_Then_Rules_With_Every_Attribute_In_Order_As_It_Stands)
{
    Put(functions, 1, Group_Function);
    Put(rules, 1, Sensor_Rule);
    // Odd cells on purpose: a leading blank, empty texts and an unfinished "1 - " must be written
    // untouched, while & and < are escaped as XML needs.
    Put(rules, 2, {u"N"_s, u"Device"_s, u" Dimmer"_s, u"99"_s, u""_s, u""_s, u""_s, u""_s, u"1 - "_s, u"7"_s, u""_s, u"a & <b>"_s});
    // Row 3 ends the rules: row 4 is not written.
    Put(rules, 4, Sensor_Rule);

    // The functions section comes first in the file although the rules are the first argument.
    // Empty cells still produce their attribute, so each row carries the full set.
    EXPECT_EQ(DALI2_Access_Bytes(rules, functions).toStdString(),
              "<DALI2_Access><DALI2_Functions_Rules>"
              "<row Function=\"Set Out\" Condition=\"When Equal to Value\" Value=\"Short Press\" Channel=\"DALI Group 1\" "
              "Val=\"254\" Next_Function=\"0\" Mnemonic=\"\"/>"
              "</DALI2_Functions_Rules><DALI2_SetAccess_Rules>"
              "<row Enable=\"Y\" DeviceSensor=\"Sensor\" Type=\"Push Button\" ChannelNumber=\"5\" Instance=\"0\" "
              "Command=\"0\" TimeSend=\"1000\" TimeOut=\"5000\" Function=\"0 - None\" Position=\"0\" NumBytes=\"1\" "
              "Mnemonic=\"\"/>"
              "<row Enable=\"N\" DeviceSensor=\"Device\" Type=\" Dimmer\" ChannelNumber=\"99\" Instance=\"\" Command=\"\" "
              "TimeSend=\"\" TimeOut=\"\" Function=\"1 - \" Position=\"7\" NumBytes=\"\" Mnemonic=\"a &amp; &lt;b>\"/>"
              "</DALI2_SetAccess_Rules></DALI2_Access><!--SW_VERSION = 1.201-->");
}

TEST_F(DALI2_Access_File_Test, Empty_Tables_Write_Empty_Sections)
{
    // Row 1 stays empty, so the functions end before they begin and the filled row 2 is not
    // written.
    Put(functions, 2, Group_Function);
    EXPECT_EQ(DALI2_Access_Bytes(rules, functions).toStdString(),
              "<DALI2_Access><DALI2_Functions_Rules/><DALI2_SetAccess_Rules/></DALI2_Access><!--SW_VERSION = 1.201-->");
}

TEST_F(DALI2_Access_File_Test, A_Saved_File_Reads_Back_The_Same_Tables)
{
    // Both tables are filled to their last row, 256 rules and 250 functions, so a limit that is
    // off by one would lose a row. Every fifth rule is disabled, and the mnemonics carry quotes
    // and a non-ASCII letter to test escaping and encoding.
    for (int row = 1; row <= 256; ++row) {
        QStringList rule = Sensor_Rule;
        rule[0] = row % 5 ? u"Y"_s : u"N"_s;
        rule[11] = u"Rule %1 \"ä\""_s.arg(row);
        Put(rules, row, rule);
    }
    for (int row = 1; row <= 250; ++row) {
        QStringList function = Group_Function;
        // Keeps the number within 1 to 250: row 1 points to 2, and row 250 points back to 1.
        function[5] = QString::number(row % 250 + 1);
        function[6] = u"F%1"_s.arg(row);
        Put(functions, row, function);
    }
    const Rule_Table saved_rules = rules;
    const Rule_Table saved_functions = functions;
    ASSERT_EQ(Save_DALI2_Access(Path(), rules, functions), QString());
    // The tables are prepared again before loading, so the comparison cannot succeed on cells left
    // over from filling them.
    Prepare_SetAccess_Table(rules);
    Prepare_Functions_Table(functions);
    EXPECT_TRUE(Read_DALI2_Access(xml, Path(), rules, functions).Whole());
    for (int row = 1; row <= 256; ++row)
        ASSERT_EQ(Row(rules, row), Row(saved_rules, row)) << row;
    for (int row = 1; row <= 250; ++row)
        ASSERT_EQ(Row(functions, row), Row(saved_functions, row)) << row;
}

TEST_F(DALI2_Access_File_Test, Only_Enable_N_Disables_A_Rule_And_Missing_Attributes_Leave_Cells_Empty)
{
    // Rows are taken by position and not by element name: the element called "anything" becomes
    // function row 2. For Enable, both a missing attribute and a small "n" leave the rule enabled.
    const DALI_File_Report report = Read(
        "<DALI2_Access>\n  <DALI2_Functions_Rules>\n    <row Function=\"Toggle\"/>\n    <!-- kept -->\n"
        "    <anything Mnemonic=\"second\"/>\n  </DALI2_Functions_Rules>\n  <DALI2_SetAccess_Rules>\n"
        "    <row DeviceSensor=\"Device\"/>\n    <row Enable=\"N\" DeviceSensor=\"Sensor\"/>\n"
        "    <row Enable=\"n\" DeviceSensor=\"Sensor\"/>\n  </DALI2_SetAccess_Rules>\n</DALI2_Access>");
    EXPECT_TRUE(report.Whole());
    EXPECT_EQ(rules.Cell(Rule_Col::Enable, 1), u"Y"_s);
    EXPECT_EQ(rules.Cell(Rule_Col::Enable, 2), u"N"_s);
    EXPECT_EQ(rules.Cell(Rule_Col::Enable, 3), u"Y"_s);
    EXPECT_EQ(rules.Cell(Rule_Col::Dev_Sen, 1), u"Device"_s);
    EXPECT_EQ(rules.Cell(Rule_Col::Type, 1), QString());
    EXPECT_EQ(rules.Cell(Rule_Col::Dev_Sen, 4), QString());
    // Blanks and comments between the rows are no rows.
    EXPECT_EQ(Row(functions, 1), (QStringList{u"Toggle"_s, {}, {}, {}, {}, {}, {}}));
    EXPECT_EQ(functions.Cell(Function_Col::Mnemonic, 2), u"second"_s);
    EXPECT_EQ(functions.Cell(Function_Col::Function, 3), QString());
}

TEST_F(DALI2_Access_File_Test, Rows_Beyond_The_Tables_Are_Counted_As_Left_Out)
{
    QByteArray bytes = "<DALI2_Access><DALI2_Functions_Rules>";
    for (int i = 1; i <= 260; ++i)
        bytes += "<row Function=\"Toggle\" Mnemonic=\"" + QByteArray::number(i) + "\"/>";
    bytes += "</DALI2_Functions_Rules><DALI2_SetAccess_Rules>";
    for (int i = 1; i <= 300; ++i)
        bytes += "<row DeviceSensor=\"Device\" Mnemonic=\"" + QByteArray::number(i) + "\"/>";
    bytes += "</DALI2_SetAccess_Rules></DALI2_Access>";

    const DALI_File_Report report = Read(bytes);
    // Surplus rows make the file count as not read whole without being an error, so Errors stays
    // empty while saving still has to ask.
    EXPECT_FALSE(report.Whole());
    EXPECT_TRUE(report.Errors.isEmpty());
    // 260 functions for 250 rows leave out 10, and 300 rules for 256 rows leave out 44; the
    // message gives the sum, 54. The mnemonics checked next show that the first rows are kept and
    // the surplus at the end is dropped.
    EXPECT_EQ(report.Rows_Left_Out, 10 + 44);
    EXPECT_EQ(functions.Cell(Function_Col::Mnemonic, 250), u"250"_s);
    EXPECT_EQ(rules.Cell(Rule_Col::Mnemonic, 256), u"256"_s);
    EXPECT_EQ(Rows_Left_Out_Text(report, texts),
              u"DALI2_Access.xml holds more rows than the table: 54 were not loaded."_s);
    EXPECT_EQ(Not_Read_Whole_Question(report, texts),
              u"DALI2_Access.xml was not read whole: saving replaces it with what this page shows. Save anyway?"_s);
}

TEST_F(DALI2_Access_File_Test, A_Bad_File_Is_Reported_And_Leaves_Only_The_Affected_Table_Empty)
{
    const QByteArray functions_section = "<DALI2_Functions_Rules><row Function=\"Toggle\"/></DALI2_Functions_Rules>";
    const QByteArray rules_section = "<DALI2_SetAccess_Rules><row DeviceSensor=\"Device\"/></DALI2_SetAccess_Rules>";
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *problem;
        bool functions_loaded;
        bool rules_loaded;
    } cases[] = {
        {"not well-formed", "<DALI2_Access>\n" + functions_section + "\n<DALI2_SetAccess_Rules>", "line 3", false, false},
        {"no root", "<DALI2>" + functions_section + rules_section + "</DALI2>", "DALI2_Access is missing", false, false},
        {"no functions", "<DALI2_Access>" + rules_section + "</DALI2_Access>", "DALI2_Functions_Rules is missing", false, true},
        {"no rules", "<DALI2_Access>" + functions_section + "</DALI2_Access>", "DALI2_SetAccess_Rules is missing", true, false},
    };
    for (const auto &c : cases) {
        const DALI_File_Report report = Read(c.bytes);
        EXPECT_FALSE(report.Whole()) << c.name;
        ASSERT_EQ(report.Errors.size(), 1) << c.name;
        EXPECT_TRUE(report.Errors[0].startsWith(u"DALI2_Access.xml"_s)) << report.Errors[0].toStdString();
        EXPECT_TRUE(report.Errors[0].contains(QLatin1String(c.problem))) << report.Errors[0].toStdString();
        // Row 1 is enough to tell whether a table was loaded, as each section in these cases holds
        // a single row.
        EXPECT_EQ(functions.Cell(Function_Col::Function, 1).isEmpty(), !c.functions_loaded) << c.name;
        EXPECT_EQ(rules.Cell(Rule_Col::Dev_Sen, 1).isEmpty(), !c.rules_loaded) << c.name;
    }
}

TEST_F(DALI2_Access_File_Test, The_Image_Compiler_Reads_The_Saved_File_To_The_Records_It_Describes)
{
    Put(functions, 1, Group_Function);
    Put(functions, 2, {u"Dim Up"_s, u"AND Logic with Value"_s, u"Occupied"_s, u"DALI Channel 7"_s, u"10"_s, u"1"_s, u"x"_s});
    Put(functions, 3, {u"Toggle"_s, u"When Greater to Value"_s, u"12.5"_s, u"DALI Broadcast"_s, u""_s, u""_s, u""_s});
    Put(rules, 1, {u"Y"_s, u"Sensor"_s, u"Occupancy Sensor"_s, u"5"_s, u"1"_s, u"3"_s, u"1000"_s, u"5000"_s,
                   u"2 - x"_s, u"7"_s, u"2"_s, u""_s});
    Put(rules, 2, {u"N"_s, u"Device"_s, u"Dimmer"_s, u"99"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0 - None"_s, u"0"_s,
                   u""_s, u""_s});
    Put(rules, 3, {u"Y"_s, u"Device"_s, u"Led Lamp"_s, u"63"_s, u"0"_s, u"255"_s, u"100000000"_s, u"0"_s,
                   u"0 - None"_s, u"1440"_s, u""_s, u""_s});
    // The compiler gets the file from the folder, not the tables, so this test fails if the writer
    // and the compiler disagree about names or meaning.
    ASSERT_EQ(Save_DALI2_Access(folder.File(u"DALI2_Access.xml"_s), rules, functions), QString());

    Image_Compiler compiler;
    ASSERT_EQ(compiler.Compile_Image(Image_Sources::In_Folder(folder.Path())), QString());
    const Image::Image_Tables &tables = compiler.Tables();
    // Disabled rules take no place in the image: row 2 is skipped, so row 3 lands in record 1 and
    // record 2 stays empty. The empty NumBytes of row 3 becomes 0.
    EXPECT_EQ(tables.SetAccess[0], (Image::SetAccess_Rule{Image::Pack_Rule_Word(1, 5, 3, 1, 0, true), 1000, 5000, 7, 3, 2}));
    EXPECT_EQ(tables.SetAccess[1], (Image::SetAccess_Rule{Image::Pack_Rule_Word(0, 63, 6, 0, 0, false), 100000000, 0, 1440, 255, 0}));
    EXPECT_EQ(tables.SetAccess[2], Image::SetAccess_Rule{});
    // Functions keep their row number as index, so record 0 stays empty and row 1 is record 1.
    // That lets a reference such as the 1 in row 2 be used as it stands. In the last row, the
    // empty Next_Function and Val both become 0, and "12.5" is kept as a fraction.
    EXPECT_EQ(tables.Functions[0], Image::Function_Rule{});
    EXPECT_EQ(tables.Functions[1], (Image::Function_Rule{0, 17, 1, 2.0f, 64, 254}));
    EXPECT_EQ(tables.Functions[2], (Image::Function_Rule{1, 18, 4, 2.0f, 7, 10}));
    EXPECT_EQ(tables.Functions[3], (Image::Function_Rule{0, 20, 3, 12.5f, 80, 0}));
    EXPECT_EQ(tables.Functions[4], Image::Function_Rule{});
}

} // namespace
