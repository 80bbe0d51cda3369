#pragma once

#include "config/DALI2_Access_Data.h"

#include <cstdint>
#include <string_view>

// The words of DALI2_Access.xml: its element and attribute names, every list a page offers with
// the code the gateway's image gives each entry, and the texts of a new row. The DALI page builds
// its lists from here and the image compiler finds its codes here, so the two cannot drift apart.
namespace Config::DALI2 {

inline constexpr const char *Root_Name = "DALI2_Access";
inline constexpr const char *Functions_Name = "DALI2_Functions_Rules";
inline constexpr const char *Rules_Name = "DALI2_SetAccess_Rules";
inline constexpr const char *Row_Name = "row";
inline constexpr std::string_view File_Name = "DALI2_Access.xml";
// The records the image holds: enabled set access rules, and functions with the empty record 0.
inline constexpr std::size_t SetAccess_Image_Records = 256;
inline constexpr std::size_t Function_Image_Records = 256;

// Attribute names by SetAccess_Attribute and Function_Attribute, in the order the file writes them.
inline constexpr const char *Rule_Attribute_Names[SetAccess_Attribute::Count] = {
    "Enable",   "DeviceSensor", "Type",     "ChannelNumber", "Instance", "Event",   "Command",
    "TimeSend", "TimeOut",      "Function", "Position",      "NumBytes", "Mnemonic"};
inline constexpr const char *Function_Attribute_Names[Function_Attribute::Count] = {
    "Function", "Condition", "Value", "Channel", "Val", "Next_Function", "Mnemonic"};

struct Coded_Text
{
    std::string_view Text;
    int Code;
};

// Dev/Sen: only "Sensor" makes a sensor rule; every other text is a device.
inline constexpr std::string_view Device_Text = "Device";
inline constexpr std::string_view Sensor_Text = "Sensor";
inline constexpr std::string_view Enabled_Text = "Y";
inline constexpr std::string_view Disabled_Text = "N";

// The type lists: a type's code is its place in its list.
inline constexpr std::string_view Device_Types[] = {
    "Fluorescent Lamp", "Emergency Lamp", "High Voltage Discharge", "Alogen Lamp",   "Dimmer",
    "Converter",        "Led Lamp",       "Actuator On Off",        "Color Control", "Sequencer"};
inline constexpr std::string_view Sensor_Types[] = {"Generic Input",    "Push Button",  "Absolute Input",
                                                    "Occupancy Sensor", "Light Sensor", "Color Sensor",
                                                    "Relative Input"};
inline constexpr std::string_view Num_Bytes[] = {"1", "2"};
inline constexpr std::string_view No_Function_Text = "0 - None";

// The functions' operations and conditions.
inline constexpr Coded_Text Functions[] = {{"Function Null", 0}, {"Multiplication", 1}, {"Division", 2},
                                           {"Addition", 3},      {"Subtraction", 4},    {"Set Out", 17},
                                           {"Dim Up", 18},       {"Dim Down", 19},      {"Toggle", 20},
                                           {"Ramp Start", 21},   {"Ramp Stop", 22}};
inline constexpr Coded_Text Conditions[] = {
    {"No Condition", 0},          {"When Equal to Value", 1},   {"When Lower to Value", 2},
    {"When Greater to Value", 3}, {"AND Logic with Value", 4},  {"OR Logic with Value", 5},
    {"XOR Logic with Value", 6},  {"NAND Logic with Value", 7}, {"NOR Logic with Value", 8}};

// The events of a function's Event / Value, with the value the image stores and the condition
// the event requires. The nine button events are also the events of a set access rule.
enum class Event_Group { Value, Button, NAND, AND };
struct Event_Entry
{
    std::string_view Text;
    int Value;
    Event_Group Group;
};
inline constexpr Event_Entry Events[] = {{"Button Released", 0, Event_Group::Button},
                                         {"Button Pressed", 1, Event_Group::Button},
                                         {"Short Press", 2, Event_Group::Button},
                                         {"Double Press", 5, Event_Group::Button},
                                         {"Long Press Start", 9, Event_Group::Button},
                                         {"Long Press Repeat", 11, Event_Group::Button},
                                         {"Long Press Stop", 12, Event_Group::Button},
                                         {"Button Free", 14, Event_Group::Button},
                                         {"Button Stuck", 15, Event_Group::Button},
                                         {"No Movement", 1, Event_Group::NAND},
                                         {"Movement", 1, Event_Group::AND},
                                         {"Vacant", 2, Event_Group::NAND},
                                         {"Still Vacant", 4, Event_Group::AND},
                                         {"Occupied", 2, Event_Group::AND},
                                         {"Still Occupied", 6, Event_Group::AND},
                                         {"Presence Sensor", 8, Event_Group::NAND},
                                         {"Movement Sensor", 8, Event_Group::AND}};
inline constexpr std::size_t Button_Event_Count = 9;

// The condition codes the event groups require.
inline constexpr int Condition_Equal = 1;
inline constexpr int Condition_AND = 4;
inline constexpr int Condition_NAND = 7;
// The condition code an event group requires; -1 for a value, which requires none.
int Required_Condition_Code(Event_Group group);
// The condition an event group requires; empty for a value.
std::string_view Required_Condition(Event_Group group);

// The targets of a function: 64 channels, 16 groups, broadcast; a target's code is its place.
inline constexpr int Channel_Count = 64;
inline constexpr int Group_Count = 16;
inline constexpr int Target_Count = Channel_Count + Group_Count + 1;
// The list text of target code 0..80.
std::string Target_Text(int code);

// ---- the image's reading of the texts ----

// Index of an exact text in a list, or -1.
int Index_In(const std::string_view *list, std::size_t count, std::string_view text);
template <std::size_t N>
int Index_In(const std::string_view (&list)[N], std::string_view text)
{
    return Index_In(list, N, text);
}
// The code of an exact text, or -1.
template <std::size_t N>
int Code_Of(const Coded_Text (&list)[N], std::string_view text)
{
    for (const Coded_Text &entry : list)
        if (entry.Text == text)
            return entry.Code;
    return -1;
}
// The event of an exact text, or null.
const Event_Entry *Event_Of(std::string_view text);

bool Is_Sensor(std::string_view device_sensor);
// Type code: the place in the sensor or device list, 0 for a text in neither.
int Type_Code(bool sensor, std::string_view type);
// Event code of a set access rule: a button event's value, else the integer value, else 0.
std::int64_t Event_Code(std::string_view event);
// The function a set access rule starts: the text before its first blank, trimmed, as an integer;
// 0 for a text without a blank or one that is not a number.
std::int64_t Function_Number(std::string_view function);
// ---- the texts of the image's codes ----

// The list text of a type code, a function code or a condition code; empty for a code of none.
std::string_view Type_Text(bool sensor, unsigned code);
std::string_view Function_Text(unsigned code);
std::string_view Condition_Text(unsigned code);
inline std::string_view Device_Sensor_Text(bool sensor)
{
    return sensor ? Sensor_Text : Device_Text;
}
// The event the page shows for a function's value under its condition code, or null.
const Event_Entry *Event_Under(unsigned condition_code, float value);

// The packed identity of a set access rule in its 32-bit word. Parts are added, so one out of
// range carries over into the next, as the gateway's own packing does.
struct Rule_Word_Parts
{
    unsigned Instance;    // bits 0-7
    unsigned Channel;     // bits 8-13
    unsigned Type_Code;   // bits 14-17
    bool Sensor;          // bit 18
    unsigned Event_Code;  // bits 19-28
    bool Two_Bytes;       // bit 29
    std::uint32_t Unused; // bits 30-31, as the word holds them
};
inline constexpr int Rule_Word_Channel_Shift = 8;
inline constexpr int Rule_Word_Type_Shift = 14;
inline constexpr int Rule_Word_Sensor_Shift = 18;
inline constexpr int Rule_Word_Event_Shift = 19;
inline constexpr int Rule_Word_Two_Bytes_Shift = 29;
inline constexpr std::uint32_t Rule_Word_Unused_Bits = 0xC0000000u;

inline std::uint32_t Pack_Rule_Word(std::int64_t instance, std::int64_t channel, std::int64_t type_code,
                                    std::int64_t device_sensor, std::int64_t event_code, bool two_bytes)
{
    // Unsigned arithmetic wraps, which is the modulo 2^32 the format asks for.
    const std::uint64_t sum = std::uint64_t(instance) + (std::uint64_t(channel) << Rule_Word_Channel_Shift) +
                              (std::uint64_t(type_code) << Rule_Word_Type_Shift) +
                              (std::uint64_t(device_sensor) << Rule_Word_Sensor_Shift) +
                              (std::uint64_t(event_code) << Rule_Word_Event_Shift) +
                              (two_bytes ? std::uint64_t(1) << Rule_Word_Two_Bytes_Shift : 0);
    return std::uint32_t(sum);
}

inline constexpr Rule_Word_Parts Unpack_Rule_Word(std::uint32_t word)
{
    return {word & 0xFFu,
            (word >> Rule_Word_Channel_Shift) & 0x3Fu,
            (word >> Rule_Word_Type_Shift) & 0xFu,
            ((word >> Rule_Word_Sensor_Shift) & 1u) != 0,
            (word >> Rule_Word_Event_Shift) & 0x3FFu,
            ((word >> Rule_Word_Two_Bytes_Shift) & 1u) != 0,
            word & Rule_Word_Unused_Bits};
}

// Target code: the first "DALI Channel " anywhere gives the number after it, else the first
// "DALI Group " gives 63 + the number after it (64 when none), else "DALI Broadcast" anywhere 80,
// else 0.
std::uint64_t Target_Code(std::string_view channel);

} // namespace Config::DALI2
