/*
 * Builds a report on a project folder and writes it as HTML or PDF. Report_Command checks the
 * options first, then starts the Qt application object, loads the language, builds the document
 * and writes it. The application object comes before the language, because Language_Path asks it
 * for the program's folder. The exit code is 0 for a written report, 1 for a failure and 2 for a
 * wrong command line.
 */
#include "cli/Cli_Report.h"

#include "language/Language_File.h"
#include "language/UI_Texts.h"
#include "platform/Plain_Name.h"
#include "report/Report_Document.h"
#include "report/Write_Report.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

namespace {

int Usage()
{
    std::fputs("usage: tessera-cli report PROJECT_FOLDER -o FILE.html|FILE.pdf [--all] [--page-size A4|Letter] "
               "[--language NAME]\n",
               stderr);
    return 2;
}

int Failed(const QString &message)
{
    std::fprintf(stderr, "tessera-cli: %s\n", message.toLocal8Bit().constData());
    return 1;
}

// The PDF writer measures and embeds fonts through Qt Gui, which needs an application object; the
// report draws without a screen, so the offscreen platform serves everywhere.
std::unique_ptr<QGuiApplication> Start_Gui()
{
    // Qt allows one application object at a time. A null result means that the existing one is
    // used and the caller owns nothing.
    if (QCoreApplication::instance() != nullptr)
        return nullptr;
    // QGuiApplication keeps references to argc and argv for as long as it lives, so they must
    // outlast this function.
    static int argc = 1;
    static char name[] = "tessera-cli";
    static char *argv[] = {name, nullptr};
    // Has to be set before the constructor, which picks the platform; it replaces a value already
    // in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

// A language of the LANGUAGE folder beside the program, or a language file's path.
QString Language_Path(const QString &name)
{
    // An existing file wins over a language of the same name. An empty result means that neither
    // was found.
    if (QFileInfo(name).isFile())
        return name;
    if (!Is_Plain_Name(name))
        return {};
    const QString path = Language_File_Path(QCoreApplication::applicationDirPath() + QStringLiteral("/LANGUAGE"), name);
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

int Report_Command(const QStringList &args)
{
    QString folder;
    QString output;
    QString language;
    QString page_size;
    bool all = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // Takes the next argument as the option's value and steps over it. A missing or empty
        // value fails, and so does an option given twice, since its text is then already filled.
        const auto value = [&](QString &into) {
            if (i + 1 >= args.size() || !into.isEmpty())
                return false;
            into = args[++i];
            return !into.isEmpty();
        };
        if (arg == QLatin1String("-o")) {
            if (!value(output))
                return Usage();
        } else if (arg == QLatin1String("--language")) {
            if (!value(language))
                return Usage();
        } else if (arg == QLatin1String("--page-size")) {
            if (!value(page_size))
                return Usage();
        } else if (arg == QLatin1String("--all") && !all) {
            all = true;
        } else if (folder.isEmpty() && !arg.startsWith(u'-')) {
            folder = arg;
        } else {
            return Usage();
        }
    }
    if (folder.isEmpty() || output.isEmpty() || Report::Format_Of(output) == Report::Format::None)
        return Usage();
    // A4 holds when no size was given; the names are compared without regard to case.
    QPageSize::PageSizeId size = QPageSize::A4;
    if (page_size.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0)
        size = QPageSize::Letter;
    else if (!page_size.isEmpty() && page_size.compare(QLatin1String("A4"), Qt::CaseInsensitive) != 0)
        return Usage();

    // Not used by name below, but it must live until the report is written.
    const std::unique_ptr<QGuiApplication> app = Start_Gui();
    if (!QFileInfo(folder).isDir())
        return Failed(QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(folder)));
    UI_Texts texts;
    if (!language.isEmpty()) {
        const QString path = Language_Path(language);
        if (path.isEmpty() || !Apply_Language_File(texts, path))
            return Failed(QStringLiteral("%1: no such language file").arg(language));
    }
    Report::Options options;
    options.All_Rows = all;
    // The canonical path is empty for a folder that does not exist, so the test for a folder has
    // to come before.
    const Report::Document document = Report::Build_Report(QFileInfo(folder).canonicalFilePath(), texts, options);
    const QString reason = Report::Write_Report(document, output, size);
    if (!reason.isEmpty())
        return Failed(QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(output), reason));
    return 0;
}
