/*
 * Checks that comparing two images reports the differences between them in readable lines, in
 * JSON, or as an error. Fixture tests go through Diff_Paths, which loads two sides from paths,
 * while the others hand raw image bytes to Compare_Images. The field tests fill tables with
 * Field_Base, apply one or two changes, turn the result into bytes with Field_Image and look for
 * the expected line in the text from Lines. Changes have to be made before Field_Image runs,
 * because it stores the checksum over the finished tables. Tests share helpers and constants but
 * no mutable state.
 */
#include "image/Image_Diff.h"

#include "image/Diff_Sources.h"
#include "language/UI_Texts.h"

#include "Diff_Fixtures.h"
#include "Image_Test_Support.h"

#include <QJsonArray>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace Image_Diff;

// Loads a first and b only if a loaded, so error keeps the message of the first side that failed.
// A failed load returns an empty list, just as two equal sides do; only error tells the two apart.
Differences Diff_Paths(const QString &a, const QString &b, QString &error)
{
    Side sa;
    Side sb;
    error = Load_Diff_Side(a, sa);
    if (error.isEmpty())
        error = Load_Diff_Side(b, sb);
    if (!error.isEmpty())
        return {};
    return Compare(sa, sb, UI_Texts(), error);
}

TEST(Image_Diff, Every_Fixture_Pair_Gives_Exactly_Its_Lines_And_Each_Side_Matches_Itself)
{
    const QStringList names = Diff_Case_Names();
    // Without this check an empty list of names would skip the loop and let the test pass with
    // nothing compared.
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        // Adds the fixture's name to any failure below, since the same assertions run for all the
        // pairs.
        SCOPED_TRACE(name.toStdString());
        Temp_Folder work;
        const Diff_Case c = Make_Diff_Case(work, name);
        ASSERT_EQ(c.Error, QString());
        QString error;
        const Differences found = Diff_Paths(c.A, c.B, error);
        ASSERT_EQ(error, QString());
        // The whole text is compared as UTF-8 bytes, so a missing, extra or reordered line fails
        // as well as a wrong one.
        EXPECT_EQ(Lines(found).toUtf8(), c.Expected);
        EXPECT_TRUE(Diff_Paths(c.A, c.A, error).isEmpty());
        EXPECT_TRUE(Diff_Paths(c.B, c.B, error).isEmpty());
    }
}

TEST(Image_Diff, No_Byte_Of_An_Image_Changes_Unseen)
{
    Temp_Folder work;
    const QString folder = Make_Diff_Folder(work, QStringLiteral("none"), QStringLiteral("a"));
    Image_Compiler compiler;
    ASSERT_EQ(compiler.Compile_Image(Image_Sources::In_Folder(folder)), QString());
    const QByteArray image = compiler.Image();
    const UI_Texts texts;
    // Every record and block, reserved bytes, fixed fields and unused records included.
    for (qsizetype at = 0; at < image.size(); at += 29) {
        // A fresh copy for each offset, so exactly one byte differs from the original. The offsets
        // run 0, 29, 58 and so on; as 29 is prime, they fall at shifting positions inside records
        // of any size that is not a multiple of 29.
        QByteArray changed = image;
        // XOR with a nonzero mask changes the byte whatever it held: 0x00 becomes 0x41 and 0x41
        // becomes 0x00. Writing a fixed value could match the old one and leave nothing to find.
        changed[at] = char(changed[at] ^ 0x41);
        QString error;
        const Differences found = Compare_Images(image, changed, texts, error);
        // Stops at the first unseen change and prints its offset, rather than repeating the
        // failure for the rest of the image.
        ASSERT_FALSE(found.isEmpty()) << "offset " << at;
    }
}

TEST(Image_Diff, Reserved_Bytes_And_A_Broken_Checksum_Are_Named)
{
    Temp_Folder work;
    Image_Compiler compiler;
    ASSERT_EQ(compiler.Compile_Image(
                  Image_Sources::In_Folder(Make_Diff_Folder(work, QStringLiteral("none"), QStringLiteral("a")))),
              QString());
    const QByteArray image = compiler.Image();
    QByteArray changed = image;
    // Offset 21 is the 0x0015 of the expected line. The checksum is deliberately not stored again
    // after this edit.
    changed[qsizetype(Modbus_At(0) + 21)] = 1;                // reserved in a Modbus record
    // Flips one bit in the first byte of the stored checksum. That byte is the lowest of the
    // value, so 0x24 becomes 0x34 and the whole reads 0x00001634 instead of 0x00001624. The
    // expected text puts this line ahead of the reserved byte, although it is edited second.
    changed[qsizetype(Par_At(Image::Par::Checksum))] ^= 0x10; // the checksum no longer holds
    QString error;
    EXPECT_EQ(Lines(Compare_Images(image, changed, UI_Texts(), error)).toStdString(),
              "Image: Checksum 0x00001624 \u2192 0x00001634 (does not hold)\n"
              "Image: Reserved byte 0x0015 0x00 \u2192 0x01\n");
    // An image cut to 100 bytes has to give an error and no differences, not a list of everything
    // past the cut.
    EXPECT_EQ(Compare_Images(image, image.left(100), UI_Texts(), error).size(), 0);
    EXPECT_FALSE(error.isEmpty());
}

TEST(Image_Diff, Json_Carries_Rows_Fields_And_Moves)
{
    Temp_Folder work;
    const Diff_Case c = Make_Diff_Case(work, QStringLiteral("setaccess_inserted_and_changed"));
    QString error;
    // A failed load would reach To_Json as an empty list; the checks for "same" being false and
    // for three entries catch that too.
    const QJsonObject json = To_Json(Diff_Paths(c.A, c.B, error));
    EXPECT_FALSE(json[QStringLiteral("same")].toBool());
    const QJsonArray list = json[QStringLiteral("differences")].toArray();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0][QStringLiteral("change")].toString(), QStringLiteral("added"));
    // One entry can cover a run of rows: this one starts at row 2 of the first side and spans 2
    // rows, so it is not split into an entry per row.
    EXPECT_EQ(list[1][QStringLiteral("row_before")].toInt(), 2);
    EXPECT_EQ(list[1][QStringLiteral("rows")].toInt(), 2);
    EXPECT_EQ(list[2][QStringLiteral("field")].toString(), QStringLiteral("Command"));
    // Field values travel as strings even when they are numbers, while row numbers are JSON
    // integers.
    EXPECT_EQ(list[2][QStringLiteral("before")].toString(), QStringLiteral("160"));
    EXPECT_EQ(list[2][QStringLiteral("row")].toInt(), 4);
    EXPECT_TRUE(To_Json({})[QStringLiteral("same")].toBool());
}

// ---- every field of the image, one at a time and in pairs ----

// The bits of the format: a Modbus record's Swap flag, a device's flag word, the parts of a set
// access rule's word.
namespace Bits {
constexpr std::uint8_t Swap = 0x04;
constexpr std::uint16_t Device_Enabled = 0x8000;
constexpr std::uint16_t Start_Break = 0x0001;
constexpr std::uint16_t Min_Max = 0x0004;
constexpr std::uint16_t Recall_Min_Max = 0x0008;
constexpr std::uint16_t Recall_Old_Value = 0x0010;

// Packs the parts from the lowest bit up: instance from bit 0, channel from 8, type from 14,
// sensor at 18, event from 19. Nothing is masked, so a part too large for its space spills into
// the next one; a channel of 64 would read as type 1. For (1, 2, 4, 0, 9) the sum is 0x1 + 0x200 +
// 0x10000 + 0x480000 = 0x490201.
constexpr std::uint32_t Rule_Word(std::uint32_t instance, std::uint32_t channel, std::uint32_t type,
                                  std::uint32_t sensor, std::uint32_t event)
{
    return instance + (channel << 8) + (type << 14) + (sensor << 18) + (event << 19);
}
} // namespace Bits

// One rule of each table, devices and communication values other than zero, so that a change
// of any field can be seen on its own.
Image::Image_Tables Field_Base()
{
    using namespace Image;
    Image_Tables t;
    // Gives the fields not set below a known start, so two calls produce equal tables.
    t.Reset();
    Modbus_Rule &read = t.Modbus[0];
    // The values fit together as Modbus defines them: function code 3 reads 2 registers, which
    // makes 4 bytes. The write rule below uses code 15 for 3 coils, which fit in 1 byte.
    read = {10, 0, 1000, 1, 3, 100, 2, 502, 0x7F000001, 3, 4, 0};
    Modbus_Rule &write = t.Modbus[1];
    write = {20, 1, 500, 2, 15, 200, 3, 503, 0x7F000002, 5, 1, 0};
    // Has to match the number of Modbus entries filled above. The read and the write rule share
    // one table, yet the report numbers them separately, so index 1 is "write rule 1".
    t.Par.Put_U32(Par::Modbus_Rule_Count, 2);
    t.SetAccess[0] = {Bits::Rule_Word(1, 2, 4, 0, 9), 1000, 5000, 7, 160, 1};
    t.Par.Put_U32(Par::SetAccess_Rule_Count, 1);
    // One more than the rule's Position of 7.
    t.Par.Put_U32(Par::SetAccess_Position_End, 8);
    // Functions are reported by their index, unlike the rules: Functions[2] is "function 2",
    // whereas SetAccess[0] is "rule 1". The rule above points to function 1, and function 2 has
    // function 1 as its next, so both links start out nonzero.
    t.Functions[1] = {0, 20, 0, 1.0f, 5, 254};
    t.Functions[2] = {1, 17, 1, 2.0f, 64, 100};
    t.Flags.Words[0] = Bits::Device_Enabled;
    // Starts with one optional bit set and the others clear, so the changes can test clearing a
    // flag as well as setting one.
    t.Flags.Words[63] = Bits::Device_Enabled | Bits::Min_Max;
    t.Par.Put_U32(Par::Modbus_TCP_Master_TimeOut, 1000);
    t.Par.Put_U32(Par::Modbus_TCP_Master_Cyclic, 100);
    t.Par.Put_U32(Par::DALI_Switch_Off_Time, 60);
    return t;
}

// Takes the tables by value, so storing the checksum leaves the caller's copy alone. It must be
// stored before the bytes are assembled; otherwise a changed field would also bring a line about a
// checksum that does not hold.
QByteArray Field_Image(Image::Image_Tables t)
{
    t.Par.Store_Checksum();
    return Image::Assemble_Image(t);
}

struct Field_Change
{
    const char *line; // the start of the line that names the field
    // Has to leave the other fields of its row intact, because changes are also applied in pairs.
    // Where fields share a word, a change therefore sets, clears or adds its own bits instead of
    // assigning the whole word.
    std::function<void(Image::Image_Tables &)> change;
};

// Each inner list is one row of the image, and pairs are formed only within it. Two entries may
// name the same line, as the two recall bits do with "Recall Level"; together they need only one
// such line.
std::vector<std::vector<Field_Change>> Fields_By_Row()
{
    using namespace Image;
    // Adding works because the base values leave room in each part: channel 2 becomes 3, event 9
    // becomes 10, and no carry reaches a neighbour. The inner lambda holds add by value, as it is
    // called long after this one has returned.
    const auto word = [](std::uint32_t add) { return [add](Image_Tables &t) { t.SetAccess[0].Rule_Word += add; }; };
    // New values keep a row what it is. The read rule goes from code 3 to 4, both Modbus reads,
    // and the write rule from 15 to 5, both writes, so the line still starts with the same rule
    // name.
    return {
        // Section 1: a read and a write rule, every field of the record.
        {
            {"Modbus read rule 1: Position ", [](Image_Tables &t) { t.Modbus[0].Position = 11; }},
            {"Modbus read rule 1: Start Bit ", [](Image_Tables &t) { t.Modbus[0].Bit = 3; }},
            {"Modbus read rule 1: Poll Time ", [](Image_Tables &t) { t.Modbus[0].PollTime = 2000; }},
            {"Modbus read rule 1: Slave ID ", [](Image_Tables &t) { t.Modbus[0].Slave_ID = 9; }},
            {"Modbus read rule 1: Type ", [](Image_Tables &t) { t.Modbus[0].Function_Code = 4; }},
            {"Modbus read rule 1: Address ", [](Image_Tables &t) { t.Modbus[0].Address = 101; }},
            {"Modbus read rule 1: NPoint ", [](Image_Tables &t) { t.Modbus[0].NPoint = 120; }},
            {"Modbus read rule 1: Port ", [](Image_Tables &t) { t.Modbus[0].Port = 1502; }},
            {"Modbus read rule 1: Slave IP Address ", [](Image_Tables &t) { t.Modbus[0].IP_Address = 0x7F000009; }},
            {"Modbus read rule 1: Max Error ", [](Image_Tables &t) { t.Modbus[0].MaxError = 4; }},
            {"Modbus read rule 1: Byte_Count ", [](Image_Tables &t) { t.Modbus[0].Byte_Count = 9; }},
            {"Modbus read rule 1: Swap ", [](Image_Tables &t) { t.Modbus[0].Flags |= Bits::Swap; }},
            {"Modbus read rule 1: Flags ", [](Image_Tables &t) { t.Modbus[0].Flags |= 0x01; }},
        },
        {
            {"Modbus write rule 1: Position ", [](Image_Tables &t) { t.Modbus[1].Position = 21; }},
            {"Modbus write rule 1: Start Bit ", [](Image_Tables &t) { t.Modbus[1].Bit = 2; }},
            {"Modbus write rule 1: Poll Time ", [](Image_Tables &t) { t.Modbus[1].PollTime = 0; }},
            {"Modbus write rule 1: Slave ID ", [](Image_Tables &t) { t.Modbus[1].Slave_ID = 247; }},
            {"Modbus write rule 1: Type ", [](Image_Tables &t) { t.Modbus[1].Function_Code = 5; }},
            {"Modbus write rule 1: Address ", [](Image_Tables &t) { t.Modbus[1].Address = 65535; }},
            {"Modbus write rule 1: NPoint ", [](Image_Tables &t) { t.Modbus[1].NPoint = 1968; }},
            {"Modbus write rule 1: Port ", [](Image_Tables &t) { t.Modbus[1].Port = 0; }},
            {"Modbus write rule 1: Slave IP Address ", [](Image_Tables &t) { t.Modbus[1].IP_Address = 0x0A000001; }},
            {"Modbus write rule 1: Max Error ", [](Image_Tables &t) { t.Modbus[1].MaxError = 0; }},
            {"Modbus write rule 1: Byte_Count ", [](Image_Tables &t) { t.Modbus[1].Byte_Count = 0; }},
            {"Modbus write rule 1: Swap ", [](Image_Tables &t) { t.Modbus[1].Flags |= Bits::Swap; }},
            {"Modbus write rule 1: Flags ", [](Image_Tables &t) { t.Modbus[1].Flags |= 0x80; }},
        },
        // Section 2: every part of the rule word, then the other fields.
        {
            {"DALI-2 set access rule 1: Instance ", word(1)},
            {"DALI-2 set access rule 1: Ch. Number ", word(1u << 8)},
            {"DALI-2 set access rule 1: Type ", word(4u << 14)}, // type 4 becomes 8
            {"DALI-2 set access rule 1: Dev/Sen ", word(1u << 18)},
            {"DALI-2 set access rule 1: Event ", word(1u << 19)},
            {"DALI-2 set access rule 1: Num Bytes ", word(1u << 29)},
            {"DALI-2 set access rule 1: Rule_Word ", word(1u << 30)},
            {"DALI-2 set access rule 1: Time Send ", [](Image_Tables &t) { t.SetAccess[0].TimeSend = 1001; }},
            {"DALI-2 set access rule 1: TimeOut ", [](Image_Tables &t) { t.SetAccess[0].TimeOut = 0; }},
            {"DALI-2 set access rule 1: Position ", [](Image_Tables &t) { t.SetAccess[0].Position = 1440; }},
            {"DALI-2 set access rule 1: Command ", [](Image_Tables &t) { t.SetAccess[0].Command = 255; }},
            {"DALI-2 set access rule 1: Function ", [](Image_Tables &t) { t.SetAccess[0].Function = 2; }},
        },
        // Section 3.
        {
            {"DALI-2 function 2: Next Function ", [](Image_Tables &t) { t.Functions[2].Next_Function = 0; }},
            {"DALI-2 function 2: Function ", [](Image_Tables &t) { t.Functions[2].Function_Code = 18; }},
            {"DALI-2 function 2: Condition ", [](Image_Tables &t) { t.Functions[2].Condition_Code = 8; }},
            {"DALI-2 function 2: Event / Value ", [](Image_Tables &t) { t.Functions[2].Value = 2.5f; }},
            {"DALI-2 function 2: Channel ", [](Image_Tables &t) { t.Functions[2].Target_Code = 80; }},
            {"DALI-2 function 2: Brightness ", [](Image_Tables &t) { t.Functions[2].Val = 255; }},
        },
        // Section 5: a device's flag word, bit by bit.
        {
            {"DALI ID Device 63: Enable ", [](Image_Tables &t) { t.Flags.Words[63] &= ~Bits::Device_Enabled; }},
            {"DALI ID Device 63: Start Break ", [](Image_Tables &t) { t.Flags.Words[63] |= Bits::Start_Break; }},
            {"DALI ID Device 63: Min-Max Value ", [](Image_Tables &t) { t.Flags.Words[63] &= ~Bits::Min_Max; }},
            {"DALI ID Device 63: Recall Level ", [](Image_Tables &t) { t.Flags.Words[63] |= Bits::Recall_Min_Max; }},
            {"DALI ID Device 63: Recall Level ", [](Image_Tables &t) { t.Flags.Words[63] |= Bits::Recall_Old_Value; }},
            {"DALI ID Device 63: Flags ", [](Image_Tables &t) { t.Flags.Words[63] |= 0x0100; }},
        },
        // Section 4: the communication values, one row.
        {
            {"Set Communication: IP ADDRESS ", [](Image_Tables &t) { t.Par.Put_U8(Par::Gateway_IP_Address + 3, 6); }},
            {"Set Communication: SUBNET Mask ", [](Image_Tables &t) { t.Par.Put_U8(Par::Subnet_Mask + 3, 128); }},
            {"Set Communication: GATEWAY ", [](Image_Tables &t) { t.Par.Put_U8(Par::Default_Gateway, 10); }},
            {"Set Communication: Modbus TCP Master TimeOut (ms) ",
             [](Image_Tables &t) { t.Par.Put_U32(Par::Modbus_TCP_Master_TimeOut, 100000); }},
            {"Set Communication: Cyclic Delay (ms) ",
             [](Image_Tables &t) { t.Par.Put_U32(Par::Modbus_TCP_Master_Cyclic, 10000); }},
            {"Set Communication: Map each DALI Device in a Register ",
             [](Image_Tables &t) { t.Par.Put_U8(Par::Modbus_Flags, 1); }},
            {"Set Communication: DALI Console Port ",
             [](Image_Tables &t) { t.Par.Put_U16(Par::DALI_CONSOLE_PORT, 65535); }},
            {"Set Communication: DALI TimeOut (ms) ",
             [](Image_Tables &t) { t.Par.Put_U32(Par::DALI_Switch_Off_Time, 3600000); }},
            {"Set Communication: Disable DALI Scan ",
             [](Image_Tables &t) { t.Par.Put_U32(Par::DALI_Flags, t.Par.U32(Par::DALI_Flags) | 0x10000u); }},
            {"Set Communication: Enable DALI 2 ",
             [](Image_Tables &t) { t.Par.Put_U32(Par::DALI_Flags, t.Par.U32(Par::DALI_Flags) | 0x20000u); }},
        },
    };
}

// Changed alone, and together with each other field of its row, every field gives its own line:
// the last field of a row, and one whose change another hides, are not left to the line of
// bytes that no field holds.
TEST(Image_Diff, Every_Field_Of_The_Image_Is_Named_Alone_And_Beside_Another_Of_Its_Row)
{
    const QByteArray base = Field_Image(Field_Base());
    const UI_Texts texts;
    const auto lines = [&](const std::vector<const Field_Change *> &changes) {
        // Starts from new base tables on every call, so changes from an earlier combination never
        // pile up.
        Image::Image_Tables changed = Field_Base();
        for (const Field_Change *c : changes)
            c->change(changed);
        QString error;
        const QString out = Lines(Compare_Images(base, Field_Image(changed), texts, error));
        EXPECT_EQ(error, QString());
        return out.toStdString();
    };
    // Accepts the text only at the start of the output or right after a line break, so a match in
    // the middle of another line does not count.
    const auto names = [](const std::string &out, const char *line) {
        return out.starts_with(line) || out.find(std::string("\n") + line) != std::string::npos;
    };
    for (const std::vector<Field_Change> &row : Fields_By_Row()) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            const std::string alone = lines({&row[i]});
            EXPECT_TRUE(names(alone, row[i].line)) << row[i].line << "\n" << alone;
            // A line starting with "Image: " would mean that the change was also reported as raw
            // bytes or as a value outside the pages.
            EXPECT_EQ(alone.find("Image: "), std::string::npos) << alone;
            // Runs through both orders of a pair, so a row of 13 fields gives 13 * 12 = 156
            // comparisons.
            for (std::size_t j = 0; j < row.size(); ++j) {
                if (j == i)
                    continue;
                const std::string both = lines({&row[i], &row[j]});
                EXPECT_TRUE(names(both, row[i].line) && names(both, row[j].line))
                    << row[i].line << "+ " << row[j].line << "\n"
                    << both;
            }
        }
    }
}

// The fields no page shows are named by the layout's own names.
TEST(Image_Diff, Every_Field_No_Page_Shows_Is_Named_By_Its_Layout_Name)
{
    using namespace Image;
    const QByteArray base = Field_Image(Field_Base());
    std::vector<std::pair<std::string, std::function<void(Image_Tables &)>>> fields;
    // The lambda's reference to f reaches the element of Par_Fields itself, so it can still be
    // called after this loop ends. It flips the lowest bit of the field's first byte, which alters
    // the field whatever it holds.
    for (const Par_Field &f : Par_Fields) {
        const std::string name = f.Name;
        if (name.starts_with("Fixed_") || name.ends_with("Table_Address") || name == "Device_Flags_Address" ||
            name == "Version_Text" || name == "SetAccess_Position_End")
            fields.push_back({"Image: " + name + " ", [&f](Image_Tables &t) { t.Par.Bytes[f.Offset] ^= 0x01; }});
    }
    // Words 0 to 63 belong to devices; from 64 on, a word is reported by its index, even when the
    // bit set is the one that enables a device.
    fields.push_back({"Image: Device flag word 64 ", [](Image_Tables &t) { t.Flags.Words[64] = 0x8000; }});
    fields.push_back({"Image: Device flag word 80 ", [](Image_Tables &t) { t.Flags.Words[80] = 0x0001; }});
    fields.push_back({"Image: Device flags reserved word ", [](Image_Tables &t) { t.Flags.Reserved = 1; }});
    for (const auto &[line, change] : fields) {
        Image_Tables changed = Field_Base();
        change(changed);
        QString error;
        const std::string out = Lines(Compare_Images(base, Field_Image(changed), UI_Texts(), error)).toStdString();
        // Stricter than the test above: the expected line has to come first in the output.
        EXPECT_TRUE(out.starts_with(line)) << line << "\n" << out;
    }
}

// The device types past the first eight keep their names.
TEST(Image_Diff, Device_Types_8_And_9_Are_Shown_By_Their_Names)
{
    Image::Image_Tables a = Field_Base();
    Image::Image_Tables b = Field_Base();
    // Types 0 and 8 differ only in the fourth bit of the type. If just three bits were read, 8
    // would look like 0 and 9 like 1, and neither pair would show a change of type.
    a.SetAccess[0].Rule_Word = Bits::Rule_Word(1, 2, 0, 0, 9);
    b.SetAccess[0].Rule_Word = Bits::Rule_Word(1, 2, 8, 0, 9);
    QString error;
    // Comparing the full text also shows that a checksum which changed but still holds gets no
    // line of its own.
    EXPECT_EQ(Lines(Compare_Images(Field_Image(a), Field_Image(b), UI_Texts(), error)).toStdString(),
              "DALI-2 set access rule 1: Type Fluorescent Lamp \u2192 Color Control\n");
    a.SetAccess[0].Rule_Word = Bits::Rule_Word(1, 2, 1, 0, 9);
    b.SetAccess[0].Rule_Word = Bits::Rule_Word(1, 2, 9, 0, 9);
    EXPECT_EQ(Lines(Compare_Images(Field_Image(a), Field_Image(b), UI_Texts(), error)).toStdString(),
              "DALI-2 set access rule 1: Type Emergency Lamp \u2192 Sequencer\n");
}

} // namespace
