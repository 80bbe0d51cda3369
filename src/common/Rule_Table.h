#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// How a cell is edited.
enum class Cell_Editor {
    Text,          // free text
    List,          // drop-down list, selection only
    Editable_List, // drop-down list that also accepts typed text
    Check_Box,     // yes/no cell holding "Y" or "N"
};

// What the editor of one cell is made of, chosen just before the cell is edited.
struct Editor_Choice
{
    Cell_Editor Editor = Cell_Editor::Text;
    QStringList Entries;
};

// A colour as 0xRRGGBB; No_Colour leaves the view's own background.
constexpr int No_Colour = -1;

struct Rule_Column
{
    QString Title;
    int Width = 64;
    Cell_Editor Editor = Cell_Editor::Text;
    QStringList Entries; // list entries of a List / Editable_List column
    int Colour = No_Colour;
    bool Centred = false;
    QString Hint; // shown on the title cell only
    bool Hidden = false;
};

struct Rule_Cell
{
    QString Text;
    bool Check_Box = false; // the cell carries a check box; its text is then its state
    bool Read_Only = false;
    int Colour = No_Colour; // overrides the column's colour

    friend bool operator==(const Rule_Cell &, const Rule_Cell &) = default;
};

// Column 0 holds the row numbers; the rule's fields start at column 1 (Enable, where a table has
// one).
constexpr int Number_Column = 0;
constexpr int First_Data_Column = 1;

// Each table names its columns in the header that defines it, one unscoped enum in a namespace
// so the names read as column indexes and the last one counts them:
//
//   namespace Read_Column {
//   enum : int { Number = Number_Column, Enable, Slave_IP_Address, Port, ..., Mnemonic, Count };
//   }
//   Rule_Table read(Read_Column::Count, 512);
//   read.Column(Read_Column::Enable).Editor = Cell_Editor::Check_Box;

// A rule grid as data: row 0 holds the column titles, rows 1..R the rules. Column 0 holds the row
// numbers and no row routine moves it. Every column keeps its index for good: a hidden column
// keeps its cells and takes part in every row routine. Addresses are (column, row) throughout;
// a cell address outside the table reads as an empty cell and ignores writes, but a column
// definition asked for outside the table is a programming fault and stops the program.
class Rule_Table
{
public:
    Rule_Table() = default;
    Rule_Table(int column_count, int rule_rows);

    // Sets the size and empties every cell; column definitions of kept columns stay.
    void Resize(int column_count, int rule_rows);

    // All columns, hidden ones included.
    int Column_Count() const { return static_cast<int>(columns_.size()); }
    // The shown columns only.
    int Visible_Column_Count() const;
    // The title row plus the rule rows.
    int Row_Count() const { return rule_rows_ + 1; }
    int Rule_Rows() const { return rule_rows_; }

    bool Valid_Column(int column) const { return column >= 0 && column < Column_Count(); }
    bool Valid_Cell(int column, int row) const { return Valid_Column(column) && row >= 1 && row <= rule_rows_; }

    // A column's definition. An index outside the table is fatal (qFatal, in every build): a
    // wrong column constant must not pass unnoticed.
    const Rule_Column &Column(int column) const;
    Rule_Column &Column(int column);

    // Checked like Column().
    void Set_Column_Hidden(int column, bool hidden) { Column(column).Hidden = hidden; }
    bool Column_Hidden(int column) const { return Column(column).Hidden; }

    // Column 0 as the fixed number column (the usual case). A table without one shows column 0
    // as an ordinary column.
    bool Has_Fixed_Column() const { return fixed_column_; }
    void Set_Fixed_Column(bool fixed) { fixed_column_ = fixed; }

    // Row 0 reads and writes the column titles.
    QString Cell(int column, int row) const;
    void Set_Cell(int column, int row, const QString &text);

    bool Has_Check_Box(int column, int row) const;
    void Set_Check_Box(int column, int row, bool check_box);
    // Gives every rule cell of the column a check box (column checked like Column()).
    void Set_Check_Box_Column(int column);

    // A check box reads checked when its text is "Y"; a cell never set reads unchecked.
    bool Is_Checked(int column, int row) const;
    void Set_Checked(int column, int row, bool checked);

    // True where the view shows a check box: the cell carries one or its column edits by one.
    bool Shows_Check_Box(int column, int row) const;

    bool Read_Only(int column, int row) const;
    void Set_Read_Only(int column, int row, bool read_only);
    // Column checked like Column().
    void Set_Column_Read_Only(int column, bool read_only);

    // The cell's own colour, else its column's.
    int Cell_Colour(int column, int row) const;
    void Set_Cell_Colour(int column, int row, int colour);

    // The editor a cell gets when nobody chooses one: its column's (checked like Column()).
    Editor_Choice Default_Editor(int column) const;

    // Writes 1..R into the number column.
    void Number_Rows();

    // Direct access for the row routines (no bounds check: callers use Valid_Cell).
    const Rule_Cell &Cell_At(int column, int row) const { return cells_[Index(column, row)]; }
    Rule_Cell &Cell_At(int column, int row) { return cells_[Index(column, row)]; }

private:
    // Stops the program when the column is outside the table.
    void Check_Column(int column) const;

    std::size_t Index(int column, int row) const
    {
        return static_cast<std::size_t>(row - 1) * columns_.size() + static_cast<std::size_t>(column);
    }

    std::vector<Rule_Column> columns_;
    std::vector<Rule_Cell> cells_; // rows 1..R, row-major
    int rule_rows_ = 0;
    bool fixed_column_ = true;
};

// Number of content rows: rows from row 1 down to the row before the first whose key cell,
// trimmed, is empty. Checks and saving stop there.
int Content_Row_Count(const Rule_Table &table, int key_column);

// The first row from the end of content down (the end row itself included, its other cells are
// lost as well) that holds data, or 0 when there is none.
int First_Row_With_Data_Below_End(const Rule_Table &table, int key_column);

inline bool Has_Data_Below_End(const Rule_Table &table, int key_column)
{
    return First_Row_With_Data_Below_End(table, key_column) != 0;
}
