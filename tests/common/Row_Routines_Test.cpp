#include "common/Row_Clipboard.h"
#include "common/Row_Routines.h"
#include "common/Rule_Table.h"
#include "language/UI_Texts.h"

#include "Scripted_Message_Boxes.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr int Rows = 10;

// Names the cell a text started in: Mark(2, 7) gives "c2r7", so finding that text in row 6 proves
// that row 7 moved up by one.
QString Mark(int column, int row)
{
    return QStringLiteral("c%1r%2").arg(column).arg(row);
}

// The sample table's columns: Enable has the check-box editor, Hidden is hidden.
namespace Sample {
// Number_Column is 0, as the death test's messages show, so Enable is 1, Text is 4 and Count is 5,
// the number of columns. Inserting a column here changes the literal 5 in those messages too.
enum : int { Number = Number_Column, Enable, Key, Hidden, Text, Count };
}

Rule_Table Sample_Table()
{
    Rule_Table table(Sample::Count, Rows);
    table.Column(Sample::Enable).Editor = Cell_Editor::Check_Box;
    table.Set_Column_Hidden(Sample::Hidden, true);
    // Column 0 gets "1" to "10" here; the loop below starts at Enable so that it leaves the
    // numbers alone.
    table.Number_Rows();
    for (int row = 1; row <= Rows; ++row)
        for (int column = Sample::Enable; column < Sample::Count; ++column)
            table.Set_Cell(column, row, Mark(column, row));
    return table;
}

// The same with cells carrying check boxes in column 1, as the check-box aware routines expect;
// odd rows checked, rows 5 and up read-only.
Rule_Table Check_Table()
{
    Rule_Table table = Sample_Table();
    // The column-wide check-box editor is taken back first, so the boxes in this table come from
    // the cells alone.
    table.Column(Sample::Enable).Editor = Cell_Editor::Text;
    table.Set_Check_Box_Column(Sample::Enable);
    for (int row = 1; row <= Rows; ++row) {
        // Replaces the marks written by Sample_Table: row 1 becomes "Y", row 2 "N", and so on.
        // Neighbouring rows therefore always differ, and a shift by one row is visible in every
        // box.
        table.Set_Checked(Sample::Enable, row, row % 2 == 1);
        // The number column stays out of this loop; a shift test relies on its last cell being
        // editable.
        for (int column = Sample::Enable; column < Sample::Count; ++column)
            table.Set_Read_Only(column, row, row >= 5);
    }
    return table;
}

// Googletest builds a new fixture for each test, so neither the clipboard nor the scripted answers
// carry over from one test to the next.
class Row_Routines : public ::testing::Test
{
protected:
    Row_Routines()
    {
        // The routines look their messages up by these numbers. The short words are enough to tell
        // which message was shown.
        texts.Set(900, QStringLiteral("used?"));
        texts.Set(901, QStringLiteral("count"));
        texts.Set(902, QStringLiteral("nothing"));
        texts.Set(903, QStringLiteral("The table ends at row %d. Save anyway?"));
        // The two delete questions take the row number differently: this one ends where the number
        // is appended, the next has a %d to be replaced.
        texts.Set(1161, QStringLiteral("Are you sure to delete the Row number "));
        texts.Set(2554, QStringLiteral("Are you sure to delete the Row number %d"));
    }

    UI_Texts texts;
    Row_Clipboard clipboard;
    Scripted_Message_Boxes boxes;
};

// One run of a shift test: the row to delete or insert at, and what column 1 should hold in the
// row that becomes free.
struct Shift_Case
{
    int row;
    New_Row_Enable enable;
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Shift_Case. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Shift_Case &c, std::ostream *os)
{
    *os << "row " << c.row << (c.enable == New_Row_Enable::Checked ? " enabled" : " cleared");
}

constexpr New_Row_Enable Cleared = New_Row_Enable::Cleared;
constexpr New_Row_Enable Checked = New_Row_Enable::Checked;

class Row_Shifts : public Row_Routines, public ::testing::WithParamInterface<Shift_Case>
{
};

// With row 3, rows 1 and 2 stay, row 3 takes the cells of row 4, row 9 those of row 10, and row 10
// ends up empty. With row 10 nothing moves and only that row is emptied. The enable choice plays
// no part in the plain delete.
TEST_P(Row_Shifts, Delete_Moves_Rows_Up_And_Empties_The_Last)
{
    const int at = GetParam().row;
    Rule_Table table = Sample_Table();
    Delete_Row_Shift(table, at);
    for (int row = 1; row <= Rows; ++row) {
        // The numbers belong to the positions, not to the rules, so they must not move with the
        // rows.
        EXPECT_EQ(table.Cell(Sample::Number, row), QString::number(row));
        for (int column = Sample::Enable; column < Sample::Count; ++column) {
            const QString expected = row < at ? Mark(column, row) : row < Rows ? Mark(column, row + 1) : QString();
            EXPECT_EQ(table.Cell(column, row), expected) << column << "," << row;
        }
    }
}

// With row 3, row 4 takes the old row 3 and row 10 the old row 9, while the old row 10 drops out
// of the table. The table never grows.
TEST_P(Row_Shifts, Insert_Moves_Rows_Down_And_Loses_The_Last)
{
    const auto [at, enable] = GetParam();
    Rule_Table table = Sample_Table();
    Insert_Row_Shift(table, at, enable);
    for (int row = 1; row <= Rows; ++row) {
        EXPECT_EQ(table.Cell(Sample::Number, row), QString::number(row));
        for (int column = Sample::Enable; column < Sample::Count; ++column) {
            QString expected = row < at ? Mark(column, row) : row > at ? Mark(column, row - 1) : QString();
            // In the plain routine a cleared Enable cell is an empty text; the check-box aware one
            // writes "N" instead, as its own test expects.
            if (row == at && column == Sample::Enable && enable == Checked)
                expected = QStringLiteral("Y");
            EXPECT_EQ(table.Cell(column, row), expected) << column << "," << row;
        }
    }
}

TEST_P(Row_Shifts, Delete_Check_Moves_States_And_Read_Only_Flags)
{
    const auto [at, enable] = GetParam();
    Rule_Table table = Check_Table();
    table.Set_Cell(Sample::Enable, 6, QString()); // a box never set moves as unchecked
    Delete_Row_Shift_Check(table, at, enable);
    // With row 10 this loop does not run at all and only the checks of the last row below remain.
    for (int row = at; row < Rows; ++row) {
        const int from = row + 1;
        // Row 6 is even and would give "N" anyway; its own branch makes the point that the emptied
        // box arrives as "N" and not as an empty text.
        EXPECT_EQ(table.Cell(Sample::Enable, row),
                  from == 6 ? QStringLiteral("N") : (from % 2 == 1 ? QStringLiteral("Y") : QStringLiteral("N")));
        EXPECT_EQ(table.Cell(Sample::Hidden, row), Mark(Sample::Hidden, from));
        // The flag travels with its row: deleting row 3 brings the read-only row 5 to row 4, while
        // row 3 takes the flag of row 4 and stays editable.
        EXPECT_EQ(table.Read_Only(Sample::Key, row), from >= 5);
    }
    EXPECT_EQ(table.Cell(Sample::Enable, Rows), enable == Checked ? QStringLiteral("Y") : QStringLiteral("N"));
    for (int column = Sample::Enable; column < Sample::Count; ++column) {
        // The last row was read-only before the delete and stays so, although its cells are now
        // empty.
        EXPECT_TRUE(table.Read_Only(column, Rows));
        if (column != Sample::Enable) {
            EXPECT_EQ(table.Cell(column, Rows), QString());
        }
    }
    EXPECT_FALSE(table.Read_Only(Sample::Number, Rows));
}

TEST_P(Row_Shifts, Insert_Check_Moves_States_And_Leaves_An_Editable_Row)
{
    const auto [at, enable] = GetParam();
    Rule_Table table = Check_Table();
    Insert_Row_Shift_Check(table, at, enable);
    for (int row = at + 1; row <= Rows; ++row) {
        const int from = row - 1;
        // Inserting at row 3 puts the old row 3, which was checked, into row 4. The read-only
        // flags follow in the same way, so row 5 becomes editable and row 6 is the first locked
        // one.
        EXPECT_EQ(table.Is_Checked(Sample::Enable, row), from % 2 == 1);
        EXPECT_EQ(table.Cell(Sample::Text, row), Mark(Sample::Text, from));
        EXPECT_EQ(table.Read_Only(Sample::Text, row), from >= 5);
    }
    EXPECT_EQ(table.Cell(Sample::Enable, at), enable == Checked ? QStringLiteral("Y") : QStringLiteral("N"));
    for (int column = Sample::Enable; column < Sample::Count; ++column) {
        // The new row must accept input even when it is inserted at row 10, where the row before
        // it was read-only.
        EXPECT_FALSE(table.Read_Only(column, at));
        if (column != Sample::Enable) {
            EXPECT_EQ(table.Cell(column, at), QString());
        }
    }
}

// The first argument is only a name prefix for the runs, not the constant Rows. Row 3 has both
// editable and read-only rows below it, the last row leaves nothing to shift, and row 1 shifts the
// whole table.
INSTANTIATE_TEST_SUITE_P(Rows, Row_Shifts,
                         ::testing::Values(Shift_Case{3, Cleared}, Shift_Case{3, Checked}, Shift_Case{Rows, Cleared},
                                           Shift_Case{Rows, Checked}, Shift_Case{1, Checked}));

TEST_F(Row_Routines, Shifts_Outside_The_Rows_Change_Nothing)
{
    const Rule_Table before = Check_Table();
    // Row 0 is the title row, -1 lies before it and 11 is the first row past the end.
    for (int row : {0, -1, Rows + 1}) {
        Rule_Table table = before;
        Delete_Row_Shift(table, row);
        Insert_Row_Shift(table, row, Checked);
        Delete_Row_Shift_Check(table, row, Checked);
        Insert_Row_Shift_Check(table, row, Checked);
        // Starts at the number column, so a routine that renumbered or cleared it would be noticed
        // as well.
        for (int r = 1; r <= Rows; ++r)
            for (int c = Sample::Number; c < Sample::Count; ++c)
                EXPECT_EQ(table.Cell(c, r), before.Cell(c, r));
    }
}

TEST_F(Row_Routines, Copy_And_Paste_Carry_Hidden_Cells)
{
    Rule_Table table = Sample_Table();
    Copy_Row(table, 2, clipboard);
    // The clipboard starts with the Enable column: four texts for five columns, the number left
    // out and the hidden cell kept.
    EXPECT_EQ(clipboard.Texts, (QStringList{Mark(Sample::Enable, 2), Mark(Sample::Key, 2), Mark(Sample::Hidden, 2),
                                            Mark(Sample::Text, 2)}));
    // Row 7 is filled, so the paste has to ask before it overwrites; this is the answer it gets.
    boxes.Answer({true});
    EXPECT_TRUE(Paste_Row(table, 7, Copied_In_Table::Yes, clipboard, texts, boxes));
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("used?")});
    for (int column = Sample::Enable; column < Sample::Count; ++column)
        EXPECT_EQ(table.Cell(column, 7), Mark(column, 2));
    // Row 7 keeps its own number, since the paste writes the data columns only.
    EXPECT_EQ(table.Cell(Sample::Number, 7), QStringLiteral("7"));
}

TEST_F(Row_Routines, Paste_Stops_With_Its_Messages)
{
    struct Case
    {
        const char *name;
        Copied_In_Table copied;
        // The sample table has 4 data columns, so 4 texts fit and 6 can only come from a table of
        // another width.
        int clipboard_size;
        std::initializer_list<bool> answers;
        QStringList shown;
        bool written;
    };
    // The order of the checks is pinned here too. Row 4 is filled in every case, yet the first two
    // show only their own message, so a missing copy and a wrong count are both found before the
    // question about the used row.
    const Case cases[] = {
        {"nothing copied in this table", Copied_In_Table::No, 4, {}, {QStringLiteral("nothing")}, false},
        {"row of another table", Copied_In_Table::Yes, 6, {}, {QStringLiteral("count")}, false},
        {"used row, No", Copied_In_Table::Yes, 4, {false}, {QStringLiteral("used?")}, false},
        {"used row, Yes", Copied_In_Table::Yes, 4, {true}, {QStringLiteral("used?")}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both paste variants must give the same messages and the same result in these cases.
        for (bool check_variant : {false, true}) {
            Rule_Table table = check_variant ? Check_Table() : Sample_Table();
            table.Set_Read_Only(Sample::Key, 4, false);
            // Boxes and clipboard live through the whole loop, so each pass has to start with both
            // emptied.
            boxes.Clear();
            boxes.Answer(c.answers);
            clipboard.Clear();
            for (int i = 0; i < c.clipboard_size; ++i) {
                // Texts and Check_Marks run side by side, one entry for each data column.
                clipboard.Texts << QStringLiteral("p%1").arg(i);
                clipboard.Check_Marks << false;
            }
            const bool written = check_variant ? Paste_Row_Check(table, 4, c.copied, clipboard, texts, boxes)
                                               : Paste_Row(table, 4, c.copied, clipboard, texts, boxes);
            EXPECT_EQ(written, c.written);
            EXPECT_EQ(boxes.Texts(), c.shown);
            // Key is the second data column and takes entry 1, "p1". After a refusal it must still
            // hold its old text.
            EXPECT_EQ(table.Cell(Sample::Key, 4), c.written ? QStringLiteral("p1") : Mark(Sample::Key, 4));
        }
    }
}

TEST_F(Row_Routines, Paste_Onto_A_Row_Of_Check_Boxes_Only_Asks_Nothing)
{
    Rule_Table table = Sample_Table();
    Copy_Row(table, 1, clipboard);
    // Blanks count as empty for the plain paste, and the "Y" in the check-box column does not
    // count as content either, so the row passes as unused.
    for (int column = Sample::Key; column < Sample::Count; ++column)
        table.Set_Cell(column, 5, QStringLiteral("  "));
    table.Set_Cell(Sample::Enable, 5, QStringLiteral("Y"));
    EXPECT_TRUE(Paste_Row(table, 5, Copied_In_Table::Yes, clipboard, texts, boxes));
    EXPECT_TRUE(boxes.Nothing_Shown());
    EXPECT_EQ(table.Cell(Sample::Enable, 5), Mark(Sample::Enable, 1));

    Rule_Table checks = Check_Table();
    Copy_Row_Check(checks, 1, clipboard);
    Rule_Table target = Check_Table();
    // These cells are truly empty, not blank, because the check-box aware paste takes a blank for
    // content.
    for (int column = Sample::Key; column < Sample::Count; ++column)
        target.Set_Cell(column, 2, QString());
    EXPECT_TRUE(Paste_Row_Check(target, 2, Copied_In_Table::Yes, clipboard, texts, boxes));
    EXPECT_TRUE(boxes.Nothing_Shown());
    // Row 2 was unchecked in the target, so a checked box here can only have come from row 1.
    EXPECT_TRUE(target.Is_Checked(Sample::Enable, 2));
    EXPECT_EQ(target.Cell(Sample::Hidden, 2), Mark(Sample::Hidden, 1));
}

TEST_F(Row_Routines, Paste_Check_Does_Not_Trim_And_Writes_Marked_Cells_As_States)
{
    Rule_Table table = Check_Table();
    // A box cell is copied as its state, so a text that is not a checked mark goes into the
    // clipboard as "N".
    table.Set_Cell(Sample::Enable, 2, QStringLiteral("whatever"));
    Copy_Row_Check(table, 2, clipboard);
    EXPECT_EQ(clipboard.Texts.first(), QStringLiteral("N"));
    EXPECT_EQ(clipboard.Check_Marks, (QVector<bool>{true, false, false, false}));

    Rule_Table target = Check_Table();
    for (int column = Sample::Key; column < Sample::Count; ++column)
        target.Set_Cell(column, 3, QString());
    target.Set_Cell(Sample::Text, 3, QStringLiteral(" ")); // a blank is content for this variant
    boxes.Answer({true});
    EXPECT_TRUE(Paste_Row_Check(target, 3, Copied_In_Table::Yes, clipboard, texts, boxes));
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("used?")});
    // Row 3 was checked before, so "N" shows that the state was really written.
    EXPECT_EQ(target.Cell(Sample::Enable, 3), QStringLiteral("N"));
    EXPECT_EQ(target.Cell(Sample::Text, 3), Mark(Sample::Text, 2));
}

TEST_F(Row_Routines, Enter_Next_Cell_Moves_Along_And_Wraps)
{
    struct Case
    {
        int column, row;
        Enter_Move expected;
    };
    // 5 shown columns, 10 rule rows (row count 11).
    const Case cases[] = {
        {2, 4, {3, 4}}, {4, 4, {1, 5}}, {4, 10, {1, 1}}, {0, 4, {0, 4}}, {3, 0, {3, 0}},
    };
    // From column 2 the move goes to 3. Column 4 is the last of the five, so it continues in
    // column 1 of the next row, and from row 10 it starts again at row 1. Column 0 and the title
    // row 0 are no places to move from and give back the same cell.
    for (const Case &c : cases) {
        const Enter_Move move = Enter_Next_Cell(c.column, c.row, 5, Rows + 1);
        EXPECT_EQ(move.column, c.expected.column) << c.column << "," << c.row;
        EXPECT_EQ(move.row, c.expected.row) << c.column << "," << c.row;
    }
}

TEST_F(Row_Routines, End_Of_Content_And_Rows_Below_It)
{
    Rule_Table table(Sample::Count, Rows);
    table.Column(Sample::Enable).Editor = Cell_Editor::Check_Box;
    table.Number_Rows();
    // A checked box in every row must not count as content, or each of these rows would look used.
    for (int row = 1; row <= Rows; ++row)
        table.Set_Cell(Sample::Enable, row, QStringLiteral("Y"));
    EXPECT_EQ(Content_Row_Count(table, Sample::Key), 0);
    EXPECT_FALSE(Has_Data_Below_End(table, Sample::Key));
    // With nothing below the end there is nothing to lose, so the answer is yes without a
    // question.
    EXPECT_TRUE(Confirm_Rows_Below_End(table, Sample::Key, texts, boxes));
    EXPECT_TRUE(boxes.Nothing_Shown());

    table.Set_Cell(Sample::Key, 1, QStringLiteral("192.168.1.1"));
    // A key of blanks ends the content: row 1 counts, row 2 is the end row. A result of 0 below
    // means that no row is affected, which is unambiguous because rule rows start at 1.
    table.Set_Cell(Sample::Key, 2, QStringLiteral(" \t"));
    EXPECT_EQ(Content_Row_Count(table, Sample::Key), 1);
    EXPECT_EQ(First_Row_With_Data_Below_End(table, Sample::Key), 0);

    // The count stays at 1 because row 2 still has no key, so row 3 now lies behind the end and
    // would be lost.
    table.Set_Cell(Sample::Key, 3, QStringLiteral("192.168.1.3"));
    EXPECT_EQ(First_Row_With_Data_Below_End(table, Sample::Key), 3);
    table.Set_Cell(Sample::Text, 2, QStringLiteral("typed")); // the end row's own cells are lost as well
    EXPECT_EQ(First_Row_With_Data_Below_End(table, Sample::Key), 2);

    // One answer for each of the two calls: the first refuses to save, the second accepts.
    boxes.Answer({false, true});
    EXPECT_FALSE(Confirm_Rows_Below_End(table, Sample::Key, texts, boxes));
    EXPECT_TRUE(Confirm_Rows_Below_End(table, Sample::Key, texts, boxes));
    EXPECT_EQ(boxes.Last(), QStringLiteral("The table ends at row 2. Save anyway?"));

    // With every key filled there is no end row inside the table, so the count is 10 and nothing
    // can lie below.
    for (int row = 1; row <= Rows; ++row)
        table.Set_Cell(Sample::Key, row, QStringLiteral("k"));
    EXPECT_EQ(Content_Row_Count(table, Sample::Key), Rows);
    EXPECT_FALSE(Has_Data_Below_End(table, Sample::Key));
}

TEST_F(Row_Routines, Row_Buttons_Ask_And_Use_The_Tables_Routines)
{
    EXPECT_EQ(Row_Number_Text(texts.Text(1161), 12), QStringLiteral("Are you sure to delete the Row number 12"));
    EXPECT_EQ(Row_Number_Text(texts.Text(2554), 7), QStringLiteral("Are you sure to delete the Row number 7"));

    // Column_1_Flag decides the box in the freed row: it is checked in the last row after a delete
    // and in the new row after an insert.
    const Row_Editing check_editing{
        .Routines = Row_Routine_Set::Check_Box, .Column_1_Flag = true, .Delete_Question = 2554};
    Rule_Table table = Check_Table();
    const Rule_Table before = table;
    boxes.Answer({false});
    EXPECT_FALSE(Delete_Row_Button(table, 3, check_editing, texts, boxes));
    EXPECT_EQ(table.Cell(Sample::Key, 3), before.Cell(Sample::Key, 3));
    boxes.Answer({true});
    EXPECT_TRUE(Delete_Row_Button(table, 3, check_editing, texts, boxes));
    EXPECT_EQ(boxes.Last(), QStringLiteral("Are you sure to delete the Row number 3"));
    EXPECT_EQ(table.Cell(Sample::Key, 3), Mark(Sample::Key, 4));
    EXPECT_TRUE(table.Read_Only(Sample::Key, Rows));
    EXPECT_TRUE(table.Is_Checked(Sample::Enable, Rows));

    // Row 2 was not touched by the delete above, so it is the one pushed down to row 3.
    EXPECT_TRUE(Insert_Row_Button(table, 2, check_editing));
    EXPECT_TRUE(table.Is_Checked(Sample::Enable, 2));
    EXPECT_EQ(table.Cell(Sample::Key, 3), Mark(Sample::Key, 2));

    EXPECT_TRUE(Copy_Row_Button(table, 3, check_editing, clipboard));
    EXPECT_EQ(clipboard.Check_Marks.size(), 4);
    // A row outside the table is refused by the return value alone, without a message.
    EXPECT_FALSE(Copy_Row_Button(table, Rows + 1, check_editing, clipboard));
    EXPECT_FALSE(Insert_Row_Button(table, 0, check_editing));

    // A plain table: no column 1 flag, so an inserted row is empty, Enable included.
    const Row_Editing plain{.Routines = Row_Routine_Set::Plain, .Column_1_Flag = false, .Delete_Question = 1161};
    Rule_Table modbus = Sample_Table();
    EXPECT_TRUE(Insert_Row_Button(modbus, 4, plain));
    EXPECT_EQ(modbus.Cell(Sample::Enable, 4), QString());
    // The clipboard still holds the row copied above, but Copied_In_Table::No has to win over its
    // content.
    boxes.Clear();
    EXPECT_FALSE(Paste_Row_Button(modbus, 4, plain, Copied_In_Table::No, clipboard, texts, boxes));
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("nothing")});
}

// A wrong column constant must stop the program, in release builds too; cells outside the table
// stay harmless.
TEST(Rule_Table_DeathTest, A_Column_Outside_The_Table_Is_Fatal)
{
#ifdef _WIN32
    // Without a console Qt sends its messages to the debugger: the dying test writes them where
    // the death test reads.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        std::fflush(stderr);
    });
#endif
    Rule_Table table(Sample::Count, Rows);
    const Rule_Table &shown = table;
    EXPECT_DEATH(table.Column(Sample::Count).Width = 1, "column 5 outside the table's 5 columns");
    EXPECT_DEATH((void)shown.Column(-1), "column -1 outside");
    EXPECT_DEATH(table.Set_Column_Hidden(7, true), "column 7 outside");
    EXPECT_DEATH((void)shown.Column_Hidden(Sample::Count), "column 5 outside");
    EXPECT_DEATH(table.Set_Check_Box_Column(Sample::Count), "column 5 outside");
    EXPECT_DEATH(table.Set_Column_Read_Only(-2, true), "column -2 outside");
    EXPECT_DEATH((void)shown.Default_Editor(Sample::Count), "column 5 outside");
    // An empty table has no column at all.
    EXPECT_DEATH((void)Rule_Table().Column(Number_Column), "column 0 outside the table's 0 columns");

    table.Set_Cell(Sample::Count, 1, QStringLiteral("x"));
    table.Set_Cell(Sample::Count, 0, QStringLiteral("title"));
    EXPECT_EQ(table.Cell(Sample::Count, 1), QString());
    EXPECT_EQ(table.Cell(Sample::Count, 0), QString());
    EXPECT_EQ(table.Cell_Colour(Sample::Count, 1), No_Colour);
    EXPECT_FALSE(table.Shows_Check_Box(Sample::Count, 1));
}

} // namespace
