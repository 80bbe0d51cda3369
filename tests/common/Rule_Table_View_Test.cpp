/*
 * Drives a table of rule rows through its model, filter and view with key, mouse and menu events,
 * then checks both the stored cells and what the view reports. The tests start from one sample
 * table, and the model edits that table in place, so a change made through the view can be read
 * back from the table. Rows count from 1 in the table and in the view's own calls but from 0 in Qt
 * indexes, so table row 7 is index row 6 while no filter is active. The view takes its model when
 * it is shown or first asked for a cell, and option and table changes are often made afterwards to
 * check that they are picked up.
 */
#include "common/Row_Buttons.h"
#include "common/Rule_Table.h"
#include "common/Rule_Table_Filter.h"
#include "common/Rule_Table_Model.h"
#include "common/Rule_Table_View.h"
#include "common/Stored_Options.h"
#include "language/UI_Texts.h"

#include "Scripted_Message_Boxes.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// The sample table's columns: a check box, a key text, an editable event list, a condition list,
// a hidden text and a mnemonic.
namespace Sample {
// The order is the column order of the table, and the titles in Sample_Table have to follow it.
// With the number column at 0, Hidden is 5, Mnemonic is 6 and Count is 7.
enum : int { Number = Number_Column, Enable, Key, Event, Condition, Hidden, Mnemonic, Count };
}

// Builds the table that the expected values below rest on: row n holds the number n, a checked
// box, "key n" and "hidden n", while Event, Condition and Mnemonic start empty. Changing a text or
// the default of 20 rows changes the expected row lists and the wrap from the last row.
Rule_Table Sample_Table(int rows = 20)
{
    Rule_Table table(Sample::Count, rows);
    const char *titles[] = {"N", "Enable", "Key", "Event", "Condition", "Hidden", "Mnemonic"};
    for (int column = Sample::Number; column < Sample::Count; ++column) {
        table.Column(column).Title = QString::fromLatin1(titles[column]);
        // Narrow on purpose for the tests: "AND Logic with Value" has to be cut at this width, and
        // the sizing tests need a column that is smaller than its text.
        table.Column(column).Width = 70;
    }
    table.Column(Sample::Enable).Editor = Cell_Editor::Check_Box;
    table.Column(Sample::Enable).Centred = true;
    table.Column(Sample::Enable).Colour = 0xFFD8B0;
    table.Column(Sample::Key).Hint = QStringLiteral("The key");
    table.Column(Sample::Event).Editor = Cell_Editor::Editable_List;
    table.Column(Sample::Event).Entries = {QStringLiteral("Occupied"), QStringLiteral("Vacant")};
    table.Column(Sample::Condition).Editor = Cell_Editor::List;
    table.Column(Sample::Condition).Entries = {QStringLiteral("No Condition"), QStringLiteral("AND Logic with Value")};
    // Hiding concerns the view alone. The column keeps its index and its cells, which are filled
    // below so that row moves and filtering can be checked against them.
    table.Set_Column_Hidden(Sample::Hidden, true);
    table.Number_Rows();
    for (int row = 1; row <= rows; ++row) {
        table.Set_Cell(Sample::Enable, row, QStringLiteral("Y"));
        table.Set_Cell(Sample::Key, row, QStringLiteral("key %1").arg(row));
        table.Set_Cell(Sample::Hidden, row, QStringLiteral("hidden %1").arg(row));
    }
    // One read-only cell and one coloured cell, in different rows, let the model test tell a
    // cell's own settings from those of its column.
    table.Set_Read_Only(Sample::Mnemonic, 2, true);
    table.Set_Cell_Colour(Sample::Mnemonic, 3, 0x123456);
    return table;
}

class Rule_Table_View_Test : public ::testing::Test
{
protected:
    // The model is set before the view is shown, because showing is what makes the view take it.
    // Running the events then gives the cells their real positions, which Centre and the mouse
    // clicks depend on.
    Rule_Table_View_Test() : table(Sample_Table()), model(table), tester(&model)
    {
        view.Set_Table_Model(&model);
        view.resize(700, 400);
        view.show();
        QApplication::processEvents();
    }

    // The point is in viewport coordinates, so clicks must go to view.viewport() and not to the
    // view. View_Index turns the table's row into the index of the shown model.
    QPoint Centre(int column, int row) { return view.visualRect(view.View_Index(column, row)).center(); }

    // The order of these members matters: the model refers to the table, and the tester and view
    // refer to the model. C++ destroys members in reverse, so the view goes first and the table
    // last.
    Rule_Table table;
    Rule_Table_Model model;
    QAbstractItemModelTester tester;
    Rule_Table_View view;
};

TEST(Rule_Table_Model_Test, Passes_The_Model_Tester_And_Shows_The_Table)
{
    Rule_Table table = Sample_Table();
    Rule_Table_Model model(table);
    // In Fatal mode a broken model rule stops the run at once. The tester stays connected, so it
    // also watches the changes made further down.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 20);
    EXPECT_EQ(model.columnCount(), Sample::Count);
    // The number column counts as visible, so one hidden column out of 7 leaves 6.
    EXPECT_EQ(table.Visible_Column_Count(), Sample::Count - 1);

    EXPECT_EQ(model.headerData(Sample::Key, Qt::Horizontal).toString(), QStringLiteral("Key"));
    EXPECT_EQ(model.headerData(Sample::Key, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("The key"));
    // The column's hint belongs to its title. A cell gives no tool tip through the model; the view
    // supplies the text of a cut cell itself.
    EXPECT_FALSE(model.data(model.Cell_Index(Sample::Key, 1), Qt::ToolTipRole).isValid());

    const QModelIndex enable = model.Cell_Index(Sample::Enable, 4);
    EXPECT_EQ(model.data(enable, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // A check box cell has no display text, otherwise the stored "Y" would be drawn beside the
    // box.
    EXPECT_FALSE(model.data(enable, Qt::DisplayRole).isValid());
    EXPECT_TRUE(model.flags(enable) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(model.data(enable, Qt::BackgroundRole).value<QBrush>().color(), QColor(0xFF, 0xD8, 0xB0));
    EXPECT_EQ(model.data(model.Cell_Index(Sample::Mnemonic, 3), Qt::BackgroundRole).value<QBrush>().color(),
              QColor(0x12, 0x34, 0x56));

    EXPECT_FALSE(model.flags(model.Cell_Index(Sample::Number, 4)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.Cell_Index(Sample::Mnemonic, 2)) & Qt::ItemIsEditable);
    // A refused edit has to return false and also leave the stored number alone.
    EXPECT_FALSE(model.setData(model.Cell_Index(Sample::Number, 4), QStringLiteral("9")));
    EXPECT_EQ(table.Cell(Sample::Number, 4), QStringLiteral("4"));

    // Being hidden does not make a cell read-only: the model still writes it.
    EXPECT_TRUE(model.setData(model.Cell_Index(Sample::Hidden, 4), QStringLiteral("new")));
    EXPECT_EQ(table.Cell(Sample::Hidden, 4), QStringLiteral("new"));
    // The check state is stored as text, so Qt::Unchecked arrives in the table as "N".
    EXPECT_TRUE(model.setData(enable, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(table.Cell(Sample::Enable, 4), QStringLiteral("N"));
    // A cell never set reads unchecked.
    table.Set_Cell(Sample::Enable, 5, QString());
    EXPECT_EQ(model.data(model.Cell_Index(Sample::Enable, 5), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

    // A grid without a number column (the device list) treats column 0 like any other.
    table.Set_Fixed_Column(false);
    EXPECT_TRUE(model.flags(model.Cell_Index(Sample::Number, 4)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.data(model.Cell_Index(Sample::Number, 4), Qt::BackgroundRole).isValid());
    // The column's read-only setting works apart from the fixed column, so editing is refused
    // again although column 0 is no longer the number column.
    table.Set_Column_Read_Only(Sample::Number, true);
    EXPECT_FALSE(model.flags(model.Cell_Index(Sample::Number, 4)) & Qt::ItemIsEditable);
}

TEST_F(Rule_Table_View_Test, Hidden_Columns_Keep_Their_Index)
{
    EXPECT_TRUE(view.isColumnHidden(Sample::Hidden));
    EXPECT_EQ(view.columnWidth(Sample::Key), 70);
    // Positions count the shown columns from 0: Number 0, Enable 1, Key 2, Event 3, Condition 4,
    // and then Mnemonic 5, since Hidden is skipped. Column_At_Position is the way back, and a
    // hidden column answers -1.
    EXPECT_EQ(view.Visible_Position(Sample::Mnemonic), 5);
    EXPECT_EQ(view.Column_At_Position(5), Sample::Mnemonic);
    EXPECT_EQ(view.Visible_Position(Sample::Hidden), -1);
    // A model reset clears the current index of a Qt view, and the column layout must survive it
    // too. The view therefore has to put the current cell back, on row 1 and the first column
    // after the number.
    model.Table_Reset();
    EXPECT_TRUE(view.isColumnHidden(Sample::Hidden));
    EXPECT_EQ(view.columnWidth(Sample::Key), 70);
    // A reloaded table still has a current row for the row buttons to act on.
    EXPECT_EQ(view.Current_Row(), 1);
    EXPECT_EQ(view.Current_Column(), Sample::Enable);
}

TEST(Rule_Table_View_Waiting, A_View_Off_The_Screen_Takes_Its_Model_When_Shown_Or_Asked)
{
    Rule_Table table = Sample_Table();
    Rule_Table_Model model(table);
    {
        // The inner scope destroys this view before the next one is tied to the same model.
        Rule_Table_View view;
        view.Set_Table_Model(&model);
        EXPECT_EQ(view.model(), nullptr); // nothing set up while the dialog is only created
        EXPECT_EQ(view.Table_Model(), &model);
        view.show();
        QApplication::processEvents();
        // The view shows the table through its filter.
        EXPECT_EQ(view.model(), view.Filter());
        EXPECT_EQ(view.Filter()->sourceModel(), &model);
        EXPECT_TRUE(view.isColumnHidden(Sample::Hidden));
        EXPECT_EQ(view.Current_Row(), 1);
    }
    {
        // Asked for a cell before it is shown, as a check that marks a failing cell does.
        Rule_Table_View view;
        view.Set_Table_Model(&model);
        // Written while the view is still waiting, to check that taking the model later does not
        // lose the change.
        model.Set_Cell(Sample::Key, 4, QStringLiteral("changed while waiting"));
        // Asking for a current cell makes the view take its model at once, without show(). The
        // widths and hidden columns must be in place by then as well, as the checks below confirm.
        view.Set_Current_Cell(Sample::Mnemonic, 7);
        // The view shows the table through its filter.
        EXPECT_EQ(view.model(), view.Filter());
        EXPECT_EQ(view.Filter()->sourceModel(), &model);
        EXPECT_EQ(view.Current_Row(), 7);
        EXPECT_EQ(view.Current_Column(), Sample::Mnemonic);
        EXPECT_EQ(view.columnWidth(Sample::Key), 70);
        EXPECT_EQ(view.Visible_Position(Sample::Hidden), -1);
        EXPECT_EQ(model.data(model.Cell_Index(Sample::Key, 4)).toString(), QStringLiteral("changed while waiting"));
    }
}

TEST_F(Rule_Table_View_Test, A_Right_Click_On_A_Title_Asks_For_Its_Menu)
{
    QSignalSpy asked(&view, &Rule_Table_View::Title_Menu_Requested);
    QHeaderView *header = view.horizontalHeader();
    const QPoint title(header->sectionViewportPosition(Sample::Event) + 10, header->height() / 2);
    // The event carries the point twice, in header coordinates and in screen coordinates. The
    // signal must pass on the table column and the screen point, which is what a popup menu is
    // placed by.
    QContextMenuEvent event(QContextMenuEvent::Mouse, title, header->viewport()->mapToGlobal(title));
    QApplication::sendEvent(header->viewport(), &event);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0][0].toInt(), Sample::Event);
    EXPECT_EQ(asked[0][1].toPoint(), header->viewport()->mapToGlobal(title));
}

TEST_F(Rule_Table_View_Test, A_Cell_That_Cuts_Its_Text_Shows_All_Of_It_As_Its_Hint)
{
    const QString whole = QStringLiteral("AND Logic with Value");
    model.Set_Cell(Sample::Condition, 2, whole);
    EXPECT_EQ(view.Cut_Cell_Text(Sample::Condition, 2), whole);
    EXPECT_EQ(view.Cut_Cell_Text(Sample::Key, 2), QString()); // "key 2" fits
    // A hidden column gives no hint, whatever its text, because there is no cell to rest the mouse
    // on.
    EXPECT_EQ(view.Cut_Cell_Text(Sample::Hidden, 2), QString());
    EXPECT_EQ(view.Cut_Cell_Text(Sample::Condition, 3), QString()); // empty

    // The mouse resting on the cell shows the hint; the width stays.
    const QPoint at = Centre(Sample::Condition, 2);
    // Sending the help event directly avoids waiting for Qt's hover delay.
    QHelpEvent rest(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &rest);
    EXPECT_EQ(QToolTip::text(), whole);
    EXPECT_EQ(view.columnWidth(Sample::Condition), 70);
    // The tool tip is shared by the whole application and would otherwise stay up into the next
    // test.
    QToolTip::hideText();

    // A column as wide as its longest text cuts nothing.
    view.Size_Column_To_Content(Sample::Condition);
    EXPECT_EQ(view.Cut_Cell_Text(Sample::Condition, 2), QString());
}

TEST_F(Rule_Table_View_Test, A_Click_In_The_Number_Column_Selects_The_Row)
{
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, Centre(Sample::Number, 7));
    EXPECT_EQ(view.Current_Row(), 7);
    EXPECT_EQ(view.Current_Column(), Sample::Number);
    const QModelIndexList selected = view.selectionModel()->selectedIndexes();
    EXPECT_EQ(selected.size(), Sample::Count); // every column of the row, the hidden one included
    for (const QModelIndex &index : selected)
        EXPECT_EQ(index.row(), 6);
}

TEST_F(Rule_Table_View_Test, Check_Boxes_Toggle_By_Click_And_Space)
{
    // The column is centred, so the middle of the cell is where its box is drawn. Two clicks take
    // the cell from "Y" to "N" and back.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, Centre(Sample::Enable, 3));
    EXPECT_EQ(table.Cell(Sample::Enable, 3), QStringLiteral("N"));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, Centre(Sample::Enable, 3));
    EXPECT_EQ(table.Cell(Sample::Enable, 3), QStringLiteral("Y"));
    view.Set_Current_Cell(Sample::Enable, 5);
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_EQ(table.Cell(Sample::Enable, 5), QStringLiteral("N"));

    // This is set on the table without telling the view, so the click is refused only if the flag
    // is looked up when the click comes.
    table.Set_Read_Only(Sample::Enable, 6, true);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, Centre(Sample::Enable, 6));
    EXPECT_EQ(table.Cell(Sample::Enable, 6), QStringLiteral("Y"));
}

TEST_F(Rule_Table_View_Test, Typing_Edits_A_Text_Cell)
{
    view.Set_Current_Cell(Sample::Mnemonic, 4);
    QTest::keyClick(&view, Qt::Key_F2);
    auto *editor = view.viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    // The old text is selected so that the typed text replaces it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("lamp"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt delegates finish an Enter in a line edit through queued calls, so the cell is read after
    // the events have run.
    QApplication::processEvents();
    EXPECT_EQ(table.Cell(Sample::Mnemonic, 4), QStringLiteral("lamp"));
}

TEST_F(Rule_Table_View_Test, Choosing_From_A_List_Writes_The_Cell_And_Notifies)
{
    // The dialog picks the editor per cell; here row 2 gets a condition list in column 3.
    view.Set_Editor_Callback([this](int column, int row) {
        // The callback receives the table's column and row. Cells without a special case fall back
        // to the editor set on their column, so row 1 keeps the editable list and row 2 gets a
        // fixed one.
        if (column == Sample::Event && row == 2)
            return Editor_Choice{Cell_Editor::List, {QStringLiteral("A"), QStringLiteral("B")}};
        return table.Default_Editor(column);
    });
    QSignalSpy chosen(&view, &Rule_Table_View::List_Entry_Chosen);
    view.Set_Current_Cell(Sample::Event, 1);
    QTest::keyClick(&view, Qt::Key_F2);
    auto *combo = view.viewport()->findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->count(), 2);
    combo->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // test emits it. The cell must be written at that moment, while the editor is still open.
    emit combo->activated(1);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), Sample::Event);
    EXPECT_EQ(chosen[0][1].toInt(), 1);
    EXPECT_EQ(chosen[0][2].toString(), QStringLiteral("Vacant"));
    EXPECT_EQ(table.Cell(Sample::Event, 1), QStringLiteral("Vacant"));
    QTest::keyClick(combo, Qt::Key_Escape);
    QApplication::processEvents();

    view.Set_Current_Cell(Sample::Event, 2);
    QTest::keyClick(&view, Qt::Key_F2);
    QComboBox *list = nullptr;
    // A closed editor can live on until its deferred deletion, so findChild might return the combo
    // box of row 1. The visible one is the editor that is open now.
    for (QComboBox *c : view.viewport()->findChildren<QComboBox *>())
        if (c->isVisible())
            list = c;
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isEditable());
    EXPECT_EQ(list->itemText(0), QStringLiteral("A"));
    QTest::keyClick(list, Qt::Key_Down); // the keyboard chooses too
    EXPECT_EQ(chosen.size(), 2);
}

TEST_F(Rule_Table_View_Test, Enter_Moves_Only_With_The_Option)
{
    Stored_Options options;
    view.Follow_Options(&options, {.Enter_Jump = true, .Title_Auto_Size = true});
    view.Set_Current_Cell(Sample::Condition, 1);
    // The view was given a pointer to the options, so a change made after Follow_Options counts
    // from the next key press.
    options.Enable_Jump_Field_Tables = false;
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(view.Current_Column(), Sample::Condition);

    options.Enable_Jump_Field_Tables = true;
    QTest::keyClick(&view, Qt::Key_Return); // over the hidden column
    EXPECT_EQ(view.Current_Column(), Sample::Mnemonic);
    // Mnemonic is the last column, so the move goes on to the next row and starts at Enable,
    // passing over the number column. From row 20 it wraps round to row 1.
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(view.Current_Column(), Sample::Enable);
    EXPECT_EQ(view.Current_Row(), 2);
    view.Set_Current_Cell(Sample::Mnemonic, 20);
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(view.Current_Row(), 1);
    EXPECT_EQ(view.Current_Column(), Sample::Enable);

    // A table that does not use the move ignores the option.
    view.Follow_Options(&options, {});
    view.Set_Current_Cell(Sample::Key, 1);
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(view.Current_Column(), Sample::Key);
}

TEST_F(Rule_Table_View_Test, Enter_In_An_Editor_Commits_And_Moves_One_Cell)
{
    Stored_Options options;
    options.Enable_Jump_Field_Tables = true;
    view.Follow_Options(&options, {.Enter_Jump = true, .Title_Auto_Size = true});
    // Existing text in the list cell shows that typing "12.5" replaces it and does not add to it.
    table.Set_Cell(Sample::Event, 4, QStringLiteral("Vacant"));

    struct Case
    {
        // The column to edit, the text to type and the column where Enter must land. An empty text
        // sends no keys, so that case tests Enter alone.
        int column;
        const char *typed;
        int next_column;
    };
    // A text cell, then a list that takes typed text (the hidden column 5 is passed over).
    for (const Case &c : {Case{Sample::Key, "abc", Sample::Event}, Case{Sample::Condition, "", Sample::Mnemonic},
                          Case{Sample::Event, "12.5", Sample::Condition}}) {
        SCOPED_TRACE(c.column);
        view.Set_Current_Cell(c.column, 4);
        QTest::keyClick(&view, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        if (!editor || editor == &view)
            editor = view.indexWidget(model.Cell_Index(c.column, 4));
        ASSERT_NE(editor, nullptr);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->selectAll();
        if (auto *combo = qobject_cast<QComboBox *>(editor); combo && combo->lineEdit())
            combo->lineEdit()->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        // Exactly one step is expected. If the editor and the table both acted on the same Enter,
        // Key would lead to Condition instead of Event.
        EXPECT_EQ(view.Current_Column(), c.next_column);
        EXPECT_EQ(view.Current_Row(), 4);
    }
    EXPECT_EQ(table.Cell(Sample::Key, 4), QStringLiteral("abc"));
    EXPECT_EQ(table.Cell(Sample::Event, 4), QStringLiteral("12.5"));

    // Going to another row while editing closes the editor without an Enter move.
    view.Set_Current_Cell(Sample::Key, 6);
    QTest::keyClick(&view, Qt::Key_F2);
    view.Set_Current_Cell(Sample::Key, 9);
    QApplication::processEvents();
    EXPECT_EQ(view.Current_Column(), Sample::Key);
    EXPECT_EQ(view.Current_Row(), 9);
}

// Tab and Shift+Tab leave the table for the controls beside it; the arrows move between cells,
// over the hidden column and never into the number column; Return is the table's own.
TEST_F(Rule_Table_View_Test, Tab_Leaves_The_Table_And_The_Arrows_Move_Between_Cells)
{
    QWidget window;
    auto *before = new QPushButton(QStringLiteral("before"), &window);
    view.setParent(&window);
    auto *after = new QPushButton(QStringLiteral("after"), &window);
    QWidget::setTabOrder(before, &view);
    QWidget::setTabOrder(&view, after);
    window.show();
    QApplication::processEvents();
    // Keyboard focus needs an active window; without one, focusWidget() would not show where Tab
    // went.
    window.activateWindow();
    view.setFocus();
    view.Set_Current_Cell(Sample::Enable, 3);
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), before);
    EXPECT_EQ(view.Current_Row(), 3);

    view.Set_Current_Cell(Sample::Enable, 3);
    // Enable is the first column after the number, so Left has nowhere to go and the current cell
    // stays.
    QTest::keyClick(&view, Qt::Key_Left);
    EXPECT_EQ(view.Current_Column(), Sample::Enable);
    view.Set_Current_Cell(Sample::Condition, 3);
    QTest::keyClick(&view, Qt::Key_Right); // over the hidden column
    EXPECT_EQ(view.Current_Column(), Sample::Mnemonic);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.Current_Row(), 4);

    // The event is built by hand so that its accepted flag can be read afterwards. Qt passes an
    // ignored key on to the parent widget, so Return has to be accepted even though this view
    // follows no options and does not move.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // The view is a member of the fixture, but a parent deletes its children. It must leave the
    // window before the window goes out of scope, or it would be destroyed twice.
    view.setParent(nullptr);
}

TEST_F(Rule_Table_View_Test, Title_Double_Click_Sizes_Only_With_The_Option)
{
    Stored_Options options;
    view.Follow_Options(&options, {.Enter_Jump = true, .Title_Auto_Size = true});
    table.Set_Cell(Sample::Mnemonic, 9, QStringLiteral("a rather long mnemonic that needs room"));
    // Just what the cell needs to show its text whole.
    QStyleOptionViewItem option;
    option.initFrom(&view);
    // with the grid line beside the cell.
    const int wide = view.itemDelegate()->sizeHint(option, model.Cell_Index(Sample::Mnemonic, 9)).width() +
                     (view.showGrid() ? 1 : 0);
    // Makes sure that the expected width is more than the bare text, so a column sized to the text
    // without the cell's margins would fail below.
    ASSERT_GT(wide, view.fontMetrics().horizontalAdvance(table.Cell(Sample::Mnemonic, 9)));
    QHeaderView *header = view.horizontalHeader();
    const QPoint title(header->sectionViewportPosition(Sample::Mnemonic) + 20, header->height() / 2);
    // The title's right edge, where a double click would size the column by itself.
    const QPoint edge(header->sectionViewportPosition(Sample::Mnemonic) + header->sectionSize(Sample::Mnemonic) - 1,
                      header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, title);
    // Qt sizes a column by itself on a double click at this edge, so the view has to hold that
    // back too while the option is off.
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, edge);
    EXPECT_EQ(view.columnWidth(Sample::Mnemonic), 70);
    options.Double_Click_Auto_Size = true;
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, title);
    EXPECT_EQ(view.columnWidth(Sample::Mnemonic), wide);
    // The column is made narrow again so that the double click at the edge has to size it on its
    // own.
    view.setColumnWidth(Sample::Mnemonic, 70);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, edge);
    EXPECT_EQ(view.columnWidth(Sample::Mnemonic), wide);
    // A double click in a rule row edits; it never sizes.
    view.setColumnWidth(Sample::Mnemonic, 70);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, Centre(Sample::Mnemonic, 9));
    EXPECT_EQ(view.columnWidth(Sample::Mnemonic), 70);
}

TEST_F(Rule_Table_View_Test, Row_Buttons_Act_On_The_Current_Row_Of_The_Active_Table)
{
    UI_Texts texts;
    Row_Clipboard clipboard;
    texts.Set(1161, QStringLiteral("Are you sure to delete the Row number "));
    texts.Set(902, QStringLiteral("nothing"));
    // The boxes are answered from a script and keep their texts, so no modal dialog stops the
    // test.
    Scripted_Message_Boxes boxes;
    Row_Buttons buttons(clipboard, texts, boxes);
    bool copied = false;
    buttons.Add_Target(
        {&view, Row_Editing{.Routines = Row_Routine_Set::Plain, .Column_1_Flag = false, .Delete_Question = 1161},
         &copied});
    QPushButton del, ins, copy, paste;
    buttons.Connect(&del, &ins, &copy, &paste);
    QSignalSpy copies(&buttons, &Row_Buttons::Row_Copied);

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, Centre(Sample::Number, 5));
    // Nothing has been copied yet, so paste must show text 902 and change no row.
    paste.click();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("nothing")});

    boxes.Answer({true});
    del.click();
    EXPECT_EQ(boxes.Last(), QStringLiteral("Are you sure to delete the Row number 5"));
    // Deleting row 5 moves the rows below up by one, hidden cells included, so row 5 now holds
    // what row 6 held.
    EXPECT_EQ(table.Cell(Sample::Key, 5), QStringLiteral("key 6"));
    EXPECT_EQ(table.Cell(Sample::Hidden, 5), QStringLiteral("hidden 6"));
    EXPECT_EQ(view.model()->data(view.View_Index(Sample::Key, 5)).toString(), QStringLiteral("key 6"));

    // The buttons edit through the model, so the view hears of the moved rows.
    QSignalSpy told(&model, &QAbstractItemModel::dataChanged);
    ins.click();
    ASSERT_EQ(told.size(), 1);
    // The insert is reported once, as one block from the current row to the end: table row 5 is
    // index row 4, and row 20 is index row 19. Rows above it are untouched.
    EXPECT_EQ(told[0][0].value<QModelIndex>(), model.index(4, 0));
    EXPECT_EQ(told[0][1].value<QModelIndex>(), model.index(19, Sample::Count - 1));
    EXPECT_EQ(table.Cell(Sample::Key, 5), QString());
    EXPECT_EQ(table.Cell(Sample::Key, 6), QStringLiteral("key 6"));

    view.Set_Current_Cell(Sample::Key, 6);
    copy.click();
    EXPECT_TRUE(copied);
    EXPECT_EQ(copies.size(), 1);
    view.Set_Current_Cell(Sample::Key, 5);
    // Earlier messages are dropped so that the next check sees what this paste shows.
    boxes.Clear();
    paste.click();
    EXPECT_TRUE(boxes.Nothing_Shown()); // row 5 held only its emptied cells
    // Row 6 was copied with its hidden cell, so the paste has to bring that along as well.
    EXPECT_EQ(table.Cell(Sample::Hidden, 5), QStringLiteral("hidden 6"));
}

} // namespace

namespace {

// The view's rows under a filter: the table rows of what is shown, any letter case, hidden columns
// and check boxes left out; a cell asked for that the filter hides brings every row back.
TEST_F(Rule_Table_View_Test, A_Filter_Shows_Rows_With_Their_Table_Numbers)
{
    // Reads the rows in the order shown and turns each into its table number, so the lists below
    // hold table rows counted from 1.
    const auto shown = [this] {
        std::vector<int> rows;
        for (int view_row = 0; view_row < view.model()->rowCount(); ++view_row)
            rows.push_back(view.Row_Of(view.model()->index(view_row, 0)));
        return rows;
    };
    Rule_Table_Filter *filter = view.Filter();
    // The text may stand anywhere in a cell, so "KEY 1" finds "key 1" and also "key 10" to "key
    // 19", which makes 11 rows.
    filter->Set_Text(QStringLiteral("KEY 1"));
    EXPECT_EQ(shown(), (std::vector<int>{1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(view.model()->data(view.model()->index(1, Sample::Number)).toString(), QStringLiteral("10"));
    filter->Set_Text(QStringLiteral("hidden 5")); // only in the hidden column
    EXPECT_TRUE(shown().empty());

    filter->Set_Text(QStringLiteral("key 2"));
    ASSERT_EQ(shown(), (std::vector<int>{2, 20}));
    // View row 1 is the second match, table row 20. The current row must be given as the table's
    // number, or edits would land in the wrong row.
    view.setCurrentIndex(view.model()->index(1, Sample::Key));
    EXPECT_EQ(view.Current_Row(), 20);
    EXPECT_TRUE(view.View_Index(Sample::Key, 20).isValid());
    // Row 3 is filtered out, so it has no index in the view and the result must be checked before
    // use.
    EXPECT_FALSE(view.View_Index(Sample::Key, 3).isValid());

    // Enabled only: the box checked and some data beside it.
    filter->Set_Text(QString());
    // The box is cleared before the filter is switched on, so the filter reads the new state. The
    // other 19 rows are checked and have key text beside the box.
    table.Set_Checked(Sample::Enable, 4, false);
    filter->Set_Enabled_Only(true);
    std::vector<int> enabled = shown();
    EXPECT_EQ(enabled.size(), 19u);
    EXPECT_EQ(std::find(enabled.begin(), enabled.end(), 4), enabled.end());

    // Problems only, from what the dialog names.
    filter->Set_Enabled_Only(false);
    // QSet has no fixed order, yet the rows appear as 3 and 7 because the filter keeps the order
    // of the table.
    filter->Set_Problems_Only(true, [] { return QSet<int>{7, 3}; });
    EXPECT_EQ(shown(), (std::vector<int>{3, 7}));
    // Row 12 is not among the problem rows, so the view has to switch the filter off before it can
    // go there.
    view.Set_Current_Cell(Sample::Mnemonic, 12);
    EXPECT_FALSE(filter->Active());
    EXPECT_EQ(shown().size(), 20u);
    EXPECT_EQ(view.Current_Row(), 12);
}

} // namespace
