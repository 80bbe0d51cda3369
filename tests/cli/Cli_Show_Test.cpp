/*
 * Runs the command line program as a separate process and checks what its show command prints for
 * the configuration files, how it reports trouble and how it serves git diff. One helper starts a
 * process and gathers its exit code and both output streams, and a thin wrapper calls it for show
 * on one file. Test inputs are written into temporary folders or taken from the shared fixtures.
 * The git test builds a small repository, commits a first state, edits the files and reads the
 * resulting diff, so its steps depend on their order.
 */
#include "Diff_Fixtures.h"
#include "Temp_Folder.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The exit code starts at -1, a value no expectation here accepts, so a process that never ended
// normally fails the test instead of passing as a success.
struct Show_Run
{
    int Exit_Code = -1;
    QByteArray Out;
    QByteArray Err;
};

// With the default folder the child runs in the test's own working directory, and with the default
// environment it inherits the test's variables. The git test passes both explicitly to keep its
// commands inside its repository.
Show_Run Run_Program(const QString &program, const QStringList &args, const QString &folder = QString(),
                     const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    process.start(program, args);
    Show_Run run;
    // A program that cannot start, runs longer than 30 seconds or crashes leaves by this path with
    // -1 and empty streams. The exit code of a crashed process has no meaning, hence the separate
    // check of the exit status.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.Exit_Code = process.exitCode();
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    return run;
}

Show_Run Show(const QString &file)
{
    // QStringLiteral needs a string literal at compile time, so the build has to define
    // TESSERA_CLI as a quoted path.
    return Run_Program(QStringLiteral(TESSERA_CLI), {u"show"_s, file});
}

TEST(Cli_Show, One_Line_Per_Row_In_Table_And_File_Order_Whatever_The_Attribute_Order)
{
    Temp_Folder work;
    // Both files hold the same three rows, and in the second the attributes of each row stand in
    // reverse order. Equal output for both shows that the order comes from the table's columns and
    // not from the file.
    const QString a = work.Write(u"a/ModbusTCPM_SetAccess.xml"_s,
                                 "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>"
                                 "<row Enable=\"Y\" IP_Address=\"10.0.0.1\" Port=\" 502\" Type=\"Coil Status\" "
                                 "Mnemonic=\"\"/><row Enable=\"N\" Mnemonic=\"a=b\"/>"
                                 "</Modbus_Read><Modbus_Write><row Enable=\"N\" Mnemonic=\"a &quot;b&quot;&#10;c\"/>"
                                 "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>");
    const QString b = work.Write(u"b/ModbusTCPM_SetAccess.xml"_s,
                                 "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>"
                                 "<row Mnemonic=\"\" Type=\"Coil Status\" Port=\" 502\" IP_Address=\"10.0.0.1\" "
                                 "Enable=\"Y\"/><row Mnemonic=\"a=b\" Enable=\"N\"/>"
                                 "</Modbus_Read><Modbus_Write><row Mnemonic=\"a &quot;b&quot;&#10;c\" Enable=\"N\"/>"
                                 "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>");
    // Plain values stand bare, while an empty one or one with a space, an equals sign or a quote
    // is quoted. The line break written as &#10; in the XML comes out as a backslash and an n,
    // which keeps the row on a single line for a line-based diff.
    const QByteArray expected =
        "Modbus_Read: Enable=Y IP_Address=10.0.0.1 Port=\" 502\" Type=\"Coil Status\" Mnemonic=\"\"\n"
        "Modbus_Read: Enable=N Mnemonic=\"a=b\"\n"
        "Modbus_Write: Enable=N Mnemonic=\"a \\\"b\\\"\\nc\"\n";
    for (const QString &file : {a, b}) {
        const Show_Run run = Show(file);
        EXPECT_EQ(run.Exit_Code, 0) << run.Err.constData();
        EXPECT_EQ(run.Out, expected);
    }
}

TEST(Cli_Show, Shows_Each_Of_The_Four_Files_Also_Under_Another_Name)
{
    // The text in line is searched anywhere in the output, so it may be part of a line or begin
    // with the line break before it. The number in lines counts line breaks, which also requires
    // the last line to end with one.
    const struct Case
    {
        const char *file;
        const char *line; // one line of its output
        int lines;
    } cases[] = {
        {"ParGen.xml", "Par_Gen Modbus_TCP_Master_IP4 = 5\n", 21},
        {"DALI_Access.xml", "DALI_Access 012 DALI_ID_DEVICE_12_RECALL_LEVEL = None\n", 192},
        {"DALI2_Access.xml", " TimeSend=2000 ", 3 + 3},
        {"ModbusTCPM_SetAccess.xml", "\nModbus_Read: Enable=Y IP_Address=192.168.10.53 Port=1502 ", 4 + 1},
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
        // The added .orig suffix takes the known file name away while the bytes stay the same, so
        // equal output shows that the contents alone were enough.
        EXPECT_EQ(Show(other).Out, run.Out);
    }
}

// What show cannot present as values it prints as it stands, saying so, so that git diff never
// aborts and never shows a broken file as unchanged; a file that is not there is an error.
TEST(Cli_Show, A_File_It_Cannot_Present_As_Values_Is_Shown_As_Its_Own_Text)
{
    // Two empty tables followed by a comment after the root element. The cases below break this
    // text by putting something before or after it, and the end of the test uses it unchanged.
    const QByteArray modbus = "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read/><Modbus_Write/>"
                              "</PROFINET_Master_to_Modbus_TCP_Master><!--SW_VERSION = 1.201-->";
    // The cases cover XML cut off early, an unknown root element, a missing table, a comment
    // before the root, a second top element and an empty file. Each one still exits with 0.
    const struct
    {
        const char *name;
        QByteArray text;
        const char *why; // on the error stream
    } cases[] = {
        {"ParGen.xml", "<Par_Gen><Modbus_TCP_Master_IP1>1", "ParGen.xml"},
        {"other.xml", "<Something/>", "not one of the four configuration files"},
        {"ModbusTCPM_SetAccess.xml",
         "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read/>"
         "</PROFINET_Master_to_Modbus_TCP_Master>",
         "Modbus_Write"},
        {"ModbusTCPM_SetAccess.xml", "<!-- first -->" + modbus, "ModbusTCPM_SetAccess.xml"},
        {"ModbusTCPM_SetAccess.xml", modbus + "<Other/>", "2 elements at the top of the document"},
        {"DALI2_Access.xml", "", "DALI2_Access.xml"},
    };
    for (const auto &c : cases) {
        Temp_Folder work;
        const QString file = work.Write(QString::fromLatin1(c.name), c.text);
        const Show_Run run = Show(file);
        EXPECT_EQ(run.Exit_Code, 0) << c.text.constData();
        // The comparison is byte for byte, so the fallback may not reformat the text or mix its
        // message into the standard output.
        EXPECT_EQ(run.Out, c.text);
        EXPECT_TRUE(run.Err.startsWith(QByteArray(file.toUtf8() + ':'))) << run.Err.constData();
        EXPECT_TRUE(run.Err.contains(c.why)) << run.Err.constData();
        EXPECT_TRUE(run.Err.contains("shown as the file's own text")) << run.Err.constData();
    }
    // Whole, the same file shows its values and nothing on the error stream.
    Temp_Folder work;
    // Without rows the output is empty as well, just as for the empty file above. The silent error
    // stream is what tells the two apart.
    const Show_Run whole = Show(work.Write(u"ModbusTCPM_SetAccess.xml"_s, modbus));
    EXPECT_EQ(whole.Exit_Code, 0);
    EXPECT_TRUE(whole.Out.isEmpty());
    EXPECT_TRUE(whole.Err.isEmpty()) << whole.Err.constData();
}

TEST(Cli_Show, Errors_Name_The_File_And_Exit_1_Usage_Exits_2)
{
    Temp_Folder work;
    // The second path is the folder itself, which exists but cannot be read as a file.
    for (const QString &file : {work.File(u"missing.xml"_s), work.Path()}) {
        const Show_Run run = Show(file);
        EXPECT_EQ(run.Exit_Code, 1) << file.toStdString();
        EXPECT_TRUE(run.Out.isEmpty());
        EXPECT_TRUE(run.Err.startsWith(QByteArray(file.toUtf8() + ':'))) << run.Err.constData();
        EXPECT_TRUE(run.Err.contains(": error: ")) << run.Err.constData();
    }
    // The file exists, so the exit code 2 below comes from the number of arguments, none or two,
    // and not from a failed read.
    const QString file = work.Write(u"ParGen.xml"_s, "<Par_Gen/>");
    EXPECT_EQ(Run_Program(QStringLiteral(TESSERA_CLI), {u"show"_s}).Exit_Code, 2);
    EXPECT_EQ(Run_Program(QStringLiteral(TESSERA_CLI), {u"show"_s, file, file}).Exit_Code, 2);
}

// The README's recipe: with show as the textconv driver of the four files, git diff names the
// row that changed, an inserted row is one line, and a broken file or the program's own XML
// beside them never stops it.
TEST(Cli_Show, As_Git_Textconv_Driver_Git_Diff_Shows_The_Changed_Rows)
{
    const QString git = QStandardPaths::findExecutable(u"git"_s);
    if (git.isEmpty())
        GTEST_SKIP() << "git is not installed";
    Temp_Folder repo;
    Temp_Folder home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An empty home folder and the switch for the system configuration keep the settings of the
    // machine, such as another diff driver or signed commits, from changing the result.
    environment.insert(u"HOME"_s, home.Path());
    environment.insert(u"GIT_CONFIG_NOSYSTEM"_s, u"1"_s);
    const auto git_run = [&](const QStringList &args) { return Run_Program(git, args, repo.Path(), environment); };
    ASSERT_EQ(git_run({u"init"_s, u"-q"_s}).Exit_Code, 0);
    // A commit needs an author, and the isolated configuration provides none.
    git_run({u"config"_s, u"user.email"_s, u"installer@example.invalid"_s});
    git_run({u"config"_s, u"user.name"_s, u"Installer"_s});
    // Git appends the path of a file holding the contents to this command and compares what the
    // command prints.
    git_run({u"config"_s, u"diff.tessera.textconv"_s, QStringLiteral(TESSERA_CLI) + u" show"_s});
    // The patterns have no slash, so they match in subfolders such as Plant too. The file
    // bank.sent.xml is not listed and is compared as plain text.
    repo.Write(u".gitattributes"_s, "ParGen.xml diff=tessera\n"
                                    "DALI_Access.xml diff=tessera\n"
                                    "DALI2_Access.xml diff=tessera\n"
                                    "ModbusTCPM_SetAccess.xml diff=tessera\n");
    QByteArray modbus = Diff_Data_File(u"base/ModbusTCPM_SetAccess.xml"_s);
    const QByteArray par_gen = Diff_Data_File(u"base/ParGen.xml"_s);
    repo.Write(u"Plant/ModbusTCPM_SetAccess.xml"_s, modbus);
    repo.Write(u"Plant/ParGen.xml"_s, par_gen.left(par_gen.size() / 2)); // cut short
    repo.Write(u"Plant/bin/bank.sent.xml"_s, "<Sent Address=\"192.168.2.205\"/>");
    ASSERT_EQ(git_run({u"add"_s, u"-A"_s}).Exit_Code, 0);
    ASSERT_EQ(git_run({u"commit"_s, u"-q"_s, u"-m"_s, u"first"_s}).Exit_Code, 0);

    const QByteArray first_row = "<row Enable=\"Y\" IP_Address=\"10.1.1.1\" Port=\"502\" Slave_ID=\"9\" "
                                 "Type=\"Holding Register\" Address=\"5\" NPoint=\"1\" PollTime=\"100\" "
                                 "MaxError=\"3\" Position=\"100\" Bit=\"0\" Swap=\"N\" Mnemonic=\"new\"/>";
    // This alters a row that was committed, while the next step adds a new one in front of it. The
    // two kinds of change can then be told apart in the diff.
    modbus.replace("PollTime=\"250\"", "PollTime=\"100\"");
    modbus.replace("<Modbus_Read>", QByteArray("<Modbus_Read>" + first_row));
    repo.Write(u"Plant/ModbusTCPM_SetAccess.xml"_s, modbus);
    // Ten bytes more than the committed half: still cut short, but different, so the file has to
    // appear in the diff.
    repo.Write(u"Plant/ParGen.xml"_s, par_gen.left(par_gen.size() / 2 + 10));
    repo.Write(u"Plant/bin/bank.sent.xml"_s, "<Sent Address=\"192.168.2.206\"/>");
    const Show_Run diff = git_run({u"diff"_s});
    // Plain git diff returns 0 even when it finds differences, so another code here means that it
    // stopped, for example because the driver failed.
    ASSERT_EQ(diff.Exit_Code, 0) << diff.Err.constData();
    const QByteArray out = diff.Out;
    // The inserted row is one line, the changed one a line out and a line in; nothing else.
    EXPECT_TRUE(out.contains("\n+Modbus_Read: Enable=Y IP_Address=10.1.1.1 Port=502 Slave_ID=9 ")) << out.constData();
    EXPECT_EQ(out.count("\n+Modbus"), 2) << out.constData();
    EXPECT_EQ(out.count("\n-Modbus"), 1) << out.constData();
    EXPECT_TRUE(out.contains(" PollTime=100 ")) << out.constData();
    // The cut file shows its own text, the program's file its own lines.
    EXPECT_TRUE(out.contains("diff --git a/Plant/ParGen.xml b/Plant/ParGen.xml")) << out.constData();
    // The text after the last line break of the cut file is its unfinished last line, and the ten
    // added bytes make it appear as an added line.
    const QByteArray cut = par_gen.left(par_gen.size() / 2 + 10);
    EXPECT_TRUE(out.contains(QByteArray("\n+" + cut.mid(cut.lastIndexOf('\n') + 1)))) << out.constData();
    EXPECT_TRUE(out.contains("\n+<Sent Address=\"192.168.2.206\"/>")) << out.constData();
}

} // namespace
