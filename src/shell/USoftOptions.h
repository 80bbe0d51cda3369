#pragma once

#include "common/Modal_Page.h"

#include <QStringList>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QTabWidget;
class QToolButton;
class Version_Checker;
class Window_Runner;

// The options dialog: the language of the user interface, chosen from the language files with
// their flags and switched at once, and the four option flags. OK stores them; the main window
// then saves the settings file and sets the version-check timer.
class TFSoftOptions : public Modal_Page
{
    Q_OBJECT
public:
    // texts: the program's table (the one context.Texts reads), which choosing a language reloads.
    TFSoftOptions(const Page_Context &context, UI_Texts &texts, Version_Checker &checker, Window_Runner &runner,
                  QWidget *parent = nullptr);

    // Re-applies every dialog's texts after a language was chosen (the main window's
    // Change_Language).
    void Set_Change_Language(std::function<void()> change_language);

    void Set_Lang();
    void FormShow() override;
    void Btn_OKClick() override;
    void Update_Lang_Page();
    void Btn_NextClick(bool next);
    // A click on the flag or the name of slot 1 to 6.
    void Choose_Language(int slot);
    void Update_CheckBox();
    // "Check Available Update": asks the server without blocking; the result link shows the answer.
    void Btn_CheckClick();

    QString Language_In_Use;
    QStringList SL_Languages;
    int Show_Page = 1;

    QTabWidget *PC_Options;
    QWidget *TS_Language;
    QWidget *TS_Connection;
    QWidget *TS_Software;
    QLabel *L_Selected_Language;
    std::array<QToolButton *, 6> Btn_Lang;
    QLabel *L_Page;
    QPushButton *Btn_Previous;
    QPushButton *Btn_Next;
    QCheckBox *CB_Enable_Internet;
    QCheckBox *CB_Enable_Update;
    QPushButton *Btn_Check_Update;
    QLabel *LL_Result;
    QCheckBox *CB_Jump_Field_Tables;
    QCheckBox *CB_Auto_Size;

private:
    void Show_Result(bool newer);

    UI_Texts &texts_;
    Version_Checker &checker_;
    Window_Runner &runner_;
    std::function<void()> change_language_;
    int showing_ = 0;       // counts the showings, so a late answer never reaches a new one
    bool checking_ = false; // a manual check is under way
    int result_ = -1;       // the last manual check: -1 none, 0 no update, 1 newer
};
