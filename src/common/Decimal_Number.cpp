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

template <typename Char>
bool Read_Form(const Char *text, std::size_t end, char separator, float &value)
{
    value = 1.0f;
    const char other = separator == '.' ? ',' : '.';
    // The number's C-locale form, built while its shape is checked.
    std::string plain;
    const auto at = [&](std::size_t i) { return unsigned(text[i]); };

    std::size_t i = 0;
    if (i < end && at(i) == '-')
        plain += '-';
    if (i < end && (at(i) == '+' || at(i) == '-'))
        ++i;
    int digits = 0;
    bool seen_separator = false;
    for (; i < end; ++i) {
        unsigned c = at(i);
        if (c == unsigned(other))
            c = unsigned(separator);
        if (c >= '0' && c <= '9') {
            plain += char(c);
            ++digits;
        } else if (c == unsigned(separator) && !seen_separator) {
            plain += '.';
            seen_separator = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return false;
    if (i < end && (at(i) == 'e' || at(i) == 'E')) {
        plain += 'e';
        ++i;
        if (i < end && (at(i) == '+' || at(i) == '-'))
            plain += char(at(i++));
        int exponent_digits = 0;
        for (; i < end && at(i) >= '0' && at(i) <= '9'; ++i, ++exponent_digits)
            plain += char(at(i));
        if (exponent_digits == 0)
            return false;
    }
    if (i != end)
        return false;

    // from_chars, not strtof: it never follows the C locale, whose decimal point may be a comma.
    // Rounded once, from the text to single precision: a text that rounds to the largest value is
    // that value, one beyond it fails.
    const char *first = plain.data();
    const char *last = first + plain.size();
    float number = 0.0f;
    const std::from_chars_result read = std::from_chars(first, last, number);
    if (read.ptr != last)
        return false;
    if (read.ec == std::errc::result_out_of_range) {
        // Too small for single precision is the nearest single-precision value: 0 with its sign, or a
        // tiny value.
        double wide = 0.0;
        const std::from_chars_result again = std::from_chars(first, last, wide);
        // Too small even for a double (1e-400) follows the same rule as 1e-60: 0 with its sign.
        if (again.ec == std::errc::result_out_of_range && again.ptr == last && Below_Smallest(plain))
            wide = plain[0] == '-' ? -0.0 : 0.0;
        else if (again.ec != std::errc() || again.ptr != last || !(std::fabs(wide) < 1.0))
            return false;
        number = static_cast<float>(wide);
    } else if (read.ec != std::errc()) {
        return false;
    }
    value = number;
    return true;
}

} // namespace

bool Str_To_Float_Sep(QStringView text, QChar separator, float &value)
{
    text = Trimmed_View(text);
    // Get_Decimal_Separator gives "," or "."; any other separator stands for a control character.
    const char16_t s = separator.unicode();
    return Read_Form(text.utf16(), std::size_t(text.size()), s < 128 ? char(s) : '\x01', value);
}

bool Str_To_Float_Sep(std::string_view text, char separator, float &value)
{
    text = Trimmed_View(text);
    return Read_Form(text.data(), text.size(), separator, value);
}

bool Read_Decimal_Number(QStringView text, float &value)
{
    return Str_To_Float_Sep(text, Get_Decimal_Separator(), value);
}
