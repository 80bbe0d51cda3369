/*
 * Checks that Read_Settings and Save_Setting agree on the XML settings file and on the
 * Runtime_State fields it carries. The reading tests start from a state filled with non-default
 * values, so a field that the reader leaves alone shows up as a difference from the default. Input
 * comes from fixture files or from bytes written into a Temp_Folder; the saving tests compare the
 * written bytes or read them back. The full-disk test swaps the file write function and has to put
 * it back before anything else is saved.
 */
#include "shell/Settings_File.h"

#include "platform/File_Save.h"

#include "Temp_Folder.h"

#include <cerrno>

#include <gtest/gtest.h>

namespace {

// TESSERA_TEST_DATA has to be a string literal, because it is joined to the literal after it at
// compile time. Fixture("truncated.xml") gives that folder followed by /settings/truncated.xml.
QString Fixture(const char *name)
{
    return QStringLiteral(TESSERA_TEST_DATA "/settings/") + QString::fromUtf8(name);
}

// A state whose every stored value differs from its default, to show what a read resets.
Runtime_State Non_Default_State()
{
    Runtime_State state;
    state.Project_Name = QStringLiteral("Old");
    // The file has no element for the folder. It is filled here so that a test can see a read
    // leaving it alone.
    state.Project_Folder = QStringLiteral("/somewhere/PROJECTS/Old");
    state.Last_IP_Address = QStringLiteral("1.1.1.1");
    state.Language_Name = QStringLiteral("Deutsch");
    state.Enable_Internet = state.Enable_Update = state.Enable_Jump_Field_Tables = state.Double_Click_Auto_Size = true;
    return state;
}

// The expected values are literals and not those of a fresh Runtime_State, so a changed default
// cannot pass by agreeing with itself. Project_Folder is left out because a read does not reset
// it.
void Expect_Defaults(const Runtime_State &state)
{
    EXPECT_EQ(state.Project_Name, QString());
    EXPECT_EQ(state.Last_IP_Address, QStringLiteral("192.168.2.205"));
    EXPECT_EQ(state.Language_Name, QStringLiteral("English"));
    EXPECT_FALSE(state.Enable_Internet);
    EXPECT_FALSE(state.Enable_Update);
    EXPECT_FALSE(state.Enable_Jump_Field_Tables);
    EXPECT_FALSE(state.Double_Click_Auto_Size);
}

// The values go in without escaping, so a caller must pass text that is valid inside an XML
// element. The other three flags are absent from the result.
QByteArray Settings(const QByteArray &project, const QByteArray &language, const QByteArray &internet_flag = "1")
{
    return "<Conf_Settings><lastproj><projectname>" + project +
           "</projectname></lastproj>"
           "<lastipadd><ipaddress>10.1.2.3</ipaddress></lastipadd>"
           "<lastlang><language>" +
           language +
           "</language></lastlang>"
           "<lastinternet><enable_internet>" +
           internet_flag + "</enable_internet></lastinternet></Conf_Settings>";
}

Runtime_State Read_Bytes(const QByteArray &bytes)
{
    Temp_Folder folder;
    // Starting from non-default values means that an element absent from the bytes has to be reset
    // by the read; skipping it would leave "Old" or "Deutsch" behind.
    Runtime_State state = Non_Default_State();
    Read_Settings(state, folder.Write(QStringLiteral("Tessera.xml"), bytes));
    return state;
}

TEST(Settings_File, Missing_Or_Unloadable_File_Gives_Every_Default)
{
    Temp_Folder folder;
    // Four ways for loading to fail: no file, text without an element, zero bytes and a document
    // that breaks off. File gives only a path and creates nothing, so the first one stays missing.
    const QString cases[] = {
        folder.File(QStringLiteral("Tessera.xml")), // missing
        folder.Write(QStringLiteral("text.xml"), "this is not XML"),
        folder.Write(QStringLiteral("empty.xml"), ""),
        Fixture("truncated.xml"),
    };
    for (const QString &path : cases) {
        SCOPED_TRACE(path.toStdString());
        // Each case needs a fresh state, or the second would start with the defaults that the
        // first read left and prove nothing.
        Runtime_State state = Non_Default_State();
        Read_Settings(state, path);
        Expect_Defaults(state);
        EXPECT_EQ(state.Project_Folder, QStringLiteral("/somewhere/PROJECTS/Old")); // not the file's business
    }
}

TEST(Settings_File, Reads_An_Indented_File_With_A_Declaration)
{
    Runtime_State state = Non_Default_State();
    Read_Settings(state, Fixture("declared_and_indented.xml"));
    EXPECT_EQ(state.Project_Name, QStringLiteral("Plant A"));
    EXPECT_EQ(state.Last_IP_Address, QStringLiteral("10.1.2.3"));
    EXPECT_EQ(state.Language_Name, QStringLiteral("Italiano"));
    EXPECT_TRUE(state.Enable_Internet);
    // The flag starts as true, so false here shows that the read stored it.
    EXPECT_FALSE(state.Enable_Update);
    EXPECT_TRUE(state.Enable_Jump_Field_Tables);
    EXPECT_TRUE(state.Double_Click_Auto_Size);
}

TEST(Settings_File, A_Missing_Group_Or_Element_Gives_Only_Its_Default)
{
    Runtime_State state = Non_Default_State();
    Read_Settings(state, Fixture("no_lastinternet.xml"));
    EXPECT_EQ(state.Project_Name, QStringLiteral("Plant A"));
    EXPECT_EQ(state.Last_IP_Address, QStringLiteral("10.1.2.3"));
    EXPECT_EQ(state.Language_Name, QStringLiteral("Italiano"));
    EXPECT_FALSE(state.Enable_Internet || state.Enable_Update || state.Enable_Jump_Field_Tables ||
                 state.Double_Click_Auto_Size);

    // Three kinds of absence in one document: the lastproj group is missing, lastipadd lacks its
    // ipaddress, and Language with a capital does not match. The enable_update flag beside an
    // absent enable_internet shows that one gap does not spoil its neighbour.
    state = Read_Bytes("<Conf_Settings><lastipadd/><lastlang><Language>Italiano</Language></lastlang>"
                       "<lastinternet><enable_update>1</enable_update></lastinternet></Conf_Settings>");
    EXPECT_EQ(state.Project_Name, QString());
    EXPECT_EQ(state.Last_IP_Address, QStringLiteral("192.168.2.205"));
    EXPECT_EQ(state.Language_Name, QStringLiteral("English")); // names are case-sensitive
    EXPECT_FALSE(state.Enable_Internet);
    EXPECT_TRUE(state.Enable_Update);
}

TEST(Settings_File, A_Flag_Is_True_Only_For_Exactly_1)
{
    // The whole text is compared. A numeric conversion would take " 1" and "01" as 1, and
    // pugixml's as_bool, which looks at the first character, would take "true", "Y" and "1 " as
    // set.
    const struct
    {
        QByteArray text;
        bool expected;
    } cases[] = {{"1", true},   {"0", false},  {"true", false}, {"Y", false},
                 {" 1", false}, {"1 ", false}, {"01", false},   {"", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Read_Bytes(Settings("P", "English", c.text)).Enable_Internet, c.expected);
    }
}

TEST(Settings_File, Texts_Are_Taken_As_They_Stand)
{
    // Spaces and the line feed belong to the value. With its default flags pugixml drops a text
    // that is nothing but white space, so the language of three spaces would be lost if the file
    // were loaded that way.
    const Runtime_State state = Read_Bytes("<Conf_Settings><lastproj><projectname> Plant A </projectname></lastproj>"
                                           "<lastipadd><ipaddress> 10.1.2.3\n</ipaddress></lastipadd>"
                                           "<lastlang><language>   </language></lastlang></Conf_Settings>");
    EXPECT_EQ(state.Project_Name, QStringLiteral(" Plant A "));
    EXPECT_EQ(state.Last_IP_Address, QStringLiteral(" 10.1.2.3\n"));
    EXPECT_EQ(state.Language_Name, QStringLiteral("   "));
}

TEST(Settings_File, Names_That_Would_Leave_Their_Folder_Are_Refused)
{
    // Separators of both kinds, the two dot names and absolute or climbing paths. The backslash is
    // refused even where the platform takes it as an ordinary character.
    const QByteArray bad_names[] = {"../x", "a/b", "..", ".", "a\\b", "/etc", "../../etc/passwd"};
    for (const QByteArray &bad : bad_names) {
        SCOPED_TRACE(bad.toStdString());
        Runtime_State state = Read_Bytes(Settings(bad, "Italiano"));
        EXPECT_EQ(state.Project_Name, QString());
        EXPECT_EQ(state.Language_Name, QStringLiteral("Italiano"));
        EXPECT_EQ(state.Last_IP_Address, QStringLiteral("10.1.2.3"));

        state = Read_Bytes(Settings("Plant A", bad));
        EXPECT_EQ(state.Project_Name, QStringLiteral("Plant A"));
        EXPECT_EQ(state.Language_Name, QStringLiteral("English"));
        EXPECT_TRUE(state.Enable_Internet);
    }
}

TEST(Settings_File, First_Start_Writes_The_Defaults_Exactly)
{
    Temp_Folder folder;
    // Save_Setting returns an empty string on success and the message to show on failure.
    ASSERT_EQ(Save_Setting(Runtime_State(), folder.File(QStringLiteral("Tessera.xml"))), QString());
    // Compared byte for byte: no XML declaration, no indentation, no line feed at the end, and an
    // empty project name as a pair of tags instead of a self-closed one.
    EXPECT_EQ(folder.Read(QStringLiteral("Tessera.xml")),
              "<Conf_Settings><lastproj><projectname></projectname></lastproj>"
              "<lastipadd><ipaddress>192.168.2.205</ipaddress></lastipadd>"
              "<lastlang><language>English</language></lastlang>"
              "<lastinternet><enable_internet>0</enable_internet><enable_update>0</enable_update>"
              "<enable_jump_field_tables>0</enable_jump_field_tables>"
              "<Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet></Conf_Settings>");
}

TEST(Settings_File, Round_Trip_Replaces_The_Old_File)
{
    Temp_Folder folder;
    // The old file has another root element and a comment after it, so a save that merged or
    // appended would leave "keep" in the result.
    const QString path = folder.Write(QStringLiteral("Tessera.xml"), "<Other><keep>me</keep></Other><!--x-->");
    Runtime_State saved;
    // Holds characters that XML escapes and one outside ASCII, so both the escaping and the
    // encoding have to survive the round trip.
    saved.Project_Name = QStringLiteral("Caf\u00e9 & <Co> \"1\"");
    saved.Last_IP_Address = QStringLiteral("10.0.0.7");
    saved.Language_Name = QStringLiteral("Italiano");
    saved.Enable_Internet = true;
    saved.Enable_Jump_Field_Tables = true;
    ASSERT_EQ(Save_Setting(saved, path), QString());
    EXPECT_FALSE(folder.Read(QStringLiteral("Tessera.xml")).contains("keep"));

    Runtime_State read = Non_Default_State();
    Read_Settings(read, path);
    EXPECT_EQ(read.Project_Name, saved.Project_Name);
    EXPECT_EQ(read.Last_IP_Address, saved.Last_IP_Address);
    EXPECT_EQ(read.Language_Name, saved.Language_Name);
    EXPECT_TRUE(read.Enable_Internet);
    EXPECT_FALSE(read.Enable_Update);
    EXPECT_TRUE(read.Enable_Jump_Field_Tables);
    EXPECT_FALSE(read.Double_Click_Auto_Size);
}

// A configuration folder may be named with a carriage return: written raw it would read back as a
// line feed, and the configuration would be gone after the next start.
TEST(Settings_File, Every_Text_Reads_Back_As_It_Was_Saved)
{
    Temp_Folder folder;
    // Besides the carriage returns, the bell character is not allowed in XML 1.0 and ]]> may not
    // stand raw in element text, so both need writer and reader to agree. None of the texts holds
    // a slash or backslash, since a project or language with one would be refused on reading.
    const QString texts[] = {QStringLiteral("Hall\r1"),   QStringLiteral("a\r\nb"),   QStringLiteral("\r"),
                             QStringLiteral(" padded\t"), QStringLiteral("bell\x07"), QStringLiteral("x]]>y")};
    for (const QString &text : texts) {
        Runtime_State saved;
        saved.Project_Name = text;
        saved.Last_IP_Address = text;
        saved.Language_Name = text;
        const QString path = folder.File(QStringLiteral("Tessera.xml"));
        ASSERT_EQ(Save_Setting(saved, path), QString());
        Runtime_State read = Non_Default_State();
        Read_Settings(read, path);
        EXPECT_EQ(read.Project_Name, text) << text.toStdString();
        EXPECT_EQ(read.Last_IP_Address, text) << text.toStdString();
        EXPECT_EQ(read.Language_Name, text) << text.toStdString();
    }
}

TEST(Settings_File, Save_Reports_A_Folder_That_Does_Not_Exist)
{
    Temp_Folder folder;
    // Saving does not create the parent folder. The message is the path with native separators,
    // fixed words and the system's reason.
    EXPECT_EQ(Save_Setting(Runtime_State(), folder.File(QStringLiteral("missing/Tessera.xml"))),
              QDir::toNativeSeparators(folder.File(QStringLiteral("missing/Tessera.xml"))) +
                  QStringLiteral(" cannot be written: No such file or directory"));
}

std::ptrdiff_t Write_To_Full_Disk(int, const void *, std::size_t)
{
    // The reason in the message comes from errno, so it has to be set before the -1 that signals
    // the failure.
    errno = ENOSPC;
    return -1;
}

TEST(Settings_File, A_Full_Disk_Is_Reported_With_Its_Reason)
{
    Temp_Folder folder;
    const QString path = folder.Write(QStringLiteral("Tessera.xml"), "<Conf_Settings/>");
    Set_File_Write_Function(Write_To_Full_Disk);
    const QString error = Save_Setting(Runtime_State(), path);
    // Taken out again before the checks, so that later saves in the same process do not go on
    // meeting a full disk.
    Set_File_Write_Function(nullptr);
    EXPECT_EQ(error, QDir::toNativeSeparators(path) + QStringLiteral(" cannot be written: No space left on device"));
    // The old content survives the failed save, which rules out emptying the file before the new
    // bytes are safely written.
    EXPECT_EQ(folder.Read(QStringLiteral("Tessera.xml")), "<Conf_Settings/>");
}

} // namespace
