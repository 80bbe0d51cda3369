#pragma once

#include "platform/Process.h"
#include "shell/Runtime_State.h"

#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <array>
#include <functional>

class Clock;
class Message_Boxes;
class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class TFNew_Project;
class TFOpenConf;
class Title_Panel;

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
};

// The dialogs whose texts Change_Language re-applies, in the order it applies them.
enum class Dialog_Slot {
    New_Project,
    Open_Configuration,
    Options,
    Update,
    Communication,
    DALI_Access,
    Modbus_TCP_Master,
};
inline constexpr int Dialog_Slot_Count = 7;

// The main window: the steps of the product, the run-time state every dialog reads, the
// settings file at start and at close, and the periodic version check.
class TFTesseraeFirmWare : public QWidget
{
    Q_OBJECT
public:
    TFTesseraeFirmWare(Runtime_State &state, Message_Boxes &boxes, Clock &clock, const QString &program_folder,
                       QWidget *parent = nullptr);

    // The dialogs are created after the main window; each one is attached here once.
    void Attach_New_Project(TFNew_Project *dialog);
    void Attach_Open_Configuration(TFOpenConf *dialog);
    void Register_Dialog(Dialog_Slot slot, std::function<void()> set_lang);

    void Set_Lang();
    void Set_Files();
    void Change_Language();
    // Writes Tessera.xml; a failure is shown in an error box. True when written.
    bool Save_Setting();
    void Btn_Click(Main_Button button);
    // Runs the version-check timer exactly when both internet options are on.
    void Apply_Timer_Rule();
    void Timer_UpdateTimer();
    Start_Outcome Start_Program(const QString &NomeSW, const QString &Parameter, bool tipo);

    QPushButton *Button(Main_Button button) const;
    QTimer &Timer_Update() { return timer_update_; }

    // Later dialogs plug in here. A step without a hook does nothing yet.
    std::function<void()> On_Information;
    std::function<bool()> On_Options; // true when the options were confirmed
    std::function<void()> On_Set_Communication;
    std::function<void()> On_DALI_Access;
    std::function<void()> On_Set_Access;
    std::function<void()> On_Update_Dialog; // opens the update dialog over the network
    // True when the maker offers a newer version; none set counts as no newer version.
    std::function<bool()> Check_Version;
    // How a dialog is shown modally and how a web address is opened; tests replace both.
    std::function<int(QDialog &)> Run_Modal;
    std::function<void(const QUrl &)> Open_Url;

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
    void Show_Begin_Lines();
    void Update_Device();
    void Link_Clicked(const QString &link);

    Runtime_State &state_;
    Message_Boxes &boxes_;
    Clock &clock_;
    QTimer timer_update_;
    std::array<QPushButton *, 9> buttons_{};
    TFNew_Project *new_project_ = nullptr;
    TFOpenConf *open_conf_ = nullptr;
    std::array<std::function<void()>, Dialog_Slot_Count> set_lang_hooks_;
};
