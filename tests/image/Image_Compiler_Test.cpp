/*
 * Compiles small configuration files and fixture folders, then compares fields of the image, or
 * the stop message, with values written out by hand. Most tests put rows or elements into a
 * temporary project, compile it and read bytes at an offset within a block or record; the fixture
 * tests compile folders kept on disk. A message that is empty means success, and a stopped
 * compilation leaves an empty image. The later tests cover writing the image to disk, the example
 * projects, and one compiler used for many folders, the only place where state passes from one
 * compilation to the next.
 */
#include "image/Image_Compiler.h"
#include "image/Compile_And_Write_Image.h"

#include "common/Product_Identity.h"
#include "config/DALI_Access_Vocabulary.h"
#include "common/Xml_File.h"
#include "platform/File_Save.h"

#include "Image_Test_Support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Image;

namespace {

// An empty argument gives an empty Par_Gen element, so that the file is present and every value in
// it takes its default.
QByteArray Par_Gen(const QByteArray &elements)
{
    return Page_File("<Par_Gen>" + elements + "</Par_Gen>");
}

// The version text field: the project's version, padded with zero bytes.
QByteArray Version_Field()
{
    // "1.201" takes five bytes and gets three zero bytes. leftJustified pads but does not cut, so
    // a version text of more than eight characters would make this longer than the field it is
    // compared with.
    return Product::Version_Text.toLatin1().leftJustified(8, '\0');
}

// Returns the stop message, empty on success. The compiler belongs to the caller, who reads the
// image from it afterwards.
QString Compile_Fixture(Image_Compiler &compiler, const QString &name)
{
    return compiler.Compile_Image(Image_Sources::In_Folder(Image_Fixture(name)));
}

// ---- ParGen.xml ----

TEST(Image_Compiler, Par_Gen_With_Empty_Root_Takes_The_File_Defaults)
{
    Compiled_Project project;
    Compile_Project(project, {{"ParGen.xml", Par_Gen("")}});
    ASSERT_TRUE(project.Error.isEmpty()) << project.Error.toStdString();
    const QByteArray &image = project.Image;
    EXPECT_EQ(Hex_At(image, Par_At(40), 12), "C0 A8 00 05 FF FF FF 00 FF FF FF FF");
    EXPECT_EQ(U32_At(image, Par_At(32)), 1000u);
    EXPECT_EQ(U32_At(image, Par_At(36)), 100u);
    EXPECT_EQ(U16_At(image, Par_At(56)), 10001u);
    EXPECT_EQ(image.mid(qsizetype(Par_At(1644)), 8), Version_Field());
    // The length 8 is given because the literal holds zero bytes; without it the array would end
    // after "1.201". This line pins the version itself, so it has to change together with
    // Product::Version_Text.
    EXPECT_EQ(Version_Field(), QByteArray("1.201\0\0\0", 8));
    EXPECT_EQ(U32_At(image, Par_At(196)), 0x5E000u);
    EXPECT_EQ(U32_At(image, Par_At(1532)), 0x68800u);
}

TEST(Image_Compiler, Par_Gen_Values)
{
    // Width bytes at Offset of the parameter block must read as Hex. Elements that a case leaves
    // out keep their defaults, so the expected bytes can mix given and default values.
    struct Case
    {
        const char *Name;
        QByteArray Elements;
        std::size_t Offset;
        int Width;
        QByteArray Hex;
    };
    // Numbers are stored low byte first: 100000 is 0x186A0 and gives A0 86 01 00. In the address
    // case "0x0A" and "$FF" are read as hexadecimal, "abc" leaves the default 168 (A8), and 300,
    // which is 0x12C, keeps its low byte 2C. A leading blank is accepted, so " 50" gives 32. The
    // switch-off time is stored only when the switch is on and a time-out is given: 30 becomes 1E,
    // otherwise the field is 0.
    const Case cases[] = {
        {"gateway enabled without gateway elements", "<Modbus_TCP_Master_EN_GAT>1</Modbus_TCP_Master_EN_GAT>", 48, 4,
         "C0 A8 00 01"},
        {"gateway enabled with elements",
         "<Modbus_TCP_Master_GAT1>10</Modbus_TCP_Master_GAT1><Modbus_TCP_Master_GAT4>254</Modbus_TCP_Master_GAT4>"
         "<Modbus_TCP_Master_EN_GAT>1</Modbus_TCP_Master_EN_GAT>",
         48, 4, "0A A8 00 FE"},
        {"gateway disabled overrides the elements",
         "<Modbus_TCP_Master_GAT1>10</Modbus_TCP_Master_GAT1><Modbus_TCP_Master_GAT2>0</Modbus_TCP_Master_GAT2>"
         "<Modbus_TCP_Master_GAT3>0</Modbus_TCP_Master_GAT3><Modbus_TCP_Master_GAT4>1</Modbus_TCP_Master_GAT4>"
         "<Modbus_TCP_Master_EN_GAT>0</Modbus_TCP_Master_EN_GAT>",
         48, 4, "FF FF FF FF"},
        {"only the text 1 enables", "<Modbus_TCP_Master_EN_GAT>Y</Modbus_TCP_Master_EN_GAT>", 48, 4, "FF FF FF FF"},
        {"address bytes, hexadecimal and not a number",
         "<Modbus_TCP_Master_IP1>0x0A</Modbus_TCP_Master_IP1><Modbus_TCP_Master_IP2>abc</Modbus_TCP_Master_IP2>"
         "<Modbus_TCP_Master_IP3>$FF</Modbus_TCP_Master_IP3><Modbus_TCP_Master_IP4>300</Modbus_TCP_Master_IP4>",
         40, 4, "0A A8 FF 2C"},
        {"switch-off off", "<DALI_SWITCH_OFF>0</DALI_SWITCH_OFF><DALI_TIMEOUT>30</DALI_TIMEOUT>", 1888, 4,
         "00 00 00 00"},
        {"switch-off on", "<DALI_SWITCH_OFF>1</DALI_SWITCH_OFF><DALI_TIMEOUT>30</DALI_TIMEOUT>", 1888, 4,
         "1E 00 00 00"},
        {"switch-off on without time-out", "<DALI_SWITCH_OFF>1</DALI_SWITCH_OFF>", 1888, 4, "00 00 00 00"},
        {"DALI flags", "<DALI_DISABLE_SCAN>1</DALI_DISABLE_SCAN><DALI_ENABLE_DALI_2>1</DALI_ENABLE_DALI_2>", 1892, 4,
         "00 00 03 00"},
        {"map flag", "<Modbus_TCP_Master_DALI_MAP>1</Modbus_TCP_Master_DALI_MAP>", 98, 1, "01"},
        {"time-outs",
         "<Modbus_TCP_Master_TimeOut>100000</Modbus_TCP_Master_TimeOut>"
         "<Modbus_TCP_Master_Cyclic> 50</Modbus_TCP_Master_Cyclic>",
         32, 8, "A0 86 01 00 32 00 00 00"},
        {"console port not a number", "<DALI_CONSOLE_PORT>10001 </DALI_CONSOLE_PORT>", 56, 2, "11 27"},
        {"console port", "<DALI_CONSOLE_PORT>9999</DALI_CONSOLE_PORT>", 56, 2, "0F 27"},
    };
    for (const Case &c : cases) {
        Compiled_Project project;
        Compile_Project(project, {{"ParGen.xml", Par_Gen(c.Elements)}});
        // A stop here ends the whole test, since the image would be empty and the reads below
        // would have nothing to look at.
        ASSERT_TRUE(project.Error.isEmpty()) << c.Name;
        EXPECT_EQ(Hex_At(project.Image, Par_At(c.Offset), std::size_t(c.Width)), c.Hex) << c.Name;
        // The checksum is the block's own sum whatever the values.
        std::uint32_t sum = 0;
        // The bytes are added one by one as unsigned values. The sum covers 0 to 2043 and leaves
        // out the four bytes at 2044 that hold it. At most it is 2044 times 255, or 521220, so it
        // cannot overflow.
        for (std::size_t i = 0; i < 2044; ++i)
            sum += U8_At(project.Image, Par_At(i));
        EXPECT_EQ(U32_At(project.Image, Par_At(2044)), sum) << c.Name;
    }
}

// ---- ModbusTCPM_SetAccess.xml ----

TEST(Image_Compiler, Enabled_Read_Rules_Come_First_Then_Write_Rules)
{
    // Row 12 is disabled and must leave no gap: the records are 11, 13, 21 and 22, and the count
    // at 72 is 4. The slave address at byte 8 of a record serves to tell the rows apart.
    Compiled_Project project;
    Compile_Project(project, {{"ModbusTCPM_SetAccess.xml",
                               Modbus_File(Read_Row("Slave_ID=\"11\"") + Read_Row("Enable=\"N\" Slave_ID=\"12\"") +
                                               Read_Row("Slave_ID=\"13\""),
                                           Write_Row("Slave_ID=\"21\"") + Write_Row("Slave_ID=\"22\""))}});
    ASSERT_TRUE(project.Error.isEmpty()) << project.Error.toStdString();
    EXPECT_EQ(U32_At(project.Image, Par_At(72)), 4u);
    const std::uint32_t ids[] = {11, 13, 21, 22};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(U8_At(project.Image, Modbus_At(i) + 8), ids[i]) << "record " << i;
    // The record after the last one taken stays zero over its 32 bytes. toHex writes small letters
    // where the other expected texts use capitals, which makes no difference for zeros.
    EXPECT_EQ(Hex_At(project.Image, Modbus_At(4), 32), QByteArray(32, '\0').toHex(' '));
}

// Enable is trimmed and compared without regard to case, so " y " takes the row. A row without the
// attribute is taken as well, but one whose Enable is present and empty is not.
TEST(Image_Compiler, Which_Modbus_Rows_Are_Taken)
{
    struct Case
    {
        // An empty text here stands for a row without the attribute; the case of an empty Enable
        // value is spelled out as Enable="".
        QByteArray Enable;
        bool Taken;
    };
    const Case cases[] = {{"", true},
                          {"Enable=\"Y\"", true},
                          {"Enable=\" y \"", true},
                          {"Enable=\"N\"", false},
                          {"Enable=\"\"", false},
                          {"Enable=\"YES\"", false}};
    for (const Case &c : cases) {
        // A row without Enable: drop the attribute the helper row carries.
        QByteArray row = Read_Row(c.Enable);
        // The replacement relies on the exact spelling of the attribute in the helper row, with
        // its leading blank.
        if (c.Enable.isEmpty())
            row.replace(" Enable=\"Y\"", "");
        Compiled_Project project;
        Compile_Project(project, {{"ModbusTCPM_SetAccess.xml", Modbus_File(row, {})}});
        ASSERT_TRUE(project.Error.isEmpty()) << c.Enable.constData();
        EXPECT_EQ(U32_At(project.Image, Par_At(72)), c.Taken ? 1u : 0u) << c.Enable.constData();
    }
}

// Each case changes a few attributes of one row and reads Width bytes at Offset within record 0.
// The expected bytes also fix the record's layout: position at 0, bit at 2, poll time at 4, slave
// at 8, function code at 9, address at 10, port at 14, IP address at 16, error limit at 24, byte
// count at 30 and swap at 31.
TEST(Image_Compiler, Modbus_Record_Fields)
{
    struct Case
    {
        const char *Name;
        bool Write;
        QByteArray Extra;
        std::size_t Offset;
        int Width;
        QByteArray Hex;
    };
    const Case cases[] = {
        {"slave address", false, "", 16, 4, "0A 01 A8 C0"},
        {"address parts are trimmed", false, "IP_Address=\" 10 . 0 .0x10. 255 \"", 16, 4, "FF 10 00 0A"},
        {"port missing", false, "Port=\"x\"", 14, 2, "F6 01"},
        {"port", false, "Port=\"1502\"", 14, 2, "DE 05"},
        {"read holding register", false, "Type=\"Holding Register\" NPoint=\"125\"", 9, 1, "03"},
        {"read coil status", false, "Type=\"Coil Status\" NPoint=\"2000\"", 9, 1, "01"},
        {"read input status", false, "Type=\"input status\"", 9, 1, "02"},
        {"read input register", false, "Type=\"INPUT REGISTER\"", 9, 1, "04"},
        {"read type is not trimmed", false, "Type=\" Coil Status\"", 9, 1, "00"},
        {"byte count, registers", false, "Type=\"Holding Register\" NPoint=\"125\"", 30, 1, "FA"},
        {"byte count, 2000 coils", false, "Type=\"Coil Status\" NPoint=\"2000\"", 30, 1, "FA"},
        {"byte count, 9 coils", false, "Type=\"Coil Status\" NPoint=\"9\"", 30, 1, "02"},
        {"write one coil", true, "Type=\"Coil Status\" NPoint=\"1\"", 9, 1, "05"},
        {"write coils", true, "Type=\"Coil Status\" NPoint=\"2\"", 9, 1, "0F"},
        {"write one register", true, "Type=\"Holding Register\" NPoint=\"1\"", 9, 1, "06"},
        {"write registers", true, "Type=\"Holding Register\" NPoint=\"2\"", 9, 1, "10"},
        {"write input register", true, "Type=\"Input Register\" NPoint=\"5\"", 9, 1, "00"},
        {"write input register byte count", true, "Type=\"Input Register\" NPoint=\"5\"", 30, 1, "0A"},
        {"read swap", false, "Swap=\"Y\"", 31, 1, "04"},
        {"read swap is case-sensitive", false, "Swap=\"y\"", 31, 1, "00"},
        {"write swap in lower case", true, "Swap=\"y\"", 31, 1, "04"},
        {"poll time and max error keep 32 bits", false, "PollTime=\"0x1FFFFFFFF\" MaxError=\"-1\"", 4, 4,
         "FF FF FF FF"},
        {"max error", false, "MaxError=\"-1\"", 24, 4, "FF FF FF FF"},
        {"position, bit, address", false, "Position=\"127\" Bit=\"7\" Address=\"$FFFF\"", 0, 4, "7F 00 07 00"},
        {"address", false, "Address=\"$FFFF\"", 10, 2, "FF FF"},
        {"slave id keeps one byte", false, "Slave_ID=\"257\"", 8, 1, "01"},
    };
    for (const Case &c : cases) {
        Compiled_Project project;
        // The other section stays empty, so the row under test is record 0 whether it is a read or
        // a write rule.
        Compile_Project(project, {{"ModbusTCPM_SetAccess.xml", c.Write ? Modbus_File({}, Write_Row(c.Extra))
                                                                       : Modbus_File(Read_Row(c.Extra), {})}});
        ASSERT_TRUE(project.Error.isEmpty()) << c.Name << ": " << project.Error.toStdString();
        EXPECT_EQ(Hex_At(project.Image, Modbus_At(0) + c.Offset, std::size_t(c.Width)), c.Hex) << c.Name;
    }
}

// An attribute counts when its whole name matches, case included, wherever it stands in the row.
// Every variant must therefore give the very image of the plain reference row.
TEST(Image_Compiler, Modbus_Attribute_Names_Match_Whole_In_Any_Order)
{
    const QByteArray reference = Modbus_File(Read_Row(), Write_Row());
    struct Case
    {
        const char *Name;
        // Within this struct the member hides the helper function of the same name. The table
        // below lies outside the struct, so its Read_Row calls still reach the helper.
        QByteArray Read_Row;
    };
    // Slave_I is shorter than a real name, Slave_IDX longer, and slave_id differs in case; each
    // carries a value that would change the image if it were taken. The escaped bytes are UTF-8
    // for two letters outside ASCII, the first followed by "nable" so that it resembles Enable
    // from its second letter on.
    const Case cases[] = {
        {"reversed order",
         "<row Mnemonic=\"\" Swap=\"N\" Bit=\"0\" Position=\"0\" MaxError=\"3\" PollTime=\"1000\" NPoint=\"10\" "
         "Address=\"0\" Type=\"Holding Register\" Slave_ID=\"1\" Port=\"502\" IP_Address=\"192.168.1.10\" "
         "Enable=\"Y\"/>"},
        {"names that start or extend a name",
         Read_Row("Slave_IDX=\"9\" Slave_I=\"8\" slave_id=\"7\" Typ=\"Coil Status\" Types=\"Coil Status\" "
                  "E=\"N\" EnableY=\"N\" Swap_=\"Y\" Po=\"1\" Positions=\"5\"")},
        {"names outside ASCII", Read_Row("\xC3\x9Cnable=\"N\" \xC3\xA9=\"1\"")},
        {"blanks around = and single quotes",
         "<row Enable = 'Y' IP_Address\t=\"192.168.1.10\" Port= \"502\" Slave_ID\n='1' Type='Holding Register' "
         "Address=\"0\" NPoint =\"10\" PollTime=\"1000\" MaxError=\"3\" Position=\"0\" Bit=\"0\" Swap=\"N\"/>"},
    };
    Compiled_Project expected;
    Compile_Project(expected, {{"ModbusTCPM_SetAccess.xml", reference}});
    ASSERT_TRUE(expected.Error.isEmpty()) << expected.Error.toStdString();
    for (const Case &c : cases) {
        Compiled_Project project;
        Compile_Project(project, {{"ModbusTCPM_SetAccess.xml", Modbus_File(c.Read_Row, Write_Row())}});
        ASSERT_TRUE(project.Error.isEmpty()) << c.Name << ": " << project.Error.toStdString();
        // The whole image is compared, so a stray attribute that reached another field, the rule
        // count or the checksum would show as well.
        EXPECT_EQ(project.Image, expected.Image) << c.Name;
    }
}

TEST(Image_Compiler, A_File_In_UTF16_Compiles_As_In_UTF8)
{
    // pugixml converts such a file into a buffer of its own; the texts are then not in the file's bytes.
    const QByteArray modbus = Modbus_File(Read_Row("Type=\"input status\"") + Read_Row(), Write_Row());
    const QByteArray dali2 = DALI2_File(Function_Row(), Rule_Row() + Rule_Row("DeviceSensor=\"Sensor\""));
    // Writes the byte order mark FF FE and then each 16-bit unit low byte first, which is
    // little-endian UTF-16. A character beyond 16 bits is already two units in a QString, so it
    // needs no case of its own.
    const auto utf16 = [](const QByteArray &text) {
        const QString wide = QString::fromUtf8(text);
        QByteArray bytes("\xFF\xFE", 2);
        for (const QChar c : wide) {
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
        return bytes;
    };
    Compiled_Project expected;
    Compile_Project(expected, {{"ModbusTCPM_SetAccess.xml", modbus}, {"DALI2_Access.xml", dali2}});
    ASSERT_TRUE(expected.Error.isEmpty()) << expected.Error.toStdString();
    Compiled_Project project;
    Compile_Project(project, {{"ModbusTCPM_SetAccess.xml", utf16(modbus)}, {"DALI2_Access.xml", utf16(dali2)}});
    ASSERT_TRUE(project.Error.isEmpty()) << project.Error.toStdString();
    EXPECT_EQ(project.Image, expected.Image);
    // Equal images alone could both be without rules. Function code 2 shows that the text "input
    // status" was recognised, and the count of 3 that both read rows and the write row were taken.
    EXPECT_EQ(U8_At(project.Image, Modbus_At(0) + 9), 2u);
    EXPECT_EQ(U32_At(project.Image, Par_At(72)), 3u);
}

// ---- DALI2_Access.xml ----

TEST(Image_Compiler, Set_Access_Record_Fields)
{
    // Offset counts from the start of set access record 0. The first four bytes are one word, low
    // byte first, that packs several attributes; the plain numbers follow it.
    struct Case
    {
        const char *Name;
        QByteArray Extra;
        std::size_t Offset;
        int Width;
        QByteArray Hex;
    };
    // In the rule word the instance is the lowest byte and the channel the low six bits of the
    // next: C5 holds 5 and 7F holds 63, with type bits above them. The event starts at bit 19, so
    // 1023 gives 0x1FF80000, or 00 00 F8 1F. Texts that are not recognised count as 0. Function
    // takes the number before the first blank: "12 - Stairs" gives 12 and "7 " gives 7, but "7"
    // without a blank gives 0.
    const Case cases[] = {
        {"sensor rule word",
         "DeviceSensor=\"Sensor\" Type=\"Occupancy Sensor\" Instance=\"1\" ChannelNumber=\"5\" "
         "Event=\"Long Press Start\" NumBytes=\"1\"",
         0, 4, "01 C5 4C 00"},
        {"two-byte sensor", "DeviceSensor=\"Sensor\" Type=\"Push Button\" ChannelNumber=\"0\" NumBytes=\"2\"", 0, 4,
         "00 40 04 20"},
        {"device rule ignores NumBytes",
         "DeviceSensor=\"Device\" Type=\"Sequencer\" ChannelNumber=\"63\" NumBytes=\"2\"", 0, 4, "00 7F 02 00"},
        {"sensor type on a device rule gives 0", "DeviceSensor=\"Device\" Type=\"Push Button\" ChannelNumber=\"0\"", 0,
         4, "00 00 00 00"},
        {"any other device text is a device", "DeviceSensor=\"sensor\" Type=\"Dimmer\" ChannelNumber=\"0\"", 0, 4,
         "00 00 01 00"},
        {"event as a number", "Event=\"1023\" ChannelNumber=\"0\" Type=\"x\"", 0, 4, "00 00 F8 1F"},
        {"event missing", "ChannelNumber=\"0\" Type=\"x\"", 0, 4, "00 00 00 00"},
        {"times and command", "TimeSend=\"100000000\" TimeOut=\"7\" Command=\"255\"", 4, 8, "00 E1 F5 05 07 00 00 00"},
        {"command", "Command=\"255\"", 14, 1, "FF"},
        {"function none", "Function=\"0 - None\"", 16, 4, "00 00 00 00"},
        {"function number", "Function=\"12 - Stairs\"", 16, 4, "0C 00 00 00"},
        {"bare number starts no function", "Function=\"7\"", 16, 4, "00 00 00 00"},
        {"function with a blank after the number", "Function=\"7 \"", 16, 4, "07 00 00 00"},
        {"function text not a number", "Function=\"x - y\"", 16, 4, "00 00 00 00"},
        {"position", "Position=\"1440\"", 12, 2, "A0 05"},
        {"negative position is 0", "Position=\"-3\"", 12, 2, "00 00"},
        {"position not a number is 0", "Position=\"abc\"", 12, 2, "00 00"},
    };
    for (const Case &c : cases) {
        Compiled_Project project;
        // No function row is written, and yet rules naming function 12 or 7 compile: the number is
        // stored without a check that such a function exists.
        Compile_Project(project, {{"DALI2_Access.xml", DALI2_File({}, Rule_Row(c.Extra))}});
        ASSERT_TRUE(project.Error.isEmpty()) << c.Name << ": " << project.Error.toStdString();
        // The count shows that the rule was taken. Several cases expect zero bytes, which an
        // unused record would hold too.
        EXPECT_EQ(U32_At(project.Image, Par_At(1576)), 1u) << c.Name;
        EXPECT_EQ(Hex_At(project.Image, SetAccess_At(0) + c.Offset, std::size_t(c.Width)), c.Hex) << c.Name;
    }
}

// Position_End is one past the largest position among the enabled rules: 0, 7 and 3 give 8, and a
// single rule at 0 gives 1. Without an enabled rule it is 0. A rule whose position is not a number
// is still taken and counted, but it does not move the end.
TEST(Image_Compiler, Set_Access_Rules_Taken_And_Position_End)
{
    struct Case
    {
        const char *Name;
        QByteArray Rows;
        std::uint32_t Count;
        std::uint32_t Position_End;
    };
    // Enable must be exactly Y here. A small y or a leading blank disables the rule, while the
    // same texts would take a Modbus row.
    const Case cases[] = {
        {"positions 0, 7, 3", Rule_Row("Position=\"0\"") + Rule_Row("Position=\"7\"") + Rule_Row("Position=\"3\""), 3,
         8},
        {"no enabled rule", Rule_Row("Enable=\"N\" Position=\"9\""), 0, 0},
        {"only Y enables", Rule_Row("Enable=\"y\"") + Rule_Row("Enable=\" Y\""), 0, 0},
        {"a position that is not a number does not count", Rule_Row("Position=\"x\""), 1, 0},
        {"one rule at 0", Rule_Row("Position=\"0\""), 1, 1},
        {"disabled rules do not count", Rule_Row("Position=\"2\"") + Rule_Row("Enable=\"N\" Position=\"100\""), 1, 3},
    };
    for (const Case &c : cases) {
        QByteArray rows = c.Rows;
        Compiled_Project project;
        Compile_Project(project, {{"DALI2_Access.xml", DALI2_File({}, rows)}});
        ASSERT_TRUE(project.Error.isEmpty()) << c.Name;
        EXPECT_EQ(U32_At(project.Image, Par_At(1576)), c.Count) << c.Name;
        EXPECT_EQ(U32_At(project.Image, Par_At(120)), c.Position_End) << c.Name;
    }

    // A rule without Enable is skipped.
    QByteArray row = Rule_Row();
    // Here the absent attribute disables the row; for a Modbus row it means enabled. Code shared
    // by the two tables has to keep this difference.
    row.replace(" Enable=\"Y\"", "");
    Compiled_Project project;
    Compile_Project(project, {{"DALI2_Access.xml", DALI2_File({}, row)}});
    EXPECT_EQ(U32_At(project.Image, Par_At(1576)), 0u);
}

// The record is 12 bytes long: the next function at 0, function code at 1, condition at 2, a float
// value at 4, the target at 8 and the brightness at 9.
TEST(Image_Compiler, Function_Record_Fields)
{
    struct Case
    {
        const char *Name;
        QByteArray Extra;
        std::size_t Offset;
        int Width;
        QByteArray Hex;
    };
    // Targets share one byte: channels are 00 to 3F, groups start at 40 and broadcast is 50. Group
    // 16 is therefore 40 plus 15, or 4F. A group whose number cannot be read becomes 40, the same
    // as group 1, and an unreadable channel or another text becomes channel 0. Function and
    // condition texts must match in case; otherwise their code is 0.
    const Case cases[] = {
        {"set out, equal", "Function=\"Set Out\" Condition=\"When Equal to Value\"", 1, 2, "11 01"},
        {"ramp stop, nor", "Function=\"Ramp Stop\" Condition=\"NOR Logic with Value\"", 1, 2, "16 08"},
        {"unknown texts", "Function=\"set out\" Condition=\"Always\"", 1, 2, "00 00"},
        {"group 16", "Channel=\"DALI Group 16\"", 8, 1, "4F"},
        {"group 1", "Channel=\"DALI Group 1\"", 8, 1, "40"},
        {"group not a number", "Channel=\"DALI Group x\"", 8, 1, "40"},
        {"broadcast", "Channel=\"DALI Broadcast\"", 8, 1, "50"},
        {"channel 0", "Channel=\"DALI Channel 0\"", 8, 1, "00"},
        {"channel 63", "Channel=\"DALI Channel 63\"", 8, 1, "3F"},
        {"channel not a number", "Channel=\"DALI Channel x\"", 8, 1, "00"},
        {"other target", "Channel=\"Group 3\"", 8, 1, "00"},
        {"brightness and next", "Val=\"254\" Next_Function=\"3\"", 9, 1, "FE"},
        {"next function", "Next_Function=\"3\"", 0, 1, "03"},
    };
    for (const Case &c : cases) {
        Compiled_Project project;
        Compile_Project(project, {{"DALI2_Access.xml", DALI2_File(Function_Row(c.Extra), {})}});
        ASSERT_TRUE(project.Error.isEmpty()) << c.Name;
        EXPECT_EQ(Hex_At(project.Image, Function_At(1) + c.Offset, std::size_t(c.Width)), c.Hex) << c.Name;
        // Functions are numbered from 1, and a rule without one stores 0. Record 0 therefore has
        // to stay empty, and the first row goes to record 1.
        EXPECT_EQ(Hex_At(project.Image, Function_At(0), 12), QByteArray(12, '\0').toHex(' ')) << c.Name;
    }
}

// Value is either an event text, stored as that event's number, or a decimal number with a point
// or a comma. Anything else gives 1.0, as does an absent or empty attribute. Event texts are
// matched with their case, so "movement" takes this default; it merely equals the number of
// "Movement".
TEST(Image_Compiler, Function_Values)
{
    struct Case
    {
        QByteArray Value;
        float Expected;
    };
    const Case cases[] = {{"Movement", 1.0f},
                          {"No Movement", 1.0f},
                          {"Button Released", 0.0f},
                          {"Long Press Stop", 12.0f},
                          {"Button Stuck", 15.0f},
                          {"Still Occupied", 6.0f},
                          {"Presence Sensor", 8.0f},
                          {"Movement Sensor", 8.0f},
                          {"Vacant", 2.0f},
                          {"Occupied", 2.0f},
                          {"Still Vacant", 4.0f},
                          {"2", 2.0f},
                          {"1.5", 1.5f},
                          {"1,5", 1.5f},
                          {" -12.25 ", -12.25f},
                          {"abc", 1.0f},
                          {"", 1.0f},
                          {"movement", 1.0f}};
    // All the values go into one file, a row for each case, so the test also shows that a row with
    // an unreadable value does not shift the rows after it.
    QByteArray rows;
    for (const Case &c : cases)
        rows += Function_Row("Value=\"" + c.Value + "\"");
    // The row without the attribute comes last, so the records of the table keep their order and
    // this one follows them.
    QByteArray missing = Function_Row();
    missing.replace(" Value=\"Short Press\"", "");
    rows += missing;
    Compiled_Project project;
    Compile_Project(project, {{"DALI2_Access.xml", DALI2_File(rows, {})}});
    ASSERT_TRUE(project.Error.isEmpty());
    // Case i is in record i + 1 because record 0 is kept empty. Comparing floats exactly is sound
    // here: each expected number, such as 1.5 or -12.25, has an exact binary form.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(F32_At(project.Image, Function_At(i + 1) + 4), cases[i].Expected) << cases[i].Value.constData();
    EXPECT_EQ(F32_At(project.Image, Function_At(std::size(cases) + 1) + 4), 1.0f) << "Value missing";
    // Record 12 holds the twelfth case, "2". As a single-precision float 2.0 is 0x40000000, stored
    // low byte first; this fixes the byte order apart from the reading helper.
    EXPECT_EQ(Hex_At(project.Image, Function_At(12) + 4, 4), "00 00 00 40");
}

// ---- DALI_Access.xml ----

TEST(Image_Compiler, Device_Flag_Words)
{
    // The elements are out of order and partly repeated on purpose: each must reach the word of
    // the device in its name, wherever it stands in the file.
    const QByteArray file =
        Page_File("<DALI_Access>"
                  "<DALI_ID_DEVICE_7>1</DALI_ID_DEVICE_7>"
                  "<DALI_ID_DEVICE_7_MIN_MAN_VALUE>0</DALI_ID_DEVICE_7_MIN_MAN_VALUE>"
                  "<DALI_ID_DEVICE_7_RECALL_LEVEL>Recall Old Value Level for Switch</DALI_ID_DEVICE_7_RECALL_LEVEL>"
                  "<DALI_ID_DEVICE_0>1</DALI_ID_DEVICE_0>"
                  "<DALI_ID_DEVICE_0_DIMMING_MODE>Start Break</DALI_ID_DEVICE_0_DIMMING_MODE>"
                  "<DALI_ID_DEVICE_0_MIN_MAN_VALUE>1</DALI_ID_DEVICE_0_MIN_MAN_VALUE>"
                  "<DALI_ID_DEVICE_0_RECALL_LEVEL>Recall Min-Max Level for Switch</DALI_ID_DEVICE_0_RECALL_LEVEL>"
                  "<DALI_ID_DEVICE_63>1</DALI_ID_DEVICE_63>"
                  "<DALI_ID_DEVICE_63>0</DALI_ID_DEVICE_63>" // the first one counts
                  "<DALI_ID_DEVICE_5_RECALL_LEVEL>recall old value level for switch</DALI_ID_DEVICE_5_RECALL_LEVEL>"
                  "<DALI_ID_DEVICE_5>Y</DALI_ID_DEVICE_5>"
                  "<DALI_ID_DEVICE_09>1</DALI_ID_DEVICE_09>" // not device 9
                  "<DALI_ID_DEVICE_64>1</DALI_ID_DEVICE_64>"
                  "<DALI_ID_DEVICE_1_MIN_MAN_VALUE>1</DALI_ID_DEVICE_1_MIN_MAN_VALUE>" // options of a disabled device
                  "</DALI_Access>");
    Compiled_Project project;
    Compile_Project(project, {{"DALI_Access.xml", file}});
    ASSERT_TRUE(project.Error.isEmpty());
    // The enabled flag is 0x8000 and recalling the old value adds 0x10. The MIN_MAN_VALUE element
    // is present but 0, so it adds nothing.
    EXPECT_EQ(U16_At(project.Image, Device_Word_At(7)), 0x8010u);
    // All three options are set: MIN_MAN_VALUE gives 4, as the word of device 1 shows by itself,
    // and the dimming mode and recall level give the remaining 9 of 0xD.
    EXPECT_EQ(U16_At(project.Image, Device_Word_At(0)), 0x800Du);
    EXPECT_EQ(U16_At(project.Image, Device_Word_At(63)), 0x8000u);
    // The option is stored though the device is not enabled; the two are independent, so a reader
    // of the image has to look at 0x8000 first.
    EXPECT_EQ(U16_At(project.Image, Device_Word_At(1)), 0x0004u);
    // Device 5 stays 0 because "Y" is not the text 1 and its recall text differs in case. Device 9
    // stays 0 because a leading zero makes the name another one.
    for (std::size_t device : {5, 9})
        EXPECT_EQ(U16_At(project.Image, Device_Word_At(device)), 0u) << device;
    for (std::size_t word = 64; word < 81; ++word)
        EXPECT_EQ(U16_At(project.Image, Device_Word_At(word)), 0u) << word;
    // The words begin behind these four bytes: the word of device 0 was set above, and still this
    // reads 0.
    EXPECT_EQ(U32_At(project.Image, Device_Flags_Offset), 0u);

    // Elements of devices past the 64 change nothing anywhere in the image.
    QByteArray without = file;
    without.replace("<DALI_ID_DEVICE_64>1</DALI_ID_DEVICE_64>", "");
    Compiled_Project inside;
    Compile_Project(inside, {{"DALI_Access.xml", without}});
    ASSERT_TRUE(inside.Error.isEmpty());
    EXPECT_EQ(project.Image, inside.Image);
    // Now every option of device 64 is given, along with device 80. They are the first and last of
    // the words 64 to 80 just checked, where a device number used without a limit would be
    // written.
    QByteArray beyond = without;
    beyond.replace("</DALI_Access>", "<DALI_ID_DEVICE_64_MIN_MAN_VALUE>1</DALI_ID_DEVICE_64_MIN_MAN_VALUE>"
                                     "<DALI_ID_DEVICE_64_RECALL_LEVEL>Recall Min-Max Level for Switch"
                                     "</DALI_ID_DEVICE_64_RECALL_LEVEL>"
                                     "<DALI_ID_DEVICE_64_DIMMING_MODE>Start Break</DALI_ID_DEVICE_64_DIMMING_MODE>"
                                     "<DALI_ID_DEVICE_80>1</DALI_ID_DEVICE_80></DALI_Access>");
    Compiled_Project past;
    Compile_Project(past, {{"DALI_Access.xml", beyond}});
    ASSERT_TRUE(past.Error.isEmpty());
    EXPECT_EQ(past.Image, inside.Image);
}

// ---- stopping ----

// Each folder below tests/data/image/stop holds one file with one fault that stops the compilation.
TEST(Image_Compiler, Stops_With_One_Message_Naming_File_Row_And_Attribute)
{
    // Message is the complete text shown to the user, compared character for character. A change
    // of wording in the compiler has to be made here too.
    struct Case
    {
        const char *Fixture;
        const char *Message;
    };
    // An XML fault is reported with its line and column. A fault in a row names the table, the row
    // and the attribute, and the value too if there is one. Rows are counted from 1 within their
    // own table, so the second write row is "Modbus_Write row 2" however many read rows come
    // before it.
    const Case cases[] = {
        {"ParGen_Not_Well_Formed", "ParGen.xml is not well-formed XML: Start-end tags mismatch (line 3, column 19)"},
        {"ParGen_Undeclared_Entity",
         "ParGen.xml is not well-formed XML: \"&\" starts no character reference and none of &amp; &lt; &gt; &quot; "
         "&apos; (line 1, column 24)"},
        {"ParGen_Not_Utf8", "ParGen.xml: the bytes of line 2 are not UTF-8 text"},
        {"DALI_Access_Not_Utf8", "DALI_Access.xml: the bytes of line 3 are not UTF-8 text"},
        {"DALI2_Not_Utf8", "DALI2_Access.xml: the bytes of line 3 are not UTF-8 text"},
        {"Modbus_Not_Utf8", "ModbusTCPM_SetAccess.xml: the bytes of line 1 are not UTF-8 text"},
        // The line of the byte as the file holds it, though references before it shorten the texts.
        {"Modbus_Not_Utf8_After_References", "ModbusTCPM_SetAccess.xml: the bytes of line 3 are not UTF-8 text"},
        {"DALI2_Surrogate_Reference",
         "DALI2_Access.xml is not well-formed XML: the character reference &#xD800; names no character that a text "
         "may hold (line 3, column 32)"},
        {"DALI_Access_Empty", "DALI_Access.xml is not well-formed XML: No document element found (line 1, column 1)"},
        {"DALI_Access_Only_A_Comment",
         "DALI_Access.xml is not well-formed XML: No document element found (line 1, column 25)"},
        {"DALI2_Without_DALI2_Access", "DALI2_Access.xml: element DALI2_Access is missing"},
        {"DALI2_Without_SetAccess_Rules", "DALI2_Access.xml: element DALI2_SetAccess_Rules is missing"},
        {"DALI2_Without_Functions_Rules", "DALI2_Access.xml: element DALI2_Functions_Rules is missing"},
        {"DALI2_Rule_Without_Function", "DALI2_Access.xml: DALI2_SetAccess_Rules row 2: attribute Function is missing"},
        {"DALI2_Sensor_Rule_Without_NumBytes",
         "DALI2_Access.xml: DALI2_SetAccess_Rules row 2: attribute NumBytes is missing (a sensor rule needs it)"},
        {"DALI2_Entity_Declaration",
         "DALI2_Access.xml is not well-formed XML: the document type declares entities, which this program does not "
         "read (line 2, column 1)"},
        {"Modbus_Without_Read", "ModbusTCPM_SetAccess.xml: element Modbus_Read is missing"},
        {"Modbus_Without_Write", "ModbusTCPM_SetAccess.xml: element Modbus_Write is missing"},
        {"Modbus_Comment_Before_Root",
         "ModbusTCPM_SetAccess.xml: element Modbus_Read is missing (the document's first node is a comment, not its "
         "root element)"},
        {"Modbus_PI_Before_Root",
         "ModbusTCPM_SetAccess.xml: element Modbus_Read is missing (the document's first node is a processing "
         "instruction, not its root element)"},
        {"Modbus_Repeated_Attribute",
         "ModbusTCPM_SetAccess.xml is not well-formed XML: attribute Slave_ID is repeated on element row (line 2, "
         "column 2)"},
        {"Modbus_Read_Row_Without_IP_Address",
         "ModbusTCPM_SetAccess.xml: Modbus_Read row 2: attribute IP_Address is missing"},
        {"Modbus_Address_Of_Three_Parts",
         "ModbusTCPM_SetAccess.xml: Modbus_Write row 1: attribute IP_Address \"192.168.1\" is not an address of four "
         "integers from 0 to 255"},
        {"Modbus_Address_Of_Five_Parts",
         "ModbusTCPM_SetAccess.xml: Modbus_Read row 1: attribute IP_Address \"192.168.1.10.5\" is not an address of "
         "four integers from 0 to 255"},
        {"Modbus_Address_Part_Not_A_Number",
         "ModbusTCPM_SetAccess.xml: Modbus_Read row 1: attribute IP_Address \"192.168.x.10\" is not an address of "
         "four integers from 0 to 255"},
        {"Modbus_Address_Part_Over_255",
         "ModbusTCPM_SetAccess.xml: Modbus_Read row 1: attribute IP_Address \"192.168.1.300\" is not an address of "
         "four integers from 0 to 255"},
        {"Modbus_Without_Slave_ID", "ModbusTCPM_SetAccess.xml: Modbus_Read row 1: attribute Slave_ID is missing"},
        {"Modbus_Slave_ID_Empty",
         "ModbusTCPM_SetAccess.xml: Modbus_Read row 1: attribute Slave_ID \"\" is not an integer"},
        {"Modbus_Slave_ID_Upper_Case_Hex",
         "ModbusTCPM_SetAccess.xml: Modbus_Read row 1: attribute Slave_ID \"0X1F\" is not an integer"},
        {"Modbus_Without_Type", "ModbusTCPM_SetAccess.xml: Modbus_Read row 1: attribute Type is missing"},
        {"Modbus_NPoint_With_Trailing_Blank",
         "ModbusTCPM_SetAccess.xml: Modbus_Read row 1: attribute NPoint \"10 \" is not an integer"},
        {"Modbus_Write_Address_Decimal",
         "ModbusTCPM_SetAccess.xml: Modbus_Write row 2: attribute Address \"1.0\" is not an integer"},
        {"Modbus_PollTime_Not_A_Number",
         "ModbusTCPM_SetAccess.xml: Modbus_Read row 1: attribute PollTime \"fast\" is not an integer"},
        {"Modbus_MaxError_Not_A_Number",
         "ModbusTCPM_SetAccess.xml: Modbus_Read row 1: attribute MaxError \"x\" is not an integer"},
        {"Modbus_Position_Not_A_Number",
         "ModbusTCPM_SetAccess.xml: Modbus_Read row 1: attribute Position \"x\" is not an integer"},
        {"Modbus_Coil_Bit_Empty", "ModbusTCPM_SetAccess.xml: Modbus_Read row 1: attribute Bit \"\" is not an integer"},
    };
    for (const Case &c : cases) {
        Image_Compiler compiler;
        EXPECT_EQ(Compile_Fixture(compiler, QStringLiteral("stop/") + QString::fromLatin1(c.Fixture)),
                  QString::fromUtf8(c.Message))
            << c.Fixture;
        // A stop must not leave a partly filled image behind, since a caller could otherwise take
        // it for a result.
        EXPECT_TRUE(compiler.Image().isEmpty()) << c.Fixture;
    }
    // No fixture is left out of the table.
    EXPECT_EQ(QDir(Image_Fixture(QStringLiteral("stop"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
              qsizetype(std::size(cases)));
}

// Missing attributes of Modbus rows that are not taken, or that have defaults, do not stop.
TEST(Image_Compiler, Rows_Not_Taken_And_Attributes_With_Defaults_Do_Not_Stop)
{
    // The same row would stop the compilation if it were enabled, as the fixture
    // Modbus_Read_Row_Without_IP_Address shows. Disabled, it is passed over before its attributes
    // are checked.
    QByteArray no_ip = Read_Row();
    no_ip.replace(" IP_Address=\"192.168.1.10\"", "");
    QByteArray skipped = no_ip;
    skipped.replace("Enable=\"Y\"", "Enable=\"N\"");
    // Port, Swap and Mnemonic are the attributes a taken row may leave out. Slave_ID or Type, for
    // instance, would stop it.
    QByteArray defaults = Read_Row();
    for (const char *attribute : {" Port=\"502\"", " Swap=\"N\"", " Mnemonic=\"\""})
        defaults.replace(attribute, "");
    Compiled_Project project;
    Compile_Project(project, {{"ModbusTCPM_SetAccess.xml", Modbus_File(skipped + defaults, {})}});
    EXPECT_TRUE(project.Error.isEmpty()) << project.Error.toStdString();
    // The disabled row comes first but takes no record, so record 0 is the row without a port, and
    // it gets the default 502.
    EXPECT_EQ(U16_At(project.Image, Modbus_At(0) + 14), 502u);
}

// ---- reading: each folder below tests/data/image/reading shows one way of reading a text ----

TEST(Image_Compiler, Reads_Texts_As_The_Pages_Do)
{
    // Unlike the offsets of the tables above, At counts from the start of the image, because the
    // cases look into several blocks.
    struct Case
    {
        const char *Fixture;
        const char *What;
        std::size_t At;
        int Width;
        QByteArray Hex;
    };
    // In Hex_Prefix the first and last parts are not integers and keep the defaults C0 and 05,
    // while 0x1F and $1f both give 1F. In Split_Text the pieces join before the number is read: 1
    // and 0 make 10 (0A), and 1, 7 and 2 make 172 (AC). The largest float is 0x7F7FFFFF; beyond it
    // a value counts as unreadable and becomes 1.0, which is 0x3F800000.
    const Case cases[] = {
        // Hexadecimal after "$" or "0x" only: "0X1F" and "X1F" are not integers and take the defaults.
        {"Hex_Prefix", "gateway address 0X1F, 0x1F, $1f, X1F", Par_At(40), 4, "C0 1F 1F 05"},
        // Rounded once, from the text to single precision.
        {"Largest_Float", "a value that rounds to the largest", Function_At(1) + 4, 4, "FF FF 7F 7F"},
        {"Largest_Float", "the same, negative, with a comma", Function_At(2) + 4, 4, "FF FF 7F FF"},
        {"Largest_Float", "a value beyond the largest is 1.0", Function_At(3) + 4, 4, "00 00 80 3F"},
        // The root is the document's first node, here an instruction: no element is read.
        {"PI_Before_Root", "gateway address takes the defaults", Par_At(40), 4, "C0 A8 00 05"},
        {"PI_Before_Root", "console port takes the default", Par_At(56), 2, "11 27"},
        {"PI_Before_Root", "the file was read", Par_At(1644), 5, "31 2E 32 30 31"},
        // An element's text is all of its text, whatever comes between its pieces.
        {"Split_Text", "1<!--one-->0 and 1<![CDATA[7]]>2", Par_At(40), 2, "0A AC"},
        {"Split_Text", "<?note?>1 enables the gateway", Par_At(48), 4, "C0 A8 00 01"},
        {"Split_Text", "device flags after a comment and across one", Device_Word_At(3), 2, "10 80"},
        // A register rule does not use its start bit: left empty, as the page leaves it, it is 0.
        {"Modbus_Register_Bit_Empty", "the register rule is taken", Par_At(72), 4, "01 00 00 00"},
        {"Modbus_Register_Bit_Empty", "its start bit is 0", Modbus_At(0), 4, "00 00 00 00"},
        {"Modbus_Register_Bit_Empty", "holding registers", Modbus_At(0) + 9, 1, "03"},
        // References before characters of two, three and four bytes in the texts of every table.
        {"References_Before_Multibyte", "the Modbus rules are taken", Par_At(72), 4, "03 00 00 00"},
        {"References_Before_Multibyte", "the set access rule is taken", Par_At(1576), 4, "01 00 00 00"},
    };
    for (const Case &c : cases) {
        Image_Compiler compiler;
        // A fixture named in several cases is compiled again for each of them, so every case
        // stands alone and reports its own text.
        ASSERT_EQ(Compile_Fixture(compiler, QStringLiteral("reading/") + QString::fromLatin1(c.Fixture)), QString())
            << c.Fixture;
        EXPECT_EQ(Hex_At(compiler.Image(), c.At, std::size_t(c.Width)), c.Hex) << c.Fixture << ": " << c.What;
    }
}

TEST(Image_Compiler, Indentation_Line_Ends_And_A_Declaration_Change_No_Byte)
{
    // The office example as an editor lays it out: a declaration, tabs, CRLF line ends.
    Image_Compiler example;
    ASSERT_EQ(example.Compile_Image(Image_Sources::In_Folder(QStringLiteral(TESSERA_EXAMPLES "/Office_Floor_1"))),
              QString());
    Image_Compiler indented;
    ASSERT_EQ(Compile_Fixture(indented, QStringLiteral("reading/Office_Indented")), QString());
    // Confirms that the fixture still has its CRLF line ends and tabs. If a tool had converted
    // them, the comparison below would pass without testing what it is for.
    ASSERT_TRUE(Read_File(Image_Fixture(QStringLiteral("reading/Office_Indented/ParGen.xml"))).contains("\r\n\t<"));
    EXPECT_EQ(indented.Image(), example.Image());
}

// Each limit is tried with exactly as many rows as fit and with one more. Read and write rules
// share one table of 1024, so 513 and 512 are too many together though neither would be alone.
TEST(Image_Compiler, More_Rows_Than_A_Table_Holds_Stops)
{
    const auto repeat = [](const QByteArray &row, int count) {
        QByteArray rows;
        for (int i = 0; i < count; ++i)
            rows += row;
        return rows;
    };
    struct Case
    {
        const char *Name;
        const char *File;
        QByteArray Content;
        // The number that the message has to mention, kept as text so that it can be searched for.
        QString Limit; // empty: compiles
    };
    // The limit for functions is 255, not 256, because record 0 stays empty. Next_Function is a
    // single byte, so 255 is also the highest number it can name. The disabled row after 1024
    // enabled ones shows that the count is of rows taken, not of rows read.
    const Case cases[] = {
        {"1024 Modbus rules",
         "ModbusTCPM_SetAccess.xml",
         Modbus_File(repeat(Read_Row(), 512), repeat(Write_Row(), 512)),
         {}},
        {"1025 Modbus rules", "ModbusTCPM_SetAccess.xml",
         Modbus_File(repeat(Read_Row(), 513), repeat(Write_Row(), 512)), QStringLiteral("1024")},
        {"disabled rows do not count",
         "ModbusTCPM_SetAccess.xml",
         Modbus_File(repeat(Read_Row(), 1024) + Read_Row("Enable=\"N\""), {}),
         {}},
        {"256 set access rules", "DALI2_Access.xml", DALI2_File({}, repeat(Rule_Row(), 256)), {}},
        {"257 set access rules", "DALI2_Access.xml", DALI2_File({}, repeat(Rule_Row(), 257)), QStringLiteral("256")},
        {"255 functions", "DALI2_Access.xml", DALI2_File(repeat(Function_Row(), 255), {}), {}},
        {"256 functions", "DALI2_Access.xml", DALI2_File(repeat(Function_Row(), 256), {}), QStringLiteral("255")},
    };
    for (const Case &c : cases) {
        Compiled_Project project;
        Compile_Project(project, {{c.File, c.Content}});
        if (c.Limit.isEmpty()) {
            EXPECT_TRUE(project.Error.isEmpty()) << c.Name << ": " << project.Error.toStdString();
            // The image has the same size however many rules it holds; unused records are part of
            // it.
            EXPECT_EQ(project.Image.size(), 43264) << c.Name;
        } else {
            // The message must name both the file and the limit; its remaining words are left open
            // here.
            EXPECT_TRUE(project.Error.contains(QString::fromLatin1(c.File)) && project.Error.contains(c.Limit))
                << c.Name << ": " << project.Error.toStdString();
            EXPECT_TRUE(project.Image.isEmpty()) << c.Name;
        }
    }
}

// ---- compiling again, writing ----

TEST(Image_Compiler, Each_Compilation_Starts_From_Reset_Tables)
{
    // Puts something into each of the four files, so that a table not cleared between compilations
    // would differ from the empty project's.
    Compiled_Project full;
    Compile_Project(
        full, {{"ModbusTCPM_SetAccess.xml", Modbus_File(Read_Row(), Write_Row())},
               {"DALI2_Access.xml", DALI2_File(Function_Row(), Rule_Row())},
               {"DALI_Access.xml", Page_File("<DALI_Access><DALI_ID_DEVICE_3>1</DALI_ID_DEVICE_3></DALI_Access>")},
               {"ParGen.xml", Par_Gen("<DALI_SWITCH_OFF>1</DALI_SWITCH_OFF><DALI_TIMEOUT>30</DALI_TIMEOUT>")}});
    Compiled_Project empty;
    // A folder without any of the four files compiles as well, and every table keeps its reset
    // values.
    Compile_Project(empty, {});

    Image_Compiler compiler;
    // The full project has to come first: leftovers can show only when a smaller compilation
    // follows a larger one in the same compiler.
    ASSERT_TRUE(compiler.Compile_Image(Image_Sources::In_Folder(full.Folder.Path())).isEmpty());
    EXPECT_EQ(compiler.Image(), full.Image);
    ASSERT_TRUE(compiler.Compile_Image(Image_Sources::In_Folder(empty.Folder.Path())).isEmpty());
    EXPECT_EQ(compiler.Image(), empty.Image);
    // If both images were equal, the comparisons above would hold even for a compiler that never
    // cleared its tables.
    EXPECT_NE(full.Image, empty.Image);
}

TEST(Image_Compiler, Writes_Bank_Bin_Creating_A_Missing_Bin_Folder)
{
    Compiled_Project project;
    Compile_Project(project, {{"ParGen.xml", Par_Gen("")}});
    // The precondition of the test: the folder must not be there yet, or its creation would go
    // untested.
    ASSERT_FALSE(QDir(project.Folder.File(QStringLiteral("bin"))).exists());
    EXPECT_EQ(Compile_And_Write_Image(project.Folder.Path()), QString());
    // The file holds the image and nothing else, with no header or trailer around it.
    EXPECT_EQ(project.Folder.Read(QStringLiteral("bin/bank.bin")), project.Image);
}

TEST(Image_Compiler, A_Failed_Write_Is_Reported_With_File_And_Reason)
{
    Temp_Folder folder;
    // A plain file named bin blocks the folder of that name, which makes the write fail without
    // depending on the permissions of the user who runs the test.
    folder.Write(QStringLiteral("bin"), "a file where the folder should be");
    const QString message = Compile_And_Write_Image(folder.Path());
    // The system's reason: a file stands where the folder should be.
    EXPECT_EQ(message, QStringLiteral("%1 cannot be written: Not a directory")
                           .arg(QDir::toNativeSeparators(folder.File(QStringLiteral("bin/bank.bin")))));

    // A compiler that has compiled nothing has no image. Write_Image then returns a message and
    // creates no file, not even an empty one.
    Image_Compiler not_compiled;
    EXPECT_FALSE(not_compiled.Write_Image(folder.File(QStringLiteral("out.bin"))).isEmpty());
    EXPECT_FALSE(QFile::exists(folder.File(QStringLiteral("out.bin"))));
}

// The compilation has to succeed before bank.bin is opened for writing. Opening it first would
// already have cost the user the last good image.
TEST(Image_Compiler, A_Stopped_Compilation_Keeps_The_Old_Bank_Bin)
{
    Temp_Folder folder;
    folder.Write(QStringLiteral("bin/bank.bin"), "old image");
    folder.Write(QStringLiteral("ModbusTCPM_SetAccess.xml"), Modbus_File(Read_Row("Slave_ID=\"x\""), {}));
    const QString message = Compile_And_Write_Image(folder.Path());
    EXPECT_TRUE(message.contains(QStringLiteral("Slave_ID"))) << message.toStdString();
    EXPECT_EQ(folder.Read(QStringLiteral("bin/bank.bin")), "old image");
}

// ---- examples ----

TEST(Image_Compiler, Every_Example_Compiles_And_Is_Written_As_The_Pages_Write)
{
    const QDir examples(QStringLiteral(TESSERA_EXAMPLES));
    const QStringList folders = examples.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Without this an empty or misplaced examples folder would let the loop run zero times and the
    // test pass.
    ASSERT_FALSE(folders.isEmpty());
    for (const QString &name : folders) {
        const QString folder = examples.filePath(name);
        Image_Compiler compiler;
        EXPECT_EQ(compiler.Compile_Image(Image_Sources::In_Folder(folder)), QString()) << name.toStdString();
        EXPECT_EQ(compiler.Image().size(), 43264) << name.toStdString();
        EXPECT_TRUE(QDir(folder).exists(QStringLiteral("bin"))) << name.toStdString();

        for (const QString &file : QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files)) {
            Xml_File xml;
            const QString path = QDir(folder).filePath(file);
            // Ends the test at once, because the document of a file that was not loaded has no
            // content to compare.
            ASSERT_EQ(xml.Load(path), Xml_Outcome::Loaded) << xml.Error().toStdString();
            const pugi::xml_document &doc = xml.Document();
            QFile in(path);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            const QByteArray bytes = in.readAll();
            // Parsing a file and writing it again must give the same bytes, so opening an example
            // and saving it unchanged leaves no difference in indentation, line ends or attribute
            // order.
            EXPECT_EQ(Xml_To_Bytes(doc), bytes) << path.toStdString();
            // The version comment is the last thing in the file, with no line end after it. It
            // contains the version number, so the examples have to be updated when that changes.
            EXPECT_TRUE(bytes.endsWith("<!--SW_VERSION = 1.201-->")) << path.toStdString();
            // The compiler takes the document's first node for its root. A comment or instruction
            // ahead of it would make the elements unfindable, which is why the version comment
            // stands at the end.
            EXPECT_EQ(doc.first_child().type(), pugi::node_element) << path.toStdString();
        }
    }
}

TEST(Image_Compiler, Office_Example_Holds_What_Its_Files_Say)
{
    Image_Compiler compiler;
    ASSERT_EQ(compiler.Compile_Image(Image_Sources::In_Folder(QStringLiteral(TESSERA_EXAMPLES "/Office_Floor_1"))),
              QString());
    // Reads the tables by field name instead of by offset, so this test checks what the entries
    // mean while the tests above check where their bytes lie.
    const Image_Tables &t = compiler.Tables();
    EXPECT_EQ(t.Par.U32(Par::Modbus_Rule_Count), 5u);
    EXPECT_EQ(t.Par.U32(Par::SetAccess_Rule_Count), 3u);
    EXPECT_EQ(t.SetAccess[0].Function, 1u);
    EXPECT_EQ(t.Functions[1].Next_Function, 2u);
    EXPECT_EQ(t.Functions[5].Value, 12.5f);
    // Record 3 holds function code 16, the code for writing several registers. Write rules follow
    // the read rules, so its index depends on how many read rules the example has enabled.
    EXPECT_EQ(t.Modbus[3].Function_Code, 16);
    // The mask leaves out the option bits, so device 0 may have any of them set; only the enabled
    // flag is required.
    EXPECT_EQ(t.Flags.Words[0] & Config::DALI::Enabled_Flag, Config::DALI::Enabled_Flag);
}

} // namespace

// ---- one compiler, many compilations ----

// The compiler keeps the rows of the files it read from one compilation to the next. Used on
// folder after folder, large and small, failing and not, it must give each the image and the
// message a compiler of its own gives.
TEST(Image_Compiler, Used_Again_Compiles_Each_Folder_As_A_New_One)
{
    QStringList folders = {QStringLiteral(TESSERA_EXAMPLES "/Office_Floor_1")};
    for (const char *group : {"reading", "stop"}) {
        const QDir dir(Image_Fixture(QString::fromLatin1(group)));
        for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            folders << dir.filePath(name);
    }
    for (const char *name : {"DALI2_Rules", "Modbus_Rules", "Par_Gen_Empty_Root"})
        folders << Image_Fixture(QString::fromLatin1(name));
    // Guards against fixture folders that were not found: the lists would then be nearly empty and
    // the orders below would prove little.
    ASSERT_GT(folders.size(), 20);
    // For each file, the folders with the largest first, those without it last: every file then
    // follows a larger one of its kind.
    std::vector<QStringList> orders;
    // The pointer to member picks one of the four paths in Image_Sources, so one loop body can
    // sort the folders by the size of each file in turn.
    for (QString Image_Sources::*file : {&Image_Sources::ParGen, &Image_Sources::DALI_Access,
                                         &Image_Sources::DALI2_Access, &Image_Sources::ModbusTCPM_SetAccess}) {
        const auto size_of = [file](const QString &folder) {
            // QFileInfo gives size 0 for a file that does not exist, which is what moves the
            // folders without it to the end.
            return QFileInfo(Image_Sources::In_Folder(folder).*file).size();
        };
        QStringList largest_first = folders;
        // The sort is stable, so folders with files of equal size keep their listing order and the
        // sequence is the same for the same list of folders.
        std::stable_sort(largest_first.begin(), largest_first.end(),
                         [&](const QString &a, const QString &b) { return size_of(a) > size_of(b); });
        orders.push_back(largest_first);
    }
    // The unsorted order adds other successions, with files growing as well as shrinking and
    // folders that stop between folders that compile.
    orders.push_back(folders);
    // And files of the same shape, each smaller than the one before.
    Temp_Folder three, one, none;
    // The rows carry different slave addresses, so a record left over from this folder could be
    // told from a newly written one.
    three.Write(QStringLiteral("ModbusTCPM_SetAccess.xml"),
                Modbus_File(Read_Row() + Read_Row("Slave_ID=\"2\"") + Read_Row("Slave_ID=\"3\""),
                            Write_Row() + Write_Row("Slave_ID=\"5\"")));
    three.Write(QStringLiteral("DALI2_Access.xml"),
                DALI2_File(Function_Row() + Function_Row() + Function_Row(), Rule_Row() + Rule_Row() + Rule_Row()));
    one.Write(QStringLiteral("ModbusTCPM_SetAccess.xml"), Modbus_File(Read_Row(), Write_Row()));
    one.Write(QStringLiteral("DALI2_Access.xml"), DALI2_File(Function_Row(), Rule_Row()));
    none.Write(QStringLiteral("ModbusTCPM_SetAccess.xml"), Modbus_File({}, {}));
    none.Write(QStringLiteral("DALI2_Access.xml"), DALI2_File({}, {}));
    // The rows shrink from three to one to none, then grow again to three and shrink once more.
    // Both directions matter: rows kept from before must neither remain visible nor be taken for
    // new ones.
    orders.push_back({three.Path(), one.Path(), none.Path(), three.Path(), one.Path()});

    // Declared outside both loops, so its state runs through all the orders and not just through
    // one of them.
    Image_Compiler reused;
    for (const QStringList &order : orders) {
        for (const QString &folder : order) {
            const Image_Sources sources = Image_Sources::In_Folder(folder);
            // A new compiler for each folder supplies the expected result, so no values need to be
            // written down, and a fixture added later is covered without a change here.
            Image_Compiler fresh;
            const QString expected = fresh.Compile_Image(sources);
            EXPECT_EQ(reused.Compile_Image(sources), expected) << folder.toStdString();
            // The images are compared after a stop too. Both must then be empty, so an image kept
            // from the folder before would be noticed.
            EXPECT_EQ(reused.Image(), fresh.Image()) << folder.toStdString();
        }
    }
}
