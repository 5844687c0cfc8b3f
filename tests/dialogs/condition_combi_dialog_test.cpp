/*
 * Drives CDialogConditionCombi1X2, which splits the combinations of a CConditionCombi1X2 between
 * an available and a selected list and moves highlighted rows from one to the other. A combination
 * such as "2-1-1" gives the numbers of "1", of draws and of "2", which add up to the number of
 * matches. Each move goes straight into the clone, and Apply then counts the union grids whose
 * combination is selected. The set of combinations depends on the number of matches, so
 * BuildCombinations has to follow MakeUnion or SetNbMatch and come before the dialog opens.
 */
#include "dialogs/condition_combi_dialog.h"

#include <QTreeWidget>
#include <vector>

#include "dialog_fixture.h"

namespace {

using D = CDialogConditionCombi1X2;

class ConditionCombiDialogTest : public dialogtest::DialogTest {
protected:
    std::unique_ptr<D> Open() {
        auto dialog = std::make_unique<D>(&clone, &unionGrids, unionGrids.GetCount());
        dialog->show();
        return dialog;
    }
    static QTreeWidget* List(D& d, int id) { return FindControl<QTreeWidget>(&d, id); }
    // Reads the first column from top to bottom, so comparing the result checks the order of the
    // rows as well as their content.
    static std::vector<std::string> Items(D& d, int id) {
        std::vector<std::string> texts;
        QTreeWidget* list = List(d, id);
        for (int i = 0; i < list->topLevelItemCount(); ++i) texts.push_back(list->topLevelItem(i)->text(0).toStdString());
        return texts;
    }
    // Replaces the highlight instead of adding to it, so rows left over from an earlier step do
    // not move along. The ASSERT needs a function returning void, and when it fails it leaves only
    // this helper, not the calling test.
    static void Highlight(D& d, int id, const std::vector<std::string>& texts) {
        QTreeWidget* list = List(d, id);
        list->clearSelection();
        for (const std::string& text : texts) {
            const auto found = list->findItems(QString::fromStdString(text), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << text;
            found[0]->setSelected(true);
        }
    }
    static bool ApplyEnabled(D& d) { return FindControl(&d, D::IDC_BUTTON_FILTER_GRID)->isEnabled(); }

    CConditionCombi1X2 clone;
};

TEST_F(ConditionCombiDialogTest, AFreshConditionShowsEveryCombinationAsAvailable) {
    auto d = Open();
    const auto available = Items(*d, D::IDC_LIST_AVAILABLE_COMBI);
    // The ways to share 15 matches among three signs: 17 * 16 / 2 = 136.
    ASSERT_EQ(available.size(), 136u);
    EXPECT_EQ(available.front(), "0-0-15");
    EXPECT_EQ(available[1], "0-1-14");
    EXPECT_EQ(available.back(), "15-0-0");
    EXPECT_TRUE(Items(*d, D::IDC_LIST_SELECTED_COMBI).empty());
    EXPECT_EQ(d->windowTitle(), "Filters on combinations 1X2");
    EXPECT_EQ(List(*d, D::IDC_LIST_SELECTED_COMBI)->headerItem()->text(0), "Selected combi.");
    EXPECT_GE(List(*d, D::IDC_LIST_AVAILABLE_COMBI)->columnWidth(0), 100);
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "---");
    EXPECT_TRUE(ApplyEnabled(*d));
}

TEST_F(ConditionCombiDialogTest, MovedCombinationsKeepTheConditionsOrder) {
    MakeUnion(4);
    clone.BuildCombinations();
    auto d = Open();
    // Highlighted out of order on purpose: the selected list must show the rows in the condition's
    // order, not in the order of highlighting.
    Highlight(*d, D::IDC_LIST_AVAILABLE_COMBI, {"3-0-1", "0-4-0", "2-1-1"});
    Click(d.get(), D::IDC_BUTTON_MOVE_RIGHT_COMBI_1X2);
    EXPECT_EQ(Items(*d, D::IDC_LIST_SELECTED_COMBI), (std::vector<std::string>{"0-4-0", "2-1-1", "3-0-1"}));
    // Four matches give 6 * 5 / 2 = 15 combinations, of which three have moved.
    EXPECT_EQ(Items(*d, D::IDC_LIST_AVAILABLE_COMBI).size(), 12u);
    EXPECT_TRUE(clone.IsActive());
    EXPECT_TRUE(clone.IsAllowed(CConditionCombi1X2::GetIndex(2, 1, 4)));

    // One more in between lands in its place; the others stay where they were.
    Highlight(*d, D::IDC_LIST_AVAILABLE_COMBI, {"1-0-3"});
    Click(d.get(), D::IDC_BUTTON_MOVE_RIGHT_COMBI_1X2);
    EXPECT_EQ(Items(*d, D::IDC_LIST_SELECTED_COMBI), (std::vector<std::string>{"0-4-0", "1-0-3", "2-1-1", "3-0-1"}));

    Highlight(*d, D::IDC_LIST_SELECTED_COMBI, {"2-1-1", "0-4-0"});
    Click(d.get(), D::IDC_BUTTON_MOVE_LEFT_COMBI_1X2);
    EXPECT_EQ(Items(*d, D::IDC_LIST_SELECTED_COMBI), (std::vector<std::string>{"1-0-3", "3-0-1"}));
    const auto available = Items(*d, D::IDC_LIST_AVAILABLE_COMBI);
    EXPECT_EQ(available.size(), 13u);
    // Both return to their own places. Among all 15, "0-4-0" is at 4 and "2-1-1" at 10, but
    // "1-0-3" is still selected and lies between them, so "2-1-1" shows at 9.
    EXPECT_EQ(available[4], "0-4-0");
    EXPECT_EQ(available[9], "2-1-1");
}

TEST_F(ConditionCombiDialogTest, ApplyCountsOnlyTheSelectedCombinationsUntilAReset) {
    MakeUnion(4);
    clone.BuildCombinations();
    auto d = Open();
    Click(d.get(), D::IDC_BUTTON_MOVE_RIGHT_COMBI_1X2);  // nothing highlighted: nothing moves
    // The condition turns active with the first combination that really moves, not with the click.
    EXPECT_FALSE(clone.IsActive());

    Highlight(*d, D::IDC_LIST_AVAILABLE_COMBI, {"2-1-1"});
    Click(d.get(), D::IDC_BUTTON_MOVE_RIGHT_COMBI_1X2);
    Click(d.get(), D::IDC_BUTTON_FILTER_GRID);
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "12");  // 4! / 2!
    // Apply stays disabled as long as the shown count belongs to the current selection. The next
    // move enables it again and clears the count.
    EXPECT_FALSE(ApplyEnabled(*d));

    // Everything back: still on, with nothing allowed.
    Highlight(*d, D::IDC_LIST_SELECTED_COMBI, {"2-1-1"});
    Click(d.get(), D::IDC_BUTTON_MOVE_LEFT_COMBI_1X2);
    EXPECT_TRUE(ApplyEnabled(*d));
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "---");
    Click(d.get(), D::IDC_BUTTON_FILTER_GRID);
    // An active condition with an empty selection refuses every grid, while an inactive one
    // accepts them all. Emptying the selected list is therefore not the same as Reset.
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "0");
    EXPECT_TRUE(clone.IsActive());

    // Two counts have run by now, so the number is noted to show that Reset adds none: 81 is the
    // size of the union, 3^4.
    const int started = progress.started;
    Click(d.get(), D::IDC_BUTTON_RESET_COMBI_1X2);
    EXPECT_EQ(progress.started, started);
    EXPECT_TRUE(box.shown.empty());
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "81");
    EXPECT_FALSE(ApplyEnabled(*d));
    EXPECT_FALSE(clone.IsActive());
    EXPECT_EQ(Items(*d, D::IDC_LIST_AVAILABLE_COMBI).size(), 15u);
}

// Only a finished count disables Apply. After a cancel there is no valid number, so the user must
// be able to start again.
TEST_F(ConditionCombiDialogTest, ACancelledApplyLeavesApplyAvailable) {
    MakeUnion(4);
    clone.BuildCombinations();
    auto d = Open();
    progress.cancel = true;
    Click(d.get(), D::IDC_BUTTON_FILTER_GRID);
    EXPECT_EQ(progress.started, 1);
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "---");
    EXPECT_TRUE(ApplyEnabled(*d));
}

TEST_F(ConditionCombiDialogTest, OpensOnASavedSelection) {
    SetNbMatch(3);
    // The selection is made on the condition itself, without the dialog, which must then split the
    // 10 combinations of three matches into 1 selected and 9 available.
    clone.BuildCombinations();
    clone.SetActive(true);
    clone.SetAllowed(CConditionCombi1X2::GetIndex(1, 1, 3), true);
    CTextManager::SetLanguage(kLanguageFrench);
    auto d = Open();
    EXPECT_EQ(Items(*d, D::IDC_LIST_SELECTED_COMBI), (std::vector<std::string>{"1-1-1"}));
    EXPECT_EQ(Items(*d, D::IDC_LIST_AVAILABLE_COMBI).size(), 9u);
    EXPECT_EQ(Text(d.get(), D::IDC_BUTTON_FILTER_GRID), "Appliquer les filtres Combi. retenues");
    // Rows are highlighted only for the picture. As no move button is clicked, OK closes on the
    // selection it opened with.
    Highlight(*d, D::IDC_LIST_AVAILABLE_COMBI, {"0-1-2", "2-0-1"});
    Screenshot(d.get(), "condition_combi_dialog_fr");
    Click(d.get(), IDOK);
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

}  // namespace
