/*
 * Exports one table of a configuration folder as CSV, to a file or to standard output. The
 * arguments are settled first, then the table is read, its findings are reported, and its rows are
 * turned into bytes and written. Messages go to standard error, so CSV sent through a pipe is not
 * mixed with them. Wrong usage returns 2, a failure to read or write 1.
 */
#include "cli/Cli_Export.h"

#include "config/Table_Csv_Files.h"
#include "platform/File_Save.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <string>

namespace {

const char Export_Usage[] = "usage: tessera-cli export FOLDER TABLE [-o FILE|-] [--separator ;]\n"
                            "       TABLE: devices, dali2-rules, dali2-functions, modbus-read or modbus-write\n";

int Export_Usage_Error()
{
    std::fputs(Export_Usage, stderr);
    return 2;
}

void Print_Line(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

} // namespace

int Export_Table_Command(const QStringList &args)
{
    QString folder;
    QString table_name;
    QString output;
    // Zero means not given yet: it exposes a second --separator and later selects the comma as the
    // default.
    char separator = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("-o")) {
            if (i + 1 >= args.size() || !output.isEmpty())
                return Export_Usage_Error();
            // The next argument is taken as it stands, even with a leading dash, which is how "-o
            // -" gets through. A lone "-" elsewhere is refused as an unknown option.
            output = args[++i];
        } else if (arg == QLatin1String("--separator")) {
            if (i + 1 >= args.size() || separator)
                return Export_Usage_Error();
            const QString value = args[++i];
            if (value == QLatin1String(","))
                separator = ',';
            else if (value == QLatin1String(";"))
                separator = ';';
            else
                return Export_Usage_Error();
        } else if (arg.startsWith(u'-')) {
            return Export_Usage_Error();
        } else if (folder.isEmpty()) {
            folder = arg;
        } else if (table_name.isEmpty()) {
            table_name = arg;
        } else {
            return Export_Usage_Error();
        }
    }
    if (folder.isEmpty() || table_name.isEmpty())
        return Export_Usage_Error();
    // Looked up before the folder is tested, so an unknown table name returns 2 even when the
    // folder does not exist either.
    const std::optional<Config::Csv_Table> table = Config::Csv_Table_Named(table_name.toStdString());
    if (!table)
        return Export_Usage_Error();
    if (!QFileInfo(folder).isDir()) {
        Print_Line(QStringLiteral("tessera-cli: %1 is not a folder").arg(QDir::toNativeSeparators(folder)));
        return 1;
    }

    Config::Table_File file;
    const bool read = Config::Read_Table_File(folder, *table, file);
    // What the reading could not take in is not in the export either: say so, with its line.
    for (const File_Finding &finding : file.Report.Findings) {
        // Findings of this kind are not reported; the others are, as warnings when the file was
        // read and as errors when it was not.
        if (finding.What == File_Finding::Kind::Reads_Otherwise)
            continue;
        Print_Line(QStringLiteral("%1:%2: %3: %4")
                       .arg(QDir::toNativeSeparators(file.Path))
                       .arg(finding.Line)
                       .arg(read ? QStringLiteral("warning") : QStringLiteral("error"), finding.Text));
    }
    if (!read)
        return 1;

    const std::string bytes =
        Config::Export_Table_Csv(*table, Config::Table_File_Rows(file), separator ? separator : ',');
    if (output.isEmpty() || output == QLatin1String("-")) {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        // Flushing here brings out a write error, such as a full disk, while it can still change
        // the exit code.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // An empty text means the file was saved; otherwise it holds the reason, which goes into the
    // message.
    const QString error = Save_File_Atomic(output, QByteArray(bytes.data(), qsizetype(bytes.size())));
    if (!error.isEmpty()) {
        Print_Line(
            QStringLiteral("tessera-cli: %1 cannot be written: %2").arg(QDir::toNativeSeparators(output), error));
        return 1;
    }
    return 0;
}
