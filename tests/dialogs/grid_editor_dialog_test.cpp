/*
 * Exercises the grid editor, in which six columns form a window over a list of grids that may be
 * longer. Clicks on signs and column buttons change the dialog's own copy of the list, while the
 * slider and paging buttons only move the window. The first column after the last grid, when it
 * fits in the window, is the place to add one. Tests read the edited list back through the dialog,
 * and OK ends as Cancel when nothing was modified. Questions and file choices are answered from
 * queues filled before the click.
 */
#include "dialogs/grid_editor_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

#include "base/import_export.h"
#include "base/text_manager.h"
#include "infra/text_exports.h"
#include "model/grid_factory.h"
#include "model/team_names.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "ui/grid_sign_editor.h"

namespace {

using D = CDialogGridEditor;
namespace fs = std::filesystem;

// A grid with "1" on every match but `match`, which holds the signs of `set`.
CGrid MakeGrid(int match = -1, uint8_t set = SIGN_1) {
    CGrid g;
    // With the default of -1 no match is singled out, which gives a grid of ones.
    for (int m = 0; m < GetNbMatch(); ++m) g.SetSignSet(m, m == match ? set : SIGN_1);
    return g;
}

// The first 15 grids have a "2" on match i, the next 15 an "N" on match i - 15, so up to 30 grids
// are all different. Grid 16, for example, has its "N" on match 1. This relies on the 15-match
// game set by the fixture.
CGridList MakeList(int count) {
    // MakeEmpty is used because a default-constructed list counts as not computed rather than as
    // empty.
    CGridList list = CGridList::MakeEmpty();
    for (int i = 0; i < count; ++i) list.Add(MakeGrid(i % 15, i < 15 ? SIGN_2 : SIGN_N));
    return list;
}

class GridEditorDialogTest : public testing::Test {
protected:
    void SetUp() override {
        CTextManager::DeleteInstance();
        SetMessageBox(&box);
        SetFileDialogs(&files);
        SetLastFolder("");
        // The flag is static and outlives every dialog, so a test that clears it would otherwise
        // change how the next one deletes.
        D::SetAskConfirmation(true);
        // The helpers build grids for the current match count, so it is set before any test calls
        // them.
        SetNbMatch(15);
        names.SetHomeName(0, "Lens");
        names.SetAwayName(0, "Brest");
    }
    void TearDown() override {
        // Both hooks point at members of this fixture and are cleared before those members are
        // destroyed.
        SetFileDialogs(nullptr);
        SetMessageBox(nullptr);
        SetLastFolder("");
        D::SetAskConfirmation(true);
        ResetGridSettings();
        CTextManager::DeleteInstance();
    }
    std::unique_ptr<D> Open(const CGridList& grids, bool multiple = false, bool empty = false) {
        auto d = std::make_unique<D>(grids, names, nullptr);
        // Both options are set before the dialog is shown, so it is never clicked under the wrong
        // rules.
        d->SetMultipleGrids(multiple);
        d->SetAllowEmptyMatches(empty);
        d->show();
        return d;
    }
    static void Click(D& d, int id) { QTest::mouseClick(FindControl<QAbstractButton>(&d, id), Qt::LeftButton); }
    // Signs are indexed 0 for "1", 1 for "N" and 2 for "2". The editor itself gives the rectangle
    // of the cell, so the helper does not depend on the layout.
    static void ClickSign(D& d, int column, int match, int sign) {
        CGridSignEditor* e = d.GetColumnEditor(column);
        QTest::mouseClick(e, Qt::LeftButton, {}, e->GetCellRect(match, sign).center());
    }
    static QString Text(D& d, int id) { return GetControlText(FindControl(&d, id)); }
    // The caption tells the state of a column: "delete" over a grid, "add" otherwise.
    static QString ColumnButton(D& d, int k) { return Text(d, D::ColumnButtonId(k)); }
    static bool Enabled(D& d, int id) { return FindControl(&d, id)->isEnabled(); }
    static QSlider* Slider(D& d) { return FindControl<QSlider>(&d, D::IDC_SLIDER_GRIDS); }

    CRecordingMessageBox box;
    CRecordingFileDialogs files;
    CTeamNames names;
};

TEST_F(GridEditorDialogTest, ANotComputedListOpensEmpty) {
    auto d = Open(CGridList());
    EXPECT_EQ(d->windowTitle(), "Edition and import of grids");
    EXPECT_EQ(FindControl<QGroupBox>(d.get(), D::IDC_GROUP_GRID_EDITION)->title(), "Grid edition");
    EXPECT_EQ(d->GetGridCount(), 0);
    // With no grid, the first column is already the add column and is the only active one.
    EXPECT_TRUE(d->IsColumnActive(0));
    EXPECT_EQ(ColumnButton(*d, 0), "add");
    EXPECT_TRUE(Enabled(*d, D::ColumnButtonId(0)));
    for (int k = 1; k < 6; ++k) {
        EXPECT_FALSE(d->IsColumnActive(k));
        EXPECT_FALSE(Enabled(*d, D::ColumnButtonId(k)));
    }
    // Inactive columns are numbered too, since the number follows the window position and not the
    // grids present.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Text(*d, D::IDC_STATIC_NUMBER_FIRST + k), QString::asprintf("%04d", k + 1));
    EXPECT_EQ(Text(*d, D::IDC_STATIC_SLIDER_MIN), "1");
    // The scale ends at 1 even for an empty list, so it never reads "1 to 0".
    EXPECT_EQ(Text(*d, D::IDC_STATIC_SLIDER_MAX), "1");
    EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_REMOVE_ALL_GRIDS));
    EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_EXPORT_GRIDS));
    EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_REMOVE_DUPLICATED_GRIDS));
    EXPECT_TRUE(FindControl<QCheckBox>(d.get(), D::IDC_CHECK_DELETE_CONFIRMATION)->isChecked());
}

TEST_F(GridEditorDialogTest, FrenchTexts) {
    // The language is chosen before opening so that the dialog takes its captions from it.
    CTextManager::SetLanguage(kLanguageFrench);
    auto d = Open(MakeList(1));
    EXPECT_TRUE(d->grab().save(QString::fromStdString(testing::TempDir() + "grid_editor_dialog_fr.png")));
    EXPECT_EQ(d->windowTitle(), "Edition et importation de grilles");
    EXPECT_EQ(ColumnButton(*d, 0), "suppr.");
    EXPECT_EQ(ColumnButton(*d, 1), "ajout.");
    EXPECT_EQ(Text(*d, IDOK), "Valider");
    Click(*d, D::ColumnButtonId(0));
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Etes-vous sûr de vouloir supprimer la grille numéro 0001?");
}

TEST_F(GridEditorDialogTest, TheWindowFollowsTheScrollPosition) {
    const CGridList grids = MakeList(10);
    auto d = Open(grids);
    struct Case {
        int position, first, end, addColumn;  // -1: no add column
    };
    // Ten grids scroll up to position 7, where the last three grids, 7 to 9, stand beside the add
    // column.
    EXPECT_EQ(Slider(*d)->maximum(), 7);
    EXPECT_EQ(Text(*d, D::IDC_STATIC_SLIDER_MAX), "10");
    // A window filled with six grids, as at 0 and 3, has no room for an add column. From 5 on the
    // list ends inside the window: five grids leave column 5 for adding, three leave column 3.
    for (const Case& c : {Case{0, 0, 6, -1}, Case{7, 7, 10, 3}, Case{5, 5, 10, 5}, Case{3, 3, 9, -1}}) {
        Slider(*d)->setValue(c.position);
        EXPECT_EQ(d->GetFirstVisible(), c.first) << c.position;
        EXPECT_EQ(d->GetEndVisible(), c.end) << c.position;
        for (int k = 0; k < 6; ++k) {
            // Columns below this count show a grid; the one just after them is the add column and
            // the rest are inactive.
            const bool holds = k < c.end - c.first;
            EXPECT_EQ(d->IsColumnActive(k), holds || k == c.addColumn) << c.position << " " << k;
            EXPECT_EQ(ColumnButton(*d, k), holds ? "delete" : "add");
            if (holds) {
                EXPECT_TRUE(d->GetVisibleGrid(k).IsEqual(*grids[c.first + k]));
            }
            EXPECT_EQ(Text(*d, D::IDC_STATIC_NUMBER_FIRST + k), QString::asprintf("%04d", c.first + k + 1));
        }
    }
    // Scrolling alone must not count as an edit, or OK would report a change.
    EXPECT_FALSE(d->IsModified());
}

TEST_F(GridEditorDialogTest, PagingStaysInsideTheSliderRange) {
    auto d = Open(MakeList(10));
    struct Step {
        int id, position;
    };
    // The steps build on each other. From 1 a page of six lands exactly on 7, the maximum, where
    // further moves forward are held; one step back gives 6, and a page from there gives 0.
    const Step steps[] = {
        {D::IDC_BUTTON_PREVIOUS, 0}, {D::IDC_BUTTON_PREVIOUS_PAGE, 0}, {D::IDC_BUTTON_NEXT, 1},
        {D::IDC_BUTTON_NEXT_PAGE, 7}, {D::IDC_BUTTON_NEXT, 7},        {D::IDC_BUTTON_NEXT_PAGE, 7},
        {D::IDC_BUTTON_PREVIOUS, 6},  {D::IDC_BUTTON_PREVIOUS_PAGE, 0},
    };
    for (const Step& s : steps) {
        Click(*d, s.id);
        EXPECT_EQ(d->GetScrollPosition(), s.position) << s.id;
        EXPECT_EQ(Slider(*d)->value(), s.position);
    }
    // Paging only, then OK: nothing changed, so the dialog ends as Cancel.
    Click(*d, D::IDC_BUTTON_COMPUTE_SYNTHESIS);
    // The synthesis was recomputed just before, and this too leaves the list unmodified.
    Click(*d, IDOK);
    EXPECT_EQ(d->result(), QDialog::Rejected);
}

TEST_F(GridEditorDialogTest, TwoGridsShowWithTheAddColumn) {
    auto d = Open(MakeList(2));
    EXPECT_EQ(Slider(*d)->minimum(), 0);
    // Two grids and the add column fit in the window, so there is nothing to scroll and the range
    // collapses to 0.
    EXPECT_EQ(Slider(*d)->maximum(), 0);
    EXPECT_EQ(d->GetEndVisible(), 2);
    EXPECT_TRUE(d->IsColumnActive(2));
    EXPECT_FALSE(d->IsColumnActive(3));
    EXPECT_TRUE(Enabled(*d, D::IDC_BUTTON_REMOVE_DUPLICATED_GRIDS));
}

TEST_F(GridEditorDialogTest, TheAddButtonMakesAGridOfOnes) {
    auto d = Open(MakeList(2));
    Click(*d, D::ColumnButtonId(2));
    ASSERT_EQ(d->GetGridCount(), 3);
    // Empty matches are not allowed here, so a new grid needs a sign everywhere and gets "1".
    EXPECT_TRUE(d->GetGrids()[2]->IsEqual(MakeGrid()));
    EXPECT_EQ(ColumnButton(*d, 2), "delete");
    EXPECT_TRUE(d->IsColumnActive(3));
    EXPECT_TRUE(d->IsModified());
    Click(*d, IDOK);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // The list is still readable once the dialog has ended, which is how an opener can take its
    // copy.
    EXPECT_EQ(CloneGridArray(d->GetGrids()).GetCount(), 3);
}

TEST_F(GridEditorDialogTest, TheFirstClickInTheAddColumnMakesAGrid) {
    {
        // The inner scope destroys this dialog before the second one opens with other options.
        auto d = Open(CGridList());
        ClickSign(*d, 0, 3, 2);
        ASSERT_EQ(d->GetGridCount(), 1);
        // The new grid starts from ones and the clicked sign replaces the "1" on match 3, since
        // several signs per match are not enabled.
        EXPECT_TRUE(d->GetGrids()[0]->IsEqual(MakeGrid(3, SIGN_2)));
        EXPECT_EQ(ColumnButton(*d, 0), "delete");
        EXPECT_TRUE(d->IsColumnActive(1));
        // A click on an inactive column does nothing.
        ClickSign(*d, 2, 0, 0);
        EXPECT_EQ(d->GetGridCount(), 1);
    }
    // Empty matches allowed: the grid keeps only the sign clicked.
    auto d = Open(CGridList(), true, true);
    ClickSign(*d, 0, 5, 1);
    ASSERT_EQ(d->GetGridCount(), 1);
    const CGrid& g = *d->GetGrids()[0];
    EXPECT_EQ(g.GetSignSet(5), SIGN_N);
    // A sign set of 0 means that the match holds no sign yet.
    EXPECT_EQ(g.GetSignSet(0), 0);
    // A second click toggles on the same grid.
    ClickSign(*d, 0, 6, 0);
    // With several signs allowed, the second click adds to the first instead of replacing it,
    // which gives "1" and "2" on match 6.
    ClickSign(*d, 0, 6, 2);
    EXPECT_EQ(d->GetGridCount(), 1);
    EXPECT_EQ(d->GetGrids()[0]->GetSignSet(6), SIGN_1 | SIGN_2);
    EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_REMOVE_DUPLICATED_GRIDS));  // never with several signs
}

TEST_F(GridEditorDialogTest, ClicksEditTheListButNotTheSynthesis) {
    CGridList grids = MakeList(3);
    auto d = Open(grids);
    // Kept as a copy, so the comparison after the click is with the state at opening.
    const CGrid before = d->GetSynthesisGrid();
    EXPECT_TRUE(before.IsEqual(UnionOfGrids(grids)));
    ClickSign(*d, 1, 8, 1);
    EXPECT_EQ(d->GetGrids()[1]->GetSignSet(8), SIGN_N);
    EXPECT_EQ(grids[1]->GetSignSet(8), SIGN_1);  // the opener's grids stay
    // The edit leaves the synthesis out of date on purpose until the button is clicked.
    EXPECT_TRUE(d->GetSynthesisGrid().IsEqual(before));
    Click(*d, D::IDC_BUTTON_COMPUTE_SYNTHESIS);
    // Grids 0 and 2 still have "1" on match 8 and grid 1 now has "N", so the union holds both.
    EXPECT_EQ(d->GetSynthesisGrid().GetSignSet(8), SIGN_1 | SIGN_N);
}

TEST_F(GridEditorDialogTest, DeletionAsksFirstUnlessTheBoxIsCleared) {
    auto d = Open(MakeList(4));
    // Just one answer is queued: the first click gets a no, and the next one falls back to yes.
    box.answers = {IDNO};
    Click(*d, D::ColumnButtonId(1));
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Are you sure you want to delete grid 0002?");
    // The type is masked, so an icon or default button flag may be combined with the yes/no
    // choice.
    EXPECT_EQ(box.shown[0].type & MB_YESNO, static_cast<unsigned>(MB_YESNO));
    EXPECT_EQ(d->GetGridCount(), 4);
    EXPECT_FALSE(d->IsModified());

    Click(*d, D::ColumnButtonId(1));  // yes
    ASSERT_EQ(d->GetGridCount(), 3);
    // The grid with its "2" on match 2 moved up from index 2 into the freed place.
    EXPECT_TRUE(d->GetGrids()[1]->IsEqual(MakeGrid(2, SIGN_2)));
    EXPECT_TRUE(d->IsModified());

    QTest::mouseClick(FindControl<QCheckBox>(d.get(), D::IDC_CHECK_DELETE_CONFIRMATION), Qt::LeftButton);
    EXPECT_FALSE(D::GetAskConfirmation());
    Click(*d, D::ColumnButtonId(0));
    // Still two boxes: this deletion went through without a question.
    EXPECT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(d->GetGridCount(), 2);

    // The next opening in the same run starts from the cleared box.
    auto next = Open(MakeList(2));
    EXPECT_FALSE(FindControl<QCheckBox>(next.get(), D::IDC_CHECK_DELETE_CONFIRMATION)->isChecked());
    Click(*next, D::IDC_BUTTON_REMOVE_ALL_GRIDS);
    // "Delete all" obeys the same flag, so it asks nothing either.
    EXPECT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(next->GetGridCount(), 0);
}

TEST_F(GridEditorDialogTest, DeletingAtTheEndKeepsAValidWindow) {
    D::SetAskConfirmation(false);
    auto d = Open(MakeList(10));
    // Two pages are needed to reach the end: the first goes from 0 to 6, the second is held at 7.
    Click(*d, D::IDC_BUTTON_NEXT_PAGE);
    Click(*d, D::IDC_BUTTON_NEXT_PAGE);
    ASSERT_EQ(d->GetScrollPosition(), 7);
    for (int left = 9; left >= 0; --left) {
        // At the end of the list columns 0 to 2 hold the last three grids, so column 2 deletes the
        // last one. Once fewer than three remain the column drops with the count: with two grids
        // left = 1 and column 1 is clicked.
        Click(*d, D::ColumnButtonId(std::min(left, 2)));
        ASSERT_EQ(d->GetGridCount(), left);
        EXPECT_LE(d->GetEndVisible(), left);
        EXPECT_LE(d->GetEndVisible() - d->GetFirstVisible(), 6);
        // The column right after the last grid must offer "add" after each deletion, so the window
        // may never be full here.
        EXPECT_EQ(ColumnButton(*d, d->GetEndVisible() - d->GetFirstVisible()), "add");
        EXPECT_LE(d->GetScrollPosition(), Slider(*d)->maximum());
    }
    EXPECT_TRUE(d->IsColumnActive(0));
    EXPECT_FALSE(d->IsColumnActive(1));
}

TEST_F(GridEditorDialogTest, DeleteAllAsksAndEmptiesTheList) {
    auto d = Open(MakeList(8));
    // Scrolls away from the start so that the return to position 0 below is really tested.
    Click(*d, D::IDC_BUTTON_NEXT_PAGE);
    box.answers = {IDNO};
    Click(*d, D::IDC_BUTTON_REMOVE_ALL_GRIDS);
    EXPECT_EQ(box.shown.at(0).text, "Are you sure you want to delete all the grids");
    EXPECT_EQ(d->GetGridCount(), 8);
    Click(*d, D::IDC_BUTTON_REMOVE_ALL_GRIDS);
    EXPECT_EQ(d->GetGridCount(), 0);
    EXPECT_EQ(d->GetScrollPosition(), 0);
    EXPECT_EQ(ColumnButton(*d, 0), "add");
    EXPECT_FALSE(d->IsColumnActive(1));
    Click(*d, IDOK);
    // An emptied list is a valid result and counts as a change, so OK accepts it.
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST_F(GridEditorDialogTest, RemoveDuplicatedGridsKeepsTheFirstOfEachPair) {
    CGridList grids = CGridList::MakeEmpty();
    // The fourth grid repeats the second, and the two are not neighbours, so comparing adjacent
    // grids would miss the pair.
    for (int m : {0, 1, 2, 1, 4}) grids.Add(MakeGrid(m, SIGN_2));
    auto d = Open(grids);
    Click(*d, D::IDC_BUTTON_REMOVE_DUPLICATED_GRIDS);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "1 duplicated grids have been removed");
    ASSERT_EQ(d->GetGridCount(), 4);
    // The later copy goes and the other grids keep their order.
    const int order[] = {0, 1, 2, 4};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(d->GetGrids()[i]->IsEqual(MakeGrid(order[i], SIGN_2))) << i;
    EXPECT_TRUE(d->IsModified());

    // These five grids are all different: the dialog reports that it found nothing and stays
    // unmodified.
    auto other = Open(MakeList(5));
    Click(*other, D::IDC_BUTTON_REMOVE_DUPLICATED_GRIDS);
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[1].text, "No duplicated grid found");
    EXPECT_EQ(other->GetGridCount(), 5);
    EXPECT_FALSE(other->IsModified());
}

TEST_F(GridEditorDialogTest, ExportWritesTheGridsAsTextFromTheLastFolder) {
    // Set before the grids are made, because MakeGrid fills only the matches of the current game.
    SetNbMatch(4);
    SetLastFolder("/home/player/systems/");
    CGridList grids = CGridList::MakeEmpty();
    grids.Add(MakeGrid(1, SIGN_N));
    grids.Add(MakeGrid(3, SIGN_ALL));
    const fs::path path = fs::path(testing::TempDir()) / "grid_editor_export.txt";
    fs::remove(path);
    auto d = Open(grids, true);
    files.answers = {path.string()};
    Click(*d, D::IDC_BUTTON_EXPORT_GRIDS);
    ASSERT_EQ(files.shown.size(), 1u);
    EXPECT_EQ(files.shown[0].filter, "Korvella (ASCII, CSV) (*.txt)|*.txt||");
    // The last folder is simply put in front of the default name, so it need not exist for this
    // check.
    EXPECT_EQ(files.shown[0].initialName, "/home/player/systems/grilles.txt");
    EXPECT_TRUE(box.shown.empty());
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    CMemFile expected;
    // The expected bytes come from the same writer the program uses, so this checks that the
    // dialog passes its grids on unaltered. The count of line ends below is independent of it: one
    // line per grid.
    WriteGridsCsv(expected, grids, 2, "");
    const std::string written = text.str();
    EXPECT_EQ(written, expected.GetBytes());
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 2);
    Click(*d, IDOK);
    EXPECT_EQ(d->result(), QDialog::Rejected);  // export changes nothing

    auto failing = Open(grids);
    // The folder does not exist, so the file cannot be created and the failure has to reach the
    // user in a box.
    files.answers = {(fs::path(testing::TempDir()) / "no_such_folder" / "g.txt").string()};
    Click(*failing, D::IDC_BUTTON_EXPORT_GRIDS);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_FALSE(box.shown[0].text.empty());
}

TEST_F(GridEditorDialogTest, Screenshot) {
    CGridList grids = MakeList(4);
    // Adds a grid with all three signs on one match, so the picture also shows a multiple grid.
    grids.Add(MakeGrid(6, SIGN_ALL));
    auto d = Open(grids, true);
    EXPECT_TRUE(d->grab().save(QString::fromStdString(testing::TempDir() + "grid_editor_dialog.png")));
}

}  // namespace
