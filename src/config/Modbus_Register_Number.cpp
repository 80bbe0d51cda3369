/*
 * Converts between protocol addresses and datasheet register numbers, with the leading digit taken
 * from the rule's Type. For one prefix, Address_From_Typed undoes Register_Number_Text over the
 * whole range 0..65535.
 */
#include "config/Modbus_Register_Number.h"

#include "config/Modbus_Rules_Vocabulary.h"

namespace Config {

namespace {

constexpr qint64 Highest_Address = 65535;
constexpr qint64 Highest_Short_Address = 9998; // 49999: the last five-digit number

} // namespace

std::optional<int> Register_Prefix(const QString &type)
{
    // Every Type of the write table is a Type of the read table too.
    const QByteArray text = type.toLatin1();
    const Modbus_Vocabulary::Type_Entry *entry =
        Modbus_Vocabulary::Find_Type(Modbus_Table::Read, std::string_view(text.constData(), std::size_t(text.size())));
    if (entry == nullptr)
        return std::nullopt;
    return entry->Register_Digit;
}

QString Register_Number_Text(int prefix, qint64 address)
{
    if (address < 0 || address > Highest_Address)
        return {};
    // The zero padding matters for prefix 0: address 0 becomes 00001, and Address_From_Typed tells
    // the two forms apart by their length.
    if (address <= Highest_Short_Address)
        return QStringLiteral("%1").arg(qint64(prefix) * 10000 + address + 1, 5, 10, QLatin1Char('0'));
    return QStringLiteral("%1").arg(qint64(prefix) * 100000 + address + 1, 6, 10, QLatin1Char('0'));
}

QString Address_From_Typed(int prefix, const QString &typed)
{
    const QString digits = typed.trimmed();
    if ((digits.size() != 5 && digits.size() != 6) || digits[0] != QChar(u'0' + prefix))
        return typed;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return typed;
    const qint64 number = digits.toLongLong();
    // With prefix 4, 49999 gives 9998 and 410000 gives 9999. 40000 would give -1, so it stands as
    // typed.
    const qint64 address = number - (digits.size() == 5 ? qint64(prefix) * 10000 : qint64(prefix) * 100000) - 1;
    const qint64 highest = digits.size() == 5 ? Highest_Short_Address : Highest_Address;
    if (address < 0 || address > highest)
        return typed;
    return QString::number(address);
}

} // namespace Config
