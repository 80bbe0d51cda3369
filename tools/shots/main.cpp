/*
 * Runs the registered shots in turn and writes their PNG files into the folder named on the
 * command line. The exit code covers the arguments and the folder; a picture that fails to save is
 * only printed.
 */
#include "Shots.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

std::vector<Shot> &Shot_Registry()
{
    // Built on the first call, so registrars in other sources can use it whatever their
    // initialisation order.
    static std::vector<Shot> shots;
    return shots;
}

bool Save_Shot(QWidget &widget, const QString &folder, const QString &name)
{
    widget.show();
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const bool ok = widget.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

int main(int argc, char **argv)
{
    // Must precede QApplication, which picks its platform plugin when constructed; a value already
    // set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: tessera-shots FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    for (const Shot &shot : Shot_Registry())
        shot.render(folder);
    return 0;
}
