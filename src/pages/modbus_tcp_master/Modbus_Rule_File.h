#pragma once

#include "common/Rule_Table.h"

#include <QString>
#include <QStringList>

class UI_Texts;
class Xml_File;

namespace pugi {
class xml_document;
}

// ModbusTCPM_SetAccess.xml: the read rules under Modbus_Read, then the write rules under
// Modbus_Write, one "row" element per table row with its cells as attributes.
namespace Modbus {

struct Load_Result
{
    // False when something the file holds is not in the tables: the loading stopped early (a
    // file that is not well-formed, a missing section, a row without a required attribute) or a
    // section had more rows than its table. Saving then replaces rules the page never showed.
    bool Read_Whole = true;
    // The error boxes to show, in order.
    QStringList Errors;
};

// Loads the file into tables prepared by Prepare_Table. A missing file leaves them as they are.
// A missing Enable reads "Y", a missing Swap or OnCMD "N"; any other missing attribute stops the
// loading at that row, and the rows before it stay. Rows beyond a table's last row are left out.
Load_Result Load_Rule_File(const QString &path, Rule_Table &read, Rule_Table &write, Xml_File &xml,
                           const UI_Texts &texts);

// Builds the file from the tables: the rows from row 1 to the end of content, every cell as it
// stands, OnChange and OnCMD always "N", the version comment after the root.
void Build_Rule_Document(pugi::xml_document &doc, const Rule_Table &read, const Rule_Table &write);

// Build_Rule_Document, then the atomic save. An empty text on success, else the reason.
QString Save_Rule_File(const QString &path, const Rule_Table &read, const Rule_Table &write,
                       pugi::xml_document &doc);

} // namespace Modbus
