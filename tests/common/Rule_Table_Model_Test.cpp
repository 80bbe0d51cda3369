#include "common/Row_Routines.h"
#include "common/Rule_Table.h"
#include "common/Rule_Table_Model.h"
#include "common/Rule_Table_View.h"
#include "language/UI_Texts.h"

#include "Scripted_Message_Boxes.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QSignalSpy>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

constexpr int Rows = 8;

// A write-rule-like table: check boxes in Enable, the hidden On_Change and Swap.
namespace Rules {
// The order fixes the column indexes used by the table, the model and the view alike; Count is the
// number of columns.
enum : int { Number = Number_Column, Enable, Slave_IP_Address, On_Change, Swap, Mnemonic, Count };
}

// Every rule row filled, so every row operation changes something; the check-box cells carry
// their boxes as the check-box aware routines expect, and the lower rows are read-only.
Rule_Table Filled_Table()
{
    Rule_Table table(Rules::Count, Rows);
    table.Set_Column_Hidden(Rules::On_Change, true);
    for (int column : {Rules::Enable, Rules::On_Change, Rules::Swap})
        table.Set_Check_Box_Column(column);
    table.Number_Rows();
    for (int row = 1; row <= Rows; ++row) {
        // The three box columns follow different patterns, so that moving a row changes some cells
        // in whatever direction it goes.
        table.Set_Checked(Rules::Enable, row, row % 2 == 1);
        table.Set_Cell(Rules::Slave_IP_Address, row, QStringLiteral("192.168.1.%1").arg(row));
        table.Set_Checked(Rules::On_Change, row, row % 3 == 0);
        table.Set_Checked(Rules::Swap, row, row % 2 == 0);
        table.Set_Cell(Rules::Mnemonic, row, QStringLiteral("rule %1").arg(row));
        // Rows 7 and 8 are locked, so a shift also moves a read-only flag and not only texts.
        for (int column = First_Data_Column; column < Rules::Count; ++column)
            table.Set_Read_Only(column, row, row > Rows - 2);
    }
    return table;
}

using Cell_State = std::tuple<QString, bool, bool, int>;

// Takes in the flags and the colour besides the text, so a cell whose look alone changed still
// counts as changed.
Cell_State State_Of(const Rule_Table &table, int column, int row)
{
    const Rule_Cell &cell = table.Cell_At(column, row);
    return {cell.Text, cell.Read_Only, cell.Check_Box, cell.Colour};
}

class Rule_Table_Model_Ops : public ::testing::Test
{
protected:
    // The tester runs in fatal mode: a signal or an index that breaks the rules of Qt's item
    // models ends the run at once.
    Rule_Table_Model_Ops()
        : table(Filled_Table()), model(table), tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal),
          changed(&model, &QAbstractItemModel::dataChanged), reset(&model, &QAbstractItemModel::modelReset),
          edited(&model, &Rule_Table_Model::Cell_Edited)
    {
        texts.Set(900, QStringLiteral("used?"));
        texts.Set(902, QStringLiteral("nothing"));
        texts.Set(2554, QStringLiteral("Delete row %d?"));
        view.Set_Table_Model(&model);
        view.resize(600, 300);
        view.show();
        // The view takes its model when it is shown, so the pending events have to run before a
        // test uses it.
        QApplication::processEvents();
    }

    // True when some dataChanged signal covered the cell.
    bool Told(int column, int row) const
    {
        for (const QList<QVariant> &signal : changed) {
            // The first two arguments of dataChanged are the top left and the bottom right cell,
            // both included.
            const auto first = signal[0].value<QModelIndex>();
            const auto last = signal[1].value<QModelIndex>();
            // Rule rows count from 1 and model rows from 0, while the columns are the same in
            // both: rule row 3 is covered by a signal over model rows 2 to 2.
            if (row - 1 >= first.row() && row - 1 <= last.row() && column >= first.column() && column <= last.column())
                return true;
        }
        return false;
    }

    // Runs the operation and checks that the views were told of every cell it changed; gives the
    // number of changed cells.
    int Expect_Views_Told(const std::function<void()> &operation)
    {
        // A full copy, since the operation works on the fixture's own table.
        const Rule_Table before = table;
        // Signals of earlier steps would otherwise vouch for a cell that this operation never
        // reported.
        changed.clear();
        operation();
        int count = 0;
        for (int row = 1; row <= Rows; ++row) {
            for (int column = Rules::Number; column < Rules::Count; ++column) {
                // Only changed cells need a signal. Telling the views of more than that is allowed
                // and not counted.
                if (State_Of(before, column, row) == State_Of(table, column, row))
                    continue;
                ++count;
                EXPECT_TRUE(Told(column, row)) << "cell " << column << "," << row << " changed unseen";
            }
        }
        return count;
    }

    // The assignment goes past the model, so the views learn of it only through Table_Changed.
    // That call must not reset them, because the test of the row operations expects no reset at
    // all after several refills.
    void Refill()
    {
        table = Filled_Table();
        model.Table_Changed();
    }

    // Members are built in this order: the model needs the table, and the tester and the spies
    // need the model.
    Rule_Table table;
    Rule_Table_Model model;
    QAbstractItemModelTester tester;
    Rule_Table_View view;
    QSignalSpy changed;
    QSignalSpy reset;
    QSignalSpy edited;
    UI_Texts texts;
    Row_Clipboard clipboard;
    Scripted_Message_Boxes boxes;
};

TEST_F(Rule_Table_Model_Ops, Row_Operations_Tell_The_Views_Every_Cell_They_Change)
{
    const Row_Editing editings[] = {
        {.Routines = Row_Routine_Set::Plain, .Column_1_Flag = false, .Delete_Question = 2554},
        {.Routines = Row_Routine_Set::Check_Box, .Column_1_Flag = true, .Delete_Question = 2554},
    };
    for (const Row_Editing &editing : editings) {
        // The first, a middle and the last row; in the last one an insert or a delete has no other
        // row to move.
        for (int row : {1, 4, Rows}) {
            SCOPED_TRACE(::testing::Message()
                         << "row " << row << (editing.Column_1_Flag ? ", check boxes" : ", plain"));
            view.Set_Current_Cell(Rules::Mnemonic, row);
            boxes.Answer({true});
            // The check for more than 0 matters: an operation that changed nothing would have
            // nothing to report and would pass unnoticed.
            EXPECT_GT(Expect_Views_Told([&] { EXPECT_TRUE(model.Delete_Row(row, editing, texts, boxes)); }), 0);
            Refill();
            EXPECT_GT(Expect_Views_Told([&] { EXPECT_TRUE(model.Insert_Row(row, editing)); }), 0);
            Refill();
            // The source has to differ from the target, or the paste would change no cell. For the
            // rows 1, 4 and 8 it is row 2.
            EXPECT_TRUE(model.Copy_Row(row == 2 ? 3 : 2, editing, clipboard));
            boxes.Answer({true});
            EXPECT_GT(Expect_Views_Told([&] {
                          EXPECT_TRUE(model.Paste_Row(row, editing, Copied_In_Table::Yes, clipboard, texts, boxes));
                      }),
                      0);
            Refill();
            // Told cell by cell, not by a reset: the row buttons keep their current row.
            EXPECT_EQ(reset.size(), 0);
            EXPECT_EQ(view.Current_Row(), row);
        }
    }
    EXPECT_EQ(edited.size(), 0); // no operation poses as the user's own edit
}

TEST_F(Rule_Table_Model_Ops, Refused_Operations_Change_Nothing_And_Tell_Nothing)
{
    const Row_Editing editing{.Routines = Row_Routine_Set::Check_Box, .Column_1_Flag = true, .Delete_Question = 2554};
    const Rule_Table before = table;
    changed.clear();
    // The script holds one refusal, used by the delete; the paste after it stops earlier, with a
    // message instead of a question.
    boxes.Answer({false});
    EXPECT_FALSE(model.Delete_Row(3, editing, texts, boxes));
    EXPECT_EQ(boxes.Last(), QStringLiteral("Delete row 3?"));
    EXPECT_FALSE(model.Paste_Row(3, editing, Copied_In_Table::No, clipboard, texts, boxes));
    EXPECT_EQ(boxes.Last(), QStringLiteral("nothing"));
    // The rows just before and just after the rule rows, 0 and 9.
    for (int row : {0, Rows + 1}) {
        EXPECT_FALSE(model.Delete_Row(row, editing, texts, boxes));
        EXPECT_FALSE(model.Insert_Row(row, editing));
        EXPECT_FALSE(model.Copy_Row(row, editing, clipboard));
        EXPECT_FALSE(model.Paste_Row(row, editing, Copied_In_Table::Yes, clipboard, texts, boxes));
    }
    EXPECT_EQ(changed.size(), 0);
    for (int row = 1; row <= Rows; ++row)
        for (int column = Rules::Number; column < Rules::Count; ++column)
            EXPECT_EQ(State_Of(table, column, row), State_Of(before, column, row));
}

TEST_F(Rule_Table_Model_Ops, Cell_Writes_And_Reloads_Reach_The_Views)
{
    EXPECT_EQ(Expect_Views_Told([&] {
                  model.Set_Cell(Rules::Mnemonic, 3, QStringLiteral("chosen"));
                  model.Set_Checked(Rules::On_Change, 4, true);
                  model.Set_Checked(Rules::Swap, 2, false);
              }),
              3);
    EXPECT_EQ(view.model()->data(view.View_Index(Rules::Mnemonic, 3)).toString(), QStringLiteral("chosen"));
    EXPECT_EQ(Expect_Views_Told([&] {
                  model.Edit_Rows(2, 3, [](Rule_Table &rules) {
                      for (int row : {2, 3}) {
                          rules.Set_Read_Only(Rules::Slave_IP_Address, row, true);
                          rules.Set_Cell_Colour(Rules::Mnemonic, row, 0xFCD6F4);
                      }
                  });
              }),
              4);
    EXPECT_EQ(edited.size(), 0);
    EXPECT_EQ(reset.size(), 0);

    // Outside the table: nothing written, nothing told.
    changed.clear();
    model.Set_Cell(Rules::Mnemonic, Rows + 1, QStringLiteral("lost"));
    model.Set_Checked(Rules::Count, 1, true);
    EXPECT_EQ(changed.size(), 0);

    // A reload may resize; the views reset once and keep hidden columns and a current row.
    model.Reload([](Rule_Table &rules) {
        rules.Resize(Rules::Count, 3);
        rules.Number_Rows();
        rules.Set_Cell(Rules::Slave_IP_Address, 1, QStringLiteral("10.0.0.1"));
    });
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(view.model()->rowCount(), 3);
    EXPECT_TRUE(view.isColumnHidden(Rules::On_Change));
    EXPECT_EQ(view.Current_Row(), 1);
    EXPECT_EQ(view.model()->data(view.View_Index(Rules::Slave_IP_Address, 1)).toString(), QStringLiteral("10.0.0.1"));
}

} // namespace

namespace {

// Every cell's text and flags, number column included.
std::vector<Cell_State> Whole(const Rule_Table &table)
{
    std::vector<Cell_State> cells;
    for (int row = 1; row <= table.Rule_Rows(); ++row)
        for (int column = 0; column < table.Column_Count(); ++column)
            cells.push_back(State_Of(table, column, row));
    return cells;
}

class Rule_Table_Undo : public Rule_Table_Model_Ops
{
protected:
    Rule_Table_Undo()
    {
        texts.Set(1576, QStringLiteral("Edit Cell"));
        texts.Set(1104, QStringLiteral("Delete Row"));
        texts.Set(1105, QStringLiteral("Insert Row"));
        model.Set_Undo_Stack(&stack, &texts);
        // Flags that stay in place under the text routines, and a box never set.
        table.Set_Cell_Colour(Rules::Mnemonic, 2, 0xFCD6F4);
        table.Cell_At(Rules::Swap, 3).Text.clear();
    }

    // Runs the operation as one step; undo gives back every cell, redo what the operation gave.
    void Expect_Undone_And_Redone(const std::function<void()> &operation, const char *what)
    {
        SCOPED_TRACE(what);
        const std::vector<Cell_State> before = Whole(table);
        const int steps = stack.index();
        operation();
        const std::vector<Cell_State> after = Whole(table);
        ASSERT_NE(after, before);
        EXPECT_EQ(stack.index(), steps + 1);
        EXPECT_EQ(stack.count(), steps + 1);
        changed.clear();
        stack.undo();
        EXPECT_EQ(Whole(table), before);
        EXPECT_FALSE(changed.isEmpty());
        stack.redo();
        EXPECT_EQ(Whole(table), after);
        stack.undo();
        EXPECT_EQ(Whole(table), before);
    }

    QUndoStack stack;
};

TEST_F(Rule_Table_Undo, Each_Row_Operation_Is_One_Step_That_Undo_Takes_Back_Whole)
{
    const Row_Editing editings[] = {
        {.Routines = Row_Routine_Set::Plain, .Column_1_Flag = false, .Delete_Question = 2554},
        {.Routines = Row_Routine_Set::Check_Box, .Column_1_Flag = true, .Delete_Question = 2554},
    };
    for (const Row_Editing &editing : editings) {
        for (int row : {1, 2, 3, Rows - 1, Rows}) {
            SCOPED_TRACE(::testing::Message()
                         << "row " << row << (editing.Column_1_Flag ? ", check boxes" : ", plain"));
            boxes.Answer({true});
            Expect_Undone_And_Redone([&] { EXPECT_TRUE(model.Delete_Row(row, editing, texts, boxes)); }, "delete");
            Expect_Undone_And_Redone([&] { EXPECT_TRUE(model.Insert_Row(row, editing)); }, "insert");
            EXPECT_TRUE(model.Copy_Row(row == 2 ? 3 : 2, editing, clipboard));
            boxes.Answer({true});
            Expect_Undone_And_Redone(
                [&] { EXPECT_TRUE(model.Paste_Row(row, editing, Copied_In_Table::Yes, clipboard, texts, boxes)); },
                "paste");
        }
    }
    // A refused operation makes no step.
    stack.redo();
    const int steps = stack.index();
    boxes.Answer({false});
    EXPECT_FALSE(model.Delete_Row(3, editings[0], texts, boxes));
    EXPECT_EQ(stack.index(), steps);
}

TEST_F(Rule_Table_Undo, Several_Deletes_Undone_In_Turn_Give_The_Table_Back)
{
    const Row_Editing editing{.Routines = Row_Routine_Set::Check_Box, .Column_1_Flag = true, .Delete_Question = 2554};
    const std::vector<Cell_State> before = Whole(table);
    for (int row : {1, 5, 1, Rows, 3}) {
        boxes.Answer({true});
        ASSERT_TRUE(model.Delete_Row(row, editing, texts, boxes));
    }
    EXPECT_TRUE(model.Insert_Row(2, editing));
    EXPECT_EQ(stack.undoText(), QStringLiteral("Insert Row"));
    while (stack.canUndo())
        stack.undo();
    EXPECT_EQ(Whole(table), before);
}

TEST_F(Rule_Table_Undo, Cell_Edits_Are_Steps_And_A_Step_Joins_What_One_Action_Changes)
{
    Expect_Undone_And_Redone(
        [&] { EXPECT_TRUE(model.setData(model.Cell_Index(Rules::Mnemonic, 3), QStringLiteral("x"), Qt::EditRole)); },
        "typed");
    EXPECT_EQ(stack.undoText(), QString()); // undone: nothing left to undo
    stack.redo();
    EXPECT_EQ(stack.undoText(), QStringLiteral("Edit Cell"));
    Expect_Undone_And_Redone(
        [&] { EXPECT_TRUE(model.setData(model.Cell_Index(Rules::Swap, 1), Qt::Checked, Qt::CheckStateRole)); },
        "check box");
    Expect_Undone_And_Redone(
        [&] {
            const int at = stack.index();
            model.Begin_Step(QStringLiteral("choice"));
            model.setData(model.Cell_Index(Rules::Mnemonic, 4), QStringLiteral("first"), Qt::EditRole);
            model.Begin_Step(QStringLiteral("inner"));
            model.Set_Cell(Rules::Slave_IP_Address, 4, QStringLiteral("10.0.0.1"));
            model.Set_Cell(Rules::Mnemonic, 4, QStringLiteral("second"));
            model.End_Step();
            EXPECT_EQ(stack.index(), at); // nothing pushed before the outer end
            model.End_Step();
            EXPECT_EQ(stack.undoText(), QStringLiteral("choice"));
        },
        "one action");
    // The same text again is no edit, and an edit that changes nothing no step, unless kept.
    const int steps = stack.index();
    EXPECT_TRUE(model.setData(model.Cell_Index(Rules::Mnemonic, 5), table.Cell(Rules::Mnemonic, 5), Qt::EditRole));
    EXPECT_FALSE(model.Edit_Rows(1, Rows, [](Rule_Table &) {}));
    EXPECT_EQ(stack.index(), steps);
    model.Edit_Rows(
        1, Rows, [](Rule_Table &) {}, QStringLiteral("Import"), Rule_Table_Model::Empty_Step::Kept);
    EXPECT_EQ(stack.index(), steps + 1);
    Expect_Undone_And_Redone(
        [&] {
            model.Edit_Rows(1, Rows, [](Rule_Table &rules) {
                for (int row = 1; row <= Rows; ++row)
                    rules.Set_Cell(Rules::Mnemonic, row, QStringLiteral("all"));
            });
        },
        "bulk");
}

} // namespace
