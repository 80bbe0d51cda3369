#include "platform/Http_Get.h"

#include <curl/curl.h>

#include <memory>

namespace {

size_t Append_Body(char *data, size_t size, size_t count, void *user)
{
    static_cast<QByteArray *>(user)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

int Check_Cancel(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *cancel = static_cast<const std::atomic<bool> *>(user);
    return cancel && cancel->load() ? 1 : 0;
}

struct Easy_Deleter
{
    void operator()(CURL *easy) const { curl_easy_cleanup(easy); }
};
struct List_Deleter
{
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

} // namespace

Curl_Http_Client::Curl_Http_Client()
{
    // Once per process, before any worker thread can start a request.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

Http_Response Curl_Http_Client::Get(const Http_Request &request)
{
    Http_Response response;
    std::unique_ptr<CURL, Easy_Deleter> easy(curl_easy_init());
    if (!easy) {
        response.Error = QStringLiteral("the HTTP client could not be started");
        return response;
    }
    CURL *e = easy.get();
    const QByteArray url = request.Url.toUtf8();
    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION,
                     request.Http_1_0 ? long(CURL_HTTP_VERSION_1_0) : long(CURL_HTTP_VERSION_NONE));
    // Worker threads: no signals for the resolver's time-out.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(request.Timeout_Ms));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(request.Timeout_Ms));
    // The loopback never goes through a proxy.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Append_Body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &response.Body);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, Check_Cancel);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool> *>(request.Cancel));

    std::unique_ptr<curl_slist, List_Deleter> headers;
    for (const auto &[name, value] : request.Headers) {
        const QByteArray line = name + ": " + value;
        curl_slist *appended = curl_slist_append(headers.get(), line.constData());
        if (!appended) {
            response.Error = QStringLiteral("the request headers could not be built");
            return response;
        }
        (void)headers.release();
        headers.reset(appended);
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());

    const CURLcode code = curl_easy_perform(e);
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    response.Status = status;
    if (code != CURLE_OK) {
        response.Error = QString::fromUtf8(curl_easy_strerror(code));
        response.Body.clear();
        return response;
    }
    if (status < 200 || status > 299) {
        response.Error = QStringLiteral("HTTP status %1").arg(status);
        response.Body.clear();
        return response;
    }
    response.Ok = true;
    return response;
}
