#pragma once

#include "config/Config_Problem.h"
#include "config/Configuration_Check.h"

#include <QString>

class UI_Texts;

// Where a problem lies, in the words of the page that shows the row: the page's name of the row
// with its number, the row's mnemonic, and the page's title of the column, as in
// Modbus read rule 5 "Energy meter", Swap. A problem of a file as a whole is named by the file.
namespace Config {

// The page's names of a row, by table: "DALI-2 set access rule %1", ... and "DALI ID Device %1"
// (device n's name is Device_0 + n).
namespace Row_Text {
inline constexpr int Rules = 955;
inline constexpr int Functions = 956;
inline constexpr int Modbus_Read = 957;
inline constexpr int Modbus_Write = 958;
inline constexpr int Device_0 = 610;
} // namespace Row_Text

QString Problem_Place(const Problem &problem, const Configuration_Data &data, const UI_Texts &texts);

} // namespace Config
