#pragma once

#include "common/Modal_Page.h"

class QLabel;
class QPushButton;
class Window_Runner;

// The about box: the product, its code, version and manual, and the maker's home page. Its texts
// are fixed, not taken from the text table.
class TFAbout : public Modal_Page
{
    Q_OBJECT
public:
    TFAbout(const Page_Context &context, Window_Runner &runner, QWidget *parent = nullptr);

    QPushButton *Img_Logo;
    QLabel *L_Software;
    QLabel *L_Description;
    QLabel *L_Code_Caption;
    QLabel *L_Code;
    QLabel *L_Version_Caption;
    QLabel *L_Version;
    QLabel *L_Document_Caption;
    QLabel *L_Document;
    QLabel *LL_Web;

    // The logo of the about box, drawn here.
    static QPixmap Draw_Logo(int size);

private:
    Window_Runner &runner_;
};
