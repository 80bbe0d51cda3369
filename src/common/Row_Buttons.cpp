/*
 * Carries button clicks to the rule table in use. Each click asks Active for the target, then
 * hands the view's current row and the target's editing state to that view's model, which does the
 * work. Copying and pasting share the clipboard and the target's copied flag: a successful copy
 * sets the flag, and a later paste passes it on to the model.
 */
#include "common/Row_Buttons.h"

#include "common/Rule_Table_Model.h"
#include "common/Rule_Table_View.h"
#include "language/UI_Texts.h"

#include <QPushButton>

Row_Buttons::Row_Buttons(Row_Clipboard &clipboard, const UI_Texts &texts, Message_Boxes &boxes, QObject *parent)
    : QObject(parent), clipboard_(clipboard), texts_(texts), boxes_(boxes)
{
}

// The returned index is the number active_ has to give to select this target, and the one
// Row_Copied reports.
int Row_Buttons::Add_Target(const Target &target)
{
    targets_.push_back(target);
    return static_cast<int>(targets_.size()) - 1;
}

void Row_Buttons::Connect(QPushButton *delete_row, QPushButton *insert_row, QPushButton *copy_row,
                          QPushButton *paste_row)
{
    // A null button is skipped, so a page may leave out those it does not have.
    if (delete_row)
        connect(delete_row, &QPushButton::clicked, this, &Row_Buttons::Delete_Row);
    if (insert_row)
        connect(insert_row, &QPushButton::clicked, this, &Row_Buttons::Insert_Row);
    if (copy_row)
        connect(copy_row, &QPushButton::clicked, this, &Row_Buttons::Copy_Row);
    if (paste_row)
        connect(paste_row, &QPushButton::clicked, this, &Row_Buttons::Paste_Row);
}

// Without an active_ function the first target is used. The pointer goes into targets_, so it must
// not be kept across Add_Target, which may move the elements.
Row_Buttons::Target *Row_Buttons::Active()
{
    const int index = active_ ? active_() : 0;
    if (index < 0 || index >= static_cast<int>(targets_.size()))
        return nullptr;
    Target &target = targets_[static_cast<std::size_t>(index)];
    if (!target.view || !target.view->Table_Model())
        return nullptr;
    return &target;
}

void Row_Buttons::Delete_Row()
{
    if (Target *target = Active())
        target->view->Table_Model()->Delete_Row(target->view->Current_Row(), target->editing, texts_, boxes_);
}

void Row_Buttons::Insert_Row()
{
    Target *target = Active();
    if (!target)
        return;
    Rule_Table_Model *model = target->view->Table_Model();
    const int row = target->view->Current_Row();
    // The question comes only for a row that can take an insert; any other row goes to the model
    // unasked.
    if (Valid_Row_For_Insert(model->Table(), row) && !Confirm_Insert_Row(model->Table(), texts_, boxes_))
        return;
    model->Insert_Row(row, target->editing);
}

void Row_Buttons::Copy_Row()
{
    Target *target = Active();
    // A copy the model refuses leaves the flag unset and sends no signal.
    if (!target || !target->view->Table_Model()->Copy_Row(target->view->Current_Row(), target->editing, clipboard_))
        return;
    if (target->copied)
        *target->copied = true;
    // The distance from the start of targets_ gives the index back: the third target reports 2.
    emit Row_Copied(static_cast<int>(target - targets_.data()));
}

void Row_Buttons::Paste_Row()
{
    Target *target = Active();
    if (!target)
        return;
    // A target without a flag counts as not copied.
    const Copied_In_Table copied = target->copied && *target->copied ? Copied_In_Table::Yes : Copied_In_Table::No;
    target->view->Table_Model()->Paste_Row(target->view->Current_Row(), target->editing, copied, clipboard_, texts_,
                                           boxes_);
}
