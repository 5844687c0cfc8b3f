/*
 * Drives the two reduction dialogs with simulated clicks and reads their controls back by number.
 * The settings dialog is checked for what it shows, what OK stores and when it asks about existing
 * reduced grids. The progress dialog is the engine's callback: the engine hands it figures, and
 * its return values tell the engine to go on, cancel or accept the best result. It is tested first
 * with figures set by hand and then in a real run. A fake clock decides when figures may refresh,
 * and a recording message box answers questions, so no test waits for time or a user.
 */
#include "ui/reductor_dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "base/progress.h"
#include "base/text_manager.h"
#include "model/grid.h"
#include "model/grid_factory.h"
#include "model/system_document.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/random.h"
#include "platform/settings_store.h"

namespace {

QString Text(const QWidget* dialog, int id) { return GetControlText(FindControl(dialog, id)); }
int SliderAt(const QWidget* dialog, int id) { return FindControl<QSlider>(dialog, id)->value(); }
QPushButton* Button(const QWidget* dialog, int id) { return FindControl<QPushButton>(dialog, id); }
// On the box itself: a check box takes only clicks on its box and its text.
void Tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

// Replaces the program-wide store, message box, progress and clock with objects the fixture owns,
// so tests can set time and answers and read what was asked.
class ReductorDialogsTest : public testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        SetSettingsStore(&store);
        SetMessageBox(&box);
        SetProgressFactory([] { return std::make_unique<CNullProgress>(); });
        clock.Set(10000);
        SetClock(&clock);
        // A fixed seed makes the random choices of a reduction repeat from run to run.
        SRand(4321);
    }
    // The program-wide pointers refer to members of this fixture, so they are cleared here, before
    // those members are destroyed.
    void TearDown() override {
        SetClock(nullptr);
        SetProgressFactory(nullptr);
        SetMessageBox(nullptr);
        SetSettingsStore(nullptr);
        ResetAll();
    }
    static void ResetAll() {
        CTextManager::DeleteInstance();
        ResetGridSettings();
        ResetDocumentSettings();
        ResetReductorSettings();
    }
    // Saves a picture for the eye; the test fails only if the file cannot be written.
    void Shoot(QWidget& w, const std::string& name) {
        EXPECT_TRUE(w.grab().save(QString::fromStdString(testing::TempDir() + name)));
    }

    CMemorySettingsStore store;
    CRecordingMessageBox box;
    CFakeClock clock;
};

// ---- Reduction settings ----

class CustomizeReductorTest : public ReductorDialogsTest {
protected:
    // Two doubles and a treble, reduced at N-1 by the engine.
    void MakeReducedDocument() {
        // The signs below give 2 * 2 * 3 * 1 = 12 grids, the count that later tests expect.
        SetNbMatch(4);
        CGrid& g = doc.GetGeneratorGrid();
        g.Clear();
        g.SetSignSet(0, SIGN_1 | SIGN_N);
        g.SetSignSet(1, SIGN_1 | SIGN_2);
        g.SetSignSet(2, SIGN_ALL);
        g.SetSignSet(3, SIGN_1);
        doc.GetEngine().SetMode(CReductorEngine::MODE_WANTED);
        doc.GetEngine().SetWantedCount(3);
        doc.GetEngine().SetGuarantee(1);
        // The signs were changed directly in the generator grid, so the document is told that what
        // it derived from them is out of date before it reduces.
        doc.InvalidateGenerator();
        doc.Reduce();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(doc.HasReducedGrids());
    }
    // The dialog is shown without an event loop of its own; the clicks are delivered at once, so
    // its result can be read as soon as this returns.
    void ChooseAndPressOk(CDialogCustomizeReductor& dialog, int radio) {
        dialog.show();
        QTest::mouseClick(FindControl<QRadioButton>(&dialog, radio), Qt::LeftButton);
        QTest::mouseClick(Button(&dialog, CDialogCustomizeReductor::IDC_OK), Qt::LeftButton);
    }

    CSystemDocument doc;
};

TEST_F(CustomizeReductorTest, OpensOnTheSettingsInForce) {
    // Values unlike the defaults, so a dialog that ignored the stored settings would be noticed.
    SetMaxIteration(5000);
    SetStepIteration(250);
    SetUseSuperSet(true);
    SetRecomposeMultipleGrids(false);
    CTextManager::SetLanguage(kLanguageFrench);
    CDialogCustomizeReductor dialog(&doc);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Personnaliser le moteur de réduction"));
    // In this dialog 1197 holds the total iterations and 1198 those per level, 1199 and 1200 are
    // the strict and the neighbour choice, 1566 is the recompose box, and 1 and 2 are OK and
    // Cancel.
    EXPECT_EQ(Text(&dialog, 1197), "5000");
    EXPECT_EQ(Text(&dialog, 1198), "250");
    EXPECT_FALSE(FindControl<QRadioButton>(&dialog, 1199)->isChecked());
    EXPECT_TRUE(FindControl<QRadioButton>(&dialog, 1200)->isChecked());
    EXPECT_FALSE(FindControl<QCheckBox>(&dialog, 1566)->isChecked());
    EXPECT_EQ(Text(&dialog, 1), "Valider");
    EXPECT_TRUE(Text(&dialog, 1214).startsWith(QString::fromUtf8("Une itération correspond")));
    Shoot(dialog, "customize_reductor_fr.png");
}

TEST_F(CustomizeReductorTest, PresetsFillTheEditsAndOkStoresThem) {
    // Here 1122 to 1125 are the preset buttons; in the progress dialog 1122 and 1123 are other
    // buttons, so a number has meaning only together with its dialog.
    const struct {
        int button;
        const char *total, *perLevel;
    } presets[] = {{1122, "100", "10"}, {1123, "1000", "100"}, {1124, "10000", "1000"}, {1125, "1000000", "20000"}};
    for (const auto& p : presets) {
        // The OK at the end of each pass stores new values, so every preset starts again from the
        // defaults.
        ResetReductorSettings();
        ResetDocumentSettings();
        CDialogCustomizeReductor dialog(&doc);
        dialog.show();
        // The box is ticked by default, so a stored false can only come from this click.
        Tick(FindControl<QCheckBox>(&dialog, 1566));  // untick
        QTest::mouseClick(Button(&dialog, p.button), Qt::LeftButton);
        EXPECT_EQ(Text(&dialog, 1197), p.total) << p.button;
        EXPECT_EQ(Text(&dialog, 1198), p.perLevel) << p.button;
        EXPECT_FALSE(FindControl<QCheckBox>(&dialog, 1566)->isChecked()) << "a preset must not retick the box";
        QTest::mouseClick(Button(&dialog, 1), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(GetMaxIteration(), std::stoi(p.total));
        EXPECT_EQ(GetStepIteration(), std::stoi(p.perLevel));
        EXPECT_FALSE(GetRecomposeMultipleGrids());
    }
}

TEST_F(CustomizeReductorTest, RecordThenCancelChangesNothing) {
    CDialogCustomizeReductor dialog(&doc);
    dialog.show();
    QTest::mouseClick(Button(&dialog, 1125), Qt::LeftButton);
    QTest::mouseClick(FindControl<QRadioButton>(&dialog, 1200), Qt::LeftButton);
    QTest::mouseClick(Button(&dialog, 2), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // These are the defaults, not the 1000000 and 20000 that the preset had put into the edits.
    EXPECT_EQ(GetMaxIteration(), 1000);
    EXPECT_EQ(GetStepIteration(), 100);
    EXPECT_FALSE(GetUseSuperSet());
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(CustomizeReductorTest, ARefusedEditKeepsTheDialogOpenAndStoresNothing) {
    // The refused entries are text, nothing, a fraction, a negative number and a number above
    // 2147483647.
    for (const char* typed : {"abc", "", "12.5", "-3", "99999999999"}) {
        box.shown.clear();
        CDialogCustomizeReductor dialog(&doc);
        dialog.show();
        QTest::mouseClick(FindControl<QRadioButton>(&dialog, 1200), Qt::LeftButton);
        auto* level = FindControl<QLineEdit>(&dialog, 1198);
        level->setText(typed);
        // This edit is valid, yet its 77 must not be stored: OK checks both edits before it stores
        // anything, so one bad entry leaves all settings as they were.
        FindControl<QLineEdit>(&dialog, 1197)->setText("77");
        QTest::mouseClick(Button(&dialog, 1), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible()) << typed;
        // An ASSERT, because the next line reads the first element and must not run on an empty
        // list.
        ASSERT_EQ(box.shown.size(), 1u) << typed;
        EXPECT_EQ(box.shown[0].text, "Please enter an integer between 0 and 2147483647.");
        EXPECT_EQ(GetMaxIteration(), 1000) << typed;
        EXPECT_FALSE(GetUseSuperSet()) << typed;
    }
}

TEST_F(CustomizeReductorTest, BackToStrictAsksWhetherToKeepTheReducedGrids) {
    struct Case {
        int answer;
        bool kept;
    };
    for (const Case c : {Case{IDYES, true}, Case{IDNO, false}}) {
        MakeReducedDocument();
        // Set after the reduction, so that pressing OK on the strict choice is a real change from
        // neighbours to strict while reduced grids exist.
        SetUseSuperSet(true);
        box.shown.clear();
        // The answer has to be queued before OK is pressed, since the question comes up during
        // that click.
        box.answers = {c.answer};
        CDialogCustomizeReductor dialog(&doc);
        ChooseAndPressOk(dialog, 1199);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(GetUseSuperSet());
        ASSERT_EQ(box.shown.size(), 1u);
        // The low four bits of a message box type select its buttons; the icon and other flags lie
        // above them.
        EXPECT_EQ(box.shown[0].type & 0xF, unsigned{MB_YESNO});
        EXPECT_EQ(box.shown[0].text.substr(0, 37), "It is possible that your current redu");
        EXPECT_EQ(doc.HasReducedGrids(), c.kept);
        // Dropping starts again from the filtered grids, not from the developed ones.
        EXPECT_EQ(doc.GetFilteredCount(), c.kept ? 12 : -1);
        // The 12 developed grids stay in both cases; answering No drops the reduced grids and
        // resets the filtered count to -1.
        EXPECT_EQ(doc.GetUnionList().GetCount(), 12);
    }
}

TEST_F(CustomizeReductorTest, OtherChangesNeverAsk) {
    struct Case {
        bool superSetBefore;
        bool reduced;
        int radio;
    };
    // The question needs both a change from neighbours to strict and reduced grids to lose; each
    // case lacks at least one of the two.
    const Case cases[] = {
        {false, true, 1200},   // to neighbours
        {false, true, 1199},   // no change
        {true, false, 1199},   // to strict without reduced grids
        {true, true, 1200},    // no change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        // A separate document is needed for the case without a reduction, because doc still holds
        // reduced grids from the earlier passes.
        CSystemDocument fresh;
        if (c.reduced) MakeReducedDocument();
        SetUseSuperSet(c.superSetBefore);
        box.shown.clear();
        CDialogCustomizeReductor dialog(c.reduced ? &doc : &fresh);
        ChooseAndPressOk(dialog, c.radio);
        EXPECT_TRUE(box.shown.empty());
        // The choice is stored whether or not there was anything to ask about.
        EXPECT_EQ(GetUseSuperSet(), c.radio == 1200);
        if (c.reduced) {
            EXPECT_TRUE(doc.HasReducedGrids());
        }
    }
}

// ---- Reduction progress ----

// An engine whose figures a test sets by hand.
class CFiguresEngine : public CReductorEngine {
public:
    // These figures are plain members of the base engine, while the iteration counts are virtual
    // calls, so those are supplied by the overrides below.
    void Set(int32_t targets, int32_t best, float coverage, float quality) {
        m_nbTargets = targets;
        m_best = best;
        m_coverage = coverage;
        m_quality = quality;
    }
    int32_t GetTotalIterations() const override { return total; }
    int32_t GetLevelIterations() const override { return level; }
    int32_t total = 0, level = 0;
};

class ReductorEngineDialogTest : public ReductorDialogsTest {
protected:
    std::unique_ptr<CDialogReductorEngine> Open(CReductorEngine& engine, int32_t language = kLanguageFrench) {
        // The language is set before the dialog is built and shown, because its texts are applied
        // on the first show.
        CTextManager::SetLanguage(language);
        // The dialog registers itself with the engine and takes itself off when destroyed, so the
        // engine has to outlive it; the tests declare the engine first for that reason.
        auto dialog = std::make_unique<CDialogReductorEngine>(&engine);
        dialog->show();
        return dialog;
    }
};

TEST_F(ReductorEngineDialogTest, OpensOnTheGoalAndNoFigures) {
    struct Case {
        int32_t mode, k, percent, wanted;
        const char *guarantee, *goalLabel, *goal, *bestLabel;
    };
    // Coverage and library modes show the percentage as the goal and the number of grids as the
    // best. Wanted mode swaps them: the goal is the count, 50, and the best is a coverage. The
    // guarantee reads N less k, with a plain N for 0.
    const Case cases[] = {
        {CReductorEngine::MODE_COVERAGE, 0, 95, 1, "N", "Couverture de la Garantie à:", "95%", "Nombre réduit de grilles"},
        {CReductorEngine::MODE_COVERAGE, 2, 100, 1, "N-2", "Couverture de la Garantie à:", "100%",
         "Nombre réduit de grilles"},
        {CReductorEngine::MODE_WANTED, 3, 100, 50, "N-3", "Nombre de grilles souhaitées", "50",
         "Couverture de la Garantie à:"},
        {CReductorEngine::MODE_LIBRARY, 1, 100, 7, "N-1", "Couverture de la Garantie à:", "100%",
         "Nombre réduit de grilles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goal);
        CFiguresEngine engine;
        engine.SetMode(c.mode);
        engine.SetGuarantee(c.k);
        engine.SetCoveragePercent(c.percent);
        engine.SetWantedCount(c.wanted);
        auto dialog = Open(engine);
        EXPECT_EQ(engine.GetCallback(), dialog.get());
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Réductions des grilles par Stabilisation"));
        EXPECT_EQ(Text(dialog.get(), 1007), c.guarantee);
        EXPECT_EQ(Text(dialog.get(), 1131), QString::fromUtf8(c.goalLabel));
        EXPECT_EQ(Text(dialog.get(), 1008), c.goal);
        EXPECT_EQ(Text(dialog.get(), 1134), QString::fromUtf8(c.bestLabel));
        EXPECT_EQ(Text(dialog.get(), 1006), "-");
        EXPECT_EQ(Text(dialog.get(), 1005), "-");
        EXPECT_EQ(Text(dialog.get(), 1125), QString::fromUtf8("Stabilité: 0.00%"));
        // The slider runs upside down: no stability puts it at 100.
        EXPECT_EQ(SliderAt(dialog.get(), 1121), 100);
        // There is no reduction to accept yet, while cancelling is possible from the start.
        EXPECT_FALSE(Button(dialog.get(), 1122)->isEnabled());
        EXPECT_TRUE(Button(dialog.get(), 1123)->isEnabled());
    }
}

TEST_F(ReductorEngineDialogTest, FiguresChangeAtMostEveryQuarterSecond) {
    CFiguresEngine engine;
    engine.Set(400, 100, 93.5f, 42.7f);
    engine.total = 12;
    engine.level = 3;
    auto dialog = Open(engine);
    // 100 ms after opening is within the quarter second, so the dashes stay although the engine
    // already has figures.
    clock.Advance(100);
    EXPECT_EQ(dialog->Poll(engine), kReductorGoOn);
    EXPECT_EQ(Text(dialog.get(), 1006), "-");
    EXPECT_EQ(Text(dialog.get(), 1005), "-");

    clock.Advance(200);
    dialog->Poll(engine);
    EXPECT_EQ(Text(dialog.get(), 1006), "400");
    EXPECT_EQ(Text(dialog.get(), 1005), "100");
    // The share of grids saved: 1 - 100 / 400 = 75%.
    EXPECT_EQ(Text(dialog.get(), 1128), "75.00%");
    EXPECT_EQ(SliderAt(dialog.get(), 1116), 75);
    EXPECT_EQ(Text(dialog.get(), 1129), "93.50%");
    // The slider takes whole numbers, so 93.5 is cut to 93.
    EXPECT_EQ(SliderAt(dialog.get(), 1115), 93);
    EXPECT_EQ(Text(dialog.get(), 1130), QString::fromUtf8("Qualité: 42.70%"));
    // The quality is cut to 42 before it is taken from 100, giving 58; cutting 57.3 afterwards
    // would give 57.
    EXPECT_EQ(SliderAt(dialog.get(), 1120), 58);
    EXPECT_EQ(Text(dialog.get(), 1132), "12");
    EXPECT_EQ(Text(dialog.get(), 1133), "3");
    EXPECT_TRUE(Button(dialog.get(), 1122)->isEnabled());

    // Exactly 250 ms later is still too soon.
    engine.Set(400, 50, 99.0f, 10.0f);
    // The interval must be exceeded, not just reached. The refused poll does not restart the wait,
    // so a single millisecond more is enough.
    clock.Advance(250);
    dialog->Poll(engine);
    EXPECT_EQ(Text(dialog.get(), 1005), "100");
    clock.Advance(1);
    dialog->Poll(engine);
    EXPECT_EQ(Text(dialog.get(), 1005), "50");
    EXPECT_EQ(Text(dialog.get(), 1128), "87.50%");
}

TEST_F(ReductorEngineDialogTest, WithoutAReductionTheFiguresStayAtZero) {
    CFiguresEngine engine;
    // With a best of 0 the engine's 80 and 60 are not shown: coverage and quality stay at zero,
    // the quality slider stays at 100 and there is nothing to accept.
    engine.Set(400, 0, 80.0f, 60.0f);
    auto dialog = Open(engine);
    clock.Advance(300);
    dialog->Poll(engine);
    EXPECT_EQ(Text(dialog.get(), 1005), "-");
    EXPECT_EQ(Text(dialog.get(), 1128), "0.00%");
    EXPECT_EQ(Text(dialog.get(), 1129), "0.00%");
    EXPECT_EQ(SliderAt(dialog.get(), 1120), 100);
    EXPECT_EQ(Text(dialog.get(), 1130), QString::fromUtf8("Qualité: 0.00%"));
    EXPECT_FALSE(Button(dialog.get(), 1122)->isEnabled());
}

TEST_F(ReductorEngineDialogTest, WantedModeShowsTheBestAsACoverage) {
    CFiguresEngine engine;
    engine.SetMode(CReductorEngine::MODE_WANTED);
    engine.SetWantedCount(50);
    engine.Set(400, 50, 87.25f, 50.0f);
    auto dialog = Open(engine);
    clock.Advance(300);
    dialog->Poll(engine);
    EXPECT_EQ(Text(dialog.get(), 1008), "50");
    // The engine's best is 50 grids, the same as the goal, so the coverage is the figure that
    // tells something.
    EXPECT_EQ(Text(dialog.get(), 1005), "87.25%");
}

TEST_F(ReductorEngineDialogTest, StabilityAndPreparationAreShownAsShares) {
    struct Case {
        int32_t lo, hi, value;
        const char* stability;
        int slider;
        const char* preparation;
    };
    // The share is measured from lo to hi: 100 of 0 to 400 is 25%, and the slider shows 100 - 25 =
    // 75. An empty range must not divide by zero; it counts as full once the value has reached hi
    // and as nothing before that.
    const Case cases[] = {
        {0, 400, 100, "Stabilité: 25.00%", 75, "25.00%"},
        {0, 10, 50, "Stabilité: 100.00%", 0, "100.00%"},  // above 100: held there
        {0, 99, 99, "Stabilité: 100.00%", 0, "100.00%"},  // the last candidate, just above 100
        {0, 0, 0, "Stabilité: 100.00%", 0, "100.00%"},    // an empty range, at its end
        {5, 5, 0, "Stabilité: 0.00%", 100, "0.00%"},      // an empty range, short of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stability);
        CFiguresEngine engine;
        auto dialog = Open(engine);
        clock.Advance(300);
        EXPECT_EQ(dialog->OnStability(engine, c.lo, c.hi, c.value), kReductorGoOn);
        EXPECT_EQ(Text(dialog.get(), 1125), QString::fromUtf8(c.stability));
        EXPECT_EQ(SliderAt(dialog.get(), 1121), c.slider);
        // Time moves on again so that this call too falls outside the quarter second limit.
        clock.Advance(300);
        dialog->OnPreparationProgress(engine, c.lo, c.hi, c.value);
        EXPECT_EQ(Text(dialog.get(), 1126), c.preparation);
        // Unlike the stability slider, this one runs over the range itself: 100 of 0 to 400 stands
        // at 100, not 25, and 50 of 0 to 10 is held at 10.
        EXPECT_EQ(SliderAt(dialog.get(), 1114), std::clamp(c.value, c.lo, c.hi));
    }
    CFiguresEngine engine;
    auto dialog = Open(engine);
    // The clock has not moved since the dialog opened, so the display is not due, yet the value is
    // kept. It is also kept unlimited; the hold at 100% applies to the display.
    dialog->OnStability(engine, 0, 10, 50);
    EXPECT_FLOAT_EQ(dialog->GetStability(), 500.1f);
}

TEST_F(ReductorEngineDialogTest, InEnglishQualityAndStabilityHaveNoText) {
    CFiguresEngine engine;
    engine.Set(10, 5, 100, 100);
    auto dialog = Open(engine, kLanguageEnglish);
    clock.Advance(300);
    dialog->OnStability(engine, 0, 10, 5);
    // In English the quality and stability labels stay empty, while the other texts are present.
    EXPECT_EQ(Text(dialog.get(), 1130), "");
    EXPECT_EQ(Text(dialog.get(), 1125), "");
    EXPECT_EQ(Text(dialog.get(), 1238), "Grids preparation");
    EXPECT_EQ(Text(dialog.get(), 1122), "Accept current best reduction");
    Shoot(*dialog, "reductor_engine_en.png");
}

TEST_F(ReductorEngineDialogTest, AButtonPressIsFinal) {
    struct Case {
        int button;
        int32_t answer;
    };
    for (const Case c : {Case{1123, kReductorCancel}, Case{1122, kReductorAcceptBest}}) {
        CFiguresEngine engine;
        // A best above 0 is needed, as the accept button is otherwise disabled and could not be
        // pressed.
        engine.Set(100, 10, 90, 90);
        auto dialog = Open(engine);
        clock.Advance(300);
        dialog->Poll(engine);
        ASSERT_TRUE(Button(dialog.get(), c.button)->isEnabled());
        QTest::mouseClick(Button(dialog.get(), c.button), Qt::LeftButton);
        // Either press disables both buttons, so the first decision cannot be replaced.
        EXPECT_FALSE(Button(dialog.get(), 1122)->isEnabled());
        EXPECT_FALSE(Button(dialog.get(), 1123)->isEnabled());
        // Each kind of callback repeats the answer on every call, so the engine gets it wherever
        // it asks next. The 300 ms steps also let the display refresh, which must not enable the
        // accept button again.
        for (int i = 0; i < 3; ++i) {
            clock.Advance(300);
            EXPECT_EQ(dialog->Poll(engine), c.answer);
            EXPECT_EQ(dialog->OnStability(engine, 0, 10, 1), c.answer);
            EXPECT_EQ(dialog->OnPreparationProgress(engine, 0, 10, 1), c.answer);
        }
        // A later refresh with a reduction must not offer the other choice again.
        EXPECT_FALSE(Button(dialog.get(), 1122)->isEnabled());
        EXPECT_TRUE(dialog->isVisible());
    }
}

TEST_F(ReductorEngineDialogTest, EscapeCancelsWithoutClosing) {
    CFiguresEngine engine;
    auto dialog = Open(engine);
    // QDialog would close on Escape; here the key counts as Cancel and the window stays open.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(dialog->GetStop(), kReductorCancel);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ReductorEngineDialogTest, LeavesTheEngineWithoutCallbackWhenDestroyed) {
    CFiguresEngine engine;
    // Destroys the dialog while the engine lives on; a callback left in place would point to a
    // deleted object.
    Open(engine).reset();
    EXPECT_EQ(engine.GetCallback(), nullptr);
}

// ---- A real run ----

// The dialog in a run where every callback takes 7 ms; a test acts at a chosen callback.
class CTimedDialog : public CDialogReductorEngine {
public:
    CTimedDialog(CReductorEngine* engine, CFakeClock& clock) : CDialogReductorEngine(engine), m_clock(clock) {}
    // The base class decides its answer before Step runs the hook, so a press made by the hook can
    // only count from a later callback.
    int32_t Poll(const CReductorEngine& engine) override { return Step(CDialogReductorEngine::Poll(engine)); }
    int32_t OnPreparationProgress(const CReductorEngine& engine, int32_t lo, int32_t hi, int32_t pos) override {
        ++preparations;
        return Step(CDialogReductorEngine::OnPreparationProgress(engine, lo, hi, pos));
    }
    int32_t OnStability(const CReductorEngine& engine, int32_t lo, int32_t hi, int32_t value) override {
        ++stabilities;
        return Step(CDialogReductorEngine::OnStability(engine, lo, hi, value));
    }
    std::function<void()> onCall;
    int calls = 0, preparations = 0, stabilities = 0;

private:
    int32_t Step(int32_t answer) {
        // At 7 ms a call, 36 calls or 252 ms must pass before the figures may change again.
        m_clock.Advance(7);
        ++calls;
        if (onCall) onCall();
        return answer;
    }
    CFakeClock& m_clock;
};

class ReductorRunTest : public ReductorEngineDialogTest {
protected:
    void SetUp() override {
        // Runs first because it resets the match count, which is set to 7 just below, and installs
        // the clock the dialog reads.
        ReductorEngineDialogTest::SetUp();
        SetNbMatch(7);
        CGrid all;
        for (int m = 0; m < 7; ++m) all.SetSignSet(m, SIGN_ALL);
        // Seven trebles develop into 3 to the 7th, 2187 grids.
        targets = DevelopGrid(all, false);
        engine.SetMode(CReductorEngine::MODE_COVERAGE);
        engine.SetGuarantee(2);
        engine.SetGrids(targets);
        CTextManager::SetLanguage(kLanguageFrench);
        dialog = std::make_unique<CTimedDialog>(&engine, clock);
        dialog->show();
    }
    // A press as the user makes it: queued, and seen only when the dialog pumps.
    void PressLater(int id) {
        // The dialog is the timer's context, so the press is dropped if the dialog is destroyed
        // first. The run sees it only because the callbacks let waiting events through.
        QTimer::singleShot(0, dialog.get(), [this, id] { QTest::mouseClick(Button(dialog.get(), id), Qt::LeftButton); });
    }

    CPackedGridList targets;
    CReductorStabilisation engine;
    // Declared after the engine and so destroyed before it, as the dialog's destructor still needs
    // the engine.
    std::unique_ptr<CTimedDialog> dialog;
};

TEST_F(ReductorRunTest, CancelStopsTheRunWithoutResult) {
    bool pressed = false;
    dialog->onCall = [&] {
        // The flag limits this to one press, since the count can still read 1000 when another kind
        // of callback runs the hook.
        if (!pressed && dialog->preparations == 1000) {
            pressed = true;
            PressLater(1123);
        }
    };
    // A cancelled run returns -1, and the best stays at -1 as well, so a caller can tell it from a
    // real count.
    EXPECT_EQ(engine.Run(), -1);
    EXPECT_EQ(engine.GetStop(), kReductorCancel);
    EXPECT_EQ(dialog->GetStop(), kReductorCancel);
    EXPECT_EQ(engine.GetBest(), -1);
    // The press comes after the 1000th call, so the preparation has to end well before a count of
    // 2187.
    EXPECT_LT(dialog->preparations, 2187) << "the preparation should have stopped";
    EXPECT_FALSE(Button(dialog.get(), 1123)->isEnabled());
}

TEST_F(ReductorRunTest, AcceptBestEndsWithTheBestReductionSoFar) {
    bool pressed = false, shot = false;
    dialog->onCall = [&] {
        // The best may already be known before the display refreshes; waiting for the button makes
        // sure that the dialog shows it too.
        if (!shot && engine.GetBest() > 0 && Button(dialog.get(), 1122)->isEnabled()) {
            shot = true;
            // Handles the waiting paint events, so the picture shows the current figures.
            QCoreApplication::processEvents();
            Shoot(*dialog, "reductor_engine_running.png");
            EXPECT_EQ(Text(dialog.get(), 1006), "2187");
            EXPECT_EQ(Text(dialog.get(), 1007), "N-2");
            EXPECT_EQ(Text(dialog.get(), 1126), "100.00%");
        }
        // Some 50 further stability calls pass first, so the press comes while the search is well
        // under way.
        if (shot && !pressed && dialog->stabilities > 50) {
            pressed = true;
            PressLater(1122);
        }
    };
    const int32_t best = engine.Run();
    // If the hook never got this far, the expectations inside it did not run, so the test must not
    // pass on the rest alone.
    ASSERT_TRUE(shot);
    EXPECT_EQ(engine.GetStop(), kReductorAcceptBest);
    ASSERT_GT(best, 0);
    EXPECT_EQ(best, engine.GetBest());
    EXPECT_EQ(static_cast<int32_t>(engine.GetResult().size()), best);
    // Accepting early gives a reduction that covers everything, with possibly more grids than a
    // longer search would need.
    EXPECT_FLOAT_EQ(engine.GetCoverage(), 100.0f);
}

}  // namespace
