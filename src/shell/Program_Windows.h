#pragma once

#include "common/Page_Context.h"
#include "common/UData_Map.h"
#include "common/UProblems_List.h"
#include "shell/Built_On_Demand.h"
#include "pages/communication/UParGen.h"
#include "pages/dali/UDALI_Access.h"
#include "pages/modbus_tcp_master/UModbus_TCP_Master_Set_Access.h"
#include "shell/Runtime_State.h"
#include "shell/UAbout.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "shell/UReport.h"
#include "shell/USave_As.h"
#include "shell/USoftOptions.h"
#include "shell/Version_Check.h"
#include "shell/UTesseraeFirmWare.h"
#include "platform/Icmp_Echo.h"
#include "update/UBoot.h"

#include <QString>

class Clock;
class Message_Boxes;
class Window_Runner;

// Every window of the program, and the one place where the main window's buttons are wired to
// the dialogs they open. The main window is built at start: its start-up fills the texts that
// every dialog applies while it is built. Each dialog is built on its first showing (or when it
// is first asked for) and then lives to the end, so the start shows the main window without
// waiting for dialogs the user may never open. A language change re-texts the dialogs built so
// far; a later one is built with the new texts. Members are destroyed in reverse order, so the
// dialogs go before the main window.
//
// A new dialog is added here: a member, its creation, its action and its Set_Lang registration.
class Program_Windows
{
public:
    Program_Windows(Runtime_State &state, Message_Boxes &boxes, Window_Runner &runner, Clock &clock,
                    const QString &program_folder);
    ~Program_Windows();

    TFTesseraeFirmWare &Main() { return main_window_; }
    TFNew_Project &New_Project() { return new_project_.Get(); }
    TFOpenConf &Open_Configuration() { return open_conf_.Get(); }
    TFAbout &About() { return about_.Get(); }
    TFSoftOptions &Soft_Options() { return soft_options_.Get(); }
    // The version query of the timer and of the options dialog; tests point it at 127.0.0.1.
    Version_Checker &Version_Check() { return version_checker_; }
    TFBoot &Boot() { return boot_.Get(); }
    TFParGen &Communication() { return par_gen_.Get(); }
    TFDALI_Access &DALI_Access() { return dali_access_.Get(); }
    TFModbus_TCP_Master_Set_Access &Modbus_Set_Access() { return modbus_set_access_.Get(); }
    TFProblems_List &Problems_List() { return problems_list_.Get(); }
    TFData_Map &Data_Map() { return data_map_.Get(); }
    TFReport &Report_Window() { return report_.Get(); }
    TFSave_As &Save_As() { return save_as_.Get(); }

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
    std::unique_ptr<TFSoftOptions> Build_Soft_Options();
    void Fill_Problems_List();
    void Show_Map();
    // The map of the rule dialog's tables as they stand, saved or not.
    void Show_Rule_Dialog_Map(const Config::Modbus_Rules_Data &rules);

    Runtime_State &state_;
    Window_Runner &runner_;
    Page_Context context_;
    TFTesseraeFirmWare main_window_;
    Built_On_Demand<TFNew_Project> new_project_;
    Built_On_Demand<TFOpenConf> open_conf_;
    Version_Checker version_checker_;
    Built_On_Demand<TFAbout> about_;
    Built_On_Demand<TFSoftOptions> soft_options_;
    System_Icmp_Echo echo_{Reachability_Check::Packet_Size};
    Built_On_Demand<TFBoot> boot_;
    Built_On_Demand<TFParGen> par_gen_;
    Built_On_Demand<TFDALI_Access> dali_access_;
    Built_On_Demand<TFModbus_TCP_Master_Set_Access> modbus_set_access_;
    Built_On_Demand<TFProblems_List> problems_list_;
    Built_On_Demand<TFData_Map> data_map_;
    Built_On_Demand<TFReport> report_;
    Built_On_Demand<TFSave_As> save_as_;
};
