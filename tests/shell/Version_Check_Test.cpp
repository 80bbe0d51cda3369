/*
 * Checks how a server's answer becomes a yes or no about a newer version: first the text parser
 * alone, then the whole query against a server on the loopback address, last the request built for
 * the real host. The query tests start a Local_Http_Server, wrap its port in a Version_Server and
 * look at what Check_Version returns. A false covers both "not newer" and "could not find out", so
 * several tests add a second check that tells the two apart.
 */
#include "shell/Version_Check.h"

#include "Local_Http_Server.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

TEST(Conv_Version, Reads_The_Four_Digits_After_The_First_Blank)
{
    const struct
    {
        const char *text;
        // -1 marks refused text, while 0 is a proper result ("0.000"), so the two must stay
        // distinct.
        int value;
    } cases[] = {
        {"VER. 1.202", 1202},     {"ver. 1.202", 1202}, {"1.201", 1201}, // no blank: the whole text
        {"VER.   1.201  ", 1201},                                        // trimmed after the blank
        {"VER. 1x202", 1202},                                            // the 2nd character is not examined
        {"VER. 2.0", -1},                                                // too short
        {"VER. 0.000", 0},        {"VER. 1.2a2", -1},   {"VER. ", -1},   {"", -1},
        {"VER. 1.2345", 1234}, // only the first five characters count
    };
    for (const auto &c : cases)
        EXPECT_EQ(Conv_Version(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(Check_Version, Answers_Of_The_Server)
{
    const struct
    {
        // Blanks around the answer have to go before the first blank is looked for: otherwise "
        // ver. 1.202" would split at its very start and leave "ver. " as the five characters.
        QByteArray body;
        // 1202 counts as newer and 1201 does not, so these rows depend on the version the check
        // compares with and must move along with it.
        bool newer;
    } cases[] = {
        {"  ver. 1.202 \r\n", true},
        {"VER. 1.202", true},
        {"VER. 1.201", false},
        {"VER. 2.0", false},
        {"VER. 0.000", false},
        {"\t vEr. 0.000 ", false},
        {"", false},
        {"VER. 1.200", false},
        {"<html>Not here</html>", false},
    };
    Curl_Http_Client client;
    for (const auto &c : cases) {
        Local_Http_Server server(Local_Http_Server::Ok(c.body));
        // Port() stays 0 when bind or listen fails; the test stops here instead of querying a
        // server that is not there.
        ASSERT_GT(server.Port(), 0);
        EXPECT_EQ(Check_Version(client, Local_Version_Server(server)), c.newer) << c.body.constData();
        EXPECT_EQ(server.Connections(), 1);
    }
}

TEST(Check_Version, Sends_The_Plain_Http_1_0_Get_With_Exactly_Its_Headers)
{
    Local_Http_Server server(Local_Http_Server::Ok("VER. 1.202"));
    Curl_Http_Client client;
    // The server stores the request before it sends the reply, so a true result means that
    // Request() below is complete.
    ASSERT_TRUE(Check_Version(client, Local_Version_Server(server)));

    // The host line is what any HTTP client must send; nothing else beside the two headers, and
    // no cookie.
    const QByteArray expected = "GET /home/download/GetversionSW.asp?nomesw=KQ30417 HTTP/1.0\r\n"
                                "Host: 127.0.0.1:" +
                                QByteArray::number(server.Port()) +
                                "\r\n"
                                "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"
                                "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"
                                "\r\n";
    EXPECT_EQ(server.Request(), expected);
}

TEST(Check_Version, Failures_Count_As_No_Newer_Version)
{
    Curl_Http_Client client;
    {
        // An error page that names a newer version is still an error.
        Local_Http_Server server("HTTP/1.0 404 Not Found\r\nContent-Length: 10\r\n\r\nVER. 9.999");
        // The body alone would parse as 9999, so only the status line can make this false.
        EXPECT_FALSE(Check_Version(client, Local_Version_Server(server)));
    }
    {
        // A redirect is not followed.
        Local_Http_Server server("HTTP/1.0 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 10\r\n\r\n"
                                 "VER. 9.999");
        EXPECT_FALSE(Check_Version(client, Local_Version_Server(server)));
        EXPECT_EQ(server.Connections(), 1);
    }
    {
        // Nobody listens: the port of a server that is gone.
        int port = 0;
        {
            Local_Http_Server gone("");
            // Read while the server lives, because its destructor closes the listener and leaves
            // the port unattended.
            port = gone.Port();
        }
        const Version_Server nobody{QStringLiteral("http"), QStringLiteral("127.0.0.1"), port, 2000};
        EXPECT_FALSE(Check_Version(client, nobody));
    }
}

TEST(Check_Version, A_Server_That_Never_Answers_Ends_Within_The_Time_Out)
{
    Local_Http_Server server({}, true);
    Curl_Http_Client client;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(Check_Version(client, Local_Version_Server(server, 300)));
    // The default time-out of 2000 ms would overrun this limit, so passing shows that the 300 ms
    // were used.
    EXPECT_LT(clock.elapsed(), 1500);
    // The connection was accepted, so the false came from waiting and not from a refusal.
    EXPECT_EQ(server.Connections(), 1);
}

TEST(Check_Version, A_Cancelled_Query_Ends_At_Once)
{
    Local_Http_Server server({}, true);
    Curl_Http_Client client;
    std::atomic<bool> cancel{true};
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(Check_Version(client, Local_Version_Server(server, 10000), &cancel));
    // Far below the time-out of 10000 ms, so only the flag, set before the call, can have ended
    // the query.
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(Version_Query, Goes_To_The_Makers_Host_Over_Plain_Http_With_Its_Time_Out)
{
    const Version_Server maker = Version_Server::Maker();
    EXPECT_EQ(Version_Query_Url(maker), QStringLiteral("http://") + QStringLiteral(TESSERA_MAKER_HOST) +
                                            QStringLiteral("/home/download/GetversionSW.asp?nomesw=KQ30417"));
    EXPECT_EQ(maker.Timeout_Ms, 10000);
    // Only builds the request and sends nothing; the time-out has to pass from the server
    // description into it.
    const Http_Request request = Version_Request(maker);
    EXPECT_TRUE(request.Http_1_0);
    EXPECT_EQ(request.Timeout_Ms, 10000);
}

} // namespace
