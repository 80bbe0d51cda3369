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
bool Read(std::string_view text, qint64 &value);
bool Read(const char *text, qint64 &value);
} // namespace Integer_Text_Grammar

// The same reading of UTF-8 bytes, for the compiler, which reads thousands of values: true and
// the value, or false. Nearly every value is a short run of decimal digits, read here without a
// call; anything else takes the whole grammar. The second form reads up to the terminating zero.
inline bool Read_Integer_Text(std::string_view text, qint64 &value)
{
    if (!text.empty() && text.size() <= 18) { // 18 digits cannot overflow
        std::uint64_t number = 0;
        std::size_t i = 0;
        for (; i < text.size(); ++i) {
            const unsigned digit = unsigned(text[i]) - unsigned('0');
            if (digit > 9)
                break;
            number = number * 10 + digit;
        }
        if (i == text.size()) {
            value = qint64(number);
            return true;
        }
    }
    return Integer_Text_Grammar::Read(text, value);
}
inline bool Read_Integer_Text(const char *text, qint64 &value)
{
    std::uint64_t number = 0;
    std::size_t i = 0;
    for (; i <= 18; ++i) { // stops at the terminating zero, which is no digit
        const unsigned digit = unsigned(text[i]) - unsigned('0');
        if (digit > 9)
            break;
        number = number * 10 + digit;
    }
    if (i > 0 && i <= 18 && text[i] == 0) {
        value = qint64(number);
        return true;
    }
    return Integer_Text_Grammar::Read(text, value);
}
