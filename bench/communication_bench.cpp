#include "config/Par_Gen_File.h"
#include "pages/communication/UParGen.h"

#include "Test_Context.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The communication page over a configuration that holds a full ParGen.xml.
struct Communication_Bench
{
    Communication_Bench()
    {
        Config::Par_Gen_Data values = Config::Par_Gen_Shown({});
        values[Par_Gen::EN_GAT] = Config::Text_Cell("1");
        values[Par_Gen::Switch_Off] = Config::Text_Cell("1");
        Config::Save_Par_Gen(context.Configuration.Files.ParGen, values);
    }

    // The configuration is active before the page is created, as in the program.
    static const Page_Context &Active(Test_Context &context, const QTemporaryDir &project)
    {
        context.Activate(project.path());
        return context.Context;
    }

    QTemporaryDir project;
    Test_Context context;
    TFParGen page{Active(context, project)};
};

// Opening: the file read into the controls, the layout, the first paint.
void Communication_Open(benchmark::State &state)
{
    Communication_Bench b;
    for (auto _ : state) {
        b.page.show();
        QApplication::processEvents();
        state.PauseTiming();
        b.page.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(Communication_Open)->Unit(benchmark::kMillisecond);

// OK: the checks, the atomic save of the whole file, the page closing.
void Communication_OK(benchmark::State &state)
{
    Communication_Bench b;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.page.show();
        QApplication::processEvents();
        b.page.E_TO_Modbus_TCP_Master->setText(QString::number(1000 + (++round % 100)));
        state.ResumeTiming();
        b.page.Btn_OK->click();
        QApplication::processEvents();
        if (b.page.isVisible())
            state.SkipWithError("OK did not close the page");
    }
}
BENCHMARK(Communication_OK)->Unit(benchmark::kMillisecond);

} // namespace
