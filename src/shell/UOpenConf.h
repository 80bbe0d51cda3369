#pragma once

#include "shell/Runtime_State.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class Title_Panel;

// The open-configuration dialog: lists the configurations and keeps the chosen name in
// Name_Conf, which the main window then makes active.
class TFOpenConf : public QDialog
{
    Q_OBJECT
public:
    explicit TFOpenConf(Runtime_State &state, QWidget *parent = nullptr);

    void Set_Lang();
    // Fills the list and selects the active configuration (else the first entry); runs each time
    // the dialog is shown.
    void FormShow();

    // The chosen name; kept from one showing to the next.
    QString Name_Conf;

    QListWidget *LB_Conf;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;
    Title_Panel *P_Title;
    QLabel *L_List;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void LB_ConfChange(int row);

    Runtime_State &state_;
};
