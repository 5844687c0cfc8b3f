#include "platform/qt/curl_http_session.h"

#include "fake_web_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

class CurlHttpSessionTest : public testing::Test {
protected:
    void SetUp() override {
        // The headers are stored before the content is set, so they are filled in by the time the
        // client has its answer.
        m_server.server.Get("/page", [this](const httplib::Request& req, httplib::Response& res) {
            m_agent = req.get_header_value("User-Agent");
            m_cacheControl = req.get_header_value("Cache-Control");
            res.set_content("line one\r\nline two\r\n", "text/html");
        });
        m_server.server.Get("/old", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/page"); });
        m_server.server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        m_server.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/html");
        });
        m_server.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        m_server.server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/html", [this](size_t, httplib::DataSink& sink) {
                sink.write("<html>", 6);
                std::unique_lock<std::mutex> lock(m_mutex);
                // The wait gives up the mutex, so TearDown can take it, and the flag covers a
                // release that comes first. Ten seconds is longer than the 8 the stall test
                // allows, so there the client's own limit has to end the request.
                m_release.wait_for(lock, std::chrono::seconds(10), [this] { return m_released; });
                return false;
            });
        });
        ASSERT_TRUE(m_server.Start());
    }
    // The order matters: Stop joins the server thread, so a handler still waiting on the condition
    // would hold it up until the ten seconds are over.
    void TearDown() override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_release.notify_all();
        m_server.Stop();
    }

    HttpRequest Request(const std::string& path) const {
        HttpRequest r;
        r.url = m_server.Url(path);
        r.agent = "Downloading grids";
        r.connectTimeoutMs = 2000;
        return r;
    }

    // Declared first, hence destroyed last. Its handlers use the members below, so the server must
    // be stopped in TearDown, while those still exist.
    CFakeWebServer m_server;
    std::string m_agent, m_cacheControl;
    std::mutex m_mutex;
    std::condition_variable m_release;
    bool m_released = false;
};

TEST_F(CurlHttpSessionTest, GetsThePageWithTheAgentAndNoCache) {
    CCurlHttpSession session;
    const HttpResponse r = session.Get(Request("/page"));
    ASSERT_TRUE(r.Ok()) << r.errorText;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "line one\r\nline two\r\n");
    EXPECT_EQ(m_agent, "Downloading grids");
    EXPECT_EQ(m_cacheControl, "no-cache");
}

TEST_F(CurlHttpSessionTest, FollowsRedirectsButOnlyToHttp) {
    CCurlHttpSession session;
    const HttpResponse r = session.Get(Request("/old"));
    ASSERT_TRUE(r.Ok()) << r.errorText;
    EXPECT_EQ(r.body, "line one\r\nline two\r\n");

    const HttpResponse toFile = session.Get(Request("/to-file"));
    // The redirect itself is answered normally; the step to a local file is what fails, and
    // nothing of that file may reach the body.
    EXPECT_FALSE(toFile.Ok());
    EXPECT_TRUE(toFile.body.empty());
}

TEST(CurlRedirectProtocols, AnHttpsAddressIsRedirectedOnlyToHttps) {
    const struct {
        const char* url;
        std::string protocols;
    } cases[] = {
        {"https://127.0.0.1/page", "https"},
        {"HTTPS://127.0.0.1/page", "https"},
        {"Https://127.0.0.1/page", "https"},
        {"http://127.0.0.1/page", "http,https"},
        {"HTTP://127.0.0.1/https:", "http,https"},
    };
    for (const auto& c : cases) EXPECT_EQ(CCurlHttpSession::RedirectProtocols(c.url), c.protocols) << c.url;
}

// Without a TLS server of ours, libcurl is shown the redirect schemes of an https address on
// a plain redirect of our server: it must refuse to follow it.
TEST_F(CurlHttpSessionTest, TheSchemesOfAnHttpsAddressStopARedirectToHttp) {
    const CCurlHttpSession session;  // sets libcurl up
    const auto follow = [this](const char* protocols) {
        CURL* c = curl_easy_init();
        const std::string url = m_server.Url("/old");
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t count, void*) { return size * count; });
        const CURLcode code = curl_easy_perform(c);
        curl_easy_cleanup(c);
        return code;
    };
    EXPECT_EQ(follow(CCurlHttpSession::RedirectProtocols("https://127.0.0.1/old")), CURLE_UNSUPPORTED_PROTOCOL);
    EXPECT_EQ(follow(CCurlHttpSession::RedirectProtocols(m_server.Url("/old"))), CURLE_OK);
}

TEST_F(CurlHttpSessionTest, AnErrorStatusIsStillAnAnswer) {
    CCurlHttpSession session;
    const HttpResponse r = session.Get(Request("/missing"));
    // Ok() tells that an answer arrived, not that it was a good one, so callers have to look at
    // the status themselves.
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.body, "not here");
}

TEST_F(CurlHttpSessionTest, RefusesAnAnswerAboveTheBound) {
    CCurlHttpSession session;
    HttpRequest req = Request("/big");
    req.maxBytes = 1000;
    EXPECT_EQ(session.Get(req).error, HttpResponse::Error::TooLarge);
    // The page is exactly 5000 bytes long, so the bound itself is still accepted.
    req.maxBytes = 5000;
    EXPECT_TRUE(session.Get(req).Ok());
}

TEST_F(CurlHttpSessionTest, AStalledPageEndsWithATimeOutWhilePumping) {
    CCurlHttpSession session;
    HttpRequest req = Request("/stall");
    // The speed is averaged over a few seconds, so the first bytes would hide a stall
    // of 1 byte a second for a while; a higher floor shows the stall at once.
    req.lowSpeedBytes = 10000;
    req.lowSpeedTimeMs = 1000;
    // With no overall limit, the speed floor is what ends this request. The second half swaps
    // them: no floor, and 500 ms in total.
    req.totalTimeoutMs = 0;
    int pumps = 0;
    req.pump = [&pumps] { ++pumps; };
    const auto start = std::chrono::steady_clock::now();
    const HttpResponse r = session.Get(req);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.error, HttpResponse::Error::Timeout) << r.errorText;
    EXPECT_LT(waited, std::chrono::seconds(8));
    EXPECT_GT(pumps, 5);  // the caller's window kept breathing while nothing came

    req.lowSpeedBytes = 0;
    req.totalTimeoutMs = 500;
    EXPECT_EQ(session.Get(req).error, HttpResponse::Error::Timeout);
}

TEST_F(CurlHttpSessionTest, TheCallerAbandonsAStalledPageWithoutARetry) {
    CCurlHttpSession session;
    HttpRequest req = Request("/stall");
    req.connectRetries = 3;
    int pumps = 0;
    req.pump = [&pumps] { ++pumps; };
    req.abandon = [&pumps] { return pumps >= 3; };
    const HttpResponse r = session.Get(req);
    EXPECT_EQ(r.error, HttpResponse::Error::Abandoned) << r.errorText;
    EXPECT_EQ(pumps, 3);  // asked after every pump, and never tried again
}

TEST_F(CurlHttpSessionTest, ARefusedConnectionIsAConnectError) {
    // A port that was just free: bound, never listened on, closed.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Zeroed, so the port is 0 and bind picks a free one, which getsockname then reports. Once the
    // socket is closed nothing listens there, and the connection is refused instead of timing out.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    const int port = ntohs(addr.sin_port);
    close(fd);
    CCurlHttpSession session;
    HttpRequest req = Request("/page");
    req.url = "http://127.0.0.1:" + std::to_string(port) + "/page";
    const HttpResponse r = session.Get(req);
    EXPECT_EQ(r.error, HttpResponse::Error::Connect);
    EXPECT_EQ(r.status, 0);
}

TEST_F(CurlHttpSessionTest, RefusesOtherSchemesWithoutTryingThem) {
    CCurlHttpSession session;
    HttpRequest req = Request("/page");
    req.url = "file:///etc/hostname";
    const HttpResponse r = session.Get(req);
    EXPECT_EQ(r.error, HttpResponse::Error::BadAddress);
    EXPECT_TRUE(r.body.empty());
}

}  // namespace
