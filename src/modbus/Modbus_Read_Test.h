#pragma once

#include "modbus/Modbus_Read_Rule.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

// The read test: each read rule's request sent to its slave as the gateway sends it, over
// libmodbus, and what came back. It only reads; write rules are never sent.
namespace Modbus_Slaves {

enum class Outcome_Kind {
    Waiting,        // not run yet
    Answered,       // the values came
    Exception,      // the slave answered with a Modbus exception
    No_Answer,      // nothing, or not the whole answer, within the time-out
    Refused,        // nobody listens on the port
    Connect_Failed, // the connection could not be made or was lost (the system's reason)
    Wrong_Answer,   // an answer that does not belong to the request
    Not_Sent,       // the rule cannot be sent as it stands
    Stopped,        // the test was stopped before the rule's answer came
};

struct Read_Outcome
{
    Outcome_Kind Kind = Outcome_Kind::Waiting;
    int Exception_Code = 0;
    QString Detail;                    // the reason for the kinds that have one
    std::vector<std::uint16_t> Values; // registers, or bits as 0 and 1
    int Elapsed_Ms = 0;
};

struct Rule_Result
{
    Rule_Request Request;
    Read_Outcome Outcome;
    std::vector<std::uint8_t> Bytes; // the gateway's bytes from Position on, when answered
};

struct Test_Timeouts
{
    int Connect_Ms = 1000;
    int Answer_Ms = 1000;
};

// The time-outs the gateway would use: the Modbus TCP time-out of the configuration's ParGen.xml
// for connect and answer alike. Without the file, or where it holds no time-out above 0, the
// page's default of 1000 ms; from_file tells which.
Test_Timeouts Configured_Timeouts(const QString &par_gen_path, bool *from_file = nullptr);

// One run over a list of rules. Rules to the same slave (address and port) go over one
// connection, one after the other, in their order; the slaves are taken in the order of their
// first rule. Stop() may be called from any thread: a pending connect or answer ends at once.
class Read_Test
{
public:
    Read_Test();
    ~Read_Test();
    Read_Test(const Read_Test &) = delete;
    Read_Test &operator=(const Read_Test &) = delete;

    // Called on the running thread with each result as it comes: the index in the rules given.
    using Result_Callback = std::function<void(std::size_t index, const Rule_Result &result)>;

    std::vector<Rule_Result> Run(const std::vector<Rule_Request> &rules, const Test_Timeouts &timeouts,
                                 const Result_Callback &on_result = {});

    void Stop();
    bool Stopping() const { return stop_.load(); }

private:
    class Slave_Link;

    // The socket being used, so that Stop can end its waits; -1 when none.
    void Set_Active_Socket(int socket);

    std::atomic<bool> stop_{false};
    int wake_[2] = {-1, -1}; // a pipe that Stop writes to, ending a connect's wait
    std::mutex socket_lock_;
    int active_socket_ = -1;
};

} // namespace Modbus_Slaves
