// tessera-cli check and map over the table of small configurations in tests/data/check: each
// folder shows one kind of problem, with the exact output of check beside it.
#include "Temp_Folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

namespace {

// Runs the command-line program as a child process and compares its exit code and standard output
// with what the tests state. Run_Check_Cli is the one way to the program here, and it hands back
// an Output whose Exit stays -1 when the run gave no proper end. The first tests use stored
// folders, with Expected reading the text that belongs to each. The later ones write their own
// configuration into a Temp_Folder, two of them with the rows Same_Bytes_Rules builds, and run the
// program with that folder as its working directory.
struct Output
{
    int Exit = -1;
    QByteArray Out;
};

// The folder becomes the working directory, so a test passes a bare name such as clean, and the
// printed paths begin with that name on whatever machine the test runs. The expected texts depend
// on this. Standard error is not returned, so a test here can only judge the exit code and
// standard output.
Output Run_Check_Cli(const QStringList &args, const QString &folder = QStringLiteral(TESSERA_TEST_DATA "/check"))
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(TESSERA_CLI), args);
    Output output;
    // A program that could not be started, ran past 30 seconds or crashed leaves here with Exit
    // still -1. The tests expect 0, 1 or 2, so such a run fails their comparison instead of
    // passing for a real answer.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return output;
    output.Exit = process.exitCode();
    output.Out = process.readAllStandardOutput();
    return output;
}

// A file that cannot be opened reads as empty, so a fixture without its expected.txt fails against
// whatever the check prints.
QByteArray Expected(const QString &fixture)
{
    QFile file(QStringLiteral(TESSERA_TEST_DATA "/check/") + fixture + QStringLiteral("/expected.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Name is both the folder and the argument for the program. Exit is the code of a plain run and
// Strict_Exit the code with --strict: overlap_read has 0 and 1 because its worst problem is a
// warning, while loop_three has 1 and 1 because it holds an error.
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

// Each fixture is run three times: plain, where text and exit code are compared; with --strict,
// where only the exit code counts; and with --json, whose problems are put back into lines and
// compared with those of the plain run.
TEST(Check_Cli, Each_Fixture_Prints_Its_Problem_And_Exits_As_Stated)
{
    for (const Fixture &fixture : Fixtures) {
        SCOPED_TRACE(fixture.Name);
        const QString name = QLatin1String(fixture.Name);
        const Output plain = Run_Check_Cli({QStringLiteral("check"), name});
        EXPECT_EQ(plain.Exit, fixture.Exit);
        EXPECT_EQ(QString::fromUtf8(plain.Out), QString::fromUtf8(Expected(name)));
        EXPECT_EQ(Run_Check_Cli({QStringLiteral("check"), name, QStringLiteral("--strict")}).Exit, fixture.Strict_Exit);

        // The JSON holds the same problems as the lines.
        const Output json = Run_Check_Cli({QStringLiteral("check"), QStringLiteral("--json"), name});
        EXPECT_EQ(json.Exit, fixture.Exit);
        QJsonParseError error;
        // Taking the object before the parse error is looked at does no harm: text that does not
        // parse gives a null document, whose object is empty, and the next line then ends the
        // test.
        const QJsonObject document = QJsonDocument::fromJson(json.Out, &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError);
        // The output ends with a line break, which would leave an empty last piece. Skipping empty
        // parts makes the counts line the last one, and that is what removeLast takes away.
        QStringList lines = QString::fromUtf8(plain.Out).split(u'\n', Qt::SkipEmptyParts);
        lines.removeLast(); // the counts
        const QJsonArray problems = document[QStringLiteral("problems")].toArray();
        // This must stop the test, since the loop below uses one index for both lists and would
        // read past the end of the shorter one.
        ASSERT_EQ(problems.size(), lines.size());
        for (qsizetype i = 0; i < problems.size(); ++i) {
            const QJsonObject p = problems[i].toObject();
            const QString table = p[QStringLiteral("table")].toString();
            // Rebuilds one printed line, for example "Same/ModbusTCPM_SetAccess.xml:2:Position:
            // warning: [Modbus_Read] Rows 1-512 ...". Each arg call fills the lowest markers still
            // open: name and file take %1 and %2, the row %3, the last call %4 to %7. Reordering
            // the calls would therefore swap the fields. A problem without a table gets no
            // brackets.
            EXPECT_EQ(QStringLiteral("%1/%2:%3:%4: %5: %6%7")
                          .arg(name, p[QStringLiteral("file")].toString())
                          .arg(p[QStringLiteral("row")].toInt())
                          .arg(p[QStringLiteral("column")].toString(), p[QStringLiteral("severity")].toString(),
                               table.isEmpty() ? QString() : QStringLiteral("[%1] ").arg(table),
                               p[QStringLiteral("message")].toString()),
                      lines[i]);
        }
        // Ties the JSON's own error count to the exit code: a count above 0 must go with exit 1,
        // and a count of 0 with exit 0.
        EXPECT_EQ(document[QStringLiteral("errors")].toInt() > 0, fixture.Exit == 1);
    }
}

TEST(Check_Cli, Examples_Check_Without_Errors_Or_Warnings)
{
    const QDir examples(QStringLiteral(TESSERA_EXAMPLES));
    // The folders are listed at run time, so a new example is checked without a change here.
    // Without NoDotAndDotDot the list would also hold the examples folder itself and its parent.
    for (const QString &name : examples.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        SCOPED_TRACE(name.toStdString());
        const Output output =
            Run_Check_Cli({QStringLiteral("check"), QStringLiteral("--strict"), name}, examples.path());
        EXPECT_EQ(output.Exit, 0) << output.Out.toStdString();
    }
}

TEST(Check_Cli, Usage_And_Missing_Folder)
{
    // Exit 2 stands for a command line that is itself wrong: no folder, an unknown option, or a
    // second folder. A well-formed command whose folder does not exist ends with 1, as the last
    // two lines expect.
    EXPECT_EQ(Run_Check_Cli({QStringLiteral("check")}).Exit, 2);
    EXPECT_EQ(Run_Check_Cli({QStringLiteral("check"), QStringLiteral("clean"), QStringLiteral("--what")}).Exit, 2);
    EXPECT_EQ(Run_Check_Cli({QStringLiteral("check"), QStringLiteral("clean"), QStringLiteral("clean")}).Exit, 2);
    EXPECT_EQ(Run_Check_Cli({QStringLiteral("map")}).Exit, 2);
    EXPECT_EQ(Run_Check_Cli({QStringLiteral("check"), QStringLiteral("no_such_folder")}).Exit, 1);
    EXPECT_EQ(Run_Check_Cli({QStringLiteral("map"), QStringLiteral("no_such_folder")}).Exit, 1);
}

TEST(Map_Cli, Ranges_Owners_And_The_Overlap)
{
    const Output text = Run_Check_Cli({QStringLiteral("map"), QStringLiteral("overlap_read")});
    // The map describes the layout and does not judge it, so an overlap still ends with 0.
    EXPECT_EQ(text.Exit, 0);
    const QString out = QString::fromUtf8(text.Out);
    // Row 1 fills bytes 0-7 and row 2 bytes 6-9. The map cuts this where the set of owners
    // changes: 0-5, the shared 6-7, then 8-9. Only the start of the output is compared; the areas
    // after the first are left open.
    EXPECT_TRUE(out.startsWith(QStringLiteral("input area, 128 bytes (ModbusTCPM_SetAccess.xml Modbus_Read):\n"
                                              "  0-5          row 1 \"Meter A\"\n"
                                              "  6-7          OVERLAP row 1 \"Meter A\", row 2 \"Meter B\"\n"
                                              "  8-9          row 2 \"Meter B\"\n"
                                              "  10-127       free\n")))
        << out.toStdString();

    const Output json =
        Run_Check_Cli({QStringLiteral("map"), QStringLiteral("--json"), QStringLiteral("overlap_dali2")});
    const QJsonArray areas = QJsonDocument::fromJson(json.Out).object()[QStringLiteral("areas")].toArray();
    ASSERT_EQ(areas.size(), 3);
    const QJsonObject dali2 = areas[2].toObject();
    EXPECT_EQ(dali2[QStringLiteral("size")].toInt(), 1441);
    const QJsonObject overlap = dali2[QStringLiteral("overlaps")].toArray()[0].toObject();
    EXPECT_EQ(overlap[QStringLiteral("rows")].toArray(), (QJsonArray{1, 2}));
    // Both ends of an overlap are inclusive, so first and last at 11 mean that the two rows share
    // a single byte.
    EXPECT_EQ(overlap[QStringLiteral("first")].toInt(), 11);
    EXPECT_EQ(overlap[QStringLiteral("last")].toInt(), 11);
}

namespace {

// n enabled read rules on the same two bytes and the same register, rows 1..n.
QByteArray Same_Bytes_Rules(int n)
{
    QByteArray rows;
    // A row is 187 bytes plus the digits of its number, at most 193 for row 100000, so 200 for
    // each row is enough and the array does not have to grow while the rows are added.
    rows.reserve(n * 200);
    for (int i = 0; i < n; ++i)
        rows += "<row Enable=\"Y\" IP_Address=\"192.168.1.10\" Port=\"502\" Slave_ID=\"1\" Type=\"Holding Register\" "
                "Address=\"0\" NPoint=\"1\" PollTime=\"1000\" MaxError=\"3\" Position=\"0\" Bit=\"0\" Swap=\"N\" "
                "Mnemonic=\"M" +
                QByteArray::number(i + 1) + "\"/>\n";
    return "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>\n" + rows +
           "</Modbus_Read><Modbus_Write/></PROFINET_Master_to_Modbus_TCP_Master><!--SW_VERSION = 1.201-->\n";
}

} // namespace

// 512 rules on the same bytes: one warning and one note naming them all; the map one OVERLAP
// line and one overlap in its JSON with every row.
TEST(Check_Cli, Rules_On_The_Same_Bytes_Are_One_Warning_Naming_Them_All)
{
    Temp_Folder folder;
    folder.Write(QStringLiteral("Same/ModbusTCPM_SetAccess.xml"), Same_Bytes_Rules(512));
    const Output check = Run_Check_Cli({QStringLiteral("check"), QStringLiteral("Same")}, folder.Path());
    EXPECT_EQ(check.Exit, 0);
    // The whole output is compared. Reporting each pair of rows on its own would give 512 * 511 /
    // 2 = 130816 warnings and fail here. The 2 after the file name is the problem's row, the value
    // the JSON calls row, not a line of the file.
    EXPECT_EQ(QString::fromUtf8(check.Out),
              QStringLiteral("Same/ModbusTCPM_SetAccess.xml:2:Position: warning: [Modbus_Read] Rows 1-512 fill the "
                             "same bytes 0-1\n"
                             "Same/ModbusTCPM_SetAccess.xml:2:Address: note: [Modbus_Read] Rows 1-512 poll the same "
                             "Holding Register 0 of slave 192.168.1.10, ID 1\n"
                             "0 errors, 1 warning, 1 note\n"));

    const Output map = Run_Check_Cli({QStringLiteral("map"), QStringLiteral("Same")}, folder.Path());
    const QStringList lines = QString::fromUtf8(map.Out).split(u'\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("  0-1          OVERLAP row 1 \"M1\", row 2 \"M2\",")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(", row 512 \"M512\"")));
    EXPECT_EQ(lines[2], QStringLiteral("  2-127        free"));

    const Output json =
        Run_Check_Cli({QStringLiteral("map"), QStringLiteral("--json"), QStringLiteral("Same")}, folder.Path());
    const QJsonArray areas = QJsonDocument::fromJson(json.Out).object()[QStringLiteral("areas")].toArray();
    ASSERT_EQ(areas.size(), 3);
    const QJsonArray overlaps = areas[0].toObject()[QStringLiteral("overlaps")].toArray();
    ASSERT_EQ(overlaps.size(), 1);
    const QJsonArray rows = overlaps[0].toObject()[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 512);
    EXPECT_EQ(rows.first().toInt(), 1);
    EXPECT_EQ(rows.last().toInt(), 512);
}

// A file of 100 000 rows is read, checked and refused, in a few lines; the map stays one line
// for the shared bytes.
TEST(Check_Cli, File_Of_100000_Rows_Is_Checked_And_Refused)
{
    Temp_Folder folder;
    folder.Write(QStringLiteral("Big/ModbusTCPM_SetAccess.xml"), Same_Bytes_Rules(100000));
    const Output check = Run_Check_Cli({QStringLiteral("check"), QStringLiteral("Big")}, folder.Path());
    // The table takes 512 rows, so 100000 - 512 = 99488 are left out, and that is an error. The
    // warning still names rows 1-100000, so the check looks at the rows of the file and not only
    // at those that fit.
    EXPECT_EQ(check.Exit, 1);
    const QString out = QString::fromUtf8(check.Out);
    EXPECT_TRUE(out.contains(QStringLiteral("[Modbus_Read] Rows 1-100000 fill the same bytes 0-1\n")));
    EXPECT_TRUE(out.contains(QStringLiteral("Modbus_Read of ModbusTCPM_SetAccess.xml holds more rows than the table: "
                                            "99488 were not loaded.")));
    EXPECT_TRUE(out.endsWith(QStringLiteral("2 errors, 1 warning, 1 note\n"))) << out.toStdString();

    const Output map = Run_Check_Cli({QStringLiteral("map"), QStringLiteral("Big")}, folder.Path());
    EXPECT_EQ(map.Exit, 0);
    // Seven line breaks for the whole map: the number of lines must not grow with the number of
    // rows that share the bytes.
    EXPECT_EQ(QString::fromUtf8(map.Out).count(u'\n'), 7);
}

// A rule whose bytes run far past its area is one line of the map, not one entry a byte.
TEST(Map_Cli, Rule_Far_Past_Its_Area_Is_One_Run)
{
    // Rule A starts at byte 100 and asks for 2000000000 registers, 4000000000 bytes, which is more
    // than a signed 32-bit number holds. Rule B takes two registers at 120, so bytes 120-123 are
    // shared.
    Temp_Folder folder;
    folder.Write(QStringLiteral("Far/ModbusTCPM_SetAccess.xml"),
                 "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>"
                 "<row Enable=\"Y\" IP_Address=\"192.168.1.10\" Port=\"502\" Slave_ID=\"1\" Type=\"Holding Register\" "
                 "Address=\"0\" NPoint=\"2000000000\" PollTime=\"1000\" MaxError=\"3\" Position=\"100\" Bit=\"0\" "
                 "Swap=\"N\" Mnemonic=\"A\"/>"
                 "<row Enable=\"Y\" IP_Address=\"192.168.1.10\" Port=\"502\" Slave_ID=\"1\" Type=\"Holding Register\" "
                 "Address=\"5\" NPoint=\"2\" PollTime=\"1000\" MaxError=\"3\" Position=\"120\" Bit=\"0\" Swap=\"N\" "
                 "Mnemonic=\"B\"/>"
                 "</Modbus_Read><Modbus_Write/></PROFINET_Master_to_Modbus_TCP_Master>");
    const Output map = Run_Check_Cli({QStringLiteral("map"), QStringLiteral("Far")}, folder.Path());
    EXPECT_EQ(map.Exit, 0);
    // The area ends at byte 127, so A's run is cut there and its remainder marked as past the end.
    // That remainder is expected to stop at 134217727, which is 2^27 - 1, and not at the byte the
    // rule's own count would lead to.
    EXPECT_TRUE(QString::fromUtf8(map.Out).startsWith(
        QStringLiteral("input area, 128 bytes (ModbusTCPM_SetAccess.xml Modbus_Read):\n"
                       "  0-99         free\n"
                       "  100-119      row 1 \"A\"\n"
                       "  120-123      OVERLAP row 1 \"A\", row 2 \"B\"\n"
                       "  124-127      row 1 \"A\"\n"
                       "  128-134217727  row 1 \"A\" PAST THE END\n"
                       "output area, 1540 bytes")))
        << map.Out.toStdString();
}
