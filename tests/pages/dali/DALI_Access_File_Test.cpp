/*
 * Checks how DALI_Access.xml is read into the device table and written back, working on real files
 * in a temporary folder. The table has its devices in rows 1 to 64 while element names count from
 * 0, so DALI_ID_DEVICE_n belongs to row n + 1 throughout. Some tests feed literal XML to the
 * reader and look at cells, others set cells and look at the bytes. The last one passes a saved
 * file to the image compiler, which ties the texts in the file to the bits of the flag words.
 */
#include "common/Rule_Table.h"
#include "common/Xml_File.h"
#include "image/Image_Compiler.h"
#include "language/UI_Texts.h"
#include "pages/dali/DALI_Access_File.h"
#include "pages/dali/DALI_Tables.h"

#include "Temp_Folder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class DALI_Access_File_Test : public ::testing::Test
{
protected:
    DALI_Access_File_Test()
    {
        // The columns are set up once here. Prepare_Device_Table can run again later, as the
        // round-trip test does to bring the table back to its initial values.
        Init_Device_Table(devices);
        Prepare_Device_Table(devices, texts);
    }

    DALI_File_Report Read(const QByteArray &bytes)
    {
        // Each call replaces the same file, so one test can read several inputs in turn, and error
        // texts can be searched for this file name.
        return Read_DALI_Access(xml, folder.Write(QStringLiteral("DALI_Access.xml"), bytes), devices);
    }

    static QByteArray Element(const QByteArray &name, const QByteArray &text)
    {
        return "<" + name + ">" + text + "</" + name + ">";
    }

    UI_Texts texts;
    Temp_Folder folder;
    Xml_File xml;
    Rule_Table devices;
};

TEST_F(DALI_Access_File_Test, Without_A_File_All_192_Elements_Are_Written_In_Interleaved_Order)
{
    // File only gives the path and nothing has been written there: a missing file counts as read
    // whole, not as an error.
    const DALI_File_Report report = Read_DALI_Access(xml, folder.File(QStringLiteral("DALI_Access.xml")), devices);
    EXPECT_TRUE(report.Whole());

    QByteArray expected = "<DALI_Access>";
    // Three elements for each of 64 devices make the 192, grouped by device and not by kind of
    // element.
    for (int n = 0; n < 64; ++n) {
        const QByteArray base = "DALI_ID_DEVICE_" + QByteArray::number(n);
        expected += Element(base, "0") + Element(base + "_MIN_MAN_VALUE", "0") + Element(base + "_RECALL_LEVEL", "None");
    }
    // The version comment follows the root's end tag with no line break; the comparison is byte
    // for byte, so added white space would fail it.
    expected += "</DALI_Access><!--SW_VERSION = 1.201-->";
    EXPECT_EQ(DALI_Access_Bytes(devices), expected);
}

TEST_F(DALI_Access_File_Test, Enable_And_Min_Max_Are_Saved_After_Upper_Casing_And_Trimming)
{
    // After trimming and upper-casing, the text must be exactly "Y": " Y " becomes "Y" and is
    // saved as 1, while "YES" stays "YES" and is saved as 0.
    const struct
    {
        const char *cell;
        const char *saved;
    } cases[] = {{"Y", "1"}, {"y", "1"}, {" Y ", "1"}, {"N", "0"}, {"", "0"}, {"YES", "0"}};
    // cases[0] goes into row 1 and is looked for below as DALI_ID_DEVICE_0.
    int row = 1;
    for (const auto &c : cases) {
        devices.Set_Cell(Device_Col::Enable, row, QString::fromLatin1(c.cell));
        devices.Set_Cell(Device_Col::Min_Max, row, QString::fromLatin1(c.cell));
        ++row;
    }
    const QByteArray bytes = DALI_Access_Bytes(devices);
    for (int n = 0; n < static_cast<int>(std::size(cases)); ++n) {
        const QByteArray base = "DALI_ID_DEVICE_" + QByteArray::number(n);
        EXPECT_TRUE(bytes.contains(Element(base, cases[n].saved))) << cases[n].cell;
        EXPECT_TRUE(bytes.contains(Element(base + "_MIN_MAN_VALUE", cases[n].saved))) << cases[n].cell;
    }
}

TEST_F(DALI_Access_File_Test, Reads_Only_Exact_Texts_And_Keeps_Initial_Values_Of_Absent_Elements)
{
    devices.Set_Checked(Device_Col::Enable, 9, true); // an absent Enable clears what stood before
    // The name of the root does not matter. Values from the file are not trimmed or folded: " 1"
    // and "Y" read as off, and a recall text in lower case becomes "None". Device 64 is one past
    // the last and is skipped without spoiling the report.
    const DALI_File_Report report = Read(
        "<Whatever>" + Element("DALI_ID_DEVICE_0", "1") + Element("DALI_ID_DEVICE_0_MIN_MAN_VALUE", "1") +
        Element("DALI_ID_DEVICE_0_RECALL_LEVEL", "Recall Min-Max Level for Switch") +
        Element("DALI_ID_DEVICE_1", " 1") + Element("DALI_ID_DEVICE_1_MIN_MAN_VALUE", "Y") +
        Element("DALI_ID_DEVICE_1_RECALL_LEVEL", "recall old value level for switch") +
        Element("DALI_ID_DEVICE_2", "1") + Element("DALI_ID_DEVICE_2_RECALL_LEVEL", "Recall Old Value Level for Switch") +
        Element("DALI_ID_DEVICE_63", "1") + Element("DALI_ID_DEVICE_64", "1") + "</Whatever><!--SW_VERSION = 1.201-->");
    EXPECT_TRUE(report.Whole());

    const auto row = [&](int r) {
        return QStringList{devices.Cell(Device_Col::Name, r), devices.Cell(Device_Col::Enable, r),
                           devices.Cell(Device_Col::Min_Max, r), devices.Cell(Device_Col::Recall_Level, r)};
    };
    EXPECT_EQ(row(1), (QStringList{u"DALI ID Device 0"_s, u"Y"_s, u"Y"_s, u"Recall Min-Max Level for Switch"_s}));
    EXPECT_EQ(row(2), (QStringList{u"DALI ID Device 1"_s, u"N"_s, u"N"_s, u"None"_s}));
    EXPECT_EQ(row(3), (QStringList{u"DALI ID Device 2"_s, u"Y"_s, u"N"_s, u"Recall Old Value Level for Switch"_s}));
    EXPECT_EQ(row(10), (QStringList{u"DALI ID Device 9"_s, u"N"_s, u"N"_s, u"None"_s}));
    // The last device has only its Enable element, so the other two cells show their initial
    // values.
    EXPECT_EQ(row(64), (QStringList{u"DALI ID Device 63"_s, u"Y"_s, u"N"_s, u"None"_s}));
}

TEST_F(DALI_Access_File_Test, Check_ReCall_Level_Keeps_Only_The_Two_Exact_Recall_Texts)
{
    EXPECT_EQ(Check_ReCall_Level(QStringLiteral("Recall Min-Max Level for Switch")), u"Recall Min-Max Level for Switch"_s);
    EXPECT_EQ(Check_ReCall_Level(QStringLiteral("Recall Old Value Level for Switch")), u"Recall Old Value Level for Switch"_s);
    // The comparison heeds case and blanks, so even one leading blank turns a valid text into
    // "None".
    for (const char *other : {"None", "none", "RECALL MIN-MAX LEVEL FOR SWITCH", " Recall Min-Max Level for Switch", ""})
        EXPECT_EQ(Check_ReCall_Level(QString::fromLatin1(other)), u"None"_s) << other;
}

TEST_F(DALI_Access_File_Test, A_Saved_File_Reads_Back_The_Same_Devices)
{
    for (int row = 1; row <= 64; ++row) {
        // The divisors mix the settings in a pattern of six rows: row 4 is enabled without Min_Max
        // and takes list entry 1, row 6 has both and takes entry 0.
        devices.Set_Checked(Device_Col::Enable, row, row % 2 == 0);
        devices.Set_Checked(Device_Col::Min_Max, row, row % 3 == 0);
        devices.Set_Cell(Device_Col::Recall_Level, row, Recall_Level_List()[row % 3]);
    }
    // A copy, because the same table is reset and filled again below.
    const Rule_Table saved = devices;
    const QString path = folder.File(QStringLiteral("DALI_Access.xml"));
    ASSERT_EQ(Save_DALI_Access(path, devices), QString());
    // Without this reset the comparison would pass even if the reader did nothing.
    Prepare_Device_Table(devices, texts);
    EXPECT_TRUE(Read_DALI_Access(xml, path, devices).Whole());
    for (int row = 1; row <= 64; ++row)
        for (int column = 0; column < Device_Col::Count; ++column)
            EXPECT_EQ(devices.Cell(column, row), saved.Cell(column, row)) << column << "," << row;
}

TEST_F(DALI_Access_File_Test, A_File_That_Is_Not_Xml_Or_Has_No_Root_Is_Reported_And_Leaves_The_Devices_As_Prepared)
{
    // The text breaks off in its third line, after a complete element for device 0. That value is
    // not taken over either: row 1 still shows "N".
    DALI_File_Report report = Read("<DALI_Access>\n<DALI_ID_DEVICE_0>1</DALI_ID_DEVICE_0>\n<DALI_ID_DEVICE_1>");
    ASSERT_EQ(report.Errors.size(), 1);
    EXPECT_FALSE(report.Whole());
    EXPECT_TRUE(report.Errors[0].contains(QLatin1String("DALI_Access.xml"))) << report.Errors[0].toStdString();
    EXPECT_TRUE(report.Errors[0].contains(QLatin1String("line 3"))) << report.Errors[0].toStdString();
    EXPECT_EQ(devices.Cell(Device_Col::Enable, 1), u"N"_s);

    // A comment alone is not an XML document, since the root element is missing.
    report = Read("<!--SW_VERSION = 1.201-->");
    ASSERT_EQ(report.Errors.size(), 1);
    EXPECT_TRUE(report.Errors[0].contains(QLatin1String("DALI_Access.xml")));
}

TEST_F(DALI_Access_File_Test, The_Image_Compiler_Reads_The_Saved_File_To_The_Flag_Words_It_Describes)
{
    devices.Set_Checked(Device_Col::Enable, 1, true);
    // Rows 1, 8 and 64 are devices 0, 7 and 63 in the image.
    devices.Set_Checked(Device_Col::Enable, 8, true);
    devices.Set_Cell(Device_Col::Recall_Level, 8, QStringLiteral("Recall Old Value Level for Switch"));
    devices.Set_Checked(Device_Col::Min_Max, 64, true);
    devices.Set_Cell(Device_Col::Recall_Level, 64, QStringLiteral("Recall Min-Max Level for Switch"));
    ASSERT_EQ(Save_DALI_Access(folder.File(QStringLiteral("DALI_Access.xml")), devices), QString());

    Image_Compiler compiler;
    ASSERT_EQ(compiler.Compile_Image(Image_Sources::In_Folder(folder.Path())), QString());
    const QByteArray &image = compiler.Image();
    // The words start 4 bytes after the offset, two bytes per device with the low byte first, so
    // device 7 stands at offset + 18. The casts to unsigned bytes keep a signed char from filling
    // the upper bits with ones.
    const auto word = [&](int device) {
        const qsizetype at = qsizetype(Image::Device_Flags_Offset + 4 + 2 * std::size_t(device));
        return std::uint16_t(std::uint8_t(image[at]) | std::uint8_t(image[at + 1]) << 8);
    };
    EXPECT_EQ(word(0), 0x8000);
    // Enable gives 0x8000 and the old-value recall adds 0x0010.
    EXPECT_EQ(word(7), 0x8010);
    // Device 63 is not enabled, yet its Min_Max and recall bits are still stored.
    EXPECT_EQ(word(63), 0x0004 | 0x0008);
    // The neighbours of the set devices must stay 0, which would reveal a shift by one word.
    for (int device : {1, 2, 6, 8, 62})
        EXPECT_EQ(word(device), 0) << device;
}

} // namespace
