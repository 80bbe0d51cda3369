#include "platform/Icmp_Echo.h"

#include <gtest/gtest.h>

// The only address these tests ever send to.
const QString Loopback = QStringLiteral("127.0.0.1");

TEST(Icmp_Echo, Real_Echo_To_The_Loopback_Comes_Back_Whole)
{
    System_Icmp_Echo echo(1024);
    for (int request = 0; request < 2; ++request) {
        SCOPED_TRACE(request);
        const Echo_Outcome outcome = echo.Send_Echo(Loopback, Loopback.toLatin1(), 400, {});
        if (outcome.Result == Echo_Outcome::Kind::No_Socket)
            GTEST_SKIP() << "no ICMP socket can be opened here: " << outcome.Reason.toStdString();
        ASSERT_EQ(outcome.Result, Echo_Outcome::Kind::Reply) << outcome.Reason.toStdString();
        // 1024 bytes of message: the 8-byte header and 1016 bytes of data, the address first.
        EXPECT_EQ(outcome.Bytes_Received, 1016);
    }
}

TEST(Icmp_Echo, Only_Numeric_IPv4_Addresses_Are_Taken)
{
    const struct
    {
        const char *text;
        bool ok;
    } cases[] = {
        {"127.0.0.1", true},
        {"127.000.0.001", true},
        {"127.0.0.256", false},
        {"127.0.0", false},
        {"127.0.0.1.1", false},
        {"127..0.1", false},
        {" 127.0.0.1", false},
        {"127.0.0.1 ", false},
        {"127.0.0.+1", false},
        {"127.0.0.0x1", false},
        {"localhost", false},
        {"", false},
    };
    for (const auto &c : cases) {
        quint8 bytes[4] = {};
        EXPECT_EQ(Parse_IPv4(QString::fromLatin1(c.text), bytes), c.ok) << c.text;
        if (c.ok) {
            EXPECT_TRUE(bytes[0] == 127 && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 1) << c.text;
        }
    }
}

TEST(Icmp_Echo, A_Name_Is_Refused_Without_A_Lookup)
{
    // A name would go to the resolver and from there to the network: it is refused before any
    // socket is opened.
    System_Icmp_Echo echo;
    const Echo_Outcome outcome = echo.Send_Echo(QStringLiteral("localhost"), QByteArray("x"), 400, {});
    EXPECT_EQ(outcome.Result, Echo_Outcome::Kind::Bad_Address);
    EXPECT_TRUE(outcome.Failed());
}
