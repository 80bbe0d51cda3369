#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// IPv4 stream sockets as the Modbus read test, the slave stand-in and the tests' local servers use
// them, over POSIX sockets or Winsock alike. A socket is an int on both systems (libmodbus takes
// it so). Errors are errno values: the ones callers tell apart (refused, timed out, reset, a
// connect under way, interrupted, an address in use or not this machine's) mean the same on both
// systems; any other is the system's own code, which Reason names.
namespace Sockets {

using Handle = int;
constexpr Handle No_Socket = -1;

constexpr std::uint32_t Loopback = 0x7F000001; // 127.0.0.1

// The error of the last failed call on this thread.
int Last_Error();
// The system's words for an error of Last_Error.
QString Reason(int error);
// Whether an error means that the connection was refused, or that a connect is under way.
bool Is_Refused(int error);
bool Is_In_Progress(int error);
bool Is_Timed_Out(int error);
bool Is_Interrupted(int error);
// Whether a send or receive on a non-blocking socket would have had to wait.
bool Is_Busy(int error);

// A TCP socket, not inherited by programs started later; non-blocking when asked.
Handle Open_Stream(bool non_blocking);
// Binds to the address and port (host order; port 0 takes a free one) and listens. An address
// already in use by a listener is refused on both systems.
bool Listen(Handle s, std::uint32_t address, std::uint16_t port, int backlog);
// The local port a socket is bound to; 0 when unknown.
std::uint16_t Local_Port(Handle s);
// Starts a connect; true when connected or under way (Is_In_Progress of Last_Error).
bool Connect(Handle s, std::uint32_t address, std::uint16_t port);
// The error a non-blocking connect ended with (0: connected).
int Pending_Error(Handle s);
// Accepts a connection, non-blocking and not inherited; the peer as "a.b.c.d:port".
Handle Accept(Handle listener, QString *peer = nullptr);
void Set_No_Delay(Handle s);
// Sends without a signal on a closed peer; what send returns.
long long Send(Handle s, const void *data, std::size_t size);
long long Receive(Handle s, void *data, std::size_t size);
// Ends both directions: a reader waiting on the socket wakes.
void Shut_Down(Handle s);
// Ends, from another thread, a wait on the socket that other code (libmodbus) is in. POSIX shuts
// the socket down and it stays open: false. Winsock does not wake a wait on a socket shut down
// there, so it is closed: true, and the owner must not close it again.
bool End_Waits(Handle s);
void Close(Handle s);

// One socket of a wait: readable (or closed, or failed), or with Write connected or failed.
struct Waited
{
    Handle Socket = No_Socket;
    bool Write = false;
    bool Ready = false;
};
// Waits until one of the sockets is ready or the time is out (-1: no limit). The count of ready
// sockets, 0 at the time-out, -1 on an error (Last_Error).
int Wait(Waited *sockets, std::size_t count, int timeout_ms);

// Wakes a wait from another thread, or from a signal or console handler: its socket becomes
// readable once Signal is called and stays so.
class Wake
{
public:
    Wake();
    ~Wake();
    Wake(const Wake &) = delete;
    Wake &operator=(const Wake &) = delete;

    Handle Socket() const { return read_; }
    void Signal();

private:
    Handle read_ = No_Socket;
    Handle write_ = No_Socket;
};

} // namespace Sockets
