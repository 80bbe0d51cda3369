// tessera-cli check and map over the table of small configurations in tests/data/check: each
// folder shows one kind of problem, with the exact output of check beside it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

namespace {

// Exit stays -1 when the program did not start, crashed or ran too long, which matches none of the
// exit codes the tests expect.
struct Output
{
    int Exit = -1;
    QByteArray Out;
};

// Runs the command line program and collects its exit code and standard output; the error output
// is not returned. The working directory is folder, so tests can name a fixture by its bare folder
// name.
Output Run_Check_Cli(const QStringList &args, const QString &folder = QStringLiteral(TESSERA_TEST_DATA "/check"))
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(TESSERA_CLI), args);
    Output output;
    // Also false when the program could not be started. After a timeout the destructor of process
    // kills what still runs.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return output;
    output.Exit = process.exitCode();
    output.Out = process.readAllStandardOutput();
    return output;
}

// An unreadable file gives an empty text, which then differs from the output, as that ends with a
// line of counts even without problems.
QByteArray Expected(const QString &fixture)
{
    QFile file(QStringLiteral(TESSERA_TEST_DATA "/check/") + fixture + QStringLiteral("/expected.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The two exit codes differ only where a fixture has warnings but no error: overlap_read gives 0
// plain and 1 with --strict, while past_end_write gives 1 both ways.
struct Fixture
{
    const char *Name;
    int Exit;
    int Strict_Exit;
};

// Exit 1 with an error; --strict counts warnings as errors; notes never fail.
const Fixture Fixtures[] = {
    {"clean", 0, 0},          {"overlap_read", 0, 1}, {"overlap_dali2", 0, 1},    {"past_end_dali2", 0, 1},
    {"past_end_write", 1, 1}, {"loop_three", 1, 1},   {"chain_past_table", 1, 1}, {"empty_function", 1, 1},
    {"unreached", 0, 0},      {"brightness", 1, 1},   {"same_registers", 0, 0},   {"disabled_rows", 0, 0},
    {"page_check", 1, 1},     {"compile_stop", 1, 1},
};

} // namespace

// Runs each fixture three times: plain against the stored text, with --strict for the exit code
// alone, and with --json, whose problems are turned back into lines and compared with the plain
// output.
TEST(Check_Cli, Each_Fixture_Prints_Its_Problem_And_Exits_As_Stated)
{
    for (const Fixture &fixture : Fixtures) {
        SCOPED_TRACE(fixture.Name);
        const QString name = QLatin1String(fixture.Name);
        const Output plain = Run_Check_Cli({QStringLiteral("check"), name});
        EXPECT_EQ(plain.Exit, fixture.Exit);
        EXPECT_EQ(QString::fromUtf8(plain.Out), QString::fromUtf8(Expected(name)));
        // The option stands after the folder here and before it in the JSON run, so both orders
        // are exercised.
        EXPECT_EQ(Run_Check_Cli({QStringLiteral("check"), name, QStringLiteral("--strict")}).Exit, fixture.Strict_Exit);

        // The JSON holds the same problems as the lines.
        const Output json = Run_Check_Cli({QStringLiteral("check"), QStringLiteral("--json"), name});
        EXPECT_EQ(json.Exit, fixture.Exit);
        QJsonParseError error;
        const QJsonObject document = QJsonDocument::fromJson(json.Out, &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError);
        // Skipping empty parts drops the piece after the final newline, so the last entry is the
        // line of counts. With no problems, removing it leaves an empty list to match an empty
        // array.
        QStringList lines = QString::fromUtf8(plain.Out).split(u'\n', Qt::SkipEmptyParts);
        lines.removeLast(); // the counts
        const QJsonArray problems = document[QStringLiteral("problems")].toArray();
        // Has to stop the test on a mismatch, because the loop indexes lines by the position in
        // problems.
        ASSERT_EQ(problems.size(), lines.size());
        for (qsizetype i = 0; i < problems.size(); ++i) {
            const QJsonObject p = problems[i].toObject();
            const QString table = p[QStringLiteral("table")].toString();
            // Rebuilds the printed form from the fields. For row 2 without a table it is
            // name/file:2:column: severity: message; a table adds its name in brackets and a space
            // before the message.
            EXPECT_EQ(QStringLiteral("%1/%2:%3:%4: %5: %6%7")
                          .arg(name, p[QStringLiteral("file")].toString())
                          .arg(p[QStringLiteral("row")].toInt())
                          .arg(p[QStringLiteral("column")].toString(), p[QStringLiteral("severity")].toString(),
                               table.isEmpty() ? QString() : QStringLiteral("[%1] ").arg(table),
                               p[QStringLiteral("message")].toString()),
                      lines[i]);
        }
        // This run is without --strict, so warnings alone leave both the error count and the exit
        // code at 0.
        EXPECT_EQ(document[QStringLiteral("errors")].toInt() > 0, fixture.Exit == 1);
    }
}

// With --strict a single warning in an example also fails the test. The folder names are relative,
// hence the examples folder as working directory.
TEST(Check_Cli, Examples_Check_Without_Errors_Or_Warnings)
{
    const QDir examples(QStringLiteral(TESSERA_EXAMPLES));
    for (const QString &name : examples.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        SCOPED_TRACE(name.toStdString());
        const Output output =
            Run_Check_Cli({QStringLiteral("check"), QStringLiteral("--strict"), name}, examples.path());
        EXPECT_EQ(output.Exit, 0) << output.Out.toStdString();
    }
}

// Exit 2 stands for a wrong command line: no folder, an unknown option or a second folder. A
// well-formed command whose folder does not exist exits with 1 instead.
TEST(Check_Cli, Usage_And_Missing_Folder)
{
    EXPECT_EQ(Run_Check_Cli({QStringLiteral("check")}).Exit, 2);
    EXPECT_EQ(Run_Check_Cli({QStringLiteral("check"), QStringLiteral("clean"), QStringLiteral("--what")}).Exit, 2);
    EXPECT_EQ(Run_Check_Cli({QStringLiteral("check"), QStringLiteral("clean"), QStringLiteral("clean")}).Exit, 2);
    EXPECT_EQ(Run_Check_Cli({QStringLiteral("map")}).Exit, 2);
    EXPECT_EQ(Run_Check_Cli({QStringLiteral("check"), QStringLiteral("no_such_folder")}).Exit, 1);
    EXPECT_EQ(Run_Check_Cli({QStringLiteral("map"), QStringLiteral("no_such_folder")}).Exit, 1);
}

// Row 1 holds bytes 0-7 and row 2 bytes 6-9, so they share 6-7. The map cuts the area at each
// change of owner: 6 + 2 + 2 + 118 bytes make the 128. The overlap does not change the exit code.
TEST(Map_Cli, Ranges_Owners_And_The_Overlap)
{
    const Output text = Run_Check_Cli({QStringLiteral("map"), QStringLiteral("overlap_read")});
    EXPECT_EQ(text.Exit, 0);
    const QString out = QString::fromUtf8(text.Out);
    // Compares only the beginning of the output; what follows the input area is left open.
    EXPECT_TRUE(out.startsWith(QStringLiteral("input area, 128 bytes (ModbusTCPM_SetAccess.xml Modbus_Read):\n"
                                              "  0-5          row 1 \"Meter A\"\n"
                                              "  6-7          OVERLAP row 1 \"Meter A\", row 2 \"Meter B\"\n"
                                              "  8-9          row 2 \"Meter B\"\n"
                                              "  10-127       free\n")))
        << out.toStdString();

    const Output json =
        Run_Check_Cli({QStringLiteral("map"), QStringLiteral("--json"), QStringLiteral("overlap_dali2")});
    const QJsonArray areas = QJsonDocument::fromJson(json.Out).object()[QStringLiteral("areas")].toArray();
    // Guards the index 2 below, and with it the place of this area as the last of three.
    ASSERT_EQ(areas.size(), 3);
    const QJsonObject dali2 = areas[2].toObject();
    EXPECT_EQ(dali2[QStringLiteral("size")].toInt(), 1441);
    const QJsonObject overlap = dali2[QStringLiteral("overlaps")].toArray()[0].toObject();
    EXPECT_EQ(overlap[QStringLiteral("rows")].toArray(), (QJsonArray{1, 2}));
    // Both ends are inclusive, so an overlap of one byte has first and last equal, here 11.
    EXPECT_EQ(overlap[QStringLiteral("first")].toInt(), 11);
    EXPECT_EQ(overlap[QStringLiteral("last")].toInt(), 11);
}
