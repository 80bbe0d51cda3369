#include "Shots.h"

#include "config/Modbus_Rules_Data.h"
#include "modbus/Modbus_Stand_In.h"
#include "pages/modbus_tcp_master/UModbus_Read_Test.h"
#include "pages/modbus_tcp_master/UModbus_TCP_Master_Set_Access.h"
#include "platform/Clock.h"
#include "platform/File_Save.h"
#include "platform/Message_Boxes.h"
#include "platform/Sockets.h"
#include "shell/Program_Windows.h"
#include "shell/Runtime_State.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <thread>

namespace {

namespace A = Config::Modbus_Attribute;

// A socket on 127.0.0.1 that takes connections into its backlog and never answers.
struct Silent_Port
{
    // Nothing ever accepts here: the system completes the connection by itself while the backlog
    // of 4 has room, so a client connects and then waits in vain.
    Silent_Port()
    {
        socket = Sockets::Open_Stream(false);
        Sockets::Listen(socket, Sockets::Loopback, 0, 4);
        // Port 0 in Listen leaves the choice to the system, so the real number is known only
        // afterwards.
        port = Sockets::Local_Port(socket);
    }
    ~Silent_Port() { Sockets::Close(socket); }
    int socket = -1;
    std::uint16_t port = 0;
};

// Builds one enabled read rule for the project file; the port varies because both are chosen at
// run time.
QByteArray Row(std::uint16_t port, const char *id, const char *type, const char *address, const char *npoint,
               const char *position, const char *bit, const char *swap, const char *mnemonic)
{
    return QByteArray("<row Enable=\"Y\" IP_Address=\"127.0.0.1\" Port=\"") + QByteArray::number(port) +
           "\" Slave_ID=\"" + id + "\" Type=\"" + type + "\" Address=\"" + address + "\" NPoint=\"" + npoint +
           "\" PollTime=\"1000\" MaxError=\"3\" Position=\"" + position + "\" Bit=\"" + bit + "\" Swap=\"" + swap +
           "\" Mnemonic=\"" + mnemonic + "\"/>";
}

Config::Modbus_Row Served(const char *id, const char *type, const char *address, const char *npoint)
{
    Config::Modbus_Row row;
    const std::pair<std::size_t, const char *> cells[] = {
        {A::IP_Address, "127.0.0.1"}, {A::Port, "502"},    {A::Slave_ID, id},     {A::Type, type},
        {A::Address, address},        {A::NPoint, npoint}, {A::PollTime, "1000"}, {A::MaxError, "3"},
        {A::Position, "0"},           {A::Bit, "0"}};
    for (const auto &[attribute, text] : cells)
        row[attribute] = Config::Text_Cell(text);
    return row;
}

// The result list with an answer of each kind of table, an exception, a time-out and a rule that
// cannot be sent; and the same list while the silent slave still keeps the test waiting.
void Render_Read_Test(const QString &out)
{
    Config::Modbus_Rules_Data served;
    // Slave 1 serves registers 0 to 3, and slave 2 coils 100 to 111. The rules below are measured
    // against these ranges.
    served.Read = {Served("1", "Holding Register", "0", "4"), Served("2", "Coil Status", "100", "12")};
    Modbus_Slaves::Stand_In stand_in(
        Modbus_Slaves::Plan_Stand_In(Modbus_Slaves::Read_Requests(served), {}, std::uint16_t(0)),
        [](const QString &) {}, [] { return 0LL; });
    // A text returned by Open is an error. Leaving here is possible because the thread has not
    // been started; after that, every way out has to stop and join it.
    if (!stand_in.Open(QStringLiteral("127.0.0.1")).isEmpty())
        return;
    std::thread serving([&stand_in] { stand_in.Serve(); });
    const Silent_Port silent;
    const std::uint16_t port = stand_in.Ports().front();

    QTemporaryDir program;
    Runtime_State state;
    state.Set_Folders(program.path());
    state.Project_Name = QStringLiteral("Plant A");
    state.Project_Folder = Path_Join(state.Projects_Folder, state.Project_Name);
    QDir().mkpath(state.Project_Folder);
    state.Set_Files();
    // The first two rules match the served tables. The third asks slave 1 for registers 1 to 4,
    // one past its last, and so gets the exception. The fourth goes to the silent port, and the
    // fifth has "x" as its address and cannot be sent.
    Save_File_Atomic(state.Files.ModbusTCPM_SetAccess,
                     "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" +
                         Row(port, "1", "Holding Register", "0", "4", "0", "0", "Y", "Energy meter") +
                         Row(port, "2", "Coil Status", "100", "12", "8", "3", "N", "Alarm coils") +
                         Row(port, "1", "Holding Register", "1", "4", "10", "0", "N", "Meter, one off") +
                         Row(silent.port, "7", "Input Register", "30", "2", "20", "0", "N", "Heat meter") +
                         Row(port, "3", "Holding Register", "x", "2", "24", "0", "N", "Typing error") +
                         "</Modbus_Read><Modbus_Write></Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>");

    Silent_Message_Boxes boxes;
    TFModbus_TCP_Master_Set_Access page(Program_Windows::Context_Of(state, boxes, Default_Clock()));
    page.show();
    QApplication::processEvents();
    page.Btn_Test_ReadClick();
    TFModbus_Read_Test &list = *page.Read_Test_Page();
    QElapsedTimer waited;
    waited.start();
    // Index 2 is the third rule. Once it has its outcome, the silent slave is next and the list
    // shows the test still waiting. Events are processed in the loop so the test can go on, for at
    // most 3 seconds.
    while (list.Results()[2].Outcome.Kind == Modbus_Slaves::Outcome_Kind::Waiting && waited.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    Save_Shot(list, out, QStringLiteral("modbus_read_test_running"));
    // The timer is not restarted, so the 5 seconds count from the start of the first loop.
    while (list.Running() && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    Save_Shot(list, out, QStringLiteral("modbus_read_test"));
    list.hide();
    page.hide();
    // Must come before join, which waits for Serve to return. A std::thread destroyed without
    // being joined ends the program.
    stand_in.Stop();
    serving.join();
}

const Shot_Registrar read_test_shots(QStringLiteral("modbus_read_test"), Render_Read_Test);

} // namespace
