#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The configuration's files as data: every value is the file's own text, in UTF-8, kept exactly as
// it stands (nothing trimmed, converted or re-formatted), with a mark of whether the attribute or
// element was there at all: a missing value and an empty one mean different things to the gateway.
namespace Config {

struct Text_Cell
{
    std::string Text;
    bool Present = false;

    Text_Cell() = default;
    Text_Cell(std::string text, bool present = true) : Text(std::move(text)), Present(present) {}

    bool operator==(const Text_Cell &) const = default;
};

// A parser's text, which ends at its terminating zero: it is measured only where it is read as a
// whole, and read as a number without being measured at all.
class Zero_Text
{
public:
    Zero_Text() = default;
    explicit Zero_Text(const char *text) : text_(text) {}

    const char *c_str() const { return text_; }
    operator std::string_view() const { return text_; }

    friend bool operator==(Zero_Text a, Zero_Text b) { return std::strcmp(a.text_, b.text_) == 0; }
    friend bool operator==(Zero_Text a, std::string_view b) { return std::string_view(a) == b; }

private:
    const char *text_ = "";
};

// A cell as the compiler reads it: the text left where the loaded document holds it, without a
// copy. Valid while that document stays loaded.
struct Text_View
{
    Zero_Text Text;
    bool Present = false;

    bool operator==(const Text_View &) const = default;
};

// Clearing and filling a cell of either kind from a parser's text (which ends at its zero); a
// cleared text keeps its storage.
inline void Clear_Cell(Text_Cell &cell)
{
    cell.Text.clear();
    cell.Present = false;
}
inline void Clear_Cell(Text_View &cell)
{
    cell = {};
}
inline void Fill_Cell(Text_Cell &cell, const char *text)
{
    cell.Text.assign(text);
    cell.Present = true;
}
inline void Fill_Cell(Text_View &cell, const char *text)
{
    cell.Text = Zero_Text(text);
    cell.Present = true;
}

// One row element of a table section: the cells by the file's attributes, in the order the file
// writes them, and the line it stood on (0 for a row that was not read from a file).
template <std::size_t Columns, typename Cell_Type = Text_Cell>
struct Table_Row
{
    std::array<Cell_Type, Columns> Cell;
    int Line = 0;

    Cell_Type &operator[](std::size_t column) { return Cell[column]; }
    const Cell_Type &operator[](std::size_t column) const { return Cell[column]; }

    // Equal cells; the line where a row stood does not count.
    bool operator==(const Table_Row &other) const { return Cell == other.Cell; }
};

} // namespace Config
