/*
 * Checks how Modbus rule tables become the XML rule file and come back, without a page. One way
 * fills Modbus_Tables, saves or builds the document and compares exact bytes, or hands the saved
 * file to the image compiler. The other way writes XML text to a temporary folder, loads it into
 * prepared tables and looks at the cells together with Read_Whole and Errors. Since the tables are
 * prepared before loading, a cell that the loader did not reach still shows its prepared value,
 * and the tests use this to see where loading stopped.
 */
#include "common/Xml_File.h"
#include "image/Image_Compiler.h"
#include "pages/modbus_tcp_master/Modbus_Rule_File.h"
#include "platform/File_Save.h"

#include "Modbus_Test_Rules.h"
#include "Temp_Folder.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

using Modbus::Table_Kind;
namespace R = Modbus::Read;
namespace W = Modbus::Write;

namespace {

// The expected error texts repeat this name without a folder, so changing it means changing them
// too.
const QString File_Name = QStringLiteral("ModbusTCPM_SetAccess.xml");

// Gives the file as one line without blanks between elements, because the save test compares
// bytes. With no rows it yields an opening and a closing tag, not the short form <Modbus_Read/>
// that saving produces, so the test for empty tables spells out its own text.
QByteArray Rows_File(const QByteArray &read_rows, const QByteArray &write_rows)
{
    return "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + read_rows + "</Modbus_Read><Modbus_Write>" +
           write_rows + "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master><!--SW_VERSION = 1.201-->";
}

QByteArray Read_Row(int n, const QByteArray &drop = {})
{
    QByteArray row = "<row Enable=\"Y\" IP_Address=\"10.0.0." + QByteArray::number(n) +
                     "\" Port=\"502\" Slave_ID=\"1\" Type=\"Coil Status\" Address=\"0\" NPoint=\"8\" "
                     "PollTime=\"100\" MaxError=\"3\" Position=\"0\" Bit=\"0\" Swap=\"N\" Mnemonic=\"r" +
                     QByteArray::number(n) + "\"/>";
    if (!drop.isEmpty()) {
        // The leading blank and the ="  after the name make the match a whole attribute name.
        // Without the blank, Address would be found inside IP_Address first.
        const qsizetype at = row.indexOf(QByteArray(" " + drop + "=\""));
        // The inner search finds the opening quote and the outer one the closing quote, and the
        // removal runs up to and including that. For Port the cut is the blank, the name, the
        // equals sign and "502" in its quotes, 11 characters, which leaves the neighbours one
        // blank apart.
        row.remove(at, row.indexOf('"', row.indexOf('"', at) + 1) + 1 - at);
    }
    return row;
}

// Rows differ in the address alone, in 10.0.1.x so that they cannot be mistaken for read rows. The
// mnemonic is the same for each row because a test below removes it by its exact text.
QByteArray Write_Row(int n)
{
    return "<row Enable=\"Y\" IP_Address=\"10.0.1." + QByteArray::number(n) +
           "\" Port=\"502\" Slave_ID=\"2\" Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" PollTime=\"0\" "
           "OnChange=\"N\" OnCMD=\"N\" MaxError=\"3\" Position=\"0\" Bit=\"0\" Swap=\"N\" Mnemonic=\"w\"/>";
}

// The tables are already defined and prepared when this is constructed, so a test can compare
// loaded cells with untouched ones.
struct Loaded
{
    Modbus_Tables tables;
    Modbus::Load_Result result;
};

// Load_Rule_File takes a path, so the bytes go through a real file. The folder and the XML object
// end with this call; what a test looks at afterwards is in loaded.
void Load(Loaded &loaded, const QByteArray &bytes)
{
    Temp_Folder folder;
    const QString path = folder.Write(File_Name, bytes);
    Xml_File xml;
    loaded.result = Modbus::Load_Rule_File(path, loaded.tables.read, loaded.tables.write, xml, loaded.tables.texts);
}

TEST(Modbus_File_Save, Attribute_Order_Hidden_Cells_And_End_Of_Content)
{
    // Saving applies no rule checks: the mnemonic keeps its outer blanks, and the disabled rule
    // below is written with an address that is no address.
    Modbus_Tables tables;
    tables.Rule(Table_Kind::Read, 1, {{R::Type, "Coil Status"}, {R::Swap, "Y"}, {R::Mnemonic, " kept as typed "}});
    tables.Rule(Table_Kind::Read, 2, {{R::Enable, "N"}, {R::IP_Address, "not checked"}});
    // Row 3 ends the content: row 4 is not saved.
    tables.Rule(Table_Kind::Read, 4);
    // OnChange and OnCMD are Y in the table, yet N is expected in the file: saving does not take
    // these two from the cells. Swap is Y as well and is written as it stands, which shows that
    // the N belongs to those two columns.
    tables.Rule(Table_Kind::Write, 1, {{W::OnChange, "Y"}, {W::OnCMD, "Y"}, {W::Swap, "Y"}, {W::PollTime, "0"}});

    Temp_Folder folder;
    pugi::xml_document doc;
    // An empty string means success. The test stops here otherwise, as there would be no file to
    // compare.
    ASSERT_EQ(Modbus::Save_Rule_File(folder.File(File_Name), tables.read, tables.write, doc), QString());
    // The whole file is compared, so attribute order, the absence of line breaks and the closing
    // comment are all part of the expectation. Cells that the test did not set come from the valid
    // rule in Modbus_Tables::Rule.
    EXPECT_EQ(folder.Read(File_Name).toStdString(),
              Rows_File("<row Enable=\"Y\" IP_Address=\"192.168.1.10\" Port=\"502\" Slave_ID=\"1\" Type=\"Coil Status\" "
                        "Address=\"0\" NPoint=\"1\" PollTime=\"1000\" MaxError=\"3\" Position=\"0\" Bit=\"0\" "
                        "Swap=\"Y\" Mnemonic=\" kept as typed \"/>"
                        "<row Enable=\"N\" IP_Address=\"not checked\" Port=\"502\" Slave_ID=\"1\" "
                        "Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" PollTime=\"1000\" MaxError=\"3\" "
                        "Position=\"0\" Bit=\"0\" Swap=\"N\" Mnemonic=\"rule\"/>",
                        "<row Enable=\"Y\" IP_Address=\"192.168.1.10\" Port=\"502\" Slave_ID=\"1\" "
                        "Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" PollTime=\"0\" OnChange=\"N\" "
                        "OnCMD=\"N\" MaxError=\"3\" Position=\"0\" Bit=\"0\" Swap=\"Y\" Mnemonic=\"rule\"/>")
                  .toStdString());
}

TEST(Modbus_File_Save, Empty_First_Address_Saves_No_Rows)
{
    // The address is the key field that ends a table. In the read table row 1 was never filled, in
    // the write table it holds two blanks, which count as empty too; in both the good rule in row
    // 2 is therefore not written.
    Modbus_Tables tables;
    tables.Rule(Table_Kind::Read, 2);
    tables.Rule(Table_Kind::Write, 1, {{W::IP_Address, "  "}});
    tables.Rule(Table_Kind::Write, 2);
    pugi::xml_document doc;
    Modbus::Build_Rule_Document(doc, tables.read, tables.write);
    // Both sections stay in the file as empty elements. They have to, since loading reports a
    // missing section as an error.
    EXPECT_EQ(Xml_To_Bytes(doc).toStdString(),
              "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read/><Modbus_Write/>"
              "</PROFINET_Master_to_Modbus_TCP_Master><!--SW_VERSION = 1.201-->");
}

TEST(Modbus_File_Load, Saved_Tables_Load_Back_Cell_For_Cell)
{
    Modbus_Tables tables;
    for (int row = 1; row <= 3; ++row) {
        // The umlaut takes a non-ASCII character through the file's encoding, and Swap differs in
        // row 2 so that rows changing places would show.
        tables.Rule(Table_Kind::Read, row, {{R::Mnemonic, "Zähler"}, {R::Swap, row == 2 ? "Y" : "N"}});
        tables.Rule(Table_Kind::Write, row, {{W::Port, "1502"}});
    }
    pugi::xml_document doc;
    Modbus::Build_Rule_Document(doc, tables.read, tables.write);
    Loaded loaded;
    Load(loaded, Xml_To_Bytes(doc));
    EXPECT_TRUE(loaded.result.Read_Whole);
    EXPECT_TRUE(loaded.result.Errors.isEmpty());
    // Row 4 was never filled: it must come back as prepared, which shows that loading adds nothing
    // after the last saved row.
    for (int row = 1; row <= 4; ++row) {
        for (int column = 0; column < R::Column_Count; ++column)
            EXPECT_EQ(loaded.tables.read.Cell(column, row), tables.read.Cell(column, row)) << column << "," << row;
        for (int column = 0; column < W::Column_Count; ++column)
            EXPECT_EQ(loaded.tables.write.Cell(column, row), tables.write.Cell(column, row)) << column << "," << row;
    }
}

TEST(Modbus_File_Load, Optional_Attributes_Take_Their_Defaults)
{
    Loaded loaded;
    // The read row lacks Enable and Swap, the write row lacks Enable, OnCMD and Swap. OnChange is
    // given as Y to show that an attribute that is present wins over its default of N. The type
    // "t" loads without complaint, so the loader does not judge values.
    Load(loaded, Rows_File("<row IP_Address=\"1.2.3.4\" Port=\"1\" Slave_ID=\"1\" Type=\"t\" Address=\"0\" NPoint=\"1\" "
                           "PollTime=\"1\" MaxError=\"0\" Position=\"0\" Bit=\"0\" Mnemonic=\"\"/>",
                           "<row IP_Address=\"1.2.3.5\" Port=\"1\" Slave_ID=\"1\" Type=\"t\" Address=\"0\" NPoint=\"1\" "
                           "PollTime=\"1\" OnChange=\"Y\" MaxError=\"0\" Position=\"0\" Bit=\"0\" Mnemonic=\"\"/>"));
    EXPECT_TRUE(loaded.result.Read_Whole);
    EXPECT_EQ(loaded.tables.read.Cell(R::Enable, 1), QStringLiteral("Y"));
    EXPECT_EQ(loaded.tables.read.Cell(R::Swap, 1), QStringLiteral("N"));
    EXPECT_EQ(loaded.tables.write.Cell(W::Enable, 1), QStringLiteral("Y"));
    EXPECT_EQ(loaded.tables.write.Cell(W::OnChange, 1), QStringLiteral("Y"));
    EXPECT_EQ(loaded.tables.write.Cell(W::OnCMD, 1), QStringLiteral("N"));
    EXPECT_EQ(loaded.tables.write.Cell(W::Swap, 1), QStringLiteral("N"));
}

TEST(Modbus_File_Load, Missing_Required_Attribute_Stops_At_Its_Row)
{
    Loaded loaded;
    // Rows 1 and 2 stay loaded. Row 4 and the write rule are complete, but come after the row
    // without Port and so must not be loaded.
    Load(loaded, Rows_File(Read_Row(1) + Read_Row(2) + Read_Row(3, "Port") + Read_Row(4), Write_Row(1)));
    EXPECT_FALSE(loaded.result.Read_Whole);
    ASSERT_EQ(loaded.result.Errors.size(), 1);
    EXPECT_EQ(loaded.result.Errors[0], QStringLiteral("ModbusTCPM_SetAccess.xml: row 3 of the Modbus Read table has no "
                                                      "attribute Port; the rules from there on were not loaded."));
    const Rule_Table &read = loaded.tables.read;
    EXPECT_EQ(read.Cell(R::IP_Address, 1), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(read.Cell(R::Mnemonic, 2), QStringLiteral("r2"));
    // The stopping row and everything after it stay as prepared.
    for (int row : {3, 4}) {
        EXPECT_EQ(read.Cell(R::Enable, row), QStringLiteral("Y"));
        // Starts at 2 because columns 0 and 1, the row number and Enable, are filled by the
        // preparation.
        for (int column = 2; column < R::Column_Count; ++column)
            EXPECT_TRUE(read.Cell(column, row).isEmpty()) << column << "," << row;
    }
    // The write section follows the read section, so the stop in the read table means it is not
    // read at all.
    EXPECT_TRUE(loaded.tables.write.Cell(W::IP_Address, 1).isEmpty());
}

TEST(Modbus_File_Load, Broken_Files_Say_What_Stopped_The_Loading)
{
    struct Broken
    {
        QByteArray bytes;
        // Compared as a beginning only. For the file that is cut off just the file name is fixed,
        // not the wording of the parse error.
        QString error_start;
        // Whether read row 1 is expected in the table. A file that is not well-formed loads
        // nothing, while an error found later, in the write section, leaves the read rows in
        // place.
        bool read_rows;
    } const cases[] = {
        {"<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + Read_Row(1), QStringLiteral("ModbusTCPM_SetAccess.xml"),
         false},
        {"<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + Read_Row(1) +
             "</Modbus_Read></PROFINET_Master_to_Modbus_TCP_Master>",
         QStringLiteral("ModbusTCPM_SetAccess.xml: element Modbus_Write is missing"), true},
        {"<PROFINET_Master_to_Modbus_TCP_Master/>", QStringLiteral("ModbusTCPM_SetAccess.xml: element Modbus_Read is missing"),
         false},
        {Rows_File(Read_Row(1), Write_Row(1).replace(" Mnemonic=\"w\"", "")),
         QStringLiteral("ModbusTCPM_SetAccess.xml: row 1 of the Modbus Write table has no attribute Mnemonic"), true},
    };
    for (const Broken &broken : cases) {
        Loaded loaded;
        Load(loaded, broken.bytes);
        EXPECT_FALSE(loaded.result.Read_Whole) << broken.bytes.toStdString();
        ASSERT_EQ(loaded.result.Errors.size(), 1) << broken.bytes.toStdString();
        EXPECT_TRUE(loaded.result.Errors[0].startsWith(broken.error_start)) << loaded.result.Errors[0].toStdString();
        // The address cell is empty exactly when no read row was loaded, hence the negation.
        EXPECT_EQ(loaded.tables.read.Cell(R::IP_Address, 1).isEmpty(), !broken.read_rows) << broken.bytes.toStdString();
    }
}

TEST(Modbus_File_Load, Missing_File_Leaves_Prepared_Tables)
{
    Modbus_Tables tables;
    Temp_Folder folder;
    Xml_File xml;
    const Modbus::Load_Result result =
        Modbus::Load_Rule_File(folder.File(File_Name), tables.read, tables.write, xml, tables.texts);
    // A file that does not exist is not an error: a new configuration starts with empty tables,
    // and Read_Whole is true.
    EXPECT_TRUE(result.Read_Whole);
    EXPECT_TRUE(result.Errors.isEmpty());
    // Row 512 is the last one, so the preparation is seen to reach the end of the table.
    EXPECT_EQ(tables.read.Cell(R::Enable, 512), QStringLiteral("Y"));
    EXPECT_EQ(tables.read.Cell(R::N, 512), QStringLiteral("512"));
}

TEST(Modbus_File_Load, Rows_Beyond_512_Are_Left_Out_And_Counted)
{
    QByteArray read_rows;
    // 515 rows are three more than the table holds. The remainder keeps the last part of the
    // address between 0 and 249.
    for (int n = 1; n <= 515; ++n)
        read_rows += Read_Row(n % 250);
    Loaded loaded;
    Load(loaded, Rows_File(read_rows, Write_Row(1) + Write_Row(2)));
    EXPECT_FALSE(loaded.result.Read_Whole);
    EXPECT_EQ(loaded.result.Errors, QStringList{QStringLiteral(
                                        "Modbus_Read of ModbusTCPM_SetAccess.xml holds more rows than the table: 3 were "
                                        "not loaded.")});
    // Row 512 has the number 512 % 250 = 12. Unlike a missing attribute, too many rows do not end
    // the loading.
    EXPECT_EQ(loaded.tables.read.Cell(R::IP_Address, 512), QStringLiteral("10.0.0.12"));
    // The write rules are still loaded.
    EXPECT_EQ(loaded.tables.write.Cell(W::IP_Address, 2), QStringLiteral("10.0.1.2"));
}

// What the page saves is what the image compiler reads: the enabled rules in table order, the
// write rules after the read rules.
TEST(Modbus_File_Save, Image_Compiler_Reads_The_Saved_Rules)
{
    Modbus_Tables tables;
    // Nearly every cell gets a value of its own, so two fields exchanged on the way into the
    // record would not go unnoticed.
    tables.Rule(Table_Kind::Read, 1,
                {{R::IP_Address, "192.168.1.10"}, {R::Port, "1502"}, {R::Slave_ID, "7"}, {R::Type, "Input Status"},
                 {R::Address, "100"}, {R::NPoint, "12"}, {R::PollTime, "250"}, {R::MaxError, "4"},
                 {R::Position, "32"}, {R::Bit, "4"}, {R::Swap, "Y"}});
    // The disabled rule must leave no gap: records[1] below comes from table row 3.
    tables.Rule(Table_Kind::Read, 2, {{R::Enable, "N"}});
    tables.Rule(Table_Kind::Read, 3, {{R::NPoint, "16"}, {R::Position, "64"}});
    // A write of one coil, at position 1539 and bit 7.
    tables.Rule(Table_Kind::Write, 1,
                {{W::IP_Address, "10.20.30.40"}, {W::Type, "Coil Status"}, {W::NPoint, "1"}, {W::PollTime, "0"},
                 {W::Position, "1539"}, {W::Bit, "7"}});
    // Three registers instead of one, which leads to another function code than a single write,
    // and the highest 16-bit address.
    tables.Rule(Table_Kind::Write, 2, {{W::NPoint, "3"}, {W::Address, "65535"}});

    Temp_Folder folder;
    pugi::xml_document doc;
    ASSERT_EQ(Modbus::Save_Rule_File(folder.File(File_Name), tables.read, tables.write, doc), QString());
    Image_Compiler compiler;
    ASSERT_EQ(compiler.Compile_Image(Image_Sources::In_Folder(folder.Path())), QString());

    const auto &records = compiler.Tables().Modbus;
    // Starts from zero and is compared as a whole, so a field not set here is expected to be 0 in
    // the compiled record.
    Image::Modbus_Rule input_bits{};
    input_bits.Position = 32;
    input_bits.Bit = 4;
    input_bits.PollTime = 250;
    input_bits.Slave_ID = 7;
    // Modbus function 2 reads discrete inputs, which the table calls Input Status.
    input_bits.Function_Code = 2;
    input_bits.Address = 100;
    input_bits.NPoint = 12;
    input_bits.Port = 1502;
    input_bits.IP_Address = 0xC0A8010A;
    input_bits.MaxError = 4;
    input_bits.Byte_Count = Image::Modbus_Byte_Count(2, 12);
    input_bits.Flags = Image::Modbus_Flag_Swap;
    EXPECT_EQ(records[0], input_bits);
    // Function 3 reads holding registers.
    EXPECT_EQ(records[1].Function_Code, 3);
    EXPECT_EQ(records[1].NPoint, 16);
    EXPECT_EQ(records[1].Position, 64);
    // Function 5 writes a single coil; it fits because NPoint is 1.
    EXPECT_EQ(records[2].Function_Code, 5);
    EXPECT_EQ(records[2].IP_Address, 0x0A141E28u);
    EXPECT_EQ(records[2].Position, 1539);
    EXPECT_EQ(records[2].Bit, 7);
    EXPECT_EQ(records[2].PollTime, 0u);
    // Function 16 writes several registers, chosen for the three points of this rule.
    EXPECT_EQ(records[3].Function_Code, 16);
    EXPECT_EQ(records[3].Address, 65535);
    // Two enabled read rules and two write rules fill records 0 to 3, so the next record must be
    // untouched.
    EXPECT_EQ(records[4], Image::Modbus_Rule{});
}

} // namespace
