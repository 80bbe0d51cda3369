/*
 * Sends echo requests to a dotted address, pausing after each, until two were answered or the time
 * limit is over. Send_Ping drives the loop and PingReply turns each outcome into ping_res, which
 * also gives the final result.
 */
#include "update/Reachability_Check.h"

#include "common/IP_Address.h"
#include "platform/Clock.h"

Reachability_Check::Reachability_Check(Icmp_Echo &echo, Clock &clock) : echo_(echo), clock_(clock)
{
}

void Reachability_Check::PingReply(const Echo_Outcome &outcome)
{
    ping_res = outcome.Result == Echo_Outcome::Kind::Reply && outcome.Bytes_Received > 0 ? Answered : Not_Answered;
}

bool Reachability_Check::Send_Ping(const QString &host, const std::function<void()> &process_events)
{
    ping_res = No_Outcome;
    error_ = Echo_Outcome{};
    requests_ = 0;
    const std::optional<IP_Parts> address = Read_IP_Address(QStringView(host));
    if (!address) {
        error_ = Echo_Outcome{Echo_Outcome::Kind::Bad_Address, 0, host};
        return false;
    }
    const qint64 start = clock_.Now_Ms();
    const QByteArray data = host.toUtf8();
    int answered = 0;
    for (;;) {
        const qint64 sent = clock_.Now_Ms();
        ++requests_;
        const Echo_Outcome outcome = echo_.Send_Echo(*address, data, Receive_Timeout_Ms, process_events);
        // Leaves before PingReply, so the check fails even if earlier requests were answered.
        if (outcome.Failed()) {
            error_ = outcome;
            return false;
        }
        PingReply(outcome);
        // PingReply has already set ping_res, so this normally pauses once, for 10 ms.
        do {
            clock_.Sleep_Ms(Pause_Ms);
            if (process_events)
                process_events();
        } while (ping_res == No_Outcome && clock_.Now_Ms() - sent <= Receive_Timeout_Ms);
        if (ping_res == Answered)
            ++answered;
        // The two answers need not be consecutive. If every request took 410 ms without an answer,
        // the 13th would end the loop at 5330 ms.
        if (answered >= 2 || clock_.Now_Ms() - start > Limit_Ms)
            break;
    }
    return ping_res == Answered;
}
