#pragma once

#include "platform/Http_Get.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

// A version text read as a number: the text after the first blank, trimmed, of which the 1st,
// 3rd, 4th and 5th characters form a decimal number ("VER. 1.202" reads 1202). -1 when the text
// is shorter or those characters are no number.
int Conv_Version(const QString &ver_str);

// True when the server's answer names a version newer than local_version.
bool Is_Newer_Version(const QString &answer, const QString &local_version);

// Where the version query goes. The program uses the maker's host; tests point it at 127.0.0.1.
struct Version_Server
{
    QString Scheme;
    QString Host;
    int Port = -1; // -1: the scheme's own
    int Timeout_Ms = 10000;

    static Version_Server Maker();
};

// The query's full address and its request, headers included.
QString Version_Query_Url(const Version_Server &server);
Http_Request Version_Request(const Version_Server &server, const std::atomic<bool> *cancel = nullptr);

// Asks the server and compares with the program's version; a failure of any kind counts as no
// newer version. Blocks until the answer or the time-out.
bool Check_Version(Http_Client &client, const Version_Server &server, const std::atomic<bool> *cancel = nullptr);

// Runs Check_Version on a worker thread, so a slow or silent server never freezes a window, and
// hands the result back on the thread that created the checker. Requests made while a query is
// under way get the answer of that query. Destroying the checker ends a query under way first.
class Version_Checker
{
public:
    // client must outlive the checker; the program's one when none is given.
    explicit Version_Checker(Http_Client *client = nullptr, Version_Server server = Version_Server::Maker());
    ~Version_Checker();
    Version_Checker(const Version_Checker &) = delete;
    Version_Checker &operator=(const Version_Checker &) = delete;

    // done(newer) runs on the checker's thread, unless receiver is gone by then.
    void Start(QObject *receiver, std::function<void(bool newer)> done);

    bool Running() const { return worker_.joinable(); }
    void Set_Server(const Version_Server &server) { server_ = server; }
    const Version_Server &Server() const { return server_; }

private:
    void Finish(bool newer);

    Curl_Http_Client own_client_;
    Http_Client *client_;
    Version_Server server_;
    QObject home_; // results are posted here, so they arrive on the creating thread
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::vector<std::pair<QPointer<QObject>, std::function<void(bool)>>> waiting_;
};
