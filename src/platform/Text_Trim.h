#pragma once

#include <QString>
#include <QStringView>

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
