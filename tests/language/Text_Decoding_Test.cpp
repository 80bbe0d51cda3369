#include "platform/Text_Decoding.h"

#include <gtest/gtest.h>

namespace {

QByteArray Bytes(std::initializer_list<unsigned char> list)
{
    QByteArray bytes;
    for (unsigned char b : list)
        bytes.append(static_cast<char>(b));
    return bytes;
}

} // namespace

TEST(Text_Decoding, Byte_Order_Marks_Are_Honoured_And_Removed)
{
    EXPECT_EQ(Decode_Language_Text(Bytes({0xEF, 0xBB, 0xBF, 'A', 0xC2, 0xB6})), QStringLiteral("A\u00B6"));
    EXPECT_EQ(Decode_Language_Text(Bytes({0xFF, 0xFE, 'A', 0, 0xB6, 0})), QStringLiteral("A\u00B6"));
    EXPECT_EQ(Decode_Language_Text(Bytes({0xFE, 0xFF, 0, 'A', 0x20, 0xAC})), QStringLiteral("A\u20AC"));
    EXPECT_EQ(Decode_Language_Text(Bytes({0xEF, 0xBB, 0xBF})), QString());
    EXPECT_EQ(Decode_Language_Text(QByteArray()), QString());
}

#ifndef _WIN32
TEST(Text_Decoding, Without_Mark_Valid_Utf8_Else_Windows_1252)
{
    // Valid UTF-8 stays UTF-8.
    EXPECT_EQ(Decode_Language_Text(Bytes({'S', 0xC2, 0xB6, 0xE2, 0x82, 0xAC})), QStringLiteral("S\u00B6\u20AC"));
    // A lone B6 is not UTF-8: the whole text is read as Windows-1252.
    EXPECT_EQ(Decode_Language_Text(Bytes({0xB6, ' ', 0xC2, 0xB6})), QStringLiteral("\u00B6 \u00C2\u00B6"));
    // The 0x80..0x9F row differs from Latin-1; undefined codes keep their value.
    EXPECT_EQ(Decode_Language_Text(Bytes({0x80, 0x81, 0x8A, 0x96, 0x9C, 0x9F, 0xE8, 0xFF})),
              QStringLiteral("\u20AC\u0081\u0160\u2013\u0153\u0178\u00E8\u00FF"));
    // A UTF-8 sequence cut off at the end is not valid UTF-8 either.
    EXPECT_EQ(Decode_Language_Text(Bytes({'a', 0xE2, 0x82})), QStringLiteral("a\u00E2\u201A"));
}
#endif
