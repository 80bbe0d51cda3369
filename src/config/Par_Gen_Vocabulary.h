#pragma once

#include "common/Par_Gen_Names.h"

#include <cstdint>
#include <string_view>

// The words of ParGen.xml: the element names (Par_Gen_Names.h), the defaults the page shows and
// the image takes for a missing element, and the text of a checked box.
namespace Config::Par_Gen_Words {

inline constexpr std::string_view File_Name = "ParGen.xml";
inline constexpr std::string_view On_Text = "1";
inline constexpr std::string_view Off_Text = "0";

// The default text of each value, by Par_Gen::Field.
inline constexpr std::string_view Defaults[Par_Gen::Field_Count] = {
    "192",   "168", "0",   "5", // IP address
    "255",   "255", "255", "0", // subnet mask
    "192",   "168", "0",   "1", // default gateway
    "0",                        // EN_GAT
    "1000",                     // TimeOut
    "100",                      // Cyclic
    "0",                        // DALI_MAP
    "10001",                    // DALI_CONSOLE_PORT
    "0",                        // DALI_SWITCH_OFF
    "0",                        // DALI_TIMEOUT
    "0",                        // DALI_DISABLE_SCAN
    "0",                        // DALI_ENABLE_DALI_2
};

// The five check boxes; the other sixteen are numbers.
constexpr bool Is_Check_Box(Par_Gen::Field field)
{
    return field == Par_Gen::EN_GAT || field == Par_Gen::DALI_MAP || field == Par_Gen::Switch_Off ||
           field == Par_Gen::Disable_Scan || field == Par_Gen::Enable_DALI_2;
}

// The image's flag bits of the check boxes: the Modbus flag byte's bit 0 maps the DALI devices
// in a register; the DALI flag word carries the scan and DALI-2 boxes.
inline constexpr std::uint8_t Modbus_Flag_DALI_Map = 0x01;
inline constexpr std::uint32_t DALI_Flag_Disable_Scan = 0x10000;
inline constexpr std::uint32_t DALI_Flag_Enable_DALI_2 = 0x20000;

// The default as a number, for the image.
std::int64_t Default_Number(Par_Gen::Field field);

} // namespace Config::Par_Gen_Words
