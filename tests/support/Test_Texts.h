#pragma once

#include "language/UI_Texts.h"

#include <QByteArray>
#include <QString>

// Texts that tell every entry apart, whatever the built-in table holds: entry i reads "T<i>".
inline void Mark_Texts(UI_Texts &texts)
{
    for (int i = 0; i < UI_Texts::Count; ++i)
        texts.Set(i, QStringLiteral("T%1").arg(i));
}

// A Tessera.xml naming a configuration, with the other values of a settings file.
struct Settings_Xml
{
    QByteArray Project;
    QByteArray Address = "192.168.2.205";
    QByteArray Language = "English";
    QByteArray Internet = "0";
    QByteArray Update = "0";

    QByteArray Bytes() const
    {
        return "<Conf_Settings><lastproj><projectname>" + Project +
               "</projectname></lastproj>"
               "<lastipadd><ipaddress>" +
               Address +
               "</ipaddress></lastipadd>"
               "<lastlang><language>" +
               Language +
               "</language></lastlang>"
               "<lastinternet><enable_internet>" +
               Internet + "</enable_internet><enable_update>" + Update +
               "</enable_update></lastinternet></Conf_Settings>";
    }
};
