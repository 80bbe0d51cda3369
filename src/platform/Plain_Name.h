#pragma once

#include <QString>

// A name that becomes a path (a configuration's folder, a language file) must stay inside its
// folder: no path separator of any platform, and not "." or "..".
inline bool Is_Plain_Name(const QString &name)
{
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

// A name that Windows refuses for a file or folder: one of the characters < > : " / \ | ? * or a
// control character, or a device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, in any
// case, alone or before a dot). Refused on every system alike, so that a configuration made on
// one can be copied to the other.
inline bool Is_Name_Windows_Refuses(const QString &name)
{
    for (const QChar c : name) {
        if (c.unicode() < 32 || QStringView(u"<>:\"/\\|?*").contains(c))
            return true;
    }
    const qsizetype dot = name.indexOf(u'.');
    const QString stem = (dot < 0 ? name : name.left(dot)).toUpper();
    if (stem == QLatin1String("CON") || stem == QLatin1String("PRN") || stem == QLatin1String("AUX") ||
        stem == QLatin1String("NUL"))
        return true;
    return stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) &&
           stem[3] >= u'1' && stem[3] <= u'9';
}
