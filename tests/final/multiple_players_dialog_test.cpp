/*
 * Opens the dialog that splits a game among several players, works its controls and checks the
 * rows, messages and player table that result. The fixture holds a five-match game of 100 distinct
 * single grids, and Open builds the dialog from the fixture's players, names and reduced lists, so
 * a test prepares those before calling it. Tests then type stakes, press the distribute button and
 * read a row back as "stake total first-last". Messages collect in box, so a test that provokes a
 * second one clears box first.
 */
#include "final/multiple_players_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>

#include "coupons/coupon_preview_dialog.h"
#include "dialogs/dialog_fixture.h"
#include "final/distinct_singles.h"
#include "model/team_names.h"

namespace {

using D = CDialogMultiplePlayer;

class MultiplePlayersDialogTest : public dialogtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        SetNbMatch(5);
        MakeReduced(100);
    }

    void MakeReduced(int count) { reduced = finaltest::MakeDistinctSingles(count); }
    std::unique_ptr<D> Open(const CGridList* finalGrids = nullptr) {
        // Without final grids the pointer is null and its count is -1, which leaves the reduced
        // singles, 100 by default, as the game to split.
        auto d = std::make_unique<D>(players, names, reduced, reduced.GetCount(), finalGrids,
                                     finalGrids ? finalGrids->GetCount() : -1, nullptr);
        // show() returns at once, unlike exec(), so the test keeps control and can press the
        // buttons itself.
        d->show();
        return d;
    }
    static bool Enabled(D& d, int id) { return FindControl(&d, id)->isEnabled(); }
    // Joins four controls of player i into one string so that a single comparison covers the row:
    // "60 100 41-100" is a stake of 60, a running total of 100 and grids 41 to 100.
    static std::string Row(D& d, int i) {
        return Text(&d, D::StakeId(i)) + " " + Text(&d, D::TotalId(i)) + " " + Text(&d, D::FirstId(i)) + "-" +
               Text(&d, D::LastId(i));
    }

    CPlayersTable players;
    CTeamNames names;
    CPackedGridList reduced;
};

TEST_F(MultiplePlayersDialogTest, NoStakeGivesTheWholeGameToTheFirstPlayer) {
    for (int32_t language : {kLanguageEnglish, kLanguageFrench}) {
        CTextManager::SetLanguage(language);
        auto d = Open();
        const bool fr = language == kLanguageFrench;
        EXPECT_EQ(d->windowTitle().toStdString(),
                  fr ? "R\u00e9partition des mises entre plusieurs joueurs" : "Split the game between several players");
        EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID_IN_GAME),
                  fr ? "Votre jeu comporte 100 grilles \u00e0 r\u00e9partir entre les diff\u00e9rents joueurs"
                     : "Your game contains 100 grids that you can distribute over the players");
        EXPECT_EQ(Text(d.get(), D::ViewId(3)), fr ? "Visualiser/Imprimer" : "View and Print");
        // The total column is cumulative: the first player holds all 100, so the players after him
        // also show 100 while their own stake is 0. A range of 0-0 means no grid, and the view
        // button of such a row is disabled.
        EXPECT_EQ(Row(*d, 0), "100 100 1-100");
        EXPECT_TRUE(Enabled(*d, D::ViewId(0)));
        for (int i = 1; i < D::kPlayers; ++i) {
            EXPECT_EQ(Row(*d, i), "0 100 0-0") << i;
            EXPECT_FALSE(Enabled(*d, D::ViewId(i))) << i;
        }
        EXPECT_TRUE(box.shown.empty());
        Screenshot(d.get(), fr ? "multiple_players_dialog_fr" : "multiple_players_dialog");
    }
}

TEST_F(MultiplePlayersDialogTest, SplitInSingleGrids) {
    auto d = Open();
    Type(d.get(), D::NameId(0), "Anna");
    Type(d.get(), D::StakeId(0), "40");
    Type(d.get(), D::NameId(1), "Bruno");
    Type(d.get(), D::StakeId(1), "60");
    Click(d.get(), D::IDC_BUTTON_DISTRIBUTE_GRID);
    EXPECT_TRUE(box.shown.empty());
    EXPECT_EQ(Row(*d, 0), "40 40 1-40");
    // The running total is 40 + 60 = 100, and the block starts one after the previous player's
    // last grid, at 41.
    EXPECT_EQ(Row(*d, 1), "60 100 41-100");
    EXPECT_EQ(Row(*d, 2), "0 100 0-0");
    EXPECT_TRUE(Enabled(*d, D::ViewId(1)));
    EXPECT_FALSE(Enabled(*d, D::ViewId(2)));
    Click(d.get(), IDOK);
    ASSERT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->GetPlayersTable().GetEntry(1).name, "Bruno");
    EXPECT_EQ(d->GetGrids().GetCount(), 100);
}

TEST_F(MultiplePlayersDialogTest, RecomposedBlocksFollowEachOther) {
    auto d = Open();
    Type(d.get(), D::StakeId(0), "27");
    Type(d.get(), D::StakeId(1), "73");
    QTest::mouseClick(FindControl<QCheckBox>(d.get(), D::IDC_CHECK_MULTIPLE_GRID), Qt::LeftButton);
    Click(d.get(), D::IDC_BUTTON_DISTRIBUTE_GRID);
    const CPlayerEntry &a = d->GetPlayersTable().GetEntry(0), &b = d->GetPlayersTable().GetEntry(1);
    EXPECT_EQ(a.first, 1);
    // Once singles are recomposed into multiple grids, first and last number multiple grids while
    // the stake still counts singles. The 27 singles of the first player therefore take fewer than
    // 27 places, yet the whole list still expands to 100 singles.
    EXPECT_LT(a.last, 27);
    EXPECT_EQ(b.first, a.last + 1);
    EXPECT_EQ(b.last, d->GetGrids().GetCount());
    EXPECT_EQ(CountSingleGridsOfArray(d->GetGrids()), 100);
}

TEST_F(MultiplePlayersDialogTest, StakesThatDoNotAddUpAreRefused) {
    auto d = Open();
    Type(d.get(), D::StakeId(0), "40");
    Type(d.get(), D::StakeId(1), "59");
    Click(d.get(), D::IDC_BUTTON_DISTRIBUTE_GRID);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "The number of requested grids (99) does not match your game total (100)");
    // After a refusal the stakes and running totals follow what was typed, 40 and then 40 + 59 =
    // 99, but the ranges are still those set on opening: everything to the first player.
    EXPECT_EQ(Row(*d, 0), "40 40 1-100");
    EXPECT_EQ(Row(*d, 1), "59 99 0-0");

    box.shown.clear();
    Type(d.get(), D::StakeId(1), "six");
    Click(d.get(), D::IDC_BUTTON_DISTRIBUTE_GRID);
    ASSERT_EQ(box.shown.size(), 1u);
    // Text that is not a number never reaches the table: the stake stays at the 59 read by the
    // previous attempt, and the grids are untouched.
    EXPECT_EQ(d->GetPlayersTable().GetEntry(1).stake, 59);
    EXPECT_EQ(d->GetGrids().GetCount(), 100);
}

TEST_F(MultiplePlayersDialogTest, AStoredSplitThatNoLongerFitsIsReported) {
    // The stakes add up to 100, but the range 1-30 holds 30 grids for a stake of 40, and 31-100
    // holds 70 for 60. This isolates the check of ranges from the check of the total.
    players.GetEntry(0) = {"Anna", 40, 1, 30};
    players.GetEntry(1) = {"Bruno", 60, 31, 100};
    auto d = Open();
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "The split of grids between players is not correct. Please redo the split.");

    // Now 40 + 10 = 50, so the total is wrong as well as the ranges; exactly one message is
    // expected, the one about the total.
    players.GetEntry(1).stake = 10;
    box.shown.clear();
    auto other = Open();
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "The number of requested grids (50) does not match your game total (100)");
}

TEST_F(MultiplePlayersDialogTest, ViewAndPrintShowsThePlayersBlock) {
    players.GetEntry(0) = {"Anna", 40, 1, 40};
    players.GetEntry(1) = {"Bruno", 60, 41, 100};
    auto d = Open();
    int shown = -1;
    // The click below blocks in the preview's modal loop, so the timer has to be queued first. It
    // fires inside that loop, reads the count and rejects the preview, which lets the click
    // return. If no preview appeared, shown would keep its -1.
    QTimer::singleShot(0, [&shown] {
        auto* preview = qobject_cast<CDialogListGrid*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        shown = preview->GetGridCount();
        preview->reject();
    });
    Click(d.get(), D::ViewId(1));
    // Bruno's block runs from 41 to 100, which is 100 - 41 + 1 = 60 grids.
    EXPECT_EQ(shown, 60);
    // The split fits: only the preview's own notices (its coupon is for another game size).
    for (const auto& m : box.shown) EXPECT_EQ(m.text.find("grids between players"), std::string::npos) << m.text;
}

TEST_F(MultiplePlayersDialogTest, FinalMultipleGridsAreTheGame) {
    CGridList finals = CGridList::MakeEmpty();
    CGrid g;
    // Two matches play all three signs and three play one, so this single multiple grid expands to
    // 3 x 3 = 9 singles. The row then reads "9 9 1-1": the stake counts singles, the range counts
    // multiple grids.
    for (int m = 0; m < 5; ++m) g.SetSignSet(m, m < 2 ? SIGN_ALL : SIGN_1);
    finals.Add(g);
    auto d = Open(&finals);
    EXPECT_EQ(d->GetTotalSingles(), 9);
    EXPECT_EQ(Row(*d, 0), "9 9 1-1");
    Click(d.get(), IDCANCEL);
    EXPECT_EQ(d->result(), QDialog::Rejected);
}

}  // namespace
