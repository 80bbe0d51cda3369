#include "Modbus_Test_Support.h"

#include "config/Modbus_Rules_File.h"
#include "config/Modbus_Rules_Vocabulary.h"
#include "language/UI_Texts.h"
#include "modbus/Modbus_Read_Test.h"
#include "modbus/Modbus_Result_Text.h"
#include "modbus/Modbus_Stand_In.h"

#include <gtest/gtest.h>

#include <modbus.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

using namespace Modbus_Slaves;
using namespace Modbus_Test_Support;
using Bytes = std::vector<std::uint8_t>;
using Values = std::vector<std::uint16_t>;

// Rule cells hold text, so the port a listener got at run time has to go into a row as decimal
// digits.
std::string Port_Text(std::uint16_t port)
{
    return std::to_string(port);
}

// Runs the rows as read rules and waits for the end. The one time-out fills both limits Run takes,
// and results come back in the order of the rows, so the tests can index them by row.
std::vector<Rule_Result> Run_Rules(const std::vector<Config::Modbus_Row> &rows, int timeout_ms = 1000)
{
    Config::Modbus_Rules_Data data;
    data.Read = rows;
    Read_Test test;
    return test.Run(Read_Requests(data), {timeout_ms, timeout_ms});
}

TEST(Modbus_Request, Rows_Become_The_Requests_The_Gateway_Makes)
{
    struct Case
    {
        // The types are spelled in different cases on purpose: upper and lower case make no
        // difference to the table chosen.
        const char *type;
        const char *address;
        int function_code;
        // The table's digit followed by the address plus one, padded to at least four digits: 0x10
        // is 16 and gives 40017, while 9999 gives 10000 and so the six characters 310000.
        const char *register_number;
    } cases[] = {
        {"Coil Status", "0", 1, "00001"},
        {"input status", "9", 2, "10010"},
        {"Holding Register", "0x10", 3, "40017"},
        {"INPUT REGISTER", "9999", 4, "310000"},
    };
    for (const Case &c : cases) {
        const Rule_Request r = Request_From_Row(Rule_Row({{A::Type, c.type}, {A::Address, c.address}}), 1, false);
        EXPECT_TRUE(r.Not_Sendable.isEmpty()) << c.type << ": " << r.Not_Sendable.toStdString();
        EXPECT_EQ(r.Function_Code, c.function_code) << c.type;
        EXPECT_EQ(Register_Number(r.Table(), r.Start).toStdString(), c.register_number) << c.type;
    }

    // Enable and Port as the compiler takes them.
    Config::Modbus_Row row = Rule_Row({{A::Enable, " y "}, {A::Port, "abc"}});
    // Enable is accepted with blanks around it and in lower case. Port text that is no number
    // falls back to 502 and does not make the row unsendable.
    EXPECT_TRUE(Request_From_Row(row, 1, false).Enabled);
    EXPECT_EQ(Request_From_Row(row, 1, false).Port, 502);
    // The same row is changed in place, so each pair of checks depends on the cells set just
    // before it. An empty Port also means 502.
    row[A::Enable] = Config::Text_Cell("N");
    row[A::Port] = Config::Text_Cell();
    EXPECT_FALSE(Request_From_Row(row, 1, false).Enabled);
    EXPECT_EQ(Request_From_Row(row, 1, false).Port, 502);
    row[A::Enable] = Config::Text_Cell();
    // An empty Enable counts as enabled; of the three texts tried here, "N" is the one that
    // switches the rule off.
    EXPECT_TRUE(Request_From_Row(row, 1, false).Enabled);

    // What cannot be sent says why; an address is never looked up as a name.
    const std::pair<Config::Modbus_Row, const char *> unsendable[] = {
        {Rule_Row({{A::Type, "Holding Register "}}), "is no read type"},
        {Rule_Row({{A::Slave_ID, "x"}}), "Slave_ID \"x\" is not an integer"},
        {Rule_Row({{A::IP_Address, "localhost"}}), "\"localhost\" is not an address"},
        {Rule_Row({{A::NPoint, "126"}}), "NPoint 126 is more than one read may ask for (125)"},
    };
    // The expected text has to occur somewhere in the reason, so the wording around it is free to
    // change. The first row shows that Type, unlike Enable, is not trimmed: one trailing blank
    // makes it unknown.
    for (const auto &[bad, why] : unsendable)
        EXPECT_NE(Request_From_Row(bad, 1, false).Not_Sendable.indexOf(QLatin1String(why)), -1)
            << Request_From_Row(bad, 1, false).Not_Sendable.toStdString();
    // The most one read may ask for is sent; one more is not.
    const struct
    {
        const char *type;
        const char *npoint;
        bool sendable;
    } counts[] = {{"Holding Register", "125", true}, {"Input Register", "125", true}, {"Input Register", "126", false},
                  {"Coil Status", "2000", true},     {"Input Status", "2000", true},  {"Coil Status", "2001", false},
                  {"Input Status", "2001", false}};
    // Both register tables stop at 125 points and both bit tables at 2000, so the limit has to be
    // chosen by type before the count is judged.
    for (const auto &c : counts) {
        const Rule_Request r = Request_From_Row(Rule_Row({{A::Type, c.type}, {A::NPoint, c.npoint}}), 1, false);
        EXPECT_EQ(r.Not_Sendable.isEmpty(), c.sendable)
            << c.type << " " << c.npoint << ": " << r.Not_Sendable.toStdString();
    }
    // With true as the third argument the row becomes a write, and the point count picks the
    // function: two coils need the multiple form 15, a single register the single form 6.
    EXPECT_EQ(Request_From_Row(Rule_Row({{A::Type, "Coil Status"}, {A::NPoint, "2"}}), 1, true).Function_Code, 15);
    EXPECT_EQ(Request_From_Row(Rule_Row({{A::NPoint, "1"}}), 1, true).Function_Code, 6);

    // The pattern moves each second and keeps rule and point visible.
    EXPECT_EQ(Pattern_Register(3, 5, 0), 0x0305);
    // The rule number sits in the high byte and the point in the low byte, 3 and 5 giving 0x0305.
    // At second 1 the top bit is set as well: 0x0305 + 0x8000 = 0x8305.
    EXPECT_EQ(Pattern_Register(3, 5, 1), 0x8305);
    // A bit point shows one binary digit of the rule number: 3 is 011, so point 1 is set at second
    // 0 and inverted a second later.
    EXPECT_TRUE(Pattern_Bit(3, 1, 0));
    EXPECT_FALSE(Pattern_Bit(3, 1, 1));
}

// What goes on the wire is what the page's check accepts: a value past its field is refused with
// the check's message, never cut down to what the field holds; the limits themselves are sent.
TEST(Modbus_Request, A_Row_The_Check_Refuses_Is_Never_Sent)
{
    // Handed to both the request and the check, so that the two messages compared below come from
    // the same table of texts.
    const UI_Texts texts;
    struct Case
    {
        std::size_t attribute;
        const char *text;
        const char *type;
        // The refused values include ones that would look valid once narrowed: 65536 becomes 0 in
        // 16 bits and 256 becomes 0 in a byte. 255 fits a byte and is still refused, because slave
        // numbers end at 247.
        bool sendable;
    } cases[] = {
        {A::Address, "65535", "Holding Register", true}, {A::Address, "65536", "Holding Register", false},
        {A::Address, "-1", "Holding Register", false},   {A::Slave_ID, "0", "Holding Register", false},
        {A::Slave_ID, "1", "Holding Register", true},    {A::Slave_ID, "247", "Holding Register", true},
        {A::Slave_ID, "248", "Holding Register", false}, {A::Slave_ID, "255", "Holding Register", false},
        {A::Slave_ID, "256", "Holding Register", false}, {A::NPoint, "125", "Holding Register", true},
        {A::NPoint, "126", "Holding Register", false},   {A::NPoint, "2000", "Coil Status", true},
        {A::NPoint, "2001", "Coil Status", false},       {A::Port, "65536", "Holding Register", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(Config::Modbus_Vocabulary::Attribute_Name[c.attribute]) + " " + c.text);
        const Config::Modbus_Row row = Rule_Row({{c.attribute, c.text}, {A::Type, c.type}});
        const Rule_Request r = Request_From_Row(row, 1, false, &texts);
        EXPECT_EQ(r.Not_Sendable.isEmpty(), c.sendable) << r.Not_Sendable.toStdString();
        if (!c.sendable) {
            // The row is checked alone, so the first problem reported has to be about it and can
            // be compared with the request's reason.
            Config::Modbus_Rules_Data data;
            data.Read.push_back(row);
            const Config::Problems problems = Config::Check_Modbus_Rules(data, texts);
            ASSERT_FALSE(problems.isEmpty());
            EXPECT_EQ(r.Not_Sendable, problems.front().Message);
        }
    }
}

// Every data table read from the stand-in with its pattern, the bytes placed as the gateway
// places them, exceptions named, and all rules to one slave over one connection.
TEST(Modbus_Read_Test, Reads_Every_Table_From_The_Stand_In)
{
    Config::Modbus_Rules_Data data;
    data.Read = {
        Rule_Row({{A::Type, "Holding Register"}, {A::NPoint, "3"}, {A::Position, "0"}}),
        Rule_Row({{A::Type, "Input Register"},
                  {A::Slave_ID, "2"},
                  {A::Address, "100"},
                  {A::NPoint, "2"},
                  {A::Position, "10"},
                  {A::Swap, "Y"}}),
        Rule_Row({{A::Type, "Coil Status"}, {A::Address, "5"}, {A::NPoint, "11"}, {A::Position, "20"}, {A::Bit, "3"}}),
        Rule_Row({{A::Type, "Input Status"}, {A::Slave_ID, "2"}, {A::NPoint, "8"}, {A::Position, "30"}}),
    };
    // Started with the first four rows. The two added afterwards are unknown to it and must draw
    // exceptions.
    const Running_Stand_In stand_in(data);
    ASSERT_TRUE(stand_in.Error().isEmpty()) << stand_in.Error().toStdString();
    // Beyond what the stand-in serves: an address after the holding registers, an unknown unit.
    data.Read.push_back(Rule_Row({{A::Address, "50"}}));
    data.Read.push_back(Rule_Row({{A::Slave_ID, "9"}}));
    for (Config::Modbus_Row &row : data.Read)
        row[A::Port] = Config::Text_Cell(Port_Text(stand_in.Port()));

    Read_Test test;
    const std::vector<Rule_Result> results = test.Run(Read_Requests(data), {1000, 1000});
    // Stops the test on a wrong count, because everything below indexes the results directly.
    ASSERT_EQ(results.size(), 6u);
    for (std::size_t i = 0; i < 4; ++i)
        ASSERT_EQ(results[i].Outcome.Kind, Outcome_Kind::Answered) << i << results[i].Outcome.Detail.toStdString();
    EXPECT_EQ(results[0].Outcome.Values, (Values{0x0100, 0x0101, 0x0102}));
    // Without Swap the high byte of each register goes first: 0x0101 becomes 01 01 and 0x0102
    // becomes 01 02.
    EXPECT_EQ(results[0].Bytes, (Bytes{0x01, 0x00, 0x01, 0x01, 0x01, 0x02}));
    EXPECT_EQ(results[1].Outcome.Values, (Values{0x0200, 0x0201}));
    EXPECT_EQ(results[1].Bytes, (Bytes{0x00, 0x02, 0x01, 0x02})); // swapped
    // Rule 3 in binary, lowest bit first, from start bit 3 on; the eleventh coil ends in byte 2.
    EXPECT_EQ(results[2].Outcome.Values, (Values{1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0}));
    // Coils 0 and 1 land on bits 3 and 4, which is 0x08 + 0x10 = 0x18. Coils 8 and 9 land on bits
    // 11 and 12, the same two places of the second byte. Start bit 3 plus 11 coils takes 14 bits,
    // hence two bytes.
    EXPECT_EQ(results[2].Bytes, (Bytes{0x18, 0x18}));
    EXPECT_EQ(results[3].Outcome.Values, (Values{0, 0, 1, 0, 0, 0, 0, 0}));
    // Rule 4 is binary 100, so the third point is set; with no start bit given it stays at bit 2,
    // which is 0x04.
    EXPECT_EQ(results[3].Bytes, (Bytes{0x04}));

    const UI_Texts texts;
    ASSERT_EQ(results[4].Outcome.Kind, Outcome_Kind::Exception);
    EXPECT_EQ(Outcome_Text(results[4].Outcome, texts).toStdString(), "Modbus exception 2: Illegal Data Address");
    ASSERT_EQ(results[5].Outcome.Kind, Outcome_Kind::Exception);
    EXPECT_EQ(results[5].Outcome.Exception_Code, 11);

    EXPECT_EQ(Values_Text(results[0].Request, results[0].Outcome.Values).toStdString(),
              "256 (0x0100), 257 (0x0101), 258 (0x0102)");
    EXPECT_EQ(Bytes_Text(results[2].Request, results[2].Bytes).toStdString(), "@20: 18 18");
    // The request text carries the address as sent, 100, and in brackets the register number
    // counted from one, 30101.
    EXPECT_EQ(Request_Text(results[1].Request).toStdString(),
              "127.0.0.1:" + Port_Text(stand_in.Port()) + " · ID 2 · FC 04 · 100 (30101) · ×2");

    // The six requests name units 1, 2 and 9 but share address and port, so a single connection
    // must show in the log.
    const QStringList log = stand_in.Log();
    EXPECT_EQ(log.filter(QStringLiteral("connection from")).size(), 1) << log.join(u'\n').toStdString();
    EXPECT_EQ(log.filter(QStringLiteral("unit 2: Read Input Registers (04) address 100 (30101) count 2")).size(), 1)
        << log.join(u'\n').toStdString();
}

TEST(Modbus_Read_Test, A_Closed_Port_And_A_Silent_Slave_End_Within_The_Timeout)
{
    // Held for the whole test, so that its port accepts a connection and then never replies.
    const Silent_Slave silent;
    const std::uint16_t closed = Closed_Port();
    const auto start = std::chrono::steady_clock::now();
    const std::vector<Rule_Result> results = Run_Rules({Rule_Row({{A::Port, Port_Text(closed)}}),
                                                        Rule_Row({{A::Port, Port_Text(closed)}, {A::Address, "7"}}),
                                                        Rule_Row({{A::Port, Port_Text(silent.Port())}})},
                                                       300);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(results[0].Outcome.Kind, Outcome_Kind::Refused);
    EXPECT_EQ(results[1].Outcome.Kind, Outcome_Kind::Refused);
    ASSERT_EQ(results[2].Outcome.Kind, Outcome_Kind::No_Answer);
    EXPECT_EQ(Outcome_Text(results[2].Outcome, UI_Texts()).toStdString(), "No answer within 300 ms");
    // The lower bound shows that the full time was waited, with 10 ms allowed for rounding and
    // timer tolerance. The upper bound on the whole run shows that the two refused rows did not
    // add long waits of their own.
    EXPECT_GE(results[2].Outcome.Elapsed_Ms, 290);
    EXPECT_LT(took, std::chrono::milliseconds(1500));
}

// Answers that do not belong to the request are named, not taken.
TEST(Modbus_Read_Test, Broken_Answers_Are_Named)
{
    // Builds a script that answers a read with a chosen defect. With two registers the byte count
    // is 4, the header's length 3 + 4 = 7 and the whole answer 13 bytes; a cut of 2 sends 11 of
    // them.
    auto answer = [](std::uint8_t t_id_change, std::uint8_t registers, std::size_t cut) {
        // Captures by copy, because the script runs after this call has returned and its
        // parameters are gone.
        return [=](const Bytes &request) {
            Bytes a;
            // A read request is 12 bytes, 7 of header and 5 of function, address and count.
            // Anything shorter gets an empty answer, which also keeps the indexing below within
            // the request.
            if (request.size() < 12)
                return a;
            const std::uint8_t byte_count = std::uint8_t(2 * registers);
            a = {request[0], std::uint8_t(request[1] + t_id_change), 0,          0,
                 0,          std::uint8_t(3 + byte_count),           request[6], 3,
                 byte_count};
            for (int i = 0; i < byte_count; ++i)
                a.push_back(std::uint8_t(i));
            // Cut after the length was written, so the header still promises the bytes that are
            // missing and the reader has to wait for them.
            a.resize(a.size() - cut);
            return a;
        };
    };
    struct Case
    {
        const char *what;
        Raw_Slave::Script script;
        // Whether the slave keeps the connection open after its answer. The same cut answer is a
        // time-out when held and a connection failure when closed.
        bool hold;
        Outcome_Kind kind;
    } cases[] = {
        {"wrong transaction", answer(1, 2, 0), true, Outcome_Kind::Wrong_Answer},
        {"too few registers", answer(0, 1, 0), true, Outcome_Kind::Wrong_Answer},
        {"cut short, then silent", answer(0, 2, 2), true, Outcome_Kind::No_Answer},
        {"cut short, then closed", answer(0, 2, 2), false, Outcome_Kind::Connect_Failed},
    };
    for (Case &c : cases) {
        const Raw_Slave slave(c.script, c.hold);
        const std::vector<Rule_Result> results =
            Run_Rules({Rule_Row({{A::Port, Port_Text(slave.Port())}, {A::NPoint, "2"}})}, 300);
        EXPECT_EQ(results[0].Outcome.Kind, c.kind) << c.what << ": " << results[0].Outcome.Detail.toStdString();
        // A broken answer must leave no bytes behind, not even the part that arrived.
        EXPECT_TRUE(results[0].Bytes.empty()) << c.what;
    }
}

TEST(Modbus_Read_Test, Stop_Ends_A_Pending_Answer_At_Once)
{
    const Silent_Slave silent;
    Config::Modbus_Rules_Data data;
    data.Read = {Rule_Row({{A::Port, Port_Text(silent.Port())}}), Rule_Row({{A::Port, Port_Text(silent.Port())}})};
    Read_Test test;
    // The delay lets Run reach its wait for the silent slave before Stop arrives from this second
    // thread. The lambda refers to test, so the thread is joined before test goes out of scope.
    std::thread stopper([&test] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        test.Stop();
    });
    const auto start = std::chrono::steady_clock::now();
    // The limits are far above the 2000 ms allowed below, so an early end can come from Stop and
    // not from a time-out.
    const std::vector<Rule_Result> results = test.Run(Read_Requests(data), {5000, 5000});
    const auto took = std::chrono::steady_clock::now() - start;
    stopper.join();
    EXPECT_EQ(results[0].Outcome.Kind, Outcome_Kind::Stopped);
    // The second rule was still waiting its turn; it is reported as stopped too and not left
    // without an outcome.
    EXPECT_EQ(results[1].Outcome.Kind, Outcome_Kind::Stopped);
    EXPECT_LT(took, std::chrono::milliseconds(2000));
}

TEST(Modbus_Stand_In, Writes_Are_Taken_And_Logged)
{
    Config::Modbus_Rules_Data data;
    data.Write = {Rule_Row({{A::Slave_ID, "4"}, {A::Address, "10"}, {A::NPoint, "2"}}),
                  Rule_Row({{A::Slave_ID, "4"}, {A::Type, "Coil Status"}, {A::Address, "3"}})};
    const Running_Stand_In stand_in(data);
    ASSERT_TRUE(stand_in.Error().isEmpty()) << stand_in.Error().toStdString();

    modbus_t *client = modbus_new_tcp("127.0.0.1", stand_in.Port());
    ASSERT_NE(client, nullptr);
    ASSERT_EQ(modbus_connect(client), 0) << modbus_strerror(errno);
    // The unit number goes into each request's header, so it has to be set before the first write.
    modbus_set_slave(client, 4);
    const std::uint16_t values[] = {300, 0xBEEF};
    EXPECT_EQ(modbus_write_registers(client, 10, 2, values), 2);
    EXPECT_EQ(modbus_write_bit(client, 3, 1), 1);
    // Reading the registers back shows that a write is stored and not merely acknowledged.
    std::uint16_t back[2] = {};
    EXPECT_EQ(modbus_read_registers(client, 10, 2, back), 2);
    EXPECT_EQ(back[1], 0xBEEF);
    // The rule covers registers 10 and 11, so 12 is the first one outside. libmodbus returns -1
    // and puts the exception into errno, which is read at once, before another call can change it.
    EXPECT_EQ(modbus_write_register(client, 12, 1), -1); // beyond the rule
    EXPECT_EQ(errno, EMBXILADD);
    modbus_close(client);
    modbus_free(client);

    const QString log = stand_in.Log().join(u'\n');
    EXPECT_NE(
        log.indexOf(QLatin1String(
            "unit 4: Write Multiple Registers (16) address 10 (40011) count 2 values 300 (0x012c), 48879 (0xbeef)")),
        -1)
        << log.toStdString();
    EXPECT_NE(log.indexOf(QLatin1String("unit 4: Write Single Coil (05) address 3 (00004) values 1")), -1)
        << log.toStdString();
    EXPECT_NE(log.indexOf(QLatin1String("address 12 (40013) -> exception 2 Illegal Data Address")), -1)
        << log.toStdString();
}

TEST(Modbus_Stand_In, Refuses_What_It_Cannot_Bind_With_The_Reason)
{
    Config::Modbus_Rules_Data data;
    data.Read = {Rule_Row({})};
    // Stays open to the end of the test and so keeps its port taken for the first case below.
    const Running_Stand_In first(data);
    ASSERT_TRUE(first.Error().isEmpty());
    // Planned on the port already in use; the other two addresses fail for their own reasons
    // before that matters.
    const Stand_In_Plan plan = Plan_Stand_In(Read_Requests(data), {}, first.Port());
    // The expected reasons are taken from strerror, so they match the wording of the system the
    // test runs on.
    const std::pair<const char *, QString> cases[] = {
        {"127.0.0.1", QString::fromLocal8Bit(std::strerror(EADDRINUSE))},
        {"192.0.2.1", QString::fromLocal8Bit(std::strerror(EADDRNOTAVAIL))}, // not this machine's
        {"localhost", QStringLiteral("not an address")},
    };
    for (const auto &[address, reason] : cases) {
        Stand_In second(plan, [](const QString &) {});
        const QString error = second.Open(QLatin1String(address));
        EXPECT_NE(error.indexOf(reason), -1) << address << ": " << error.toStdString();
    }
}

} // namespace
