/*
 * Answers requests for help or the version and returns the exit code, or returns nothing so that
 * the caller goes on with its command.
 */
#include "cli/Cli_Conventions.h"

#include "common/Product_Identity.h"

#include <algorithm>
#include <cstdio>

namespace Cli {

namespace {

bool Is_Help(const QString &arg)
{
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

void Print_Out(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
}

} // namespace

std::optional<int> Help_Or_Version(const QStringList &args, const char *usage)
{
    // Counts only as the sole argument; with others beside it, it is left to the help test or the
    // caller.
    if (args.size() == 1 && args[0] == QLatin1String("--version")) {
        Print_Out(QStringLiteral("tessera-cli %1 (Tessera, %2 %3)\n")
                      .arg(Product::Version_Text, Product::Software_Code, Product::Description));
        return 0;
    }
    if (args.isEmpty() || std::none_of(args.begin(), args.end(), Is_Help))
        return std::nullopt;
    const QString all = QString::fromUtf8(usage);
    QString shown;
    if (!Is_Help(args[0])) {
        // The lines of the command, its first with "usage:" in front.
        const QString command = QStringLiteral("tessera-cli ") + args[0] + u' ';
        // The space ending command keeps a name from matching a longer one that begins alike. For
        // an unknown command no line matches, so the whole usage is printed.
        for (const QString &line : all.split(u'\n', Qt::SkipEmptyParts)) {
            const qsizetype at = line.indexOf(command);
            if (at >= 0)
                shown += QStringLiteral("usage: ") + line.mid(at) + u'\n';
        }
    }
    Print_Out(shown.isEmpty() ? all : shown);
    return 0;
}

} // namespace Cli
