/*
 * Reads a spreadsheet file into one table of a configuration folder and reports the outcome as
 * text or JSON. Import_Table_Command fills one Outcome step by step: it reads the table, parses
 * the file, puts the rows into the table in memory, compares them with the rows before, runs the
 * checks and writes last. Once the arguments are accepted, each exit goes through Finish, which
 * prints what the Outcome holds by then and hands back the exit code. The old rows have to be
 * taken before the new ones replace them, since both live in the same Table_File.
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
#include <QRegularExpression>

#include <algorithm>

#include <cstdio>

namespace {

const char Import_Usage[] = "usage: tessera-cli import FOLDER TABLE FILE [--append] [--dry-run] [--force] [--json]\n"
                            "       TABLE: devices, dali2-rules, dali2-functions, modbus-read or modbus-write\n";

// Exit code 2 stands for a wrong command line, while an import that was tried and failed ends with
// 1. The usage goes out as plain text even when --json was given.
int Import_Usage_Error()
{
    std::fputs(Import_Usage, stderr);
    return 2;
}

// These words are also the "severity" values of the JSON output, so a changed word reaches the
// scripts that read it.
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
    // Row 0 means that the place is not known, and a column is shown only behind a row: row 12
    // with column Port gives FILE:12:Port, row 0 gives FILE alone.
    if (problem.Row > 0) {
        place += u':' + QString::number(problem.Row);
        if (!problem.Column.isEmpty())
            place += u':' + problem.Column;
    }
    QString message = problem.Message;
    // Keeps each problem on one line of output, so that it can be read line by line.
    message.replace(u'\n', u' ');
    return place + QStringLiteral(": ") + Severity_Word(problem.Level) + QStringLiteral(": ") + message;
}

// What the import does to one cell of a row that was there before.
struct Cell_Change
{
    QString Column; // the attribute
    // Index of the cell within a Csv_Cells row; the import uses it to find the heading of the same
    // column in the spreadsheet file.
    std::size_t Cell = 0;
    // Texts for display, already passed through Quoted. In an added or a removed row Before stays
    // empty and After holds the content, for a removed row the content it had.
    QString Before, After;
    QString Warning; // what a spreadsheet program seems to have done to the text; empty for none
};

struct Row_Change
{
    enum Kind { Added, Changed, Removed } What = Changed;
    int Row = 0; // the table's row from 1
    QList<Cell_Change> Cells;
};

struct Outcome
{
    QString Csv_Path;
    QString Table;
    // Rows read from the spreadsheet file, not the size of the table: appending 3 rows to 10 gives
    // 3.
    int Rows = 0;
    bool Written = false;
    bool Dry_Run = false;
    bool Compared = false; // the changes below are known
    QList<Row_Change> Changes;
    Config::Problems Problems;
};

// An empty text is not a number, which is how Is_Decimal refuses "3." with nothing behind its
// point.
bool Is_Digits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// A number as a spreadsheet program reads it: digits with one decimal point or comma.
bool Is_Decimal(QStringView text, QChar point)
{
    // Only the first point is looked for. A second one falls into the right part and fails there,
    // so "1.2.3" is no decimal; ".5" fails because the point is at 0, and "-1.5" because of its
    // sign.
    const qsizetype at = text.indexOf(point);
    return at > 0 && Is_Digits(text.left(at)) && Is_Digits(text.mid(at + 1));
}

// How a spreadsheet program rewrites a text that looks like a number when it reads the file and
// saves it again: the cell as it was in the table against the cell of the file.
QString Spreadsheet_Rewrite(const QString &before, const QString &after)
{
    if (before == after)
        return {};
    // "3.10" -> "3.1", "2.50" -> "2.5", "4.0" -> "4": the trailing zeros of the fraction dropped.
    for (const QChar point : {u'.', u','})
        if (Is_Decimal(before, point) && before.endsWith(u'0')) {
            QString stripped = before;
            // The loop ends at the point at the latest, so zeros of the whole part stay: "10.00"
            // becomes "10." here and "10" after the next step.
            while (stripped.endsWith(u'0'))
                stripped.chop(1);
            if (stripped.endsWith(point))
                stripped.chop(1);
            if (after == stripped)
                return QStringLiteral("a spreadsheet program dropped the trailing zero of a number-like text");
        }
    // "12345678901234567890" -> "1.23456789012346E+019".
    static const QRegularExpression exponent(QStringLiteral("^[+-]?[0-9]([.,][0-9]+)?E[+-]?[0-9]+$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // A text that already was in exponent form gets no warning, since the form is then not new.
    if (exponent.match(after).hasMatch() && !exponent.match(before).hasMatch())
        return QStringLiteral("a spreadsheet program turned a long number-like text into an exponent");
    // "1,5" -> "1.5" and back: read with a decimal comma, written with a point (or the other way).
    QString swapped = before;
    // Both separators are exchanged in one pass, so a replaced comma is not turned back. The test
    // below wants digits around a single separator, so just one character differs: "1,5" against
    // "1.5".
    for (QChar &c : swapped)
        c = c == u',' ? u'.' : c == u'.' ? u',' : c;
    if ((Is_Decimal(before, u',') || Is_Decimal(before, u'.')) && after == swapped)
        return QStringLiteral("a spreadsheet program changed the decimal separator of a number-like text");
    return {};
}

// The quotes tell a present but empty cell, shown as "", from an absent one, shown as (none).
QString Quoted(const Config::Text_Cell &cell)
{
    return cell.Present ? u'"' + QString::fromStdString(cell.Text) + u'"' : QStringLiteral("(none)");
}

// Row by row, the table as it was against the table as it will be.
QList<Row_Change> Compare_Tables(Config::Csv_Table table, const std::vector<Config::Csv_Cells> &before,
                                 const std::vector<Config::Csv_Cells> &after)
{
    const Config::Csv_Table_Info &info = Config::Csv_Info(table);
    QList<Row_Change> changes;
    // Rows are matched by their position, not by content. With 3 rows before and 5 after, rows 4
    // and 5 count as added; a row put in at the top shifts the others, which then show as changed
    // wherever they differ from the row that stood there.
    for (std::size_t r = 0; r < std::max(before.size(), after.size()); ++r) {
        Row_Change change;
        change.Row = int(r + 1);
        if (r >= before.size() || r >= after.size()) {
            change.What = r >= before.size() ? Row_Change::Added : Row_Change::Removed;
            // Only the longer side has this row, so the cells must come from there; the index
            // would be out of range on the other.
            const Config::Csv_Cells &cells = r >= before.size() ? after[r] : before[r];
            for (const Config::Csv_Column &column : info.Columns)
                if (cells[column.Cell].Present && !cells[column.Cell].Text.empty())
                    change.Cells.append({QString::fromLatin1(column.Attribute), column.Cell, QString(),
                                         Quoted(cells[column.Cell]), QString()});
            // An added or removed row is listed even with no filled cell, unlike a row on both
            // sides, which needs at least one difference.
            changes.append(change);
            continue;
        }
        for (const Config::Csv_Column &column : info.Columns) {
            const Config::Text_Cell &was = before[r][column.Cell];
            const Config::Text_Cell &will = after[r][column.Cell];
            if (was == will)
                continue;
            // A rewrite is only looked for when both cells are present: a cell that came or went
            // was not reformatted.
            change.Cells.append({QString::fromLatin1(column.Attribute), column.Cell, Quoted(was), Quoted(will),
                                 was.Present && will.Present ? Spreadsheet_Rewrite(QString::fromStdString(was.Text),
                                                                                   QString::fromStdString(will.Text))
                                                             : QString()});
        }
        if (!change.Cells.isEmpty())
            changes.append(change);
    }
    return changes;
}

struct Change_Counts
{
    int Added = 0, Changed = 0, Removed = 0;
};

Change_Counts Count_Changes(const QList<Row_Change> &changes)
{
    Change_Counts counts;
    // The conditional yields the counter itself, not a copy, so the increment at the end raises
    // the one that was picked.
    for (const Row_Change &change : changes)
        (change.What == Row_Change::Added     ? counts.Added
         : change.What == Row_Change::Removed ? counts.Removed
                                              : counts.Changed)++;
    return counts;
}

void Print_Out(const QString &line)
{
    // Written as UTF-8 bytes with their length, so the text is not converted to the local
    // encoding, as the problem lines on standard error are.
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
}

void Print_Changes(const Outcome &outcome)
{
    for (const Row_Change &change : outcome.Changes) {
        const QString row = QStringLiteral("%1 row %2").arg(outcome.Table).arg(change.Row);
        if (change.What != Row_Change::Changed) {
            QStringList cells;
            // After is right for removed rows too, because Compare_Tables puts their old content
            // there.
            for (const Cell_Change &cell : change.Cells)
                cells << cell.Column + u'=' + cell.After;
            Print_Out(row +
                      (change.What == Row_Change::Added ? QStringLiteral(": added") : QStringLiteral(": removed")) +
                      (cells.isEmpty() ? QString() : QStringLiteral(": ") + cells.join(u' ')));
            continue;
        }
        // All five texts go into one arg call, which fills the places in a single pass. With
        // chained calls a cell text such as "%2" would itself be taken for a place.
        for (const Cell_Change &cell : change.Cells)
            Print_Out(
                QStringLiteral("%1: %2 %3 -> %4%5")
                    .arg(row, cell.Column, cell.Before, cell.After,
                         cell.Warning.isEmpty() ? QString() : QStringLiteral(" (warning: %1)").arg(cell.Warning)));
    }
    const Change_Counts counts = Count_Changes(outcome.Changes);
    // Written is asked first; without it the ending depends on Dry_Run. The plain "nothing
    // written" thus covers both an import refused for its errors and a write that failed.
    Print_Out(QStringLiteral("%1 rows added, %2 changed, %3 removed%4")
                  .arg(counts.Added)
                  .arg(counts.Changed)
                  .arg(counts.Removed)
                  .arg(outcome.Written   ? QStringLiteral("; written")
                       : outcome.Dry_Run ? QStringLiteral("; --dry-run: nothing written")
                                         : QStringLiteral("; nothing written")));
}

QJsonArray Changes_Json(const QList<Row_Change> &changes)
{
    QJsonArray list;
    for (const Row_Change &change : changes) {
        QJsonArray cells;
        for (const Cell_Change &cell : change.Cells) {
            QJsonObject o{{QStringLiteral("column"), cell.Column}, {QStringLiteral("after"), cell.After}};
            // Only a changed row has two states. For added and removed rows a reader finds the
            // content under "after", with the quotes of Quoted still around it.
            if (change.What == Row_Change::Changed)
                o.insert(QStringLiteral("before"), cell.Before);
            if (!cell.Warning.isEmpty())
                o.insert(QStringLiteral("warning"), cell.Warning);
            cells.append(o);
        }
        list.append(
            QJsonObject{{QStringLiteral("change"), change.What == Row_Change::Added     ? QStringLiteral("added")
                                                   : change.What == Row_Change::Removed ? QStringLiteral("removed")
                                                                                        : QStringLiteral("changed")},
                        {QStringLiteral("row"), change.Row},
                        {QStringLiteral("cells"), cells}});
    }
    return list;
}

int Finish(const Outcome &outcome, bool json, int code)
{
    // With --json everything, the problems included, goes into one object on standard output.
    // Otherwise the changes go to standard output and the problems to standard error, so the two
    // can be redirected apart.
    if (json) {
        QJsonArray problems;
        for (const Config::Problem &problem : outcome.Problems)
            problems.append(QJsonObject{{QStringLiteral("file"), problem.File},
                                        {QStringLiteral("row"), problem.Row},
                                        {QStringLiteral("column"), problem.Column},
                                        {QStringLiteral("severity"), Severity_Word(problem.Level)},
                                        {QStringLiteral("message"), problem.Message}});
        QJsonObject root{{QStringLiteral("file"), outcome.Csv_Path},   {QStringLiteral("table"), outcome.Table},
                         {QStringLiteral("rows"), outcome.Rows},       {QStringLiteral("written"), outcome.Written},
                         {QStringLiteral("dry_run"), outcome.Dry_Run}, {QStringLiteral("problems"), problems}};
        // When the import ended before the comparison these keys are missing altogether, which
        // differs from an empty "changes" list with counts of 0: there the tables were compared
        // and found equal.
        if (outcome.Compared) {
            const Change_Counts counts = Count_Changes(outcome.Changes);
            root.insert(QStringLiteral("changes"), Changes_Json(outcome.Changes));
            root.insert(QStringLiteral("added"), counts.Added);
            root.insert(QStringLiteral("changed"), counts.Changed);
            root.insert(QStringLiteral("removed"), counts.Removed);
        }
        const QByteArray out = QJsonDocument(root).toJson(QJsonDocument::Indented);
        std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout);
    } else {
        if (outcome.Compared)
            Print_Changes(outcome);
        for (const Config::Problem &problem : outcome.Problems)
            std::fprintf(stderr, "%s\n", Problem_Line(problem).toLocal8Bit().constData());
    }
    return code;
}

// Row 0 is for a problem of the file as a whole; Problem_Line then prints no position. Level is
// left at the default of Config::Problem.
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

// Returns 0 when the table was written or a dry run found no errors, 1 when something failed or
// errors remain, and 2 for a wrong command line.
int Import_Table_Command(const QStringList &args)
{
    QStringList plain;
    bool append = false;
    bool json = false;
    bool dry_run = false;
    bool force = false;
    for (const QString &arg : args) {
        // The second condition lets a repeated option fall through to the test for a leading dash,
        // which ends in the usage. A folder or file whose name begins with a dash needs a path
        // such as ./-name.
        if (arg == QLatin1String("--append") && !append)
            append = true;
        else if (arg == QLatin1String("--dry-run") && !dry_run)
            dry_run = true;
        else if (arg == QLatin1String("--force") && !force)
            force = true;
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
    outcome.Dry_Run = dry_run;
    if (!QFileInfo(folder).isDir()) {
        outcome.Problems << Error_At(folder, 0, QStringLiteral("not a folder"));
        return Finish(outcome, json, 1);
    }

    const UI_Texts texts;
    Config::Table_File file;
    // The result is kept instead of tested at once, because a failed reading and a reading with
    // losses end in the same refusal below. --force does not lift it; that option only counts
    // after the checks.
    const bool read = Config::Read_Table_File(folder, *table, file);
    // Writing back a file that was not read whole would lose what the reading left out.
    const QStringList lost = Config::Lost_On_Rewrite(file);
    if (!read || !lost.isEmpty()) {
        for (const File_Finding &finding : file.Report.Findings)
            if (finding.What != File_Finding::Kind::Reads_Otherwise)
                outcome.Problems << Error_At(file.Path, finding.Line, finding.Text);
        // Added whatever the findings were, so that the refusal has a stated reason even when none
        // of them was listed.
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
    // The parser gets a view into bytes, which therefore has to stay alive and unchanged during
    // the call. It is given only the file's name; the full path is put into its errors afterwards.
    Config::Csv_Import import = Config::Import_Table_Csv(
        *table, std::string_view(bytes.constData(), std::size_t(bytes.size())), texts, csv_name);
    for (Config::Problem &problem : import.Errors)
        problem.File = outcome.Csv_Path;
    // One error in the spreadsheet file stops the whole import; the rows that could be parsed are
    // not taken alone.
    if (!import.Errors.isEmpty()) {
        outcome.Problems = import.Errors;
        return Finish(outcome, json, 1);
    }

    // Must be taken before Put_Table_File_Rows, which changes this same file object; later there
    // would be nothing to compare with.
    const std::vector<Config::Csv_Cells> before = Config::Table_File_Rows(file);
    std::vector<Config::Csv_Cells> rows;
    if (append)
        rows = before;
    // Index in the table of the first row from the spreadsheet file: 10 when appending to 10 rows,
    // otherwise 0. It is needed later to get from a table row back to a line of that file.
    const std::size_t first_imported = rows.size();
    rows.insert(rows.end(), import.Rows.begin(), import.Rows.end());
    outcome.Rows = int(import.Rows.size());
    // The limit is tested on the joined rows, so with --append the rows already there count as
    // well.
    if (const std::optional<Config::Problem> too_many = Config::Too_Many_Rows(*table, rows.size(), texts, csv_name)) {
        outcome.Problems << *too_many;
        outcome.Problems.back().File = outcome.Csv_Path;
        return Finish(outcome, json, 1);
    }
    // Changes the table in memory only; the file on disk waits for Write_Table_File, after the
    // checks.
    Config::Put_Table_File_Rows(file, rows);
    // What the file will hold, as the page would show it (the devices filled up to 64).
    outcome.Changes = Compare_Tables(*table, before, Config::Table_File_Rows(file));
    outcome.Compared = true;
    for (const Row_Change &change : outcome.Changes)
        for (const Cell_Change &cell : change.Cells) {
            if (cell.Warning.isEmpty())
                continue;
            // Placed in the spreadsheet file: its line, and the column as the file heads it.
            const std::size_t imported = std::size_t(change.Row - 1) - first_imported;
            Config::Problem warning;
            warning.Level = Config::Severity::Warning;
            warning.File = outcome.Csv_Path;
            warning.Row = imported < import.Row_Lines.size() ? import.Row_Lines[imported] : change.Row;
            const int file_column = cell.Cell < import.File_Column.size() ? import.File_Column[cell.Cell] : -1;
            // The attribute name serves when the spreadsheet file has no such column or no heading
            // for it.
            warning.Column =
                file_column >= 0 && file_column < import.Headers.size() ? import.Headers[file_column] : cell.Column;
            warning.Message = QStringLiteral("%1 was %2 in the table, the file has %3: %4")
                                  .arg(cell.Column, cell.Before, cell.After, cell.Warning);
            // These warnings are only reported. They do not set errors, so they neither stop the
            // write nor alter the exit code.
            outcome.Problems << warning;
        }

    bool errors = false;
    for (const Config::Problem &problem :
         Config::Check_Table_File(folder, file, texts, Get_Decimal_Separator().toLatin1())) {
        // Problems that belong to imported rows are moved to their place in the spreadsheet file.
        // When the file name comes back unchanged, the problem lies in the configuration, and its
        // name is completed with the folder.
        Config::Problem placed = Config::Placed_In_Csv(problem, import, first_imported, outcome.Csv_Path);
        if (placed.File == problem.File)
            placed.File = QDir(folder).filePath(problem.File);
        // The loop goes on after the first error, so that the user sees all the problems in one
        // run.
        errors = errors || placed.Level == Config::Severity::Error;
        outcome.Problems << placed;
    }
    // The configuration as it would be has errors: Step 5 would refuse it, so nothing is written
    // unless the user says so; the exit code still says that errors remain.
    if (errors && !force)
        return Finish(outcome, json, 1);

    // Placed behind the comparison and the checks, so a dry run reports the same changes and
    // problems as a real one and leaves out only the write.
    if (dry_run)
        return Finish(outcome, json, errors ? 1 : 0);
    const QString error = Config::Write_Table_File(file);
    if (!error.isEmpty()) {
        outcome.Problems << Error_At(file.Path, 0, QStringLiteral("cannot be written: ") + error);
        return Finish(outcome, json, 1);
    }
    // Set only after the write succeeded, because Finish reports the table as written from this
    // flag alone.
    outcome.Written = true;
    return Finish(outcome, json, errors ? 1 : 0);
}
