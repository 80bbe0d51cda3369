#include "shell/Program_Windows.h"

#include "common/Window_Runner.h"
#include "shell/Sent_Changes.h"
#include "shell/Configurations.h"

#include "common/Decimal_Number.h"
#include "config/Configuration_Check.h"
#include "config/Cross_Checks.h"
#include "config/Problem_Output.h"
#include "platform/File_Save.h"
#include "platform/Message_Boxes.h"
#include "shell/Check_Windows.h"

// Folders, Configuration, Options and Update are all filled from state, each through the base
// struct it needs. The function is static, so the constructor can call it while the members are
// still being initialised.
Page_Context Program_Windows::Context_Of(Runtime_State &state, Message_Boxes &boxes, Clock &clock)
{
    return Page_Context{
        .Texts = state.Texts,
        .Folders = state,
        .Configuration = state,
        .Options = state,
        .Update = state,
        .Clipboard = state.Clipboard,
        .Boxes = boxes,
        .Clock_Source = clock,
    };
}

Program_Windows::Program_Windows(Runtime_State &state, Message_Boxes &boxes, Window_Runner &runner, Clock &clock,
                                 const QString &program_folder)
    : state_(state), runner_(runner), context_(Context_Of(state, boxes, clock)),
      main_window_(state, boxes, runner, program_folder),
      new_project_([this] { return std::make_unique<TFNew_Project>(context_, state_, &main_window_); }),
      open_conf_([this] { return std::make_unique<TFOpenConf>(context_, &main_window_); }),
      about_([this] { return std::make_unique<TFAbout>(context_, runner_, &main_window_); }),
      soft_options_([this] { return Build_Soft_Options(); }), boot_([this] {
          auto boot = std::make_unique<TFBoot>(context_, echo_, &main_window_);
          // The update dialog's changes list: its images are compared here, where the image is known.
          boot->Set_Window_Runner(runner_);
          boot->Set_Changes_Finder([this](const QString &project_folder, const QString &ip_address) {
              return Changes_Since_Sent(project_folder, ip_address, state_.Texts);
          });
          return boot;
      }),
      par_gen_([this] { return std::make_unique<TFParGen>(context_, &main_window_); }),
      dali_access_([this] { return std::make_unique<TFDALI_Access>(context_, &main_window_); }),
      modbus_set_access_([this] {
          auto page = std::make_unique<TFModbus_TCP_Master_Set_Access>(context_, &main_window_);
          page->Open_Map = [this](const Config::Modbus_Rules_Data &rules) { Show_Rule_Dialog_Map(rules); };
          return page;
      }),
      problems_list_([this] {
          auto list = std::make_unique<TFProblems_List>(context_, &main_window_);
          list->Open_Target = [this](const Problem_Target &target) { Open_Target(target); };
          list->Recheck = [this] { Fill_Problems_List(); };
          list->Open_Map = [this] { Show_Map(); };
          return list;
      }),
      data_map_([this] { return std::make_unique<TFData_Map>(context_, &main_window_); }),
      report_([this] { return std::make_unique<TFReport>(state_.Texts, context_.Boxes, &main_window_); }),
      save_as_([this] { return std::make_unique<TFSave_As>(context_, state_, &main_window_); })
{
    Wire();
    // What a reading of the configuration finishes of a save that a crash stopped is told in a box.
    Set_Save_Notice_Function([&boxes](const QString &text) { boxes.Warning(text); });
}

Program_Windows::~Program_Windows()
{
    Set_Save_Notice_Function({});
}

// The options dialog shares version_checker_ with the main window's timer check.
std::unique_ptr<TFSoftOptions> Program_Windows::Build_Soft_Options()
{
    auto options = std::make_unique<TFSoftOptions>(context_, state_.Texts, version_checker_, runner_, &main_window_);
    // A language chosen there re-texts every window built so far, the options dialog included.
    options->Set_Change_Language([this] { main_window_.Change_Language(); });
    return options;
}

void Program_Windows::Wire()
{
    TFTesseraeFirmWare &main = main_window_;

    main.Set_Action(Main_Button::New, [this, &main] {
        if (runner_.Run_Modal(new_project_.Get()) == QDialog::Accepted)
            main.Show_Begin_Lines();
    });
    main.Set_Action(Main_Button::Open, [this, &main] {
        if (runner_.Run_Modal(open_conf_.Get()) == QDialog::Accepted) {
            Activate_Configuration(state_, open_conf_.Get().Name_Conf);
            main.Show_Begin_Lines();
        }
    });
    main.Set_Action(Main_Button::Information, [this] { runner_.Run_Modal(about_.Get()); });
    main.Set_Action(Main_Button::Options, [this, &main] {
        if (runner_.Run_Modal(soft_options_.Get()) == QDialog::Accepted)
            main.Options_Confirmed();
    });
    // The timer's check runs on a worker; its answer comes back on the window's thread.
    main.Set_Version_Check(
        [this, &main] { version_checker_.Start(&main, [&main](bool newer) { main.Show_Update_Link(newer); }); });
    main.Set_Action(Main_Button::Set_Communication, [this] { runner_.Run_Modal(par_gen_.Get()); });

    // Runs only after the image was compiled and written.
    main.Set_Action(Main_Button::Update_Device, [this] {
        TFBoot &boot = boot_.Get();
        boot.Form_Type = 1;
        runner_.Run_Modal(boot);
    });
    main.Set_Action(Main_Button::DALI_Access, [this] { runner_.Run_Modal(dali_access_.Get()); });
    main.Set_Action(Main_Button::Set_Access, [this] { runner_.Run_Modal(modbus_set_access_.Get()); });

    // Change_Language re-applies the texts of the dialogs built so far, in this order.
    const auto retext = [&main](auto &dialog) {
        main.Register_Dialog([&dialog] {
            if (auto *built = dialog.If_Built())
                built->Set_Lang();
        });
    };
    retext(new_project_);
    retext(open_conf_);
    retext(soft_options_);
    retext(boot_);
    retext(par_gen_);
    retext(dali_access_);
    retext(modbus_set_access_);
    retext(problems_list_);
    retext(data_map_);
    retext(report_);
    retext(save_as_);

    main.Set_Action(Main_Button::Check, [this] { Show_Check(); });
    main.Set_Action(Main_Button::Report, [this] {
        Report_Window().Show_Configuration(state_.Project_Folder);
        runner_.Run_Modal(Report_Window());
    });
    main.Set_Action(Main_Button::Save_As, [this, &main] {
        if (runner_.Run_Modal(Save_As()) == QDialog::Accepted)
            main.Show_Begin_Lines();
    });
    main.Set_Before_Compile([this] { return Check_Before_Compile(); });
}

namespace {

struct Checked
{
    Config::Configuration_Data Data;
    Config::Problems Problems;
};

Checked Check_Of(const Runtime_State &state)
{
    Checked checked{Config::Read_Configuration(state.Project_Folder), {}};
    checked.Problems = Config::Check_Configuration(checked.Data, state.Texts, Get_Decimal_Separator().toLatin1());
    return checked;
}

} // namespace

void Program_Windows::Fill_Problems_List()
{
    const Checked checked = Check_Of(state_);
    Problems_List().Set_Rows(Problem_List_Rows(checked.Problems, checked.Data, state_.Texts),
                             Problem_Summary(checked.Problems, state_.Texts));
}

void Program_Windows::Show_Check()
{
    // Filled before the run, since Run_Modal does not return until the list is closed.
    Fill_Problems_List();
    runner_.Run_Modal(Problems_List());
}

bool Program_Windows::Check_Before_Compile()
{
    const Checked checked = Check_Of(state_);
    const Config::Problems &problems = checked.Problems;
    const Config::Severity_Counts counts = Config::Count_Problems(problems);
    const UI_Texts &texts = state_.Texts;
    if (counts.Errors > 0) {
        const QString stopped = counts.Errors == 1
                                    ? texts.Text(1520)
                                    : Config::Fill_Places(texts.Text(1521), {QString::number(counts.Errors)});
        Problems_List().Set_Rows(Problem_List_Rows(problems, checked.Data, texts),
                                 stopped + QLatin1Char('\n') + Problem_Summary(problems, texts));
        runner_.Run_Modal(Problems_List());
        return false;
    }
    if (counts.Warnings == 0)
        return true;
    if (context_.Boxes.Question(Warnings_Question(problems, checked.Data, counts.Warnings, texts)))
        return true;
    Problems_List().Set_Rows(Problem_List_Rows(problems, checked.Data, texts), Problem_Summary(problems, texts));
    runner_.Run_Modal(Problems_List());
    return false;
}

void Program_Windows::Show_Map()
{
    const Config::Configuration_Data data = Config::Read_Configuration(state_.Project_Folder);
    TFData_Map &map = Data_Map();
    map.Set_Areas(Map_Areas(Config::Map_Data_Areas(data.Modbus, data.DALI2), state_.Texts));
    // The map window is shared with Show_Rule_Dialog_Map, which installs a different handler, so
    // each of the two sets its own before every run.
    map.Open_Target = [this](const Problem_Target &target) { Open_Target(target); };
    runner_.Run_Modal(map);
}

// The Modbus rules come from the caller, as they stand in the dialog; only the DALI2 part of the
// data read from the folder is used.
void Program_Windows::Show_Rule_Dialog_Map(const Config::Modbus_Rules_Data &rules)
{
    const Config::Configuration_Data data = Config::Read_Configuration(state_.Project_Folder);
    TFData_Map &map = Data_Map();
    map.Set_Areas(Map_Areas(Config::Map_Data_Areas(rules, data.DALI2), state_.Texts));
    // A read or write rule clicked there is made current in the dialog; the DALI page cannot open
    // over it.
    map.Open_Target = [this](const Problem_Target &target) {
        // The rule dialog is already running beneath the map, so Open_At only moves it to the row
        // and no second modal run is started. Targets in other files are ignored.
        if (target.File == QLatin1String("ModbusTCPM_SetAccess.xml"))
            Modbus_Set_Access().Open_At(target.Table, target.Row, target.Column);
    };
    runner_.Run_Modal(map);
}

void Program_Windows::Open_Target(const Problem_Target &target)
{
    // Only the branch that matches calls its getter, so a click builds no page but the one it
    // needs. Both DALI files lead to the same page.
    Modal_Page *page = nullptr;
    if (target.File == QLatin1String("ParGen.xml"))
        page = &Communication();
    else if (target.File == QLatin1String("DALI_Access.xml") || target.File == QLatin1String("DALI2_Access.xml"))
        page = &DALI_Access();
    else if (target.File == QLatin1String("ModbusTCPM_SetAccess.xml"))
        page = &Modbus_Set_Access();
    // A file with no page here, such as "SNMP_Trap.xml", is ignored.
    if (!page)
        return;
    // The position is set first because Run_Modal returns only after the page is closed.
    page->Open_At(target.Table, target.Row, target.Column);
    runner_.Run_Modal(*page);
}
