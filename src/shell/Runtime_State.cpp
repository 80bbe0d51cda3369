/*
 * Derives the program's folder and file paths from two starting points, the program folder and the
 * active project folder. Paths are plain text with forward slashes; nothing here looks at the
 * disk. Set_Files has to run again after each change of Project_Folder, since the paths in Files
 * are stored and do not follow it.
 */
#include "shell/Runtime_State.h"

// "a" and "a/" joined with "b" both give "a/b". An empty name gives "a/", which
// Active_Configuration_Name uses as its prefix.
QString Path_Join(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

void Runtime_State::Set_Folders(const QString &program_folder)
{
    Program_Folder = program_folder;
    // "/opt/x//" becomes "/opt/x", while the size test keeps a lone "/" from becoming empty.
    while (Program_Folder.size() > 1 && Program_Folder.endsWith(u'/'))
        Program_Folder.chop(1);
    Master_Folder = Path_Join(Program_Folder, QStringLiteral("MASTER"));
    Projects_Folder = Path_Join(Program_Folder, QStringLiteral("PROJECTS"));
    Language_Folder = Path_Join(Program_Folder, QStringLiteral("LANGUAGE"));
}

void Runtime_State::Set_Files()
{
    // Without a project folder the paths become bare file names, not empty texts.
    const auto file = [this](const char *name) { return Path_Join(Project_Folder, QString::fromLatin1(name)); };
    Files.ParGen = file("ParGen.xml");
    Files.DALI_Access = file("DALI_Access.xml");
    Files.DALI2_Access = file("DALI2_Access.xml");
    Files.ModbusTCPM_SetAccess = file("ModbusTCPM_SetAccess.xml");
    Files.DMX_Default_Values = file("DMX_Default_Values.xml");
    Files.BACnet_Master_Access = file("BACnet_Master_Access.xml");
    Files.ModbusM_SetAccess = file("ModbusM_SetAccess.xml");
    Files.SNMP_Trap = file("SNMP_Trap.xml");
    Files.CAN_Rec_Frames = file("CAN_Rec_Frames.xml");
    Files.CAN_Send_Frames = file("CAN_Send_Frames.xml");
    Files.SDO_Server_CANopen = file("SDO_Server_CANopen.xml");
    Files.SDO_Client_CANopen = file("SDO_Client_CANopen.xml");
    Files.PDO_CANopen = file("PDO_CANopen.xml");
    Files.KNX_SetAccess = file("KNX_SetAccess.xml");
}

QString Runtime_State::Image_File() const
{
    return Path_Join(Path_Join(Project_Folder, QStringLiteral("bin")), QStringLiteral("bank.bin"));
}
