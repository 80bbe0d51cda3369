#include "common/Decimal_Number.h"

#include "platform/Text_Trim.h"

#include <QLocale>

#include <algorithm>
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

namespace {

// Whether a number that from_chars finds out of range lies below the smallest value rather than
// above the largest: the power of ten of its first significant digit is negative.
bool Below_Smallest(const std::string &plain)
{
    long long power = 0;
    bool significant = false;
    bool fraction = false;
    std::size_t i = 0;
    for (; i < plain.size() && plain[i] != 'e'; ++i) {
        const char c = plain[i];
        if (c == '.') {
            fraction = true;
        } else if (c >= '0' && c <= '9') {
            if (!significant && c != '0') {
                significant = true;
                if (fraction)
                    --power; // the digit itself stands one place behind
            } else if (!significant && fraction) {
                --power;
            } else if (significant && !fraction) {
                ++power;
            }
        }
    }
    long long exponent = 0;
    bool negative = false;
    if (i < plain.size()) {
        ++i;
        if (i < plain.size() && (plain[i] == '+' || plain[i] == '-'))
            negative = plain[i++] == '-';
        for (; i < plain.size(); ++i)
            exponent = std::min(exponent * 10 + (plain[i] - '0'), 1'000'000'000'000LL);
    }
    return power + (negative ? -exponent : exponent) < 0;
}

} // namespace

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
    // Too small for a double as for a float: the nearest single-precision value, 0 with its sign,
    // as a number too small for a float alone (1e-60) gives.
    if (read.ec == std::errc::result_out_of_range && read.ptr == last && Below_Smallest(plain)) {
        value = plain[0] == '-' ? -0.0f : 0.0f;
        return true;
    }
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
