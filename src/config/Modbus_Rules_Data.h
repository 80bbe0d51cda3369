#pragma once

#include "config/Text_Cell.h"

// ModbusTCPM_SetAccess.xml as data: the rows of Modbus_Read, then those of Modbus_Write, in
// document order. Both tables share one set of attributes; OnChange and OnCMD belong to the
// write rows only (a read row leaves them absent).
namespace Config {

constexpr std::size_t Modbus_Rows = 512;
constexpr int NByte_IN = 128;   // the gateway's input data area, filled by the read rules
constexpr int NByte_OUT = 1540; // its output data area, taken by the write rules

namespace Modbus_Attribute {
enum : std::size_t {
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
    Count
};
} // namespace Modbus_Attribute

using Modbus_Row = Table_Row<Modbus_Attribute::Count>;
using Modbus_Row_View = Table_Row<Modbus_Attribute::Count, Text_View>;

enum class Modbus_Table { Read, Write };

template <typename Row>
struct Modbus_Rules_Of
{
    std::vector<Row> Read;
    std::vector<Row> Write;

    std::vector<Row> &Rows(Modbus_Table table) { return table == Modbus_Table::Read ? Read : Write; }
    const std::vector<Row> &Rows(Modbus_Table table) const { return table == Modbus_Table::Read ? Read : Write; }

    bool operator==(const Modbus_Rules_Of &) const = default;
};

using Modbus_Rules_Data = Modbus_Rules_Of<Modbus_Row>;
// The compiler's reading: the texts stay in the loaded document (see Text_View).
using Modbus_Rules_View = Modbus_Rules_Of<Modbus_Row_View>;

} // namespace Config
