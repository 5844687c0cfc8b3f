/*
 * Checks what the scoreboard control draws by noting its drawing calls instead of comparing
 * pixels. CRecordingBoard passes texts, pictures and markers on to the control and keeps their
 * place and content. A test feeds server answers to a CLiveScoreClient, which the board reads
 * through a pointer, then calls Record for one painting or UpdateFlashes to move the row
 * animations on. The animations follow the fake clock, so a test can stand one millisecond before
 * a change and then on it.
 */
#include "final/scoreboard.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <map>
#include <vector>

#include "base/display_scales.h"
#include "infra/livescore.h"
#include "model/grid.h"
#include "platform/clock.h"
#include "platform/settings_store.h"
#include "ui/bitmaps.h"

namespace {

// What the board drew, by place.
class CRecordingBoard : public CScoreboardCtrl {
public:
    struct Text {
        std::string text;
        int w, h, align;
        double factor;
    };
    struct Picture {
        int id, x, y;
    };
    // Keyed by the x and y of the drawing call; a later text at the same place replaces the
    // earlier one.
    std::map<std::pair<int, int>, Text> texts;
    std::vector<Picture> pictures;
    std::vector<std::pair<int, int>> markers;  // row, bitmap

    // Forgets the last painting and draws once into an image that is thrown away: what counts is
    // the calls noted on the way.
    void Record() {
        texts.clear();
        pictures.clear();
        markers.clear();
        QImage image(kBoardSize, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        Draw(p);
    }
    std::string TextAt(int x, int y) const {
        auto it = texts.find({x, y});
        return it == texts.end() ? "<none>" : it->second.text;
    }
    bool HasPicture(int id, int x, int y) const {
        return std::any_of(pictures.begin(), pictures.end(),
                           [&](const Picture& p) { return p.id == id && p.x == x && p.y == y; });
    }
    int CountPictures(int id) const {
        return static_cast<int>(std::count_if(pictures.begin(), pictures.end(), [&](const Picture& p) { return p.id == id; }));
    }

protected:
    void DrawTextBox(QPainter& dc, const std::string& text, int x, int y, int w, int h, int align,
                     double factor) override {
        CScoreboardCtrl::DrawTextBox(dc, text, x, y, w, h, align, factor);
        texts[{x, y}] = {text, w, h, align, factor};
    }
    void DrawPicture(QPainter& dc, int id, int x, int y) override {
        pictures.push_back({id, x, y});
        CScoreboardCtrl::DrawPicture(dc, id, x, y);
    }
    void DrawMarker(QPainter& dc, int row, int x, int y) override {
        CScoreboardCtrl::DrawMarker(dc, row, x, y);
        // Notes the bitmap after the base has drawn. The "<marker>" text lets TextAt tell a row
        // with a marker from a row showing its sign.
        markers.push_back({row, GetMarker(row).GetCurrentBitmap()});
        texts[{x, y}] = {"<marker>", 0, 0, 0, 1};
    }
};

// info carries the match number itself: "5,sh,67,0,1,0,0" is match 5 at minute 67 and 0:1, with no
// red cards on either side. Without home no team tags are written and away is ignored; such an
// element changes the state while names read earlier stay.
std::string Match(const std::string& info, const std::string& home = "", const std::string& away = "",
                  const std::string& date = "") {
    std::string text = "<match><info>" + info + "</info>";
    if (!date.empty()) text += "<date>" + date + "</date>";
    if (!home.empty()) text += "<team1>" + home + "</team1><team2>" + away + "</team2>";
    return text + "</match>";
}

// Fifteen named matches, not played yet.
std::string FifteenMatches() {
    static const char* const kTeams[15][2] = {
        {"Lens", "Metz"},        {"Nîmes", "Brest"},    {"Lyon", "Nice"},      {"Rennes", "Lorient"},
        {"Angers", "Reims"},     {"Troyes", "Auxerre"}, {"Monaco", "Toulouse"}, {"Nantes", "Lille"},
        {"Ajaccio", "Strasbourg"}, {"Paris SG", "Marseille"}, {"Bordeaux", "Caen"}, {"Sochaux", "Dijon"},
        {"Guingamp", "Laval"},   {"Amiens", "Grenoble"}, {"Valenciennes", "Rodez"}};
    std::string text;
    // Tests append elements of their own after these; the later one for the same number sets the
    // state that is shown.
    for (int i = 0; i < 15; ++i)
        text += Match(std::to_string(i + 1) + ",ny,0,0,0,0,0", kTeams[i][0], kTeams[i][1], "sam. 21h00");
    return text;
}

class ScoreboardTest : public testing::Test {
protected:
    void SetUp() override {
        SetSettingsStore(&m_store);
        SetClock(&m_clock);
        ResetDisplayScales();
        ResetGridSettings();
        // The board keeps the pointer, which is why m_live is declared before m_board and so
        // outlives it.
        m_board.SetLiveData(&m_live);
    }
    void TearDown() override {
        SetClock(nullptr);
        SetSettingsStore(nullptr);
        ResetGridSettings();
    }
    // 0 is the result for an answer that was read; another value fails the test.
    void Read(const std::string& answer) { ASSERT_EQ(m_live.ReadAnswer(answer), 0); }
    // Top of a row's texts, with rows counted from 0 and 24 pixels apart: row 3, which is match 4,
    // is at 78.
    static int Y(int row) { return 6 + 24 * row; }

    CMemorySettingsStore m_store;
    CFakeClock m_clock;
    CLiveScoreClient m_live;
    CRecordingBoard m_board;
};

TEST(AnimatedBitmapTest, FramesFollowTheirDurationsAndWrapAtTheEndOfTheList) {
    CFakeClock clock;
    SetClock(&clock);
    CAnimatedBitmap a;
    a.SetFrame(0, 10, 100);
    a.SetFrame(1, 11, 300);
    // Bitmap -1 ends the list, so the cycle is 100 + 300 = 400 ms.
    a.SetFrame(2, -1, 0);
    // The first call starts frame 0 and returns 0; after that, 1 means the picture has changed.
    EXPECT_EQ(a.Advance(), 0);  // starts
    EXPECT_EQ(a.GetCurrentBitmap(), 10);
    // 99 ms and then 1 more pin the change to exactly 100 ms.
    clock.Advance(99);
    EXPECT_EQ(a.Advance(), 0);
    clock.Advance(1);
    EXPECT_EQ(a.Advance(), 1);
    EXPECT_EQ(a.GetCurrentBitmap(), 11);
    clock.Advance(299);
    EXPECT_EQ(a.Advance(), 0);
    clock.Advance(1);
    EXPECT_EQ(a.Advance(), 1);
    EXPECT_EQ(a.GetCurrentBitmap(), 10);

    // A new frame restarts; a copied phase takes frame and due time.
    CAnimatedBitmap b;
    b.SetFrame(0, 20, 100);
    b.SetFrame(1, 21, 300);
    // Brings a to frame 1. b then takes over the position and the due time but shows its own
    // bitmap for that frame, 21 and not 11.
    clock.Advance(100);
    a.Advance();
    b.CopyPhase(a);
    EXPECT_EQ(b.GetCurrentBitmap(), 21);
    EXPECT_EQ(b.GetNextFrameTime(), a.GetNextFrameTime());
    a.SetFrame(1, 12, 300);
    EXPECT_EQ(a.GetNextFrameTime(), 0u);
    // clock is a local, and without a fixture nothing else would take it out of the global hook.
    SetClock(nullptr);
}

TEST_F(ScoreboardTest, AGoalMakesItsRowFlashForAMinuteThenBlinkWithTheOthers) {
    // Gives match 4 a score of 0:0 to compare with, so that the 1:0 read next counts as a goal
    // scored since.
    Read(FifteenMatches() + Match("4,fh,10,0,0,0,0"));
    m_board.UpdateFlashes();
    m_clock.Advance(300);
    Read(Match("4,fh,12,1,0,0,0"));
    m_board.UpdateFlashes();
    EXPECT_EQ(m_board.GetRowState(3), CScoreboardCtrl::kRowFlashing);
    EXPECT_EQ(m_board.GetRowState(2), CScoreboardCtrl::kRowNormal);
    // 17 frames of 50 ms from 315 down to 299, then 293 for half a second.
    std::vector<int> seen{m_board.GetMarker(3).GetCurrentBitmap()};
    // seen[0] is the picture at the goal and each step adds one: seen[16] is the last short frame,
    // 315 - 16 = 299, and seen[17] is the long one.
    for (int i = 0; i < 17; ++i) {
        m_clock.Advance(50);
        m_board.UpdateFlashes();
        seen.push_back(m_board.GetMarker(3).GetCurrentBitmap());
    }
    EXPECT_EQ(seen.front(), 315);
    EXPECT_EQ(seen[16], 299);
    EXPECT_EQ(seen[17], 293);
    // 293 stays for 500 ms and the list then wraps to 315, so one whole flash takes 17 * 50 + 500
    // = 1350 ms.
    m_clock.Advance(499);
    m_board.UpdateFlashes();
    EXPECT_EQ(m_board.GetMarker(3).GetCurrentBitmap(), 293);
    m_clock.Advance(1);
    m_board.UpdateFlashes();
    EXPECT_EQ(m_board.GetMarker(3).GetCurrentBitmap(), 315);

    // A minute after the goal the row is normal again, in step with the other normal rows.
    m_clock.Set(m_live.GetLastGoalTime(3) + 59999);
    // One millisecond short of the minute the row still flashes; at 60000 it no longer does.
    m_board.UpdateFlashes();
    EXPECT_EQ(m_board.GetRowState(3), CScoreboardCtrl::kRowFlashing);
    m_clock.Set(m_live.GetLastGoalTime(3) + 60000);
    m_board.UpdateFlashes();
    EXPECT_EQ(m_board.GetRowState(3), CScoreboardCtrl::kRowNormal);
    // The row takes up the frame and due time of row 0 instead of starting its normal pictures
    // afresh, so the rows go on changing together.
    EXPECT_EQ(m_board.GetMarker(3).GetCurrentFrame(), m_board.GetMarker(0).GetCurrentFrame());
    EXPECT_EQ(m_board.GetMarker(3).GetNextFrameTime(), m_board.GetMarker(0).GetNextFrameTime());
    // Match 4 sits on an odd row (the fourth): its normal pictures are the odd rows' set.
    static const int kOdd[] = {230, 274, 275, 276, 277, 278, 279, 280};
    EXPECT_EQ(m_board.GetMarker(3).GetCurrentBitmap(), kOdd[m_board.GetMarker(3).GetCurrentFrame()]);
}

TEST_F(ScoreboardTest, EachRowShowsItsStateAsTheServerGaveIt) {
    Read(FifteenMatches() + Match("1,ht,45,1,1,2,0") + Match("2,ft,90,2,0,0,3") + Match("3,canc,0,0,0,0,0") +
         Match("4,ny,0,0,0,0,0") + Match("5,sh,67,0,1,0,0") + Match("6,susp,30,0,0,0,0") + Match("7,rep,0,0,0,0,0") +
         Match("8,et,105,2,2,0,0") + Match("9,fton,90,1,0,0,0") + Match("10,fh,23,0,0,0,0"));
    Read(Match("3,canc,0,0,0,0,0"));
    m_board.Record();
    // Rows count from 0, one less than the match number. Matches under way (fh, ht, sh) show the
    // moving marker instead of a sign, and one not begun shows "?:?" and "?". Extra time already
    // has its sign, N at 2:2. The state fton shows "?" as its status, while its 1:0 still gives
    // sign 1.
    struct Case {
        int row;
        std::string status, score, sign;
    } cases[] = {
        {0, "mt", "1:1", "<marker>"}, {1, "fin", "2:0", "1"},  {2, "Ann", "0:0", "N"},
        {3, "-", "?:?", "?"},         {4, "- 67'", "0:1", "<marker>"}, {5, "Susp.", "0:0", "N"},
        {6, "Rep.", "0:0", "N"},      {7, "Prol.", "2:2", "N"}, {8, "?", "1:0", "1"},
        {9, "- 23'", "0:0", "<marker>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row + 1);
        const int y = Y(c.row);
        EXPECT_EQ(m_board.TextAt(100, y), c.status);
        EXPECT_EQ(m_board.TextAt(268, y), c.score);
        // The marker is drawn 4 pixels higher than the sign's text and further left, so the two
        // are looked up at different places.
        EXPECT_EQ(c.sign == "<marker>" ? m_board.TextAt(432, y - 4) : m_board.TextAt(445, y), c.sign);
        EXPECT_EQ(m_board.TextAt(6, y), std::to_string(c.row + 1));
        EXPECT_EQ(m_board.TextAt(36, y + 2), "sam. 21h00");
    }
    EXPECT_EQ(m_board.TextAt(140, Y(0)), "Lens");
    EXPECT_EQ(m_board.TextAt(308, Y(1)), "Brest");
    // Two home cards on match 1 and three away cards on match 2, each at its place.
    EXPECT_TRUE(m_board.HasPicture(CScoreboardCtrl::kRedCardBitmap, 140, Y(0) + 4));
    EXPECT_TRUE(m_board.HasPicture(CScoreboardCtrl::kRedCardBitmap, 148, Y(0) + 4));
    // Away cards run leftwards from 420 in steps of 8, so the third is at 404, while home cards
    // run rightwards from 140. The total of 5 shows that no other row drew one.
    EXPECT_TRUE(m_board.HasPicture(CScoreboardCtrl::kRedCardBitmap, 420, Y(1) + 4));
    EXPECT_TRUE(m_board.HasPicture(CScoreboardCtrl::kRedCardBitmap, 404, Y(1) + 4));
    EXPECT_EQ(m_board.CountPictures(CScoreboardCtrl::kRedCardBitmap), 5);
}

// The status box is 32 pixels wide at 100 %; every status is written whole in it.
TEST_F(ScoreboardTest, EveryStatusFitsItsBoxAtEveryDisplaySize) {
    // Sizes that give scales from 36 / 11, about 3.27, up to 70 / 11, about 6.36; 44 x 303 gives
    // exactly 4.0 both ways.
    const struct {
        int width, height;
    } sizes[] = {{36, 270}, {44, 303}, {55, 380}, {70, 500}};
    for (const auto& size : sizes) {
        scaleX = size.width / 11.0;
        scaleY = size.height / 75.75;
        for (const char* status : {"ny", "ht", "ft", "canc", "susp", "rep", "et", "fton"}) {
            const QString shown = QString::fromStdString(GetStatusDisplay(status, ""));
            // The font is fitted to the same scaled width it is then measured against, so a status
            // that was not shrunk enough fails here.
            const QFont font = CScoreboardCtrl::TextBoxFont(shown, DisplayWidth(32));
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(shown), DisplayWidth(32))
                << shown.toStdString() << " at " << size.width << " x " << size.height;
        }
    }
    // The scales are global and TearDown does not reset them.
    ResetDisplayScales();
}

TEST_F(ScoreboardTest, ThePayoutPanelFollowsTheGameAndItsOfficialPayouts) {
    // The first comma parts rank from amount and a second one is the decimal comma: "12,5,5" is
    // 5.5 at rank 12. The panel has five ranks when rank 11 has an estimate above 0, and four when
    // that estimate is 0 or missing, for official payouts too. A rank absent from the list in use
    // shows "personne".
    struct Case {
        const char* what;
        std::string answer;
        int panel;
        std::vector<std::string> ranks;  // at 223, 246, 269, 292, then 307 when shown
    } cases[] = {
        {"estimates of four ranks", "<rapports><estim>15,1000</estim><estim>12,5,5</estim></rapports>", 317,
         {"1000.0", "personne", "personne", "5.5"}},
        {"estimates of five ranks", "<rapports><estim>15,1000</estim><estim>11,2</estim></rapports>", 318,
         {"1000.0", "personne", "personne", "personne", "2.0"}},
        {"official five ranks", "<rapports><estim>11,2</estim><fdjeux>15,800</fdjeux></rapports>", 322,
         {"800.0", "personne", "personne", "personne", "personne"}},
        {"official four ranks", "<rapports><estim>11,0</estim><fdjeux>14,90</fdjeux></rapports>", 323,
         {"personne", "90.0", "personne", "personne"}},
    };
    Read(FifteenMatches());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A client of its own for each case, so that no payouts are left from the one before.
        CLiveScoreClient live;
        ASSERT_EQ(live.ReadAnswer(FifteenMatches() + c.answer), 0);
        m_board.SetLiveData(&live);
        m_board.Record();
        EXPECT_TRUE(m_board.HasPicture(c.panel, 508, 191));
        static const int kY[] = {223, 246, 269, 292, 307};
        for (size_t i = 0; i < c.ranks.size(); ++i) EXPECT_EQ(m_board.TextAt(586, kY[i]), c.ranks[i]) << i;
        // With four ranks the fifth text must not be drawn at all, not even as an empty one.
        if (c.ranks.size() == 4) {
            EXPECT_EQ(m_board.TextAt(586, 307), "<none>");
        }
        EXPECT_FALSE(m_board.HasPicture(321, 508, 99));
    }
    // LotoFoot 7: the official panel with its two ranks; no ranks beside the other panel.
    CLiveScoreClient live;
    std::string seven;
    for (int i = 1; i <= 7; ++i) seven += Match(std::to_string(i) + ",ft,90,1,0,0,0", "H", "A");
    // Rank 6 has an estimate of 40 but no official amount. Once an official list exists the
    // estimate is not used, so the rank shows "personne" and not 40.
    ASSERT_EQ(live.ReadAnswer(seven + "<rapports><estim>6,40</estim><fdjeux>7,120,5</fdjeux></rapports>"), 0);
    m_board.SetLiveData(&live);
    m_board.Record();
    EXPECT_TRUE(m_board.HasPicture(321, 508, 99));
    EXPECT_EQ(m_board.TextAt(586, 131), "120.5");
    EXPECT_EQ(m_board.TextAt(586, 154), "personne");  // official list, nobody at rank 6
    EXPECT_EQ(m_board.TextAt(586, 223), "");
    EXPECT_EQ(m_board.CountPictures(317) + m_board.CountPictures(318) + m_board.CountPictures(322) +
                  m_board.CountPictures(323),
              0);
    // live ends with this test, while the board belongs to the fixture and must not keep its
    // address.
    m_board.SetLiveData(&m_live);
}

TEST_F(ScoreboardTest, TheStatusLineRepaintsOnlyWhenItChanges) {
    // The board hands the line to its live data, where the first check reads it, and the painting
    // then shows the same text in the status box.
    m_board.SetStatusText("MAJ dans 3 secondes");
    EXPECT_EQ(m_live.GetStatusLine(), "MAJ dans 3 secondes");
    m_board.Record();
    EXPECT_EQ(m_board.TextAt(514, 340), "MAJ dans 3 secondes");
    // at throws if no text was drawn at this place, so the checks below look at a real box.
    const auto& box = m_board.texts.at({514, 340});
    EXPECT_EQ(box.w, 166);
    EXPECT_EQ(box.align, 1 | 8);
    EXPECT_DOUBLE_EQ(box.factor, 0.9);
}

TEST_F(ScoreboardTest, Screenshot) {
    Read(FifteenMatches() + Match("1,ft,90,2,1,0,1") + Match("2,ht,45,0,0,0,0") + Match("3,sh,67,1,3,2,0") +
         Match("5,canc,0,0,0,0,0") + Match("6,fh,12,0,0,0,0") + Match("9,ft,90,G,0,0,0") +
         "<rapports><estim>15,125430,5</estim><estim>14,3120</estim><estim>13,210,3</estim>"
         "<estim>12,34</estim><estim>11,6,5</estim><estim>7,2450</estim><estim>6,48,2</estim></rapports>");
    // Sets the state to compare with before match 6 goes from 0:0 to 1:0. The calls after that
    // goal start its flash and move it on 100 ms later, so the picture catches the row flashing.
    m_board.UpdateFlashes();
    m_clock.Advance(1000);
    Read(Match("6,fh,14,1,0,0,0"));
    m_board.UpdateFlashes();
    m_clock.Advance(100);
    m_board.UpdateFlashes();
    m_board.SetStatusText("MAJ dans 12 secondes");
    const QImage shot = m_board.grab().toImage();
    EXPECT_EQ(shot.size(), CScoreboardCtrl::kBoardSize);
    shot.save(QString::fromStdString(testing::TempDir() + "scoreboard.png"));
    // At another display scale the texts are written larger and fitted into the same board.
    scaleX = scaleY = 6.0;
    const QImage large = m_board.grab().toImage();
    // Reset as soon as the picture is taken, so that the global scales do not reach beyond this
    // grab.
    ResetDisplayScales();
    EXPECT_EQ(large.size(), CScoreboardCtrl::kBoardSize);
    large.save(QString::fromStdString(testing::TempDir() + "scoreboard_150.png"));
}

}  // namespace
