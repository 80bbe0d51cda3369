/*
 * Runs one blocking HTTP GET per call through libcurl and returns the body of a 2xx answer, or an
 * error text with an empty body. All calls into the library, those of the deleters included, go
 * through the function table that Curl() fills on first use. Every request has its own easy
 * handle, so concurrent calls share only that table. During Easy_Perform libcurl calls back into
 * Append_Body and Check_Cancel, so the response and the cancel flag have to live until it returns.
 */
#include "platform/Http_Get.h"

#include <curl/curl.h>

#include <memory>
#include <type_traits>

#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace {

// libcurl and the two dozen libraries it brings (TLS, Kerberos, LDAP, ...) are loaded on the first
// version query, not at start-up: binding them costs the program's start more than all its windows.
struct Curl_Api
{
    // decltype only takes the type from the curl header and does not evaluate the name, so these
    // members create no link-time reference to the library.
    decltype(&curl_global_init) Global_Init = nullptr;
    decltype(&curl_easy_init) Easy_Init = nullptr;
    decltype(&curl_easy_setopt) Easy_Setopt = nullptr;
    decltype(&curl_easy_perform) Easy_Perform = nullptr;
    decltype(&curl_easy_getinfo) Easy_Getinfo = nullptr;
    decltype(&curl_easy_cleanup) Easy_Cleanup = nullptr;
    decltype(&curl_easy_strerror) Easy_Strerror = nullptr;
    decltype(&curl_slist_append) Slist_Append = nullptr;
    decltype(&curl_slist_free_all) Slist_Free_All = nullptr;
    QString Error; // why the library is not there
    // Becomes true only after loading, binding and global initialisation have all succeeded; the
    // pointers may be called only then.
    bool Ready = false;
};

Curl_Api Load_Curl()
{
    Curl_Api api;
#ifdef _WIN32
    api.Global_Init = &curl_global_init;
    api.Easy_Init = &curl_easy_init;
    api.Easy_Setopt = &curl_easy_setopt;
    api.Easy_Perform = &curl_easy_perform;
    api.Easy_Getinfo = &curl_easy_getinfo;
    api.Easy_Cleanup = &curl_easy_cleanup;
    api.Easy_Strerror = &curl_easy_strerror;
    api.Slist_Append = &curl_slist_append;
    api.Slist_Free_All = &curl_slist_free_all;
#else
    // The library's own soname, never a path: nothing from outside chooses what is loaded.
    void *library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char *reason = dlerror();
        api.Error = QStringLiteral("libcurl cannot be loaded: ") + QString::fromLocal8Bit(reason ? reason : "");
        return api;
    }
    bool all = true;
    const auto bind = [&](auto &function, const char *name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        // One missing function makes all false for good, whatever is found after it.
        all = all && function;
    };
    bind(api.Global_Init, "curl_global_init");
    bind(api.Easy_Init, "curl_easy_init");
    bind(api.Easy_Setopt, "curl_easy_setopt");
    bind(api.Easy_Perform, "curl_easy_perform");
    bind(api.Easy_Getinfo, "curl_easy_getinfo");
    bind(api.Easy_Cleanup, "curl_easy_cleanup");
    bind(api.Easy_Strerror, "curl_easy_strerror");
    bind(api.Slist_Append, "curl_slist_append");
    bind(api.Slist_Free_All, "curl_slist_free_all");
    if (!all) {
        api.Error = QStringLiteral("libcurl lacks a function this program needs");
        return api;
    }
    // The library stays loaded for the rest of the run.
#endif
    // libcurl has to be initialised before its other functions are used; running inside the static
    // in Curl(), this happens once.
    if (api.Global_Init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        api.Error = QStringLiteral("libcurl could not be initialised");
        return api;
    }
    api.Ready = true;
    return api;
}

// Loaded once, by the first request on whichever thread; later requests wait for that load.
const Curl_Api &Curl()
{
    // A failed load is kept as well: later requests get the same error without another attempt.
    static const Curl_Api api = Load_Curl();
    return api;
}

// Called once per received piece, so the body grows by appending. Returning any other count than
// the one received would make libcurl abort the transfer.
size_t Append_Body(char *data, size_t size, size_t count, void *user)
{
    static_cast<QByteArray *>(user)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

// A non-zero result ends the transfer, and Get then reports it like any other libcurl error.
// Without a cancel flag the transfer simply runs on.
int Check_Cancel(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *cancel = static_cast<const std::atomic<bool> *>(user);
    return cancel && cancel->load() ? 1 : 0;
}

struct Easy_Deleter
{
    void operator()(CURL *easy) const { Curl().Easy_Cleanup(easy); }
};
struct List_Deleter
{
    void operator()(curl_slist *list) const { Curl().Slist_Free_All(list); }
};

} // namespace

Curl_Http_Client::Curl_Http_Client() = default;

Http_Response Curl_Http_Client::Get(const Http_Request &request)
{
    Http_Response response;
    const Curl_Api &curl = Curl();
    if (!curl.Ready) {
        response.Error = curl.Error;
        return response;
    }
    // This local hides the library function of the same name, so the calls below go through the
    // loaded table.
    const auto curl_easy_setopt = curl.Easy_Setopt;
    std::unique_ptr<CURL, Easy_Deleter> easy(curl.Easy_Init());
    if (!easy) {
        response.Error = QStringLiteral("the HTTP client could not be started");
        return response;
    }
    CURL *e = easy.get();
    const QByteArray url = request.Url.toUtf8();
    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed: an answer of 301 ends below as the error "HTTP status 301".
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION,
                     request.Http_1_0 ? long(CURL_HTTP_VERSION_1_0) : long(CURL_HTTP_VERSION_NONE));
    // Worker threads: no signals for the resolver's time-out.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // The total limit includes connecting, so a slow connection may use up all the time but never
    // extends it. The options are variadic and read a long, hence the casts.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(request.Timeout_Ms));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(request.Timeout_Ms));
    // The loopback never goes through a proxy.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Append_Body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &response.Body);
    // With progress reporting off, which is the default, libcurl would not call Check_Cancel.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, Check_Cancel);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool> *>(request.Cancel));

    std::unique_ptr<curl_slist, List_Deleter> headers;
    for (const auto &[name, value] : request.Headers) {
        const QByteArray line = name + ": " + value;
        curl_slist *appended = curl.Slist_Append(headers.get(), line.constData());
        // On failure the list built so far still belongs to headers, which frees it on return.
        if (!appended) {
            response.Error = QStringLiteral("the request headers could not be built");
            return response;
        }
        (void)headers.release();
        // Appending returns the head of the list, usually the pointer already held; the release
        // before this keeps reset from freeing the list it is about to hold.
        headers.reset(appended);
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());

    const CURLcode code = curl.Easy_Perform(e);
    long status = 0;
    // The status stays 0 when no answer arrived.
    curl.Easy_Getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    response.Status = status;
    if (code != CURLE_OK) {
        response.Error = QString::fromUtf8(curl.Easy_Strerror(code));
        // Part of a body may have arrived before the error; it is dropped so that it is not taken
        // for a whole answer.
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
