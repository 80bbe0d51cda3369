#pragma once

#include "config/Config_Problem.h"
#include "config/DALI2_Access_Data.h"
#include "config/Data_Areas.h"
#include "config/Modbus_Rules_Data.h"

#include <QString>

#include <initializer_list>

class UI_Texts;

// The checks no page makes: across the rows of a table and across the files. They read the rules
// as the image reads them, so they speak of what the gateway gets.
namespace Config {

// The texts of the configuration check.
namespace Check_Text {
enum : int {
    Check_Caption = 920,
    Check_Hint = 921,
    List_Title = 922,
    Place_Header = 923,
    Problem_Header = 924,
    Map_Title = 925,
    Counts = 926,
    Warnings_Question = 927,
    Overlap = 928,
    Past_End = 929,
    Chain_Loop = 930,
    Chain_Past_Table = 931,
    Empty_Function = 932,
    Unreached_Function = 933,
    Brightness = 934,
    Same_Registers = 935,
    Disabled_Rows = 936,
    Map_Cell_Hint = 937,
    Map_Note = 938,
    No_Problems = 939,
    Disabled_Row = 1700,
};
} // namespace Check_Text

// The text with its "%d" and "%s" places filled in order.
QString Fill_Places(QString text, std::initializer_list<QString> values);

// Overlaps within each area (one warning for each run of bytes that two rules or more fill, naming
// every rule that fills any of it) and bytes past an area's end (errors; a warning for the DALI-2
// array, whose size is known only from the page's range).
Problems Check_Data_Areas(const Data_Map &map, const UI_Texts &texts);
// The warning's text for one overlap, as the map shows it too.
QString Overlap_Text(const Data_Area &area, const Area_Overlap &overlap, const UI_Texts &texts);

// Chains that loop or point past the function table (errors), rules and chains that start an
// empty function (warnings), functions nothing reaches (notes), Brightness outside 0..255.
Problems Check_Functions(const DALI2_Access_Data &dali2, const UI_Texts &texts);

// Taken rules of one table on the same registers of the same slave: one note for each run of
// registers that two rules or more poll, naming every rule that polls any of it.
Problems Check_Same_Registers(const Modbus_Rules_Data &modbus, const UI_Texts &texts);

// Rows the image leaves out that still hold data: one note per table.
Problems Check_Disabled_Rows(const Modbus_Rules_Data &modbus, const DALI2_Access_Data &dali2, const UI_Texts &texts);

// All of the above.
Problems Check_Across(const Modbus_Rules_Data &modbus, const DALI2_Access_Data &dali2, const UI_Texts &texts);

} // namespace Config
