#pragma once

#include "common/File_Report.h"
#include "common/Rule_Table.h"
#include "config/Modbus_Rules_Data.h"

#include <QStringList>

#include <vector>

class UI_Texts;

// The two rule tables of the Modbus TCP Master page as data: their columns, the new-row values
// and the position lists.
namespace Modbus {

constexpr int Rule_Rows = int(Config::Modbus_Rows);
// Sizes of the gateway's input and output data areas.
constexpr int NByte_IN = Config::NByte_IN;
constexpr int NByte_OUT = Config::NByte_OUT;

// Both tables end their content at the first row with an empty address.
constexpr int Key_Column = 2;

using Table_Kind = Config::Modbus_Table;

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
    int Enable, IP_Address, Port, Slave_ID, Type, Address, NPoint, PollTime, MaxError, Position, Bit, Swap, Mnemonic;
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

// The table column of a file attribute, or -1 (OnChange and OnCMD in the read table).
int Column_Of(Table_Kind kind, std::size_t attribute);

// Fills rows 1, 2, ... of a prepared table from the file's rows (those beyond the table are left
// out), showing what the gateway does: Enable and Swap checked exactly when the gateway takes the
// rule and swaps its bytes, a missing Port as the 502 the gateway uses. Every other text stands
// as the file has it.
void Fill_Table(Rule_Table &table, Table_Kind kind, const std::vector<Config::Modbus_Row> &rows);

// The rows the page saves: row 1 down to the end of content, every attribute of the table's
// row with its cell's text, OnChange and OnCMD "N".
std::vector<Config::Modbus_Row> Table_Rows(const Rule_Table &table, Table_Kind kind);
Config::Modbus_Rules_Data Tables_Data(const Rule_Table &read, const Rule_Table &write);

// What OK without an edit would lose or change: the findings of a file not read whole, then the
// rules whose image would change (before: the file as read, unedited: the tables just filled).
QStringList Losses_On_Save(const File_Report &report, const Config::Modbus_Rules_Data &before,
                           const Config::Modbus_Rules_Data &unedited);

// Question 904 naming the first few losses.
QString Save_Question(const UI_Texts &texts, const QString &file_name, const QStringList &losses);

} // namespace Modbus
