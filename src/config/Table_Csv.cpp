/*
 * Turns the rows of five configuration tables into CSV text and back. One static description per
 * table (file, element, capacity, columns) drives both directions, so export, import and the
 * placing of problems agree on which column belongs to which cell. Csv_Rows takes rows out of the
 * typed data for Export_Table_Csv, and Put_Csv_Rows stores the rows that Import_Table_Csv gives.
 * An import with any error gives no rows at all; otherwise it keeps the file's headers and line
 * numbers, which Placed_In_Csv needs to point a later problem at the spreadsheet.
 */
#include "config/Table_Csv.h"

#include "common/Csv.h"
#include "language/UI_Texts.h"
#include "platform/Utf8_Text.h"

#include <algorithm>
#include <array>

namespace Config {

namespace {

namespace D = Device_Value;
namespace S = SetAccess_Attribute;
namespace F = Function_Attribute;
namespace M = Modbus_Attribute;

// In the data type's attribute order. The device elements carry the short address in their
// names (DALI_ID_DEVICE_<n>_RECALL_LEVEL); a column names them without it.
constexpr Csv_Column Device_Columns[] = {
    {"DALI_ID_DEVICE", D::Enable, 759},
    {"DALI_ID_DEVICE_DIMMING_MODE", D::Dimming_Mode, 0},
    {"DALI_ID_DEVICE_MIN_MAN_VALUE", D::Min_Man_Value, 762},
    {"DALI_ID_DEVICE_RECALL_LEVEL", D::Recall_Level, 763},
};

// The order here is the column order of an exported file, while Cell says where the value lies in
// the row, so reordering the list moves columns but not data. Event has title 0 and is found on
// import by its attribute name alone.
constexpr Csv_Column Rule_Columns[] = {
    {"Enable", S::Enable, 2501},     {"DeviceSensor", S::DeviceSensor, 2502},
    {"Type", S::Type, 2503},         {"ChannelNumber", S::ChannelNumber, 2504},
    {"Instance", S::Instance, 2505}, {"Event", S::Event, 0},
    {"Command", S::Command, 2510},   {"TimeSend", S::TimeSend, 2507},
    {"TimeOut", S::TimeOut, 2508},   {"Function", S::Function, 2513},
    {"Position", S::Position, 2509}, {"NumBytes", S::NumBytes, 2558},
    {"Mnemonic", S::Mnemonic, 2514},
};

constexpr Csv_Column Function_Columns[] = {
    {"Function", F::Function, 2540}, {"Condition", F::Condition, 2541},
    {"Value", F::Value, 2542},       {"Channel", F::Channel, 2560},
    {"Val", F::Val, 2561},           {"Next_Function", F::Next_Function, 2543},
    {"Mnemonic", F::Mnemonic, 2544},
};

constexpr Csv_Column Read_Columns[] = {
    {"Enable", M::Enable, 1109},     {"IP_Address", M::IP_Address, 1110},
    {"Port", M::Port, 1111},         {"Slave_ID", M::Slave_ID, 1112},
    {"Type", M::Type, 1113},         {"Address", M::Address, 1114},
    {"NPoint", M::NPoint, 1115},     {"PollTime", M::PollTime, 1116},
    {"MaxError", M::MaxError, 1117}, {"Position", M::Position, 1118},
    {"Bit", M::Bit, 1119},           {"Swap", M::Swap, 1120},
    {"Mnemonic", M::Mnemonic, 1121},
};

constexpr Csv_Column Write_Columns[] = {
    {"Enable", M::Enable, 1123},     {"IP_Address", M::IP_Address, 1124},
    {"Port", M::Port, 1125},         {"Slave_ID", M::Slave_ID, 1126},
    {"Type", M::Type, 1127},         {"Address", M::Address, 1128},
    {"NPoint", M::NPoint, 1129},     {"PollTime", M::PollTime, 1130},
    {"OnChange", M::OnChange, 1131}, {"OnCMD", M::OnCMD, 1132},
    {"MaxError", M::MaxError, 1133}, {"Position", M::Position, 1134},
    {"Bit", M::Bit, 1135},           {"Swap", M::Swap, 1136},
    {"Mnemonic", M::Mnemonic, 1137},
};

// Csv_Info indexes this array by the enum's value, so the entries must stand in the order of
// Csv_Table: Modbus_Read has the value 3 and is the fourth entry. A new table needs the same place
// in both.
const Csv_Table_Info Tables[] = {
    {Csv_Table::Devices, "devices", "DALI_Access.xml", "", D::Count, DALI_Devices, true, Device_Columns},
    {Csv_Table::DALI2_Rules, "dali2-rules", "DALI2_Access.xml", "DALI2_SetAccess_Rules", S::Count, SetAccess_Rows,
     false, Rule_Columns},
    {Csv_Table::DALI2_Functions, "dali2-functions", "DALI2_Access.xml", "DALI2_Functions_Rules", F::Count,
     Function_Rows, false, Function_Columns},
    {Csv_Table::Modbus_Read, "modbus-read", "ModbusTCPM_SetAccess.xml", "Modbus_Read", M::Count, Modbus_Rows, false,
     Read_Columns},
    {Csv_Table::Modbus_Write, "modbus-write", "ModbusTCPM_SetAccess.xml", "Modbus_Write", M::Count, Modbus_Rows, false,
     Write_Columns},
};

QString From_Utf8(std::string_view text)
{
    return Utf8_Text(text);
}

// The texts carry C-style places; each "%s" or "%d" takes the next value, in order.
QString Fill(QString text, std::initializer_list<QString> values)
{
    // The search goes on behind each inserted value, so a percent sign inside a value is not taken
    // for a place: "%s: %d" with the values "a%d.csv" and "7" gives "a%d.csv: 7".
    qsizetype from = 0;
    for (const QString &value : values) {
        qsizetype at = from;
        while (at >= 0) {
            at = text.indexOf(u'%', at);
            // No place is left, or a lone percent sign ends the text: the values still to come are
            // dropped, so a text may have fewer places than the caller has values.
            if (at < 0 || at + 1 >= text.size())
                return text;
            if (text[at + 1] == u's' || text[at + 1] == u'd')
                break;
            ++at;
        }
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

QString Number(std::size_t value)
{
    return QString::number(static_cast<qulonglong>(value));
}

QString Number(int value)
{
    return QString::number(value);
}

Problem File_Error(const QString &file_name, int line, int text_number, QString message)
{
    Problem problem;
    problem.File = file_name;
    problem.Row = line;
    problem.Line = line;
    problem.Text_Number = text_number;
    problem.Message = std::move(message);
    return problem;
}

bool Same_Name(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

template <std::size_t N>
std::vector<Csv_Cells> To_Cells(const std::vector<Table_Row<N>> &rows)
{
    std::vector<Csv_Cells> out;
    out.reserve(rows.size());
    for (const Table_Row<N> &row : rows)
        out.emplace_back(row.Cell.begin(), row.Cell.end());
    return out;
}

template <std::size_t N>
std::vector<Table_Row<N>> From_Cells(const std::vector<Csv_Cells> &rows)
{
    // Each row begins with default cells and at most N are copied over it: a shorter row leaves
    // its last cells at the default, a longer one is cut.
    std::vector<Table_Row<N>> out(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        std::copy_n(rows[r].begin(), std::min(N, rows[r].size()), out[r].Cell.begin());
    return out;
}

// What an attribute left out of the file means, as a text: an export writes it so that the import
// gives the rule the same meaning (a Modbus rule without Enable is taken, as with "Y").
std::string Absent_Text(Csv_Table table, std::size_t cell)
{
    switch (table) {
    case Csv_Table::Devices:
        // An absent device value is exported as a new row would hold it, such as "0" for Enable
        // and "None" for Recall_Level. An absent dimming mode gives an empty field, which the
        // import turns back into an absent one.
        return cell == D::Dimming_Mode ? std::string() : Csv_New_Row(table)[cell].Text;
    case Csv_Table::Modbus_Read:
    case Csv_Table::Modbus_Write:
        if (cell == M::Enable)
            return "Y";
        if (cell == M::Swap || cell == M::OnChange || cell == M::OnCMD)
            return "N";
        return {};
    case Csv_Table::DALI2_Rules:
    case Csv_Table::DALI2_Functions:
        break;
    }
    return {};
}

bool All_Empty(const Csv_Record &record)
{
    return std::all_of(record.begin(), record.end(), [](const std::string &field) { return field.empty(); });
}

} // namespace

std::span<const Csv_Table_Info> Csv_Tables()
{
    return Tables;
}

const Csv_Table_Info &Csv_Info(Csv_Table table)
{
    return Tables[static_cast<std::size_t>(table)];
}

std::optional<Csv_Table> Csv_Table_Named(std::string_view name)
{
    for (const Csv_Table_Info &info : Tables)
        if (info.Name == name)
            return info.Table;
    return std::nullopt;
}

Csv_Cells Csv_New_Row(Csv_Table table)
{
    // Three kinds of cell come out: those set in the switch, present but empty ones for the other
    // columns, and absent ones, made by Text_Cell() without an argument. The import relies on the
    // difference, since Present in this row decides how an empty field is read.
    const Csv_Table_Info &info = Csv_Info(table);
    Csv_Cells row(info.Cell_Count);
    for (const Csv_Column &column : info.Columns)
        row[column.Cell] = Text_Cell(std::string());
    switch (table) {
    case Csv_Table::Devices:
        row[D::Enable] = Text_Cell("0");
        row[D::Dimming_Mode] = Text_Cell();
        row[D::Min_Man_Value] = Text_Cell("0");
        row[D::Recall_Level] = Text_Cell("None");
        break;
    case Csv_Table::DALI2_Rules:
        row[S::Enable] = Text_Cell("Y");
        row[S::Event] = Text_Cell();
        break;
    case Csv_Table::DALI2_Functions:
        break;
    // Swap "N" as the page writes an untouched box: an empty Swap would read otherwise.
    case Csv_Table::Modbus_Read:
        row[M::Enable] = Text_Cell("Y");
        row[M::Swap] = Text_Cell("N");
        break;
    case Csv_Table::Modbus_Write:
        row[M::Enable] = Text_Cell("Y");
        row[M::Swap] = Text_Cell("N");
        row[M::OnChange] = Text_Cell("N");
        row[M::OnCMD] = Text_Cell("N");
        break;
    }
    return row;
}

std::vector<Csv_Cells> Csv_Rows(const DALI_Access_Data &data)
{
    std::vector<Csv_Cells> out;
    out.reserve(data.Device.size());
    for (const Device_Row &row : data.Device)
        out.emplace_back(row.Cell.begin(), row.Cell.end());
    return out;
}

std::vector<Csv_Cells> Csv_Rows(const DALI2_Access_Data &data, Csv_Table table)
{
    return table == Csv_Table::DALI2_Functions ? To_Cells(data.Functions) : To_Cells(data.Rules);
}

std::vector<Csv_Cells> Csv_Rows(const Modbus_Rules_Data &data, Csv_Table table)
{
    return To_Cells(data.Rows(table == Csv_Table::Modbus_Read ? Modbus_Table::Read : Modbus_Table::Write));
}

void Put_Csv_Rows(DALI_Access_Data &data, const std::vector<Csv_Cells> &rows)
{
    const Csv_Cells fresh = Csv_New_Row(Csv_Table::Devices);
    // Row n becomes device n. With 3 rows given, devices 0 to 2 take them and every later device
    // is set back to a new row; rows past the last device are ignored.
    for (std::size_t n = 0; n < data.Device.size(); ++n) {
        const Csv_Cells &cells = n < rows.size() ? rows[n] : fresh;
        Device_Row &device = data.Device[n];
        std::copy_n(cells.begin(), std::min(device.Cell.size(), cells.size()), device.Cell.begin());
        device.Line = 0;
    }
}

void Put_Csv_Rows(DALI2_Access_Data &data, Csv_Table table, const std::vector<Csv_Cells> &rows)
{
    // Only the named table is replaced; the other table of the same file stays in data.
    if (table == Csv_Table::DALI2_Functions)
        data.Functions = From_Cells<Function_Attribute::Count>(rows);
    else
        data.Rules = From_Cells<SetAccess_Attribute::Count>(rows);
}

void Put_Csv_Rows(Modbus_Rules_Data &data, Csv_Table table, const std::vector<Csv_Cells> &rows)
{
    data.Rows(table == Csv_Table::Modbus_Read ? Modbus_Table::Read : Modbus_Table::Write) =
        From_Cells<Modbus_Attribute::Count>(rows);
}

std::string Export_Table_Csv(Csv_Table table, const std::vector<Csv_Cells> &rows, char separator)
{
    const Csv_Table_Info &info = Csv_Info(table);
    std::vector<Csv_Record> records;
    records.reserve(rows.size() + 1);
    Csv_Record &header = records.emplace_back();
    // Attribute names and not titles, so the file can be imported whatever the active language is.
    for (const Csv_Column &column : info.Columns)
        header.emplace_back(column.Attribute);
    for (const Csv_Cells &row : rows) {
        Csv_Record &record = records.emplace_back();
        record.reserve(info.Columns.size());
        // A cell that is present but empty is written empty; an absent one, or one past the row's
        // end, takes its text from Absent_Text. A Modbus rule whose Enable is empty gives an empty
        // field, one without Enable gives "Y".
        for (const Csv_Column &column : info.Columns)
            record.push_back(column.Cell < row.size() && row[column.Cell].Present ? row[column.Cell].Text
                                                                                  : Absent_Text(table, column.Cell));
    }
    return Write_Csv(records, separator);
}

std::optional<Problem> Too_Many_Rows(Csv_Table table, std::size_t rows, const UI_Texts &texts, const QString &file_name)
{
    const Csv_Table_Info &info = Csv_Info(table);
    if (rows <= info.Capacity)
        return std::nullopt;
    return File_Error(file_name, 0, 951, Fill(texts.Text(951), {file_name, Number(rows), Number(info.Capacity)}));
}

Csv_Import Import_Table_Csv(Csv_Table table, std::string_view bytes, const UI_Texts &texts, const QString &file_name)
{
    // Works in three steps: read the records, match the header to the cells, fill one row per
    // record. Errors of the header and the rows are gathered, so one import reports them together;
    // only a file that cannot be read or has no header ends it early.
    const Csv_Table_Info &info = Csv_Info(table);
    Csv_Import import;
    import.Table = table;
    import.File_Column.assign(info.Cell_Count, -1);

    const Csv_Read_Result read = Read_Csv(bytes);
    if (read.Failed) {
        const bool not_text = read.Error.What == Csv_Read_Error::Kind::Not_Utf8;
        const int number = not_text ? 948 : 952;
        Problem problem =
            File_Error(file_name, read.Error.Line, number,
                       Fill(texts.Text(number), {file_name, Number(read.Error.Line), Number(read.Error.Column)}));
        problem.Column = Number(read.Error.Column);
        import.Errors << problem;
        return import;
    }
    if (read.Records.empty() || All_Empty(read.Records.front())) {
        import.Errors << File_Error(file_name, 1, 954, Fill(texts.Text(954), {file_name}));
        return import;
    }

    // The header: each column by attribute name, else by the page's title, in any letter case.
    const Csv_Record &header = read.Records.front();
    // The reverse of File_Column: from the file's column to the cell, -1 where the header is
    // unnamed, unknown or a repeat.
    std::vector<int> cell_of_column(header.size(), -1);
    std::vector<bool> unnamed(header.size(), false);
    for (std::size_t k = 0; k < header.size(); ++k) {
        const QString name = From_Utf8(header[k]).trimmed();
        import.Headers << From_Utf8(header[k]);
        if (name.isEmpty()) {
            // Not an error yet: the row loop refuses the column only when a field under it has
            // text.
            unnamed[k] = true;
            continue;
        }
        const Csv_Column *found = nullptr;
        for (const Csv_Column &column : info.Columns)
            if (Same_Name(name, From_Utf8(column.Attribute)))
                found = &column;
        // Titles are tried only when no attribute name fits, so a title that reads like another
        // column's attribute cannot take its place.
        if (!found)
            for (const Csv_Column &column : info.Columns)
                if (column.Title && Same_Name(name, texts.Text(column.Title).trimmed()))
                    found = &column;
        if (!found) {
            Problem problem = File_Error(file_name, 1, 949, Fill(texts.Text(949), {file_name, Number(k + 1), name}));
            problem.Column = name;
            import.Errors << problem;
            continue;
        }
        // The first column that names a cell keeps it. A repeat is also found when one header uses
        // the attribute name and another the title, as both lead to the same cell.
        if (import.File_Column[found->Cell] >= 0) {
            Problem problem = File_Error(file_name, 1, 950, Fill(texts.Text(950), {file_name, name}));
            problem.Column = name;
            import.Errors << problem;
            continue;
        }
        import.File_Column[found->Cell] = static_cast<int>(k);
        cell_of_column[k] = static_cast<int>(found->Cell);
    }

    // Empty rows at the end are what spreadsheet programs leave below a table.
    std::size_t last = read.Records.size();
    // Stops at 1 to keep the header out. Only the end is trimmed: with the header, A, an empty
    // row, B and two empty rows, last goes from 6 to 4, and the empty row in the middle is
    // imported, so B stays the third row.
    while (last > 1 && All_Empty(read.Records[last - 1]))
        --last;

    const Csv_Cells fresh = Csv_New_Row(table);
    for (std::size_t r = 1; r < last; ++r) {
        const Csv_Record &record = read.Records[r];
        const int line = read.Record_Lines[r];
        // Starting from a new row gives a column the file lacks its new-row value, such as Enable
        // "Y" for a rule. Where the file has the column, an empty field replaces that "Y" with an
        // empty text.
        Csv_Cells cells = fresh;
        for (std::size_t k = 0; k < record.size(); ++k) {
            // Tested before unnamed[k], which has no entry for a field past the header.
            const bool beyond = k >= header.size();
            if (beyond || unnamed[k]) {
                // A column without a name may only be empty: its text would be lost.
                if (!record[k].empty()) {
                    Problem problem = File_Error(file_name, line, 953,
                                                 Fill(texts.Text(953), {file_name, Number(line), Number(k + 1)}));
                    problem.Column = Number(k + 1);
                    import.Errors << problem;
                    break;
                }
                continue;
            }
            const int cell = cell_of_column[k];
            // Reached only for a column whose header was already reported as unknown or repeated,
            // so its fields need no further error.
            if (cell < 0)
                continue;
            // An empty cell of an attribute that a new row leaves out stays out.
            if (record[k].empty() && !fresh[std::size_t(cell)].Present)
                cells[std::size_t(cell)] = Text_Cell();
            else
                cells[std::size_t(cell)] = Text_Cell(record[k]);
        }
        // A short row: the fields it lacks are empty, as in the spreadsheet.
        for (std::size_t k = record.size(); k < header.size(); ++k) {
            // With a header of 4 columns and a record of 2 fields, columns 2 and 3 are treated as
            // empty fields: their new-row values are replaced, not kept.
            const int cell = cell_of_column[k];
            if (cell >= 0)
                cells[std::size_t(cell)] = fresh[std::size_t(cell)].Present ? Text_Cell(std::string()) : Text_Cell();
        }
        import.Rows.push_back(std::move(cells));
        import.Row_Lines.push_back(line);
    }
    if (const std::optional<Problem> too_many = Too_Many_Rows(table, import.Rows.size(), texts, file_name))
        import.Errors << *too_many;
    // Rows and Row_Lines are emptied together, because Placed_In_Csv checks its index against the
    // size of one and uses it in the other.
    if (!import.Errors.isEmpty()) {
        import.Rows.clear();
        import.Row_Lines.clear();
    }
    return import;
}

Problem Placed_In_Csv(const Problem &problem, const Csv_Import &import, std::size_t first_imported_row,
                      const QString &file_name)
{
    const Csv_Table_Info &info = Csv_Info(import.Table);
    if (problem.Row < 1 || problem.File != From_Utf8(info.File) || problem.Table != From_Utf8(info.Section))
        return problem;
    const std::size_t row = std::size_t(problem.Row) - 1;
    // The first test must come before the subtraction, which would wrap round on unsigned values.
    // With first_imported_row 10 and 3 imported rows, Row 12 is index 11 and gives k = 1, the
    // second imported row; Row 14 is index 13, past the last one, and is returned unchanged.
    if (row < first_imported_row || row - first_imported_row >= import.Rows.size())
        return problem;
    const std::size_t k = row - first_imported_row;
    Problem placed = problem;
    placed.File = file_name;
    placed.Table.clear();
    placed.Row = import.Row_Lines[k];
    placed.Line = import.Row_Lines[k];
    for (const Csv_Column &column : info.Columns) {
        if (problem.Column != From_Utf8(column.Attribute))
            continue;
        // When the file has no such column, the attribute name stays as the problem's column.
        const int file_column = import.File_Column[column.Cell];
        if (file_column >= 0 && file_column < import.Headers.size())
            placed.Column = import.Headers[file_column];
    }
    return placed;
}

} // namespace Config
