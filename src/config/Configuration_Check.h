#pragma once

#include "common/File_Report.h"
#include "config/Config_Problem.h"
#include "config/DALI2_Access_Data.h"
#include "config/DALI_Access_Data.h"
#include "config/Data_Areas.h"
#include "config/Modbus_Rules_Data.h"
#include "config/Par_Gen_Data.h"

#include <QList>
#include <QString>

class UI_Texts;

// The check of a whole configuration: its four files read once, as the image reads them, and
// every problem found in them, sorted by file, table and row.
namespace Config {

struct Configuration_Data
{
    Par_Gen_Data Par_Gen;
    DALI_Access_Data DALI;
    DALI2_Access_Data DALI2;
    Modbus_Rules_Data Modbus;
    QList<File_Report> Reports; // ParGen.xml, DALI_Access.xml, DALI2_Access.xml, ModbusTCPM_SetAccess.xml
};

Configuration_Data Read_Configuration(const QString &folder);

// Every page check on every row, every stop of the compile, what reading the files found and the
// checks across rows and files. separator is the system's decimal separator.
Problems Check_Configuration(const Configuration_Data &data, const UI_Texts &texts, char separator);

// Read_Configuration, then Check_Configuration.
Problems Check_Folder(const QString &folder, const UI_Texts &texts, char separator);

// The check of the configuration in folder as it would be with some of its files holding other
// bytes (an import, a page's tables not yet saved): the same problems, texts and severities as
// the check of the folder once those bytes are written. replaced pairs a file name with its bytes.
Problems Check_Configuration_After(const QString &folder, const QList<QPair<QString, QByteArray>> &replaced,
                                   const UI_Texts &texts, char separator);

} // namespace Config
