/*
 * Compares two configurations and prints what differs, as text or JSON. Each path is loaded into a
 * side, whichever kind it is, and from there on both are treated alike. Messages go to standard
 * error, so standard output carries the differences only.
 */
#include "cli/Cli_Diff.h"

#include "image/Diff_Sources.h"
#include "image/Image_Diff.h"
#include "language/UI_Texts.h"

#include <QDir>
#include <QJsonDocument>

#include <cstdio>

namespace {

int Usage()
{
    std::fputs("usage: tessera-cli diff A B [--json]   (A, B: configuration folders or image files)\n", stderr);
    return 2;
}

} // namespace

int Run_Diff(const QStringList &args)
{
    QStringList paths;
    bool json = false;
    for (const QString &arg : args) {
        // A repeated --json falls through to the usage message, as do a third path and an unknown
        // option.
        if (arg == QLatin1String("--json") && !json)
            json = true;
        else if (paths.size() < 2 && !arg.startsWith(u'-'))
            paths << arg;
        else
            return Usage();
    }
    if (paths.size() != 2)
        return Usage();
    Image_Diff::Side sides[2];
    // The first side that cannot be loaded ends the command: when A fails, B is not tried.
    for (int i = 0; i < 2; ++i) {
        const QString reason = Load_Diff_Side(paths[i], sides[i]);
        if (!reason.isEmpty()) {
            std::fprintf(stderr, "tessera-cli: %s\n", reason.toLocal8Bit().constData());
            return 2;
        }
    }
    const UI_Texts texts;
    QString error;
    // The comparison can fail too, and reports it through error. This has to be looked at before
    // the result, since an empty list would otherwise pass for equality.
    const Image_Diff::Differences differences = Image_Diff::Compare(sides[0], sides[1], texts, error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "tessera-cli: %s\n", error.toLocal8Bit().constData());
        return 2;
    }
    const QByteArray out = json ? QJsonDocument(Image_Diff::To_Json(differences)).toJson(QJsonDocument::Indented)
                                : Image_Diff::Lines(differences).toUtf8();
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return differences.isEmpty() ? 0 : 1;
}
