#include "shell/Program_Windows.h"

#include "common/Window_Runner.h"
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
      main_window_(state, boxes, runner, program_folder),
      new_project_([this] { return std::make_unique<TFNew_Project>(context_, state_, &main_window_); }),
      open_conf_([this] { return std::make_unique<TFOpenConf>(context_, &main_window_); }),
      about_([this] { return std::make_unique<TFAbout>(context_, runner_, &main_window_); }),
      soft_options_([this] {
          auto options =
              std::make_unique<TFSoftOptions>(context_, state_.Texts, version_checker_, runner_, &main_window_);
          options->Set_Change_Language([this] { main_window_.Change_Language(); });
          return options;
      }),
      boot_([this] { return std::make_unique<TFBoot>(context_, echo_, &main_window_); }),
      par_gen_([this] { return std::make_unique<TFParGen>(context_, &main_window_); }),
      dali_access_([this] { return std::make_unique<TFDALI_Access>(context_, &main_window_); }),
      modbus_set_access_([this] { return std::make_unique<TFModbus_TCP_Master_Set_Access>(context_, &main_window_); })
{
    Wire();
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
    main.Set_Version_Check([this, &main] {
        version_checker_.Start(&main, [&main](bool newer) { main.Show_Update_Link(newer); });
    });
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
}
