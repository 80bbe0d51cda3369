/*
 * Turns rows of the read table into requests for a read test, starting from the rows Table_Rows
 * would give for saving. Rows picked by the caller are used even when disabled; with none picked,
 * only enabled rules are taken.
 */
#include "pages/modbus_tcp_master/Modbus_Read_Test_Rows.h"

#include "pages/modbus_tcp_master/Modbus_Rule_Tables.h"

#include <algorithm>

namespace Modbus {

std::vector<Modbus_Slaves::Rule_Request> Test_Read_Requests(const Rule_Table &read, std::vector<int> rows,
                                                            const UI_Texts &texts)
{
    // The rows as saving would write them, so the test asks what the saved rule would ask.
    const std::vector<Config::Modbus_Row> saved = Table_Rows(read, Table_Kind::Read);
    const int content = int(saved.size());
    std::vector<Modbus_Slaves::Rule_Request> out;
    // Sorting first brings duplicates together, which std::unique needs. Picks of 5, 2, 5 and 90
    // with 10 content rows leave 2 and 5.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) {
        for (int row = 1; row <= content; ++row) {
            Modbus_Slaves::Rule_Request r =
                Modbus_Slaves::Request_From_Row(saved[std::size_t(row - 1)], row, false, &texts);
            if (r.Enabled)
                out.push_back(std::move(r));
        }
        return out;
    }
    for (const int row : rows)
        if (row >= 1 && row <= content)
            out.push_back(Modbus_Slaves::Request_From_Row(saved[std::size_t(row - 1)], row, false, &texts));
    return out;
}

} // namespace Modbus
