/*
 * Drives the live score dialog through its own buttons, with the clock, network, message boxes,
 * settings and shell replaced by fakes through global setters. A test scripts the server's answers
 * in m_session, calls Open and then Run, which presses Start and does not return until the
 * dialog's request loop has ended. The loop sleeps through CPassClock, which first calls the
 * test's hook and then moves the fake time on, so minutes of polling cost no real time and clicks
 * land inside the running loop. Afterwards the tests compare request times, messages, opened
 * paths, control texts and the document. The stalled-server test instead uses a curl session
 * against a local server, in real time.
 */
#include "final/livescore_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <unistd.h>

#include "base/display_scales.h"
#include "base/registry_settings.h"
#include "dialogs/estimator_dialog.h"
#include "final/scoreboard.h"
#include "final/test_dialog.h"
#include "model/grid.h"
#include "model/system_document.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/message_box.h"
#include "platform/qt/curl_http_session.h"
#include "platform/qt/fake_web_server.h"
#include "platform/settings_store.h"
#include "platform/shell.h"

namespace {

// The server's answers in turn (the last one repeats); an empty one is no answer at all.
class CScriptedSession : public IHttpSession {
public:
    struct Request {
        std::string url;
        // Tick of the fake clock at which the request arrived; RequestTimes turns it into a time
        // since the start.
        uint32_t time;
    };
    // The request is recorded before the answer is chosen, so requests.size() is its number
    // counted from 1. With two answers, requests 1, 2 and 3 take indexes 0, 1 and 1. Clearing
    // requests therefore replays the script from its first answer.
    HttpResponse Get(const HttpRequest& request) override {
        requests.push_back({request.url, GetTickMs()});
        HttpResponse response;
        if (answers.empty()) return response;
        const std::string& body = answers[std::min(requests.size(), answers.size()) - 1];
        // The response goes back without Error::None and status 200, which the dialog has to treat
        // as a failed request.
        if (body.empty()) return response;
        response.error = HttpResponse::Error::None;
        response.status = 200;
        // The literals of the tests are UTF-8; the body handed to the dialog is Windows-1252.
        response.body = cp1252::FromUtf8(body);
        return response;
    }
    std::vector<std::string> answers;
    std::vector<Request> requests;
};

// Time moves only while the loop sleeps; each pass first shows the test where it is.
class CPassClock : public CFakeClock {
public:
    // The hook runs before the time advances, so it sees the tick of the pass now ending, and what
    // it clicks runs nested in the dialog's loop. Time that the hook adds itself with Advance
    // comes on top of ms.
    void Sleep(uint32_t ms) override {
        if (onPass) onPass(TickMs());
        Advance(ms);
    }
    std::function<void(uint32_t)> onPass;
};

// The info list is number, state, minute, home goals, away goals, home red cards, away red cards:
// number 1 with "sh,50,1,0,0,0" is match 1 at minute 50 and 1:0. The text in extra goes inside the
// match element, after info.
std::string Match(int number, const std::string& state, const std::string& extra = "") {
    return "<match><info>" + std::to_string(number) + "," + state + "</info>" + extra + "</match>";
}

// n named matches, each with its state ("ny,0,0,0,0,0" when none is given).
std::string Matches(int n, const std::map<int, std::string>& states = {}) {
    std::string text;
    // Numbers start at 1 and states is keyed by them, so states[1] is the match that the grids
    // hold at index 0.
    for (int i = 1; i <= n; ++i) {
        const auto it = states.find(i);
        text += Match(i, it == states.end() ? "ny,0,0,0,0,0" : it->second,
                      "<date>sam. 21h</date><team1>Dom" + std::to_string(i) + "</team1><team2>Ext" +
                          std::to_string(i) + "</team2>");
    }
    return text;
}

// refresh is the polling period in seconds, and 0 tells the dialog to stop polling. serverv 1
// brings no update notice, whereas 2 does. extra lands inside config, where the banner test puts
// its link.
std::string Config(int refresh, const std::string& extra = "") {
    return "<config><serverv>1</serverv><datav>1</datav><refresh>" + std::to_string(refresh) + "</refresh>" + extra +
           "</config>";
}

// Opens no other window: counts the pauses instead, and what the loop did meanwhile.
class CProbeDialog : public CDialogLiveScore {
public:
    using CDialogLiveScore::CDialogLiveScore;
    // Called from RunTestDialog, while the dialog's own loop is paused, and after the real window
    // has closed if one was opened.
    std::function<void()> onTest;
    int tests = 0;
    // When true, the real modal window opens and the test must have arranged for something to
    // close it, or the call does not return.
    bool realTestDialog = false;

protected:
    void RunTestDialog() override {
        ++tests;
        if (realTestDialog) CDialogLiveScore::RunTestDialog();
        if (onTest) onTest();
    }
};

// The setters are given addresses of members, so the hooks must be cleared in TearDown, before
// those members are destroyed.
class LiveScoreDialogTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGridSettings();
        ResetDisplayScales();
        SetSettingsStore(&m_store);
        SetHttpSession(&m_session);
        SetClock(&m_clock);
        SetMessageBox(&m_box);
        SetShell(&m_shell);
        SetGoalSound(false);
        // Comes after SetSettingsStore, so that the address is written to m_store.
        GetProgramSettings().WriteString("ServerSite", "http://127.0.0.1:9000");
        // The process id keeps test processes running side by side out of each other's folder,
        // which TearDown deletes whole.
        m_sounds = std::filesystem::temp_directory_path() / ("korvella_sounds_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_sounds);
        std::ofstream(m_sounds / "goal.mp3") << "ID3";
        SetShellAllowedFolders({m_sounds.string()});
    }
    void TearDown() override {
        // The dialog goes first, while the fakes it may still call are installed.
        m_dialog.reset();
        SetShellAllowedFolders({});
        SetShell(nullptr);
        SetMessageBox(nullptr);
        SetClock(nullptr);
        SetHttpSession(nullptr);
        SetSettingsStore(nullptr);
        SetGoalSound(false);
        ResetGridSettings();
        std::filesystem::remove_all(m_sounds);
    }

    // A test may call this several times: the new dialog is built, then the old one is released,
    // so references and control pointers from an earlier call are dead afterwards. m_doc is
    // shared, and what one dialog wrote there is seen by the next.
    CProbeDialog& Open() {
        m_dialog = std::make_unique<CProbeDialog>(m_doc, m_sounds.string());
        m_dialog->show();
        return *m_dialog;
    }
    // Presses Start and keeps the loop for forMs of the clock (less when it stops by itself);
    // each pass first calls each with the time since the start.
    void Run(uint32_t forMs, const std::function<void(uint32_t)>& each = {}) {
        const uint32_t start = m_clock.TickMs();
        // The click on Start below blocks until the loop ends, so the stop has to be prepared
        // beforehand as a hook. The callback goes before the limit check because it may itself
        // stop the loop; without IsRunning, another click on the same button would start it again.
        m_clock.onPass = [&, start](uint32_t now) {
            if (each) each(now - start);
            if (now - start >= forMs && m_dialog->IsRunning()) Click(CDialogLiveScore::IDC_BUTTON_START);
        };
        Click(CDialogLiveScore::IDC_BUTTON_START);
        // The hook refers to locals of this call and must not outlive it.
        m_clock.onPass = nullptr;
    }
    void Click(int id) {
        auto* button = FindControl<QAbstractButton>(m_dialog.get(), id);
        // A failed ASSERT leaves Click only; the calling test goes on with the failure recorded.
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    std::string Text(int id) const { return GetControlText(FindControl(m_dialog.get(), id)).toStdString(); }
    bool Enabled(int id) const { return FindControl(m_dialog.get(), id)->isEnabled(); }
    std::string Status() const { return m_dialog->GetLiveData().GetStatusLine(); }
    // The first request of a fresh fixture is expected at tick 1000, hence the default. A second
    // Run does not move this base, so its times still count from the first start.
    std::vector<uint32_t> RequestTimes(uint32_t start = 1000) const {
        std::vector<uint32_t> times;
        for (const auto& r : m_session.requests) times.push_back(r.time - start);
        return times;
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& shown : m_box.shown) texts.push_back(shown.text);
        return texts;
    }
    QTreeWidget* List(int id) const { return FindControl<QTreeWidget>(m_dialog.get(), id); }
    std::string PayoutsTitle() const {
        return List(CDialogLiveScore::IDC_LIST_PAYOUTS)->headerItem()->text(0).toStdString();
    }
    // A LotoFoot draw of the game's matches, with a distribution, so payouts can be estimated.
    void LotoFootDraw(int n) {
        // The match count is a global setting outside m_doc and has to agree with the n given to
        // SetAll below.
        SetNbMatch(n);
        std::string repartition;
        // Shares of one match are parted by semicolons and matches by dashes: two matches would
        // give "50;30;20-50;30;20".
        for (int m = 0; m < n; ++m) repartition += (m ? "-" : "") + std::string("50;30;20");
        m_doc.GetGridInfo().SetAll(42, 41, n == 7 ? "LF7" : "LF15", "LotoFoot", n, 1.0f, "Football", "12/01/2027",
                                   "15:00", repartition, 500000, "10/01/2027 09:30");
    }

    CMemorySettingsStore m_store;
    CScriptedSession m_session;
    CPassClock m_clock;
    CRecordingMessageBox m_box;
    CRecordingShell m_shell;
    std::filesystem::path m_sounds;
    CSystemDocument m_doc;
    // Declared last, so it would be destroyed before the document and the fakes even without
    // TearDown.
    std::unique_ptr<CProbeDialog> m_dialog;
};

TEST_F(LiveScoreDialogTest, StartAsksAtOnceThenAtTheServersPeriodCountingDownTheSeconds) {
    m_session.answers = {Matches(15) + Config(180)};
    Open();
    EXPECT_EQ(Text(CDialogLiveScore::IDC_BUTTON_START), "Démarrer");
    EXPECT_FALSE(Enabled(CDialogLiveScore::IDC_BUTTON_REFRESH));

    // The status line as seen before each pass's sleep, at moments before the second request.
    const std::map<uint32_t, std::string> expected = {{20, "MAJ dans 180 secondes"},
                                                      {170000, "MAJ dans 10 secondes"},
                                                      {180000 - 2400, "MAJ dans 3 secondes"},
                                                      {180000 - 800, "MAJ dans 1 seconde"},
                                                      {180020, "MAJ dans 180 secondes"}};
    // Moments are matched for equality and the passes come every 20 ms, so the keys must be
    // multiples of 20. Seconds are rounded up: at 177600 there are 2.4 s left and the line says 3,
    // at 179200 there are 0.8 s left and it says 1, in the singular.
    std::map<uint32_t, std::string> seen;
    bool stopShown = false, refreshOn = false;
    Run(190000, [&](uint32_t t) {
        if (expected.count(t)) seen[t] = Status();
        if (t == 100) {
            stopShown = Text(CDialogLiveScore::IDC_BUTTON_START) == "Arrêter";
            refreshOn = Enabled(CDialogLiveScore::IDC_BUTTON_REFRESH);
        }
    });
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(stopShown);
    EXPECT_TRUE(refreshOn);
    EXPECT_EQ(RequestTimes(), (std::vector<uint32_t>{0, 180000}));
    ASSERT_EQ(m_session.requests.size(), 2u);
    // The first request adds info=all to get the names; once an answer has been read, the next one
    // leaves it out.
    EXPECT_EQ(m_session.requests[0].url, "http://127.0.0.1:9000/fr/lotofoot/mv_livescore.php?v=1&mode=krva&info=all");
    EXPECT_EQ(m_session.requests[1].url, "http://127.0.0.1:9000/fr/lotofoot/mv_livescore.php?v=1&mode=krva");
    EXPECT_FALSE(m_dialog->IsRunning());
    EXPECT_EQ(Text(CDialogLiveScore::IDC_BUTTON_START), "Démarrer");
    EXPECT_FALSE(Enabled(CDialogLiveScore::IDC_BUTTON_REFRESH));
    EXPECT_TRUE(m_box.shown.empty());
}

// The click at 1000 follows the request at 0 too closely and is put off to 10000; the one at 15000
// is put off to 20000 in the same way. The click at 50000 comes 30 s after the last request and is
// served on the next pass, 20 ms later.
TEST_F(LiveScoreDialogTest, RefreshNeverAsksSoonerThanTenSecondsAfterTheLastRequest) {
    m_session.answers = {Matches(15) + Config(180)};
    Open();
    // Right after a request, 10 s after it; long after one, at once.
    Run(60000, [&](uint32_t t) {
        if (t == 1000 || t == 15000 || t == 50000) Click(CDialogLiveScore::IDC_BUTTON_REFRESH);
    });
    EXPECT_EQ(RequestTimes(), (std::vector<uint32_t>{0, 10000, 20000, 50020}));
}

TEST_F(LiveScoreDialogTest, ARestartWaitsForTheDueTimeAndAsksForEverythingAgain) {
    m_session.answers = {Matches(15) + Config(180)};
    Open();
    // This run makes the request at 0, which sets the next one due at 180000. Neither the stop at
    // 5000 nor the minute spent outside the loop moves that time, so the second run first waits
    // for it.
    Run(5000);
    m_clock.Advance(60000);
    Run(200000);
    EXPECT_EQ(RequestTimes(), (std::vector<uint32_t>{0, 180000}));
    ASSERT_EQ(m_session.requests.size(), 2u);
    EXPECT_NE(m_session.requests[1].url.find("&info=all"), std::string::npos);
}

TEST_F(LiveScoreDialogTest, ARequestWithoutAnswerIsToldAndTriedAgainAfterThePeriod) {
    // The empty answer brings no period, so the dialog waits its own 180 s. The 60 s of the second
    // answer would put a third request at 240000, past the end of the run.
    m_session.answers = {"", Matches(15) + Config(60)};
    Open();
    Run(200000);
    EXPECT_EQ(RequestTimes(), (std::vector<uint32_t>{0, 180000}));
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Les informations du Livescore n'ont pu être récupérées du serveur Marvessa"}));
    // The answer that came was still the first: it carried the names.
    EXPECT_NE(m_session.requests[1].url.find("&info=all"), std::string::npos);
    EXPECT_EQ(m_dialog->GetLiveData().GetMatchCount(), 15);
}

TEST_F(LiveScoreDialogTest, TheServersMessagesAreShownOncePerChange) {
    const std::string matches = Matches(15);
    // A period of 10 s gives requests at 0, 10 and 20 s within the 25 s run. serverv 2 comes three
    // times but its notice once, "Bonjour" comes twice and shows once, and the changed msg shows
    // with its entity decoded.
    m_session.answers = {
        matches + "<config><serverv>2</serverv><refresh>10</refresh><msg>Bonjour</msg></config>",
        matches + "<config><serverv>2</serverv><refresh>10</refresh><msg>Bonjour</msg></config>",
        matches + "<config><serverv>2</serverv><refresh>10</refresh><msg>Fin &amp; merci</msg></config>",
    };
    Open();
    Run(25000);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Vous devriez mettre à jour votre version de Korvella\nafin d'être "
                                                    "sûr de profiter au mieux du LotoFoot LiveScore.",
                                                    "Bonjour", "Fin & merci"}));
}

TEST_F(LiveScoreDialogTest, TheGoalSoundPlaysForGoalsAlreadyScoredThenOnlyWhenTheTotalGrows) {
    // The goals add up to 1, 1 and 2 over the three answers: the first reading plays the sound,
    // the second is silent, and the first goal of match 2 plays it again.
    m_session.answers = {Matches(15, {{1, "sh,50,1,0,0,0"}}) + Config(10),
                         Matches(15, {{1, "sh,60,1,0,0,0"}}) + Config(10),
                         Matches(15, {{1, "sh,70,1,0,0,0"}, {2, "fh,10,0,1,0,0"}}) + Config(10)};
    const std::string sound = m_sounds.string() + "/goal.mp3";
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        // Puts the script back to its first answer for the dialog opened next.
        m_session.requests.clear();
        m_shell.opened.clear();
        SetGoalSound(on);
        Open();
        Run(25000);
        EXPECT_EQ(m_session.requests.size(), 3u);
        const std::vector<std::string> played = on ? std::vector<std::string>{sound, sound} : std::vector<std::string>{};
        EXPECT_EQ(m_shell.opened, played);
        if (on) {
            EXPECT_FALSE(m_shell.lastMaximised);
        }
    }
}

TEST_F(LiveScoreDialogTest, TheGoalSoundBoxIsTheSettingOfTheProgram) {
    SetGoalSound(true);
    Open();
    auto* box = FindControl<QAbstractButton>(m_dialog.get(), CDialogLiveScore::IDC_CHECK_GOAL_SOUND);
    EXPECT_TRUE(box->isChecked());
    Click(CDialogLiveScore::IDC_CHECK_GOAL_SOUND);
    EXPECT_FALSE(GetGoalSound());
    SaveGoalSound(GetProgramSettings());
    // 7 would come back if nothing had been stored, so reading 0 proves the write.
    EXPECT_EQ(GetProgramSettings().GetDword("GoalSound", 7), 0u);
    GetProgramSettings().WriteDword("GoalSound", 1);
    LoadGoalSound(GetProgramSettings());
    EXPECT_TRUE(GetGoalSound());
}

TEST_F(LiveScoreDialogTest, AServerThatSwitchesLiveScoreOffEndsTheLoop) {
    m_session.answers = {Matches(15) + Config(0)};
    Open();
    // The hour is just a ceiling: refresh 0 ends the loop after the first answer and Run returns
    // then.
    Run(3600000);
    EXPECT_EQ(m_session.requests.size(), 1u);
    EXPECT_FALSE(m_dialog->IsRunning());
    EXPECT_EQ(Status(), "LiveScore désactivé");
    EXPECT_FALSE(Enabled(CDialogLiveScore::IDC_BUTTON_REFRESH));
    // Stopped, so the button offers to start again.
    EXPECT_EQ(Text(CDialogLiveScore::IDC_BUTTON_START), "Démarrer");
}

TEST_F(LiveScoreDialogTest, TheLiveResultAndTheOfficialPayoutsGoIntoTheDocument) {
    const std::string finished = "ft,90,2,1,0,0";
    struct Case {
        const char* name;
        int nbMatch;
        std::string answer;
        std::array<double, 5> payouts;
        const char* title;
    };
    const std::string lf7 = "<rapports><estim>7,900</estim><fdjeux>7,1000.5</fdjeux><fdjeux>6,40</fdjeux></rapports>";
    std::string lf15 = "<rapports>";
    // Each rank pays a hundred times its number. With 14 live matches payout 0 is rank 14 at 1400
    // and payout 4 is rank 10 at 1000; rank 9 is not among the five read back.
    for (int rank = 14; rank >= 9; --rank) lf15 += "<fdjeux>" + std::to_string(rank) + "," + std::to_string(rank * 100) + "</fdjeux>";
    lf15 += "</rapports>";
    const std::string estimates = "<rapports><estim>15,80000</estim><estim>14,900</estim></rapports>";
    const Case cases[] = {
        {"7 matches with official payouts of ranks 7 and 6", 7, Matches(7, {{1, finished}}) + lf7 + Config(180),
         {1000.5, 40, 0, 0, 0}, "Gains Officiels"},
        // One match cancelled and left out: the ranks follow the 14 matches that count.
        {"14 live matches of 15 with official payouts", 15, Matches(14, {{1, finished}}) + lf15 + Config(180),
         {1400, 1300, 1200, 1100, 1000}, "Gains Officiels"},
        {"estimates only", 15, Matches(15, {{1, finished}}) + estimates + Config(180), {5, 4, 3, 2, 1}, "Gains Estimés"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetNbMatch(c.nbMatch);
        // The preset 5, 4, 3, 2, 1 shows what the dialog wrote: official payouts replace all five,
        // with 0 where no rank is left, while estimates alone leave them untouched.
        for (int i = 0; i < 5; ++i) m_doc.GetGridInfo().SetPayout(i, 5 - i);
        m_session.requests.clear();
        m_session.answers = {c.answer};
        Open();
        Run(1000);
        for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(m_doc.GetGridInfo().GetPayout(i), c.payouts[i]) << i;
        EXPECT_EQ(PayoutsTitle(), c.title);
        // Match 1 ended 2:1 and gives sign 1; match 2 has not been played, so its set of signs
        // must stay empty.
        EXPECT_EQ(m_doc.GetResultGrid().GetSignSet(0), SIGN_1);
        EXPECT_EQ(m_doc.GetResultGrid().GetSignCount(1), 0);
    }
}

TEST_F(LiveScoreDialogTest, TheRanksShowTheGridsOfTheSystemPerGoodResultsAndWhatTheyWin) {
    LotoFootDraw(7);
    // Three grids: all "1", "1" but the last match "2", all "2".
    CGridList grids;
    for (const char* signs : {"1111111", "1111112", "2222222"}) {
        CGrid grid;
        for (int m = 0; m < 7; ++m) grid.SetSignSet(m, signs[m] == '1' ? SIGN_1 : SIGN_2);
        grids.Add(grid);
    }
    m_doc.SetFinalGrids(std::move(grids));
    std::map<int, std::string> states;
    // Seven matches at 1:0 make the result seven times "1", so the three grids have 7, 6 and 0
    // good signs.
    for (int m = 1; m <= 7; ++m) states[m] = "ft,90,1,0,0,0";
    m_session.answers = {Matches(7, states) + "<rapports><fdjeux>7,1000</fdjeux><fdjeux>6,50</fdjeux></rapports>" +
                         Config(180)};
    Open();
    QTreeWidget* ranks = List(CDialogLiveScore::IDC_LIST_RANKS);
    // Seven matches make eight ranks, from 7 good signs in row 0 down to none in row 7.
    ASSERT_EQ(ranks->topLevelItemCount(), 8);
    EXPECT_EQ(GetReportText(ranks, 0, 0), "7");
    EXPECT_EQ(GetReportText(ranks, 7, 0), "0");
    Run(1000);
    const std::vector<std::string> counts = {"1", "1", "-", "-", "-", "-", "-", "1"};
    for (int row = 0; row < 8; ++row) EXPECT_EQ(GetReportText(ranks, row, 1), counts[static_cast<size_t>(row)]) << row;
    // The table of grids by number of errors follows.
    EXPECT_EQ(m_doc.GetGridInfo().GetWinners(0), 1);
    // The index counts errors, not good signs: the grid with 6 right is found at 1.
    EXPECT_EQ(m_doc.GetGridInfo().GetWinners(1), 1);
    EXPECT_EQ(m_doc.GetGridInfo().GetWinners(2), 0);
    EXPECT_EQ(m_doc.GetGridInfo().GetWinners(7), 1);
    // The sum over the grids: one at rank 7 for 1000 and one at rank 6 for 50.
    EXPECT_EQ(GetReportText(List(CDialogLiveScore::IDC_LIST_PAYOUTS), 0, 0), "1050.0");
    EXPECT_EQ(PayoutsTitle(), "Gains Officiels");
}

TEST_F(LiveScoreDialogTest, TheCommandsOnTheLiveResultFollowTheDocument) {
    Open();
    // A grid of the user's own, nothing reduced.
    EXPECT_FALSE(Enabled(CDialogLiveScore::IDC_BUTTON_TEST));
    EXPECT_FALSE(Enabled(CDialogLiveScore::IDC_BUTTON_ESTIMATOR));
    EXPECT_FALSE(Enabled(CDialogLiveScore::IDC_BUTTON_CONCOURS));
    EXPECT_EQ(PayoutsTitle(), "Pas d'estimation");

    // The draw is set before a second Open, so the states checked next are those the dialog takes
    // on when it opens.
    LotoFootDraw(15);
    Open();
    EXPECT_TRUE(Enabled(CDialogLiveScore::IDC_BUTTON_ESTIMATOR));
    EXPECT_TRUE(Enabled(CDialogLiveScore::IDC_BUTTON_CONCOURS));
    EXPECT_EQ(PayoutsTitle(), "Gains Estimés");
}

TEST_F(LiveScoreDialogTest, AnotherWindowOnTheLiveResultPausesTheRequestsUntilItCloses) {
    m_session.answers = {Matches(15) + Config(180)};
    CProbeDialog& dialog = Open();
    size_t requestsBefore = 0, requestsDuring = 0;
    bool runningDuring = true;
    // Takes the place of the other window, inside the dialog's own loop. Advance moves the time
    // without Sleep, so Run's hook is not called meanwhile; 20000 steps of 20 ms make 400 s, more
    // than two periods of 180 s.
    dialog.onTest = [&] {
        runningDuring = dialog.IsRunning();
        requestsBefore = m_session.requests.size();
        // Long enough for two requests, had the loop gone on.
        for (int i = 0; i < 20000; ++i) {
            m_clock.Advance(20);
            // Lets the dialog's timers and posted events run, so that a request made from one of
            // them would be counted.
            QCoreApplication::processEvents();
        }
        requestsDuring = m_session.requests.size() - requestsBefore;
    };
    // The pass at 1000 spends 400000 ms in the callback and then sleeps 20, which gives the
    // request at 401020. The next is due 180000 later, and the run ends at 590000, before another.
    Run(590000, [&](uint32_t t) {
        // Called directly, because the button is disabled in a dialog opened on a document like
        // this one.
        if (t == 1000) dialog.OnButtonTest();
    });
    EXPECT_EQ(dialog.tests, 1);
    EXPECT_FALSE(runningDuring);
    EXPECT_EQ(requestsBefore, 1u);
    EXPECT_EQ(requestsDuring, 0u);
    // Due long ago when the window closed: asked on the next pass, then at the period again.
    EXPECT_EQ(RequestTimes(), (std::vector<uint32_t>{0, 401020, 581020}));
    EXPECT_FALSE(dialog.IsRunning());
}

TEST_F(LiveScoreDialogTest, TheTestDialogOpensOnTheFinalGridsAndTheLiveResult) {
    SetNbMatch(7);
    CGridList grids;
    grids.Add(CGrid());
    m_doc.SetFinalGrids(std::move(grids));
    m_doc.GetResultGrid().SetSignSet(0, SIGN_2);
    CProbeDialog& dialog = Open();
    dialog.realTestDialog = true;
    bool opened = false;
    // OnButtonTest does not return while the modal window is open, so the timer is armed
    // beforehand and fires in that window's event loop. Without the reject the test would hang
    // there.
    QTimer::singleShot(0, [&] {
        auto* test = qobject_cast<CDialogTestGrid*>(QApplication::activeModalWidget());
        opened = test != nullptr;
        if (test) test->reject();
    });
    dialog.OnButtonTest();
    EXPECT_TRUE(opened);
    // Opening the test dialog and cancelling it must leave the live result as it was.
    EXPECT_EQ(m_doc.GetResultGrid().GetSignSet(0), SIGN_2);
}

TEST_F(LiveScoreDialogTest, TheEstimatorOpensOnTheLiveResult) {
    LotoFootDraw(7);
    // Match 1 at 0:2 gives sign 2 and match 2 at 1:1 gives N; match 3 is not played and gives
    // none.
    std::map<int, std::string> states = {{1, "ft,90,0,2,0,0"}, {2, "ft,90,1,1,0,0"}};
    m_session.answers = {Matches(7, states) + Config(180)};
    Open();
    CGrid shown;
    size_t requestsDuring = 0;
    Run(3000, [&](uint32_t t) {
        // Called on each pass, so all but the one at 1000 leave here and the estimator opens once.
        if (t != 1000) return;
        QTimer::singleShot(0, [&] {
            auto* estimator = qobject_cast<CDialogWinningsEstimator*>(QApplication::activeModalWidget());
            if (!estimator) return;
            shown = estimator->GetGrid();
            // Takes the time past the due request while the window is open. The count is read
            // before accept lets the loop go on; the second request then follows before Run, by
            // now far beyond its 3 s, stops the loop.
            m_clock.Advance(500000);
            requestsDuring = m_session.requests.size();
            estimator->accept();
        });
        Click(CDialogLiveScore::IDC_BUTTON_ESTIMATOR);
    });
    EXPECT_EQ(shown.GetSignSet(0), SIGN_2);
    EXPECT_EQ(shown.GetSignSet(1), SIGN_N);
    EXPECT_EQ(shown.GetSignCount(2), 0);
    EXPECT_EQ(requestsDuring, 1u);
    EXPECT_EQ(m_session.requests.size(), 2u);
}

TEST_F(LiveScoreDialogTest, BannersOpenTheirWebPagesButNeverAFile) {
    // No answer has been read yet, so the banners take their links from the settings: the first
    // from UrlHomeFr, the other two from their LiveScoreAdLink entries.
    GetProgramSettings().WriteString("UrlHomeFr", "https://maker.example/fr/");
    GetProgramSettings().WriteString("LiveScoreAdLink2", "https://ads.example/deux");
    GetProgramSettings().WriteString("LiveScoreAdLink3", "https://ads.example/trois");
    Open();
    for (int id : {CDialogLiveScore::IDC_BANNER_AD1, CDialogLiveScore::IDC_BANNER_AD2, CDialogLiveScore::IDC_BANNER_AD3}) {
        QWidget* banner = FindControl(m_dialog.get(), id);
        ASSERT_NE(banner, nullptr);
        QTest::mouseMove(banner, QPoint(20, 20));
        QTest::mouseClick(banner, Qt::LeftButton, {}, QPoint(20, 20));
    }
    EXPECT_EQ(m_shell.opened, (std::vector<std::string>{"https://maker.example/fr/", "https://ads.example/deux",
                                                        "https://ads.example/trois"}));
    EXPECT_TRUE(m_shell.lastMaximised);

    // A link from the server naming a file of the program's own folders is not taken.
    m_shell.opened.clear();
    // The path lies in a folder SetUp allows for the shell, so the refusal has to come from the
    // dialog: m_shell would list the file had it been passed on. The banner keeps its earlier
    // page.
    m_session.answers = {Matches(15) + Config(180, "<adlink1>" + m_sounds.string() + "/goal.mp3</adlink1>")};
    Run(1000);
    QTest::mouseClick(FindControl(m_dialog.get(), CDialogLiveScore::IDC_BANNER_AD1), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(m_shell.opened, (std::vector<std::string>{"https://maker.example/fr/"}));
}

TEST_F(LiveScoreDialogTest, ClosingTheWindowEndsTheLoop) {
    m_session.answers = {Matches(15) + Config(10)};
    Open();
    Run(60000, [&](uint32_t t) {
        // The close falls between the requests at 10000 and 20000, so a loop that outlived the
        // window would show up as a third one. The dialog object stays in m_dialog and can still
        // be asked for its state.
        if (t == 15000) m_dialog->close();
    });
    EXPECT_FALSE(m_dialog->IsRunning());
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(RequestTimes(), (std::vector<uint32_t>{0, 10000}));
}

TEST_F(LiveScoreDialogTest, Screenshot) {
    LotoFootDraw(15);
    std::map<int, std::string> states = {{1, "ft,90,2,1,0,1"}, {2, "sh,67,0,0,1,0"}, {3, "ht,45,1,1,0,0"},
                                         {4, "fh,12,0,1,0,0"}, {5, "canc,0,0,0,0,0"}};
    m_session.answers = {Matches(15, states) + "<rapports><estim>15,250000</estim><estim>14,3200</estim>"
                                               "<estim>13,210.5</estim><estim>12,25</estim><estim>11,4</estim>"
                                               "</rapports>" +
                         Config(180)};
    Open();
    Run(2000);
    // Only the size is checked; the picture is saved for a person to look at.
    const QImage shot = m_dialog->grab().toImage();
    EXPECT_EQ(shot.size(), m_dialog->size());
    shot.save(QString::fromStdString(testing::TempDir() + "livescore_dialog.png"));
}

// A LiveScore script of ours that takes the request, sends a few bytes and then nothing.
TEST_F(LiveScoreDialogTest, StopOrCloseAbandonsARequestToAStalledServerWithoutAMessage) {
    CFakeWebServer web;
    std::mutex mutex;
    std::condition_variable release;
    bool released = false;
    std::atomic<int> requests{0};
    web.server.Get("/fr/lotofoot/mv_livescore.php", [&](const httplib::Request&, httplib::Response& response) {
        ++requests;
        // The provider sends 7 bytes and then holds the connection, so the client has an answer
        // under way that does not end. Returning false cuts it off, on release or after 20 s.
        response.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
            sink.write("<match>", 7);
            std::unique_lock<std::mutex> lock(mutex);
            release.wait_for(lock, std::chrono::seconds(20), [&] { return released; });
            return false;
        });
    });
    ASSERT_TRUE(web.Start());
    GetProgramSettings().WriteString("ServerSite", web.Site());
    CCurlHttpSession curl;
    // From here requests run in real time over a socket. Run, which counts fake time, is not used;
    // a QTimer watches for the request instead.
    SetHttpSession(&curl);

    for (const bool close : {false, true}) {
        Open();
        HttpRequest& options = m_dialog->GetLiveData().GetRequestOptions();
        // Without connection retries, one press of Start counts as one request on the server.
        options.connectRetries = 0;
        // Were the request not abandoned, this limit would end it, with the failure message.
        options.lowSpeedTimeMs = 3000;
        const int before = requests;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            // Waits until the server has the request, so that it is abandoned in the middle of its
            // answer. The timer stops first because the stop or close must happen once.
            if (requests == before) return;
            watch.stop();
            if (close)
                m_dialog->close();
            else
                Click(CDialogLiveScore::IDC_BUTTON_START);
        });
        watch.start();
        Click(CDialogLiveScore::IDC_BUTTON_START);  // back when the loop has ended
        EXPECT_EQ(requests, before + 1) << close;
        EXPECT_FALSE(m_dialog->IsRunning()) << close;
        EXPECT_EQ(m_dialog->isVisible(), !close);
        // Closing leaves the label as it was during the run, while a stop puts it back.
        EXPECT_EQ(Text(CDialogLiveScore::IDC_BUTTON_START), close ? "Arrêter" : "Démarrer");
        // The text after << is evaluated on failure only, so front is not called on an empty list.
        EXPECT_TRUE(Messages().empty()) << Messages().front();
    }
    {
        // Handlers still waiting would hold their threads for up to 20 s. The flag changes under
        // the mutex so that none can test it and then miss the notification.
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
    }
    release.notify_all();
    // The handler uses the mutex, the condition and the counter by reference, and these locals are
    // destroyed before web, so the server has to stop while they exist.
    web.Stop();
    // curl ends with this test, so the hook must not keep its address until TearDown.
    SetHttpSession(&m_session);
}

}  // namespace
