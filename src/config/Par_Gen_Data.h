#pragma once

#include "common/Par_Gen_Names.h"
#include "config/Text_Cell.h"

// ParGen.xml as data: the 21 values by Par_Gen::Field, each the element's text.
namespace Config {

struct Par_Gen_Data
{
    std::array<Text_Cell, Par_Gen::Field_Count> Value;

    Text_Cell &operator[](Par_Gen::Field field) { return Value[field]; }
    const Text_Cell &operator[](Par_Gen::Field field) const { return Value[field]; }

    bool operator==(const Par_Gen_Data &) const = default;
};

} // namespace Config
