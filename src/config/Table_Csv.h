#pragma once

#include "config/Config_Problem.h"
#include "config/DALI2_Access_Data.h"
#include "config/DALI_Access_Data.h"
#include "config/Modbus_Rules_Data.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class UI_Texts;

// The tables of the configuration as spreadsheet files: one row per table row, one column per
// attribute of the file (hidden ones included, so nothing is lost), headed by the attribute name.
// An import takes the columns by attribute name or by their title in the active language, in any
// order and letter case.
namespace Config {

enum class Csv_Table { Devices, DALI2_Rules, DALI2_Functions, Modbus_Read, Modbus_Write };

// One row as the cells of its data type, by attribute index (Device_Value, SetAccess_Attribute,
// Function_Attribute, Modbus_Attribute).
using Csv_Cells = std::vector<Text_Cell>;

struct Csv_Column
{
    std::string_view Attribute; // the header of an exported file
    std::size_t Cell;           // its index in the row's cells
    int Title;                  // the UI text of the page's column title, 0 for none
};

struct Csv_Table_Info
{
    Csv_Table Table;
    std::string_view Name;    // on the command line: devices, dali2-rules, ...
    std::string_view File;    // the configuration file that holds the table
    std::string_view Section; // the table's element in that file, empty for the devices
    std::size_t Cell_Count;   // cells of one row of the data type
    std::size_t Capacity;     // rows the table holds
    bool Fixed_Rows;          // every row always there (the 64 devices)
    std::span<const Csv_Column> Columns;
};

std::span<const Csv_Table_Info> Csv_Tables();
const Csv_Table_Info &Csv_Info(Csv_Table table);
std::optional<Csv_Table> Csv_Table_Named(std::string_view name);

// What a new row of the table holds, as the page writes it: an attribute the page does not write
// is absent.
Csv_Cells Csv_New_Row(Csv_Table table);

// The rows of a table in the configuration's data, and back. Putting rows replaces the table;
// the devices take new rows after the last one given.
std::vector<Csv_Cells> Csv_Rows(const DALI_Access_Data &data);
std::vector<Csv_Cells> Csv_Rows(const DALI2_Access_Data &data, Csv_Table table);
std::vector<Csv_Cells> Csv_Rows(const Modbus_Rules_Data &data, Csv_Table table);
void Put_Csv_Rows(DALI_Access_Data &data, const std::vector<Csv_Cells> &rows);
void Put_Csv_Rows(DALI2_Access_Data &data, Csv_Table table, const std::vector<Csv_Cells> &rows);
void Put_Csv_Rows(Modbus_Rules_Data &data, Csv_Table table, const std::vector<Csv_Cells> &rows);

// The file: header, then every row. An attribute left out of the configuration file is written as
// what it means (a Modbus rule's Enable as "Y", its Swap as "N", a device's values as the page
// writes them), else as an empty cell.
std::string Export_Table_Csv(Csv_Table table, const std::vector<Csv_Cells> &rows, char separator = ',');

struct Csv_Import
{
    Csv_Table Table = Csv_Table::Devices;
    std::vector<Csv_Cells> Rows;
    std::vector<int> Row_Lines;   // the file's line each row begins on
    std::vector<int> File_Column; // per cell index: the file's column (from 0), -1 when it has none
    QStringList Headers;          // the file's header texts
    Problems Errors;              // the file is refused when there are any
};

// Reads a table's file. A column left out gets what a new row has; an empty cell of an attribute
// that a new row leaves absent stays absent. Refused, each with its place: bytes that are not
// UTF-8 text, broken quoting, a column the table does not have or one named twice, a row with more
// fields than the header, more rows than the table holds. Empty rows at the end are dropped.
Csv_Import Import_Table_Csv(Csv_Table table, std::string_view bytes, const UI_Texts &texts, const QString &file_name);

// The error when the table would hold more rows than it can, else nothing.
std::optional<Problem> Too_Many_Rows(Csv_Table table, std::size_t rows, const UI_Texts &texts,
                                     const QString &file_name);

// A problem found in the table's rows after an import, placed in the spreadsheet file: the line
// where the row begins (as Row and Line), the column by its header in the file.
// Rows before first_imported_row (appended after them) stay in the configuration file's place.
Problem Placed_In_Csv(const Problem &problem, const Csv_Import &import, std::size_t first_imported_row,
                      const QString &file_name);

} // namespace Config
