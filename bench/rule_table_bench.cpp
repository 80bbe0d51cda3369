#include "common/Row_Routines.h"
#include "common/Rule_Table.h"
#include "common/Rule_Table_Filter.h"
#include "common/Rule_Table_Model.h"
#include "common/Rule_Table_View.h"
#include "language/UI_Texts.h"
#include "platform/Message_Boxes.h"

#include <QApplication>
#include <QUndoStack>

#include <malloc.h>

#include <benchmark/benchmark.h>

namespace {

// The largest rule grid, laid out like the Modbus write table: 512 rows, 16 columns with check
// boxes, a list, colours and two hidden columns, every cell filled.
namespace Write_Column {
// The order is the column order of the grid. Count serves as the number of columns, which holds as
// long as Number_Column is 0; a new column has to go before it.
enum : int {
    Number = Number_Column,
    Enable,
    Slave_IP_Address,
    Port,
    Slave_ID,
    Type,
    Address,
    NPoint,
    Poll_Time,
    On_Change,
    On_CMD,
    Max_Error,
    Position,
    Start_Bit,
    Swap,
    Mnemonic,
    Count
};
}
constexpr int Large_Rows = 512;

// The user who says Yes to the delete question.
class Always_Yes final : public Message_Boxes
{
public:
    void Error(const QString &) override {}
    void Warning(const QString &) override {}
    bool Question(const QString &) override { return true; }
};

// Sets size, columns and cells from the start on each call, so it can run again on a table that is
// already filled, as Reload needs.
void Fill_Large_Table(Rule_Table &table)
{
    table.Resize(Write_Column::Count, Large_Rows);
    for (int column = Write_Column::Number; column < Write_Column::Count; ++column) {
        Rule_Column &definition = table.Column(column);
        definition.Title = QStringLiteral("Column %1").arg(column);
        definition.Width = 60;
        definition.Colour = 0xE0FAFE;
        definition.Hint = QStringLiteral("Hint %1").arg(column);
    }
    // The editors have to be set before the cells are filled, because the loop below asks each
    // column's editor what kind of value to store.
    for (int column : {Write_Column::Enable, Write_Column::On_Change, Write_Column::On_CMD, Write_Column::Swap}) {
        table.Column(column).Editor = Cell_Editor::Check_Box;
        table.Column(column).Centred = true;
    }
    table.Column(Write_Column::Type).Editor = Cell_Editor::List;
    table.Column(Write_Column::Type).Entries = {QStringLiteral("Coil Status"), QStringLiteral("Holding Register")};
    // Hidden columns still get their cells below, so they add to the cost of filling but not to
    // that of painting.
    table.Set_Column_Hidden(Write_Column::On_Change, true);
    table.Set_Column_Hidden(Write_Column::On_CMD, true);
    table.Number_Rows();
    // Rows count from 1, and the number column is left to Number_Rows.
    for (int row = 1; row <= Large_Rows; ++row) {
        for (int column = First_Data_Column; column < Write_Column::Count; ++column) {
            if (table.Column(column).Editor == Cell_Editor::Check_Box)
                table.Set_Checked(column, row, row % 2 == 0);
            else
                table.Set_Cell(column, row, QStringLiteral("192.168.%1.%2").arg(row % 256).arg(column));
        }
    }
}

void Rule_Table_Fill_And_Show(benchmark::State &state)
{
    for (auto _ : state) {
        // Declared inside the loop, so building and destroying are timed as well. The order
        // matters: the view is destroyed first, while its model and table still exist.
        Rule_Table table;
        Fill_Large_Table(table);
        Rule_Table_Model model(table);
        Rule_Table_View view;
        view.resize(1000, 480);
        view.Set_Table_Model(&model);
        view.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(view.Current_Row());
    }
}
BENCHMARK(Rule_Table_Fill_And_Show)->Unit(benchmark::kMillisecond);

// Every cell rewritten behind the view, then one repaint: a dialog loading its file again.
void Rule_Table_Reload_Shown(benchmark::State &state)
{
    Rule_Table table;
    Fill_Large_Table(table);
    Rule_Table_Model model(table);
    Rule_Table_View view;
    view.resize(1000, 480);
    view.Set_Table_Model(&model);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        // The new content equals the old, so each round does the same amount of work.
        model.Reload(Fill_Large_Table);
        QApplication::processEvents();
    }
}
BENCHMARK(Rule_Table_Reload_Shown)->Unit(benchmark::kMillisecond);

// Insert Row and Delete Row at row 1 of the full, shown table (every row moves), then the repaint:
// the slowest click of a row button.
void Rule_Table_Insert_And_Delete_Row_Shown(benchmark::State &state)
{
    Rule_Table table;
    Fill_Large_Table(table);
    Rule_Table_Model model(table);
    Rule_Table_View view;
    view.resize(1000, 480);
    view.Set_Table_Model(&model);
    view.show();
    QApplication::processEvents();
    const Row_Editing editing{.Routines = Row_Routine_Set::Plain, .Column_1_Flag = false, .Delete_Question = 1161};
    UI_Texts texts;
    Always_Yes boxes;
    for (auto _ : state) {
        model.Insert_Row(1, editing);
        // Each edit gets its own pass of the event loop; with a single pass at the end, the two
        // repaints could merge into one. A round is therefore two clicks, not one.
        QApplication::processEvents();
        model.Delete_Row(1, editing, texts, boxes);
        QApplication::processEvents();
    }
}
BENCHMARK(Rule_Table_Insert_And_Delete_Row_Shown)->Unit(benchmark::kMillisecond);

// A block of every shown column of the full table, as a spreadsheet hands it over.
QByteArray Full_Block(const Rule_Table &table, const QString &tag)
{
    QByteArray block;
    for (int row = 1; row <= table.Rule_Rows(); ++row) {
        QStringList fields;
        for (int column = First_Data_Column; column < table.Column_Count(); ++column) {
            if (table.Column(column).Hidden)
                continue;
            fields << (table.Column(column).Editor == Cell_Editor::Check_Box
                           ? QStringLiteral("Y")
                           : tag + QString::number(row * 100 + column));
        }
        block += fields.join(u'\t').toUtf8() + "\r\n";
    }
    return block;
}

// Undo and redo of a 512-row paste over the full, shown table, each with its repaint (budget
// 100 ms each).
void Rule_Table_Undo_Redo_512_Row_Paste(benchmark::State &state)
{
    Rule_Table table;
    Fill_Large_Table(table);
    Rule_Table_Model model(table);
    QUndoStack stack;
    UI_Texts texts;
    Always_Yes boxes;
    model.Set_Undo_Stack(&stack, &texts);
    Rule_Table_View view;
    view.resize(1000, 480);
    view.Set_Table_Model(&model);
    view.Follow_Block_Keys(&texts, &boxes);
    view.show();
    QApplication::processEvents();
    view.Set_Current_Cell(Write_Column::Enable, 1);
    if (!view.Paste_Block(Full_Block(table, QStringLiteral("p"))) || stack.count() != 1)
        state.SkipWithError("the paste did not make one step");
    for (auto _ : state) {
        stack.undo();
        QApplication::processEvents();
        stack.redo();
        QApplication::processEvents();
    }
}
BENCHMARK(Rule_Table_Undo_Redo_512_Row_Paste)->Unit(benchmark::kMillisecond);

// The heap one hundred undo steps hold on the full table (budget 20 MB): cell edits, Delete Row
// and Insert Row at row 1 (every row moves), 16-row block pastes and one 512-row paste.
void Rule_Table_Hundred_Undo_Steps_Memory(benchmark::State &state)
{
    UI_Texts texts;
    Always_Yes boxes;
    const Row_Editing editing{.Routines = Row_Routine_Set::Plain, .Column_1_Flag = false, .Delete_Question = 1161};
    for (auto _ : state) {
        Rule_Table table;
        Fill_Large_Table(table);
        Rule_Table_Model model(table);
        QUndoStack stack;
        model.Set_Undo_Stack(&stack, &texts);
        Rule_Table_View view;
        view.Set_Table_Model(&model);
        view.Follow_Block_Keys(&texts, &boxes);
        const QByteArray big = Full_Block(table, QStringLiteral("q"));
        const QByteArray small = big.split('\n').mid(0, 16).join('\n') + "\n";
        const std::size_t heap_before = mallinfo2().uordblks;
        for (int step = 0; step < 100; ++step) {
            switch (step % 4) {
            case 0:
                model.Set_Cell(Write_Column::Mnemonic, 1 + step, QStringLiteral("edited %1").arg(step));
                break;
            case 1:
                model.Delete_Row(1, editing, texts, boxes);
                break;
            case 2:
                model.Insert_Row(1, editing);
                break;
            default:
                view.Set_Current_Cell(Write_Column::Enable, 1 + step);
                view.Paste_Block(step == 99 ? big : small);
            }
        }
        const std::size_t heap_after = mallinfo2().uordblks;
        if (stack.count() != 100)
            state.SkipWithError("not one hundred steps");
        state.counters["MB"] = double(heap_after - heap_before) / 1e6;
    }
}
BENCHMARK(Rule_Table_Hundred_Undo_Steps_Memory)->Unit(benchmark::kMillisecond)->Iterations(3);

// One key typed into Find over the full, shown table: the rows filtered again and the view
// repainted (budget 50 ms a key). The texts alternate between a longer and a shorter match.
void Rule_Table_Filter_Key(benchmark::State &state)
{
    Rule_Table table;
    Fill_Large_Table(table);
    Rule_Table_Model model(table);
    Rule_Table_View view;
    view.resize(1000, 480);
    view.Set_Table_Model(&model);
    view.show();
    QApplication::processEvents();
    const QString texts[] = {QStringLiteral("192.168.1"), QStringLiteral("192.168.12")};
    int key = 0;
    for (auto _ : state) {
        view.Filter()->Set_Text(texts[key++ % 2]);
        QApplication::processEvents();
    }
}
BENCHMARK(Rule_Table_Filter_Key)->Unit(benchmark::kMillisecond);

} // namespace
