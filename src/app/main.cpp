#include "platform/Clock.h"
#include "platform/Qt_Message_Boxes.h"
#include "shell/Runtime_State.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "shell/UTesseraeFirmWare.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    Runtime_State state;
    Qt_Message_Boxes boxes;

    // The main window comes first: its start-up fills the texts every later dialog applies.
    // The dialogs are its children, so they share its task-bar button; they are destroyed before
    // it, in reverse order of creation.
    TFTesseraeFirmWare main_window(state, boxes, Default_Clock(), QCoreApplication::applicationDirPath());
    boxes.Set_Parent(&main_window);
    TFNew_Project new_project(state, boxes, &main_window);
    main_window.Attach_New_Project(&new_project);
    TFOpenConf open_conf(state, &main_window);
    main_window.Attach_Open_Configuration(&open_conf);

    main_window.show();
    return app.exec();
}
