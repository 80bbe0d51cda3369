#include "common/Decimal_Number.h"
#include "common/IP_Address.h"
#include "common/Integer_Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

struct Integer_Case
{
    const char *text;
    std::optional<qint64> value;
};

TEST(Integer_Text, Reads_Decimal_And_Hexadecimal_And_Refuses_The_Rest)
{
    const Integer_Case cases[] = {
        {"0", 0},          {"255", 255},       {"  5", 5},         {"+7", 7},
        {"-1", -1},        {"$10", 16},        {"0x10", 16},       {"0X1f", 31},
        {"-$10", -16},     {"100000000", 100000000},
        {"", std::nullopt},    {" ", std::nullopt},     {"5 ", std::nullopt},
        {"1.5", std::nullopt}, {"abc", std::nullopt},   {"0x", std::nullopt},
        {"$", std::nullopt},   {"-", std::nullopt},     {"12a", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Integer_Case &c : cases)
        EXPECT_EQ(Read_Integer_Text(QString::fromUtf8(c.text)), c.value) << c.text;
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
    EXPECT_TRUE(system == u'.' || system == u',');
}

TEST(Decimal_Number, Either_Separator_Reads_With_The_System_One)
{
    struct Case
    {
        const char *text;
        char separator;
        bool ok;
        float value;
    } const cases[] = {
        {"1.5", ',', true, 1.5f},  {"1,5", ',', true, 1.5f},  {"1.5", '.', true, 1.5f},
        {"1,5", '.', true, 1.5f},  {"12.5", '.', true, 12.5f}, {" 2 ", '.', true, 2.0f},
        {"-3", ',', true, -3.0f},  {"8", '.', true, 8.0f},     {"1e3", '.', true, 1000.0f},
        {"abc", ',', false, 1.0f}, {"", '.', false, 1.0f},     {"1.2.3", '.', false, 1.0f},
        {"1,5.2", ',', false, 1.0f}, {".", '.', false, 1.0f},  {"1e", '.', false, 1.0f},
        {"1e99", '.', false, 1.0f},
    };
    for (const Case &c : cases) {
        float value = 0.0f;
        EXPECT_EQ(Str_To_Float_Sep(QString::fromUtf8(c.text), QChar(char16_t(c.separator)), value), c.ok) << c.text;
        EXPECT_FLOAT_EQ(value, c.value) << c.text;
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
        {"1e-60", 0.0f},          {"1e-400", 0.0f},        {"-1e-60", -0.0f},
        {"-1e-400", -0.0f},       {"0,0001e-99999", 0.0f}, {"1e-99999999999999999999", 0.0f},
        {"1e-45", 1e-45f},        {"1.2e-38", 1.2e-38f},   {"0e-400", 0.0f},
        {"0.5e-323", 0.0f},       {"100e-402", 0.0f},
    };
    for (const Case &c : cases) {
        float value = 1.0f;
        EXPECT_TRUE(Str_To_Float_Sep(QString::fromUtf8(c.text), u'.', value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
    }
    // Too large stays refused, also beyond a double.
    for (const char *text : {"1e39", "1e400", "-1e400", "10e308"}) {
        float value = 0.0f;
        EXPECT_FALSE(Str_To_Float_Sep(QString::fromUtf8(text), u'.', value)) << text;
        EXPECT_EQ(value, 1.0f) << text;
    }
}
