#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The outcome of one ICMP echo request.
struct Echo_Outcome
{
    enum class Kind {
        Reply,       // our reply arrived; Bytes_Received counts its data
        Timed_Out,   // no reply of ours within the time-out
        Bad_Address, // the host is not a numeric IPv4 address (names are never looked up)
        No_Socket,   // no ICMP socket could be opened
        Send_Failed, // the request could not be sent or the reply not received
    };
    Kind Result = Kind::Timed_Out;
    int Bytes_Received = 0;
    QString Reason; // the system's reason for the three failures

    bool Failed() const { return Result != Kind::Reply && Result != Kind::Timed_Out; }
};

// Sends one echo request to an IPv4 host and waits for its reply. Tests replace it, so that a
// time-out is tested without a network and without waiting.
class Icmp_Echo
{
public:
    virtual ~Icmp_Echo() = default;

    // Sends one request carrying data to host (a dotted IPv4 address) and waits up to
    // timeout_ms for the reply to this very request. while_waiting runs every few milliseconds
    // during the wait, so the caller's window can keep painting.
    virtual Echo_Outcome Send_Echo(const QString &host, const QByteArray &data, int timeout_ms,
                                   const std::function<void()> &while_waiting) = 0;
};

// The echo client of the operating system. On Linux an unprivileged ICMP datagram socket where
// the system allows it, else a raw socket; on Windows the ICMP helper API. Every request is
// packet_size bytes of ICMP message: the header, the caller's data, then zeros.
class System_Icmp_Echo final : public Icmp_Echo
{
public:
    explicit System_Icmp_Echo(int packet_size = 1024);

    Echo_Outcome Send_Echo(const QString &host, const QByteArray &data, int timeout_ms,
                           const std::function<void()> &while_waiting) override;

private:
    int packet_size_;
    quint16 identifier_;
    quint16 sequence_ = 0;
};

// Reads a dotted IPv4 address of four decimal parts 0 to 255 into its four bytes, most
// significant first. Nothing else is accepted, so no text ever becomes a name lookup.
bool Parse_IPv4(const QString &host, quint8 (&bytes)[4]);
