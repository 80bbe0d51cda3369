/*
 * Builds the program's state, message boxes and window runner, hands them to the windows, shows
 * the main one and runs the event loop.
 */
#include "platform/Clock.h"
#include "platform/Qt_Message_Boxes.h"
#include "common/Window_Runner.h"
#include "shell/Program_Windows.h"
#include "shell/Runtime_State.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Qt needs the application object before the first widget. The windows are declared last, so
    // they are destroyed before what they were given.
    QApplication app(argc, argv);

    Runtime_State state;
    Qt_Message_Boxes boxes;
    Window_Runner runner;
    Program_Windows windows(state, boxes, runner, Default_Clock(), QCoreApplication::applicationDirPath());

    windows.Main().show();
    return app.exec();
}
