#include "config/Modbus_Register_Number.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(Modbus_Register_Number, Prefixes_By_Type_In_Any_Letter_Case)
{
    EXPECT_EQ(Config::Register_Prefix(u"Coil Status"_s), 0);
    EXPECT_EQ(Config::Register_Prefix(u"input status"_s), 1);
    EXPECT_EQ(Config::Register_Prefix(u"Input Register"_s), 3);
    EXPECT_EQ(Config::Register_Prefix(u"HOLDING REGISTER"_s), 4);
    EXPECT_FALSE(Config::Register_Prefix(u"Holding Register "_s));
    EXPECT_FALSE(Config::Register_Prefix(QString()));
}

// Each limit of the five- and six-digit forms, and the first text past it, both ways.
TEST(Modbus_Register_Number, Limits_Of_Both_Forms)
{
    const struct
    {
        int prefix;
        qint64 address;
        const char *number;
    } cases[] = {{4, 0, "40001"},    {4, 9998, "49999"}, {4, 9999, "410000"}, {4, 65535, "465536"}, {0, 0, "00001"},
                 {0, 9998, "09999"}, {1, 0, "10001"},    {3, 17, "30018"},    {0, 65535, "065536"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(Config::Register_Number_Text(c.prefix, c.address), QString::fromLatin1(c.number));
        EXPECT_EQ(Config::Address_From_Typed(c.prefix, QString::fromLatin1(c.number)), QString::number(c.address));
    }
    EXPECT_EQ(Config::Register_Number_Text(4, 65536), QString());
    EXPECT_EQ(Config::Register_Number_Text(4, -1), QString());

    // Texts that are no register number of the type stand as typed: the protocol address.
    for (const char *typed : {"40000", "465537", "400000", "30001", "4000", "4000001", "1", "0", "4x001", " 7 ", ""})
        EXPECT_EQ(Config::Address_From_Typed(4, QString::fromLatin1(typed)), QString::fromLatin1(typed)) << typed;
    EXPECT_EQ(Config::Address_From_Typed(4, u" 40001 "_s), u"0"_s);
    EXPECT_EQ(Config::Address_From_Typed(0, u"1"_s), u"1"_s); // a coil's number has its leading zeros
}

} // namespace
