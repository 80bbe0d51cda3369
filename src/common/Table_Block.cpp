/*
 * Turns table cells into tab-separated text and plans the way back. Planning leaves the table as
 * it is: the result holds the cells to write, the messages and the row range, or an error and no
 * cells.
 */
#include "common/Table_Block.h"

#include "common/Csv.h"
#include "common/Row_Routines.h"
#include "language/UI_Texts.h"
#include "platform/Text_Trim.h"
#include "platform/Utf8_Text.h"

namespace {

QString Number(int n)
{
    return QString::number(n);
}

bool All_Empty(const Csv_Record &record)
{
    for (const std::string &field : record)
        if (!field.empty())
            return false;
    return true;
}

} // namespace

std::string Block_Text(const Rule_Table &table, const std::vector<int> &columns, const std::vector<int> &rows)
{
    std::vector<Csv_Record> records;
    for (int row : rows) {
        // A row outside the table is left out whole, so the text can have fewer lines than rows
        // were given.
        if (!table.Valid_Cell(First_Data_Column, row))
            continue;
        Csv_Record record;
        for (int column : columns)
            record.push_back(table.Cell(column, row).toStdString());
        records.push_back(std::move(record));
    }
    std::string text = Write_Csv(records, '\t');
    // The clipboard carries text, not a file: no byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    return text;
}

Block_Paste Plan_Block_Paste(const Rule_Table &table, std::string_view bytes, const std::vector<int> &columns,
                             int first_row, const UI_Texts &texts)
{
    Block_Paste paste;
    paste.First_Row = first_row;
    // An empty range until a row is planned: a block without rows keeps Last_Row one below
    // First_Row.
    paste.Last_Row = first_row - 1;
    const QString name = texts.Text(1578);
    const Csv_Read_Result read = Read_Csv(bytes, '\t');
    if (read.Failed) {
        const int number = read.Error.What == Csv_Read_Error::Kind::Not_Utf8 ? 948 : 952;
        paste.Error = Fill_Places(texts.Text(number), {name, Number(read.Error.Line), Number(read.Error.Column)});
        return paste;
    }
    std::vector<Csv_Record> records = read.Records;
    // What spreadsheet programs leave after the last line.
    while (!records.empty() && All_Empty(records.back()))
        records.pop_back();
    paste.Block_Rows = int(records.size());
    std::size_t widest = 0;
    for (const Csv_Record &record : records)
        widest = std::max(widest, record.size());
    // Checked before any cell is planned, because the loop below indexes columns by field position
    // without a bounds check.
    if (widest > columns.size()) {
        paste.Error = Fill_Places(texts.Text(1588), {Number(int(widest)), Number(int(columns.size()))});
        return paste;
    }
    // With 10 rule rows and first_row 8 there is room for 3, so a block of 5 fills rows 8 to 10
    // and Rows_Cut is 2. A start past the end gives no room.
    const int room = std::max(0, table.Rule_Rows() - first_row + 1);
    paste.Rows_Cut = std::max(0, paste.Block_Rows - room);
    for (int k = 0; k < paste.Block_Rows - paste.Rows_Cut; ++k) {
        const int row = first_row + k;
        paste.Last_Row = row;
        const Csv_Record &record = records[std::size_t(k)];
        // A record shorter than the widest leaves the columns past its end unchanged.
        for (std::size_t f = 0; f < record.size(); ++f) {
            const int column = columns[f];
            const QString text = Utf8_Text(record[f]);
            const QString title = table.Column(column).Title;
            // A read-only cell is never planned, and gets a message only if the block would change
            // it.
            if (table.Read_Only(column, row)) {
                if (text != table.Cell(column, row))
                    paste.Flagged << Fill_Places(texts.Text(1593), {Number(row), title});
                continue;
            }
            // The message doesn't drop the cell: a differing text is still planned below.
            if (table.Shows_Check_Box(column, row) && text != QLatin1String("Y") && text != QLatin1String("N"))
                paste.Flagged << Fill_Places(texts.Text(1592), {Number(row), title, text});
            const QString &old = table.Cell_At(column, row).Text;
            if (old == text)
                continue;
            // Replacing blank text or a check box doesn't count as overwriting.
            if (!table.Shows_Check_Box(column, row) && !Trimmed_View(old).isEmpty())
                paste.Overwrites = true;
            paste.Cells.push_back({column, row, text});
        }
    }
    return paste;
}
