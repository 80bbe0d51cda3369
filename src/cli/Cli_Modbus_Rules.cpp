/*
 * Loads the Modbus rules of a folder and supplies the argument parsing and the output lines that
 * go with them. Problems go to standard error and results to standard output, so the two can be
 * redirected apart. Load_Modbus_Rules prints its own reasons, and a caller only has to stop on
 * false.
 */
#include "cli/Cli_Modbus_Rules.h"

#include "config/Modbus_Rules_File.h"
#include "config/Modbus_Rules_Vocabulary.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace Cli {

void Print_Problem(const QString &file, int line, const char *severity, const QString &message)
{
    const QString text = QStringLiteral("%1:%2:%3: %4: %5\n")
                             .arg(QDir::toNativeSeparators(file))
                             .arg(line)
                             .arg(line > 0 ? 1 : 0)
                             .arg(QLatin1String(severity), message);
    std::fputs(text.toUtf8().constData(), stderr);
}

void Print_Line(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// Both bounds are inclusive. The value is overwritten even on failure, with 0 when the text is no
// number, so it counts only after true.
bool Read_Argument(const QString &text, long long low, long long high, long long &value)
{
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok && value >= low && value <= high;
}

bool Load_Modbus_Rules(const QString &folder, Config::Modbus_Rules_Data &data, QString &file)
{
    file = QDir(folder).filePath(QLatin1String(Config::Modbus_Vocabulary::File_Name));
    if (!QFileInfo(folder).isDir()) {
        std::fprintf(stderr, "tessera-cli: %s is not a folder\n",
                     QDir::toNativeSeparators(folder).toUtf8().constData());
        return false;
    }
    const File_Report report = Config::Read_Modbus_Rules(file, data);
    if (report.Outcome == Xml_Outcome::Missing) {
        Print_Problem(file, 0, "error", QStringLiteral("the configuration has no Modbus rule file"));
        return false;
    }
    // The loop runs to its end even after an error, so that one run shows every finding; warnings
    // alone do not stop the load.
    bool stop = report.Outcome != Xml_Outcome::Loaded;
    for (const File_Finding &f : report.Findings) {
        using K = File_Finding::Kind;
        const bool error = f.What == K::Not_Read || f.What == K::Section_Missing;
        stop = stop || error;
        Print_Problem(file, f.Line, error ? "error" : "warning", f.Text);
    }
    return !stop;
}

} // namespace Cli
