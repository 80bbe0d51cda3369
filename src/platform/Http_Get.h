#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <utility>

// One HTTP GET as the version query needs it: exact headers, an optional HTTP/1.0 request line,
// no cookies, no redirects, and a time-out for the whole exchange.
struct Http_Request
{
    QString Url;
    QList<std::pair<QByteArray, QByteArray>> Headers; // sent as given, in this order
    bool Http_1_0 = false;
    int Timeout_Ms = 10000; // connection, request and answer together
    // When it turns true the request ends early (checked several times a second).
    const std::atomic<bool> *Cancel = nullptr;
};

struct Http_Response
{
    bool Ok = false; // an answer with a 2xx status arrived in full
    long Status = 0; // the HTTP status, 0 when none arrived
    QByteArray Body;
    QString Error; // why it failed, for a log or a test
};

// The HTTP client behind the version query; tests replace it or point it at 127.0.0.1.
class Http_Client
{
public:
    virtual ~Http_Client() = default;
    // Blocks until the answer, a failure or the time-out. Safe to call from several threads.
    virtual Http_Response Get(const Http_Request &request) = 0;
};

// The client of the program, on libcurl.
class Curl_Http_Client final : public Http_Client
{
public:
    Curl_Http_Client();
    Http_Response Get(const Http_Request &request) override;
};
