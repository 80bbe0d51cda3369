#pragma once

#include "common/Modal_Page.h"
#include "update/Sent_Image.h"
#include "update/Update_Sequence.h"

#include <array>
#include <memory>

class Dotted_Address_Edit;
class Icmp_Echo;
class Program_Starter;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TFChanges;
class Window_Runner;

// The update dialog: the gateway's address and what to update; "Execute Update Firmware" checks
// that the gateway answers, writes the control file and runs the update tool. It stays open after
// an update, so several can be run in a row.
//
// While the check or the tool runs the window keeps painting and shows what it waits for, but
// takes no input: a click or a key meanwhile is dropped, not kept for later.
class TFBoot : public Modal_Page
{
    Q_OBJECT
public:
    // The tool is started through the system's program start unless a starter is given.
    TFBoot(const Page_Context &context, Icmp_Echo &echo, QWidget *parent = nullptr);
    TFBoot(const Page_Context &context, Icmp_Echo &echo, Program_Starter &starter, QWidget *parent = nullptr);
    ~TFBoot() override;

    // 1: update over Ethernet (UDP), the only kind this product uses.
    int Form_Type = 1;

    void Set_Lang();
    void Btn_UpdateClick();
    bool Send_Ping();
    int ping_res() const { return sequence_.Check().ping_res; }
    // True while the check or the update tool runs.
    bool Busy() const { return busy_; }

    // The four address fields joined with ".", as the check and the control file use them.
    QString IP_Address_Text() const;

    QLabel *L_IP_Address;
    Dotted_Address_Edit *E_IP_Address;
    // Its four fields.
    QLineEdit *E_IP1;
    QLineEdit *E_IP2;
    QLineEdit *E_IP3;
    QLineEdit *E_IP4;
    std::array<QLabel *, 3> L_Dot;
    QLabel *L_Update_Options;
    QComboBox *CB_Update_Options;
    QCheckBox *CB_Update_Option_Read_Back;
    QPushButton *Btn_Update; // the page's OK button
    QPushButton *Btn_Changes;
    TFChanges *F_Changes;

    // "Changes…": the list of what this update changes against the image last sent to the
    // address in the fields.
    void Btn_ChangesClick();
    // How the list is shown modally (the program's own runner unless one is given), and where its
    // changes come from (without a finder nothing counts as sent).
    void Set_Window_Runner(Window_Runner &runner) { runner_ = &runner; }
    void Set_Changes_Finder(Changes_Finder finder) { finder_ = std::move(finder); }

    void reject() override;

protected:
    void FormShow() override;
    void Btn_OKClick() override { Btn_UpdateClick(); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Busy_Scope;

    void Process_Events();

    Update_Sequence sequence_;
    bool busy_ = false;
    std::unique_ptr<Window_Runner> own_runner_;
    Window_Runner *runner_ = nullptr;
    Changes_Finder finder_;
};
