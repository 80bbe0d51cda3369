/*
 * Drives the import preview dialog without a user: a sample table and file go in through
 * Set_Input, buttons are clicked in code, and the outcome is read from the line states, the result
 * rows, the grid's model and the problem list. The tests lean on one sample, whose Slave ID 2
 * raises a problem wherever it appears in the result. Switching between replace and append
 * rebuilds the result, and its row count against the capacity decides whether OK is enabled.
 */
#include "common/UImport_Preview.h"

#include "Test_Context.h"

#include <QColor>
#include <QFont>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Marks each cell as present, even an empty one; a test for a left-out cell has to clear Present
// itself.
Preview_Row Row(std::initializer_list<const char *> texts)
{
    Preview_Row row;
    for (const char *text : texts)
        row.append(Preview_Cell{QString::fromUtf8(text), true});
    return row;
}

// A three-row table and a file that re-formats one number, edits one text, drops the last row.
Preview_Input Sample()
{
    Preview_Input input;
    input.File_Name = QStringLiteral("rules.csv");
    input.Titles = {QStringLiteral("Slave ID"), QStringLiteral("Mnemonic")};
    input.Current = {Row({"007", "Meter"}), Row({"2", "Door"}), Row({"3", "Spare"})};
    input.Incoming = {Row({"7", "Meter"}), Row({"2", "Door"})};
    input.Capacity = 4;
    input.New_Row = Row({"", ""});
    // Looks at the rows as they would be after the import. The row of a problem counts from 1 and
    // its column from 0, so the "2" in the second row is reported as row 2, column 0.
    input.Check = [](const QList<Preview_Row> &result) {
        QList<Preview_Problem> problems;
        for (int r = 0; r < result.size(); ++r)
            if (result[r][0].Text == QLatin1String("2"))
                problems.append({Preview_Level::Error, r + 1, 0, QStringLiteral("Slave ID 2 is taken")});
        return problems;
    };
    input.Too_Many_Rows = [](int rows) { return QStringLiteral("%1 rows are too many").arg(rows); };
    return input;
}

QVariant Cell(TFImport_Preview &preview, int line, int column, int role)
{
    // Asks the model for what the view would show, so no painting is needed.
    return preview.Grid->model()->data(preview.Grid->model()->index(line, column), role);
}

TEST(Import_Preview, Marks_Changed_Cells_Removed_Rows_And_Problems)
{
    Test_Context context;
    TFImport_Preview preview(context.Context);
    preview.Set_Input(Sample());
    // Three lines for two incoming rows: the removed row stays visible. The assertion also
    // protects the indexing below.
    ASSERT_EQ(preview.Lines().size(), 3);
    EXPECT_EQ(preview.Lines()[0].State, Line_State::Changed);
    EXPECT_EQ(preview.Lines()[1].State, Line_State::Same);
    EXPECT_EQ(preview.Lines()[2].State, Line_State::Removed);

    // "007" came back as "7": the cell is marked and tells what it held before.
    EXPECT_TRUE(Cell(preview, 0, 0, Qt::BackgroundRole).isValid());
    EXPECT_FALSE(Cell(preview, 0, 1, Qt::BackgroundRole).isValid());
    EXPECT_EQ(preview.Cell_Tip(0, 0), QStringLiteral("Before: 007"));
    EXPECT_TRUE(Cell(preview, 2, 1, Qt::FontRole).value<QFont>().strikeOut());
    // The problem sits on its cell and in the list.
    EXPECT_EQ(Cell(preview, 1, 0, Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xB8, 0xB8));
    EXPECT_TRUE(preview.Cell_Tip(1, 0).contains(u"Slave ID 2 is taken"));
    ASSERT_EQ(preview.LB_Problems->count(), 1);
    EXPECT_EQ(preview.LB_Problems->item(0)->text(), QStringLiteral("2 \u00B7 Slave ID: Slave ID 2 is taken"));
    preview.LB_Problems->setCurrentRow(0);
    // Choosing a problem moves the grid to its cell: row 2 of the problem is index 1.
    EXPECT_EQ(preview.Grid->currentIndex().row(), 1);
    // A problem of level Error alone does not block OK.
    EXPECT_TRUE(preview.Btn_OK->isEnabled());
}

TEST(Import_Preview, Append_Puts_The_Rows_After_The_Table_And_Too_Many_Stop_OK)
{
    Test_Context context;
    TFImport_Preview preview(context.Context);
    Preview_Input input = Sample();
    // Just enough for the 3 current and 2 incoming rows.
    input.Capacity = 5;
    preview.Set_Input(input);
    preview.RB_Append->click();
    EXPECT_EQ(preview.Mode(), Import_Mode::Append);
    ASSERT_EQ(preview.Result().size(), 5);
    EXPECT_EQ(preview.Result()[3][0].Text, QStringLiteral("7"));
    EXPECT_EQ(preview.Lines()[3].State, Line_State::Added);
    EXPECT_EQ(preview.LB_Problems->count(), 2); // both rows with Slave ID 2, each in its place
    EXPECT_TRUE(preview.Btn_OK->isEnabled());

    // One less than the 5 rows that appending gives.
    input.Capacity = 4;
    preview.Set_Input(input);
    // New input sets the mode back to Replace, so Append has to be clicked again.
    EXPECT_EQ(preview.Mode(), Import_Mode::Replace);
    preview.RB_Append->click();
    EXPECT_FALSE(preview.Fits());
    EXPECT_FALSE(preview.Btn_OK->isEnabled());
    // The message about the row count stands ahead of the problems found by Check.
    EXPECT_EQ(preview.LB_Problems->item(0)->text(), QStringLiteral("5 rows are too many"));
    // Qt ignores click() on a disabled button, so the dialog must not end as accepted.
    preview.Btn_OK->click();
    EXPECT_NE(preview.result(), QDialog::Accepted);
}

TEST(Import_Preview, A_Table_Of_Fixed_Rows_Is_Filled_Up_And_Has_No_Append)
{
    Test_Context context;
    TFImport_Preview preview(context.Context);
    Preview_Input input = Sample();
    input.Fixed_Rows = true;
    // Makes four current rows against two incoming ones, leaving two to be filled from New_Row.
    input.Current.append(Row({"4", "Last"}));
    preview.Set_Input(input);
    EXPECT_FALSE(preview.RB_Append->isEnabled());
    ASSERT_EQ(preview.Result().size(), 4);
    EXPECT_EQ(preview.Result()[3], input.New_Row);
    // With fixed rows, a row the file lacks is emptied and not dropped, so it counts as changed
    // and not as removed.
    EXPECT_EQ(preview.Lines()[3].State, Line_State::Changed);
}

// A cell that was left out of the file and now is there, empty, has changed too.
TEST(Import_Preview, Compare_Counts_A_Cell_That_Appears_As_Changed)
{
    Preview_Row before = Row({"a", ""});
    // Both texts are empty, so Present is the only difference the comparison can find.
    before[1].Present = false;
    const QList<Preview_Line> lines = Compare_Rows({before}, {Row({"a", ""}), Row({"b", "c"})});
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].State, Line_State::Changed);
    // One flag per column: "a" is the same, the second cell has appeared.
    EXPECT_EQ(lines[0].Changed, (QList<bool>{false, true}));
    const Preview_Count count = Count_Lines(lines);
    EXPECT_EQ(count.Added, 1);
    EXPECT_EQ(count.Changed, 1);
    EXPECT_EQ(count.Removed, 0);
}

} // namespace
