/*
 * Converts between the decoded tables and the fixed byte layout of a configuration image.
 * Assemble_Image_Into writes each field at its offset and Decode_Image reads it back from the same
 * one, so the two must be changed together. All numbers are stored with the low byte first,
 * whatever the host. The parameter block is kept as raw bytes even in the decoded tables: it is
 * copied whole, and its accessors work on offsets. Reset gives the starting state, to be filled in
 * before assembling.
 */
#include "image/Image_Layout.h"

#include <bit>
#include <cstring>

namespace Image {

// The order here is the order of the dump's text form. The dump also takes any byte of the block
// outside these fields as reserved, so offset and kind must match what is really stored. The array
// size has to follow the number of entries: too many do not compile, too few leave blank ones at
// the end.
const std::array<Par_Field, 34> Par_Fields = {{
    {"Fixed_0", 0, Field_Kind::U32},
    {"Fixed_4", 4, Field_Kind::U32},
    {"Fixed_12", 12, Field_Kind::U32},
    {"Fixed_16", 16, Field_Kind::U16},
    {"Modbus_TCP_Master_TimeOut", Par::Modbus_TCP_Master_TimeOut, Field_Kind::U32},
    {"Modbus_TCP_Master_Cyclic", Par::Modbus_TCP_Master_Cyclic, Field_Kind::U32},
    {"Gateway_IP_Address", Par::Gateway_IP_Address, Field_Kind::Address4},
    {"Subnet_Mask", Par::Subnet_Mask, Field_Kind::Address4},
    {"Default_Gateway", Par::Default_Gateway, Field_Kind::Address4},
    {"Fixed_52", 52, Field_Kind::U16},
    {"Fixed_54", 54, Field_Kind::U16},
    {"DALI_CONSOLE_PORT", Par::DALI_CONSOLE_PORT, Field_Kind::U16},
    {"Modbus_Rule_Count", Par::Modbus_Rule_Count, Field_Kind::U32},
    {"Modbus_Flags", Par::Modbus_Flags, Field_Kind::U8},
    {"SetAccess_Position_End", Par::SetAccess_Position_End, Field_Kind::U32},
    {"Modbus_Table_Address", Par::Modbus_Table_Address, Field_Kind::Hex32},
    {"Fixed_404", 404, Field_Kind::U32},
    {"Fixed_431", 431, Field_Kind::U8},
    {"Fixed_436", 436, Field_Kind::Bytes8},
    {"Fixed_460", 460, Field_Kind::U16},
    {"Fixed_468", 468, Field_Kind::U16},
    {"Fixed_470", 470, Field_Kind::U16},
    {"Fixed_472", 472, Field_Kind::U16},
    {"Fixed_478", 478, Field_Kind::U16},
    {"Device_Flags_Address", Par::Device_Flags_Address, Field_Kind::Hex32},
    {"SetAccess_Rule_Count", Par::SetAccess_Rule_Count, Field_Kind::U32},
    {"SetAccess_Table_Address", Par::SetAccess_Table_Address, Field_Kind::Hex32},
    {"Function_Table_Address", Par::Function_Table_Address, Field_Kind::Hex32},
    {"Version_Text", Par::Version_Text, Field_Kind::Text8},
    {"DALI_Switch_Off_Time", Par::DALI_Switch_Off_Time, Field_Kind::U32},
    {"DALI_Flags", Par::DALI_Flags, Field_Kind::Hex32},
    {"Fixed_1896", 1896, Field_Kind::U32},
    {"Fixed_1900", 1900, Field_Kind::U32},
    {"Checksum", Par::Checksum, Field_Kind::Hex32},
}};

// Keeps the low 16 bits without a range check: 70000 is stored as 4464, bytes 0x70 0x11. Callers
// must check the range first.
void Par_Block::Put_U16(std::size_t offset, std::uint64_t value)
{
    Bytes[offset] = std::uint8_t(value);
    Bytes[offset + 1] = std::uint8_t(value >> 8);
}

// 125000 is 0x1E848 and is stored as 48 E8 01 00. Bits above the 32nd are dropped.
void Par_Block::Put_U32(std::size_t offset, std::uint64_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        Bytes[offset + i] = std::uint8_t(value >> (8 * i));
}

std::uint32_t Par_Block::U32(std::size_t offset) const
{
    // Each byte is widened before the shift; as a plain int, a top byte of 128 or more would be
    // shifted into the sign.
    return std::uint32_t(Bytes[offset]) | std::uint32_t(Bytes[offset + 1]) << 8 |
           std::uint32_t(Bytes[offset + 2]) << 16 | std::uint32_t(Bytes[offset + 3]) << 24;
}

std::uint16_t Par_Block::U16(std::size_t offset) const
{
    return std::uint16_t(Bytes[offset] | Bytes[offset + 1] << 8);
}

// Adds the byte values of the block up to the checksum field, which is not part of its own sum. A
// stored 10000, bytes 0x10 and 0x27, adds 16 + 39 = 55. The rule tables and device flags are not
// included. Nothing here stores the result, so it has to be put in after the last change to the
// block.
std::uint32_t Par_Block::Compute_Checksum() const
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < Par::Checksum; ++i)
        sum += Bytes[i];
    return sum;
}

// Discards whatever the tables held. The checksum is left at 0, not computed for the values set
// here.
void Image_Tables::Reset()
{
    Modbus.fill({});
    SetAccess.fill({});
    Functions.fill({});
    Flags = {};
    // Must come before the values below, which cover only some of the bytes; the others rely on
    // this zero.
    Par.Bytes.fill(0);

    // The width of each call matches the field's kind in Par_Fields. A narrower one would leave
    // the upper bytes zero, a wider one would run into the bytes behind it.
    Par.Put_U32(0, 125000);
    Par.Put_U32(4, 125000);
    Par.Put_U32(12, 9600);
    Par.Put_U16(16, 8);
    Par.Put_U16(52, 10000);
    Par.Put_U16(54, 10001);
    Par.Put_U32(404, 38400);
    Par.Put_U8(431, 1);
    for (std::size_t i = 0; i < 8; ++i)
        Par.Put_U8(436 + i, 8);
    Par.Put_U16(460, 3671);
    Par.Put_U16(468, 50000);
    Par.Put_U16(470, 50001);
    Par.Put_U16(472, 50002);
    Par.Put_U16(478, 512);
    Par.Put_U32(1896, 6000);
    Par.Put_U32(1900, 100);

    // Starting values; a ParGen.xml that exists replaces them with its own defaults.
    const std::uint8_t address[4] = {192, 168, 2, 205};
    const std::uint8_t mask[4] = {255, 255, 255, 0};
    // Stored in reading order, 192 first, unlike the rule addresses, which are 32-bit numbers with
    // the low byte first.
    for (std::size_t i = 0; i < 4; ++i) {
        Par.Put_U8(Par::Gateway_IP_Address + i, address[i]);
        Par.Put_U8(Par::Subnet_Mask + i, mask[i]);
        // Gives 255.255.255.255.
        Par.Put_U8(Par::Default_Gateway + i, 255);
    }
    Par.Put_U16(Par::DALI_CONSOLE_PORT, 10001);
}

namespace {

// Stores numbers at absolute offsets in the image. It does not know the buffer's size, so the
// offsets must be right, and the buffer must outlive it.
class Writer
{
public:
    explicit Writer(char *bytes) : p_(reinterpret_cast<unsigned char *>(bytes)) {}
    void U8(std::uint64_t v, std::size_t at) { p_[at] = static_cast<unsigned char>(v); }
    void U16(std::uint64_t v, std::size_t at) { Put<std::uint16_t>(v, at); }
    void U32(std::uint64_t v, std::size_t at) { Put<std::uint32_t>(v, at); }
    // Bytes no field covers.
    void Zero(std::size_t at, std::size_t count) { std::memset(p_ + at, 0, count); }

private:
    // One store on a little-endian host, byte by byte elsewhere.
    template <typename Word>
    void Put(std::uint64_t v, std::size_t at)
    {
        // Decided at compile time. Both branches give the same bytes; memcpy is used because the
        // offset need not be aligned for the word.
        if constexpr (std::endian::native == std::endian::little) {
            const Word word = static_cast<Word>(v);
            std::memcpy(p_ + at, &word, sizeof word);
        } else {
            for (std::size_t i = 0; i < sizeof(Word); ++i)
                p_[at + i] = static_cast<unsigned char>(v >> (8 * i));
        }
    }

    unsigned char *p_;
};

// The counterpart of Writer, with the same byte order. It puts the value together by shifts, which
// works on any host.
class Reader
{
public:
    explicit Reader(const char *bytes) : p_(reinterpret_cast<const unsigned char *>(bytes)) {}
    std::uint8_t U8(std::size_t at) const { return p_[at]; }
    std::uint16_t U16(std::size_t at) const { return std::uint16_t(p_[at] | p_[at + 1] << 8); }
    // From two halves, the low one first: the bytes CD 02 A8 C0 give 0x02CD and 0xC0A8, together
    // 0xC0A802CD.
    std::uint32_t U32(std::size_t at) const { return std::uint32_t(U16(at)) | std::uint32_t(U16(at + 2)) << 16; }

private:
    const unsigned char *p_;
};

} // namespace

// The buffer must have room for Image_Size bytes. Its old content does not matter, since the gaps
// are zeroed too; equal tables thus give equal images.
void Assemble_Image_Into(const Image_Tables &tables, char *bytes)
{
    Writer w(bytes);
    for (std::size_t i = 0; i < Modbus_Rule_Records; ++i) {
        const Modbus_Rule &r = tables.Modbus[i];
        const std::size_t at = Modbus_Offset + i * Modbus_Rule_Size;
        w.U16(r.Position, at + 0);
        w.U16(r.Bit, at + 2);
        w.U32(r.PollTime, at + 4);
        w.U8(r.Slave_ID, at + 8);
        w.U8(r.Function_Code, at + 9);
        w.U16(r.Address, at + 10);
        w.U16(r.NPoint, at + 12);
        w.U16(r.Port, at + 14);
        w.U32(r.IP_Address, at + 16);
        // Written although no field is here, because Assemble_Image passes memory that was never
        // filled.
        w.Zero(at + 20, 4);
        w.U32(r.MaxError, at + 24);
        w.Zero(at + 28, 2);
        w.U8(r.Byte_Count, at + 30);
        w.U8(r.Flags, at + 31);
    }
    for (std::size_t i = 0; i < SetAccess_Rule_Records; ++i) {
        const SetAccess_Rule &r = tables.SetAccess[i];
        const std::size_t at = SetAccess_Offset + i * SetAccess_Rule_Size;
        w.U32(r.Rule_Word, at + 0);
        w.U32(r.TimeSend, at + 4);
        w.U32(r.TimeOut, at + 8);
        w.U16(r.Position, at + 12);
        w.U8(r.Command, at + 14);
        w.U32(r.Function, at + 16);
        w.Zero(at + 15, 1);
    }
    for (std::size_t i = 0; i < Function_Rule_Records; ++i) {
        const Function_Rule &r = tables.Functions[i];
        const std::size_t at = Function_Offset + i * Function_Rule_Size;
        w.U8(r.Next_Function, at + 0);
        w.U8(r.Function_Code, at + 1);
        w.U8(r.Condition_Code, at + 2);
        // The bits are stored, not a converted number, so -0 and NaN survive the way to the image
        // and back.
        w.U32(std::bit_cast<std::uint32_t>(r.Value), at + 4);
        w.U8(r.Target_Code, at + 8);
        w.U8(r.Val, at + 9);
        w.Zero(at + 3, 1);
        w.Zero(at + 10, 2);
    }
    // Copied as it stands, checksum included: a checksum that is out of date goes into the image
    // unchanged.
    std::memcpy(bytes + Par_Block_Offset, tables.Par.Bytes.data(), Par_Block_Size);
    w.U32(tables.Flags.Reserved, Device_Flags_Offset);
    for (std::size_t i = 0; i < Device_Flag_Words; ++i)
        w.U16(tables.Flags.Words[i], Device_Flags_Offset + 4 + 2 * i);
    constexpr std::size_t flags_end = Device_Flags_Offset + 4 + 2 * Device_Flag_Words;
    // The tail behind the last device word, up to the end of the image.
    w.Zero(flags_end, Image_Size - flags_end);
}

QByteArray Assemble_Image(const Image_Tables &tables)
{
    // Every byte is written, so the array is not filled first.
    QByteArray image(qsizetype(Image_Size), Qt::Uninitialized);
    Assemble_Image_Into(tables, image.data());
    return image;
}

// Only the size is tested, before any byte is read; field values and checksum are taken as found.
// The gaps in the rule records and the tail behind the device words have no place in the tables,
// so decoding and assembling again turns them to zero.
std::optional<Image_Tables> Decode_Image(const QByteArray &image)
{
    if (std::size_t(image.size()) != Image_Size)
        return std::nullopt;
    Image_Tables tables;
    const Reader r(image.constData());
    for (std::size_t i = 0; i < Modbus_Rule_Records; ++i) {
        Modbus_Rule &m = tables.Modbus[i];
        const std::size_t at = Modbus_Offset + i * Modbus_Rule_Size;
        m.Position = r.U16(at + 0);
        m.Bit = r.U16(at + 2);
        m.PollTime = r.U32(at + 4);
        m.Slave_ID = r.U8(at + 8);
        m.Function_Code = r.U8(at + 9);
        m.Address = r.U16(at + 10);
        m.NPoint = r.U16(at + 12);
        m.Port = r.U16(at + 14);
        m.IP_Address = r.U32(at + 16);
        m.MaxError = r.U32(at + 24);
        m.Byte_Count = r.U8(at + 30);
        m.Flags = r.U8(at + 31);
    }
    for (std::size_t i = 0; i < SetAccess_Rule_Records; ++i) {
        SetAccess_Rule &s = tables.SetAccess[i];
        const std::size_t at = SetAccess_Offset + i * SetAccess_Rule_Size;
        s.Rule_Word = r.U32(at + 0);
        s.TimeSend = r.U32(at + 4);
        s.TimeOut = r.U32(at + 8);
        s.Position = r.U16(at + 12);
        s.Command = r.U8(at + 14);
        s.Function = r.U32(at + 16);
    }
    for (std::size_t i = 0; i < Function_Rule_Records; ++i) {
        Function_Rule &f = tables.Functions[i];
        const std::size_t at = Function_Offset + i * Function_Rule_Size;
        f.Next_Function = r.U8(at + 0);
        f.Function_Code = r.U8(at + 1);
        f.Condition_Code = r.U8(at + 2);
        // Takes the bit pattern back as a float, the reverse of the store in Assemble_Image_Into.
        f.Value = std::bit_cast<float>(r.U32(at + 4));
        f.Target_Code = r.U8(at + 8);
        f.Val = r.U8(at + 9);
    }
    std::memcpy(tables.Par.Bytes.data(), image.constData() + Par_Block_Offset, Par_Block_Size);
    // This reserved word is kept, unlike the gaps in the records, and is written back on
    // assembling.
    tables.Flags.Reserved = r.U32(Device_Flags_Offset);
    for (std::size_t i = 0; i < Device_Flag_Words; ++i)
        tables.Flags.Words[i] = r.U16(Device_Flags_Offset + 4 + 2 * i);
    return tables;
}

} // namespace Image
