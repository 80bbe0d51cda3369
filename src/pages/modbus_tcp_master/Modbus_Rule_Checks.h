#pragma once

#include "common/Rule_Table.h"
#include "pages/modbus_tcp_master/Modbus_Rule_Tables.h"

#include <QString>

#include <optional>

class UI_Texts;

namespace Modbus {

// The first entry that fails: where it is, the UI text of its check and the whole message
// ("Error row " + row + the check's text, with its limit where it has one).
struct Check_Failure
{
    Table_Kind Table;
    int Row;
    int Column;
    int Text_Index;
    QString Message;
};

// The configuration's checks of the rules the gateway takes, over the rows the page would save:
// the first failure, with the table cell it names. Nothing when every rule passes.
std::optional<Check_Failure> Controllo_dati(const Rule_Table &read, const Rule_Table &write, const UI_Texts &texts,
                                            int nbyte_in = NByte_IN, int nbyte_out = NByte_OUT);

} // namespace Modbus
