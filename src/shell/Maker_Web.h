#pragma once

#include <QString>

// The maker's web site. The host is the one place to change when the site moves.
namespace Maker_Web {
inline const QString Host = QStringLiteral("www.velmor.example");

// The home page, opened from the link beside Step 5.
inline QString Home_Page()
{
    return QStringLiteral("https://") + Host + QStringLiteral("/HOME/default.asp?frompg=KQ30417");
}

// The download page, opened from the new-version link.
inline QString Download_Page()
{
    return QStringLiteral("https://") + Host + QStringLiteral("/Home/download/download.asp#KR30417");
}
} // namespace Maker_Web
