/*
 * Opens the main window and the windows reachable from it at several grid sizes and languages, and
 * reports what window_layout::Faults finds in them. A size reaches the window either through the
 * stored settings, written before Open, or through the display settings dialog while it is open.
 * Modal windows are handled by a CModalCloser whose callback is set before the command or click
 * that opens them. The display scales are global, so the fixture resets them after each test.
 */
#include <QAbstractButton>
#include <QLineEdit>
#include <QSlider>

#include <cstdlib>
#include <functional>

#include "korvella_dlg_fixture.h"
#include "model/system_document.h"
#include "support/window_layout.h"
#include "ui/common_dialogs.h"
#include "ui/grid_sign_editor.h"
#include "ui/progress_dialog.h"
#include "ui/reductor_dialogs.h"

namespace {

struct DisplaySize {
    int width, height;
};

// Used in trace messages, for example "70 x 500".
std::string SizeName(const DisplaySize& s) { return std::to_string(s.width) + " x " + std::to_string(s.height); }

class WindowLayoutTest : public KorvellaDlgTest {
protected:
    void TearDown() override {
        KorvellaDlgTest::TearDown();
        ResetDisplayScales();
        ResetDocumentSettings();
    }
    // The scales that the display settings give for an editor of that size, stored as at the
    // end of an earlier run.
    void StoreDisplaySize(const DisplaySize& size) {
        // A scale is the editor's size divided by 11 across and by 75.75 down. The default editor
        // of 44 x 303 gives 4 and 4; 70 x 500 gives about 6.36 and 6.60.
        scaleX = size.width / 11.0;
        scaleY = size.height / 75.75;
        SaveDisplayScales(CRegistrySettings(kProgramKeyPath));
        // The globals go back to their defaults, so the window can get this size only by loading
        // the stored values.
        ResetDisplayScales();
    }
    void SetDisplaySizeByDialog(const DisplaySize& size) {
        CModalCloser closer;
        // Fills in the dialog from inside its modal run: both sizes first, then OK, which applies
        // them. The callback has to be in place before RunCommand.
        closer.onModal = [&](QWidget* w) {
            FindControl<QLineEdit>(w, CDialogGridCustomView::IDC_EDIT_WIDTH)->setText(QString::number(size.width));
            FindControl<QLineEdit>(w, CDialogGridCustomView::IDC_EDIT_HEIGHT)->setText(QString::number(size.height));
            FindControl<QAbstractButton>(w, IDOK)->click();
        };
        dlg->RunCommand(32854);
        // One title means that the dialog opened and that no further modal window, such as a
        // message, followed it.
        ASSERT_EQ(closer.titles.size(), 1u);
    }
    // The editor shows every cell, and each match's names stand on that match's cells.
    void ExpectGridRowsLinedUp(const std::string& where) {
        SCOPED_TRACE(where);
        dlg->show();
        // Pending layout and resize events must be handled before the geometries below are read.
        QApplication::processEvents();
        const CGridSignEditor* editor = dlg->GetGridEditor();
        const QRect box = editor->geometry();
        // The last match and the third sign: the bottom right cell, which the editor's box must
        // still contain.
        const QRect last = editor->GetCellRect(kMaxMatches - 1, 2);
        EXPECT_GE(box.width(), last.x() + last.width());
        EXPECT_GE(box.height(), last.y() + last.height());
        for (int m = 0; m < kMaxMatches; ++m) {
            const QRect cell = editor->GetCellRect(m, 0);
            // Cell rectangles are relative to the editor, while the name fields share the editor's
            // parent coordinates, hence the added box.y(). For the last match this asks for the
            // row after the final one.
            const int nextTop = box.y() + editor->GetCellRect(m + 1, 0).y();
            for (int id : {CKorvellaDlg::HomeEditId(m), CKorvellaDlg::AwayEditId(m)}) {
                const QRect name = dlg->GetControl<QLineEdit>(id)->geometry();
                EXPECT_EQ(name.y(), box.y() + cell.y()) << "match " << m;
                // Strictly less, so at least one pixel stays free between a name field and the
                // next row.
                EXPECT_LT(name.y() + name.height(), nextTop) << "match " << m;
            }
        }
        const std::vector<std::string> faults = window_layout::Faults(dlg.get());
        for (const std::string& f : faults) ADD_FAILURE() << f;
    }
};

// The smallest and largest sizes that the settings accept, with one in between.
constexpr DisplaySize kSizes[] = {{36, 270}, {55, 380}, {70, 500}};

TEST_F(WindowLayoutTest, MainWindowTakesTheStoredDisplaySizeAtStart) {
    // A restart for each size: the scales are stored before Open, and Close ends the run before
    // the next size is written.
    for (const DisplaySize& size : kSizes) {
        StoreDisplaySize(size);
        Open();
        ExpectGridRowsLinedUp("restart at " + SizeName(size));
        Close();
    }
}

TEST_F(WindowLayoutTest, MainWindowTakesTheDisplaySizeChosenInItsDialog) {
    Open();
    // The same window stays open throughout, so each size must replace the one before without a
    // restart.
    for (const DisplaySize& size : kSizes) {
        SetDisplaySizeByDialog(size);
        ExpectGridRowsLinedUp("display settings OK at " + SizeName(size));
    }
    // And back to the default size, the window shrinks again.
    SetDisplaySizeByDialog({44, 303});
    ExpectGridRowsLinedUp("back to the default size");
    EXPECT_EQ(dlg->GetGridEditor()->size(), QSize(44, 303));
}

// Both modes of the main window, in both languages, at the largest grid.
TEST_F(WindowLayoutTest, MainWindowWholeInBothModesAndLanguages) {
    StoreDisplaySize({70, 500});
    for (const char* language : {"EN", "FR"}) {
        // Written before Open, so that the window starts in this language.
        CRegistrySettings(kProgramKeyPath).WriteString("language", language);
        Open();
        for (int command : {32827, 32826}) {  // expert, then combinations
            dlg->RunCommand(command);
            dlg->show();
            QApplication::processEvents();
            // Traces the mode that the engine reports after the command, not the command id.
            SCOPED_TRACE(std::string(language) + " mode " + std::to_string(dlg->GetDocument().GetEngine().GetMode()));
            for (const std::string& f : window_layout::Faults(dlg.get())) {
                ADD_FAILURE() << f;
            }
            // A picture is kept for expert mode only, one per language.
            if (command == 32827) {
                EXPECT_TRUE(dlg->grab().save(QString::fromStdString(testing::TempDir() + "korvella_main_70x500_" +
                                                                    language + ".png")));
            }
        }
        Close();
    }
}

// Every window that the main window opens, with what each opens in turn.
class EveryWindowTest : public WindowLayoutTest {
protected:
    // Checks each modal window that opens, opens the windows it leads to, then closes it.
    void CheckEachModal(CModalCloser& closer) {
        // Together with CheckWindowAndFollowers this recurses: a modal window is checked, its
        // buttons are clicked under a new closer, and the windows they open are checked the same
        // way.
        closer.onModal = [this](QWidget* w) { CheckWindowAndFollowers(w); };
    }
    // Records the class name and the faults instead of failing at once, so that the test can
    // report them after the whole tour.
    void CheckWindowAndFollowers(QWidget* w) {
        const std::string name = w->metaObject()->className();
        opened.push_back(name);
        QApplication::processEvents();
        for (const std::string& f : window_layout::Faults(w)) faults.push_back(f);
        // Kept test files hold a picture of each window, to look at.
        if (std::getenv("KORVELLA_KEEP_TEST_FILES"))
            w->grab().save(QString::fromStdString(testing::TempDir() + name + "_" + shotSuffix + ".png"));
        // For each window class, the ids of the buttons that lead to further windows. The id alone
        // isn't enough: 1403 and 1404 are each listed under two classes.
        static const std::map<std::string, std::vector<int>> followers = {
            {"CDialogTestGrid", {1403, 1400, 1404, 1553, 1494}},
            {"CDialogCouponSummary", {1403}},
            {"CDialogListGrid", {1170}},
            {"CDialogPrint", {1413}},
            {"CDialogConditionPrefered", {1404}},
            {"CDialogFinaliseGrid", {1172, 1413}},
        };
        const auto it = followers.find(name);
        if (it == followers.end()) return;
        for (int id : it->second) {
            auto* button = FindControl<QAbstractButton>(w, id);
            // An absent or disabled button is skipped without a failure. The list of expected
            // windows in the test is what catches a window that was not reached.
            if (!button || !button->isEnabled()) continue;
            // Set up before the click, which may not return until the window it opens has closed.
            CModalCloser inner;
            CheckEachModal(inner);
            button->click();
        }
    }
    // A LotoFoot draw with a distribution and a reduced system, so every command has work.
    void PrepareSystem() {
        CSystemDocument& doc = dlg->GetDocument();
        std::string repartition;
        // Gives "50;30;20-50;30;20-..." with 15 groups; the dash is left out before the first.
        for (int m = 0; m < 15; ++m) repartition += (m ? "-" : "") + std::string("50;30;20");
        doc.GetGridInfo().SetAll(42, 41, "LF15", "LotoFoot 15", 15, 1.0f, "Football", "12/01/2027", "15:00",
                                 repartition, 500000, "10/01/2027 09:30");
        // Three signs on each of four matches give 3 x 3 x 3 x 3 = 81 ways to fill them, which
        // leaves something to reduce.
        for (int m = 0; m < 4; ++m) doc.GetGeneratorGrid().SetSignSet(m, SIGN_1 | SIGN_N | SIGN_2);
        // The grid was changed directly, so the generator is invalidated before the refresh and
        // the click that computes the reduction.
        doc.InvalidateGenerator();
        dlg->RefreshData(false);
        dlg->GetControl<QAbstractButton>(1001)->click();
        ASSERT_GT(dlg->GetPlayedCount(), 1);
    }
    void OpenEveryWindow() {
        for (const std::string& f : window_layout::Faults(dlg.get())) faults.push_back(f);
        const int commands[] = {1102,  1103,  1096,  1097,  1098,  1100,  1101,  1105,  1106,  32824,
                                1099,  1021,  32818, 32869, 32852, 32867, 32876, 32845, 32871, 32877,
                                32880, 32881, 32854, 32882, 32834, 32874};
        for (int id : commands) {
            CModalCloser closer;
            CheckEachModal(closer);
            // Cleared each time, since an earlier command may have left the document marked as
            // modified.
            dlg->SetModified(false);
            dlg->RunCommand(id);
        }
        // These are created and shown here directly instead of through a command, so they are
        // checked by hand and deleted by this loop.
        for (QWidget* w : std::initializer_list<QWidget*>{new CDialogLanguage(), new CProgressDialog(),
                                                          new CDialogReductorEngine(&dlg->GetDocument().GetEngine())}) {
            w->show();
            CheckWindowAndFollowers(w);
            delete w;
        }
        // The closing window, at the end.
        CModalCloser closer;
        CheckEachModal(closer);
        dlg->SetModified(false);
        // Closing opens a last modal window, so the closer above must already be waiting. The
        // dialog is destroyed afterwards: dlg is null when this method returns, and the next case
        // needs a new Open.
        dlg->reject();
        dlg.reset();
    }

    // Class names in the order of opening; a window opened twice appears twice.
    std::vector<std::string> opened;
    std::vector<std::string> faults;
    // Language and size for the picture names, such as "FR_70x500", so that the cases don't
    // overwrite each other's files.
    std::string shotSuffix;
};

TEST_F(EveryWindowTest, EveryCaptionFitsAndNoControlCoversAnother) {
    const struct {
        const char* language;
        // The default and the largest grid, each in both languages.
        DisplaySize size;
    } cases[] = {{"EN", {44, 303}}, {"FR", {44, 303}}, {"EN", {70, 500}}, {"FR", {70, 500}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " at " + SizeName(c.size));
        CRegistrySettings(kProgramKeyPath).WriteString("language", c.language);
        StoreDisplaySize(c.size);
        // One fixture object serves the four cases, so the lists are emptied or the results of the
        // last case would count again.
        opened.clear();
        faults.clear();
        shotSuffix = std::string(c.language) + "_" + std::to_string(c.size.width) + "x" + std::to_string(c.size.height);
        Open();
        PrepareSystem();
        OpenEveryWindow();
        // Without this check, a command that opened nothing would go unnoticed, since a window
        // that isn't shown reports no faults.
        for (const char* window : {"CDialogTestGrid", "CDialogCouponSummary", "CDialogWinnings", "CDialogPrint",
                                   "CDialogPrintCrossSettings", "CDialogFinaliseGrid", "CDialogMessage",
                                   "CDialogConditionPreferedImport", "CDialogLiveScore", "CDialogGridCustomView"})
            EXPECT_NE(std::find(opened.begin(), opened.end(), window), opened.end()) << window;
        for (const std::string& f : faults) ADD_FAILURE() << f;
        ResetDisplayScales();
    }
}

}  // namespace
