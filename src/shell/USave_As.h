#pragma once

#include "common/Modal_Page.h"

class QLabel;
class QLineEdit;

// "Save As…": the active configuration copied under a new name, which then becomes active. The
// name is checked as a new configuration's name is.
class TFSave_As : public Modal_Page
{
    Q_OBJECT
public:
    TFSave_As(const Page_Context &context, Active_Configuration &configuration, QWidget *parent = nullptr);

    void Set_Lang();
    void FormShow() override;
    void Btn_OKClick() override;

    QLineEdit *E_Name;
    QLabel *L_Name;

private:
    Active_Configuration &configuration_;
};
