/*
 * Sets a window's title bar buttons and fixed size, then centres it, in that order because
 * centring reads the size.
 */
#include "common/Window_Frame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void Fix_Window_Frame(QWidget &window, int client_width, int client_height, Frame_Kind kind)
{
    Qt::WindowFlags flags = (kind == Frame_Kind::Main_Window ? Qt::Window : Qt::Dialog) | Qt::CustomizeWindowHint |
                            Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (kind == Frame_Kind::Main_Window)
        flags |= Qt::WindowMinimizeButtonHint;
    // Qt hides a visible window when its flags change, so this belongs before showing it.
    window.setWindowFlags(flags);
    window.setFixedSize(client_width, client_height);
    Centre_On_Screen(window);
}

void Centre_On_Screen(QWidget &window)
{
    QScreen *screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The area's origin matters on a second screen: x 1920, width 1920 and a window 960 wide give
    // 1920 + 480 = 2400.
    window.move(area.x() + (area.width() - window.width()) / 2, area.y() + (area.height() - window.height()) / 2);
}
