/*
 * Ties one QUndoStack to a dialog: the buttons and the shortcuts call its undo and redo, and its
 * signals enable the buttons and renew their hints. Models joined through Add_Model share the
 * stack, so steps from different tables are undone in one common order. Closing the dialog empties
 * it.
 */
#include "common/Table_Undo.h"

#include "common/Row_Routines.h"
#include "common/Rule_Table_Model.h"
#include "language/UI_Texts.h"

#include <QDialog>
#include <QPushButton>
#include <QShortcut>
#include <QUndoStack>

Table_Undo::Table_Undo(QDialog *dialog, const UI_Texts &texts) : QObject(dialog), texts_(texts)
{
    Stack = new QUndoStack(this);
    Btn_Undo = new QPushButton(dialog);
    Btn_Redo = new QPushButton(dialog);
    for (QPushButton *button : {Btn_Undo, Btn_Redo}) {
        // Without this, Enter in the dialog could press Undo or Redo, as push buttons in a dialog
        // are auto-default.
        button->setAutoDefault(false);
        // The stack starts empty and signals only changes, so the first state is set by hand.
        button->setEnabled(false);
    }
    connect(Btn_Undo, &QPushButton::clicked, Stack, &QUndoStack::undo);
    connect(Btn_Redo, &QPushButton::clicked, Stack, &QUndoStack::redo);
    connect(Stack, &QUndoStack::canUndoChanged, Btn_Undo, &QPushButton::setEnabled);
    connect(Stack, &QUndoStack::canRedoChanged, Btn_Redo, &QPushButton::setEnabled);
    connect(Stack, &QUndoStack::indexChanged, this, &Table_Undo::Set_Hints);
    // A line editor open in a cell takes these keys for its own text first.
    const auto add = [&](const QKeySequence &keys, void (QUndoStack::*act)()) {
        auto *shortcut = new QShortcut(keys, dialog);
        connect(shortcut, &QShortcut::activated, Stack, act);
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_Z), &QUndoStack::undo);
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &QUndoStack::redo);
    add(QKeySequence(Qt::CTRL | Qt::Key_Y), &QUndoStack::redo);
    connect(dialog, &QDialog::finished, this, &Table_Undo::Clear);
}

Table_Undo::~Table_Undo()
{
    // The stack is a child object, deleted in QObject's destructor after this body, so the block
    // is still in force when it clears.
    Stack->blockSignals(true);
}

void Table_Undo::Add_Model(Rule_Table_Model *model)
{
    model->Set_Undo_Stack(Stack, &texts_);
}

void Table_Undo::Set_Lang()
{
    Btn_Undo->setText(texts_.Text(1574));
    Btn_Redo->setText(texts_.Text(1575));
    // The hints contain the buttons' texts and would otherwise stay in the old language until the
    // next step.
    Set_Hints();
}

void Table_Undo::Set_Hints()
{
    // "Undo: Delete Row": the button's own text and the step's name.
    const auto hint = [this](int text, bool can, const QString &step) {
        return can && !step.isEmpty() ? texts_.Text(text) + QStringLiteral(": ") + step : QString();
    };
    Btn_Undo->setToolTip(hint(1574, Stack->canUndo(), Stack->undoText()));
    Btn_Redo->setToolTip(hint(1575, Stack->canRedo(), Stack->redoText()));
}

void Table_Undo::Clear()
{
    Stack->clear();
    Stack->setClean();
}

bool Table_Undo::Edited() const
{
    // Clean is the state Clear left: one edit makes this true, undoing that edit makes it false
    // again.
    return !Stack->isClean();
}
