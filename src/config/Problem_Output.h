#pragma once

#include "config/Config_Problem.h"

#include <QJsonObject>
#include <QString>

// The problems of a configuration as people and scripts read them: sorted by file, table and
// row, one line each in the form compilers use, counted per severity, or as one JSON document.
class UI_Texts;

namespace Config {

// Files in the order the steps edit them; tables in the order their file holds them.
void Sort_Problems(Problems &problems);

// "error", "warning" or "note".
const char *Severity_Word(Severity level);

// FILE:ROW:COLUMN: severity: [Table] message. folder, when not empty, goes before the file name.
QString Problem_Line(const Problem &problem, const QString &folder = QString());

struct Severity_Counts
{
    int Errors = 0;
    int Warnings = 0;
    int Notes = 0;
};
Severity_Counts Count_Problems(const Problems &problems);
// "1 error, 2 warnings, 0 notes" in the texts' language: one is said in the singular.
QString Counts_Text(const Severity_Counts &counts, const UI_Texts &texts);

// {"problems": [{file, table, row, column, line, severity, text, message}...],
//  "errors": n, "warnings": n, "notes": n}
QJsonObject Problems_Json(const Problems &problems);

} // namespace Config
