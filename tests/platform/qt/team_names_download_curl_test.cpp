// The team-name download end to end: the real libcurl session against pages of ours.
#include <gtest/gtest.h>

#include "base/registry_settings.h"
#include "fake_web_server.h"
#include "infra/team_names_download.h"
#include "model/grid.h"
#include "model/team_names.h"
#include "platform/message_box.h"
#include "platform/qt/curl_http_session.h"
#include "platform/settings_store.h"

namespace {

class TeamNamesDownloadCurlTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGridSettings();
        SetNbMatch(7);
        SetHttpSession(&m_session);
        SetMessageBox(&m_messages);
        SetSettingsStore(&m_store);
    }
    void TearDown() override {
        m_server.Stop();
        SetHttpSession(nullptr);
        SetMessageBox(nullptr);
        SetSettingsStore(nullptr);
        ResetGridSettings();
    }

    CFakeWebServer m_server;
    CCurlHttpSession m_session;
    CRecordingMessageBox m_messages;
    CMemorySettingsStore m_store;
};

TEST_F(TeamNamesDownloadCurlTest, ReadsTheNextDrawPageFromTheOperatorSite) {
    std::string agent;
    m_server.server.Get("/jeux/lotofoot7et15/lotofoot7et15_s_evenement7.php",
                        [&agent](const httplib::Request& req, httplib::Response& res) {
                            agent = req.get_header_value("User-Agent");
                            std::string page = "<table>\r\n";
                            for (int i = 1; i <= 7; ++i)
                                page += "<tr><td align=\"center\">" + std::to_string(i) +
                                        "</td>\r\n<td align=\"right\">Equipe " + std::to_string(i) +
                                        "</td>\r\n<td align=\"left\">Adversaire &eacute;" + std::to_string(i) +
                                        "</td></tr>\r\n";
                            res.set_content(page + "</table>\r\n", "text/html; charset=iso-8859-1");
                        });
    ASSERT_TRUE(m_server.Start());
    GetProgramSettings().WriteString("TeamNamesOperatorSite", m_server.Site());

    CTeamNames names;
    const ETeamNamesPage page = ETeamNamesPage::OperatorNext7;
    const TeamNamesPageInfo& info = GetTeamNamesPageInfo(page);
    EXPECT_TRUE(DownloadFromWebPage(names, GetTeamNamesPageAddress(page), info.wanted, info.form));
    EXPECT_TRUE(m_messages.shown.empty());
    EXPECT_EQ(agent, "Downloading grids");
    EXPECT_EQ(names.GetHomeName(0), "Equipe 1");
    EXPECT_EQ(names.GetAwayName(6), "Adversaire é7");
}

TEST_F(TeamNamesDownloadCurlTest, ARefusedConnectionChangesNothing) {
    ASSERT_TRUE(m_server.Start());
    const std::string site = m_server.Site();
    m_server.Stop();
    CTeamNames names;
    names.SetHomeName(0, "kept");
    EXPECT_FALSE(DownloadFromWebPage(names, site + "/jeux/page.php", 7, 1));
    EXPECT_TRUE(m_messages.shown.empty());
    EXPECT_EQ(names.GetHomeName(0), "kept");
}

}  // namespace
