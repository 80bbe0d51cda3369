#pragma once

#include "common/File_Report.h"
#include "common/Page_Context.h"

#include <QDialog>

class QPushButton;
class Title_Panel;

// The small base of every modal page: the fixed frame, the title panel across the top, OK and
// Cancel, and the show logic run once for each showing (never when the window is only restored
// from the task bar, which would throw away what the user has typed).
//
// Cancel, Escape and the close box all go through Confirm_Cancel, so a page that asks before
// dropping its changes asks the same question whichever way the user leaves.
class Modal_Page : public QDialog
{
    Q_OBJECT
public:
    Modal_Page(const Page_Context &context, int client_width, int client_height, QWidget *parent = nullptr);

    Title_Panel *P_Title;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;

    // Cancel: closes without saving when Confirm_Cancel agrees.
    void reject() override;

protected:
    // Runs each time the page is shown.
    virtual void FormShow() {}
    // OK: the page checks and saves, then calls accept() itself.
    virtual void Btn_OKClick() { accept(); }
    // True when the page may close without saving (the default: always).
    virtual bool Confirm_Cancel() { return true; }

    void showEvent(QShowEvent *event) override;

    // Shows what reading the page's files found, once the page stands on the screen (never from
    // inside its showing): the findings that lose or change data as error boxes, one per file,
    // and the texts that mean other than they look in one box listing the rows.
    void Show_File_Reports(const QList<File_Report> &reports);
    // Before OK replaces files not read whole: question 904 for each, naming the first few things
    // the save will change or lose. True when every file may be replaced.
    bool Confirm_File_Reports(const QList<File_Report> &reports);

    const Page_Context &Context() const { return context_; }
    const UI_Texts &Texts() const { return context_.Texts; }
    Message_Boxes &Boxes() const { return context_.Boxes; }

private:
    Page_Context context_;
};
