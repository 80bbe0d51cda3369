/*
 * Runs tables of text through the readers for whole numbers, floats and dotted IP addresses, and
 * compares what comes out with the expected value. The larger tables send each row through both
 * the Qt string form and the byte form, so a change to one form that the other lacks shows up
 * here. Refusal looks different per reader: integers and addresses give an empty optional or
 * false, while the float reader returns false and sets the value to 1. Address parts follow the
 * integer rules, prefixes included, so a change there reaches both tables.
 */
#include "common/Decimal_Number.h"
#include "common/IP_Address.h"
#include "common/Integer_Text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace {

struct Integer_Case
{
    // Bytes above 0x7F matter: the row ending in \xC2\xA0 is a no-break space, which must not pass
    // as a blank.
    const char *text; // UTF-8
    std::optional<qint64> value;
};

// Every case through each form of the one reader: characters, a byte view, zero-terminated bytes.
TEST(Integer_Text, Reads_Decimal_And_Hexadecimal_And_Refuses_The_Rest)
{
    // Leading spaces are skipped, but a tab or a trailing space refuses the text. The sign stands
    // before the prefix, so "-$10" is -16 and "0x-1" is refused. Leading zeros do not mean octal:
    // "00012" is 12. Hexadecimal keeps to the signed range instead of wrapping, so sixteen F
    // digits are refused and do not become -1.
    const Integer_Case cases[] = {
        {"0", 0},
        {"255", 255},
        {"  5", 5},
        {"+7", 7},
        {"-1", -1},
        {"00012", 12},
        {"$10", 16},
        {"0x10", 16},
        {"0x1F", 31},
        {"0x1f", 31},
        {"$1f", 31},
        {"-$10", -16},
        {"100000000", 100000000},
        {"9223372036854775807", 9223372036854775807},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"$7FFFFFFFFFFFFFFF", 9223372036854775807},
        {"0X1F", std::nullopt}, // the x of the prefix is lower case
        {"0X1f", std::nullopt},
        {"X1F", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"5 ", std::nullopt},
        {"\t5", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"abc", std::nullopt},
        {"0x", std::nullopt},
        {"$", std::nullopt},
        {"-", std::nullopt},
        {"--5", std::nullopt},
        {"- 5", std::nullopt},
        {"0x-1", std::nullopt},
        {"12a", std::nullopt},
        {"1\xC2\xA0", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"0xFFFFFFFFFFFFFFFF", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Integer_Case &c : cases) {
        EXPECT_EQ(Read_Integer_Text(QString::fromUtf8(c.text)), c.value) << c.text;
        qint64 value = 0;
        EXPECT_EQ(Read_Integer_Text(std::string_view(c.text), value), c.value.has_value()) << c.text;
        if (c.value) {
            EXPECT_EQ(value, *c.value) << c.text;
        }
        // Cleared so that the result of the byte view cannot pass for that of the zero-terminated
        // form.
        value = 0;
        EXPECT_EQ(Read_Integer_Text(c.text, value), c.value.has_value()) << c.text;
        if (c.value) {
            EXPECT_EQ(value, *c.value) << c.text;
        }
    }
    // A view stops at its end, not at a terminating zero.
    qint64 value = 0;
    EXPECT_TRUE(Read_Integer_Text(std::string_view("123", 2), value));
    EXPECT_EQ(value, 12);
    // The second argument is the answer for refused text; readable text ignores it, as the 16
    // below shows.
    EXPECT_EQ(Read_Integer_Text(u"", -1), -1);
    EXPECT_EQ(Read_Integer_Text(u"0x10", -1), 16);
}

TEST(Decimal_Number, Separator_Setting_Falls_Back_To_Comma)
{
    EXPECT_EQ(Decimal_Separator_From_Setting(u"."), u'.');
    EXPECT_EQ(Decimal_Separator_From_Setting(u","), u',');
    EXPECT_EQ(Decimal_Separator_From_Setting(u""), u',');
    EXPECT_EQ(Decimal_Separator_From_Setting(u"'"), u',');
    const QChar system = Get_Decimal_Separator();
    // The answer depends on the machine running the test, so both separators are accepted.
    EXPECT_TRUE(system == u'.' || system == u',');
}

TEST(Decimal_Number, Either_Separator_Reads_With_The_System_One)
{
    struct Case
    {
        const char *text;
        char separator;
        bool ok;
        // Compared exactly, also after a refusal, where it is 1. The limit is half a step above
        // FLT_MAX, about 3.40282357e38: 3.40282356e38 lies below and rounds down to FLT_MAX,
        // 3.4028236e38 lies above and is refused.
        float value;
    } const cases[] = {
        {"1.5", ',', true, 1.5f},
        {"1,5", ',', true, 1.5f},
        {"1.5", '.', true, 1.5f},
        {"1,5", '.', true, 1.5f},
        {"12.5", '.', true, 12.5f},
        {" 2 ", '.', true, 2.0f},
        {"-3", ',', true, -3.0f},
        {"8", '.', true, 8.0f},
        {"1e3", '.', true, 1000.0f},
        {"abc", ',', false, 1.0f},
        {"", '.', false, 1.0f},
        {"1.2.3", '.', false, 1.0f},
        {"1,5.2", ',', false, 1.0f},
        {".", '.', false, 1.0f},
        {"1e", '.', false, 1.0f},
        {"1e99", '.', false, 1.0f},
        // Rounded once to single precision: up to the largest value, and no further.
        {"3.4028235e38", '.', true, FLT_MAX},
        {"3.40282356e38", ',', true, FLT_MAX},
        {"-3,4028235e38", '.', true, -FLT_MAX},
        {"3.4028236e38", '.', false, 1.0f},
        {"-3.5e38", '.', false, 1.0f},
        {"1e-50", '.', true, 0.0f}, // too small is zero
    };
    for (const Case &c : cases) {
        // Starts at 0, so a 1 found after a refusal was written by the reader.
        float value = 0.0f;
        EXPECT_EQ(Str_To_Float_Sep(QString::fromUtf8(c.text), QChar(char16_t(c.separator)), value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        value = 0.0f;
        EXPECT_EQ(Str_To_Float_Sep(std::string_view(c.text), c.separator, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

// The address as the pages check it and the compiler reads it, through both forms of the reader.
TEST(IP_Address, Four_Integer_Parts_From_0_To_255)
{
    struct Case
    {
        const char *text;
        std::optional<IP_Parts> parts;
    };
    // Blanks around a part are dropped on both sides, although the integer reader refuses trailing
    // ones. "010" is decimal 10, and "0x0A" and "$FF" give 10 and 255.
    const Case cases[] = {
        {"192.168.2.205", IP_Parts{192, 168, 2, 205}},
        {" 10 . 0 . 010 . 7 ", IP_Parts{10, 0, 10, 7}},
        {"0x0A.$FF.0.1", IP_Parts{10, 255, 0, 1}},
        {"0.0.0.0", IP_Parts{0, 0, 0, 0}},
        {"255.255.255.255", IP_Parts{255, 255, 255, 255}},
        {"192.168.1.300", std::nullopt},
        {"192.168.1.256", std::nullopt},
        {"256.1.1.1", std::nullopt},
        {"-1.0.0.0", std::nullopt},
        {"192.168.1", std::nullopt},
        {"192.168.1.1.1", std::nullopt}, // the fourth part is 1.1
        {"1..2.3", std::nullopt},
        {"a.b.c.d", std::nullopt},
        {"1.2.3.0X1F", std::nullopt},
        {"1.2.3.4 x", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Read_IP_Address(QString::fromUtf8(c.text)), c.parts) << c.text;
        EXPECT_EQ(Read_IP_Address(std::string_view(c.text)), c.parts) << c.text;
    }
}

// The byte reader takes the usual form by a shorter way: on texts near that form, of every length
// around it, it must read as the reader of characters does.
TEST(IP_Address, Bytes_Read_As_Characters_Near_The_Usual_Form)
{
    using namespace std::string_view_literals;
    // The order counts: the first ten pieces are plain digits, some out of range, and the random
    // loop draws its numbers from just those. The dot stands twice to be drawn more often. The sv
    // suffix keeps "\0" as a piece of one byte, where a plain literal would end up empty.
    const std::string_view pieces[] = {"0"sv,   "1"sv,   "9"sv,    "25"sv, "99"sv, "255"sv, "256"sv,
                                       "300"sv, "010"sv, "1000"sv, "."sv,  "."sv,  " "sv,   ""sv,
                                       "\0"sv,  "x"sv,   "+"sv,    "-"sv,  "$F"sv, "0x1"sv};
    const auto expect_same = [](std::string_view text) {
        // The size is passed along so that zero bytes inside the text reach the character reader
        // too.
        const QString characters = QString::fromUtf8(text.data(), qsizetype(text.size()));
        EXPECT_EQ(Read_IP_Address(text), Read_IP_Address(QStringView(characters)))
            << "[" << text << "] of " << text.size() << " bytes";
    };
    // Fixed texts at the edges: 7 and 15 bytes are the shortest and longest plain forms, followed
    // by zero bytes, missing or extra dots, and a digit too many.
    for (const std::string_view text :
         {"1.1.1.1"sv, "255.255.255.255"sv, "1.1.1.1\0"sv, "1.1.1.1\0x"sv, "1.1.1.\0"sv, "\0.1.1.1"sv, "1.1\0.1.1"sv,
          "1.1.1.1."sv, ".1.1.1"sv, "1.1.1"sv, "1.1..1"sv, "255.255.255.2555"sv, "2555.255.255.255"sv,
          "123.123.123.1234"sv, "001.002.003.004"sv, "1.2.3.4 "sv, " 1.2.3.4"sv})
        expect_same(text);
    // The fixed seed gives the same texts in every run, so a failure can be repeated.
    std::mt19937 random(1024);
    for (int round = 0; round < 20000; ++round) {
        // Mostly four numbers between dots, sometimes with a piece of any other kind in a place.
        std::string text;
        for (int part = 0; part < 4; ++part) {
            text += pieces[random() % 10];
            // About one number in eight gets a second piece: "25" and "5" join to a valid 255, "1"
            // and "." leave an empty part.
            if (random() % 8 == 0)
                text += pieces[random() % std::size(pieces)];
            if (part < 3)
                text += '.';
        }
        expect_same(text);
    }
}

TEST(Split_IP_Address, Accepts_Four_Parts_In_Range)
{
    std::array<QString, 4> parts;
    ASSERT_TRUE(Split_IP_Address(u"  192.168.2.205 ", parts));
    EXPECT_EQ(parts[0], u"192");
    EXPECT_EQ(parts[1], u"168");
    EXPECT_EQ(parts[2], u"2");
    EXPECT_EQ(parts[3], u"205");
    ASSERT_TRUE(Split_IP_Address(u"10 . 0 . 010 . 7", parts));
    // The parts stay text as written, without their blanks: "010" keeps its zero, where
    // Read_IP_Address gives the number 10.
    EXPECT_EQ(parts[2], u"010");

    for (const char *bad : {"192.168.2", "192.168.2.5.7", "256.1.1.1", "", "a.b.c.d", "1..2.3", "-1.0.0.0"})
        EXPECT_FALSE(Split_IP_Address(QString::fromUtf8(bad), parts)) << bad;
    EXPECT_TRUE(Split_IP_Address(u"0.0.0.0", parts));
    EXPECT_TRUE(Split_IP_Address(u"255.255.255.255", parts));
}

} // namespace

// A number too small for a float reads as the nearest float, 0 with its sign, however small it
// is: also when it is too small for a double.
TEST(Decimal_Number, Numbers_Too_Small_To_Hold_Read_As_Zero_With_Their_Sign)
{
    struct Case
    {
        const char *text;
        float value;
    } const cases[] = {
        {"1e-60", 0.0f},    {"1e-400", 0.0f},        {"-1e-60", -0.0f},
        {"-1e-400", -0.0f}, {"0,0001e-99999", 0.0f}, {"1e-99999999999999999999", 0.0f},
        {"1e-45", 1e-45f},  {"1.2e-38", 1.2e-38f},   {"0e-400", 0.0f},
        {"0.5e-323", 0.0f}, {"100e-402", 0.0f},
    };
    for (const Case &c : cases) {
        // Starts at 1, which is also the value after a refusal, so a zero must come from a
        // successful read.
        float value = 1.0f;
        EXPECT_TRUE(Str_To_Float_Sep(QString::fromUtf8(c.text), u'.', value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        // 0.0f and -0.0f compare equal, so the line above cannot see a lost sign.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
    }
    // Too large stays refused, also beyond a double.
    for (const char *text : {"1e39", "1e400", "-1e400", "10e308"}) {
        float value = 0.0f;
        EXPECT_FALSE(Str_To_Float_Sep(QString::fromUtf8(text), u'.', value)) << text;
        EXPECT_EQ(value, 1.0f) << text;
    }
}
