#include "common/Rule_Table.h"
#include "common/Rule_Table_Model.h"
#include "common/Rule_Table_View.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// The largest rule grid: 512 rows, 16 columns with check boxes, lists, colours and two hidden
// columns, every cell filled.
void Fill_Large_Table(Rule_Table &table)
{
    table.Resize(16, 512);
    for (int column = 0; column < 16; ++column) {
        Rule_Column &definition = table.Column(column);
        definition.Title = QStringLiteral("Column %1").arg(column);
        definition.Width = 60;
        definition.Colour = 0xE0FAFE;
        definition.Hint = QStringLiteral("Hint %1").arg(column);
    }
    for (int column : {1, 9, 10, 14}) {
        table.Column(column).Editor = Cell_Editor::Check_Box;
        table.Column(column).Centred = true;
    }
    table.Column(5).Editor = Cell_Editor::List;
    table.Column(5).Entries = {QStringLiteral("Coil Status"), QStringLiteral("Holding Register")};
    table.Set_Column_Hidden(9, true);
    table.Set_Column_Hidden(10, true);
    table.Number_Rows();
    for (int row = 1; row <= 512; ++row) {
        for (int column = 1; column < 16; ++column) {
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
        Fill_Large_Table(table);
        model.Table_Reset();
        view.Apply_Columns();
        QApplication::processEvents();
    }
}
BENCHMARK(Rule_Table_Reload_Shown)->Unit(benchmark::kMillisecond);

} // namespace
