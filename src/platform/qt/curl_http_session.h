#pragma once
#include "platform/http_session.h"

// The HTTP session on libcurl. Requests run on the calling thread through the multi
// interface, so the request's pump is called every few tens of milliseconds while it waits.
class CCurlHttpSession : public IHttpSession {
public:
    CCurlHttpSession();
    HttpResponse Get(const HttpRequest& request) override;

    // How long one wait for network activity may last before the pump is called again.
    static constexpr int kPumpIntervalMs = 50;

    // The schemes that a redirect from url may go to, in libcurl's spelling: an https address
    // never leaves https, so nothing of it goes out in clear.
    static const char* RedirectProtocols(const std::string& url);
};
