#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>

// The outcome of one ICMP echo request.
struct Echo_Outcome
{
    enum class Kind {
        Reply,       // our reply arrived; Bytes_Received counts its data
        Timed_Out,   // no reply of ours within the time-out
        Bad_Address, // the text is not a dotted IPv4 address (found by the caller, which reads it)
        No_Socket,   // no ICMP socket could be opened
        Send_Failed, // the request could not be sent or the reply not received
    };
    Kind Result = Kind::Timed_Out;
    int Bytes_Received = 0;
    QString Reason; // the system's reason for the three failures

    bool Failed() const { return Result != Kind::Reply && Result != Kind::Timed_Out; }
};

// The four bytes of an IPv4 address, most significant first. The caller reads the address text
// with the program's one address reader; no text ever reaches the system, so nothing is ever
// looked up by name.
using Echo_Address = std::array<quint8, 4>;

// Sends one echo request to an IPv4 host and waits for its reply. Tests replace it, so that a
// time-out is tested without a network and without waiting.
class Icmp_Echo
{
public:
    virtual ~Icmp_Echo() = default;

    // Sends one request carrying data to the address and waits up to
    // timeout_ms for the reply to this very request. while_waiting runs every few milliseconds
    // during the wait, so the caller's window can keep painting.
    virtual Echo_Outcome Send_Echo(const Echo_Address &address, const QByteArray &data, int timeout_ms,
                                   const std::function<void()> &while_waiting) = 0;
};

// The echo client of the operating system. On Linux an unprivileged ICMP datagram socket where
// the system allows it, else a raw socket; on Windows the ICMP helper API. Every request is
// packet_size bytes of ICMP message: the header, the caller's data, then zeros.
class System_Icmp_Echo final : public Icmp_Echo
{
public:
    explicit System_Icmp_Echo(int packet_size = 1024);

    Echo_Outcome Send_Echo(const Echo_Address &address, const QByteArray &data, int timeout_ms,
                           const std::function<void()> &while_waiting) override;

private:
    int packet_size_;
    quint16 identifier_;
    quint16 sequence_ = 0;
};
