/*
 * Runs the command-line program's diff as a child process and checks its exit code and both output
 * streams. Run_Diff puts "diff" before the arguments it is given and returns a Diff_Run, and the
 * tests compare that with expectations from the Diff_Case fixtures. The exit codes form a
 * contract: 0 for equal sides, 1 for different ones, 2 for wrong usage or an input that cannot be
 * read.
 */
#include "Diff_Fixtures.h"
#include "Temp_Folder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct Diff_Run
{
    // Stays -1 when the program does not start, crashes or runs over the time limit. No test
    // expects -1, so such a run fails its exit code check.
    int Exit_Code = -1;
    QByteArray Out;
    QByteArray Err;
};

Diff_Run Run_Diff(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(TESSERA_CLI), QStringList{QStringLiteral("diff")} + args);
    Diff_Run run;
    // After 30 seconds the wait gives up, and the destructor of the local QProcess then kills the
    // child.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.Exit_Code = process.exitCode();
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    return run;
}

TEST(Cli_Diff, Prints_The_Lines_Of_Each_Pair_And_Exits_1_And_0_For_Identical_Inputs)
{
    for (const QString &name : Diff_Case_Names()) {
        SCOPED_TRACE(name.toStdString());
        Temp_Folder work;
        const Diff_Case c = Make_Diff_Case(work, name);
        ASSERT_EQ(c.Error, QString());
        const Diff_Run different = Run_Diff({c.A, c.B});
        EXPECT_EQ(different.Exit_Code, 1) << different.Err.constData();
        EXPECT_EQ(different.Out, c.Expected);
        const Diff_Run same = Run_Diff({c.B, c.B});
        EXPECT_EQ(same.Exit_Code, 0) << same.Err.constData();
        EXPECT_EQ(same.Out, QByteArray());
    }
}

TEST(Cli_Diff, Json_Says_Whether_The_Sides_Are_The_Same)
{
    Temp_Folder work;
    const Diff_Case c = Make_Diff_Case(work, QStringLiteral("folder_image"));
    const Diff_Run run = Run_Diff({c.A, c.B, QStringLiteral("--json")});
    ASSERT_EQ(run.Exit_Code, 1);
    const QJsonObject json = QJsonDocument::fromJson(run.Out).object();
    EXPECT_FALSE(json[QStringLiteral("same")].toBool());
    QByteArray lines;
    // Each JSON difference carries one line of the text form without its newline. Joined again
    // with newlines, they must give the same bytes that the text form prints.
    for (const QJsonValue &d : json[QStringLiteral("differences")].toArray())
        lines += d[QStringLiteral("line")].toString().toUtf8() + '\n';
    EXPECT_EQ(lines, c.Expected);
    const Diff_Run same = Run_Diff({c.A, c.A, QStringLiteral("--json")});
    EXPECT_EQ(same.Exit_Code, 0);
    EXPECT_TRUE(QJsonDocument::fromJson(same.Out).object()[QStringLiteral("same")].toBool());
}

TEST(Cli_Diff, Usage_And_Unreadable_Inputs_Exit_With_2)
{
    Temp_Folder work;
    const QString folder = Make_Diff_Folder(work, QStringLiteral("none"), QStringLiteral("a"));
    // 100 bytes, far fewer than the 43264 of a compiled image.
    const QString short_image = work.Write(QStringLiteral("short.bin"), QByteArray(100, '\0'));
    // The root element is never closed, so the XML is not well formed.
    work.Write(QStringLiteral("broken/ModbusTCPM_SetAccess.xml"), "<PROFINET_Master_to_Modbus_TCP_Master>");
    // Too few sides (none, then one), too many (three), and an option that diff does not know.
    const QStringList usage[] = {{}, {folder}, {folder, folder, folder}, {folder, folder, QStringLiteral("--xml")}};
    for (const QStringList &args : usage) {
        const Diff_Run run = Run_Diff(args);
        EXPECT_EQ(run.Exit_Code, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(run.Err.contains("usage")) << args.join(u' ').toStdString();
    }
    const QString unreadable[] = {short_image, work.File(QStringLiteral("missing.bin")),
                                  work.File(QStringLiteral("broken"))};
    for (const QString &path : unreadable) {
        const Diff_Run run = Run_Diff({folder, path});
        EXPECT_EQ(run.Exit_Code, 2) << path.toStdString();
        EXPECT_TRUE(run.Out.isEmpty());
        EXPECT_FALSE(run.Err.isEmpty());
    }
}

} // namespace
