/*
 * Edits a list of grid sets through the dialog and checks that the controls, the list rows and the
 * condition behind them stay in step. A test fills the clone with AddSet, using letter strings
 * that GridOf turns into grids, and then calls Open, which gives the dialog pointers to the clone
 * and to a union over four matches. Edits go straight into the clone, while the document's own
 * condition changes only when the clone is handed back. A set without grids is a special state
 * throughout: it blocks moving and adding, and it is dropped when left, unless it is the only one.
 */
#include "dialogs/condition_gridsets_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "dialog_fixture.h"
#include "dialogs/grid_editor_dialog.h"
#include "model/system_document.h"

namespace {

using D = CDialogConditionGridSets;

// One letter per match: 1, N, 2, D (1N), E (12), F (N2), T (treble), anything else none.
CGrid GridOf(const std::string& letters) {
    CGrid grid;
    for (size_t m = 0; m < letters.size(); ++m) {
        const char c = letters[m];
        // "1D-2" gives sign 1 on match 0, signs 1 and N on match 1, nothing on match 2 and sign 2
        // on match 3. A letter that is not in the table clears the match instead of failing.
        const uint8_t set = c == '1' ? SIGN_1 : c == 'N' ? SIGN_N : c == '2' ? SIGN_2 : c == 'D' ? SIGN_1 | SIGN_N
                          : c == 'E' ? SIGN_1 | SIGN_2 : c == 'F' ? SIGN_N | SIGN_2 : c == 'T' ? SIGN_ALL : 0;
        grid.SetSignSet(static_cast<int>(m), set);
    }
    return grid;
}

class ConditionGridSetsDialogTest : public dialogtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Four matches explain the four-letter grids of most tests and the default upper bound of
        // 4 in a new set. Tests that need 15 change the match count themselves.
        MakeUnion(4);
    }
    std::unique_ptr<D> Open() {
        // The size of the union is passed by value at construction, so the union has to be ready
        // before Open.
        auto d = std::make_unique<D>(&document, &clone, &unionGrids, unionGrids.GetCount(),
                                     &document.GetGridInfo().GetTeamNames());
        d->show();
        return d;
    }
    CGridSet& AddSet(const std::string& name, std::initializer_list<const char*> grids) {
        // AddSet of the condition returns an index, which GetSet turns into a reference; returning
        // that lets the caller chain further setters.
        CGridSet& set = clone.GetSet(clone.AddSet());
        set.SetName(name);
        for (const char* g : grids) set.AddGrid(GridOf(g));
        return set;
    }
    static QTreeWidget* List(D* d) { return FindControl<QTreeWidget>(d, D::IDC_LIST_SETS); }
    static std::string Cell(D* d, int row, int column) {
        return List(d)->topLevelItem(row)->text(column).toStdString();
    }
    static void ClickItem(D* d, int row) {
        QTreeWidget* list = List(d);
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to
        // the tree widget around it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    static void DoubleClickItem(D* d, int row) {
        QTreeWidget* list = List(d);
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        // The view takes a double click only on the item that the first press hit.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // On the box itself: a check box or radio takes no click beyond its text.
    static void ClickBox(D* d, int id) {
        auto* button = d->GetControl<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        // Six pixels from the left edge at mid height lands on the indicator, whatever the width
        // of the control or the length of its text.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    static bool Enabled(D* d, int id) { return d->GetControl<QWidget>(id)->isEnabled(); }
    // Runs the grid editor that the button opens, through what the test does with it.
    static void EditGrids(D* d, std::function<void(CDialogGridEditor*)> act) {
        // Queued before the click, since the click returns only once the modal editor has closed.
        // The action therefore has to end by closing the editor, or the test hangs. It is captured
        // by copy, so the callback owns what it runs.
        QTimer::singleShot(0, [act] {
            auto* editor = qobject_cast<CDialogGridEditor*>(QApplication::activeModalWidget());
            // Without an editor on top, the assertion ends the callback before the action is run.
            ASSERT_NE(editor, nullptr);
            act(editor);
        });
        Click(d, D::IDC_BUTTON_EDIT_GRID_SET);
    }

    CSystemDocument document;
    // The working copy that the dialog edits; the document keeps a condition of its own.
    CConditionGridSets clone;
};

TEST_F(ConditionGridSetsDialogTest, AConditionWithoutSetOpensWithOneNamedSet) {
    struct Case {
        int32_t language;
        const char* name;
    };
    for (const Case& c : {Case{kLanguageEnglish, "Grids set n' 1"}, Case{kLanguageFrench, "Ensemble grilles n' 1"}}) {
        CTextManager::SetLanguage(c.language);
        // Emptying the condition in each pass forces Open to create the set again. Without this
        // the second pass would find the set with its English name.
        clone.ResetAll();
        auto d = Open();
        ASSERT_EQ(clone.GetCount(), 1);
        const CGridSet& set = clone.GetSet(0);
        EXPECT_EQ(set.GetName(), c.name);
        EXPECT_EQ(set.GetMinGood(), 0);
        // The upper bound of a new set is the number of matches, so together with a lower bound of
        // 0 it excludes nothing.
        EXPECT_EQ(set.GetMaxGood(), 4);
        EXPECT_TRUE(set.IsActive());
        EXPECT_EQ(Text(d.get(), D::IDC_EDIT_NAME), c.name);
        EXPECT_EQ(Text(d.get(), D::IDC_EDIT_MAX), "4");
        EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID_IN_SET), "0");
        EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "---");
        EXPECT_EQ(Text(d.get(), D::IDC_BUTTON_CURRENT), "1");
        EXPECT_TRUE(d->GetControl<QRadioButton>(D::IDC_RADIO_AT_LEAST_ONE)->isChecked());
        ASSERT_EQ(List(d.get())->topLevelItemCount(), 1);
        EXPECT_EQ(Cell(d.get(), 0, 0), c.name);
        // The last column shows "A" for an active set and "d" for a disabled one.
        EXPECT_EQ(Cell(d.get(), 0, 4), "A");
        // No second set, nor a move, while this one holds no grid.
        for (int id : {D::IDC_BUTTON_ADD_CONDITION, D::IDC_BUTTON_REMOVE_CONDITION, D::IDC_BUTTON_PREVIOUS,
                       D::IDC_BUTTON_NEXT})
            EXPECT_FALSE(Enabled(d.get(), id)) << id;
    }
    // The language is still French from the last pass. The temporary dialog lives until the end of
    // the statement, long enough for its button to be read.
    EXPECT_EQ(Text(Open().get(), D::IDC_BUTTON_RESET_FILTERS), "Remize à zéro");
}

TEST_F(ConditionGridSetsDialogTest, TheSetsAreListedAndTheFirstIsShown) {
    CGridSet& first = AddSet("alpha", {"1111", "2222"});
    first.SetMinGood(2);
    first.SetMaxGood(3);
    first.SetMode(CGridSet::kBetween);
    first.SetMinGrids(1);
    first.SetMaxGrids(2);
    AddSet("beta", {"TT--"}).SetActive(false);
    auto d = Open();
    ASSERT_EQ(List(d.get())->topLevelItemCount(), 2);
    // The columns are name, number of grids, lower bound, upper bound and state. "beta" was given
    // no bounds, so it shows the defaults 0 and 4.
    const char* rows[2][5] = {{"alpha", "2", "2", "3", "A"}, {"beta", "1", "0", "4", "d"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(Cell(d.get(), r, c), rows[r][c]) << r << "," << c;
    EXPECT_EQ(d->GetCurrentSet(), 0);
    EXPECT_EQ(Text(d.get(), D::IDC_EDIT_NAME), "alpha");
    EXPECT_EQ(Text(d.get(), D::IDC_EDIT_MIN), "2");
    EXPECT_EQ(Text(d.get(), D::IDC_EDIT_N), "1");
    EXPECT_EQ(Text(d.get(), D::IDC_EDIT_M), "2");
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID_IN_SET), "2");
    EXPECT_TRUE(d->GetControl<QRadioButton>(D::IDC_RADIO_CUSTOM)->isChecked());
    // The box means "disabled", so it is the inverse of the set's active flag.
    EXPECT_FALSE(d->GetControl<QCheckBox>(D::IDC_CHECK_DISABLE_FILTRE)->isChecked());
    EXPECT_TRUE(Enabled(d.get(), D::IDC_BUTTON_ADD_CONDITION));
    EXPECT_TRUE(Enabled(d.get(), D::IDC_BUTTON_REMOVE_CONDITION));
    EXPECT_TRUE(Enabled(d.get(), D::IDC_BUTTON_NEXT));
    // The first set has nothing before it, so only Next is open; on the second of two sets Next
    // closes in turn.
    EXPECT_FALSE(Enabled(d.get(), D::IDC_BUTTON_PREVIOUS));

    Click(d.get(), D::IDC_BUTTON_NEXT);
    EXPECT_EQ(d->GetCurrentSet(), 1);
    EXPECT_EQ(Text(d.get(), D::IDC_BUTTON_CURRENT), "2");
    EXPECT_TRUE(d->GetControl<QCheckBox>(D::IDC_CHECK_DISABLE_FILTRE)->isChecked());
    EXPECT_TRUE(d->GetControl<QRadioButton>(D::IDC_RADIO_AT_LEAST_ONE)->isChecked());
    EXPECT_FALSE(Enabled(d.get(), D::IDC_BUTTON_NEXT));
    Click(d.get(), D::IDC_BUTTON_PREVIOUS);
    EXPECT_EQ(d->GetCurrentSet(), 0);
    // A click on a row selects the set just as the arrow buttons do, and the controls are reloaded
    // from it.
    ClickItem(d.get(), 1);
    EXPECT_EQ(d->GetCurrentSet(), 1);
    EXPECT_EQ(Text(d.get(), D::IDC_EDIT_NAME), "beta");
}

TEST_F(ConditionGridSetsDialogTest, EveryEditReachesTheSetAtOnce) {
    AddSet("alpha", {"1111"});
    auto d = Open();
    Type(d.get(), D::IDC_EDIT_NAME, "mine");
    Type(d.get(), D::IDC_EDIT_MIN, "3");
    Type(d.get(), D::IDC_EDIT_MAX, "9");  // typed values are not range-checked
    Type(d.get(), D::IDC_EDIT_N, "2");
    Type(d.get(), D::IDC_EDIT_M, "5");
    // The values are read without Apply or OK, which shows that typing alone stores them.
    const CGridSet& set = clone.GetSet(0);
    EXPECT_EQ(set.GetName(), "mine");
    EXPECT_EQ(set.GetMinGood(), 3);
    EXPECT_EQ(set.GetMaxGood(), 9);
    EXPECT_EQ(set.GetMinGrids(), 2);
    EXPECT_EQ(set.GetMaxGrids(), 5);
    EXPECT_EQ(Cell(d.get(), 0, 0), "mine");
    EXPECT_EQ(Cell(d.get(), 0, 3), "9");

    ClickBox(d.get(), D::IDC_RADIO_ALL);
    EXPECT_EQ(set.GetMode(), CGridSet::kEvery);
    ClickBox(d.get(), D::IDC_RADIO_CUSTOM);
    EXPECT_EQ(set.GetMode(), CGridSet::kBetween);

    // The disable box and a double click on the item both toggle the flag and its column.
    ClickBox(d.get(), D::IDC_CHECK_DISABLE_FILTRE);
    EXPECT_FALSE(set.IsActive());
    EXPECT_EQ(Cell(d.get(), 0, 4), "d");
    // The double click finds the set disabled and turns it on again, and the check box has to
    // follow because it shows the same flag.
    DoubleClickItem(d.get(), 0);
    EXPECT_TRUE(set.IsActive());
    EXPECT_EQ(Cell(d.get(), 0, 4), "A");
    EXPECT_FALSE(d->GetControl<QCheckBox>(D::IDC_CHECK_DISABLE_FILTRE)->isChecked());
    // No message has appeared, not even for the upper bound of 9 over four matches.
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(ConditionGridSetsDialogTest, ATextThatIsNoNumberIsRefusedAndLosesNothing) {
    AddSet("alpha", {"1111"}).SetMinGood(2);
    auto d = Open();
    Type(d.get(), D::IDC_EDIT_MIN, "");
    Type(d.get(), D::IDC_EDIT_MIN, "x");
    // Nothing is said while typing; the set keeps its value.
    EXPECT_TRUE(box.shown.empty());
    EXPECT_EQ(clone.GetSet(0).GetMinGood(), 2);
    // Apply and OK both validate the text first: one message, no filter run, the dialog stays open
    // and the stored 2 is kept.
    for (int id : {static_cast<int>(D::IDC_BUTTON_FILTER_GRID), static_cast<int>(IDOK)}) {
        Click(d.get(), id);
        ASSERT_EQ(box.shown.size(), 1u) << id;
        // Cleared so that the second button is also checked for exactly one message.
        box.shown.clear();
        EXPECT_EQ(progress.started, 0);
        EXPECT_EQ(clone.GetSet(0).GetMinGood(), 2);
        EXPECT_TRUE(d->isVisible()) << id;
    }
}

TEST_F(ConditionGridSetsDialogTest, SpinsMoveTheStoredValueWithinTheirRange) {
    // The good-sign bounds stop at the match count, so 15 is the limit expected in the first rows,
    // whereas the grid counts stop at 10000.
    SetNbMatch(15);
    struct Case {
        int spin;
        int edit;
        const char* typed;
        int delta;
        // A pointer to the getter lets one loop check a different field of the set in each row.
        int32_t (CGridSet::*get)() const;
        int32_t expected;
    };
    // The step is added first and the result is then held to the range: 15 + 1 = 16 becomes 15,
    // and -5 + 1 = -4 becomes 0. A typed value outside the range is thus brought back by the first
    // step.
    const Case cases[] = {
        {D::IDC_SPIN_MIN, D::IDC_EDIT_MIN, "15", +1, &CGridSet::GetMinGood, 15},
        {D::IDC_SPIN_MIN, D::IDC_EDIT_MIN, "0", -1, &CGridSet::GetMinGood, 0},
        {D::IDC_SPIN_MIN, D::IDC_EDIT_MIN, "7", +1, &CGridSet::GetMinGood, 8},
        {D::IDC_SPIN_MAX, D::IDC_EDIT_MAX, "20", -1, &CGridSet::GetMaxGood, 15},  // 19, held to 15
        {D::IDC_SPIN_MAX, D::IDC_EDIT_MAX, "3", -1, &CGridSet::GetMaxGood, 2},
        {D::IDC_SPIN_N, D::IDC_EDIT_N, "10000", +1, &CGridSet::GetMinGrids, 10000},
        {D::IDC_SPIN_N, D::IDC_EDIT_N, "0", -1, &CGridSet::GetMinGrids, 0},
        {D::IDC_SPIN_M, D::IDC_EDIT_M, "9999", +1, &CGridSet::GetMaxGrids, 10000},
        {D::IDC_SPIN_M, D::IDC_EDIT_M, "-5", +1, &CGridSet::GetMaxGrids, 0},
    };
    AddSet("alpha", {"111111111111111"});
    auto d = Open();
    for (const Case& c : cases) {
        Type(d.get(), c.edit, c.typed);
        Spin(d.get(), c.spin, c.delta);
        // The parentheses are needed because a call binds more tightly than the member-pointer
        // operator.
        EXPECT_EQ((clone.GetSet(0).*c.get)(), c.expected) << c.spin << " " << c.typed;
        EXPECT_EQ(Text(d.get(), c.edit), std::to_string(c.expected)) << c.spin << " " << c.typed;
    }
}

TEST_F(ConditionGridSetsDialogTest, TheGridEditorReplacesTheGridsOnlyOnOk) {
    AddSet("alpha", {"1D-2", "TTTT"});
    auto d = Open();
    EditGrids(d.get(), [](CDialogGridEditor* editor) {
        EXPECT_EQ(editor->GetGridCount(), 2);
        EXPECT_TRUE(editor->GetGrids()[0]->IsEqual(GridOf("1D-2")));
        // Cancelling after removing everything shows that the editor works on its own copies: the
        // set still holds both grids afterwards.
        Click(editor, CDialogGridEditor::IDC_BUTTON_REMOVE_ALL_GRIDS);
        Click(editor, IDCANCEL);
    });
    ASSERT_EQ(clone.GetSet(0).GetGridCount(), 2);
    EXPECT_TRUE(clone.GetSet(0).GetGrid(1).IsEqual(GridOf("TTTT")));

    // OK replaces them even with none left: the set is then empty.
    EditGrids(d.get(), [](CDialogGridEditor* editor) {
        Click(editor, CDialogGridEditor::IDC_BUTTON_REMOVE_ALL_GRIDS);
        Click(editor, IDOK);
    });
    EXPECT_EQ(clone.GetSet(0).GetGridCount(), 0);
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID_IN_SET), "0");
    EXPECT_EQ(Cell(d.get(), 0, 1), "0");
    // With its last grid gone the set counts as unfinished, so no further set may be added.
    EXPECT_FALSE(Enabled(d.get(), D::IDC_BUTTON_ADD_CONDITION));
}

TEST_F(ConditionGridSetsDialogTest, NewSetsAndTheDropOfAnEmptyOne) {
    AddSet("alpha", {"1111"});
    AddSet("beta", {"2222"});
    auto d = Open();
    Click(d.get(), D::IDC_BUTTON_ADD_CONDITION);
    ASSERT_EQ(clone.GetCount(), 3);
    EXPECT_EQ(d->GetCurrentSet(), 2);
    // The number in the default name is the count including the new set, here 3.
    EXPECT_EQ(clone.GetSet(2).GetName(), "Grids set n' 3");
    EXPECT_EQ(clone.GetSet(2).GetMaxGood(), 4);
    // Two sets come before this one, yet Previous is locked, because the current set holds no
    // grid. A click on a row is still possible.
    EXPECT_FALSE(Enabled(d.get(), D::IDC_BUTTON_PREVIOUS));

    // Leaving the empty set drops it, and the clicked set stays the one clicked.
    ClickItem(d.get(), 1);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Your filter named <Grids set n' 3> does not contain any grid and will be suppressed.");
    EXPECT_EQ(clone.GetCount(), 2);
    EXPECT_EQ(List(d.get())->topLevelItemCount(), 2);
    // The dropped set had index 2, behind the clicked one, so index 1 still means "beta".
    EXPECT_EQ(d->GetCurrentSet(), 1);
    EXPECT_EQ(Text(d.get(), D::IDC_EDIT_NAME), "beta");

    // An empty set before the clicked one: the clicked set has moved up.
    clone.GetSet(0).RemoveAllGrids();
    // Set 0 was emptied directly in the clone. Selecting it and then clicking row 1 makes the
    // dialog leave an empty set, which is dropped, and "beta" moves from index 1 to 0. Keeping the
    // clicked index would point past the end.
    ClickItem(d.get(), 0);
    ClickItem(d.get(), 1);
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(clone.GetCount(), 1);
    EXPECT_EQ(d->GetCurrentSet(), 0);
    EXPECT_EQ(Text(d.get(), D::IDC_EDIT_NAME), "beta");

    // Apply drops an empty set too, but never the only one.
    Click(d.get(), D::IDC_BUTTON_ADD_CONDITION);
    Click(d.get(), D::IDC_BUTTON_FILTER_GRID);
    ASSERT_EQ(box.shown.size(), 3u);
    EXPECT_EQ(clone.GetCount(), 1);
    EXPECT_EQ(d->GetCurrentSet(), 0);
    clone.GetSet(0).RemoveAllGrids();
    Click(d.get(), D::IDC_BUTTON_FILTER_GRID);
    // The only set is now empty too, but it is kept and no message is added to the three already
    // shown.
    EXPECT_EQ(box.shown.size(), 3u);
    EXPECT_EQ(clone.GetCount(), 1);
}

TEST_F(ConditionGridSetsDialogTest, RemoveTakesTheCurrentSetAndTheNextBecomesCurrent) {
    AddSet("alpha", {"1111"});
    AddSet("beta", {"2222"});
    AddSet("gamma", {"NNNN"});
    auto d = Open();
    ClickItem(d.get(), 1);
    Click(d.get(), D::IDC_BUTTON_REMOVE_CONDITION);
    ASSERT_EQ(clone.GetCount(), 2);
    EXPECT_EQ(clone.GetSet(1).GetName(), "gamma");
    // "gamma" slides from index 2 into the gap, so the current index stays 1 while the set behind
    // it changes.
    EXPECT_EQ(d->GetCurrentSet(), 1);
    EXPECT_EQ(Cell(d.get(), 1, 0), "gamma");
    Click(d.get(), D::IDC_BUTTON_REMOVE_CONDITION);
    ASSERT_EQ(clone.GetCount(), 1);
    // The removed set was the last in the list, so there is no next one and the index steps back
    // to 0.
    EXPECT_EQ(d->GetCurrentSet(), 0);
    EXPECT_EQ(Text(d.get(), D::IDC_EDIT_NAME), "alpha");
    // One set always has to remain for the controls to show, so the last one cannot be removed.
    EXPECT_FALSE(Enabled(d.get(), D::IDC_BUTTON_REMOVE_CONDITION));
}

TEST_F(ConditionGridSetsDialogTest, ApplyCountsTheUnionGridsThatPass) {
    struct Case {
        int mode;
        // The pair n and m matters only for kBetween: the kAtLeastOne row has 0 and 0 and still
        // lets two grids through.
        int32_t minGood, maxGood, n, m;
        bool active;
        int32_t count;
    };
    // Set grids "1111" and "2222" over 4 matches (81 single grids).
    const Case cases[] = {
        {CGridSet::kAtLeastOne, 4, 4, 0, 0, true, 2},
        {CGridSet::kAtLeastOne, 4, 4, 0, 0, false, 81},  // a disabled set lets every grid through
        {CGridSet::kEvery, 0, 1, 0, 0, true, 21},        // at most one "1" and at most one "2": 1 + 4 + 4 + 12
        {CGridSet::kBetween, 3, 4, 1, 1, true, 18},      // 3 or 4 of one sign: 2 * (1 + 8)
    };
    // In the kBetween row a grid passes with all four signs equal to a set grid, 1 way, or with
    // three equal, 4 positions * 2 other signs = 8 ways. That makes 9 for each set grid, and no
    // grid can have three "1" and three "2" in four matches, so the two groups do not overlap.
    AddSet("alpha", {"1111", "2222"});
    auto d = Open();
    for (const Case& c : cases) {
        CGridSet& set = clone.GetSet(0);
        set.SetMode(c.mode);
        set.SetActive(c.active);
        // Mode and active flag were changed directly in the set, so the controls are reloaded
        // before typing; they would otherwise still show the previous case.
        d->ExchangeData(false);
        Type(d.get(), D::IDC_EDIT_MIN, std::to_string(c.minGood));
        Type(d.get(), D::IDC_EDIT_MAX, std::to_string(c.maxGood));
        Type(d.get(), D::IDC_EDIT_N, std::to_string(c.n));
        Type(d.get(), D::IDC_EDIT_M, std::to_string(c.m));
        Click(d.get(), D::IDC_BUTTON_FILTER_GRID);
        EXPECT_EQ(d->GetLastCount(), c.count) << c.mode << " " << c.active;
        EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), std::to_string(c.count));
    }
    progress.cancel = true;
    Click(d.get(), D::IDC_BUTTON_FILTER_GRID);
    // -1 marks the absence of a result and cannot be confused with a filter that keeps 0 grids.
    // The count on display is cleared as well.
    EXPECT_EQ(d->GetLastCount(), -1);
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "---");
}

TEST_F(ConditionGridSetsDialogTest, ResetAllAsksThenLeavesOneEmptySetAndTheUnionCount) {
    AddSet("alpha", {"1111"}).SetMode(CGridSet::kEvery);
    AddSet("beta", {"2222"}).SetMinGood(3);
    auto d = Open();
    // The one prepared answer refuses the first question, and both sets survive; the second click
    // on the same button goes through.
    box.answers = {IDNO};
    Click(d.get(), D::IDC_BUTTON_RESET_FILTERS);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Are you sure you want to delete all the fitlers?");
    EXPECT_EQ(clone.GetCount(), 2);

    Click(d.get(), D::IDC_BUTTON_RESET_FILTERS);
    ASSERT_EQ(clone.GetCount(), 1);
    ASSERT_EQ(List(d.get())->topLevelItemCount(), 1);
    const CGridSet& set = clone.GetSet(0);
    EXPECT_EQ(set.GetName(), "Grids set n' 1");
    EXPECT_EQ(set.GetGridCount(), 0);
    EXPECT_EQ(set.GetMinGood(), 0);
    EXPECT_EQ(set.GetMaxGood(), 4);
    EXPECT_EQ(set.GetMode(), CGridSet::kAtLeastOne);
    EXPECT_EQ(d->GetCurrentSet(), 0);
    // An empty set filters nothing, so the whole union of 3 * 3 * 3 * 3 = 81 grids is shown
    // directly, without a filter run, as the progress counter confirms below.
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "81");
    EXPECT_EQ(Cell(d.get(), 0, 0), "Grids set n' 1");
    EXPECT_EQ(progress.started, 0);
}

TEST_F(ConditionGridSetsDialogTest, OkHandsTheEditedSetsBackToTheDocument) {
    CConditionGridSets& condition = document.GetConditionGridSets();
    // Both conditions are made equal before the set is added, so what the document holds at the
    // end can only come from the later steps.
    condition.Assign(clone);
    AddSet("alpha", {"1111"});
    {
        auto d = Open();
        Type(d.get(), D::IDC_EDIT_MIN, "3");
        Click(d.get(), IDOK);
        EXPECT_EQ(d->result(), QDialog::Accepted);
    }
    // Accepting the dialog is followed by this call, which brings the edited sets into the
    // document's condition: the typed 3 and the name both arrive.
    EXPECT_TRUE(HandBackCondition(document, condition, clone, true));
    ASSERT_EQ(condition.GetCount(), 1);
    EXPECT_EQ(condition.GetSet(0).GetMinGood(), 3);
    EXPECT_EQ(condition.GetSet(0).GetName(), "alpha");
}

TEST_F(ConditionGridSetsDialogTest, Screenshot) {
    SetNbMatch(15);
    AddSet("alpha", {"111111111111111", "222222222222222"}).SetMode(CGridSet::kBetween);
    AddSet("beta", {"NNNNNNNNNNNNNNN"}).SetActive(false);
    for (int32_t language : {kLanguageEnglish, kLanguageFrench}) {
        // The language is chosen before the dialog is built, so a fresh dialog is opened in each
        // pass.
        CTextManager::SetLanguage(language);
        auto d = Open();
        Screenshot(d.get(), language == kLanguageEnglish ? "condition_gridsets_en" : "condition_gridsets_fr");
    }
}

}  // namespace
