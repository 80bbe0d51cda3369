/*
 * Builds pairs of one-row configuration files that differ in a single entry and looks for that
 * entry's text in the difference between their images. A row goes through DALI2_File or
 * Modbus_File to bytes, through Image_Of to an image, and through Diff_Lines to the text that
 * Expect_Named searches. Each image comes from its own temporary folder and its own compiler, so
 * the cases share no state and can run in any order.
 */
#include "image/Image_Diff.h"

#include "config/DALI2_Access_Vocabulary.h"
#include "config/Modbus_Rules_Vocabulary.h"
#include "image/Image_Compiler.h"
#include "language/UI_Texts.h"

#include "Temp_Folder.h"

#include <gtest/gtest.h>

#include <string_view>

// Every list entry a page offers, compiled into an image and compared with an image of another
// entry, is named in the diff with the page's own text: the text goes to its code through the
// compiler and comes back through the diff, so a list the diff kept apart from the pages' would
// show here. The cases are built from the lists themselves.
namespace {

namespace DALI2 = Config::DALI2;
namespace MV = Config::Modbus_Vocabulary;

// The length is passed along because a string_view need not end in a zero byte.
QByteArray Text(std::string_view text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

// The defaults form a row that compiles without a stop. A test changes the one field it is about
// in both files and leaves the others equal, so the difference found belongs to that field.
struct DALI2_Row
{
    QByteArray Device_Sensor = "Sensor";
    QByteArray Type = "Light Sensor";
    // Left empty, the attribute is not written at all, which is not the same as writing an empty
    // Event.
    QByteArray Event;
    QByteArray Function = "Set Out";
    QByteArray Condition = "No Condition";
    QByteArray Value = "0";
    QByteArray Channel = "DALI Group 1";
};

// The rule's Function "1 - f" points at the one function row, which is function 1. Texts are
// inserted without XML escaping, so a field must hold no quote, ampersand or less-than sign.
QByteArray DALI2_File(const DALI2_Row &r)
{
    QByteArray event = r.Event.isEmpty() ? QByteArray() : " Event=\"" + r.Event + '"';
    return "<DALI2_Access><DALI2_Functions_Rules><row Function=\"" + r.Function + "\" Condition=\"" + r.Condition +
           "\" Value=\"" + r.Value + "\" Channel=\"" + r.Channel +
           "\" Val=\"254\" Next_Function=\"0\" Mnemonic=\"f\"/></DALI2_Functions_Rules><DALI2_SetAccess_Rules>"
           "<row Enable=\"Y\" DeviceSensor=\"" +
           r.Device_Sensor + "\" Type=\"" + r.Type + "\" ChannelNumber=\"4\" Instance=\"0\"" + event +
           " Command=\"0\" TimeSend=\"1000\" TimeOut=\"5000\" Function=\"1 - f\" Position=\"10\" NumBytes=\"1\" "
           "Mnemonic=\"\"/></DALI2_SetAccess_Rules></DALI2_Access>";
}

// Both section elements are written even though one stays empty, because the compiler stops when
// Modbus_Read or Modbus_Write is absent.
QByteArray Modbus_File(const char *section, const QByteArray &type, const QByteArray &npoint)
{
    const QByteArray row = "<row Enable=\"Y\" IP_Address=\"127.0.0.1\" Port=\"502\" Slave_ID=\"1\" Type=\"" + type +
                           "\" Address=\"0\" NPoint=\"" + npoint +
                           "\" PollTime=\"100\" MaxError=\"3\" Position=\"0\" Bit=\"0\" Swap=\"N\" Mnemonic=\"\"/>";
    // The view makes this a comparison of characters; comparing two char pointers would compare
    // addresses.
    const bool read = std::string_view(section) == MV::Read_Section;
    return "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + (read ? row : QByteArray()) +
           "</Modbus_Read><Modbus_Write>" + (read ? QByteArray() : row) +
           "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>";
}

// The folder holds just the one file; the compiler takes defaults for the rest. A stop is recorded
// together with the file's bytes but does not end the test, so the later comparison then runs on
// an empty image.
QByteArray Image_Of(const QString &file_name, const QByteArray &bytes)
{
    Temp_Folder folder;
    folder.Write(file_name, bytes);
    Image_Compiler compiler;
    const QString stop = compiler.Compile_Image(Image_Sources::In_Folder(folder.Path()));
    EXPECT_EQ(stop, QString()) << bytes.toStdString();
    return compiler.Image();
}

// The diff's lines from the image of before to the image of after.
QString Diff_Lines(const QString &file_name, const QByteArray &before, const QByteArray &after)
{
    QString error;
    const Image_Diff::Differences found =
        Image_Diff::Compare_Images(Image_Of(file_name, before), Image_Of(file_name, after), UI_Texts(), error);
    EXPECT_EQ(error, QString());
    return Image_Diff::Lines(found);
}

const QString DALI2_Name = QStringLiteral("DALI2_Access.xml");
const QString Modbus_Name = QStringLiteral("ModbusTCPM_SetAccess.xml");

// The line names the entry as the text after the arrow.
void Expect_Named(const QString &lines, std::string_view text)
{
    // The arrow ties the match to the new side of the line. The bare text could also be found
    // where it stands as the old entry of a pair.
    const QString shown = QStringLiteral("\u2192 ") + QString::fromLatin1(Text(text));
    EXPECT_TRUE(lines.contains(shown)) << "missing \"" << shown.toStdString() << "\" in:\n" << lines.toStdString();
}

// Each entry is the new one once, with its successor in the list as the old one. The modulo wraps
// the last entry to the first: three types give the pairs 1 to 0, 2 to 1 and 0 to 2. A list needs
// two entries at least, or before and after would be equal.
TEST(Diff_Names, Every_Device_And_Sensor_Type)
{
    for (const bool sensor : {false, true}) {
        // The explicit span gives both branches of the conditional one common type, whatever the
        // lengths of the two lists.
        const std::span<const std::string_view> types =
            sensor ? std::span<const std::string_view>(DALI2::Sensor_Types) : DALI2::Device_Types;
        for (std::size_t i = 0; i < types.size(); ++i) {
            DALI2_Row before;
            before.Device_Sensor = Text(sensor ? DALI2::Sensor_Text : DALI2::Device_Text);
            before.Type = Text(types[(i + 1) % types.size()]);
            DALI2_Row after = before;
            after.Type = Text(types[i]);
            Expect_Named(Diff_Lines(DALI2_Name, DALI2_File(before), DALI2_File(after)), types[i]);
        }
    }
}

TEST(Diff_Names, Every_Function_Condition_And_Target)
{
    const std::size_t functions = std::size(DALI2::Functions);
    for (std::size_t i = 0; i < functions; ++i) {
        DALI2_Row before;
        before.Function = Text(DALI2::Functions[(i + 1) % functions].Text);
        DALI2_Row after;
        after.Function = Text(DALI2::Functions[i].Text);
        Expect_Named(Diff_Lines(DALI2_Name, DALI2_File(before), DALI2_File(after)), DALI2::Functions[i].Text);
    }
    const std::size_t conditions = std::size(DALI2::Conditions);
    for (std::size_t i = 0; i < conditions; ++i) {
        DALI2_Row before;
        before.Condition = Text(DALI2::Conditions[(i + 1) % conditions].Text);
        DALI2_Row after;
        after.Condition = Text(DALI2::Conditions[i].Text);
        Expect_Named(Diff_Lines(DALI2_Name, DALI2_File(before), DALI2_File(after)), DALI2::Conditions[i].Text);
    }
    // These codes lie at the edges of the target ranges: the first and last channel, the first and
    // last group, and the last target, whose old entry wraps around to code 0.
    for (const int code : {0, DALI2::Channel_Count - 1, DALI2::Channel_Count,
                           DALI2::Channel_Count + DALI2::Group_Count - 1, DALI2::Target_Count - 1}) {
        const std::string target = DALI2::Target_Text(code);
        DALI2_Row before;
        before.Channel = QByteArray::fromStdString(DALI2::Target_Text((code + 1) % DALI2::Target_Count));
        DALI2_Row after;
        after.Channel = QByteArray::fromStdString(target);
        Expect_Named(Diff_Lines(DALI2_Name, DALI2_File(before), DALI2_File(after)), target);
    }
}

// A function's value is named with the event the page offers for it under the condition the
// event requires.
TEST(Diff_Names, Every_Event_Of_A_Function)
{
    // The old value is a plain number, 100 above the event's, so an event of value 6 is compared
    // with 106. The condition is equal in both files, so the value alone differs, and the line
    // must show the number with the text in brackets, as "6 (text)".
    for (const DALI2::Event_Entry &event : DALI2::Events) {
        SCOPED_TRACE(std::string(event.Text));
        DALI2_Row after;
        after.Condition = Text(DALI2::Required_Condition(event.Group));
        after.Value = Text(event.Text);
        DALI2_Row before = after;
        before.Value = QByteArray::number(event.Value + 100);
        const QString lines = Diff_Lines(DALI2_Name, DALI2_File(before), DALI2_File(after));
        const QString shown = QStringLiteral("%1 (%2)").arg(event.Value).arg(QString::fromLatin1(Text(event.Text)));
        EXPECT_TRUE(lines.contains(shown)) << lines.toStdString();
    }
}

// One point and two points are both needed: a write rule for one coil or one register compiles to
// another function code than a rule for several (5 and 15, 6 and 16). The diff must lead both
// codes back to the same type text.
TEST(Diff_Names, Every_Modbus_Type_For_One_Point_And_More)
{
    for (const Config::Modbus_Table table : {Config::Modbus_Table::Read, Config::Modbus_Table::Write}) {
        const std::span<const MV::Type_Entry> types = MV::Types(table);
        const char *section = MV::Section_Name(table);
        for (std::size_t i = 0; i < types.size(); ++i) {
            for (const QByteArray &npoint : {QByteArray("1"), QByteArray("2")}) {
                SCOPED_TRACE(std::string(types[i].Text) + ", NPoint " + npoint.toStdString());
                const QString lines =
                    Diff_Lines(Modbus_Name, Modbus_File(section, types[(i + 1) % types.size()].Text, npoint),
                               Modbus_File(section, types[i].Text, npoint));
                Expect_Named(lines, types[i].Text);
            }
        }
    }
}

} // namespace
