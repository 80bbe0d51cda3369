/*
 * Passes what the user types and ticks above a rule table to the view's filter, and shows the
 * filter's criteria back in the same fields. Signals run both ways: the fields call the filter's
 * setters, and Criteria_Changed calls Show_Criteria, which writes the fields with their signals
 * blocked so that the two do not call each other in circles.
 */
#include "common/Table_Filter_Bar.h"

#include "common/Rule_Table_View.h"
#include "language/UI_Texts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QSignalBlocker>

Table_Filter_Bar::Table_Filter_Bar(Rule_Table_View *view, const UI_Texts &texts, QWidget *parent)
    : QWidget(parent), view_(view), texts_(texts)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    label_ = new QLabel(this);
    E_Find = new QLineEdit(this);
    E_Find->setClearButtonEnabled(true);
    E_Find->setFixedWidth(220);
    label_->setBuddy(E_Find);
    CB_Enabled_Only = new QCheckBox(this);
    CB_Problems_Only = new QCheckBox(this);
    CB_Problems_Only->hide();
    layout->addWidget(label_);
    layout->addWidget(E_Find);
    layout->addSpacing(12);
    layout->addWidget(CB_Enabled_Only);
    layout->addWidget(CB_Problems_Only);
    layout->addStretch(1);

    Rule_Table_Filter *filter = view_->Filter();
    connect(E_Find, &QLineEdit::textChanged, filter, &Rule_Table_Filter::Set_Text);
    connect(CB_Enabled_Only, &QCheckBox::toggled, filter, &Rule_Table_Filter::Set_Enabled_Only);
    // problem_rows_ is read when the box is toggled, not when the connection is made, so a
    // function set after construction is the one passed on. One replaced while the box is on is
    // handed over at the next toggle.
    connect(CB_Problems_Only, &QCheckBox::toggled, this,
            [this, filter](bool on) { filter->Set_Problems_Only(on, problem_rows_); });
    // A filter cleared from elsewhere (a cell to open that it hides) shows so here.
    connect(filter, &Rule_Table_Filter::Criteria_Changed, this, &Table_Filter_Bar::Show_Criteria);
    // Only the bar on the screen answers: a hidden tab's shortcut is not active.
    auto *find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        E_Find->setFocus(Qt::ShortcutFocusReason);
        E_Find->selectAll();
    });
    // Focus given to the bar as a whole lands in the find field.
    setFocusProxy(E_Find);
    // Above the table, before it for the keyboard too.
    setTabOrder(E_Find, CB_Enabled_Only);
    setTabOrder(CB_Enabled_Only, CB_Problems_Only);
    setTabOrder(CB_Problems_Only, view_);
    Set_Lang();
}

void Table_Filter_Bar::Set_Problem_Rows(Rule_Table_Filter::Problem_Rows rows)
{
    problem_rows_ = std::move(rows);
    CB_Problems_Only->setVisible(bool(problem_rows_));
}

void Table_Filter_Bar::Set_Enabled_Choice(bool shown)
{
    CB_Enabled_Only->setVisible(shown);
}

void Table_Filter_Bar::Set_Lang()
{
    label_->setText(texts_.Text(1594));
    CB_Enabled_Only->setText(texts_.Text(1595));
    CB_Problems_Only->setText(texts_.Text(1596));
}

void Table_Filter_Bar::Show_Criteria()
{
    const Rule_Table_Filter *filter = view_->Filter();
    const QSignalBlocker find(E_Find);
    const QSignalBlocker enabled(CB_Enabled_Only);
    const QSignalBlocker problems(CB_Problems_Only);
    // setText moves the cursor to the end, so equal text is left alone: the call may come from the
    // user's own typing, with the cursor in mid-word.
    if (E_Find->text() != filter->Text())
        E_Find->setText(filter->Text());
    CB_Enabled_Only->setChecked(filter->Enabled_Only());
    CB_Problems_Only->setChecked(filter->Problems_Only());
}
