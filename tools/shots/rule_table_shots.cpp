/*
 * Draws the shared rule grid on its own, without a page or a project behind it. A Rule_Table is
 * given its columns from one definition list, then filled with a few rows and some special cells.
 * A model wraps the table and a view shows the model, and that view is what gets saved. Columns
 * are addressed by the Shot_Column constants throughout, and rows count from 1.
 */
#include "Shots.h"

#include "common/Rule_Table.h"
#include "common/Rule_Table_Model.h"
#include "common/Rule_Table_View.h"

namespace {

namespace Shot_Column {
// Count stays last because it sizes the table and the definition list. A new column needs an entry
// at the same place in that list.
enum : int { Number = Number_Column, Enable, Slave_IP_Address, Port, Type, Hidden, Swap, Mnemonic, Count };
}

// A read-rule-like grid: check boxes (one read-only, one never set), column and cell colours, a
// list column and a hidden column that keeps its index.
void Render_Rule_Table(const QString &folder)
{
    constexpr int rows = 12;
    Rule_Table table(Shot_Column::Count, rows);
    struct Definition
    {
        const char *title;
        int width;
        Cell_Editor editor;
        int colour;
    };
    // In the order of Shot_Column, since the loop below uses the column number as index; swapped
    // lines would give a column the wrong title and editor.
    const Definition definitions[Shot_Column::Count] = {
        {"N", 40, Cell_Editor::Text, No_Colour},
        {"Enable", 50, Cell_Editor::Check_Box, 0xFFD8B0},
        {"Slave IP Address", 101, Cell_Editor::Text, 0xE0FAFE},
        {"Port", 45, Cell_Editor::Text, 0xE0FAFE},
        {"Type", 110, Cell_Editor::List, 0xE0FAFE},
        {"Hidden", 60, Cell_Editor::Text, 0xA8FFA8},
        {"Swap", 40, Cell_Editor::Check_Box, 0xFFFFA8},
        {"Mnemonic", 160, Cell_Editor::Text, 0xFFFFFF},
    };
    for (int column = Shot_Column::Number; column < Shot_Column::Count; ++column) {
        Rule_Column &c = table.Column(column);
        c.Title = QString::fromLatin1(definitions[column].title);
        c.Width = definitions[column].width;
        c.Editor = definitions[column].editor;
        c.Colour = definitions[column].colour;
        c.Centred = c.Editor == Cell_Editor::Check_Box;
    }
    table.Column(Shot_Column::Type).Entries = {QStringLiteral("Coil Status"), QStringLiteral("Holding Register")};
    // Swap and Mnemonic keep their numbers although the column before them is hidden. The visible
    // widths add up to 546, which fits the view of 600; with the hidden 60 they would not.
    table.Set_Column_Hidden(Shot_Column::Hidden, true);
    table.Number_Rows();
    // Covers all twelve rows, so rows 5 to 12 show an Enable box and otherwise empty cells.
    for (int row = 1; row <= rows; ++row)
        table.Set_Cell(Shot_Column::Enable, row, QStringLiteral("Y"));
    const char *types[] = {"Coil Status", "Holding Register", "Holding Register", "Coil Status"};
    for (int row = 1; row <= 4; ++row) {
        table.Set_Cell(Shot_Column::Slave_IP_Address, row, QStringLiteral("192.168.1.%1").arg(100 + row));
        table.Set_Cell(Shot_Column::Port, row, QStringLiteral("502"));
        table.Set_Cell(Shot_Column::Type, row, QString::fromLatin1(types[row - 1]));
        table.Set_Cell(Shot_Column::Hidden, row, QStringLiteral("not shown"));
        // Rows 2 and 4 are checked, 1 and 3 explicitly unchecked, and from row 5 on the cell is
        // left unset.
        table.Set_Checked(Shot_Column::Swap, row, row % 2 == 0);
        table.Set_Cell(Shot_Column::Mnemonic, row, QStringLiteral("Rule %1").arg(row));
    }
    // The exceptions follow the loops, which would otherwise overwrite them. Row 3 is unchecked,
    // while row 5 is emptied to show a box without a value.
    table.Set_Checked(Shot_Column::Enable, 3, false);
    table.Set_Cell(Shot_Column::Enable, 5, QString());
    table.Set_Read_Only(Shot_Column::Enable, 4, true);
    table.Set_Cell_Colour(Shot_Column::Mnemonic, 3, 0xFCD6F4);

    // Table, model and view are declared in this order so that they are destroyed in reverse and
    // the view goes before what it displays.
    Rule_Table_Model model(table);
    Rule_Table_View view;
    view.Set_Table_Model(&model);
    view.resize(600, 300);
    view.Select_Row(2);
    Save_Shot(view, folder, QStringLiteral("rule_table"));
}

const Shot_Registrar registrar(QStringLiteral("rule_table"), Render_Rule_Table);

} // namespace
