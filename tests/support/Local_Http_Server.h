#pragma once

#include "shell/Version_Check.h"

#include "platform/Sockets.h"

#include <QByteArray>

#include <atomic>
#include <mutex>
#include <thread>

// A tiny HTTP server on 127.0.0.1 and an ephemeral port, for tests only. It answers every
// request with the reply it was given (the whole response, status line included) and keeps
// the request it read; with Silent it accepts the connection and never answers.
class Local_Http_Server
{
public:
    explicit Local_Http_Server(QByteArray reply = {}, bool silent = false) : reply_(std::move(reply)), silent_(silent)
    {
        listener_ = Sockets::Open_Stream(false);
        if (!Sockets::Listen(listener_, Sockets::Loopback, 0, 4))
            return;
        port_ = Sockets::Local_Port(listener_);
        thread_ = std::thread([this] { Serve(); });
    }

    ~Local_Http_Server()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        Sockets::Close(listener_);
    }

    int Port() const { return port_; }
    QByteArray Request() const
    {
        std::lock_guard lock(mutex_);
        return request_;
    }
    int Connections() const { return connections_; }

    static QByteArray Ok(const QByteArray &body)
    {
        return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\n\r\n" + body;
    }

private:
    // Waits for the socket up to 20 ms at a time, so the destructor never waits long.
    bool Wait_Readable(int socket)
    {
        while (!stop_) {
            Sockets::Waited wanted{socket, false, false};
            const int ready = Sockets::Wait(&wanted, 1, 20);
            if (ready > 0)
                return true;
            if (ready < 0)
                return false;
        }
        return false;
    }

    void Serve()
    {
        while (Wait_Readable(listener_)) {
            const int client = Sockets::Accept(listener_);
            if (client == Sockets::No_Socket)
                continue;
            ++connections_;
            QByteArray request;
            while (!request.contains("\r\n\r\n") && Wait_Readable(client)) {
                char buffer[1024];
                const long long n = Sockets::Receive(client, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                request.append(buffer, qsizetype(n));
            }
            {
                std::lock_guard lock(mutex_);
                request_ = request;
            }
            if (silent_) {
                // Keep the connection open and say nothing until the test ends.
                while (!stop_)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            } else {
                Send_All(client);
            }
            Sockets::Close(client);
        }
    }

    // The accepted socket does not block: what the peer cannot take yet is sent once it can.
    void Send_All(int client)
    {
        qsizetype sent = 0;
        while (sent < reply_.size() && !stop_) {
            const long long n =
                Sockets::Send(client, reply_.constData() + sent, static_cast<std::size_t>(reply_.size() - sent));
            if (n > 0) {
                sent += qsizetype(n);
                continue;
            }
            if (!Sockets::Is_Busy(Sockets::Last_Error()))
                return;
            Sockets::Waited writable{client, true, false};
            Sockets::Wait(&writable, 1, 20);
        }
    }

    QByteArray reply_;
    bool silent_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    QByteArray request_;
    std::thread thread_;
};

// The version server of a test: the local server above.
inline Version_Server Local_Version_Server(const Local_Http_Server &server, int timeout_ms = 2000)
{
    return Version_Server{QStringLiteral("http"), QStringLiteral("127.0.0.1"), server.Port(), timeout_ms};
}
