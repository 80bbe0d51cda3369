#include "common/Decimal_Number.h"

#include "platform/Text_Trim.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <string>

QChar Decimal_Separator_From_Setting(QStringView setting)
{
    if (!setting.isEmpty() && (setting[0] == u',' || setting[0] == u'.'))
        return setting[0];
    return u',';
}

QChar Get_Decimal_Separator()
{
    return Decimal_Separator_From_Setting(QLocale::system().decimalPoint());
}

bool Str_To_Float_Sep(QStringView text, QChar separator, float &value)
{
    value = 1.0f;
    const char16_t other = separator == u'.' ? u',' : u'.';
    text = Trimmed_View(text);
    const qsizetype end = text.size();

    // Build a C-locale form of the number while checking its shape.
    std::string plain;
    qsizetype i = 0;
    if (i < end && (text[i] == u'+' || text[i] == u'-'))
        plain += char(text[i++].unicode());
    int digits = 0;
    bool seen_separator = false;
    for (; i < end; ++i) {
        char16_t c = text[i].unicode();
        if (c == other)
            c = separator.unicode();
        if (c >= u'0' && c <= u'9') {
            plain += char(c);
            ++digits;
        } else if (c == separator.unicode() && !seen_separator) {
            plain += '.';
            seen_separator = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return false;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        plain += 'e';
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-'))
            plain += char(text[i++].unicode());
        int exponent_digits = 0;
        for (; i < end && text[i] >= u'0' && text[i] <= u'9'; ++i, ++exponent_digits)
            plain += char(text[i].unicode());
        if (exponent_digits == 0)
            return false;
    }
    if (i != end)
        return false;
    // from_chars, not strtod: it never follows the C locale, whose decimal point may be a comma.
    double number = 0.0;
    const char *first = plain.data();
    const char *last = first + plain.size();
    if (*first == '+')
        ++first;
    const std::from_chars_result read = std::from_chars(first, last, number);
    if (read.ec != std::errc() || read.ptr != last || !std::isfinite(number)
        || std::fabs(number) > 3.4028234663852886e38)
        return false;
    value = static_cast<float>(number);
    return true;
}

bool Read_Decimal_Number(QStringView text, float &value)
{
    return Str_To_Float_Sep(text, Get_Decimal_Separator(), value);
}
