/*
 * Opens the finalise dialog on a small generator and a list of generated single grids, presses its
 * buttons and checks the grids, texts and preview that result. Opened without final grids, the
 * dialog has no working copy until an operation changes something; a refused, cancelled or empty
 * operation leaves it without one. That decides how OK ends: accepted with a working copy to hand
 * back, rejected without. Messages go to the recording box, and modal child windows are answered
 * from a timer.
 */
#include "final/finalise_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QTimer>
#include <QTreeWidget>

#include "dialogs/dialog_fixture.h"
#include "dialogs/grid_editor_dialog.h"
#include "final/distinct_singles.h"
#include "model/team_names.h"
#include "ui/grid_sign_editor.h"

namespace {

using D = CDialogFinaliseGrid;

class FinaliseDialogTest : public dialogtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The match count comes first because MakeDistinctSingles reads it: matches past the count
        // get SIGN_1.
        SetNbMatch(4);
        generator.ParseText("1,N,2,1");
    }

    // Match 0 varies fastest: grid 5 is 12 in base 3, so match 0 gets sign 2 and match 1 gets N.
    // Four matches allow 81 distinct grids; a larger count repeats them.
    void MakeReduced(int count) { reduced = finaltest::MakeDistinctSingles(count); }
    std::unique_ptr<D> Open(const CGridList* finalGrids = nullptr) {
        // Without final grids the count passed is -1, which keeps "none given" apart from an empty
        // list.
        auto d = std::make_unique<D>(generator, reduced, reduced.GetCount(), finalGrids,
                                     finalGrids ? finalGrids->GetCount() : -1, names, nullptr);
        d->show();
        return d;
    }
    static QComboBox* Box(D& d, int id) { return FindControl<QComboBox>(&d, id); }
    // Types into the edit field without picking an entry, so the dialog has to interpret the text
    // itself.
    static void SetBox(D& d, int id, const QString& text) { Box(d, id)->setEditText(text); }
    static QTreeWidget* Preview(D& d) { return FindControl<QTreeWidget>(&d, D::IDC_GRID_PREVIEW); }
    static bool Enabled(D& d, int id) { return FindControl(&d, id)->isEnabled(); }
    static void ClickCross(D& d, int match, int sign) {
        // The cast is unchecked, so this id must belong to the sign editor. The cell centre comes
        // from the editor's own layout.
        auto* e = static_cast<CGridSignEditor*>(FindControl(&d, D::IDC_GRID_CROSSES));
        QTest::mouseClick(e, Qt::LeftButton, {}, e->GetCellRect(match, sign).center());
    }

    CGrid generator;
    CPackedGridList reduced;
    CTeamNames names;
};

TEST_F(FinaliseDialogTest, OpensOnTheReducedGridsInEitherLanguage) {
    MakeReduced(3);
    // The dialog is built anew after the language is set, so its captions are taken in that
    // language.
    for (int32_t language : {kLanguageEnglish, kLanguageFrench}) {
        CTextManager::SetLanguage(language);
        auto d = Open();
        const bool fr = language == kLanguageFrench;
        EXPECT_EQ(d->windowTitle(), fr ? "Finition du jeu" : "Finalize your system");
        EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID),
                  fr ? "Votre jeu final contient: 3 grille(s)" : "Your system contains: 3 grids");
        EXPECT_EQ(Text(d.get(), D::IDC_STATIC_SYSTEM_COST), fr ? "Co\u00fbt du jeu final:    3.0" : "System cost:    3.0");
        EXPECT_EQ(Text(d.get(), IDOK), fr ? "Valider" : "OK");
        QTreeWidget* preview = Preview(*d);
        // Rows are matches and columns are grids, with the match number in front: 4 rows, and 1 +
        // 3 columns.
        ASSERT_EQ(preview->topLevelItemCount(), 4);
        EXPECT_EQ(preview->columnCount(), 4);
        EXPECT_EQ(preview->headerItem()->text(0), "match");
        EXPECT_EQ(preview->headerItem()->text(3), "3");
        EXPECT_EQ(preview->topLevelItem(3)->text(0), "4");
        // The third grid is "2" then "1"s.
        EXPECT_EQ(preview->topLevelItem(0)->text(3), "2");
        EXPECT_EQ(preview->topLevelItem(1)->text(3), "1");
        for (int i = 0; i < kMaxMatches; ++i) {
            // Boxes exist for kMaxMatches matches, but those past the current count are disabled.
            EXPECT_EQ(Box(*d, D::OrderComboId(i))->isEnabled(), i < 4) << i;
            EXPECT_EQ(Box(*d, D::MappingComboId(i))->isEnabled(), i < 4) << i;
        }
        // The boxes start at the identity: match index 2 takes place 3, and the signs map to 1N2.
        EXPECT_EQ(Box(*d, D::OrderComboId(2))->currentText(), "3");
        EXPECT_EQ(Box(*d, D::OrderComboId(2))->count(), 4);
        EXPECT_EQ(Box(*d, D::MappingComboId(1))->currentText(), "1N2");
        EXPECT_EQ(Box(*d, D::MappingComboId(1))->count(), 15);
        EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_ADD_CROSSES));
        EXPECT_TRUE(Enabled(*d, D::IDC_BUTTON_RECOMPOSE_MULTIPLE));
        Screenshot(d.get(), fr ? "finalise_dialog_fr" : "finalise_dialog");
    }
}

TEST_F(FinaliseDialogTest, OkWithoutChangeEndsAsCancel) {
    MakeReduced(3);
    auto d = Open();
    Click(d.get(), IDOK);
    // Rejected tells the caller that there is nothing to take over.
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_FALSE(d->HasWorkingCopy());
}

TEST_F(FinaliseDialogTest, FinalMultipleGridsAreHandedBackOnOk) {
    MakeReduced(3);
    CGridList finals = PackedArrayToGrids(reduced);
    // Three signs on one match make the first grid worth 3 singles, so the cost is 3 + 1 + 1 = 5.
    finals[0]->SetSignSet(0, SIGN_ALL);
    auto d = Open(&finals);
    EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_RECOMPOSE_MULTIPLE));
    EXPECT_EQ(Preview(*d)->topLevelItem(0)->text(1), "1N2");
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_SYSTEM_COST), "System cost:    5.0");
    Click(d.get(), IDOK);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    ASSERT_EQ(d->GetWorkingCount(), 3);
    EXPECT_TRUE(d->GetWorkingCopy()[0]->IsEqual(*finals[0]));
}

TEST_F(FinaliseDialogTest, CrossesGoOnEveryGridAndTheGenerator) {
    MakeReduced(2);
    auto d = Open();
    // Indexes count from 0: this is sign 2 on the second match.
    ClickCross(*d, 1, 2);
    EXPECT_TRUE(Enabled(*d, D::IDC_BUTTON_ADD_CROSSES));
    Click(d.get(), D::IDC_BUTTON_ADD_CROSSES);
    ASSERT_EQ(d->GetWorkingCount(), 2);
    for (CGrid* g : d->GetWorkingCopy()) EXPECT_TRUE(g->HasSign(1, 2));
    // Grid 1 had sign 1 on this match and the generator had N. The cross is added to what was
    // there, which gives 1-2 and N-2.
    EXPECT_EQ(d->GetWorkingCopy()[1]->GetSignSet(1), SIGN_1 | SIGN_2);
    EXPECT_EQ(d->GetGeneratorCopy().GetSignSet(1), SIGN_N | SIGN_2);
    EXPECT_TRUE(d->GetCrossesGrid().HasSign(1, 2));
    // Each of the two grids now has one double, so 2 x 2 = 4.
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_SYSTEM_COST), "System cost:    4.0");
    EXPECT_EQ(Preview(*d)->topLevelItem(1)->text(1), "1-2");
    EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_RECOMPOSE_MULTIPLE));
    Click(d.get(), IDOK);
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST_F(FinaliseDialogTest, PermuteMergesAndRefusesUnknownMappings) {
    MakeReduced(1);
    auto d = Open();
    // Lower case is accepted: this text is found as the entry 1NN, at index 6.
    SetBox(*d, D::MappingComboId(1), "1nn");
    SetBox(*d, D::MappingComboId(3), "7");
    Click(d.get(), D::IDC_BUTTON_PERMUTE);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Invalid permutation for match number 4.");
    // One bad box refuses the whole permutation, even though the box for match index 1 was valid.
    // The message counts matches from 1, so index 3 is number 4.
    EXPECT_FALSE(d->HasWorkingCopy());
    EXPECT_EQ(Box(*d, D::MappingComboId(1))->currentIndex(), 6);  // found before the refusal

    // A shorter text is completed: 22 is taken as 222, which turns any sign into 2.
    SetBox(*d, D::MappingComboId(3), "22");
    Click(d.get(), D::IDC_BUTTON_PERMUTE);
    // Still the one message from the refusal above, so this press was accepted.
    EXPECT_EQ(box.shown.size(), 1u);
    ASSERT_EQ(d->GetWorkingCount(), 1);
    // Generator "1N21": match 1 N stays N under 1NN; match 3 "1" becomes "2" under 222.
    EXPECT_EQ(d->GetGeneratorCopy().GetSignSet(1), SIGN_N);
    EXPECT_EQ(d->GetGeneratorCopy().GetSignSet(3), SIGN_2);
    EXPECT_EQ(d->GetWorkingCopy()[0]->GetSignSet(3), SIGN_2);
}

TEST_F(FinaliseDialogTest, PermuteWithEveryMappingAtIdentityDoesNothing) {
    MakeReduced(2);
    auto d = Open();
    Click(d.get(), D::IDC_BUTTON_PERMUTE);
    Click(d.get(), D::IDC_BUTTON_REORDER);
    // Identity settings must not create a working copy, or OK would report a change that did not
    // happen.
    EXPECT_FALSE(d->HasWorkingCopy());
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(FinaliseDialogTest, ReorderNamesTheFirstPositionWithoutMatch) {
    MakeReduced(1);
    auto d = Open();
    // Box i holds the place that match i takes. The boxes now read 2, 2, 3, 4, so nobody takes
    // place 1.
    SetBox(*d, D::OrderComboId(0), "2");
    Click(d.get(), D::IDC_BUTTON_REORDER);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "No match have been selected to take order 1.");
    EXPECT_FALSE(d->HasWorkingCopy());

    // With 2, 1, 3, 4 each place is taken once and the order is valid.
    SetBox(*d, D::OrderComboId(1), "1");
    Click(d.get(), D::IDC_BUTTON_REORDER);
    EXPECT_EQ(box.shown.size(), 1u);
    // "1N21" with matches 0 and 1 exchanged; pressing again exchanges them back.
    EXPECT_EQ(d->GetGeneratorCopy().GetSignSet(0), SIGN_N);
    EXPECT_EQ(d->GetGeneratorCopy().GetSignSet(1), SIGN_1);
    // The boxes keep their values after a press, and the second press works on the grids already
    // exchanged.
    Click(d.get(), D::IDC_BUTTON_REORDER);
    EXPECT_EQ(d->GetGeneratorCopy().GetSignSet(0), SIGN_1);
}

TEST_F(FinaliseDialogTest, PreviewShowsAtMost500Grids) {
    // Four matches give just 81 distinct singles; seven give 3^7 = 2187, enough for 501.
    SetNbMatch(7);
    generator.ParseText("1,N,2,1,N,2,1");
    for (int count : {500, 501}) {
        MakeReduced(count);
        // The warning appears while the dialog opens, so the box is emptied before Open().
        box.shown.clear();
        auto d = Open();
        EXPECT_EQ(d->GetPreviewColumns(), 500);
        // 500 grid columns plus the match column; grid 501 gets none.
        EXPECT_EQ(Preview(*d)->columnCount(), 501);
        if (count == 500) {
            EXPECT_TRUE(box.shown.empty());
        } else {
            ASSERT_EQ(box.shown.size(), 1u);
            EXPECT_EQ(box.shown[0].text, "Your system contains more than 500 grids.\nOnly the first 500 will be displayed");
        }
    }
}

TEST_F(FinaliseDialogTest, Recompose) {
    // The 9 singles of matches 0 and 1 make one multiple grid.
    MakeReduced(9);
    auto d = Open();
    Click(d.get(), D::IDC_BUTTON_RECOMPOSE_MULTIPLE);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Your system now contains 1 grids instead of 9 single grids");
    EXPECT_EQ(d->GetWorkingCount(), 1);
    EXPECT_EQ(Preview(*d)->columnCount(), 2);
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "Your system contains: 1 grids");
    // Merging keeps the cost: one grid with three signs on two matches is worth 3 x 3 = 9 singles.
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_SYSTEM_COST), "System cost:    9.0");
    EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_RECOMPOSE_MULTIPLE));
    Click(d.get(), IDOK);
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST_F(FinaliseDialogTest, RecomposeThatMergesNothing) {
    // Singles that differ on two matches cannot merge.
    reduced = CPackedGridList::MakeEmpty();
    for (const char* text : {"1,1,1,1", "N,N,1,1"}) {
        CGrid g;
        g.ParseText(text);
        CPackedGrid p;
        GridToPackedGrid(g, p);
        reduced.Add(p);
    }
    auto d = Open();
    Click(d.get(), D::IDC_BUTTON_RECOMPOSE_MULTIPLE);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "No multiple grid have been recomposed");
    EXPECT_FALSE(d->HasWorkingCopy());
    // Nothing was merged, so the command stays available.
    EXPECT_TRUE(Enabled(*d, D::IDC_BUTTON_RECOMPOSE_MULTIPLE));

    MakeReduced(1);
    auto single = Open();
    // A lone grid has nothing to merge with, so the command is off from the start.
    EXPECT_FALSE(Enabled(*single, D::IDC_BUTTON_RECOMPOSE_MULTIPLE));
}

TEST_F(FinaliseDialogTest, GridEditorThatDeletesEveryGrid) {
    MakeReduced(3);
    auto d = Open();
    // Queued before the click, because the click does not return until the modal editor closes;
    // the timer fires inside the editor's event loop.
    QTimer::singleShot(0, [] {
        QWidget* editor = QApplication::activeModalWidget();
        ASSERT_NE(qobject_cast<CDialogGridEditor*>(editor), nullptr);
        Click(editor, CDialogGridEditor::IDC_BUTTON_REMOVE_ALL_GRIDS);
        Click(editor, IDOK);
    });
    Click(d.get(), D::IDC_BUTTON_GRID_EDITOR);
    // A working copy of zero grids differs from no working copy: the deletion counts as a change,
    // so OK is accepted.
    ASSERT_TRUE(d->HasWorkingCopy());
    EXPECT_EQ(d->GetWorkingCount(), 0);
    EXPECT_EQ(d->GetReducedCount(), 0);
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "Your system contains: 0 grids");
    EXPECT_EQ(Preview(*d)->columnCount(), 1);
    Click(d.get(), IDOK);
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST_F(FinaliseDialogTest, GridEditorCancelledKeepsTheReducedGrids) {
    MakeReduced(3);
    auto d = Open();
    QTimer::singleShot(0, [] { Click(QApplication::activeModalWidget(), IDCANCEL); });
    Click(d.get(), D::IDC_BUTTON_GRID_EDITOR);
    EXPECT_FALSE(d->HasWorkingCopy());
    // Still the match column and the three reduced grids.
    EXPECT_EQ(Preview(*d)->columnCount(), 4);
}

TEST_F(FinaliseDialogTest, SignDistributionOpensOnTheGrids) {
    MakeReduced(3);
    auto d = Open();
    QTimer::singleShot(0, [] {
        QWidget* chart = QApplication::activeModalWidget();
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart->windowTitle(), QString::fromUtf8("R\u00e9partition des signes dans votre jeu"));
        // Closing the chart lets the click that opened it return.
        Click(chart, IDOK);
    });
    Click(d.get(), D::IDC_BUTTON_GRID_STATS);
}

}  // namespace
