/*
 * Runs the command line program to export configuration tables as CSV and import them again, and
 * checks the exit codes, the messages, the JSON report and the bytes left in the configuration
 * files. The tests prepare a temporary folder, start the program through one helper and then read
 * the folder back. Since an import rewrites the file it works on, the earlier contents are read
 * first and compared afterwards. Dry runs and refused imports come before the real import where
 * they share a folder, because they must find and leave the file unchanged.
 */
#include "config/Table_Csv_Files.h"

#include "Maximal_Configuration.h"
#include "Temp_Folder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// An exit code of -1 means that the process did not end normally. It differs from the codes 0, 1
// and 2 that the tests expect.
struct Cli_Run
{
    int Exit_Code = -1;
    QByteArray Out;
    QByteArray Err;
};

// Waits up to 30 seconds for the program. If it does not start, does not finish or crashes, the
// result keeps -1 and empty streams, so a failed check may print an empty message.
Cli_Run Cli(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(TESSERA_CLI), args);
    Cli_Run run;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.Exit_Code = process.exitCode();
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    return run;
}

// These names serve twice, as the table argument of the program and as the key by which File_Of
// finds the configuration file.
const char *const Tables[] = {"devices", "dali2-rules", "dali2-functions", "modbus-read", "modbus-write"};

QString File_Of(const char *table)
{
    // The lookup result is dereferenced without a check, so the name has to be one that
    // Csv_Table_Named knows, as those in Tables are.
    return QString::fromUtf8(Config::Csv_Info(*Config::Csv_Table_Named(table)).File);
}

// Export and import back, through the command line: every table of the maximal configuration
// leaves its configuration file byte for byte as it was.
TEST(Cli_Table_Csv, Every_Table_Round_Trips_To_The_Same_File)
{
    Temp_Folder folder;
    ASSERT_TRUE(Maximal_Configuration().Write(folder.Path()));
    for (const char *table : Tables) {
        for (const char *separator : {",", ";"}) {
            SCOPED_TRACE(std::string(table) + " " + separator);
            // Read again in each pass, because the import of the pass before has already rewritten
            // the folder's files.
            const QByteArray before = folder.Read(File_Of(table));
            const QString csv = folder.File(QStringLiteral("out.csv"));
            const Cli_Run exported =
                Cli({QStringLiteral("export"), folder.Path(), QString::fromLatin1(table), QStringLiteral("-o"), csv,
                     QStringLiteral("--separator"), QString::fromLatin1(separator)});
            ASSERT_EQ(exported.Exit_Code, 0) << exported.Err.constData();
            // The standard output carries the same file.
            const Cli_Run to_stdout = Cli({QStringLiteral("export"), folder.Path(), QString::fromLatin1(table),
                                           QStringLiteral("--separator"), QString::fromLatin1(separator)});
            // This export runs before the import, so both exports see the same configuration and
            // must give the same bytes, including the chosen separator.
            EXPECT_EQ(to_stdout.Out, folder.Read(QStringLiteral("out.csv")));
            // No separator is passed here, although the file was written with a comma in one pass
            // and a semicolon in the other. The import has to work that out from the file.
            const Cli_Run imported = Cli({QStringLiteral("import"), folder.Path(), QString::fromLatin1(table), csv});
            ASSERT_EQ(imported.Exit_Code, 0) << imported.Err.constData();
            EXPECT_EQ(folder.Read(File_Of(table)), before);
        }
    }
    // The formula guard stands in the file and goes again on the way back.
    const Cli_Run functions = Cli({QStringLiteral("export"), folder.Path(), QStringLiteral("dali2-functions")});
    // A spreadsheet could take a text beginning with a minus or an equals sign for a number or a
    // formula. The apostrophe in front marks it as text, so =1+1 leaves as '=1+1.
    EXPECT_TRUE(functions.Out.contains(",'-12.5,")) << functions.Out.left(400).constData();
    EXPECT_TRUE(functions.Out.contains(",'=1+1")) << functions.Out.left(400).constData();
}

TEST(Cli_Table_Csv, An_Import_With_An_Error_Leaves_The_File_Untouched)
{
    Temp_Folder folder;
    ASSERT_TRUE(Maximal_Configuration().Write(folder.Path()));
    const QByteArray before = folder.Read(QStringLiteral("ModbusTCPM_SetAccess.xml"));
    // The heading uses a longer title for the address column, separates with semicolons and leaves
    // some columns out. The first data row is valid and the second has port 70000, above the limit
    // of 65535, so one bad row must hold back the good one too.
    const QString csv = folder.Write(QStringLiteral("rules.csv"), "Slave IP Address;Port;Slave_ID;Type;Address;NPoint;"
                                                                  "PollTime;MaxError;Position;Bit\n"
                                                                  "10.0.0.1;502;1;Holding Register;0;1;100;3;0;0\n"
                                                                  "10.0.0.2;70000;1;Holding Register;0;1;100;3;2;0\n");
    const Cli_Run run = Cli({QStringLiteral("import"), folder.Path(), QStringLiteral("modbus-read"), csv});
    EXPECT_EQ(run.Exit_Code, 1);
    // Placed in the spreadsheet file: its line, its column as the file heads it.
    EXPECT_TRUE(run.Err.contains(
        QByteArray(csv.toUtf8() + ":3:Port: error: Error row 2!! [Modbus Read] Port must be between 0 and 65535")))
        << run.Err.constData();
    EXPECT_EQ(folder.Read(QStringLiteral("ModbusTCPM_SetAccess.xml")), before);

    const Cli_Run json =
        Cli({QStringLiteral("import"), folder.Path(), QStringLiteral("modbus-read"), csv, QStringLiteral("--json")});
    EXPECT_EQ(json.Exit_Code, 1);
    const QJsonObject root = QJsonDocument::fromJson(json.Out).object();
    EXPECT_FALSE(root[QStringLiteral("written")].toBool());
    // The configuration as it would be is checked whole; the error is placed in the spreadsheet.
    QJsonObject error;
    // Keeps the first problem of severity error and passes over the warnings, which may stand
    // before it in the list.
    for (const QJsonValue &problem : root[QStringLiteral("problems")].toArray())
        if (problem.toObject()[QStringLiteral("severity")].toString() == QStringLiteral("error") && error.isEmpty())
            error = problem.toObject();
    ASSERT_FALSE(error.isEmpty());
    // In the JSON report the row of a problem placed in the CSV file is the line of that file, so
    // table row 2 appears as 3.
    EXPECT_EQ(error[QStringLiteral("row")].toInt(), 3);
    EXPECT_EQ(error[QStringLiteral("file")].toString(), csv);

    // Appending to a full table: refused with the count, the file as it was.
    const Cli_Run append =
        Cli({QStringLiteral("import"), folder.Path(), QStringLiteral("modbus-read"), csv, QStringLiteral("--append")});
    EXPECT_EQ(append.Exit_Code, 1);
    // The maximal configuration already fills the table with 512 rows, and the two rows of the CSV
    // file make 514.
    EXPECT_TRUE(append.Err.contains("514 rows are more than the table holds (512)")) << append.Err.constData();
    EXPECT_EQ(folder.Read(QStringLiteral("ModbusTCPM_SetAccess.xml")), before);
}

TEST(Cli_Table_Csv, Append_Puts_The_Rows_After_The_Last_Row)
{
    Temp_Folder folder;
    // The columns Enable and OnCMD are missing from this heading on purpose, so the values checked
    // for them at the end have to come from the defaults of a new row.
    const QString csv = folder.Write(QStringLiteral("rules.csv"), "IP_Address,Port,Slave_ID,Type,Address,NPoint,"
                                                                  "PollTime,MaxError,Position,Bit,Mnemonic\n"
                                                                  "10.0.0.1,502,1,Coil Status,0,8,100,3,0,0,Pump\n");
    // The folder holds no Modbus file at first, so the first append begins with an empty table and
    // creates the file. The second must keep that row and add its own, which gives two rows even
    // though they are identical.
    for (int run = 0; run < 2; ++run) {
        const Cli_Run import = Cli(
            {QStringLiteral("import"), folder.Path(), QStringLiteral("modbus-write"), csv, QStringLiteral("--append")});
        ASSERT_EQ(import.Exit_Code, 0) << import.Err.constData();
    }
    // Reads the result with the configuration library instead of another export, so a mistake
    // shared by export and import could not hide here.
    Config::Table_File file;
    ASSERT_TRUE(Config::Read_Table_File(folder.Path(), Config::Csv_Table::Modbus_Write, file));
    ASSERT_EQ(file.Modbus.Write.size(), 2u);
    // Index 1 is the row added by the second run.
    EXPECT_EQ(file.Modbus.Write[1][Config::Modbus_Attribute::Mnemonic].Text, "Pump");
    EXPECT_EQ(file.Modbus.Write[1][Config::Modbus_Attribute::Enable].Text, "Y"); // left out: as a new row
    EXPECT_EQ(file.Modbus.Write[1][Config::Modbus_Attribute::OnCMD].Text, "N");
    EXPECT_TRUE(file.Modbus.Read.empty());
}

// A read rule of the Modbus file, or the same as a line of its spreadsheet file.
QByteArray Rule_Xml(const char *poll_time, const char *mnemonic)
{
    // The fixed values are the same as in Rule_Csv, so a pair of rules differs just in the poll
    // time and the mnemonic passed in. The mnemonic goes in unescaped, so it must not hold a
    // quote, an ampersand or a less-than sign.
    return QByteArray("<row Enable=\"Y\" IP_Address=\"10.0.0.1\" Port=\"502\" Slave_ID=\"1\" Type=\"Holding "
                      "Register\" Address=\"0\" NPoint=\"1\" PollTime=\"") +
           poll_time + "\" MaxError=\"3\" Position=\"0\" Bit=\"0\" Swap=\"N\" Mnemonic=\"" + mnemonic + "\"/>";
}

QByteArray Rule_Csv(const char *poll_time, const char *mnemonic)
{
    // The fields follow the order of the heading used in the import test. The mnemonic is not
    // quoted, so a comma in it would start another cell, which is why the text 1,5 is passed to
    // Rule_Xml alone.
    return QByteArray("Y,10.0.0.1,502,1,Holding Register,0,1,") + poll_time + ",3,0,0,N," + mnemonic + "\n";
}

// The import says what it changes, cell by cell, and names what a spreadsheet program rewrote;
// --dry-run says the same and leaves the file alone.
TEST(Cli_Table_Csv, Import_Reports_Each_Change_And_The_Texts_A_Spreadsheet_Rewrote)
{
    Temp_Folder folder;
    // Six rules stand in the file and five in the CSV file below. Rows are compared by position,
    // so the sixth has no partner and counts as removed.
    folder.Write(QStringLiteral("ModbusTCPM_SetAccess.xml"),
                 "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + Rule_Xml("100", "3.10") +
                     Rule_Xml("100", "12345678901234567890") + Rule_Xml("100", "1,5") + Rule_Xml("250", "3.10") +
                     Rule_Xml("100", "2.50") + Rule_Xml("100", "gone") +
                     "</Modbus_Read><Modbus_Write/></PROFINET_Master_to_Modbus_TCP_Master>");
    const QByteArray before = folder.Read(QStringLiteral("ModbusTCPM_SetAccess.xml"));
    // The last heading is written in lower case. It still finds the Mnemonic column, and the
    // messages placed in the CSV file repeat it as written there, while the change list uses the
    // table's own name.
    const QString csv = folder.Write(
        QStringLiteral("read.csv"),
        "Enable,IP_Address,Port,Slave_ID,Type,Address,NPoint,PollTime,MaxError,Position,Bit,Swap,mnemonic\n" +
            Rule_Csv("100", "3.1") + Rule_Csv("100", "1.23456789012346E+019") + Rule_Csv("100", "1.5") +
            Rule_Csv("100", "3.2") + Rule_Csv("100", "2.05"));
    const QStringList import = {QStringLiteral("import"), folder.Path(), QStringLiteral("modbus-read"), csv};

    const Cli_Run dry = Cli(import + QStringList{QStringLiteral("--dry-run")});
    ASSERT_EQ(dry.Exit_Code, 0) << dry.Err.constData();
    // A warning appears where the new text looks like the same number rewritten: 3.10 as 3.1, the
    // long number as an exponent, 1,5 as 1.5. The changes from 3.10 to 3.2 and from 2.50 to 2.05
    // alter the value and are reported without one. Row 4 has two changed cells and so two lines,
    // but counts once, which gives 5 changed rows.
    EXPECT_EQ(dry.Out, "modbus-read row 1: Mnemonic \"3.10\" -> \"3.1\" (warning: a spreadsheet program dropped the "
                       "trailing zero of a number-like text)\n"
                       "modbus-read row 2: Mnemonic \"12345678901234567890\" -> \"1.23456789012346E+019\" (warning: a "
                       "spreadsheet program turned a long number-like text into an exponent)\n"
                       "modbus-read row 3: Mnemonic \"1,5\" -> \"1.5\" (warning: a spreadsheet program changed the "
                       "decimal separator of a number-like text)\n"
                       "modbus-read row 4: PollTime \"250\" -> \"100\"\n"
                       "modbus-read row 4: Mnemonic \"3.10\" -> \"3.2\"\n"
                       "modbus-read row 5: Mnemonic \"2.50\" -> \"2.05\"\n"
                       "modbus-read row 6: removed: Enable=\"Y\" IP_Address=\"10.0.0.1\" Port=\"502\" Slave_ID=\"1\" "
                       "Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" PollTime=\"100\" MaxError=\"3\" "
                       "Position=\"0\" Bit=\"0\" Swap=\"N\" Mnemonic=\"gone\"\n"
                       "0 rows added, 5 changed, 1 removed; --dry-run: nothing written\n");
    // Each warning placed at its line of the spreadsheet file.
    EXPECT_TRUE(dry.Err.contains(QByteArray(csv.toUtf8() + ":2:mnemonic: warning: Mnemonic was \"3.10\" in the table")))
        << dry.Err.constData();
    EXPECT_TRUE(dry.Err.contains(QByteArray(csv.toUtf8() + ":4:mnemonic: warning: "))) << dry.Err.constData();
    EXPECT_EQ(dry.Err.count("a spreadsheet program"), 3) << dry.Err.constData();
    // The whole check of the result: the five rules share bytes 0-1 and poll the same register.
    EXPECT_TRUE(dry.Err.contains("warning: Rows 1-5 fill the same bytes 0-1")) << dry.Err.constData();
    EXPECT_EQ(folder.Read(QStringLiteral("ModbusTCPM_SetAccess.xml")), before);

    // Appended, every row of the file is added; as a document.
    const Cli_Run json =
        Cli(import + QStringList{QStringLiteral("--append"), QStringLiteral("--dry-run"), QStringLiteral("--json")});
    ASSERT_EQ(json.Exit_Code, 0) << json.Err.constData();
    const QJsonObject root = QJsonDocument::fromJson(json.Out).object();
    // The same CSV rows that counted as changes before are now additions, since appending compares
    // them with no existing row.
    EXPECT_EQ(root[QStringLiteral("added")].toInt(), 5);
    EXPECT_EQ(root[QStringLiteral("changed")].toInt(), 0);
    EXPECT_EQ(root[QStringLiteral("removed")].toInt(), 0);
    EXPECT_TRUE(root[QStringLiteral("dry_run")].toBool());
    EXPECT_FALSE(root[QStringLiteral("written")].toBool());
    // The table has six rows, so the first appended one becomes row 7 and is the first entry in
    // the list of changes.
    const QJsonObject seventh = root[QStringLiteral("changes")].toArray()[0].toObject();
    EXPECT_EQ(seventh[QStringLiteral("change")].toString(), QStringLiteral("added"));
    EXPECT_EQ(seventh[QStringLiteral("row")].toInt(), 7);
    EXPECT_EQ(folder.Read(QStringLiteral("ModbusTCPM_SetAccess.xml")), before);

    // The first run without --dry-run. It comes last because the earlier comparisons rely on the
    // file still holding the six original rules.
    const Cli_Run written = Cli(import + QStringList{QStringLiteral("--json")});
    ASSERT_EQ(written.Exit_Code, 0) << written.Err.constData();
    const QJsonObject done = QJsonDocument::fromJson(written.Out).object();
    EXPECT_TRUE(done[QStringLiteral("written")].toBool());
    const QJsonObject first = done[QStringLiteral("changes")].toArray()[0].toObject();
    const QJsonObject cell = first[QStringLiteral("cells")].toArray()[0].toObject();
    // The report gives the values with their quotes as part of the string, as in the printed
    // change list.
    EXPECT_EQ(cell[QStringLiteral("before")].toString(), QStringLiteral("\"3.10\""));
    EXPECT_EQ(cell[QStringLiteral("after")].toString(), QStringLiteral("\"3.1\""));
    EXPECT_FALSE(cell[QStringLiteral("warning")].toString().isEmpty());
    // The three warnings about rewritten texts are counted together with those from the check of
    // the whole result, which leaves two for that check.
    EXPECT_EQ(done[QStringLiteral("problems")].toArray().size(), 5);
    // A warning does not stop the import: the exponent text is written as it came from the CSV
    // file.
    EXPECT_TRUE(folder.Read(QStringLiteral("ModbusTCPM_SetAccess.xml")).contains("Mnemonic=\"1.23456789012346E+019\""));
}

TEST(Cli_Table_Csv, Usage_Errors_Exit_With_2)
{
    // In turn: no folder, no table, an unknown table name, a separator that is not accepted, an
    // option without its value, no CSV file and an unknown option. The folder and file names are
    // placeholders, so the arguments have to be rejected before a missing file could lead to exit
    // code 1.
    const QStringList cases[] = {
        {QStringLiteral("export")},
        {QStringLiteral("export"), QStringLiteral("folder")},
        {QStringLiteral("export"), QStringLiteral("folder"), QStringLiteral("modbus")},
        {QStringLiteral("export"), QStringLiteral("folder"), QStringLiteral("devices"), QStringLiteral("--separator"),
         QStringLiteral("|")},
        {QStringLiteral("export"), QStringLiteral("folder"), QStringLiteral("devices"), QStringLiteral("-o")},
        {QStringLiteral("import"), QStringLiteral("folder"), QStringLiteral("devices")},
        {QStringLiteral("import"), QStringLiteral("folder"), QStringLiteral("devices"), QStringLiteral("a.csv"),
         QStringLiteral("--replace")},
    };
    for (const QStringList &args : cases) {
        const Cli_Run run = Cli(args);
        EXPECT_EQ(run.Exit_Code, 2) << args.join(u' ').toStdString();
        // The exit code alone would not tell the user what was wrong, so the error stream has to
        // carry the usage text as well.
        EXPECT_TRUE(run.Err.contains("usage")) << args.join(u' ').toStdString();
    }
}

} // namespace
