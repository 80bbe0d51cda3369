#pragma once

#include <QStringView>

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

// The same reading of UTF-8 bytes, for the compiler, which reads attribute values in place: true
// and the value, or false. The second form reads up to the terminating zero.
bool Read_Integer_Text(std::string_view text, qint64 &value);
bool Read_Integer_Text(const char *text, qint64 &value);
