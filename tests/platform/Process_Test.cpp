/*
 * Checks starting outside programs with real child processes, mostly the small helper program that
 * the build names in TESSERA_PROCESS_HELPER. The clock passed in decides how a wait goes:
 * Default_Clock waits for real, Fake_Clock lets the time pass at once, and Pausing_Clock records
 * each pause and also sleeps through it. A helper told to sleep reports through the files pid and
 * done, which the tests poll with Eventually. A child that outlives its wait stays a child of the
 * test process until something collects it.
 */
#include "platform/Process.h"

#include "Fake_Clock.h"
#include "Temp_Folder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#ifndef _WIN32

#include <cerrno>
#include <csignal>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString Helper = QStringLiteral(TESSERA_PROCESS_HELPER);

QString Quoted(const QString &text)
{
    // Keeps a path with blanks together as one argument. A quote inside the text is not escaped.
    return u'"' + text + u'"';
}

// Real-time wait for something the helper does on its own; a bound, never an assertion on time.
template <typename Condition>
bool Eventually(Condition condition, int limit_ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        // Tested after the condition, so a condition that already holds costs no pause.
        if (timer.elapsed() > limit_ms)
            return false;
        QThread::msleep(10);
    }
    return true;
}

pid_t Helper_Pid(const Temp_Folder &folder)
{
    // The helper renames this file into place, so once it exists the number in it is whole.
    // Callers must check for a result above 0 before using it: kill with 0 or -1 would signal a
    // whole group of processes.
    if (!Eventually([&] { return QFile::exists(folder.File(QStringLiteral("pid"))); }))
        return -1;
    return static_cast<pid_t>(folder.Read(QStringLiteral("pid")).trimmed().toInt());
}

// True once the process has ended but nobody has collected it yet.
bool Is_Zombie(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The program name stands in parentheses and may itself hold blanks or a ')', so the last one
    // counts. The state letter is two places on: in "12 (a b) Z 1" that is Z.
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && line.mid(close + 2, 1) == "Z";
}

// A test clock that also really pauses, for waits on a program that ends by itself.
struct Pausing_Clock
{
    Fake_Clock clock;
    std::vector<int> pauses;
    Pausing_Clock()
    {
        // The real sleep gives the child time to end; with Fake_Clock alone the polls could use up
        // the limit first. The callback holds this object's address, so the object must not be
        // copied or moved.
        clock.on_sleep = [this](int ms) {
            pauses.push_back(ms);
            QThread::msleep(static_cast<unsigned long>(ms));
        };
    }
};

TEST(Start_Program, Waits_For_A_Program_That_Ends_Polling_Every_10_Ms)
{
    Pausing_Clock pausing;
    EXPECT_EQ(Start_Program(Helper, QStringLiteral("exit 3"), false, pausing.clock), Start_Outcome::Ended);
    // Checks nothing if the program ended before the first poll.
    for (int ms : pausing.pauses)
        EXPECT_EQ(ms, 10);
    // Hidden or not makes no difference here.
    EXPECT_EQ(Start_Program(Helper, QStringLiteral("exit 0"), true, Default_Clock()), Start_Outcome::Ended);
}

TEST(Run_Program, Tells_The_Exit_Code_Of_A_Program_That_Ended)
{
    // An exit status has 8 bits, so 0 and 255 are its two ends.
    for (const int code : {0, 3, 255}) {
        const Program_Run run = Run_Program(Helper, QStringLiteral("exit %1").arg(code), false, Default_Clock());
        EXPECT_EQ(run.Outcome, Start_Outcome::Ended);
        EXPECT_EQ(run.Exit_Code, code);
    }
    // Neither a program that did not start nor one left running has a code.
    EXPECT_EQ(Run_Program(QStringLiteral("/nonexistent/tool"), QString(), false, Default_Clock()).Exit_Code,
              std::nullopt);
}

TEST(Start_Program, Passes_The_Command_Line_As_Arguments_Without_A_Shell)
{
    Temp_Folder folder;
    const QString out = folder.File(QStringLiteral("args.txt"));
    const QString marker = folder.File(QStringLiteral("ran"));
    // The helper takes "args" as its mode and the path after it as its output file; it writes the
    // rest back one per line. A shell would instead run touch and create the marker.
    const QString parameter = QStringLiteral("args %1 \"two words\" ; touch %2 && echo `id` $(touch %2) > x")
                                  .arg(Quoted(out), Quoted(marker));
    ASSERT_EQ(Start_Program(Helper, parameter, false, Default_Clock()), Start_Outcome::Ended);
    // Quotes group words and are dropped, even in the middle of an argument: the quoted path
    // followed by ')' comes back as path and ')' in one line.
    EXPECT_EQ(folder.Read(QStringLiteral("args.txt")),
              QStringLiteral("two words\n;\ntouch\n%1\n&&\necho\n`id`\n$(touch\n%1)\n>\nx\n").arg(marker).toUtf8());
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_FALSE(QFile::exists(QStringLiteral("x")));
}

TEST(Start_Program, A_Program_That_Cannot_Start_Returns_At_Once)
{
    Temp_Folder folder;
    const QString script = folder.Write(QStringLiteral("script.sh"), "#!/bin/sh\nexit 0\n"); // not executable
    // In order: no such file, a folder, a file without the right to execute, and an empty name.
    const QString cases[] = {
        folder.File(QStringLiteral("missing")),
        folder.Path(),
        script,
        QString(),
    };
    for (const QString &program : cases) {
        SCOPED_TRACE(program.toStdString());
        Fake_Clock clock;
        int pauses = 0;
        clock.on_sleep = [&](int) { ++pauses; };
        EXPECT_EQ(Start_Program(program, QString(), false, clock), Start_Outcome::Not_Started);
        EXPECT_EQ(pauses, 0);
    }
}

TEST(Start_Program, A_Program_Past_The_Limit_Goes_On_Running_And_Is_Reaped_Later)
{
    Temp_Folder folder;
    const QString parameter = QStringLiteral("sleep 1500 %1").arg(Quoted(folder.Path()));
    ASSERT_EQ(Start_Program(Helper, parameter, false, Default_Clock(), 100), Start_Outcome::Still_Running);
    EXPECT_FALSE(QFile::exists(folder.File(QStringLiteral("done"))));

    const pid_t pid = Helper_Pid(folder);
    ASSERT_GT(pid, 0);
    // Signal 0 sends nothing; it only asks whether the process exists.
    EXPECT_EQ(kill(pid, 0), 0);
    EXPECT_NE(getsid(pid), getsid(0)); // detached: it survives the end of our session

    // It finishes its work after we stopped waiting.
    ASSERT_TRUE(Eventually([&] { return QFile::exists(folder.File(QStringLiteral("done"))); }));
    // The helper writes done before it exits, so the file alone does not prove that there is
    // something to collect.
    ASSERT_TRUE(Eventually([&] { return Is_Zombie(pid); }));

    // The next start collects it.
    EXPECT_EQ(Start_Program(Helper, QStringLiteral("exit 0"), false, Default_Clock()), Start_Outcome::Ended);
    int status = 0;
    // With ECHILD the process is no longer our child, so the start above collected it. A result of
    // 0 would mean it still runs, and pid that only this call collected it.
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(Start_Program, Default_Limit_Is_150000_Ms)
{
    Temp_Folder folder;
    Fake_Clock clock;
    std::vector<int> pauses;
    clock.on_sleep = [&](int ms) { pauses.push_back(ms); };
    // The fake wait takes little real time, so a helper that really sleeps 5 seconds outlives it.
    const QString parameter = QStringLiteral("sleep 5000 %1").arg(Quoted(folder.Path()));
    EXPECT_EQ(Start_Program(Helper, parameter, false, clock), Start_Outcome::Still_Running);
    EXPECT_EQ(clock.now, 150000);
    // 150000 ms in steps of 10 ms.
    EXPECT_EQ(pauses.size(), 15000u);

    const pid_t pid = Helper_Pid(folder);
    ASSERT_GT(pid, 0);
    // Ended and collected here, so that neither a sleeper nor a zombie is left for later tests.
    kill(pid, SIGKILL);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
}

} // namespace

#endif
