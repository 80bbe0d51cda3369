#include "pages/modbus_tcp_master/Modbus_Read_Test_Rows.h"

#include "pages/modbus_tcp_master/Modbus_Rule_Tables.h"

#include <algorithm>

namespace Modbus {

namespace {

Config::Modbus_Row Row_Of(const Rule_Table &read, int row)
{
    namespace A = Config::Modbus_Attribute;
    static const std::pair<int, std::size_t> columns[] = {
        {Read::Enable, A::Enable},     {Read::IP_Address, A::IP_Address}, {Read::Port, A::Port},
        {Read::Slave_ID, A::Slave_ID}, {Read::Type, A::Type},             {Read::Address, A::Address},
        {Read::NPoint, A::NPoint},     {Read::PollTime, A::PollTime},     {Read::MaxError, A::MaxError},
        {Read::Position, A::Position}, {Read::Bit, A::Bit},               {Read::Swap, A::Swap},
        {Read::Mnemonic, A::Mnemonic}};
    Config::Modbus_Row out;
    for (const auto &[column, attribute] : columns)
        out[attribute] = Config::Text_Cell(read.Cell(column, row).toStdString());
    return out;
}

} // namespace

std::vector<Modbus_Slaves::Rule_Request> Test_Read_Requests(const Rule_Table &read, std::vector<int> rows)
{
    const int content = Content_Row_Count(read, Key_Column);
    std::vector<Modbus_Slaves::Rule_Request> out;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) {
        for (int row = 1; row <= content; ++row) {
            Modbus_Slaves::Rule_Request r = Modbus_Slaves::Request_From_Row(Row_Of(read, row), row, false);
            if (r.Enabled)
                out.push_back(std::move(r));
        }
        return out;
    }
    for (const int row : rows)
        if (row >= 1 && row <= content)
            out.push_back(Modbus_Slaves::Request_From_Row(Row_Of(read, row), row, false));
    return out;
}

} // namespace Modbus
