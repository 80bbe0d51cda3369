#include "common/Row_Routines.h"
#include "common/Rule_Table.h"
#include "shell/Runtime_State.h"

#include "Scripted_Message_Boxes.h"

#include <gtest/gtest.h>

namespace {

constexpr int Rows = 10;

QString Mark(int column, int row)
{
    return QStringLiteral("c%1r%2").arg(column).arg(row);
}

// Columns: 0 numbers, 1 Enable (check-box editor), 2 key, 3 hidden text, 4 text.
Rule_Table Sample_Table()
{
    Rule_Table table(5, Rows);
    table.Column(1).Editor = Cell_Editor::Check_Box;
    table.Set_Column_Hidden(3, true);
    table.Number_Rows();
    for (int row = 1; row <= Rows; ++row)
        for (int column = 1; column < 5; ++column)
            table.Set_Cell(column, row, Mark(column, row));
    return table;
}

// The same with cells carrying check boxes in column 1, as the check-box aware routines expect;
// odd rows checked, rows 5 and up read-only.
Rule_Table Check_Table()
{
    Rule_Table table = Sample_Table();
    table.Column(1).Editor = Cell_Editor::Text;
    table.Set_Check_Box_Column(1);
    for (int row = 1; row <= Rows; ++row) {
        table.Set_Checked(1, row, row % 2 == 1);
        for (int column = 1; column < 5; ++column)
            table.Set_Read_Only(column, row, row >= 5);
    }
    return table;
}

class Row_Routines : public ::testing::Test
{
protected:
    Row_Routines()
    {
        state.Texts.Set(900, QStringLiteral("used?"));
        state.Texts.Set(901, QStringLiteral("count"));
        state.Texts.Set(902, QStringLiteral("nothing"));
        state.Texts.Set(903, QStringLiteral("The table ends at row %d. Save anyway?"));
        state.Texts.Set(1161, QStringLiteral("Are you sure to delete the Row number "));
        state.Texts.Set(2554, QStringLiteral("Are you sure to delete the Row number %d"));
    }

    Runtime_State state;
    Scripted_Message_Boxes boxes;
};

struct Shift_Case
{
    int row;
    bool flag;
};

void PrintTo(const Shift_Case &c, std::ostream *os)
{
    *os << "row " << c.row << (c.flag ? " with flag" : " without flag");
}

class Row_Shifts : public Row_Routines, public ::testing::WithParamInterface<Shift_Case>
{
};

TEST_P(Row_Shifts, Delete_Moves_Rows_Up_And_Empties_The_Last)
{
    const auto [at, flag] = GetParam();
    (void)flag;
    Rule_Table table = Sample_Table();
    Delete_Row_Shift(table, at);
    for (int row = 1; row <= Rows; ++row) {
        EXPECT_EQ(table.Cell(0, row), QString::number(row));
        for (int column = 1; column < 5; ++column) {
            const QString expected = row < at ? Mark(column, row) : row < Rows ? Mark(column, row + 1) : QString();
            EXPECT_EQ(table.Cell(column, row), expected) << column << "," << row;
        }
    }
}

TEST_P(Row_Shifts, Insert_Moves_Rows_Down_And_Loses_The_Last)
{
    const auto [at, flag] = GetParam();
    Rule_Table table = Sample_Table();
    Insert_Row_Shift(table, at, flag);
    for (int row = 1; row <= Rows; ++row) {
        EXPECT_EQ(table.Cell(0, row), QString::number(row));
        for (int column = 1; column < 5; ++column) {
            QString expected = row < at ? Mark(column, row) : row > at ? Mark(column, row - 1) : QString();
            if (row == at && column == 1 && flag)
                expected = QStringLiteral("Y");
            EXPECT_EQ(table.Cell(column, row), expected) << column << "," << row;
        }
    }
}

TEST_P(Row_Shifts, Delete_Check_Moves_States_And_Read_Only_Flags)
{
    const auto [at, flag] = GetParam();
    Rule_Table table = Check_Table();
    table.Set_Cell(1, 6, QString()); // a box never set moves as unchecked
    Delete_Row_Shift_Check(table, at, flag);
    for (int row = at; row < Rows; ++row) {
        const int from = row + 1;
        EXPECT_EQ(table.Cell(1, row), from == 6 ? QStringLiteral("N") : (from % 2 == 1 ? QStringLiteral("Y") : QStringLiteral("N")));
        EXPECT_EQ(table.Cell(3, row), Mark(3, from));
        EXPECT_EQ(table.Read_Only(2, row), from >= 5);
    }
    EXPECT_EQ(table.Cell(1, Rows), flag ? QStringLiteral("Y") : QStringLiteral("N"));
    for (int column = 1; column < 5; ++column) {
        EXPECT_TRUE(table.Read_Only(column, Rows));
        if (column > 1) {
            EXPECT_EQ(table.Cell(column, Rows), QString());
        }
    }
    EXPECT_FALSE(table.Read_Only(0, Rows));
}

TEST_P(Row_Shifts, Insert_Check_Moves_States_And_Leaves_An_Editable_Row)
{
    const auto [at, flag] = GetParam();
    Rule_Table table = Check_Table();
    Insert_Row_Shift_Check(table, at, flag);
    for (int row = at + 1; row <= Rows; ++row) {
        const int from = row - 1;
        EXPECT_EQ(table.Is_Checked(1, row), from % 2 == 1);
        EXPECT_EQ(table.Cell(4, row), Mark(4, from));
        EXPECT_EQ(table.Read_Only(4, row), from >= 5);
    }
    EXPECT_EQ(table.Cell(1, at), flag ? QStringLiteral("Y") : QStringLiteral("N"));
    for (int column = 1; column < 5; ++column) {
        EXPECT_FALSE(table.Read_Only(column, at));
        if (column > 1) {
            EXPECT_EQ(table.Cell(column, at), QString());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, Row_Shifts,
                         ::testing::Values(Shift_Case{3, false}, Shift_Case{3, true}, Shift_Case{Rows, false},
                                           Shift_Case{Rows, true}, Shift_Case{1, true}));

TEST_F(Row_Routines, Shifts_Outside_The_Rows_Change_Nothing)
{
    const Rule_Table before = Check_Table();
    for (int row : {0, -1, Rows + 1}) {
        Rule_Table table = before;
        Delete_Row_Shift(table, row);
        Insert_Row_Shift(table, row, true);
        Delete_Row_Shift_Check(table, row, true);
        Insert_Row_Shift_Check(table, row, true);
        for (int r = 1; r <= Rows; ++r)
            for (int c = 0; c < 5; ++c)
                EXPECT_EQ(table.Cell(c, r), before.Cell(c, r));
    }
}

TEST_F(Row_Routines, Copy_And_Paste_Carry_Hidden_Cells)
{
    Rule_Table table = Sample_Table();
    Copy_Row(table, 2, state.Clipboard);
    EXPECT_EQ(state.Clipboard.Texts, (QStringList{Mark(1, 2), Mark(2, 2), Mark(3, 2), Mark(4, 2)}));
    boxes.Answer({true});
    EXPECT_TRUE(Paste_Row(table, 7, true, state.Clipboard, state.Texts, boxes));
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("used?")});
    for (int column = 1; column < 5; ++column)
        EXPECT_EQ(table.Cell(column, 7), Mark(column, 2));
    EXPECT_EQ(table.Cell(0, 7), QStringLiteral("7"));
}

TEST_F(Row_Routines, Paste_Stops_With_Its_Messages)
{
    struct Case
    {
        const char *name;
        bool copied;
        int clipboard_size;
        std::initializer_list<bool> answers;
        QStringList shown;
        bool written;
    };
    const Case cases[] = {
        {"nothing copied in this table", false, 4, {}, {QStringLiteral("nothing")}, false},
        {"row of another table", true, 6, {}, {QStringLiteral("count")}, false},
        {"used row, No", true, 4, {false}, {QStringLiteral("used?")}, false},
        {"used row, Yes", true, 4, {true}, {QStringLiteral("used?")}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (bool check_variant : {false, true}) {
            Rule_Table table = check_variant ? Check_Table() : Sample_Table();
            table.Set_Read_Only(2, 4, false);
            boxes.Clear();
            boxes.Answer(c.answers);
            state.Clipboard.Texts.clear();
            state.Clipboard.Check_Marks.clear();
            for (int i = 0; i < c.clipboard_size; ++i) {
                state.Clipboard.Texts << QStringLiteral("p%1").arg(i);
                state.Clipboard.Check_Marks << false;
            }
            const bool written = check_variant ? Paste_Row_Check(table, 4, c.copied, state.Clipboard, state.Texts, boxes)
                                               : Paste_Row(table, 4, c.copied, state.Clipboard, state.Texts, boxes);
            EXPECT_EQ(written, c.written);
            EXPECT_EQ(boxes.Texts(), c.shown);
            EXPECT_EQ(table.Cell(2, 4), c.written ? QStringLiteral("p1") : Mark(2, 4));
        }
    }
}

TEST_F(Row_Routines, Paste_Onto_A_Row_Of_Check_Boxes_Only_Asks_Nothing)
{
    Rule_Table table = Sample_Table();
    Copy_Row(table, 1, state.Clipboard);
    for (int column = 2; column < 5; ++column)
        table.Set_Cell(column, 5, QStringLiteral("  "));
    table.Set_Cell(1, 5, QStringLiteral("Y"));
    EXPECT_TRUE(Paste_Row(table, 5, true, state.Clipboard, state.Texts, boxes));
    EXPECT_TRUE(boxes.Nothing_Shown());
    EXPECT_EQ(table.Cell(1, 5), Mark(1, 1));

    Rule_Table checks = Check_Table();
    Copy_Row_Check(checks, 1, state.Clipboard);
    Rule_Table target = Check_Table();
    for (int column = 2; column < 5; ++column)
        target.Set_Cell(column, 2, QString());
    EXPECT_TRUE(Paste_Row_Check(target, 2, true, state.Clipboard, state.Texts, boxes));
    EXPECT_TRUE(boxes.Nothing_Shown());
    EXPECT_TRUE(target.Is_Checked(1, 2));
    EXPECT_EQ(target.Cell(3, 2), Mark(3, 1));
}

TEST_F(Row_Routines, Paste_Check_Does_Not_Trim_And_Writes_Marked_Cells_As_States)
{
    Rule_Table table = Check_Table();
    table.Set_Cell(1, 2, QStringLiteral("whatever"));
    Copy_Row_Check(table, 2, state.Clipboard);
    EXPECT_EQ(state.Clipboard.Texts.first(), QStringLiteral("N"));
    EXPECT_EQ(state.Clipboard.Check_Marks, (QVector<bool>{true, false, false, false}));

    Rule_Table target = Check_Table();
    for (int column = 2; column < 5; ++column)
        target.Set_Cell(column, 3, QString());
    target.Set_Cell(4, 3, QStringLiteral(" ")); // a blank is content for this variant
    boxes.Answer({true});
    EXPECT_TRUE(Paste_Row_Check(target, 3, true, state.Clipboard, state.Texts, boxes));
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("used?")});
    EXPECT_EQ(target.Cell(1, 3), QStringLiteral("N"));
    EXPECT_EQ(target.Cell(4, 3), Mark(4, 2));
}

TEST_F(Row_Routines, Enter_Next_Cell_Moves_Along_And_Wraps)
{
    struct Case
    {
        int column, row;
        bool option;
        int key;
        Enter_Move expected;
    };
    // 5 shown columns, 10 rule rows (row count 11).
    const Case cases[] = {
        {2, 4, true, Enter_Key, {3, 4, true}},
        {4, 4, true, Enter_Key, {1, 5, true}},
        {4, 10, true, Enter_Key, {1, 1, true}},
        {0, 4, true, Enter_Key, {0, 4, true}},
        {2, 4, false, Enter_Key, {2, 4, false}},
        {2, 4, true, 9, {2, 4, false}},
    };
    for (const Case &c : cases) {
        const Enter_Move move = Enter_Next_Cell(c.column, c.row, 5, Rows + 1, c.option, c.key);
        EXPECT_EQ(move.column, c.expected.column) << c.column << "," << c.row;
        EXPECT_EQ(move.row, c.expected.row) << c.column << "," << c.row;
        EXPECT_EQ(move.consumed, c.expected.consumed) << c.column << "," << c.row;
    }
    EXPECT_TRUE(Title_Auto_Size(true, 0));
    EXPECT_FALSE(Title_Auto_Size(true, 3));
    EXPECT_FALSE(Title_Auto_Size(false, 0));
}

TEST_F(Row_Routines, End_Of_Content_And_Rows_Below_It)
{
    Rule_Table table(5, Rows);
    table.Column(1).Editor = Cell_Editor::Check_Box;
    table.Number_Rows();
    for (int row = 1; row <= Rows; ++row)
        table.Set_Cell(1, row, QStringLiteral("Y"));
    EXPECT_EQ(Content_Row_Count(table, 2), 0);
    EXPECT_FALSE(Has_Data_Below_End(table, 2));
    EXPECT_TRUE(Confirm_Rows_Below_End(table, 2, state.Texts, boxes));
    EXPECT_TRUE(boxes.Nothing_Shown());

    table.Set_Cell(2, 1, QStringLiteral("192.168.1.1"));
    table.Set_Cell(2, 2, QStringLiteral(" \t"));
    EXPECT_EQ(Content_Row_Count(table, 2), 1);
    EXPECT_EQ(First_Row_With_Data_Below_End(table, 2), 0);

    table.Set_Cell(2, 3, QStringLiteral("192.168.1.3"));
    EXPECT_EQ(First_Row_With_Data_Below_End(table, 2), 3);
    table.Set_Cell(4, 2, QStringLiteral("typed")); // the end row's own cells are lost as well
    EXPECT_EQ(First_Row_With_Data_Below_End(table, 2), 2);

    boxes.Answer({false, true});
    EXPECT_FALSE(Confirm_Rows_Below_End(table, 2, state.Texts, boxes));
    EXPECT_TRUE(Confirm_Rows_Below_End(table, 2, state.Texts, boxes));
    EXPECT_EQ(boxes.Last(), QStringLiteral("The table ends at row 2. Save anyway?"));

    for (int row = 1; row <= Rows; ++row)
        table.Set_Cell(2, row, QStringLiteral("k"));
    EXPECT_EQ(Content_Row_Count(table, 2), Rows);
    EXPECT_FALSE(Has_Data_Below_End(table, 2));
}

TEST_F(Row_Routines, Row_Buttons_Ask_And_Use_The_Tables_Routines)
{
    EXPECT_EQ(Row_Number_Text(state.Texts.Text(1161), 12), QStringLiteral("Are you sure to delete the Row number 12"));
    EXPECT_EQ(Row_Number_Text(state.Texts.Text(2554), 7), QStringLiteral("Are you sure to delete the Row number 7"));

    const Row_Editing check_editing{Row_Routine_Set::Check_Box, true, 2554};
    Rule_Table table = Check_Table();
    const Rule_Table before = table;
    boxes.Answer({false});
    EXPECT_FALSE(Delete_Row_Button(table, 3, check_editing, state.Texts, boxes));
    EXPECT_EQ(table.Cell(2, 3), before.Cell(2, 3));
    boxes.Answer({true});
    EXPECT_TRUE(Delete_Row_Button(table, 3, check_editing, state.Texts, boxes));
    EXPECT_EQ(boxes.Last(), QStringLiteral("Are you sure to delete the Row number 3"));
    EXPECT_EQ(table.Cell(2, 3), Mark(2, 4));
    EXPECT_TRUE(table.Read_Only(2, Rows));
    EXPECT_TRUE(table.Is_Checked(1, Rows));

    Insert_Row_Button(table, 2, check_editing);
    EXPECT_TRUE(table.Is_Checked(1, 2));
    EXPECT_EQ(table.Cell(2, 3), Mark(2, 2));

    bool copied = false;
    Copy_Row_Button(table, 3, check_editing, state.Clipboard, copied);
    EXPECT_TRUE(copied);
    EXPECT_EQ(state.Clipboard.Check_Marks.size(), 4);

    // A plain table: no column 1 flag, so an inserted row is empty, Enable included.
    const Row_Editing plain{Row_Routine_Set::Plain, false, 1161};
    Rule_Table modbus = Sample_Table();
    Insert_Row_Button(modbus, 4, plain);
    EXPECT_EQ(modbus.Cell(1, 4), QString());
    bool modbus_copied = false;
    boxes.Clear();
    EXPECT_FALSE(Paste_Row_Button(modbus, 4, plain, modbus_copied, state.Clipboard, state.Texts, boxes));
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("nothing")});
}

} // namespace
