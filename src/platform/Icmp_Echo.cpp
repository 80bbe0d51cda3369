/*
 * Sends one ICMP echo request and waits for its reply, with one Send_Echo for Windows and another
 * for other systems. Both pad the data through Request_Data and wait in short steps, running
 * while_waiting on the calling thread in between. On Windows the system's helper matches reply to
 * request. Elsewhere the code builds the packet itself and reads until one fits by sender,
 * identifier and sequence, or the deadline passes. Handles and sockets live for one call only.
 */
#include "platform/Icmp_Echo.h"

#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

// The random 16-bit identifier makes it unlikely that two running instances take each other's
// replies for their own on raw sockets.
System_Icmp_Echo::System_Icmp_Echo(int packet_size)
    : packet_size_(packet_size), identifier_(static_cast<quint16>(QRandomGenerator::global()->generate() & 0xFFFFu))
{
}

namespace {

constexpr int Header_Size = 8;
constexpr int Wait_Step_Ms = 10;

// The request's data: the caller's bytes, then zeros up to the packet size.
QByteArray Request_Data(const QByteArray &data, int packet_size)
{
    // Data longer than the wanted size is sent whole, never cut. With a packet size of 1024, 5
    // bytes of data grow to 1016, and the header makes up the rest.
    QByteArray padded = data;
    const int wanted = std::max(packet_size - Header_Size, 0);
    if (padded.size() < wanted)
        padded.append(wanted - padded.size(), '\0');
    return padded;
}

} // namespace

#ifdef _WIN32

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>

namespace {

QString Windows_Reason(DWORD code)
{
    wchar_t *text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in the pointer,
    // hence the cast and the LocalFree below. System messages end in a line break, which trimmed()
    // removes.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString reason = text ? QString::fromWCharArray(text).trimmed() : QStringLiteral("error %1").arg(code);
    if (text)
        LocalFree(text);
    return reason;
}

} // namespace

Echo_Outcome System_Icmp_Echo::Send_Echo(const Echo_Address &target, const QByteArray &data, int timeout_ms,
                                         const std::function<void()> &while_waiting)
{
    IPAddr address = 0;
    std::memcpy(&address, target.data(), 4); // network order, as the bytes stand

    HANDLE icmp = IcmpCreateFile();
    if (icmp == INVALID_HANDLE_VALUE)
        return {Echo_Outcome::Kind::No_Socket, 0, Windows_Reason(GetLastError())};
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!event) {
        IcmpCloseHandle(icmp);
        return {Echo_Outcome::Kind::No_Socket, 0, Windows_Reason(GetLastError())};
    }

    QByteArray request = Request_Data(data, packet_size_);
    std::vector<char> reply(sizeof(ICMP_ECHO_REPLY) + static_cast<size_t>(request.size()) + 8 + 64);
    // Starts as Timed_Out, so no reply at all and a reply with any status but IP_SUCCESS both end
    // as a time-out.
    Echo_Outcome outcome;
    const DWORD sent =
        IcmpSendEcho2(icmp, event, nullptr, nullptr, address, request.data(), static_cast<WORD>(request.size()),
                      nullptr, reply.data(), static_cast<DWORD>(reply.size()), static_cast<DWORD>(timeout_ms));
    // Read at once, before another system call can overwrite it. With an event given, a return of
    // 0 with ERROR_IO_PENDING is the normal case: the request is on its way.
    const DWORD send_error = GetLastError();
    if (sent == 0 && send_error != ERROR_IO_PENDING) {
        outcome = {Echo_Outcome::Kind::Send_Failed, 0, Windows_Reason(send_error)};
    } else {
        // The helper matches the reply to its request and signals by its own time-out; we keep the
        // window alive meanwhile, and never free the reply buffer while the request may still write it.
        DWORD waited = WAIT_TIMEOUT;
        while ((waited = WaitForSingleObject(event, Wait_Step_Ms)) == WAIT_TIMEOUT) {
            if (while_waiting)
                while_waiting();
        }
        const DWORD replies =
            waited == WAIT_OBJECT_0 ? IcmpParseReplies(reply.data(), static_cast<DWORD>(reply.size())) : 0;
        if (replies > 0) {
            const auto *echo = reinterpret_cast<const ICMP_ECHO_REPLY *>(reply.data());
            if (echo->Status == IP_SUCCESS)
                outcome = {Echo_Outcome::Kind::Reply, echo->DataSize, {}};
        }
    }
    CloseHandle(event);
    IcmpCloseHandle(icmp);
    return outcome;
}

#else

#include <QtGlobal>

#include <cerrno>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Steady = std::chrono::steady_clock;

// Never negative, and cut to whole milliseconds: with 0.9 ms left it gives 0, which the caller
// takes as the end of the wait.
int Remaining_Ms(Steady::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

QString Errno_Text(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Adds the bytes as big-endian 16-bit words, folds the carries back in and inverts the result. The
// words 0800, 1234 and 0001 add up to 1A35, so the checksum is E5CA. An odd last byte counts as
// the high half of a word.
quint16 Internet_Checksum(const QByteArray &bytes)
{
    quint32 sum = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    qsizetype n = bytes.size();
    for (; n > 1; p += 2, n -= 2)
        sum += static_cast<quint32>(p[0] << 8 | p[1]);
    if (n == 1)
        sum += static_cast<quint32>(p[0] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFFu) + (sum >> 16);
    return static_cast<quint16>(~sum & 0xFFFFu);
}

// Closes the socket on every way out.
struct Socket
{
    // -1 means that nothing is open, so the destructor has nothing to close.
    int fd = -1;
    ~Socket()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

Echo_Outcome System_Icmp_Echo::Send_Echo(const Echo_Address &bytes, const QByteArray &data, int timeout_ms,
                                         const std::function<void()> &while_waiting)
{
    // The datagram socket needs no privilege where ping_group_range allows it; the kernel then
    // owns the identifier and the checksum.
    Socket socket;
    bool raw = false;
    socket.fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (socket.fd < 0) {
        // Saved before the second attempt overwrites errno, so that the message can give both
        // reasons.
        const int dgram_error = errno;
        socket.fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (socket.fd < 0) {
            const int raw_error = errno;
            return {Echo_Outcome::Kind::No_Socket, 0,
                    QStringLiteral("ICMP datagram socket: %1; raw socket: %2")
                        .arg(Errno_Text(dgram_error), Errno_Text(raw_error))};
        }
        raw = true;
    }

    // Wraps from 65535 to 0. A late reply to the previous request carries another number and is
    // passed over below.
    const quint16 sequence = ++sequence_;
    QByteArray packet(Header_Size, '\0');
    packet[0] = 8; // echo request
    packet[4] = static_cast<char>(identifier_ >> 8);
    packet[5] = static_cast<char>(identifier_ & 0xFF);
    packet[6] = static_cast<char>(sequence >> 8);
    packet[7] = static_cast<char>(sequence & 0xFF);
    packet += Request_Data(data, packet_size_);
    // Bytes 2 and 3 must still be zero here, because the checksum is computed over the whole
    // message with its own field empty.
    const quint16 checksum = Internet_Checksum(packet);
    packet[2] = static_cast<char>(checksum >> 8);
    packet[3] = static_cast<char>(checksum & 0xFF);

    sockaddr_in target{};
    target.sin_family = AF_INET;
    std::memcpy(&target.sin_addr, bytes.data(), 4);
    // Fixed once, before sending, so packets that are skipped below can't lengthen the wait.
    const Steady::time_point deadline = Steady::now() + std::chrono::milliseconds(timeout_ms);
    if (::sendto(socket.fd, packet.constData(), static_cast<size_t>(packet.size()), 0,
                 reinterpret_cast<const sockaddr *>(&target), sizeof(target)) < 0)
        return {Echo_Outcome::Kind::Send_Failed, 0, Errno_Text(errno)};

    quint16 expected_identifier = identifier_;
    if (!raw) {
        // The kernel put the socket's own number in place of our identifier.
        sockaddr_in own{};
        socklen_t own_size = sizeof(own);
        if (::getsockname(socket.fd, reinterpret_cast<sockaddr *>(&own), &own_size) == 0)
            expected_identifier = ntohs(own.sin_port);
    }

    // Large enough for the biggest IPv4 packet, 65535 bytes, so the size received is never a
    // truncated one.
    std::vector<unsigned char> buffer(65536);
    for (;;) {
        const int left = Remaining_Ms(deadline);
        if (left <= 0)
            return {Echo_Outcome::Kind::Timed_Out, 0, {}};
        pollfd waiting{socket.fd, POLLIN, 0};
        // Waits 10 ms at most, or just the 4 ms if only 4 are left, so while_waiting runs
        // regularly and the deadline is kept.
        const int ready = ::poll(&waiting, 1, std::min(left, Wait_Step_Ms));
        if (ready < 0 && errno != EINTR)
            return {Echo_Outcome::Kind::Send_Failed, 0, Errno_Text(errno)};
        // A negative value here can only be EINTR; it is treated like a step in which nothing
        // arrived.
        if (ready <= 0) {
            if (while_waiting)
                while_waiting();
            continue;
        }

        sockaddr_in from{};
        socklen_t from_size = sizeof(from);
        // MSG_DONTWAIT keeps the call from blocking past the deadline if the packet announced by
        // poll is gone by now; the loop then simply waits on.
        const ssize_t got = ::recvfrom(socket.fd, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                       reinterpret_cast<sockaddr *>(&from), &from_size);
        if (got < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            return {Echo_Outcome::Kind::Send_Failed, 0, Errno_Text(errno)};
        }
        // A raw socket sees every ICMP message of the machine, with its IP header in front:
        // our own request on the loopback, other programs' replies. Only ours counts.
        std::size_t offset = 0;
        if (raw) {
            if (got < 20)
                continue;
            // The low four bits of the first byte give the IP header's length in 32-bit words:
            // 0x45 means 5 words, so the ICMP message starts at byte 20.
            offset = static_cast<std::size_t>(buffer[0] & 0x0F) * 4;
        }
        const std::size_t size = static_cast<std::size_t>(got);
        // The length must be checked before the header fields are read below.
        if (size < offset + Header_Size || std::memcmp(&from.sin_addr, bytes.data(), 4) != 0)
            continue;
        const unsigned char *icmp = buffer.data() + offset;
        const quint16 identifier = static_cast<quint16>(icmp[4] << 8 | icmp[5]);
        const quint16 reply_sequence = static_cast<quint16>(icmp[6] << 8 | icmp[7]);
        // Type 0 with code 0 is an echo reply; our own request seen on the loopback has type 8 and
        // is dropped here.
        if (icmp[0] != 0 || icmp[1] != 0 || identifier != expected_identifier || reply_sequence != sequence)
            continue;
        // Counts the data alone: 1044 bytes from a raw socket, less 20 for IP and 8 for ICMP, give
        // 1016.
        return {Echo_Outcome::Kind::Reply, static_cast<int>(size - offset - Header_Size), {}};
    }
}

#endif
