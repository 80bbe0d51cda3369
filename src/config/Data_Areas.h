#pragma once

#include "config/DALI2_Access_Data.h"
#include "config/Modbus_Rules_Data.h"

#include <QString>

#include <array>
#include <string>
#include <utility>
#include <vector>

// Which bytes of the gateway's data areas each rule fills or takes, read as the image reads the
// rules: only the rules the image takes, each from its Position to its last data byte.
//
// Three areas, each checked and drawn on its own: the input area the Modbus read rules fill, the
// output area the write rules take, and the data array the DALI-2 set access rules fill. Nothing
// says whether the DALI-2 array is one of the Modbus areas or where the DALI device map lies, so
// no rule of one kind is ever compared with a rule of another.
namespace Config {

enum class Area_Kind { Input, Output, DALI2 };
constexpr std::size_t Area_Count = 3;

// Positions the DALI page allows are 0..1440; a two-byte value at 1440 reaches one byte further.
constexpr int DALI2_Positions = 1441;

// One rule's bytes: First..Last, Last possibly past the area's end.
struct Area_Span
{
    int Row = 0; // the rule's row in its table, from 1 (document order)
    int First = 0;
    int Last = 0;
    int Line = 0; // the row's line in its file, 0 where unknown
    std::string Mnemonic;
};

// A run of neighbouring items on one line, each item filling First..Last: runs that nothing fills,
// runs that one item fills alone, and runs in which every position is filled by two items or more,
// each of those taken whole, with every item that fills any of it.
struct Cover_Run
{
    qint64 First = 0;
    qint64 Last = 0;
    std::vector<std::size_t> Items; // none: free; one: that item's alone; more: shared, in index order
};

// The runs from 0 (or the first item, when from_zero is false) to the last position any item
// fills, in order, in n log n: the output grows with the items, not with the pairs of them.
std::vector<Cover_Run> Cover_Runs(const std::vector<std::pair<qint64, qint64>> &items, bool from_zero);

// Bytes two rules or more fill: every byte of First..Last is filled at least twice; Spans are all
// the rules that fill any of it, in row order.
struct Area_Overlap
{
    int First = 0;
    int Last = 0;
    std::vector<std::size_t> Spans;
};

struct Data_Area
{
    Area_Kind Kind = Area_Kind::Input;
    int Size = 0;
    const char *File = "";
    const char *Table = "";
    const char *Position_Column = "Position";
    std::vector<Area_Span> Spans; // in row order
    // The area cut into runs of free bytes, one rule's bytes and overlaps, from byte 0 to the
    // area's end or the last byte a rule fills, whichever is later.
    std::vector<Cover_Run> Runs;
    std::vector<Area_Overlap> Overlaps; // by first byte

    // The spans that hold byte, in row order (for a cell's hint).
    std::vector<std::size_t> Owners(int byte) const;
};

struct Data_Map
{
    std::array<Data_Area, Area_Count> Area;
    const Data_Area &operator[](Area_Kind kind) const { return Area[static_cast<std::size_t>(kind)]; }
};

Data_Map Map_Data_Areas(const Modbus_Rules_Data &modbus, const DALI2_Access_Data &dali2);

// The last byte a Modbus rule fills from its Position, the Position itself at least: bit points
// from the start bit on, eight a byte; registers two bytes each.
qint64 Modbus_Last_Byte(bool bits, qint64 position, qint64 npoint, qint64 bit);

// The image takes a set access rule whose Enable is exactly "Y".
bool SetAccess_Row_Taken(const SetAccess_Row &row);
// "3", "3-4" for a byte range.
QString Byte_Range_Text(int first, int last);

} // namespace Config
