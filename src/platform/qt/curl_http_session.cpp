#include "platform/qt/curl_http_session.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace {

struct CTransfer {
    std::string body;
    size_t maxBytes = 0;
    bool tooLarge = false;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CTransfer*>(user);
    const size_t n = size * count;
    // Checked before the append, so the body never exceeds the limit; an answer of exactly
    // maxBytes is accepted.
    if (t->body.size() + n > t->maxBytes) {
        // libcurl reports the short return only as a write error, so this flag tells Get the real
        // reason.
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

struct CurlEasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct CurlMultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct CurlListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// The low-speed time is set in whole seconds, so milliseconds are rounded up: 1 gives 1, 1500
// gives 2, 30000 gives 30. Rounding down would turn a short limit into 0, which means no limit.
long SecondsAtLeastOne(int32_t ms) { return ms <= 0 ? 0 : (ms + 999) / 1000; }

// Runs one attempt on the calling thread, pumping between waits; abandoned tells that the
// caller's hook ended it.
CURLcode Perform(CURL* easy, const HttpRequest& request, bool& abandoned) {
    abandoned = false;
    std::unique_ptr<CURLM, CurlMultiDeleter> multi(curl_multi_init());
    if (!multi) return CURLE_OUT_OF_MEMORY;
    curl_multi_add_handle(multi.get(), easy);
    CURLcode result = CURLE_FAILED_INIT;
    int running = 1;
    while (running) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
        if (running && curl_multi_poll(multi.get(), nullptr, 0, CCurlHttpSession::kPumpIntervalMs, nullptr) != CURLM_OK)
            break;
        if (request.pump) request.pump();
        if (request.abandon && request.abandon()) {
            abandoned = true;
            curl_multi_remove_handle(multi.get(), easy);
            return CURLE_ABORTED_BY_CALLBACK;
        }
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi.get(), &left))
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) result = msg->data.result;
    curl_multi_remove_handle(multi.get(), easy);
    return result;
}

}  // namespace

CCurlHttpSession::CCurlHttpSession() {
    static std::once_flag once;
    // Global set-up must come before other libcurl use, and call_once lets several sessions share
    // a single run of it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

const char* CCurlHttpSession::RedirectProtocols(const std::string& url) {
    constexpr std::string_view kSecure = "https:";
    const bool secure = url.size() >= kSecure.size() && std::equal(kSecure.begin(), kSecure.end(), url.begin(), [](char a, char b) {
                            return a == std::tolower(static_cast<unsigned char>(b));
                        });
    return secure ? "https" : "http,https";
}

HttpResponse CCurlHttpSession::Get(const HttpRequest& request) {
    HttpResponse response;
    if (!IsHttpAddress(request.url)) {
        response.error = HttpResponse::Error::BadAddress;
        response.errorText = "Not an http or https address: " + request.url;
        return response;
    }

    std::unique_ptr<curl_slist, CurlListDeleter> headers;
    {
        curl_slist* list = curl_slist_append(nullptr, "Cache-Control: no-cache");
        list = curl_slist_append(list, "Pragma: no-cache");
        headers.reset(list);
    }

    const int attempts = 1 + (request.connectRetries > 0 ? request.connectRetries : 0);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::unique_ptr<CURL, CurlEasyDeleter> easy(curl_easy_init());
        if (!easy) {
            response.error = HttpResponse::Error::Failed;
            response.errorText = "libcurl could not start a transfer";
            return response;
        }
        CURL* c = easy.get();
        CTransfer transfer;
        transfer.maxBytes = request.maxBytes;
        char errorBuffer[CURL_ERROR_SIZE] = {};

        curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, RedirectProtocols(request.url));
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
        if (!request.agent.empty()) curl_easy_setopt(c, CURLOPT_USERAGENT, request.agent.c_str());
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
        if (request.totalTimeoutMs > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeoutMs));
        if (request.lowSpeedBytes > 0 && request.lowSpeedTimeMs > 0) {
            curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(request.lowSpeedBytes));
            curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, SecondsAtLeastOne(request.lowSpeedTimeMs));
        }
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnData);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);

        bool abandoned = false;
        const CURLcode code = Perform(c, request, abandoned);
        if (abandoned) {
            response.error = HttpResponse::Error::Abandoned;
            response.errorText = "Abandoned by the caller";
            return response;
        }
        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        curl_off_t connectedAt = 0;
        curl_easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &connectedAt);
        response.status = static_cast<int32_t>(status);
        response.errorText = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);

        if (code == CURLE_OK) {
            response.error = HttpResponse::Error::None;
            response.errorText.clear();
            response.body = std::move(transfer.body);
            return response;
        }
        const bool notConnected = code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST ||
                                  (code == CURLE_OPERATION_TIMEDOUT && connectedAt == 0);
        if (notConnected) {
            response.error = HttpResponse::Error::Connect;
            continue;
        }
        if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            response.error = HttpResponse::Error::TooLarge;
        else if (code == CURLE_OPERATION_TIMEDOUT)
            response.error = HttpResponse::Error::Timeout;
        else if (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_URL_MALFORMAT)
            response.error = HttpResponse::Error::BadAddress;
        else
            response.error = HttpResponse::Error::Failed;
        return response;
    }
    return response;
}
