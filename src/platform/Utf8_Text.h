#pragma once

#include <QString>

#include <string_view>

// A file's text as the program shows it, character for character. QString::fromUtf8 drops a
// byte-order mark at the start of its bytes; at the start of a value it is a character of the
// text (the gateway reads it as one), so each leading U+FEFF is kept here. Bytes that are not
// UTF-8 become U+FFFD, as with fromUtf8.
inline QString Utf8_Text(std::string_view bytes)
{
    constexpr std::string_view Mark = "\xEF\xBB\xBF";
    std::size_t marks = 0;
    while (bytes.substr(marks * Mark.size(), Mark.size()) == Mark)
        ++marks;
    const std::string_view rest = bytes.substr(marks * Mark.size());
    QString text = QString::fromUtf8(rest.data(), qsizetype(rest.size()));
    if (marks != 0)
        text.prepend(QString(qsizetype(marks), QChar(0xFEFF)));
    return text;
}
