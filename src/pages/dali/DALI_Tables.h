#pragma once

#include "common/Rule_Table.h"
#include "config/DALI2_Access_Vocabulary.h"

#include <QString>
#include <QStringList>
#include <QStringView>

class UI_Texts;

// The three tables of the DALI Access dialog as data: the 64 devices, the DALI-2 set access
// rules and the DALI-2 functions, their columns, their lists and their new-row values.

constexpr int DALI_Device_Count = 64;
constexpr int SetAccess_Rule_Rows = 256;
constexpr int Function_Rule_Rows = 250;

// The device grid: no number column, row r is short address r - 1.
namespace Device_Col {
enum : int { Name, Enable, Min_Max, Recall_Level, Count };
} // namespace Device_Col

// Dev_Sen is the key column.
namespace Rule_Col {
enum : int {
    Number = Number_Column,
    Enable,
    Dev_Sen,
    Type,
    Ch_Number,
    Instance,
    Command,
    Time_Send,
    Time_Out,
    Function,
    Position,
    Num_Bytes,
    Mnemonic,
    Event,  // hidden: the page offers no events, but keeps a rule's own
    Origin, // hidden: the row's number in the file it was read from, empty for a new row
    Count
};
} // namespace Rule_Col

// Function is the key column.
namespace Function_Col {
enum : int {
    Number = Number_Column,
    Function,
    Condition,
    Event_Value,
    Channel,
    Brightness,
    Next_Function,
    Mnemonic,
    Origin, // hidden: the row's number in the file it was read from, empty for a new row
    Count
};
} // namespace Function_Col

// The selection lists, made from the file's vocabulary, where the image compiler finds the code
// of each entry.
const QStringList &DevSen_List();
const QStringList &DevType_List();
const QStringList &SenType_List();
const QStringList &NumBytes_List();
const QStringList &Recall_Level_List();
const QStringList &Function_List();
const QStringList &Condition_List();
const QStringList &Event_List();
const QStringList &Channel_List();

inline QString Recall_None()
{
    return QStringLiteral("None");
}

// A Recall Level from the file: the two recall texts (exact) are kept, anything else is "None".
QString Check_ReCall_Level(const QString &text);

// The event groups that fix a function's condition.
using Event_Group = Config::DALI2::Event_Group;
Event_Group Group_Of_Event(QStringView event);
// The condition an event's group requires; empty for a value.
QString Required_Condition_Text(Event_Group group);

// Column definitions, once when the dialog is created.
void Init_Device_Table(Rule_Table &devices);
void Init_SetAccess_Table(Rule_Table &rules);
void Init_Functions_Table(Rule_Table &functions);

// Titles, hints and the device names from the UI texts.
void Set_Device_Texts(Rule_Table &devices, const UI_Texts &texts);
void Set_SetAccess_Texts(Rule_Table &rules, const UI_Texts &texts);
void Set_Functions_Texts(Rule_Table &functions, const UI_Texts &texts);

// New-row values before a file is read: devices disabled with Min-Max "N" and Recall Level
// "None" (what the image compiler assumes of a device the file does not describe); rules empty
// with Enable checked; functions empty. Every cell becomes editable again, also the rows an
// earlier delete left read-only.
void Prepare_Device_Table(Rule_Table &devices, const UI_Texts &texts);
void Prepare_SetAccess_Table(Rule_Table &rules);
void Prepare_Functions_Table(Rule_Table &functions);

// The function selection list: "0 - None", then "k - <mnemonic of function row k>" for every
// row of the functions table, empty rows included.
QStringList Compile_Function(const Rule_Table &functions);

// The editor of a set access cell, chosen just before it is edited: the Type list follows the
// row's Dev/Sen cell.
Editor_Choice SetAccess_Editor(const Rule_Table &rules, int column, int row, const QStringList &sel_funct);
