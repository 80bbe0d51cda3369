/*
 * Asks for a name and optionally a source, then creates or copies a configuration through the
 * functions of Configurations.h, which receive the active configuration by reference. The dialog
 * is reused, so FormShow resets the inputs and reads the folder list again at each showing.
 * Btn_OKClick closes the dialog only when the operation succeeded.
 */
#include "shell/UNew_Project.h"

#include "common/Title_Panel.h"
#include "platform/Message_Boxes.h"
#include "shell/Configurations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFNew_Project::TFNew_Project(const Page_Context &context, Active_Configuration &configuration, QWidget *parent)
    : Modal_Page(context, 331, 222, parent), configuration_(configuration)
{
    L_Name = new QLabel(this);
    L_Name->setGeometry(16, 70, 299, 16);
    E_Name = new QLineEdit(this);
    E_Name->setGeometry(16, 88, 299, 24);
    L_Name->setBuddy(E_Name);
    C_From = new QCheckBox(this);
    C_From->setGeometry(16, 122, 299, 20);
    CB_From = new QComboBox(this);
    CB_From->setGeometry(16, 146, 299, 24);
    // Matches the unchecked box at the start: toggled is sent only on a change, so the connection
    // below would not set this first state.
    CB_From->setEnabled(false);
    connect(C_From, &QCheckBox::toggled, CB_From, &QWidget::setEnabled);

    Btn_OK->setGeometry(152, 184, 78, 26);
    Btn_Cancel->setGeometry(237, 184, 78, 26);
    // Tab order follows the arrangement: the name, the source, then OK, then Cancel.
    setTabOrder(E_Name, C_From);
    setTabOrder(C_From, CB_From);
    setTabOrder(CB_From, Btn_OK);
    setTabOrder(Btn_OK, Btn_Cancel);

    Set_Lang();
}

void TFNew_Project::Set_Lang()
{
    const UI_Texts &t = Texts();
    setWindowTitle(t[100]);
    P_Title->Set_Description(t[101]);
    L_Name->setText(t[102]);
    Btn_OK->setText(t[103]);
    Btn_Cancel->setText(t[104]);
    E_Name->setToolTip(t[108]);
    Btn_OK->setToolTip(t[109]);
    Btn_Cancel->setToolTip(t[110]);
    C_From->setText(t[1584]);
    CB_From->setToolTip(t[1585]);
}

void TFNew_Project::FormShow()
{
    E_Name->clear();
    E_Name->setFocus();
    // If the box was left checked at the last showing, this sends toggled and disables the source
    // list again.
    C_From->setChecked(false);
    const QStringList names = List_Configurations(Context().Folders.Projects_Folder);
    CB_From->clear();
    CB_From->addItems(names);
    // Preselects the active configuration as the likely source; the list is usable only once
    // C_From is checked.
    CB_From->setCurrentIndex(
        Configuration_To_Select(names, Active_Configuration_Name(Context().Folders, configuration_)));
    // With no configuration on disk there is nothing to copy, so the box cannot be checked.
    C_From->setEnabled(!names.isEmpty());
}

void TFNew_Project::Btn_OKClick()
{
    // Both conditions are needed: a checked box with no entry selected (index -1) creates an empty
    // configuration instead of copying from an empty name.
    const bool copy = C_From->isChecked() && CB_From->currentIndex() >= 0;
    const Shell_Result result =
        copy ? Copy_Configuration(Texts(), Context().Folders, configuration_,
                                  Path_Join(Context().Folders.Projects_Folder, CB_From->currentText()), E_Name->text())
             : Create_Configuration(Texts(), Context().Folders, configuration_, E_Name->text());
    // On failure the dialog stays open with the typed name intact, so the user can correct it and
    // press OK again.
    if (!result.Ok()) {
        Boxes().Error(result.Message);
        return;
    }
    accept();
}
