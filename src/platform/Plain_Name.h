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
