#pragma once

#include "common/Row_Routines.h"
#include "common/Rule_Table.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

class Message_Boxes;
class QUndoStack;
class UI_Texts;

// Shows a Rule_Table in a view: model row i is table row i + 1, model column c is table column c.
// The horizontal header is the title row, with the column hints as its tool tips. The table
// stays the dialog's, but is edited through the model: the row operations, the cell writes and
// Reload tell every view what they changed, so nobody has to afterwards.
//
// With an undo stack every edit through the model is one step on it (Reload is none: it starts
// a new history, and the dialog clears the stack). Edits that belong to one action (a list choice
// and the cells it fills in) go in one step between Begin_Step and End_Step.
class Rule_Table_Model final : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit Rule_Table_Model(Rule_Table &table, QObject *parent = nullptr);

    // The dialog's undo history; null keeps no history.
    // The steps are named from the texts.
    void Set_Undo_Stack(QUndoStack *stack, const UI_Texts *texts)
    {
        undo_ = stack;
        texts_ = texts;
    }
    QUndoStack *Undo_Stack() const { return undo_; }
    // Every edit until the matching End_Step joins one step with this name (nested calls join the
    // outer one).
    void Begin_Step(const QString &name);
    void End_Step();
    // A column shown in another form than the table holds (register numbers for addresses): the
    // text shown and edited, the text stored for one typed, and the cell's hint. Checks, files and
    // blocks keep the table's own texts. An empty form shows the texts as they are.
    struct Column_Form
    {
        std::function<QString(int row, const QString &stored)> Shown;
        std::function<QString(int row, const QString &typed)> Stored;
        std::function<QString(int row, const QString &stored)> Hint;
    };
    void Set_Column_Form(int column, Column_Form form);

    // The name of a step: the UI text, empty without texts.
    QString Step_Name(int text) const;

    Rule_Table &Table() { return table_; }
    const Rule_Table &Table() const { return table_; }

    // The model index of a table cell (row 1..R), invalid outside the table.
    QModelIndex Cell_Index(int column, int row) const;
    static int Table_Row(const QModelIndex &index) { return index.isValid() ? index.row() + 1 : 0; }

    // The row buttons' operations (Row_Routines), on table rows 1..R; a row outside them changes
    // nothing and gives false. Delete asks the table's delete question, Paste its checks.
    bool Delete_Row(int row, const Row_Editing &editing, const UI_Texts &texts, Message_Boxes &boxes);
    bool Insert_Row(int row, const Row_Editing &editing);
    // True when copied; the caller sets the table's copied flag.
    bool Copy_Row(int row, const Row_Editing &editing, Row_Clipboard &clipboard) const;
    bool Paste_Row(int row, const Row_Editing &editing, Copied_In_Table copied, const Row_Clipboard &clipboard,
                   const UI_Texts &texts, Message_Boxes &boxes);

    // Cell writes from code (a dialog filling the rest of a row after a list choice). They do not
    // emit Cell_Edited, which stays for the user's own edits.
    void Set_Cell(int column, int row, const QString &text);
    void Set_Checked(int column, int row, bool checked);
    // Any change confined to the rows first..last (texts, flags, colours, check boxes): one step
    // holding the cells that changed; an edit that changed nothing makes no step, unless it is one
    // the user asked for as a whole (an import). False when nothing changed.
    enum class Empty_Step { Dropped, Kept };
    bool Edit_Rows(int first_row, int last_row, const std::function<void(Rule_Table &)> &edit,
                   const QString &step = QString(), Empty_Step empty = Empty_Step::Dropped);
    // Refills or resizes the whole table (preparing it, loading a file): the views reset once.
    void Reload(const std::function<void(Rule_Table &)> &fill);

    // For code that changed the table directly: cells of rows first..last, all cells, size and
    // columns, titles. The operations above make them unnecessary.
    void Table_Changed();
    void Rows_Changed(int first_row, int last_row);
    void Table_Reset();
    void Titles_Changed();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // A cell changed through the view (typing, a list choice, a check-box click).
    void Cell_Edited(int column, int row);

public:
    // One cell as it was and as it became.
    struct Cell_Change
    {
        int Column;
        int Row;
        Rule_Cell Before;
        Rule_Cell After;
    };
    // Puts the cells' Before (undo) or After (redo) back and tells the views.
    void Put_Changes(const std::vector<Cell_Change> &changes, bool after);
    // What Delete_Row and Insert_Row do on their rows, again (redo) or backwards (undo).
    enum class Shift { Delete, Insert };
    void Redo_Shift(Shift shift, int row, const Row_Editing &editing);
    void Undo_Shift(Shift shift, int row, const std::vector<Cell_Change> &rest);

private:
    bool Is_Fixed(int column) const { return column == 0 && table_.Has_Fixed_Column(); }
    std::vector<Rule_Cell> Rows_Snapshot(int first_row, int last_row) const;
    // The cells of rows first..last that differ from the snapshot taken of them.
    std::vector<Cell_Change> Changes_Since(const std::vector<Rule_Cell> &before, int first_row, int last_row) const;
    void Record(std::vector<Cell_Change> changes, const QString &step, Empty_Step empty = Empty_Step::Dropped);
    bool Shift_Row(Shift shift, int row, const Row_Editing &editing, const QString &step);
    // Moves whole data cells one row down (from row on) or up (into row), the inverse of a shift.
    void Move_Rows(Shift shift, int row);

    Rule_Table &table_;
    QUndoStack *undo_ = nullptr;
    int step_depth_ = 0;
    QString step_name_;
    const UI_Texts *texts_ = nullptr;
    int form_column_ = -1;
    Column_Form form_;
    std::vector<Cell_Change> step_changes_;
};
