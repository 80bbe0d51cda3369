/*
 * Works out the paths of the program's folders, of a configuration's page files and of its image.
 * Everything is joined as text through Path_Join; the disk is not touched, so a path says nothing
 * about whether the file exists. Image_File_In builds on Bin_Folder_In, which keeps the image
 * inside the folder that is made for it.
 */
#include "common/Active_Configuration.h"

QString Path_Join(const QString &folder, const QString &name)
{
    // Without this case an empty folder would give "/name", a path at the root. The bare name is
    // relative to the current directory instead.
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

void Program_Folders::Set_Folders(const QString &program_folder)
{
    Program_Folder = program_folder;
    // Path_Join copes with a single slash at the end, but this stored path should have none:
    // "/opt/t//" becomes "/opt/t". The size test keeps the root "/" from becoming empty.
    while (Program_Folder.size() > 1 && Program_Folder.endsWith(u'/'))
        Program_Folder.chop(1);
    Master_Folder = Path_Join(Program_Folder, QStringLiteral("MASTER"));
    Projects_Folder = Path_Join(Program_Folder, QStringLiteral("PROJECTS"));
    Language_Folder = Path_Join(Program_Folder, QStringLiteral("LANGUAGE"));
}

Project_Files Project_Files::In(const QString &folder)
{
    const auto file = [&folder](const char *name) { return Path_Join(folder, QString::fromLatin1(name)); };
    Project_Files files;
    files.ParGen = file("ParGen.xml");
    files.DALI_Access = file("DALI_Access.xml");
    files.DALI2_Access = file("DALI2_Access.xml");
    files.ModbusTCPM_SetAccess = file("ModbusTCPM_SetAccess.xml");
    files.DMX_Default_Values = file("DMX_Default_Values.xml");
    files.BACnet_Master_Access = file("BACnet_Master_Access.xml");
    files.ModbusM_SetAccess = file("ModbusM_SetAccess.xml");
    files.SNMP_Trap = file("SNMP_Trap.xml");
    files.CAN_Rec_Frames = file("CAN_Rec_Frames.xml");
    files.CAN_Send_Frames = file("CAN_Send_Frames.xml");
    files.SDO_Server_CANopen = file("SDO_Server_CANopen.xml");
    files.SDO_Client_CANopen = file("SDO_Client_CANopen.xml");
    files.PDO_CANopen = file("PDO_CANopen.xml");
    files.KNX_SetAccess = file("KNX_SetAccess.xml");
    return files;
}

QString Active_Configuration::Image_File_In(const QString &folder)
{
    return Path_Join(Bin_Folder_In(folder), QStringLiteral("bank.bin"));
}

QString Active_Configuration::Bin_Folder_In(const QString &folder)
{
    return Path_Join(folder, QStringLiteral("bin"));
}
