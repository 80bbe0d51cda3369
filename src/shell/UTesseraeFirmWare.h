#pragma once

#include "shell/Runtime_State.h"

#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class Message_Boxes;
class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class Title_Panel;
class Window_Runner;

// The buttons of the main window, as Btn_Click receives them.
enum class Main_Button {
    New,
    Open,
    Close,
    Information,
    Options,
    Set_Communication,
    DALI_Access,
    Set_Access,
    Update_Device,
    Check,
    Report,
    Save_As,
};

// The main window: the steps of the product, the run-time state every dialog reads, the
// settings file at start and at close, and the periodic version check.
class TFTesseraeFirmWare : public QWidget
{
    Q_OBJECT
public:
    TFTesseraeFirmWare(Runtime_State &state, Message_Boxes &boxes, Window_Runner &runner, const QString &program_folder,
                       QWidget *parent = nullptr);

    // What a button opens, wired once by Program_Windows. Close always closes the window. The
    // page steps run their action only while a configuration is active; "Update Device UDP"
    // first compiles and writes the image and runs its action only after a successful write.
    // A button without an action does nothing beyond that.
    void Set_Action(Main_Button button, std::function<void()> action);
    // A dialog's Set_Lang, re-applied by Change_Language in the order of registration.
    void Register_Dialog(std::function<void()> set_lang);
    // Starts the version check of Timer_Update; it reports through Show_Update_Link. Without
    // one, every tick hides the link.
    void Set_Version_Check(std::function<void()> start_check);
    // Runs before "Update Device UDP" compiles; false stops the step (the check found errors, or
    // the user chose not to go on).
    void Set_Before_Compile(std::function<bool()> check) { before_compile_ = std::move(check); }

    void Set_Lang();
    void Change_Language();
    // The two lines under "Begin": the active configuration, after a change of it.
    void Show_Begin_Lines();
    // Shows LL_Update (text 19, a link to the download page) when newer, else hides it.
    void Show_Update_Link(bool newer);
    // Writes Tessera.xml; a failure is shown in an error box. True when written.
    bool Save_Setting();
    // After the options were confirmed: saves the settings and applies the timer rule.
    void Options_Confirmed();
    void Btn_Click(Main_Button button);
    // Runs the version-check timer exactly when both internet options are on.
    void Apply_Timer_Rule();
    void Timer_UpdateTimer();

    QPushButton *Button(Main_Button button) const;
    QTimer &Timer_Update() { return timer_update_; }

    Title_Panel *P_Title;
    QLabel *LL_Update;
    QLabel *LL_Web;
    QLabel *L_Begin;
    QFrame *P_Begin;
    QLabel *L_Begin_Line_1;
    QLabel *L_Begin_Line_2;
    std::array<QLabel *, 5> L_Step;
    QFrame *L_Footer;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Lay_Out();
    void Update_Device();
    void Link_Clicked(const QString &link);

    Runtime_State &state_;
    Message_Boxes &boxes_;
    Window_Runner &runner_;
    QTimer timer_update_;
    std::array<QPushButton *, 12> buttons_{};
    std::array<std::function<void()>, 12> actions_;
    std::function<bool()> before_compile_;
    std::vector<std::function<void()>> set_lang_hooks_;
    std::function<void()> start_version_check_;
};
