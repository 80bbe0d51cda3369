#include "pages/modbus_tcp_master/UModbus_Read_Test.h"
#include "pages/modbus_tcp_master/UModbus_TCP_Master_Set_Access.h"
#include "platform/File_Save.h"

#include "Test_Context.h"

#include <QApplication>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A port of 127.0.0.1 that nobody listens on: taken free, then let go.
int Closed_Port()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr *>(&at), sizeof at);
    socklen_t size = sizeof at;
    ::getsockname(s, reinterpret_cast<sockaddr *>(&at), &size);
    ::close(s);
    return ntohs(at.sin_port);
}

// The full read table, all 512 rules on 127.0.0.1.
QByteArray Local_Rule_File()
{
    const QByteArray port = QByteArray::number(Closed_Port());
    QByteArray read;
    for (int n = 0; n < 512; ++n)
        read += "<row Enable=\"Y\" IP_Address=\"127.0.0.1\" Port=\"" + port +
                "\" Slave_ID=\"1\" Type=\"Holding Register\" Address=\"" + QByteArray::number(n) +
                "\" NPoint=\"1\" PollTime=\"1000\" MaxError=\"3\" Position=\"" + QByteArray::number(n % 127) +
                "\" Bit=\"0\" Swap=\"N\" Mnemonic=\"Read rule " + QByteArray::number(n) + "\"/>";
    return "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + read +
           "</Modbus_Read><Modbus_Write></Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>";
}

// Test Read with the whole read table: the requests made, the list filled and shown, the worker
// started; the click's own share, since the slaves answer on the worker thread.
void Modbus_Test_Read_Click(benchmark::State &state)
{
    QTemporaryDir program;
    Test_Context context;
    context.Place_Program(program.path());
    context.Activate(Path_Join(context.Folders.Projects_Folder, QStringLiteral("Bench")), QStringLiteral("Bench"));
    Save_File_Atomic(context.Configuration.Files.ModbusTCPM_SetAccess, Local_Rule_File());
    auto page = std::make_unique<TFModbus_TCP_Master_Set_Access>(context.Context);
    page->show();
    QApplication::processEvents();
    for (auto _ : state) {
        page->Btn_Test_ReadClick();
        QApplication::processEvents();
        state.PauseTiming();
        page->Read_Test_Page()->Btn_StopClick();
        page->Read_Test_Page()->hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(Modbus_Test_Read_Click)->Unit(benchmark::kMillisecond);

} // namespace
