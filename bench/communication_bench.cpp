#include "common/Page_Context.h"
#include "config/Par_Gen_File.h"
#include "pages/communication/UParGen.h"
#include "platform/Clock.h"
#include "platform/Message_Boxes.h"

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
        configuration.Project_Name = QStringLiteral("Plant A");
        configuration.Project_Folder = project.path();
        configuration.Set_Files();
        Config::Par_Gen_Data values = Config::Par_Gen_Shown({});
        values[Par_Gen::EN_GAT] = Config::Text_Cell("1");
        values[Par_Gen::Switch_Off] = Config::Text_Cell("1");
        Config::Save_Par_Gen(configuration.Files.ParGen, values);
    }

    QTemporaryDir project;
    UI_Texts texts;
    Program_Folders folders;
    Active_Configuration configuration;
    Stored_Options options;
    Update_Choices update;
    Row_Clipboard clipboard;
    Silent_Message_Boxes boxes;
    TFParGen page{Page_Context{texts, folders, configuration, options, update, clipboard, boxes, Default_Clock()}};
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
