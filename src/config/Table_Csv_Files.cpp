/*
 * Loads the configuration file that holds a table, exchanges the table's rows in memory, checks
 * the result and saves it. Read_Table_File must come first: it sets Table and Path, and Table then
 * decides in each function which one of the three data members is used. Since the whole file is
 * loaded, replacing one table's rows keeps the file's other table for the save. Read_Csv_File
 * stands apart and only fetches the bytes of a spreadsheet file.
 */
#include "config/Table_Csv_Files.h"

#include "config/Configuration_Check.h"
#include "config/DALI2_Access_File.h"
#include "config/DALI_Access_File.h"
#include "config/Modbus_Rules_File.h"
#include "platform/Utf8_Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Config {

namespace {

QString From_Utf8(std::string_view text)
{
    return Utf8_Text(text);
}

} // namespace

bool Read_Table_File(const QString &folder, Csv_Table table, Table_File &file)
{
    // Starts from an empty object, so no data or findings of an earlier read remain when the same
    // one is used again.
    file = Table_File();
    file.Table = table;
    file.Path = QDir(folder).filePath(From_Utf8(Csv_Info(table).File));
    Xml_File xml;
    switch (table) {
    case Csv_Table::Devices:
        file.Report = Read_DALI_Access(xml, file.Path, file.Devices);
        break;
    case Csv_Table::DALI2_Rules:
    case Csv_Table::DALI2_Functions:
        file.Report = Read_DALI2_Access(xml, file.Path, file.DALI2);
        break;
    case Csv_Table::Modbus_Read:
    case Csv_Table::Modbus_Write:
        file.Report = Read_Modbus_Rules(file.Path, file.Modbus, xml);
        break;
    }
    // Only Not_Read counts as failure; other findings stay in the report and the data can be used.
    return !file.Report.Has(File_Finding::Kind::Not_Read);
}

std::vector<Csv_Cells> Table_File_Rows(const Table_File &file)
{
    switch (file.Table) {
    case Csv_Table::Devices:
        return Csv_Rows(file.Devices);
    case Csv_Table::DALI2_Rules:
    case Csv_Table::DALI2_Functions:
        return Csv_Rows(file.DALI2, file.Table);
    case Csv_Table::Modbus_Read:
    case Csv_Table::Modbus_Write:
        break;
    }
    return Csv_Rows(file.Modbus, file.Table);
}

void Put_Table_File_Rows(Table_File &file, const std::vector<Csv_Cells> &rows)
{
    switch (file.Table) {
    case Csv_Table::Devices:
        Put_Csv_Rows(file.Devices, rows);
        return;
    case Csv_Table::DALI2_Rules:
    case Csv_Table::DALI2_Functions:
        Put_Csv_Rows(file.DALI2, file.Table, rows);
        return;
    case Csv_Table::Modbus_Read:
    case Csv_Table::Modbus_Write:
        Put_Csv_Rows(file.Modbus, file.Table, rows);
        return;
    }
}

Problems Check_Table_File(const QString &folder, const Table_File &file, const UI_Texts &texts, char decimal_separator)
{
    // The new content is handed over as bytes under the bare file name, so the check can run
    // before Write_Table_File is called.
    return Check_Configuration_After(folder, {{QFileInfo(file.Path).fileName(), Table_File_Bytes(file)}}, texts,
                                     decimal_separator);
}

QStringList Lost_On_Rewrite(const Table_File &file)
{
    QStringList lost;
    // Every kind but Reads_Otherwise is listed, so a kind added later counts as lost unless it is
    // excluded here too.
    for (const File_Finding &finding : file.Report.Findings)
        if (finding.What != File_Finding::Kind::Reads_Otherwise)
            lost << finding.Text;
    return lost;
}

QByteArray Table_File_Bytes(const Table_File &file)
{
    switch (file.Table) {
    case Csv_Table::Devices:
        return DALI_Access_Bytes(file.Devices);
    case Csv_Table::DALI2_Rules:
    case Csv_Table::DALI2_Functions:
        return DALI2_Access_Bytes(file.DALI2);
    case Csv_Table::Modbus_Read:
    case Csv_Table::Modbus_Write:
        break;
    }
    return Modbus_Rules_Bytes(file.Modbus);
}

QString Write_Table_File(const Table_File &file)
{
    switch (file.Table) {
    case Csv_Table::Devices:
        return Save_DALI_Access(file.Path, file.Devices);
    case Csv_Table::DALI2_Rules:
    case Csv_Table::DALI2_Functions:
        return Save_DALI2_Access(file.Path, file.DALI2);
    case Csv_Table::Modbus_Read:
    case Csv_Table::Modbus_Write:
        break;
    }
    return Write_Modbus_Rules(file.Path, file.Modbus);
}

QString Read_Csv_File(const QString &path, QByteArray &bytes)
{
    // Emptied first, so the caller never keeps old bytes when a reason is returned.
    bytes.clear();
    // A FIFO or a device would block the read or never end: only a regular file is opened.
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("the file does not exist");
    if (!info.isFile())
        return QStringLiteral("it is not a regular file");
    if (info.size() > Csv_File_Limit)
        return QStringLiteral("the file has %1 bytes, more than a table's file can hold").arg(info.size());
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    // One byte more than the limit is asked for, because the file may have grown since its size
    // was taken. A file of exactly 16777216 bytes passes; if 16777217 arrive, it is refused
    // instead of being cut short.
    QByteArray read = in.read(Csv_File_Limit + 1);
    if (in.error() != QFileDevice::NoError)
        return in.errorString();
    if (read.size() > Csv_File_Limit)
        return QStringLiteral("the file has more bytes than a table's file can hold");
    bytes = read;
    return {};
}

} // namespace Config
