#pragma once

#include "pages/dali/DALI_File_Report.h"

#include <QByteArray>
#include <QString>

class Rule_Table;
class Xml_File;

// DALI2_Access.xml: the root DALI2_Access holds DALI2_Functions_Rules, then
// DALI2_SetAccess_Rules, each one "row" element per table row with attributes only; the version
// comment follows the root.

// Reads the file into the prepared rule and function tables. A missing file is no error. A file
// that is not XML leaves both tables empty; a missing root or section leaves its tables empty.
DALI_File_Report Read_DALI2_Access(Xml_File &xml, const QString &path, Rule_Table &rules, Rule_Table &functions);

QByteArray DALI2_Access_Bytes(const Rule_Table &rules, const Rule_Table &functions);
// Writes the whole file atomically; an empty text on success, else the reason.
QString Save_DALI2_Access(const QString &path, const Rule_Table &rules, const Rule_Table &functions);
