#pragma once

#include <QString>
#include <QStringView>

// Removes blanks and control characters (every code up to 32) from both ends.
inline QString Trim_Blanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin).toString();
}

inline QString Trim_Left_Blanks(QStringView text)
{
    qsizetype begin = 0;
    while (begin < text.size() && text[begin].unicode() <= 32)
        ++begin;
    return text.mid(begin).toString();
}
