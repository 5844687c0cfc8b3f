/*
 * Drives the grid test, coupon summary and winnings dialogs as a user would, finding controls by
 * number, clicking them and reading back the text they show. Each test opens a dialog on data held
 * by the fixture's document, then checks both the controls and what the dialog wrote back. The
 * match count, texts, display scales and message box are shared by the whole process, so the
 * fixture puts them in a known state before each test. The match count has to be set before grids
 * are built or a dialog is opened.
 */
#include "final/test_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "base/display_scales.h"
#include "base/text_manager.h"
#include "final/coupon_summary_dialogs.h"
#include "model/system_document.h"
#include "platform/message_box.h"
#include "ui/grid_sign_editor.h"

namespace {

class TestDialogTest : public testing::Test {
protected:
    void SetUp() override {
        CTextManager::DeleteInstance();
        ResetGridSettings();
        ResetDocumentSettings();
        ResetDisplayScales();
        SetMessageBox(&box);
        SetNbMatch(4);
    }
    void TearDown() override {
        // The box is a member of the fixture and dies with it, so the global pointer is cleared
        // first.
        SetMessageBox(nullptr);
        ResetGridSettings();
        ResetDocumentSettings();
        CTextManager::DeleteInstance();
    }
    // Builds a grid from one character per match. Matches beyond the end of the string keep the
    // empty set 0; the number of matches is the current GetNbMatch.
    static CGrid Grid(const std::string& signs) {
        CGrid g;
        for (int m = 0; m < GetNbMatch(); ++m) g.SetSignSet(m, 0);
        for (size_t m = 0; m < signs.size(); ++m) {
            const char c = signs[m];
            // 1, N and 2 map to their constants; another character is read as a digit holding the
            // raw set, so '3' gives 3, the double 1 and N.
            g.SetSignSet(static_cast<int>(m), c == '1' ? SIGN_1 : c == 'N' ? SIGN_N : c == '2' ? SIGN_2 : c - '0');
        }
        return g;
    }
    // Seven multiple grids; the first plays two singles.
    void MakeSystem() {
        CGridList grids = CGridList::MakeEmpty();
        for (const char* g : {"3111", "2222", "1112", "1N11", "NNNN", "1122", "2111"}) grids.Add(Grid(g));
        doc.SetFinalGrids(std::move(grids));
        // Payouts by number of wrong results: 100, 50, 33.3, 25 and 20 for 0 to 4 wrong.
        for (int k = 0; k < 5; ++k) doc.GetGridInfo().SetPayout(k, 100.0 / (k + 1));
    }
    static std::string Text(const QTreeWidget* list, int row, int column = 0) {
        return list->topLevelItem(row)->text(column).toStdString();
    }
    static QTreeWidget* List(QWidget* dialog, int id) { return FindControl<QTreeWidget>(dialog, id); }
    static void Click(QWidget* dialog, int id) {
        auto* button = FindControl<QPushButton>(dialog, id);
        // A fatal assertion leaves only this helper, so the calling test goes on after a missing
        // button.
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static void Screenshot(QWidget* dialog, const std::string& name) {
        dialog->grab().save(QString::fromStdString(testing::TempDir() + name + ".png"));
    }

    CRecordingMessageBox box;
    CSystemDocument doc;
};

TEST_F(TestDialogTest, TestingCountsTheGridsAndShowsTheBestFirst) {
    MakeSystem();
    doc.GetResultGrid() = Grid("1111");
    CDialogTestGrid dlg(doc, GetTestedGrids(doc), 8);
    dlg.show();
    // Nothing is tested before Test is pressed.
    EXPECT_EQ(Text(List(&dlg, 1025), 0, 0), "4");
    EXPECT_EQ(Text(List(&dlg, 1025), 0, 1), "");
    EXPECT_FALSE(FindControl<QPushButton>(&dlg, 1122)->isEnabled());

    Click(&dlg, CDialogTestGrid::IDC_BUTTON_TEST);
    // 3111 plays 1111 (4) and N111 (3); 1N11 and 2111 and 1112 have 3; 1122 has 2; 2222, NNNN 0.
    const QTreeWidget* counts = List(&dlg, 1025);
    // Row r stands for 4 - r good results and counts singles, not multiple grids: 1 + 4 + 1 + 0 +
    // 2 makes the 8 singles played by the 7 grids. A zero count shows as a dash.
    EXPECT_EQ(Text(counts, 0, 1), "1");
    EXPECT_EQ(Text(counts, 1, 1), "4");
    EXPECT_EQ(Text(counts, 2, 1), "1");
    EXPECT_EQ(Text(counts, 3, 1), "-");
    EXPECT_EQ(Text(counts, 4, 1), "2");
    EXPECT_EQ(doc.GetGridInfo().GetWinners(1), 4);
    // 100 + 4 x 50 + 33.3 + 2 x 20
    EXPECT_EQ(Text(List(&dlg, 1034), 0), "373.3");
    // Zero-based grid positions, best result first and ties in list order. Grid 0 appears once,
    // ranked by its better single (4 good), then 2, 3 and 6 with 3, 5 with 2, and 1 and 4 with
    // none.
    EXPECT_EQ(dlg.GetTestedOrder(), (std::vector<int32_t>{0, 2, 3, 6, 5, 1, 4}));

    const QTreeWidget* first = List(&dlg, 1037);
    EXPECT_EQ(Text(first, 0), "1N-");
    EXPECT_EQ(Text(first, 16), "1");
    EXPECT_EQ(Text(first, 17), "1");
    EXPECT_EQ(Text(first, 18), "04/04");
    EXPECT_EQ(Text(first, 19), "150");  // 1111 at N and N111 at N-1
    EXPECT_EQ(FindControl<QPushButton>(&dlg, 1122)->text().toStdString(), "1");
    Screenshot(&dlg, "test_dialog");

    // Two pages to the right: the last grids, then blank columns.
    auto* scroll = FindControl<QScrollBar>(&dlg, 1402);
    EXPECT_EQ(scroll->maximum(), 6);
    // Position 5 of the order holds grid index 1, shown as number 2. Only one grid follows it, so
    // list 1039 stays blank and button 1124 is disabled.
    scroll->setValue(5);
    EXPECT_EQ(Text(List(&dlg, 1037), 16), "2");  // 2222 is grid 2
    EXPECT_EQ(Text(List(&dlg, 1037), 18), "00/04");
    EXPECT_EQ(Text(List(&dlg, 1039), 16), "");
    EXPECT_FALSE(FindControl<QPushButton>(&dlg, 1124)->isEnabled());
}

// Every number of good results, down to 0, is in sight without scrolling.
TEST_F(TestDialogTest, CountsListShowsEveryRowAtTheMostMatches) {
    for (int matches : {15, 16}) {
        SetNbMatch(matches);
        CDialogTestGrid dlg(doc, GetTestedGrids(doc), 8);
        dlg.show();
        // The events queued by show have to run before row positions and scroll bar visibility
        // mean anything.
        QApplication::processEvents();
        QTreeWidget* counts = List(&dlg, CDialogTestGrid::IDC_LIST_RESULTS);
        ASSERT_EQ(counts->topLevelItemCount(), matches + 1);
        EXPECT_FALSE(counts->verticalScrollBar()->isVisible()) << matches;
        const QRect view = counts->viewport()->rect();
        for (int r = 0; r <= matches; ++r)
            EXPECT_TRUE(view.contains(counts->visualItemRect(counts->topLevelItem(r)))) << matches << " row " << r;
    }
}

TEST_F(TestDialogTest, ResultButtonsFillTheResultAndTheMemoryKeepsIt) {
    MakeSystem();
    CDialogTestGrid dlg(doc, GetTestedGrids(doc), 8);
    dlg.show();
    struct Case {
        int id;
        uint8_t sign;
    } cases[] = {{1028, SIGN_1}, {1031, SIGN_N}, {1026, SIGN_2}};
    // The order matters: 2 comes last, so the result is 2222 when it is stored in the memory
    // below.
    for (const Case& c : cases) {
        Click(&dlg, c.id);
        for (int m = 0; m < 4; ++m) EXPECT_EQ(doc.GetResultGrid().GetSignSet(m), c.sign) << c.id;
    }
    EXPECT_EQ(FindControl<QPushButton>(&dlg, 1031)->text().toStdString(), "N");
    Click(&dlg, 1029);  // Mem+ on "2222"
    Click(&dlg, 1033);
    EXPECT_EQ(doc.GetResultGrid().CountMatchesWithSigns(0), 4);
    // An empty result: every grid has every match right.
    Click(&dlg, CDialogTestGrid::IDC_BUTTON_TEST);
    EXPECT_EQ(Text(List(&dlg, 1025), 0, 1), "8");
    EXPECT_EQ(Text(List(&dlg, 1037), 18), "04/04");
    // The stored 2 returns although the result was emptied in between, so the memory holds its own
    // copy of the signs.
    Click(&dlg, 1032);
    EXPECT_EQ(doc.GetResultGrid().GetSignSet(0), SIGN_2);
    Click(&dlg, 1027);
    EXPECT_EQ(doc.GetResultGrid().CountMatchesWithSigns(1), 4);
}

TEST_F(TestDialogTest, ASystemNotComputedTestsNothing) {
    // No final grids were set, so each count, even that for 0 good results, is a dash rather than
    // a number.
    CDialogTestGrid dlg(doc, GetTestedGrids(doc), 8);
    dlg.show();
    Click(&dlg, CDialogTestGrid::IDC_BUTTON_TEST);
    for (int r = 0; r <= 4; ++r) EXPECT_EQ(Text(List(&dlg, 1025), r, 1), "-");
    EXPECT_EQ(Text(List(&dlg, 1034), 0), "0.0");
    EXPECT_FALSE(FindControl<QPushButton>(&dlg, 1122)->isEnabled());
    EXPECT_FALSE(FindControl<QPushButton>(&dlg, 1404)->isEnabled());
    // No grid: the coupons view has nothing to show and does not open.
    Click(&dlg, 1494);
    EXPECT_EQ(doc.GetCouponStakeTable().GetCount(), 0);
}

TEST_F(TestDialogTest, TheCouponSummaryShowsEachCouponOfEightGrids) {
    SetNbMatch(3);
    CGridList grids = CGridList::MakeEmpty();
    for (int i = 0; i < 10; ++i) grids.Add(Grid(i < 8 ? "111" : "222"));
    doc.SetFinalGrids(std::move(grids));
    for (int k = 0; k < 4; ++k) doc.GetGridInfo().SetPayout(k, k == 0 ? 60.0 : 0.0);
    doc.GetResultGrid() = Grid("111");
    CCouponStakeTable& table = doc.GetCouponStakeTable();
    // Ten grids at 8 a coupon give two entries, grids 1-8 and 9-10. The second is then given the
    // same stake number as the draw, which earns its stake back.
    table.SplitGrids(doc.GetMultipleList(), 10, 8);
    table.GetEntry(1).stakeNumber = 5;
    doc.GetGridInfo().SetStakeNumber(5);

    CDialogCouponSummary dlg(doc);
    dlg.show();
    const QTreeWidget* list = List(&dlg, 1495);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(Text(list, 0, 1), "  1-  8");
    EXPECT_EQ(Text(list, 0, 2), "8.0");
    EXPECT_EQ(Text(list, 0, 3), "??");
    EXPECT_EQ(Text(list, 0, 4), " 3/ 3");
    // Eight grids with all 3 right at 60 each; the stake is not refunded because this coupon has
    // no stake number yet.
    EXPECT_EQ(Text(list, 0, 5), "480.0");
    EXPECT_EQ(Text(list, 0, 6), "Buraliste");
    EXPECT_EQ(Text(list, 1, 3), "*5*");
    EXPECT_EQ(Text(list, 1, 5), "2.0");  // refunded
    Screenshot(&dlg, "coupon_summary");

    // The first coupon gets stake number 5 too: refunded, paid by cheque past 500.
    auto* combo = FindControl<QComboBox>(&dlg, 1496);
    combo->setCurrentIndex(5);
    dlg.OnStakeChanged(5);
    EXPECT_EQ(table.GetEntry(0).stakeNumber, 5);
    EXPECT_EQ(Text(list, 0, 5), "488.0");
    dlg.SelectCoupon(1);
    EXPECT_EQ(GetControlText(FindControl(&dlg, 1497)).toStdString(), "Numéro Mise bulletin n°2");
    dlg.OnStakeChanged(0);
    EXPECT_EQ(table.GetEntry(1).stakeNumber, -1);
    EXPECT_EQ(Text(list, 1, 3), "??");
    EXPECT_STREQ(CDialogCouponSummary::PaymentMode(500.0f), "Chèque FDJeux");
    EXPECT_STREQ(CDialogCouponSummary::PaymentMode(499.9f), "Buraliste");
    EXPECT_STREQ(CDialogCouponSummary::PaymentMode(0.0f), "Pas de gain!");
}

TEST_F(TestDialogTest, TheWinningsDialogComputesOnlyWhenAsked) {
    SetNbMatch(4);
    CGridInfo& record = doc.GetGridInfo();
    record.SetPayout(0, 1000);
    record.SetWinners(0, 1);
    record.SetWinners(1, 3);
    CCouponStakeTable& table = doc.GetCouponStakeTable();
    // One coupon of 8 grids, positions 0 to 7, with stake number 2; choosing that number for the
    // draw later refunds its 8.
    table.Add(0, 7, 8, 2);
    // The dialog gets the address of this variable and writes the draw's stake number through it;
    // -1 means none.
    int32_t stake = -1;
    CDialogWinnings dlg(record, &stake, table);
    dlg.show();
    EXPECT_EQ(GetControlText(FindControl(&dlg, 1492)).toStdString(), "1000.00");
    EXPECT_EQ(GetControlText(FindControl(&dlg, 1488)).toStdString(), "01/04");
    EXPECT_EQ(GetControlText(FindControl(&dlg, 1490)).toStdString(), "");

    auto* payout = FindControl<QLineEdit>(&dlg, 1485);
    payout->setText("12,5");
    dlg.OnStakeChanged(2);
    EXPECT_EQ(stake, 2);
    EXPECT_EQ(GetControlText(FindControl(&dlg, 1492)).toStdString(), "1000.00");  // not yet
    Click(&dlg, CDialogWinnings::IDC_BUTTON_COMPUTE);
    EXPECT_EQ(record.GetPayout(1), 12.5);
    EXPECT_EQ(GetControlText(FindControl(&dlg, 1509)).toStdString(), "37.50");
    // 1 x 1000 + 3 x 12.5 + 8 makes 1045.50.
    EXPECT_EQ(GetControlText(FindControl(&dlg, 1492)).toStdString(), "1045.50");  // + 8 refunded

    // A payout that is no number is refused and changes nothing.
    payout->setText("abc");
    Click(&dlg, CDialogWinnings::IDC_BUTTON_COMPUTE);
    EXPECT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(record.GetPayout(1), 12.5);
    Screenshot(&dlg, "winnings");

    // The reset buttons write to the record at once, without Compute being pressed.
    Click(&dlg, CDialogWinnings::IDC_BUTTON_RESET_COUNTS);
    EXPECT_EQ(record.GetWinners(1), 0);
    Click(&dlg, CDialogWinnings::IDC_BUTTON_RESET_PAYOUTS);
    EXPECT_EQ(record.GetPayout(0), 0.0);
    dlg.OnStakeChanged(0);
    EXPECT_EQ(stake, -1);
}

}  // namespace
