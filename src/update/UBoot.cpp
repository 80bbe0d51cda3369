/*
 * Lays out the update dialog and runs an update from it: the update button packs address, option
 * and check box into one request, hands it to sequence_ and shows a message box unless the result
 * is Done. During the run busy_ is set and the dialog filters the whole application's events, so
 * the event processing called back from the sequence repaints windows but drops input. Texts come
 * from the language table by number and are set again at each showing, before the stored address
 * and choices go into the fields.
 */
#include "update/UBoot.h"

#include "common/Dotted_Address_Edit.h"
#include "common/Window_Runner.h"
#include "common/Title_Panel.h"
#include "platform/Message_Boxes.h"
#include "platform/Process.h"
#include "update/UChanges.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The areas of the dialog, top to bottom; their heights add up to the client height.
constexpr int Client_Width = 449;
constexpr int Title_Height = 69;
constexpr int Address_Top = Title_Height;
constexpr int Address_Height = 49;
constexpr int Options_Top = Address_Top + Address_Height;
constexpr int Options_Height = 72;
constexpr int Buttons_Top = Options_Top + Options_Height;
constexpr int Buttons_Height = 40;
constexpr int Client_Height = Buttons_Top + Buttons_Height;
// 69 + 49 + 72 + 40 = 230, so a change to one area's height must be balanced in another or made
// here too.
static_assert(Client_Height == 230);

constexpr int Field_Lefts[4] = {35, 91, 147, 203}; // evenly apart
// The lefts are 56 apart, so a width of 41 leaves 15 pixels between two fields.
constexpr int Field_Width = 41;
constexpr int Field_Height = 21;

// Whatever is not listed, such as paint and timer events, passes the filter, which is what keeps
// the window painting during a wait.
bool Is_User_Input(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

// While it lives, the dialog waits for something: the cursor is busy and every input event of the
// program is dropped; the update button says what it waits for.
class TFBoot::Busy_Scope
{
public:
    // The caption is saved before the stages write their own texts on the button.
    explicit Busy_Scope(TFBoot &page) : page_(page), caption_(page.Btn_Update->text())
    {
        page_.busy_ = true;
        qApp->installEventFilter(&page_);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~Busy_Scope()
    {
        // Undone on every way out of the scope. Qt stacks override cursors, so the one set by the
        // constructor needs exactly one restore.
        page_.Btn_Update->setText(caption_);
        QGuiApplication::restoreOverrideCursor();
        qApp->removeEventFilter(&page_);
        page_.busy_ = false;
    }
    // A copy would restore the cursor and clear busy_ a second time, while the first scope may
    // still be waiting.
    Busy_Scope(const Busy_Scope &) = delete;
    Busy_Scope &operator=(const Busy_Scope &) = delete;

private:
    TFBoot &page_;
    QString caption_;
};

TFBoot::TFBoot(const Page_Context &context, Icmp_Echo &echo, QWidget *parent)
    : TFBoot(context, echo, Default_Program_Starter(), parent)
{
}

TFBoot::TFBoot(const Page_Context &context, Icmp_Echo &echo, Program_Starter &starter, QWidget *parent)
    : Modal_Page(context, Client_Width, Client_Height, parent), sequence_(context, echo, starter)
{
    // The callbacks capture this; sequence_ is a member, so they cannot outlive the dialog.
    sequence_.While_Waiting = [this] { Process_Events(); };
    sequence_.Stage_Begins = [this](Update_Sequence::Stage stage) {
        Btn_Update->setText(Texts()[stage == Update_Sequence::Stage::Checking_Device ? 846 : 847]);
        // Paints the new caption now, before the stage starts its work.
        Process_Events();
    };

    P_Title->setGeometry(0, 0, Client_Width, Title_Height);

    // Created in tab order: the address, the options, the buttons.
    L_IP_Address = new QLabel(this);
    L_IP_Address->move(16, Address_Top + 4);
    // The step between fields is taken from the first two lefts, 91 - 35 = 56.
    E_IP_Address = new Dotted_Address_Edit(Field_Width, Field_Lefts[1] - Field_Lefts[0], Field_Height, this);
    E_IP_Address->move(Field_Lefts[0], Address_Top + 23);
    E_IP1 = E_IP_Address->Field(0);
    E_IP2 = E_IP_Address->Field(1);
    E_IP3 = E_IP_Address->Field(2);
    E_IP4 = E_IP_Address->Field(3);
    for (int k = 0; k < 4; ++k)
        E_IP_Address->Field(k)->setText(QStringLiteral("0"));
    for (int k = 0; k < 3; ++k)
        L_Dot[std::size_t(k)] = E_IP_Address->Dot(k);
    L_IP_Address->setBuddy(E_IP1);

    L_Update_Options = new QLabel(this);
    L_Update_Options->move(16, Options_Top + 4);
    CB_Update_Options = new QComboBox(this);
    CB_Update_Options->setGeometry(35, Options_Top + 23, 382, Field_Height);
    L_Update_Options->setBuddy(CB_Update_Options);
    CB_Update_Option_Read_Back = new QCheckBox(this);
    CB_Update_Option_Read_Back->move(16, Options_Top + 50);
    // Beside "Read Back", flush with the option list's right edge.
    Btn_Changes = new QPushButton(this);
    Btn_Changes->setGeometry(297, Options_Top + 46, 120, 25);
    // A push button in a QDialog is otherwise auto-default, and Enter with the focus here would
    // open the list.
    Btn_Changes->setAutoDefault(false);
    connect(Btn_Changes, &QPushButton::clicked, this, &TFBoot::Btn_ChangesClick);
    F_Changes = new TFChanges(context, this);

    // One button under two names: the page's OK click arrives in Btn_OKClick, which calls
    // Btn_UpdateClick.
    Btn_Update = Btn_OK;
    Btn_Cancel->setGeometry(16, Buttons_Top + 6, 110, 28);
    Btn_Update->setGeometry(132, Buttons_Top + 6, 228, 28);

    QWidget *order[] = {E_IP1,       E_IP2,      E_IP3,     E_IP4, CB_Update_Options, CB_Update_Option_Read_Back,
                        Btn_Changes, Btn_Cancel, Btn_Update};
    // Links neighbours pairwise, so nine widgets take eight calls; the condition k + 1 keeps
    // order[k + 1] inside the array.
    for (std::size_t k = 0; k + 1 < std::size(order); ++k)
        setTabOrder(order[k], order[k + 1]);

    // Comes last because it writes to the widgets created above, F_Changes included.
    Set_Lang();
}

TFBoot::~TFBoot() = default;

void TFBoot::Set_Lang()
{
    const UI_Texts &t = Texts();
    setWindowTitle(t[802]);
    P_Title->Set_Description(t[803]);
    L_IP_Address->setText(t[806]);
    L_IP_Address->adjustSize();
    E_IP_Address->Set_Hints({t[821], t[822], t[823], t[824]});
    L_Update_Options->setText(t[814]);
    L_Update_Options->adjustSize();
    // Refilling the list loses the selection and puts it back to the first entry, so a caller that
    // needs another choice must set it afterwards, as FormShow does.
    CB_Update_Options->clear();
    CB_Update_Options->addItems({t[815], t[816], t[817]});
    CB_Update_Options->setCurrentIndex(0);
    CB_Update_Options->setToolTip(t[832]);
    CB_Update_Option_Read_Back->setText(t[818]);
    CB_Update_Option_Read_Back->setToolTip(t[833]);
    CB_Update_Option_Read_Back->adjustSize();
    Btn_Cancel->setText(t[819]);
    Btn_Cancel->setToolTip(t[834]);
    Btn_Update->setText(t[820]);
    Btn_Update->setToolTip(t[835]);
    Btn_Changes->setText(t[965]);
    Btn_Changes->setToolTip(t[966]);
    F_Changes->Set_Lang();
}

void TFBoot::Btn_ChangesClick()
{
    // The method is public and can be called without a click, so the event filter alone does not
    // cover it.
    if (busy_)
        return;
    const QString address = IP_Address_Text();
    Sent_Changes changes;
    // Without a finder, Result keeps its default None_Sent and Lines stays empty; only the
    // description is filled, with the address put into its text.
    if (finder_)
        changes = finder_(Context().Configuration.Project_Folder, address);
    else
        changes.Description = Texts()[968].arg(address);
    F_Changes->Show_Changes(changes);
    // A runner given earlier wins; otherwise one is created at first use and kept for later
    // clicks. A given runner is held by plain pointer and must live as long as it may be used
    // here.
    if (runner_ == nullptr) {
        own_runner_ = std::make_unique<Window_Runner>();
        runner_ = own_runner_.get();
    }
    runner_->Run_Modal(*F_Changes);
}

void TFBoot::FormShow()
{
    // Must precede the lines below, since it resets the option list.
    Set_Lang();
    // A last address that is empty or no address leaves the fields as they are.
    E_IP_Address->Set_Address(Context().Options.Last_IP_Address);
    const int option = Context().Update.Update_Option_Index;
    // With the three entries of Set_Lang, 0 to 2 are accepted; a stored -1 or 3 leaves the first
    // entry selected.
    if (option >= 0 && option < CB_Update_Options->count())
        CB_Update_Options->setCurrentIndex(option);
    CB_Update_Option_Read_Back->setChecked(Context().Update.Update_Read_Back);
    E_IP1->setFocus();
}

QString TFBoot::IP_Address_Text() const
{
    return E_IP_Address->Text();
}

void TFBoot::Process_Events()
{
    // User input is deliberately not excluded: Qt would keep excluded events queued and deliver
    // them after the wait, whereas here they are delivered and dropped by eventFilter.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool TFBoot::Send_Ping()
{
    return sequence_.Send_Ping(IP_Address_Text());
}

void TFBoot::Btn_UpdateClick()
{
    // A second run must not start inside the first, whose event processing can call back into the
    // dialog.
    if (busy_ || Form_Type != 1)
        return;
    Update_Result result;
    {
        // The inner block ends the busy state before the result is shown; result is declared
        // outside it to survive.
        const Busy_Scope busy(*this);
        result = sequence_.Run(Update_Request{IP_Address_Text(), CB_Update_Options->currentIndex(),
                                              CB_Update_Option_Read_Back->isChecked()});
    }
    // Told after the wait has ended, so the box itself takes input.
    if (result.Done())
        return;
    if (result.Is_Warning())
        Boxes().Warning(result.Text);
    else
        Boxes().Error(result.Text);
}

void TFBoot::reject()
{
    // Closing is refused while sequence_.Run is still on the call stack and uses this dialog.
    if (!busy_)
        Modal_Page::reject();
}

bool TFBoot::eventFilter(QObject *watched, QEvent *event)
{
    // Installed on the application, the filter sees events for every object, not just this
    // dialog's, so busy_ has to be part of the test.
    if (busy_ && Is_User_Input(event->type())) {
        // A close box clicked meanwhile must not close anything later either.
        event->ignore();
        return true;
    }
    return Modal_Page::eventFilter(watched, event);
}
