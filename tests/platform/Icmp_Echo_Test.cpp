#include "platform/Icmp_Echo.h"

#include <gtest/gtest.h>

// The only address these tests ever send to.
const QString Loopback = QStringLiteral("127.0.0.1");

TEST(Icmp_Echo, Real_Echo_To_The_Loopback_Comes_Back_Whole)
{
    System_Icmp_Echo echo(1024);
    for (int request = 0; request < 2; ++request) {
        SCOPED_TRACE(request);
        const Echo_Outcome outcome = echo.Send_Echo(Echo_Address{127, 0, 0, 1}, Loopback.toLatin1(), 400, {});
        if (outcome.Result == Echo_Outcome::Kind::No_Socket)
            GTEST_SKIP() << "no ICMP socket can be opened here: " << outcome.Reason.toStdString();
        ASSERT_EQ(outcome.Result, Echo_Outcome::Kind::Reply) << outcome.Reason.toStdString();
        // 1024 bytes of message: the 8-byte header and 1016 bytes of data, the address first.
        EXPECT_EQ(outcome.Bytes_Received, 1016);
    }
}
