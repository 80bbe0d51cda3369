// probe and serve against each other, on a copy of the example with its slaves moved to
// 127.0.0.1 and one free port.
#include "Modbus_Test_Support.h"
#include "Temp_Folder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The example's rule file with every address 127.0.0.1 and every port the given one.
QString Local_Example(const Temp_Folder &folder, std::uint16_t port)
{
    QFile in(QStringLiteral(TESSERA_EXAMPLES "/Office_Floor_1/ModbusTCPM_SetAccess.xml"));
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. After a failure the text is empty, and the tests that use the
    // folder fail as well.
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(in.readAll());
    // With one address and one port for all rules, a single serve process can stand in for the
    // slaves, which are then told apart by their unit number alone.
    text.replace(QRegularExpression(QStringLiteral("IP_Address=\"[0-9.]+\"")),
                 QStringLiteral("IP_Address=\"127.0.0.1\""));
    text.replace(QRegularExpression(QStringLiteral("Port=\"[0-9]+\"")), QStringLiteral("Port=\"%1\"").arg(port));
    // Only the rule file is copied. The folder has no ParGen.xml until a test writes one, so the
    // probe falls back to its default time-out.
    folder.Write(QStringLiteral("ModbusTCPM_SetAccess.xml"), text.toUtf8());
    return folder.Path();
}

// The two streams are kept apart because the probe writes its report to standard output and the
// problems, each with file, row and column, to standard error. Exit_Code stays -1 when the program
// did not end by itself in time.
struct Ran
{
    int Exit_Code = -1;
    QByteArray Out;
    QByteArray Err;
};

Ran Run_Tool(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(TESSERA_CLI), args);
    Ran r;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return r;
    r.Exit_Code = process.exitCode();
    r.Out = process.readAllStandardOutput();
    r.Err = process.readAllStandardError();
    return r;
}

// One port is used throughout: first with nothing behind it, then with serve listening on it.
// serve runs as a second child process while both probes are made, and its log is read after it
// has ended, so the order of these steps matters.
TEST(Cli_Modbus, Probe_Reads_What_Serve_Stands_In_For)
{
    const std::uint16_t port = Modbus_Test_Support::Closed_Port();
    Temp_Folder copy;
    const QString folder = Local_Example(copy, port);

    // Nothing listens yet: every rule fails, each named with its row and the cell to look at.
    const Ran refused = Run_Tool({QStringLiteral("probe"), folder, QStringLiteral("--timeout"), QStringLiteral("300")});
    EXPECT_EQ(refused.Exit_Code, 1);
    EXPECT_TRUE(refused.Err.contains("ModbusTCPM_SetAccess.xml:1:Port: error: [Modbus_Read] Connection refused"))
        << refused.Err.constData();
    EXPECT_TRUE(refused.Err.contains("ModbusTCPM_SetAccess.xml:4:Port: error: [Modbus_Read] Connection refused"))
        << refused.Err.constData();
    // The report names the source of the time-out beside its value, here the option. The next test
    // checks the other sources.
    EXPECT_TRUE(refused.Out.contains("time-out 300 ms (--timeout)")) << refused.Out.constData();

    QProcess serve;
    serve.start(QStringLiteral(TESSERA_CLI), {QStringLiteral("serve"), folder});
    ASSERT_TRUE(serve.waitForReadyRead(5000)) << serve.readAllStandardError().constData();
    // Waits until serve says that it listens; a probe sent earlier could still be refused. Each
    // read takes the text out of the buffer, so the log read at the end holds only what came after
    // this loop. The loop also ends when nothing new arrives for two seconds.
    while (!serve.readAllStandardOutput().contains("serving on") && serve.waitForReadyRead(2000)) {
    }

    const Ran probe = Run_Tool({QStringLiteral("probe"), folder, QStringLiteral("--json")});
    EXPECT_EQ(probe.Exit_Code, 0) << probe.Err.constData();
    const QJsonObject result = QJsonDocument::fromJson(probe.Out).object();
    EXPECT_EQ(result[QStringLiteral("tested")].toInt(), 3); // the enabled read rules
    EXPECT_EQ(result[QStringLiteral("answered")].toInt(), 3);
    // Write rules are counted but not sent, so they show up here and not in tested or answered.
    EXPECT_EQ(result[QStringLiteral("write_rules_not_sent")].toInt(), 2);
    EXPECT_EQ(result[QStringLiteral("timeout_ms")].toInt(), 1000); // the copy holds no ParGen.xml
    EXPECT_EQ(result[QStringLiteral("timeout_from")].toString(), QStringLiteral("default"));
    const QJsonArray rules = result[QStringLiteral("rules")].toArray();
    // Stops the test before rules[0] is used on a list that is too short.
    ASSERT_EQ(rules.size(), 3) << probe.Out.constData();
    const QJsonObject meter = rules[0].toObject();
    // In the usual Modbus numbering holding registers start at 40001 for address 0, so the number
    // shown is one higher than the address within its block.
    EXPECT_EQ(meter[QStringLiteral("request")].toObject()[QStringLiteral("register_number")].toString(),
              QStringLiteral("40001"));
    const QJsonArray values = meter[QStringLiteral("values")].toArray();
    ASSERT_EQ(values.size(), 10) << probe.Out.constData(); // the meter's NPoint
    // The mask leaves out bit 15, so the test does not depend on it. The remaining 0x0101 has 1 in
    // the high byte and 1 in the low byte; the value is the second of the list, so points count
    // from 0.
    EXPECT_EQ(values[1].toInt() & 0x7FFF, 0x0101);         // rule 1, point 1

    // A disabled rule asked for by number is tested too, and the text form says what is never sent.
    const Ran picked = Run_Tool({QStringLiteral("probe"), folder, QStringLiteral("--rule"), QStringLiteral("3")});
    EXPECT_EQ(picked.Exit_Code, 0) << picked.Err.constData();
    EXPECT_TRUE(picked.Out.contains("rule 3 Spare meter (not enabled): 127.0.0.1:")) << picked.Out.constData();
    EXPECT_TRUE(picked.Out.contains("write rules are never sent")) << picked.Out.constData();

    serve.terminate(); // SIGTERM
    ASSERT_TRUE(serve.waitForFinished(5000));
    // A process that the signal itself had ended would count as a crash exit. NormalExit with code
    // 0 shows that serve caught the signal and closed down by its own path.
    EXPECT_EQ(serve.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(serve.exitCode(), 0);
    const QByteArray log = serve.readAllStandardOutput();
    // Discrete inputs are numbered from 10001, so address 0 is shown with that number beside it.
    EXPECT_TRUE(log.contains("unit 7: Read Discrete Inputs (02) address 0 (10001) count 8")) << log.constData();
    EXPECT_TRUE(log.contains("stopped")) << log.constData();
}

// Without --timeout the probe waits as long as the gateway would; a time-out the file does not
// hold (none, 0, not a number) is the page's default.
TEST(Cli_Modbus, Probe_Waits_The_Time_Out_Of_The_Configuration)
{
    // The connection is taken but no answer comes, so the probe has to wait its time-out to the
    // end; a closed port would be refused at once. The object must live as long as the loop below,
    // since its port is in the rule file.
    const Modbus_Test_Support::Silent_Slave silent;
    Temp_Folder copy;
    const QString folder = Local_Example(copy, silent.Port());
    // wait is looked for in the error output and from in the report, so a case proves both the
    // time used and the source named for it.
    const struct
    {
        const char *file; // ParGen.xml; nullptr: none
        const char *wait;
        const char *from;
    } cases[] = {
        {"<Par_Gen><Modbus_TCP_Master_TimeOut>200</Modbus_TCP_Master_TimeOut></Par_Gen>", "No answer within 200 ms",
         "time-out 200 ms (the Modbus TCP time-out of "},
        {"<Par_Gen><Modbus_TCP_Master_TimeOut>0</Modbus_TCP_Master_TimeOut></Par_Gen>", "No answer within 1000 ms",
         "time-out 1000 ms ("},
        {nullptr, "No answer within 1000 ms", "gives none: the default"},
    };
    for (const auto &c : cases) {
        // Each case starts without the file. Otherwise the last case, which writes none, would
        // still find the ParGen.xml of the case before it.
        QFile::remove(copy.Path() + QStringLiteral("/ParGen.xml"));
        if (c.file)
            copy.Write(QStringLiteral("ParGen.xml"), c.file);
        const Ran probe = Run_Tool({QStringLiteral("probe"), folder, QStringLiteral("--rule"), QStringLiteral("2")});
        EXPECT_EQ(probe.Exit_Code, 1) << c.wait;
        EXPECT_TRUE(probe.Out.contains(c.from)) << probe.Out.constData();
        // A slave that stays silent is reported at the IP_Address cell, a refused connection at
        // the Port cell.
        EXPECT_TRUE(probe.Err.contains(
            QByteArray(QByteArray("ModbusTCPM_SetAccess.xml:2:IP_Address: error: [Modbus_Read] ") + c.wait)))
            << probe.Err.constData();
    }
}

TEST(Cli_Modbus, Usage_And_Binding_Errors)
{
    Temp_Folder copy;
    // No run here listens on port 502: the usage errors and the host name end before that, and the
    // run that gets as far as binding is given port 0.
    const QString folder = Local_Example(copy, 502);
    // Arguments that are wrong in themselves end with 2: a missing folder, a time-out of 0, a rule
    // number of 9, an option without its value, and a port above 65535.
    const QStringList usage[] = {
        {QStringLiteral("probe")},
        {QStringLiteral("probe"), folder, QStringLiteral("--timeout"), QStringLiteral("0")},
        {QStringLiteral("probe"), folder, QStringLiteral("--rule"), QStringLiteral("9")},
        {QStringLiteral("probe"), folder, QStringLiteral("--rule")},
        {QStringLiteral("serve")},
        {QStringLiteral("serve"), folder, QStringLiteral("--port"), QStringLiteral("70000")},
    };
    for (const QStringList &args : usage)
        EXPECT_EQ(Run_Tool(args).Exit_Code, 2) << args.join(u' ').toStdString();

    // Host names are not looked up: even localhost is turned down, with exit 1, because the option
    // takes a numeric address.
    const Ran name =
        Run_Tool({QStringLiteral("serve"), folder, QStringLiteral("--address"), QStringLiteral("localhost")});
    EXPECT_EQ(name.Exit_Code, 1);
    EXPECT_TRUE(name.Err.contains("localhost is not an address")) << name.Err.constData();
    // The address comes from a range reserved for documentation, so this machine should have no
    // interface with it and the system refuses the bind. The text compared below is the system's
    // own message on Linux.
    const Ran foreign = Run_Tool({QStringLiteral("serve"), folder, QStringLiteral("--address"),
                                  QStringLiteral("192.0.2.1"), QStringLiteral("--port"), QStringLiteral("0")});
    EXPECT_EQ(foreign.Exit_Code, 1);
    EXPECT_TRUE(foreign.Err.contains("cannot listen on 192.0.2.1:0: Cannot assign requested address"))
        << foreign.Err.constData();
}

} // namespace
