/*
 * Holds the column designs, selection lists, starting values and editor choice of the DALI Access
 * dialog's three tables. An Init function sizes a table and applies its design; the matching Set
 * function adds titles and hints and can be repeated with other texts; a Prepare function returns
 * the rows to their starting values before data is shown. The lists are built from the vocabulary
 * on first use and then shared by reference, and some code picks their entries by position.
 */
#include "pages/dali/DALI_Tables.h"

#include "config/DALI2_Access_Vocabulary.h"
#include "config/DALI_Access_Vocabulary.h"
#include "language/UI_Texts.h"
#include "platform/Utf8_Text.h"

namespace DALI2 = Config::DALI2;

namespace {

QString Q(std::string_view text)
{
    return Utf8_Text(text);
}

// Keeps the order of the entries, which matters because DevSen_List and Recall_Level_List are also
// read by index. text_of picks the text out of an entry.
template <typename List, typename Text_Of>
QStringList List_Of(const List &entries, Text_Of text_of)
{
    QStringList list;
    for (const auto &entry : entries)
        list << Q(text_of(entry));
    return list;
}

// For vocabularies whose entries are already plain texts.
const auto Plain = [](std::string_view text) { return text; };

// Title and hint are numbers of UI texts and not the texts themselves, so Apply_Texts can fill
// them in for another language while the design stays constant.
struct Column_Design
{
    int title;
    int hint; // 0: none
    int width;
    Cell_Editor editor;
    int colour;
};

// Entry i describes column i, so the table must already have at least count columns. Centring has
// no field of its own: it follows from the check box editor.
void Apply_Design(Rule_Table &table, const Column_Design *design, int count)
{
    for (int column = 0; column < count; ++column) {
        Rule_Column &definition = table.Column(column);
        definition.Width = design[column].width;
        definition.Editor = design[column].editor;
        definition.Colour = design[column].colour;
        definition.Centred = design[column].editor == Cell_Editor::Check_Box;
    }
}

void Apply_Texts(Rule_Table &table, const Column_Design *design, int count, const UI_Texts &texts)
{
    for (int column = 0; column < count; ++column) {
        Rule_Column &definition = table.Column(column);
        definition.Title = texts.Text(design[column].title);
        // A hint number of 0 empties the hint; it does not look up text 0.
        definition.Hint = design[column].hint ? texts.Text(design[column].hint) : QString();
    }
}

// One entry for each column in Device_Col order; the array size allows no more than Count entries.
const Column_Design Device_Design[Device_Col::Count] = {
    {758, 0, 200, Cell_Editor::Text, No_Colour},
    {759, 0, 90, Cell_Editor::Check_Box, No_Colour},
    {762, 0, 90, Cell_Editor::Check_Box, No_Colour},
    {763, 0, 190, Cell_Editor::List, No_Colour},
};

// The entries stand in Rule_Col order, so a new column needs its entry at the same place. A title
// is looked up for hidden columns as well, so Event and Origin borrow the numbers of Dev_Sen and
// Number, 2502 and 2500.
const Column_Design Rule_Design[Rule_Col::Count] = {
    {2500, 0, 40, Cell_Editor::Text, No_Colour},    {2501, 2515, 50, Cell_Editor::Check_Box, 0xFFD8B0},
    {2502, 2516, 80, Cell_Editor::List, 0xE0FAFE},  {2503, 2517, 120, Cell_Editor::List, 0xE0FAFE},
    {2504, 2518, 80, Cell_Editor::Text, 0xE0FAFE},  {2505, 2519, 60, Cell_Editor::Text, 0xE0FAFE},
    {2510, 2524, 70, Cell_Editor::Text, 0xA8FFA8},  {2507, 2521, 70, Cell_Editor::Text, 0xA8FFA8},
    {2508, 2522, 70, Cell_Editor::Text, 0xA8FFA8},  {2513, 2527, 70, Cell_Editor::List, 0xD5D5FF},
    {2509, 2523, 70, Cell_Editor::Text, 0xFCD6F4},  {2558, 2559, 70, Cell_Editor::List, 0xFCD6F4},
    {2514, 2528, 130, Cell_Editor::Text, 0xFFFFFF}, {2502, 0, 0, Cell_Editor::Text, No_Colour}, // Event, hidden
    {2500, 0, 0, Cell_Editor::Text, No_Colour},                                                 // Origin, hidden
};

// In Function_Col order. Event_Value is the one column with an editable list, as it takes a listed
// event or a typed value; Group_Of_Event tells them apart.
const Column_Design Function_Design[Function_Col::Count] = {
    {2539, 0, 40, Cell_Editor::Text, No_Colour},    {2540, 2545, 140, Cell_Editor::List, 0xE0FAFE},
    {2541, 2546, 140, Cell_Editor::List, 0xA8FFA8}, {2542, 2547, 140, Cell_Editor::Editable_List, 0xA8FFA8},
    {2560, 2562, 140, Cell_Editor::List, 0xFFFFA8}, {2561, 2563, 140, Cell_Editor::Text, 0xFFFFA8},
    {2543, 2548, 140, Cell_Editor::Text, 0xFFD8B0}, {2544, 2549, 200, Cell_Editor::Text, No_Colour},
    {2539, 0, 0, Cell_Editor::Text, No_Colour}, // Origin, hidden
};

// Every cell back to a plain editable cell, then column 0 numbered.
void Reset_Rows(Rule_Table &table, int rows)
{
    // The column settings have to survive this, because the Init functions apply the design before
    // they call Prepare.
    table.Resize(table.Column_Count(), rows);
    table.Number_Rows();
}

} // namespace

const QStringList &DevSen_List()
{
    // The order is part of the contract: SetAccess_Editor takes entry 0 as the device and entry 1
    // as the sensor.
    static const QStringList list =
        List_Of(std::initializer_list<std::string_view>{DALI2::Device_Text, DALI2::Sensor_Text}, Plain);
    return list;
}

const QStringList &DevType_List()
{
    static const QStringList list = List_Of(DALI2::Device_Types, Plain);
    return list;
}

const QStringList &SenType_List()
{
    static const QStringList list = List_Of(DALI2::Sensor_Types, Plain);
    return list;
}

const QStringList &NumBytes_List()
{
    static const QStringList list = List_Of(DALI2::Num_Bytes, Plain);
    return list;
}

const QStringList &Recall_Level_List()
{
    static const QStringList list =
        List_Of(Config::DALI::Recall_Levels, [](const Config::DALI::Recall_Level &level) { return level.Text; });
    return list;
}

const QStringList &Function_List()
{
    static const QStringList list =
        List_Of(DALI2::Functions, [](const DALI2::Coded_Text &entry) { return entry.Text; });
    return list;
}

const QStringList &Condition_List()
{
    static const QStringList list =
        List_Of(DALI2::Conditions, [](const DALI2::Coded_Text &entry) { return entry.Text; });
    return list;
}

const QStringList &Event_List()
{
    static const QStringList list = List_Of(DALI2::Events, [](const DALI2::Event_Entry &entry) { return entry.Text; });
    return list;
}

const QStringList &Channel_List()
{
    // Targets come from a function of their code, not from a table, so each entry's index in the
    // list is its code, from 0 to Target_Count - 1.
    static const QStringList list = [] {
        QStringList out;
        for (int code = 0; code < DALI2::Target_Count; ++code)
            out << QString::fromStdString(DALI2::Target_Text(code));
        return out;
    }();
    return list;
}

QString Check_ReCall_Level(const QString &text)
{
    // The two accepted texts are entries 1 and 2 of the list, so reordering the vocabulary would
    // change what is kept. The match is exact: a different case or an added space gives "None".
    const QStringList &levels = Recall_Level_List();
    if (text == levels[1] || text == levels[2])
        return text;
    return Recall_None();
}

Event_Group Group_Of_Event(QStringView event)
{
    // The byte array must stay a named variable, as the string view only points into it.
    const QByteArray bytes = event.toUtf8();
    const DALI2::Event_Entry *entry = DALI2::Event_Of(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    // A text that is no listed event, such as a typed number or an empty cell, counts as a value
    // and so fixes no condition.
    return entry ? entry->Group : Event_Group::Value;
}

QString Required_Condition_Text(Event_Group group)
{
    return Q(DALI2::Required_Condition(group));
}

void Init_Device_Table(Rule_Table &devices)
{
    // Resizing comes first because the design is applied to existing columns. The rows are not
    // prepared here, unlike in the other two Init functions: their names need the UI texts.
    devices.Resize(Device_Col::Count, DALI_Device_Count);
    devices.Set_Fixed_Column(false);
    Apply_Design(devices, Device_Design, Device_Col::Count);
    devices.Column(Device_Col::Recall_Level).Entries = Recall_Level_List();
}

void Init_SetAccess_Table(Rule_Table &rules)
{
    rules.Resize(Rule_Col::Count, SetAccess_Rule_Rows);
    Apply_Design(rules, Rule_Design, Rule_Col::Count);
    rules.Set_Column_Hidden(Rule_Col::Event, true);
    rules.Set_Column_Hidden(Rule_Col::Origin, true);
    // Type and Function get no fixed entries. Their lists depend on the row or on the functions
    // table, and SetAccess_Editor supplies them at the time of editing.
    rules.Column(Rule_Col::Dev_Sen).Entries = DevSen_List();
    rules.Column(Rule_Col::Num_Bytes).Entries = NumBytes_List();
    Prepare_SetAccess_Table(rules);
}

void Init_Functions_Table(Rule_Table &functions)
{
    functions.Resize(Function_Col::Count, Function_Rule_Rows);
    Apply_Design(functions, Function_Design, Function_Col::Count);
    functions.Set_Column_Hidden(Function_Col::Origin, true);
    functions.Column(Function_Col::Function).Entries = Function_List();
    functions.Column(Function_Col::Condition).Entries = Condition_List();
    functions.Column(Function_Col::Event_Value).Entries = Event_List();
    functions.Column(Function_Col::Channel).Entries = Channel_List();
    Prepare_Functions_Table(functions);
}

void Set_Device_Texts(Rule_Table &devices, const UI_Texts &texts)
{
    Apply_Texts(devices, Device_Design, Device_Col::Count, texts);
    // Device names are cell contents, not titles, so a change of language has to rewrite them. Row
    // 1 takes text 610 and row 64 takes text 673.
    for (int row = 1; row <= devices.Rule_Rows(); ++row)
        devices.Set_Cell(Device_Col::Name, row, texts.Text(609 + row));
}

void Set_SetAccess_Texts(Rule_Table &rules, const UI_Texts &texts)
{
    Apply_Texts(rules, Rule_Design, Rule_Col::Count, texts);
}

void Set_Functions_Texts(Rule_Table &functions, const UI_Texts &texts)
{
    Apply_Texts(functions, Function_Design, Function_Col::Count, texts);
}

void Prepare_Device_Table(Rule_Table &devices, const UI_Texts &texts)
{
    // Reset_Rows is not used here because it numbers column 0, which holds the device name in this
    // table.
    devices.Resize(Device_Col::Count, DALI_Device_Count);
    for (int row = 1; row <= DALI_Device_Count; ++row) {
        devices.Set_Cell(Device_Col::Name, row, texts.Text(609 + row));
        devices.Set_Read_Only(Device_Col::Name, row, true);
        devices.Set_Checked(Device_Col::Enable, row, false);
        devices.Set_Checked(Device_Col::Min_Max, row, false);
        devices.Set_Cell(Device_Col::Recall_Level, row, Recall_None());
    }
}

void Prepare_SetAccess_Table(Rule_Table &rules)
{
    // The reset makes every cell plain, so the check boxes have to be set up after it and ticked
    // last.
    Reset_Rows(rules, SetAccess_Rule_Rows);
    // The Enable cells carry their own check box, as the check-box aware row routines expect.
    rules.Set_Check_Box_Column(Rule_Col::Enable);
    for (int row = 1; row <= SetAccess_Rule_Rows; ++row)
        rules.Set_Checked(Rule_Col::Enable, row, true);
}

void Prepare_Functions_Table(Rule_Table &functions)
{
    Reset_Rows(functions, Function_Rule_Rows);
}

QStringList Compile_Function(const Rule_Table &functions)
{
    QStringList list;
    list.reserve(functions.Rule_Rows() + 1);
    list << QStringLiteral("0 - None");
    // Empty rows are listed too, so an entry's index is always the function's number. Row 3 with
    // the mnemonic "Lights" becomes "3 - Lights" at index 3, and a blank row 4 becomes "4 - " at
    // index 4.
    for (int row = 1; row <= functions.Rule_Rows(); ++row)
        list << QString::number(row) + QLatin1String(" - ") + functions.Cell(Function_Col::Mnemonic, row);
    return list;
}

Editor_Choice SetAccess_Editor(const Rule_Table &rules, int column, int row, const QStringList &sel_funct)
{
    switch (column) {
    case Rule_Col::Dev_Sen:
        return {Cell_Editor::List, DevSen_List()};
    case Rule_Col::Type: {
        // Read from the table at each call, so a changed Dev_Sen cell takes effect the next time
        // Type is edited. If it holds neither of the two texts, the list is empty and offers no
        // type.
        const QString dev_sen = rules.Cell(Rule_Col::Dev_Sen, row);
        if (dev_sen == DevSen_List()[1])
            return {Cell_Editor::List, SenType_List()};
        if (dev_sen == DevSen_List()[0])
            return {Cell_Editor::List, DevType_List()};
        return {Cell_Editor::List, {}};
    }
    case Rule_Col::Function:
        // The caller passes the list in, and it has to be built again with Compile_Function after
        // a mnemonic changes, or old names would be offered.
        return {Cell_Editor::List, sel_funct};
    case Rule_Col::Num_Bytes:
        return {Cell_Editor::List, NumBytes_List()};
    default:
        break;
    }
    // The remaining columns do not depend on the row and use the editor from their column
    // definition.
    return rules.Default_Editor(column);
}
