#include "common/Active_Configuration.h"
#include "common/Page_Context.h"
#include "common/Row_Clipboard.h"
#include "common/Stored_Options.h"
#include "platform/Clock.h"
#include "platform/Icmp_Echo.h"
#include "platform/Message_Boxes.h"
#include "update/Control_File.h"
#include "update/UBoot.h"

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
        folders.Set_Folders(program.path());
        configuration.Project_Folder = folders.Projects_Folder + QStringLiteral("/Plant A");
        QDir().mkpath(configuration.Project_Folder + QStringLiteral("/bin"));
        options.Last_IP_Address = QStringLiteral("127.0.0.1");
    }

    QTemporaryDir program;
    UI_Texts texts;
    Program_Folders folders;
    Active_Configuration configuration;
    Stored_Options options;
    Update_Choices update;
    Row_Clipboard clipboard;
    Silent_Message_Boxes boxes;
    Answering_Echo echo;
    Page_Context context{texts, folders, configuration, options, update, clipboard, boxes, Default_Clock()};
    TFBoot page{context, echo};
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

// "Execute Update Firmware" with a gateway answering at once: two requests with their 10 ms
// pauses, the control file, and the start of a tool that is not there (its box is silent here).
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
