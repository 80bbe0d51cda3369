/*
 * Copies, pastes, deletes and inserts whole rows of a rule table, and puts together the questions
 * asked around these steps. The plain routines move cell texts only, while the check-box aware
 * ones also carry check states and read-only flags; the button functions choose between the two by
 * Row_Editing::Routines. A copy fills the Row_Clipboard handed in and a later paste reads it back
 * by position, so both must see the same number of data columns. Routines that take a table and a
 * row test the row before touching a cell, because Cell_At does no bounds check.
 */
#include "common/Row_Routines.h"

#include "language/UI_Texts.h"
#include "platform/Message_Boxes.h"
#include "platform/Text_Trim.h"

namespace {

bool Valid_Row(const Rule_Table &table, int row)
{
    return row >= 1 && row <= table.Rule_Rows();
}

// The checks every paste makes before it writes; false when it must stop.
bool Paste_Allowed(const Rule_Table &table, Copied_In_Table copied, bool used, const Row_Clipboard &clipboard,
                   const UI_Texts &texts, Message_Boxes &boxes)
{
    // The refusals come before the question, so the user is not asked about overwriting a row for
    // a paste that would fail anyway.
    if (copied != Copied_In_Table::Yes) {
        boxes.Error(texts.Text(902));
        return false;
    }
    // A table of 8 columns needs 7 texts, since 7 + 1 = 8. The paste loops index the clipboard
    // texts without a further test and rely on this equality.
    if (table.Column_Count() != clipboard.Texts.size() + First_Data_Column) {
        boxes.Error(texts.Text(901));
        return false;
    }
    if (used && !boxes.Question(texts.Text(900)))
        return false;
    return true;
}

void Move_Cell_Check(Rule_Table &table, int column, int from_row, int to_row)
{
    // The source cell decides whether a state or a text moves. Colour is not copied here, which is
    // one reason why undoing a shift needs more than moving the rows back.
    const Rule_Cell &from = table.Cell_At(column, from_row);
    if (from.Check_Box)
        table.Set_Checked(column, to_row, table.Is_Checked(column, from_row));
    else
        table.Cell_At(column, to_row).Text = from.Text;
    table.Cell_At(column, to_row).Read_Only = from.Read_Only;
}

// The emptied row of the check-box aware shifts.
void Empty_Row_Check(Rule_Table &table, int row, New_Row_Enable enable, bool read_only)
{
    // Only a check box in column 1 can receive the Enable state: a text cell there is emptied even
    // with New_Row_Enable::Checked, unlike in Insert_Row_Shift.
    for (int column = First_Data_Column; column < table.Column_Count(); ++column) {
        Rule_Cell &cell = table.Cell_At(column, row);
        if (cell.Check_Box)
            table.Set_Checked(column, row, column == First_Data_Column && enable == New_Row_Enable::Checked);
        else
            cell.Text.clear();
        cell.Read_Only = read_only;
    }
}

} // namespace

void Copy_Row(const Rule_Table &table, int row, Row_Clipboard &clipboard)
{
    if (!Valid_Row(table, row))
        return;
    // Without the clearing, the appends below would add to the previous row and the column count
    // would no longer match. A bad row returns earlier and keeps the previous copy.
    clipboard.Texts.clear();
    // The marks describe the last copied row only; a text row has none.
    clipboard.Check_Marks.clear();
    for (int column = First_Data_Column; column < table.Column_Count(); ++column)
        clipboard.Texts.append(table.Cell_At(column, row).Text);
}

bool Paste_Row(Rule_Table &table, int row, Copied_In_Table copied, const Row_Clipboard &clipboard,
               const UI_Texts &texts, Message_Boxes &boxes)
{
    if (!Valid_Row(table, row))
        return false;
    bool used = false;
    for (int column = First_Data_Column; column < table.Column_Count() && !used; ++column) {
        // The column's editor is tested, not the cell's Check_Box flag: such a column holds "Y" or
        // "N" as plain text, and even an "N" would make the row count as used.
        if (table.Column(column).Editor != Cell_Editor::Check_Box)
            used = !Trim_Blanks(table.Cell_At(column, row).Text).isEmpty();
    }
    if (!Paste_Allowed(table, copied, used, clipboard, texts, boxes))
        return false;
    for (int column = First_Data_Column; column < table.Column_Count(); ++column)
        table.Cell_At(column, row).Text = clipboard.Texts[column - First_Data_Column];
    return true;
}

void Copy_Row_Check(const Rule_Table &table, int row, Row_Clipboard &clipboard)
{
    if (!Valid_Row(table, row))
        return;
    clipboard.Texts.clear();
    clipboard.Check_Marks.clear();
    for (int column = First_Data_Column; column < table.Column_Count(); ++column) {
        const bool check_box = table.Cell_At(column, row).Check_Box;
        // Both lists get one entry per data column, so a single index serves text and mark: column
        // 3 is entry 2 in each.
        clipboard.Check_Marks.append(check_box);
        if (check_box)
            clipboard.Texts.append(table.Is_Checked(column, row) ? QStringLiteral("Y") : QStringLiteral("N"));
        else
            clipboard.Texts.append(table.Cell_At(column, row).Text);
    }
}

bool Paste_Row_Check(Rule_Table &table, int row, Copied_In_Table copied, const Row_Clipboard &clipboard,
                     const UI_Texts &texts, Message_Boxes &boxes)
{
    if (!Valid_Row(table, row))
        return false;
    bool used = false;
    for (int column = First_Data_Column; column < table.Column_Count() && !used; ++column) {
        const Rule_Cell &cell = table.Cell_At(column, row);
        // A text of blanks counts as used here, whereas Paste_Row trims it away.
        used = !cell.Check_Box && !cell.Text.isEmpty();
    }
    if (!Paste_Allowed(table, copied, used, clipboard, texts, boxes))
        return false;
    const QVector<bool> &marks = clipboard.Check_Marks;
    for (int column = First_Data_Column; column < table.Column_Count(); ++column) {
        const QString &entry = clipboard.Texts[column - First_Data_Column];
        // The size test matters for a row copied by Copy_Row, which leaves no marks: its entries
        // are then written as texts.
        if (column - First_Data_Column < marks.size() && marks[column - First_Data_Column])
            table.Set_Checked(column, row, entry == QLatin1String("Y"));
        else
            table.Cell_At(column, row).Text = entry;
    }
    return true;
}

void Delete_Row_Shift(Rule_Table &table, int row)
{
    if (!Valid_Row(table, row))
        return;
    const int last = table.Rule_Rows();
    // Going downwards, each row is read before it is overwritten. With 5 rows and row 3 deleted, 4
    // goes to 3 and 5 to 4, then row 5 is emptied. Deleting the last row skips the loop and only
    // empties it.
    for (int i = row; i <= last - 1; ++i)
        for (int column = First_Data_Column; column < table.Column_Count(); ++column)
            table.Cell_At(column, i).Text = table.Cell_At(column, i + 1).Text;
    for (int column = First_Data_Column; column < table.Column_Count(); ++column)
        table.Cell_At(column, last).Text.clear();
}

void Insert_Row_Shift(Rule_Table &table, int row, New_Row_Enable enable)
{
    if (!Valid_Row(table, row))
        return;
    // Going upwards from the end keeps a row from being overwritten before it has moved. Inserting
    // at row 3 of 5 copies 4 to 5, then 3 to 4; the other direction would spread row 3 over all
    // rows below it.
    for (int i = table.Rule_Rows() - 1; i >= row; --i)
        for (int column = First_Data_Column; column < table.Column_Count(); ++column)
            table.Cell_At(column, i + 1).Text = table.Cell_At(column, i).Text;
    for (int column = First_Data_Column; column < table.Column_Count(); ++column)
        table.Cell_At(column, row).Text.clear();
    if (enable == New_Row_Enable::Checked && table.Column_Count() > First_Data_Column)
        table.Cell_At(First_Data_Column, row).Text = QStringLiteral("Y");
}

void Delete_Row_Shift_Check(Rule_Table &table, int row, New_Row_Enable enable)
{
    if (!Valid_Row(table, row))
        return;
    const int last = table.Rule_Rows();
    for (int i = row; i <= last - 1; ++i)
        for (int column = First_Data_Column; column < table.Column_Count(); ++column)
            Move_Cell_Check(table, column, i + 1, i);
    // The last row may be emptied only after the loop, which still reads it as the source for the
    // row above.
    Empty_Row_Check(table, last, enable, true);
}

void Insert_Row_Shift_Check(Rule_Table &table, int row, New_Row_Enable enable)
{
    if (!Valid_Row(table, row))
        return;
    for (int i = table.Rule_Rows() - 1; i >= row; --i)
        for (int column = First_Data_Column; column < table.Column_Count(); ++column)
            Move_Cell_Check(table, column, i, i + 1);
    Empty_Row_Check(table, row, enable, false);
}

Enter_Move Enter_Next_Cell(int column, int row, int visible_column_count, int row_count)
{
    // With 5 shown columns and a row_count of 11, (2, 3) goes to (3, 3), (4, 3) to (1, 4), and (4,
    // 10) back to (1, 1).
    if (column > 0 && row > 0) {
        if (column < visible_column_count - 1)
            return {column + 1, row};
        return {1, row >= row_count - 1 ? 1 : row + 1};
    }
    return {column, row};
}

QString Row_Number_Text(const QString &text, int row)
{
    const qsizetype at = text.indexOf(QLatin1String("%d"));
    if (at < 0)
        return text + QString::number(row);
    QString filled = text;
    filled.replace(at, 2, QString::number(row));
    return filled;
}

QString Fill_Places(const QString &text, const QStringList &values)
{
    QString filled;
    qsizetype next = 0;
    // The scan runs over the original text, so a place inside an inserted value is not filled
    // again: "%s: %d" with "A%d" and "5" gives "A%d: 5".
    for (qsizetype at = 0; at < text.size(); ++at) {
        const bool place = text[at] == u'%' && at + 1 < text.size() && (text[at + 1] == u'd' || text[at + 1] == u's');
        if (place && next < values.size()) {
            filled += values[next++];
            ++at;
        } else {
            filled += text[at];
        }
    }
    return filled;
}

bool Delete_Row_Button(Rule_Table &table, int row, const Row_Editing &editing, const UI_Texts &texts,
                       Message_Boxes &boxes)
{
    if (!Valid_Row(table, row))
        return false;
    if (!boxes.Question(Row_Number_Text(texts.Text(editing.Delete_Question), row)))
        return false;
    // The plain delete takes no Enable setting, so Column_1_Flag has no effect on it and the last
    // row ends up with empty texts.
    if (editing.Routines == Row_Routine_Set::Check_Box)
        Delete_Row_Shift_Check(table, row, editing.New_Row());
    else
        Delete_Row_Shift(table, row);
    return true;
}

bool Insert_Row_Button(Rule_Table &table, int row, const Row_Editing &editing)
{
    if (!Valid_Row(table, row))
        return false;
    if (editing.Routines == Row_Routine_Set::Check_Box)
        Insert_Row_Shift_Check(table, row, editing.New_Row());
    else
        Insert_Row_Shift(table, row, editing.New_Row());
    return true;
}

bool Valid_Row_For_Insert(const Rule_Table &table, int row)
{
    return Valid_Row(table, row);
}

bool Confirm_Insert_Row(const Rule_Table &table, const UI_Texts &texts, Message_Boxes &boxes)
{
    const int last = table.Rule_Rows();
    bool holds_data = false;
    // Whatever row the insert is made at, the last one is pushed out, so only that row is
    // examined.
    for (int column = First_Data_Column; column < table.Column_Count() && !holds_data; ++column)
        holds_data = !table.Shows_Check_Box(column, last) && !Trimmed_View(table.Cell_At(column, last).Text).isEmpty();
    return !holds_data || boxes.Question(Row_Number_Text(texts.Text(915), last));
}

bool Copy_Row_Button(const Rule_Table &table, int row, const Row_Editing &editing, Row_Clipboard &clipboard)
{
    // The copy routines return nothing when they reject a row, so the test is repeated here to
    // report it.
    if (!Valid_Row(table, row))
        return false;
    if (editing.Routines == Row_Routine_Set::Check_Box)
        Copy_Row_Check(table, row, clipboard);
    else
        Copy_Row(table, row, clipboard);
    return true;
}

bool Paste_Row_Button(Rule_Table &table, int row, const Row_Editing &editing, Copied_In_Table copied,
                      const Row_Clipboard &clipboard, const UI_Texts &texts, Message_Boxes &boxes)
{
    if (editing.Routines == Row_Routine_Set::Check_Box)
        return Paste_Row_Check(table, row, copied, clipboard, texts, boxes);
    return Paste_Row(table, row, copied, clipboard, texts, boxes);
}

bool Confirm_Rows_Below_End(const Rule_Table &table, int key_column, const UI_Texts &texts, Message_Boxes &boxes)
{
    if (!Has_Data_Below_End(table, key_column))
        return true;
    // If rows 1 to 4 have a key and row 5 has none, the count is 4 and the question names row 5.
    const int end_row = Content_Row_Count(table, key_column) + 1;
    return boxes.Question(Row_Number_Text(texts.Text(903), end_row));
}
