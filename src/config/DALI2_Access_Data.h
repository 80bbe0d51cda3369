#pragma once

#include "config/Text_Cell.h"

// DALI2_Access.xml as data: the function rows of DALI2_Functions_Rules and the set access rows of
// DALI2_SetAccess_Rules, in document order, each row's cells by attribute.
namespace Config {

constexpr std::size_t SetAccess_Rows = 256;
constexpr std::size_t Function_Rows = 250;

namespace SetAccess_Attribute {
enum : std::size_t {
    Enable,
    DeviceSensor,
    Type,
    ChannelNumber,
    Instance,
    Event,
    Command,
    TimeSend,
    TimeOut,
    Function,
    Position,
    NumBytes,
    Mnemonic,
    Count
};
} // namespace SetAccess_Attribute

namespace Function_Attribute {
enum : std::size_t { Function, Condition, Value, Channel, Val, Next_Function, Mnemonic, Count };
} // namespace Function_Attribute

using SetAccess_Row = Table_Row<SetAccess_Attribute::Count>;
using Function_Row = Table_Row<Function_Attribute::Count>;
using SetAccess_Row_View = Table_Row<SetAccess_Attribute::Count, Text_View>;
using Function_Row_View = Table_Row<Function_Attribute::Count, Text_View>;

template <typename Function, typename SetAccess>
struct DALI2_Access_Of
{
    std::vector<Function> Functions; // row j (from 0) is function j + 1
    std::vector<SetAccess> Rules;

    bool operator==(const DALI2_Access_Of &) const = default;
};

using DALI2_Access_Data = DALI2_Access_Of<Function_Row, SetAccess_Row>;
// The compiler's reading: the texts stay in the loaded document (see Text_View).
using DALI2_Access_View = DALI2_Access_Of<Function_Row_View, SetAccess_Row_View>;

} // namespace Config
