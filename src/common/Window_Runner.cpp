/*
 * Passes web addresses to the desktop, which picks the program to open them.
 */
#include "common/Window_Runner.h"

#include <QDesktopServices>

void Window_Runner::Open_Url(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}
