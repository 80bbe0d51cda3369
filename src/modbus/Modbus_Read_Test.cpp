/*
 * Sends the read rules to the slaves and gives an outcome for each rule. Run groups the sendable
 * rules by address and port, then works through the groups one after another, with one Slave_Link
 * for each, which connects, reads and turns failures into a Read_Outcome. Stop can come from
 * another thread while Run is waiting: it sets a flag, writes to a pipe that ends a connect wait,
 * and shuts down the active socket to end a read. The socket lock keeps Stop from acting on a
 * descriptor that the link has already given up.
 */
#include "modbus/Modbus_Read_Test.h"

#include "common/Integer_Text.h"
#include "common/Xml_File.h"
#include "config/Par_Gen_File.h"

#include <modbus.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <utility>

namespace Modbus_Slaves {

// One configured value serves as both the connect and the answer time-out: a cell of "3000" gives
// 3000 ms for each. An absent cell, a text that is no integer, or a value outside 1 to 100000
// leaves the defaults of Test_Timeouts. from_file may be null.
Test_Timeouts Configured_Timeouts(const QString &par_gen_path, bool *from_file)
{
    Test_Timeouts timeouts;
    Xml_File xml;
    Config::Par_Gen_Data data;
    Config::Read_Par_Gen(xml, par_gen_path, data);
    const Config::Text_Cell &cell = data[Par_Gen::TimeOut];
    qint64 value = 0;
    const bool taken =
        cell.Present && Read_Integer_Text(std::string_view(cell.Text), value) && value > 0 && value <= 100000;
    if (taken)
        timeouts = {int(value), int(value)};
    if (from_file)
        *from_file = taken;
    return timeouts;
}

namespace {

using Steady = std::chrono::steady_clock;

// Whole milliseconds, rounded down; the steady clock keeps changes of the system time out of the
// result.
int Elapsed_Since(Steady::time_point start)
{
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - start).count());
}

QString System_Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

Read_Outcome Outcome(Outcome_Kind kind, QString detail = {})
{
    Read_Outcome o;
    o.Kind = kind;
    o.Detail = std::move(detail);
    return o;
}

// What a failed libmodbus read means.
Read_Outcome Read_Failure(int error, int answer_ms)
{
    // libmodbus reports a slave's exception as MODBUS_ENOBASE plus its code, so MODBUS_ENOBASE + 2
    // yields code 2. Its own errors begin at MODBUS_ENOBASE + MODBUS_EXCEPTION_MAX and are handled
    // by the switch.
    if (error > MODBUS_ENOBASE && error < MODBUS_ENOBASE + MODBUS_EXCEPTION_MAX) {
        Read_Outcome o = Outcome(Outcome_Kind::Exception);
        o.Exception_Code = error - MODBUS_ENOBASE;
        return o;
    }
    switch (error) {
    // The detail is the configured limit, not the time measured; Run records that in Elapsed_Ms.
    case ETIMEDOUT:
        return Outcome(Outcome_Kind::No_Answer, QString::number(answer_ms));
    case EMBBADDATA:
        return Outcome(Outcome_Kind::Wrong_Answer,
                       QStringLiteral("its transaction, function or number of bytes is not that of the request"));
    case EMBMDATA:
        return Outcome(Outcome_Kind::Wrong_Answer, QStringLiteral("more values than were asked for"));
    case EMBBADEXC:
    case EMBUNKEXC:
        return Outcome(Outcome_Kind::Wrong_Answer, QStringLiteral("an exception code that does not exist"));
    case EMBBADSLAVE:
        return Outcome(Outcome_Kind::Wrong_Answer, QStringLiteral("it comes from another unit"));
    case ECONNRESET:
        return Outcome(Outcome_Kind::Connect_Failed,
                       QStringLiteral("the slave closed the connection before its whole answer came"));
    default:
        return Outcome(Outcome_Kind::Connect_Failed, System_Reason(error));
    }
}

} // namespace

// One connection to one slave: the socket is made here (a connect that waits no longer than its
// time-out and names the system's reason), then handed to libmodbus for the requests.
class Read_Test::Slave_Link
{
public:
    Slave_Link(Read_Test &test, const Test_Timeouts &timeouts) : test_(test), timeouts_(timeouts) {}
    ~Slave_Link() { Close(); }

    // Empty outcome kind Waiting when connected.
    Read_Outcome Connect(const IP_Parts &address, std::uint16_t port)
    {
        Close();
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (s < 0)
            return Outcome(Outcome_Kind::Connect_Failed, System_Reason(errno));
        // Stored before any later step can fail, so that Close or the destructor releases the
        // socket whichever way this method returns.
        socket_ = s;
        test_.Set_Active_Socket(s);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(std::uint32_t(address[0]) << 24 | std::uint32_t(address[1]) << 16 |
                                   std::uint32_t(address[2]) << 8 | std::uint32_t(address[3]));
        // The socket is non-blocking, so connect normally returns at once with EINPROGRESS and the
        // wait takes place in poll, where it can be limited and interrupted.
        if (::connect(s, reinterpret_cast<const sockaddr *>(&to), sizeof to) != 0) {
            if (errno != EINPROGRESS)
                return Connect_Error(errno);
            // The second entry is the read end of the pipe Stop writes to. If the pipe could not
            // be made it is -1, which poll ignores, leaving the time-out to end the wait.
            pollfd waits[2] = {{s, POLLOUT, 0}, {test_.wake_[0], POLLIN, 0}};
            const auto deadline = Steady::now() + std::chrono::milliseconds(timeouts_.Connect_Ms);
            for (;;) {
                // Worked out anew in each round, so a wait interrupted by a signal goes on with
                // the time left and does not start over.
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now());
                const int rc = ::poll(waits, 2, int(std::max<long long>(0, left.count())));
                // Has to come before rc is looked at: a wake from the pipe also makes poll return
                // a positive count, which would otherwise pass for a finished connect.
                if (test_.Stopping())
                    return Outcome(Outcome_Kind::Stopped);
                if (rc < 0 && errno == EINTR)
                    continue;
                if (rc < 0)
                    return Connect_Error(errno);
                if (rc == 0)
                    return Outcome(Outcome_Kind::No_Answer, QString::number(timeouts_.Connect_Ms));
                break;
            }
            // A writable socket only means that the connect has ended; SO_ERROR tells whether it
            // succeeded.
            int error = 0;
            socklen_t size = sizeof error;
            if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
                error = errno;
            if (error != 0)
                return Connect_Error(error);
        }
        // Sends each small request at once, without waiting to gather more data.
        const int on = 1;
        ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

        // The address text is only a label here: the socket is already connected.
        context_ = modbus_new_tcp(Address_Text(address).toLatin1().constData(), port);
        if (!context_)
            return Connect_Error(errno);
        modbus_set_socket(context_, s);
        // libmodbus takes seconds and microseconds apart: 2500 ms becomes 2 and 500000.
        const auto seconds = std::uint32_t(timeouts_.Answer_Ms / 1000);
        const auto micro = std::uint32_t(timeouts_.Answer_Ms % 1000 * 1000);
        modbus_set_response_timeout(context_, seconds, micro);
        modbus_set_byte_timeout(context_, seconds, micro);
        return Outcome(Outcome_Kind::Waiting);
    }

    // The context is made last in Connect, so it exists only once the socket is connected and Read
    // may be called.
    bool Connected() const { return context_ != nullptr; }

    Read_Outcome Read(const Rule_Request &r)
    {
        if (modbus_set_slave(context_, r.Slave_ID) != 0)
            return Outcome(Outcome_Kind::Not_Sent,
                           QStringLiteral("slave ID %1 is outside what a request may carry").arg(r.Slave_ID));
        Read_Outcome o = Outcome(Outcome_Kind::Answered);
        int rc = -1;
        if (r.Is_Bit_Rule()) {
            // At least one element, so data() points at real storage even for a count of 0.
            std::vector<std::uint8_t> bits(std::max<std::size_t>(r.Count, 1));
            rc = r.Function_Code == 1 ? modbus_read_bits(context_, r.Start, r.Count, bits.data())
                                      : modbus_read_input_bits(context_, r.Start, r.Count, bits.data());
            if (rc >= 0)
                for (int i = 0; i < rc; ++i)
                    o.Values.push_back(bits[std::size_t(i)] ? 1 : 0);
        } else {
            std::vector<std::uint16_t> registers(std::max<std::size_t>(r.Count, 1));
            rc = r.Function_Code == 3 ? modbus_read_registers(context_, r.Start, r.Count, registers.data())
                                      : modbus_read_input_registers(context_, r.Start, r.Count, registers.data());
            if (rc >= 0)
                o.Values.assign(registers.begin(), registers.begin() + rc);
        }
        if (rc >= 0)
            return o;
        // Saved first, because later calls may change errno.
        const int error = errno;
        // Stop shuts the socket down under a running read, which then fails with some connection
        // error; the flag tells this apart from a fault of the slave.
        if (test_.Stopping())
            return Outcome(Outcome_Kind::Stopped);
        Read_Outcome failed = Read_Failure(error, timeouts_.Answer_Ms);
        // After anything but an exception the stream may hold the rest of a late or broken
        // answer: the next request goes over a new connection.
        if (failed.Kind != Outcome_Kind::Exception)
            Close();
        return failed;
    }

    void Close()
    {
        // Withdrawn from Stop before the descriptor is closed. The other way round, Stop could
        // shut down an unrelated socket that had been given the same number.
        test_.Set_Active_Socket(-1);
        if (context_) {
            // modbus_free releases only the context and leaves the socket open, so the socket is
            // closed separately below.
            modbus_free(context_);
            context_ = nullptr;
        }
        if (socket_ >= 0) {
            ::close(socket_);
            socket_ = -1;
        }
    }

private:
    // Takes the error by value because Close may overwrite errno. A stop outranks the error, as it
    // may have caused it.
    Read_Outcome Connect_Error(int error)
    {
        Close();
        if (test_.Stopping())
            return Outcome(Outcome_Kind::Stopped);
        if (error == ECONNREFUSED)
            return Outcome(Outcome_Kind::Refused);
        if (error == ETIMEDOUT)
            return Outcome(Outcome_Kind::No_Answer, QString::number(timeouts_.Connect_Ms));
        return Outcome(Outcome_Kind::Connect_Failed, System_Reason(error));
    }

    Read_Test &test_;
    Test_Timeouts timeouts_;
    int socket_ = -1;
    modbus_t *context_ = nullptr;
};

Read_Test::Read_Test()
{
    // Non-blocking, so the write in Stop cannot hang on a full pipe. Without a pipe both ends are
    // -1, which the destructor and Stop check for.
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
        wake_[0] = wake_[1] = -1;
}

Read_Test::~Read_Test()
{
    for (int fd : wake_)
        if (fd >= 0)
            ::close(fd);
}

void Read_Test::Set_Active_Socket(int socket)
{
    // Stop sets the flag before it takes this lock. So either Stop finds the new socket here, or
    // this method finds the flag set; a stop cannot slip between the two.
    const std::lock_guard<std::mutex> hold(socket_lock_);
    active_socket_ = socket;
    // A stop that came between two requests ends the next wait too.
    if (socket >= 0 && stop_.load())
        ::shutdown(socket, SHUT_RDWR);
}

void Read_Test::Stop()
{
    // Set before the pipe is written, so that a poll woken by the byte already sees the flag.
    stop_.store(true);
    if (wake_[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_[1], &byte, 1);
    }
    const std::lock_guard<std::mutex> hold(socket_lock_);
    if (active_socket_ >= 0)
        ::shutdown(active_socket_, SHUT_RDWR);
}

// The results keep the order of the rules, but on_result follows the order of the work: first the
// rules that cannot be sent, then slave by slave. It runs on the thread that called Run.
std::vector<Rule_Result> Read_Test::Run(const std::vector<Rule_Request> &rules, const Test_Timeouts &timeouts,
                                        const Result_Callback &on_result)
{
    std::vector<Rule_Result> results(rules.size());
    for (std::size_t i = 0; i < rules.size(); ++i)
        results[i].Request = rules[i];

    // The slaves in the order of their first rule, each with its rules in their order.
    std::vector<std::pair<std::pair<std::uint32_t, std::uint16_t>, std::vector<std::size_t>>> slaves;
    // Maps address and port to a place in slaves. For rules to A, B, A the groups are A with 0 and
    // 2, then B with 1. The slave ID is not part of the key, so units behind one address share a
    // connection.
    std::map<std::pair<std::uint32_t, std::uint16_t>, std::size_t> slave_of;
    auto report = [&](std::size_t index) {
        if (on_result)
            on_result(index, results[index]);
    };
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const Rule_Request &r = rules[i];
        if (!r.Not_Sendable.isEmpty()) {
            results[i].Outcome = Outcome(Outcome_Kind::Not_Sent, r.Not_Sendable);
            report(i);
            continue;
        }
        const auto key = std::make_pair(std::uint32_t(r.Address[0]) << 24 | std::uint32_t(r.Address[1]) << 16 |
                                            std::uint32_t(r.Address[2]) << 8 | r.Address[3],
                                        r.Port);
        const auto [at, added] = slave_of.try_emplace(key, slaves.size());
        if (added)
            slaves.push_back({key, {}});
        slaves[at->second].second.push_back(i);
    }

    for (const auto &slave : slaves) {
        Slave_Link link(*this, timeouts);
        // Waiting, the kind of a default Read_Outcome, stands for no failure so far, both here and
        // in o below.
        Read_Outcome refused; // a connection that failed fails for every rule of the slave
        for (const std::size_t i : slave.second) {
            Rule_Result &result = results[i];
            const auto start = Steady::now();
            // After a stop the loops still run to the end, so each remaining rule gets its Stopped
            // outcome and its callback.
            if (Stopping()) {
                result.Outcome = Outcome(Outcome_Kind::Stopped);
            } else if (refused.Kind != Outcome_Kind::Waiting) {
                result.Outcome = refused;
                // No time was spent on this rule; the copied outcome carries the time-out's detail
                // but not its wait.
                result.Outcome.Elapsed_Ms = 0;
            } else {
                Read_Outcome o;
                // True for the first rule of a slave and again after Read closed the link on a
                // broken answer. The time measured for such a rule includes the connect.
                if (!link.Connected()) {
                    o = link.Connect(result.Request.Address, result.Request.Port);
                    // Only a failed connect is kept for the slave's other rules. A failed read
                    // counts for its own rule alone, and the next one tries a new connection.
                    if (o.Kind != Outcome_Kind::Waiting && o.Kind != Outcome_Kind::Stopped)
                        refused = o;
                }
                if (o.Kind == Outcome_Kind::Waiting)
                    o = link.Read(result.Request);
                o.Elapsed_Ms = Elapsed_Since(start);
                result.Outcome = std::move(o);
                if (result.Outcome.Kind == Outcome_Kind::Answered)
                    result.Bytes = Gateway_Bytes(result.Request, result.Outcome.Values);
            }
            report(i);
        }
    }
    return results;
}

} // namespace Modbus_Slaves
