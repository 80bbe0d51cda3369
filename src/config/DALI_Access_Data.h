#pragma once

#include "config/Text_Cell.h"

// DALI_Access.xml as data: for each short address 0..63 the texts of its four elements
// DALI_ID_DEVICE_<n>, DALI_ID_DEVICE_<n>_DIMMING_MODE, DALI_ID_DEVICE_<n>_MIN_MAN_VALUE and
// DALI_ID_DEVICE_<n>_RECALL_LEVEL.
namespace Config {

constexpr std::size_t DALI_Devices = 64;

namespace Device_Value {
enum : std::size_t { Enable, Dimming_Mode, Min_Man_Value, Recall_Level, Count };
} // namespace Device_Value

using Device_Row = Table_Row<Device_Value::Count>;

struct DALI_Access_Data
{
    std::array<Device_Row, DALI_Devices> Device;

    bool operator==(const DALI_Access_Data &) const = default;
};

} // namespace Config
