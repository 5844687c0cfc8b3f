/*
 * Exercises the preference dialog and the text functions that summarise a grid as match numbers
 * and signs. Most tests edit a free-standing condition and read it back directly; the last one
 * follows the whole round trip of copying a document's condition, editing the copy and handing it
 * back. The generator grid serves as the source for a first preference, for the quick fills and
 * for a reset, so tests set it before opening the dialog. Dialogs opened from within the dialog
 * are answered by a timer, because they block the click that opens them.
 */
#include "dialogs/condition_prefered_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QTreeWidget>

#include "dialog_fixture.h"
#include "dialogs/prefered_import_dialog.h"
#include "model/system_document.h"
#include "ui/grid_sign_editor.h"

namespace {

using D = CDialogConditionPrefered;

// One letter per match: 1, N, 2, D (1N), E (12), F (N2), T (treble), anything else none.
CGrid GridOf(const std::string& letters) {
    // The first letter is match index 0. Matches beyond the end of the string keep the state of a
    // new grid, so "11" describes a grid with signs on two matches.
    CGrid grid;
    for (size_t m = 0; m < letters.size(); ++m) {
        const char c = letters[m];
        const uint8_t set = c == '1' ? SIGN_1 : c == 'N' ? SIGN_N : c == '2' ? SIGN_2 : c == 'D' ? SIGN_1 | SIGN_N
                          : c == 'E' ? SIGN_1 | SIGN_2 : c == 'F' ? SIGN_N | SIGN_2 : c == 'T' ? SIGN_ALL : 0;
        grid.SetSignSet(static_cast<int>(m), set);
    }
    return grid;
}

// Builds a preference outside any condition or dialog. Its name stays as given until
// ApplySummaryToName works out the text.
CPreference Named(const std::string& name, const std::string& letters) {
    CPreference p;
    p.SetGrid(GridOf(letters));
    p.SetName(name);
    return p;
}

// Match numbers sharing a sign set are joined, then "p" and the signs follow. A number of two
// digits takes a dot in front, even at the start: ".15pN2". Groups come in the fixed order 1, N,
// 2, 1N, 12, N2, 1N2. In "11NE1-T--E-----", matches 4 and 10 hold 12 and give "4.10p12".
TEST(PreferenceSummaryTest, RunsOfEachSignSetInOrder) {
    ResetGridSettings();
    struct Case {
        const char* letters;
        const char* draw;
        const char* summary;
    };
    for (const Case& c : {Case{"11NE1-T--E-----", "N", "125p1,3pN,4.10p12,7p1N2"},
                          Case{"11NE1-T--E-----", "X", "125p1,3pX,4.10p12,7p1X2"},
                          Case{"---------------", "N", ""},
                          Case{"2-------------F", "N", "1p2,.15pN2"},
                          Case{"DDDDDDDDDDDDDDD", "N", "123456789.10.11.12.13.14.15p1N"}}) {
        // The draw letter is a global setting and this test has no fixture, hence the resets at
        // both ends.
        SetDrawString(c.draw);
        EXPECT_EQ(BuildPreferenceSummary(GridOf(c.letters)), c.summary) << c.letters;
    }
    ResetGridSettings();
}

// The summary replaces what lies between the first and the last quote. With three quotes,
// a"old"b"c becomes a"12p1"c and the middle part is lost. One quote or none leaves the name as it
// is.
TEST(PreferenceSummaryTest, OnlyANameWithTwoQuotesTakesTheSummary) {
    ResetGridSettings();
    struct Case {
        const char* name;
        const char* result;
    };
    for (const Case& c : {Case{"Pref. 1 \"\"", "Pref. 1 \"12p1\""}, Case{"plain", "plain"},
                          Case{"one \" quote", "one \" quote"}, Case{"a\"old\"b\"c", "a\"12p1\"c"}}) {
        EXPECT_EQ(ApplySummaryToName(Named(c.name, "11")), c.result) << c.name;
    }
    // A grid without signs has an empty summary, so the old text goes and the quotes stay, ready
    // for later signs.
    EXPECT_EQ(ApplySummaryToName(Named("Pref. 2 \"x\"", "")), "Pref. 2 \"\"");
}

class ConditionPreferedDialogTest : public dialogtest::DialogTest {
protected:
    // The grid holds each of the seven sign sets at least once over 15 matches. No union is made
    // here, so tests that count grids call MakeUnion themselves.
    void SetUp() override {
        DialogTest::SetUp();
        generator = GridOf("1DTN2E1111F1N22");
    }
    // The dialog receives addresses of fixture members and edits clone in place; the pointer is
    // local to the test, so the dialog goes first.
    std::unique_ptr<D> Open() {
        auto dialog = std::make_unique<D>(&document, &clone, &unionGrids, unionGrids.GetCount(),
                                          &document.GetGridInfo().GetTeamNames(), &generator);
        dialog->show();
        return dialog;
    }
    // Writes straight into the condition without telling a dialog, so call it before Open.
    void AddPreference(const std::string& name, const std::string& letters) {
        const int32_t i = clone.AddItem();
        clone.GetItem(i).SetGrid(GridOf(letters));
        clone.GetItem(i).SetName(name);
    }
    static QTreeWidget* List(D& d) { return FindControl<QTreeWidget>(&d, D::IDC_LIST_PREFERENCES); }
    // Column 0 holds the name, 1 the number of matches used, 2 the minimum and 4 the state, "A"
    // when enabled and "d" when disabled.
    static std::string Cell(D& d, int row, int column) {
        return List(d)->topLevelItem(row)->text(column).toStdString();
    }
    // The mouse event goes to the viewport because the item's rectangle is given in its
    // coordinates. The row has to be in view for the click to land on it.
    static void ClickRow(D& d, int row) {
        QTreeWidget* list = List(d);
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // The press of a double click, then the view's double-click signal (offscreen, the
    // simulated double click does not reach the view as a double click).
    static void DoubleClickRow(D& d, int row) {
        // The click can remove an empty current preference and shift the rows. The item is looked
        // up again by number afterwards, so it would then be a different one.
        ClickRow(d, row);
        QTreeWidget* list = List(d);
        emit list->itemDoubleClicked(list->topLevelItem(row), 0);
    }
    static bool Enabled(D& d, int id) { return FindControl(&d, id)->isEnabled(); }

    CSystemDocument document;
    CConditionPrefered clone;
    CGrid generator;
};

TEST_F(ConditionPreferedDialogTest, OpeningWithoutPreferenceMakesOneFromTheGeneratorGrid) {
    for (int32_t language : {kLanguageEnglish, kLanguageFrench}) {
        CTextManager::SetLanguage(language);
        CConditionPrefered empty;
        // Empties what the first language left behind; otherwise the second dialog would find a
        // preference and create none.
        clone.Assign(empty);
        auto d = Open();
        ASSERT_EQ(clone.GetCount(), 1);
        const CPreference& p = clone.GetItem(0);
        EXPECT_TRUE(p.GetGrid().IsEqual(generator));
        // The generator grid read by sign set: "1" on matches 1, 7 to 10 and 12, N on 4 and 13,
        // "2" on 5, 14 and 15, then the doubles 2, 6 and 11 and the treble 3.
        const std::string summary = "1789.10.12p1,4.13pN,5.14.15p2,2p1N,6p12,.11pN2,3p1N2";
        EXPECT_EQ(p.GetName(), (language == kLanguageFrench ? "Préf. 1 \"" : "Pref. 1 \"") + summary + "\"");
        EXPECT_EQ(Text(d.get(), D::IDC_EDIT_NAME), p.GetName());
        EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_MATCHES), "15");
        EXPECT_EQ(Text(d.get(), D::IDC_EDIT_MAX), "15");
        EXPECT_EQ(Text(d.get(), D::IDC_BUTTON_NUMBER), "1");
        EXPECT_EQ(List(*d)->topLevelItemCount(), 1);
        EXPECT_EQ(Cell(*d, 0, 4), "A");
        // A lone preference can be neither removed nor left with the arrows. Adding is allowed
        // because its grid has signs; the next test sees that button off for an empty one.
        EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_REMOVE_CONDITION));
        EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_PREVIOUS));
        EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_NEXT));
        EXPECT_TRUE(Enabled(*d, D::IDC_BUTTON_ADD_CONDITION));
        Screenshot(d.get(), language == kLanguageFrench ? "condition_prefered_dialog_fr" : "condition_prefered_dialog");
    }
}

TEST_F(ConditionPreferedDialogTest, TheControlsFollowTheTypingAndTheEditor) {
    auto d = Open();
    Click(d.get(), D::IDC_BUTTON_ERASE_PREFERENCE);
    EXPECT_EQ(clone.GetItem(0).GetName(), "Pref. 1 \"\"");
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_MATCHES), "0");
    EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_ADD_CONDITION));

    CGridSignEditor* editor = d->GetEditor();
    // Cell (2, 1) is the N of the third match, hence "3pN" in the name, which still has its two
    // quotes.
    QTest::mouseClick(editor, Qt::LeftButton, {}, editor->GetCellRect(2, 1).center());
    EXPECT_TRUE(clone.GetItem(0).GetGrid().HasSign(2, 1));
    EXPECT_EQ(clone.GetItem(0).GetName(), "Pref. 1 \"3pN\"");
    EXPECT_EQ(Cell(*d, 0, 1), "1");
    EXPECT_TRUE(Enabled(*d, D::IDC_BUTTON_ADD_CONDITION));

    Type(d.get(), D::IDC_EDIT_NAME, "Mine");
    EXPECT_EQ(clone.GetItem(0).GetName(), "Mine");
    // Typing "Mine" took the quotes away and stopped the summary. This brings them back, and the
    // text arrives key by key, so the letters after the closing quote must still land behind it
    // when the summary is put in.
    Type(d.get(), D::IDC_EDIT_NAME, "Home \"\" games");
    EXPECT_EQ(Text(d.get(), D::IDC_EDIT_NAME), "Home \"3pN\" games");
    EXPECT_EQ(Cell(*d, 0, 0), "Home \"3pN\" games");

    // Bounds go in as typed, a minimum above the maximum too; a half-typed one waits.
    Type(d.get(), D::IDC_EDIT_MIN, "9");
    // A lone minus sign may be the start of a number, so it is left in the edit without a message.
    Type(d.get(), D::IDC_EDIT_MAX, "-");
    EXPECT_EQ(Text(d.get(), D::IDC_EDIT_MAX), "-");
    Type(d.get(), D::IDC_EDIT_MAX, "4");
    EXPECT_EQ(clone.GetItem(0).GetMinGood(), 9);
    EXPECT_EQ(clone.GetItem(0).GetMaxGood(), 4);
    EXPECT_EQ(Cell(*d, 0, 2), "9");
    EXPECT_TRUE(box.shown.empty());

    // The arrow steps from 9 to 10 although the maximum is 4: the two bounds do not limit each
    // other. The number of matches does, as the maximum stays at 15 below.
    Spin(d.get(), D::IDC_SPIN_MIN, +1);
    EXPECT_EQ(clone.GetItem(0).GetMinGood(), 10);
    Type(d.get(), D::IDC_EDIT_MAX, "15");
    Spin(d.get(), D::IDC_SPIN_MAX, +1);
    EXPECT_EQ(Text(d.get(), D::IDC_EDIT_MAX), "15");

    FindControl<QCheckBox>(d.get(), D::IDC_CHECK_DISABLE_PREFERENCE)->click();
    EXPECT_FALSE(clone.GetItem(0).IsEnabled());
    EXPECT_EQ(Cell(*d, 0, 4), "d");
}

TEST_F(ConditionPreferedDialogTest, QuickFillsKeepTheGeneratorsMultiples) {
    auto d = Open();
    struct Case {
        int id;
        const char* summary;
    };
    // The order of the cases matters. The treble fill runs on a grid that holds the doubles, so a
    // result of "3p1N2" alone shows that each button replaces the grid and does not add to it.
    for (const Case& c : {Case{D::IDC_BUTTON_SELECT_DOUBLE, "2p1N,6p12,.11pN2"}, Case{D::IDC_BUTTON_SELECT_TREBLE, "3p1N2"},
                          Case{D::IDC_BUTTON_SELECT_MULTIPLE, "2p1N,6p12,.11pN2,3p1N2"},
                          Case{D::IDC_BUTTON_ERASE_PREFERENCE, ""}}) {
        Click(d.get(), c.id);
        EXPECT_EQ(BuildPreferenceSummary(clone.GetItem(0).GetGrid()), c.summary) << c.id;
        EXPECT_EQ(Text(d.get(), D::IDC_EDIT_NAME), std::string("Pref. 1 \"") + c.summary + "\"");
    }
}

TEST_F(ConditionPreferedDialogTest, NewDeleteAndTheArrowsWalkThroughTheList) {
    auto d = Open();
    // Cuts the grid down to its treble first. The new preference could otherwise not be told apart
    // from one built on the full generator grid.
    Click(d.get(), D::IDC_BUTTON_SELECT_TREBLE);
    Click(d.get(), D::IDC_BUTTON_ADD_CONDITION);
    ASSERT_EQ(clone.GetCount(), 2);
    EXPECT_EQ(d->GetCurrentIndex(), 1);
    // A new preference starts from the signs of the one before.
    EXPECT_EQ(clone.GetItem(1).GetName(), "Pref. 2 \"3p1N2\"");
    EXPECT_EQ(Text(d.get(), D::IDC_BUTTON_NUMBER), "2");
    EXPECT_TRUE(Enabled(*d, D::IDC_BUTTON_PREVIOUS));
    EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_NEXT));
    EXPECT_TRUE(Enabled(*d, D::IDC_BUTTON_REMOVE_CONDITION));

    Click(d.get(), D::IDC_BUTTON_PREVIOUS);
    EXPECT_EQ(d->GetCurrentIndex(), 0);
    EXPECT_TRUE(Enabled(*d, D::IDC_BUTTON_NEXT));
    // Removes the first of the two. The survivor keeps the number in its name: "Pref. 2" is not
    // renamed when it becomes row 0.
    Click(d.get(), D::IDC_BUTTON_REMOVE_CONDITION);
    ASSERT_EQ(clone.GetCount(), 1);
    EXPECT_EQ(Cell(*d, 0, 0), "Pref. 2 \"3p1N2\"");
    EXPECT_FALSE(Enabled(*d, D::IDC_BUTTON_REMOVE_CONDITION));
}

// The dialog opens on row 0, which uses no match. Leaving it removes it with a message, so the
// clicked row 2 becomes row 1, and the current index, the name edit and the editor must all follow
// that shift.
TEST_F(ConditionPreferedDialogTest, ClickingAnotherRowRemovesAnEmptyCurrentPreference) {
    AddPreference("empty", "");
    AddPreference("second", "1");
    AddPreference("third", "N");
    auto d = Open();
    ClickRow(*d, 2);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Your preference named <empty> do not use any match and will thus be removed.");
    ASSERT_EQ(clone.GetCount(), 2);
    EXPECT_EQ(d->GetCurrentIndex(), 1);
    EXPECT_EQ(clone.GetItem(1).GetName(), "third");
    EXPECT_EQ(Text(d.get(), D::IDC_EDIT_NAME), "third");
    EXPECT_TRUE(d->GetEditor()->GetGrid()->HasSign(0, 1));

    // The first click makes the row current, the double click then toggles it.
    DoubleClickRow(*d, 0);
    EXPECT_EQ(d->GetCurrentIndex(), 0);
    EXPECT_FALSE(clone.GetItem(0).IsEnabled());
    EXPECT_EQ(Cell(*d, 0, 4), "d");
}

// Of the 81 grids, "ones" asks for four good signs and lets through 1111 alone. "off" asks for
// 2222, which no grid could meet together with "ones", so a count of 1 also proves that it is
// ignored while disabled.
TEST_F(ConditionPreferedDialogTest, ApplyCountsWithEveryEnabledPreference) {
    MakeUnion(4);
    generator = GridOf("TTTT");
    AddPreference("ones", "1111");
    clone.GetItem(0).SetMinGood(4);
    AddPreference("off", "2222");
    clone.GetItem(1).SetMinGood(4);
    clone.GetItem(1).SetEnabled(false);
    AddPreference("empty", "");
    auto d = Open();
    // Makes the empty preference the current one, so that applying has to drop it. Row 0 has signs
    // and is left without a message.
    ClickRow(*d, 2);
    Click(d.get(), D::IDC_BUTTON_FILTER_GRID);
    // The empty one goes first, with its warning; then only "1111" passes.
    EXPECT_EQ(clone.GetCount(), 2);
    EXPECT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "1");

    progress.cancel = true;
    Click(d.get(), D::IDC_BUTTON_FILTER_GRID);
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "---");
}

TEST_F(ConditionPreferedDialogTest, ResetAsksThenKeepsOnePreferenceOfTheGeneratorGrid) {
    MakeUnion(4);
    generator = GridOf("1N2T");
    for (int i = 0; i < 5; ++i) AddPreference("p" + std::to_string(i), "2222");
    auto d = Open();
    box.answers = {IDNO};
    Click(d.get(), D::IDC_BUTTON_RESET_FILTERS);
    EXPECT_EQ(clone.GetCount(), 5);

    // After the yes, the maximum becomes 4, the size of this game, and the count is the whole
    // union of 81. No progress window was started, so that figure comes without a filtering task.
    box.answers = {IDYES};
    Click(d.get(), D::IDC_BUTTON_RESET_FILTERS);
    ASSERT_EQ(clone.GetCount(), 1);
    EXPECT_EQ(List(*d)->topLevelItemCount(), 1);
    EXPECT_TRUE(clone.GetItem(0).GetGrid().IsEqual(generator));
    EXPECT_EQ(clone.GetItem(0).GetName(), "Pref. 1 \"1p1,2pN,3p2,4p1N2\"");
    EXPECT_EQ(clone.GetItem(0).GetMaxGood(), 4);
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "81");
    EXPECT_EQ(progress.started, 0);
}

TEST_F(ConditionPreferedDialogTest, ImportTurnsEveryContestPlayerIntoAPreference) {
    CConcoursPlayers& players = document.GetGridInfo().GetPlayers();
    // Even players hold "222" and odd ones "111". "mine" already sits at index 0, so player i
    // lands at index i + 1 under the number i + 2: joueur119 is item 120, named n'121, with the
    // signs "111".
    for (int i = 0; i < 120; ++i) players.Add(1000 + i, "joueur" + std::to_string(i), GridOf(i % 2 ? "111" : "222"));
    AddPreference("mine", "N");
    auto d = Open();
    // Queued before the click because that click does not return while the import window is open.
    // The timer then fires inside the window's own event loop, fills it in and closes it.
    QTimer::singleShot(0, [] {
        auto* import = qobject_cast<CDialogConditionPreferedImport*>(QApplication::activeModalWidget());
        ASSERT_NE(import, nullptr);
        Type(import, CDialogConditionPreferedImport::IDC_EDIT_MIN, "2");
        FindControl<QCheckBox>(import, CDialogConditionPreferedImport::IDC_CHECK_DISABLE_PREFERENCE)->setChecked(true);
        Click(import, IDOK);
    });
    Click(d.get(), D::IDC_BUTTON_IMPORT_CHALLENGE);
    ASSERT_EQ(clone.GetCount(), 121);
    EXPECT_EQ(clone.GetItem(1).GetName(), "Préf n'2 : joueur0");
    EXPECT_EQ(clone.GetItem(120).GetName(), "Préf n'121 : joueur119");
    EXPECT_TRUE(clone.GetItem(120).GetGrid().IsEqual(GridOf("111")));
    EXPECT_EQ(clone.GetItem(120).GetMinGood(), 2);
    EXPECT_EQ(clone.GetItem(120).GetMaxGood(), 15);
    EXPECT_FALSE(clone.GetItem(120).IsEnabled());
    // The last imported preference becomes the current one, and the name edit shows it.
    EXPECT_EQ(d->GetCurrentIndex(), 120);
    EXPECT_EQ(Text(d.get(), D::IDC_EDIT_NAME), "Préf n'121 : joueur119");
    EXPECT_EQ(List(*d)->topLevelItemCount(), 121);

    // Cancel adds nothing.
    QTimer::singleShot(0, [] { Click(QApplication::activeModalWidget(), IDCANCEL); });
    Click(d.get(), D::IDC_BUTTON_IMPORT_CHALLENGE);
    EXPECT_EQ(clone.GetCount(), 121);
}

TEST_F(ConditionPreferedDialogTest, TheOpenerTakesTheCloneBackAfterEveryOk) {
    MakeUnion(3);
    // The document develops its own generator grid: three trebles make 3^3 = 27. It has to be
    // invalidated after the change so that grids worked out before are not used.
    for (int m = 0; m < 3; ++m) document.GetGeneratorGrid().SetSignSet(m, SIGN_ALL);
    document.ResetFilters();  // the document was made for 15 matches
    document.InvalidateGenerator();
    CConditionPrefered& condition = document.GetConditionPrefered();
    condition.AddItem();
    condition.GetItem(0).SetGrid(GridOf("1"));
    condition.GetItem(0).SetName("old");
    // Asking now means the document has filtered grids to lose, which the last check relies on.
    // The preference "old" rules out none of the 27.
    ASSERT_EQ(document.GetFilteredGrids(), 27);
    auto copy = condition.Clone();
    // A bare view of the copy; copy keeps the ownership and must outlive the dialog.
    auto* c = static_cast<CConditionPrefered*>(copy.get());
    {
        // The block ends the dialog before its copy is handed back, so the result has to be read
        // inside it. This dialog also runs without team names.
        D dialog(&document, c, &document.GetUnionGrids(), 27, nullptr, &document.GetGeneratorGrid());
        dialog.show();
        Type(&dialog, D::IDC_EDIT_NAME, "renamed");
        Click(&dialog, IDOK);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    // A new name alone is taken without dropping the filtered grids.
    EXPECT_FALSE(HandBackCondition(document, condition, *c, true));
    // condition refers to the document's own object, so the new name is now in the document, while
    // the 27 grids are still there.
    EXPECT_EQ(condition.GetItem(0).GetName(), "renamed");
    EXPECT_EQ(document.GetFilteredCount(), 27);
}

}  // namespace
