// The stand-in as a Modbus TCP slave meets its masters: requests taken by the length in their
// header, anything else than Modbus refused by closing, exceptions that name the request's own
// function, every client served on its own, and the limit of clients at once.
#include "Modbus_Test_Support.h"

#include "modbus/Modbus_Stand_In.h"

#include <gtest/gtest.h>

#include <modbus.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace Modbus_Slaves;
using namespace Modbus_Test_Support;
using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// A client socket on 127.0.0.1 that sends raw bytes and reads what comes back.
class Raw_Client
{
public:
    explicit Raw_Client(std::uint16_t port)
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(port);
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(socket_, reinterpret_cast<const sockaddr *>(&at), sizeof at) == 0;
    }
    ~Raw_Client() { ::close(socket_); }
    Raw_Client(const Raw_Client &) = delete;
    Raw_Client &operator=(const Raw_Client &) = delete;

    bool Connected() const { return connected_; }
    void Send(const Bytes &bytes) const { ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    // What arrives until `count` bytes are there, the peer closes or the time is up.
    Bytes Read(std::size_t count, std::chrono::milliseconds within = 3000ms)
    {
        Bytes got;
        const auto end = std::chrono::steady_clock::now() + within;
        while (got.size() < count) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd wait{socket_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&wait, 1, int(left.count())) != 1)
                break;
            std::uint8_t buffer[512];
            const ssize_t n = ::recv(socket_, buffer, std::min(sizeof buffer, count - got.size()), 0);
            if (n <= 0) {
                closed_ = true;
                break;
            }
            got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }

    // True when the stand-in closed the connection within the time (nothing else arriving).
    bool Closed_Within(std::chrono::milliseconds within)
    {
        const Bytes extra = Read(1, within);
        return closed_ && extra.empty();
    }

    // True when the connection is open and nothing waits to be read.
    bool Open_And_Quiet() const
    {
        std::uint8_t byte = 0;
        const ssize_t n = ::recv(socket_, &byte, 1, MSG_DONTWAIT);
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }

private:
    int socket_ = -1;
    bool connected_ = false;
    bool closed_ = false;
};

// A request with the header for its PDU: transaction, protocol, the length of unit and PDU.
Bytes Frame(std::uint16_t transaction, std::uint16_t protocol, std::uint8_t unit, const Bytes &pdu, int declared = -1)
{
    const int length = declared >= 0 ? declared : int(pdu.size()) + 1;
    Bytes b = {std::uint8_t(transaction >> 8),
               std::uint8_t(transaction),
               std::uint8_t(protocol >> 8),
               std::uint8_t(protocol),
               std::uint8_t(length >> 8),
               std::uint8_t(length),
               unit};
    b.insert(b.end(), pdu.begin(), pdu.end());
    return b;
}

// Read Holding Registers of the rule below: address 10, one register.
Bytes Read_Request(std::uint16_t transaction)
{
    return Frame(transaction, 0, 1, {0x03, 0x00, 0x0A, 0x00, 0x01});
}

// The answer to Read_Request at second 0: rule 1, point 0.
Bytes Read_Answer(std::uint16_t transaction)
{
    return {std::uint8_t(transaction >> 8), std::uint8_t(transaction), 0, 0, 0, 5, 1, 0x03, 2, 0x01, 0x00};
}

Bytes Exception(std::uint16_t transaction, std::uint8_t function, std::uint8_t code)
{
    return {std::uint8_t(transaction >> 8), std::uint8_t(transaction), 0, 0, 0, 3, 1, function, code};
}

Config::Modbus_Rules_Data Rules()
{
    Config::Modbus_Rules_Data data;
    data.Read = {Rule_Row({{A::Address, "10"}})};
    return data;
}

std::string Log_Text(const Running_Stand_In &stand_in)
{
    return stand_in.Log().join(u'\n').toStdString();
}

TEST(Stand_In_Frames, Requests_Are_Taken_By_The_Length_In_Their_Header)
{
    Bytes longest_unknown(253, 0); // function 0x41 and 252 bytes: a length of 254, the most
    longest_unknown[0] = 0x41;
    Bytes too_long_unknown(254, 0);
    too_long_unknown[0] = 0x41;
    Bytes two_requests = Read_Request(1);
    const Bytes second = Read_Request(2);
    two_requests.insert(two_requests.end(), second.begin(), second.end());
    Bytes declared_300 = Frame(7, 0, 1, Bytes(300, 0), 300);

    struct Case
    {
        const char *what;
        Bytes request;
        Bytes answer; // what comes back; empty: nothing, and the connection is closed
    } cases[] = {
        {"a read", Read_Request(5), Read_Answer(5)},
        {"two requests in one segment", two_requests,
         [] {
             Bytes a = Read_Answer(1);
             const Bytes b = Read_Answer(2);
             a.insert(a.end(), b.begin(), b.end());
             return a;
         }()},
        {"function 0x83 (no request)", Frame(9, 0, 1, {0x83, 0, 0x0A, 0, 1}), Exception(9, 0x83, 1)},
        {"function 0x2B, not served", Frame(9, 0, 1, {0x2B, 0x0E, 1, 0}), Exception(9, 0xAB, 1)},
        {"length 2: a function code alone", Frame(3, 0, 1, {0x41}), Exception(3, 0xC1, 1)},
        {"length 254, the most", Frame(4, 0, 1, longest_unknown), Exception(4, 0xC1, 1)},
        {"a read one byte longer than its function", Frame(6, 0, 1, {0x03, 0, 0x0A, 0, 1, 0}), Exception(6, 0x83, 3)},
        {"length 255", Frame(4, 0, 1, too_long_unknown), {}},
        {"length 300, then 300 zero bytes", declared_300, {}},
        {"length 1: no function code", Frame(3, 0, 1, {}), {}},
        {"protocol identifier 1", Frame(8, 1, 1, {0x03, 0, 0x0A, 0, 1}), {}},
    };
    const Running_Stand_In stand_in(Rules());
    ASSERT_TRUE(stand_in.Error().isEmpty()) << stand_in.Error().toStdString();
    for (const Case &c : cases) {
        Raw_Client client(stand_in.Port());
        ASSERT_TRUE(client.Connected()) << c.what;
        client.Send(c.request);
        if (c.answer.empty()) {
            EXPECT_TRUE(client.Closed_Within(3000ms)) << c.what << "\n" << Log_Text(stand_in);
        } else {
            EXPECT_EQ(client.Read(c.answer.size()), c.answer) << c.what;
            // Nothing more came, and the connection stays for the next request.
            EXPECT_TRUE(client.Open_And_Quiet()) << c.what;
            client.Send(Read_Request(77));
            EXPECT_EQ(client.Read(11), Read_Answer(77)) << c.what;
        }
    }
    const std::string log = Log_Text(stand_in);
    EXPECT_NE(log.find("protocol identifier 1 is not Modbus (0), connection closed"), std::string::npos) << log;
    EXPECT_NE(log.find("a request of 300 bytes declared (Modbus TCP allows 2 to 254), connection closed"),
              std::string::npos)
        << log;
}

TEST(Stand_In_Frames, A_Request_Sent_Byte_By_Byte_Is_Answered_Once_Whole)
{
    const Running_Stand_In stand_in(Rules());
    Raw_Client client(stand_in.Port());
    const Bytes request = Read_Request(12);
    for (const std::uint8_t byte : request) {
        EXPECT_TRUE(client.Open_And_Quiet());
        client.Send({byte});
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(client.Read(11), Read_Answer(12));
}

// A client stopped halfway through a request, beside one that sends its requests whole: the good
// one is answered at once, while the stalled one's connection is still open.
TEST(Stand_In_Frames, A_Stalled_Client_Delays_No_Other)
{
    const Running_Stand_In stand_in(Rules(), 0, 60000);
    Raw_Client stalled_in_header(stand_in.Port());
    Raw_Client stalled_in_pdu(stand_in.Port());
    stalled_in_header.Send({0, 1, 0});
    const Bytes request = Read_Request(1);
    stalled_in_pdu.Send(Bytes(request.begin(), request.begin() + 9));

    // And one that sends its request a byte at a time, as a slow link would.
    Raw_Client trickling(stand_in.Port());
    const Bytes slow_request = Read_Request(2);
    std::thread trickle([&] {
        for (const std::uint8_t byte : slow_request) {
            trickling.Send({byte});
            std::this_thread::sleep_for(50ms);
        }
    });

    modbus_t *good = modbus_new_tcp("127.0.0.1", stand_in.Port());
    ASSERT_NE(good, nullptr);
    ASSERT_EQ(modbus_connect(good), 0) << modbus_strerror(errno);
    modbus_set_response_timeout(good, 2, 0);
    modbus_set_slave(good, 1);
    for (int i = 0; i < 20; ++i) {
        std::uint16_t value = 0;
        ASSERT_EQ(modbus_read_registers(good, 10, 1, &value), 1) << i << ": " << modbus_strerror(errno);
        EXPECT_EQ(value, 0x0100);
    }
    modbus_close(good);
    modbus_free(good);
    trickle.join();
    EXPECT_EQ(trickling.Read(11), Read_Answer(2));
    EXPECT_TRUE(stalled_in_header.Open_And_Quiet());
    EXPECT_TRUE(stalled_in_pdu.Open_And_Quiet());
    // The rest of the request still completes it.
    stalled_in_pdu.Send(Bytes(request.begin() + 9, request.end()));
    EXPECT_EQ(stalled_in_pdu.Read(11), Read_Answer(1));
}

TEST(Stand_In_Frames, A_Client_Silent_Halfway_Through_A_Request_Is_Closed_After_The_Timeout)
{
    const Running_Stand_In stand_in(Rules(), 0, 300);
    Raw_Client idle(stand_in.Port());
    Raw_Client stalled(stand_in.Port());
    const auto start = std::chrono::steady_clock::now();
    stalled.Send({0, 1, 0, 0, 0, 6, 1, 3});
    EXPECT_TRUE(stalled.Closed_Within(5000ms)) << Log_Text(stand_in);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 290ms);
    // A client with no request under way waits as long as it likes.
    EXPECT_TRUE(idle.Open_And_Quiet());
    idle.Send(Read_Request(3));
    EXPECT_EQ(idle.Read(11), Read_Answer(3));
    EXPECT_NE(Log_Text(stand_in).find("request not whole within 300 ms, connection closed"), std::string::npos)
        << Log_Text(stand_in);
}

TEST(Stand_In_Frames, The_Client_Past_The_Limit_Is_Closed_And_Logged)
{
    const Running_Stand_In stand_in(Rules());
    std::vector<std::unique_ptr<Raw_Client>> clients;
    for (std::size_t i = 0; i < Most_Clients; ++i) {
        clients.push_back(std::make_unique<Raw_Client>(stand_in.Port()));
        clients.back()->Send(Read_Request(std::uint16_t(i)));
        ASSERT_EQ(clients.back()->Read(11), Read_Answer(std::uint16_t(i))) << "client " << i + 1;
    }
    Raw_Client one_more(stand_in.Port());
    ASSERT_TRUE(one_more.Connected());
    one_more.Send(Read_Request(1000));
    EXPECT_TRUE(one_more.Closed_Within(3000ms));
    EXPECT_NE(Log_Text(stand_in).find("refused: 64 clients already (the most served at once)"), std::string::npos)
        << Log_Text(stand_in);
    // Every client within the limit is still served, and a place let go is taken again.
    clients.front()->Send(Read_Request(2000));
    EXPECT_EQ(clients.front()->Read(11), Read_Answer(2000));
    clients.pop_back();
    std::this_thread::sleep_for(100ms);
    Raw_Client next(stand_in.Port());
    next.Send(Read_Request(3000));
    EXPECT_EQ(next.Read(11), Read_Answer(3000));
}

} // namespace
