#pragma once

#include "common/File_Report.h"
#include "config/Config_Problem.h"
#include "config/Config_Reading.h"
#include "config/DALI2_Access_Data.h"

#include <QByteArray>
#include <QString>

class UI_Texts;
class Xml_File;

// DALI2_Access.xml: the top-level element DALI2_Access holds DALI2_Functions_Rules, then
// DALI2_SetAccess_Rules, each one row element per table row with attributes only; the version
// comment follows the root.
namespace Config {

// Reads the file as the gateway's image does: every child element of a section is a row, whatever
// its name, in document order, every attribute by name. Rows beyond the page's tables stay in the
// data (the image reads them); the report names them. A missing file gives empty data and an
// empty report.
File_Report Read_DALI2_Access(Xml_File &xml, const QString &path, DALI2_Access_Data &data,
                              Reading reading = Reading::Full);
// The compiler's reading (For_Compile): the texts stay in the document xml holds, valid until it
// loads another file.
File_Report Read_DALI2_Access(Xml_File &xml, const QString &path, DALI2_Access_View &data);

// The file's bytes: the present cells of every row in attribute order (a missing attribute stays
// missing), no declaration, no indentation.
QByteArray DALI2_Access_Bytes(const DALI2_Access_Data &data);
// Writes the file atomically; an empty text on success, else the reason.
QString Save_DALI2_Access(const QString &path, const DALI2_Access_Data &data);

// What stops the image compiler on this file, in the order it meets them (the first is its
// message): the file not read, a missing root or section, more enabled rules or functions than
// the image holds, an enabled rule without Function, an enabled sensor rule without NumBytes.
Problems DALI2_Compile_Stops(const DALI2_Access_Data &data, const File_Report &report);
Problems DALI2_Compile_Stops(const DALI2_Access_View &data, const File_Report &report);

// The checks of the DALI page's two rule tables, in the page's order: the functions (conditions
// and values over every row, then the Next Function numbers), then every enabled set access rule
// step by step. They accept only what the compiler compiles with the meaning the page shows.
// separator is the system's decimal separator. The page shows the first.
Problems Check_DALI2_Access(const DALI2_Access_Data &data, const UI_Texts &texts, char separator);

// The texts that mean something other than they look (letter case, blanks, a bare function
// number, a missing Enable), as Reads_Otherwise findings with their rows.
void Report_DALI2_Reads_Otherwise(const DALI2_Access_Data &data, File_Report &report);

} // namespace Config
