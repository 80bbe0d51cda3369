#include "platform/Clock.h"
#include "platform/Message_Boxes.h"
#include "shell/Runtime_State.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "shell/UTesseraeFirmWare.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

class Silent_Boxes final : public Message_Boxes
{
public:
    void Error(const QString &) override {}
    void Warning(const QString &) override {}
    bool Question(const QString &) override { return false; }
};

// The yardstick: a bare window of the same size, shown and painted.
void Startup_Bare_Window(benchmark::State &bench)
{
    for (auto _ : bench) {
        QWidget window;
        window.resize(694, 440);
        window.show();
        QApplication::processEvents();
    }
}
BENCHMARK(Startup_Bare_Window)->Unit(benchmark::kMillisecond);

// The program's start: the main window with its start-up and its dialogs, shown and painted.
void Startup_Main_Window(benchmark::State &bench)
{
    QTemporaryDir program;
    for (int i = 0; i < 20; ++i)
        QDir().mkpath(QDir(program.path()).filePath(QStringLiteral("PROJECTS/Configuration %1/bin").arg(i)));
    Silent_Boxes boxes;
    for (auto _ : bench) {
        Runtime_State state;
        TFTesseraeFirmWare window(state, boxes, Default_Clock(), program.path());
        TFNew_Project new_project(state, boxes, &window);
        window.Attach_New_Project(&new_project);
        TFOpenConf open_conf(state, &window);
        window.Attach_Open_Configuration(&open_conf);
        window.show();
        QApplication::processEvents();
    }
}
BENCHMARK(Startup_Main_Window)->Unit(benchmark::kMillisecond);

} // namespace
