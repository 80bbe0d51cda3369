/*
 * Tests the life of a configuration, a folder below PROJECTS: creating, listing, activating and
 * copying it, and the program start that brings back the last one used. The calls work on a
 * Runtime_State whose project name, folder and file paths must change together, so the tests
 * compare both state and disk after a call. A refusal comes back as a Shell_Result with a text
 * index and its message. For the failing copy, the file write function is swapped for one that
 * reports a full disk.
 */
#include "image/Image_Compiler.h"
#include "platform/File_Save.h"
#include "shell/Configurations.h"
#include "shell/Settings_File.h"
#include "shell/Shell_Start.h"

#include "Temp_Folder.h"
#include "Test_Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <cerrno>
#include <pugixml.hpp>

using namespace Qt::Literals::StringLiterals;

namespace {

// A program folder with PROJECTS, and texts that tell the refusals apart.
struct Program_Folder
{
    Program_Folder()
    {
        // Set_Folders comes first because the next step needs Projects_Folder. Mark_Texts then
        // makes text n read "Tn", so a test sees which text was chosen: index 105 gives the
        // message T105.
        state.Set_Folders(folder.Path());
        QDir().mkdir(state.Projects_Folder);
        Mark_Texts(state.Texts);
    }
    QString Project(const QString &name) const { return Path_Join(state.Projects_Folder, name); }
    void Make(const QString &name) const { QDir().mkpath(Project(name)); }

    Temp_Folder folder;
    Runtime_State state;
};

TEST(Create_Configuration, Creates_The_Folder_With_Bin_And_Makes_It_Active)
{
    Program_Folder p;
    const Shell_Result result = Create_Configuration(p.state, QStringLiteral("Plant A"));
    ASSERT_TRUE(result.Ok()) << result.Message.toStdString();
    EXPECT_TRUE(QFileInfo(p.Project(QStringLiteral("Plant A"))).isDir());
    EXPECT_TRUE(QFileInfo(p.Project(QStringLiteral("Plant A/bin"))).isDir());
    EXPECT_EQ(p.state.Project_Name, QStringLiteral("Plant A"));
    EXPECT_EQ(p.state.Project_Folder, p.Project(QStringLiteral("Plant A")));
    EXPECT_EQ(p.state.Files.ParGen, p.Project(QStringLiteral("Plant A/ParGen.xml")));
    EXPECT_EQ(p.state.Image_File(), p.Project(QStringLiteral("Plant A/bin/bank.bin")));
    // With a project active the lines are text 11 and the project's name; with none active both
    // lines are texts, 9 and 10.
    const Begin_Lines lines = Begin_Lines_Of(p.state);
    EXPECT_EQ(lines.First, QStringLiteral("T11"));
    EXPECT_EQ(lines.Second, QStringLiteral("Plant A"));
}

// The name is used as typed, without trimming, so the padded and the plain name are two different
// folders and the plain one must not appear.
TEST(Create_Configuration, Keeps_Blanks_Around_The_Name)
{
    Program_Folder p;
    ASSERT_TRUE(Create_Configuration(p.state, QStringLiteral("  Plant B ")).Ok());
    EXPECT_EQ(p.state.Project_Name, QStringLiteral("  Plant B "));
    EXPECT_TRUE(QFileInfo(p.Project(QStringLiteral("  Plant B "))).isDir());
    EXPECT_FALSE(QFileInfo::exists(p.Project(QStringLiteral("Plant B"))));
}

// Tries one refused name after another, each in a new program folder, and compares state and disk
// with what they were before. Text 107 answers an empty name, 106 a name in use, and 105 a name
// that cannot become a folder.
TEST(Create_Configuration, Refusals_Change_Nothing)
{
    struct Case
    {
        const char *name;
        int text;
    };
    const Case cases[] = {
        {"", 107},  {"Existing", 106},   {"a/b", 105},    {"a\\b", 105}, {"..", 105},
        {".", 105}, {"../Escaped", 105}, {"A_File", 105}, // a file of that name: the folder cannot be created
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Program_Folder p;
        p.Make(QStringLiteral("Existing"));
        p.folder.Write(QStringLiteral("PROJECTS/A_File"), "x");
        p.state.Project_Name = QStringLiteral("Before");
        p.state.Project_Folder = p.Project(QStringLiteral("Before"));
        const QStringList before = QDir(p.state.Projects_Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        const Shell_Result result = Create_Configuration(p.state, QString::fromUtf8(c.name));
        EXPECT_EQ(result.Text_Index, c.text);
        EXPECT_EQ(result.Message, QStringLiteral("T%1").arg(c.text));
        EXPECT_EQ(p.state.Project_Name, QStringLiteral("Before"));
        EXPECT_EQ(p.state.Project_Folder, p.Project(QStringLiteral("Before")));
        EXPECT_EQ(QDir(p.state.Projects_Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        // "../Escaped" would land beside PROJECTS, outside the listing compared above, so it is
        // looked for on its own.
        EXPECT_FALSE(QFileInfo::exists(p.folder.File(QStringLiteral("Escaped"))));
        // The listing does not go into subfolders, so a bin added to the existing project would
        // show up here alone.
        EXPECT_FALSE(QFileInfo::exists(p.Project(QStringLiteral("Existing/bin"))));
    }
}

TEST(Create_Configuration, Missing_Projects_Folder_Is_105)
{
    Program_Folder p;
    QDir(p.state.Projects_Folder).removeRecursively();
    EXPECT_EQ(Create_Configuration(p.state, QStringLiteral("Plant A")).Text_Index, 105);
    EXPECT_FALSE(p.state.Has_Project());
}

TEST(Configuration_List, Only_Visible_Folders_In_File_System_Order)
{
    Program_Folder p;
    for (const char *name : {"A", "B", "c", ".hidden"})
        p.Make(QString::fromLatin1(name));
    p.folder.Write(QStringLiteral("PROJECTS/file.xml"), "<x/>");

    QStringList names = List_Configurations(p.state.Projects_Folder);
    // The file system decides the order, so it is compared with Qt's own unsorted listing; after
    // the sort below, the contents can be compared with a fixed list.
    const QStringList unsorted =
        QDir(p.state.Projects_Folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    EXPECT_EQ(names, unsorted);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("c")}));

    // A missing folder gives an empty list. The empty path is a case of its own: QDir takes it as
    // the working directory, whose folders are no configurations.
    EXPECT_TRUE(List_Configurations(p.folder.File(QStringLiteral("missing"))).isEmpty());
    EXPECT_TRUE(List_Configurations(QString()).isEmpty());
}

// Finds the row to select for the active name. Without a match the result is row 0, and an empty
// list gives -1, as it has no row to select.
TEST(Configuration_List, Selection_Matches_Ascii_Case_Insensitively)
{
    struct Case
    {
        QStringList names;
        QString active;
        int row;
    };
    const Case cases[] = {
        {{u"A"_s, u"B"_s, u"c"_s}, u"b"_s, 1},
        {{u"A"_s, u"B"_s, u"c"_s}, u"C"_s, 2},
        {{u"x"_s, u"Y"_s, u"y"_s}, u"y"_s, 1}, // the first equal entry wins
        {{u"A"_s, u"B"_s}, u""_s, 0},          // none active: the first entry
        {{u"A"_s, u"B"_s}, u"Gone"_s, 0},
        {{u"z"_s, u"\u00C4"_s}, u"\u00E4"_s, 0}, // only ASCII letters fold
        {{u"ab"_s}, u"a"_s, 0},                  // a prefix is no match (falls back to the first)
        {{u"x"_s, u"ab"_s}, u"AB"_s, 1},
        {{}, u"a"_s, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.names.join(u',').toStdString() + " / " + c.active.toStdString());
        EXPECT_EQ(Configuration_To_Select(c.names, c.active), c.row);
    }
}

// The test sets the folder and not Project_Name, so the "b" must come from the path.
TEST(Configuration_List, Active_Name_Is_The_Part_After_Projects_Folder)
{
    Program_Folder p;
    EXPECT_EQ(Active_Configuration_Name(p.state), QString());
    p.state.Project_Folder = p.Project(QStringLiteral("b"));
    EXPECT_EQ(Active_Configuration_Name(p.state), QStringLiteral("b"));
}

// Activating fills in name and paths without asking whether the folder exists: B is never created
// here. The empty name is how a configuration is deactivated; it clears the name and leaves
// Has_Project() false.
TEST(Activate_Configuration, Empty_Name_Leaves_None_Active)
{
    Program_Folder p;
    Activate_Configuration(p.state, QStringLiteral("B"));
    EXPECT_EQ(p.state.Project_Folder, p.Project(QStringLiteral("B")));
    EXPECT_EQ(p.state.Files.KNX_SetAccess, p.Project(QStringLiteral("B/KNX_SetAccess.xml")));

    Activate_Configuration(p.state, QString());
    EXPECT_FALSE(p.state.Has_Project());
    EXPECT_EQ(p.state.Project_Name, QString());
    const Begin_Lines lines = Begin_Lines_Of(p.state);
    EXPECT_EQ(lines.First, QStringLiteral("T9"));
    EXPECT_EQ(lines.Second, QStringLiteral("T10"));
}

TEST(Start_Up, First_Start_Creates_The_Folders_And_Takes_Defaults)
{
    Temp_Folder folder;
    Runtime_State state;
    // These values differ from the ones expected below, which shows that Start_Up sets them and
    // does not just leave them alone.
    state.Update_Read_Back = false;
    state.Clipboard.Texts << QStringLiteral("old");
    Start_Up(state, folder.Path() + QStringLiteral("/"));

    EXPECT_EQ(state.Program_Folder, folder.Path());
    for (const char *name : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(QFileInfo(folder.File(QString::fromLatin1(name))).isDir()) << name;
    EXPECT_FALSE(state.Has_Project());
    EXPECT_EQ(state.Project_Name, QString());
    EXPECT_EQ(state.Language_Name, QStringLiteral("English"));
    EXPECT_EQ(state.Last_IP_Address, QStringLiteral("192.168.2.205"));
    EXPECT_FALSE(state.Version_Check_Wanted());
    EXPECT_TRUE(state.Update_Read_Back);
    EXPECT_TRUE(state.Clipboard.Texts.isEmpty());
    EXPECT_EQ(state.Texts.Size(), UI_Texts::Count);
    EXPECT_EQ(Settings_Path(state), folder.File(QStringLiteral("Tessera.xml")));
}

QByteArray Settings_Naming(const QByteArray &project)
{
    return Settings_Xml{.Project = project, .Address = "10.0.0.7", .Internet = "1", .Update = "1"}.Bytes();
}

TEST(Start_Up, Remembered_Configuration_Is_Active_When_Its_Folder_Exists)
{
    Temp_Folder folder;
    folder.Write(QStringLiteral("Tessera.xml"), Settings_Naming("Plant A"));
    // The folder must exist before Start_Up, or the remembered name is dropped as in the next
    // test.
    QDir().mkpath(folder.File(QStringLiteral("PROJECTS/Plant A")));
    Runtime_State state;
    Start_Up(state, folder.Path());
    EXPECT_EQ(state.Project_Name, QStringLiteral("Plant A"));
    EXPECT_EQ(state.Project_Folder, folder.File(QStringLiteral("PROJECTS/Plant A")));
    EXPECT_EQ(state.Files.ParGen, folder.File(QStringLiteral("PROJECTS/Plant A/ParGen.xml")));
    EXPECT_EQ(state.Last_IP_Address, QStringLiteral("10.0.0.7"));
    EXPECT_TRUE(state.Version_Check_Wanted());
}

// The start drops a name whose folder is gone but keeps the remembered address. The save then
// writes the state as it stands, so the old name in the file gives way to an empty one.
TEST(Start_Up, Deleted_Configuration_Is_Forgotten_At_The_Next_Save)
{
    Temp_Folder folder;
    folder.Write(QStringLiteral("Tessera.xml"), Settings_Naming("Gone"));
    Runtime_State state;
    Start_Up(state, folder.Path());
    EXPECT_FALSE(state.Has_Project());
    EXPECT_EQ(state.Project_Name, QString());
    EXPECT_EQ(state.Last_IP_Address, QStringLiteral("10.0.0.7")); // the other groups are still read

    ASSERT_EQ(Save_Setting(state, Settings_Path(state)), QString());
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(Settings_Path(state).toLocal8Bit().constData()));
    // child_value() also gives an empty string for a missing element, so this line first makes
    // sure that the element is still written.
    EXPECT_TRUE(doc.child("Conf_Settings").child("lastproj").child("projectname"));
    EXPECT_STREQ(doc.child("Conf_Settings").child("lastproj").child_value("projectname"), "");
    EXPECT_STREQ(doc.child("Conf_Settings").child("lastipadd").child_value("ipaddress"), "10.0.0.7");
}

} // namespace

namespace {

TEST(Start_Up, Applies_The_Remembered_Language_Or_Falls_Back_To_English)
{
    Temp_Folder folder;
    // The file name without .lng is the language's name, and a line "STR 15 = ..." replaces text
    // 15. The line ends in CR LF, which must not become part of the text.
    folder.Write(QStringLiteral("LANGUAGE/Deutsch.lng"), "STR 15 = Neue Konfiguration\r\n");
    folder.Write(QStringLiteral("Tessera.xml"),
                 "<Conf_Settings><lastlang><language>Deutsch</language></lastlang></Conf_Settings>");
    Runtime_State state;
    Start_Up(state, folder.Path());
    EXPECT_EQ(state.Language_Name, QStringLiteral("Deutsch"));
    EXPECT_EQ(state.Texts.Text(15), QStringLiteral("Neue Konfiguration"));

    folder.Write(QStringLiteral("Tessera.xml"),
                 "<Conf_Settings><lastlang><language>Klingon</language></lastlang></Conf_Settings>");
    // A second state, so that no text of the first start can be left over. No Klingon.lng exists,
    // so both name and text fall back to English.
    Runtime_State other;
    Start_Up(other, folder.Path());
    EXPECT_EQ(other.Language_Name, QStringLiteral("English"));
    EXPECT_EQ(other.Texts.Text(15), English_Text(15));
}

} // namespace

namespace {

// An empty string from Compile_Image means success. EXPECT is used because ASSERT needs a function
// that returns void; after a failure the image is still returned.
QByteArray Image_Of(const QString &folder)
{
    Image_Compiler compiler;
    EXPECT_EQ(compiler.Compile_Image(Image_Sources::In_Folder(folder)), QString());
    return compiler.Image();
}

// Fails the way the system's write does on a full disk: it returns -1 and leaves the reason in
// errno.
std::ptrdiff_t Disk_Full(int, const void *, std::size_t)
{
    errno = ENOSPC;
    return -1;
}

} // namespace

TEST(Copy_Configuration, Copies_The_Four_Files_Not_The_Images_And_Gives_The_Same_Image)
{
    Program_Folder p;
    const QString source = p.Project(QStringLiteral("Office"));
    QDir().mkpath(source + QStringLiteral("/bin"));
    for (const char *name : {"ParGen.xml", "DALI_Access.xml", "DALI2_Access.xml", "ModbusTCPM_SetAccess.xml"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TESSERA_EXAMPLES "/Office_Floor_1/") + QLatin1String(name),
                                source + u'/' + QLatin1String(name)));
    p.folder.Write(QStringLiteral("PROJECTS/Office/bin/bank.sent.bin"), "sent");
    p.folder.Write(QStringLiteral("PROJECTS/Office/notes.txt"), "mine");

    const Shell_Result result = Copy_Configuration(p.state.Texts, p.state, p.state, source, QStringLiteral("Office 2"));
    ASSERT_TRUE(result.Ok()) << result.Message.toStdString();
    const QString copy = p.Project(QStringLiteral("Office 2"));
    EXPECT_EQ(p.state.Project_Folder, copy);
    EXPECT_EQ(p.state.Project_Name, QStringLiteral("Office 2"));
    // Hidden is in the filter so that a dot file left in the copy would show. In name order DALI2
    // comes before DALI_, as the digit sorts before the underscore, and bin comes last because
    // capitals sort before small letters.
    EXPECT_EQ(QDir(copy).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
              (QStringList{u"DALI2_Access.xml"_s, u"DALI_Access.xml"_s, u"ModbusTCPM_SetAccess.xml"_s, u"ParGen.xml"_s,
                           u"bin"_s}));
    EXPECT_TRUE(QDir(copy + u"/bin"_s).isEmpty());
    const QByteArray image = Image_Of(copy);
    // The fixed size keeps two empty images from passing the comparison below as equal.
    EXPECT_EQ(image.size(), 43264);
    EXPECT_EQ(image, Image_Of(source));
}

TEST(Copy_Configuration, Names_Are_Checked_As_For_A_New_One_And_A_Failure_Leaves_No_Folder)
{
    Program_Folder p;
    p.Make(QStringLiteral("Office"));
    p.folder.Write(QStringLiteral("PROJECTS/Office/ParGen.xml"), "<Par_Gen/>");
    const QString source = p.Project(QStringLiteral("Office"));
    const struct
    {
        QString name;
        int text;
    } cases[] = {{QString(), 107}, {u"Office"_s, 106}, {u"a/b"_s, 105}, {u".."_s, 105}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const Shell_Result result = Copy_Configuration(p.state.Texts, p.state, p.state, source, c.name);
        EXPECT_EQ(result.Text_Index, c.text);
        EXPECT_FALSE(p.state.Has_Project());
    }

    // The disk full while the files are written: the system's reason, and no half copy.
    Set_File_Write_Function(&Disk_Full);
    const Shell_Result full = Copy_Configuration(p.state.Texts, p.state, p.state, source, u"Copy"_s);
    // The replacement holds for the whole process, so it is taken back straight after the call;
    // left in place, it would make later saves fail too, in other tests as well.
    Set_File_Write_Function(nullptr);
    EXPECT_EQ(full.Text_Index, 1586);
    EXPECT_TRUE(full.Message.startsWith(u"T1586"_s)) << full.Message.toStdString();
    EXPECT_TRUE(full.Message.contains(u"No space left on device"_s)) << full.Message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(p.Project(u"Copy"_s)));
    EXPECT_FALSE(p.state.Has_Project());

    // A source file that cannot be read: nothing is made.
    QDir().mkpath(p.Project(u"Odd/DALI_Access.xml"_s));
    // mkpath has made a folder named DALI_Access.xml in the source. It exists but cannot be read
    // as a file, which fails even for a user with full rights.
    const Shell_Result odd = Copy_Configuration(p.state.Texts, p.state, p.state, p.Project(u"Odd"_s), u"Copy"_s);
    EXPECT_EQ(odd.Text_Index, 1586);
    EXPECT_FALSE(QFileInfo::exists(p.Project(u"Copy"_s)));
}
