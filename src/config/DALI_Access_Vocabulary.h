#pragma once

#include "config/DALI_Access_Data.h"

#include <cstdint>
#include <string>
#include <string_view>

// The words of DALI_Access.xml: the element names of the 64 devices, the texts each value takes
// and the flag bit the image gives it.
namespace Config::DALI {

inline constexpr const char *Root_Name = "DALI_Access";
inline constexpr std::string_view File_Name = "DALI_Access.xml";
inline constexpr std::string_view Element_Prefix = "DALI_ID_DEVICE_";
// After "DALI_ID_DEVICE_<n>", by Device_Value.
inline constexpr std::string_view Element_Suffix[Device_Value::Count] = {"", "_DIMMING_MODE", "_MIN_MAN_VALUE",
                                                                         "_RECALL_LEVEL"};

inline constexpr std::string_view On_Text = "1";
inline constexpr std::string_view Off_Text = "0";
inline constexpr std::string_view Start_Break_Text = "Start Break";

// Recall levels in the page's order, with the flag bit of each.
struct Recall_Level
{
    std::string_view Text;
    std::uint16_t Flag;
};
inline constexpr Recall_Level Recall_Levels[] = {
    {"None", 0}, {"Recall Min-Max Level for Switch", 0x0008}, {"Recall Old Value Level for Switch", 0x0010}};

inline constexpr std::uint16_t Enabled_Flag = 0x8000;
inline constexpr std::uint16_t Start_Break_Flag = 0x0001;
inline constexpr std::uint16_t Min_Max_Flag = 0x0004;
inline constexpr std::uint16_t Recall_Min_Max_Flag = Recall_Levels[1].Flag;
inline constexpr std::uint16_t Recall_Old_Value_Flag = Recall_Levels[2].Flag;
// Every bit of a device's flag word that means something to the gateway.
inline constexpr std::uint16_t Known_Flags =
    Enabled_Flag | Start_Break_Flag | Min_Max_Flag | Recall_Min_Max_Flag | Recall_Old_Value_Flag;

// The recall level a flag word holds, in the page's words: "None", one level, or, for a word
// holding both bits (which no page writes), both joined by " + ".
std::string Recall_Text(std::uint16_t word);

// The element name of one value of device n.
std::string Element_Name(std::size_t device, std::size_t value);
// The device and value an element name stands for; false for any other name ("DALI_ID_DEVICE_07"
// included: no leading zeros).
bool Parse_Element_Name(std::string_view name, std::size_t &device, std::size_t &value);

// The flag word the image gives one device.
std::uint16_t Flag_Word(const Device_Row &device);

} // namespace Config::DALI
