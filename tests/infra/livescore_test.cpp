/*
 * Checks how the live score client turns server answers into scores, signs, goal times, payouts
 * and settings, with no network, registry or real clock. A fixture installs a fake session,
 * settings store and clock as process-wide services and removes them after each test. Most tests
 * hand text straight to ReadAnswer; those about requests and transfer failures go through Fetch,
 * which takes the prepared response from the fake session. One client lives through a whole test,
 * so successive answers build on each other, and several tests depend on that order.
 */
#include "infra/livescore.h"

#include <gtest/gtest.h>

#include "base/progress.h"
#include "base/registry_settings.h"
#include "model/grid.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/settings_store.h"

namespace {

// Gives the same prepared response to every request and keeps the requests in order, so a test can
// check the address and limits afterwards.
class CFakeSession : public IHttpSession {
public:
    HttpResponse Get(const HttpRequest& request) override {
        requests.push_back(request);
        return response;
    }
    HttpResponse response;
    std::vector<HttpRequest> requests;
};

// The info text is a comma list: match number from 1, state, minute, home goals, away goals, home
// red cards, away red cards. What is passed as extra lands inside the same match element, which
// ties names and dates to that number.
std::string Match(const std::string& info, const std::string& extra = "") {
    return "<match><info>" + info + "</info>" + extra + "</match>";
}

std::string Teams(const std::string& home, const std::string& away) {
    return "<team1>" + home + "</team1><team2>" + away + "</team2>";
}

// Names for the first n matches, so they count as the game's matches.
std::string NamedMatches(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += Match(std::to_string(i) + ",ny,0,0,0,0,0", "<date>sam. 20h</date>" + Teams("H" + std::to_string(i),
                                                                                              "A" + std::to_string(i)));
    return text;
}

class LiveScoreTest : public testing::Test {
protected:
    // The store must be installed before the last line writes the server site, or the setting
    // would not go to this test's memory store.
    void SetUp() override {
        ResetGridSettings();
        SetSettingsStore(&m_store);
        SetHttpSession(&m_session);
        SetClock(&m_clock);
        GetProgramSettings().WriteString("ServerSite", "http://127.0.0.1:9000/");
    }
    // The services are held as plain pointers to fixture members, so they are taken out here,
    // before the fixture and its members are destroyed.
    void TearDown() override {
        SetClock(nullptr);
        SetHttpSession(nullptr);
        SetSettingsStore(nullptr);
        ResetGridSettings();
    }
    // Bodies are written as UTF-8 in the tests and converted, since the client expects code page
    // 1252 from the wire. Read bypasses the session and passes its text unconverted.
    void Answer(int32_t status, const std::string& body, HttpResponse::Error error = HttpResponse::Error::None) {
        m_session.response.error = error;
        m_session.response.status = status;
        m_session.response.body = cp1252::FromUtf8(body);
    }
    int32_t Read(const std::string& answer) { return m_live.ReadAnswer(answer); }

    CMemorySettingsStore m_store;
    CFakeSession m_session;
    CFakeClock m_clock;
    // Constructed with the fixture, hence before SetUp installs the store, session and clock.
    CLiveScoreClient m_live;
};

// Pins the defaults that later tests compare with: 180 for the refresh, "?:?" for an unknown score
// and "personne" for a payout without a value. Slot 14 is the last match, and link 3 lies just
// past the three links, so it reads as empty.
TEST_F(LiveScoreTest, ANewRecordKnowsNothingYet) {
    CLiveScoreClient live;
    EXPECT_EQ(live.GetMatchCount(), 0);
    EXPECT_EQ(live.GetGoalTotal(), 0);
    EXPECT_EQ(live.GetScoreText(0), "?:?");
    EXPECT_EQ(live.GetSignText(14), "?");
    EXPECT_EQ(live.GetMatchDate(3), "-");
    EXPECT_EQ(live.GetMatchStatus(3), "ny");
    EXPECT_EQ(live.GetMinuteText(3), "- 0'");
    EXPECT_EQ(live.GetRefresh(), 180);
    EXPECT_EQ(live.GetPayoutText(15), "personne");
    EXPECT_EQ(live.GetAdLink(0), "https://korvella.example/fr/");
    EXPECT_FALSE(live.GetAdLink(2).empty());
    EXPECT_EQ(live.GetAdLink(3), "");
    EXPECT_TRUE(live.GetServerMessage().empty());
}

// The argument 1 adds "info=all" to the address and 0 leaves it out. The server site is stored
// with a trailing slash, yet the address has a single one before "fr".
TEST_F(LiveScoreTest, FetchAsksTheLiveScoreScriptOfTheServerSite) {
    Answer(200, "<config><refresh>60</refresh></config>");
    EXPECT_EQ(m_live.Fetch(1), 0);
    EXPECT_EQ(m_live.Fetch(0), 0);
    ASSERT_EQ(m_session.requests.size(), 2u);
    EXPECT_EQ(m_session.requests[0].url, "http://127.0.0.1:9000/fr/lotofoot/mv_livescore.php?v=1&mode=krva&info=all");
    EXPECT_EQ(m_session.requests[1].url, "http://127.0.0.1:9000/fr/lotofoot/mv_livescore.php?v=1&mode=krva");
    const HttpRequest& r = m_session.requests[0];
    EXPECT_EQ(r.agent, "LiveScore");
    EXPECT_EQ(r.connectTimeoutMs, 15000);
    EXPECT_EQ(r.connectRetries, 3);
    EXPECT_LE(r.maxBytes, CLiveScoreClient::kMaxAnswerBytes);
    EXPECT_EQ(m_live.GetRefresh(), 60);
}

TEST_F(LiveScoreTest, NoUsableAnswerChangesNothing) {
    // Gives the client a known state first, so that each failing case below can be seen to leave
    // the score, the payout and the official flag alone.
    ASSERT_EQ(Read(Match("1,sh,10,1,0,0,0", Teams("Lens", "Metz")) + "<rapports><fdjeux>7,55</fdjeux></rapports>"), 0);
    // Two of the bodies are well formed on purpose: the refresh of 0 arrives with status 500 and
    // the 3:3 score with a broken transfer. A client that looked only at the body would accept
    // them and fail the checks.
    struct Case {
        const char* what;
        int32_t status;
        std::string body;
        HttpResponse::Error error;
    } cases[] = {
        {"refused", 0, "", HttpResponse::Error::Connect},
        {"empty", 200, "", HttpResponse::Error::None},
        {"server error", 500, "<config><refresh>0</refresh></config>", HttpResponse::Error::None},
        {"broken off", 200, Match("1,ft,90,3,3,0,0"), HttpResponse::Error::Failed},
        {"error page", 200, "<html><body>Service indisponible</body></html>", HttpResponse::Error::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Answer(c.status, c.body, c.error);
        // Fetch returns -1 for an answer it could not use and 0 otherwise. The refresh stays at
        // its default of 180 because the opening answer did not set one.
        EXPECT_EQ(m_live.Fetch(0), -1);
        EXPECT_EQ(m_live.GetScoreText(0), "1:0");
        EXPECT_EQ(m_live.GetRefresh(), 180);
        EXPECT_TRUE(m_live.HasOfficialLF7());
        EXPECT_EQ(m_live.GetPayoutText(7), "55.0");
    }
}

TEST_F(LiveScoreTest, TheInfoOfAMatchGivesItsStateScoreAndCards) {
    // The slot is the match number less one. The sign follows from the score, except for the
    // special result G, which is shown as its own sign.
    struct Case {
        std::string info;
        int slot;
        std::string status, score, sign, minute;
        int homeCards, awayCards;
    } cases[] = {
        {"3,sh,67,2,1,0,1", 2, "sh", "2:1", "1", "- 67'", 0, 1},
        {"5,ny,0,0,0,0,0", 4, "ny", "?:?", "?", "- 0'", 0, 0},
        {"6,ft,90,G,0,0,0", 5, "ft", "G:G", "G", "- 90'", 0, 0},
        {"7,ht,45,0,0,2,0", 6, "ht", "0:0", "N", "- 45'", 2, 0},
        {"8,ft,90,1,4,0,0", 7, "ft", "1:4", "2", "- 90'", 0, 0},
        // Fields missing at the end read 0; only the leading digits of a field count.
        {"9,fh", 8, "fh", "0:0", "N", "- 0'", 0, 0},
        {"10,sh,12min,3 buts,-1,x,1 carton", 9, "sh", "3:0", "1", "- 12'", 0, 1},
        // Hostile figures stop at bounds that keep the board and the sums sane.
        {"11,sh,99999999999,99999999999,0,99999,-5", 10, "sh", "999:0", "1", "- 999'", 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        // All cases feed the same client, but each has a match number of its own, so none disturbs
        // another. In the tenth, "12min" gives 12, "3 buts" gives 3, "-1" and "x" give 0 and "1
        // carton" gives 1.
        ASSERT_EQ(Read(Match(c.info)), 0);
        EXPECT_EQ(m_live.GetMatchStatus(c.slot), c.status);
        EXPECT_EQ(m_live.GetScoreText(c.slot), c.score);
        EXPECT_EQ(m_live.GetSignText(c.slot), c.sign);
        EXPECT_EQ(m_live.GetMinuteText(c.slot), c.minute);
        EXPECT_EQ(m_live.GetRedCards(c.slot, 0), c.homeCards);
        EXPECT_EQ(m_live.GetRedCards(c.slot, 1), c.awayCards);
    }
}

TEST_F(LiveScoreTest, MatchesOutsideTheFifteenSlotsOrWithoutInfoAreSkipped) {
    // Four elements to skip and one to keep: numbers 0 and 16 lie on either side of the range, the
    // third begins with a state where the number belongs, and the fourth has no info. The good one
    // comes last, to show that a skipped element does not stop the reading.
    ASSERT_EQ(Read(Match("0,sh,1,5,5,0,0", Teams("Zero", "Zero")) + Match("16,sh,1,5,5,0,0", Teams("Big", "Big")) +
                   Match("sh,1,5,5,0,0") + "<match>" + Teams("NoInfo", "NoInfo") + "</match>" +
                   Match("15,sh,1,1,0,0,0", Teams("Last", "One"))),
              0);
    for (int slot = 0; slot < 14; ++slot) {
        EXPECT_EQ(m_live.GetScoreText(slot), "?:?") << slot;
        EXPECT_EQ(m_live.GetTeamNames().GetHomeName(slot), "") << slot;
    }
    EXPECT_EQ(m_live.GetScoreText(14), "1:0");
    EXPECT_EQ(m_live.GetTeamNames().GetAwayName(14), "One");
    // Asking for a slot past the last match yields an empty name.
    EXPECT_EQ(m_live.GetTeamNames().GetHomeName(15), "");
}

// Follows two matches through successive answers; the clock is moved before a step so that the
// stored time tells which answer counted as a goal.
TEST_F(LiveScoreTest, AGoalIsTimedOnlyWhenAKnownScoreGrows) {
    ASSERT_EQ(Read(Match("1,fh,1,0,0,0,0") + Match("2,fh,1,0,0,0,0")), 0);
    EXPECT_EQ(m_live.GetLastGoalTime(0), 0u);  // the first score is no goal
    m_clock.Set(5000);
    ASSERT_EQ(Read(Match("1,fh,10,1,0,0,0") + Match("2,fh,10,0,0,0,0")), 0);
    EXPECT_EQ(m_live.GetLastGoalTime(0), 5000u);
    EXPECT_EQ(m_live.GetLastGoalTime(1), 0u);
    m_clock.Set(9000);
    // The away side scores here, 1:0 to 1:1; a goal of either team renews the time.
    ASSERT_EQ(Read(Match("1,fh,20,1,1,0,0")), 0);
    EXPECT_EQ(m_live.GetLastGoalTime(0), 9000u);
    // A score corrected down, or the same again, is no goal.
    m_clock.Set(12000);
    ASSERT_EQ(Read(Match("1,fh,25,1,0,0,0")), 0);
    // The time stays at 9000 although the clock reads 12000: the previous answer lowered 1:1 to
    // 1:0, and this one repeats 1:0.
    ASSERT_EQ(Read(Match("1,fh,26,1,0,0,0")), 0);
    EXPECT_EQ(m_live.GetLastGoalTime(0), 9000u);
    // Nor is leaving the unknown or special result.
    ASSERT_EQ(Read(Match("2,ny,0,0,0,0,0")), 0);
    // Match 2 had a known 0:0, but the "ny" answer just before made it unknown again, so 2:0 is
    // taken as a first score. The step from G to 3:0 is treated alike.
    ASSERT_EQ(Read(Match("2,fh,3,2,0,0,0")), 0);
    ASSERT_EQ(Read(Match("2,ft,90,G,0,0,0")), 0);
    ASSERT_EQ(Read(Match("2,ft,90,3,0,0,0")), 0);
    EXPECT_EQ(m_live.GetLastGoalTime(1), 0u);
}

TEST_F(LiveScoreTest, NamesAndDatesOfTheFirstAnswerStayWhenLaterAnswersOmitThem) {
    ASSERT_EQ(Read(NamedMatches(3)), 0);
    // These elements carry only info, so the names and dates checked below can come only from the
    // first answer.
    ASSERT_EQ(Read(Match("2,sh,50,2,2,0,0") + Match("3,ft,90,0,1,0,0")), 0);
    EXPECT_EQ(m_live.GetMatchCount(), 3);
    EXPECT_EQ(m_live.GetTeamNames().GetHomeName(1), "H2");
    EXPECT_EQ(m_live.GetTeamNames().GetAwayName(2), "A3");
    EXPECT_EQ(m_live.GetMatchDate(2), "sam. 20h");
    // 2:2 gives four goals and 0:1 one more; match 1 has no known score and adds nothing.
    EXPECT_EQ(m_live.GetGoalTotal(), 5);
    // A name beyond the field bound is not taken.
    ASSERT_EQ(Read(Match("1,ny,0,0,0,0,0", Teams(std::string(500, 'x'), "Nice"))), 0);
    // The bound applies to each name by itself: the overlong home name is dropped and H1 stays,
    // while the away name of the same element is taken.
    EXPECT_EQ(m_live.GetTeamNames().GetHomeName(0), "H1");
    EXPECT_EQ(m_live.GetTeamNames().GetAwayName(0), "Nice");
}

TEST_F(LiveScoreTest, TheLiveGridSignsTheKnownScoresOfTheGame) {
    // The game is shortened before the answer is read, so that match 5 exists in the answer but
    // lies beyond the game. TearDown puts the grid settings back.
    SetNbMatch(4);
    ASSERT_EQ(Read(NamedMatches(5) + Match("1,ft,90,2,0,0,0") + Match("2,sh,60,1,1,0,0") + Match("4,ft,90,G,0,0,0") +
                   Match("5,ft,90,0,3,0,0")),
              0);
    const CGrid grid = m_live.GetLiveGrid();
    // Sign sets are bits, so 1 stands for a home win and 2 for the draw, and 0 means that no sign
    // is set.
    EXPECT_EQ(grid.GetSignSet(0), 1);  // 1
    EXPECT_EQ(grid.GetSignSet(1), 2);  // draw
    EXPECT_EQ(grid.GetSignSet(2), 0);  // not played
    EXPECT_EQ(grid.GetSignSet(3), 0);  // special
    EXPECT_EQ(grid.GetSignSet(4), 1);  // beyond the game, as a new grid
    // Only the goals of known scores count, over the named matches.
    EXPECT_EQ(m_live.GetGoalTotal(), 2 + 2 + 3);
}

TEST_F(LiveScoreTest, SignOfScore) {
    struct Case {
        int home, away, sign;
    } cases[] = {{-1, -1, -1}, {-9, -9, -9}, {-8, -8, -8}, {2, 1, 0}, {0, 0, 1}, {1, 3, 2}, {-1, 0, 2}};
    for (const Case& c : cases) EXPECT_EQ(CLiveScoreClient::SignOfScore(c.home, c.away), c.sign) << c.home << c.away;
}

TEST_F(LiveScoreTest, EachPayoutComesFromTheOfficialListOfItsGameWhenThereIsOne) {
    // The official list holds only rank 15, which is enough to mark that game's list as official.
    // Rank 12 belongs to the same game, so its estimate of 3.25 is hidden; rank 7 belongs to the
    // other game and still shows its estimate.
    ASSERT_EQ(Read("<rapports><estim>15,1200,5</estim><estim>7,80</estim><estim>6,12</estim><estim>12,3.25</estim>"
                   "<fdjeux>15,0</fdjeux></rapports>"),
              0);
    EXPECT_EQ(m_live.GetPayoutText(15), "personne");  // official, nobody
    EXPECT_EQ(m_live.GetPayoutText(12), "personne");  // official list, no official value
    EXPECT_EQ(m_live.GetPayoutText(7), "80.0");       // no official LotoFoot 7 payouts yet
    EXPECT_TRUE(m_live.HasOfficialLF15());
    EXPECT_FALSE(m_live.HasOfficialLF7());

    ASSERT_EQ(Read("<rapports><fdjeux>7,65,5</fdjeux></rapports>"), 0);
    EXPECT_EQ(m_live.GetPayoutText(7), "65.5");
    // Rank 6 had an estimate of 12, but the official list for its game is now present and does not
    // mention it.
    EXPECT_EQ(m_live.GetPayoutText(6), "personne");
    EXPECT_EQ(m_live.GetPayoutText(15), "1200.5");  // flags are the last answer's
    // 3.25 lies exactly halfway between two displayed values and is shown as 3.2, so a formatter
    // that rounds halves up would break this check.
    EXPECT_EQ(m_live.GetPayoutText(12), "3.2");

    // Without payouts an answer clears the official flags and keeps the values.
    ASSERT_EQ(Read("<config></config>"), 0);
    EXPECT_FALSE(m_live.HasOfficialLF7());
    // The official 65.5 is still stored but no longer shown: with the flag cleared the text falls
    // back on the estimate.
    EXPECT_EQ(m_live.GetPayoutText(7), "80.0");
}

TEST_F(LiveScoreTest, PayoutsOutsideTheTableOrNotNumbersAreIgnored) {
    // Covers a rank just past the table, one too big for an int, one that is no number, the values
    // "nan" and "inf", and an entry without a value. The official entry of rank 16 must not raise
    // either flag.
    ASSERT_EQ(Read("<rapports><estim>16,5</estim><estim>99999999999,5</estim><estim>x,5</estim>"
                   "<estim>3,nan</estim><estim>4,inf</estim><estim>5</estim><fdjeux>16,9</fdjeux></rapports>"),
              0);
    for (int rank = 0; rank < CLiveScoreClient::kPayoutRanks; ++rank) {
        EXPECT_EQ(m_live.GetEstimatedPayout(rank), 0) << rank;
        EXPECT_EQ(m_live.GetOfficialPayout(rank), 0) << rank;
    }
    EXPECT_FALSE(m_live.HasOfficialLF15());
    EXPECT_FALSE(m_live.HasOfficialLF7());
}

TEST_F(LiveScoreTest, TheConfigSetsVersionsRefreshLinksAndTheMessage) {
    // A refresh of 0 is accepted and stored, unlike the negative and the huge one in the next
    // test.
    ASSERT_EQ(Read("<config><serverv>2</serverv><datav>7</datav><refresh>0</refresh>"
                   "<adlink1>https://ads.example/a</adlink1><adlink3>javascript:alert(1)</adlink3>"
                   "<adlink2>file:///etc/passwd</adlink2><msg>Bient&ocirc;t &amp; d&eacute;j&agrave;</msg></config>"),
              0);
    EXPECT_EQ(m_live.GetServerVersion(), 2);
    EXPECT_EQ(m_live.GetDataVersion(), 7);
    EXPECT_EQ(m_live.GetRefresh(), 0);
    EXPECT_EQ(m_live.GetAdLink(0), "https://ads.example/a");
    // Only web addresses are kept for the banners; adlink3 came before adlink2 and is read.
    EXPECT_EQ(m_live.GetAdLink(1), CLiveScoreClient().GetAdLink(1));
    EXPECT_EQ(m_live.GetAdLink(2), CLiveScoreClient().GetAdLink(2));
    // "&amp;", "&eacute;" and "&agrave;" are decoded, while "&ocirc;" is left as it came.
    EXPECT_EQ(m_live.GetServerMessage(), "Bient&ocirc;t & déjà");
}

TEST_F(LiveScoreTest, AMessageStartsAnotherRoundOfTheConfig) {
    // The second round has no link, so the one from the first stays, while the refresh goes from
    // 30 to 45 and the version from 1 to 3.
    ASSERT_EQ(Read("<config><serverv>1</serverv><refresh>30</refresh><adlink2>http://b.example/</adlink2><msg>un</msg>"
                   "<serverv>3</serverv><refresh>45</refresh><msg>deux</msg></config>"),
              0);
    EXPECT_EQ(m_live.GetRefresh(), 45);
    EXPECT_EQ(m_live.GetAdLink(1), "http://b.example/");
    EXPECT_EQ(m_live.GetServerMessage(), "deux");
    EXPECT_EQ(m_live.GetServerVersion(), 3);
    // A message beyond its bound is not shown; the one before stays.
    ASSERT_EQ(Read("<config><msg>" + std::string(5000, 'm') + "</msg><refresh>-20</refresh></config>"), 0);
    EXPECT_EQ(m_live.GetServerMessage(), "deux");
    // The -20 came with the refused message and is refused as well; so is the very large value
    // that follows. Both leave 45 in place.
    EXPECT_EQ(m_live.GetRefresh(), 45);
    ASSERT_EQ(Read("<config><refresh>99999999</refresh></config>"), 0);
    EXPECT_EQ(m_live.GetRefresh(), 45);
}

TEST_F(LiveScoreTest, AHugeAnswerOfManyElementsIsReadInOnePass) {
    std::string answer;
    // The numbers run from 0 to 39 over and over, so each of the fifteen real matches is set 500
    // times between elements to skip. The ranks below run from 0 to 19 in the same way.
    for (int i = 0; i < 20000; ++i) answer += Match(std::to_string(i % 40) + ",sh,1,1,0,0,0");
    answer += "<rapports>";
    for (int i = 0; i < 20000; ++i) answer += "<estim>" + std::to_string(i % 20) + ",1</estim>";
    answer += "</rapports><config>";
    for (int i = 0; i < 5000; ++i) answer += "<msg>m</msg>";
    answer += "</config>";
    // Nothing measures the time; a reader that started again from the beginning for each element
    // would show only as a slow test.
    ASSERT_EQ(Read(answer), 0);
    EXPECT_EQ(m_live.GetScoreText(14), "1:0");
    EXPECT_EQ(m_live.GetEstimatedPayout(15), 1);
}

}  // namespace
