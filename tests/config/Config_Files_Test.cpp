/*
 * Takes the configuration files through reading, checking and writing back. Most tests write bytes
 * to a temporary file and let a Config reader fill a data object and return a File_Report of what
 * it could not take in as it stands. The checks and compile stops then work on that data and
 * return Problems, and the writers turn it into bytes again. A check therefore sees whatever the
 * last read left in the fixture's members. The communication limits are the exception: they fill
 * their data directly, without a file.
 */
#include "config/DALI2_Access_File.h"
#include "config/DALI_Access_File.h"
#include "config/Modbus_Rules_File.h"
#include "config/Par_Gen_File.h"
#include "language/UI_Texts.h"

#include "Temp_Folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using Kind = File_Finding::Kind;

namespace {

// The part of a finding that a test pins down. Table, row and column are left out here and
// compared separately where they matter.
struct Expected_Finding
{
    Kind What;
    int Line;
    const char *Text_Part; // a piece of the message
};

// Gives one line per finding, as kind number, "@", line and message, so that a failed expectation
// shows the whole report and not just the entry that differs.
std::string Describe(const File_Report &report)
{
    std::string out;
    for (const File_Finding &finding : report.Findings)
        out += std::to_string(int(finding.What)) + "@" + std::to_string(finding.Line) + ": " +
               finding.Text.toStdString() + "\n";
    return out;
}

// Compares position by position, so the order of the findings counts as well as their content. The
// text needs only to contain the expected piece.
void Expect_Findings(const File_Report &report, std::initializer_list<Expected_Finding> expected)
{
    // Equal sizes keep the indexing below in range. A failed ASSERT leaves only this helper; the
    // calling test goes on with its next statement.
    ASSERT_EQ(report.Findings.size(), qsizetype(expected.size())) << Describe(report);
    qsizetype i = 0;
    for (const Expected_Finding &e : expected) {
        const File_Finding &finding = report.Findings[i++];
        EXPECT_EQ(finding.What, e.What) << Describe(report);
        EXPECT_EQ(finding.Line, e.Line) << Describe(report);
        EXPECT_TRUE(finding.Text.contains(QString::fromUtf8(e.Text_Part))) << Describe(report);
    }
}

// GoogleTest builds a new fixture for each test, so nothing carries over between tests. Within one
// test, a second call of the same helper writes the same file name again and refills the same data
// member.
class Config_Files_Test : public ::testing::Test
{
protected:
    File_Report DALI2(const QByteArray &bytes)
    {
        // The file name is more than a place to store the bytes: messages begin with it, and
        // several tests compare it.
        return Config::Read_DALI2_Access(xml, folder.Write(u"DALI2_Access.xml"_s, bytes), dali2);
    }
    File_Report DALI(const QByteArray &bytes)
    {
        return Config::Read_DALI_Access(xml, folder.Write(u"DALI_Access.xml"_s, bytes), dali);
    }
    File_Report Par_Gen(const QByteArray &bytes)
    {
        return Config::Read_Par_Gen(xml, folder.Write(u"ParGen.xml"_s, bytes), par_gen);
    }

    Temp_Folder folder;
    Xml_File xml;
    UI_Texts texts;
    Config::DALI2_Access_Data dali2;
    Config::DALI_Access_Data dali;
    Config::Par_Gen_Data par_gen;
};

TEST_F(Config_Files_Test, The_Readers_Name_What_They_Cannot_Take_In_With_Its_Line)
{
    Expect_Findings(
        DALI2("<DALI2_Access>\n<DALI2_Functions_Rules>\n<row Function=\"Toggle\" Colour=\"red\"/>\n"
              "<!-- old -->\n</DALI2_Functions_Rules>\n<DALI2_SetAccess_Rules/>\n<Extra/>\n</DALI2_Access>"),
        {{Kind::Unknown_Attribute, 3, "attribute Colour is unknown"},
         {Kind::Comment, 4, "a comment is dropped"},
         {Kind::Unknown_Element, 7, "element Extra is dropped"},
         {Kind::Reads_Otherwise, 3, "without Value the gateway takes the value 1"}});
    EXPECT_EQ(dali2.Functions.size(), 1u);
    EXPECT_EQ(dali2.Functions[0].Line, 3);

    // One bad byte gives two findings: one for the line in the file, and one for the cell with its
    // table, row and attribute. The second shows the text as the page will, with U+FFFD in place
    // of the byte FC.
    Expect_Findings(
        DALI2(
            "<DALI2_Access><DALI2_Functions_Rules/>\n<DALI2_SetAccess_Rules>\n"
            "<row Enable=\"Y\" Mnemonic=\"B\xFCro\" Function=\"0 - None\"/>\n</DALI2_SetAccess_Rules></DALI2_Access>"),
        {{Kind::Not_Utf8, 3, "line 3 are not UTF-8"},
         {Kind::Not_Utf8, 3,
          "DALI2_Access.xml, DALI2_SetAccess_Rules row 1: Mnemonic is not UTF-8 text: the page shows \"B\uFFFDro\", "
          "and saving writes what the page shows"}});

    // With a processing instruction ahead of the root, DALI_Access is not the first node. The
    // reader then takes nothing from it and reports it as dropped, which is why device 0 has no
    // Enable value below.
    Expect_Findings(
        DALI("<?pi x?>\n<DALI_Access><DALI_ID_DEVICE_0>1</DALI_ID_DEVICE_0></DALI_Access>"),
        {{Kind::Comment, 2, "the element DALI_Access after the root"}, {Kind::Root_Not_First, 1, "no device is read"}});
    EXPECT_FALSE(dali.Device[0][Config::Device_Value::Enable].Present);

    Expect_Findings(
        DALI(
            "<DALI_Access>\n<DALI_ID_DEVICE_0>1</DALI_ID_DEVICE_0>\n<DALI_ID_DEVICE_0>0</DALI_ID_DEVICE_0>\n"
            "<DALI_ID_DEVICE_07>1</DALI_ID_DEVICE_07>\n<DALI_ID_DEVICE_3_DIMMING_MODE>Start Break</DALI_ID_DEVICE_3_DIMMING_MODE>\n"
            "</DALI_Access>\n<!--SW_VERSION = 1.0-->\n<!--second-->"),
        {{Kind::Comment, 8, "a comment after the root"},
         {Kind::Unknown_Element, 3, "DALI_ID_DEVICE_0 repeats"},
         {Kind::Unknown_Element, 4, "DALI_ID_DEVICE_07 is unknown"}});
    EXPECT_EQ(dali.Device[0][Config::Device_Value::Enable].Text, "1");
    EXPECT_EQ(dali.Device[3][Config::Device_Value::Dimming_Mode].Text, "Start Break");

    // A comment before the root has the same effect here as the instruction above: the port 9 in
    // the file is not taken over.
    Expect_Findings(Par_Gen("<!--first-->\n<Par_Gen><DALI_CONSOLE_PORT>9</DALI_CONSOLE_PORT></Par_Gen>"),
                    {{Kind::Comment, 2, "element Par_Gen after"}, {Kind::Root_Not_First, 1, "default"}});
    EXPECT_FALSE(par_gen[Par_Gen::Console_Port].Present);

    QByteArray many = "<DALI2_Access><DALI2_Functions_Rules/><DALI2_SetAccess_Rules>\n";
    for (int i = 0; i < 258; ++i)
        many += "<row Enable=\"N\"/>\n";
    const File_Report beyond = DALI2(many + "</DALI2_SetAccess_Rules></DALI2_Access>");
    Expect_Findings(beyond, {{Kind::Rows_Beyond, 258, "2 rows after row 256"}});
    // The count is exactly 258 although earlier reads in this test also filled the object: a read
    // replaces the rows and does not append to them.
    EXPECT_EQ(dali2.Rules.size(), 258u); // the image reads them all
    EXPECT_FALSE(beyond.Whole());
}

// A value the page cannot show as it stands is named by its table, row and column; a document
// type declaration, which saving drops, is named with its line.
TEST_F(Config_Files_Test, Values_That_Are_Not_Utf8_And_A_Document_Type_Are_Named)
{
    Expect_Findings(Par_Gen("<!DOCTYPE Par_Gen>\n<Par_Gen>\n<DALI_TIMEOUT>\xE9</DALI_TIMEOUT>"
                            "<DALI_CONSOLE_PORT>\xEF\xBB\xBF"
                            "5</DALI_CONSOLE_PORT></Par_Gen>"),
                    {{Kind::Not_Utf8, 3, "line 3 are not UTF-8"},
                     {Kind::Comment, 1, "ParGen.xml: the document type declaration is dropped on saving"},
                     {Kind::Not_Utf8, 0, "ParGen.xml: DALI_TIMEOUT is not UTF-8 text: the page shows \"\uFFFD\""},
                     {Kind::Reads_Otherwise, 0,
                      "\"\uFEFF"
                      "5\" is not a number"}});
    // The cell holds the bytes of the file, U+FEFF included, not the text as the page shows it.
    EXPECT_EQ(par_gen[Par_Gen::Console_Port].Text, "\xEF\xBB\xBF"
                                                   "5");

    const File_Report devices = DALI("<DALI_Access>\n<DALI_ID_DEVICE_1>1</DALI_ID_DEVICE_1>\n"
                                     "<DALI_ID_DEVICE_1_RECALL_LEVEL>Recall \xFF</DALI_ID_DEVICE_1_RECALL_LEVEL>"
                                     "</DALI_Access>");
    ASSERT_TRUE(devices.Has(Kind::Not_Utf8)) << Describe(devices);
    const File_Finding &cell = devices.Findings[1];
    EXPECT_EQ(cell.What, Kind::Not_Utf8) << Describe(devices);
    EXPECT_EQ(cell.Row, 2);
    EXPECT_EQ(cell.Column, u"DALI_ID_DEVICE_1_RECALL_LEVEL"_s);
    EXPECT_EQ(cell.Line, 2);

    Config::Modbus_Rules_Data modbus;
    const File_Report rules = Config::Read_Modbus_Rules(
        folder.Write(u"ModbusTCPM_SetAccess.xml"_s,
                     "<!DOCTYPE x>\n<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read/><Modbus_Write>\n"
                     "<row Enable=\"Y\"/><row Enable=\"Y\xC3\" Mnemonic=\"\xF0\x9D\x84\"/>"
                     "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>"),
        modbus);
    QStringList named;
    for (const File_Finding &finding : rules.Findings)
        if (finding.What == Kind::Not_Utf8 || finding.What == Kind::Comment)
            named << QStringLiteral("%1 %2 %3 %4")
                         .arg(finding.Line)
                         .arg(finding.Table)
                         .arg(finding.Row)
                         .arg(finding.Column);
    EXPECT_EQ(named,
              (QStringList{u"3  0 "_s, u"3 Modbus_Write 2 Enable"_s, u"3 Modbus_Write 2 Mnemonic"_s, u"1  0 "_s}))
        << Describe(rules);
}

TEST_F(Config_Files_Test, Texts_That_Mean_Other_Than_They_Look_Are_Named_By_Row)
{
    // Each row holds one or more texts that look right but are read in another way: a missing
    // Enable, blanks around Y, lower case in "sensor" and "set out", a blank before Dimmer, a
    // function number without its name.
    const File_Report report =
        DALI2("<DALI2_Access><DALI2_Functions_Rules>"
              "<row Function=\"set out\" Condition=\"No Condition\" Value=\"0\" Channel=\"dali channel 5\"/>"
              "<row Function=\"Toggle\" Condition=\"No Condition\"/>"
              "</DALI2_Functions_Rules><DALI2_SetAccess_Rules>"
              "<row DeviceSensor=\"Device\"/>"
              "<row Enable=\" Y \"/>"
              "<row Enable=\"Y\" DeviceSensor=\"sensor\" Type=\" Dimmer\" Function=\"1\"/>"
              "</DALI2_SetAccess_Rules></DALI2_Access>");
    EXPECT_TRUE(report.Whole()); // nothing is lost: OK writes every text back as it stands
    QStringList notes;
    for (const File_Finding &finding : report.Findings) {
        EXPECT_EQ(finding.What, Kind::Reads_Otherwise);
        notes << QStringLiteral("%1 %2 %3").arg(finding.Table).arg(finding.Row).arg(finding.Column);
    }
    // The set access rules come before the functions, although the functions stand first in the
    // file.
    EXPECT_EQ(notes, (QStringList{u"DALI2_SetAccess_Rules 1 Enable"_s, u"DALI2_SetAccess_Rules 2 Enable"_s,
                                  u"DALI2_SetAccess_Rules 3 DeviceSensor"_s, u"DALI2_SetAccess_Rules 3 Type"_s,
                                  u"DALI2_SetAccess_Rules 3 Function"_s, u"DALI2_Functions_Rules 1 Function"_s,
                                  u"DALI2_Functions_Rules 1 Channel"_s, u"DALI2_Functions_Rules 2 Value"_s}));

    // IP1 is "10" with a blank behind it and so is read as the default 192, not as 10. Its finding
    // comes before the one for DALI_SWITCH_OFF, although the file has them the other way round.
    const File_Report flags =
        Par_Gen("<Par_Gen><DALI_SWITCH_OFF>Y</DALI_SWITCH_OFF><Modbus_TCP_Master_IP1>10 "
                "</Modbus_TCP_Master_IP1><Modbus_TCP_Master_GAT1>x</Modbus_TCP_Master_GAT1></Par_Gen>");
    ASSERT_EQ(flags.Findings.size(), 2) << Describe(flags); // the gateway bytes count only with the gateway on
    EXPECT_TRUE(flags.Findings[0].Text.contains(u"the gateway takes the default 192"_s));
    EXPECT_TRUE(flags.Findings[1].Text.contains(u"\"Y\" is not \"1\""_s));
}

// A rule row as the page writes it, with attributes replaced or added.
QByteArray Rule(const QByteArray &changes = {})
{
    // Tests change this row by replacing exact pieces of it, such as "NumBytes=\"1\" " with its
    // trailing blank. A replace that finds nothing changes nothing and reports nothing, so a new
    // spelling, order or spacing here has to be followed in those calls.
    return "<row Enable=\"Y\" DeviceSensor=\"Device\" Type=\"Dimmer\" ChannelNumber=\"1\" Instance=\"0\" Command=\"0\" "
           "TimeSend=\"1000\" TimeOut=\"5000\" Function=\"1 - x\" Position=\"0\" NumBytes=\"1\" Mnemonic=\"\" " +
           changes + "/>";
}

TEST_F(Config_Files_Test, The_Checks_Accept_Only_What_The_Image_Reads_As_Shown)
{
    struct Case
    {
        const char *Name;
        QByteArray Function_Row;
        QByteArray Rule_Row;
        // The number of the message in UI_Texts rather than its wording, so this table does not
        // depend on the text itself.
        int Text_Number; // 0: passes
        int Row;
    };
    // A function row that passes in every column. Cases copy it before calling replace, which
    // changes a QByteArray in place.
    const QByteArray good = "<row Function=\"Set Out\" Condition=\"When Equal to Value\" Value=\"Short Press\" "
                            "Channel=\"DALI Group 1\" Val=\"254\" Next_Function=\"0\"/>";
    // A failing case starts from rows that pass and spoils one thing. Lower-case "sensor" is taken
    // as a device, so Push Button, a sensor type, is refused there with 2529. A bare "1" is
    // refused, but a bare "0" passes. NumBytes is tried on sensor rules only. Next_Function "2" is
    // too high because the table then has a single function, which allows 0 and 1.
    const Case cases[] = {
        {"as the page writes it", good, Rule(), 0, 0},
        {"an empty Channel and Val", "<row Function=\"Toggle\" Condition=\"No Condition\" Value=\"1,5\"/>", Rule(), 0,
         0},
        {"a disabled rule is not checked", good, Rule("DeviceSensor=\"x\"").replace("Enable=\"Y\"", "Enable=\"N\""), 0,
         0},
        {"Type with a blank", good, Rule().replace("\"Dimmer\"", "\" Dimmer\""), 2529, 1},
        {"Type in lower case", good, Rule().replace("\"Dimmer\"", "\"dimmer\""), 2529, 1},
        {"Dev/Sen sensor in lower case is a device", good,
         Rule().replace("\"Device\"", "\"sensor\"").replace("\"Dimmer\"", "\"Push Button\""), 2529, 1},
        {"a sensor type of a sensor", good,
         Rule().replace("\"Device\"", "\"Sensor\"").replace("\"Dimmer\"", "\"Push Button\""), 0, 0},
        {"a bare function number", good, Rule().replace("\"1 - x\"", "\"1\""), 2553, 1},
        {"a bare 0", good, Rule().replace("\"1 - x\"", "\"0\""), 0, 0},
        {"no Function", good, Rule().replace("Function=\"1 - x\" ", ""), 906, 1},
        {"a sensor without NumBytes", good,
         Rule()
             .replace("\"Device\"", "\"Sensor\"")
             .replace("\"Dimmer\"", "\"Push Button\"")
             .replace("NumBytes=\"1\" ", ""),
         907, 1},
        {"a sensor with NumBytes 3", good,
         Rule()
             .replace("\"Device\"", "\"Sensor\"")
             .replace("\"Dimmer\"", "\"Push Button\"")
             .replace("NumBytes=\"1\"", "NumBytes=\"3\""),
         907, 1},
        {"a condition with a blank", QByteArray(good).replace("\"When Equal to Value\"", "\"When Equal to Value \""),
         Rule(), 2564, 1},
        {"a value with a blank", QByteArray(good).replace("\"Short Press\"", "\" Short Press\""), Rule(), 2551, 1},
        {"a condition not in the list", "<row Function=\"Toggle\" Condition=\"no condition\" Value=\"2\"/>", Rule(),
         908, 1},
        {"a function not in the list", QByteArray(good).replace("\"Set Out\"", "\"Set out\""), Rule(), 909, 1},
        {"a channel not in the list", QByteArray(good).replace("\"DALI Group 1\"", "\"DALI Group 17\""), Rule(), 910,
         1},
        {"a brightness over 255", QByteArray(good).replace("\"254\"", "\"300\""), Rule(), 911, 1},
        {"a next function beyond the table", QByteArray(good).replace("Next_Function=\"0\"", "Next_Function=\"2\""),
         Rule(), 2552, 1},
        {"position 1441", good, Rule().replace("Position=\"0\"", "Position=\"1441\""), 2535, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        DALI2("<DALI2_Access><DALI2_Functions_Rules>" + c.Function_Row +
              "</DALI2_Functions_Rules><DALI2_SetAccess_Rules>" + c.Rule_Row +
              "</DALI2_SetAccess_Rules></DALI2_Access>");
        const Config::Problems problems = Config::Check_DALI2_Access(dali2, texts, '.');
        if (c.Text_Number == 0) {
            // The streamed part is evaluated only when the expectation fails, and then the list
            // has an entry for front() to return.
            EXPECT_TRUE(problems.isEmpty()) << problems.front().Message.toStdString();
            continue;
        }
        ASSERT_FALSE(problems.isEmpty());
        // Only the first problem is compared, so a case also depends on no earlier check objecting
        // to its rows.
        EXPECT_EQ(problems.front().Text_Number, c.Text_Number) << problems.front().Message.toStdString();
        EXPECT_EQ(problems.front().Row, c.Row);
        EXPECT_TRUE(problems.front().Message.contains(u"Row 1"_s)) << problems.front().Message.toStdString();
    }
}

TEST_F(Config_Files_Test, The_Compile_Stops_Come_In_The_Compilers_Order)
{
    // Row 1 has nothing but Enable="N" and adds no stop, yet it counts in the numbering: the
    // faulty rows are 2 and 3. NumBytes is asked for because row 3 is a sensor rule.
    const File_Report report = DALI2("<DALI2_Access><DALI2_Functions_Rules/><DALI2_SetAccess_Rules>"
                                     "<row Enable=\"N\"/>" +
                                     Rule("").replace("Function=\"1 - x\" ", "") +
                                     Rule().replace("\"Device\"", "\"Sensor\"").replace("NumBytes=\"1\" ", "") +
                                     "</DALI2_SetAccess_Rules></DALI2_Access>");
    const Config::Problems stops = Config::DALI2_Compile_Stops(dali2, report);
    ASSERT_EQ(stops.size(), 2);
    EXPECT_EQ(stops[0].Message, u"DALI2_Access.xml: DALI2_SetAccess_Rules row 2: attribute Function is missing"_s);
    EXPECT_EQ(
        stops[1].Message,
        u"DALI2_Access.xml: DALI2_SetAccess_Rules row 3: attribute NumBytes is missing (a sensor rule needs it)"_s);

    // A single stop is expected, for the missing section, and the comment in front of the root
    // appears only as an explanation in its message.
    const File_Report missing = DALI2("<!--x--><DALI2_Access><DALI2_Functions_Rules/></DALI2_Access>");
    const Config::Problems section = Config::DALI2_Compile_Stops(dali2, missing);
    ASSERT_EQ(section.size(), 1);
    EXPECT_EQ(section[0].Message, u"DALI2_Access.xml: element DALI2_SetAccess_Rules is missing (the document's first "
                                  "node is a comment, not its root element)"_s);
}

TEST_F(Config_Files_Test, The_Writers_Keep_Every_Text_And_Every_Missing_Attribute)
{
    const QByteArray file =
        "<DALI2_Access><DALI2_Functions_Rules><row Function=\"Toggle\" Value=\" 2\"/></DALI2_Functions_Rules>"
        "<DALI2_SetAccess_Rules><row Enable=\"y\" Event=\"Short Press\" Function=\"1\"/></DALI2_SetAccess_Rules>"
        "</DALI2_Access><!--SW_VERSION = 1.201-->";
    ASSERT_TRUE(DALI2(file).Whole());
    // The round trip is compared byte for byte. The blank in " 2", the lower-case "y" and the bare
    // "1" must come back unchanged, and attributes that were missing must not appear with a
    // default.
    EXPECT_EQ(Config::DALI2_Access_Bytes(dali2), file);

    DALI("<DALI_Access><DALI_ID_DEVICE_1_DIMMING_MODE>Start Break</DALI_ID_DEVICE_1_DIMMING_MODE>"
         "<DALI_ID_DEVICE_1>Y</DALI_ID_DEVICE_1></DALI_Access>");
    const QByteArray written = Config::DALI_Access_Bytes(dali);
    // The writer has an order of its own: the device's own element comes before its dimming mode,
    // although the file had them reversed. A missing MIN_MAN_VALUE is filled in as 0.
    EXPECT_TRUE(written.contains("<DALI_ID_DEVICE_1>Y</DALI_ID_DEVICE_1><DALI_ID_DEVICE_1_DIMMING_MODE>Start Break"
                                 "</DALI_ID_DEVICE_1_DIMMING_MODE><DALI_ID_DEVICE_1_MIN_MAN_VALUE>0"));
    // The count is 2 because the opening and the closing tag both end in this text. A dimming mode
    // is thus written only where one was read, unlike the minimum value.
    EXPECT_EQ(written.count("_DIMMING_MODE>"), 2); // only device 1 has one

    Par_Gen("<Par_Gen><DALI_SWITCH_OFF>Y</DALI_SWITCH_OFF></Par_Gen>");
    const QByteArray par_gen_bytes = Config::Par_Gen_Bytes(par_gen);
    // Only DALI_SWITCH_OFF was in the file; the address byte is written with its default 192, and
    // the version comment is added although the input had none.
    EXPECT_TRUE(par_gen_bytes.startsWith("<Par_Gen><Modbus_TCP_Master_IP1>192</Modbus_TCP_Master_IP1>"));
    EXPECT_TRUE(par_gen_bytes.contains("<DALI_SWITCH_OFF>Y</DALI_SWITCH_OFF>"));
    EXPECT_TRUE(par_gen_bytes.endsWith("</Par_Gen><!--SW_VERSION = 1.201-->"));
}

} // namespace

// Every range of the communication page at its limits and one past them, each refused with the
// message of its field. A field that waits on a check box is tried with the box on; with the box
// off, anything passes.
TEST(Communication_Checks, Every_Limit_Passes_And_The_First_Value_Past_It_Fails_With_Its_Message)
{
    using namespace Par_Gen;
    struct Range
    {
        Field field;
        qint64 low;
        qint64 high;
    };
    const std::string ip = "Error Modbus TCP Master!! IP Address ";
    const std::string mask = "Error Modbus TCP Master!! SUBNET Mask ";
    const std::string gateway = "Error Modbus TCP Master!! GATEWAY IP ";
    const std::string bytes = " must be between 0 and 255";
    std::vector<std::pair<Range, std::string>> ranges;
    // Field(IP1 + i) relies on the four enumerators of each group following one another without a
    // gap, in the order of the numbers in the messages.
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        ranges.push_back({{Field(IP1 + i), 0, 255}, ip + n + bytes});
        ranges.push_back({{Field(SM1 + i), 0, 255}, mask + n + bytes});
        ranges.push_back({{Field(GAT1 + i), 0, 255}, gateway + n + bytes});
    }
    ranges.push_back({{TimeOut, 0, 100000}, "Error Modbus TCP Master!! TimeOut must be between 0 and 100000ms"});
    ranges.push_back({{Cyclic, 0, 10000}, "Error Modbus TCP Master!! Cyclic Delay must be between 0 and 10000ms"});
    const std::string console = "Error DALI!! DALI Console Port must be between 0 and 65535 and different from 10000";
    ranges.push_back({{Console_Port, 0, 65535}, console});
    ranges.push_back({{DALI_TimeOut, 0, 3600000}, "Error DALI!! TimeOut must be between 0 and 3600000 ms"});

    const UI_Texts texts;
    // Sets one field and both check boxes and leaves the other cells as a new data object has
    // them, so an empty answer also shows that unset fields raise no problem. The boxes are
    // written last and would overwrite the field if it were one of them.
    const auto check = [&](Field field, const std::string &text, bool boxes_on) {
        Config::Par_Gen_Data data;
        data[field] = Config::Text_Cell(text);
        data[EN_GAT] = Config::Text_Cell(boxes_on ? "1" : "0");
        data[Switch_Off] = Config::Text_Cell(boxes_on ? "1" : "0");
        const Config::Problems problems = Config::Check_Par_Gen(data, texts);
        return problems.isEmpty() ? std::string() : problems.front().Message.toStdString();
    };
    for (const auto &[range, message] : ranges) {
        const std::string name = Element_Names[range.field];
        for (const qint64 passes : {range.low, range.high})
            EXPECT_EQ(check(range.field, std::to_string(passes), true), "") << name << " " << passes;
        // Every range starts at 0, so the lower try is -1; for an address byte the upper one is
        // 256.
        for (const qint64 fails : {range.low - 1, range.high + 1})
            EXPECT_EQ(check(range.field, std::to_string(fails), true), message) << name << " " << fails;
        EXPECT_EQ(check(range.field, "", true), message) << name << " empty";
        // The four gateway bytes wait on EN_GAT and the DALI timeout on Switch_Off. The other
        // fields must be refused even with both boxes off.
        const bool waits_on_a_box = (range.field >= GAT1 && range.field <= GAT4) || range.field == DALI_TimeOut;
        EXPECT_EQ(check(range.field, std::to_string(range.high + 1), false), waits_on_a_box ? "" : message)
            << name << " with its box off";
    }
    // The console port of the DALI console itself is refused, its neighbours are not.
    EXPECT_EQ(check(Console_Port, "10000", true), console);
    // 0x2710 is 10000 in hexadecimal, so the comparison has to be made on the number and not on
    // the text.
    EXPECT_EQ(check(Console_Port, "0x2710", true), console);
    EXPECT_EQ(check(Console_Port, "9999", true), "");
    EXPECT_EQ(check(Console_Port, "10001", true), "");
}

// Every range of the set access rules and the function chain at its limits and one past them,
// each with its message; the table holds two functions.
TEST_F(Config_Files_Test, Every_DALI2_Limit_Passes_And_The_First_Value_Past_It_Fails_With_Its_Message)
{
    struct Limit
    {
        const char *attribute;
        qint64 low;
        qint64 high;
        const char *message;
    };
    // The limit of Function is no constant: it is 2 because the table below has two rows, and it
    // also stands in the message.
    const Limit rule_limits[] = {
        {"ChannelNumber", 0, 63, "Set Access - Error Row 1!! Channel Number Must be Between 0 and 63"},
        {"Instance", 0, 31, "Set Access - Error Row 1!! Instance Must be Between 0 and 31"},
        {"Command", 0, 255, "Set Access - Error Row 1!! Command Must be Between 0 and 255"},
        {"TimeSend", 0, 100000000, "Set Access - Error Row 1!! Time Send Must be Between 0 and 100000000 milliseconds"},
        {"TimeOut", 0, 100000000, "Set Access - Error Row 1!! TimeOut Must be Between 0 and 100000000 milliseconds"},
        {"Position", 0, 1440, "Set Access - Error Row 1!! Position Must be Between 0 and 1440"},
        {"Function", 0, 2, "Set Access - Error Row 1!! Function Must be between 0 and 2"},
    };
    const QByteArray functions =
        "<row Function=\"Toggle\" Condition=\"No Condition\" Value=\"1\" Next_Function=\"0\"/>"
        "<row Function=\"Toggle\" Condition=\"No Condition\" Value=\"1\" Next_Function=\"0\"/>";
    // Goes the whole way through a file and the reader, and so replaces dali2 on every call. An
    // empty result means that no check objected.
    const auto first_failure = [&](const QByteArray &function_rows, const QByteArray &rule_row) {
        DALI2("<DALI2_Access><DALI2_Functions_Rules>" + function_rows +
              "</DALI2_Functions_Rules><DALI2_SetAccess_Rules>" + rule_row + "</DALI2_SetAccess_Rules></DALI2_Access>");
        const Config::Problems problems = Config::Check_DALI2_Access(dali2, texts, '.');
        return problems.isEmpty() ? std::string() : problems.front().Message.toStdString();
    };
    // Gives the standard rule with the value of one attribute exchanged. The attribute must occur
    // in Rule(), since the search result is used without a test.
    const auto with = [](const char *attribute, qint64 value) {
        const QByteArray name(attribute);
        QByteArray text = QByteArray::number(value);
        // A bare number above 0 would be refused for its form, with another message, before its
        // range showed. 0 and -1 stay bare.
        if (name == "Function" && value > 0)
            text += " - x"; // an entry of the list: its number, a blank, its name
        QByteArray row = Rule();
        // Moves past the blank, the name, the equals sign and the opening quote: for Position that
        // is 8 + 3 = 11 characters from the blank. The blank in the search makes the match start
        // at a whole attribute name. What is replaced runs up to the closing quote.
        const qsizetype at = row.indexOf(QByteArray(" " + name + "=\"")) + name.size() + 3;
        return row.replace(at, row.indexOf('"', at) - at, text);
    };
    for (const Limit &limit : rule_limits) {
        SCOPED_TRACE(limit.attribute);
        for (const qint64 passes : {limit.low, limit.high})
            EXPECT_EQ(first_failure(functions, with(limit.attribute, passes)), "") << passes;
        for (const qint64 fails : {limit.low - 1, limit.high + 1})
            EXPECT_EQ(first_failure(functions, with(limit.attribute, fails)), limit.message) << fails;
    }

    // Next_Function: 0 to the number of functions.
    const auto chain = [&](const char *next) {
        return first_failure("<row Function=\"Toggle\" Condition=\"No Condition\" Value=\"1\" Next_Function=\"" +
                                 QByteArray(next) + "\"/>" + functions,
                             Rule());
    };
    EXPECT_EQ(chain("0"), "");
    EXPECT_EQ(chain("3"), "");
    EXPECT_EQ(chain("4"), "Functions - Error Row 1!! Next Function must be between 0 and 3");
    EXPECT_EQ(chain("-1"), "Functions - Error Row 1!! Next Function must be between 0 and 3");
}

// Short addresses end at 63: an element of device 64 is no device's, the one of 63 is.
TEST_F(Config_Files_Test, Elements_Past_The_64_Devices_Belong_To_None)
{
    // Device numbers start at 0, so 63 is the last of the 64. Both kinds of element name are
    // tried, the bare device element and one with a value name behind the number.
    Expect_Findings(DALI("<DALI_Access>\n<DALI_ID_DEVICE_63>1</DALI_ID_DEVICE_63>\n"
                         "<DALI_ID_DEVICE_64>1</DALI_ID_DEVICE_64>\n"
                         "<DALI_ID_DEVICE_64_MIN_MAN_VALUE>1</DALI_ID_DEVICE_64_MIN_MAN_VALUE>\n</DALI_Access>"),
                    {{Kind::Unknown_Element, 3, "DALI_ID_DEVICE_64 is unknown"},
                     {Kind::Unknown_Element, 4, "DALI_ID_DEVICE_64_MIN_MAN_VALUE is unknown"}});
    EXPECT_EQ(dali.Device[63][Config::Device_Value::Enable].Text, "1");
    // No other device may pick up the value meant for 64. Reading only one digit of the number,
    // for example, would have given it to device 6.
    for (std::size_t n = 0; n < 63; ++n)
        EXPECT_FALSE(dali.Device[n][Config::Device_Value::Min_Man_Value].Present) << n;
}
