// Opening the DALI Access dialog at a problem's cell: the tab of the table, its row and column.
#include "pages/dali/UDALI_Access.h"

#include "common/Rule_Table_View.h"
#include "pages/dali/DALI_Tables.h"

#include <QTabWidget>

namespace {

// One attribute name as a problem gives it, with the column to put the cursor in.
struct Named_Column
{
    const char *Name;
    int Column;
};

// The file's attributes and the table columns that show them.
const Named_Column Rule_Columns[] = {
    {"Enable", Rule_Col::Enable},           {"DeviceSensor", Rule_Col::Dev_Sen}, {"Type", Rule_Col::Type},
    {"ChannelNumber", Rule_Col::Ch_Number}, {"Instance", Rule_Col::Instance},    {"Command", Rule_Col::Command},
    {"TimeSend", Rule_Col::Time_Send},      {"TimeOut", Rule_Col::Time_Out},     {"Function", Rule_Col::Function},
    {"Position", Rule_Col::Position},       {"NumBytes", Rule_Col::Num_Bytes},   {"Mnemonic", Rule_Col::Mnemonic}};
// The whole name is compared, so "Val" finds Brightness and is not mistaken for "Value".
const Named_Column Function_Columns[] = {
    {"Function", Function_Col::Function}, {"Condition", Function_Col::Condition},
    {"Value", Function_Col::Event_Value}, {"Channel", Function_Col::Channel},
    {"Val", Function_Col::Brightness},    {"Next_Function", Function_Col::Next_Function},
    {"Mnemonic", Function_Col::Mnemonic}};

// Returns the column of the first exact, case-sensitive match. The array is taken by reference so
// that N, its length, is deduced and the loop needs no end mark.
template <std::size_t N>
int Column_Of(const Named_Column (&columns)[N], const QString &name, int fallback)
{
    for (const Named_Column &column : columns)
        if (name == QLatin1String(column.Name))
            return column.Column;
    return fallback;
}

// A device's elements end in _MIN_MAN_VALUE, _RECALL_LEVEL or nothing (its Enable).
int Device_Column_Of(const QString &element)
{
    if (element.endsWith(QLatin1String("_MIN_MAN_VALUE")))
        return Device_Col::Min_Max;
    if (element.endsWith(QLatin1String("_RECALL_LEVEL")))
        return Device_Col::Recall_Level;
    // Any other name, the empty one included, ends up on the check box.
    return Device_Col::Enable;
}

} // namespace

void TFDALI_Access::Show_At(const QString &table, int row, const QString &column)
{
    // The devices are the starting choice and the two rule tables replace it, so a table name that
    // matches neither opens the device tab.
    QWidget *tab = TS_Select_Device;
    Rule_Table_View *view = ACG_DALI_Device;
    int at_column = Device_Column_Of(column);
    if (table == QLatin1String("DALI2_SetAccess_Rules")) {
        tab = TS_Set_Access;
        view = ASG;
        // The hidden Event and Origin columns are not in the list, so the cursor goes to a listed
        // column or to Enable.
        at_column = Column_Of(Rule_Columns, column, Rule_Col::Enable);
    } else if (table == QLatin1String("DALI2_Functions_Rules")) {
        tab = TS_Functions;
        view = ACG;
        at_column = Column_Of(Function_Columns, column, Function_Col::Function);
    }
    PC_DALI->setCurrentWidget(tab);
    // Rules are counted from row 1, so a problem that gives row 0 or less lands on the first rule.
    view->Set_Current_Cell(at_column, std::max(row, 1));
    view->scrollTo(view->currentIndex());
    view->setFocus();
}
