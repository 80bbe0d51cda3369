// The two readers of many rows tell the loader themselves whether an attribute repeats. Whatever
// the place of the repeat, in a row or anywhere else, the file must be refused exactly as the
// loader refuses it on its own: failed, with the loader's message naming the first element.
#include "common/Xml_File.h"
#include "config/DALI2_Access_File.h"
#include "config/Modbus_Rules_File.h"

#include "Temp_Folder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One document and whether an attribute repeats within one of its elements. What is printed with a
// failure to tell which case it was.
struct Case
{
    const char *What;
    const char *Document;
    bool Repeats;
};

// What the loader alone says of the bytes: empty when it reads them.
QString Loader_Says(const QString &path)
{
    // A loader object of its own keeps the answer independent of the reader under test. Outcomes
    // other than Failed also give an empty text, so the file must exist at the path before this is
    // called.
    Xml_File xml;
    return xml.Load(path) == Xml_Outcome::Failed ? xml.Error() : QString();
}

// Takes the loader's own answer as the standard and compares the reader's report with it. A fatal
// check in here leaves this function alone, so the calling test goes on with its next case.
void Expect_Refused_As_The_Loader_Refuses(const Case &c, const File_Report &report, const QString &path,
                                          const char *reading)
{
    const QString loader = Loader_Says(path);
    // Checks the table of cases first: the loader itself must refuse just the documents marked as
    // repeating. A wrong mark shows up here and not as a fault of the reader.
    ASSERT_EQ(!loader.isEmpty(), c.Repeats) << c.What << ": " << loader.toStdString();
    if (!c.Repeats) {
        EXPECT_EQ(report.Outcome, Xml_Outcome::Loaded) << c.What << " " << reading;
        return;
    }
    EXPECT_EQ(report.Outcome, Xml_Outcome::Failed) << c.What << " " << reading;
    // The refusal must be the single finding, with nothing left over from rows read before the
    // repeat was met. It also guards the index 0 used below.
    ASSERT_EQ(report.Findings.size(), 1) << c.What << " " << reading;
    EXPECT_EQ(report.Findings[0].What, File_Finding::Kind::Not_Read) << c.What;
    EXPECT_EQ(report.Findings[0].Text, loader) << c.What << " " << reading;
}

} // namespace

TEST(Repeated_Attributes, The_Modbus_Reader_Refuses_Every_Repeat_As_The_Loader_Does)
{
    // Equal values still count as a repeat, and the two attributes need not be neighbours, as X
    // around Enable shows. The same name on two rows is no repeat, because names have to differ
    // within one element alone. Where a document holds two repeats, the comparison with the
    // loader's text checks that the first one is named, here the row and not the later z.
    const Case cases[] = {
        {"a known attribute of a row",
         "<R><Modbus_Read><row Enable=\"Y\" Port=\"1\" Port=\"2\"/></Modbus_Read><Modbus_Write/></R>", true},
        {"an unknown attribute of a row",
         "<R><Modbus_Read/><Modbus_Write><row X=\"1\" Enable=\"Y\" X=\"2\"/></Modbus_Write></R>", true},
        {"two unknown attributes", "<R><Modbus_Read><row X=\"1\" Y=\"2\"/></Modbus_Read><Modbus_Write/></R>", false},
        {"the root", "<R a=\"1\" a=\"2\"><Modbus_Read/><Modbus_Write/></R>", true},
        {"a section", "<R><Modbus_Read a=\"1\" a=\"1\"/><Modbus_Write/></R>", true},
        {"an element in a row",
         "<R><Modbus_Read><row Port=\"1\"><x><y b=\"1\" b=\"2\"/></x></row></Modbus_Read><Modbus_Write/></R>", true},
        {"a second read section, which is not read",
         "<R><Modbus_Read/><Modbus_Write/><Modbus_Read><row Port=\"1\" Port=\"1\"/></Modbus_Read></R>", true},
        {"a row of the only section", "<R><Modbus_Read><row Port=\"1\" Port=\"1\"/></Modbus_Read></R>", true},
        {"a comment before the root", "<!--c--><R><Modbus_Read><row Port=\"1\" Port=\"1\"/></Modbus_Read></R>", true},
        {"the first repeat of two, in document order",
         "<R><Modbus_Read><row Port=\"1\" Port=\"1\"/></Modbus_Read><Modbus_Write/><z c=\"1\" c=\"2\"/></R>", true},
        {"the same names on different rows",
         "<R><Modbus_Read><row Port=\"1\"/><row Port=\"2\"/></Modbus_Read><Modbus_Write a=\"1\" b=\"1\"/></R>", false},
    };
    Temp_Folder folder;
    for (const Case &c : cases) {
        // Each case overwrites the file of the one before, so the loader and both readings see the
        // same bytes.
        const QString path = folder.Write(u"ModbusTCPM_SetAccess.xml"_s, QByteArray(c.Document));
        // Both ways of reading must refuse alike, so a shortcut taken for compiling may not skip
        // the check for repeats.
        for (Config::Reading reading : {Config::Reading::Full, Config::Reading::For_Compile}) {
            // Fresh for each reading, so that rows left by one cannot hide or cause a failure in
            // the next.
            Config::Modbus_Rules_Data data;
            Xml_File xml;
            const File_Report report = Config::Read_Modbus_Rules(path, data, xml, nullptr, reading);
            Expect_Refused_As_The_Loader_Refuses(c, report, path,
                                                 reading == Config::Reading::Full ? "full" : "for compile");
            // A refused file must leave no rows behind, even where valid attributes or a whole
            // section came before the repeat.
            if (c.Repeats) {
                EXPECT_TRUE(data.Rows(Config::Modbus_Table::Read).empty() &&
                            data.Rows(Config::Modbus_Table::Write).empty())
                    << c.What;
            }
        }
        // Bytes read from memory as the page reads them.
        Config::Modbus_Rules_Data data;
        // This way gets the bare file name instead of a path, yet its finding must have the same
        // text as the loader gives for the file on disk.
        Xml_File xml;
        Expect_Refused_As_The_Loader_Refuses(
            c, Config::Read_Modbus_Rules_Bytes(QByteArray(c.Document), u"ModbusTCPM_SetAccess.xml"_s, data, xml), path,
            "bytes");
    }
}

TEST(Repeated_Attributes, The_DALI2_Reader_Refuses_Every_Repeat_As_The_Loader_Does)
{
    // A repeat is refused even where the root is not the expected one, so the missing root may not
    // end the reading before the repeat is found. With two repeats the element q comes before the
    // row here, so q is the one to be named. In the last case Val and V are different names, and
    // Val in both sections belongs to different rows.
    const Case cases[] = {
        {"a known attribute of a rule",
         "<DALI2_Access><DALI2_Functions_Rules/><DALI2_SetAccess_Rules><row Enable=\"Y\" Type=\"a\" "
         "Type=\"b\"/></DALI2_SetAccess_Rules></DALI2_Access>",
         true},
        {"an unknown attribute of a function",
         "<DALI2_Access><DALI2_Functions_Rules><row Q=\"1\" Val=\"2\" Q=\"3\"/></DALI2_Functions_Rules>"
         "<DALI2_SetAccess_Rules/></DALI2_Access>",
         true},
        {"the root", "<DALI2_Access a=\"1\" a=\"2\"><DALI2_Functions_Rules/><DALI2_SetAccess_Rules/></DALI2_Access>",
         true},
        {"an element in a row",
         "<DALI2_Access><DALI2_Functions_Rules><row><i x=\"1\" x=\"1\"/></row></DALI2_Functions_Rules>"
         "<DALI2_SetAccess_Rules/></DALI2_Access>",
         true},
        {"a document without the root",
         "<Other><DALI2_SetAccess_Rules><row Enable=\"Y\" Enable=\"Y\"/>"
         "</DALI2_SetAccess_Rules></Other>",
         true},
        {"a row of the only section",
         "<DALI2_Access><DALI2_SetAccess_Rules><row Enable=\"Y\" Enable=\"Y\"/></DALI2_SetAccess_Rules></DALI2_Access>",
         true},
        {"the first repeat of two, in document order",
         "<DALI2_Access><q r=\"1\" r=\"1\"/><DALI2_Functions_Rules><row Val=\"1\" Val=\"1\"/>"
         "</DALI2_Functions_Rules><DALI2_SetAccess_Rules/></DALI2_Access>",
         true},
        {"no repeat",
         "<DALI2_Access><DALI2_Functions_Rules><row Val=\"1\" V=\"1\"/></DALI2_Functions_Rules>"
         "<DALI2_SetAccess_Rules><row Val=\"1\"/></DALI2_SetAccess_Rules></DALI2_Access>",
         false},
    };
    Temp_Folder folder;
    for (const Case &c : cases) {
        const QString path = folder.Write(u"DALI2_Access.xml"_s, QByteArray(c.Document));
        // The same two readings as for the Modbus file; each starts with its own data and document
        // object.
        for (Config::Reading reading : {Config::Reading::Full, Config::Reading::For_Compile}) {
            Config::DALI2_Access_Data data;
            Xml_File xml;
            const File_Report report = Config::Read_DALI2_Access(xml, path, data, reading);
            Expect_Refused_As_The_Loader_Refuses(c, report, path,
                                                 reading == Config::Reading::Full ? "full" : "for compile");
            if (c.Repeats) {
                // Both tables must be empty after a refusal, also the one whose section holds no
                // repeat.
                EXPECT_TRUE(data.Rules.empty() && data.Functions.empty()) << c.What;
            }
        }
    }
}
