/*
 * Turns configured Modbus rules into requests ready to send, and supplies the texts and bytes used
 * to show them. Request_From_Row does the central work: it reads one row, records in Not_Sendable
 * the reason against sending it, if there is one, and otherwise fills in what goes on the wire.
 * Read_Requests and Write_Requests run it over a whole section and keep the row order.
 * Gateway_Bytes works in the other direction, laying out values read from a slave as bytes of the
 * gateway's data area. The other functions are plain lookups and conversions, and nothing here
 * keeps state between calls.
 */
#include "modbus/Modbus_Read_Rule.h"

#include "config/Modbus_Rules_File.h"
#include "config/Modbus_Rules_Vocabulary.h"
#include "platform/Utf8_Text.h"

namespace Modbus_Slaves {

namespace {

namespace A = Config::Modbus_Attribute;
namespace V = Config::Modbus_Vocabulary;

} // namespace

// Request_From_Row picks the count limit by this, Gateway_Bytes the packing, and Read_Test the
// libmodbus call, so all three treat a function code alike.
bool Rule_Request::Is_Bit_Rule() const
{
    return V::Bit_Function(std::uint8_t(Function_Code));
}

// Reads and writes of one table share a result: 1, 5 and 15 all give coils. The default takes 3, 6
// and 16 but also 0 and any unlisted code, so the result does not show that a function code is
// valid.
Data_Table Rule_Request::Table() const
{
    switch (Function_Code) {
    case 1:
    case 5:
    case 15:
        return Data_Table::Coils;
    case 2:
        return Data_Table::Discrete_Inputs;
    case 4:
        return Data_Table::Input_Registers;
    default:
        return Data_Table::Holding_Registers;
    }
}

// Rule, Line, Enabled and Mnemonic are set before anything can fail, so a refused row can still be
// listed. An early return leaves the address, port and other request fields at their defaults;
// look at Not_Sendable before using them.
Rule_Request Request_From_Row(const Config::Modbus_Row &row, int rule, bool write, const UI_Texts *texts)
{
    Rule_Request r;
    r.Rule = rule;
    r.Line = row.Line;
    r.Enabled = Config::Modbus_Rule_Taken(row);
    r.Mnemonic = Utf8_Text(row[A::Mnemonic].Text);

    // The record the image would hold, also for a rule the gateway skips: a test of a disabled
    // rule that the user picked asks what the gateway would ask once it is enabled.
    Config::Modbus_Row taken = row;
    taken[A::Enable] = Config::Text_Cell(V::Yes);
    const Config::Modbus_Table table = write ? Config::Modbus_Table::Write : Config::Modbus_Table::Read;
    const Config::Modbus_Rule_Reading reading = Config::Read_Modbus_Rule(table, taken);
    // The attribute at which reading stopped; name and text matter only to the three failing cases
    // below.
    const QString name = QLatin1String(V::Attribute_Name[reading.Attribute]);
    const QString text = Utf8_Text(row[reading.Attribute].Text);
    switch (reading.Stop) {
    case Config::Modbus_Stop::None:
        break;
    case Config::Modbus_Stop::Missing:
        r.Not_Sendable = QStringLiteral("%1 is missing").arg(name);
        return r;
    case Config::Modbus_Stop::Not_Integer:
        // Both arguments go into one arg call, so a "%1" typed into the cell is shown as it is and
        // not replaced in a second pass.
        r.Not_Sendable = QStringLiteral("%1 \"%2\" is not an integer").arg(name, text);
        return r;
    case Config::Modbus_Stop::Not_Address:
        r.Not_Sendable = QStringLiteral("%1 \"%2\" is not an address").arg(name, text);
        return r;
    }
    if (texts != nullptr) {
        // The fields that go on the wire; where the answer would lie in the data area (Position,
        // Bit, the bytes it fills) and how often it is asked do not change the request.
        const auto on_the_wire = [](const QString &column) {
            for (const std::size_t a : {A::IP_Address, A::Port, A::Slave_ID, A::Type, A::Address, A::NPoint})
                if (column == QLatin1String(V::Attribute_Name[a]))
                    return true;
            return false;
        };
        Config::Modbus_Rules_Data one;
        one.Rows(table).push_back(taken);
        // The first error in a wire column decides. Problems of another severity, or in other
        // columns, let the row pass.
        for (const Config::Problem &problem : Config::Check_Modbus_Rules(one, *texts))
            if (problem.Level == Config::Severity::Error && on_the_wire(problem.Column)) {
                r.Not_Sendable = problem.Message;
                return r;
            }
    }
    const Config::Modbus_Rule_Value &v = reading.Value;
    // Most significant byte first: 0xC0A8010A becomes 192, 168, 1, 10.
    r.Address = {std::uint8_t(v.IP_Address >> 24), std::uint8_t(v.IP_Address >> 16), std::uint8_t(v.IP_Address >> 8),
                 std::uint8_t(v.IP_Address)};
    r.Port = v.Port;
    r.Slave_ID = v.Slave_ID;
    r.Function_Code = v.Function_Code;
    r.Start = v.Address;
    r.Count = v.NPoint;
    r.Position = v.Position;
    r.Bit = v.Bit;
    r.Swap = v.Swap;

    // These checks run after the fields are filled, so the request keeps its values even when
    // refused. A read of 125 registers passes and 126 does not; bit reads end at 2000. The count
    // of a write rule is not limited here.
    if (r.Function_Code == 0)
        r.Not_Sendable = QStringLiteral("Type \"%1\" is no %2 type: the gateway would send function code 0")
                             .arg(QString::fromStdString(row[A::Type].Text),
                                  write ? QStringLiteral("write") : QStringLiteral("read"));
    else if (!write && r.Count > (r.Is_Bit_Rule() ? Max_Read_Bits : Max_Read_Registers))
        r.Not_Sendable = QStringLiteral("NPoint %1 is more than one read may ask for (%2)")
                             .arg(r.Count)
                             .arg(r.Is_Bit_Rule() ? Max_Read_Bits : Max_Read_Registers);
    return r;
}

std::vector<Rule_Request> Read_Requests(const Config::Modbus_Rules_Data &rules, const UI_Texts *texts)
{
    std::vector<Rule_Request> out;
    out.reserve(rules.Read.size());
    // Disabled and refused rows stay in the list, so element i belongs to row i and carries Rule i
    // + 1.
    for (std::size_t i = 0; i < rules.Read.size(); ++i)
        out.push_back(Request_From_Row(rules.Read[i], int(i) + 1, false, texts));
    return out;
}

std::vector<Rule_Request> Write_Requests(const Config::Modbus_Rules_Data &rules, const UI_Texts *texts)
{
    std::vector<Rule_Request> out;
    out.reserve(rules.Write.size());
    for (std::size_t i = 0; i < rules.Write.size(); ++i)
        out.push_back(Request_From_Row(rules.Write[i], int(i) + 1, true, texts));
    return out;
}

QString Address_Text(const IP_Parts &a)
{
    return QStringLiteral("%1.%2.%3.%4").arg(a[0]).arg(a[1]).arg(a[2]).arg(a[3]);
}

QString Register_Number(Data_Table table, std::uint16_t address)
{
    // The sum below is made in int, so address 65535 gives 65536 and does not wrap to 0. Holding
    // address 0 gives 40001, 9998 gives 49999 and 9999 gives 410000.
    const int prefix = table == Data_Table::Coils             ? 0
                       : table == Data_Table::Discrete_Inputs ? 1
                       : table == Data_Table::Input_Registers ? 3
                                                              : 4;
    const int number = int(address) + 1;
    return QString::number(prefix) + QStringLiteral("%1").arg(number, number > 9999 ? 5 : 4, 10, QLatin1Char('0'));
}

QString Function_Name(std::uint8_t function_code)
{
    switch (function_code) {
    case 1:
        return QStringLiteral("Read Coils");
    case 2:
        return QStringLiteral("Read Discrete Inputs");
    case 3:
        return QStringLiteral("Read Holding Registers");
    case 4:
        return QStringLiteral("Read Input Registers");
    case 5:
        return QStringLiteral("Write Single Coil");
    case 6:
        return QStringLiteral("Write Single Register");
    case 15:
        return QStringLiteral("Write Multiple Coils");
    case 16:
        return QStringLiteral("Write Multiple Registers");
    default:
        return QStringLiteral("Function %1").arg(function_code);
    }
}

// Codes without an entry, 0 and 9 among them, fall through to the default text.
QString Exception_Name(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("Illegal Function");
    case 2:
        return QStringLiteral("Illegal Data Address");
    case 3:
        return QStringLiteral("Illegal Data Value");
    case 4:
        return QStringLiteral("Server Device Failure");
    case 5:
        return QStringLiteral("Acknowledge");
    case 6:
        return QStringLiteral("Server Device Busy");
    case 7:
        return QStringLiteral("Negative Acknowledge");
    case 8:
        return QStringLiteral("Memory Parity Error");
    case 10:
        return QStringLiteral("Gateway Path Unavailable");
    case 11:
        return QStringLiteral("Gateway Target Device Failed to Respond");
    default:
        return QStringLiteral("Unknown Exception");
    }
}

std::vector<std::uint8_t> Gateway_Bytes(const Rule_Request &request, const std::vector<std::uint16_t> &values)
{
    std::vector<std::uint8_t> bytes;
    if (request.Is_Bit_Rule()) {
        // A start bit above 7 moves the bits on into the next bytes, as the page's last-byte
        // check counts it.
        const std::size_t first = request.Bit;
        // Must come before the size below: with start bit 0 and no values, the unsigned
        // subtraction would wrap.
        if (values.empty())
            return bytes;
        // Rounds up to whole bytes. Start bit 6 with values 1, 0, 1, 1 needs (6 + 4 - 1) / 8 + 1 =
        // 2 bytes; bits 6, 8 and 9 are set, giving 0x40, 0x03.
        bytes.assign((first + values.size() - 1) / 8 + 1, 0);
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (values[i])
                bytes[(first + i) / 8] |= std::uint8_t(1u << ((first + i) % 8));
        }
        return bytes;
    }
    bytes.reserve(values.size() * 2);
    for (const std::uint16_t value : values) {
        const auto high = std::uint8_t(value >> 8);
        const auto low = std::uint8_t(value & 0xFF);
        // 0x1234 gives 12 34, or 34 12 with Swap.
        bytes.push_back(request.Swap ? low : high);
        bytes.push_back(request.Swap ? high : low);
    }
    return bytes;
}

} // namespace Modbus_Slaves
