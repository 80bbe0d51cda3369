#pragma once

#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// The configuration image the gateway reads: five sections at fixed offsets, 43264 bytes,
// little-endian. The tables below hold decoded fields; Assemble_Image writes them field by field,
// so the byte layout never depends on how the compiler lays out a struct.
namespace Image {

constexpr std::size_t Modbus_Rule_Records = 1024;
constexpr std::size_t Modbus_Rule_Size = 32;
constexpr std::size_t SetAccess_Rule_Records = 256;
constexpr std::size_t SetAccess_Rule_Size = 20;
constexpr std::size_t Function_Rule_Records = 256;
constexpr std::size_t Function_Rule_Size = 12;
constexpr std::size_t Par_Block_Size = 2048;
constexpr std::size_t Device_Flags_Size = 256;
constexpr std::size_t Device_Flag_Words = 81;
constexpr std::size_t Device_Count = 64;

constexpr std::size_t Modbus_Offset = 0x0000;
constexpr std::size_t SetAccess_Offset = 0x8000;
constexpr std::size_t Function_Offset = 0x9400;
constexpr std::size_t Par_Block_Offset = 0xA000;
constexpr std::size_t Device_Flags_Offset = 0xA800;
constexpr std::size_t Image_Size = 0xA900;

// Where the gateway keeps the image in its memory.
constexpr std::uint32_t Load_Address = 0x5E000;

static_assert(Modbus_Offset + Modbus_Rule_Records * Modbus_Rule_Size == SetAccess_Offset);
static_assert(SetAccess_Offset + SetAccess_Rule_Records * SetAccess_Rule_Size == Function_Offset);
static_assert(Function_Offset + Function_Rule_Records * Function_Rule_Size == Par_Block_Offset);
static_assert(Par_Block_Offset + Par_Block_Size == Device_Flags_Offset);
static_assert(Device_Flags_Offset + Device_Flags_Size == Image_Size);

// Parameter block offsets.
namespace Par {
constexpr std::size_t Modbus_TCP_Master_TimeOut = 32;
constexpr std::size_t Modbus_TCP_Master_Cyclic = 36;
constexpr std::size_t Gateway_IP_Address = 40;
constexpr std::size_t Subnet_Mask = 44;
constexpr std::size_t Default_Gateway = 48;
constexpr std::size_t DALI_CONSOLE_PORT = 56;
constexpr std::size_t Modbus_Rule_Count = 72;
constexpr std::size_t Modbus_Flags = 98;
constexpr std::size_t SetAccess_Position_End = 120;
constexpr std::size_t Modbus_Table_Address = 196;
constexpr std::size_t Device_Flags_Address = 1532;
constexpr std::size_t SetAccess_Rule_Count = 1576;
constexpr std::size_t SetAccess_Table_Address = 1580;
constexpr std::size_t Function_Table_Address = 1600;
constexpr std::size_t Version_Text = 1644;
constexpr std::size_t DALI_Switch_Off_Time = 1888;
constexpr std::size_t DALI_Flags = 1892;
constexpr std::size_t Checksum = 2044;
} // namespace Par

// How the dump shows a parameter block field.
enum class Field_Kind { U8, U16, U32, Hex32, Address4, Text8, Bytes8 };

struct Par_Field
{
    const char *Name;
    std::size_t Offset;
    Field_Kind Kind;
};

// Every field of the parameter block, in offset order; fields whose value never changes are named
// Fixed_<offset>.
extern const std::array<Par_Field, 34> Par_Fields;

struct Modbus_Rule
{
    std::uint16_t Position = 0;
    std::uint16_t Bit = 0;
    std::uint32_t PollTime = 0;
    std::uint8_t Slave_ID = 0;
    std::uint8_t Function_Code = 0;
    std::uint16_t Address = 0;
    std::uint16_t NPoint = 0;
    std::uint16_t Port = 0;
    std::uint32_t IP_Address = 0; // a.b.c.d as a*2^24 + b*2^16 + c*2^8 + d
    std::uint32_t MaxError = 0;
    std::uint8_t Byte_Count = 0;
    std::uint8_t Flags = 0;

    bool operator==(const Modbus_Rule &) const = default;
};

struct SetAccess_Rule
{
    std::uint32_t Rule_Word = 0;
    std::uint32_t TimeSend = 0;
    std::uint32_t TimeOut = 0;
    std::uint16_t Position = 0;
    std::uint8_t Command = 0;
    std::uint32_t Function = 0;

    bool operator==(const SetAccess_Rule &) const = default;
};

struct Function_Rule
{
    std::uint8_t Next_Function = 0;
    std::uint8_t Function_Code = 0;
    std::uint8_t Condition_Code = 0;
    float Value = 0.0f;
    std::uint8_t Target_Code = 0;
    std::uint8_t Val = 0;

    bool operator==(const Function_Rule &) const = default;
};

// The parameter block is kept as bytes: most of it is zero and its checksum runs over the bytes.
struct Par_Block
{
    std::array<std::uint8_t, Par_Block_Size> Bytes{};

    void Put_U8(std::size_t offset, std::uint64_t value) { Bytes[offset] = std::uint8_t(value); }
    void Put_U16(std::size_t offset, std::uint64_t value);
    void Put_U32(std::size_t offset, std::uint64_t value);
    std::uint32_t U32(std::size_t offset) const;
    std::uint16_t U16(std::size_t offset) const;

    // Sum of bytes 0..2043 as unsigned values.
    std::uint32_t Compute_Checksum() const;
    void Store_Checksum() { Put_U32(Par::Checksum, Compute_Checksum()); }
};

struct Device_Flags
{
    std::uint32_t Reserved = 0;
    std::array<std::uint16_t, Device_Flag_Words> Words{};
};

struct Image_Tables
{
    std::array<Modbus_Rule, Modbus_Rule_Records> Modbus{};
    std::array<SetAccess_Rule, SetAccess_Rule_Records> SetAccess{};
    std::array<Function_Rule, Function_Rule_Records> Functions{};
    Par_Block Par{};
    Device_Flags Flags{};

    // Everything zero, then the fixed values and starting values of a project without files.
    void Reset();
};

// The 43264 bytes of the tables. The parameter block is written as it stands (store the checksum
// first).
QByteArray Assemble_Image(const Image_Tables &tables);

// The same bytes written over the Image_Size bytes at bytes, every one of them.
void Assemble_Image_Into(const Image_Tables &tables, char *bytes);

// The tables read back from an image; nothing when the size is not 43264.
std::optional<Image_Tables> Decode_Image(const QByteArray &image);

} // namespace Image
