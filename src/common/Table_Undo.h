#pragma once

#include <QObject>

class QDialog;
class QPushButton;
class QUndoStack;
class Rule_Table_Model;
class UI_Texts;

// The undo history of a dialog with tables: one stack for all its tables, "Undo" and "Redo"
// buttons whose hints name the step, and Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y. The history begins when
// the dialog loads its files and ends when it closes.
class Table_Undo final : public QObject
{
    Q_OBJECT

public:
    Table_Undo(QDialog *dialog, const UI_Texts &texts);
    // The stack clears itself as it goes, which would tell a dialog that is half gone.
    ~Table_Undo() override;

    // The model's edits become steps of this history.
    void Add_Model(Rule_Table_Model *model);
    void Set_Lang();
    // A new history (the dialog loaded its files, or closed).
    void Clear();
    // Some step is done that is not undone.
    bool Edited() const;

    QUndoStack *Stack;
    QPushButton *Btn_Undo;
    QPushButton *Btn_Redo;

private:
    void Set_Hints();

    const UI_Texts &texts_;
};
