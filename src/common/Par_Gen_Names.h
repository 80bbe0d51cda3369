#pragma once

// The element names of ParGen.xml, in the order the communication page writes them. The page
// and the image compiler both read the file by these names, so they live below both.
namespace Par_Gen {

enum Field : int {
    IP1,
    IP2,
    IP3,
    IP4,
    SM1,
    SM2,
    SM3,
    SM4,
    GAT1,
    GAT2,
    GAT3,
    GAT4,
    EN_GAT,
    TimeOut,
    Cyclic,
    DALI_MAP,
    Console_Port,
    Switch_Off,
    DALI_TimeOut,
    Disable_Scan,
    Enable_DALI_2,
    Field_Count
};

inline constexpr const char *Root_Name = "Par_Gen";
// The comment after the root element names the project version, as in every file written.
inline constexpr const char *Version_Comment = "SW_VERSION = " TESSERA_VERSION_TEXT;

inline constexpr const char *Element_Names[Field_Count] = {
    "Modbus_TCP_Master_IP1",
    "Modbus_TCP_Master_IP2",
    "Modbus_TCP_Master_IP3",
    "Modbus_TCP_Master_IP4",
    "Modbus_TCP_Master_SM1",
    "Modbus_TCP_Master_SM2",
    "Modbus_TCP_Master_SM3",
    "Modbus_TCP_Master_SM4",
    "Modbus_TCP_Master_GAT1",
    "Modbus_TCP_Master_GAT2",
    "Modbus_TCP_Master_GAT3",
    "Modbus_TCP_Master_GAT4",
    "Modbus_TCP_Master_EN_GAT",
    "Modbus_TCP_Master_TimeOut",
    "Modbus_TCP_Master_Cyclic",
    "Modbus_TCP_Master_DALI_MAP",
    "DALI_CONSOLE_PORT",
    "DALI_SWITCH_OFF",
    "DALI_TIMEOUT",
    "DALI_DISABLE_SCAN",
    "DALI_ENABLE_DALI_2",
};

} // namespace Par_Gen
