/*
 * Translates between the data of the two DALI files and the dialog's tables. The Show functions
 * fill prepared tables from the data; the From functions build data from the tables again and also
 * take the data as it was read, so a cell still showing what was read gets its original cell back.
 * Devices are matched by position, device n to row n + 1. Rules and functions can move, so they
 * are matched through the hidden Origin column, which Show_DALI2_Access writes and Origin_Of
 * resolves.
 */
#include "pages/dali/DALI_Page_Data.h"

#include "config/DALI2_Access_Vocabulary.h"
#include "config/DALI_Access_Vocabulary.h"
#include "pages/dali/DALI_Tables.h"
#include "platform/Text_Trim.h"
#include "platform/Utf8_Check.h"
#include "platform/Utf8_Text.h"

#include <array>
#include <utility>

namespace {

using Config::Text_Cell;

// The table column of each rule attribute, and of each function attribute.
constexpr std::array<int, Config::SetAccess_Attribute::Count> Rule_Columns = {
    Rule_Col::Enable,   Rule_Col::Dev_Sen,   Rule_Col::Type,      Rule_Col::Ch_Number, Rule_Col::Instance,
    Rule_Col::Event,    Rule_Col::Command,   Rule_Col::Time_Send, Rule_Col::Time_Out,  Rule_Col::Function,
    Rule_Col::Position, Rule_Col::Num_Bytes, Rule_Col::Mnemonic};
// Both arrays are indexed by attribute number, so an entry's place must match the attribute and
// not the column order: Event is sixth among the rule attributes but stands near the end of the
// rule columns. Origin has no entry, which keeps it out of the data.
constexpr std::array<int, Config::Function_Attribute::Count> Function_Columns = {
    Function_Col::Function,   Function_Col::Condition,     Function_Col::Event_Value, Function_Col::Channel,
    Function_Col::Brightness, Function_Col::Next_Function, Function_Col::Mnemonic};

QString Q(const std::string &text)
{
    return Utf8_Text(text);
}

// The file row a table row came from (from 1), or 0 for a row the user made.
std::size_t Origin_Of(const Rule_Table &table, int column, int row, std::size_t rows_read)
{
    // An empty Origin fails the conversion and gives 0. The upper limit keeps callers from
    // indexing past the rows read: with 5 rows read, "5" gives 5 and "6" gives 0.
    bool ok = false;
    const int origin = table.Cell(column, row).toInt(&ok);
    return ok && origin >= 1 && std::size_t(origin) <= rows_read ? std::size_t(origin) : 0;
}

int Used_Rows(const Rule_Table &table, int key_column, int origin_column)
{
    // Counting stops at the first gap. With rows 1 and 2 filled, row 3 blank and row 4 filled, the
    // result is 2; First_Row_With_Data_After is the way to find row 4. A key of spaces only counts
    // as blank, but a row with an Origin counts whatever its key holds.
    int row = 1;
    while (row <= table.Rule_Rows() &&
           (!table.Cell(origin_column, row).isEmpty() || !Trimmed_View(table.Cell_At(key_column, row).Text).isEmpty()))
        ++row;
    return row - 1;
}

// A shown text back to its cell: the file's own cell when it was left as shown. (A text that is
// not UTF-8 was shown with U+FFFD, so it never equals what is shown.)
Text_Cell Cell_From(const QString &text, const Text_Cell *read)
{
    // The comparison is on bytes. A match returns the whole cell with its Present flag, so an
    // absent attribute that still shows empty stays absent instead of becoming an empty attribute.
    std::string bytes = text.toStdString();
    if (read && read->Text == bytes)
        return *read;
    return Text_Cell(std::move(bytes));
}

// The file's own cell, if its text is UTF-8; else the text as the page would show it.
Text_Cell Utf8_Cell(const Text_Cell &read)
{
    // The Present flag is passed on with the converted text, as the conversion must not make an
    // absent value look present.
    if (Is_Utf8(read.Text))
        return read;
    return Text_Cell(Utf8_Text(read.Text).toStdString(), read.Present);
}

} // namespace

void Show_DALI_Access(const Config::DALI_Access_Data &data, Rule_Table &devices)
{
    using namespace Config::Device_Value;
    for (std::size_t n = 0; n < Config::DALI_Devices; ++n) {
        const Config::Device_Row &device = data.Device[n];
        const int row = int(n) + 1;
        // Only the exact On_Text checks the box. Another text, or none, unchecks it, whatever the
        // prepared value was.
        devices.Set_Checked(Device_Col::Enable, row, device[Enable].Text == Config::DALI::On_Text);
        devices.Set_Checked(Device_Col::Min_Max, row, device[Min_Man_Value].Text == Config::DALI::On_Text);
        // An absent Recall Level leaves the prepared cell alone, so the table must be prepared
        // first or a level from earlier contents would remain. A present but unknown text shows as
        // "None".
        if (device[Recall_Level].Present)
            devices.Set_Cell(Device_Col::Recall_Level, row, Check_ReCall_Level(Q(device[Recall_Level].Text)));
    }
}

Config::DALI_Access_Data DALI_Access_From(const Rule_Table &devices, const Config::DALI_Access_Data &read)
{
    using namespace Config::Device_Value;
    // Starting from a copy carries along the device values that have no column in the grid.
    Config::DALI_Access_Data data = read;
    for (std::size_t n = 0; n < Config::DALI_Devices; ++n) {
        Config::Device_Row &device = data.Device[n];
        // What the page does not show is kept, as UTF-8; what it shows is decided below.
        for (Text_Cell &cell : device.Cell)
            cell = Utf8_Cell(cell);
        const int row = int(n) + 1;
        for (const auto &[value, column] : {std::pair{std::size_t(Enable), int(Device_Col::Enable)},
                                            std::pair{std::size_t(Min_Man_Value), int(Device_Col::Min_Max)}}) {
            const bool was = read.Device[n][value].Text == Config::DALI::On_Text;
            const bool now = devices.Is_Checked(column, row);
            // A box is written only when its state changed. A text such as "yes" shows unchecked
            // and survives if the box is left alone; ticking it writes On_Text. Text that is not
            // UTF-8 is replaced by the plain on or off text even without a click.
            if (now != was || !Is_Utf8(read.Device[n][value].Text))
                device[value] = Text_Cell(std::string(now ? Config::DALI::On_Text : Config::DALI::Off_Text));
        }
        const Text_Cell &recall = read.Device[n][Recall_Level];
        // Repeats what the page displayed for this device, so that a difference means an edit. If
        // the file says "Foo", the cell shows "None", and leaving it at "None" keeps "Foo".
        const QString shown = recall.Present ? Check_ReCall_Level(Q(recall.Text)) : Recall_None();
        const QString now = devices.Cell(Device_Col::Recall_Level, row);
        if (now != shown || !Is_Utf8(recall.Text))
            device[Recall_Level] = Text_Cell(now.toStdString());
    }
    return data;
}

void Show_DALI2_Access(const Config::DALI2_Access_Data &data, Rule_Table &rules, Rule_Table &functions)
{
    // The loop ends with the data or with the table, whichever is shorter, so surplus file rows
    // get no table row and no Origin.
    for (std::size_t i = 0; i < data.Functions.size() && int(i) < functions.Rule_Rows(); ++i) {
        const int row = int(i) + 1;
        for (std::size_t a = 0; a < Function_Columns.size(); ++a)
            functions.Set_Cell(Function_Columns[a], row, Q(data.Functions[i][a].Text));
        // On loading, Origin equals the row number. The two part once rows are moved, inserted or
        // deleted, and from then on only Origin tells which file row this was.
        functions.Set_Cell(Function_Col::Origin, row, QString::number(row));
    }
    for (std::size_t i = 0; i < data.Rules.size() && int(i) < rules.Rule_Rows(); ++i) {
        const int row = int(i) + 1;
        const Config::SetAccess_Row &rule = data.Rules[i];
        for (std::size_t a = 0; a < Rule_Columns.size(); ++a) {
            if (a == Config::SetAccess_Attribute::Enable)
                rules.Set_Checked(Rule_Col::Enable, row, rule[a].Text == Config::DALI2::Enabled_Text);
            else
                rules.Set_Cell(Rule_Columns[a], row, Q(rule[a].Text));
        }
        rules.Set_Cell(Rule_Col::Origin, row, QString::number(row));
    }
}

Config::DALI2_Access_Data DALI2_Access_From(const Rule_Table &rules, const Rule_Table &functions,
                                            const Config::DALI2_Access_Data &read)
{
    // Unlike the devices, this starts empty and grows from the used table rows, so a row deleted
    // on the page is gone from the result.
    Config::DALI2_Access_Data data;
    const int function_rows = Used_Function_Rows(functions);
    data.Functions.resize(std::size_t(function_rows));
    for (int row = 1; row <= function_rows; ++row) {
        // Origin counts from 1 and the vector from 0, hence origin - 1 below. A new row has no
        // source, and its cells then hold just what the table shows.
        const std::size_t origin = Origin_Of(functions, Function_Col::Origin, row, read.Functions.size());
        const Config::Function_Row *from = origin ? &read.Functions[origin - 1] : nullptr;
        Config::Function_Row &out = data.Functions[std::size_t(row - 1)];
        for (std::size_t a = 0; a < Function_Columns.size(); ++a)
            out[a] = Cell_From(functions.Cell(Function_Columns[a], row), from ? &(*from)[a] : nullptr);
        if (from)
            out.Line = from->Line;
    }
    const int rule_rows = Used_Rule_Rows(rules);
    data.Rules.resize(std::size_t(rule_rows));
    for (int row = 1; row <= rule_rows; ++row) {
        const std::size_t origin = Origin_Of(rules, Rule_Col::Origin, row, read.Rules.size());
        const Config::SetAccess_Row *from = origin ? &read.Rules[origin - 1] : nullptr;
        Config::SetAccess_Row &out = data.Rules[std::size_t(row - 1)];
        for (std::size_t a = 0; a < Rule_Columns.size(); ++a) {
            const Text_Cell *read_cell = from ? &(*from)[a] : nullptr;
            if (a == Config::SetAccess_Attribute::Enable) {
                const bool checked = rules.Is_Checked(Rule_Col::Enable, row);
                const bool was = read_cell && read_cell->Text == Config::DALI2::Enabled_Text;
                // The read text is kept while the box still says the same, even if it is neither
                // of the two standard texts. A new row has no read cell, so one of the two is
                // always written for it.
                out[a] =
                    read_cell && checked == was && Is_Utf8(read_cell->Text)
                        ? *read_cell
                        : Text_Cell(std::string(checked ? Config::DALI2::Enabled_Text : Config::DALI2::Disabled_Text));
            } else if (a == Config::SetAccess_Attribute::Event && !from && rules.Cell(Rule_Col::Event, row).isEmpty()) {
                // A rule made here names no event, as the page always wrote it.
            } else {
                out[a] = Cell_From(rules.Cell(Rule_Columns[a], row), read_cell);
            }
        }
        if (from)
            out.Line = from->Line;
    }
    return data;
}

int Used_Rule_Rows(const Rule_Table &rules)
{
    return Used_Rows(rules, Rule_Col::Dev_Sen, Rule_Col::Origin);
}

int Used_Function_Rows(const Rule_Table &functions)
{
    return Used_Rows(functions, Function_Col::Function, Function_Col::Origin);
}

int First_Row_With_Data_After(const Rule_Table &table, int used)
{
    for (int row = used + 1; row <= table.Rule_Rows(); ++row) {
        for (int column = First_Data_Column; column < table.Column_Count(); ++column) {
            // Check boxes say nothing about use, since prepared rule rows have Enable ticked.
            // Hidden columns are passed over because the user could not see or clear what they
            // hold.
            if (table.Shows_Check_Box(column, row) || table.Column(column).Hidden)
                continue;
            if (!Trimmed_View(table.Cell_At(column, row).Text).isEmpty())
                return row;
        }
    }
    return 0;
}
