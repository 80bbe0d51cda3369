/*
 * Serves Modbus TCP slaves made up from the gateway's own rules, so that reads and writes get
 * answers without the real devices. Plan_Stand_In turns the rules into slaves, keyed by port and
 * unit, with the address ranges each one serves; the constructor gives each slave a libmodbus
 * mapping, and Open binds one listener per port. Serve then runs a single poll loop in which
 * Accept takes clients in, Receive cuts their bytes into requests and Answer checks, logs and
 * answers each one. Reads see a pattern that changes with the second, while writes go into the
 * mapping. Open has to succeed before Serve, which returns at once without listeners; Stop ends
 * the loop through a flag and a pipe.
 */
#include "modbus/Modbus_Stand_In.h"

#include <modbus.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace Modbus_Slaves {

namespace {

// The Modbus TCP header: transaction (2 bytes), protocol (2, always 0), length (2: the bytes after
// it, unit identifier and PDU), unit identifier (1).
constexpr int Header_Size = 7;
// The 7 header bytes and a PDU of at most 253. Client::Buffer has this size, so raising one limit
// without the other would let a declared request outgrow the buffer.
constexpr int Most_Frame = 260;
constexpr int Least_Length = 2;             // unit identifier and function code
constexpr int Most_Length = Most_Frame - 6; // 254
constexpr int Reads_Per_Turn = 16;          // so that a client that sends without pause starves no other

using Clock = std::chrono::steady_clock;

modbus_t *Context(void *context)
{
    return static_cast<modbus_t *>(context);
}

QString System_Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The address as one number in host byte order, first part highest: it compares slaves by address
// in the plan and, after htonl, gives bind its address.
std::uint32_t Address_Key(const IP_Parts &a)
{
    return std::uint32_t(a[0]) << 24 | std::uint32_t(a[1]) << 16 | std::uint32_t(a[2]) << 8 | a[3];
}

// Decimal with four hexadecimal digits: 256 gives "256 (0x0100)".
QString Hex_Value(std::uint16_t value)
{
    return QStringLiteral("%1 (0x%2)").arg(value).arg(value, 4, 16, QLatin1Char('0'));
}

} // namespace

// The rule's low 7 bits go into the high byte, the point's low 8 bits into the low byte, and the
// top bit is set in odd seconds. Rule 3, point 5 reads 0x0305 (773) in an even second and 0x8305
// (33541) in an odd one, so a reader can tell rule, position and fresh values apart. Rules 128
// apart and points 256 apart look the same.
std::uint16_t Pattern_Register(int rule, int point, long long second)
{
    const auto value = std::uint16_t((rule & 0x7F) << 8 | (point & 0xFF));
    return second % 2 != 0 ? std::uint16_t(value | 0x8000) : value;
}

// The points show the rule number's low 8 bits, lowest first and repeating every 8 points,
// inverted in odd seconds. Rule 5 (binary 101) gives 1 0 1 0 0 0 0 0 in an even second and 0 1 0 1
// 1 1 1 1 in an odd one.
bool Pattern_Bit(int rule, int point, long long second)
{
    const bool bit = ((rule & 0xFF) >> (point % 8) & 1) != 0;
    return second % 2 != 0 ? !bit : bit;
}

Stand_In_Plan Plan_Stand_In(const std::vector<Rule_Request> &read_rules, const std::vector<Rule_Request> &write_rules,
                            std::optional<std::uint16_t> one_port)
{
    Stand_In_Plan plan;
    // Holds indexes into plan.Slaves, not pointers, since the vector moves its elements as it
    // grows. They are valid only until the sort at the end.
    std::map<std::pair<std::uint16_t, std::uint8_t>, std::size_t> slave_at;
    // The slave (address and port) that first named each port and unit, and the rule that did.
    std::map<std::pair<std::uint16_t, std::uint8_t>, std::pair<std::pair<std::uint32_t, std::uint16_t>, QString>>
        first_of;
    auto add = [&](const Rule_Request &r, bool read) {
        const QString name =
            QStringLiteral("%1 rule %2").arg(read ? QStringLiteral("read") : QStringLiteral("write")).arg(r.Rule);
        if (!r.Not_Sendable.isEmpty()) {
            plan.Notes << QStringLiteral("%1 left out: %2").arg(name, r.Not_Sendable);
            return;
        }
        // With one_port, slaves that differed only by port also fall together. The texts below
        // keep r.Port, the port the rule itself names.
        const std::uint16_t port = one_port ? *one_port : r.Port;
        const auto key = std::make_pair(port, r.Slave_ID);
        const QString slave = QStringLiteral("%1:%2 ID %3").arg(Address_Text(r.Address)).arg(r.Port).arg(r.Slave_ID);
        const auto origin = std::make_pair(Address_Key(r.Address), r.Port);
        // try_emplace leaves an existing entry alone, so later rules are compared with the first
        // rule that named this port and unit. Several rules to the same origin give no note.
        const auto [first, added] = first_of.try_emplace(key, origin, QStringLiteral("%1 (%2)").arg(name, slave));
        if (!added && first->second.first != origin)
            plan.Notes
                << QStringLiteral("%1: %2 is served as the same slave as %3").arg(name, slave, first->second.second);
        const auto [at, new_slave] = slave_at.try_emplace(key, plan.Slaves.size());
        if (new_slave)
            plan.Slaves.push_back({port, r.Slave_ID, {}});
        Served_Range range;
        range.Table = r.Table();
        range.Start = r.Start;
        // Cuts the range at the end of the 16-bit address space: start 65530 with count 10 keeps 6
        // points, 65530 to 65535. This also keeps the last address, Start + Count - 1, within 16
        // bits when Open logs it.
        range.Count = std::min<std::uint32_t>(r.Count, 65536u - r.Start);
        // 0 marks a write rule's range, which Refresh_Pattern leaves alone so that written values
        // stay.
        range.Read_Rule = read ? r.Rule : 0;
        if (range.Count > 0)
            plan.Slaves[at->second].Ranges.push_back(range);
    };
    for (const Rule_Request &r : read_rules)
        add(r, true);
    for (const Rule_Request &r : write_rules)
        add(r, false);
    std::stable_sort(plan.Slaves.begin(), plan.Slaves.end(), [](const Stand_In_Slave &a, const Stand_In_Slave &b) {
        return a.Port != b.Port ? a.Port < b.Port : a.Slave_ID < b.Slave_ID;
    });
    return plan;
}

// One slave at run time: its plan, the libmodbus mapping it owns and frees, and the second its
// pattern belongs to. Mapping stays null when libmodbus could not allocate it, which Open reports
// before anything listens.
struct Stand_In::Slave_Data
{
    Stand_In_Slave Plan;
    modbus_mapping_t *Mapping = nullptr;
    long long Second = -1; // the second the pattern was last filled for

    ~Slave_Data()
    {
        if (Mapping)
            modbus_mapping_free(Mapping);
    }

    // True when each address lies in some range of the table. The ranges need not be the same one:
    // with 0-9 and 10-19 served, a read of 5-14 is covered. The sum is taken in 32 bits, so a
    // request running past 65535 does not wrap round to 0 but finds no range and is refused.
    bool Serves(Data_Table table, std::uint32_t start, std::uint32_t count) const
    {
        for (std::uint32_t a = start; a < start + count; ++a) {
            const bool covered = std::any_of(Plan.Ranges.begin(), Plan.Ranges.end(), [&](const Served_Range &r) {
                return r.Table == table && a >= r.Start && a < r.Start + r.Count;
            });
            if (!covered)
                return false;
        }
        return true;
    }
};

struct Stand_In::Listener
{
    int Socket = -1;
    std::uint16_t Port = 0;
};

// One connection and the request it is sending. Buffer starts with the first byte of a request, as
// Receive moves what follows an answered request to the front. Begun is set exactly while Held is
// above 0, and Serve measures the time-out from it.
struct Stand_In::Client
{
    int Socket = -1;
    std::uint16_t Port = 0; // the port it came in on
    QString Peer;
    std::uint8_t Buffer[Most_Frame] = {};
    int Held = 0;                           // bytes of the request under way
    std::optional<Clock::time_point> Begun; // when its first byte came
};

Stand_In::Stand_In(Stand_In_Plan plan, Log_Callback log, Second_Source second)
    : plan_(std::move(plan)), log_(std::move(log)), second_(std::move(second))
{
    // Non-blocking, so that Stop cannot hang on a full pipe. Without a pipe the ends stay -1,
    // which poll ignores; Serve then notices the stop flag when its wait ends, after 500 ms at the
    // latest.
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
        wake_[0] = wake_[1] = -1;
    if (!second_) {
        const auto start = std::chrono::steady_clock::now();
        // Counts whole seconds from construction on the steady clock, so a change of the system
        // time does not disturb the pattern. The first value, 0, differs from Slave_Data's initial
        // -1, so the first read fills the pattern.
        second_ = [start] {
            return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
        };
    }
    for (const Stand_In_Slave &s : plan_.Slaves) {
        auto data = std::make_unique<Slave_Data>();
        data->Plan = s;
        // Each table spans its ranges from the lowest address to the highest; what lies between
        // the ranges is refused by Serves, not by the mapping.
        std::uint32_t low[4] = {65536, 65536, 65536, 65536};
        // high is one past the last address. Ranges 100-109 and 200-204 give low 100 and high 205,
        // a mapping of 105 points from 100 on. A table without ranges keeps low above high and
        // becomes a span of 0 points.
        std::uint32_t high[4] = {0, 0, 0, 0};
        for (const Served_Range &r : s.Ranges) {
            const auto t = std::size_t(r.Table);
            low[t] = std::min<std::uint32_t>(low[t], r.Start);
            high[t] = std::max<std::uint32_t>(high[t], r.Start + r.Count);
        }
        auto span = [&](Data_Table table, unsigned &start, int &count) {
            const auto t = std::size_t(table);
            start = high[t] > low[t] ? low[t] : 0;
            count = high[t] > low[t] ? int(high[t] - low[t]) : 0;
        };
        unsigned start[4];
        int count[4];
        for (Data_Table t : {Data_Table::Coils, Data_Table::Discrete_Inputs, Data_Table::Holding_Registers,
                             Data_Table::Input_Registers})
            span(t, start[std::size_t(t)], count[std::size_t(t)]);
        // libmodbus takes coils, discrete inputs, holding registers and input registers in this
        // order, so the indexes 0 to 3 rely on Data_Table numbering its tables the same way.
        data->Mapping = modbus_mapping_new_start_address(start[0], unsigned(count[0]), start[1], unsigned(count[1]),
                                                         start[2], unsigned(count[2]), start[3], unsigned(count[3]));
        slaves_[{s.Port, s.Slave_ID}] = std::move(data);
    }
}

// The sockets are closed here first because modbus_free releases only the context, not the socket
// last set in it.
Stand_In::~Stand_In()
{
    Close_All();
    if (context_)
        modbus_free(Context(context_));
    for (int fd : wake_)
        if (fd >= 0)
            ::close(fd);
}

void Stand_In::Close_All()
{
    for (const auto &c : clients_)
        ::close(c->Socket);
    clients_.clear();
    for (const auto &l : listeners_)
        ::close(l->Socket);
    listeners_.clear();
}

// Returns an empty text on success and the reason otherwise. It closes what an earlier Open left,
// so it can be called again, and it is all or nothing: if one port cannot be listened on, the
// listeners already made are closed too.
QString Stand_In::Open(const QString &address)
{
    Close_All();
    const std::optional<IP_Parts> parts = Read_IP_Address(QStringView(address));
    if (!parts)
        return QStringLiteral("%1 is not an address (only dotted numbers are taken, never a name)").arg(address);
    if (plan_.Slaves.empty())
        return QStringLiteral("nothing to serve: no rule of the configuration can be sent");
    for (const auto &[key, data] : slaves_)
        if (!data->Mapping)
            return QStringLiteral("the registers of unit %1 cannot be held: %2")
                .arg(key.second)
                .arg(System_Reason(errno));
    address_text_ = Address_Text(*parts);
    // The context makes no connection of its own: Answer gives it the client's socket before each
    // reply. Its port, 502, therefore has no bearing on the ports listened on, and one context
    // serves repeated calls.
    if (!context_)
        context_ = modbus_new_tcp(address_text_.toLatin1().constData(), 502);
    if (!context_)
        return QStringLiteral("libmodbus: %1").arg(System_Reason(errno));

    // Several units can share a port, which must be bound only once.
    std::vector<std::uint16_t> ports;
    for (const Stand_In_Slave &s : plan_.Slaves)
        if (std::find(ports.begin(), ports.end(), s.Port) == ports.end())
            ports.push_back(s.Port);
    for (const std::uint16_t port : ports) {
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        // errno is kept at once, since the close on the error path may overwrite it before the
        // reason is built.
        int error = s < 0 ? errno : 0;
        if (s >= 0) {
            const int on = 1;
            ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
            sockaddr_in at{};
            at.sin_family = AF_INET;
            at.sin_port = htons(port);
            at.sin_addr.s_addr = htonl(Address_Key(*parts));
            if (::bind(s, reinterpret_cast<const sockaddr *>(&at), sizeof at) != 0 || ::listen(s, 16) != 0)
                error = errno;
        }
        if (error != 0) {
            if (s >= 0)
                ::close(s);
            Close_All();
            return QStringLiteral("cannot listen on %1:%2: %3").arg(address_text_).arg(port).arg(System_Reason(error));
        }
        auto listener = std::make_unique<Listener>();
        listener->Socket = s;
        listener->Port = port;
        sockaddr_in bound{};
        socklen_t size = sizeof bound;
        if (port == 0 && ::getsockname(s, reinterpret_cast<sockaddr *>(&bound), &size) == 0)
            listener->Port = ntohs(bound.sin_port);
        listeners_.push_back(std::move(listener));
    }
    // Port 0 asked for a free port: the slaves are found under the one it got.
    if (ports.size() == 1 && ports[0] == 0 && listeners_[0]->Port != 0) {
        // The map is built anew because the port is part of its key. The units stay as they are
        // and all had port 0, so no two entries collide. plan_ keeps port 0, and a later Open asks
        // for a free port again.
        std::map<std::pair<std::uint16_t, std::uint8_t>, std::unique_ptr<Slave_Data>> moved;
        for (auto &[key, data] : slaves_) {
            data->Plan.Port = listeners_[0]->Port;
            moved[{listeners_[0]->Port, key.second}] = std::move(data);
        }
        slaves_ = std::move(moved);
    }
    for (const auto &[key, data] : slaves_) {
        QStringList ranges;
        for (const Served_Range &r : data->Plan.Ranges)
            ranges << QStringLiteral("%1-%2").arg(Register_Number(r.Table, r.Start),
                                                  Register_Number(r.Table, std::uint16_t(r.Start + r.Count - 1)));
        log_(QStringLiteral("%1:%2 unit %3 serves %4")
                 .arg(address_text_)
                 .arg(key.first)
                 .arg(key.second)
                 .arg(ranges.join(u' ')));
    }
    return {};
}

std::vector<std::uint16_t> Stand_In::Ports() const
{
    std::vector<std::uint16_t> ports;
    for (const auto &l : listeners_)
        ports.push_back(l->Port);
    return ports;
}

// The flag is set before the byte is written, so that the loop finds it when the pipe wakes it.
// Serve does not read the byte out, so a poll that begins only after this call returns at once as
// well.
void Stand_In::Stop()
{
    stop_.store(true);
    if (wake_[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_[1], &byte, 1);
    }
}

// Runs until Stop or until poll fails for a reason other than a signal. Clients, listeners and
// mappings are used here without a lock; Stop touches only the flag and the pipe.
void Stand_In::Serve()
{
    while (!stop_.load() && !listeners_.empty()) {
        // Wake for the first client whose request runs out of time, at the latest every 500 ms.
        int wait_ms = 500;
        const Clock::time_point now = Clock::now();
        for (const auto &c : clients_)
            if (c->Begun) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                      *c->Begun + std::chrono::milliseconds(frame_timeout_ms_) - now)
                                      .count();
                // The cast drops the fraction, so 1 ms is added to wake after the deadline and not
                // just before it: 120.7 ms left becomes 120, then a wait of 121. The upper bound
                // is the wait found so far, which leaves the shortest of all clients; a deadline
                // already past gives 0.
                wait_ms = int(std::clamp<long long>(left + 1, 0, wait_ms));
            }
        // The order is fixed, as the results are found by position: the pipe at 0, listener i at 1
        // + i, client i at 1 + listener_count + i.
        std::vector<pollfd> waits;
        waits.push_back({wake_[0], POLLIN, 0});
        for (const auto &l : listeners_)
            waits.push_back({l->Socket, POLLIN, 0});
        for (const auto &c : clients_)
            waits.push_back({c->Socket, POLLIN, 0});
        const int rc = ::poll(waits.data(), nfds_t(waits.size()), wait_ms);
        // After a signal rc is -1 and the entries hold no results. The loops below that look at
        // revents therefore ask for rc > 0, while the time-outs are still checked.
        if (rc < 0 && errno != EINTR)
            break;
        if (stop_.load())
            break;
        const std::size_t listener_count = listeners_.size();
        const std::size_t polled_clients = clients_.size();
        // Every client is served from what it has sent; none waits for another's next byte.
        std::vector<bool> ended(polled_clients, false);
        for (std::size_t i = 0; i < polled_clients && rc > 0; ++i)
            if (waits[1 + listener_count + i].revents & (POLLIN | POLLHUP | POLLERR))
                ended[i] = !Receive(*clients_[i]);
        // Taken after the reading, so a request completed in this round has already cleared or
        // renewed Begun and is not counted as late.
        const Clock::time_point after = Clock::now();
        for (std::size_t i = 0; i < polled_clients; ++i) {
            Client &c = *clients_[i];
            if (!ended[i] && c.Begun && after - *c.Begun >= std::chrono::milliseconds(frame_timeout_ms_)) {
                log_(QStringLiteral("%1:%2 %3: request not whole within %4 ms, connection closed")
                         .arg(address_text_)
                         .arg(c.Port)
                         .arg(c.Peer)
                         .arg(frame_timeout_ms_));
                ended[i] = true;
            }
        }
        // From the back, so that erasing a client does not shift those still to be looked at and
        // ended[i] keeps matching clients_[i].
        for (std::size_t i = polled_clients; i-- > 0;) {
            if (!ended[i])
                continue;
            log_(QStringLiteral("%1:%2 %3 disconnected")
                     .arg(address_text_)
                     .arg(clients_[i]->Port)
                     .arg(clients_[i]->Peer));
            ::close(clients_[i]->Socket);
            clients_.erase(clients_.begin() + std::ptrdiff_t(i));
        }
        // New clients last, so that the indexes above still match the sockets polled.
        for (std::size_t i = 0; i < listener_count && rc > 0; ++i)
            if (waits[1 + i].revents & POLLIN)
                Accept(*listeners_[i]);
    }
}

// Takes every connection waiting, until the non-blocking accept4 finds none or fails. Above
// Most_Clients a connection is accepted and closed at once, so the peer learns of it instead of
// waiting in the queue. The new socket is made non-blocking too, which Receive needs to stop when
// the data runs out.
void Stand_In::Accept(Listener &listener)
{
    for (;;) {
        sockaddr_in from{};
        socklen_t size = sizeof from;
        const int s =
            ::accept4(listener.Socket, reinterpret_cast<sockaddr *>(&from), &size, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (s < 0)
            return;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        const QString peer = QStringLiteral("%1:%2").arg(QLatin1String(text)).arg(ntohs(from.sin_port));
        if (clients_.size() >= Most_Clients) {
            log_(QStringLiteral("%1:%2 connection from %3 refused: %4 clients already (the most served at once)")
                     .arg(address_text_)
                     .arg(listener.Port)
                     .arg(peer)
                     .arg(Most_Clients));
            ::close(s);
            continue;
        }
        auto client = std::make_unique<Client>();
        client->Socket = s;
        client->Port = listener.Port;
        client->Peer = peer;
        log_(QStringLiteral("%1:%2 connection from %3").arg(address_text_).arg(listener.Port).arg(peer));
        clients_.push_back(std::move(client));
    }
}

// Reads what has come and answers each whole request in it, in order. False means that the
// connection is to be closed; Serve does that, so the socket and the client stay valid here. What
// is left after the last turn is reported by the next poll.
bool Stand_In::Receive(Client &client)
{
    for (int turn = 0; turn < Reads_Per_Turn; ++turn) {
        // There is room for at least one byte: a whole request is at most Most_Frame long and is
        // taken out below, so what remains is shorter. With a length of 0, recv would return 0 and
        // look like a closed connection.
        const ssize_t n = ::recv(client.Socket, client.Buffer + client.Held, std::size_t(Most_Frame - client.Held), 0);
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        if (n == 0)
            return false;
        // Only the first byte starts the clock. Later pieces do not extend it, so a request sent
        // byte by byte still has to be whole within the time-out.
        if (client.Held == 0)
            client.Begun = Clock::now();
        client.Held += int(n);
        // Every whole request in the buffer, each taken by the length its header declares.
        while (client.Held >= Header_Size) {
            const std::uint8_t *b = client.Buffer;
            const int protocol = b[2] << 8 | b[3];
            const int length = b[4] << 8 | b[5];
            auto refuse = [&](const QString &why) {
                log_(QStringLiteral("%1:%2 %3: %4, connection closed")
                         .arg(address_text_)
                         .arg(client.Port)
                         .arg(client.Peer, why));
                return false;
            };
            // A wrong protocol or length leaves no way to tell where the next request starts, so
            // the connection is closed and no exception is sent.
            if (protocol != 0)
                return refuse(QStringLiteral("protocol identifier %1 is not Modbus (0)").arg(protocol));
            if (length < Least_Length || length > Most_Length)
                return refuse(QStringLiteral("a request of %1 bytes declared (Modbus TCP allows %2 to %3)")
                                  .arg(length)
                                  .arg(Least_Length)
                                  .arg(Most_Length));
            // The length counts from the unit identifier on, after the first 6 bytes. A read
            // request declares 6 and is 12 bytes long.
            const int frame = 6 + length;
            if (client.Held < frame)
                break;
            if (!Answer(client, b, frame))
                return false;
            // A client may send requests without waiting for answers: of 30 bytes held, a request
            // of 12 is removed and 18 move to the front for the next pass. query in Answer points
            // into this buffer, so the move has to come after it.
            std::memmove(client.Buffer, client.Buffer + frame, std::size_t(client.Held - frame));
            client.Held -= frame;
            client.Begun = client.Held > 0 ? std::optional<Clock::time_point>(Clock::now()) : std::nullopt;
        }
    }
    return true;
}

// Fills the read rules' ranges once per second, on the first read in it, so that reads within one
// second agree. A value written inside a read rule's range is lost at the next fill; one written
// where only write rules reach stays.
void Stand_In::Refresh_Pattern(Slave_Data &slave)
{
    const long long second = second_();
    if (second == slave.Second)
        return;
    slave.Second = second;
    modbus_mapping_t &m = *slave.Mapping;
    // In reverse, so that where two read rules overlap the first one's pattern shows.
    for (auto r = slave.Plan.Ranges.rbegin(); r != slave.Plan.Ranges.rend(); ++r) {
        if (r->Read_Rule == 0)
            continue;
        for (std::uint32_t p = 0; p < r->Count; ++p) {
            const std::uint32_t a = r->Start + p;
            switch (r->Table) {
            case Data_Table::Coils:
                // The mapping's arrays start at the table's lowest served address, so that start
                // is subtracted: with start 100, address 105 is element 5.
                m.tab_bits[a - unsigned(m.start_bits)] = Pattern_Bit(r->Read_Rule, int(p), second) ? 1 : 0;
                break;
            case Data_Table::Discrete_Inputs:
                m.tab_input_bits[a - unsigned(m.start_input_bits)] = Pattern_Bit(r->Read_Rule, int(p), second) ? 1 : 0;
                break;
            case Data_Table::Holding_Registers:
                m.tab_registers[a - unsigned(m.start_registers)] = Pattern_Register(r->Read_Rule, int(p), second);
                break;
            case Data_Table::Input_Registers:
                m.tab_input_registers[a - unsigned(m.start_input_registers)] =
                    Pattern_Register(r->Read_Rule, int(p), second);
                break;
            }
        }
    }
}

// Handles one whole request, header included; Receive has ensured at least 8 bytes, so unit and
// function can be read. The checks run from unit and function over quantity and length to the
// addresses, and the first that fails decides the exception. False means that the reply could not
// be sent, which ends the connection.
bool Stand_In::Answer(Client &client, const std::uint8_t *query, int length)
{
    modbus_t *ctx = Context(context_);
    // The context is shared by all clients, and modbus_reply sends to the socket set in it;
    // without this line the reply could go to the client served before.
    modbus_set_socket(ctx, client.Socket);
    const int h = Header_Size;
    const std::uint8_t unit = query[h - 1];
    const std::uint8_t function = query[h];
    auto word = [&](int at) {
        // Fields beyond the end of a short request read as 0, so address and count can be taken
        // before the length is checked.
        return at + 1 < length ? std::uint16_t(query[at] << 8 | query[at + 1]) : std::uint16_t(0);
    };
    const std::uint16_t address = word(h + 1);
    const std::uint16_t count = word(h + 3); // for functions 5 and 6 the value written

    QString line = QStringLiteral("%1:%2 unit %3: %4 (%5)")
                       .arg(address_text_)
                       .arg(client.Port)
                       .arg(unit)
                       .arg(Function_Name(function))
                       .arg(function, 2, 10, QLatin1Char('0'));
    // Each line is logged before its answer goes out, so the log is complete once the answer came.
    // The request's function code with its top bit set, whatever the code: an exception to a
    // code of 0x80 or above must not read as an answer to another function.
    auto refuse = [&](int code) {
        log_(line + QStringLiteral(" -> exception %1 %2").arg(code).arg(Exception_Name(code)));
        // The transaction is copied so that the client can match the reply; the length 3 covers
        // unit, function and code. A refused function 3 is answered as 0x83.
        const std::uint8_t reply[] = {query[0],          query[1], 0, 0, 0, 3, unit, std::uint8_t(function | 0x80),
                                      std::uint8_t(code)};
        // MSG_NOSIGNAL turns a connection already closed by the client into an error instead of a
        // SIGPIPE that would end the process.
        return ::send(client.Socket, reply, sizeof reply, MSG_NOSIGNAL) == ssize_t(sizeof reply);
    };

    const auto slave = slaves_.find({client.Port, unit});
    if (slave == slaves_.end())
        return refuse(MODBUS_EXCEPTION_GATEWAY_TARGET);
    Slave_Data &data = *slave->second;

    Data_Table table = Data_Table::Holding_Registers;
    // These defaults stand for functions 5 and 6, which write one point and carry a value where
    // the others have their count.
    std::uint32_t points = 1;
    int most = 1;
    bool write = false;
    switch (function) {
    case 1:
        table = Data_Table::Coils, points = count, most = MODBUS_MAX_READ_BITS;
        break;
    case 2:
        table = Data_Table::Discrete_Inputs, points = count, most = MODBUS_MAX_READ_BITS;
        break;
    case 3:
        table = Data_Table::Holding_Registers, points = count, most = MODBUS_MAX_READ_REGISTERS;
        break;
    case 4:
        table = Data_Table::Input_Registers, points = count, most = MODBUS_MAX_READ_REGISTERS;
        break;
    case 5:
        table = Data_Table::Coils, write = true;
        break;
    case 6:
        table = Data_Table::Holding_Registers, write = true;
        break;
    case 15:
        table = Data_Table::Coils, points = count, most = MODBUS_MAX_WRITE_BITS, write = true;
        break;
    case 16:
        table = Data_Table::Holding_Registers, points = count, most = MODBUS_MAX_WRITE_REGISTERS, write = true;
        break;
    default:
        return refuse(MODBUS_EXCEPTION_ILLEGAL_FUNCTION);
    }
    line += QStringLiteral(" address %1 (%2)").arg(address).arg(Register_Number(table, address));
    if (!write || function == 15 || function == 16)
        line += QStringLiteral(" count %1").arg(count);
    // The PDU must be as long as its function says: address and count (or value), and for the
    // multiple writes a byte count that matches the count and the bytes it announces.
    const int pdu = length - h;
    bool whole = pdu == 5;
    if (function == 15 || function == 16) {
        const int bytes = pdu >= 6 ? query[h + 5] : -1;
        // Bits are packed 8 to a byte, rounded up: 10 coils need 2 bytes and a PDU of 8. Two
        // registers need 4 bytes and a PDU of 10.
        const int wanted = function == 15 ? int((points + 7) / 8) : int(2 * points);
        whole = bytes >= 0 && pdu == 6 + bytes && bytes == wanted;
    }
    if (!whole || points < 1 || int(points) > most || (function == 5 && count != 0 && count != 0xFF00))
        return refuse(MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE);
    // The mapping also holds the gaps between ranges, and libmodbus would answer for them, so they
    // have to be refused here.
    if (!data.Serves(table, address, points))
        return refuse(MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS);

    if (!write)
        Refresh_Pattern(data);
    if (write) {
        QStringList values;
        if (function == 5) {
            values << (count == 0xFF00 ? QStringLiteral("1") : QStringLiteral("0"));
        } else if (function == 6) {
            values << Hex_Value(count);
        } else if (function == 15) {
            // Coils come lowest bit first: point 9 is bit 1 of the second data byte.
            for (std::uint32_t i = 0; i < points && h + 6 + int(i / 8) < length; ++i)
                values << QString::number(query[h + 6 + int(i / 8)] >> (i % 8) & 1);
        } else {
            for (std::uint32_t i = 0; i < points; ++i)
                values << Hex_Value(word(h + 6 + 2 * int(i)));
        }
        line += QStringLiteral(" values ") + values.join(QStringLiteral(", "));
    }
    log_(line);
    // For a read, libmodbus builds the answer from the mapping; for a write, it stores the values
    // there and confirms.
    return modbus_reply(ctx, query, length, data.Mapping) >= 0;
}

} // namespace Modbus_Slaves
