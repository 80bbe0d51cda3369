#pragma once

#include "modbus/Modbus_Read_Rule.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The slave stand-in: answers on one local address as every slave of the rules would, so that a
// gateway can be tried before the plant's devices exist. The registers and bits that the read
// rules ask for hold a pattern that shows rule and point and changes each second; writes to what
// the rules name are taken and logged. Slaves on one port are told apart by the unit identifier.
namespace Modbus_Slaves {

// The value the stand-in holds for point `point` (from 0) of read rule `rule` in the given second.
// Registers: the rule's number in the high byte (its low 7 bits), the point in the low byte, and
// bit 15 set in odd seconds. Bits: the rule's number in binary, lowest bit first, once for every
// eight points, inverted in odd seconds.
std::uint16_t Pattern_Register(int rule, int point, long long second);
bool Pattern_Bit(int rule, int point, long long second);

// What one slave of one port serves: the ranges of the rules, per data table.
struct Served_Range
{
    Data_Table Table = Data_Table::Holding_Registers;
    std::uint16_t Start = 0;
    std::uint32_t Count = 0;
    int Read_Rule = 0; // the read rule it holds the pattern of; 0 for a write rule's range
};

struct Stand_In_Slave
{
    std::uint16_t Port = 502;
    std::uint8_t Slave_ID = 1;
    std::vector<Served_Range> Ranges;
};

struct Stand_In_Plan
{
    std::vector<Stand_In_Slave> Slaves; // by port, then unit identifier
    QStringList Notes;                  // rules left out, slaves of several addresses merged
};

// The plan for the rules: every rule that can be sent (enabled or not: a stand-in for the whole
// configuration), on its own port or on `one_port` for all.
Stand_In_Plan Plan_Stand_In(const std::vector<Rule_Request> &read_rules, const std::vector<Rule_Request> &write_rules,
                            std::optional<std::uint16_t> one_port);

// At most this many clients are connected at once; one more is accepted, logged and closed.
inline constexpr std::size_t Most_Clients = 64;
// A request not whole this long after its first byte closes the connection: a client that stops
// halfway holds nothing but its own socket.
inline constexpr int Default_Frame_Timeout_Ms = 3000;

class Stand_In
{
public:
    using Log_Callback = std::function<void(const QString &line)>;
    // The second the pattern shows; the wall clock's seconds when not given.
    using Second_Source = std::function<long long()>;

    Stand_In(Stand_In_Plan plan, Log_Callback log, Second_Source second = {});
    ~Stand_In();
    Stand_In(const Stand_In &) = delete;
    Stand_In &operator=(const Stand_In &) = delete;

    // Listens on the address (a dotted address; never a name) on every port of the plan. Port 0
    // in the plan takes a free port (Ports() then tells it). An empty text when every port is
    // open, else what could not be bound and the system's reason; nothing stays open then.
    QString Open(const QString &address);

    // How long a request may take from its first byte to its last; before Serve.
    void Set_Frame_Timeout(int milliseconds) { frame_timeout_ms_ = milliseconds; }

    // The ports listened on, in the plan's order of ports.
    std::vector<std::uint16_t> Ports() const;

    // Answers requests until Stop(); returns at once when nothing was opened.
    void Serve();

    // From any thread or a signal handler.
    void Stop();

private:
    struct Slave_Data;
    struct Listener;
    struct Client;

    void Accept(Listener &listener);
    // Reads what the client sent and answers every whole request; false when the connection is to end.
    bool Receive(Client &client);
    // False when the connection is to end.
    bool Answer(Client &client, const std::uint8_t *frame, int length);
    void Refresh_Pattern(Slave_Data &slave);
    void Close_All();

    Stand_In_Plan plan_;
    Log_Callback log_;
    Second_Source second_;
    QString address_text_;
    std::vector<std::unique_ptr<Listener>> listeners_;
    std::vector<std::unique_ptr<Client>> clients_;
    std::map<std::pair<std::uint16_t, std::uint8_t>, std::unique_ptr<Slave_Data>> slaves_;
    void *context_ = nullptr; // the libmodbus context that frames the answers
    int frame_timeout_ms_ = Default_Frame_Timeout_Ms;
    std::atomic<bool> stop_{false};
    int wake_[2] = {-1, -1};
};

} // namespace Modbus_Slaves
