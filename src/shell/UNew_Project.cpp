/*
 * Asks for a name and passes it, with the folders and the active configuration, to
 * Create_Configuration, which does the checking and reports through its result. The dialog itself
 * only lays out the field, applies the texts and decides whether to close.
 */
#include "shell/UNew_Project.h"

#include "common/Title_Panel.h"
#include "platform/Message_Boxes.h"
#include "shell/Configurations.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFNew_Project::TFNew_Project(const Page_Context &context, Active_Configuration &configuration, QWidget *parent)
    : Modal_Page(context, 331, 162, parent), configuration_(configuration)
{
    L_Name = new QLabel(this);
    L_Name->setGeometry(16, 70, 299, 16);
    E_Name = new QLineEdit(this);
    E_Name->setGeometry(16, 88, 299, 24);
    L_Name->setBuddy(E_Name);

    Btn_OK->setGeometry(152, 124, 78, 26);
    Btn_Cancel->setGeometry(237, 124, 78, 26);
    // Tab order follows the arrangement: the name, then OK, then Cancel.
    setTabOrder(E_Name, Btn_OK);
    setTabOrder(Btn_OK, Btn_Cancel);

    // Comes last because it writes to the widgets created above.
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
}

void TFNew_Project::FormShow()
{
    E_Name->clear();
    E_Name->setFocus();
}

void TFNew_Project::Btn_OKClick()
{
    const Shell_Result result = Create_Configuration(Texts(), Context().Folders, configuration_, E_Name->text());
    if (!result.Ok()) {
        // The typed name stays in the field for correction, since only FormShow clears it.
        Boxes().Error(result.Message);
        return;
    }
    accept();
}
