#pragma once

#include "common/File_Report.h"
#include "config/Config_Problem.h"
#include "config/Config_Reading.h"
#include "config/DALI_Access_Data.h"

#include <QByteArray>
#include <QString>

class Xml_File;

// DALI_Access.xml: per short address n = 0..63 the elements DALI_ID_DEVICE_<n>, .._DIMMING_MODE
// (only where a file has it), .._MIN_MAN_VALUE and .._RECALL_LEVEL under the root, whatever the
// root's name; the version comment follows the root.
namespace Config {

// Reads the file as the image does: the root is the document's first node; the first element of
// each name counts. A missing file gives every value absent and an empty report.
File_Report Read_DALI_Access(Xml_File &xml, const QString &path, DALI_Access_Data &data,
                             Reading reading = Reading::Full);

// The file's bytes: the root DALI_Access with the devices in order; an absent Enable or Min-Max
// is written "0", an absent recall level "None", an absent dimming mode is not written.
QByteArray DALI_Access_Bytes(const DALI_Access_Data &data);
QString Save_DALI_Access(const QString &path, const DALI_Access_Data &data);

// What stops the compiler: the file not read.
Problems DALI_Access_Compile_Stops(const File_Report &report);

// Texts that mean other than they look: an Enable or Min-Max other than "1" and "0", a recall
// level or dimming mode that differs from the list only in letter case or blanks.
void Report_DALI_Reads_Otherwise(const DALI_Access_Data &data, File_Report &report);

} // namespace Config
