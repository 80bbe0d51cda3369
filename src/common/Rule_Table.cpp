/*
 * Stores a rule grid as column definitions plus one flat vector of cells, and guards access to
 * both. Members here that take a cell address test it and fall back to an empty or neutral result,
 * while column definitions go through Check_Column. A check box has no state of its own: it is the
 * cell's Text, so text and box routines work on the same field. The free functions at the end find
 * where the content stops and whether data lies beyond it.
 */
#include "common/Rule_Table.h"

#include "platform/Text_Trim.h"

#include <algorithm>

Rule_Table::Rule_Table(int column_count, int rule_rows)
{
    Resize(column_count, rule_rows);
}

void Rule_Table::Resize(int column_count, int rule_rows)
{
    column_count = std::max(column_count, 0);
    rule_rows_ = std::max(rule_rows, 0);
    columns_.resize(static_cast<std::size_t>(column_count));
    // Index uses the column count as its row stride, so cells_ must be rebuilt whenever columns_
    // changes size. With 3 columns, cell (1, 2) sits at index 4. Row numbers are wiped as well, so
    // Number_Rows has to run again.
    cells_.assign(static_cast<std::size_t>(column_count) * static_cast<std::size_t>(rule_rows_), Rule_Cell{});
}

int Rule_Table::Visible_Column_Count() const
{
    int count = 0;
    for (const Rule_Column &column : columns_)
        count += column.Hidden ? 0 : 1;
    return count;
}

void Rule_Table::Check_Column(int column) const
{
    // qFatal, not Q_ASSERT: release builds with tests must stop on a wrong column too.
    if (!Valid_Column(column))
        qFatal("Rule_Table: column %d outside the table's %d columns", column, Column_Count());
}

const Rule_Column &Rule_Table::Column(int column) const
{
    Check_Column(column);
    return columns_[static_cast<std::size_t>(column)];
}

Rule_Column &Rule_Table::Column(int column)
{
    Check_Column(column);
    return columns_[static_cast<std::size_t>(column)];
}

QString Rule_Table::Cell(int column, int row) const
{
    // Titles live in columns_, not in cells_, and Valid_Cell rejects row 0, so this case has to
    // come first.
    if (row == 0)
        return Valid_Column(column) ? columns_[static_cast<std::size_t>(column)].Title : QString();
    return Valid_Cell(column, row) ? Cell_At(column, row).Text : QString();
}

void Rule_Table::Set_Cell(int column, int row, const QString &text)
{
    if (row == 0) {
        if (Valid_Column(column))
            columns_[static_cast<std::size_t>(column)].Title = text;
    } else if (Valid_Cell(column, row)) {
        Cell_At(column, row).Text = text;
    }
}

bool Rule_Table::Has_Check_Box(int column, int row) const
{
    return Valid_Cell(column, row) && Cell_At(column, row).Check_Box;
}

void Rule_Table::Set_Check_Box(int column, int row, bool check_box)
{
    if (Valid_Cell(column, row))
        Cell_At(column, row).Check_Box = check_box;
}

void Rule_Table::Set_Check_Box_Column(int column)
{
    Check_Column(column);
    for (int row = 1; row <= rule_rows_; ++row)
        Set_Check_Box(column, row, true);
}

bool Rule_Table::Is_Checked(int column, int row) const
{
    // The comparison is exact after trimming: a "y" reads as unchecked.
    return Valid_Cell(column, row) && Trim_Blanks(Cell_At(column, row).Text) == QLatin1String("Y");
}

void Rule_Table::Set_Checked(int column, int row, bool checked)
{
    // Writes the state even where the cell carries no box, and does not give it one.
    if (Valid_Cell(column, row))
        Cell_At(column, row).Text = checked ? QStringLiteral("Y") : QStringLiteral("N");
}

bool Rule_Table::Shows_Check_Box(int column, int row) const
{
    return Valid_Cell(column, row) && (Cell_At(column, row).Check_Box ||
                                       columns_[static_cast<std::size_t>(column)].Editor == Cell_Editor::Check_Box);
}

bool Rule_Table::Read_Only(int column, int row) const
{
    return Valid_Cell(column, row) && Cell_At(column, row).Read_Only;
}

void Rule_Table::Set_Read_Only(int column, int row, bool read_only)
{
    if (Valid_Cell(column, row))
        Cell_At(column, row).Read_Only = read_only;
}

void Rule_Table::Set_Column_Read_Only(int column, bool read_only)
{
    Check_Column(column);
    for (int row = 1; row <= rule_rows_; ++row)
        Set_Read_Only(column, row, read_only);
}

int Rule_Table::Cell_Colour(int column, int row) const
{
    if (!Valid_Cell(column, row))
        return No_Colour;
    // Only -1 means unset, so black (0) in a cell still overrides the column's colour.
    if (Cell_At(column, row).Colour != No_Colour)
        return Cell_At(column, row).Colour;
    return columns_[static_cast<std::size_t>(column)].Colour;
}

void Rule_Table::Set_Cell_Colour(int column, int row, int colour)
{
    if (Valid_Cell(column, row))
        Cell_At(column, row).Colour = colour;
}

Editor_Choice Rule_Table::Default_Editor(int column) const
{
    const Rule_Column &definition = Column(column);
    return {definition.Editor, definition.Entries};
}

void Rule_Table::Number_Rows()
{
    // Without columns there are no cells, and the unchecked Cell_At would reach outside the
    // vector.
    if (columns_.empty())
        return;
    for (int row = 1; row <= rule_rows_; ++row)
        Cell_At(Number_Column, row).Text = QString::number(row);
}

int Content_Row_Count(const Rule_Table &table, int key_column)
{
    int row = 1;
    // Keys in rows 1, 2 and 4 give 2, because the gap at row 3 ends the content. A key column
    // outside the table reads as empty and gives 0.
    while (row <= table.Rule_Rows() && !Trim_Blanks(table.Cell(key_column, row)).isEmpty())
        ++row;
    return row - 1;
}

int First_Row_With_Data_Below_End(const Rule_Table &table, int key_column)
{
    // Check-box cells alone do not count: every new row already carries its Enable "Y", so a
    // row holding nothing but check boxes is an untouched row, not lost work.
    for (int row = Content_Row_Count(table, key_column) + 1; row <= table.Rule_Rows(); ++row) {
        // Starts past the number column, whose texts would otherwise make every numbered row look
        // filled.
        for (int column = First_Data_Column; column < table.Column_Count(); ++column) {
            if (table.Shows_Check_Box(column, row))
                continue;
            if (!Trim_Blanks(table.Cell_At(column, row).Text).isEmpty())
                return row;
        }
    }
    return 0;
}
