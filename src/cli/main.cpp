// tessera-cli: compiles a configuration folder into its image, or shows what an image holds,
// without a window.
#include "cli/Check_Command.h"
#include "cli/Cli_Conventions.h"
#include "cli/Cli_Diff.h"
#include "cli/Cli_Export.h"
#include "cli/Cli_Import.h"
#include "cli/Cli_Probe.h"
#include "cli/Cli_Report.h"
#include "cli/Cli_Serve.h"
#include "cli/Cli_Show.h"
#include "image/Image_Dump.h"
#include "image/Compile_And_Write_Image.h"
#include "image/Image_Compiler.h"
#include "language/Language_Template.h"
#include "platform/File_Save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Printed for wrong usage and also handed to Cli::Help_Or_Version, so a new command needs its line
// here besides its branch in main.
const char Usage[] = "usage: tessera-cli --help | --version\n"
                     "       tessera-cli compile PROJECT_FOLDER [-o FILE|-]   (-: the standard output)\n"
                     "       tessera-cli dump IMAGE_FILE [--json]\n"
                     "       tessera-cli check PROJECT_FOLDER [--json] [--strict]\n"
                     "       tessera-cli map PROJECT_FOLDER [--json]\n"
                     "       tessera-cli diff A B [--json]   (configuration folders or image files)\n"
                     "       tessera-cli show FILE   (one configuration file as sorted lines, one per value)\n"
                     "       tessera-cli language-template FILE\n"
                     "       tessera-cli export FOLDER TABLE [-o FILE|-] [--separator ;]\n"
                     "       tessera-cli import FOLDER TABLE FILE [--append] [--dry-run] [--json]\n"
                     "       tessera-cli probe FOLDER [--rule N]... [--timeout MS] [--json]\n"
                     "       tessera-cli serve FOLDER [--address A] [--port P]\n"
                     "       tessera-cli report FOLDER -o FILE.html|FILE.pdf [--all] [--page-size A4|Letter] "
                     "[--language NAME]\n";

// Returns the exit code, so that a parser can print the usage and leave in one statement. 2 is
// kept for arguments that are wrong in themselves; work that fails gives 1.
int Usage_Error()
{
    std::fputs(Usage, stderr);
    return 2;
}

void Print_Error(const QString &message)
{
    std::fprintf(stderr, "tessera-cli: %s\n", message.toLocal8Bit().constData());
}

// There are two ways out: "-" compiles here and sends the bytes to the standard output, anything
// else goes to Compile_And_Write_Image. Without -o that function gets an empty output. Messages go
// to the error output, so they never mix with image bytes.
int Compile(const QStringList &args)
{
    QString folder;
    QString output;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("-o")) {
            if (i + 1 >= args.size() || !output.isEmpty())
                return Usage_Error();
            // The word after -o is taken whatever it begins with, which is what lets "-" through.
            // A second -o is refused because output is no longer empty.
            output = args[++i];
        } else if (folder.isEmpty() && !args[i].startsWith(u'-')) {
            folder = args[i];
        } else {
            return Usage_Error();
        }
    }
    if (folder.isEmpty())
        return Usage_Error();
    // This has to come before canonicalFilePath, which returns an empty text for a path that does
    // not exist.
    if (!QFileInfo(folder).isDir()) {
        Print_Error(QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(folder)));
        return 1;
    }
    // Resolved once, as the system resolves it ("link/.." is the link target's parent): the files
    // are read and bin/ is created in the same folder.
    folder = QFileInfo(folder).canonicalFilePath();
    if (output == QLatin1String("-")) {
        Image_Compiler compiler;
        const QString error = compiler.Compile_Image(Image_Sources::In_Folder(folder));
        if (!error.isEmpty()) {
            Print_Error(error);
            return 1;
        }
        const QByteArray &image = compiler.Image();
        // fwrite may only fill the buffer, so a full disk or a closed pipe can show first at
        // fflush. Both must succeed before 0 is returned, or a cut image would pass for a whole
        // one.
        if (std::fwrite(image.constData(), 1, std::size_t(image.size()), stdout) != std::size_t(image.size()) ||
            std::fflush(stdout) != 0) {
            Print_Error(QStringLiteral("the standard output cannot be written: %1")
                            .arg(QString::fromLocal8Bit(std::strerror(errno))));
            return 1;
        }
        return 0;
    }
    // Only the parent is resolved, because the file itself may not exist yet and would then
    // resolve to nothing. If link points to /data/x, "link/../a.bin" becomes /data/a.bin. When the
    // parent does not exist, output stays as it was typed.
    if (!output.isEmpty()) {
        const QFileInfo out(output);
        const QString parent = QFileInfo(out.path()).canonicalFilePath();
        if (!parent.isEmpty())
            output = parent + u'/' + out.fileName();
    }
    const QString error = Compile_And_Write_Image(folder, output);
    if (!error.isEmpty()) {
        Print_Error(error);
        return 1;
    }
    return 0;
}

// Takes one file and at most one --json, in either order. The file is read whole first, so a
// reading failure is told apart from an image that cannot be interpreted.
int Dump(const QStringList &args)
{
    QString file;
    bool json = false;
    for (const QString &arg : args) {
        if (arg == QLatin1String("--json") && !json)
            json = true;
        else if (file.isEmpty() && !arg.startsWith(u'-'))
            file = arg;
        else
            return Usage_Error();
    }
    if (file.isEmpty())
        return Usage_Error();
    QByteArray image;
    const QString reason = Read_Image_File(file, image);
    if (!reason.isEmpty()) {
        Print_Error(QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(file), reason));
        return 1;
    }
    QString error;
    QByteArray out;
    if (json)
        out = QJsonDocument(Dump_Image_Json(image, error)).toJson(QJsonDocument::Indented);
    else
        out = Dump_Image_Text(image, error).toUtf8();
    // Both forms report failure through error, and it is tested before anything is written, so a
    // failed dump leaves the standard output empty.
    if (!error.isEmpty()) {
        Print_Error(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file), error));
        return 1;
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}

// Every text of the built-in table as a language file, the starting point of a translation.
int Write_Language_Template(const QStringList &args)
{
    // There is no "-" for the standard output here: an argument that begins with a dash is wrong
    // usage.
    if (args.size() != 1 || args[0].startsWith(u'-'))
        return Usage_Error();
    const QString error = Save_File_Atomic(args[0], Language_Template(UI_Texts()));
    if (!error.isEmpty()) {
        Print_Error(error);
        return 1;
    }
    return 0;
}

// An argument whose bytes do not come back from its text (not valid in the system's encoding) would
// name another file than the one given: two such names could write one third file.
bool Is_Exact_Name(const char *argument, QString &text)
{
    // Decodes the bytes and encodes them again. Under UTF-8 a lone byte FF decodes to the
    // replacement character, which encodes as EF BF BD, so the comparison fails. The text is
    // filled in either case and must not be used as a name when the result is false.
    const QByteArray bytes(argument);
    text = QFile::decodeName(bytes);
    return QFile::encodeName(text) == bytes;
}

// Works on the raw bytes, since the decoded text has already lost the ones that matter. Printable
// ASCII stays as it is and other bytes become two hex digits, so E9 is shown as \xe9.
QString Escaped(const char *argument)
{
    QString text;
    for (const char *c = argument; *c; ++c) {
        // Where char is signed, a byte from 80 up would be negative and would not print as two
        // digits.
        const auto byte = static_cast<unsigned char>(*c);
        if (byte >= 0x20 && byte < 0x7F)
            text += QLatin1Char(*c);
        else
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return text;
}

} // namespace

// The notice function is set before any command can read a file. Then all arguments are decoded,
// help and version are answered, and the first word picks the command, whose result is the exit
// code.
int main(int argc, char **argv)
{
    // What the next reading finishes of a save that a crash stopped is told on the error output.
    Set_Save_Notice_Function([](const QString &text) { Print_Error(text); });
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        QString text;
        // Every argument is checked, not just file names, and before any command starts, so a bad
        // one leaves nothing half done.
        if (!Is_Exact_Name(argv[i], text)) {
            Print_Error(QStringLiteral("%1 is not valid in the system's encoding of file names; use another name")
                            .arg(Escaped(argv[i])));
            return 2;
        }
        args << text;
    }
    // Sees the whole list with the command word still in front. An empty optional means that
    // nothing was answered and the run goes on.
    if (const std::optional<int> done = Cli::Help_Or_Version(args, Usage))
        return *done;
    // takeFirst below must not be called on an empty list.
    if (args.isEmpty())
        return Usage_Error();
    // The word is removed, so a command sees only its own arguments; left in, "dump" would be
    // taken by Dump as the file name.
    const QString command = args.takeFirst();
    if (command == QLatin1String("compile"))
        return Compile(args);
    if (command == QLatin1String("dump"))
        return Dump(args);
    if (command == QLatin1String("check"))
        return Check_Command(args);
    if (command == QLatin1String("map"))
        return Map_Command(args);
    if (command == QLatin1String("diff"))
        return Run_Diff(args);
    if (command == QLatin1String("show"))
        return Run_Show(args);
    if (command == QLatin1String("language-template"))
        return Write_Language_Template(args);
    if (command == QLatin1String("export"))
        return Export_Table_Command(args);
    if (command == QLatin1String("import"))
        return Import_Table_Command(args);
    if (command == QLatin1String("probe"))
        return Probe_Command(args);
    if (command == QLatin1String("serve"))
        return Serve_Command(args);
    // The handover report, HTML or PDF.
    if (command == QLatin1String("report"))
        return Report_Command(args);
    // Reached by an unknown word, and by a known one in other letter case, since the comparisons
    // are exact.
    return Usage_Error();
}
