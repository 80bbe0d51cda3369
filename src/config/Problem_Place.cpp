/*
 * Words the place of a problem as the pages name it. Problem_Place looks up the problem's table,
 * takes the row text for it, then adds the row's mnemonic from the configuration and the column's
 * title. When the table is unknown or the problem has no row, it lists the file, table and column
 * names instead. The row numbers must belong to the same configuration that is passed in, or the
 * mnemonic of another row appears.
 */
#include "config/Problem_Place.h"

#include "config/DALI_Access_Vocabulary.h"
#include "config/Table_Csv.h"
#include "language/UI_Texts.h"

#include <optional>

namespace Config {

namespace {

QString From_Utf8(std::string_view text)
{
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The table of a problem; the devices have no section and are known by their file.
const Csv_Table_Info *Table_Of(const Problem &problem)
{
    for (const Csv_Table_Info &info : Csv_Tables()) {
        if (problem.File != From_Utf8(info.File))
            continue;
        // A table without a section matches only a problem whose Table is empty, so a named but
        // unknown table is not taken for the devices.
        if (info.Section.empty() ? problem.Table.isEmpty() : problem.Table == From_Utf8(info.Section))
            return &info;
    }
    return nullptr;
}

std::optional<std::string> Mnemonic_Of(Csv_Table table, int row, const Configuration_Data &data)
{
    // Rows count from 1, so row 1 is index 0. A row of 0 would wrap to a huge index, which the
    // bounds test below turns into no mnemonic.
    const std::size_t i = std::size_t(row - 1);
    const auto mnemonic = [i](const auto &rows, std::size_t cell) -> std::optional<std::string> {
        // The size is tested before the row is touched, so a row past the end gives no mnemonic.
        if (i >= rows.size() || !rows[i][cell].Present)
            return std::nullopt;
        return rows[i][cell].Text;
    };
    switch (table) {
    case Csv_Table::DALI2_Rules:
        return mnemonic(data.DALI2.Rules, SetAccess_Attribute::Mnemonic);
    case Csv_Table::DALI2_Functions:
        return mnemonic(data.DALI2.Functions, Function_Attribute::Mnemonic);
    case Csv_Table::Modbus_Read:
        return mnemonic(data.Modbus.Read, Modbus_Attribute::Mnemonic);
    case Csv_Table::Modbus_Write:
        return mnemonic(data.Modbus.Write, Modbus_Attribute::Mnemonic);
    case Csv_Table::Devices:
        break;
    }
    return std::nullopt;
}

int Row_Text_Of(Csv_Table table)
{
    switch (table) {
    case Csv_Table::DALI2_Rules:
        return Row_Text::Rules;
    case Csv_Table::DALI2_Functions:
        return Row_Text::Functions;
    case Csv_Table::Modbus_Read:
        return Row_Text::Modbus_Read;
    case Csv_Table::Modbus_Write:
        return Row_Text::Modbus_Write;
    case Csv_Table::Devices:
        break;
    }
    // Problem_Place words the devices itself before it would call this, so their case only
    // completes the switch.
    return Row_Text::Device_0;
}

// The page's title of a column named by its attribute (or, for the devices, by its element name
// with the short address in it); the name itself where the page shows no such column.
QString Column_Title(const Csv_Table_Info &info, const QString &column, const UI_Texts &texts)
{
    QString attribute = column;
    if (info.Table == Csv_Table::Devices) {
        std::size_t device = 0;
        std::size_t value = 0;
        const QByteArray name = column.toUtf8();
        // A name that does not parse as a device element is shown unchanged.
        if (!DALI::Parse_Element_Name(std::string_view(name.constData(), std::size_t(name.size())), device, value))
            return column;
        // The parsed value number picks the column; the device number is not needed, because the
        // row text already names the device.
        for (const Csv_Column &c : info.Columns)
            if (c.Cell == value)
                return c.Title > 0 ? texts.Text(c.Title).trimmed() : From_Utf8(c.Attribute);
        return column;
    }
    for (const Csv_Column &c : info.Columns)
        if (attribute == From_Utf8(c.Attribute))
            return c.Title > 0 ? texts.Text(c.Title).trimmed() : attribute;
    return column;
}

} // namespace

QString Problem_Place(const Problem &problem, const Configuration_Data &data, const UI_Texts &texts)
{
    const Csv_Table_Info *info = Table_Of(problem);
    // A row of 0 or less stands for no single row, so there is no row text to fetch.
    if (info == nullptr || problem.Row <= 0) {
        // Empty parts are left out, so the result can be "ModbusTCPM_SetAccess.xml, Modbus_Read"
        // or the file name alone.
        QStringList place{problem.File};
        if (!problem.Table.isEmpty())
            place << problem.Table;
        if (!problem.Column.isEmpty())
            place << problem.Column;
        return place.join(QLatin1String(", "));
    }
    QString place;
    // The device texts are numbered consecutively from Device_0, so row 3 takes Device_0 + 2; the
    // other tables share one text per table with a place for the row number.
    if (info->Table == Csv_Table::Devices)
        place = texts.Text(Row_Text::Device_0 + problem.Row - 1).trimmed();
    else
        place = texts.Text(Row_Text_Of(info->Table)).replace(QLatin1String("%1"), QString::number(problem.Row));
    // An empty mnemonic is passed over, as it would add only a pair of quotes.
    if (const std::optional<std::string> mnemonic = Mnemonic_Of(info->Table, problem.Row, data);
        mnemonic && !mnemonic->empty())
        place += QStringLiteral(" \"%1\"").arg(QString::fromStdString(*mnemonic));
    if (!problem.Column.isEmpty())
        place += QStringLiteral(", ") + Column_Title(*info, problem.Column, texts);
    return place;
}

} // namespace Config
