/*
 * Drives the odds dialog with mouse clicks and key strokes, then checks the condition it edits,
 * the texts it shows and the boxes it raises. The dialog works directly on the fixture's
 * condition, so a test can read the effect of a click while the window is still open. Message
 * boxes, file choices and progress go through recording objects, and an answer must be queued
 * before the click that consumes it. Setup develops the grids of a four-match game; a test that
 * needs another size sets it before opening the dialog.
 */
#include "dialogs/condition_odds_dialog.h"

#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTreeWidget>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "base/import_export.h"
#include "dialog_fixture.h"
#include "model/grid_info.h"
#include "platform/archive.h"
#include "platform/file.h"

namespace {

namespace fs = std::filesystem;
using D = CDialogConditionOdds;

// Binary mode keeps each \r\n as it is on disk, so an expected text can spell out the line ends. A
// file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
// The temporary stream closes at the end of the statement, so the text is on disk before the next
// click reads it.
void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class ConditionOddsDialogTest : public dialogtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        SetFileDialogs(&files);
        // Must follow the base setup, which resets the grid settings and with them the match count
        // set here. Four matches give 3^4 = 81 grids.
        MakeUnion(4);
    }
    void TearDown() override {
        // The hook points at a member of this fixture, so it is cleared before that member goes
        // away.
        SetFileDialogs(nullptr);
        DialogTest::TearDown();
    }
    std::unique_ptr<D> Open() {
        // The dialog holds the addresses of clone and unionGrids, which therefore have to outlive
        // it. The grid count is taken at this moment, so any MakeUnion call belongs before Open.
        auto d = std::make_unique<D>(&clone, &unionGrids, unionGrids.GetCount(), info);
        d->show();
        return d;
    }
    static CGridInfo LotoFootDraw() {
        CGridInfo draw;
        std::string text;
        // The three shares of a match add up to 100: match 0 gives 40.4;30;29.6 and match 10 gives
        // 50.4;30;19.6. The text describes 16 matches although the draw is declared with 7.
        for (int m = 0; m < 16; ++m) text += std::to_string(40 + m) + ".4;30;" + std::to_string(29 - m) + ".6-";
        draw.SetAll(77, 5, "LF7", "Draw 77", 7, 1.0f, "LF", "2027-01-12", "15:00", text, 500000, "2027-01-10");
        return draw;
    }
    // A click on the box itself: a check box without text takes no click beside it.
    static void Check(D* d, int match) { ClickBox(d, D::MatchCheckId(match)); }
    // The style is asked where it draws the indicator, so the click lands on the box under any
    // platform style. A click toggles, so a second call on the same box undoes the first.
    static void ClickBox(D* d, int id) {
        auto* check = FindControl<QCheckBox>(d, id);
        QStyleOptionButton option;
        option.initFrom(check);
        const QRect box = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
        QTest::mouseClick(check, Qt::LeftButton, {}, box.center());
    }
    // The odds go in the order 1, N, 2, which are the sign indexes 0, 1 and 2. They are typed as
    // raw text, so a test can pass a decimal comma or something that is no number.
    static void TypeOdds(D* d, int match, const char* o1, const char* oN, const char* o2) {
        Type(d, D::OddEditId(match, 0), o1);
        Type(d, D::OddEditId(match, 1), oN);
        Type(d, D::OddEditId(match, 2), o2);
    }
    static QTreeWidget* List(D* d) { return FindControl<QTreeWidget>(d, D::IDC_LIST_FILTERS); }
    // Emits the signal directly instead of clicking at a position, so the row need not be scrolled
    // into view.
    static void ClickItem(D* d, int row) {
        QTreeWidget* list = List(d);
        emit list->itemClicked(list->topLevelItem(row), 0);
    }
    // Reads the name from the condition, not from the list widget, so it shows what was really
    // stored.
    std::string Row(int i) const { return clone.GetRow(i).GetName(); }

    CConditionOdds clone;
    CGridInfo info;
    CRecordingFileDialogs files;
};

TEST_F(ConditionOddsDialogTest, AnEmptyConditionOpensWithOneNamedRow) {
    struct Case {
        int32_t language;
        bool downloaded;
        const char* name;
        double firstOdd;
    };
    // Without a draw the first odd is 0; with one it is the share of "1" on match 0, which is 40.4
    // in LotoFootDraw.
    for (const Case& c : {Case{kLanguageEnglish, false, "Odds filter n' 1", 0.0},
                          Case{kLanguageFrench, true, "Filtre cotes n' 1", 40.4}}) {
        CTextManager::SetLanguage(c.language);
        // Drops the row left by the previous case, so each opening starts from a condition with no
        // row at all.
        clone.ResetAll();
        info = c.downloaded ? LotoFootDraw() : CGridInfo();
        auto d = Open();
        ASSERT_EQ(clone.GetCount(), 1);
        EXPECT_EQ(Row(0), c.name);
        EXPECT_EQ(Text(d.get(), D::IDC_EDIT_NAME), c.name);
        EXPECT_DOUBLE_EQ(clone.GetRow(0).GetOdd(0, 0), c.firstOdd);
        // The second column carries the state of the row: "A" while it is enabled, "d" once it is
        // disabled.
        EXPECT_EQ(List(d.get())->topLevelItem(0)->text(1).toStdString(), "A");
        // Dashes stand for a count that has not been computed, which differs from a count of zero.
        EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "---");
        EXPECT_EQ(Text(d.get(), D::IDC_BUTTON_CURRENT), "1");
        // Nothing to add or move to while the row concerns no match.
        EXPECT_FALSE(d->GetControl<QWidget>(D::IDC_BUTTON_ADD_CONDITION)->isEnabled());
        EXPECT_FALSE(d->GetControl<QWidget>(D::IDC_BUTTON_REMOVE_CONDITION)->isEnabled());
        // The game has matches 0 to 3, so index 4 is the first one outside it and its box must
        // refuse clicks.
        EXPECT_FALSE(d->GetControl<QWidget>(D::MatchCheckId(4))->isEnabled());
        EXPECT_FALSE(d->GetControl<QWidget>(D::OddEditId(0, 0))->isEnabled());
    }
}

TEST_F(ConditionOddsDialogTest, ANewRowCopiesTheOddsOnlyAndAnEmptyRowIsDroppedWhenLeft) {
    auto d = Open();
    Check(d.get(), 0);
    TypeOdds(d.get(), 0, "1.5", "3,6", "6");
    // Gives the first row a bound of its own, so that a bound wrongly copied to the new row would
    // show up below.
    Type(d.get(), D::IDC_EDIT_SUM_MIN, "2");
    Click(d.get(), D::IDC_BUTTON_ADD_CONDITION);
    ASSERT_EQ(clone.GetCount(), 2);
    EXPECT_EQ(d->GetCurrentRow(), 1);
    EXPECT_EQ(Row(1), "Odds filter n' 2");
    const COddsFilter& added = clone.GetRow(1);
    // The odd was typed with a comma as "3,6" and is stored as 3.6.
    EXPECT_DOUBLE_EQ(added.GetOdd(0, 1), 3.6);
    EXPECT_FALSE(added.GetMatchFlag(0));
    EXPECT_DOUBLE_EQ(added.GetMin(), 0);
    EXPECT_DOUBLE_EQ(clone.GetRow(0).GetMin(), 2);

    // Moving to row 0 leaves row 1, which flags no match. That triggers the message and the
    // removal, and the selection must then land on row 0 with its own odds on screen.
    ClickItem(d.get(), 0);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Your odds filter named <Odds filter n' 2> do not concern any match and will be removed.");
    EXPECT_EQ(clone.GetCount(), 1);
    EXPECT_EQ(List(d.get())->topLevelItemCount(), 1);
    EXPECT_EQ(d->GetCurrentRow(), 0);
    EXPECT_EQ(Text(d.get(), D::OddEditId(0, 0)), "1.5");

    // The only row is never dropped, nor removed.
    Check(d.get(), 0);
    // Match 0 was flagged at the start, so the click just above cleared it and the only row now
    // concerns no match.
    Click(d.get(), D::IDC_BUTTON_FILTER_GRID);
    EXPECT_EQ(clone.GetCount(), 1);
    Click(d.get(), D::IDC_BUTTON_REMOVE_CONDITION);
    EXPECT_EQ(clone.GetCount(), 1);
}

TEST_F(ConditionOddsDialogTest, BoundsFromTheOddsOfTheFlaggedMatches) {
    clone.AddRow();
    // If this match were counted, the sum bounds below would come out as 12.5 and 18.5 instead of
    // 3.5 and 9.5.
    for (int k = 0; k < 3; ++k) clone.GetRow(0).SetOdd(2, k, 9);  // not flagged
    auto d = Open();
    Check(d.get(), 0);
    Check(d.get(), 1);
    TypeOdds(d.get(), 0, "1.5", "3.6", "6.0");
    TypeOdds(d.get(), 1, "2.0", "3.0", "3.5");
    Click(d.get(), D::IDC_BUTTON_BOUNDS_ADD);
    // The lowest odds of the two flagged matches are 1.5 and 2.0, the highest 6.0 and 3.5, hence
    // 3.5 and 9.5 as sums.
    EXPECT_DOUBLE_EQ(clone.GetRow(0).GetMin(), 3.5);
    EXPECT_DOUBLE_EQ(clone.GetRow(0).GetMax(), 9.5);
    EXPECT_FALSE(d->GetControl<QWidget>(D::IDC_BUTTON_BOUNDS_MULTIPLY)->isEnabled());

    Click(d.get(), D::IDC_RADIO_ODDS_MULTIPLY);
    EXPECT_TRUE(clone.GetRow(0).IsProductMode());
    // The mode decides which pair of bounds can be edited, so the sum fields lock as soon as
    // product mode is on.
    EXPECT_FALSE(d->GetControl<QWidget>(D::IDC_EDIT_SUM_MIN)->isEnabled());
    Click(d.get(), D::IDC_BUTTON_BOUNDS_MULTIPLY);
    // The same getters now return product bounds: 1.5 * 2.0 = 3 and 6.0 * 3.5 = 21.
    EXPECT_DOUBLE_EQ(clone.GetRow(0).GetMin(), 3.0);
    EXPECT_DOUBLE_EQ(clone.GetRow(0).GetMax(), 21.0);
    EXPECT_EQ(Text(d.get(), D::IDC_EDIT_PRODUCT_MAX), "21");
    // The sum pair keeps what it showed.
    EXPECT_EQ(Text(d.get(), D::IDC_EDIT_SUM_MAX), "9.5");
}

TEST_F(ConditionOddsDialogTest, PercentagesBecomeOddsWhenTheirTotalIsNearAHundred) {
    struct Case {
        const char *p1, *pN, *p2;
        const char *o1, *oN, *o2;
    };
    // Rebuilt before Open because each case below needs a match of its own.
    MakeUnion(7);
    auto d = Open();
    // With no match flagged the button has nothing to work on and says so.
    Click(d.get(), D::IDC_BUTTON_CONVERT_ODDS);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "At least one match has to be selected in order to be converted");

    // The first case shows the usual arithmetic: the majority sign gives 100 / 60, cut and not
    // rounded to 1.66, while the others give 90 / 25 = 3.6 and 90 / 15 = 6. Without a majority all
    // three use the second form, so 90 / 34 is cut to 2.64. In the case with a total of 90 the
    // results are 90 / 90 = 1 and 81 / 4 = 20.25.
    const Case cases[] = {
        {"60", "25", "15", "1.66", "3.6", "6"},
        {"34", "33", "33", "2.64", "2.72", "2.72"},  // no majority
        {"89.9", "0", "0", "89.9", "0", "0"},        // total out of reach: unchanged
        {"110.1", "0", "0", "110.1", "0", "0"},
        {"90", "0", "0", "1", "20.25", "20.25"},     // values below 4 count as 4, the total stays 90
        {"70", "25", "5", "1.42", "2.2", "7"},       // the far sign is very unlikely
        {"60", "5", "35", "1.66", "22", "2"},        // the near sign is very unlikely
    };
    for (int m = 0; m < 7; ++m) {
        Check(d.get(), m);
        TypeOdds(d.get(), m, cases[m].p1, cases[m].pN, cases[m].p2);
    }
    Click(d.get(), D::IDC_BUTTON_CONVERT_ODDS);
    // No new box appears: leaving two matches unconverted is not reported as long as others were
    // converted.
    EXPECT_EQ(box.shown.size(), 1u);
    for (int m = 0; m < 7; ++m) {
        EXPECT_EQ(Text(d.get(), D::OddEditId(m, 0)), cases[m].o1) << m;
        EXPECT_EQ(Text(d.get(), D::OddEditId(m, 1)), cases[m].oN) << m;
        EXPECT_EQ(Text(d.get(), D::OddEditId(m, 2)), cases[m].o2) << m;
    }
    // Unflags the five converted matches and leaves those with totals of 89.9 and 110.1, so this
    // time nothing at all can be converted.
    for (int m : {0, 1, 4, 5, 6}) Check(d.get(), m);
    Click(d.get(), D::IDC_BUTTON_CONVERT_ODDS);
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[1].text.substr(0, 36), "No match has been converted from per");
}

TEST_F(ConditionOddsDialogTest, TheOddsFileKeepsTheFlaggedMatches) {
    const fs::path dir = fs::path(testing::TempDir()) / "odds_dialog";
    fs::create_directories(dir);
    const std::string path = (dir / "odds.txt").string();
    // Removes what an earlier run may have left, so the text read back can only come from this
    // export.
    fs::remove(path);
    auto d = Open();
    Check(d.get(), 1);
    Check(d.get(), 3);
    TypeOdds(d.get(), 1, "1.75", "3.1", "4.2");
    TypeOdds(d.get(), 3, "2", "3", "4");
    // No answer is queued, so the choice ends without a path, yet the suggested name is still
    // recorded.
    Click(d.get(), D::IDC_BUTTON_EXPORT_FILE);  // cancelled
    ASSERT_EQ(files.shown.size(), 1u);
    EXPECT_EQ(files.shown[0].initialName, "odds_filter.txt");
    // The export starts in the folder of the last system opened or saved.
    SetLastFolder(dir.string() + "/");
    files.answers = {path};
    Click(d.get(), D::IDC_BUTTON_EXPORT_FILE);
    // The last folder is global state and would otherwise change the names suggested later.
    SetLastFolder("");
    ASSERT_EQ(files.shown.size(), 2u);
    EXPECT_EQ(files.shown[1].initialName, (dir / "odds_filter.txt").string());
    // Only flagged matches are written, numbered from 1, with two decimals and a semicolon after
    // each value. Match index 1 thus becomes "2;1.75;3.10;4.20;".
    EXPECT_EQ(ReadAll(path), "2;1.75;3.10;4.20;\r\n4;2.00;3.00;4.00;\r\n");

    files.answers = {path};
    Click(d.get(), D::IDC_BUTTON_IMPORT_FILE);
    // A reference into the condition, so it also shows the result of the later imports.
    const COddsFilter& row = clone.GetRow(0);
    EXPECT_DOUBLE_EQ(row.GetOdd(0, 0), 0);
    EXPECT_DOUBLE_EQ(row.GetOdd(1, 0), static_cast<double>(1.75f));
    // Imported odds carry float precision. 4.2f widened to double is not 4.2, so the expected
    // value has to be widened the same way.
    EXPECT_DOUBLE_EQ(row.GetOdd(1, 2), static_cast<double>(4.2f));
    EXPECT_TRUE(row.GetMatchFlag(3));

    // Commas, a match out of the game that ends the reading, a line missing its last value.
    WriteAll(path, "2;1,75;3,10;4,20;\r\n1;1;2\r\n5;9;9;9;\r\n3;7;7;7;\r\n");
    files.answers = {path};
    Click(d.get(), D::IDC_BUTTON_IMPORT_FILE);
    EXPECT_DOUBLE_EQ(row.GetOdd(1, 1), static_cast<double>(3.1f));
    // The line "1;1;2" sets the first two odds of match 0 and leaves the third at 0.
    EXPECT_DOUBLE_EQ(row.GetOdd(0, 0), 1);
    EXPECT_DOUBLE_EQ(row.GetOdd(0, 2), 0);
    // The line for match 3 comes after the one for match 5, which ended the reading, so its 7s
    // never arrive.
    EXPECT_DOUBLE_EQ(row.GetOdd(2, 0), 0);

    box.shown.clear();
    files.answers = {(dir / "missing.txt").string()};
    Click(d.get(), D::IDC_BUTTON_IMPORT_FILE);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_NE(box.shown[0].text.find("missing.txt"), std::string::npos);
    // A file that cannot be read leaves the odds of the previous import in place.
    EXPECT_DOUBLE_EQ(row.GetOdd(0, 0), 1);
}

TEST_F(ConditionOddsDialogTest, ApplyCountsResetAllAsksAndOkKeepsWhatWasTyped) {
    auto d = Open();
    Check(d.get(), 0);
    TypeOdds(d.get(), 0, "1", "2", "3");
    Type(d.get(), D::IDC_EDIT_SUM_MIN, "2");
    Type(d.get(), D::IDC_EDIT_SUM_MAX, "3");
    Click(d.get(), D::IDC_BUTTON_FILTER_GRID);
    // With a single flagged match the sum is just that match's odd, so the bounds 2 to 3 exclude
    // the "1" at odd 1 and leave 2 * 27 grids.
    EXPECT_EQ(d->GetLastCount(), 54);  // N or 2 on match 1, 3^3 each
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "54");

    progress.cancel = true;
    Click(d.get(), D::IDC_BUTTON_FILTER_GRID);
    // A cancelled run must not leave the earlier 54 on screen, as it would pass for the current
    // result.
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "---");
    progress.cancel = false;

    Type(d.get(), D::OddEditId(0, 0), "abc");
    Click(d.get(), D::IDC_BUTTON_FILTER_GRID);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Please enter a number.");
    Type(d.get(), D::OddEditId(0, 0), "1");

    Click(d.get(), D::IDC_BUTTON_ADD_CONDITION);
    Check(d.get(), 2);
    // Only one answer is queued, so the first reset is refused and the second goes through.
    box.answers = {IDNO};
    Click(d.get(), D::IDC_BUTTON_RESET_FILTERS);
    EXPECT_EQ(clone.GetCount(), 2);
    Click(d.get(), D::IDC_BUTTON_RESET_FILTERS);
    ASSERT_EQ(clone.GetCount(), 1);
    EXPECT_EQ(Row(0), "Odds filter n' 1");
    EXPECT_FALSE(clone.GetRow(0).GetMatchFlag(2));
    // The fresh row flags no match and excludes nothing, so all 81 grids count.
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_GRID), "81");

    Check(d.get(), 3);
    Type(d.get(), D::OddEditId(3, 2), "2.5");
    Type(d.get(), D::IDC_EDIT_SUM_MAX, "7");
    // OK is pressed right after typing, with no other button in between, so it has to store the
    // pending field texts itself.
    Click(d.get(), IDOK);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(clone.GetRow(0).GetOdd(3, 2), 2.5);
    EXPECT_DOUBLE_EQ(clone.GetRow(0).GetMax(), 7);
}

TEST_F(ConditionOddsDialogTest, DisablingShowsInTheListAndDoubleClickToggles) {
    // Only the match count changes. Developing the union for 15 matches would mean 3^15 =
    // 14,348,907 grids, and nothing here counts them.
    SetNbMatch(15);
    info = LotoFootDraw();
    info.GetTeamNames().SetHomeName(0, "Lyon");
    info.GetTeamNames().SetAwayName(0, "Nantes");
    auto d = Open();
    Click(d.get(), D::IDC_BUTTON_ALL_MATCHES);
    ClickBox(d.get(), D::IDC_CHECK_DISABLE_CONDITION_ODDS);
    EXPECT_FALSE(clone.GetRow(0).IsEnabled());
    EXPECT_EQ(List(d.get())->topLevelItem(0)->text(1).toStdString(), "d");
    QTreeWidget* list = List(d.get());
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    EXPECT_TRUE(clone.GetRow(0).IsEnabled());
    EXPECT_TRUE(clone.GetRow(0).GetMatchFlag(14));
    // "All matches" stops at the size of the game: index 14 is the last of 15.
    EXPECT_FALSE(clone.GetRow(0).GetMatchFlag(15));
    Type(d.get(), D::IDC_EDIT_NAME, "Favourites");
    // The list follows the name while it is typed, without leaving the field.
    EXPECT_EQ(list->topLevelItem(0)->text(0).toStdString(), "Favourites");
    Click(d.get(), D::IDC_BUTTON_ODDS_TYPICAL);
    Screenshot(d.get(), "condition_odds_dialog");
}

TEST_F(ConditionOddsDialogTest, ARefusedOddStopsTheModeChangeAndKeepsWhatWasTyped) {
    struct Case {
        int32_t language;
        const char* message;
        const char* shot;
    };
    for (const Case& c : {Case{kLanguageEnglish, "Please enter a number.", "condition_odds_refused_en"},
                          Case{kLanguageFrench, "Veuillez entrer un nombre.", "condition_odds_refused_fr"}}) {
        CTextManager::SetLanguage(c.language);
        SetNbMatch(15);
        clone.ResetAll();
        // The recorder is shared by both languages, and the checks below expect exactly one box
        // per click.
        box.shown.clear();
        auto d = Open();
        Click(d.get(), D::IDC_BUTTON_ALL_MATCHES);
        Type(d.get(), D::IDC_EDIT_SUM_MIN, "2,5");
        Type(d.get(), D::IDC_EDIT_SUM_MAX, "9");
        // The match is flagged, so its odd is read on a mode change, and the trailing letter makes
        // it invalid.
        Type(d.get(), D::OddEditId(1, 2), "1.5x");
        // Both radios are tried, since clicking either one makes the dialog read the fields. After
        // each refusal the sum mode must still show in the radios, the enabled fields and the
        // stored row alike.
        for (const int radio : {D::IDC_RADIO_ODDS_MULTIPLY, D::IDC_RADIO_ODDS_ADD}) {
            Click(d.get(), radio);
            ASSERT_EQ(box.shown.size(), 1u) << radio;
            EXPECT_EQ(box.shown[0].text, c.message);
            box.shown.clear();
            EXPECT_EQ(Text(d.get(), D::OddEditId(1, 2)), "1.5x");
            // The text keeps its comma, which shows that the field was not rewritten from a stored
            // number.
            EXPECT_EQ(Text(d.get(), D::IDC_EDIT_SUM_MIN), "2,5");
            EXPECT_EQ(Text(d.get(), D::IDC_EDIT_SUM_MAX), "9");
            EXPECT_TRUE(FindControl<QAbstractButton>(d.get(), D::IDC_RADIO_ODDS_ADD)->isChecked());
            EXPECT_FALSE(FindControl<QAbstractButton>(d.get(), D::IDC_RADIO_ODDS_MULTIPLY)->isChecked());
            EXPECT_TRUE(d->GetControl<QWidget>(D::IDC_EDIT_SUM_MIN)->isEnabled());
            EXPECT_FALSE(clone.GetRow(0).IsProductMode());
        }
        Screenshot(d.get(), std::string(c.shot) + "_kept");

        // Corrected, the change goes through; a product of 15 odds of 1.5 survives a show and
        // a store unchanged.
        Type(d.get(), D::OddEditId(1, 2), "6");
        Click(d.get(), D::IDC_RADIO_ODDS_MULTIPLY);
        EXPECT_TRUE(box.shown.empty());
        EXPECT_TRUE(clone.GetRow(0).IsProductMode());
        Click(d.get(), D::IDC_BUTTON_ODDS_TYPICAL);
        Click(d.get(), D::IDC_BUTTON_BOUNDS_MULTIPLY);
        const double min = clone.GetRow(0).GetMin();
        // Exact comparison is sound here: 1.5^15 is 3^15 / 2^15, which a double holds without
        // rounding.
        EXPECT_EQ(min, std::pow(1.5, 15));
        EXPECT_EQ(Text(d.get(), D::IDC_EDIT_PRODUCT_MIN), "437.8938903808594");
        Screenshot(d.get(), c.shot);
        Click(d.get(), IDOK);
        // OK reads the bound back from its text, so this fails if the field shows too few digits.
        EXPECT_EQ(clone.GetRow(0).GetMin(), min);
        EXPECT_EQ(clone.GetRow(0).GetMax(), std::pow(6.0, 15));
    }
}

}  // namespace
