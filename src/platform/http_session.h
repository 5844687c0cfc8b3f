#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// One synchronous HTTP GET. The core asks through this interface; the program wires the
// libcurl backend at start, tests wire a fake. Every answer is fetched fresh (no cache)
// and redirects are followed; only http and https addresses are accepted.
struct HttpRequest {
    std::string url;
    std::string agent;
    // Per connection attempt; an attempt that cannot connect is retried connectRetries times.
    int32_t connectTimeoutMs = 15000;
    int32_t connectRetries = 3;
    // The whole transfer, 0 for no limit.
    int32_t totalTimeoutMs = 120000;
    // A transfer slower than lowSpeedBytes a second for lowSpeedTimeMs is abandoned, so a
    // stalled peer cannot hold the program (0 turns the check off).
    int32_t lowSpeedBytes = 1;
    int32_t lowSpeedTimeMs = 30000;
    // Answers longer than this are refused.
    size_t maxBytes = 8u << 20;
    // Called often while the request waits, so the caller's progress window can pump.
    std::function<void()> pump;
    // Asked after every pump: true abandons the request at once, without retrying, so a
    // stalled peer never holds a caller that was told to stop.
    std::function<bool()> abandon;
};

struct HttpResponse {
    enum class Error {
        None,        // a complete answer arrived (whatever its status)
        BadAddress,  // not an http or https address
        Connect,     // no connection after every retry
        Timeout,     // total or low-speed time-out
        TooLarge,    // the answer passed maxBytes
        Abandoned,   // the caller's abandon hook said so
        Failed,      // any other transfer failure
    };
    Error error = Error::Failed;
    int32_t status = 0;     // the HTTP status of the last answer, 0 when none arrived
    std::string body;       // the bytes as sent (code page 1252 for the program's peers)
    std::string errorText;  // readable detail for failures

    bool Ok() const { return error == Error::None; }
};

class IHttpSession {
public:
    virtual ~IHttpSession() = default;
    virtual HttpResponse Get(const HttpRequest& request) = 0;
};

// The process-wide session. Never null: until the program installs its backend, every
// request fails with Error::Failed.
IHttpSession& GetHttpSession();
// Installs a session (not owned); null restores the failing default.
void SetHttpSession(IHttpSession* session);

// TRUE for an address whose scheme is http or https (case-insensitive) with a host after it.
bool IsHttpAddress(const std::string& url);
