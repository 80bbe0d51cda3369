/*
 * Renders the list of changes twice: once for a device that was sent a configuration since edited,
 * once for an address with no record. A temporary project is written and compiled, its image is
 * kept as sent, and then the source files are overwritten and compiled again. That order makes the
 * difference the dialog shows, since the record has to be taken from the first image.
 */
#include "Shots.h"

#include "common/Window_Runner.h"
#include "image/Compile_And_Write_Image.h"
#include "platform/Clock.h"
#include "platform/File_Save.h"
#include "platform/Message_Boxes.h"
#include "shell/Program_Windows.h"
#include "shell/Runtime_State.h"
#include "shell/Sent_Changes.h"
#include "update/Sent_Image.h"
#include "update/UChanges.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

namespace {

// Gives the same rules on every call except for the two arguments, so nothing else shows up as a
// change. (false, "250") gives three read rules; (true, "100") gives four, with Door contacts now
// fourth and polled at 100.
QByteArray Modbus_File(bool inserted, const char *poll_time)
{
    QByteArray read =
        "<row Enable=\"Y\" IP_Address=\"192.168.10.50\" Port=\"502\" Slave_ID=\"1\" Type=\"Holding Register\" "
        "Address=\"0\" NPoint=\"10\" PollTime=\"1000\" MaxError=\"3\" Position=\"0\" Bit=\"0\" Swap=\"N\" Mnemonic=\"Energy meter\"/>";
    // Placed between existing rules, so Alarm coils moves from second to third without being
    // edited itself.
    if (inserted)
        read +=
            "<row Enable=\"Y\" IP_Address=\"192.168.10.70\" Port=\"502\" Slave_ID=\"9\" Type=\"Holding Register\" "
            "Address=\"40\" NPoint=\"2\" PollTime=\"1000\" MaxError=\"3\" Position=\"40\" Bit=\"0\" Swap=\"N\" Mnemonic=\"New meter\"/>";
    read +=
        "<row Enable=\"Y\" IP_Address=\"192.168.10.51\" Port=\"502\" Slave_ID=\"2\" Type=\"Coil Status\" Address=\"100\" "
        "NPoint=\"16\" PollTime=\"500\" MaxError=\"3\" Position=\"20\" Bit=\"0\" Swap=\"N\" Mnemonic=\"Alarm coils\"/>"
        "<row Enable=\"Y\" IP_Address=\"192.168.10.53\" Port=\"1502\" Slave_ID=\"7\" Type=\"Input Status\" Address=\"0\" "
        "NPoint=\"8\" PollTime=\"";
    // Goes into the attribute as it is, without escaping, so it has to be plain digits.
    read += poll_time;
    read += "\" MaxError=\"5\" Position=\"30\" Bit=\"0\" Swap=\"N\" Mnemonic=\"Door contacts\"/>";
    return "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + read +
           "</Modbus_Read><Modbus_Write/></PROFINET_Master_to_Modbus_TCP_Master><!--SW_VERSION = 1.201-->";
}

QByteArray Par_Gen_File(const char *ip4)
{
    return QByteArray(
               "<Par_Gen><Modbus_TCP_Master_IP1>192</Modbus_TCP_Master_IP1><Modbus_TCP_Master_IP2>168</Modbus_TCP_Master_IP2>"
               "<Modbus_TCP_Master_IP3>2</Modbus_TCP_Master_IP3><Modbus_TCP_Master_IP4>") +
           ip4 +
           "</Modbus_TCP_Master_IP4><DALI_ENABLE_DALI_2>1</DALI_ENABLE_DALI_2></Par_Gen><!--SW_VERSION = 1.201-->";
}

// The update dialog's list of changes: a configuration sent to 192.168.2.205, then edited (a read
// rule inserted in the middle, a poll time and the gateway's address changed).
void Render_Changes(const QString &out)
{
    // Deletes the folder when it goes out of scope; declared first, it outlives the windows that
    // are given its path.
    QTemporaryDir program;
    const QString project = QDir(program.path()).filePath(QStringLiteral("PROJECTS/Plant A"));
    // Creates the project folder along with bin, so both exist before the first file is written.
    QDir().mkpath(project + QStringLiteral("/bin"));
    const auto write = [&](const char *name, const QByteArray &bytes) {
        Save_File_Atomic(project + u'/' + QString::fromLatin1(name), bytes);
    };
    write("ModbusTCPM_SetAccess.xml", Modbus_File(false, "250"));
    write("ParGen.xml", Par_Gen_File("205"));
    Compile_And_Write_Image(project);
    QFile image(project + QStringLiteral("/bin/bank.bin"));
    image.open(QIODevice::ReadOnly);
    // Reads the image before the second compile replaces it. The fixed time keeps the picture from
    // changing with the day it is rendered.
    Keep_Sent_Image(project, image.readAll(), QStringLiteral("192.168.2.205"),
                    QDateTime(QDate(2026, 12, 18), QTime(16, 5), Qt::UTC));
    write("ModbusTCPM_SetAccess.xml", Modbus_File(true, "100"));
    write("ParGen.xml", Par_Gen_File("206"));
    // Brings the project's image in line with the edited files, while the sent record keeps the
    // earlier bytes.
    Compile_And_Write_Image(project);

    Runtime_State state;
    Silent_Message_Boxes boxes;
    Window_Runner runner;
    Program_Windows windows(state, boxes, runner, Default_Clock(), program.path());
    TFChanges &changes = *windows.Boot().F_Changes;
    changes.Show_Changes(Changes_Since_Sent(project, QStringLiteral("192.168.2.205"), state.Texts));
    Save_Shot(changes, out, QStringLiteral("update_changes"));
    changes.hide();
    changes.Show_Changes(Changes_Since_Sent(project, QStringLiteral("192.168.2.17"), state.Texts));
    Save_Shot(changes, out, QStringLiteral("update_changes_none_sent"));
    changes.hide();
    windows.Main().hide();
}

// Its construction at program start is what enters Render_Changes in the registry; nothing else
// here refers to it.
const Shot_Registrar changes_shots(QStringLiteral("changes"), Render_Changes);

} // namespace
