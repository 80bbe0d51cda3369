#pragma once

#include "language/UI_Texts.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The product's identity, fixed in the program.
namespace Product {
inline const QString Software_Code = QStringLiteral("KQ30417");
inline const QString Description = QStringLiteral("DALI / Modbus TCP Master - Converter");
inline const QString Window_Title = QStringLiteral("Velmor - Configurator KQ30417 - DALI / Modbus TCP Master ");
inline const QString Version_Text = QStringLiteral("1.201");
inline const QString Default_IP_Address = QStringLiteral("192.168.2.205");
inline const QString Default_Language = QStringLiteral("English");
} // namespace Product

// The full paths of the page files of the product family, recomputed by Set_Files.
struct Project_Files
{
    QString ParGen;                 // ParGen.xml
    QString DALI_Access;            // DALI_Access.xml
    QString DALI2_Access;           // DALI2_Access.xml
    QString ModbusTCPM_SetAccess;   // ModbusTCPM_SetAccess.xml
    QString DMX_Default_Values;     // DMX_Default_Values.xml
    QString BACnet_Master_Access;   // BACnet_Master_Access.xml
    QString ModbusM_SetAccess;      // ModbusM_SetAccess.xml
    QString SNMP_Trap;              // SNMP_Trap.xml
    QString CAN_Rec_Frames;         // CAN_Rec_Frames.xml
    QString CAN_Send_Frames;        // CAN_Send_Frames.xml
    QString SDO_Server_CANopen;     // SDO_Server_CANopen.xml
    QString SDO_Client_CANopen;     // SDO_Client_CANopen.xml
    QString PDO_CANopen;            // PDO_CANopen.xml
    QString KNX_SetAccess;          // KNX_SetAccess.xml
};

// Joins a folder and a name with the platform's separator handling of Qt ("/" works everywhere).
QString Path_Join(const QString &folder, const QString &name);

// The run-time values the main window owns for the whole run and hands to every dialog.
struct Runtime_State
{
    UI_Texts Texts;

    QString Program_Folder;
    QString Master_Folder;
    QString Projects_Folder;
    QString Language_Folder;

    QString Project_Name;
    QString Project_Folder; // empty: no configuration is active
    QString Last_IP_Address = Product::Default_IP_Address;
    QString Language_Name = Product::Default_Language;

    bool Enable_Internet = false;
    bool Enable_Update = false;
    bool Enable_Jump_Field_Tables = false;
    bool Double_Click_Auto_Size = false;

    bool Update_Read_Back = true;
    int Update_Option_Index = 0;

    // The last copied row of any rule table, one text per data column.
    QStringList Row_Clipboard;
    // Per copied column: true where the source cell carried a check box.
    QVector<bool> Row_Clipboard_Check_Marks;

    Project_Files Files;

    // Sets the three sub-folders from Program_Folder (they are not created here).
    void Set_Folders(const QString &program_folder);

    // Recomputes the fourteen file paths from Project_Folder.
    void Set_Files();

    // bin/bank.bin of the active configuration.
    QString Image_File() const;

    bool Has_Project() const { return !Project_Folder.isEmpty(); }
};
