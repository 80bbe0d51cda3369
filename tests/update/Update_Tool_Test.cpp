/*
 * Starts a real helper process through Run_Update_Tool and checks how its end is reported. Each
 * test works in its own temporary program folder, where files laid beside the copied helper steer
 * it: one holds the exit code, another is the control file it looks for. The last test puts no
 * tool, a plain file or a folder in its place to get the reasons for a failed start.
 */
#include "update/Update_Tool.h"

#include "Temp_Folder.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The stand-in tool, copied as Field_Loader into the program folder.
void Place_Tool(const Temp_Folder &folder)
{
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not
    // the calling test.
    const QString tool = Update_Tool_Path(folder.Path());
    ASSERT_TRUE(QFile::copy(QStringLiteral(TESSERA_FIELD_LOADER_HELPER), tool));
    // Adds the owner's execute permission to those the copy already has; without it the tool could
    // count as Not_Executable.
    QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOwner);
}

} // namespace

TEST(Update_Tool, Lies_Beside_The_Program)
{
    const Temp_Folder folder;
    const QFileInfo tool(Update_Tool_Path(folder.Path()));
    EXPECT_TRUE(tool.isAbsolute());
    // Compared as QDir, not as text, so two spellings of the same folder still match.
    EXPECT_EQ(QDir(tool.absolutePath()), QDir(folder.Path()));
#ifdef _WIN32
    EXPECT_EQ(tool.fileName(), QStringLiteral("Field_Loader.exe"));
#else
    EXPECT_EQ(tool.fileName(), QStringLiteral("Field_Loader"));
#endif
}

TEST(Update_Tool, Runs_Without_Arguments_And_Is_Waited_For)
{
    const Temp_Folder folder;
    Place_Tool(folder);
    // Has to be there before the start, since the helper looks for it while running and records
    // "control file found".
    folder.Write(QStringLiteral("Field_Loader.xml"), "<Field_Loader/>");
    const Tool_Run run = Run_Update_Tool(folder.Path(), Default_Clock());
    EXPECT_EQ(run.Outcome, Start_Outcome::Ended);
    EXPECT_EQ(run.Problem, Tool_Problem::None);
    // Written before it ended, so there once the wait is over.
    EXPECT_EQ(folder.Read(QStringLiteral("Field_Loader.ran")), QByteArray("arguments 0\ncontrol file found\n"));
}

// The code the tool ends with reaches the update as it is: 0, the common failure 1, and a signal
// as a shell shows it.
TEST(Update_Tool, Its_Exit_Code_Is_Told_As_It_Is)
{
    // A negative entry makes the helper raise that signal on itself: "-9" is expected back as 128
    // + 9 = 137, and "-15" as 143.
    const struct
    {
        const char *exit_file;
        int code;
    } cases[] = {{"0", 0}, {"1", 1}, {"3", 3}, {"-9", 128 + 9}, {"-15", 128 + 15}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.exit_file);
        const Temp_Folder folder;
        Place_Tool(folder);
        folder.Write(QStringLiteral("Field_Loader.exit"), c.exit_file);
        const Tool_Run run = Run_Update_Tool(folder.Path(), Default_Clock());
        EXPECT_EQ(run.Outcome, Start_Outcome::Ended);
        EXPECT_EQ(run.Exit_Code, std::optional<int>(c.code));
    }
}

TEST(Update_Tool, A_Tool_That_Cannot_Start_Says_Why)
{
    // Missing is told apart from something that lies at the path but cannot be run; a file without
    // execute permission and a folder both give Not_Executable.
    const struct Case
    {
        const char *name;
        std::function<void(const Temp_Folder &)> place;
        Tool_Problem problem;
    } cases[] = {
        {"missing", [](const Temp_Folder &) {}, Tool_Problem::Missing},
        {"a plain file",
         [](const Temp_Folder &f) { f.Write(QFileInfo(Update_Tool_Path(f.Path())).fileName(), "text"); },
         Tool_Problem::Not_Executable},
        {"a folder", [](const Temp_Folder &f) { QDir().mkpath(Update_Tool_Path(f.Path())); },
         Tool_Problem::Not_Executable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Temp_Folder folder;
        c.place(folder);
        const Tool_Run run = Run_Update_Tool(folder.Path(), Default_Clock());
        EXPECT_EQ(run.Outcome, Start_Outcome::Not_Started);
        EXPECT_EQ(run.Problem, c.problem);
    }
}
