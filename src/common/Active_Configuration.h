#pragma once

#include <QString>

// Joins a folder and a name with the platform's separator handling of Qt ("/" works everywhere).
QString Path_Join(const QString &folder, const QString &name);

// The program folder and the three folders beside the program.
struct Program_Folders
{
    QString Program_Folder;
    QString Master_Folder;
    QString Projects_Folder;
    QString Language_Folder;

    // Sets the three sub-folders from program_folder (they are not created here).
    void Set_Folders(const QString &program_folder);
};

// The full paths of the page files of the product family, recomputed by Set_Files.
struct Project_Files
{
    QString ParGen;               // ParGen.xml
    QString DALI_Access;          // DALI_Access.xml
    QString DALI2_Access;         // DALI2_Access.xml
    QString ModbusTCPM_SetAccess; // ModbusTCPM_SetAccess.xml
    QString DMX_Default_Values;   // DMX_Default_Values.xml
    QString BACnet_Master_Access; // BACnet_Master_Access.xml
    QString ModbusM_SetAccess;    // ModbusM_SetAccess.xml
    QString SNMP_Trap;            // SNMP_Trap.xml
    QString CAN_Rec_Frames;       // CAN_Rec_Frames.xml
    QString CAN_Send_Frames;      // CAN_Send_Frames.xml
    QString SDO_Server_CANopen;   // SDO_Server_CANopen.xml
    QString SDO_Client_CANopen;   // SDO_Client_CANopen.xml
    QString PDO_CANopen;          // PDO_CANopen.xml
    QString KNX_SetAccess;        // KNX_SetAccess.xml

    // The fourteen paths inside folder.
    static Project_Files In(const QString &folder);
};

// The configuration being edited: its name, its folder and the paths of its files.
struct Active_Configuration
{
    QString Project_Name;
    QString Project_Folder; // empty: no configuration is active
    Project_Files Files;

    // Recomputes the fourteen file paths from Project_Folder.
    void Set_Files() { Files = Project_Files::In(Project_Folder); }

    // bin/bank.bin of the active configuration.
    QString Image_File() const { return Image_File_In(Project_Folder); }
    static QString Image_File_In(const QString &folder);
    // The configuration's bin folder, made with the configuration and again before an image is
    // written into it.
    static QString Bin_Folder_In(const QString &folder);

    bool Has_Project() const { return !Project_Folder.isEmpty(); }
};
