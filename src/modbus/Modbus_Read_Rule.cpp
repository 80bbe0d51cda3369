#include "modbus/Modbus_Read_Rule.h"

#include "common/Integer_Text.h"
#include "platform/Text_Trim.h"

#include <algorithm>
#include <cctype>

namespace Modbus_Slaves {

namespace {

namespace A = Config::Modbus_Attribute;

bool Equal_Upper(std::string_view text, std::string_view upper)
{
    return text.size() == upper.size() &&
           std::equal(text.begin(), text.end(), upper.begin(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

const char *Name_Of(std::size_t attribute)
{
    static const char *const names[] = {"Enable", "IP_Address", "Port",     "Slave_ID", "Type",
                                        "Address", "NPoint",    "PollTime", "OnChange", "OnCMD",
                                        "MaxError", "Position", "Bit",      "Swap",     "Mnemonic"};
    return names[attribute];
}

// A strict integer as the compiler reads it: a missing or non-integer text makes the rule
// unsendable (the compiler would stop there).
bool Strict(const Config::Modbus_Row &row, std::size_t attribute, qint64 &value, QString &why)
{
    const Config::Text_Cell &cell = row[attribute];
    if (!cell.Present) {
        if (why.isEmpty())
            why = QStringLiteral("%1 is missing").arg(QLatin1String(Name_Of(attribute)));
        return false;
    }
    if (!Read_Integer_Text(std::string_view(cell.Text), value)) {
        if (why.isEmpty())
            why = QStringLiteral("%1 \"%2\" is not an integer")
                      .arg(QLatin1String(Name_Of(attribute)), QString::fromStdString(cell.Text));
        return false;
    }
    return true;
}

} // namespace

bool Rule_Request::Is_Bit_Rule() const
{
    return Function_Code == 1 || Function_Code == 2 || Function_Code == 5 || Function_Code == 15;
}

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

Rule_Request Request_From_Row(const Config::Modbus_Row &row, int rule, bool write)
{
    Rule_Request r;
    r.Rule = rule;
    r.Line = row.Line;
    const Config::Text_Cell &enable = row[A::Enable];
    r.Enabled = !enable.Present || Equal_Upper(Trimmed_View(std::string_view(enable.Text)), "Y");
    r.Mnemonic = QString::fromStdString(row[A::Mnemonic].Text);

    QString why;
    const Config::Text_Cell &ip = row[A::IP_Address];
    if (!ip.Present) {
        why = QStringLiteral("IP_Address is missing");
    } else if (const std::optional<IP_Parts> parts = Read_IP_Address(std::string_view(ip.Text))) {
        r.Address = *parts;
    } else {
        why = QStringLiteral("IP_Address \"%1\" is not an address").arg(QString::fromStdString(ip.Text));
    }

    qint64 port = 502;
    if (row[A::Port].Present && !Read_Integer_Text(std::string_view(row[A::Port].Text), port))
        port = 502;
    r.Port = std::uint16_t(port);

    qint64 slave_id = 0, start = 0, count = 0, position = 0, bit = 0;
    Strict(row, A::Slave_ID, slave_id, why);
    const Config::Text_Cell &type = row[A::Type];
    if (!type.Present && why.isEmpty())
        why = QStringLiteral("Type is missing");
    Strict(row, A::NPoint, count, why);
    Strict(row, A::Address, start, why);
    Strict(row, A::Position, position, why);
    Strict(row, A::Bit, bit, why);
    r.Slave_ID = std::uint8_t(slave_id);
    r.Start = std::uint16_t(start);
    r.Count = std::uint16_t(count);
    r.Position = std::uint16_t(position);
    r.Bit = std::uint16_t(bit);

    // The type in upper case, not trimmed, as the compiler compares it.
    const std::string_view type_text(type.Text);
    if (Equal_Upper(type_text, "COIL STATUS"))
        r.Function_Code = !write ? 1 : r.Count == 1 ? 5 : 15;
    else if (Equal_Upper(type_text, "HOLDING REGISTER"))
        r.Function_Code = !write ? 3 : r.Count == 1 ? 6 : 16;
    else if (!write && Equal_Upper(type_text, "INPUT STATUS"))
        r.Function_Code = 2;
    else if (!write && Equal_Upper(type_text, "INPUT REGISTER"))
        r.Function_Code = 4;
    if (r.Function_Code == 0 && why.isEmpty())
        why = QStringLiteral("Type \"%1\" is no %2 type: the gateway would send function code 0")
                  .arg(QString::fromStdString(type.Text), write ? QStringLiteral("write") : QStringLiteral("read"));

    const Config::Text_Cell &swap = row[A::Swap];
    r.Swap = write ? Equal_Upper(std::string_view(swap.Text), "Y") : swap.Text == "Y";

    if (why.isEmpty() && !write) {
        const int most = r.Is_Bit_Rule() ? Max_Read_Bits : Max_Read_Registers;
        if (r.Count > most)
            why = QStringLiteral("NPoint %1 is more than one read may ask for (%2)").arg(r.Count).arg(most);
    }
    r.Not_Sendable = why;
    return r;
}

std::vector<Rule_Request> Read_Requests(const Config::Modbus_Rules_Data &rules)
{
    std::vector<Rule_Request> out;
    out.reserve(rules.Read.size());
    for (std::size_t i = 0; i < rules.Read.size(); ++i)
        out.push_back(Request_From_Row(rules.Read[i], int(i) + 1, false));
    return out;
}

std::vector<Rule_Request> Write_Requests(const Config::Modbus_Rules_Data &rules)
{
    std::vector<Rule_Request> out;
    out.reserve(rules.Write.size());
    for (std::size_t i = 0; i < rules.Write.size(); ++i)
        out.push_back(Request_From_Row(rules.Write[i], int(i) + 1, true));
    return out;
}

QString Address_Text(const IP_Parts &a)
{
    return QStringLiteral("%1.%2.%3.%4").arg(a[0]).arg(a[1]).arg(a[2]).arg(a[3]);
}

QString Register_Number(Data_Table table, std::uint16_t address)
{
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
        if (values.empty())
            return bytes;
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
        bytes.push_back(request.Swap ? low : high);
        bytes.push_back(request.Swap ? high : low);
    }
    return bytes;
}

} // namespace Modbus_Slaves
