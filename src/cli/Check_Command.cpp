/*
 * Reads the arguments of the check command, has the folder checked and writes the problems to
 * standard output as text lines or as one JSON document. Usage errors and a path that is no folder
 * end the command earlier, with a message on standard error, so standard output then stays empty.
 */
#include "cli/Check_Command.h"

#include "common/Decimal_Number.h"
#include "config/Configuration_Check.h"
#include "config/Cross_Checks.h"
#include "config/Problem_Output.h"
#include "language/UI_Texts.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

#include <cstdio>

namespace {

void Write_Out(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

int Usage()
{
    std::fputs("usage: tessera-cli check PROJECT_FOLDER [--json] [--strict]\n", stderr);
    return 2;
}

} // namespace

int Check_Command(const QStringList &args)
{
    QString folder;
    bool json = false;
    bool strict = false;
    // Options and folder may come in any order. A repeated option fails its own test, starts with
    // a dash and so ends in the usage error, as does a second folder.
    for (const QString &arg : args) {
        if (arg == QLatin1String("--json") && !json)
            json = true;
        else if (arg == QLatin1String("--strict") && !strict)
            strict = true;
        else if (folder.isEmpty() && !arg.startsWith(u'-'))
            folder = arg;
        else
            return Usage();
    }
    if (folder.isEmpty())
        return Usage();
    if (!QFileInfo(folder).isDir()) {
        std::fprintf(stderr, "tessera-cli: %s is not a folder\n",
                     QDir::toNativeSeparators(folder).toLocal8Bit().constData());
        return 1;
    }
    const UI_Texts texts;
    const char separator = Get_Decimal_Separator().toLatin1();
    const Config::Problems problems = Config::Check_Folder(folder, texts, separator);
    const Config::Severity_Counts counts = Config::Count_Problems(problems);

    if (json) {
        QJsonObject document = Config::Problems_Json(problems);
        document[QLatin1String("folder")] = folder;
        Write_Out(QJsonDocument(document).toJson(QJsonDocument::Indented));
    } else {
        QByteArray out;
        for (const Config::Problem &problem : problems)
            out += Config::Problem_Line(problem, folder).toUtf8() + '\n';
        out += Config::Counts_Text(counts, texts).toUtf8() + '\n';
        Write_Out(out);
    }
    // The same for both output forms. No errors and three warnings give 0, or 1 with --strict.
    return counts.Errors > 0 || (strict && counts.Warnings > 0) ? 1 : 0;
}
