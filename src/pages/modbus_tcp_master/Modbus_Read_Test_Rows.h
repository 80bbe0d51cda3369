#pragma once

#include "common/Rule_Table.h"
#include "modbus/Modbus_Read_Rule.h"

#include <vector>

// The read table's rows as the read test takes them: each row's cells as the file would hold
// them once saved, read as the gateway reads the rule.
namespace Modbus {

// The given rows (from 1, in table order; rows past the end of content are left out), or every
// enabled rule of the table when none is given.
std::vector<Modbus_Slaves::Rule_Request> Test_Read_Requests(const Rule_Table &read, std::vector<int> rows,
                                                            const UI_Texts &texts);

} // namespace Modbus
