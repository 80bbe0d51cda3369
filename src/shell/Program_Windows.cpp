#include "shell/Program_Windows.h"

#include "common/Window_Runner.h"
#include "shell/Sent_Changes.h"
#include "shell/Configurations.h"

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
      modbus_set_access_(context_, &main_window_)
{
    Wire();
}

void Program_Windows::Wire()
{
    TFTesseraeFirmWare &main = main_window_;

    // The update dialog's changes list: its images are compared here, where the image is known.
    boot_.Set_Window_Runner(runner_);
    boot_.Set_Changes_Finder([this](const QString &project_folder, const QString &ip_address) {
        return Changes_Since_Sent(project_folder, ip_address, state_.Texts);
    });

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
}
