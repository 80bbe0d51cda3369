#pragma once

// Slaves for the Modbus tests, all on 127.0.0.1: the stand-in on a free port on its own thread,
// a socket that listens and never answers, a port nobody listens on, and a raw slave whose
// answer the test writes byte by byte.
#include "config/Modbus_Rules_Data.h"
#include "modbus/Modbus_Stand_In.h"
#include "platform/Sockets.h"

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
        socket_ = Sockets::Open_Stream(false);
        Sockets::Listen(socket_, Sockets::Loopback, 0, 8);
        port_ = Sockets::Local_Port(socket_);
    }
    ~Silent_Slave() { Sockets::Close(socket_); }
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
            Sockets::Waited wait{listener_.Socket(), false, false};
            if (Sockets::Wait(&wait, 1, 5000) != 1)
                return;
            const int s = Sockets::Accept(listener_.Socket());
            // The request is read whole: the accepted socket does not block the wait below.
            std::vector<std::uint8_t> request(260);
            Sockets::Waited wait_request{s, false, false};
            Sockets::Wait(&wait_request, 1, 3000);
            const long long n = Sockets::Receive(s, request.data(), request.size());
            request.resize(n > 0 ? std::size_t(n) : 0);
            const std::vector<std::uint8_t> answer = script(request);
            Sockets::Send(s, answer.data(), answer.size());
            // Let the test's reader see the answer (or its absence) before the close.
            Sockets::Waited wait_close{s, false, false};
            if (hold)
                Sockets::Wait(&wait_close, 1, 3000);
            Sockets::Close(s);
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
            socket_ = Sockets::Open_Stream(false);
            Sockets::Listen(socket_, Sockets::Loopback, 0, 1);
            port_ = Sockets::Local_Port(socket_);
        }
        ~Listener() { Sockets::Close(socket_); }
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
