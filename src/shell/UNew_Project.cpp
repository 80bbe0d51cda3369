#include "shell/UNew_Project.h"

#include "platform/Message_Boxes.h"
#include "shell/Configurations.h"
#include "common/Title_Panel.h"
#include "common/Window_Frame.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TFNew_Project::TFNew_Project(Runtime_State &state, Message_Boxes &boxes, QWidget *parent)
    : QDialog(parent), state_(state), boxes_(boxes)
{
    Fix_Window_Frame(*this, 331, 162, Frame_Kind::Dialog);

    P_Title = new Title_Panel(this);
    P_Title->setGeometry(0, 0, 331, Title_Panel::Height);

    L_Name = new QLabel(this);
    L_Name->setGeometry(16, 70, 299, 16);
    E_Name = new QLineEdit(this);
    E_Name->setGeometry(16, 88, 299, 24);
    L_Name->setBuddy(E_Name);

    Btn_OK = new QPushButton(this);
    Btn_OK->setGeometry(152, 124, 78, 26);
    // Enter in the name field reaches the dialog's default button: OK, and only OK, runs once.
    Btn_OK->setDefault(true);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setGeometry(237, 124, 78, 26);

    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    Set_Lang();
}

void TFNew_Project::Set_Lang()
{
    const UI_Texts &t = state_.Texts;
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

void TFNew_Project::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window restored from the task bar gets a spontaneous show too; only a real showing
    // starts the dialog afresh, or what the user has entered so far would be lost.
    if (!event->spontaneous())
        FormShow();
}

void TFNew_Project::Btn_OKClick()
{
    const Shell_Result result = Create_Configuration(state_, E_Name->text());
    if (!result.Ok()) {
        boxes_.Error(result.Message);
        return;
    }
    accept();
}
