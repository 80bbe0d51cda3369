#include "pages/modbus_tcp_master/Modbus_Rule_Checks.h"

#include "common/IP_Address.h"
#include "common/Integer_Text.h"
#include "language/UI_Texts.h"
#include "platform/Text_Trim.h"

namespace Modbus {

namespace {

constexpr qint64 Max_Time = 100000000;

// The texts of the eleven checks; the write table's come eleven entries after the read table's.
enum Check_Text {
    T_IP_Address = 1139,
    T_Port,
    T_Slave_ID,
    T_Type,
    T_Address,
    T_NPoint,
    T_PollTime,
    T_MaxError,
    T_Position,
    T_Bit,
    T_Last_Byte,
};

std::optional<Check_Failure> Check_Table(const Rule_Table &table, Table_Kind kind, const UI_Texts &texts,
                                         int area_size)
{
    const Layout &l = Layout_Of(kind);
    const bool read = kind == Table_Kind::Read;
    const int text_offset = read ? 0 : 11;
    const int rows = Content_Row_Count(table, Key_Column);
    for (int row = 1; row <= rows; ++row) {
        if (Trimmed_View(table.Cell_At(l.Enable, row).Text) != QLatin1String("Y"))
            continue;
        const auto cell = [&](int column) -> const QString & { return table.Cell_At(column, row).Text; };
        const auto number = [&](int column) { return Read_Integer_Text(cell(column), -1); };
        const auto fail = [&](int column, int text, const QString &limit = QString()) {
            const int index = text + text_offset;
            return Check_Failure{kind, row, column, index,
                                 texts.Text(1138) + QString::number(row) + texts.Text(index) + limit};
        };
        const auto in = [](qint64 value, qint64 low, qint64 high) { return value >= low && value <= high; };

        if (Check_IP_Address(cell(l.IP_Address)))
            return fail(l.IP_Address, T_IP_Address);
        if (!in(number(l.Port), 0, 65535))
            return fail(l.Port, T_Port);
        if (!in(number(l.Slave_ID), 1, 247))
            return fail(l.Slave_ID, T_Slave_ID);
        if (Trimmed_View(cell(l.Type)).isEmpty())
            return fail(l.Type, T_Type);
        if (!in(number(l.Address), 0, 65535))
            return fail(l.Address, T_Address);
        const bool bits = Is_Bit_Type(kind, cell(l.Type));
        const qint64 npoint_limit = read ? (bits ? 2000 : 125) : (bits ? 1968 : 123);
        const qint64 npoint = number(l.NPoint);
        if (!in(npoint, 1, npoint_limit))
            return fail(l.NPoint, T_NPoint, QString::number(npoint_limit));
        if (!in(number(l.PollTime), read ? 1 : 0, Max_Time))
            return fail(l.PollTime, T_PollTime);
        if (!in(number(l.MaxError), 0, Max_Time))
            return fail(l.MaxError, T_MaxError);
        const qint64 position = number(l.Position);
        if (!in(position, 0, area_size - 1))
            return fail(l.Position, T_Position, QString::number(area_size - 1));
        if (bits && Trimmed_View(cell(l.Bit)).isEmpty())
            return fail(l.Bit, T_Bit);
        const qint64 last_byte = bits ? position + (npoint + Read_Integer_Text(cell(l.Bit), 0) - 1) / 8
                                      : position + 2 * npoint - 1;
        if (last_byte >= area_size)
            return fail(l.Position, T_Last_Byte);
    }
    return std::nullopt;
}

} // namespace

bool Is_Bit_Type(Table_Kind table, const QString &type)
{
    const QString upper = Trimmed_View(type).toString().toUpper();
    if (upper == QLatin1String("COIL STATUS"))
        return true;
    return table == Table_Kind::Read && upper == QLatin1String("INPUT STATUS");
}

std::optional<Check_Failure> Controllo_dati(const Rule_Table &read, const Rule_Table &write, const UI_Texts &texts,
                                            int nbyte_in, int nbyte_out)
{
    if (auto failure = Check_Table(read, Table_Kind::Read, texts, nbyte_in))
        return failure;
    return Check_Table(write, Table_Kind::Write, texts, nbyte_out);
}

} // namespace Modbus
