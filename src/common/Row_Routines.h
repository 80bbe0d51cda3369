#pragma once

#include "common/Row_Clipboard.h"
#include "common/Rule_Table.h"

#include <QString>

class Message_Boxes;
class UI_Texts;

// The row operations shared by every rule table. They cover the data columns 1 to
// Column_Count() - 1, hidden ones included; column 0 (the row numbers) is never moved. A row
// outside 1..R leaves the table as it is.

// What column 1 (Enable) of the row an insert or delete empties receives. Cleared: an empty
// cell (text routines) or an unchecked box (check-box aware ones); Checked: "Y", a checked box.
enum class New_Row_Enable { Cleared, Checked };

// Whether Copy Row has run on this very table: pasting a row copied from another table is refused.
enum class Copied_In_Table { No, Yes };

// Text cells. Copy fills the clipboard with one text per data column.
void Copy_Row(const Rule_Table &table, int row, Row_Clipboard &clipboard);
// Pastes the clipboard into the row. Reports 902 (nothing copied in this table), 901 (other
// number of columns) or asks 900 (row already used; check-box editor columns do not count).
// True when the row was written.
bool Paste_Row(Rule_Table &table, int row, Copied_In_Table copied, const Row_Clipboard &clipboard,
               const UI_Texts &texts, Message_Boxes &boxes);

// Check-box aware: also records which copied cells carried a check box.
void Copy_Row_Check(const Rule_Table &table, int row, Row_Clipboard &clipboard);
// As Paste_Row, but the "used" test skips cells carrying a check box and does not trim, and the
// marked columns are written as check-box states.
bool Paste_Row_Check(Rule_Table &table, int row, Copied_In_Table copied, const Row_Clipboard &clipboard,
                     const UI_Texts &texts, Message_Boxes &boxes);

// Moves the rows below up by one and empties the last row.
void Delete_Row_Shift(Rule_Table &table, int row);
// Moves the row and those below down by one (the last row's content is lost) and empties the
// row; column 1 gets "Y" with New_Row_Enable::Checked.
void Insert_Row_Shift(Rule_Table &table, int row, New_Row_Enable enable);

// Check-box aware shifts that also move the read-only flags. The emptied last row becomes
// read-only, the inserted row editable; their column 1 check box is checked with
// New_Row_Enable::Checked, other check boxes unchecked.
void Delete_Row_Shift_Check(Rule_Table &table, int row, New_Row_Enable enable);
void Insert_Row_Shift_Check(Rule_Table &table, int row, New_Row_Enable enable);

// The Enter-key move under Enable_Jump_Field_Tables: the next cell of the row, then column 1 of
// the next row, from the last row back to row 1; from the title row or the number column it stays.
// Columns here are positions among the shown columns (visible_column_count counts them, position
// 0 is the number column); row_count includes the title row.
struct Enter_Move
{
    int column;
    int row;
};
Enter_Move Enter_Next_Cell(int column, int row, int visible_column_count, int row_count);

// A message with its row number: the first "%d" is replaced, or the number is appended when the
// text has none (both styles exist among the delete questions).
QString Row_Number_Text(const QString &text, int row);
// A message with its places ("%d" and "%s") filled in order; places without a value stay.
QString Fill_Places(const QString &text, const QStringList &values);

// The four row buttons of a rule-table dialog. Written best with designated initialisers:
//   Row_Editing{.Routines = Row_Routine_Set::Check_Box, .Column_1_Flag = true, .Delete_Question = 2554}
enum class Row_Routine_Set { Plain, Check_Box };
struct Row_Editing
{
    Row_Routine_Set Routines = Row_Routine_Set::Plain;
    bool Column_1_Flag = false; // the row an insert or delete empties gets its Enable set
    int Delete_Question = 0;    // UI text index of the table's delete question

    New_Row_Enable New_Row() const { return Column_1_Flag ? New_Row_Enable::Checked : New_Row_Enable::Cleared; }
};

// The row routines of the buttons; a row outside 1..R changes nothing and gives false. The
// dialogs use them through Rule_Table_Model, which also tells the views.
// Asks the delete question with the row number; deletes on Yes. True when deleted.
bool Delete_Row_Button(Rule_Table &table, int row, const Row_Editing &editing, const UI_Texts &texts,
                       Message_Boxes &boxes);
bool Insert_Row_Button(Rule_Table &table, int row, const Row_Editing &editing);
// An insert at the row moves every row below it down: the last row's content is lost. When the
// last row holds data (a text outside the check-box cells), asks question 915 first. True when
// the insert may go on. Valid_Row_For_Insert: the row is one of the table's rule rows.
bool Valid_Row_For_Insert(const Rule_Table &table, int row);
bool Confirm_Insert_Row(const Rule_Table &table, const UI_Texts &texts, Message_Boxes &boxes);
// True when the row was copied; the caller then sets the table's copied flag.
bool Copy_Row_Button(const Rule_Table &table, int row, const Row_Editing &editing, Row_Clipboard &clipboard);
bool Paste_Row_Button(Rule_Table &table, int row, const Row_Editing &editing, Copied_In_Table copied,
                      const Row_Clipboard &clipboard, const UI_Texts &texts, Message_Boxes &boxes);

// Asked on OK before saving: when rows at or below the end of content hold data that saving
// would drop, asks question 903 with the row where the table ends. True when saving may go on
// (nothing would be lost, or the user said Yes).
bool Confirm_Rows_Below_End(const Rule_Table &table, int key_column, const UI_Texts &texts, Message_Boxes &boxes);
