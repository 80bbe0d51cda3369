#pragma once

#include "common/Table_Preview.h"
#include "config/Table_Csv.h"

// A table's rows as the import preview shows them: one preview column per column of the table's
// spreadsheet file, titled as the page titles it (the attribute name where the page has none).
namespace Config {

QStringList Preview_Titles(Csv_Table table, const UI_Texts &texts);
Preview_Row To_Preview_Row(Csv_Table table, const Csv_Cells &cells);
QList<Preview_Row> To_Preview_Rows(Csv_Table table, const std::vector<Csv_Cells> &rows);
// Back: the cells of the columns, the others as a new row has them.
std::vector<Csv_Cells> From_Preview_Rows(Csv_Table table, const QList<Preview_Row> &rows);

// The problems of the checks: those of the table's rows on the preview column of their attribute,
// those of the file's other table (or of the file as a whole) without a place.
QList<Preview_Problem> To_Preview_Problems(Csv_Table table, const Problems &problems);

// Everything but the page's checks: titles, the rows as they are and those of the file, the
// table's size and the message for too many rows.
Preview_Input Csv_Preview_Input(Csv_Table table, const std::vector<Csv_Cells> &current, const Csv_Import &import,
                                const UI_Texts &texts, const QString &file_name);

} // namespace Config
