/*
 * Pins the binary image down to single bytes, so that a change to layout or packing shows up as a
 * wrong offset or value. The tests fill Image_Tables, directly or by compiling an empty project,
 * turn them into bytes with Assemble_Image and read those through offset helpers such as Modbus_At
 * and Par_At. Decode_Image takes the bytes back to tables for comparison. The checksum is a
 * separate step: Store_Checksum has to run after the last change to the parameter block. Two tests
 * call the packing functions directly, without an image.
 */
#include "image/Image_Layout.h"

#include "config/DALI2_Access_Vocabulary.h"
#include "config/Modbus_Rules_Vocabulary.h"

#include "Image_Test_Support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

using namespace Image;

namespace {

TEST(Image_Layout, Project_Without_Files_Gives_The_Default_Image)
{
    Compiled_Project project;
    Compile_Project(project, {});
    ASSERT_TRUE(project.Error.isEmpty()) << project.Error.toStdString();
    const QByteArray &image = project.Image;
    ASSERT_EQ(image.size(), 43264);

    const auto all_zero = [&image](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            if (image[qsizetype(i)] != 0)
                return false;
        return true;
    };
    EXPECT_TRUE(all_zero(0, Par_Block_Offset)) << "sections 1 to 3";
    EXPECT_TRUE(all_zero(Device_Flags_Offset, Image_Size)) << "section 5";

    struct Field
    {
        std::size_t Offset;
        int Width;
        std::uint32_t Value;
    };
    // Offsets count from the start of the parameter block, widths are in bytes. The last entry is
    // the checksum, a plain sum of the bytes before it: 125000 is 0x1E848 and adds 0x48 + 0xE8 +
    // 0x01 = 305.
    const Field fields[] = {
        {0, 4, 125000},    {4, 4, 125000},  {12, 4, 9600},      {16, 2, 8},     {32, 4, 0},         {36, 4, 0},
        {52, 2, 10000},    {54, 2, 10001},  {56, 2, 10001},     {72, 4, 0},     {98, 1, 0},         {120, 4, 0},
        {196, 4, 0x5E000}, {404, 4, 38400}, {431, 1, 1},        {460, 2, 3671}, {468, 2, 50000},    {470, 2, 50001},
        {472, 2, 50002},   {478, 2, 512},   {1532, 4, 0x68800}, {1576, 4, 0},   {1580, 4, 0x66000}, {1600, 4, 0x67400},
        {1644, 4, 0},      {1648, 4, 0},    {1888, 4, 0},       {1892, 4, 0},   {1896, 4, 6000},    {1900, 4, 100},
        {2044, 4, 5278},
    };
    for (const Field &f : fields) {
        const std::uint32_t value = f.Width == 1   ? U8_At(image, Par_At(f.Offset))
                                    : f.Width == 2 ? U16_At(image, Par_At(f.Offset))
                                                   : U32_At(image, Par_At(f.Offset));
        EXPECT_EQ(value, f.Value) << "parameter block offset " << f.Offset;
    }
    EXPECT_EQ(Hex_At(image, Par_At(40), 12), "C0 A8 02 CD FF FF FF 00 FF FF FF FF");
    EXPECT_EQ(Hex_At(image, Par_At(436), 8), "08 08 08 08 08 08 08 08");

    // Nothing else in the block: the fixed fields above account for the whole checksum.
    std::uint32_t sum = 0;
    // Stops at offset 2044, where the four checksum bytes start. Unsigned bytes cannot cancel out,
    // so one unexpected nonzero byte pushes the sum above 5278.
    for (std::size_t i = 0; i < 2044; ++i)
        sum += U8_At(image, Par_At(i));
    EXPECT_EQ(sum, 5278u);
}

TEST(Image_Layout, Records_Are_Written_Field_By_Field)
{
    Image_Tables tables;
    tables.Reset();
    // Values with unequal bytes, such as 0x0102 and 0x0304, reveal a wrong byte order or two
    // exchanged fields.
    tables.Modbus[2] = {0x0102,
                        7,
                        1000,
                        9,
                        3,
                        0x0304,
                        125,
                        502,
                        (192u << 24) | (168u << 16) | (1u << 8) | 10u,
                        3,
                        Config::Modbus_Vocabulary::Byte_Count(3, 125),
                        Config::Modbus_Vocabulary::Swap_Flag};
    tables.SetAccess[1] = {Config::DALI2::Pack_Rule_Word(1, 5, 3, 1, 9, false), 200, 5000, 1440, 160, 4};
    tables.Functions[3] = {2, 17, 1, 8.0f, 79, 254};
    tables.Flags.Words[7] = 0x8010;
    tables.Par.Store_Checksum();
    const QByteArray image = Assemble_Image(tables);
    ASSERT_EQ(image.size(), 43264);

    // Bytes 20 to 23 and 28 to 29 belong to no field. MaxError sits between them at 24; byte count
    // 250 (FA) and the flags end the record at 30 and 31.
    EXPECT_EQ(Hex_At(image, Modbus_At(2), 32), "02 01 07 00 E8 03 00 00 09 03 04 03 7D 00 F6 01 "
                                               "0A 01 A8 C0 00 00 00 00 03 00 00 00 00 00 FA 04");
    // Rule word 5031169 is 0x004CC501 and lands as 01 C5 4C 00. The 00 after the single A0 is the
    // filler at offset 15, ahead of the four-byte Function.
    EXPECT_EQ(Hex_At(image, SetAccess_At(1), 20), "01 C5 4C 00 C8 00 00 00 88 13 00 00 A0 05 A0 00 04 00 00 00");
    // Byte 3 is filler, so the float starts at offset 4: 8.0f is 0x41000000, stored as 00 00 00
    // 41.
    EXPECT_EQ(Hex_At(image, Function_At(3), 12), "02 11 01 00 00 00 00 41 4F FE 00 00");
    EXPECT_EQ(Hex_At(image, Device_Word_At(7), 2), "10 80");

    const std::optional<Image_Tables> back = Decode_Image(image);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Modbus[2], tables.Modbus[2]);
    EXPECT_EQ(back->SetAccess[1], tables.SetAccess[1]);
    EXPECT_EQ(back->Functions[3], tables.Functions[3]);
    EXPECT_EQ(back->Flags.Words[7], 0x8010);
    EXPECT_FALSE(Decode_Image(image.left(43263)));
}

// No byte of the image is left as the memory held it, and the bytes no field covers are zero even
// where the tables' own memory is not. Every field of every record reads back.
TEST(Image_Layout, Every_Byte_Is_Written)
{
    // Every byte of the tables, padding too, 0xA5; then the same with random fields.
    auto tables = std::make_unique<Image_Tables>();
    // As a float this pattern is finite, so the comparison of Functions can hold; a NaN never
    // equals itself.
    std::memset(static_cast<void *>(tables.get()), 0xA5, sizeof(Image_Tables));
    std::mt19937 random(43264);
    const auto next = [&random] { return std::uint32_t(random()); };
    // Round 0 checks the 0xA5 tables and then fills in random fields for round 1 to check, so the
    // fill has to stay at the end of the loop.
    for (int round = 0; round < 2; ++round) {
        const QByteArray image = Assemble_Image(*tables);
        // A byte that Assemble_Image_Into skipped would keep the filler, 0x00 in one pass and 0xFF
        // in the other, and could not match the same image both times.
        for (const char filler : {'\0', '\xFF'}) {
            QByteArray bytes(qsizetype(Image_Size), filler);
            Assemble_Image_Into(*tables, bytes.data());
            EXPECT_EQ(bytes, image) << "over " << int(filler);
        }
        const auto zero = [&image](std::size_t from, std::size_t count) {
            for (std::size_t i = from; i < from + count; ++i)
                if (image[qsizetype(i)] != 0)
                    return false;
            return true;
        };
        for (std::size_t i = 0; i < Modbus_Rule_Records; ++i)
            EXPECT_TRUE(zero(Modbus_At(i) + 20, 4) && zero(Modbus_At(i) + 28, 2)) << "Modbus rule " << i;
        for (std::size_t i = 0; i < SetAccess_Rule_Records; ++i)
            EXPECT_TRUE(zero(SetAccess_At(i) + 15, 1)) << "set access rule " << i;
        for (std::size_t i = 0; i < Function_Rule_Records; ++i)
            EXPECT_TRUE(zero(Function_At(i) + 3, 1) && zero(Function_At(i) + 10, 2)) << "function " << i;
        EXPECT_TRUE(zero(Device_Word_At(Device_Flag_Words), Image_Size - Device_Word_At(Device_Flag_Words)));

        // No Store_Checksum runs in this test, so decoding must not insist on a matching checksum.
        const std::optional<Image_Tables> back = Decode_Image(image);
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->Modbus == tables->Modbus);
        EXPECT_TRUE(back->SetAccess == tables->SetAccess);
        EXPECT_TRUE(back->Functions == tables->Functions);
        EXPECT_TRUE(back->Par.Bytes == tables->Par.Bytes);
        EXPECT_EQ(back->Flags.Reserved, tables->Flags.Reserved);
        EXPECT_TRUE(back->Flags.Words == tables->Flags.Words);

        for (Modbus_Rule &r : tables->Modbus) {
            r.Position = std::uint16_t(next());
            r.Bit = std::uint16_t(next());
            r.PollTime = next();
            r.Slave_ID = std::uint8_t(next());
            r.Function_Code = std::uint8_t(next());
            r.Address = std::uint16_t(next());
            r.NPoint = std::uint16_t(next());
            r.Port = std::uint16_t(next());
            r.IP_Address = next();
            r.MaxError = next();
            r.Byte_Count = std::uint8_t(next());
            r.Flags = std::uint8_t(next());
        }
        for (SetAccess_Rule &r : tables->SetAccess) {
            r.Rule_Word = next();
            r.TimeSend = next();
            r.TimeOut = next();
            r.Position = std::uint16_t(next());
            r.Command = std::uint8_t(next());
            r.Function = next();
        }
        for (Function_Rule &r : tables->Functions) {
            r.Next_Function = std::uint8_t(next());
            r.Function_Code = std::uint8_t(next());
            r.Condition_Code = std::uint8_t(next());
            // Stays below 12500 in steps of 1/8, which a float holds exactly. Raw random bits
            // could form a NaN and fail the comparison after decoding.
            r.Value = float(next() % 100000) / 8.0f;
            r.Target_Code = std::uint8_t(next());
            r.Val = std::uint8_t(next());
        }
        for (std::uint8_t &b : tables->Par.Bytes)
            b = std::uint8_t(next());
        tables->Flags.Reserved = next();
        for (std::uint16_t &word : tables->Flags.Words)
            word = std::uint16_t(next());
    }
}

TEST(Image_Layout, Rule_Word_Adds_Its_Parts)
{
    // The parts start at bits 0, 8, 14, 18 and 19: 1 + (5 << 8) + (3 << 14) + (1 << 18) + (9 <<
    // 19) = 5031169. The flag is bit 29.
    EXPECT_EQ(Config::DALI2::Pack_Rule_Word(1, 5, 3, 1, 9, false), 5031169u);
    EXPECT_EQ(Config::DALI2::Pack_Rule_Word(0, 0, 0, 1, 0, true), (1u << 18) | (1u << 29));
    // A part out of range carries into the next one instead of being masked.
    EXPECT_EQ(Config::DALI2::Pack_Rule_Word(256, 0, 0, 0, 0, false), 1u << 8);
    EXPECT_EQ(Config::DALI2::Pack_Rule_Word(0, 64, 0, 0, 0, false), 1u << 14);
    EXPECT_EQ(Config::DALI2::Pack_Rule_Word(-1, 0, 0, 0, 0, false), 0xFFFFFFFFu);
    // The 1024 moves up to bit 29, so an oversized fifth part gives the same bit as the flag.
    EXPECT_EQ(Config::DALI2::Pack_Rule_Word(0, 0, 0, 0, 1024 + 8, false), (8u << 19) | (1u << 29));
}

TEST(Image_Layout, Byte_Count_Follows_Function_Code_And_NPoint)
{
    struct Case
    {
        std::uint8_t Code;
        std::uint16_t NPoint;
        std::uint8_t Bytes;
    };
    // Codes 1, 2, 5 and 15 count bits, rounded up to bytes: 9 points need 2, 17 need 3. The other
    // codes listed, 0 included, take two bytes a point. Only the low eight bits remain: 200 points
    // give 400 - 256 = 144, and 256 points give 512, which leaves 0.
    const Case cases[] = {{3, 125, 250}, {1, 2000, 250}, {1, 9, 2},      {2, 1, 1},     {5, 1, 1},  {15, 16, 2},
                          {15, 17, 3},   {6, 1, 2},      {16, 123, 246}, {4, 200, 144}, {0, 7, 14}, {3, 256, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(Config::Modbus_Vocabulary::Byte_Count(c.Code, c.NPoint), c.Bytes)
            << "code " << int(c.Code) << " NPoint " << c.NPoint;
}

TEST(Image_Layout, Checksum_Covers_Only_The_Parameter_Block)
{
    Image_Tables tables;
    tables.Reset();
    tables.Par.Store_Checksum();
    const std::uint32_t plain = tables.Par.U32(Par::Checksum);

    // One change in each of the other sections; storing the checksum again must give the same sum.
    tables.Modbus[0].Slave_ID = 5;
    tables.SetAccess[255].Rule_Word = 0xFFFFFFFF;
    tables.Functions[1].Value = 8.0f;
    tables.Flags.Words[63] = 0x8000;
    tables.Par.Store_Checksum();
    EXPECT_EQ(tables.Par.U32(Par::Checksum), plain);

    // Bytes 0..2043 count, the checksum field itself does not.
    tables.Par.Put_U8(2043, 0xFF);
    EXPECT_EQ(tables.Par.Compute_Checksum(), plain + 0xFF);
    tables.Par.Put_U32(Par::Checksum, 0xFFFFFFFF);
    EXPECT_EQ(tables.Par.Compute_Checksum(), plain + 0xFF);
}

} // namespace
