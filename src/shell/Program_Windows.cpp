#include "shell/Program_Windows.h"

#include "common/Window_Runner.h"
#include "shell/Configurations.h"

#include "common/Decimal_Number.h"
#include "platform/Message_Boxes.h"
#include "config/Configuration_Check.h"
#include "config/Cross_Checks.h"
#include "config/Problem_Output.h"
#include "shell/Check_Windows.h"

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
      main_window_(state, boxes, runner, program_folder), new_project_(context_, state, &main_window_),
      open_conf_(context_, &main_window_), about_(context_, runner, &main_window_),
      soft_options_(context_, state.Texts, version_checker_, runner, &main_window_),
      boot_(context_, echo_, &main_window_),
      par_gen_(context_, &main_window_), dali_access_(context_, &main_window_),
      modbus_set_access_(context_, &main_window_), problems_list_(context_, &main_window_),
      data_map_(context_, &main_window_)
{
    Wire();
}

void Program_Windows::Wire()
{
    TFTesseraeFirmWare &main = main_window_;

    main.Set_Action(Main_Button::New, [this, &main] {
        if (runner_.Run_Modal(new_project_) == QDialog::Accepted)
            main.Show_Begin_Lines();
    });
    main.Set_Action(Main_Button::Open, [this, &main] {
        if (runner_.Run_Modal(open_conf_) == QDialog::Accepted) {
            Activate_Configuration(state_, open_conf_.Name_Conf);
            main.Show_Begin_Lines();
        }
    });
    main.Set_Action(Main_Button::Information, [this] { runner_.Run_Modal(about_); });
    main.Set_Action(Main_Button::Options, [this, &main] {
        if (runner_.Run_Modal(soft_options_) == QDialog::Accepted)
            main.Options_Confirmed();
    });
    soft_options_.Set_Change_Language([&main] { main.Change_Language(); });
    // The timer's check runs on a worker; its answer comes back on the window's thread.
    main.Set_Version_Check([this, &main] {
        version_checker_.Start(&main, [&main](bool newer) { main.Show_Update_Link(newer); });
    });
    main.Set_Action(Main_Button::Set_Communication, [this] { runner_.Run_Modal(par_gen_); });

    // Runs only after the image was compiled and written.
    main.Set_Action(Main_Button::Update_Device, [this] {
        boot_.Form_Type = 1;
        runner_.Run_Modal(boot_);
    });
    main.Set_Action(Main_Button::DALI_Access, [this] { runner_.Run_Modal(dali_access_); });
    main.Set_Action(Main_Button::Set_Access, [this] { runner_.Run_Modal(modbus_set_access_); });

    // Change_Language re-applies the dialogs' texts in this order.
    main.Register_Dialog([this] { new_project_.Set_Lang(); });
    main.Register_Dialog([this] { open_conf_.Set_Lang(); });
    main.Register_Dialog([this] { soft_options_.Set_Lang(); });
    main.Register_Dialog([this] { boot_.Set_Lang(); });
    main.Register_Dialog([this] { par_gen_.Set_Lang(); });
    main.Register_Dialog([this] { dali_access_.Set_Lang(); });
    main.Register_Dialog([this] { modbus_set_access_.Set_Lang(); });

    main.Set_Action(Main_Button::Check, [this] { Show_Check(); });
    main.Set_Before_Compile([this] { return Check_Before_Compile(); });
    problems_list_.Open_Target = [this](const Problem_Target &target) { Open_Target(target); };
    problems_list_.Recheck = [this] { Fill_Problems_List(); };
    problems_list_.Open_Map = [this] { Show_Map(); };
    // From the rule dialog the map shows the tables as they stand, saved or not; a read or write
    // rule clicked there is made current in the dialog.
    modbus_set_access_.Open_Map = [this](const Config::Modbus_Rules_Data &rules) {
        const Config::Configuration_Data data = Config::Read_Configuration(state_.Project_Folder);
        data_map_.Set_Areas(Map_Areas(Config::Map_Data_Areas(rules, data.DALI2), state_.Texts));
        data_map_.Open_Target = [this](const Problem_Target &target) {
            if (target.File == QLatin1String("ModbusTCPM_SetAccess.xml"))
                modbus_set_access_.Open_At(target.Table, target.Row, target.Column);
        };
        runner_.Run_Modal(data_map_);
    };
    main.Register_Dialog([this] { problems_list_.Set_Lang(); });
    main.Register_Dialog([this] { data_map_.Set_Lang(); });
}

namespace {

Config::Problems Check_Of(const Runtime_State &state)
{
    return Config::Check_Folder(state.Project_Folder, state.Texts, Get_Decimal_Separator().toLatin1());
}

} // namespace

void Program_Windows::Fill_Problems_List()
{
    const Config::Problems problems = Check_Of(state_);
    problems_list_.Set_Rows(Problem_List_Rows(problems), Problem_Summary(problems, state_.Texts));
}

void Program_Windows::Show_Check()
{
    Fill_Problems_List();
    runner_.Run_Modal(problems_list_);
}

bool Program_Windows::Check_Before_Compile()
{
    const Config::Problems problems = Check_Of(state_);
    const Config::Severity_Counts counts = Config::Count_Problems(problems);
    if (counts.Errors > 0) {
        problems_list_.Set_Rows(Problem_List_Rows(problems), Problem_Summary(problems, state_.Texts));
        runner_.Run_Modal(problems_list_);
        return false;
    }
    if (counts.Warnings > 0)
        return context_.Boxes.Question(Config::Fill_Places(state_.Texts.Text(Config::Check_Text::Warnings_Question),
                                                           {QString::number(counts.Warnings)}));
    return true;
}

void Program_Windows::Show_Map()
{
    const Config::Configuration_Data data = Config::Read_Configuration(state_.Project_Folder);
    data_map_.Set_Areas(Map_Areas(Config::Map_Data_Areas(data.Modbus, data.DALI2), state_.Texts));
    data_map_.Open_Target = [this](const Problem_Target &target) { Open_Target(target); };
    runner_.Run_Modal(data_map_);
}

void Program_Windows::Open_Target(const Problem_Target &target)
{
    Modal_Page *page = nullptr;
    if (target.File == QLatin1String("ParGen.xml"))
        page = &par_gen_;
    else if (target.File == QLatin1String("DALI_Access.xml") || target.File == QLatin1String("DALI2_Access.xml"))
        page = &dali_access_;
    else if (target.File == QLatin1String("ModbusTCPM_SetAccess.xml"))
        page = &modbus_set_access_;
    if (!page)
        return;
    page->Open_At(target.Table, target.Row, target.Column);
    runner_.Run_Modal(*page);
}
