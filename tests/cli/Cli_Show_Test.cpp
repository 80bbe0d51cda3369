#include "Diff_Fixtures.h"
#include "Temp_Folder.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Show_Run
{
    int Exit_Code = -1;
    QByteArray Out;
    QByteArray Err;
};

Show_Run Run_Program(const QString &program, const QStringList &args, const QString &folder = QString(),
                     const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    process.start(program, args);
    Show_Run run;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.Exit_Code = process.exitCode();
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    return run;
}

Show_Run Show(const QString &file)
{
    return Run_Program(QStringLiteral(TESSERA_CLI), {u"show"_s, file});
}

TEST(Cli_Show, One_Line_Per_Value_In_Table_Row_And_File_Order_Whatever_The_Attribute_Order)
{
    Temp_Folder work;
    const QString a = work.Write(u"a/ModbusTCPM_SetAccess.xml"_s,
                                 "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>"
                                 "<row Enable=\"Y\" IP_Address=\"10.0.0.1\" Port=\" 502\" Mnemonic=\"\"/>"
                                 "</Modbus_Read><Modbus_Write><row Enable=\"N\" Mnemonic=\"a &quot;b&quot;&#10;c\"/>"
                                 "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>");
    const QString b = work.Write(u"b/ModbusTCPM_SetAccess.xml"_s,
                                 "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>"
                                 "<row Mnemonic=\"\" Port=\" 502\" IP_Address=\"10.0.0.1\" Enable=\"Y\"/>"
                                 "</Modbus_Read><Modbus_Write><row Mnemonic=\"a &quot;b&quot;&#10;c\" Enable=\"N\"/>"
                                 "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>");
    const QByteArray expected = "Modbus_Read 001 Enable = Y\n"
                                "Modbus_Read 001 IP_Address = 10.0.0.1\n"
                                "Modbus_Read 001 Port = \" 502\"\n"
                                "Modbus_Read 001 Mnemonic = \"\"\n"
                                "Modbus_Write 001 Enable = N\n"
                                "Modbus_Write 001 Mnemonic = a \"b\"\\nc\n";
    for (const QString &file : {a, b}) {
        const Show_Run run = Show(file);
        EXPECT_EQ(run.Exit_Code, 0) << run.Err.constData();
        EXPECT_EQ(run.Out, expected);
    }
}

TEST(Cli_Show, Shows_Each_Of_The_Four_Files_Also_Under_Another_Name)
{
    const struct Case
    {
        const char *file;
        const char *line; // one line of its output
        int lines;
    } cases[] = {
        {"ParGen.xml", "Par_Gen Modbus_TCP_Master_IP4 = 5\n", 21},
        {"DALI_Access.xml", "DALI_Access 012 DALI_ID_DEVICE_12_RECALL_LEVEL = None\n", 192},
        {"DALI2_Access.xml", "DALI2_SetAccess_Rules 002 TimeSend = 2000\n", 3 * 7 + 3 * 12},
        {"ModbusTCPM_SetAccess.xml", "Modbus_Read 003 PollTime = 1000\n", 4 * 13 + 15},
    };
    Temp_Folder work;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString name = QString::fromLatin1(c.file);
        const Show_Run run = Show(Diff_Data(u"base/"_s + name));
        EXPECT_EQ(run.Exit_Code, 0) << run.Err.constData();
        EXPECT_TRUE(run.Out.contains(c.line)) << run.Out.constData();
        EXPECT_EQ(run.Out.count('\n'), c.lines);
        // Known by its root element when its name says nothing.
        const QString other = work.Write(name + u".orig"_s, Diff_Data_File(u"base/"_s + name));
        EXPECT_EQ(Show(other).Out, run.Out);
    }
}

TEST(Cli_Show, Errors_Name_The_File_And_Exit_1_Usage_Exits_2)
{
    Temp_Folder work;
    const QString broken = work.Write(u"ParGen.xml"_s, "<Par_Gen><Modbus_TCP_Master_IP1>1");
    const QString other = work.Write(u"other.xml"_s, "<Something/>");
    for (const QString &file : {broken, other, work.File(u"missing.xml"_s), work.Path()}) {
        const Show_Run run = Show(file);
        EXPECT_EQ(run.Exit_Code, 1) << file.toStdString();
        EXPECT_TRUE(run.Out.isEmpty());
        // The file as the system writes its paths.
        EXPECT_TRUE(run.Err.startsWith(QByteArray(QDir::toNativeSeparators(file).toUtf8() + ':')))
            << run.Err.constData();
        EXPECT_TRUE(run.Err.contains(": error: ")) << run.Err.constData();
    }
    EXPECT_EQ(Run_Program(QStringLiteral(TESSERA_CLI), {u"show"_s}).Exit_Code, 2);
    EXPECT_EQ(Run_Program(QStringLiteral(TESSERA_CLI), {u"show"_s, broken, other}).Exit_Code, 2);
}

// The README's recipe: with show as the textconv driver, git diff names the value that changed.
TEST(Cli_Show, As_Git_Textconv_Driver_Git_Diff_Shows_The_Changed_Value)
{
    const QString git = QStandardPaths::findExecutable(u"git"_s);
    if (git.isEmpty())
        GTEST_SKIP() << "git is not installed";
    Temp_Folder repo;
    Temp_Folder home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home.Path());
    environment.insert(u"GIT_CONFIG_NOSYSTEM"_s, u"1"_s);
    const auto git_run = [&](const QStringList &args) { return Run_Program(git, args, repo.Path(), environment); };
    ASSERT_EQ(git_run({u"init"_s, u"-q"_s}).Exit_Code, 0);
    git_run({u"config"_s, u"user.email"_s, u"installer@example.invalid"_s});
    git_run({u"config"_s, u"user.name"_s, u"Installer"_s});
    git_run({u"config"_s, u"diff.tessera.textconv"_s, QStringLiteral(TESSERA_CLI) + u" show"_s});
    repo.Write(u".gitattributes"_s, "*.xml diff=tessera\n");
    QByteArray file = Diff_Data_File(u"base/ModbusTCPM_SetAccess.xml"_s);
    repo.Write(u"ModbusTCPM_SetAccess.xml"_s, file);
    ASSERT_EQ(git_run({u"add"_s, u"-A"_s}).Exit_Code, 0);
    ASSERT_EQ(git_run({u"commit"_s, u"-q"_s, u"-m"_s, u"first"_s}).Exit_Code, 0);
    repo.Write(u"ModbusTCPM_SetAccess.xml"_s, file.replace("PollTime=\"250\"", "PollTime=\"100\""));
    const Show_Run diff = git_run({u"diff"_s});
    ASSERT_EQ(diff.Exit_Code, 0) << diff.Err.constData();
    EXPECT_TRUE(diff.Out.contains("\n-Modbus_Read 004 PollTime = 250\n+Modbus_Read 004 PollTime = 100\n"))
        << diff.Out.constData();
    EXPECT_EQ(diff.Out.count("\n-Modbus"), 1);
    EXPECT_EQ(diff.Out.count("\n+Modbus"), 1);
}

} // namespace
