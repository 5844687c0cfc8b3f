// The LiveScore request end to end: the real libcurl session against a fake script of ours.
#include <gtest/gtest.h>

#include <mutex>

#include "base/registry_settings.h"
#include "fake_web_server.h"
#include "infra/livescore.h"
#include "model/grid.h"
#include "platform/cp1252.h"
#include "platform/qt/curl_http_session.h"
#include "platform/settings_store.h"

namespace {

class LiveScoreCurlTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGridSettings();
        SetSettingsStore(&m_store);
        SetHttpSession(&m_session);
        m_web.server.Get("/fr/lotofoot/mv_livescore.php", [this](const httplib::Request& request,
                                                                 httplib::Response& response) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_targets.push_back(request.target);
            m_agents.push_back(request.get_header_value("User-Agent"));
            response.status = m_status;
            response.set_content(m_answer, "text/plain");
        });
        ASSERT_TRUE(m_web.Start());
        // The port is known only after Start, and the settings store must already be installed for
        // this write to land in it. The client finds the fake server through this setting.
        GetProgramSettings().WriteString("ServerSite", m_web.Site());
        HttpRequest& options = m_live.GetRequestOptions();
        options.connectTimeoutMs = 2000;
        // Without retries, the request to the stopped server fails at once.
        options.connectRetries = 0;
        options.totalTimeoutMs = 5000;
    }
    // The store and the session are members of the fixture, so the global pointers to them are
    // cleared before they are destroyed.
    void TearDown() override {
        m_web.Stop();
        SetHttpSession(nullptr);
        SetSettingsStore(nullptr);
        ResetGridSettings();
    }

    CMemorySettingsStore m_store;
    CCurlHttpSession m_session;
    CFakeWebServer m_web;
    std::mutex m_mutex;
    std::vector<std::string> m_targets, m_agents;
    int m_status = 200;
    std::string m_answer;
    // Built before SetUp runs, hence before the store, the session and the server address are in
    // place; it has to look them up when it fetches.
    CLiveScoreClient m_live;
};

TEST_F(LiveScoreCurlTest, TheAnswerOfTheScriptIsReadInCodePage1252) {
    // The leading 2 is the match number, read back below as index 1, and the score 1:2 comes from
    // the two fields after 55. In the payout, the first comma ends the rank 15 and the second is a
    // decimal comma, so 1234,5 becomes 1234.5.
    m_answer = cp1252::FromUtf8("<match><info>2,sh,55,1,2,0,1</info><date>dim. 17h</date><team1>Nîmes</team1>"
                                "<team2>Saint-Étienne</team2></match><rapports><estim>15,1234,5</estim></rapports>"
                                "<config><refresh>90</refresh><msg>Mise &agrave; jour</msg></config>");
    // The argument 1 adds info=all to the address, and 0 leaves it out.
    ASSERT_EQ(m_live.Fetch(1), 0);
    ASSERT_EQ(m_live.Fetch(0), 0);
    ASSERT_EQ(m_targets.size(), 2u);
    EXPECT_EQ(m_targets[0], "/fr/lotofoot/mv_livescore.php?v=1&mode=krva&info=all");
    EXPECT_EQ(m_targets[1], "/fr/lotofoot/mv_livescore.php?v=1&mode=krva");
    EXPECT_EQ(m_agents[0], "LiveScore");
    EXPECT_EQ(m_live.GetTeamNames().GetHomeName(1), "Nîmes");
    EXPECT_EQ(m_live.GetTeamNames().GetAwayName(1), "Saint-Étienne");
    EXPECT_EQ(m_live.GetScoreText(1), "1:2");
    EXPECT_EQ(m_live.GetPayoutText(15), "1234.5");
    EXPECT_EQ(m_live.GetRefresh(), 90);
    EXPECT_EQ(m_live.GetServerMessage(), "Mise à jour");
}

TEST_F(LiveScoreCurlTest, AnErrorStatusOrAClosedServerIsNoAnswer) {
    m_status = 503;
    // A refresh of 0 would show if this body were read: the value must stay at its initial 180.
    // The session reports an error status as an answer, so it is the client that has to reject it.
    m_answer = "<config><refresh>0</refresh></config>";
    EXPECT_EQ(m_live.Fetch(0), -1);
    m_web.Stop();
    EXPECT_EQ(m_live.Fetch(0), -1);
    EXPECT_EQ(m_live.GetRefresh(), 180);
}

}  // namespace
