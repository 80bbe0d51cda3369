#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>
#include <string_view>

// An integer text: leading blanks, an optional sign, then decimal digits, or hexadecimal digits
// after "$" or "0x" (a lower-case x: "0X1F" is not an integer); nothing may follow, not even a
// blank. The page checks and the image compiler read the same text to the same number: the forms
// below are one reader over characters or over UTF-8 bytes.
std::optional<qint64> Read_Integer_Text(QStringView text);

// Read_Integer_Text with the value given for a text that is not an integer (the page checks use
// -1, so that an empty field fails its range check).
qint64 Read_Integer_Text(QStringView text, qint64 fallback);

namespace Integer_Text_Grammar {

// Nearly every value is a short run of decimal digits: read at once, up to an end the caller
// defines (the end of a view, or the terminating zero of a text). 18 digits cannot overflow.
// False for anything else, which the whole grammar then reads.
template <typename Char, typename At_End>
inline bool Read_Digit_Run(const Char *p, At_End at_end, qint64 &value)
{
    std::uint64_t number = 0;
    const Char *q = p;
    while (!at_end(q) && unsigned(*q) - unsigned('0') < 10u) { // a longer run is refused below
        number = number * 10 + (unsigned(*q) - unsigned('0'));
        ++q;
    }
    if (q == p || q - p > 18 || !at_end(q))
        return false;
    value = qint64(number);
    return true;
}

bool Read(std::string_view text, qint64 &value);
bool Read(const char *text, qint64 &value);

} // namespace Integer_Text_Grammar

// The same reading of UTF-8 bytes, for the compiler, which reads thousands of values: true and
// the value, or false. The usual short run of digits is read here without a call. The second
// form reads up to the terminating zero.
inline bool Read_Integer_Text(std::string_view text, qint64 &value)
{
    const char *end = text.data() + text.size();
    return Integer_Text_Grammar::Read_Digit_Run(
               text.data(), [end](const char *p) { return p == end; }, value) ||
           Integer_Text_Grammar::Read(text, value);
}
inline bool Read_Integer_Text(const char *text, qint64 &value)
{
    return Integer_Text_Grammar::Read_Digit_Run(
               text, [](const char *p) { return *p == 0; }, value) ||
           Integer_Text_Grammar::Read(text, value);
}
