#pragma once

#include "common/Rule_Table.h"

class UI_Texts;

// The two rule tables of the Modbus TCP Master page as data: their columns, the new-row values
// and the position lists.
namespace Modbus {

constexpr int Rule_Rows = 512;
// Sizes of the gateway's input and output data areas.
constexpr int NByte_IN = 128;
constexpr int NByte_OUT = 1540;

// Both tables end their content at the first row with an empty address.
constexpr int Key_Column = 2;

enum class Table_Kind { Read, Write };

// Columns of the read table.
namespace Read {
enum Column {
    N,
    Enable,
    IP_Address,
    Port,
    Slave_ID,
    Type,
    Address,
    NPoint,
    PollTime,
    MaxError,
    Position,
    Bit,
    Swap,
    Mnemonic,
    Column_Count
};
} // namespace Read

// Columns of the write table; OnChange and OnCMD are hidden for good but keep their cells.
namespace Write {
enum Column {
    N,
    Enable,
    IP_Address,
    Port,
    Slave_ID,
    Type,
    Address,
    NPoint,
    PollTime,
    OnChange,
    OnCMD,
    MaxError,
    Position,
    Bit,
    Swap,
    Mnemonic,
    Column_Count
};
} // namespace Write

// Where each checked field sits in a table; the checks and the file walk both tables alike.
struct Layout
{
    Table_Kind Kind;
    int Enable, IP_Address, Port, Slave_ID, Type, Address, NPoint, PollTime, MaxError, Position, Bit, Swap,
        Mnemonic;
};
const Layout &Layout_Of(Table_Kind kind);

// Sets the size, the column widths, editors, lists, colours and hidden flags of a table (once,
// when the page is created) and its titles from the texts.
void Define_Table(Rule_Table &table, Table_Kind kind, const UI_Texts &texts);
void Apply_Titles(Rule_Table &table, Table_Kind kind, const UI_Texts &texts);

// The "Position" list: "0" to area size - 1.
void Set_Position_List(Rule_Table &table, Table_Kind kind, int area_size);

// Every row numbered, "Y" in column 1, every other cell empty, every cell editable.
void Prepare_Table(Rule_Table &table);

} // namespace Modbus
