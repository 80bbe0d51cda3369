/*
 * Brings the rows of a CSV file into one table of a configuration folder and reports the problems
 * met on the way. The table's own file is read first, then the CSV; the merged rows are put into
 * the loaded file, checked there, and Write_Table_File is called last, once no error is left.
 * After the arguments are understood, each exit goes through Finish, which turns the one Outcome
 * into JSON or into text lines. The exit code is 0 when the table was written, 1 for a problem and
 * 2 for wrong usage.
 */
#include "cli/Cli_Import.h"

#include "common/Decimal_Number.h"
#include "config/Table_Csv_Files.h"
#include "language/UI_Texts.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

const char Import_Usage[] = "usage: tessera-cli import FOLDER TABLE FILE [--append] [--json]\n"
                            "       TABLE: devices, dali2-rules, dali2-functions, modbus-read or modbus-write\n";

int Import_Usage_Error()
{
    std::fputs(Import_Usage, stderr);
    return 2;
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a severity is added. Note ends at the last return.
QString Severity_Word(Config::Severity level)
{
    switch (level) {
    case Config::Severity::Error:
        return QStringLiteral("error");
    case Config::Severity::Warning:
        return QStringLiteral("warning");
    case Config::Severity::Note:
        break;
    }
    return QStringLiteral("note");
}

// FILE:ROW:COLUMN: severity: message, leaving out what is not known.
QString Problem_Line(const Config::Problem &problem)
{
    QString place = QDir::toNativeSeparators(problem.File);
    // Row 0 means the file as a whole, and a column without a row is dropped: row 4 with column C
    // gives "t.csv:4:C: error: ...", row 0 gives "t.csv: error: ...".
    if (problem.Row > 0) {
        place += u':' + QString::number(problem.Row);
        if (!problem.Column.isEmpty())
            place += u':' + problem.Column;
    }
    QString message = problem.Message;
    // One problem must stay one line for whatever reads the stream, so line breaks inside the
    // message become blanks.
    message.replace(u'\n', u' ');
    return place + QStringLiteral(": ") + Severity_Word(problem.Level) + QStringLiteral(": ") + message;
}

struct Outcome
{
    QString Csv_Path;
    QString Table;
    // Counts the rows taken from the CSV alone, also with --append, and stays 0 when the command
    // ends before they are merged.
    int Rows = 0;
    bool Written = false;
    Config::Problems Problems;
};

// Hands the code back unchanged, so that a caller can report and leave in one return statement.
// JSON is printed on success too, with an empty problem list, while text mode prints nothing when
// there is no problem.
int Finish(const Outcome &outcome, bool json, int code)
{
    if (json) {
        QJsonArray problems;
        for (const Config::Problem &problem : outcome.Problems)
            problems.append(QJsonObject{{QStringLiteral("file"), problem.File},
                                        {QStringLiteral("row"), problem.Row},
                                        {QStringLiteral("column"), problem.Column},
                                        {QStringLiteral("severity"), Severity_Word(problem.Level)},
                                        {QStringLiteral("message"), problem.Message}});
        const QJsonObject root{{QStringLiteral("file"), outcome.Csv_Path},
                               {QStringLiteral("table"), outcome.Table},
                               {QStringLiteral("rows"), outcome.Rows},
                               {QStringLiteral("written"), outcome.Written},
                               {QStringLiteral("problems"), problems}};
        const QByteArray out = QJsonDocument(root).toJson(QJsonDocument::Indented);
        std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout);
    } else {
        for (const Config::Problem &problem : outcome.Problems)
            std::fprintf(stderr, "%s\n", Problem_Line(problem).toLocal8Bit().constData());
    }
    return code;
}

// Row 0 places the problem on the file as a whole. The severity is left as Config::Problem sets it
// at the start.
Config::Problem Error_At(const QString &file, int row, const QString &message)
{
    Config::Problem problem;
    problem.File = file;
    problem.Row = row;
    problem.Line = row;
    problem.Message = message;
    return problem;
}

} // namespace

int Import_Table_Command(const QStringList &args)
{
    QStringList plain;
    bool append = false;
    bool json = false;
    // A flag given twice fails its own test and falls through to the one for a leading '-', which
    // makes it a usage error. A path that begins with '-' has to be written as ./-name.
    for (const QString &arg : args) {
        if (arg == QLatin1String("--append") && !append)
            append = true;
        else if (arg == QLatin1String("--json") && !json)
            json = true;
        else if (arg.startsWith(u'-'))
            return Import_Usage_Error();
        else
            plain << arg;
    }
    if (plain.size() != 3)
        return Import_Usage_Error();
    const QString folder = plain[0];
    const std::optional<Config::Csv_Table> table = Config::Csv_Table_Named(plain[1].toStdString());
    if (!table)
        return Import_Usage_Error();
    Outcome outcome;
    outcome.Csv_Path = plain[2];
    outcome.Table = plain[1];
    if (!QFileInfo(folder).isDir()) {
        outcome.Problems << Error_At(folder, 0, QStringLiteral("not a folder"));
        return Finish(outcome, json, 1);
    }

    const UI_Texts texts;
    Config::Table_File file;
    const bool read = Config::Read_Table_File(folder, *table, file);
    // Writing back a file that was not read whole would lose what the reading left out.
    const QStringList lost = Config::Lost_On_Rewrite(file);
    if (!read || !lost.isEmpty()) {
        // Reads_Otherwise findings are not listed as errors. The general line after the loop is
        // added in any case, so this exit never reports an empty problem list.
        for (const File_Finding &finding : file.Report.Findings)
            if (finding.What != File_Finding::Kind::Reads_Otherwise)
                outcome.Problems << Error_At(file.Path, finding.Line, finding.Text);
        outcome.Problems << Error_At(
            file.Path, 0, QStringLiteral("not read whole: it is left as it is, so that nothing in it is lost"));
        return Finish(outcome, json, 1);
    }

    QByteArray bytes;
    const QString reason = Config::Read_Csv_File(outcome.Csv_Path, bytes);
    if (!reason.isEmpty()) {
        outcome.Problems << Error_At(outcome.Csv_Path, 0, QStringLiteral("cannot be read: ") + reason);
        return Finish(outcome, json, 1);
    }
    const QString csv_name = QFileInfo(outcome.Csv_Path).fileName();
    Config::Csv_Import import = Config::Import_Table_Csv(
        *table, std::string_view(bytes.constData(), std::size_t(bytes.size())), texts, csv_name);
    // The importer was given only the bare file name, so its problems get the path as it was
    // typed.
    for (Config::Problem &problem : import.Errors)
        problem.File = outcome.Csv_Path;
    if (!import.Errors.isEmpty()) {
        outcome.Problems = import.Errors;
        return Finish(outcome, json, 1);
    }

    // Without --append the list starts empty and the CSV replaces the table; with it the existing
    // rows stay in front.
    std::vector<Config::Csv_Cells> rows;
    if (append)
        rows = Config::Table_File_Rows(file);
    // Index of the first CSV row in the merged list: 0 when replacing, 12 after 12 existing rows.
    // Placed_In_Csv needs it to lead a problem back to the CSV, so it must be taken before the
    // insert.
    const std::size_t first_imported = rows.size();
    rows.insert(rows.end(), import.Rows.begin(), import.Rows.end());
    outcome.Rows = int(import.Rows.size());
    // The limit applies to the merged table: 60 existing rows and 10 imported ones are tested as
    // 70.
    if (const std::optional<Config::Problem> too_many = Config::Too_Many_Rows(*table, rows.size(), texts, csv_name)) {
        outcome.Problems << *too_many;
        outcome.Problems.back().File = outcome.Csv_Path;
        return Finish(outcome, json, 1);
    }
    Config::Put_Table_File_Rows(file, rows);

    // Warnings and notes are collected as well, but only an error blocks the write, whether it
    // falls on an imported row or elsewhere in the table.
    bool errors = false;
    for (const Config::Problem &problem : Config::Check_Table_File(file, texts, Get_Decimal_Separator().toLatin1())) {
        Config::Problem placed = Config::Placed_In_Csv(problem, import, first_imported, outcome.Csv_Path);
        // An unchanged File means that the problem was not placed in the CSV; its name is then
        // resolved against the configuration folder.
        if (placed.File == problem.File)
            placed.File = QDir(folder).filePath(problem.File);
        errors = errors || placed.Level == Config::Severity::Error;
        outcome.Problems << placed;
    }
    if (errors)
        return Finish(outcome, json, 1);

    const QString error = Config::Write_Table_File(file);
    if (!error.isEmpty()) {
        outcome.Problems << Error_At(file.Path, 0, QStringLiteral("cannot be written: ") + error);
        return Finish(outcome, json, 1);
    }
    outcome.Written = true;
    return Finish(outcome, json, 0);
}
