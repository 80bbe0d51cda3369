/*
 * Presents a Rule_Table to Qt views and carries their edits back. Model rows count from 0 and rule
 * rows from 1, so each crossing shifts by one, while column numbers are the same on both sides.
 * Row operations run the shared button routines and announce the touched rows only on success;
 * edits from a view enter through setData, which obeys flags and also emits Cell_Edited.
 * Table_Changed, Table_Reset and Titles_Changed alter no data and only make views read again.
 */
#include "common/Rule_Table_Model.h"

#include <QBrush>
#include <QColor>

namespace {
// The number column looks like a fixed grey column.
const QColor Fixed_Colour(0xF0, 0xF0, 0xF0);
} // namespace

Rule_Table_Model::Rule_Table_Model(Rule_Table &table, QObject *parent) : QAbstractTableModel(parent), table_(table)
{
}

QModelIndex Rule_Table_Model::Cell_Index(int column, int row) const
{
    if (!table_.Valid_Cell(column, row))
        return {};
    return index(row - 1, column);
}

bool Rule_Table_Model::Delete_Row(int row, const Row_Editing &editing, const UI_Texts &texts, Message_Boxes &boxes)
{
    if (!Delete_Row_Button(table_, row, editing, texts, boxes))
        return false;
    // The shift touches every row from here to the last, but the number of rows stays the same, so
    // dataChanged is enough and no row removal is signalled.
    Rows_Changed(row, table_.Rule_Rows());
    return true;
}

bool Rule_Table_Model::Insert_Row(int row, const Row_Editing &editing)
{
    if (!Insert_Row_Button(table_, row, editing))
        return false;
    Rows_Changed(row, table_.Rule_Rows());
    return true;
}

bool Rule_Table_Model::Copy_Row(int row, const Row_Editing &editing, Row_Clipboard &clipboard) const
{
    return Copy_Row_Button(table_, row, editing, clipboard);
}

bool Rule_Table_Model::Paste_Row(int row, const Row_Editing &editing, Copied_In_Table copied,
                                 const Row_Clipboard &clipboard, const UI_Texts &texts, Message_Boxes &boxes)
{
    if (!Paste_Row_Button(table_, row, editing, copied, clipboard, texts, boxes))
        return false;
    Rows_Changed(row, row);
    return true;
}

void Rule_Table_Model::Set_Cell(int column, int row, const QString &text)
{
    // Also keeps out row 0, which the table's own Set_Cell would take as a column title. Unlike
    // setData, this ignores the read-only flag and emits no Cell_Edited.
    if (!table_.Valid_Cell(column, row))
        return;
    table_.Set_Cell(column, row, text);
    const QModelIndex cell = Cell_Index(column, row);
    emit dataChanged(cell, cell);
}

void Rule_Table_Model::Set_Checked(int column, int row, bool checked)
{
    if (!table_.Valid_Cell(column, row))
        return;
    table_.Set_Checked(column, row, checked);
    const QModelIndex cell = Cell_Index(column, row);
    emit dataChanged(cell, cell);
}

void Rule_Table_Model::Edit_Rows(int first_row, int last_row, const std::function<void(Rule_Table &)> &edit)
{
    // The caller must name a range that covers every row the edit touches, as other rows are not
    // announced. An edit that changes the table's size belongs in Reload.
    edit(table_);
    Rows_Changed(first_row, last_row);
}

void Rule_Table_Model::Reload(const std::function<void(Rule_Table &)> &fill)
{
    // The reset encloses the fill, so the table may change its size in it; views drop their
    // indexes and selection.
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
    // Callers may pass a range that is too wide: 0 to 9 on a table of 5 rows becomes 1 to 5, model
    // rows 0 to 4. An empty table gives 1 to 0 and emits nothing.
    first_row = std::max(first_row, 1);
    last_row = std::min(last_row, table_.Rule_Rows());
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
    // A valid parent means a cell, and cells of a flat table have no children.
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
    // The number column is drawn as text even if its cells carry boxes.
    const bool check_box = !Is_Fixed(column) && table_.Shows_Check_Box(column, row);
    switch (role) {
    case Qt::DisplayRole:
        // A check-box cell shows its box only; its "Y"/"N" stays in the edit role.
        return check_box ? QVariant() : QVariant(table_.Cell_At(column, row).Text);
    case Qt::EditRole:
        return table_.Cell_At(column, row).Text;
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
        if (colour == No_Colour)
            return {};
        // The mask keeps the 24 colour bits: 0xFF8000 becomes red 255, green 128, blue 0.
        return QBrush(QColor(QRgb(static_cast<unsigned>(colour) & 0xFFFFFFu)));
    }
    default:
        return {};
    }
}

bool Rule_Table_Model::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Turns away the number column and read-only cells. Since flags grants either editing or
    // checking, never both, the role tests below also stop typed text from reaching a box cell.
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const int column = index.column();
    const int row = index.row() + 1;
    if (role == Qt::CheckStateRole) {
        if (!(flags(index) & Qt::ItemIsUserCheckable))
            return false;
        // Any state other than Qt::Checked, a partial one included, is stored as "N".
        table_.Set_Checked(column, row, value.toInt() == Qt::Checked);
    } else if (role == Qt::EditRole) {
        if (!(flags(index) & Qt::ItemIsEditable))
            return false;
        table_.Set_Cell(column, row, value.toString());
    } else {
        return false;
    }
    // Sent after the write, so that receivers read the new value.
    emit dataChanged(index, index);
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
    // Tested before the check box, so a read-only box cannot be toggled. The cell stays selectable
    // and can still be the current one.
    if (Is_Fixed(column) || table_.Read_Only(column, row))
        return result;
    if (table_.Shows_Check_Box(column, row))
        return result | Qt::ItemIsUserCheckable;
    return result | Qt::ItemIsEditable;
}

QVariant Rule_Table_Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // Counted from the position, not read from column 0: section 0 shows 1 even if Number_Rows
        // never ran.
        if (role == Qt::DisplayRole && section >= 0 && section < table_.Rule_Rows())
            return section + 1;
        return QAbstractTableModel::headerData(section, orientation, role);
    }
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
