/*
 * Runs the commands that compute, view, edit and export the final grids, and checks the document,
 * labels and messages. A test opens the window, sets trebles on the generator grid and presses
 * 1001 to filter and reduce; the systems come from the stored library or, after 1088, from the
 * engine. A change to the generator or the filters drops what was computed from them, and a
 * filtered count of -1 means not computed. Dialogs run modally inside a command, so their input
 * comes from CModalCloser's onModal or from a timer, set up beforehand.
 */
#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "coupons/coupon_preview_dialog.h"
#include "dialogs/grid_editor_dialog.h"
#include "dialogs/percentage_generator_dialog.h"
#include <QMenuBar>
#include "app/main_menus.h"
#include "dialogs/condition_1x2_dialog.h"
#include "dialogs/condition_estimation_dialog.h"
#include "infra/text_exports.h"
#include "model/condition_estimation.h"
#include "platform/cp1252.h"
#include "platform/http_session.h"
#include "support/fake_draw.h"
#include "ui/grid_display_dialog.h"
#include "ui/reductor_dialogs.h"
#include <QComboBox>
#include "korvella_dlg_fixture.h"
#include "model/grid_factory.h"
#include "model/system_document.h"
#include "model/systems_library.h"
#include "platform/file.h"
#include "platform/shell.h"
#include "support/allocation_limit.h"

namespace {

namespace fs = std::filesystem;

class KorvellaFinalCommandsTest : public KorvellaDlgTest {
protected:
    // Price, multiple import and the document settings belong to the process and not to a window.
    // They are put back here, so that a price of 0.1 from one test does not reach the costs
    // expected in the next.
    void TearDown() override {
        KorvellaDlgTest::TearDown();
        ResetDocumentSettings();
        SetMultipleImport(0);
        SetGridPrice(1.0f);
    }
    CSystemDocument& Doc() { return dlg->GetDocument(); }
    CGrid& Generator() { return Doc().GetGeneratorGrid(); }
    void Press(int id) { dlg->GetControl<QAbstractButton>(id)->click(); }
    // Trebles on the first matches, the others keep their single "1".
    void Trebles(int count) {
        // Three signs on each of count matches make 3^count grids: 27 for 3, 81 for 4. The grid is
        // written directly, so the document must be told to drop what it derived from the old one,
        // and the window to show it.
        for (int m = 0; m < count; ++m) Generator().SetSignSet(m, SIGN_1 | SIGN_N | SIGN_2);
        Doc().InvalidateGenerator();
        dlg->RefreshData(false);
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& m : box.shown) texts.push_back(m.text);
        return texts;
    }
    std::vector<std::vector<std::string>> ListRows() const {
        std::vector<std::vector<std::string>> rows;
        auto* list = dlg->GetControl<QTreeWidget>(1172);
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < 4; ++c) row.push_back(list->topLevelItem(r)->text(c).toStdString());
            rows.push_back(row);
        }
        return rows;
    }
};

// processEvents lets the shown window lay itself out and paint before it is grabbed. The check is
// that the picture could be written, not what it shows; the ending of the name selects the format.
void SaveScreenshot(QWidget& widget, const std::string& name) {
    widget.show();
    QApplication::processEvents();
    EXPECT_TRUE(widget.grab().save(QString::fromStdString(testing::TempDir() + name)));
}

// Works from the stored systems with the N-2 guarantee. Three trebles make 27 grids, of which a
// reduction keeps at least one and fewer than 27. Button 1001 is enabled while there is something
// to compute and disabled once the reduction is known.
TEST_F(KorvellaFinalCommandsTest, ComputeFromThePrecomputedSystems) {
    Open();
    Trebles(3);
    Press(1018);  // N-2
    EXPECT_EQ(Doc().GetEngine().GetGuarantee(), 2);
    EXPECT_EQ(Text(1005), "---");
    EXPECT_TRUE(dlg->GetControl<QAbstractButton>(1001)->isEnabled());
    Press(1001);
    ASSERT_TRUE(Doc().HasReducedGrids());
    const int32_t reduced = Doc().GetReducedCount();
    EXPECT_GT(reduced, 0);
    EXPECT_LT(reduced, 27);
    EXPECT_EQ(Text(1005), std::to_string(reduced));
    EXPECT_EQ(Text(1390), FormatText("%1.1f", {static_cast<double>(reduced)}));
    EXPECT_FALSE(dlg->GetControl<QAbstractButton>(1001)->isEnabled());
    // A second press with the reduction known starts nothing.
    Press(1001);
    EXPECT_EQ(Doc().GetReducedCount(), reduced);
    SaveScreenshot(*dlg, "korvella_after_reduction.png");
}

TEST_F(KorvellaFinalCommandsTest, ComputeWithTheEngineOnACoverage) {
    Open();
    Trebles(4);
    Press(1088);
    EXPECT_EQ(Doc().GetEngine().GetMode(), 0);
    dlg->GetControl<QSlider>(1085)->setValue(90);
    EXPECT_EQ(Doc().GetEngine().GetCoveragePercent(), 90);
    EXPECT_EQ(Text(1111), "90.00");
    // Nothing filtered yet: Compute filters and reduces in one go.
    EXPECT_EQ(Doc().GetFilteredCount(), -1);
    Press(1001);
    // One press did both steps: the filter let the 3^4 = 81 grids through and the engine reduced
    // them.
    EXPECT_EQ(Doc().GetFilteredCount(), 81);
    ASSERT_GT(Doc().GetReducedCount(), 0);
    EXPECT_EQ(Text(1005), std::to_string(Doc().GetReducedCount()));
    EXPECT_NE(Text(1114), "-");
    EXPECT_NE(Text(1113), "-");
    EXPECT_TRUE(dlg->isEnabled());
    SaveScreenshot(*dlg, "korvella_after_engine_reduction.png");
}

// Failing memory must end in one message and not in a half-made result: the filtered grids and the
// generator stay, no reduction is stored, and the same button works again once memory is back.
TEST_F(KorvellaFinalCommandsTest, ComputeOutOfMemoryShowsTheErrorAndKeepsTheSystem) {
    if (!CAllocationLimit::IsAvailable()) GTEST_SKIP() << "operator new belongs to the sanitizer";
    Open();
    const CLotoFootGridFactory factoryTexts;  // registered again after the fixture's fresh text table
    SetMultipleReducedGrids(0);
    SetRecomposeMultipleGrids(false);
    Trebles(13);  // N-1: the stored system of 59049 grids
    Press(1080);
    EXPECT_EQ(Doc().GetFilteredCount(), 1594323);
    const CGrid generator = Generator();
    box.shown.clear();
    {
        const CAllocationLimit limit(512 * 1024);
        Press(1001);
        // Proves that an allocation was refused, as the message alone does not name the cause. The
        // block ends the limit before the checks allocate memory of their own.
        EXPECT_GT(limit.Refused(), 0);
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{"Grid generation: an internal error has occured"});
    EXPECT_FALSE(Doc().HasReducedGrids());
    EXPECT_EQ(Text(1005), "---");
    EXPECT_EQ(Doc().GetFilteredCount(), 1594323);
    EXPECT_TRUE(Generator().IsEqual(generator));
    EXPECT_TRUE(dlg->GetControl<QAbstractButton>(1001)->isEnabled());
    Press(1001);
    EXPECT_EQ(Doc().GetReducedCount(), 59049);
}

// The figures shown after the run are kept as text, New resets them to "-", and Open has to bring
// back the same text.
TEST_F(KorvellaFinalCommandsTest, AReopenedReductionShowsItsSavedFigures) {
    Open();
    Trebles(4);
    Press(1088);
    dlg->GetControl<QSlider>(1085)->setValue(90);
    Press(1001);
    ASSERT_GT(Doc().GetReducedCount(), 0);
    const std::string coverage = Text(1114), ratio = Text(1113);
    // A "-" on both sides would compare equal and prove nothing, so the figures must be real.
    ASSERT_NE(coverage, "-");
    ASSERT_NE(ratio, "-");

    const std::string path = testing::TempDir() + "korvella_reopened_" + std::to_string(::getpid()) + ".krva";
    files.answers = {path};
    ASSERT_TRUE(dlg->RunCommand(32870));  // Save As
    ASSERT_TRUE(dlg->RunCommand(32783));  // New
    EXPECT_EQ(Text(1114), "-");
    files.answers = {path};
    ASSERT_TRUE(dlg->RunCommand(32784));  // Open
    EXPECT_TRUE(box.shown.empty());
    EXPECT_EQ(Text(1005), std::to_string(Doc().GetReducedCount()));
    EXPECT_EQ(Text(1114), coverage);
    EXPECT_EQ(Text(1113), ratio);
    SaveScreenshot(*dlg, "korvella_reopened_reduction.png");
    fs::remove(path);
}

// Zero filtered grids is a result and differs from -1, not filtered yet: the label shows "0", and
// compute answers with a message instead of a reduction.
TEST_F(KorvellaFinalCommandsTest, ComputeWhenTheFiltersLeftNothing) {
    Open();
    Trebles(2);
    // No grid has 16 signs "1" on 15 matches.
    Doc().GetCondition1X2().SetMin(0, 16);
    // SetMin writes straight into the condition, so the filtered grids have to be dropped by hand.
    Doc().InvalidateFiltered();
    Press(1080);
    EXPECT_EQ(Text(1004), "0");
    box.shown.clear();
    Press(1001);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "The filters that have been defined have removed all the grids of your system");
    EXPECT_FALSE(Doc().HasReducedGrids());
    EXPECT_EQ(Text(1005), "---");

    dlg->RunCommand(32812);  // Filters > Reset all
    EXPECT_EQ(Doc().GetFilteredCount(), -1);
    EXPECT_EQ(Doc().GetCondition1X2().GetMin(0), 0);
}

// A choice that differs from the current one marks the system modified and drops the reduction;
// the same choice pressed again does neither. The cases depend on their order: 1019 counts as a
// change first and as a repeat right after.
TEST_F(KorvellaFinalCommandsTest, SettingsTakeEffectAtOnce) {
    Open();
    Trebles(3);
    Press(1001);
    ASSERT_TRUE(Doc().HasReducedGrids());

    // The guarantee already set does nothing, not even a refresh.
    dlg->SetModified(false);
    Press(1017);
    EXPECT_FALSE(dlg->IsModified());
    EXPECT_TRUE(Doc().HasReducedGrids());

    const struct {
        int control;
        bool changes;
    } cases[] = {{1019, true}, {1019, false}, {1016, true}, {1383, true}, {1383, false}, {1381, true}};
    for (const auto& c : cases) {
        // Reduces again after a case that dropped the reduction; after a repeat the reduction is
        // still there and the button is disabled, so the press does nothing.
        Press(1001);
        ASSERT_TRUE(Doc().HasReducedGrids()) << c.control;
        dlg->SetModified(false);
        Press(c.control);
        EXPECT_EQ(dlg->IsModified(), c.changes) << c.control;
        EXPECT_EQ(Doc().HasReducedGrids(), !c.changes) << c.control;
        if (c.changes) {
            EXPECT_TRUE(dlg->GetControl<QAbstractButton>(c.control)->isChecked()) << c.control;
        }
    }
    EXPECT_EQ(Doc().GetEngine().GetGuarantee(), 0);
    EXPECT_EQ(GetMultipleReducedGrids(), 0);

    // The wanted number of grids.
    Press(1089);
    EXPECT_EQ(Doc().GetEngine().GetMode(), 1);
    auto* wanted = dlg->GetControl<QLineEdit>(1086);
    EXPECT_TRUE(wanted->isEnabled());
    wanted->clear();
    QTest::keyClicks(wanted, "5");
    EXPECT_EQ(Doc().GetEngine().GetWantedCount(), 5);
}

// The three sets share one window, so a choice in one must not untick the choice in another. With
// a press in each, one button per set has to stay checked.
TEST_F(KorvellaFinalCommandsTest, EachRadioSetKeepsOneChoice) {
    Open();
    const std::vector<std::vector<int>> sets = {{1016, 1017, 1018, 1019}, {1088, 1089}, {1381, 1382, 1383}};
    auto checkedOf = [&](const std::vector<int>& set) {
        std::vector<int> checked;
        for (int id : set)
            if (dlg->GetControl<QAbstractButton>(id)->isChecked()) checked.push_back(id);
        return checked;
    };
    Press(1018);
    Press(1088);
    Press(1383);
    // Writes the document's values back to the controls, so the choices must be in the document
    // and not just on screen.
    dlg->RefreshData(false);
    for (const auto& set : sets) EXPECT_EQ(checkedOf(set).size(), 1u) << set.front();
    EXPECT_EQ(checkedOf(sets[0]), std::vector<int>{1018});
    EXPECT_EQ(checkedOf(sets[2]), std::vector<int>{1383});
    // Pressing the choice already made keeps it on screen.
    Press(1018);
    EXPECT_EQ(checkedOf(sets[0]), std::vector<int>{1018});
    EXPECT_EQ(checkedOf(sets[1]), std::vector<int>{1088});
}

// Coverage moves by one and stays between 1 and 100: 99 goes to 100 and 100 stays, 2 goes to 1 and
// 1 stays, 50 goes to 49.
TEST_F(KorvellaFinalCommandsTest, CoverageStepsStopAtTheirBounds) {
    Open();
    Press(1088);
    CReductorEngine& engine = Doc().GetEngine();
    const struct {
        int start, button, expected;
    } cases[] = {{100, 1122, 100}, {99, 1122, 100}, {1, 1123, 1}, {2, 1123, 1}, {50, 1123, 49}};
    for (const auto& c : cases) {
        engine.SetCoveragePercent(c.start);
        dlg->SetModified(false);
        Press(c.button);
        EXPECT_EQ(engine.GetCoveragePercent(), c.expected) << c.start;
        EXPECT_TRUE(dlg->IsModified()) << c.start;  // refreshed even at the bound
        EXPECT_EQ(dlg->GetControl<QSlider>(1085)->value(), c.expected);
    }
}

// The expected rows are built from the library and not from fixed numbers, so they follow its
// data. A row needs a system for its trebles and doubles: together at most 15 matches, and not
// both 0.
TEST_F(KorvellaFinalCommandsTest, SystemsListFollowsTheLibraryAndThePrice) {
    Open();
    dlg->RunCommand(32826);  // combinations mode
    const CSystemsLibrary& library = GetSystemsLibrary();
    std::vector<std::vector<std::string>> expected;
    for (int t = 0; t <= 15; ++t)
        for (int d = 0; d <= 15 - t; ++d) {
            if (t == 0 && d == 0) continue;
            int32_t singles = 0;
            // The number of grids is returned and the number of singles comes back through the
            // last argument; a result of 0 or less gives no row.
            const int32_t grids = library.GetGridCount(GetMultipleReducedGrids(), 1, t, d, singles);
            if (grids > 0)
                expected.push_back({std::to_string(t), std::to_string(d), std::to_string(grids),
                                    FormatText("%.1f", {static_cast<double>(singles)})});
        }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ListRows(), expected);
    auto* list = dlg->GetControl<QTreeWidget>(1172);
    EXPECT_EQ(list->headerItem()->text(0).toStdString(), "Nbr treble");
    EXPECT_EQ(list->headerItem()->text(3).toStdString(), "System cost");
    EXPECT_EQ(list->columnWidth(2), 83);
    SaveScreenshot(*dlg, "korvella_systems_list.png");

    dlg->RunCommand(32861);  // 0.1 per grid
    const auto cheap = ListRows();
    ASSERT_EQ(cheap.size(), expected.size());
    for (size_t r = 0; r < cheap.size(); ++r) {
        int32_t singles = 0;
        library.GetGridCount(GetMultipleReducedGrids(), 1, std::stoi(cheap[r][0]), std::stoi(cheap[r][1]), singles);
        // The product is taken in float and widened afterwards, because multiplying in double
        // could round to another last digit in a borderline case.
        EXPECT_EQ(cheap[r][3], FormatText("%.1f", {static_cast<double>(static_cast<float>(singles) * 0.1f)}));
        EXPECT_EQ(std::vector<std::string>(cheap[r].begin(), cheap[r].begin() + 3),
                  std::vector<std::string>(expected[r].begin(), expected[r].begin() + 3));
    }

    // Another guarantee gives the library's other systems.
    Press(1018);
    int32_t singles = 0;
    int rows = 0;
    for (int t = 0; t <= 15; ++t)
        for (int d = 0; d <= 15 - t; ++d)
            if ((t || d) && library.GetGridCount(GetMultipleReducedGrids(), 2, t, d, singles) > 0) ++rows;
    EXPECT_EQ(list->topLevelItemCount(), rows);
}

// Without a draw one message gives the reason, and with a draw of another game a different one
// does. The dialog opens afterwards in both cases, so the closer counts 1 and then 2.
TEST_F(KorvellaFinalCommandsTest, RecordFiltersSayWhyTheyAreUnavailable) {
    Open();
    box.shown.clear();
    CModalCloser closer;
    dlg->RunCommand(1105);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, dlg->GetText("MESSAGE_FILTER_USAGE_CONDITION"));
    // The dialog still opens, to be read only.
    EXPECT_EQ(closer.titles.size(), 1u);
    EXPECT_FALSE(Doc().HasRecordFilters());

    Doc().GetGridInfo().SetAll(12, 0, "Stoto", "Stoto 12", 13, 1.0f, "", "", "", "", 0, "");
    box.shown.clear();
    dlg->RunCommand(1105);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "The filter on Winings Estimation is only available for French Loto Foot game.");
    EXPECT_EQ(closer.titles.size(), 2u);

    box.shown.clear();
    dlg->RunCommand(1106);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "The filter on Winings Estimation is only available for French Loto Foot game.");
}

// Whether singles can be joined into multiples depends on what the engine found, so both outcomes
// are accepted. The message must agree with the document's own count and with the number played
// before the command.
TEST_F(KorvellaFinalCommandsTest, RecombineMultiples) {
    Open();
    Trebles(4);
    Press(1088);
    dlg->GetControl<QSlider>(1085)->setValue(95);
    Press(1001);
    const int32_t played = dlg->GetPlayedCount();
    ASSERT_GT(played, 1);
    box.shown.clear();
    dlg->RunCommand(32813);
    ASSERT_EQ(box.shown.size(), 1u);
    const int32_t multiples = Doc().GetMultipleCount();
    if (multiples > 0) {
        EXPECT_EQ(box.shown[0].text, FormatText("Your system know contains %i grids instead of %i single grids",
                                                {multiples, played}));
    } else {
        EXPECT_EQ(box.shown[0].text, "No multiple grid can be reconstituted in your system");
    }
    EXPECT_TRUE(dlg->IsModified());
}

// Goes through the ends an export can have: nothing to export, a cancelled file dialog, a written
// file and a folder that does not exist.
TEST_F(KorvellaFinalCommandsTest, TextExports) {
    Open();
    box.shown.clear();
    dlg->RunCommand(32809);
    EXPECT_EQ(Messages(), std::vector<std::string>{"There is no reduced grid to export"});
    EXPECT_TRUE(files.shown.empty());

    Trebles(3);
    Press(1001);
    ASSERT_GT(dlg->GetPlayedCount(), 0);
    box.shown.clear();
    dlg->RunCommand(32844);  // cancelled in the file dialog
    ASSERT_EQ(files.shown.size(), 1u);
    // The proposed name ends in the 13 characters of "bulletins.txt"; the folder before it is not
    // checked.
    EXPECT_EQ(files.shown[0].initialName.substr(files.shown[0].initialName.size() - 13), "bulletins.txt");
    EXPECT_TRUE(box.shown.empty());

    const std::string path = testing::TempDir() + "korvella_export_grids.txt";
    fs::remove(path);
    files.answers = {path};
    dlg->RunCommand(32809);
    EXPECT_TRUE(box.shown.empty());
    // The same export into memory gives the expected bytes. The file is read in binary, so no line
    // ending is changed on the way.
    CMemFile expected;
    ExportGridsCsv(expected, Doc());
    std::ifstream in(path, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), expected.GetBytes());
    // Two empty exports would also be equal.
    EXPECT_FALSE(written.str().empty());
    fs::remove(path);

    // A folder that does not exist: the error is shown and nothing else happens.
    files.answers = {testing::TempDir() + "no_such_folder/grilles.txt"};
    dlg->RunCommand(32809);
    ASSERT_EQ(box.shown.size(), 1u);
    // The type can also carry the buttons, so the icon bit is picked out with a mask.
    EXPECT_EQ(box.shown[0].type & MB_ICONERROR, static_cast<unsigned>(MB_ICONERROR));
}

TEST_F(KorvellaFinalCommandsTest, MultipleImportTogglesWithItsMessage) {
    Open();
    box.shown.clear();
    dlg->RunCommand(32873);
    EXPECT_EQ(GetMultipleImport(), 1);
    dlg->RunCommand(32873);
    EXPECT_EQ(GetMultipleImport(), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Importing a multiple file selection has been enabled.",
                                                    "Importing a multiple file selection has been disabled."}));
}

TEST_F(KorvellaFinalCommandsTest, FilterSynthesisWithoutFilters) {
    Open();
    CModalCloser closer;
    std::string shown;
    // Runs while the dialog is open, when its text can still be read; the closer closes it
    // afterwards.
    closer.onModal = [&](QWidget* w) {
        if (auto* edit = w->findChild<QPlainTextEdit*>()) shown = edit->toPlainText().toStdString();
    };
    dlg->RunCommand(32882);
    ASSERT_EQ(closer.titles.size(), 1u);
    EXPECT_EQ(closer.titles[0], "Filters synthesis");
    EXPECT_NE(shown.find("No filter defined"), std::string::npos) << shown;
}

TEST_F(KorvellaFinalCommandsTest, HelpPagesOpenThroughTheShell) {
    Open();
    DefaultShell().opened.clear();
    dlg->RunCommand(32840);
    dlg->RunCommand(32841);
    ASSERT_EQ(DefaultShell().opened.size(), 2u);
    EXPECT_EQ(DefaultShell().opened[0], dlg->GetText("URL_MARVESSA_KRVA_HELP"));
    EXPECT_EQ(DefaultShell().opened[1], dlg->GetText("URL_MARVESSA_KRVA_NEWS"));
    EXPECT_TRUE(DefaultShell().lastMaximised);
}

}  // namespace

namespace {

TEST_F(KorvellaFinalCommandsTest, PercentageGridsJoinTheAddedGrids) {
    Open();
    CModalCloser closer;
    int generated = 0;
    // Fills in the dialog from inside its own modal loop. A window without this field is another
    // one and is left to the closer, which also makes the cast further down valid.
    closer.onModal = [&](QWidget* w) {
        auto* nbGrids = FindControl<QLineEdit>(w, CDialogGeneratorPercentage::IDC_EDIT_NB_GRID_TO_GENERATE);
        if (!nbGrids) return;
        nbGrids->selectAll();
        QTest::keyClicks(nbGrids, "2");
        // Two grids: "1" or "2" on the first match.
        for (int sign = 0; sign < 3; ++sign) {
            auto* edit = FindControl<QLineEdit>(w, CDialogGeneratorPercentage::PercentageEditId(0, sign));
            edit->selectAll();
            QTest::keyClicks(edit, sign == 1 ? "0" : "50");
        }
        FindControl<QAbstractButton>(w, CDialogGeneratorPercentage::IDC_BUTTON_GENERATE)->click();
        generated = static_cast<CDialogGeneratorPercentage*>(w)->GetGeneratedCount();
        FindControl<QAbstractButton>(w, IDOK)->click();
    };
    Press(1103);
    ASSERT_EQ(generated, 2);
    // Two generated singles join the system, and since the grids to filter have changed, the
    // filtered count is -1. The second run adds to the first: 2 + 2 = 4.
    EXPECT_EQ(Doc().CountAddedSingles(), 2);
    EXPECT_EQ(Doc().GetFilteredCount(), -1);
    Press(1103);
    EXPECT_EQ(Doc().GetAddedCount(), 4);
    EXPECT_EQ(Text(1004), "---");
    EXPECT_EQ(closer.titles.size(), 2u);

    // Cancel keeps what was added.
    closer.onModal = nullptr;
    Press(1103);
    EXPECT_EQ(Doc().GetAddedCount(), 4);
}

TEST_F(KorvellaFinalCommandsTest, ViewsOfTheSystemAndTheDraw) {
    Open();
    Trebles(3);
    Press(1001);
    CModalCloser closer;
    dlg->RunCommand(32867);
    dlg->RunCommand(32877);
    ASSERT_EQ(closer.titles.size(), 2u);
    EXPECT_EQ(closer.titles[0], "Répartition des signes dans votre jeu");
    EXPECT_TRUE(Doc().HasSignDistribution());
}

}  // namespace

namespace {

// OK alone must not drop the filtered and reduced grids; a changed value must. Cancel is tried on
// the three buttons.
TEST_F(KorvellaFinalCommandsTest, FilterDialogGivesBackOnlyAChange) {
    enum Action { kCancel, kOkUnchanged, kOkChanged };
    const struct {
        int button;
        Action action;
        bool dropped;
    } cases[] = {{1096, kCancel, false}, {1096, kOkUnchanged, false}, {1096, kOkChanged, true},
                 {1097, kCancel, false}, {1097, kOkUnchanged, false}, {1098, kCancel, false}};
    Open();
    Trebles(3);
    for (const auto& c : cases) {
        // The changed case leaves a minimum of 14 in the document, which would spoil the 27 = 3^3
        // filtered grids the next case starts from.
        dlg->RunCommand(32812);  // Filters > Reset all
        Press(1080);
        Press(1001);
        ASSERT_EQ(Doc().GetFilteredCount(), 27);
        ASSERT_TRUE(Doc().HasReducedGrids());
        dlg->SetModified(false);
        CModalCloser closer;
        closer.onModal = [&](QWidget* w) {
            if (c.action == kCancel) return;
            if (c.action == kOkChanged) {
                auto* edit = FindControl<QLineEdit>(w, CDialogCondition1X2::MinEditId(0));
                edit->selectAll();
                QTest::keyClicks(edit, "14");
            }
            FindControl<QAbstractButton>(w, IDOK)->click();
        };
        Press(c.button);
        ASSERT_EQ(closer.titles.size(), 1u) << c.button;
        EXPECT_EQ(Doc().GetFilteredCount() == -1, c.dropped) << c.button << " " << c.action;
        EXPECT_EQ(Doc().HasReducedGrids(), !c.dropped) << c.button << " " << c.action;
        EXPECT_EQ(dlg->IsModified(), c.dropped) << c.button << " " << c.action;
        if (c.action == kOkChanged) {
            EXPECT_EQ(Doc().GetCondition1X2().GetMin(0), 14);
            Press(1080);
            // Twelve matches are fixed on "1", so 14 need two of the three trebles: 1 grid with
            // none off plus 3 * 2 with one off make 7.
            EXPECT_EQ(Text(1004), "7");  // at most one of the three trebles off "1"
        }
    }
}

// Answers every request with one prepared draw.
class CDrawSession : public IHttpSession {
public:
    // The body is built at each request, so a change to draw shows in the next download.
    HttpResponse Get(const HttpRequest&) override {
        HttpResponse r;
        r.error = HttpResponse::Error::None;
        r.status = 200;
        r.body = cp1252::FromUtf8(FakeGridElement(draw));
        return r;
    }
    CFakeDraw draw;
};

// The condition judges a grid by the distribution as well as by its bounds, so a new distribution
// changes which grids pass. OK in the dialog must therefore drop the filtered grids, although no
// bound was edited.
TEST_F(KorvellaFinalCommandsTest, EstimationOkAfterANewDistributionDropsTheFilteredGrids) {
    CDrawSession session;
    SetHttpSession(&session);
    Open();
    for (int m = 0; m < 15; ++m) {
        session.draw.repartition += std::string(m ? "-" : "") + "50;30;20";
        session.draw.teams.push_back({"H", "A"});
    }
    session.draw.id = 42;
    CGridInfo record;
    ASSERT_TRUE(record.ReadServerText(FakeGridFields(session.draw)));
    Doc().LoadGridInfo(record);
    Trebles(3);
    CConditionEstimation& condition = Doc().GetConditionEstimation();
    condition.SetMaxSwitch(0, true);
    condition.SetMaxAmount(0, 20000);
    Doc().InvalidateFiltered();
    Press(1080);
    const int32_t before = Doc().GetFilteredCount();
    ASSERT_GT(before, 0);

    // The server now gives another distribution; Update, then OK with the bounds unchanged.
    session.draw.repartition.clear();
    for (int m = 0; m < 15; ++m) session.draw.repartition += std::string(m ? "-" : "") + "20;30;50";
    session.draw.downloadDate = "11/01/2027 18:00";
    CModalCloser closer;
    closer.onModal = [](QWidget* w) {
        // Update has to come before OK: it fetches the new distribution, and OK then hands it to
        // the document.
        FindControl<QAbstractButton>(w, CDialogConditionEstimation::IDC_BUTTON_UPDATE)->click();
        FindControl<QAbstractButton>(w, IDOK)->click();
    };
    dlg->RunCommand(1105);
    SetHttpSession(nullptr);
    ASSERT_EQ(closer.titles.size(), 1u);
    EXPECT_EQ(condition.GetDate(), "11/01/2027 18:00");
    EXPECT_EQ(Doc().GetFilteredCount(), -1);

    // Filtering again keeps what the new distribution accepts.
    Press(1080);
    // Counted grid by grid with the condition itself, as a second way to the number the filter
    // gives.
    int32_t accepted = 0;
    const CPackedGridList& grids = Doc().GetUnionGrids();
    for (int32_t i = 0; i < grids.GetCount(); ++i) accepted += condition.IsAccepted(*grids[i]) ? 1 : 0;
    // If both distributions accepted the same number, old filtered grids would not stand out.
    EXPECT_NE(accepted, before);
    EXPECT_EQ(Doc().GetFilteredCount(), accepted);
}

// The number of matches is changed from the display settings instead of the main window, with the
// same results: the signs on match 3 stay, as 3 is below 7, and one double gives 2 grids.
TEST_F(KorvellaFinalCommandsTest, DisplaySettingsChangeTheNumberOfMatches) {
    Open();
    Generator().SetSignSet(3, SIGN_1 | SIGN_2);
    Doc().InvalidateGenerator();
    CModalCloser closer;
    closer.onModal = [&](QWidget* w) {
        if (auto* matches = FindControl<QComboBox>(w, CDialogGridCustomView::IDC_COMBO_NB_MATCHES))
            matches->setCurrentIndex(matches->findText("7"));
        if (auto* ok = FindControl<QAbstractButton>(w, IDOK)) ok->click();
    };
    box.answers = {IDYES};  // keep the filters, adapted
    dlg->RunCommand(32854);
    ASSERT_EQ(closer.titles.size(), 1u);
    EXPECT_EQ(GetNbMatch(), 7);
    EXPECT_EQ(dlg->GetControl<QComboBox>(1082)->currentText(), "7");
    EXPECT_EQ(Generator().GetSignSet(3), SIGN_1 | SIGN_2);
    EXPECT_FALSE(dlg->GetControl<QLineEdit>(CKorvellaDlg::HomeEditId(7))->isEnabled());
    EXPECT_EQ(Text(1003), "2");
}

TEST_F(KorvellaFinalCommandsTest, OtherPriceAndParameters) {
    Open();
    Trebles(2);
    Press(1001);
    const int32_t reduced = Doc().GetReducedCount();
    CModalCloser closer;
    closer.onModal = [&](QWidget* w) {
        if (auto* edit = w->findChild<QLineEdit*>()) {
            edit->selectAll();
            QTest::keyClicks(edit, "0.3");
        }
        FindControl<QAbstractButton>(w, IDOK)->click();
    };
    dlg->RunCommand(32881);
    EXPECT_FLOAT_EQ(GetGridPrice(), 0.3f);
    // 0.3f is not exactly 0.3, so the expected cost widens the float instead of using the double
    // 0.3.
    EXPECT_EQ(Text(1390), FormatText("%1.1f", {reduced * static_cast<double>(0.3f)}));
    EXPECT_TRUE(dlg->GetMenu()->FindAction(32881)->isChecked());

    closer.onModal = [&](QWidget* w) { FindControl<QAbstractButton>(w, IDOK)->click(); };
    store.Clear();
    dlg->RunCommand(32824);
    EXPECT_EQ(closer.titles.size(), 2u);
    // The reduction settings are written at once.
    EXPECT_TRUE(store.Query(kProgramKeyPath, "MaxIteration").has_value());
}

// Enhancing starts from an existing reduction. It may find nothing better but must not give more
// grids than before, hence the less-or-equal.
TEST_F(KorvellaFinalCommandsTest, EnhanceAfterAnEngineReduction) {
    Open();
    Trebles(5);
    Press(1088);
    dlg->GetControl<QSlider>(1085)->setValue(80);
    // Enhancing with no reduction has nothing to improve.
    dlg->RunCommand(32832);
    EXPECT_FALSE(Doc().HasReducedGrids());
    Press(1001);
    ASSERT_TRUE(Doc().HasReducedGrids());
    const int32_t before = Doc().GetReducedCount();
    ASSERT_TRUE(Doc().CanImproveReduction());
    dlg->RunCommand(32832);
    ASSERT_TRUE(Doc().HasReducedGrids());
    EXPECT_LE(Doc().GetReducedCount(), before);
    EXPECT_EQ(Text(1005), std::to_string(Doc().GetReducedCount()));
}

}  // namespace

namespace {

TEST_F(KorvellaFinalCommandsTest, CouponsShowTheFinalGrids) {
    Open();
    // Closes the previews only: the reduction's progress window must run to its end.
    std::vector<int> shown;
    // A timer also fires in the loops of modal windows, so it can look at the active one every 10
    // ms. qobject_cast gives null for another type and for no window at all, which leaves the
    // progress window alone.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* preview = qobject_cast<CDialogListGrid*>(QApplication::activeModalWidget())) {
            shown.push_back(preview->GetGridCount());
            preview->close();
        }
    });
    closer.start(10);
    // Nothing to show on an empty generator grid: the reduction leaves no grid.
    Press(1373);
    dlg->RunCommand(32781);
    EXPECT_TRUE(shown.empty());

    // View reduces first.
    for (int m = 0; m < GetNbMatch(); ++m) Generator().SetSignSet(m, SIGN_1);
    // The reset emptied the matches and Trebles fills only the first four, so the loop above first
    // gives each one its "1"; a match without a sign would leave no grid at all.
    Trebles(4);
    Press(1088);
    dlg->GetControl<QSlider>(1085)->setValue(95);
    box.shown.clear();
    Press(1021);
    ASSERT_TRUE(Doc().HasReducedGrids());
    const int32_t reduced = Doc().GetReducedCount();
    ASSERT_EQ(shown, std::vector<int>{reduced});

    dlg->RunCommand(32813);
    const int32_t multiples = Doc().GetMultipleCount();
    Press(1021);
    ASSERT_EQ(shown.size(), 2u);
    // Once multiples exist, the preview shows them in place of the singles they were made from.
    EXPECT_EQ(shown[1], multiples > 0 ? multiples : reduced);
}

// The edited grids become the multiples: deleting the first one leaves played - 1 there, while the
// reduction keeps its count. Cancel on the added grids keeps -1, the count before any were added.
TEST_F(KorvellaFinalCommandsTest, GridEditorOnTheFinalGrids) {
    Open();
    Trebles(3);
    Press(1001);
    const int32_t played = dlg->GetPlayedCount();
    ASSERT_GT(played, 1);
    CModalCloser closer;
    closer.onModal = [&](QWidget* w) {
        if (auto* confirm = FindControl<QAbstractButton>(w, CDialogGridEditor::IDC_CHECK_DELETE_CONFIRMATION))
            confirm->setChecked(false);
        FindControl<QAbstractButton>(w, CDialogGridEditor::ColumnButtonId(0))->click();
        FindControl<QAbstractButton>(w, IDOK)->click();
    };
    dlg->RunCommand(32852);
    ASSERT_EQ(closer.titles.size(), 1u);
    EXPECT_EQ(Doc().GetMultipleCount(), played - 1);
    EXPECT_EQ(Doc().GetReducedCount(), played);

    // The added grids: Cancel keeps them as they were.
    closer.onModal = nullptr;
    Press(1102);
    EXPECT_EQ(closer.titles.size(), 2u);
    EXPECT_EQ(Doc().GetAddedCount(), -1);
}

}  // namespace

namespace {

// The run happens inside Press, so the cancel must come from an event handled during it. The
// progress window handles events at most every kPumpIntervalMs, and the zero timer fires then.
TEST_F(KorvellaFinalCommandsTest, CancelledReductionOffersComputeAgain) {
    Open();
    Trebles(5);
    Press(1088);
    dlg->GetControl<QSlider>(1085)->setValue(90);
    // Cancel as soon as the progress window lets events through.
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        // The progress window is a child of the main one, so it can be found while it lasts; at
        // other times findChild gives null.
        if (auto* progress = dlg->findChild<CDialogReductorEngine*>()) progress->OnCancel();
    });
    cancel.start(0);
    Press(1001);
    cancel.stop();
    EXPECT_FALSE(Doc().HasReducedGrids());
    EXPECT_EQ(Text(1005), "---");
    EXPECT_TRUE(dlg->GetControl<QAbstractButton>(1001)->isEnabled());
    EXPECT_EQ(dlg->findChild<CDialogReductorEngine*>(), nullptr);

    // Finalise reduces first; cancelled, it goes no further.
    cancel.start(0);
    dlg->RunCommand(1099);
    cancel.stop();
    EXPECT_FALSE(Doc().HasReducedGrids());

    Press(1001);
    EXPECT_TRUE(Doc().HasReducedGrids());
    EXPECT_FALSE(dlg->GetControl<QAbstractButton>(1001)->isEnabled());

    // Reduced now: Finalise opens its dialog, and a Cancel keeps the system as it was.
    const int32_t reduced = Doc().GetReducedCount(), multiples = Doc().GetMultipleCount();
    CModalCloser closer;
    dlg->RunCommand(1099);
    EXPECT_EQ(closer.titles.size(), 1u);
    EXPECT_EQ(Doc().GetReducedCount(), reduced);
    EXPECT_EQ(Doc().GetMultipleCount(), multiples);
}

}  // namespace

#include "final/grid_download_dialog.h"
#include "final/livescore_dialog.h"
#include "final/multiple_players_dialog.h"

namespace {

TEST_F(KorvellaFinalCommandsTest, FinalWindowsOpenFromTheirCommands) {
    Open();
    Trebles(3);
    struct Case {
        int command;
        const char* className;
    } cases[] = {{32869, "CDialogMultiplePlayer"}, {32871, "CDialogLiveScore"}, {32874, "CDialogGridDownload"},
                 {32849, "CDialogConditionOdds"},  {32807, "CDialogConditionGridSets"},
                 {32879, "CDialogConditionConcoursLF"}, {32880, "CDialogTestConcoursLF"}};
    for (const Case& c : cases) {
        std::vector<std::string> opened;
        CModalCloser closer;
        closer.onModal = [&](QWidget* w) { opened.push_back(w->metaObject()->className()); };
        // A modified system could raise the save question before the window opens.
        dlg->SetModified(false);
        dlg->RunCommand(c.command);
        // A command may open other windows first, so the class may stand anywhere in the list.
        EXPECT_NE(std::find(opened.begin(), opened.end(), c.className), opened.end()) << c.command;
    }
    // The multiple players command reduced first.
    EXPECT_TRUE(Doc().HasReducedGrids());
}

// The sounds folder is looked for beside the data file named in the settings and not beside the
// program. The setting is written before Open, so that the window starts with it.
TEST_F(KorvellaFinalCommandsTest, LiveScoreTakesTheGoalSoundFromTheInstallationsSoundsFolder) {
    // An installation elsewhere than the program: the precomputed systems and the shipped sound.
    const fs::path install = fs::path(testing::TempDir()) / "installed";
    fs::create_directories(install / "Sounds");
    const fs::path data = fs::path(KORVELLA_SOURCE_DIR) / "data";
    fs::copy_file(data / "Korvella.dat", install / "Korvella.dat", fs::copy_options::overwrite_existing);
    fs::copy_file(data / "goal.mp3", install / "Sounds" / "goal.mp3", fs::copy_options::overwrite_existing);
    CRegistrySettings(kProgramKeyPath).WriteString("dat", (install / "Korvella.dat").string());
    Open();
    std::string folder;
    CModalCloser closer;
    closer.onModal = [&](QWidget* w) {
        if (auto* live = qobject_cast<CDialogLiveScore*>(w)) folder = live->GetSoundFolder();
    };
    dlg->RunCommand(32871);
    EXPECT_EQ(folder, (install / "Sounds").string());
    EXPECT_TRUE(IsShellTargetAllowed(folder + "/" + CDialogLiveScore::kSoundFile));

    // The shipped sound is an MP3 stream: a frame header or a tag first.
    std::ifstream sound(data / "goal.mp3", std::ios::binary);
    unsigned char head[3] = {};
    sound.read(reinterpret_cast<char*>(head), 3);
    // A frame starts with eleven set bits: 0xFF gives eight and the mask 0xE0 picks the top three
    // of the next byte, so 0xFB passes, since 0xFB & 0xE0 = 0xE0.
    const bool frame = head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
    const bool tag = head[0] == 'I' && head[1] == 'D' && head[2] == '3';
    EXPECT_TRUE(frame || tag);
}

}  // namespace
