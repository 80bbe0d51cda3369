#pragma once

#include <QList>
#include <QString>

// One problem of a configuration: what the checks of a page, the compiler's stops and the
// checks across rows and files find. The pages show the first error of their own files; the
// check of a whole configuration lists them all as FILE:ROW:COLUMN: severity: message.
namespace Config {

enum class Severity {
    Error,   // the gateway would not get what the page shows, or the compile stops
    Warning, // legal, but almost surely wrong
    Note,
};

struct Problem
{
    Severity Level = Severity::Error;
    QString File;        // the file's name, e.g. "ModbusTCPM_SetAccess.xml"
    QString Table;       // the section, e.g. "Modbus_Read"; empty for a file without tables
    int Row = 0;         // table row from 1; 0 for the file as a whole
    QString Column;      // the attribute or element name; empty for the row as a whole
    int Line = 0;        // the file's line, where known
    int Text_Number = 0; // the UI text the message comes from, 0 for none
    QString Message;     // filled in, in the active language
};

using Problems = QList<Problem>;

} // namespace Config
