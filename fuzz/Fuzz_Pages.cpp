/*
 * Goes through two tables row by row from row 1, column by column from 0, and returns a
 * description of the first cell that differs.
 */
#include "Fuzz_Pages.h"

std::string Table_Difference(const Rule_Table &a, const Rule_Table &b, int rows)
{
    for (int row = 1; row <= rows; ++row) {
        for (int column = 0; column < a.Column_Count(); ++column) {
            // Table a alone decides whether a cell is a check box, and its column count sets the
            // width compared; b is read the same way.
            const bool box = a.Shows_Check_Box(column, row);
            const bool same = box ? a.Is_Checked(column, row) == b.Is_Checked(column, row)
                                  : a.Cell(column, row) == b.Cell(column, row);
            if (!same)
                return "column " + std::to_string(column) + ", row " + std::to_string(row) + ": \"" +
                       a.Cell(column, row).toStdString() + "\" / \"" + b.Cell(column, row).toStdString() + "\"";
        }
    }
    return {};
}
