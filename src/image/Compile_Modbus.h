#pragma once

#include "image/Image_Layout.h"

#include <QString>

class Xml_File;

namespace Image::Compiling {

// Fills the Modbus rule table and Modbus_Rule_Count from ModbusTCPM_SetAccess.xml, read by the
// configuration's one reader of that file. An empty text, else the message that stops the
// compilation. A missing file leaves the table as it is.
QString Compile_Modbus_Rules(Image_Tables &tables, const QString &path, Xml_File &xml);

} // namespace Image::Compiling
