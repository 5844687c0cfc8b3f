/*
 * Runs the download of team names against a fake HTTP session, a recording message box and a
 * progress window that writes to a log, so no test touches the network or the screen. The fixture
 * puts these fakes into global hooks before each test and takes them out afterwards. A test hands
 * over a page as text, calls the download and then looks at three things: the names left in the
 * list, the messages shown and the order of the window calls. The list starts with recognisable
 * old names, which is how a test tells a name that was read from one that was kept.
 */
#include "infra/team_names_download.h"

#include <gtest/gtest.h>

#include <map>

#include "base/progress.h"
#include "base/registry_settings.h"
#include "model/grid.h"
#include "model/team_names.h"
#include "platform/cp1252.h"
#include "platform/http_session.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"

namespace {

// Pages by address; anything else is a refused connection.
class CFakeSession : public IHttpSession {
public:
    // Records the request before looking the address up, so a refused connection is logged too.
    // The body is filled in only when Ok() holds; a failed answer carries an error or a status and
    // an empty body.
    HttpResponse Get(const HttpRequest& request) override {
        requests.push_back(request);
        // Calls the pump once per request, standing in for a real transfer that lets the window
        // handle its messages while it waits.
        if (request.pump) request.pump();
        HttpResponse r;
        const auto it = pages.find(request.url);
        if (it == pages.end()) {
            r.error = HttpResponse::Error::Connect;
            return r;
        }
        // The limit comes from the request itself: a page of exactly maxBytes passes, one byte
        // more is TooLarge.
        r.error = it->second.size() > request.maxBytes ? HttpResponse::Error::TooLarge : HttpResponse::Error::None;
        r.status = statuses.count(request.url) ? statuses[request.url] : 200;
        if (r.Ok()) r.body = it->second;
        return r;
    }
    std::map<std::string, std::string> pages;
    std::map<std::string, int32_t> statuses;  // 200 when not given
    std::vector<HttpRequest> requests;
};

// Writes each window call as one text line. The log belongs to the fixture and is held by
// reference, because the progress object itself is handed over as a unique_ptr and may be gone
// when the test reads the log.
class CLogProgress : public CNullProgress {
public:
    explicit CLogProgress(std::vector<std::string>& log) : m_log(log) {}
    void Start() override { m_log.push_back("Start"); }
    void SetTitle(const std::string& t) override { m_log.push_back("Title " + t); }
    void SetText(const std::string& t) override { m_log.push_back("Text " + t); }
    void ShowNow() override { m_log.push_back("Show"); }
    void SetRange(int32_t lo, int32_t hi) override { m_log.push_back("Range " + std::to_string(lo) + " " + std::to_string(hi)); }
    void SetPos(int32_t p) override { m_log.push_back("Pos " + std::to_string(p)); }
    void PumpMessages() override { m_log.push_back("Pump"); }
    void End() override { m_log.push_back("End"); }

private:
    std::vector<std::string>& m_log;
};

constexpr const char* kAddress = "http://127.0.0.1:8080/page";

// One match of the operator's table, over four lines.
std::string Form1Match(int number, const std::string& home, const std::string& away) {
    return "<tr><td align=\"center\">" + std::to_string(number) + "</td>\r\n<td align=\"right\">" + home +
           "</td>\r\n<td>-</td>\r\n<td align=\"left\">" + away + "</td></tr>\r\n";
}
std::string Form1Page(int matches) {
    std::string page = "<html><body><table>\r\n";
    for (int i = 1; i <= matches; ++i) page += Form1Match(i, "Home" + std::to_string(i), "Away" + std::to_string(i));
    return page + "</table></body></html>\r\n";
}

// The hooks receive plain pointers to members of this fixture, so TearDown has to reset them
// before the members are destroyed.
class TeamNamesDownloadTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGridSettings();
        SetHttpSession(&m_session);
        SetMessageBox(&m_messages);
        // Each call of the factory makes a new window, but they share one log, so a test with
        // several downloads finds their calls one after the other.
        SetProgressFactory([this] { return std::make_unique<CLogProgress>(m_log); });
        // Gives every match an old name counted from 1, so index 14 holds "old home 15". A slot
        // the download must not touch can then be checked by its text.
        for (int i = 0; i < kMaxMatches; ++i) {
            m_names.SetHomeName(i, "old home " + std::to_string(i + 1));
            m_names.SetAwayName(i, "old away " + std::to_string(i + 1));
        }
    }
    void TearDown() override {
        SetHttpSession(nullptr);
        SetMessageBox(nullptr);
        SetProgressFactory(nullptr);
        // Undoes the store that the page address test installs; the other tests set none.
        SetSettingsStore(nullptr);
        ResetGridSettings();
    }

    // Serves the page under kAddress, replacing an earlier one, so a test can call this
    // repeatedly. Form 0 is the page of bold names, form 1 the table with one match over four
    // lines.
    bool Download(const std::string& page, int32_t wanted, int32_t form) {
        m_session.pages[kAddress] = page;
        return DownloadFromWebPage(m_names, kAddress, wanted, form);
    }

    CFakeSession m_session;
    CRecordingMessageBox m_messages;
    std::vector<std::string> m_log;
    CTeamNames m_names;
};

TEST_F(TeamNamesDownloadTest, ReadsTheMakersPageOfBoldNames) {
    SetNbMatch(14);
    // The heading is bold like the names but must not be taken for one: Home1 is still expected as
    // the first home name.
    std::string page = "<html>\r\n<font class=\"Bold\">Pronostics</font>\r\n";
    for (int i = 1; i <= 14; ++i)
        page += "<td><font color=\"#FFFFFF\">" + std::to_string(i) + "</font></td>\r\n" +
                "  <td><font class=\"Bold\">Home" + std::to_string(i) + "</font></td>\r\n" +
                "  <td><font class=\"Bold\">Away" + std::to_string(i) + "</font></td>\r\n";
    // Mixes the ways a letter can arrive. &amp; and &eacute; are decoded and the single byte E9
    // becomes a UTF-8 é, while &icirc; and &Eacute; are expected to stay as they were written.
    page.replace(page.find("Home3"), 5, "N&icirc;mes St-&Eacute;tienne &amp; Caf\xE9");  // 1252 byte E9
    page.replace(page.find("Away3"), 5, "Ath&eacute;nes");
    EXPECT_TRUE(Download(page, 14, 0));
    EXPECT_TRUE(m_messages.shown.empty());
    EXPECT_EQ(m_names.GetHomeName(0), "Home1");
    EXPECT_EQ(m_names.GetAwayName(13), "Away14");
    EXPECT_EQ(m_names.GetHomeName(2), "N&icirc;mes St-&Eacute;tienne & Café");
    EXPECT_EQ(m_names.GetAwayName(2), "Athénes");
    EXPECT_EQ(m_names.GetHomeName(14), "old home 15");

    // ASSERT stops the test here if there was no request, since the next line indexes the list.
    // Exactly one also shows that the page is fetched once.
    ASSERT_EQ(m_session.requests.size(), 1u);
    const HttpRequest& r = m_session.requests[0];
    EXPECT_EQ(r.agent, "Downloading grids");
    EXPECT_EQ(r.connectTimeoutMs, 15000);
    EXPECT_EQ(r.connectRetries, 3);
    EXPECT_GT(r.lowSpeedTimeMs, 0);  // a stalled page ends
}

TEST_F(TeamNamesDownloadTest, ShowsItsWindowAtOnceAndClosesIt) {
    SetNbMatch(7);
    EXPECT_TRUE(Download(Form1Page(7), 7, 1));
    // Only the opening calls are compared in full. Seven matches give the range 0 to 6, so the
    // position is the index of a match and not a count.
    const std::vector<std::string> start(m_log.begin(), m_log.begin() + 8);
    EXPECT_EQ(start, (std::vector<std::string>{"Start", "Title Téléchargement des noms d'équipes",
                                               std::string("Text Lecture de la page <") + kAddress + ">", "Show",
                                               "Range 0 6", "Pos 0", "Pump", "Pump"}));
    EXPECT_EQ(m_log.back(), "End");
}

TEST_F(TeamNamesDownloadTest, ReadsTheOperatorsTableCellsWithTheirQuirks) {
    std::string page = Form1Page(15);
    // A marker at the very start of a line is no name; the next line that holds it is.
    page.insert(page.find("<td align=\"right\">Home2"), "align=\"right\">Decoy</td>\r\n");
    // A name broken over two lines is joined with one space.
    page.replace(page.find("Home4</td>"), 10, "Saint\r\n      Etienne</td>");
    // An end marker before the start marker leaves the name as it was.
    page.replace(page.find("<td align=\"left\">Away5</td>"), 27, "</td><td align=\"left\">Away5");
    EXPECT_TRUE(Download(page, 15, 1));
    // No message appears although one away name was not read: that match still counts, and the
    // number of matches agrees with the grid.
    EXPECT_TRUE(m_messages.shown.empty());
    EXPECT_EQ(m_names.GetHomeName(0), "Home1");  // match 1 found before 10 to 15
    EXPECT_EQ(m_names.GetHomeName(1), "Home2");
    EXPECT_EQ(m_names.GetHomeName(3), "Saint Etienne");
    EXPECT_EQ(m_names.GetAwayName(4), "old away 5");
    EXPECT_EQ(m_names.GetHomeName(9), "Home10");
    EXPECT_EQ(m_names.GetAwayName(14), "Away15");
}

// The page and the caller both offer 15 matches but the game has 7, so reading stops at index 6.
// There is no message, because the count is held against the game and not against the 15 asked
// for.
TEST_F(TeamNamesDownloadTest, ReadsNoMoreMatchesThanTheGameHas) {
    SetNbMatch(7);
    EXPECT_TRUE(Download(Form1Page(15), 15, 1));
    EXPECT_TRUE(m_messages.shown.empty());
    EXPECT_EQ(m_names.GetAwayName(6), "Away7");
    EXPECT_EQ(m_names.GetHomeName(7), "old home 8");
}

// Three matches out of 15 are a partial success: the result is true, the three names stay, the
// rest keep their old text, and one message tells the user.
TEST_F(TeamNamesDownloadTest, AShortPageKeepsWhatItReadAndSaysSo) {
    EXPECT_TRUE(Download(Form1Page(3), 15, 1));
    ASSERT_EQ(m_messages.shown.size(), 1u);
    EXPECT_EQ(m_messages.shown[0].text, "Le nombre d'équipes lu ne correspond pas au nombre de matches de votre grille");
    EXPECT_EQ(m_messages.shown[0].type, MB_OK);
    EXPECT_EQ(m_names.GetAwayName(2), "Away3");
    EXPECT_EQ(m_names.GetHomeName(3), "old home 4");
    // The window was closed before the message.
    EXPECT_EQ(m_log.back(), "End");
}

TEST_F(TeamNamesDownloadTest, APageWithoutNamesFailsWithAMessage) {
    const CTeamNames before = m_names;
    for (const std::string& page : {std::string("<html><body>Maintenance</body></html>\r\n"), std::string()}) {
        // Messages pile up across the passes, so the list is emptied to let the count of one apply
        // to this page alone.
        m_messages.shown.clear();
        EXPECT_FALSE(Download(page, 15, 1));
        ASSERT_EQ(m_messages.shown.size(), 1u);
        EXPECT_EQ(m_messages.shown[0].text, "Aucun nom d'équipe n'a pu être trouvé");
        EXPECT_TRUE(m_names.IsEqual(before));
    }
    // A page far too large to be one of them is read as one without names.
    m_messages.shown.clear();
    // Five mebibytes of blanks come before a valid table. The fake session answers TooLarge, so
    // the names behind the blanks never reach the reader, and the user gets one message, unlike
    // with a refused connection.
    EXPECT_FALSE(Download(std::string(5u << 20, ' ') + Form1Page(15), 15, 1));
    ASSERT_EQ(m_messages.shown.size(), 1u);
    EXPECT_TRUE(m_names.IsEqual(before));
}

// The address has no entry in the fake's pages, which gives a Connect error. The window is still
// closed, but no message is shown and the names stay untouched.
TEST_F(TeamNamesDownloadTest, AnUnreachablePageFailsSilently) {
    const CTeamNames before = m_names;
    EXPECT_FALSE(DownloadFromWebPage(m_names, "http://127.0.0.1:1/none", 15, 1));
    EXPECT_TRUE(m_messages.shown.empty());
    EXPECT_TRUE(m_names.IsEqual(before));
    EXPECT_EQ(m_log.back(), "End");
}

TEST_F(TeamNamesDownloadTest, AnErrorPageFailsSilentlyAndKeepsTheNames) {
    const CTeamNames before = m_names;
    // The body of an error page may look like names: it is not read.
    for (const int32_t status : {500, 404, 302, 199}) {
        m_session.statuses[kAddress] = status;
        EXPECT_FALSE(Download(Form1Page(15), 15, 1)) << status;
        EXPECT_TRUE(m_messages.shown.empty()) << status;
        EXPECT_TRUE(m_names.IsEqual(before)) << status;
        EXPECT_EQ(m_log.back(), "End");
    }
    m_session.statuses[kAddress] = 203;
    EXPECT_TRUE(Download(Form1Page(15), 15, 1));
    EXPECT_EQ(m_names.GetHomeName(14), "Home15");
}

TEST_F(TeamNamesDownloadTest, PageAddressesJoinTheSiteSettingToThePath) {
    CMemorySettingsStore store;
    SetSettingsStore(&store);
    EXPECT_EQ(GetTeamNamesPageAddress(ETeamNamesPage::MakerPredictions), "https://korvella.example/fr/tipso/supertoto.htm");
    // The site ends in a slash and the expected address has a single one before "jeux", so joining
    // must not double it. Before this write the address comes from the default site.
    GetProgramSettings().WriteString("TeamNamesOperatorSite", "http://127.0.0.1:9000/");
    EXPECT_EQ(GetTeamNamesPageAddress(ETeamNamesPage::OperatorLast7),
              "http://127.0.0.1:9000/jeux/lotofoot7et15/lotofoot7et15_s_resultats7.php");
    const TeamNamesPageInfo& next15 = GetTeamNamesPageInfo(ETeamNamesPage::OperatorNext15);
    EXPECT_EQ(next15.wanted, 15);
    EXPECT_EQ(next15.form, 1);
    EXPECT_EQ(GetTeamNamesPageInfo(ETeamNamesPage::MakerPredictions).wanted, 14);
}

}  // namespace
