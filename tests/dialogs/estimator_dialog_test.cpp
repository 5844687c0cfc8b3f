/*
 * Checks the winnings estimator dialog against the estimator of the same game record: after a
 * change to the grid, the texts in the list must equal those computed directly for that grid. Load
 * has to run before a dialog is built, since it sets the global match count and fills the record
 * the dialog reads. The test draw favours "1" on even match indexes and "2" on odd ones, which
 * makes the results of the fill buttons predictable.
 */
#include "dialogs/estimator_dialog.h"

#include <QTreeWidget>

#include "dialog_fixture.h"
#include "model/grid_factory.h"
#include "model/grid_info.h"
#include "platform/random.h"
#include "ui/grid_sign_editor.h"

namespace {

using D = CDialogWinningsEstimator;

class EstimatorDialogTest : public dialogtest::DialogTest {
protected:
    // Also names the teams of the first match, which gives the dialog both named and unnamed
    // matches to display.
    void Load(int n) {
        dialogtest::LoadTestDraw(record, n);
        record.GetTeamNames().SetHomeName(0, "Lyon");
        record.GetTeamNames().SetAwayName(0, "Nantes");
    }
    static QTreeWidget* List(const D& d, int id) { return FindControl<QTreeWidget>(&d, id); }
    // What the estimator says of the grid's first signs, rank by rank.
    std::vector<std::string> Expected(const CGrid& grid) const {
        // The estimator works on a packed grid and writes into an array of kRanks texts. A
        // seven-match game uses the first 2 and the other game here 5; cutting to that length lets
        // a comparison with Shown check the number of rows too.
        CPackedGrid single;
        GridToPackedGrid(grid, single);
        std::string texts[CWinningsEstimator::kRanks];
        record.GetEstimator().GetEstimateTexts(single, texts);
        return {texts, texts + (GetNbMatch() == 7 ? 2 : 5)};
    }
    // Takes column 2, which holds the estimate; column 1 holds the name of the rank.
    static std::vector<std::string> Shown(const D& d) {
        std::vector<std::string> texts;
        const QTreeWidget* list = List(d, D::IDC_LIST_ESTIMATES);
        for (int i = 0; i < list->topLevelItemCount(); ++i) texts.push_back(GetReportText(list, i, 2));
        return texts;
    }
    // Goes through the editor's own cell geometry, so the dialog must be shown first. Signs 0, 1
    // and 2 stand for 1, N and 2.
    static void ClickSign(D& d, int match, int sign) {
        CGridSignEditor* editor = d.GetEditor();
        QTest::mouseClick(editor, Qt::LeftButton, {}, editor->GetCellRect(match, sign).center());
    }
    CGridInfo record;
};

TEST_F(EstimatorDialogTest, OpensWithTheDistributionAndOneRowPerRank) {
    struct Case {
        int n;
        std::vector<std::string> ranks;
    };
    for (const Case& c : {Case{7, {"7 sur 7", "6 sur 7"}},
                          Case{15, {"15 sur 15", "14 sur 15", "13 sur 15", "12 sur 15", "11 sur 15"}}}) {
        // Names the game size in a failure, as both cases run through the same checks.
        SCOPED_TRACE(c.n);
        Load(c.n);
        D d(record);
        d.show();
        EXPECT_EQ(d.windowTitle().toStdString(), "Estimateur de rapports");
        const QTreeWidget* ranks = List(d, D::IDC_LIST_ESTIMATES);
        ASSERT_EQ(ranks->topLevelItemCount(), static_cast<int>(c.ranks.size()));
        for (size_t i = 0; i < c.ranks.size(); ++i) EXPECT_EQ(GetReportText(ranks, static_cast<int>(i), 1), c.ranks[i]);
        EXPECT_EQ(Shown(d), Expected(d.GetGrid()));

        const QTreeWidget* players = List(d, D::IDC_LIST_REPARTITION);
        ASSERT_EQ(players->topLevelItemCount(), c.n);
        EXPECT_EQ(GetReportText(players, 0, 0), "1.");
        // The draw gives 61.6 for this sign, shown as 62. For the third sign of the next match it
        // gives 54.4, which would round to 54 on its own.
        EXPECT_EQ(GetReportText(players, 0, 1), "62%");
        EXPECT_EQ(GetReportText(players, 1, 3), "55%");  // fractions carried from sign to sign
        EXPECT_EQ(GetReportText(players, c.n - 1, 0), std::to_string(c.n) + ".");
        EXPECT_EQ(players->headerItem()->text(2).toStdString(), "N");
        EXPECT_EQ(players->columnWidth(0), 24);
        EXPECT_EQ(ranks->columnWidth(0), 4);
        EXPECT_EQ(ranks->columnWidth(2), 82);
        if (c.n == 15) Screenshot(&d, "winnings_estimator");
    }
}

TEST_F(EstimatorDialogTest, ClicksKeepOneSignPerMatchAndTheEstimatesFollow) {
    Load(15);
    D d(record);
    d.show();
    struct Step {
        int sign;
        uint8_t set;
    };
    // A click replaces the sign of the match, so "1", then "2", then N leave one sign each time.
    // Clicking N again clears the match, and the estimates must follow that empty state as well.
    for (const Step& s : {Step{0, SIGN_1}, Step{2, SIGN_2}, Step{1, SIGN_N}, Step{1, 0}}) {
        ClickSign(d, 3, s.sign);
        EXPECT_EQ(d.GetGrid().GetSignSet(3), s.set);
        EXPECT_EQ(Shown(d), Expected(d.GetGrid()));
    }
    // A match past the game is no part of it.
    ClickSign(d, 15, 2);
    // Index 15 is the sixteenth match. Clicking its "2" leaves the "1" it held.
    EXPECT_EQ(d.GetGrid().GetSignSet(15), SIGN_1);
}

TEST_F(EstimatorDialogTest, FillButtonsReplaceTheGridAndClearKeepsTheLastEstimates) {
    Load(15);
    // A fixed seed makes the random grid the same on each run.
    SRand(7);
    D d(record);
    d.show();
    Click(&d, D::IDC_BUTTON_LOGICAL);
    for (int m = 0; m < 15; ++m) EXPECT_EQ(d.GetGrid().GetSignSet(m), m % 2 ? SIGN_2 : SIGN_1) << m;
    EXPECT_EQ(Shown(d), Expected(d.GetGrid()));

    // Takes the least played sign: 16.3 for "2" on even indexes, 20.4 for "1" on odd ones, the
    // exact reverse of the logical grid.
    Click(&d, D::IDC_BUTTON_SURPRISES);
    for (int m = 0; m < 15; ++m) EXPECT_EQ(d.GetGrid().GetSignSet(m), m % 2 ? SIGN_1 : SIGN_2) << m;
    const std::vector<std::string> surprises = Shown(d);
    EXPECT_EQ(surprises, Expected(d.GetGrid()));

    Click(&d, D::IDC_BUTTON_CLEAR);
    for (int m = 0; m < 15; ++m) EXPECT_EQ(d.GetGrid().GetSignSet(m), 0) << m;
    // Clearing does not compute anew, so the list still shows the estimates of the surprise grid
    // although no match has a sign.
    EXPECT_EQ(Shown(d), surprises);

    // Starts from the cleared grid, so a count of one sign shows that each match was really
    // filled.
    Click(&d, D::IDC_BUTTON_RANDOM);
    for (int m = 0; m < 15; ++m) EXPECT_EQ(d.GetGrid().GetSignCount(m), 1) << m;
    EXPECT_EQ(Shown(d), Expected(d.GetGrid()));
}

TEST_F(EstimatorDialogTest, StartsFromTheGridOfTheOpener) {
    Load(15);
    CPackedGrid tested;
    for (int m = 0; m < 15; ++m) tested.SetSign(m, m < 5 ? SIGN_N : SIGN_1);
    // The dialog can be built from a packed grid or from a CGrid; both forms must arrive
    // unchanged, even the second, where a single match has a sign.
    D fromTest(record, tested);
    fromTest.show();
    EXPECT_EQ(fromTest.GetGrid().GetSignSet(0), SIGN_N);
    EXPECT_EQ(fromTest.GetGrid().GetSignSet(5), SIGN_1);
    EXPECT_EQ(Shown(fromTest), Expected(fromTest.GetGrid()));

    CGrid live;
    live.SetSignSet(2, SIGN_2);
    D fromLive(record, live);
    fromLive.show();
    EXPECT_TRUE(fromLive.GetGrid().IsEqual(live));
    // The editor points at the dialog's own grid and holds no copy, so its clicks change what
    // GetGrid returns.
    EXPECT_EQ(fromLive.GetEditor()->GetGrid(), &fromLive.GetGrid());
    Click(&fromLive, IDOK);
    EXPECT_EQ(fromLive.result(), QDialog::Accepted);
}

}  // namespace
