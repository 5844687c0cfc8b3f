// The download-centre client end to end: the real libcurl session against our fake centre.
#include <gtest/gtest.h>

#include <chrono>

#include "infra/lotofoot_client.h"
#include "model/grid.h"
#include "model/grid_info.h"
#include "platform/qt/curl_http_session.h"
#include "support/fake_download_center.h"

namespace {

CFakeDraw Draw(int32_t id, const std::string& name) {
    CFakeDraw d;
    d.id = id;
    // Derived from the id so that a test can tell which draw it received: 42 gives 7042.
    d.id715 = 7000 + id;
    d.name = name;
    d.timestamp = 3;
    d.teams = {{"Saint-Étienne", "Nîmes"}, {"Lens", "Metz"}, {"Lyon", "Nice"}};
    return d;
}

class LotoFootClientCurlTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGridSettings();
        SetHttpSession(&m_session);
    }
    void TearDown() override {
        m_center.Stop();
        SetHttpSession(nullptr);
        ResetGridSettings();
    }
    // To be called after the centre has started, as the address contains its port. The options
    // belong to this client, and without retries a refused connection returns quickly.
    CLotoFootClient Client() {
        CLotoFootClient client(m_center.Site());
        HttpRequest& options = client.GetRequestOptions();
        options.connectTimeoutMs = 2000;
        options.connectRetries = 0;
        return client;
    }
    static void ExpectSame(const CGridInfo& a, const CGridInfo& b) {
        EXPECT_FALSE(a.IsDifferent(b));
        // Compared separately, so that a failed download which changed nothing but the date is
        // noticed too.
        EXPECT_EQ(a.GetDownloadDate(), b.GetDownloadDate());
    }

    CFakeDownloadCenter m_center;
    CCurlHttpSession m_session;
};

TEST_F(LotoFootClientCurlTest, ListsTheDrawsAndRefreshesOneByItsId) {
    m_center.AddDraw(Draw(41, "LotoFoot 15"));
    m_center.AddDraw(Draw(42, "LotoFoot 7 à gagner"));
    m_center.AddDraw(Draw(43, "Troisième"));
    ASSERT_TRUE(m_center.Start());
    CLotoFootClient client = Client();

    // Room for two records while the centre holds three draws: the list must stop at the size it
    // is given.
    CGridInfo records[2];
    EXPECT_EQ(client.DownloadGridList(2, records), 2);
    EXPECT_EQ(records[1].GetId(), 42);
    EXPECT_EQ(records[1].GetName(), "LotoFoot 7 à gagner");
    EXPECT_EQ(records[0].GetTeamNames().GetHomeName(0), "Saint-Étienne");

    // Differs from the 3 set in Draw, so timestamp=7 in the second address proves that the request
    // is made from the record.
    records[1].SetTimestamp(7);
    EXPECT_TRUE(client.DownloadGrid(records[1]));
    EXPECT_EQ(records[1].GetId715(), 7042);

    const std::vector<CFakeDownloadCenter::Request> requests = m_center.GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/fr/lotofoot/mv_download_center.php?&v=2");
    EXPECT_EQ(requests[1].target, "/fr/lotofoot/mv_download_center.php?&id=42&timestamp=7&type=LF15&v=2");
    for (const auto& r : requests) {
        EXPECT_EQ(r.agent, "LotoFootClient");
        EXPECT_EQ(r.cacheControl, "no-cache");
    }
}

TEST_F(LotoFootClientCurlTest, RefusedDroppedAndErrorAnswersChangeNoRecord) {
    m_center.AddDraw(Draw(42, "Nouveau nom"));
    ASSERT_TRUE(m_center.Start());
    CLotoFootClient client = Client();
    CGridInfo seed;
    ASSERT_EQ(client.DownloadGridList(1, &seed), 1);
    // From here on the centre has another name for draw 42, so that a record filled in from a
    // failed answer can be told from the seed.
    m_center.AddDraw(Draw(42, "Encore un autre"));

    for (const auto mode : {CFakeDownloadCenter::Mode::Drop, CFakeDownloadCenter::Mode::Error}) {
        m_center.SetMode(mode);
        // A fresh copy for each mode, so that a change made under one cannot carry over to the
        // next.
        CGridInfo records[1] = {seed};
        EXPECT_EQ(client.DownloadGridList(1, records), 0);
        EXPECT_FALSE(client.DownloadGrid(records[0]));
        ExpectSame(records[0], seed);
    }

    // The client still holds the old address, where nothing listens any more. Both calls together
    // have to fail within two seconds, which relies on the refused connection not being retried.
    m_center.Stop();
    CGridInfo record = seed;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.DownloadGridList(1, &record), 0);
    EXPECT_FALSE(client.DownloadGrid(record));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ExpectSame(record, seed);
}

TEST_F(LotoFootClientCurlTest, AStalledServerTimesOut) {
    m_center.AddDraw(Draw(42, "Lent"));
    m_center.SetMode(CFakeDownloadCenter::Mode::Stall);
    ASSERT_TRUE(m_center.Start());
    CLotoFootClient client = Client();
    // The centre accepts the connection and then stalls, so the connect limit does not help; this
    // limit on the whole request ends it.
    client.GetRequestOptions().totalTimeoutMs = 400;

    CGridInfo record;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.DownloadGridList(1, &record), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // The record is still as constructed, since -1 is the id of one that received no draw.
    EXPECT_EQ(record.GetId(), -1);
}

}  // namespace
