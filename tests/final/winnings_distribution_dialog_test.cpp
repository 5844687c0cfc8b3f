/*
 * Checks the table that CDialogWinningsDistribution fills against figures taken straight from
 * CWinningsEstimator, so the payout figures are not written by hand here. Load builds a small
 * system in the fixture's record, multiple and singles; a test then constructs the dialog over
 * these and calls InitDialog before it reads a cell. Column reads what the dialog shows and
 * Expected builds the same texts for one rank, so the two vectors compare row by row.
 */
#include "final/winnings_distribution_dialog.h"

#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "dialogs/dialog_fixture.h"
#include "dialogs/estimator_dialog.h"
#include "infra/text_exports.h"
#include "model/grid_info.h"
#include "model/winnings_estimator.h"

namespace {

using D = CDialogWinningsDistribution;

class WinningsDistributionTest : public dialogtest::DialogTest {
protected:
    // Call it before constructing the dialog or calling Expected, since both work from the members
    // set here. n is the number of matches in the game: with 15 the dialog has five ranks, with 7
    // it has two.
    void Load(int n) {
        dialogtest::LoadTestDraw(record, n);
        // The system: the doubles "1N" on the first two matches, "1" elsewhere: 4 singles.
        CGrid grid;
        for (int m = 0; m < n; ++m) grid.SetSignSet(m, m < 2 ? SIGN_1 | SIGN_N : SIGN_1);
        multiple = CGridList::MakeEmpty();
        multiple.Add(grid);
        // Developed from the same grid that went into multiple, because Expected computes from
        // singles alone.
        singles = DevelopGrid(grid, false);
    }
    // Rows come back in display order, so an index is a row number: 0 to 10 are the payout
    // classes, 11 is the blank separator, 12 to 14 the minimum, maximum and mean.
    std::vector<std::string> Column(const D& d, int column) const {
        std::vector<std::string> texts;
        const QTreeWidget* list = d.GetList();
        for (int r = 0; r < list->topLevelItemCount(); ++r) texts.push_back(GetReportText(list, r, column));
        return texts;
    }
    // What the estimator alone says of the same grids, column by column.
    std::vector<std::string> Expected(int rank, bool percentages) const {
        CWinningsEstimator estimator = record.GetEstimator();
        // Has to run before the getters below, which read the result it leaves in this local
        // estimator.
        const int32_t total = estimator.ComputeStatistics(singles, singles.GetCount());
        std::vector<std::string> texts;
        for (int c = 0; c < CWinningsEstimator::kClasses; ++c) {
            const int32_t count = estimator.GetClassCount(c, rank);
            // A zero count gives a dash in both modes. Otherwise, with a total of 4, a count of 1
            // reads "25.0%" or "1".
            texts.push_back(count == 0 ? "-"
                            : percentages ? FormatText("%.1f%%", {count * 100.0 / total})
                                          : FormatText("%i", {count}));
        }
        // Stands for the separator row; without it the three estimates would be compared one row
        // too high.
        texts.push_back("");
        texts.push_back(CWinningsEstimator::FormatEstimate(rank, estimator.GetMinimum(rank)));
        texts.push_back(CWinningsEstimator::FormatEstimate(rank, estimator.GetMaximum(rank)));
        texts.push_back(CWinningsEstimator::FormatEstimate(rank, estimator.GetMean(rank)));
        return texts;
    }

    CGridInfo record;
    CGridList multiple;
    CPackedGridList singles;
};

TEST_F(WinningsDistributionTest, EveryRankOfTheMultipleGridsInPercentages) {
    Load(15);
    D d(singles, 1, multiple, 1, record);
    d.InitDialog();
    EXPECT_EQ(d.windowTitle().toStdString(), "Distribution des rapports (estimés)");
    EXPECT_EQ(d.GetSingleCount(), 4);
    EXPECT_EQ(Text(&d, D::IDC_LABEL), "Distribution des 4 grilles simples de votre jeu ");
    const QTreeWidget* list = d.GetList();
    ASSERT_EQ(list->columnCount(), 7);
    const std::vector<std::string> heads = {"", "Estim. Rapports", "15/15", "14/15", "13/15", "12/15", "11/15"};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(list->headerItem()->text(c).toStdString(), heads[c]) << c;
    EXPECT_EQ(list->columnWidth(0), 4);
    EXPECT_GE(list->columnWidth(1), 100);
    // The column must hold the longest class label in the font in use, so the width is compared
    // with measured text as well as with a fixed figure.
    EXPECT_GE(list->columnWidth(1), list->fontMetrics().horizontalAdvance("30000 à 100000 €"));
    EXPECT_EQ(list->columnWidth(6), 54);
    const std::vector<std::string> labels = Column(d, 1);
    // Stops the test on a wrong size, because the indexes below would run past a shorter vector.
    ASSERT_EQ(labels.size(), 15u);
    EXPECT_EQ(labels[0], "1 à 3 €");
    EXPECT_EQ(labels[9], "30000 à 100000 €");
    EXPECT_EQ(labels[10], "Plus de 100000 €");
    EXPECT_EQ(labels[11], "");
    EXPECT_EQ(labels[12], "Minimum");
    EXPECT_EQ(labels[14], "Moyenne");
    // Rank k sits in column k + 2, after the narrow first column and the label column: k = 0 is
    // 15/15 in column 2, k = 4 is 11/15 in column 6.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(Column(d, k + 2), Expected(k, true)) << k;
    EXPECT_TRUE(d.GetControl<QRadioButton>(D::IDC_RADIO_PERCENT)->isChecked());
}

TEST_F(WinningsDistributionTest, TheCountsChangeOnlyTheClassRows) {
    Load(15);
    D d(singles, 4, CGridList(), -1, record);
    d.InitDialog();
    EXPECT_EQ(d.GetSingleCount(), 4);
    const std::vector<std::string> before = Column(d, 2);
    Click(&d, D::IDC_RADIO_COUNT);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(Column(d, k + 2), Expected(k, false)) << k;
    const std::vector<std::string> after = Column(d, 2);
    // From row 11 on lie the separator and the three estimates, which are amounts and not counts,
    // so the radio button must leave them alone. The next check makes sure that the class rows did
    // change.
    EXPECT_EQ(std::vector(after.begin() + 11, after.end()), std::vector(before.begin() + 11, before.end()));
    EXPECT_NE(after, before);
    Click(&d, D::IDC_RADIO_PERCENT);
    EXPECT_EQ(Column(d, 2), before);
    Screenshot(&d, "winnings_distribution_dialog");
}

TEST_F(WinningsDistributionTest, ASevenMatchGameShowsTwoRanks) {
    Load(7);
    D d(singles, 4, multiple, 1, record);
    d.InitDialog();
    // Two ranks after the two leading columns make 4.
    ASSERT_EQ(d.GetList()->columnCount(), 4);
    EXPECT_EQ(d.GetList()->headerItem()->text(3).toStdString(), "6/7");
    for (int k = 0; k < 2; ++k) EXPECT_EQ(Column(d, k + 2), Expected(k, true)) << k;
}

TEST_F(WinningsDistributionTest, ASystemWithoutGridsShowsDashes) {
    Load(15);
    CPackedGridList none;
    D d(none, -1, CGridList(), -1, record);
    d.InitDialog();
    EXPECT_EQ(Text(&d, D::IDC_LABEL), "Distribution des 0 grilles simples de votre jeu ");
    for (int k = 0; k < 5; ++k) {
        const std::vector<std::string> cells = Column(d, k + 2);
        // Row 11 is the separator and reads as empty, so it stays out of the check.
        for (size_t r = 0; r < cells.size(); ++r)
            if (r != 11) {
                EXPECT_EQ(cells[r], "-") << k << " " << r;
            }
    }
}

}  // namespace
