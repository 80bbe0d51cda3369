// Starts the program as the configurator does, in the program folder given as the first argument,
// and ends once the main window has been shown and painted: the start-up the benchmark times.
#include "platform/Clock.h"
#include "platform/Message_Boxes.h"
#include "common/Window_Runner.h"
#include "shell/Program_Windows.h"
#include "shell/Runtime_State.h"

#include "Probe_Exit.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationDirPath();
    Runtime_State state;
    Silent_Message_Boxes boxes;
    Window_Runner runner;
    Program_Windows windows(state, boxes, runner, Default_Clock(), folder);
    windows.Main().show();
    // The window is painted before a zero timer fires; the settings are not written by a probe.
    QTimer::singleShot(0, &app, [&] {
        windows.Main().repaint();
        Probe_Exit();
    });
    return app.exec();
}
