#pragma once

#include <QStringView>

#include <optional>

// An integer text: leading blanks, an optional sign, then decimal digits, or hexadecimal digits
// after "$" or "0x"; nothing may follow, not even a blank. The page checks and the image compiler
// read the same text to the same number.
std::optional<qint64> Read_Integer_Text(QStringView text);

// Read_Integer_Text with the value given for a text that is not an integer (the page checks use
// -1, so that an empty field fails its range check).
qint64 Read_Integer_Text(QStringView text, qint64 fallback);
