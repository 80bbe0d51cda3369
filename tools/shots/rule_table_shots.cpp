#include "Shots.h"

#include "common/Rule_Table.h"
#include "common/Rule_Table_Model.h"
#include "common/Rule_Table_View.h"

namespace {

// A read-rule-like grid: check boxes (one read-only, one never set), column and cell colours, a
// list column and a hidden column that keeps its index.
void Render_Rule_Table(const QString &folder)
{
    Rule_Table table(8, 12);
    struct Definition
    {
        const char *title;
        int width;
        Cell_Editor editor;
        int colour;
    };
    const Definition definitions[] = {
        {"N", 40, Cell_Editor::Text, No_Colour},
        {"Enable", 50, Cell_Editor::Check_Box, 0xFFD8B0},
        {"Slave IP Address", 101, Cell_Editor::Text, 0xE0FAFE},
        {"Port", 45, Cell_Editor::Text, 0xE0FAFE},
        {"Type", 110, Cell_Editor::List, 0xE0FAFE},
        {"Hidden", 60, Cell_Editor::Text, 0xA8FFA8},
        {"Swap", 40, Cell_Editor::Check_Box, 0xFFFFA8},
        {"Mnemonic", 160, Cell_Editor::Text, 0xFFFFFF},
    };
    for (int column = 0; column < 8; ++column) {
        Rule_Column &c = table.Column(column);
        c.Title = QString::fromLatin1(definitions[column].title);
        c.Width = definitions[column].width;
        c.Editor = definitions[column].editor;
        c.Colour = definitions[column].colour;
        c.Centred = c.Editor == Cell_Editor::Check_Box;
    }
    table.Column(4).Entries = {QStringLiteral("Coil Status"), QStringLiteral("Holding Register")};
    table.Set_Column_Hidden(5, true);
    table.Number_Rows();
    for (int row = 1; row <= 12; ++row)
        table.Set_Cell(1, row, QStringLiteral("Y"));
    const char *types[] = {"Coil Status", "Holding Register", "Holding Register", "Coil Status"};
    for (int row = 1; row <= 4; ++row) {
        table.Set_Cell(2, row, QStringLiteral("192.168.1.%1").arg(100 + row));
        table.Set_Cell(3, row, QStringLiteral("502"));
        table.Set_Cell(4, row, QString::fromLatin1(types[row - 1]));
        table.Set_Cell(5, row, QStringLiteral("not shown"));
        table.Set_Checked(6, row, row % 2 == 0);
        table.Set_Cell(7, row, QStringLiteral("Rule %1").arg(row));
    }
    table.Set_Checked(1, 3, false);
    table.Set_Cell(1, 5, QString());
    table.Set_Read_Only(1, 4, true);
    table.Set_Cell_Colour(7, 3, 0xFCD6F4);

    Rule_Table_Model model(table);
    Rule_Table_View view;
    view.Set_Table_Model(&model);
    view.resize(600, 300);
    view.Select_Row(2);
    Save_Shot(view, folder, QStringLiteral("rule_table"));
}

const Shot_Registrar registrar(QStringLiteral("rule_table"), Render_Rule_Table);

} // namespace
