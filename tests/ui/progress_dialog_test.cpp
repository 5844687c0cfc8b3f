/*
 * Drives the progress window with a fake clock, so that its delays can be checked to the
 * millisecond without waiting. A task calls Start, sets its texts and range, then reports progress
 * and pumps messages; the window appears during a pump once the task has lasted long enough, and
 * End decides whether it must stay a little longer. Helpers replay this order and record when the
 * window is shown or hidden. Further tests cover cancelling, the time estimate, the scaling of
 * wide ranges, the look in both languages and the factory that makes the windows. The clock and
 * the text manager are global, so the fixture installs and removes them around the dialog.
 */
#include "ui/progress_dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/clock.h"

// Readable failures.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Notes the clock at each show and hide of the window.
class VisibilityLog : public QObject {
public:
    // Returning false lets the event go on to the window, so watching it does not change its
    // behaviour. The times come from the installed clock and can be compared with start.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) shownAt.push_back(GetTickMs());
        if (event->type() == QEvent::Hide) hiddenAt.push_back(GetTickMs());
        return false;
    }
    std::vector<uint32_t> shownAt, hiddenAt;
};

class Counter : public QObject {
public:
    // A posted event reaches this method only when queued events are dispatched, so the count
    // tells whether a pump really did so.
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) return QObject::event(event);
        ++delivered;
        return true;
    }
    int delivered = 0;
};

class ProgressDialogTest : public testing::Test {
protected:
    void SetUp() override {
        CTextManager::DeleteInstance();
        clock.Set(50000);
        // The clock goes in before the dialog is made, so the dialog never sees real time.
        // TearDown takes the reverse order and destroys the dialog while the fake clock is still
        // installed.
        SetClock(&clock);
        dialog = std::make_unique<CProgressDialog>();
        dialog->installEventFilter(&log);
    }
    void TearDown() override {
        dialog.reset();
        SetClock(nullptr);
        CTextManager::DeleteInstance();
    }
    // The calling order of a task, up to its first pump.
    void Begin(bool cancel = true) {
        dialog->Start();
        // The fake clock has not moved since Start, so this is the same moment that the dialog
        // counts from.
        start = GetTickMs();
        dialog->SetTitle("Developing");
        dialog->SetText("Grids");
        dialog->ShowCancel(cancel);
        dialog->SetRange(0, 1000);
        dialog->SetPos(0);
        dialog->PumpMessages();
    }
    void StepTo(uint32_t msSinceStart, float fraction = 0.5f) {
        // The time is absolute from the start of the task, not a step from the last call. The
        // clock must move before the two calls below, since both depend on it.
        clock.Set(start + msSinceStart);
        dialog->SetProgress(fraction);
        dialog->PumpMessages();
    }
    QString TimeLeft() const { return dialog->GetControl<QLabel>(CProgressDialog::IDC_TIME_LEFT)->text(); }

    CFakeClock clock;
    VisibilityLog log;
    std::unique_ptr<CProgressDialog> dialog;
    uint32_t start = 0;
};

TEST_F(ProgressDialogTest, AShortTaskNeverShowsAndEndsAtOnce) {
    Begin();
    // 249 ms is still too early to show the window. As it was never shown, End has no minimum time
    // to honour and leaves the clock where it was.
    for (uint32_t t : {0u, 100u, 249u}) {
        StepTo(t);
        EXPECT_FALSE(dialog->isVisible()) << t;
    }
    dialog->End();
    EXPECT_EQ(GetTickMs(), start + 249);
    EXPECT_TRUE(log.shownAt.empty());
}

TEST_F(ProgressDialogTest, AShownWindowStaysOneSecond) {
    Begin();
    StepTo(300);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    StepTo(600);
    // The second is counted from the start of the task, not from the moment of showing. End is
    // called at 600 ms and holds the window until just past 1000 ms, though it appeared at 300 ms;
    // the 20 ms of slack allow for waiting in small steps.
    dialog->End();
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_EQ(log.hiddenAt.size(), 1u);
    EXPECT_GT(log.hiddenAt[0] - start, 1000u);
    EXPECT_LE(log.hiddenAt[0] - start, 1020u);
    ASSERT_EQ(log.shownAt.size(), 1u);
    EXPECT_EQ(log.shownAt[0] - start, 300u);
}

TEST_F(ProgressDialogTest, AWindowShownPastOneSecondClosesAtOnce) {
    Begin();
    // The window first appears in this step at 1500 ms. The second since the start is already
    // over, so End closes it without moving the clock.
    StepTo(1500);
    ASSERT_TRUE(dialog->isVisible());
    dialog->End();
    EXPECT_EQ(GetTickMs(), start + 1500);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ProgressDialogTest, CancelRaisesTheFlagAndNeverCloses) {
    Begin();
    StepTo(300);
    auto* cancel = dialog->GetControl<QPushButton>(CProgressDialog::IDC_CANCEL);
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(cancel->isVisible());
    EXPECT_FALSE(dialog->IsCancelled());

    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(dialog->IsCancelled());
    EXPECT_TRUE(dialog->isVisible());
    // A new text clears the flag. The test relies on this to start each way of cancelling from a
    // lowered flag.
    dialog->SetText("Next phase");
    EXPECT_FALSE(dialog->IsCancelled());

    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->IsCancelled());
    EXPECT_TRUE(dialog->isVisible());
    dialog->SetText("Last phase");

    // The close is turned into a cancel request: the task must see the flag and end by itself, so
    // the window stays.
    dialog->close();  // the window's own close button
    EXPECT_TRUE(dialog->IsCancelled());
    EXPECT_TRUE(dialog->isVisible());

    dialog->SetText("Enter");
    // Return must not act as a press on Cancel. The text set just before has cleared the flag, so
    // a raised flag here could come from the key alone.
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_FALSE(dialog->IsCancelled());
}

TEST_F(ProgressDialogTest, PumpDispatchesAtMostEvery250Ms) {
    Begin();
    Counter receiver;
    const struct {
        uint32_t at;
        bool dispatches;
    } steps[] = {{0, false},   {100, false},  {250, false}, {251, true}, {400, false},
                 {501, false}, {502, true},   {2000, true}, {2001, false}};
    for (const auto& s : steps) {
        // Events held back by earlier pumps are delivered together with the new one, so the test
        // asks whether the count grew, not whether it grew by one.
        const int before = receiver.delivered;
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        clock.Set(start + s.at);
        dialog->PumpMessages();
        EXPECT_EQ(receiver.delivered > before, s.dispatches) << "at " << s.at;
    }
    // The event posted for the step at 2001 ms is still queued when the loop ends.
    QCoreApplication::removePostedEvents(&receiver);
}

TEST_F(ProgressDialogTest, TimeLeftChangesOncePerSecond) {
    Begin();
    EXPECT_EQ(TimeLeft(), "");
    // A fraction of zero gives no basis for an estimate, so zero time is shown in place of a
    // division by zero.
    StepTo(10, 0.0f);
    EXPECT_EQ(TimeLeft(), "00 : 00 : 00");
    StepTo(900, 0.5f);  // same second: unchanged
    EXPECT_EQ(TimeLeft(), "00 : 00 : 00");
    // The seconds are counted from one, so 2500 ms lies in the third. Three seconds for a quarter
    // of the work make 12 in total, of which 9 remain.
    StepTo(2500, 0.25f);  // third second: 3 / 0.25 * 0.75
    EXPECT_EQ(TimeLeft(), "00 : 00 : 09");
    // The fourth second gives 4096 in total and 4092 left, which is 1 hour, 8 minutes and 12
    // seconds.
    StepTo(3000, 1.0f / 1024);  // 4 * 1024 * (1 - 1 / 1024)
    EXPECT_EQ(TimeLeft(), "01 : 08 : 12");
    // The estimate is far beyond a 32-bit number of seconds; a wrapped value would show up as a
    // minus sign.
    StepTo(4000, 1e-30f);  // no overflow on an absurd estimate
    EXPECT_FALSE(TimeLeft().startsWith('-'));
    // A fraction above 1 would make the remaining time negative, so it is held at zero.
    StepTo(5000, 1.5f);
    EXPECT_EQ(TimeLeft(), "00 : 00 : 00");
    dialog->Start();
    EXPECT_EQ(TimeLeft(), "");
}

TEST_F(ProgressDialogTest, CounterShowsTheNumber) {
    auto* counter = dialog->GetControl<QLineEdit>(CProgressDialog::IDC_COUNTER);
    ASSERT_NE(counter, nullptr);
    // The values include a negative number and the largest 32-bit one, which must appear unscaled
    // and unclamped.
    for (int32_t n : {0, 42, -1, 2147483647}) {
        dialog->SetCounter(n);
        EXPECT_EQ(counter->text(), QString::number(n));
    }
}

TEST(ScaledProgressCtrl, HalvesWideRanges) {
    const struct {
        int32_t high, shownHigh, shift, pos, shownPos;
    } cases[] = {
        {100000, 25000, 2, 50000, 12500}, {32767, 32767, 0, 32767, 32767}, {32768, 16384, 1, 3, 1},
        {1000, 1000, 0, 2000, 1000},       {100, 100, 0, -5, 0},            {2147483647, 32767, 16, 65536, 1},
    };
    for (const auto& c : cases) {
        CScaledProgressCtrl bar;
        bar.SetRange(0, c.high);
        EXPECT_EQ(bar.maximum(), c.shownHigh) << c.high;
        EXPECT_EQ(bar.minimum(), 0);
        EXPECT_EQ(bar.GetShift(), c.shift) << c.high;
        // SetPos returns the previous position in shown units: 0 for a new bar, then the scaled
        // value on the next call.
        EXPECT_EQ(bar.SetPos(c.pos), 0);
        EXPECT_EQ(bar.value(), c.shownPos) << c.high << " " << c.pos;
        EXPECT_EQ(bar.SetPos(0), c.shownPos);
    }
}

struct LanguageCase {
    int32_t language;
    const char* cancel;
    const char* title;
    const char* text;
};

class ProgressDialogLook : public ProgressDialogTest, public testing::WithParamInterface<LanguageCase> {};

TEST_P(ProgressDialogLook, ShowsTemplateControlsInTheLanguage) {
    CTextManager::SetLanguage(GetParam().language);
    // The fixture built its dialog before the language was set, so a new one takes its place. The
    // visibility log is not attached to this one.
    dialog = std::make_unique<CProgressDialog>();
    Begin();
    dialog->SetTitle(GetParam().title);
    dialog->SetText(GetParam().text);
    dialog->SetRange(0, 100000);
    dialog->SetPos(40000);
    dialog->SetCounter(40000);
    // The third second at 0.4 gives 7.5 seconds in total and 4.5 left, shown as 4 because the
    // fraction is dropped.
    StepTo(2500, 0.4f);
    ASSERT_TRUE(dialog->isVisible());

    EXPECT_EQ(dialog->GetItemText(CProgressDialog::IDC_CANCEL), GetParam().cancel);
    EXPECT_EQ(dialog->GetItemText(CProgressDialog::IDC_TEXT), GetParam().text);
    EXPECT_EQ(dialog->GetItemText(CProgressDialog::IDC_TIME_LEFT), "00 : 00 : 04");
    EXPECT_EQ(dialog->windowTitle().toStdString(), GetParam().title);
    EXPECT_FALSE(dialog->GetControl<QWidget>(CProgressDialog::IDC_PROGRESS2)->isVisible());
    EXPECT_FALSE(dialog->GetControl<QWidget>(CProgressDialog::IDC_COUNTER)->isEnabled());

    // Template proportions: the bar runs across the window, Cancel sits bottom right.
    const QRect bar = dialog->GetControl<QWidget>(CProgressDialog::IDC_PROGRESS)->geometry();
    const QRect cancel = dialog->GetControl<QWidget>(CProgressDialog::IDC_CANCEL)->geometry();
    // The expected shares come from a template 456 units wide and 95 high. The tolerance absorbs
    // the rounding to pixels, and the fact that right() and bottom() of a rectangle lie one pixel
    // inside its edge.
    EXPECT_NEAR(double(bar.width()) / dialog->width(), 442.0 / 456, 0.01);
    EXPECT_NEAR(double(cancel.right()) / dialog->width(), 449.0 / 456, 0.01);
    EXPECT_NEAR(double(cancel.bottom()) / dialog->height(), 88.0 / 95, 0.02);

    const QString file = QString("/tmp/progress_dialog_%1.png").arg(GetParam().language == kLanguageFrench ? "fr" : "en");
    EXPECT_TRUE(dialog->grab().save(file));
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgressDialogLook,
                         testing::Values(LanguageCase{kLanguageEnglish, "Cancel", "Developing", "Developing grids"},
                                         LanguageCase{kLanguageFrench, "Annuler", "Développement",
                                                      "Développement des grilles"}));

TEST(ProgressWindowFactory, MakesAFreshWindowPerTask) {
    InstallProgressWindow();
    auto first = CreateProgress();
    auto second = CreateProgress();
    EXPECT_NE(dynamic_cast<CProgressDialog*>(first.get()), nullptr);
    EXPECT_NE(first.get(), second.get());
    // Removing the factory returns CreateProgress to an object that is not this window, which also
    // keeps later tests free of it.
    SetProgressFactory(nullptr);
    EXPECT_EQ(dynamic_cast<CProgressDialog*>(CreateProgress().get()), nullptr);
}

}  // namespace
