#pragma once

#include "platform/Icmp_Echo.h"

#include <QString>

#include <functional>

class Clock;

// Whether the gateway answers ICMP echo requests: requests one after another until two have
// been answered or the time limit has passed; the last request's outcome decides.
class Reachability_Check
{
public:
    static constexpr int Packet_Size = 1024;
    static constexpr int Receive_Timeout_Ms = 400;
    static constexpr int Limit_Ms = 5000;
    static constexpr int Pause_Ms = 10;

    // The outcome of the latest request.
    enum Ping_Result { No_Outcome = 0, Answered = 1, Not_Answered = 2 };

    Reachability_Check(Icmp_Echo &echo, Clock &clock);

    // Sends to host, whose text is also each request's data. process_events runs in every pause
    // and while a request waits, so the window keeps painting. True when the last request was
    // answered. An error ends the check at once, as not reachable, with ping_res as it stood; a
    // host that is not a dotted address is such an error before any request.
    bool Send_Ping(const QString &host, const std::function<void()> &process_events = {});

    // After every request: 1 when its reply carried data, else 2.
    void PingReply(const Echo_Outcome &outcome);

    int ping_res = No_Outcome;

    // The failure that ended the last check, if one did.
    const Echo_Outcome &Error() const { return error_; }
    bool Ended_By_Error() const { return error_.Failed(); }
    int Requests_Sent() const { return requests_; }

private:
    Icmp_Echo &echo_;
    Clock &clock_;
    Echo_Outcome error_;
    int requests_ = 0;
};
