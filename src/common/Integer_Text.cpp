/*
 * Turns text into 64-bit integers in two stages. The view reader tries the plain digit run first
 * and, when that refuses, lets Read_Form start again from the first character. The two
 * Integer_Text_Grammar::Read forms go straight to Read_Form, because the inline readers that call
 * them have already tried the run.
 */
#include "common/Integer_Text.h"

#include <limits>

namespace {

// The whole grammar over characters up to an end that the caller defines: the end of a view, or
// the terminating zero of a text (no length to measure first). The callers try the usual digit
// run first.
template <typename Char, typename At_End>
bool Read_Form(const Char *p, At_End at_end, qint64 &value)
{
    while (!at_end(p) && *p == Char(' '))
        ++p;
    bool negative = false;
    if (!at_end(p) && (*p == Char('+') || *p == Char('-'))) {
        negative = *p == Char('-');
        ++p;
    }
    unsigned base = 10;
    if (!at_end(p) && *p == Char('$')) {
        base = 16;
        ++p;
    } else if (!at_end(p) && *p == Char('0') && !at_end(p + 1) && p[1] == Char('x')) {
        // The end is tested before p[1] is read; a lone "0" stays decimal.
        base = 16;
        p += 2;
    }
    // Refuses "", "-" and "$", which would otherwise come out as 0.
    if (at_end(p))
        return false;
    std::uint64_t number = 0;
    // A negative number may reach 9223372036854775808, one more than a positive one.
    const std::uint64_t limit = negative ? std::uint64_t(std::numeric_limits<qint64>::max()) + 1
                                         : std::uint64_t(std::numeric_limits<qint64>::max());
    for (; !at_end(p); ++p) {
        const unsigned c = unsigned(*p);
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // Tested before multiplying, so number never wraps: after 922337203685477580 a positive
        // decimal may still take 7, but 8 lowers the quotient to 922337203685477579 and is
        // refused.
        if (number > (limit - digit) / base)
            return false;
        number = number * base + digit;
    }
    // Negated while unsigned, since the lowest value has no positive qint64 counterpart.
    value = negative ? qint64(0 - number) : qint64(number);
    return true;
}

} // namespace

std::optional<qint64> Read_Integer_Text(QStringView text)
{
    const char16_t *end = text.utf16() + text.size();
    const auto at_end = [end](const char16_t *p) { return p == end; };
    qint64 value;
    if (!Integer_Text_Grammar::Read_Digit_Run(text.utf16(), at_end, value) && !Read_Form(text.utf16(), at_end, value))
        return std::nullopt;
    return value;
}

// A text that reads as the fallback itself cannot be told from a failure.
qint64 Read_Integer_Text(QStringView text, qint64 fallback)
{
    const std::optional<qint64> value = Read_Integer_Text(text);
    return value ? *value : fallback;
}

bool Integer_Text_Grammar::Read(std::string_view text, qint64 &value)
{
    const char *end = text.data() + text.size();
    return Read_Form(
        text.data(), [end](const char *p) { return p == end; }, value);
}

bool Integer_Text_Grammar::Read(const char *text, qint64 &value)
{
    return Read_Form(
        text, [](const char *p) { return *p == 0; }, value);
}
