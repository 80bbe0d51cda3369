#include "platform/Icmp_Echo.h"
#include "update/Control_File.h"
#include "update/UBoot.h"

#include "Fake_Program_Starter.h"
#include "Test_Context.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Answers every request at once and sends nothing: the click is timed without the network.
class Answering_Echo final : public Icmp_Echo
{
public:
    Echo_Outcome Send_Echo(const Echo_Address &, const QByteArray &, int, const std::function<void()> &) override
    {
        return {Echo_Outcome::Kind::Reply, 1016, {}};
    }
};

struct Boot_Bench
{
    Boot_Bench()
    {
        context.Place_Program(program.path());
        context.Activate(context.Folders.Projects_Folder + QStringLiteral("/Plant A"));
        context.Options.Last_IP_Address = QStringLiteral("127.0.0.1");
    }

    QTemporaryDir program;
    Test_Context context;
    const Program_Folders &folders = context.Folders;
    const Active_Configuration &configuration = context.Configuration;
    Answering_Echo echo;
    Fake_Program_Starter starter;
    TFBoot page{context.Context, echo, starter};
};

// Opening the dialog: its texts, the fields from the last address, the first paint.
void Update_Dialog_Open(benchmark::State &state)
{
    Boot_Bench bench;
    for (auto _ : state) {
        bench.page.show();
        QApplication::processEvents();
        bench.page.hide();
    }
}
BENCHMARK(Update_Dialog_Open)->Unit(benchmark::kMillisecond);

void Control_File_Write(benchmark::State &state)
{
    Boot_Bench bench;
    const Update_Request request{QStringLiteral("127.0.0.1"), 0, true};
    for (auto _ : state) {
        const QString error = Compile_XML_Parameter(request, bench.folders.Program_Folder, bench.folders.Master_Folder,
                                                    bench.configuration.Project_Folder);
        benchmark::DoNotOptimize(error);
    }
}
BENCHMARK(Control_File_Write)->Unit(benchmark::kMillisecond);

// "Execute Update Firmware" with a gateway answering at once: two requests with their pauses (on
// the fake clock, so only the work is timed), the control file, and a tool that ends at once.
void Update_Click_Answered_At_Once(benchmark::State &state)
{
    Boot_Bench bench;
    bench.page.show();
    QApplication::processEvents();
    for (auto _ : state)
        bench.page.Btn_UpdateClick();
    bench.page.hide();
}
BENCHMARK(Update_Click_Answered_At_Once)->Unit(benchmark::kMillisecond);

} // namespace
