/*
 * Drives CDialogCondition1X2 through its own controls and then looks at the texts, the last count
 * and the bounds stored in the condition. The dialog writes straight into the CCondition1X2 it is
 * given, and a spin click, Apply or Reset does so before OK is pressed. Keeping the real condition
 * untouched until OK is therefore up to the opener, which one test plays through with a copy and
 * HandBackCondition. Tests that count over the fixture's union call MakeUnion first, reset the
 * clone so that its bounds fit the new number of matches, and only then open the dialog.
 */
#include "dialogs/condition_1x2_dialog.h"

#include <QGroupBox>

#include "dialog_fixture.h"
#include "model/system_document.h"

namespace {

using D = CDialogCondition1X2;

// The dialog keeps a pointer to the clone, so a test can read the effect of a click from the clone
// while the dialog is still open. The dialog is local to the test body and is destroyed before the
// fixture's members.
class Condition1X2DialogTest : public dialogtest::DialogTest {
protected:
    std::unique_ptr<D> Open() {
        auto dialog = std::make_unique<D>(&clone, &unionGrids, unionGrids.GetCount());
        dialog->show();
        return dialog;
    }
    CCondition1X2 clone;
};

TEST_F(Condition1X2DialogTest, OpensOnTheCloneWithTextsOfEitherLanguage) {
    struct Case {
        int32_t language;
        const char* title;
        const char* group;
        const char* apply;
        const char* ok;
    };
    for (const Case& c : {Case{kLanguageEnglish, "Filters on 1X2 signs", "Conditions on number of signs 1X2",
                               "Apply conditions", "OK"},
                          Case{kLanguageFrench, "Filtres sur les signes 1N2", "Conditions sur le nombre de signes 1N2",
                               "Appliquer les conditions", "Valider"}}) {
        CTextManager::SetLanguage(c.language);
        // A bound that differs from its default shows that the edits are filled from the clone and
        // not from the defaults.
        clone.SetMin(CCondition1X2::STAT_RUN_N, 2);
        auto d = Open();
        EXPECT_EQ(d->windowTitle().toStdString(), c.title);
        EXPECT_EQ(Text(d.get(), D::IDC_GROUP_NUMBER_OF_1X2), c.group);
        EXPECT_EQ(Text(d.get(), D::IDC_BUTTON_FILTER_GRID), c.apply);
        EXPECT_EQ(Text(d.get(), IDOK), c.ok);
        EXPECT_EQ(Text(d.get(), 1236), "min");
        EXPECT_EQ(Text(d.get(), 1237), "max");
        // Until a count has been made the label shows dashes and GetLastCount gives -1, so that 0
        // stays free for a count that found no grid.
        EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "---");
        EXPECT_EQ(Text(d.get(), D::MinEditId(CCondition1X2::STAT_RUN_N)), "2");
        EXPECT_EQ(Text(d.get(), D::MaxEditId(CCondition1X2::STAT_QUADRUPLES)), "12");
        EXPECT_EQ(d->GetLastCount(), -1);
    }
}

TEST_F(Condition1X2DialogTest, ArrowsMoveTheBoundWithinTheDefaults) {
    auto d = Open();
    const int k = CCondition1X2::STAT_NB_1;  // 0..15 with 15 matches
    EXPECT_EQ(FindControl<CSpinButtonCtrl>(d.get(), D::MaxSpinId(k))->GetUpper(), 15);

    Spin(d.get(), D::MaxSpinId(k), +1);  // already at the top
    EXPECT_EQ(clone.GetMax(k), 15);
    Spin(d.get(), D::MaxSpinId(k), -1);
    EXPECT_EQ(Text(d.get(), D::MaxEditId(k)), "14");

    // The step is applied first and the result is then clamped: 20 - 1 = 19, which comes back to
    // 15. In the same way -4 + 1 = -3 comes back to 0 below.
    Type(d.get(), D::MaxEditId(k), "20");  // typed out of range: the next click brings it back
    Spin(d.get(), D::MaxSpinId(k), -1);
    EXPECT_EQ(clone.GetMax(k), 15);

    Type(d.get(), D::MinEditId(k), "-4");
    Spin(d.get(), D::MinSpinId(k), +1);
    EXPECT_EQ(Text(d.get(), D::MinEditId(k)), "0");

    // Typed values of other bounds survive a click.
    Type(d.get(), D::MinEditId(CCondition1X2::STAT_DIAGONALS), "3");
    // A click on one spin button reads the other edits too, so the 3 typed for STAT_DIAGONALS
    // reaches the clone. The clicked bound itself ends at 2 after one step up.
    Spin(d.get(), D::MinSpinId(CCondition1X2::STAT_QUADRUPLES), +1);
    EXPECT_EQ(clone.GetMin(CCondition1X2::STAT_DIAGONALS), 3);
    EXPECT_EQ(clone.GetMin(CCondition1X2::STAT_QUADRUPLES), 2);
    EXPECT_TRUE(box.shown.empty());
}

// Unlike the arrows, OK neither clamps nor orders the bounds: a minimum of 9 above a maximum of 4,
// and a 40 with only 15 matches, are stored as they stand.
TEST_F(Condition1X2DialogTest, OkStoresTheBoundsAsTyped) {
    auto d = Open();
    Type(d.get(), D::MinEditId(CCondition1X2::STAT_NB_2), "9");
    Type(d.get(), D::MaxEditId(CCondition1X2::STAT_NB_2), "4");
    Type(d.get(), D::MaxEditId(CCondition1X2::STAT_PAIRS), "40");
    Click(d.get(), IDOK);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(clone.GetMin(CCondition1X2::STAT_NB_2), 9);
    EXPECT_EQ(clone.GetMax(CCondition1X2::STAT_NB_2), 4);
    EXPECT_EQ(clone.GetMax(CCondition1X2::STAT_PAIRS), 40);
}

TEST_F(Condition1X2DialogTest, ARefusedFieldIsReportedAndKeepsTheDialogOpen) {
    auto d = Open();
    // The three edits are typed in the order in which the dialog reads them, with the bad one in
    // the middle, so the test can tell what was read before it from what was not.
    Type(d.get(), D::MinEditId(CCondition1X2::STAT_NB_N), "7");
    Type(d.get(), D::MaxEditId(CCondition1X2::STAT_RUN_1), "lots");
    Type(d.get(), D::MaxEditId(CCondition1X2::STAT_TRIPLES), "5");
    Click(d.get(), IDOK);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Please enter an integer.");
    EXPECT_TRUE(d->isVisible());
    // Read up to the refused field; what follows keeps its value.
    EXPECT_EQ(clone.GetMin(CCondition1X2::STAT_NB_N), 7);
    EXPECT_EQ(clone.GetMax(CCondition1X2::STAT_RUN_1), 15);
    EXPECT_EQ(clone.GetMax(CCondition1X2::STAT_TRIPLES), 13);

    // Apply reads the same edits and stops at the same field, so no count is started and the label
    // keeps its dashes.
    Click(d.get(), D::IDC_BUTTON_FILTER_GRID);
    EXPECT_EQ(progress.started, 0);
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "---");
}

TEST_F(Condition1X2DialogTest, ApplyCountsTheUnionGridsThatTheCloneAccepts) {
    MakeUnion(5);
    // The clone was built before MakeUnion changed the number of matches, so its bounds have to be
    // set again for 5 matches.
    clone.ResetToDefaults();
    auto d = Open();
    // No "1" at all: the 2^5 grids of draws and "2".
    Type(d.get(), D::MaxEditId(CCondition1X2::STAT_NB_1), "0");
    Click(d.get(), D::IDC_BUTTON_FILTER_GRID);
    EXPECT_EQ(progress.started, 1);
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "32");
    EXPECT_EQ(d->GetLastCount(), 32);

    // A cancelled count also wipes the earlier 32, so a partial or outdated number is not left on
    // display.
    progress.cancel = true;
    Click(d.get(), D::IDC_BUTTON_FILTER_GRID);
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "---");
    EXPECT_EQ(d->GetLastCount(), -1);
}

TEST_F(Condition1X2DialogTest, ResetBringsTheDefaultsAndTheUnionCountWithoutCounting) {
    MakeUnion(4);
    clone.ResetToDefaults();
    clone.SetMax(CCondition1X2::STAT_NB_N, 1);
    auto d = Open();
    // Reset has no need to walk the grids: the defaults accept the whole union, so it shows the
    // count given to the constructor, 3^4 = 81.
    Click(d.get(), D::IDC_BUTTON_RESET_CONDITION);
    EXPECT_EQ(progress.started, 0);
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "81");
    EXPECT_EQ(Text(d.get(), D::MaxEditId(CCondition1X2::STAT_NB_N)), "4");
    EXPECT_EQ(clone.GetMax(CCondition1X2::STAT_NB_N), 4);
}

TEST_F(Condition1X2DialogTest, TheOpenerHandsTheCloneBackOnlyWhenItChanged) {
    MakeUnion(4);
    CSystemDocument document;
    for (int m = 0; m < 4; ++m) document.GetGeneratorGrid().SetSignSet(m, SIGN_ALL);
    document.InvalidateGenerator();
    // This first call computes the filtered stage. Without it GetFilteredCount would have no 81 to
    // keep or to lose in the steps below.
    ASSERT_EQ(document.GetFilteredGrids(), 81);
    CCondition1X2& condition = document.GetCondition1X2();

    // Plays the opener's part: the dialog edits a copy, and the condition can change only through
    // HandBackCondition. The copy is declared before the dialog and so outlives it.
    auto run = [&](auto&& edit, bool ok) {
        std::unique_ptr<CCondition> copy = condition.Clone();
        auto* c = static_cast<CCondition1X2*>(copy.get());
        D dialog(c, &document.GetUnionGrids(), document.GetUnionGrids().GetCount());
        dialog.show();
        edit(dialog);
        Click(&dialog, ok ? IDOK : IDCANCEL);
        // The && matters: after Cancel, HandBackCondition is not called at all, whatever Apply or
        // Reset wrote into the copy.
        return dialog.result() == QDialog::Accepted && HandBackCondition(document, condition, *c, false);
    };
    // OK without a change keeps the filtered stage.
    EXPECT_FALSE(run([](D&) {}, true));
    EXPECT_EQ(document.GetFilteredCount(), 81);
    // Cancel after an Apply and a Reset leaves the condition as it was.
    EXPECT_FALSE(run(
        [](D& d) {
            Type(&d, D::MaxEditId(CCondition1X2::STAT_NB_2), "1");
            Click(&d, D::IDC_BUTTON_FILTER_GRID);
            Click(&d, D::IDC_BUTTON_RESET_CONDITION);
            Type(&d, D::MaxEditId(CCondition1X2::STAT_NB_2), "1");
        },
        false));
    EXPECT_EQ(condition.GetMax(CCondition1X2::STAT_NB_2), 4);
    EXPECT_EQ(document.GetFilteredCount(), 81);
    // A change reaches the document and drops its filtered stage.
    EXPECT_TRUE(run([](D& d) { Type(&d, D::MaxEditId(CCondition1X2::STAT_NB_2), "0"); }, true));
    EXPECT_EQ(condition.GetMax(CCondition1X2::STAT_NB_2), 0);
    EXPECT_EQ(document.GetFilteredCount(), -1);
    // Asking for the grids computes the dropped stage again. With no "2" allowed, 2^4 = 16 of the
    // 81 grids remain.
    EXPECT_EQ(document.GetFilteredGrids(), 16);
}

TEST_F(Condition1X2DialogTest, Screenshot) {
    MakeUnion(5);
    clone.ResetToDefaults();
    auto d = Open();
    Click(d.get(), D::IDC_BUTTON_FILTER_GRID);
    Screenshot(d.get(), "condition_1x2_dialog");
    CTextManager::SetLanguage(kLanguageFrench);
    auto fr = Open();
    Screenshot(fr.get(), "condition_1x2_dialog_fr");
}

}  // namespace
