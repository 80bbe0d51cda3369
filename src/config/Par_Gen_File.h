#pragma once

#include "common/File_Report.h"
#include "config/Config_Problem.h"
#include "config/Config_Reading.h"
#include "config/Par_Gen_Data.h"

#include <QByteArray>
#include <QString>

#include <array>

class UI_Texts;
class Xml_File;

// ParGen.xml: the root Par_Gen holds the 21 values as text elements; the version comment follows.
namespace Config {

// Reads the file as the image does: the root is the document's first node (a comment before the
// root hides every value), each value the first element of its name. A missing file gives every
// value absent and an empty report.
File_Report Read_Par_Gen(Xml_File &xml, const QString &path, Par_Gen_Data &data, Reading reading = Reading::Full);

// Every value as the page shows it: the file's text, or the default where it is absent.
Par_Gen_Data Par_Gen_Shown(const Par_Gen_Data &data);

// What the page's fields show of each value: a text field its text, character for character, a
// check box whether it is checked.
struct Par_Gen_Fields
{
    std::array<QString, Par_Gen::Field_Count> Text;
    std::array<bool, Par_Gen::Field_Count> Checked{};
};
Par_Gen_Fields Par_Gen_Field_Values(const Par_Gen_Data &shown);

// What OK writes of the fields, shown being Par_Gen_Shown of what was read. A field left as it was
// shown keeps the file's own text, unless that text is not UTF-8 (the field could not show it):
// then, as for an edited field, what the field shows is written, a check box as "1" or "0".
Par_Gen_Data Par_Gen_From_Fields(const Par_Gen_Fields &fields, const Par_Gen_Data &shown);

// The file's bytes: all 21 elements, an absent value with its default.
QByteArray Par_Gen_Bytes(const Par_Gen_Data &data);
QString Save_Par_Gen(const QString &path, const Par_Gen_Data &data);

// What stops the compiler: the file not read.
Problems Par_Gen_Compile_Stops(const File_Report &report);

// The checks of the communication page in its order; the page shows the first. Column names the
// element of the value to correct.
Problems Check_Par_Gen(const Par_Gen_Data &data, const UI_Texts &texts);

// A check box other than "1" and "0", a number the image cannot read (it takes the default).
void Report_Par_Gen_Reads_Otherwise(const Par_Gen_Data &data, File_Report &report);

} // namespace Config
