#pragma once

// Slaves for the Modbus tests, all on 127.0.0.1: the stand-in on a free port on its own thread,
// a socket that listens and never answers, a port nobody listens on, and a raw slave whose
// answer the test writes byte by byte.
#include "config/Modbus_Rules_Data.h"
#include "modbus/Modbus_Stand_In.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QStringList>

#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Modbus_Test_Support {

namespace A = Config::Modbus_Attribute;

// A rule row with the usual cells and the ones given.
inline Config::Modbus_Row Rule_Row(std::initializer_list<std::pair<std::size_t, std::string>> cells)
{
    Config::Modbus_Row row;
    const std::pair<std::size_t, std::string> defaults[] = {{A::Enable, "Y"},
                                                            {A::IP_Address, "127.0.0.1"},
                                                            {A::Port, "502"},
                                                            {A::Slave_ID, "1"},
                                                            {A::Type, "Holding Register"},
                                                            {A::Address, "0"},
                                                            {A::NPoint, "1"},
                                                            {A::PollTime, "1000"},
                                                            {A::MaxError, "3"},
                                                            {A::Position, "0"},
                                                            {A::Bit, "0"},
                                                            {A::Swap, "N"},
                                                            {A::Mnemonic, ""}};
    for (const auto &[attribute, text] : defaults)
        row[attribute] = Config::Text_Cell(text);
    for (const auto &[attribute, text] : cells)
        row[attribute] = Config::Text_Cell(text);
    return row;
}

// A listening socket on 127.0.0.1 and a free port; it never accepts, so a request sent to it is
// never answered.
class Silent_Slave
{
public:
    Silent_Slave()
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(socket_, reinterpret_cast<sockaddr *>(&at), sizeof at);
        ::listen(socket_, 8);
        socklen_t size = sizeof at;
        ::getsockname(socket_, reinterpret_cast<sockaddr *>(&at), &size);
        port_ = ntohs(at.sin_port);
    }
    ~Silent_Slave() { ::close(socket_); }
    std::uint16_t Port() const { return port_; }

private:
    int socket_ = -1;
    std::uint16_t port_ = 0;
};

// A port on 127.0.0.1 that nobody listens on (taken free, then let go).
inline std::uint16_t Closed_Port()
{
    Silent_Slave taken;
    return taken.Port();
}

// Accepts one connection, reads one request and sends what the script makes of it; then closes,
// at once or once the client has gone.
class Raw_Slave
{
public:
    using Script = std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t> &request)>;

    explicit Raw_Slave(Script script, bool hold = true)
    {
        thread_ = std::thread([this, hold, script = std::move(script)] {
            pollfd wait{listener_.Socket(), POLLIN, 0};
            if (::poll(&wait, 1, 5000) != 1)
                return;
            const int s = ::accept(listener_.Socket(), nullptr, nullptr);
            std::vector<std::uint8_t> request(260);
            const ssize_t n = ::recv(s, request.data(), request.size(), 0);
            request.resize(n > 0 ? std::size_t(n) : 0);
            const std::vector<std::uint8_t> answer = script(request);
            ::send(s, answer.data(), answer.size(), MSG_NOSIGNAL);
            // Let the test's reader see the answer (or its absence) before the close.
            pollfd wait_close{s, POLLIN, 0};
            if (hold)
                ::poll(&wait_close, 1, 3000);
            ::close(s);
        });
    }
    ~Raw_Slave() { thread_.join(); }
    std::uint16_t Port() const { return listener_.Port(); }

private:
    class Listener
    {
    public:
        Listener()
        {
            socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in at{};
            at.sin_family = AF_INET;
            at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ::bind(socket_, reinterpret_cast<sockaddr *>(&at), sizeof at);
            ::listen(socket_, 1);
            socklen_t size = sizeof at;
            ::getsockname(socket_, reinterpret_cast<sockaddr *>(&at), &size);
            port_ = ntohs(at.sin_port);
        }
        ~Listener() { ::close(socket_); }
        int Socket() const { return socket_; }
        std::uint16_t Port() const { return port_; }

    private:
        int socket_ = -1;
        std::uint16_t port_ = 0;
    };

    Listener listener_;
    std::thread thread_;
};

// The stand-in on 127.0.0.1 on one free port, serving on its own thread, its pattern held at
// the given second, its log kept.
class Running_Stand_In
{
public:
    Running_Stand_In(const Config::Modbus_Rules_Data &rules, long long second = 0,
                     int frame_timeout_ms = Modbus_Slaves::Default_Frame_Timeout_Ms)
        : stand_in_(
              Modbus_Slaves::Plan_Stand_In(Modbus_Slaves::Read_Requests(rules), Modbus_Slaves::Write_Requests(rules),
                                           std::uint16_t(0)),
              [this](const QString &line) {
                  const std::lock_guard<std::mutex> hold(lock_);
                  log_ << line;
              },
              [second] { return second; })
    {
        stand_in_.Set_Frame_Timeout(frame_timeout_ms);
        error_ = stand_in_.Open(QStringLiteral("127.0.0.1"));
        if (error_.isEmpty())
            thread_ = std::thread([this] { stand_in_.Serve(); });
    }
    ~Running_Stand_In()
    {
        stand_in_.Stop();
        if (thread_.joinable())
            thread_.join();
    }

    const QString &Error() const { return error_; }
    std::uint16_t Port() const { return stand_in_.Ports().empty() ? 0 : stand_in_.Ports().front(); }
    QStringList Log() const
    {
        const std::lock_guard<std::mutex> hold(lock_);
        return log_;
    }

private:
    mutable std::mutex lock_;
    QStringList log_;
    Modbus_Slaves::Stand_In stand_in_;
    QString error_;
    std::thread thread_;
};

} // namespace Modbus_Test_Support
