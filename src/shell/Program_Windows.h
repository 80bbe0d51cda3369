#pragma once

#include "platform/Message_Boxes.h"
#include "shell/Runtime_State.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "shell/UTesseraeFirmWare.h"

#include <QString>

class Clock;

// Every window of the program, created once in the order the program needs: the main window
// first, since its start-up fills the texts that every later dialog applies while it is created.
// Members are destroyed in reverse order, so the dialogs go before the main window.
class Program_Windows
{
public:
    Program_Windows(Runtime_State &state, Message_Boxes &boxes, Clock &clock, const QString &program_folder);

    TFTesseraeFirmWare &Main() { return main_window_; }
    TFNew_Project &New_Project() { return new_project_; }
    TFOpenConf &Open_Configuration() { return open_conf_; }

private:
    TFTesseraeFirmWare main_window_;
    TFNew_Project new_project_;
    TFOpenConf open_conf_;
};
