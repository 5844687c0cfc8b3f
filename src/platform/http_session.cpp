/*
 * Keeps the process-wide pointer to the HTTP backend and tests addresses by their prefix. With no
 * backend set, requests go to a built-in session that answers each one with an error.
 */
#include "platform/http_session.h"

#include <cctype>

namespace {

class CNoHttpSession : public IHttpSession {
public:
    HttpResponse Get(const HttpRequest&) override {
        HttpResponse r;
        r.error = HttpResponse::Error::Failed;
        r.errorText = "No HTTP backend is installed";
        return r;
    }
};

IHttpSession* g_session = nullptr;

// Only the text is folded, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

IHttpSession& GetHttpSession() {
    static CNoHttpSession none;
    return g_session ? *g_session : none;
}

void SetHttpSession(IHttpSession* session) { g_session = session; }

bool IsHttpAddress(const std::string& url) {
    size_t hostStart;
    if (StartsWithNoCase(url, "http://"))
        hostStart = 7;
    else if (StartsWithNoCase(url, "https://"))
        hostStart = 8;
    else
        return false;
    return hostStart < url.size() && url[hostStart] != '/';
}
