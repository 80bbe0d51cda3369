#pragma once

#include "common/File_Report.h"
#include "common/Xml_File.h"
#include "config/Table_Csv.h"

#include <QByteArray>
#include <QString>

// A table's configuration file around its spreadsheet file: read the file that holds the table,
// take its rows out or put rows in, check it as the page and the compiler do, write it back.
namespace Config {

struct Table_File
{
    Csv_Table Table = Csv_Table::Devices;
    QString Path;
    File_Report Report;
    // The data of the file that holds the table (the other members stay empty).
    DALI_Access_Data Devices;
    DALI2_Access_Data DALI2;
    Modbus_Rules_Data Modbus;
};

// Reads the file of the table in the configuration folder (a missing file gives empty data).
// False when the file is there but could not be read; the report then says why.
bool Read_Table_File(const QString &folder, Csv_Table table, Table_File &file);

std::vector<Csv_Cells> Table_File_Rows(const Table_File &file);
void Put_Table_File_Rows(Table_File &file, const std::vector<Csv_Cells> &rows);

// The check of the whole configuration in folder with the table's file as it would be written:
// every problem Step 5 and the check would name, cross checks included.
Problems Check_Table_File(const QString &folder, const Table_File &file, const UI_Texts &texts, char decimal_separator);

// The findings of the reading that would be lost by writing the file back (attributes or
// elements the file does not define, rows it could not take in, bytes that are not UTF-8, ...).
QStringList Lost_On_Rewrite(const Table_File &file);

QByteArray Table_File_Bytes(const Table_File &file);
// Written whole to a temporary file and renamed over the old one; an empty text, else the reason.
QString Write_Table_File(const Table_File &file);

// A spreadsheet file's bytes: only a regular file, at most Csv_File_Limit bytes. An empty text,
// else the reason.
constexpr qint64 Csv_File_Limit = 16 * 1024 * 1024;
QString Read_Csv_File(const QString &path, QByteArray &bytes);

} // namespace Config
