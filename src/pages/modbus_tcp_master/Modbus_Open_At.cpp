// Opening the rule dialog at a problem's cell, and the rules as the tables show them for the map.
#include "pages/modbus_tcp_master/UModbus_TCP_Master_Set_Access.h"

#include "common/Rule_Table_View.h"
#include "pages/modbus_tcp_master/Modbus_Rule_Tables.h"

#include <QTabWidget>

namespace {

// The file's attributes in their order: the table's columns 1.. in the same order.
const char *const Read_Attributes[] = {"Enable",   "IP_Address", "Port",     "Slave_ID", "Type", "Address", "NPoint",
                                       "PollTime", "MaxError",   "Position", "Bit",      "Swap", "Mnemonic"};
// This list has two names more than the read list, so the same attribute can sit in different
// columns: MaxError is column 11 here but column 9 there.
const char *const Write_Attributes[] = {"Enable",   "IP_Address", "Port",     "Slave_ID", "Type",
                                        "Address",  "NPoint",     "PollTime", "OnChange", "OnCMD",
                                        "MaxError", "Position",   "Bit",      "Swap",     "Mnemonic"};

template <std::size_t N>
int Column_Of(const char *const (&names)[N], const QString &column)
{
    for (std::size_t i = 0; i < N; ++i)
        if (column == QLatin1String(names[i]))
            return int(i) + 1;
    // An unknown or empty name gives column 1, so the caller still lands on a cell of the row.
    return 1;
}

std::size_t Attribute_Of(const char *name)
{
    // The list must follow the order of the entries in Config::Modbus_Row, which both tables
    // share. MaxError is thus entry 10, counted from 0, for a read row too, although it comes from
    // column 9 there.
    const char *const all[] = {"Enable",   "IP_Address", "Port",     "Slave_ID", "Type",
                               "Address",  "NPoint",     "PollTime", "OnChange", "OnCMD",
                               "MaxError", "Position",   "Bit",      "Swap",     "Mnemonic"};
    for (std::size_t i = 0; i < std::size(all); ++i)
        if (std::string_view(all[i]) == name)
            return i;
    return 0;
}

template <std::size_t N>
std::vector<Config::Modbus_Row> Rows_Of(const Rule_Table &table, const char *const (&names)[N])
{
    std::vector<Config::Modbus_Row> rows;
    for (int r = 1; r <= table.Rule_Rows(); ++r) {
        if (table.Cell(Modbus::Key_Column, r).trimmed().isEmpty())
            break; // the table's content ends here, as saving ends it
        Config::Modbus_Row row;
        // Entries for attributes the table lacks keep their initial value, as OnChange and OnCMD
        // do in a read row.
        for (std::size_t i = 0; i < N; ++i)
            row[Attribute_Of(names[i])] = Config::Text_Cell(table.Cell(int(i) + 1, r).toStdString());
        row.Line = 0;
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

void TFModbus_TCP_Master_Set_Access::Show_At(const QString &table, int row, const QString &column)
{
    // A table name other than Modbus_Write opens the read tab.
    const bool read = table != QLatin1String("Modbus_Write");
    PC_Modbus->setCurrentIndex(read ? 0 : 1);
    Rule_Table_View *view = read ? ACG_Modbus_Read : ACG_Modbus_Write;
    // The row is forced into the table: 0 becomes 1, and a number past the end becomes the last
    // row.
    const int at = std::clamp(row, 1, (read ? read_table_ : write_table_).Rule_Rows());
    view->Set_Current_Cell(read ? Column_Of(Read_Attributes, column) : Column_Of(Write_Attributes, column), at);
    view->scrollTo(view->currentIndex());
    view->setFocus();
}

// Takes the cells as they stand now, including edits not yet saved.
Config::Modbus_Rules_Data TFModbus_TCP_Master_Set_Access::Shown_Rules() const
{
    Config::Modbus_Rules_Data rules;
    rules.Read = Rows_Of(read_table_, Read_Attributes);
    rules.Write = Rows_Of(write_table_, Write_Attributes);
    // Saving writes both as "N", whatever the hidden cells hold.
    for (Config::Modbus_Row &row : rules.Write) {
        row[Config::Modbus_Attribute::OnChange] = Config::Text_Cell("N");
        row[Config::Modbus_Attribute::OnCMD] = Config::Text_Cell("N");
    }
    return rules;
}
