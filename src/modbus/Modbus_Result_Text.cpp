/*
 * Puts requests, outcomes and values into the words shown to the user. Outcome_Text and Count_Text
 * take their wording from the UI_Texts table and fill its places through Fill; the other functions
 * build language-independent notation from the request's numbers.
 */
#include "modbus/Modbus_Result_Text.h"

#include "language/UI_Texts.h"

#include <QStringList>

namespace Modbus_Slaves {

namespace {

// The texts carry C-style places, filled in their order.
QString Fill(QString text, const QStringList &values)
{
    // The search goes on behind each inserted value, so a "%s" inside a value is not filled in
    // turn. "%d: %s" with 2 and "Busy" gives "2: Busy". Surplus values are dropped and surplus
    // places stay in the text.
    qsizetype from = 0;
    for (const QString &value : values) {
        qsizetype at = -1;
        for (qsizetype i = from; i + 1 < text.size(); ++i) {
            if (text[i] == u'%' && (text[i + 1] == u'd' || text[i + 1] == u's')) {
                at = i;
                break;
            }
        }
        if (at < 0)
            break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

} // namespace

QString Request_Text(const Rule_Request &r)
{
    // A rule that cannot be sent makes no request; its outcome says why.
    if (!r.Not_Sendable.isEmpty())
        return QStringLiteral("–");
    return QStringLiteral("%1:%2 · ID %3 · FC %4 · %5 (%6) · ×%7")
        .arg(Address_Text(r.Address))
        .arg(r.Port)
        .arg(r.Slave_ID)
        .arg(r.Function_Code, 2, 10, QLatin1Char('0'))
        .arg(r.Start)
        .arg(Register_Number(r.Table(), r.Start))
        .arg(r.Count);
}

QString Outcome_Text(const Read_Outcome &o, const UI_Texts &texts)
{
    switch (o.Kind) {
    case Outcome_Kind::Waiting:
        return {};
    case Outcome_Kind::Answered:
        return texts[981];
    case Outcome_Kind::Exception:
        // Places are filled by position, so a translation has to keep the code before the name.
        return Fill(texts[982], {QString::number(o.Exception_Code), Exception_Name(o.Exception_Code)});
    case Outcome_Kind::No_Answer:
        return Fill(texts[983], {o.Detail});
    case Outcome_Kind::Refused:
        return texts[984];
    case Outcome_Kind::Wrong_Answer:
        return Fill(texts[985], {o.Detail});
    case Outcome_Kind::Connect_Failed:
        return Fill(texts[986], {o.Detail});
    case Outcome_Kind::Not_Sent:
        return Fill(texts[987], {o.Detail});
    case Outcome_Kind::Stopped:
        return texts[989];
    }
    return {};
}

QString Values_Text(const Rule_Request &r, const std::vector<std::uint16_t> &values)
{
    QStringList parts;
    parts.reserve(qsizetype(values.size()));
    // Register value 18 shows as "18 (0x0012)"; bits show as "1 0 1".
    for (const std::uint16_t v : values)
        parts << (r.Is_Bit_Rule() ? QString::number(v ? 1 : 0)
                                  : QStringLiteral("%1 (0x%2)").arg(v).arg(v, 4, 16, QLatin1Char('0')));
    return parts.join(r.Is_Bit_Rule() ? QStringLiteral(" ") : QStringLiteral(", "));
}

QString Bytes_Text(const Rule_Request &r, const std::vector<std::uint8_t> &bytes)
{
    // Returns early so that a rule without bytes does not show a bare position.
    if (bytes.empty())
        return {};
    QStringList parts;
    parts.reserve(qsizetype(bytes.size()));
    for (const std::uint8_t b : bytes)
        parts << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    // The position is decimal, the bytes hexadecimal: 0 and 18 at position 10 give "@10: 00 12".
    return QStringLiteral("@%1: ").arg(r.Position) + parts.join(u' ');
}

QString Count_Text(const UI_Texts &texts, int tested, int rules, int answered)
{
    return Fill(texts[988], {QString::number(tested), QString::number(rules), QString::number(answered)});
}

QString Rule_Text(const Rule_Request &r)
{
    // The mnemonic goes in last, so a percent sign in it is not taken for a place.
    return r.Mnemonic.isEmpty() ? QString::number(r.Rule) : QStringLiteral("%1 %2").arg(r.Rule).arg(r.Mnemonic);
}

} // namespace Modbus_Slaves
