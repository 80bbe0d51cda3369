/*
 * Puts numbers into the "%d" places of a text from left to right, Check_Text after fetching the
 * text by its index. Surplus numbers are ignored, and places left over keep their "%d".
 */
#include "config/Config_Texts.h"

#include "language/UI_Texts.h"

namespace Config {

QString Fill_Numbers(const QString &text, std::initializer_list<qint64> numbers)
{
    QString filled = text;
    qsizetype from = 0;
    for (const qint64 number : numbers) {
        const qsizetype at = filled.indexOf(QLatin1String("%d"), from);
        if (at < 0)
            break;
        const QString digits = QString::number(number);
        filled.replace(at, 2, digits);
        from = at + digits.size();
    }
    return filled;
}

QString Check_Text(const UI_Texts &texts, int index, std::initializer_list<qint64> numbers)
{
    return Fill_Numbers(texts.Text(index), numbers);
}

} // namespace Config
