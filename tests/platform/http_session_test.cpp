/*
 * Checks the global HTTP session, which fails its requests until another one is installed, and the
 * test that decides which addresses count as HTTP.
 */
#include "platform/http_session.h"

#include <gtest/gtest.h>

namespace {

TEST(HttpSession, DefaultSessionFailsEveryRequest) {
    HttpRequest req;
    req.url = "http://127.0.0.1/";
    const HttpResponse r = GetHttpSession().Get(req);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.error, HttpResponse::Error::Failed);
}

TEST(HttpSession, InstalledSessionAnswersUntilRemoved) {
    struct CFake : IHttpSession {
        HttpResponse Get(const HttpRequest& req) override {
            HttpResponse r;
            r.error = HttpResponse::Error::None;
            r.status = 200;
            r.body = req.url;
            return r;
        }
    } fake;
    // The fake lives in this test's scope, so it has to be removed before the test ends; a null
    // pointer brings back the failing default.
    SetHttpSession(&fake);
    HttpRequest req;
    req.url = "http://127.0.0.1/x";
    EXPECT_EQ(GetHttpSession().Get(req).body, "http://127.0.0.1/x");
    SetHttpSession(nullptr);
    EXPECT_FALSE(GetHttpSession().Get(req).Ok());
}

TEST(HttpSession, OnlyHttpAndHttpsAddressesAreAccepted) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"http://host/page", true},   {"HTTPS://host", true},  {"https://", false},
        {"http:///path", false},      {"file:///etc/passwd", false}, {"ftp://host/", false},
        {"host/page", false},         {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsHttpAddress(c.url), c.ok) << c.url;
}

}  // namespace
