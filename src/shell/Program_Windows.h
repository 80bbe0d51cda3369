#pragma once

#include "common/Page_Context.h"
#include "common/UData_Map.h"
#include "common/UProblems_List.h"
#include "pages/communication/UParGen.h"
#include "pages/dali/UDALI_Access.h"
#include "pages/modbus_tcp_master/UModbus_TCP_Master_Set_Access.h"
#include "shell/Runtime_State.h"
#include "shell/UAbout.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "shell/USoftOptions.h"
#include "shell/Version_Check.h"
#include "shell/UTesseraeFirmWare.h"
#include "platform/Icmp_Echo.h"
#include "update/UBoot.h"

#include <QString>

class Clock;
class Message_Boxes;
class Window_Runner;

// Every window of the program, created once in the order the program needs, and the one place
// where the main window's buttons are wired to the dialogs they open. The main window comes
// first, since its start-up fills the texts that every later dialog applies while it is created.
// Members are destroyed in reverse order, so the dialogs go before the main window.
//
// A new dialog is added here: a member, its creation, its action and its Set_Lang registration.
class Program_Windows
{
public:
    Program_Windows(Runtime_State &state, Message_Boxes &boxes, Window_Runner &runner, Clock &clock,
                    const QString &program_folder);

    TFTesseraeFirmWare &Main() { return main_window_; }
    TFNew_Project &New_Project() { return new_project_; }
    TFOpenConf &Open_Configuration() { return open_conf_; }
    TFAbout &About() { return about_; }
    TFSoftOptions &Soft_Options() { return soft_options_; }
    // The version query of the timer and of the options dialog; tests point it at 127.0.0.1.
    Version_Checker &Version_Check() { return version_checker_; }
    TFBoot &Boot() { return boot_; }
    TFParGen &Communication() { return par_gen_; }
    TFDALI_Access &DALI_Access() { return dali_access_; }
    TFModbus_TCP_Master_Set_Access &Modbus_Set_Access() { return modbus_set_access_; }
    TFProblems_List &Problems_List() { return problems_list_; }
    TFData_Map &Data_Map() { return data_map_; }

    // "Check": the check of the active configuration in the problems list.
    void Show_Check();
    // Before Step 5 compiles: errors show the list and stop; warnings ask whether to go on.
    bool Check_Before_Compile();
    // Opens the page that shows a problem's file at its table, row and column.
    void Open_Target(const Problem_Target &target);

    // What every dialog is handed: the pieces of the state, the boxes and the clock.
    static Page_Context Context_Of(Runtime_State &state, Message_Boxes &boxes, Clock &clock);

private:
    void Wire();
    void Fill_Problems_List();
    void Show_Map();

    Runtime_State &state_;
    Window_Runner &runner_;
    Page_Context context_;
    TFTesseraeFirmWare main_window_;
    TFNew_Project new_project_;
    TFOpenConf open_conf_;
    Version_Checker version_checker_;
    TFAbout about_;
    TFSoftOptions soft_options_;
    System_Icmp_Echo echo_{Reachability_Check::Packet_Size};
    TFBoot boot_;
    TFParGen par_gen_;
    TFDALI_Access dali_access_;
    TFModbus_TCP_Master_Set_Access modbus_set_access_;
    TFProblems_List problems_list_;
    TFData_Map data_map_;
};
