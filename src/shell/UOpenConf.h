#pragma once

#include "common/Modal_Page.h"

class QLabel;
class QListWidget;

// The open-configuration dialog: lists the configurations and keeps the chosen name in
// Name_Conf, which the main window then makes active.
class TFOpenConf : public Modal_Page
{
    Q_OBJECT
public:
    explicit TFOpenConf(const Page_Context &context, QWidget *parent = nullptr);

    void Set_Lang();
    // Fills the list and selects the active configuration (else the first entry); runs each time
    // the dialog is shown.
    void FormShow() override;

    // The chosen name; kept from one showing to the next.
    QString Name_Conf;

    QListWidget *LB_Conf;
    QLabel *L_List;

private:
    void LB_ConfChange(int row);
};
