#pragma once

#include <array>
#include <cstddef>
#include <string>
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

// One row element of a table section: the cells by the file's attributes, in the order the file
// writes them, and the line it stood on (0 for a row that was not read from a file).
template <std::size_t Columns>
struct Table_Row
{
    std::array<Text_Cell, Columns> Cell;
    int Line = 0;

    Text_Cell &operator[](std::size_t column) { return Cell[column]; }
    const Text_Cell &operator[](std::size_t column) const { return Cell[column]; }

    // Equal cells; the line where a row stood does not count.
    bool operator==(const Table_Row &other) const { return Cell == other.Cell; }
};

} // namespace Config
