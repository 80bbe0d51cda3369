#pragma once

#include <QString>
#include <QStringView>

#include <string_view>

// The text without blanks and control characters (every code up to 32) at both ends.
inline QStringView Trimmed_View(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.sliced(begin, end - begin);
}

// Trimmed_View as a text of its own.
inline QString Trim_Blanks(QStringView text)
{
    return Trimmed_View(text).toString();
}

// Trimmed_View of UTF-8 bytes, for readers that work on a file's bytes.
inline std::string_view Trimmed_View(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return text.substr(begin, end - begin);
}
