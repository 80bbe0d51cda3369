/*
 * Copies the active configuration's folder under a typed name, using the same Copy_Configuration
 * call as the new-configuration dialog. FormShow empties the name at each showing, and Btn_OKClick
 * closes the dialog only after a successful copy.
 */
#include "shell/USave_As.h"

#include "common/Title_Panel.h"
#include "platform/Message_Boxes.h"
#include "shell/Configurations.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFSave_As::TFSave_As(const Page_Context &context, Active_Configuration &configuration, QWidget *parent)
    : Modal_Page(context, 331, 162, parent), configuration_(configuration)
{
    L_Name = new QLabel(this);
    L_Name->setGeometry(16, 70, 299, 16);
    E_Name = new QLineEdit(this);
    E_Name->setGeometry(16, 88, 299, 24);
    L_Name->setBuddy(E_Name);
    Btn_OK->setGeometry(152, 124, 78, 26);
    Btn_Cancel->setGeometry(237, 124, 78, 26);
    setTabOrder(E_Name, Btn_OK);
    setTabOrder(Btn_OK, Btn_Cancel);
    Set_Lang();
}

void TFSave_As::Set_Lang()
{
    const UI_Texts &t = Texts();
    setWindowTitle(t[1582]);
    P_Title->Set_Description(t[1582]);
    L_Name->setText(t[1583]);
    Btn_OK->setText(t[103]);
    Btn_Cancel->setText(t[104]);
    E_Name->setToolTip(t[1587]);
}

void TFSave_As::FormShow()
{
    E_Name->clear();
    E_Name->setFocus();
}

void TFSave_As::Btn_OKClick()
{
    // Taken as a separate copy because Copy_Configuration also receives configuration_ and makes
    // the new one active there; the source path must not change with it.
    const QString source = configuration_.Project_Folder;
    const Shell_Result result = Copy_Configuration(Texts(), Context().Folders, configuration_, source, E_Name->text());
    // The dialog stays open after the error box, so the name can be changed and tried again.
    if (!result.Ok()) {
        Boxes().Error(result.Message);
        return;
    }
    accept();
}
