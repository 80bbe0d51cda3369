#pragma once

#include "shell/Version_Check.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        const int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(listener_, 4) != 0)
            return;
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }

    ~Local_Http_Server()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        ::close(listener_);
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
            pollfd wanted{socket, POLLIN, 0};
            const int ready = ::poll(&wanted, 1, 20);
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
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0)
                continue;
            ++connections_;
            QByteArray request;
            while (!request.contains("\r\n\r\n") && Wait_Readable(client)) {
                char buffer[1024];
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, n);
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
                ::send(client, reply_.constData(), static_cast<size_t>(reply_.size()), MSG_NOSIGNAL);
            }
            ::close(client);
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
