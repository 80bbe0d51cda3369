/*
 * Asks a server for the current version text and decides whether it is newer than the running
 * program. Version_Request builds the query, Check_Version sends it and blocks, and
 * Is_Newer_Version compares both texts as numbers read by Conv_Version. Version_Checker moves the
 * blocking part to a worker thread: Start collects callers in waiting_, and Finish, posted back
 * through home_, answers them together.
 */
#include "shell/Version_Check.h"

#include "common/Product_Identity.h"
#include "platform/Text_Trim.h"
#include "shell/Maker_Web.h"

#include <QMetaObject>
#include <QUrl>
#include <QUrlQuery>

int Conv_Version(const QString &ver_str)
{
    const qsizetype blank = ver_str.indexOf(u' ');
    // Without a blank the whole text is read, so "1.202" and "VER. 1.202" give the same number.
    const QStringView version = Trimmed_View(blank < 0 ? QStringView(ver_str) : QStringView(ver_str).sliced(blank + 1));
    // Index 4 is read below, so five characters are the least; later ones are ignored, and
    // "1.2025" reads 1202.
    if (version.size() < 5)
        return -1;
    // The 2nd character, normally the point, is not examined.
    const QChar digits[4] = {version[0], version[2], version[3], version[4]};
    int start = 0;
    bool negative = false;
    // A sign takes the place of the first digit, leaving three: "+.202" reads 202.
    if (digits[0] == u'+' || digits[0] == u'-') {
        negative = digits[0] == u'-';
        start = 1;
    }
    int value = 0;
    for (int i = start; i < 4; ++i) {
        if (digits[i] < u'0' || digits[i] > u'9')
            return -1;
        value = value * 10 + (digits[i].unicode() - u'0');
    }
    return negative ? -value : value;
}

bool Is_Newer_Version(const QString &answer, const QString &local_version)
{
    // Upper case serves only the comparison with "VER. 0.000", which counts as no version in any
    // spelling of case.
    const QString upper = Trim_Blanks(answer.toUpper());
    if (upper.isEmpty() || upper == QLatin1String("VER. 0.000"))
        return false;
    const int local = Conv_Version(local_version);
    // Trimmed first because Conv_Version cuts at the first blank: with a leading one, "VER." would
    // remain and the reading would fail.
    const int remote = Conv_Version(Trim_Blanks(answer));
    return local != -1 && remote != -1 && remote > local;
}

// The maker's version server speaks plain HTTP/1.0 only. The answer decides no more than whether
// the link to the maker's site (which is https) is shown, so nothing rides on the plain request.
Version_Server Version_Server::Maker()
{
    return Version_Server{QStringLiteral("http"), Maker_Web::Host, -1, 10000};
}

QString Version_Query_Url(const Version_Server &server)
{
    QUrl url;
    url.setScheme(server.Scheme);
    url.setHost(server.Host);
    if (server.Port > 0)
        url.setPort(server.Port);
    url.setPath(QStringLiteral("/home/download/GetversionSW.asp"));
    url.setQuery(QStringLiteral("nomesw=") + Product::Software_Code);
    return url.toString(QUrl::FullyEncoded);
}

Http_Request Version_Request(const Version_Server &server, const std::atomic<bool> *cancel)
{
    Http_Request request;
    request.Url = Version_Query_Url(server);
    request.Http_1_0 = true;
    request.Timeout_Ms = server.Timeout_Ms;
    request.Cancel = cancel;
    request.Headers = {
        {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
        {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"},
    };
    return request;
}

bool Check_Version(Http_Client &client, const Version_Server &server, const std::atomic<bool> *cancel)
{
    const Http_Response response = client.Get(Version_Request(server, cancel));
    // A failed request becomes an empty answer, which Is_Newer_Version rejects.
    const QString answer = response.Ok ? QString::fromUtf8(response.Body) : QString();
    return Is_Newer_Version(answer, Product::Version_Text);
}

Version_Checker::Version_Checker(Http_Client *client, Version_Server server)
    : client_(client ? client : &own_client_), server_(std::move(server))
{
}

Version_Checker::~Version_Checker()
{
    // The running request holds a pointer to this flag; the join then keeps the members alive
    // until the worker has stopped using them.
    cancel_ = true;
    if (worker_.joinable())
        worker_.join();
}

void Version_Checker::Start(QObject *receiver, std::function<void(bool newer)> done)
{
    waiting_.emplace_back(QPointer<QObject>(receiver), std::move(done));
    // The thread stays joinable until Finish joins it, so this also covers a result that is posted
    // but not yet delivered.
    if (worker_.joinable())
        return; // the query under way answers this request too
    cancel_ = false;
    Http_Client *client = client_;
    // The worker gets its own copy, so Set_Server affects only later queries.
    const Version_Server server = server_;
    worker_ = std::thread([this, client, server] {
        const bool newer = Check_Version(*client, server, &cancel_);
        // Queued to home_: runs on its thread, and is dropped when the checker is gone.
        QMetaObject::invokeMethod(
            &home_, [this, newer] { Finish(newer); }, Qt::QueuedConnection);
    });
}

void Version_Checker::Finish(bool newer)
{
    // Posting the result was the worker's last step, so this wait is short. It also frees worker_
    // for a new thread.
    if (worker_.joinable())
        worker_.join();
    // Moved out before the callbacks run, so one that calls Start fills a fresh list instead of
    // changing the one being walked.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto &[receiver, done] : waiting) {
        if (receiver && done)
            done(newer);
    }
}
