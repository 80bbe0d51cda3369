/*
 * Converts table rows, an import and the problems found into the plain Qt values a preview works
 * with, and turns the preview's rows back into cells. Titles, cells and problem columns all count
 * by the position in the table's Columns, not by cell index, so the three fit together without
 * further mapping. Csv_Preview_Input gathers everything the preview starts from.
 */
#include "config/Table_Csv_Preview.h"

#include "language/UI_Texts.h"
#include "platform/Utf8_Text.h"

namespace Config {

namespace {

QString From_Utf8(std::string_view text)
{
    return Utf8_Text(text);
}

} // namespace

QStringList Preview_Titles(Csv_Table table, const UI_Texts &texts)
{
    QStringList titles;
    for (const Csv_Column &column : Csv_Info(table).Columns)
        titles << (column.Title ? texts.Text(column.Title) : From_Utf8(column.Attribute));
    return titles;
}

Preview_Row To_Preview_Row(Csv_Table table, const Csv_Cells &cells)
{
    Preview_Row row;
    const std::span<const Csv_Column> columns = Csv_Info(table).Columns;
    row.reserve(qsizetype(columns.size()));
    for (const Csv_Column &column : columns) {
        // A row too short for the column shows an absent cell. The conditional yields a temporary,
        // which the reference keeps alive to the end of the loop body.
        const Text_Cell &cell = column.Cell < cells.size() ? cells[column.Cell] : Text_Cell();
        row.append(Preview_Cell{From_Utf8(cell.Text), cell.Present});
    }
    return row;
}

QList<Preview_Row> To_Preview_Rows(Csv_Table table, const std::vector<Csv_Cells> &rows)
{
    QList<Preview_Row> out;
    out.reserve(qsizetype(rows.size()));
    for (const Csv_Cells &cells : rows)
        out.append(To_Preview_Row(table, cells));
    return out;
}

std::vector<Csv_Cells> From_Preview_Rows(Csv_Table table, const QList<Preview_Row> &rows)
{
    const std::span<const Csv_Column> columns = Csv_Info(table).Columns;
    const Csv_Cells fresh = Csv_New_Row(table);
    std::vector<Csv_Cells> out;
    out.reserve(std::size_t(rows.size()));
    for (const Preview_Row &row : rows) {
        Csv_Cells cells = fresh;
        // Cells the preview does not carry, and columns missing from a short row, keep the new
        // row's values. Present is carried back as well, so an attribute with an empty text and
        // one left out stay different.
        for (std::size_t k = 0; k < columns.size() && qsizetype(k) < row.size(); ++k) {
            const Preview_Cell &cell = row[qsizetype(k)];
            cells[columns[k].Cell] = cell.Present ? Text_Cell(cell.Text.toStdString()) : Text_Cell();
        }
        out.push_back(std::move(cells));
    }
    return out;
}

QList<Preview_Problem> To_Preview_Problems(Csv_Table table, const Problems &problems)
{
    const Csv_Table_Info &info = Csv_Info(table);
    const QString file = From_Utf8(info.File);
    const QString section = From_Utf8(info.Section);
    QList<Preview_Problem> out;
    for (const Problem &problem : problems) {
        // Problems of other configuration files are left out, as the preview shows just this
        // table.
        if (problem.File != file)
            continue;
        Preview_Problem shown;
        shown.Level = problem.Level == Severity::Error     ? Preview_Level::Error
                      : problem.Level == Severity::Warning ? Preview_Level::Warning
                                                           : Preview_Level::Note;
        // A problem of the file's other table (a set access rule naming a function that is no
        // longer there) has no cell here, but is listed all the same.
        if (problem.Table != section) {
            shown.Message = problem.Message;
            out.append(shown);
            continue;
        }
        shown.Row = problem.Row;
        shown.Message = problem.Message;
        // Finds the position of the problem's column by its attribute name. When none matches,
        // Column keeps its default and the problem still has its row.
        for (std::size_t k = 0; k < info.Columns.size(); ++k)
            if (problem.Column == From_Utf8(info.Columns[k].Attribute))
                shown.Column = int(k);
        out.append(shown);
    }
    return out;
}

Preview_Input Csv_Preview_Input(Csv_Table table, const std::vector<Csv_Cells> &current, const Csv_Import &import,
                                const UI_Texts &texts, const QString &file_name)
{
    const Csv_Table_Info &info = Csv_Info(table);
    Preview_Input input;
    input.File_Name = file_name;
    input.Titles = Preview_Titles(table, texts);
    input.Current = To_Preview_Rows(table, current);
    input.Incoming = To_Preview_Rows(table, import.Rows);
    input.Capacity = int(info.Capacity);
    input.Fixed_Rows = info.Fixed_Rows;
    input.New_Row = To_Preview_Row(table, Csv_New_Row(table));
    // The function is kept in the result and can be asked again for another number of rows; an
    // empty text means they fit. It holds texts by reference, so texts must outlive the
    // Preview_Input, while the table and the file name are copied.
    input.Too_Many_Rows = [table, &texts, file_name](int rows) {
        const std::optional<Problem> problem = Too_Many_Rows(table, std::size_t(rows), texts, file_name);
        return problem ? problem->Message : QString();
    };
    return input;
}

} // namespace Config
