/*
 * Checks the Par_Gen values from the XML file to the compiled image: reading and saving, the
 * checks on the values, and the bytes the image compiler makes of a saved file. Par_Gen_Values
 * holds texts, not numbers, so an odd entry such as " 10" survives reading and saving unchanged.
 * Controllo_Dati judges the texts separately and reports the first field that fails. The last test
 * goes through the whole path in its required order: set the values, check them, save them,
 * compile the folder.
 */
#include "pages/communication/Par_Gen_Checks.h"
#include "pages/communication/Par_Gen_File.h"

#include "image/Image_Compiler.h"
#include "image/Image_Layout.h"
#include "language/UI_Texts.h"

#include "Temp_Folder.h"

#include <gtest/gtest.h>

using namespace Par_Gen;

namespace {

// The file with every default, written out by hand so that a wrong name or order shows.
const QByteArray Default_File =
    "<Par_Gen>"
    "<Modbus_TCP_Master_IP1>192</Modbus_TCP_Master_IP1>"
    "<Modbus_TCP_Master_IP2>168</Modbus_TCP_Master_IP2>"
    "<Modbus_TCP_Master_IP3>0</Modbus_TCP_Master_IP3>"
    "<Modbus_TCP_Master_IP4>5</Modbus_TCP_Master_IP4>"
    "<Modbus_TCP_Master_SM1>255</Modbus_TCP_Master_SM1>"
    "<Modbus_TCP_Master_SM2>255</Modbus_TCP_Master_SM2>"
    "<Modbus_TCP_Master_SM3>255</Modbus_TCP_Master_SM3>"
    "<Modbus_TCP_Master_SM4>0</Modbus_TCP_Master_SM4>"
    "<Modbus_TCP_Master_GAT1>192</Modbus_TCP_Master_GAT1>"
    "<Modbus_TCP_Master_GAT2>168</Modbus_TCP_Master_GAT2>"
    "<Modbus_TCP_Master_GAT3>0</Modbus_TCP_Master_GAT3>"
    "<Modbus_TCP_Master_GAT4>1</Modbus_TCP_Master_GAT4>"
    "<Modbus_TCP_Master_EN_GAT>0</Modbus_TCP_Master_EN_GAT>"
    "<Modbus_TCP_Master_TimeOut>1000</Modbus_TCP_Master_TimeOut>"
    "<Modbus_TCP_Master_Cyclic>100</Modbus_TCP_Master_Cyclic>"
    "<Modbus_TCP_Master_DALI_MAP>0</Modbus_TCP_Master_DALI_MAP>"
    "<DALI_CONSOLE_PORT>10001</DALI_CONSOLE_PORT>"
    "<DALI_SWITCH_OFF>0</DALI_SWITCH_OFF>"
    "<DALI_TIMEOUT>0</DALI_TIMEOUT>"
    "<DALI_DISABLE_SCAN>0</DALI_DISABLE_SCAN>"
    "<DALI_ENABLE_DALI_2>0</DALI_ENABLE_DALI_2>"
    "</Par_Gen>"
    "<!--SW_VERSION = 1.201-->";

// Puts the bytes on disk under the fixed name ParGen.xml and reads them from there, so calls with
// the same folder use the same file.
Par_Gen_Read Read_Bytes(const Temp_Folder &folder, const QByteArray &bytes)
{
    const QString path = folder.Write(QStringLiteral("ParGen.xml"), bytes);
    Xml_File xml;
    return Read_Par_Gen(xml, path);
}

TEST(Par_Gen_File, Defaults_Written_Byte_For_Byte_And_A_Missing_File_Reads_As_Them)
{
    Temp_Folder folder;
    const QString path = folder.File(QStringLiteral("ParGen.xml"));
    Xml_File xml;
    const Par_Gen_Read missing = Read_Par_Gen(xml, path);
    EXPECT_EQ(missing.Outcome, Xml_Outcome::Missing);
    // A missing file has an outcome of its own but still counts as whole; only a file that cannot
    // be parsed does not.
    EXPECT_TRUE(missing.Whole());
    EXPECT_EQ(missing.Values, Par_Gen_Values::Defaults());

    // Save_Par_Gen returns the reason for a failure, so an empty string means success.
    ASSERT_EQ(Save_Par_Gen(path, missing.Values), QString());
    EXPECT_EQ(folder.Read(QStringLiteral("ParGen.xml")), Default_File);

    // Uses the same Xml_File again, so nothing of the earlier Missing outcome may remain in it.
    const Par_Gen_Read again = Read_Par_Gen(xml, path);
    EXPECT_EQ(again.Outcome, Xml_Outcome::Loaded);
    EXPECT_EQ(again.Values, Par_Gen_Values::Defaults());
}

TEST(Par_Gen_File, A_Partial_File_Keeps_Its_Texts_Defaults_The_Rest_And_Saves_All_21)
{
    Temp_Folder folder;
    // Out of order, texts as a user may have typed them, and check boxes that only "1" checks.
    const Par_Gen_Read read = Read_Bytes(folder,
        "<Par_Gen>"
        "<DALI_CONSOLE_PORT>502</DALI_CONSOLE_PORT>"
        "<Modbus_TCP_Master_IP1> 10</Modbus_TCP_Master_IP1>"
        "<Modbus_TCP_Master_IP3>0x10</Modbus_TCP_Master_IP3>"
        "<Modbus_TCP_Master_GAT2>a&amp;b</Modbus_TCP_Master_GAT2>"
        "<Modbus_TCP_Master_GAT3></Modbus_TCP_Master_GAT3>"
        "<DALI_SWITCH_OFF>Y</DALI_SWITCH_OFF>"
        "<DALI_DISABLE_SCAN>true</DALI_DISABLE_SCAN>"
        "<Modbus_TCP_Master_EN_GAT>1 </Modbus_TCP_Master_EN_GAT>"
        "<DALI_ENABLE_DALI_2>1</DALI_ENABLE_DALI_2>"
        "<Unknown>7</Unknown>"
        "</Par_Gen><!--SW_VERSION = 1.201-->");
    ASSERT_EQ(read.Outcome, Xml_Outcome::Loaded);
    // Starts from the defaults because fields that the file leaves out, such as IP2, must have
    // them. The unknown element has no effect.
    Par_Gen_Values expected = Par_Gen_Values::Defaults();
    expected[Console_Port] = QStringLiteral("502");
    // The blank is part of the text and must not be trimmed on reading.
    expected[IP1] = QStringLiteral(" 10");
    expected[IP3] = QStringLiteral("0x10");
    expected[GAT2] = QStringLiteral("a&b");
    // An element that is present but empty gives an empty text, not the default "0".
    expected[GAT3] = QString();
    expected[Enable_DALI_2] = QStringLiteral("1");
    // The three check boxes with "Y", "true" and "1 " are not set in expected: they must come back
    // as the default "0", not as the texts in the file.
    EXPECT_EQ(read.Values, expected);
    EXPECT_FALSE(read.Values.Checked(Switch_Off));
    EXPECT_FALSE(read.Values.Checked(Disable_Scan));
    EXPECT_FALSE(read.Values.Checked(EN_GAT));

    const QString path = folder.File(QStringLiteral("ParGen.xml"));
    // Overwrites the partial file that was just read, so what is compared below was written by
    // this call alone.
    ASSERT_EQ(Save_Par_Gen(path, read.Values), QString());
    QByteArray written = Default_File;
    // Each value is replaced together with its opening tag, because values such as 192 and 0 occur
    // in several fields. The result keeps the fixed order of the fields, whatever order the file
    // that was read had.
    written.replace("<DALI_CONSOLE_PORT>10001<", "<DALI_CONSOLE_PORT>502<")
        .replace("<Modbus_TCP_Master_IP1>192<", "<Modbus_TCP_Master_IP1> 10<")
        .replace("<Modbus_TCP_Master_IP3>0<", "<Modbus_TCP_Master_IP3>0x10<")
        .replace("<Modbus_TCP_Master_GAT2>168<", "<Modbus_TCP_Master_GAT2>a&amp;b<")
        .replace("<Modbus_TCP_Master_GAT3>0<", "<Modbus_TCP_Master_GAT3><")
        .replace("<DALI_ENABLE_DALI_2>0<", "<DALI_ENABLE_DALI_2>1<");
    const QByteArray saved = folder.Read(QStringLiteral("ParGen.xml"));
    // An empty text may be written as an empty element; both read back as "".
    EXPECT_EQ(QByteArray(saved).replace("<Modbus_TCP_Master_GAT3 />", "<Modbus_TCP_Master_GAT3></Modbus_TCP_Master_GAT3>"),
              written);
    Xml_File xml;
    // Closes the circle: saving and reading again must change none of the texts.
    EXPECT_EQ(Read_Par_Gen(xml, path).Values, read.Values);
}

TEST(Par_Gen_File, The_First_Node_Is_The_Root)
{
    Temp_Folder folder;
    struct Case
    {
        const char *Name;
        QByteArray File;
        // 9 means that the intended element was found; 5 is the default and means that none was.
        QString IP4;
    };
    // None of these files counts as an error. With a comment in front, the first node is that
    // comment, which has no elements inside, so every field gets its default.
    const Case cases[] = {
        {"any root name", "<Other><Modbus_TCP_Master_IP4>9</Modbus_TCP_Master_IP4></Other>", QStringLiteral("9")},
        {"a comment before the root hides it",
         "<!--c--><Par_Gen><Modbus_TCP_Master_IP4>9</Modbus_TCP_Master_IP4></Par_Gen>", QStringLiteral("5")},
        {"the first of two elements counts",
         "<Par_Gen><Modbus_TCP_Master_IP4>9</Modbus_TCP_Master_IP4><Modbus_TCP_Master_IP4>8</Modbus_TCP_Master_IP4>"
         "</Par_Gen>",
         QStringLiteral("9")},
        {"a grandchild is not looked at",
         "<Par_Gen><x><Modbus_TCP_Master_IP4>9</Modbus_TCP_Master_IP4></x></Par_Gen>", QStringLiteral("5")},
    };
    for (const Case &c : cases) {
        const Par_Gen_Read read = Read_Bytes(folder, c.File);
        ASSERT_EQ(read.Outcome, Xml_Outcome::Loaded) << c.Name;
        EXPECT_EQ(read.Values[IP4], c.IP4) << c.Name;
    }
}

TEST(Par_Gen_File, A_File_That_Is_Not_XML_Gives_The_Reason_And_The_Defaults)
{
    Temp_Folder folder;
    const Par_Gen_Read read = Read_Bytes(folder, "<Par_Gen>\n<Modbus_TCP_Master_IP1>10</Par_Gen>");
    EXPECT_EQ(read.Outcome, Xml_Outcome::Failed);
    EXPECT_FALSE(read.Whole());
    EXPECT_TRUE(read.Error.startsWith(QStringLiteral("ParGen.xml is not well-formed XML: "))) << read.Error.toStdString();
    EXPECT_TRUE(read.Error.contains(QStringLiteral("(line 2, column"))) << read.Error.toStdString();
    // IP1 had the text 10 before the mistake. It must not be taken over, so no mixture of file and
    // defaults results.
    EXPECT_EQ(read.Values, Par_Gen_Values::Defaults());
}

TEST(Par_Gen_File, A_Failed_Write_Gives_The_Reason)
{
    Temp_Folder folder;
    // The folder in the path does not exist, so the file cannot be created there.
    const QString reason =
        Save_Par_Gen(folder.File(QStringLiteral("no such folder/ParGen.xml")), Par_Gen_Values::Defaults());
    EXPECT_FALSE(reason.isEmpty());
}

// ---- the checks ----

TEST(Par_Gen_Checks, Boundaries_And_Order)
{
    const UI_Texts texts;
    struct Case
    {
        const char *Name;
        // Changes made to the defaults; fields not named here keep valid values and cannot cause
        // the message.
        std::initializer_list<std::pair<Field, const char *>> Set;
        // An index into the text table. The twelve address bytes have consecutive numbers in the
        // order address, mask, gateway: IP1 is 566, SM4 is 573 and GAT4 is 577.
        int Message; // 0: passes
        // Field_Count is no real field and stands for "none" in the rows that pass.
        Field Failing = Field_Count;
    };
    // Numbers may be decimal, or hexadecimal with $ or 0x: $186A0 is 100000 and just passes as
    // TimeOut, while 0x2710 is 10000, the one port refused between 9999 and 10001. A blank is
    // accepted before a number but not after it. The gateway bytes and the DALI TimeOut are
    // checked only when their check box holds "1". The rows named "x before y" contain more than
    // one error, and the message shows which field is looked at first.
    const Case cases[] = {
        {"defaults", {}, 0},
        {"TimeOut 100000", {{TimeOut, "100000"}}, 0},
        {"TimeOut 100001", {{TimeOut, "100001"}}, 578, TimeOut},
        {"TimeOut in hexadecimal", {{TimeOut, "$186A0"}}, 0},
        {"TimeOut as a decimal number", {{TimeOut, "1e3"}}, 578, TimeOut},
        {"Cyclic 10000", {{Cyclic, "10000"}}, 0},
        {"Cyclic 10001", {{Cyclic, "10001"}}, 579, Cyclic},
        {"Cyclic 0", {{Cyclic, "0"}}, 0},
        {"port 0", {{Console_Port, "0"}}, 0},
        {"port 9999", {{Console_Port, "9999"}}, 0},
        {"port 10000", {{Console_Port, "10000"}}, 466, Console_Port},
        {"port 0x2710 is 10000", {{Console_Port, "0x2710"}}, 466, Console_Port},
        {"port 10001", {{Console_Port, "10001"}}, 0},
        {"port 65535", {{Console_Port, "65535"}}, 0},
        {"port 65536", {{Console_Port, "65536"}}, 466, Console_Port},
        {"DALI TimeOut 3600000, switch-off on", {{Switch_Off, "1"}, {DALI_TimeOut, "3600000"}}, 0},
        {"DALI TimeOut 3600001, switch-off on", {{Switch_Off, "1"}, {DALI_TimeOut, "3600001"}}, 557, DALI_TimeOut},
        {"DALI TimeOut empty, switch-off on", {{Switch_Off, "1"}, {DALI_TimeOut, ""}}, 557, DALI_TimeOut},
        {"DALI TimeOut 3600001, switch-off off", {{DALI_TimeOut, "3600001"}}, 0},
        {"DALI TimeOut text, switch-off off", {{DALI_TimeOut, "abc"}}, 0},
        {"GATEWAY unchecked, 999", {{GAT1, "999"}, {GAT4, ""}}, 0},
        {"GATEWAY checked, 999", {{EN_GAT, "1"}, {GAT1, "999"}}, 574, GAT1},
        {"GATEWAY checked, empty fourth byte", {{EN_GAT, "1"}, {GAT4, ""}}, 577, GAT4},
        {"GATEWAY read as checked only for 1", {{EN_GAT, "Y"}, {GAT1, "999"}}, 0},
        {"empty byte", {{IP3, ""}}, 568, IP3},
        {"negative byte", {{IP1, "-1"}}, 566, IP1},
        {"byte 256", {{SM4, "256"}}, 573, SM4},
        {"byte 0x10", {{IP1, "0x10"}}, 0},
        {"byte $FF", {{SM1, "$FF"}}, 0},
        {"leading blank", {{IP2, " 7"}}, 0},
        {"trailing blank", {{IP2, "7 "}}, 567, IP2},
        {"address before mask", {{SM1, ""}, {IP4, ""}}, 569, IP4},
        {"mask before gateway", {{EN_GAT, "1"}, {GAT1, ""}, {SM2, "x"}}, 571, SM2},
        {"gateway before TimeOut", {{EN_GAT, "1"}, {GAT3, "300"}, {TimeOut, ""}}, 576, GAT3},
        {"TimeOut before Cyclic", {{Cyclic, ""}, {TimeOut, ""}}, 578, TimeOut},
        {"Cyclic before port", {{Console_Port, ""}, {Cyclic, ""}}, 579, Cyclic},
        {"port before DALI TimeOut", {{Switch_Off, "1"}, {DALI_TimeOut, ""}, {Console_Port, ""}}, 466, Console_Port},
    };
    for (const Case &c : cases) {
        // New defaults for each row, so that a bad text of one row cannot reach the next.
        Par_Gen_Values values = Par_Gen_Values::Defaults();
        for (const auto &[field, text] : c.Set)
            values[field] = QString::fromUtf8(text);
        const Par_Gen_Check check = Controllo_Dati(values, texts);
        EXPECT_EQ(check.Message, c.Message) << c.Name;
        EXPECT_EQ(check.Passed(), c.Message == 0) << c.Name;
        EXPECT_EQ(check.Field, c.Failing) << c.Name;
        // Message 0 means that the check passed, so it is not looked up in the table.
        if (c.Message != 0) {
            EXPECT_EQ(check.Text, texts[c.Message]) << c.Name;
        }
    }
}

TEST(Par_Gen_Checks, Messages_Are_The_Texts_Of_The_Table)
{
    // The message comes from the table, so a language file changes it.
    UI_Texts texts;
    texts.Set(569, QStringLiteral("Adresse 4 ungültig"));
    Par_Gen_Values values = Par_Gen_Values::Defaults();
    values[IP4] = QStringLiteral("x");
    EXPECT_EQ(Controllo_Dati(values, texts).Text, QStringLiteral("Adresse 4 ungültig"));
    // A new table still has the built-in text, so Set changed only the one object. The limits
    // named in this message and the next are the same as those tested in the cases above.
    EXPECT_EQ(UI_Texts()[569], QStringLiteral("Error Modbus TCP Master!! IP Address 4 must be between 0 and 255"));
    EXPECT_EQ(UI_Texts()[557], QStringLiteral("Error DALI!! TimeOut must be between 0 and 3600000 ms"));
}

// ---- what the image compiler makes of a file the page wrote ----

std::uint32_t Par_U(const QByteArray &image, std::size_t offset, int width)
{
    // The image holds the low byte first, so the loop runs from the last byte to the first: the
    // bytes 11 27 give 0x2711, which is 10001. The cast to unsigned char keeps a byte above 0x7F
    // from filling the higher bits with ones. A width above 4 would not fit the result.
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(image[qsizetype(Image::Par_Block_Offset + offset) + i]);
    return value;
}

QByteArray Par_Hex(const QByteArray &image, std::size_t offset, int count)
{
    // Gives the bytes in image order as upper-case pairs with blanks between, the form used in the
    // cases below.
    return image.mid(qsizetype(Image::Par_Block_Offset + offset), count).toHex(' ').toUpper();
}

TEST(Par_Gen_File, The_Image_Compiler_Reads_What_The_Page_Saved)
{
    struct Case
    {
        const char *Name;
        std::initializer_list<std::pair<Field, const char *>> Set;
        QByteArray Addresses; // address, mask, default gateway
        // The values as numbers, whatever form they were typed in: "0x64" as Cyclic must arrive as
        // 100.
        std::uint32_t TimeOut_Ms, Cyclic_Ms, Port, Modbus_Flags, Switch_Off_Time, DALI_Flags;
    };
    // Byte by byte, 192 becomes C0 and "$FE" becomes FE. A gateway that is not checked is stored
    // as FF FF FF FF, whatever its fields hold. The switch-off time is the DALI TimeOut when
    // Switch_Off is "1" and 0 otherwise, so "abc" does no harm while the box is off. Disable_Scan
    // and Enable_DALI_2 together give 0x30000, while Switch_Off leaves DALI_Flags at 0, as the
    // last row shows.
    const Case cases[] = {
        {"defaults", {}, "C0 A8 00 05 FF FF FF 00 FF FF FF FF", 1000, 100, 10001, 0, 0, 0},
        {"every value set",
         {{IP1, "10"}, {IP2, " 0"}, {IP3, "0x10"}, {IP4, "$FE"}, {SM1, "255"}, {SM2, "255"}, {SM3, "0"}, {SM4, "0"},
          {EN_GAT, "1"}, {GAT1, "192"}, {GAT2, "168"}, {GAT3, "1"}, {GAT4, "254"}, {TimeOut, "100000"},
          {Cyclic, "0x64"}, {DALI_MAP, "1"}, {Console_Port, "9999"}, {Switch_Off, "1"}, {DALI_TimeOut, "3600000"},
          {Disable_Scan, "1"}, {Enable_DALI_2, "1"}},
         "0A 00 10 FE FF FF 00 00 C0 A8 01 FE", 100000, 100, 9999, 1, 3600000, 0x30000},
        {"what is not checked is not used",
         {{GAT1, "999"}, {GAT2, ""}, {DALI_TimeOut, "abc"}},
         "C0 A8 00 05 FF FF FF 00 FF FF FF FF", 1000, 100, 10001, 0, 0, 0},
        {"switch-off on with its time-out", {{Switch_Off, "1"}, {DALI_TimeOut, "30"}},
         "C0 A8 00 05 FF FF FF 00 FF FF FF FF", 1000, 100, 10001, 0, 30, 0},
    };
    const UI_Texts texts;
    for (const Case &c : cases) {
        Par_Gen_Values values = Par_Gen_Values::Defaults();
        for (const auto &[field, text] : c.Set)
            values[field] = QString::fromUtf8(text);
        // Texts that are wrong but not in use must pass the check as well as the compiler; the
        // third row has three of them.
        ASSERT_TRUE(Controllo_Dati(values, texts).Passed()) << c.Name;

        // A folder of its own for each case, so the compiler cannot pick up a file from an earlier
        // one.
        Temp_Folder folder;
        ASSERT_EQ(Save_Par_Gen(folder.File(QStringLiteral("ParGen.xml")), values), QString()) << c.Name;
        Image_Compiler compiler;
        // ParGen.xml is the only file in this folder, and the compiler must still succeed without
        // the other sources.
        ASSERT_EQ(compiler.Compile_Image(Image_Sources::In_Folder(folder.Path())), QString()) << c.Name;
        const QByteArray &image = compiler.Image();
        // Twelve bytes from this offset cover address, mask and default gateway, which lie one
        // after the other with four bytes each.
        EXPECT_EQ(Par_Hex(image, Image::Par::Gateway_IP_Address, 12), c.Addresses) << c.Name;
        EXPECT_EQ(Par_U(image, Image::Par::Modbus_TCP_Master_TimeOut, 4), c.TimeOut_Ms) << c.Name;
        EXPECT_EQ(Par_U(image, Image::Par::Modbus_TCP_Master_Cyclic, 4), c.Cyclic_Ms) << c.Name;
        // The port takes only two bytes, which is enough for the highest one allowed, 65535.
        EXPECT_EQ(Par_U(image, Image::Par::DALI_CONSOLE_PORT, 2), c.Port) << c.Name;
        EXPECT_EQ(Par_U(image, Image::Par::Modbus_Flags, 1), c.Modbus_Flags) << c.Name;
        EXPECT_EQ(Par_U(image, Image::Par::DALI_Switch_Off_Time, 4), c.Switch_Off_Time) << c.Name;
        EXPECT_EQ(Par_U(image, Image::Par::DALI_Flags, 4), c.DALI_Flags) << c.Name;
        // The same version text stands in the comment that Save_Par_Gen writes after the root
        // element.
        EXPECT_EQ(image.mid(qsizetype(Image::Par_Block_Offset + Image::Par::Version_Text), 5), QByteArray("1.201"))
            << c.Name;
    }
}

} // namespace
