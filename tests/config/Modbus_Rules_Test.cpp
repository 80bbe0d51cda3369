/*
 * Reads Modbus rule files from bytes or from disk, writes them back, and checks both the rows and
 * the findings that come with them. The vocabulary tests tie each type text to its function codes.
 * The reader tests feed sample files and short documents through the reader and look at the kind,
 * line and number of its findings. The writer test closes the circle by reading its own output
 * again, and the last test passes rows and report on to Modbus_Compile_Stops.
 */
#include "config/Modbus_Rules_File.h"
#include "config/Modbus_Rules_Vocabulary.h"

#include "common/Xml_File.h"
#include "language/UI_Texts.h"

#include "Temp_Folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <set>

using namespace Config;
using Kind = File_Finding::Kind;
namespace V = Config::Modbus_Vocabulary;

namespace {

// The folder comes from a macro that must be a string literal, as it is joined with the text after
// it at compile time. A file that cannot be opened gives empty bytes, so a caller should check for
// that before drawing conclusions from the report.
QByteArray Cause(const char *name)
{
    QFile file(QStringLiteral(TESSERA_TEST_DATA "/fuzz/modbus_rule_file/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The Xml_File lives just for this call. Tests look at the rows and the report after it is gone,
// so neither may refer to memory the document owns.
File_Report Read(const QByteArray &bytes, Modbus_Rules_Data &data)
{
    Xml_File xml;
    return Read_Modbus_Rules_Bytes(bytes, QStringLiteral("ModbusTCPM_SetAccess.xml"), data, xml);
}

// A set drops repeats and order: a file with three findings of one kind compares equal to one with
// a single finding of it. Tests that care about the number count the findings themselves.
std::set<Kind> Kinds(const File_Report &report)
{
    std::set<Kind> kinds;
    for (const File_Finding &finding : report.Findings)
        kinds.insert(finding.What);
    return kinds;
}

// Every list entry of both Type lists gives the function code the gateway expects; the texts are
// the page's, which the page builds its lists from.
TEST(Modbus_Vocabulary, Every_Type_Entry_Gives_Its_Function_Code)
{
    // One_Point is the function code for a rule with a single point, Points the code for more than
    // one.
    struct Case
    {
        Modbus_Table Table;
        const char *Text;
        std::uint8_t One_Point;
        std::uint8_t Points;
        bool Bits;
    };
    // For reading, the number of points makes no difference. For writing it does: "Coil Status"
    // gives 5 for one point and 15 for two, "Holding Register" 6 and 16.
    const Case cases[] = {
        {Modbus_Table::Read, "Coil Status", 1, 1, true},       {Modbus_Table::Read, "Input Status", 2, 2, true},
        {Modbus_Table::Read, "Holding Register", 3, 3, false}, {Modbus_Table::Read, "Input Register", 4, 4, false},
        {Modbus_Table::Write, "Coil Status", 5, 15, true},     {Modbus_Table::Write, "Holding Register", 6, 16, false},
    };
    // Counted from the cases and compared with the sizes of the lists below, so an entry added to
    // a list without a case here makes the test fail.
    std::size_t read_entries = 0;
    std::size_t write_entries = 0;
    for (const Case &c : cases) {
        (c.Table == Modbus_Table::Read ? read_entries : write_entries)++;
        EXPECT_EQ(V::Function_Code(c.Table, c.Text, 1), c.One_Point) << c.Text;
        EXPECT_EQ(V::Function_Code(c.Table, c.Text, 2), c.Points) << c.Text;
        // Stops the test before the next line would dereference a null pointer for a text that is
        // not in the list.
        ASSERT_NE(V::Find_Type(c.Table, c.Text), nullptr) << c.Text;
        EXPECT_EQ(V::Find_Type(c.Table, c.Text)->Bits, c.Bits) << c.Text;
        EXPECT_EQ(V::Bit_Function(V::Function_Code(c.Table, c.Text, 2)), c.Bits) << c.Text;
    }
    // The lists hold these entries, in this order, and no others.
    ASSERT_EQ(V::Types(Modbus_Table::Read).size(), read_entries);
    ASSERT_EQ(V::Types(Modbus_Table::Write).size(), write_entries);
    // Each table has its own index, so the cases of one table must stand in the order of its list,
    // while the two tables could be mixed. The size checks above keep both indices in range.
    std::size_t r = 0, w = 0;
    for (const Case &c : cases)
        EXPECT_STREQ(c.Table == Modbus_Table::Read ? V::Types(c.Table)[r++].Text : V::Types(c.Table)[w++].Text, c.Text);
    // The image compares in upper case without trimming.
    EXPECT_EQ(V::Function_Code(Modbus_Table::Read, "input register", 3), 4);
    // A leading blank makes the text match no entry, and the code is then 0. The same happens
    // below to "Input Register", which is a type of the read list but not of the write list.
    EXPECT_EQ(V::Function_Code(Modbus_Table::Read, " Coil Status", 3), 0);
    EXPECT_EQ(V::Function_Code(Modbus_Table::Write, "Input Register", 3), 0);
}

// Each file shows one way a file is read otherwise than it looks, or not read whole.
TEST(Modbus_Rules_Reader, Names_Each_Cause_With_Its_Kind)
{
    struct Case
    {
        const char *File;
        std::set<Kind> Kinds;
    };
    // An empty set means that the file is read without any finding, not that the case is
    // unchecked. A comment or an instruction ahead of the root gives two kinds, as the sections
    // are then reported missing as well.
    const Case cases[] = {
        {"enable_lower_y.xml", {Kind::Reads_Otherwise}},
        {"enable_blanks_and_yes.xml", {Kind::Reads_Otherwise}},
        {"enable_missing.xml", {Kind::Reads_Otherwise}},
        {"type_other_case.xml", {Kind::Reads_Otherwise}},
        {"type_with_blank.xml", {Kind::Reads_Otherwise}},
        {"write_input_register.xml", {Kind::Reads_Otherwise}},
        {"swap_blank_and_lower.xml", {Kind::Reads_Otherwise}},
        {"coil_bit_x.xml", {}},
        {"register_bit_empty.xml", {}},
        {"register_bit_missing.xml", {Kind::Value_Missing}},
        {"npoint_missing.xml", {Kind::Value_Missing}},
        {"port_missing.xml", {Kind::Reads_Otherwise}},
        {"root_after_comment.xml", {Kind::Root_Not_First, Kind::Section_Missing}},
        {"root_after_instruction.xml", {Kind::Root_Not_First, Kind::Section_Missing}},
        {"not_utf8.xml", {Kind::Not_Utf8}},
        {"unknown_attribute.xml", {Kind::Unknown_Attribute}},
        {"unknown_third_section.xml", {Kind::Unknown_Element}},
        {"comment_between_rows.xml", {Kind::Comment}},
        {"rule_in_place_of_row.xml", {Kind::Unknown_Element}},
        {"write_section_missing.xml", {Kind::Section_Missing}},
        {"not_well_formed.xml", {Kind::Not_Read}},
        {"rows_beyond_table.xml", {Kind::Rows_Beyond}},
        {"row_after_empty_address.xml", {}},
    };
    for (const Case &c : cases) {
        Modbus_Rules_Data data;
        const QByteArray bytes = Cause(c.File);
        // An unreadable sample would otherwise go into the reader as an empty document and show up
        // as a confusing mismatch of kinds.
        ASSERT_FALSE(bytes.isEmpty()) << c.File;
        const File_Report report = Read(bytes, data);
        EXPECT_EQ(Kinds(report), c.Kinds) << c.File;
        for (const File_Finding &finding : report.Findings) {
            EXPECT_TRUE(finding.Text.startsWith(QStringLiteral("ModbusTCPM_SetAccess.xml")) ||
                        finding.Text.startsWith(QStringLiteral("Modbus_Re")))
                << c.File << ": " << finding.Text.toStdString();
            // A section that is not there has no line to point to, so this kind is exempt.
            // Findings of other kinds must name a line, counted from 1.
            if (finding.What != Kind::Section_Missing) {
                EXPECT_GT(finding.Line, 0) << c.File << ": " << finding.Text.toStdString();
            }
        }
    }
}

TEST(Modbus_Rules_Reader, Keeps_Every_Text_As_It_Stands_With_Its_Presence_And_Line)
{
    Modbus_Rules_Data data;
    const File_Report report = Read("<PROFINET_Master_to_Modbus_TCP_Master>\n<Modbus_Read>\n"
                                    "<row Enable=\" y \" IP_Address=\"10.0.0.1\" Type=\"coil status\" Bit=\"\"/>\n"
                                    "</Modbus_Read>\n<Modbus_Write>\n<row OnCMD=\"Y\" Mnemonic=\"\xC3\xBC\"/>\n"
                                    "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>",
                                    data);
    EXPECT_EQ(report.Outcome, Xml_Outcome::Loaded);
    ASSERT_EQ(data.Read.size(), 1u);
    ASSERT_EQ(data.Write.size(), 1u);
    const Modbus_Row &read = data.Read[0];
    EXPECT_EQ(read.Line, 3);
    // The blanks around the letter and the lower-case type are kept in the row. That the gateway
    // reads them otherwise is told in the findings, not by changing the text.
    EXPECT_EQ(read[Modbus_Attribute::Enable], Text_Cell(" y "));
    EXPECT_EQ(read[Modbus_Attribute::Type], Text_Cell("coil status"));
    // An attribute that is there but empty differs from one that is absent: Bit has an empty text
    // and is present, while Port is not.
    EXPECT_EQ(read[Modbus_Attribute::Bit], Text_Cell(""));
    EXPECT_FALSE(read[Modbus_Attribute::Port].Present);
    EXPECT_FALSE(read[Modbus_Attribute::OnCMD].Present);
    EXPECT_EQ(data.Write[0].Line, 6);
    EXPECT_EQ(data.Write[0][Modbus_Attribute::OnCMD], Text_Cell("Y"));
    EXPECT_EQ(data.Write[0][Modbus_Attribute::Mnemonic], Text_Cell("\xC3\xBC"));
    // The taken read rule lacks what the compilation needs, each named with the row's line.
    int missing = 0;
    for (const File_Finding &finding : report.Findings)
        if (finding.What == Kind::Value_Missing && finding.Table == QStringLiteral("Modbus_Read")) {
            ++missing;
            EXPECT_EQ(finding.Line, 3);
        }
    EXPECT_EQ(missing, 6); // Slave_ID, Address, NPoint, PollTime, MaxError, Position
    // The write row has no Enable, so the gateway takes it: all nine are missing there.
    // Noted: the read row's Enable, Type and Port; the write row's Enable and Port.
    EXPECT_EQ(report.Findings.size() - missing, 9 + 3 + 2);

    // A file that does not exist is an outcome of its own, not a failure: no findings and no rows.
    Modbus_Rules_Data none;
    Temp_Folder folder;
    const File_Report absent = Read_Modbus_Rules(folder.File(QStringLiteral("ModbusTCPM_SetAccess.xml")), none);
    EXPECT_EQ(absent.Outcome, Xml_Outcome::Missing);
    EXPECT_TRUE(absent.Findings.isEmpty());
    EXPECT_TRUE(none.Read.empty() && none.Write.empty());
}

TEST(Modbus_Rules_Reader, Not_UTF8_Is_A_Fault_With_Its_Line)
{
    Modbus_Rules_Data data;
    const File_Report report =
        Read("<R>\n<Modbus_Read>\n\n<row Mnemonic=\"Z\xE4hler\"/></Modbus_Read><Modbus_Write/></R>", data);
    ASSERT_TRUE(report.Has(Kind::Not_Utf8));
    EXPECT_EQ(report.Findings[0].Line, 4);
    EXPECT_FALSE(report.Whole());
    // Declared in another encoding, the same bytes are a letter.
    Modbus_Rules_Data latin;
    // With Enable "N" the gateway does not take the row, so the attributes it lacks cause no
    // findings. The version comment after the root is not reported either, which leaves the list
    // empty.
    const File_Report declared =
        Read("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><PROFINET_Master_to_Modbus_TCP_Master>"
             "<Modbus_Read><row Enable=\"N\" Mnemonic=\"Z\xE4hler\"/></Modbus_Read><Modbus_Write/>"
             "</PROFINET_Master_to_Modbus_TCP_Master><!--SW_VERSION = 1.201-->",
             latin);
    EXPECT_TRUE(declared.Findings.isEmpty()) << declared.Findings.value(0).Text.toStdString();
    // The texts of a row are held in UTF-8 whatever the file declares, so the single byte E4
    // arrives as the two bytes C3 A4.
    EXPECT_EQ(latin.Read.at(0)[Modbus_Attribute::Mnemonic].Text, "Z\xC3\xA4hler");
}

TEST(Modbus_Rules_Writer, Writes_What_It_Reads_Back_Whole)
{
    Modbus_Rules_Data data;
    // This sample gives findings of the kind Reads_Otherwise, yet its report counts as whole: such
    // values are kept in the rows and can be written back.
    ASSERT_TRUE(Read(Cause("swap_blank_and_lower.xml"), data).Whole());
    const QByteArray bytes = Modbus_Rules_Bytes(data);
    // The output begins with the root and has the version comment at its end. A comment ahead of
    // the root would make the reader report Root_Not_First.
    EXPECT_TRUE(bytes.startsWith("<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read><row Enable=\"Y\" "
                                 "IP_Address=\"192.168.1.10\" Port=\"502\""));
    EXPECT_TRUE(bytes.endsWith(
        QByteArray(QByteArray("</PROFINET_Master_to_Modbus_TCP_Master><!--") + V::Version_Comment + "-->")));
    Modbus_Rules_Data again;
    const File_Report report = Read(bytes, again);
    EXPECT_EQ(again, data);
    EXPECT_FALSE(report.Has(Kind::Comment));

    // The hidden write flags are always "N"; a read row has none.
    data.Write[0][Modbus_Attribute::OnChange] = Text_Cell("Y");
    data.Read[0][Modbus_Attribute::OnCMD] = Text_Cell("Y");
    const QByteArray flags = Modbus_Rules_Bytes(data);
    EXPECT_TRUE(flags.contains("OnChange=\"N\" OnCMD=\"N\""));
    // One OnCMD for each write row and none from the read row that was given one above.
    EXPECT_EQ(flags.count("OnCMD"), qsizetype(data.Write.size()));

    Temp_Folder folder;
    const QString path = folder.File(QStringLiteral("ModbusTCPM_SetAccess.xml"));
    // An empty string means success. The rows in again were not touched by the flag changes, so
    // the file must equal the bytes written first.
    EXPECT_EQ(Write_Modbus_Rules(path, again), QString());
    EXPECT_EQ(folder.Read(QStringLiteral("ModbusTCPM_SetAccess.xml")), bytes);
}

// Every taken rule that stops is listed, and the rules beyond the image's 1024.
TEST(Modbus_Compile_Stops, List_Every_Rule_That_Stops)
{
    Modbus_Rules_Data data;
    const QByteArray row = "<row Enable=\"Y\" IP_Address=\"10.0.0.1\" Slave_ID=\"1\" Type=\"Holding Register\" "
                           "Address=\"0\" NPoint=\"1\" PollTime=\"1\" MaxError=\"0\" Position=\"0\" Bit=\"\"/>";
    QByteArray rows;
    // One row more than the 1024 the image holds, so the last one is too many.
    for (int i = 0; i < 1025; ++i)
        rows += row;
    // Spoils the first row alone, by replacing as many bytes as one row is long. The replacement
    // works on a copy, since replace changes the array it is called on.
    rows.replace(0, row.size(), QByteArray(row).replace("Slave_ID=\"1\"", "Slave_ID=\"x\""));
    // The write row lacks its NPoint. The two problems expected below do not include it: they are
    // the bad Slave_ID and the surplus of read rows.
    const File_Report report = Read("<R><Modbus_Read>" + rows + "</Modbus_Read><Modbus_Write>" +
                                        QByteArray(row).replace("NPoint=\"1\" ", "") + "</Modbus_Write></R>",
                                    data);
    const Problems problems = Modbus_Compile_Stops(data, report);
    ASSERT_EQ(problems.size(), 2);
    EXPECT_EQ(problems[0].Message,
              QStringLiteral("ModbusTCPM_SetAccess.xml: Modbus_Read row 1: attribute Slave_ID \"x\" is "
                             "not an integer"));
    EXPECT_EQ(problems[0].Column, QStringLiteral("Slave_ID"));
    EXPECT_EQ(problems[1].Message, Modbus_Too_Many_Message());
    // The problem is placed on the first row beyond the limit, 1024 + 1.
    EXPECT_EQ(problems[1].Row, 1025);
}

} // namespace
