/*
 * Checks that the text and JSON dumps of an image hide nothing, and that reading an image file
 * accepts only a proper one. The dump tests start from a default image, overwrite chosen bytes by
 * absolute offset in a copy, and look at what both dumps show. Offsets are written out as section
 * start plus record times record size plus byte, so a change of layout must be followed here by
 * hand.
 */
#include "image/Image_Dump.h"
#include "image/Image_Layout.h"

#include "Temp_Folder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <bit>

namespace {

// The checksum is stored after Reset and before assembly, because it is summed from the parameter
// block and assembly copies that block as it stands.
QByteArray Default_Image()
{
    Image::Image_Tables tables;
    tables.Reset();
    tables.Par.Store_Checksum();
    return Image::Assemble_Image(tables);
}

QString Text_Of(const QByteArray &image)
{
    QString error;
    const QString text = Dump_Image_Text(image, error);
    EXPECT_EQ(error, QString());
    return text;
}

// Returns serialized bytes, so that two dumps are compared by what is written out and not by JSON
// value equality.
QByteArray Json_Of(const QByteArray &image)
{
    QString error;
    const QJsonObject json = Dump_Image_Json(image, error);
    EXPECT_EQ(error, QString());
    return QJsonDocument(json).toJson();
}

// Bytes no field holds, one in each kind of gap, and the dumps that show them.
TEST(Image_Dump, Lists_Every_Reserved_Byte_That_Is_Not_Zero)
{
    const QByteArray plain = Default_Image();
    QString error;
    EXPECT_TRUE(Dump_Image_Json(plain, error)[QStringLiteral("reserved_bytes")].toArray().isEmpty());
    EXPECT_TRUE(Text_Of(plain).contains(QStringLiteral("Reserved bytes not zero: 0\n")));

    // Record and Byte follow from the offset. For 32803, subtracting 0x8000 leaves 35, which in
    // 20-byte records is record 1, byte 15. The parameter block and the device flags count as a
    // single record 0, so there Byte is the distance from the section start.
    struct Case
    {
        std::size_t Offset;
        const char *Line;
    } const cases[] = {
        {20, "[20] Section=modbus_rules Record=0 Byte=20 Value=0x5A"},
        {32 * 7 + 29, "[253] Section=modbus_rules Record=7 Byte=29 Value=0x5A"},
        {0x8000 + 20 + 15, "[32803] Section=setaccess_rules Record=1 Byte=15 Value=0x5A"},
        {0x9400 + 12 * 2 + 3, "[37915] Section=functions Record=2 Byte=3 Value=0x5A"},
        {0x9400 + 11, "[37899] Section=functions Record=0 Byte=11 Value=0x5A"},
        {0xA000 + 8, "[40968] Section=par_block Record=0 Byte=8 Value=0x5A"},
        {0xA800 + 2, "[43010] Section=device_flags Record=0 Byte=2 Value=0x5A"},
        {0xA800 + 200, "[43208] Section=device_flags Record=0 Byte=200 Value=0x5A"},
    };
    for (const Case &c : cases) {
        QByteArray image = plain;
        image[qsizetype(c.Offset)] = 0x5A;
        const QString text = Text_Of(image);
        // The count and the entry are matched as one string, so the altered byte must be the first
        // one listed.
        EXPECT_TRUE(text.contains(QStringLiteral("Reserved bytes not zero: 1\n  ") + QString::fromLatin1(c.Line)))
            << c.Offset << "\n"
            << text.toStdString();
        const QJsonArray reserved = Dump_Image_Json(image, error)[QStringLiteral("reserved_bytes")].toArray();
        ASSERT_EQ(reserved.size(), 1) << c.Offset;
        EXPECT_EQ(reserved[0][QStringLiteral("offset")].toInt(), int(c.Offset));
        EXPECT_EQ(reserved[0][QStringLiteral("Value")].toString(), QStringLiteral("0x5A"));
    }
    // A byte of a field is no reserved byte: 19 is the last of the address, 20 the first gap.
    QByteArray field = plain;
    field[19] = 1;
    EXPECT_TRUE(Text_Of(field).contains(QStringLiteral("Reserved bytes not zero: 0\n")));
}

// Values that compare equal, or print alike, still dump apart.
TEST(Image_Dump, Images_That_Differ_In_Any_Byte_Dump_Apart)
{
    const QByteArray plain = Default_Image();
    // Writes the value lowest byte first into a fresh copy of the default image, so the cases do
    // not build on each other.
    const auto with_u32 = [&](std::size_t at, std::uint32_t value) {
        QByteArray image = plain;
        for (int i = 0; i < 4; ++i)
            image[qsizetype(at) + i] = char(value >> (8 * i));
        return image;
    };
    // Record 1 of the 12-byte function records, with its float at byte 4.
    const std::size_t value_of_function_1 = 0x9400 + 12 + 4;
    // Negative zero equals zero as a float but has the top bit set. The two NaNs differ only in
    // their lowest payload bit. In the text pair the character sits at byte 1 or byte 2, behind
    // one or two zero bytes, so a dump that stopped at the first zero would show both as empty.
    const std::pair<QByteArray, QByteArray> pairs[] = {
        {plain, with_u32(value_of_function_1, std::bit_cast<std::uint32_t>(-0.0f))},
        {with_u32(value_of_function_1, 0x7FC00000), with_u32(value_of_function_1, 0x7FC00001)}, // two NaNs
        {with_u32(0xA000 + 1644, 0x00003100), with_u32(0xA000 + 1644, 0x00310000)},             // "\0" "1" / "\0\0" "1"
    };
    for (const auto &[a, b] : pairs) {
        EXPECT_NE(Text_Of(a), Text_Of(b));
        EXPECT_NE(Json_Of(a), Json_Of(b));
    }
}

TEST(Image_Dump, Reads_Only_A_Regular_File_Of_The_Image_Size)
{
    Temp_Folder folder;
    QByteArray image;
    EXPECT_EQ(Read_Image_File(folder.Write(QStringLiteral("bank.bin"), Default_Image()), image), QString());
    EXPECT_EQ(image, Default_Image());
    EXPECT_EQ(Read_Image_File(folder.Write(QStringLiteral("short.bin"), "abc"), image),
              QStringLiteral("the image has 3 bytes, not 43264"));
    // The buffer still held the full image from the successful read above, so this shows that a
    // refused file clears it.
    EXPECT_TRUE(image.isEmpty());
    EXPECT_EQ(Read_Image_File(folder.Path(), image), QStringLiteral("it is not a regular file"));
    EXPECT_EQ(Read_Image_File(folder.File(QStringLiteral("none.bin")), image),
              QStringLiteral("the file does not exist"));
}

} // namespace
