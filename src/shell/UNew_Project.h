#pragma once

#include "shell/Runtime_State.h"

#include <QDialog>

class Message_Boxes;
class QLabel;
class QLineEdit;
class QPushButton;
class Title_Panel;

// The new-configuration dialog: creates the folder of a named configuration and makes it active.
class TFNew_Project : public QDialog
{
    Q_OBJECT
public:
    TFNew_Project(Runtime_State &state, Message_Boxes &boxes, QWidget *parent = nullptr);

    void Set_Lang();
    // Empties the name field and gives it the focus; runs each time the dialog is shown.
    void FormShow();
    // Creates the configuration; closes with OK on success, else reports and stays open.
    void Btn_OKClick();

    QLineEdit *E_Name;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;
    Title_Panel *P_Title;
    QLabel *L_Name;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Runtime_State &state_;
    Message_Boxes &boxes_;
};
