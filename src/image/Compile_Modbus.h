#pragma once

#include "image/Image_Layout.h"

#include "config/Modbus_Rules_Data.h"

#include <QString>

class Xml_File;

namespace Image::Compiling {

// Fills the Modbus rule table and Modbus_Rule_Count from ModbusTCPM_SetAccess.xml, read by the
// configuration's one reader of that file. An empty text, else the message that stops the
// compilation. A missing file leaves the table as it is. data receives the rows, as views of the
// document xml holds; kept from compilation to compilation, they keep their storage.
QString Compile_Modbus_Rules(Image_Tables &tables, const QString &path, Xml_File &xml, Config::Modbus_Rules_View &data);

} // namespace Image::Compiling
