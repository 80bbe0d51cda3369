#pragma once

#include "config/Config_Version.h"
#include "config/Modbus_Rules_Data.h"

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// The words of ModbusTCPM_SetAccess.xml, written once: the page builds its tables from them, the
// reader and the writer name elements and attributes with them, and the image finds its codes in
// them.
namespace Config::Modbus_Vocabulary {

inline constexpr const char *File_Name = "ModbusTCPM_SetAccess.xml";
inline constexpr const char *Root = "PROFINET_Master_to_Modbus_TCP_Master";
inline constexpr const char *Row = "row";
inline constexpr const char *Read_Section = "Modbus_Read";
inline constexpr const char *Write_Section = "Modbus_Write";
// The comment after the root: the version of the program that wrote the file.
inline constexpr const char *Version_Comment = Config::Version_Comment;
inline constexpr std::string_view Version_Comment_Start = "SW_VERSION = ";

inline const char *Section_Name(Modbus_Table table)
{
    return table == Modbus_Table::Read ? Read_Section : Write_Section;
}

// Attribute names by Modbus_Attribute.
inline constexpr std::array<const char *, Modbus_Attribute::Count> Attribute_Name = {
    "Enable",   "IP_Address", "Port",     "Slave_ID", "Type", "Address", "NPoint",  "PollTime",
    "OnChange", "OnCMD",      "MaxError", "Position", "Bit",  "Swap",    "Mnemonic"};

// The attributes of a row of each section, in the order the file writes them.
inline constexpr std::size_t Read_Order[] = {
    Modbus_Attribute::Enable,   Modbus_Attribute::IP_Address, Modbus_Attribute::Port,   Modbus_Attribute::Slave_ID,
    Modbus_Attribute::Type,     Modbus_Attribute::Address,    Modbus_Attribute::NPoint, Modbus_Attribute::PollTime,
    Modbus_Attribute::MaxError, Modbus_Attribute::Position,   Modbus_Attribute::Bit,    Modbus_Attribute::Swap,
    Modbus_Attribute::Mnemonic};
inline constexpr std::size_t Write_Order[] = {
    Modbus_Attribute::Enable,   Modbus_Attribute::IP_Address, Modbus_Attribute::Port,     Modbus_Attribute::Slave_ID,
    Modbus_Attribute::Type,     Modbus_Attribute::Address,    Modbus_Attribute::NPoint,   Modbus_Attribute::PollTime,
    Modbus_Attribute::OnChange, Modbus_Attribute::OnCMD,      Modbus_Attribute::MaxError, Modbus_Attribute::Position,
    Modbus_Attribute::Bit,      Modbus_Attribute::Swap,       Modbus_Attribute::Mnemonic};

inline std::span<const std::size_t> Attribute_Order(Modbus_Table table)
{
    if (table == Modbus_Table::Read)
        return Read_Order;
    return Write_Order;
}

// The attributes a rule the gateway takes must have: without one the compilation stops.
inline constexpr bool Required(std::size_t attribute)
{
    switch (attribute) {
    case Modbus_Attribute::IP_Address:
    case Modbus_Attribute::Slave_ID:
    case Modbus_Attribute::Type:
    case Modbus_Attribute::Address:
    case Modbus_Attribute::NPoint:
    case Modbus_Attribute::PollTime:
    case Modbus_Attribute::MaxError:
    case Modbus_Attribute::Position:
    case Modbus_Attribute::Bit:
        return true;
    default:
        return false;
    }
}

// Check-box texts.
inline constexpr const char *Yes = "Y";
inline constexpr const char *No = "N";
// What a missing Enable and Swap mean; OnChange and OnCMD, which the gateway no longer reads, are
// always written "N".
inline constexpr const char *Enable_Default = Yes;
inline constexpr const char *Swap_Default = No;
inline constexpr const char *Unused_Flag = No;
// The port of a rule whose Port is missing or not a number.
inline constexpr int Port_Default = 502;

// One entry of a Type list: the text the page offers and the Modbus function codes the image gives
// it, for one point and for more. Bits: coils and inputs, counted in bits, not registers.
// Register_Digit: the first digit of the type's register numbers in device datasheets.
struct Type_Entry
{
    const char *Text;
    std::uint8_t Single_Code;
    std::uint8_t Multiple_Code;
    bool Bits;
    int Register_Digit;
    std::size_t Size = std::char_traits<char>::length(Text);
};

inline constexpr Type_Entry Read_Types[] = {
    {"Coil Status", 1, 1, true, 0},
    {"Input Status", 2, 2, true, 1},
    {"Holding Register", 3, 3, false, 4},
    {"Input Register", 4, 4, false, 3},
};
inline constexpr Type_Entry Write_Types[] = {
    {"Coil Status", 5, 15, true, 0},
    {"Holding Register", 6, 16, false, 4},
};

inline std::span<const Type_Entry> Types(Modbus_Table table)
{
    if (table == Modbus_Table::Read)
        return Read_Types;
    return Write_Types;
}

// The texts in ASCII upper case are equal: the image compares a Type so, without trimming.
inline bool Equal_Ignoring_Case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    if (a == b)
        return true; // the usual case, at the cost of one comparison of the bytes
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = char(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// The list entry a Type text means to the gateway, or null (function code 0).
inline const Type_Entry *Find_Type(Modbus_Table table, std::string_view text)
{
    for (const Type_Entry &entry : Types(table))
        if (text.size() == entry.Size && Equal_Ignoring_Case(text, std::string_view(entry.Text, entry.Size)))
            return &entry;
    return nullptr;
}

// The function code of a rule: 0 when its Type is none of its table's list.
inline std::uint8_t Function_Code(Modbus_Table table, std::string_view type, qint64 npoint)
{
    const Type_Entry *entry = Find_Type(table, type);
    if (entry == nullptr)
        return 0;
    return npoint == 1 ? entry->Single_Code : entry->Multiple_Code;
}

// The list entry of a function code in either table, with the table; null for a code of none.
struct Coded_Type
{
    const Type_Entry *Entry;
    Modbus_Table Table;
};
inline Coded_Type Type_Of_Code(std::uint8_t code)
{
    for (const Modbus_Table table : {Modbus_Table::Read, Modbus_Table::Write})
        for (const Type_Entry &entry : Types(table))
            if (entry.Single_Code == code || entry.Multiple_Code == code)
                return {&entry, table};
    return {nullptr, Modbus_Table::Read};
}

// Coils and inputs address bits; every other function code, 0 included, counts registers.
constexpr bool Bit_Function(std::uint8_t code)
{
    for (const Type_Entry &entry : Read_Types)
        if (entry.Bits && (entry.Single_Code == code || entry.Multiple_Code == code))
            return true;
    for (const Type_Entry &entry : Write_Types)
        if (entry.Bits && (entry.Single_Code == code || entry.Multiple_Code == code))
            return true;
    return false;
}

// The function codes of the write table.
constexpr bool Write_Function(std::uint8_t code)
{
    for (const Type_Entry &entry : Write_Types)
        if (entry.Single_Code == code || entry.Multiple_Code == code)
            return true;
    return false;
}

// The bytes a rule fills in its data area: a bit for each point of coils and inputs, rounded up
// to whole bytes, else two bytes a register; the image holds the count in one byte.
constexpr std::uint8_t Byte_Count(std::uint8_t code, std::uint16_t npoint)
{
    if (Bit_Function(code))
        return std::uint8_t((unsigned(npoint) + 7) / 8);
    return std::uint8_t(2 * (npoint % 256));
}

// The rule's flag byte in the image: bit 2 is Swap.
inline constexpr std::uint8_t Swap_Flag = 0x04;

} // namespace Config::Modbus_Vocabulary

static_assert(Config::Modbus_Vocabulary::Bit_Function(1) && Config::Modbus_Vocabulary::Bit_Function(15) &&
              !Config::Modbus_Vocabulary::Bit_Function(3) && !Config::Modbus_Vocabulary::Bit_Function(0));
