/*
 * Wraps IPv4 TCP sockets and a wake-up object in one set of functions, written once for Winsock
 * and once for POSIX, with the error tests at the end shared. Addresses and ports come in host
 * byte order, and Winsock errors are turned into errno values, so callers compare against one set
 * of codes. A non-blocking connection runs from Open_Stream through Connect and Wait to
 * Pending_Error, which tells whether it was made. FD_SETSIZE has to be defined before winsock2.h,
 * which fixes the size of fd_set when it is read.
 */
#ifdef _WIN32
// Room for every client of the stand-in in one wait (Winsock's sets are counted arrays).
#define FD_SETSIZE 1024
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#endif

#include "platform/Sockets.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#ifndef _WIN32
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace Sockets {

namespace {

// Both values are converted from host to network byte order here, so callers pass plain numbers:
// 0x7F000001 is 127.0.0.1.
sockaddr_in Address(std::uint32_t address, std::uint16_t port)
{
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr.s_addr = htonl(address);
    return at;
}

QString Peer_Text(const sockaddr_in &from)
{
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    return QStringLiteral("%1:%2").arg(QLatin1String(text)).arg(ntohs(from.sin_port));
}

} // namespace

#ifdef _WIN32

namespace {

SOCKET Native(Handle s)
{
    return static_cast<SOCKET>(s);
}

// Winsock is started once, by the first socket of the run, and stays up until the end.
void Start_Winsock()
{
    static std::once_flag started;
    std::call_once(started, [] {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    });
}

// The errno value of a Winsock error, where callers tell it apart.
int Errno_Of(int error)
{
    // Two Winsock codes may share one errno value: a non-blocking connect under way reports
    // WSAEWOULDBLOCK, where POSIX says EINPROGRESS. Codes not listed pass through unchanged.
    switch (error) {
    case WSAECONNREFUSED:
        return ECONNREFUSED;
    case WSAEWOULDBLOCK:
    case WSAEINPROGRESS:
        return EINPROGRESS;
    case WSAETIMEDOUT:
        return ETIMEDOUT;
    case WSAECONNRESET:
    case WSAECONNABORTED:
        return ECONNRESET;
    case WSAEINTR:
        return EINTR;
    case WSAEADDRINUSE:
        return EADDRINUSE;
    case WSAEADDRNOTAVAIL:
        return EADDRNOTAVAIL;
    default:
        return error;
    }
}

// The way back from Errno_Of, used to look up the system's text. Where two codes were merged, one
// stands for both: EINPROGRESS becomes WSAEWOULDBLOCK, and ECONNRESET becomes WSAECONNRESET.
int Winsock_Of(int error)
{
    switch (error) {
    case ECONNREFUSED:
        return WSAECONNREFUSED;
    case EINPROGRESS:
        return WSAEWOULDBLOCK;
    case ETIMEDOUT:
        return WSAETIMEDOUT;
    case ECONNRESET:
        return WSAECONNRESET;
    case EINTR:
        return WSAEINTR;
    case EADDRINUSE:
        return WSAEADDRINUSE;
    case EADDRNOTAVAIL:
        return WSAEADDRNOTAVAIL;
    default:
        return error;
    }
}

// Every socket made in this branch passes through here, so a failed call becomes No_Socket and a
// good one gets its mode set.
Handle Kept(SOCKET s, bool non_blocking)
{
    if (s == INVALID_SOCKET)
        return No_Socket;
    // Without this a program started with inherited handles would hold the socket too, and closing
    // it here would not end the connection.
    SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    u_long on = non_blocking ? 1 : 0;
    ioctlsocket(s, FIONBIO, &on);
    return static_cast<Handle>(s);
}

} // namespace

int Last_Error()
{
    return Errno_Of(WSAGetLastError());
}

QString Reason(int error)
{
    const int code = Winsock_Of(error);
    // Winsock codes start at WSABASEERR (10000); a smaller number is a C runtime error, which
    // strerror knows.
    if (code < WSABASEERR)
        return QString::fromLocal8Bit(std::strerror(error));
    wchar_t *text = nullptr;
    // With ALLOCATE_BUFFER the function allocates the text itself and stores its address in the
    // variable, hence the cast of a pointer to a pointer and the LocalFree below. Trimming drops
    // the line break that system messages end with.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   DWORD(code), 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString reason = text ? QString::fromWCharArray(text).trimmed() : QStringLiteral("Winsock error %1").arg(code);
    if (text)
        LocalFree(text);
    return reason;
}

Handle Open_Stream(bool non_blocking)
{
    Start_Winsock();
    return Kept(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP), non_blocking);
}

bool Listen(Handle s, std::uint32_t address, std::uint16_t port, int backlog)
{
    // Windows' SO_REUSEADDR would let a second listener take the port; exclusive use refuses it
    // as Linux does.
    const BOOL on = TRUE;
    ::setsockopt(Native(s), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char *>(&on), sizeof on);
    const sockaddr_in at = Address(address, port);
    return ::bind(Native(s), reinterpret_cast<const sockaddr *>(&at), sizeof at) == 0 &&
           ::listen(Native(s), backlog) == 0;
}

// Tells which port the system chose after a Listen on port 0; 0 means the socket could not be
// asked.
std::uint16_t Local_Port(Handle s)
{
    sockaddr_in bound{};
    int size = sizeof bound;
    if (::getsockname(Native(s), reinterpret_cast<sockaddr *>(&bound), &size) != 0)
        return 0;
    return ntohs(bound.sin_port);
}

bool Connect(Handle s, std::uint32_t address, std::uint16_t port)
{
    const sockaddr_in to = Address(address, port);
    // True also while a non-blocking connect is still under way; the outcome is then read with
    // Pending_Error once Wait reports the socket ready for writing.
    return ::connect(Native(s), reinterpret_cast<const sockaddr *>(&to), sizeof to) == 0 ||
           Is_In_Progress(Last_Error());
}

int Pending_Error(Handle s)
{
    int error = 0;
    int size = sizeof error;
    if (::getsockopt(Native(s), SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&error), &size) != 0)
        return Last_Error();
    // Reading SO_ERROR also clears it, so the result has to be kept by the caller; 0 means no
    // error, which after a connect means it succeeded.
    return Errno_Of(error);
}

Handle Accept(Handle listener, QString *peer)
{
    sockaddr_in from{};
    int size = sizeof from;
    // The accepted socket is made non-blocking whatever the listener's mode is.
    const Handle s = Kept(::accept(Native(listener), reinterpret_cast<sockaddr *>(&from), &size), true);
    if (s != No_Socket && peer)
        *peer = Peer_Text(from);
    return s;
}

void Set_No_Delay(Handle s)
{
    const BOOL on = TRUE;
    ::setsockopt(Native(s), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char *>(&on), sizeof on);
}

long long Send(Handle s, const void *data, std::size_t size)
{
    return ::send(Native(s), static_cast<const char *>(data), int(size), 0);
}

long long Receive(Handle s, void *data, std::size_t size)
{
    return ::recv(Native(s), static_cast<char *>(data), int(size), 0);
}

void Shut_Down(Handle s)
{
    ::shutdown(Native(s), SD_BOTH);
}

// True says that the handle is already closed here. It must not go to Close afterwards, since the
// system may have given the same value to a new socket.
bool End_Waits(Handle s)
{
    ::shutdown(Native(s), SD_BOTH);
    ::closesocket(Native(s));
    return true;
}

void Close(Handle s)
{
    if (s != No_Socket)
        ::closesocket(Native(s));
}

int Wait(Waited *sockets, std::size_t count, int timeout_ms)
{
    // select, not WSAPoll: WSAPoll does not report a refused connect on every Windows version.
    fd_set readable, writable, failed;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    for (std::size_t i = 0; i < count; ++i) {
        sockets[i].Ready = false;
        FD_SET(Native(sockets[i].Socket), sockets[i].Write ? &writable : &readable);
        // Winsock reports a failed non-blocking connect in the exception set, not in the writable
        // one; without this entry a refused connection would look like one still under way.
        FD_SET(Native(sockets[i].Socket), &failed);
    }
    // Splits milliseconds into seconds and microseconds: 2500 becomes 2 and 500000. A negative
    // time-out passes no limit at all and waits until something happens.
    timeval limit{timeout_ms / 1000, timeout_ms % 1000 * 1000};
    const int rc = ::select(0, &readable, &writable, &failed, timeout_ms < 0 ? nullptr : &limit);
    if (rc <= 0)
        return rc;
    int ready = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const SOCKET s = Native(sockets[i].Socket);
        // A failed socket counts as ready too, so the caller goes on to use it and meets the
        // error.
        sockets[i].Ready = FD_ISSET(s, sockets[i].Write ? &writable : &readable) || FD_ISSET(s, &failed);
        ready += sockets[i].Ready ? 1 : 0;
    }
    return ready;
}

// A datagram socket on 127.0.0.1 that sends to itself: Winsock waits on sockets only.
Wake::Wake()
{
    Start_Winsock();
    const Handle s = Kept(::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP), true);
    if (s == No_Socket)
        return;
    // Port 0 lets the system pick a free port; getsockname reads it back, and connecting the
    // socket to that very address makes each send arrive at itself.
    const sockaddr_in at = Address(Loopback, 0);
    sockaddr_in bound{};
    int size = sizeof bound;
    if (::bind(Native(s), reinterpret_cast<const sockaddr *>(&at), sizeof at) != 0 ||
        ::getsockname(Native(s), reinterpret_cast<sockaddr *>(&bound), &size) != 0 ||
        ::connect(Native(s), reinterpret_cast<const sockaddr *>(&bound), sizeof bound) != 0) {
        Close(s);
        return;
    }
    // One socket serves as both ends, so the destructor closes only read_; closing write_ as well
    // would close the same handle twice.
    read_ = write_ = s;
}

Wake::~Wake()
{
    Close(read_);
}

void Wake::Signal()
{
    if (write_ != No_Socket) {
        const char byte = 1;
        ::send(Native(write_), &byte, 1, 0);
    }
}

#else

int Last_Error()
{
    return errno;
}

QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

Handle Open_Stream(bool non_blocking)
{
    // Both flags are set in the call that creates the socket, so no program started by another
    // thread in between can inherit it.
    return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (non_blocking ? SOCK_NONBLOCK : 0), 0);
}

bool Listen(Handle s, std::uint32_t address, std::uint16_t port, int backlog)
{
    // Lets a restarted listener take its port again while old connections linger in TIME_WAIT. On
    // Linux a second active listener on the same port is still refused.
    const int on = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in at = Address(address, port);
    return ::bind(s, reinterpret_cast<const sockaddr *>(&at), sizeof at) == 0 && ::listen(s, backlog) == 0;
}

std::uint16_t Local_Port(Handle s)
{
    sockaddr_in bound{};
    socklen_t size = sizeof bound;
    if (::getsockname(s, reinterpret_cast<sockaddr *>(&bound), &size) != 0)
        return 0;
    return ntohs(bound.sin_port);
}

bool Connect(Handle s, std::uint32_t address, std::uint16_t port)
{
    const sockaddr_in to = Address(address, port);
    // EINPROGRESS is the normal answer of a non-blocking socket and counts as success here;
    // Pending_Error later gives the real outcome.
    return ::connect(s, reinterpret_cast<const sockaddr *>(&to), sizeof to) == 0 || errno == EINPROGRESS;
}

int Pending_Error(Handle s)
{
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return errno;
    return error;
}

Handle Accept(Handle listener, QString *peer)
{
    sockaddr_in from{};
    socklen_t size = sizeof from;
    // On Linux an accepted socket does not take over the listener's non-blocking mode, so both
    // flags are asked for again.
    const Handle s = ::accept4(listener, reinterpret_cast<sockaddr *>(&from), &size, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (s >= 0 && peer)
        *peer = Peer_Text(from);
    return s;
}

void Set_No_Delay(Handle s)
{
    const int on = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

long long Send(Handle s, const void *data, std::size_t size)
{
    // Without MSG_NOSIGNAL, sending to a peer that has closed would raise SIGPIPE, which ends the
    // process by default; this way the call returns -1 with EPIPE. Fewer bytes than asked may be
    // taken, so the count returned matters.
    return ::send(s, data, size, MSG_NOSIGNAL);
}

long long Receive(Handle s, void *data, std::size_t size)
{
    // 0 for a non-empty buffer means the peer has ended its side, -1 is an error to be read with
    // Last_Error.
    return ::recv(s, data, size, 0);
}

void Shut_Down(Handle s)
{
    ::shutdown(s, SHUT_RDWR);
}

// Shutting down wakes threads blocked on the socket but keeps the descriptor, so its number cannot
// be reused under them. False says that Close is still owed.
bool End_Waits(Handle s)
{
    ::shutdown(s, SHUT_RDWR);
    return false;
}

void Close(Handle s)
{
    if (s >= 0)
        ::close(s);
}

int Wait(Waited *sockets, std::size_t count, int timeout_ms)
{
    std::vector<pollfd> waits(count);
    for (std::size_t i = 0; i < count; ++i)
        waits[i] = {sockets[i].Socket, short(sockets[i].Write ? POLLOUT : POLLIN), 0};
    const int rc = ::poll(waits.data(), nfds_t(count), timeout_ms);
    int ready = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // poll reports POLLHUP and POLLERR unasked; they count as ready so that a broken
        // connection is noticed instead of waited on.
        sockets[i].Ready = rc > 0 && (waits[i].revents & (POLLIN | POLLOUT | POLLHUP | POLLERR)) != 0;
        ready += sockets[i].Ready ? 1 : 0;
    }
    return rc <= 0 ? rc : ready;
}

Wake::Wake()
{
    int ends[2];
    // Non-blocking, so Signal cannot hang on a full pipe: the byte is dropped then, but the bytes
    // already there keep the read end ready. write is also one of the calls allowed in a signal
    // handler.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        read_ = ends[0];
        write_ = ends[1];
    }
}

Wake::~Wake()
{
    Close(read_);
    Close(write_);
}

void Wake::Signal()
{
    if (write_ >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(write_, &byte, 1);
    }
}

#endif

bool Is_Refused(int error)
{
    return error == ECONNREFUSED;
}

bool Is_In_Progress(int error)
{
    return error == EINPROGRESS;
}

bool Is_Timed_Out(int error)
{
    return error == ETIMEDOUT;
}

bool Is_Interrupted(int error)
{
    return error == EINTR;
}

bool Is_Busy(int error)
{
#ifdef _WIN32
    // Errno_Of has turned WSAEWOULDBLOCK into EINPROGRESS, so on Windows a busy socket and a
    // connect under way give the same code; which one is meant depends on the call that failed.
    return error == EINPROGRESS; // WSAEWOULDBLOCK
#else
    return error == EAGAIN || error == EWOULDBLOCK;
#endif
}

} // namespace Sockets
