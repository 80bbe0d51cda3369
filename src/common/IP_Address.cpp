#include "common/IP_Address.h"

#include "platform/Text_Trim.h"

namespace {

// A part read as a plain decimal integer; anything else counts as 1000, out of range.
int Part_Value(const QString &part)
{
    if (part.isEmpty() || part.size() > 9)
        return 1000;
    int value = 0;
    qsizetype i = 0;
    bool negative = false;
    if (part[0] == u'+' || part[0] == u'-') {
        negative = part[0] == u'-';
        i = 1;
        if (part.size() == 1)
            return 1000;
    }
    for (; i < part.size(); ++i) {
        const char16_t c = part[i].unicode();
        if (c < u'0' || c > u'9')
            return 1000;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

} // namespace

bool Split_IP_Address(QStringView text, std::array<QString, 4> &parts)
{
    QString rest = Trim_Blanks(text);
    for (int k = 0; k < 3; ++k) {
        const qsizetype dot = rest.indexOf(u'.');
        if (dot < 0)
            return false;
        parts[k] = Trim_Blanks(QStringView(rest).left(dot));
        rest = Trim_Blanks(QStringView(rest).mid(dot + 1));
    }
    parts[3] = rest;
    for (const QString &part : parts) {
        const int value = Part_Value(part);
        if (value < 0 || value > 255)
            return false;
    }
    return true;
}

bool Check_IP_Address(const QString &text)
{
    std::array<QString, 4> parts;
    return Split_IP_Address(text, parts);
}
