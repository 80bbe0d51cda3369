#pragma once

#include "Fake_Clock.h"
#include "platform/Icmp_Echo.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

// An echo client that sends nothing: each request takes the outcome the script gives it for its
// number (0, 1, ...). A time-out moves the fake clock by the whole receive time-out, as a real
// one would take; a reply comes at once.
class Fake_Icmp_Echo final : public Icmp_Echo
{
public:
    enum class Step { Reply, Empty_Reply, Timeout, No_Socket };

    explicit Fake_Icmp_Echo(Fake_Clock &clock) : clock_(clock) {}

    Echo_Outcome Send_Echo(const Echo_Address &address, const QByteArray &data, int timeout_ms,
                           const std::function<void()> &while_waiting) override
    {
        const int number = static_cast<int>(hosts.size());
        hosts.push_back(QString::fromUtf8(data)); // the address text, as the check sends it
        addresses.push_back(address);
        datas.push_back(data);
        timeouts.push_back(timeout_ms);
        if (during_request)
            during_request(number);
        if (while_waiting)
            while_waiting();
        switch (script ? script(number) : Step::Timeout) {
        case Step::Reply:
            return {Echo_Outcome::Kind::Reply, 1016, {}};
        case Step::Empty_Reply:
            return {Echo_Outcome::Kind::Reply, 0, {}};
        case Step::Timeout:
            clock_.Advance(timeout_ms);
            return {Echo_Outcome::Kind::Timed_Out, 0, {}};
        case Step::No_Socket:
            return {Echo_Outcome::Kind::No_Socket, 0, QStringLiteral("Operation not permitted")};
        }
        return {};
    }

    int Requests() const { return static_cast<int>(hosts.size()); }

    std::function<Step(int)> script;         // outcome of request number n
    std::function<void(int)> during_request; // runs inside request number n
    std::vector<QString> hosts;              // the address text of each request
    std::vector<Echo_Address> addresses;
    std::vector<QByteArray> datas;
    std::vector<int> timeouts;

private:
    Fake_Clock &clock_;
};
