/*
 * Orders a list of problems, counts it by severity and words it for output. Sort_Problems
 * rearranges the caller's list in place, and the output functions follow whatever order they are
 * given, so sorting has to come first where order matters. The text lines and the JSON document
 * take their severity words from Severity_Word, and the JSON totals come from Count_Problems,
 * whose result Counts_Text also puts into a sentence.
 */
#include "config/Problem_Output.h"

#include "config/Cross_Checks.h"
#include "language/UI_Texts.h"

#include <QJsonArray>

#include <algorithm>
#include <tuple>
#include <vector>

namespace Config {

namespace {

// The match is exact, case included. Any other name gets 4, which places it after the known files
// and which the comparison in Sort_Problems tests for.
int File_Rank(const QString &file)
{
    static const char *const order[] = {"ParGen.xml", "DALI_Access.xml", "DALI2_Access.xml",
                                        "ModbusTCPM_SetAccess.xml"};
    for (int i = 0; i < 4; ++i)
        if (file == QLatin1String(order[i]))
            return i;
    return 4;
}

// Problems without a table come first, then the table that stands first in its file, then the two
// that stand second. An unknown table name ranks with the first tables.
int Table_Rank(const QString &table)
{
    if (table.isEmpty())
        return 0;
    if (table == QLatin1String("DALI2_SetAccess_Rules") || table == QLatin1String("Modbus_Write"))
        return 2;
    return 1;
}

} // namespace

void Sort_Problems(Problems &problems)
{
    // The ranks worked out once for each problem, and the problems moved once, into their order.
    struct Key
    {
        int File;
        int Table;
        int Row;
        // The problem's place in the unsorted list, through which the comparison reaches its file
        // name and the final loop moves it.
        qsizetype Index;
    };
    std::vector<Key> keys;
    keys.reserve(std::size_t(problems.size()));
    for (qsizetype i = 0; i < problems.size(); ++i)
        keys.push_back({File_Rank(problems[i].File), Table_Rank(problems[i].Table), problems[i].Row, i});
    // The stable sort keeps problems of the same file, table and row in the order they were found.
    std::stable_sort(keys.begin(), keys.end(), [&](const Key &a, const Key &b) {
        if (a.File != b.File)
            return a.File < b.File;
        // Files of no known name by name.
        if (a.File == 4) {
            // Reads the names from the original list, so no problem may be moved out of it before
            // the sort has ended.
            const int order = problems[a.Index].File.compare(problems[b.Index].File);
            if (order != 0)
                return order < 0;
        }
        // The table outweighs the row: row 9 of Modbus_Read comes before row 1 of Modbus_Write.
        return std::tie(a.Table, a.Row) < std::tie(b.Table, b.Row);
    });
    Problems sorted;
    sorted.reserve(problems.size());
    // Each index occurs in exactly one key, so no problem is moved twice.
    for (const Key &key : keys)
        sorted.push_back(std::move(problems[key.Index]));
    problems = std::move(sorted);
}

const char *Severity_Word(Severity level)
{
    switch (level) {
    case Severity::Error:
        return "error";
    case Severity::Warning:
        return "warning";
    case Severity::Note:
        return "note";
    }
    // Reached only by a value that is none of the three cases.
    return "error";
}

QString Problem_Line(const Problem &problem, const QString &folder)
{
    QString file = problem.File;
    // Adds the slash only where it is missing: "cfg" and "cfg/" both give "cfg/ParGen.xml".
    if (!folder.isEmpty())
        file = folder.endsWith(u'/') ? QString(folder + file) : QString(folder + u'/' + file);
    QString line = QStringLiteral("%1:%2:%3: %4: ")
                       .arg(file)
                       .arg(problem.Row)
                       .arg(problem.Column, QLatin1String(Severity_Word(problem.Level)));
    if (!problem.Table.isEmpty())
        line += u'[' + problem.Table + QLatin1String("] ");
    // One problem, one line: a message of several lines would break the form.
    QString message = problem.Message;
    message.replace(u'\n', u' ');
    return line + message;
}

Severity_Counts Count_Problems(const Problems &problems)
{
    Severity_Counts counts;
    for (const Problem &problem : problems) {
        switch (problem.Level) {
        case Severity::Error:
            ++counts.Errors;
            break;
        case Severity::Warning:
            ++counts.Warnings;
            break;
        case Severity::Note:
            ++counts.Notes;
            break;
        }
    }
    return counts;
}

// Unlike Problem_Line, this keeps the line breaks of a message, and it writes empty tables and
// columns too, so every item has the same keys.
QJsonObject Problems_Json(const Problems &problems)
{
    QJsonArray list;
    for (const Problem &problem : problems) {
        QJsonObject item;
        item[QLatin1String("file")] = problem.File;
        item[QLatin1String("table")] = problem.Table;
        item[QLatin1String("row")] = problem.Row;
        item[QLatin1String("column")] = problem.Column;
        item[QLatin1String("line")] = problem.Line;
        item[QLatin1String("severity")] = QLatin1String(Severity_Word(problem.Level));
        item[QLatin1String("text")] = problem.Text_Number;
        item[QLatin1String("message")] = problem.Message;
        list.append(item);
    }
    const Severity_Counts counts = Count_Problems(problems);
    QJsonObject document;
    document[QLatin1String("problems")] = list;
    document[QLatin1String("errors")] = counts.Errors;
    document[QLatin1String("warnings")] = counts.Warnings;
    document[QLatin1String("notes")] = counts.Notes;
    return document;
}

QString Counts_Text(const Severity_Counts &counts, const UI_Texts &texts)
{
    // The singular and the plural of each count, one text each, so that every language words both.
    const auto count = [&texts](int n, int singular) {
        // The plural text must have the number after its singular: 1524 serves one error, 1525
        // serves 0 or 2. The singular is used as it stands, with no number filled in.
        return n == 1 ? texts.Text(singular) : Fill_Places(texts.Text(singular + 1), {QString::number(n)});
    };
    return Fill_Places(texts.Text(Check_Text::Counts),
                       {count(counts.Errors, 1524), count(counts.Warnings, 1526), count(counts.Notes, 1528)});
}

} // namespace Config
