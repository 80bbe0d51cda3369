#pragma once

#include "pages/dali/DALI_File_Report.h"

#include <QByteArray>
#include <QString>

class Rule_Table;
class Xml_File;

// DALI_Access.xml: per short address n = 0..63, in this order, DALI_ID_DEVICE_<n> ("1" enabled),
// DALI_ID_DEVICE_<n>_MIN_MAN_VALUE ("1" for Min-Max Value) and DALI_ID_DEVICE_<n>_RECALL_LEVEL
// (the Recall Level text), then the version comment after the root.

// Reads the file into a prepared device table. A missing file is no error; a device the file
// does not describe keeps its prepared values, except Enable, which an absent element clears.
DALI_File_Report Read_DALI_Access(Xml_File &xml, const QString &path, Rule_Table &devices);

QByteArray DALI_Access_Bytes(const Rule_Table &devices);
// Writes the whole file atomically; an empty text on success, else the reason.
QString Save_DALI_Access(const QString &path, const Rule_Table &devices);
