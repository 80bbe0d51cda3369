/*
 * Runs a read test on a worker thread and shows one line per rule, filled in as the results
 * arrive. The worker never touches the widgets or results_ itself: it posts each result, and at
 * last Finish, to the window's thread. Each run has its own number, so calls still queued from an
 * earlier run are ignored. The worker uses both the window and test_, so End_Test must stop and
 * join it before either is replaced or destroyed.
 */
#include "pages/modbus_tcp_master/UModbus_Read_Test.h"

#include "common/Title_Panel.h"
#include "modbus/Modbus_Result_Text.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr int Client_Width = 1180;
constexpr int Client_Height = 440;

using namespace Modbus_Slaves;

// A stopped rule counts as failed here and is shown in red, although Update_Count does not count
// it as tested.
bool Failed(Outcome_Kind kind)
{
    return kind != Outcome_Kind::Answered && kind != Outcome_Kind::Waiting;
}

} // namespace

TFModbus_Read_Test::TFModbus_Read_Test(const Page_Context &context, QWidget *parent)
    : Modal_Page(context, Client_Width, Client_Height, parent)
{
    L_Write_Note = new QLabel(this);
    L_Write_Note->setGeometry(8, Title_Panel::Height + 4, Client_Width - 16, 20);

    LV_Results = new QTreeWidget(this);
    // The list ends at 392 whatever the title's height, which leaves a gap of 10 above the buttons
    // at 402.
    LV_Results->setGeometry(8, Title_Panel::Height + 28, Client_Width - 16, Client_Height - Title_Panel::Height - 76);
    LV_Results->setColumnCount(Column_Count);
    LV_Results->setRootIsDecorated(false);
    LV_Results->setUniformRowHeights(true);
    LV_Results->setAlternatingRowColors(true);
    LV_Results->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LV_Results->setColumnWidth(C_Rule, 130);
    LV_Results->setColumnWidth(C_Request, 320);
    LV_Results->setColumnWidth(C_Outcome, 270);
    LV_Results->setColumnWidth(C_Values, 220);
    LV_Results->header()->setStretchLastSection(true);

    L_Count = new QLabel(this);
    L_Count->setGeometry(8, Client_Height - 38, 520, 28);

    Btn_Stop = new QPushButton(this);
    Btn_Stop->setGeometry(Client_Width - 196, Client_Height - 38, 90, 28);
    Btn_Stop->setAutoDefault(false);
    Btn_Stop->setEnabled(false);
    connect(Btn_Stop, &QPushButton::clicked, this, &TFModbus_Read_Test::Btn_StopClick);
    // One way out: Close (and Escape or the close box, which end a running test first).
    Btn_OK->setGeometry(Client_Width - 98, Client_Height - 38, 90, 28);
    Btn_Cancel->hide();

    Set_Lang();
}

// Destroying a std::thread that is still joinable ends the program, and the worker holds a pointer
// to this window.
TFModbus_Read_Test::~TFModbus_Read_Test()
{
    End_Test();
}

void TFModbus_Read_Test::Set_Lang()
{
    const UI_Texts &t = Texts();
    setWindowTitle(t[971]);
    P_Title->Set_Description(t[972]);
    L_Write_Note->setText(t[973]);
    Btn_Stop->setText(t[974]);
    Btn_OK->setText(t[975]);
    LV_Results->setHeaderLabels({t[976], t[977], t[978], t[979], t[980]});
}

void TFModbus_Read_Test::Start(const std::vector<Rule_Request> &rules, const Test_Timeouts &timeouts)
{
    // Must come before test_ and worker_ are assigned below: the old worker may still be using the
    // old test, and assigning to a joinable thread ends the program.
    End_Test();
    // results_ and the lines of the list share one index, the rule's position in rules.
    results_.assign(rules.size(), {});
    LV_Results->clear();
    for (std::size_t i = 0; i < rules.size(); ++i) {
        results_[i].Request = rules[i];
        auto *item = new QTreeWidgetItem(LV_Results);
        item->setText(C_Rule, Rule_Text(rules[i]));
        item->setText(C_Request, Request_Text(rules[i]));
        // A rule that cannot be sent gets no function name as its tooltip.
        if (rules[i].Not_Sendable.isEmpty())
            item->setToolTip(C_Request, Function_Name(rules[i].Function_Code));
        item->setText(C_Outcome, QStringLiteral("…"));
    }
    test_ = std::make_unique<Read_Test>();
    const int run = ++run_;
    running_ = true;
    stopped_ = false;
    Btn_Stop->setEnabled(true);
    Update_Count();
    // The results come back through the event loop, to this window's thread; once the window is
    // gone nothing more is delivered, and what an earlier run left on the way is dropped.
    worker_ = std::thread([this, rules, timeouts, run, test = test_.get()] {
        // Called during the run, outside the window's thread, so it only posts. The index and
        // result are captured by value because the queued call runs later.
        test->Run(rules, timeouts, [this, run](std::size_t index, const Rule_Result &result) {
            QMetaObject::invokeMethod(
                this,
                [this, run, index, result] {
                    // Compared on the window's thread, where Start also changes run_, so no lock
                    // is needed.
                    if (run == run_)
                        Show_Result(index, result);
                },
                Qt::QueuedConnection);
        });
        // Posted after Run has returned, so it queues behind the results posted during the run.
        QMetaObject::invokeMethod(
            this,
            [this, run] {
                if (run == run_)
                    Finish();
            },
            Qt::QueuedConnection);
    });
}

void TFModbus_Read_Test::Show_Result(std::size_t index, const Rule_Result &result)
{
    if (index >= results_.size())
        return;
    results_[index] = result;
    // Finds the line by position, which holds only as long as the list is not sorted.
    QTreeWidgetItem *item = LV_Results->topLevelItem(int(index));
    const QString outcome = Outcome_Text(result.Outcome, Texts());
    const QString values = Values_Text(result.Request, result.Outcome.Values);
    const QString bytes = Bytes_Text(result.Request, result.Bytes);
    item->setText(C_Outcome, outcome);
    item->setToolTip(C_Outcome, outcome);
    item->setText(C_Values, values);
    item->setToolTip(C_Values, values);
    item->setText(C_Bytes, bytes);
    item->setToolTip(C_Bytes, bytes);
    if (Failed(result.Outcome.Kind))
        item->setForeground(C_Outcome, QColor(0xB0, 0x00, 0x00));
    Update_Count();
}

void TFModbus_Read_Test::Finish()
{
    // The worker posts this call as its last step, so the join is short. After End_Test the thread
    // is already joined and a Finish still in the queue skips this.
    if (worker_.joinable())
        worker_.join();
    running_ = false;
    Btn_Stop->setEnabled(false);
    Update_Count();
    emit Test_Finished();
}

// With five rules, of which three answered, one failed and one was stopped, this shows 4 tested of
// 5 and 3 answered.
void TFModbus_Read_Test::Update_Count()
{
    int tested = 0;
    int answered = 0;
    for (const Rule_Result &r : results_) {
        tested += r.Outcome.Kind != Outcome_Kind::Waiting && r.Outcome.Kind != Outcome_Kind::Stopped ? 1 : 0;
        answered += r.Outcome.Kind == Outcome_Kind::Answered ? 1 : 0;
    }
    QString text = Count_Text(Texts(), tested, int(results_.size()), answered);
    if (stopped_)
        text += QStringLiteral(" · ") + Texts()[989];
    L_Count->setText(text);
}

// Only asks the test to stop and does not wait, so the window keeps responding. running_ stays
// true until the queued Finish arrives.
void TFModbus_Read_Test::Btn_StopClick()
{
    if (!running_ || !test_)
        return;
    stopped_ = true;
    test_->Stop();
    Btn_Stop->setEnabled(false);
    Update_Count();
}

// Stop comes before join, or the window would wait for the whole test. It blocks until the worker
// ends, and may be called again or before any test was started.
void TFModbus_Read_Test::End_Test()
{
    if (test_)
        test_->Stop();
    if (worker_.joinable())
        worker_.join();
    running_ = false;
}

bool TFModbus_Read_Test::Confirm_Cancel()
{
    End_Test();
    return true;
}

void TFModbus_Read_Test::Btn_OKClick()
{
    End_Test();
    accept();
}
