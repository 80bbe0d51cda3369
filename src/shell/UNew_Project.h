#pragma once

#include "common/Modal_Page.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The new-configuration dialog: creates the folder of a named configuration and makes it active,
// so it writes the active configuration, which the context only reads.
class TFNew_Project : public Modal_Page
{
    Q_OBJECT
public:
    TFNew_Project(const Page_Context &context, Active_Configuration &configuration, QWidget *parent = nullptr);

    void Set_Lang();
    // Empties the name field and gives it the focus; runs each time the dialog is shown.
    void FormShow() override;
    // Creates the configuration, empty or as a copy of the one chosen under C_From; closes with OK
    // on success, else reports and stays open.
    void Btn_OKClick() override;

    QLineEdit *E_Name;
    QLabel *L_Name;
    QCheckBox *C_From;  // start from an existing configuration
    QComboBox *CB_From; // which one, refilled at each showing

private:
    Active_Configuration &configuration_;
};
