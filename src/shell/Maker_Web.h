#pragma once

#include <QString>

#ifndef TESSERA_MAKER_HOST
#error "TESSERA_MAKER_HOST comes from the CMake option of that name"
#endif

// The maker's web site: the links and the version query. The host is set when the program is
// built (CMake option TESSERA_MAKER_HOST); the default lies under the reserved .example domain,
// so a build without it never reaches a real server and finds no update.
namespace Maker_Web {
inline const QString Host = QStringLiteral(TESSERA_MAKER_HOST);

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
