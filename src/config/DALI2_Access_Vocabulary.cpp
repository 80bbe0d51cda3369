#include "config/DALI2_Access_Vocabulary.h"

#include "common/Integer_Text.h"
#include "platform/Text_Trim.h"

#include <string>

namespace Config::DALI2 {

namespace {

std::int64_t Integer_Or(std::string_view text, std::int64_t fallback)
{
    qint64 value;
    return Read_Integer_Text(text, value) ? value : fallback;
}

} // namespace

int Required_Condition_Code(Event_Group group)
{
    switch (group) {
    case Event_Group::Button:
        return Condition_Equal;
    case Event_Group::NAND:
        return Condition_NAND;
    case Event_Group::AND:
        return Condition_AND;
    case Event_Group::Value:
        break;
    }
    return -1;
}

std::string_view Required_Condition(Event_Group group)
{
    const int code = Required_Condition_Code(group);
    return code < 0 ? std::string_view() : Condition_Text(unsigned(code));
}

std::string_view Type_Text(bool sensor, unsigned code)
{
    if (sensor)
        return code < std::size(Sensor_Types) ? Sensor_Types[code] : std::string_view();
    return code < std::size(Device_Types) ? Device_Types[code] : std::string_view();
}

std::string_view Function_Text(unsigned code)
{
    for (const Coded_Text &entry : Functions)
        if (unsigned(entry.Code) == code)
            return entry.Text;
    return {};
}

std::string_view Condition_Text(unsigned code)
{
    for (const Coded_Text &entry : Conditions)
        if (unsigned(entry.Code) == code)
            return entry.Text;
    return {};
}

const Event_Entry *Event_Under(unsigned condition_code, float value)
{
    for (const Event_Entry &entry : Events)
        if (Required_Condition_Code(entry.Group) == int(condition_code) && float(entry.Value) == value)
            return &entry;
    return nullptr;
}

std::string Target_Text(int code)
{
    if (code < Channel_Count)
        return "DALI Channel " + std::to_string(code);
    // Groups are shown from 1 but coded from 64: code 64 gives "DALI Group 1", code 79 "DALI Group
    // 16", and 80 falls through to broadcast.
    if (code < Channel_Count + Group_Count)
        return "DALI Group " + std::to_string(code - Channel_Count + 1);
    return "DALI Broadcast";
}

int Index_In(const std::string_view *list, std::size_t count, std::string_view text)
{
    for (std::size_t i = 0; i < count; ++i)
        if (list[i] == text)
            return int(i);
    return -1;
}

const Event_Entry *Event_Of(std::string_view text)
{
    for (const Event_Entry &entry : Events)
        if (entry.Text == text)
            return &entry;
    return nullptr;
}

bool Is_Sensor(std::string_view device_sensor)
{
    return device_sensor == Sensor_Text;
}

int Type_Code(bool sensor, std::string_view type)
{
    const int index = sensor ? Index_In(Sensor_Types, type) : Index_In(Device_Types, type);
    return index < 0 ? 0 : index;
}

std::int64_t Event_Code(std::string_view event)
{
    if (event.empty())
        return 0;
    // Searches only the front of Events, so the button events must stay first there; "Movement" is
    // not matched and ends as 0.
    for (std::size_t i = 0; i < Button_Event_Count; ++i)
        if (Events[i].Text == event)
            return Events[i].Value;
    return Integer_Or(event, 0);
}

std::int64_t Function_Number(std::string_view function)
{
    // "3 - Ramp" gives 3, while a bare "3" has no blank and gives 0.
    const std::size_t blank = function.find(' ');
    if (blank == std::string_view::npos)
        return 0;
    return Integer_Or(Trimmed_View(function.substr(0, blank)), 0);
}

std::uint64_t Target_Code(std::string_view channel)
{
    constexpr std::string_view Dali = "DALI ";
    std::size_t group = std::string_view::npos;
    bool broadcast = false;
    // A channel returns at once and so wins over a group found earlier: "DALI Group 2 DALI Channel
    // 5" gives 5. Group and broadcast are only remembered until the scan ends.
    for (std::size_t at = channel.find(Dali); at != std::string_view::npos; at = channel.find(Dali, at + 1)) {
        const std::string_view rest = channel.substr(at + Dali.size());
        if (rest.starts_with("Channel "))
            return std::uint64_t(Integer_Or(rest.substr(8), 0));
        if (group == std::string_view::npos && rest.starts_with("Group "))
            group = at + Dali.size() + 6;
        if (rest.starts_with("Broadcast"))
            broadcast = true;
    }
    // The inverse of Target_Text: "DALI Group 1" gives 64.
    if (group != std::string_view::npos)
        return 63 + std::uint64_t(Integer_Or(channel.substr(group), 1));
    return broadcast ? 80 : 0;
}

} // namespace Config::DALI2
