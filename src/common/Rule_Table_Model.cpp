/*
 * Presents a rule table to Qt views and turns its edits into undo steps. A recorded edit compares
 * the cells before and after, tells the views, and hands the differences to Record, which pushes a
 * step or adds them to the larger step that is open. Row deletes and inserts outside such a step
 * get a smaller step of their own. Undo and redo come back through Put_Changes, Undo_Shift and
 * Redo_Shift, which write the table directly and record nothing. Model rows count from 0 and table
 * rows from 1, while column numbers are the same in both.
 */
#include "common/Rule_Table_Model.h"

#include "language/UI_Texts.h"
#include "platform/Message_Boxes.h"

#include <QBrush>
#include <QColor>
#include <QUndoStack>

#include <algorithm>

namespace {
// The number column looks like a fixed grey column.
const QColor Fixed_Colour(0xF0, 0xF0, 0xF0);

// Cells as they were and became. The edit has been made when the step is pushed: the first redo
// does nothing.
class Cells_Step final : public QUndoCommand
{
public:
    // The step refers to the model and does not own it, so the model must still exist whenever the
    // undo stack runs the step.
    Cells_Step(Rule_Table_Model &model, std::vector<Rule_Table_Model::Cell_Change> changes, const QString &name)
        : QUndoCommand(name), model_(model), changes_(std::move(changes))
    {
    }
    void undo() override { model_.Put_Changes(changes_, false); }
    void redo() override
    {
        // QUndoStack::push calls redo at once, when the table already holds the new cells. The
        // flag swallows that one call; a redo after an undo does the work.
        if (!done_)
            model_.Put_Changes(changes_, true);
        done_ = false;
    }

private:
    Rule_Table_Model &model_;
    std::vector<Rule_Table_Model::Cell_Change> changes_;
    bool done_ = true;
};

// A row deleted or inserted: redo runs the routine again, undo moves the rows back and puts back
// the few cells that moving back does not restore (the lost row, flags that stayed in place).
class Shift_Step final : public QUndoCommand
{
public:
    Shift_Step(Rule_Table_Model &model, Rule_Table_Model::Shift shift, int row, const Row_Editing &editing,
               std::vector<Rule_Table_Model::Cell_Change> rest, const QString &name)
        : QUndoCommand(name), model_(model), shift_(shift), row_(row), editing_(editing), rest_(std::move(rest))
    {
    }
    void undo() override { model_.Undo_Shift(shift_, row_, rest_); }
    void redo() override
    {
        // Running the routine again gives the same result only because undo has put the rows back
        // exactly as they were before the first run.
        if (!done_)
            model_.Redo_Shift(shift_, row_, editing_);
        done_ = false;
    }

private:
    Rule_Table_Model &model_;
    Rule_Table_Model::Shift shift_;
    int row_;
    Row_Editing editing_;
    std::vector<Rule_Table_Model::Cell_Change> rest_;
    bool done_ = true;
};

} // namespace

Rule_Table_Model::Rule_Table_Model(Rule_Table &table, QObject *parent) : QAbstractTableModel(parent), table_(table)
{
}

QModelIndex Rule_Table_Model::Cell_Index(int column, int row) const
{
    // Row 0, the titles, has no index in the model and gives an invalid one. Table cell (2, 5)
    // becomes model row 4, column 2.
    if (!table_.Valid_Cell(column, row))
        return {};
    return index(row - 1, column);
}

void Rule_Table_Model::Set_Column_Form(int column, Column_Form form)
{
    // A form without a Shown function switches the form off. data() relies on this and calls Shown
    // untested for the form column. The test has to come before the move on the next line, which
    // may empty the function.
    form_column_ = form.Shown ? column : -1;
    form_ = std::move(form);
    if (table_.Rule_Rows() > 0 && table_.Valid_Column(column)) {
        const QModelIndex top = index(0, column);
        emit dataChanged(top, index(table_.Rule_Rows() - 1, column));
    }
}

QString Rule_Table_Model::Step_Name(int text) const
{
    return texts_ ? texts_->Text(text) : QString();
}

void Rule_Table_Model::Begin_Step(const QString &name)
{
    // Steps may be nested: only the outermost call sets the name and starts with an empty list,
    // inner ones just raise the depth.
    if (step_depth_++ == 0) {
        step_name_ = name;
        step_changes_.clear();
    }
}

void Rule_Table_Model::End_Step()
{
    // An End_Step without a Begin_Step is ignored, and the depth cannot fall below 0 because it is
    // tested before it is lowered. After two begins, the first end brings the depth to 1 and
    // returns; the second records.
    if (step_depth_ == 0 || --step_depth_ > 0)
        return;
    std::vector<Cell_Change> changes = std::move(step_changes_);
    step_changes_.clear();
    // The depth is 0 by now, so Record pushes the collected changes instead of collecting them
    // once more.
    Record(std::move(changes), step_name_);
}

void Rule_Table_Model::Record(std::vector<Cell_Change> changes, const QString &step, Empty_Step empty)
{
    if ((changes.empty() && empty == Empty_Step::Dropped) || !undo_)
        return;
    // Inside an open step the name passed in is not used, as the outermost step has its own. The
    // changes are appended in the order they were made, which Put_Changes needs when a cell was
    // changed twice.
    if (step_depth_ > 0) {
        step_changes_.insert(step_changes_.end(), std::make_move_iterator(changes.begin()),
                             std::make_move_iterator(changes.end()));
        return;
    }
    // The undo stack takes ownership of the step.
    undo_->push(new Cells_Step(*this, std::move(changes), step));
}

std::vector<Rule_Cell> Rule_Table_Model::Rows_Snapshot(int first_row, int last_row) const
{
    std::vector<Rule_Cell> cells;
    if (first_row > last_row)
        return cells;
    // The cells lie row by row with column 0 included. Changes_Since and Shift_Row compute their
    // positions from this layout.
    cells.reserve(std::size_t(last_row - first_row + 1) * std::size_t(table_.Column_Count()));
    for (int row = first_row; row <= last_row; ++row)
        for (int column = 0; column < table_.Column_Count(); ++column)
            cells.push_back(table_.Cell_At(column, row));
    return cells;
}

std::vector<Rule_Table_Model::Cell_Change> Rule_Table_Model::Changes_Since(const std::vector<Rule_Cell> &before,
                                                                           int first_row, int last_row) const
{
    std::vector<Cell_Change> changes;
    // The position runs in step with the loops, so the row range and the number of columns must be
    // the same as when the snapshot was taken.
    std::size_t at = 0;
    for (int row = first_row; row <= last_row; ++row)
        for (int column = 0; column < table_.Column_Count(); ++column, ++at)
            if (!(before[at] == table_.Cell_At(column, row)))
                changes.push_back({column, row, before[at], table_.Cell_At(column, row)});
    return changes;
}

void Rule_Table_Model::Put_Changes(const std::vector<Cell_Change> &changes, bool after)
{
    if (changes.empty())
        return;
    // Both limits start at the opposite end and close in on the touched rows: changes in rows 3
    // and 7 of 20 end with 3 and 7, and only these rows and those between are announced.
    int first = table_.Rule_Rows();
    int last = 1;
    // Backwards on undo: a cell changed twice in one step gets its first state back.
    const auto put = [&](const Cell_Change &change) {
        if (!table_.Valid_Cell(change.Column, change.Row))
            return;
        // The whole cell is replaced, so flags and colour come back together with the text.
        table_.Cell_At(change.Column, change.Row) = after ? change.After : change.Before;
        first = std::min(first, change.Row);
        last = std::max(last, change.Row);
    };
    if (after)
        std::for_each(changes.begin(), changes.end(), put);
    else
        std::for_each(changes.rbegin(), changes.rend(), put);
    Rows_Changed(first, last);
}

void Rule_Table_Model::Move_Rows(Shift shift, int row)
{
    const int last = table_.Rule_Rows();
    // Undoing a delete moves rows down, starting from the end so that none is overwritten before
    // it is copied. For row 3 of 5, 4 goes to 5 and 3 to 4; row 3 itself keeps its content until
    // Undo_Shift writes the deleted cells. Undoing an insert is the mirror image, with the last
    // row left to be filled in.
    if (shift == Shift::Delete) {
        for (int i = last; i > row; --i)
            for (int column = First_Data_Column; column < table_.Column_Count(); ++column)
                table_.Cell_At(column, i) = table_.Cell_At(column, i - 1);
    } else {
        for (int i = row; i < last; ++i)
            for (int column = First_Data_Column; column < table_.Column_Count(); ++column)
                table_.Cell_At(column, i) = table_.Cell_At(column, i + 1);
    }
}

void Rule_Table_Model::Redo_Shift(Shift shift, int row, const Row_Editing &editing)
{
    // Shift_Row uses this method for the first run too, so doing and redoing a shift cannot
    // differ.
    const bool check = editing.Routines == Row_Routine_Set::Check_Box;
    if (shift == Shift::Delete) {
        if (check)
            Delete_Row_Shift_Check(table_, row, editing.New_Row());
        else
            Delete_Row_Shift(table_, row);
    } else {
        if (check)
            Insert_Row_Shift_Check(table_, row, editing.New_Row());
        else
            Insert_Row_Shift(table_, row, editing.New_Row());
    }
    Rows_Changed(row, table_.Rule_Rows());
}

void Rule_Table_Model::Undo_Shift(Shift shift, int row, const std::vector<Cell_Change> &rest)
{
    // The rows must move first: the remaining cells were worked out against the moved rows, and
    // moving afterwards would carry them to the wrong place.
    Move_Rows(shift, row);
    for (const Cell_Change &change : rest)
        table_.Cell_At(change.Column, change.Row) = change.Before;
    Rows_Changed(row, table_.Rule_Rows());
}

bool Rule_Table_Model::Shift_Row(Shift shift, int row, const Row_Editing &editing, const QString &step)
{
    const int last = table_.Rule_Rows();
    // A Shift_Step pushed while a larger step is open would reach the stack ahead of the cells
    // that step has already collected, and undo would then run in the wrong order.
    if (!undo_ || step_depth_ > 0) {
        // Without a history, or inside a larger step: the changed cells are the record.
        std::vector<Rule_Cell> before = undo_ ? Rows_Snapshot(row, last) : std::vector<Rule_Cell>();
        Redo_Shift(shift, row, editing);
        if (undo_)
            Record(Changes_Since(before, row, last), step);
        return true;
    }
    const std::vector<Rule_Cell> before = Rows_Snapshot(row, last);
    Redo_Shift(shift, row, editing);
    // What moving the rows back would give, against what they held: only the difference is kept,
    // so a step costs a row or so, not the table.
    const int columns = table_.Column_Count();
    std::vector<Cell_Change> rest;
    for (int i = row; i <= last; ++i) {
        // The source is the row from which Move_Rows would fill row i. After deleting row 3 of 5,
        // rows 4 and 5 are compared with rows 3 and 4, and row 3 with itself, so the deleted
        // content shows up as a difference.
        int source = i;
        if (shift == Shift::Delete && i > row)
            source = i - 1;
        else if (shift == Shift::Insert && i < last)
            source = i + 1;
        for (int column = First_Data_Column; column < columns; ++column) {
            // The snapshot starts at the shifted row. With row 3 and 8 columns, column 2 of row 4
            // is at (4 - 3) * 8 + 2 = 10.
            const Rule_Cell &was = before[std::size_t(i - row) * std::size_t(columns) + std::size_t(column)];
            // The After part stays an empty cell because it is not read: redo runs the routine
            // again instead of putting cells.
            if (!(table_.Cell_At(column, source) == was))
                rest.push_back({column, i, was, Rule_Cell{}});
        }
    }
    undo_->push(new Shift_Step(*this, shift, row, editing, std::move(rest), step));
    return true;
}

bool Rule_Table_Model::Delete_Row(int row, const Row_Editing &editing, const UI_Texts &texts, Message_Boxes &boxes)
{
    if (!table_.Valid_Cell(First_Data_Column, row))
        return false;
    // The question is asked here and not through Delete_Row_Button, which would change the table
    // without telling the views or recording a step.
    if (!boxes.Question(Row_Number_Text(texts.Text(editing.Delete_Question), row)))
        return false;
    return Shift_Row(Shift::Delete, row, editing, texts.Text(1104));
}

bool Rule_Table_Model::Insert_Row(int row, const Row_Editing &editing)
{
    if (!table_.Valid_Cell(First_Data_Column, row))
        return false;
    // Nothing is asked here, although the last row's content drops out of the table;
    // Confirm_Insert_Row is the question a caller can put first.
    return Shift_Row(Shift::Insert, row, editing, Step_Name(1105));
}

bool Rule_Table_Model::Copy_Row(int row, const Row_Editing &editing, Row_Clipboard &clipboard) const
{
    return Copy_Row_Button(table_, row, editing, clipboard);
}

bool Rule_Table_Model::Paste_Row(int row, const Row_Editing &editing, Copied_In_Table copied,
                                 const Row_Clipboard &clipboard, const UI_Texts &texts, Message_Boxes &boxes)
{
    // The row has to be tested before the snapshot, which reads the cells without a bounds check.
    if (!table_.Valid_Cell(First_Data_Column, row))
        return false;
    const std::vector<Rule_Cell> before = Rows_Snapshot(row, row);
    // A refused paste has written nothing, so neither a signal nor a step follows.
    if (!Paste_Row_Button(table_, row, editing, copied, clipboard, texts, boxes))
        return false;
    Rows_Changed(row, row);
    Record(Changes_Since(before, row, row), texts.Text(1577));
    return true;
}

void Rule_Table_Model::Set_Cell(int column, int row, const QString &text)
{
    if (!table_.Valid_Cell(column, row))
        return;
    // Unlike setData, this route does not consult flags(), does not pass the text through the
    // column form and does not emit Cell_Edited.
    Edit_Rows(
        row, row, [&](Rule_Table &table) { table.Set_Cell(column, row, text); }, Step_Name(1576));
}

void Rule_Table_Model::Set_Checked(int column, int row, bool checked)
{
    if (!table_.Valid_Cell(column, row))
        return;
    Edit_Rows(
        row, row, [&](Rule_Table &table) { table.Set_Checked(column, row, checked); }, Step_Name(1576));
}

bool Rule_Table_Model::Edit_Rows(int first_row, int last_row, const std::function<void(Rule_Table &)> &edit,
                                 const QString &step, Empty_Step empty)
{
    // The callback gets the whole table, but only the rows of this range are compared and
    // announced. It must therefore stay inside them and leave the table's size alone.
    first_row = std::max(first_row, 1);
    last_row = std::min(last_row, table_.Rule_Rows());
    const std::vector<Rule_Cell> before = undo_ ? Rows_Snapshot(first_row, last_row) : std::vector<Rule_Cell>();
    edit(table_);
    Rows_Changed(first_row, last_row);
    // Without an undo stack no snapshot was taken, so true then means that the edit ran, not that
    // a cell changed.
    if (!undo_)
        return true;
    std::vector<Cell_Change> changes = Changes_Since(before, first_row, last_row);
    const bool changed = !changes.empty();
    Record(std::move(changes), step, empty);
    return changed;
}

void Rule_Table_Model::Reload(const std::function<void(Rule_Table &)> &fill)
{
    // The filling may change the number of rows and columns, which dataChanged cannot express. It
    // is not recorded as an undo step.
    beginResetModel();
    fill(table_);
    endResetModel();
}

void Rule_Table_Model::Table_Changed()
{
    Rows_Changed(1, table_.Rule_Rows());
}

void Rule_Table_Model::Rows_Changed(int first_row, int last_row)
{
    first_row = std::max(first_row, 1);
    last_row = std::min(last_row, table_.Rule_Rows());
    // An empty range or a table without columns has no valid corner indexes to send. Otherwise
    // table rows 3 to 5 go out as model rows 2 to 4 over the full width.
    if (first_row > last_row || table_.Column_Count() == 0)
        return;
    emit dataChanged(index(first_row - 1, 0), index(last_row - 1, table_.Column_Count() - 1));
}

void Rule_Table_Model::Table_Reset()
{
    beginResetModel();
    endResetModel();
}

void Rule_Table_Model::Titles_Changed()
{
    if (table_.Column_Count() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, table_.Column_Count() - 1);
}

int Rule_Table_Model::rowCount(const QModelIndex &parent) const
{
    // The table is flat: Qt asks for the children of a cell through a valid parent, and there are
    // none.
    return parent.isValid() ? 0 : table_.Rule_Rows();
}

int Rule_Table_Model::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : table_.Column_Count();
}

QVariant Rule_Table_Model::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int column = index.column();
    const int row = index.row() + 1;
    if (!table_.Valid_Cell(column, row))
        return {};
    const bool check_box = !Is_Fixed(column) && table_.Shows_Check_Box(column, row);
    const bool formed = column == form_column_;
    switch (role) {
    case Qt::DisplayRole:
        // A check-box cell shows its box only; its "Y"/"N" stays in the edit role.
        if (check_box)
            return {};
        return formed ? form_.Shown(row, table_.Cell_At(column, row).Text) : table_.Cell_At(column, row).Text;
    case Qt::EditRole:
        // The editor starts with the shown form of the text as well; setData turns the typed text
        // back through Stored.
        return formed ? form_.Shown(row, table_.Cell_At(column, row).Text) : table_.Cell_At(column, row).Text;
    case Qt::ToolTipRole:
        if (formed && form_.Hint) {
            const QString hint = form_.Hint(row, table_.Cell_At(column, row).Text);
            return hint.isEmpty() ? QVariant() : QVariant(hint);
        }
        return {};
    case Qt::CheckStateRole:
        if (!check_box)
            return {};
        return table_.Is_Checked(column, row) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (Is_Fixed(column) || table_.Column(column).Centred)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        if (Is_Fixed(column))
            return QBrush(Fixed_Colour);
        const int colour = table_.Cell_Colour(column, row);
        // No_Colour must be caught before the mask below, which would turn -1 into 0xFFFFFF and
        // paint the cell white.
        if (colour == No_Colour)
            return {};
        return QBrush(QColor(QRgb(static_cast<unsigned>(colour) & 0xFFFFFFu)));
    }
    default:
        return {};
    }
}

bool Rule_Table_Model::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Fixed and read-only cells have neither flag and stop here. flags() gives a cell one of the
    // two at most, so a check-box cell takes only a check state and a text cell only a text.
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const int column = index.column();
    const int row = index.row() + 1;
    const Rule_Cell before = table_.Cell_At(column, row);
    if (role == Qt::CheckStateRole) {
        if (!(flags(index) & Qt::ItemIsUserCheckable))
            return false;
        table_.Set_Checked(column, row, value.toInt() == Qt::Checked);
    } else if (role == Qt::EditRole) {
        if (!(flags(index) & Qt::ItemIsEditable))
            return false;
        // Stored is optional: without it the typed text goes into the table unchanged.
        const bool formed = column == form_column_ && form_.Stored;
        table_.Set_Cell(column, row, formed ? form_.Stored(row, value.toString()) : value.toString());
    } else {
        return false;
    }
    emit dataChanged(index, index);
    // Confirming an editor without a change leaves no undo step, though the signals are still
    // sent.
    if (!(before == table_.Cell_At(column, row)))
        Record({{column, row, before, table_.Cell_At(column, row)}}, Step_Name(1576));
    // The signal comes after the recording, so that edits made by a directly connected slot land
    // above this one on the undo stack.
    emit Cell_Edited(column, row);
    return true;
}

Qt::ItemFlags Rule_Table_Model::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const int column = index.column();
    const int row = index.row() + 1;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // This test comes first, so a read-only check box can be selected but not toggled.
    if (Is_Fixed(column) || table_.Read_Only(column, row))
        return result;
    if (table_.Shows_Check_Box(column, row))
        return result | Qt::ItemIsUserCheckable;
    return result | Qt::ItemIsEditable;
}

QVariant Rule_Table_Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole && section >= 0 && section < table_.Rule_Rows())
            return section + 1;
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // The section has to be tested because Column() stops the program for an index outside the
    // table.
    if (!table_.Valid_Column(section))
        return {};
    const Rule_Column &column = table_.Column(section);
    switch (role) {
    case Qt::DisplayRole:
        return column.Title;
    case Qt::ToolTipRole:
        return column.Hint.isEmpty() ? QVariant() : QVariant(column.Hint);
    default:
        return QAbstractTableModel::headerData(section, orientation, role);
    }
}
