#pragma once

#include "common/Rule_Table.h"

#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

class UI_Texts;

// Blocks of cells to and from spreadsheet programs: tab-separated text, one line per row, read
// and written by the CSV module with its formula guard, so a block goes the way a file does.

// The cells of the given rows and columns, as a spreadsheet pastes them (no byte-order mark).
std::string Block_Text(const Rule_Table &table, const std::vector<int> &columns, const std::vector<int> &rows);

struct Block_Cell
{
    int Column;
    int Row;
    QString Text;
};

// What a paste at a cell would do, worked out before anything changes.
struct Block_Paste
{
    QString Error;                 // the block is refused: nothing may be pasted
    int Block_Rows = 0;            // rows of the block
    int Rows_Cut = 0;              // of them, rows past the table's last row (left out when the user agrees)
    bool Overwrites = false;       // some cell that holds data gets another text
    QStringList Flagged;           // cells the table does not take as they stand, one text each
    std::vector<Block_Cell> Cells; // what is written, without the cut rows and the flagged cells that cannot be
    int First_Row = 0;
    int Last_Row = 0; // the last row written, First_Row - 1 when none
};

// The block's fields go into the columns given (the shown columns from the anchor cell on, hidden
// ones left out), its lines into the rows from first_row down. Refused like an imported file:
// bytes that are not UTF-8 text, broken quoting, more fields than columns. Flagged: a check-box
// cell that is neither "Y" nor "N", a read-only cell (left as it is).
Block_Paste Plan_Block_Paste(const Rule_Table &table, std::string_view bytes, const std::vector<int> &columns,
                             int first_row, const UI_Texts &texts);
