/*
 * Defines the read and write rule tables and carries their rows between table cells and the
 * attributes of a saved rule. Define_Table sets columns, lists and titles, Prepare_Table empties
 * the rows, Fill_Table puts loaded rows in, and Table_Rows takes them out again. Both directions
 * rest on one rule: the attribute at place i of V::Attribute_Order stands in column i + 1, since
 * column 0 holds the row number. The last functions word the question asked before a file that was
 * not read whole is replaced.
 */
#include "pages/modbus_tcp_master/Modbus_Rule_Tables.h"

#include "common/Page_Messages.h"
#include "config/Modbus_Rules_File.h"
#include "config/Modbus_Rules_Vocabulary.h"
#include "language/UI_Texts.h"
#include "platform/Utf8_Text.h"

#include <algorithm>
#include <span>

namespace Modbus {

namespace {

// The fixed look of one column. Titles are not part of it, as they change with the language and
// come from Apply_Titles.
struct Column_Definition
{
    int Width;
    Cell_Editor Editor;
    int Colour;
    bool Centred;
};

constexpr int Orange = 0xFFD8B0;
constexpr int Cyan = 0xE0FAFE;
constexpr int Green = 0xA8FFA8;
constexpr int Pink = 0xFCD6F4;
constexpr int Yellow = 0xFFFFA8;
constexpr int White = 0xFFFFFF;

// Indexed by column number, so the entries have to stay in the order of the Read columns. An entry
// left out at the end would still compile and give a column of width 0.
constexpr Column_Definition Read_Columns[Read::Column_Count] = {
    {40, Cell_Editor::Text, No_Colour, false},  // N
    {50, Cell_Editor::Check_Box, Orange, true}, // Enable
    {101, Cell_Editor::Text, Cyan, false},      // Slave IP Address
    {45, Cell_Editor::Text, Cyan, false},       // Port
    {55, Cell_Editor::Text, Cyan, false},       // Slave ID
    {100, Cell_Editor::List, Cyan, false},      // Type
    {55, Cell_Editor::Text, Cyan, false},       // Address
    {45, Cell_Editor::Text, Cyan, false},       // NPoint
    {60, Cell_Editor::Text, Green, false},      // Poll Time
    {64, Cell_Editor::Text, Green, false},      // Max Error
    {60, Cell_Editor::List, Pink, false},       // Position
    {60, Cell_Editor::List, Pink, false},       // Start Bit
    {40, Cell_Editor::Check_Box, Yellow, true}, // Swap
    {200, Cell_Editor::Text, White, false},     // Mnemonic
};

// Holds two columns more than the read table, On Change and On CMD, ahead of Max Error. From there
// on the column numbers of the two tables differ, which is why shared code asks Layout_Of.
constexpr Column_Definition Write_Columns[Write::Column_Count] = {
    {40, Cell_Editor::Text, No_Colour, false},  // N
    {50, Cell_Editor::Check_Box, Orange, true}, // Enable
    {101, Cell_Editor::Text, Cyan, false},      // Slave IP Address
    {45, Cell_Editor::Text, Cyan, false},       // Port
    {55, Cell_Editor::Text, Cyan, false},       // Slave ID
    {100, Cell_Editor::List, Cyan, false},      // Type
    {55, Cell_Editor::Text, Cyan, false},       // Address
    {45, Cell_Editor::Text, Cyan, false},       // NPoint
    {60, Cell_Editor::Text, Green, false},      // Poll Time
    {66, Cell_Editor::Check_Box, Green, false}, // On Change, hidden
    {56, Cell_Editor::Check_Box, Green, false}, // On CMD, hidden
    {62, Cell_Editor::Text, Green, false},      // Max Error
    {55, Cell_Editor::List, Pink, false},       // Position
    {55, Cell_Editor::List, Pink, false},       // Start Bit
    {40, Cell_Editor::Check_Box, Yellow, true}, // Swap
    {212, Cell_Editor::Text, White, false},     // Mnemonic
};

// The UI text of column 0's title; the other titles follow in column order.
int First_Title(Table_Kind kind)
{
    // The 14 read titles take texts 1108 to 1121, and the write titles start right after them at
    // 1122. A further read column would run into the write titles.
    return kind == Table_Kind::Read ? 1108 : 1122;
}

// Counts from 0, so Number_List(8) gives "0" to "7", the bits of one byte.
QStringList Number_List(int count)
{
    QStringList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(QString::number(i));
    return list;
}

} // namespace

// Gives shared code one set of names for columns that stand at different numbers in the two
// tables. The layouts are static, so the returned reference stays valid. On Change and On CMD are
// not in it, as only the write table has them.
const Layout &Layout_Of(Table_Kind kind)
{
    static const Layout read{Table_Kind::Read, Read::Enable,  Read::IP_Address, Read::Port,     Read::Slave_ID,
                             Read::Type,       Read::Address, Read::NPoint,     Read::PollTime, Read::MaxError,
                             Read::Position,   Read::Bit,     Read::Swap,       Read::Mnemonic};
    static const Layout write{Table_Kind::Write, Write::Enable,  Write::IP_Address, Write::Port,     Write::Slave_ID,
                              Write::Type,       Write::Address, Write::NPoint,     Write::PollTime, Write::MaxError,
                              Write::Position,   Write::Bit,     Write::Swap,       Write::Mnemonic};
    return kind == Table_Kind::Read ? read : write;
}

// Resize comes first, because the loops below reach into columns that have to exist. Prepare_Table
// is a separate step that resets the rows.
void Define_Table(Rule_Table &table, Table_Kind kind, const UI_Texts &texts)
{
    const bool read = kind == Table_Kind::Read;
    const int count = read ? int(Read::Column_Count) : int(Write::Column_Count);
    const Column_Definition *definitions = read ? Read_Columns : Write_Columns;
    table.Resize(count, Rule_Rows);
    for (int column = 0; column < count; ++column) {
        Rule_Column &c = table.Column(column);
        c.Width = definitions[column].Width;
        c.Editor = definitions[column].Editor;
        c.Colour = definitions[column].Colour;
        c.Centred = definitions[column].Centred;
    }
    const Layout &layout = Layout_Of(kind);
    QStringList &types = table.Column(layout.Type).Entries;
    // Entries are appended below, so without this a second call would list each type twice.
    types.clear();
    for (const Config::Modbus_Vocabulary::Type_Entry &entry : Config::Modbus_Vocabulary::Types(kind))
        types.append(QString::fromLatin1(entry.Text));
    table.Column(layout.Bit).Entries = Number_List(8);
    if (!read) {
        // Hidden and not left out: the numbers of the write columns after these two count them in.
        table.Set_Column_Hidden(Write::OnChange, true);
        table.Set_Column_Hidden(Write::OnCMD, true);
    }
    Set_Position_List(table, kind, read ? NByte_IN : NByte_OUT);
    Apply_Titles(table, kind, texts);
}

void Apply_Titles(Rule_Table &table, Table_Kind kind, const UI_Texts &texts)
{
    const int first = First_Title(kind);
    for (int column = 0; column < table.Column_Count(); ++column)
        table.Column(column).Title = texts.Text(first + column);
}

void Set_Position_List(Rule_Table &table, Table_Kind kind, int area_size)
{
    QStringList &entries = table.Column(Layout_Of(kind).Position).Entries;
    // The list always runs from 0 to its size - 1, so an equal size means equal entries and the
    // list need not be built again.
    if (entries.size() != area_size)
        entries = Number_List(area_size);
}

// Gives every row its empty state: texts cleared, cells editable and Enable, in column 1, set to
// "Y". Other check boxes such as Swap stay empty, which Table_Rows later writes as No. Column 0 is
// left to Number_Rows.
void Prepare_Table(Rule_Table &table)
{
    for (int row = 1; row <= table.Rule_Rows(); ++row) {
        for (int column = 1; column < table.Column_Count(); ++column) {
            Rule_Cell &cell = table.Cell_At(column, row);
            cell.Text.clear();
            cell.Read_Only = false;
        }
        if (table.Column_Count() > 1)
            table.Cell_At(1, row).Text = QStringLiteral("Y");
    }
    table.Number_Rows();
}

namespace V = Config::Modbus_Vocabulary;
namespace A = Config::Modbus_Attribute;

// Gives -1 for an attribute the kind has no column for. Fill_Table uses the result as it is, so
// Enable, Swap and Port have to be in the order of both kinds.
int Column_Of(Table_Kind kind, std::size_t attribute)
{
    const std::span<const std::size_t> order = V::Attribute_Order(kind);
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == attribute)
            return int(i) + 1; // column 0 holds the row numbers
    return -1;
}

// Copies every text first and then overwrites Enable, Swap and a missing Port with the values in
// effect. Rows beyond the table's end are dropped, and table rows beyond the data keep what they
// hold, so the table should be prepared before.
void Fill_Table(Rule_Table &table, Table_Kind kind, const std::vector<Config::Modbus_Row> &rows)
{
    const std::span<const std::size_t> order = V::Attribute_Order(kind);
    const int count = std::min(int(rows.size()), table.Rule_Rows());
    for (int r = 0; r < count; ++r) {
        const Config::Modbus_Row &row = rows[std::size_t(r)];
        for (std::size_t i = 0; i < order.size(); ++i)
            table.Cell_At(int(i) + 1, r + 1).Text = Utf8_Text(row[order[i]].Text);
        const auto yes_no = [](bool on) { return QString::fromLatin1(on ? V::Yes : V::No); };
        // Shows whether the rule is taken, as Modbus_Rule_Taken decides, and not the text the file
        // holds.
        table.Cell_At(Column_Of(kind, A::Enable), r + 1).Text = yes_no(Config::Modbus_Rule_Taken(row));
        const std::string &swap = row[A::Swap].Text;
        // The two kinds read Swap differently: a text that differs from V::Yes only in case counts
        // as yes in a write rule but as no in a read rule.
        table.Cell_At(Column_Of(kind, A::Swap), r + 1).Text =
            yes_no(kind == Table_Kind::Write ? V::Equal_Ignoring_Case(swap, V::Yes) : swap == V::Yes);
        // Only an absent Port gets the default. One that is present but empty stays empty, so the
        // user can see it.
        if (!row[A::Port].Present)
            table.Cell_At(Column_Of(kind, A::Port), r + 1).Text = QString::number(V::Port_Default);
    }
}

// The reverse of Fill_Table, with the same step from place i to column i + 1. Rows count up to the
// end of content as Content_Row_Count finds it from Key_Column; later ones are not returned.
std::vector<Config::Modbus_Row> Table_Rows(const Rule_Table &table, Table_Kind kind)
{
    const std::span<const std::size_t> order = V::Attribute_Order(kind);
    const int rows = Content_Row_Count(table, Key_Column);
    std::vector<Config::Modbus_Row> result(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        Config::Modbus_Row &row = result[std::size_t(r)];
        for (std::size_t i = 0; i < order.size(); ++i) {
            const int column = int(i) + 1;
            const QString &text = table.Cell_At(column, r + 1).Text;
            // A box never touched shows unchecked: it is written so, not as an empty text that
            // the file would read otherwise.
            if (text.isEmpty() && table.Column(column).Editor == Cell_Editor::Check_Box)
                row[order[i]] = Config::Text_Cell(V::No);
            else
                row[order[i]] = Config::Text_Cell(text.toStdString());
        }
        if (kind == Table_Kind::Write) {
            // Both flags are set to the fixed value whatever the hidden cells hold, so a text
            // loaded from a file does not get back into the saved rows.
            row[A::OnChange] = Config::Text_Cell(V::Unused_Flag);
            row[A::OnCMD] = Config::Text_Cell(V::Unused_Flag);
        }
    }
    return result;
}

Config::Modbus_Rules_Data Tables_Data(const Rule_Table &read, const Rule_Table &write)
{
    return {Table_Rows(read, Table_Kind::Read), Table_Rows(write, Table_Kind::Write)};
}

QStringList Losses_On_Save(const File_Report &report, const Config::Modbus_Rules_Data &before,
                           const Config::Modbus_Rules_Data &unedited)
{
    QStringList losses;
    // Findings of the kind Reads_Otherwise are not listed by their own text. The differences
    // Modbus_Image_Changes finds between the two sets of data come after the other findings.
    for (const File_Finding &finding : report.Findings)
        if (finding.What != File_Finding::Kind::Reads_Otherwise)
            losses << finding.Text;
    losses << Config::Modbus_Image_Changes(before, unedited);
    return losses;
}

// Lists at most five losses, to keep the box short. With 7 losses, five are shown and text 914
// follows with 2 in place of %d; with exactly 5 that last line is left out.
QString Save_Question(const UI_Texts &texts, const QString &file_name, const QStringList &losses)
{
    constexpr int Shown = 5;
    QString question = Not_Read_Whole_Question(texts, file_name);
    if (losses.isEmpty())
        return question;
    question += QStringLiteral("\n\n");
    question += texts.Text(913);
    for (qsizetype i = 0; i < std::min<qsizetype>(losses.size(), Shown); ++i)
        question += QStringLiteral("\n- ") + losses[i];
    if (losses.size() > Shown)
        question +=
            QStringLiteral("\n") + texts.Text(914).replace(QLatin1String("%d"), QString::number(losses.size() - Shown));
    return question;
}

} // namespace Modbus
