// The yardsticks of start-up: a bare Qt window of the main window's size, shown and painted; with
// the argument "label" the same window showing one line of text, which adds the one-off font
// set-up (fontconfig) that every window with text pays.
#include "Probe_Exit.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstring>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(694, 440);
    if (argc > 1 && std::strcmp(argv[1], "label") == 0)
        new QLabel(QStringLiteral("KQ30417"), &window);
    window.show();
    QTimer::singleShot(0, &app, [&] {
        window.repaint();
        Probe_Exit();
    });
    return app.exec();
}
