/*
 * Runs the command-line program as a child process and checks what a caller can see: exit code,
 * standard output, error stream and the files left on disk. Code 2 stands for refused arguments, 1
 * for work that failed and 0 for success, also when a dumped image has a checksum that does not
 * hold. Arguments go through Run_Cli, or through Run_Shell where a path needs bytes that are not
 * text. Images are compared with hex listings read by Expected_Image, or with one that
 * Image_Compiler builds inside the test process.
 */
#include "image/Image_Compiler.h"
#include "platform/File_Save.h"

#include "Image_Test_Support.h"
#include "Temp_Folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Exit_Code starts at -1, which no test expects, so a run that did not start, took too long or was
// ended by a signal fails the comparison with 0, 1 or 2. Out and Err are then empty.
struct Run_Result
{
    int Exit_Code = -1;
    QByteArray Out;
    QByteArray Err;
};

// The arguments reach the program as a list with no shell between, so blanks and quotes in a path
// need no escaping. QProcess collects both streams while it waits, so an image on standard output
// cannot fill a pipe and block the child.
Run_Result Run_Cli(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(TESSERA_CLI), args);
    Run_Result result;
    // waitForFinished also returns false when the program could not be started. After a signal
    // exitCode has no meaning, hence the look at exitStatus. A child still running after 30
    // seconds is killed when process is destroyed on return.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.Exit_Code = process.exitCode();
    result.Out = process.readAllStandardOutput();
    result.Err = process.readAllStandardError();
    return result;
}

QString Fixture(const char *name)
{
    return Image_Fixture(QString::fromLatin1(name));
}

TEST(Cli, Usage_Errors_Exit_With_2)
{
    // The first case has no arguments at all; the others have an unknown command, a missing
    // operand, one too many, an option without its value or an unknown option. A missing project
    // folder gives 1 in Failures_Exit_With_1_And_A_Message, so 2 here means that the arguments are
    // judged before "a" is looked up.
    const QStringList cases[] = {{},
                                 {QStringLiteral("frobnicate")},
                                 {QStringLiteral("compile")},
                                 {QStringLiteral("compile"), QStringLiteral("a"), QStringLiteral("b")},
                                 {QStringLiteral("compile"), QStringLiteral("a"), QStringLiteral("-o")},
                                 {QStringLiteral("compile"), QStringLiteral("a"), QStringLiteral("--fast")},
                                 {QStringLiteral("dump")},
                                 {QStringLiteral("dump"), QStringLiteral("a"), QStringLiteral("--xml")}};
    for (const QStringList &args : cases) {
        const Run_Result result = Run_Cli(args);
        EXPECT_EQ(result.Exit_Code, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(result.Err.contains("usage")) << args.join(u' ').toStdString();
    }
}

// Help is asked for, so it goes where the user reads and ends well; a usage error does neither.
TEST(Cli, Help_And_Version_Print_On_Standard_Output_And_Exit_With_0)
{
    // A command's own help must show its usage line and nothing of the command named in not_shown.
    // In "import a -h" the option comes after an operand, and the help still has to win over the
    // import.
    const struct
    {
        QStringList args;
        const char *shown;     // in standard output
        const char *not_shown; // a line of another command; nullptr: none
    } cases[] = {
        {{QStringLiteral("--help")}, "tessera-cli serve FOLDER", nullptr},
        {{QStringLiteral("-h")}, "tessera-cli compile PROJECT_FOLDER", nullptr},
        {{QStringLiteral("check"), QStringLiteral("--help")}, "usage: tessera-cli check PROJECT_FOLDER", "dump"},
        {{QStringLiteral("import"), QStringLiteral("a"), QStringLiteral("-h")},
         "usage: tessera-cli import FOLDER",
         "export"},
        {{QStringLiteral("serve"), QStringLiteral("--help")}, "[--address A] [--port P]", "probe"},
        {{QStringLiteral("--version")}, "tessera-cli " TESSERA_VERSION_TEXT " (Tessera, KQ30417", nullptr},
    };
    for (const auto &c : cases) {
        const Run_Result result = Run_Cli(c.args);
        const std::string what = c.args.join(u' ').toStdString();
        EXPECT_EQ(result.Exit_Code, 0) << what;
        EXPECT_TRUE(result.Out.contains(c.shown)) << what << ": " << result.Out.constData();
        if (c.not_shown) {
            EXPECT_FALSE(result.Out.contains(c.not_shown)) << what << ": " << result.Out.constData();
        }
        EXPECT_TRUE(result.Err.isEmpty()) << what << ": " << result.Err.constData();
    }
    // --version takes nothing beside it; a usage error prints to the error stream alone.
    const QStringList errors[] = {{QStringLiteral("--version"), QStringLiteral("x")}, {QStringLiteral("--helpme")}};
    for (const QStringList &args : errors) {
        const Run_Result result = Run_Cli(args);
        EXPECT_EQ(result.Exit_Code, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(result.Out.isEmpty()) << args.join(u' ').toStdString();
        EXPECT_TRUE(result.Err.contains("usage")) << args.join(u' ').toStdString();
    }
}

// The image as tests/data/image/expected/<name>.hex lists it: rows "OFFSET: BYTES" in
// hexadecimal, every byte not listed zero, "#" lines comments. Empty when the file is not there.
QByteArray Expected_Image(const QString &name)
{
    QFile file(QStringLiteral(TESSERA_TEST_DATA "/image/expected/") + name + QStringLiteral(".hex"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray image(qsizetype(43264), '\0');
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // A row "10: 0A 01" gives at = 16 and puts 10 into byte 16 and 1 into byte 17. Each row
        // carries its own offset, so the order of the rows does not matter unless they overlap.
        const qsizetype colon = line.indexOf(':');
        bool ok = false;
        qsizetype at = line.left(colon).toLongLong(&ok, 16);
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. A row without
        // a colon gives -1 above, is reported here, and the reading goes on.
        EXPECT_TRUE(ok && colon > 0) << line.constData();
        for (const QByteArray &byte : line.mid(colon + 1).simplified().split(' '))
            if (at < image.size())
                image[at++] = char(byte.toUInt(&ok, 16));
    }
    return image;
}

TEST(Cli, Compiles_Examples_And_Fixtures_To_The_Expected_Bytes)
{
    // Examples are found by listing their directory, so a new example folder joins this test by
    // itself. It needs a listing of the same name among the expected images, or the ASSERT on an
    // empty image below stops the test.
    QList<std::pair<QString, QString>> folders; // folder, expected image
    const QDir examples(QStringLiteral(TESSERA_EXAMPLES));
    for (const QString &name : examples.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        folders.append({examples.filePath(name), name});
    // Checksum_By_Hand's expected checksum is worked out by hand in its file.
    for (const char *name : {"Modbus_Rules", "DALI2_Rules", "Par_Gen_Empty_Root", "Dump_Fields", "Checksum_By_Hand"})
        folders.append({Fixture(name), QString::fromLatin1(name)});

    for (const auto &[folder, name] : folders) {
        SCOPED_TRACE(name.toStdString());
        Temp_Folder out;
        const QString image_file = out.File(QStringLiteral("image.bin"));
        const Run_Result result = Run_Cli({QStringLiteral("compile"), folder, QStringLiteral("-o"), image_file});
        ASSERT_EQ(result.Exit_Code, 0) << folder.toStdString() << ": " << result.Err.constData();
        const QByteArray expected = Expected_Image(name);
        ASSERT_FALSE(expected.isEmpty()) << "no expected image for " << name.toStdString();
        const QByteArray image = Read_File(image_file);
        ASSERT_EQ(image.size(), expected.size());
        for (qsizetype i = 0; i < image.size(); ++i)
            if (image[i] != expected[i]) {
                ADD_FAILURE() << "first difference at offset 0x" << QByteArray::number(i, 16).toUpper().constData()
                              << ": " << int(static_cast<unsigned char>(image[i])) << ", expected "
                              << int(static_cast<unsigned char>(expected[i]));
                break;
            }

        const Run_Result dump = Run_Cli({QStringLiteral("dump"), image_file});
        EXPECT_EQ(dump.Exit_Code, 0);
        EXPECT_TRUE(dump.Out.contains(": holds")) << dump.Out.constData();
        const Run_Result json = Run_Cli({QStringLiteral("dump"), image_file, QStringLiteral("--json")});
        EXPECT_EQ(json.Exit_Code, 0);
        // Text that is not JSON gives an empty object, whose missing "holds" reads as false, so
        // broken output fails here too.
        const QJsonObject root = QJsonDocument::fromJson(json.Out).object();
        EXPECT_TRUE(root[QStringLiteral("checksum")][QStringLiteral("holds")].toBool()) << json.Out.constData();
    }
}

TEST(Cli, Fixture_Images_Hold_The_Defined_Bytes)
{
    Temp_Folder out;
    const QString modbus = out.File(QStringLiteral("modbus.bin"));
    const QString dali2 = out.File(QStringLiteral("dali2.bin"));
    ASSERT_EQ(Run_Cli({QStringLiteral("compile"), Fixture("Modbus_Rules"), QStringLiteral("-o"), modbus}).Exit_Code, 0);
    ASSERT_EQ(Run_Cli({QStringLiteral("compile"), Fixture("DALI2_Rules"), QStringLiteral("-o"), dali2}).Exit_Code, 0);

    const QByteArray m = Read_File(modbus);
    ASSERT_EQ(m.size(), 43264);
    EXPECT_EQ(U32_At(m, Par_At(72)), 7u); // three of four read rows, four write rows
    EXPECT_EQ(m.mid(16, 4).toHex(' '), "0a 01 a8 c0");
    const int codes[] = {3, 1, 2, 5, 15, 6, 16};
    const int byte_counts[] = {250, 2, 250, 1, 1, 2, 32};
    // Byte 9 of a record is the function code and byte 30 the byte count; for record 6 these lie
    // at offsets 201 and 222. Codes 3, 1 and 2 are Modbus reads and 5, 15, 6 and 16 writes, which
    // makes the seven rows counted above.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(static_cast<unsigned char>(m[i * 32 + 9]), codes[i]) << "record " << i;
        EXPECT_EQ(static_cast<unsigned char>(m[i * 32 + 30]), byte_counts[i]) << "record " << i;
    }
    // Bytes 14 and 15 of record 1, low byte first: f6 01 is 0x01F6 = 502, the standard Modbus TCP
    // port.
    EXPECT_EQ(m.mid(32 + 14, 2).toHex(' '), "f6 01"); // no Port: 502

    const QByteArray d = Read_File(dali2);
    ASSERT_EQ(d.size(), 43264);
    EXPECT_EQ(d.mid(0x8000, 4).toHex(' '), "01 c5 4c 00");
    EXPECT_EQ(U32_At(d, Par_At(1576)), 3u);
    EXPECT_EQ(U32_At(d, Par_At(120)), 8u);
    EXPECT_EQ(U32_At(d, SetAccess_At(2) + 16), 0u); // a bare number starts no function
    // Function records take 12 bytes and begin at 0x9400. Record 0 stays blank, because a function
    // number of 0 in a rule means that it starts none; the first real function is record 1.
    EXPECT_EQ(d.mid(0x9400, 12), QByteArray(12, '\0'));
    EXPECT_EQ(static_cast<unsigned char>(d[0x9400 + 12 + 8]), 79);  // DALI Group 16
    // Byte 4 of record 2 (2 * 12 = 24). Low byte first this is 0x3FC00000, the 32-bit float 1.5,
    // so the comma has to be read as a decimal point.
    EXPECT_EQ(d.mid(0x9400 + 24 + 4, 4).toHex(' '), "00 00 c0 3f"); // 1,5
}

// The dump unpacks what the image holds: each part of a rule word, every record field, the named
// parameters and the device flags. The fixture puts the rule word's parts at their limits, where a
// wrong mask or shift shows.
TEST(Cli, Dump_Shows_The_Decoded_Records)
{
    Temp_Folder out;
    const QString image_file = out.File(QStringLiteral("image.bin"));
    ASSERT_EQ(Run_Cli({QStringLiteral("compile"), Fixture("Dump_Fields"), QStringLiteral("-o"), image_file}).Exit_Code,
              0);

    const Run_Result text = Run_Cli({QStringLiteral("dump"), image_file});
    ASSERT_EQ(text.Exit_Code, 0) << text.Err.constData();
    const QList<QByteArray> lines = text.Out.split('\n');
    // The rule word holds its parts from the low end: Instance 8 bits, ChannelNumber 6, Type_Code
    // 4, DeviceSensor 1, Event_Code 10, Two_Bytes 1. In 0x007A4102 the low byte is 2, the next six
    // bits 1, the next four 9, then a 0, then 15 in ten bits and a 0 for N. Record 0 fills its
    // widest parts with ones: 255, 63 and 1023. In the Modbus row the 9 points are single bits and
    // need 2 bytes.
    const char *const expected[] = {
        "Modbus rules: 1",
        "  [0] IP_Address=10.1.2.3 Port=1502 Slave_ID=7 Function_Code=1 Address=100 NPoint=9 PollTime=250 MaxError=4 "
        "Position=20 Bit=3 Byte_Count=2 Swap=Y Flags=4",
        "DALI-2 set access rules: 2",
        "  [0] Rule_Word=0x3FFDBFFF Instance=255 ChannelNumber=63 Type_Code=6 DeviceSensor=1 Event_Code=1023 "
        "Two_Bytes=Y TimeSend=100 TimeOut=200 Position=40 Command=9 Function=1",
        "  [1] Rule_Word=0x007A4102 Instance=2 ChannelNumber=1 Type_Code=9 DeviceSensor=0 Event_Code=15 Two_Bytes=N "
        "TimeSend=1000 TimeOut=5000 Position=3 Command=0 Function=0",
        "DALI-2 functions: 1",
        "  [1] Function_Code=19 Condition_Code=6 Value=2.5 Target_Code=63 Val=200 Next_Function=0",
        "  Gateway_IP_Address = 10.0.0.9",
        "  Default_Gateway = 255.255.255.255",
        "  Modbus_Rule_Count = 1",
        "  SetAccess_Position_End = 41",
        "  SetAccess_Rule_Count = 2",
        "  Version_Text = 1.201",
        "  DALI_Switch_Off_Time = 30",
        "  DALI_Flags = 0x00020000",
        "DALI devices with flags: 1",
        "  [5] Word=0x800D Set=Enabled,Start_Break,Min_Max_Value,Recall_Min_Max_Level",
    };
    // The output was cut at its line ends, so a whole line has to match: one more field at its end
    // or another indent fails. The order of the lines is not checked.
    for (const char *line : expected)
        EXPECT_TRUE(lines.contains(QByteArray(line))) << line << "\nnot in:\n" << text.Out.constData();

    const Run_Result json = Run_Cli({QStringLiteral("dump"), image_file, QStringLiteral("--json")});
    ASSERT_EQ(json.Exit_Code, 0) << json.Err.constData();
    const QJsonObject root = QJsonDocument::fromJson(json.Out).object();
    const QJsonObject rule = root[QStringLiteral("setaccess_rules")].toArray()[0].toObject();
    EXPECT_EQ(rule[QStringLiteral("Instance")].toInt(), 255);
    EXPECT_EQ(rule[QStringLiteral("ChannelNumber")].toInt(), 63);
    EXPECT_EQ(rule[QStringLiteral("Type_Code")].toInt(), 6);
    EXPECT_EQ(rule[QStringLiteral("Event_Code")].toInt(), 1023);
    EXPECT_TRUE(rule[QStringLiteral("Two_Bytes")].toBool());
    const QJsonObject modbus = root[QStringLiteral("modbus_rules")].toArray()[0].toObject();
    EXPECT_EQ(modbus[QStringLiteral("IP_Address")].toString(), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(modbus[QStringLiteral("record")].toInt(), 0);
    // The arrays hold just the records in use, and "record" gives the place in the image: the
    // first entry here is function 1, not 0.
    const QJsonObject function = root[QStringLiteral("functions")].toArray()[0].toObject();
    EXPECT_EQ(function[QStringLiteral("record")].toInt(), 1);
    EXPECT_EQ(function[QStringLiteral("Value")].toDouble(), 2.5);
    EXPECT_EQ(root[QStringLiteral("par_block")][QStringLiteral("Version_Text")].toString(), QStringLiteral("1.201"));
    const QJsonArray set =
        root[QStringLiteral("device_flags")].toArray()[0].toObject()[QStringLiteral("Set")].toArray();
    // The word 0x800D has the bits 0, 2, 3 and 15 set, and each gives one name.
    EXPECT_EQ(set.size(), 4);

    // A changed byte of the parameter block breaks the checksum, and the dump says so.
    QByteArray image = Read_File(image_file);
    image[qsizetype(Par_At(40))] = char(11);
    out.Write(QStringLiteral("tampered.bin"), image);
    const Run_Result tampered = Run_Cli({QStringLiteral("dump"), out.File(QStringLiteral("tampered.bin"))});
    EXPECT_EQ(tampered.Exit_Code, 0);
    EXPECT_TRUE(tampered.Out.contains("  Gateway_IP_Address = 11.0.0.9\n")) << tampered.Out.constData();
    EXPECT_TRUE(tampered.Out.contains(": does not hold\n")) << tampered.Out.constData();
}

TEST(Cli, Writes_Bin_Bank_Bin_By_Default)
{
    Temp_Folder project;
    // ParGen.xml alone is enough for a project; the other configuration files may be absent. The
    // test makes no bin folder, so the compile has to create it.
    project.Write(QStringLiteral("ParGen.xml"), Read_File(Fixture("Par_Gen_Empty_Root/ParGen.xml")));
    const Run_Result result = Run_Cli({QStringLiteral("compile"), project.Path()});
    EXPECT_EQ(result.Exit_Code, 0) << result.Err.constData();
    EXPECT_EQ(project.Read(QStringLiteral("bin/bank.bin")).size(), 43264);
}

TEST(Cli, Failures_Exit_With_1_And_A_Message)
{
    Temp_Folder out;
    // A regular file where a path needs a folder makes the system answer "Not a directory", the
    // text the second case expects. short.bin is one byte shorter than an image.
    out.Write(QStringLiteral("not_a_folder"), "x");
    out.Write(QStringLiteral("short.bin"), QByteArray(43263, '\0'));
    struct Case
    {
        const char *Name;
        QStringList Args;
        QByteArray Message;
    };
    const Case cases[] = {
        {"stopping fixture",
         {QStringLiteral("compile"), Fixture("stop/Modbus_Without_Slave_ID"), QStringLiteral("-o"),
          out.File(QStringLiteral("a.bin"))},
         "Slave_ID"},
        {"output below a regular file",
         {QStringLiteral("compile"), Fixture("Par_Gen_Empty_Root"), QStringLiteral("-o"),
          out.File(QStringLiteral("not_a_folder/bank.bin"))},
         "bank.bin cannot be written: Not a directory"},
        {"project folder missing", {QStringLiteral("compile"), out.File(QStringLiteral("missing"))}, "missing"},
        {"image of the wrong size", {QStringLiteral("dump"), out.File(QStringLiteral("short.bin"))}, "43263"},
        {"image missing", {QStringLiteral("dump"), out.File(QStringLiteral("none.bin"))}, "none.bin"},
    };
    for (const Case &c : cases) {
        const Run_Result result = Run_Cli(c.Args);
        EXPECT_EQ(result.Exit_Code, 1) << c.Name;
        EXPECT_TRUE(result.Err.contains(c.Message)) << c.Name << ": " << result.Err.constData();
        EXPECT_TRUE(result.Out.isEmpty()) << c.Name;
    }
    // The first case names a.bin as its output: a compile that stops must not leave a file there.
    EXPECT_FALSE(QFile::exists(out.File(QStringLiteral("a.bin"))));
}

// Runs the command line through the shell, which gives the program bytes no QString holds.
Run_Result Run_Shell(const QString &script, const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral("/bin/sh"),
                  QStringList{QStringLiteral("-c"), script, QStringLiteral(TESSERA_CLI)} + args);
    Run_Result result;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.Exit_Code = process.exitCode();
    result.Out = process.readAllStandardOutput();
    result.Err = process.readAllStandardError();
    return result;
}

TEST(Cli, Names_Not_Valid_In_The_System_Encoding_Are_Refused)
{
    Temp_Folder out;
    // Two names that differ only in a byte no UTF-8 text holds: before, both wrote one third file.
    for (const char *byte : {"\\377", "\\376"}) {
        // The script itself is plain ASCII. When the shell runs it, printf turns the octal \377
        // into the single byte 0xFF, and \376 into 0xFE.
        const Run_Result result = Run_Shell(
            QStringLiteral("exec \"$0\" compile \"$1\" -o \"$2/a$(printf '%1').bin\"").arg(QLatin1String(byte)),
            {Fixture("Par_Gen_Empty_Root"), out.Path()});
        EXPECT_EQ(result.Exit_Code, 2) << byte;
        EXPECT_TRUE(result.Err.contains("a\\xff.bin") || result.Err.contains("a\\xfe.bin")) << result.Err.constData();
    }
    // This folder does not exist, yet 2 and not 1 is expected: the name is refused before it is
    // looked up.
    const Run_Result folder = Run_Shell(QStringLiteral("exec \"$0\" compile \"$1/x$(printf '\\377')\""), {out.Path()});
    EXPECT_EQ(folder.Exit_Code, 2);
    // Looked at after all three runs, hidden entries included, so a temporary file left behind
    // would show as well.
    EXPECT_TRUE(QDir(out.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// A FIFO would block a reader for ever; each is refused at once with a message.
TEST(Cli, A_Fifo_As_Configuration_File_Or_Image_Is_Refused)
{
    // Nothing ever opens the other end of this FIFO. If the program waited on it, Run_Cli would
    // give up after 30 seconds with -1, so the test would fail and not hang.
    Temp_Folder project;
    ASSERT_EQ(::mkfifo(QFile::encodeName(project.File(QStringLiteral("ParGen.xml"))).constData(), 0600), 0);
    const Run_Result compile = Run_Cli(
        {QStringLiteral("compile"), project.Path(), QStringLiteral("-o"), project.File(QStringLiteral("a.bin"))});
    EXPECT_EQ(compile.Exit_Code, 1);
    EXPECT_TRUE(compile.Err.contains("ParGen.xml cannot be read: it is not a regular file")) << compile.Err.constData();
    EXPECT_FALSE(QFile::exists(project.File(QStringLiteral("a.bin"))));

    const Run_Result dump = Run_Cli({QStringLiteral("dump"), project.File(QStringLiteral("ParGen.xml"))});
    EXPECT_EQ(dump.Exit_Code, 1);
    EXPECT_TRUE(dump.Err.contains("it is not a regular file")) << dump.Err.constData();
    // /dev/zero opens at once but never ends, so the program has to look at the kind of file; an
    // open that does not block is not enough.
    const Run_Result device = Run_Cli({QStringLiteral("dump"), QStringLiteral("/dev/zero")});
    EXPECT_EQ(device.Exit_Code, 1);
    EXPECT_TRUE(device.Err.contains("it is not a regular file")) << device.Err.constData();
}

TEST(Cli, Dump_Checks_The_Size_Before_Reading)
{
    Temp_Folder out;
    const QString huge = out.File(QStringLiteral("huge.bin"));
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The cast is needed because 64 << 30 is 68719476736, beyond a 32-bit int. The message below
    // must show this same number.
    ASSERT_TRUE(file.resize(qint64(64) << 30)); // sparse: 64 GiB that a whole read would not survive
    file.close();
    const Run_Result result = Run_Cli({QStringLiteral("dump"), huge});
    EXPECT_EQ(result.Exit_Code, 1);
    EXPECT_TRUE(result.Err.contains("the image has 68719476736 bytes, not 43264")) << result.Err.constData();
}

TEST(Cli, A_Reserved_Byte_Shows_In_Both_Dumps)
{
    Temp_Folder out;
    const QString image_file = out.File(QStringLiteral("bank.bin"));
    ASSERT_EQ(Run_Cli({QStringLiteral("compile"), Fixture("Modbus_Rules"), QStringLiteral("-o"), image_file}).Exit_Code,
              0);
    QByteArray image = Read_File(image_file);
    // 32 * 2 + 22 = 86, the offset that both dumps must name; the text dump also splits it back
    // into record 2 and byte 22.
    image[32 * 2 + 22] = char(0x80); // inside the gap after the address of record 2
    out.Write(QStringLiteral("bank.bin"), image);
    const Run_Result text = Run_Cli({QStringLiteral("dump"), image_file});
    EXPECT_TRUE(
        text.Out.contains("Reserved bytes not zero: 1\n  [86] Section=modbus_rules Record=2 Byte=22 Value=0x80"))
        << text.Out.constData();
    const Run_Result json = Run_Cli({QStringLiteral("dump"), image_file, QStringLiteral("--json")});
    const QJsonObject root = QJsonDocument::fromJson(json.Out).object();
    EXPECT_EQ(root[QStringLiteral("reserved_bytes")][0][QStringLiteral("offset")].toInt(), 86) << json.Out.constData();
}

// link/../project is where the system puts it (beside the link's target), not where a lexical
// clean-up puts it (beside the link): files are read and bin/ is created in that one place.
TEST(Cli, A_Folder_Through_A_Link_And_Dot_Dot_Is_Used_Where_The_System_Resolves_It)
{
    Temp_Folder root;
    // With link pointing to real/deep, link/.. is real, and so link/../project is real/project.
    // Cutting "link/.." out of the text would give a project folder directly below the root, which
    // the test does not create and expects to be absent at the end.
    QDir().mkpath(root.File(QStringLiteral("real/deep")));
    root.Write(QStringLiteral("real/project/ParGen.xml"), Read_File(Fixture("Par_Gen_Empty_Root/ParGen.xml")));
    ASSERT_TRUE(QFile::link(root.File(QStringLiteral("real/deep")), root.File(QStringLiteral("link"))));

    const Run_Result result = Run_Cli({QStringLiteral("compile"), root.File(QStringLiteral("link/../project"))});
    EXPECT_EQ(result.Exit_Code, 0) << result.Err.constData();
    const QByteArray image = root.Read(QStringLiteral("real/project/bin/bank.bin"));
    ASSERT_EQ(image.size(), 43264);
    EXPECT_EQ(image.mid(0xA000 + 1644, 5), "1.201"); // ParGen.xml was read
    EXPECT_FALSE(QFileInfo::exists(root.File(QStringLiteral("project"))));
}

TEST(Cli, Language_Template_Writes_Every_Text_As_A_Language_File)
{
    Temp_Folder out;
    const QString file = out.File(QStringLiteral("Template.lng"));
    const Run_Result written = Run_Cli({QStringLiteral("language-template"), file});
    EXPECT_EQ(written.Exit_Code, 0) << written.Err.constData();
    const QByteArray text = Read_File(file);
    // The file starts with the UTF-8 byte-order mark. The \r\n on both sides of the texts below
    // pins whole lines and their line ends.
    EXPECT_TRUE(text.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(text.contains("\r\nSTR 21 = DALI Access\r\n"));
    EXPECT_TRUE(text.contains("\r\nSTR 463 = \xC2\xB6 DALI \xC2\xB6\r\n"));

    EXPECT_EQ(Run_Cli({QStringLiteral("language-template")}).Exit_Code, 2);
    // The folder "no" does not exist and is not created for the output, so this is failed work
    // with code 1; the missing operand above is a usage error with 2.
    const Run_Result refused =
        Run_Cli({QStringLiteral("language-template"), out.File(QStringLiteral("no/such/x.lng"))});
    EXPECT_EQ(refused.Exit_Code, 1);
    EXPECT_FALSE(refused.Err.isEmpty());
}

// -o onto what is not a regular file: a device or a FIFO is written into and stays, a link stays
// and its target gets the image, "-" is the standard output.
TEST(Cli, Compile_Writes_Into_Devices_Fifos_And_Links_And_To_The_Standard_Output)
{
    const QString project = QStringLiteral(TESSERA_EXAMPLES "/Office_Floor_1");
    // The reference image comes from the compiler linked into the test. Compile_Image returns its
    // error as text, and empty text means success.
    Image_Compiler compiler;
    ASSERT_EQ(compiler.Compile_Image(Image_Sources::In_Folder(project)), QString());
    const QByteArray image = compiler.Image();
    const auto compile_to = [&](const QString &output) {
        return Run_Cli({QStringLiteral("compile"), project, QStringLiteral("-o"), output});
    };

    const Run_Result to_stdout = compile_to(QStringLiteral("-"));
    EXPECT_EQ(to_stdout.Exit_Code, 0) << to_stdout.Err.constData();
    EXPECT_EQ(to_stdout.Out, image);

    EXPECT_EQ(compile_to(QStringLiteral("/dev/null")).Exit_Code, 0);
    // On Linux /dev/full can be opened but refuses each write for lack of space, so the error has
    // to be noticed while writing.
    const Run_Result full = compile_to(QStringLiteral("/dev/full"));
    EXPECT_EQ(full.Exit_Code, 1);
    EXPECT_TRUE(full.Err.contains("No space left on device")) << full.Err.constData();
    struct stat info;
    ASSERT_EQ(::lstat("/dev/full", &info), 0);
    // A save that renames a temporary file over its target would leave a regular file here. lstat
    // looks at the name itself and does not follow a link.
    EXPECT_TRUE(S_ISCHR(info.st_mode)); // still the device

    Temp_Folder out;
    const QString fifo = out.File(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray got;
    // Opening a FIFO for writing waits until it is opened for reading, and the other way round, so
    // the reader has to run beside the compile. readAll ends when the program closes its end, and
    // got may be used only after the join.
    std::thread reader([&] {
        QFile in(fifo);
        if (in.open(QIODevice::ReadOnly))
            got = in.readAll();
    });
    const Run_Result piped = compile_to(fifo);
    reader.join();
    EXPECT_EQ(piped.Exit_Code, 0) << piped.Err.constData();
    EXPECT_EQ(got, image);
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    QDir().mkdir(out.File(QStringLiteral("images")));
    out.Write(QStringLiteral("images/bank.bin"), "old");
    const QString link = out.File(QStringLiteral("bank.bin"));
    // The target is relative and so counts from the folder of the link, not from the working
    // directory of the program.
    ASSERT_EQ(::symlink("images/bank.bin", QFile::encodeName(link).constData()), 0);
    const Run_Result linked = compile_to(link);
    EXPECT_EQ(linked.Exit_Code, 0) << linked.Err.constData();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(out.Read(QStringLiteral("images/bank.bin")), image);
    // Hidden files count too, so no temporary file may stay beside the target.
    EXPECT_EQ(QDir(out.File(QStringLiteral("images"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("bank.bin")});

    // The export takes "-" for the standard output as well.
    const Run_Result csv = Run_Cli(
        {QStringLiteral("export"), project, QStringLiteral("devices"), QStringLiteral("-o"), QStringLiteral("-")});
    EXPECT_EQ(csv.Exit_Code, 0) << csv.Err.constData();
    EXPECT_TRUE(csv.Out.startsWith("\xEF\xBB\xBF")) << csv.Out.left(40).constData();
}

// A save of both DALI files stopped by a kill after its first rename: the next compile finishes
// it before reading, says so, and compiles the files as they were saved.
TEST(Cli, A_Save_Stopped_Between_Its_Renames_Is_Finished_By_The_Next_Compile)
{
    const QString example = QStringLiteral(TESSERA_EXAMPLES "/Office_Floor_1");
    // project gets the stopped save; expected gets the same edits written directly, so its image
    // is the one the finished save must lead to.
    Temp_Folder project, expected;
    for (const char *name : {"ParGen.xml", "DALI_Access.xml", "DALI2_Access.xml", "ModbusTCPM_SetAccess.xml"}) {
        const QByteArray bytes = Read_File(example + u'/' + QString::fromLatin1(name));
        project.Write(QString::fromLatin1(name), bytes);
        expected.Write(QString::fromLatin1(name), bytes);
    }
    const QByteArray one =
        expected.Read(QStringLiteral("DALI_Access.xml")).replace("<DALI_ID_DEVICE_0>1<", "<DALI_ID_DEVICE_0>0<");
    const QByteArray two = expected.Read(QStringLiteral("DALI2_Access.xml")).replace("Val=\"254\"", "Val=\"200\"");
    expected.Write(QStringLiteral("DALI_Access.xml"), one);
    expected.Write(QStringLiteral("DALI2_Access.xml"), two);

    // The save runs in a child because the kill has to end a real process. SIGKILL cannot be
    // caught, so no cleanup runs and the files stay as they are at that moment.
    const pid_t child = ::fork();
    if (child == 0) {
        // Four steps for each temporary file, seven for the journal, then the first rename.
        Set_Save_Step_Function([](int step) {
            // Two files make 4 * 2 = 8 steps, the journal 7 more, and step 16 is the first rename.
            // If the save gains or loses a step, this sum has to follow; the two checks of the
            // file contents below show when it no longer fits.
            if (step == 4 * 2 + 7 + 1)
                ::raise(SIGKILL);
        });
        // If the kill does not come, _exit ends the child without going back into the test runner,
        // and the WIFSIGNALED check in the parent fails.
        Save_Files_Atomic({{project.File(QStringLiteral("DALI_Access.xml")), one},
                           {project.File(QStringLiteral("DALI2_Access.xml")), two}});
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Killed between the renames: one file new, the other old.
    ASSERT_EQ(project.Read(QStringLiteral("DALI_Access.xml")), one);
    ASSERT_EQ(project.Read(QStringLiteral("DALI2_Access.xml")),
              Read_File(example + QStringLiteral("/DALI2_Access.xml")));

    const Run_Result result =
        Run_Cli({QStringLiteral("compile"), project.Path(), QStringLiteral("-o"), QStringLiteral("-")});
    EXPECT_EQ(result.Exit_Code, 0) << result.Err.constData();
    EXPECT_EQ(result.Err, "tessera-cli: DALI_Access.xml and DALI2_Access.xml: a save that was stopped before its end "
                          "has been finished; the files hold what was saved\n");
    Image_Compiler compiler;
    ASSERT_EQ(compiler.Compile_Image(Image_Sources::In_Folder(expected.Path())), QString());
    EXPECT_EQ(result.Out, compiler.Image());
    // Shows that the edits reach the image. If both images were alike, the equality above would
    // not tell whether the old or the new files were compiled.
    EXPECT_NE(result.Out, Run_Cli({QStringLiteral("compile"), example, QStringLiteral("-o"), QStringLiteral("-")}).Out);
    EXPECT_EQ(project.Read(QStringLiteral("DALI2_Access.xml")), two);
}

} // namespace
