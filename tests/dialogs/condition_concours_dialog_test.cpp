/*
 * Tests two dialogs around the predictions of a contest: CDialogConditionConcoursLF, which filters
 * grids by how many players would win, and CDialogTestConcoursLF, which ranks the players against
 * a result. Both work on a CGridInfo record that Load fills from server text put together here,
 * with four players whose scores are easy to check by hand. Load also sets the number of matches,
 * builds the union and gives the players to the clone, so it must run before a dialog is opened.
 * Downloads go through a fake session that hands out the reply prepared by Answer, so no network
 * is needed.
 */
#include "dialogs/condition_concours_dialog.h"

#include <QCheckBox>
#include <QTimer>
#include <QTreeWidget>

#include "dialog_fixture.h"
#include "dialogs/estimator_dialog.h"
#include "infra/lotofoot_client.h"
#include "model/grid_info.h"
#include "platform/cp1252.h"
#include "platform/http_session.h"
#include "support/fake_draw.h"
#include "ui/grid_sign_editor.h"

namespace {

using C = CDialogConditionConcoursLF;
using T = CDialogTestConcoursLF;

// Stands in for the network: it gives the same stored response to every request until a test
// changes it, and counts the requests so that a test can tell how many downloads took place.
class CFakeSession : public IHttpSession {
public:
    HttpResponse Get(const HttpRequest& request) override {
        ++requests;
        // The caller's pump is called when there is one, so code that passes it is exercised here
        // too.
        if (request.pump) request.pump();
        return response;
    }
    HttpResponse response;
    int requests = 0;
};

// One contest entry. The tipso holds one sign per match, separated by semicolons, as in "1;N;2".
struct Player {
    std::string name;
    std::string tipso;
};

std::string Tag(const std::string& key, const std::string& value) { return "<" + key + ">" + value + "</" + key + ">"; }

// Writes the player count first and then id, name and tipso for each player. The ids start at 1,
// but the dialogs and tests refer to a player by its place in the list, starting at 0.
std::string Concours(const std::vector<Player>& players) {
    std::string text = Tag("nbPlayer", std::to_string(players.size()));
    for (size_t i = 0; i < players.size(); ++i)
        text += Tag("id", std::to_string(i + 1)) + Tag("name", players[i].name) + Tag("tipso", players[i].tipso);
    return Tag("concours", text);
}

// Against a result of seven "1": Alice 7, Dora 6, Carl 6, Bob 0 good results.
const std::vector<Player> kPlayers = {{"Alice", "1;1;1;1;1;1;1"},
                                      {"Bob", "2;2;2;2;2;2;2"},
                                      {"Carl", "1;1;1;1;1;1;2"},
                                      {"Dora", "1;1;1;1;1;2;1"}};

class ConcoursDialogTest : public dialogtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The session is set for the whole program, so TearDown has to take it out again before
        // this fixture and its session member are destroyed.
        SetHttpSession(&session);
    }
    void TearDown() override {
        SetHttpSession(nullptr);
        DialogTest::TearDown();
    }
    // Builds a draw with known favourites: "1" leads with 60 on even match indexes and "2" with 55
    // on odd ones. For two matches the text would be "60;22;18-20;25;55". The fill buttons of the
    // contest test are checked against these figures.
    CFakeDraw Draw(int n) {
        CFakeDraw d;
        d.id = 42;
        d.type = n == 7 ? "LF7" : "LF15";
        d.name = "Test";
        std::string repartition;
        for (int m = 0; m < n; ++m) repartition += std::string(m ? "-" : "") + (m % 2 ? "20;25;55" : "60;22;18");
        d.repartition = repartition;
        for (int m = 0; m < n; ++m) d.teams.push_back({"Home " + std::to_string(m + 1), "Away " + std::to_string(m + 1)});
        return d;
    }
    // The number of matches comes first, then the record is read, and last the clone takes its
    // players from that record. A failed ASSERT leaves only Load, so the calling test would go on
    // with an empty record.
    void Load(int n, const std::vector<Player>& players = kPlayers) {
        SetNbMatch(n);
        draw = Draw(n);
        ASSERT_TRUE(record.ReadServerText(FakeGridFields(draw) + Concours(players)));
        MakeUnion(n);
        clone.UpdatePlayers(record);
    }
    // With enabled at 0 the dialog opens as it does without a usable draw: OK, Update, Apply and
    // Reset are then disabled.
    std::unique_ptr<C> Open(int enabled = 1) {
        auto d = std::make_unique<C>(&client, &clone, &unionGrids, unionGrids.GetCount(), &record, enabled);
        d->show();
        return d;
    }
    // Prepares the reply to the next Update click. The body is well formed even with status 500,
    // so a failure there comes from the status alone. Unlike the text given to Load, it is wrapped
    // in a grid element and converted to Windows-1252.
    void Answer(int status, const CFakeDraw& d, const std::vector<Player>& players) {
        session.response.error = HttpResponse::Error::None;
        session.response.status = status;
        session.response.body = cp1252::FromUtf8("<grid>" + FakeGridFields(d) + Concours(players) + "</grid>");
    }
    static bool Enabled(QWidget* d, int id) { return FindControl(d, id)->isEnabled(); }
    static bool Checked(QWidget* d, int id) { return FindControl<QAbstractButton>(d, id)->isChecked(); }

    CFakeSession session;
    CLotoFootClient client{"http://127.0.0.1:9000"};
    CFakeDraw draw;
    CGridInfo record;
    CConditionConcoursLF clone;
};

// ---- The condition dialog ----

TEST_F(ConcoursDialogTest, LabelsFollowTheNumberOfMatches) {
    struct Case {
        int n;
        std::vector<std::string> labels;
    };
    // The first four rows stand for exactly n, n-1, n-2 and n-3 good results. The next three start
    // at "n-1 or more", because "n or more" would repeat the first row. The mean comes last.
    for (const Case& c : {Case{15,
                               {"Nombre de gagnants à 15 sur 15", "Nombre de gagnants à 14 sur 15",
                                "Nombre de gagnants à 13 sur 15", "Nombre de gagnants à 12 sur 15",
                                "Nombre de gagnants à 14 ou plus", "Nombre de gagnants à 13 ou plus",
                                "Nombre de gagnants à 12 ou plus", "Moyenne de tous les pronostics"}},
                          Case{7,
                               {"Nombre de gagnants à 7 sur 7", "Nombre de gagnants à 6 sur 7",
                                "Nombre de gagnants à 5 sur 7", "Nombre de gagnants à 4 sur 7",
                                "Nombre de gagnants à 6 ou plus", "Nombre de gagnants à 5 ou plus",
                                "Nombre de gagnants à 4 ou plus", "Moyenne de tous les pronostics"}}}) {
        SCOPED_TRACE(c.n);
        SetNbMatch(c.n);
        std::vector<Player> players;
        for (const Player& p : kPlayers) {
            std::string tipso = p.tipso;
            // The predictions have seven signs, so for 15 matches eight more "1" are added to each
            // of them.
            for (int m = 7; m < c.n; ++m) tipso += ";1";
            players.push_back({p.name, tipso});
        }
        Load(c.n, players);
        auto d = Open();
        EXPECT_EQ(d->windowTitle().toStdString(), "Filtres sur le nombre de gagnants au Concours");
        for (int r = 0; r < C::kRows; ++r) {
            EXPECT_EQ(Text(d.get(), C::LabelId(r)), c.labels[static_cast<size_t>(r)]);
            // A bound's edit can be used only while its checkbox is ticked, and all of them start
            // unticked.
            EXPECT_FALSE(Checked(d.get(), C::MinCheckId(r)));
            EXPECT_FALSE(Enabled(d.get(), C::MinEditId(r))) << r;
            EXPECT_FALSE(Enabled(d.get(), C::MaxEditId(r))) << r;
        }
        // Counts from 0 to the number of players, the mean within the matches.
        EXPECT_EQ(Text(d.get(), C::MinEditId(0)), "0");
        EXPECT_EQ(Text(d.get(), C::MaxEditId(6)), "4");
        // The mean stops 0.01 short of both ends, 0 and the number of matches, hence 6.99 for 7
        // matches and 14.99 for 15.
        EXPECT_EQ(Text(d.get(), C::MinEditId(C::kMeanRow)), "0.01");
        EXPECT_EQ(Text(d.get(), C::MaxEditId(C::kMeanRow)), c.n == 7 ? "6.99" : "14.99");
        EXPECT_EQ(Text(d.get(), C::IDC_STATIC_NB_GRID), "---");
        EXPECT_EQ(Text(d.get(), C::IDC_STATIC_DATE), "10/01/2027 09:30");
        Screenshot(d.get(), "condition_concours_dialog_" + std::to_string(c.n));
    }
}

TEST_F(ConcoursDialogTest, ApplyCountsTheGridsThatMakeEnoughWinners) {
    Load(7);
    auto d = Open();
    Click(d.get(), C::IDC_BUTTON_FILTER_GRID);
    // No switch is on yet, so the whole union passes: 3^7 = 2187.
    EXPECT_EQ(Text(d.get(), C::IDC_STATIC_NB_GRID), "2187");

    // At least one player with 7 good results: exactly the four predictions.
    Click(d.get(), C::MinCheckId(0));
    EXPECT_TRUE(Enabled(d.get(), C::MinEditId(0)));
    EXPECT_FALSE(Enabled(d.get(), C::MaxEditId(0)));
    // Ticking a box is enough to clear the count, even before a value is typed.
    EXPECT_EQ(Text(d.get(), C::IDC_STATIC_NB_GRID), "---");
    Type(d.get(), C::MinEditId(0), "1");
    Click(d.get(), C::IDC_BUTTON_FILTER_GRID);
    EXPECT_EQ(Text(d.get(), C::IDC_STATIC_NB_GRID), "4");
    EXPECT_TRUE(clone.IsActive());
    EXPECT_TRUE(clone.GetSwitch(0, CConditionConcoursLF::EXACT_MIN));
    EXPECT_EQ(clone.GetBound(0, CConditionConcoursLF::EXACT_MIN), 1);

    // At least three players with 6 or more: only seven "1" (Alice, Carl, Dora).
    Click(d.get(), C::MinCheckId(0));
    Click(d.get(), C::MinCheckId(4));
    Type(d.get(), C::MinEditId(4), "3");
    Click(d.get(), C::IDC_BUTTON_FILTER_GRID);
    // A grid has to be within one match of Alice, Carl and Dora at once. Carl and Dora differ from
    // each other on two matches, so Carl's own prediction gives Dora only 5, and of all grids only
    // seven "1" gives 7, 6 and 6.
    EXPECT_EQ(Text(d.get(), C::IDC_STATIC_NB_GRID), "1");
    // The condition's index is the number of missed matches, not the row: row 4, "6 or more" out
    // of 7, is index 1 of the AT_LEAST bounds, while row 0 is index 0 of the EXACT bounds.
    EXPECT_TRUE(clone.GetSwitch(1, CConditionConcoursLF::AT_LEAST_MIN));
    EXPECT_FALSE(clone.GetSwitch(0, CConditionConcoursLF::EXACT_MIN));

    // A cancelled count shows "---".
    progress.cancel = true;
    Click(d.get(), C::IDC_BUTTON_FILTER_GRID);
    EXPECT_EQ(Text(d.get(), C::IDC_STATIC_NB_GRID), "---");
}

TEST_F(ConcoursDialogTest, MeanBoundsTakeACommaAndCountsOnlyWholeNumbers) {
    Load(7);
    auto d = Open();
    Click(d.get(), C::MinCheckId(C::kMeanRow));
    Type(d.get(), C::MinEditId(C::kMeanRow), "1,5");
    // The comma turns into a point in the edit itself, before any button is clicked.
    EXPECT_EQ(Text(d.get(), C::MinEditId(C::kMeanRow)), "1.5");
    Click(d.get(), C::MaxCheckId(1));
    // The same comma is refused in a count. OK then shows one message and stays open, and a
    // negative count gets the same answer, while spaces around a whole number are accepted.
    Type(d.get(), C::MaxEditId(1), "2,5");
    Click(d.get(), IDOK);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_TRUE(d->isVisible());
    Type(d.get(), C::MaxEditId(1), "-1");
    Click(d.get(), IDOK);
    ASSERT_EQ(box.shown.size(), 2u);
    Type(d.get(), C::MaxEditId(1), " 2 ");
    Click(d.get(), IDOK);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(clone.GetMeanMin(), 1.5);
    EXPECT_TRUE(clone.GetMeanMinSwitch());
    EXPECT_EQ(clone.GetBound(1, CConditionConcoursLF::EXACT_MAX), 2);
}

TEST_F(ConcoursDialogTest, ResetAsksNothingAndKeepsTheCount) {
    Load(7);
    auto d = Open();
    Click(d.get(), C::MaxCheckId(3));
    // Allows no player with exactly 4 good results. The count that follows is the number which
    // must survive the Reset.
    Type(d.get(), C::MaxEditId(3), "0");
    Click(d.get(), C::IDC_BUTTON_FILTER_GRID);
    const std::string count = Text(d.get(), C::IDC_STATIC_NB_GRID);
    EXPECT_NE(count, "---");
    Click(d.get(), C::IDC_BUTTON_RESET_CONDITIONS);
    EXPECT_TRUE(box.shown.empty());
    // The number left on display is that of the last Apply. Reset neither counts again nor puts
    // the dashes back.
    EXPECT_EQ(Text(d.get(), C::IDC_STATIC_NB_GRID), count);
    EXPECT_FALSE(Checked(d.get(), C::MaxCheckId(3)));
    EXPECT_FALSE(Enabled(d.get(), C::MaxEditId(3)));
    // The default maximum of a count is the number of players, here 4.
    EXPECT_EQ(Text(d.get(), C::MaxEditId(3)), "4");
    EXPECT_FALSE(clone.IsActive());
}

TEST_F(ConcoursDialogTest, WithoutAUsableDrawOnlyCancelTheSwitchesAndTheViewWork) {
    Load(7);
    auto d = Open(0);
    // The casts give the list a single element type. Enum constants mixed with the int returned by
    // MinCheckId would not compile in this loop.
    for (int id : {int(IDOK), int(C::IDC_BUTTON_UPDATE), int(C::IDC_BUTTON_FILTER_GRID), int(C::IDC_BUTTON_RESET_CONDITIONS)})
        EXPECT_FALSE(Enabled(d.get(), id)) << id;
    for (int id : {int(IDCANCEL), int(C::IDC_BUTTON_VIEW), C::MinCheckId(0), C::MaxCheckId(C::kMeanRow)})
        EXPECT_TRUE(Enabled(d.get(), id)) << id;
    Click(d.get(), IDCANCEL);
    EXPECT_EQ(d->result(), QDialog::Rejected);
}

TEST_F(ConcoursDialogTest, UpdateDownloadsThePredictionsAgain) {
    Load(7);
    auto d = Open();
    Click(d.get(), C::MinCheckId(2));
    // This value is in the edit only. It must still be there after all three updates, the last of
    // which replaces the players.
    Type(d.get(), C::MinEditId(2), "2");  // typed, not yet taken

    // Failure: nothing moves.
    Answer(500, draw, kPlayers);
    Click(d.get(), C::IDC_BUTTON_UPDATE);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text,
              "Erreur lors de la mise à jour des pronostics. Il est probable qu'il s'agisse d'un problème de "
              "connection internet");
    EXPECT_EQ(record.GetPlayers().GetCount(), 4);

    // The same predictions again.
    Click(d.get(), C::IDC_BUTTON_FILTER_GRID);
    Answer(200, draw, kPlayers);
    Click(d.get(), C::IDC_BUTTON_UPDATE);
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[1].text,
              "Les pronostics du concours n'ont pas été modifiés depuis le dernier téléchargement du 10/01/2027 09:30");
    EXPECT_NE(Text(d.get(), C::IDC_STATIC_NB_GRID), "---");

    // A new player.
    CFakeDraw changed = draw;
    changed.downloadDate = "11/01/2027 18:00";
    std::vector<Player> more = kPlayers;
    more.push_back({"Eve", "N;N;N;N;N;N;N"});
    Answer(200, changed, more);
    Click(d.get(), C::IDC_BUTTON_UPDATE);
    ASSERT_EQ(box.shown.size(), 3u);
    EXPECT_EQ(box.shown[2].text, "Les pronostics du concours ont été mis à jour avec succès");
    EXPECT_EQ(record.GetPlayers().GetCount(), 5);
    EXPECT_EQ(clone.GetPlayers().GetCount(), 5);
    EXPECT_EQ(Text(d.get(), C::IDC_STATIC_DATE), "11/01/2027 18:00");
    // The old count was made with four players and no longer holds, so it is cleared. The bounds
    // are the user's own and are kept.
    EXPECT_EQ(Text(d.get(), C::IDC_STATIC_NB_GRID), "---");
    EXPECT_EQ(Text(d.get(), C::MinEditId(2)), "2");
    // One request for each click on Update: the failed one, the unchanged one and the one with a
    // new player.
    EXPECT_EQ(session.requests, 3);
}

TEST_F(ConcoursDialogTest, ViewOpensTheContestTest) {
    Load(7);
    auto d = Open(0);
    std::string seen;
    // The timer has to be set before the click, because the click returns only once the modal
    // dialog is closed. The callback runs inside that dialog's event loop, notes the title and
    // closes it; without it the test would hang.
    QTimer::singleShot(0, [&seen] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            seen = w->windowTitle().toStdString();
            static_cast<QDialog*>(w)->accept();
        }
    });
    Click(d.get(), C::IDC_BUTTON_VIEW);
    EXPECT_EQ(seen, "Testez les résultats du Concours LotoFoot ");
}

// ---- The contest test dialog ----

class ConcoursTestDialogTest : public ConcoursDialogTest {
protected:
    std::unique_ptr<T> OpenTest(const CGrid* grid = nullptr) {
        // Without a grid the dialog starts on an empty result, which is not the same as a result
        // where nobody is right.
        auto d = grid ? std::make_unique<T>(record, *grid) : std::make_unique<T>(record);
        d->show();
        return d;
    }
    static std::string Cell(QWidget* d, int list, int row, int column) {
        return GetReportText(FindControl<QTreeWidget>(d, list), row, column);
    }
    // The grid is filled for the current number of matches, so this has to be called after Load.
    static CGrid AllOnes() {
        CGrid g;
        for (int m = 0; m < GetNbMatch(); ++m) g.SetSignSet(m, SIGN_1);
        return g;
    }
    // Sends a real mouse click to the middle of a cell, so the editor's own hit test is used.
    // Column 2 is the sign "2"; on a match that already has a sign, the click replaces it.
    static void ClickCell(T& d, int match, int sign) {
        auto* editor = static_cast<CGridSignEditor*>(FindControl(&d, T::IDC_GRID_RESULT));
        QTest::mouseClick(editor, Qt::LeftButton, {}, editor->GetCellRect(match, sign).center());
    }
};

TEST_F(ConcoursTestDialogTest, OpensWithTheRowsOfTheGame) {
    Load(7);
    auto d = OpenTest();
    EXPECT_EQ(d->windowTitle().toStdString(), "Testez les résultats du Concours LotoFoot ");
    auto* counts = FindControl<QTreeWidget>(d.get(), T::IDC_LIST_COUNTS);
    EXPECT_EQ(counts->headerItem()->text(0).toStdString(), "rang");
    EXPECT_EQ(counts->headerItem()->text(1).toStdString(), "grilles");
    // One row for each score from 7 down to 0, an empty row, the total and the mean: 8 + 3 = 11.
    EXPECT_EQ(counts->topLevelItemCount(), 11);
    EXPECT_EQ(Cell(d.get(), T::IDC_LIST_COUNTS, 0, 0), "7................................................");
    EXPECT_EQ(Cell(d.get(), T::IDC_LIST_COUNTS, 7, 0), "0................................................");
    EXPECT_EQ(Cell(d.get(), T::IDC_LIST_COUNTS, 8, 0), "");
    EXPECT_EQ(Cell(d.get(), T::IDC_LIST_COUNTS, 9, 0), "Total");
    EXPECT_EQ(Cell(d.get(), T::IDC_LIST_COUNTS, 9, 1), "4");
    EXPECT_EQ(Cell(d.get(), T::IDC_LIST_COUNTS, 10, 0), "Moyenne");
    // An empty result: every match counts as good for everyone.
    EXPECT_EQ(Cell(d.get(), T::IDC_LIST_COUNTS, 0, 1), "4");
    // With no result set, all four players have 7 good matches, so the mean is 7 as well.
    EXPECT_EQ(Cell(d.get(), T::IDC_LIST_COUNTS, 10, 1), "7.000");
    auto* players = FindControl<QTreeWidget>(d.get(), T::IDC_LIST_PLAYERS);
    EXPECT_EQ(players->headerItem()->text(0).toStdString(), "Joueur");
    EXPECT_EQ(players->headerItem()->text(1).toStdString(), "Rés.");
    // The ranking was just computed for the result on display, so there is nothing to update.
    EXPECT_FALSE(Enabled(d.get(), T::IDC_BUTTON_UPDATE_RANKING));
}

TEST_F(ConcoursTestDialogTest, RanksThePlayersBestFirstWithTheirOwnPositions) {
    Load(7);
    const CGrid result = AllOnes();
    auto d = OpenTest(&result);
    struct Row {
        std::string position, result;
        int player;
    };
    // Carl and Dora tie at 6 but get positions 2 and 3 rather than a shared one, and stay in the
    // order of the record. The last number is the player's place in the record, kept with the row
    // because the row number no longer tells it.
    const Row rows[] = {{"1. Alice", "7", 0}, {"2. Carl", "6", 2}, {"3. Dora", "6", 3}, {"4. Bob", "0", 1}};
    auto* players = FindControl<QTreeWidget>(d.get(), T::IDC_LIST_PLAYERS);
    ASSERT_EQ(players->topLevelItemCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const Row& r = rows[i];
        const std::string text = Cell(d.get(), T::IDC_LIST_PLAYERS, i, 0);
        // The name column is padded with dots to 64 characters in total, position included.
        EXPECT_EQ(text, r.position + std::string(64 - r.position.size(), '.'));
        EXPECT_EQ(Cell(d.get(), T::IDC_LIST_PLAYERS, i, 1), r.result);
        EXPECT_EQ(players->topLevelItem(i)->data(0, Qt::UserRole).toInt(), r.player);
    }
    // Players per score, from 7 down to 0: Alice at 7, Carl and Dora at 6, Bob at 0.
    const std::string expected[] = {"1", "2", "0", "0", "0", "0", "0", "1"};
    for (int row = 0; row < 8; ++row) EXPECT_EQ(Cell(d.get(), T::IDC_LIST_COUNTS, row, 1), expected[row]) << row;
    // (7 + 6 + 6 + 0) / 4 = 4.75.
    EXPECT_EQ(Cell(d.get(), T::IDC_LIST_COUNTS, 10, 1), "4.750");

    // The best player is selected, its prediction shown.
    EXPECT_EQ(d->GetSelectedRow(), 0);
    EXPECT_EQ(Text(d.get(), T::IDC_STATIC_PLAYER), "Alice");
    // The last match is the one where Alice and Carl differ, so this also shows that the grid is
    // not Carl's.
    EXPECT_EQ(d->GetPlayerGrid().GetSignSet(6), SIGN_1);

    // Another row.
    QTest::mouseClick(players->viewport(), Qt::LeftButton, {}, players->visualItemRect(players->topLevelItem(3)).center());
    EXPECT_EQ(d->GetSelectedRow(), 3);
    EXPECT_EQ(Text(d.get(), T::IDC_STATIC_PLAYER), "Bob");
    EXPECT_EQ(d->GetPlayerGrid().GetSignSet(0), SIGN_2);
    Screenshot(d.get(), "contest_test_dialog");
}

TEST_F(ConcoursTestDialogTest, ClicksWaitForTheRankingButtonFillButtonsRankAtOnce) {
    Load(7);
    const CGrid result = AllOnes();
    auto d = OpenTest(&result);
    // The result becomes a "2" followed by six "1". Alice drops from 7 to 6, but the list shows it
    // only after the ranking button.
    ClickCell(*d, 0, 2);
    EXPECT_EQ(d->GetResultGrid().GetSignSet(0), SIGN_2);
    EXPECT_TRUE(d->IsRankingOutOfDate());
    EXPECT_TRUE(Enabled(d.get(), T::IDC_BUTTON_UPDATE_RANKING));
    EXPECT_EQ(Cell(d.get(), T::IDC_LIST_PLAYERS, 0, 1), "7");  // not recomputed

    Click(d.get(), T::IDC_BUTTON_UPDATE_RANKING);
    EXPECT_FALSE(Enabled(d.get(), T::IDC_BUTTON_UPDATE_RANKING));
    EXPECT_EQ(Cell(d.get(), T::IDC_LIST_PLAYERS, 0, 1), "6");

    // The most played signs are "1" on even matches, "2" on odd ones.
    ClickCell(*d, 1, 0);
    Click(d.get(), T::IDC_BUTTON_LOGICAL);
    EXPECT_FALSE(Enabled(d.get(), T::IDC_BUTTON_UPDATE_RANKING));
    for (int m = 0; m < 7; ++m) EXPECT_EQ(d->GetResultGrid().GetSignSet(m), m % 2 ? SIGN_2 : SIGN_1) << m;
    // Against 1-2-1-2-1-2-1 Dora has the four even matches plus her "2" on index 5, which makes 5.
    // Alice has 4, Carl and Bob 3 each.
    EXPECT_EQ(Cell(d.get(), T::IDC_LIST_PLAYERS, 0, 0).substr(0, 8), "1. Dora.");
    EXPECT_EQ(Cell(d.get(), T::IDC_LIST_PLAYERS, 0, 1), "5");
    Click(d.get(), T::IDC_BUTTON_SURPRISES);
    // "1" is the favourite of match 0 with 60, so the surprise has to be another sign.
    EXPECT_NE(d->GetResultGrid().GetSignSet(0), SIGN_1);

    Click(d.get(), T::IDC_BUTTON_CLEAR);
    EXPECT_EQ(d->GetResultGrid().GetSignSet(0), 0);
    // Clearing brings back the empty result, where all four players again count as having 7.
    EXPECT_EQ(Cell(d.get(), T::IDC_LIST_COUNTS, 0, 1), "4");

    Click(d.get(), T::IDC_BUTTON_RANDOM);
    for (int m = 0; m < 7; ++m) EXPECT_NE(d->GetResultGrid().GetSignSet(m), 0) << m;
    // The drawn result is not known, so only what holds for any result is checked: each of the
    // four players falls into exactly one of the eight score rows.
    int total = 0;
    for (int row = 0; row < 8; ++row) total += std::stoi(Cell(d.get(), T::IDC_LIST_COUNTS, row, 1));
    EXPECT_EQ(total, 4);
}

// With no player there is no row to select, so GetSelectedRow gives -1 and the name stays empty.
// Ranking again through a fill button must cope with the empty list as well.
TEST_F(ConcoursTestDialogTest, AContestWithoutPlayersSelectsNobody) {
    Load(7, {});
    auto d = OpenTest();
    EXPECT_EQ(Cell(d.get(), T::IDC_LIST_COUNTS, 9, 1), "0");
    EXPECT_EQ(FindControl<QTreeWidget>(d.get(), T::IDC_LIST_PLAYERS)->topLevelItemCount(), 0);
    EXPECT_EQ(d->GetSelectedRow(), -1);
    EXPECT_EQ(Text(d.get(), T::IDC_STATIC_PLAYER), "");
    Click(d.get(), T::IDC_BUTTON_LOGICAL);
    EXPECT_EQ(d->GetSelectedRow(), -1);
}

}  // namespace
