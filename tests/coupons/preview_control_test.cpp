#include "coupons/preview_control.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "coupon_recorder.h"
#include "coupons/coupon_layouts.h"

namespace {

// Notes the areas that the control is asked to repaint.
class PaintWatcher : public QObject {
public:
    explicit PaintWatcher(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            painted = painted.united(static_cast<QPaintEvent*>(e)->rect());
            region += static_cast<QPaintEvent*>(e)->region();
        }
        return false;
    }
    QRect painted;
    QRegion region;
};

class PreviewControlTest : public testing::Test {
protected:
    void SetUp() override {
        ResetDisplayScales();
        ResetGridSettings();
        preview.resize(preview.sizeHint());
        preview.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    }
    // Waits for the pending repaints and gives what they covered.
    QRect Repainted(PaintWatcher& watcher) {
        watcher.painted = {};
        watcher.region = {};
        QApplication::processEvents();
        return watcher.painted;
    }

    CCouponPreviewCtrl preview;
};

TEST_F(PreviewControlTest, AnswersForTheBoundLayoutAtOnce) {
    CCouponFrance france;  // 8 grids
    CCouponMorrocoPortrait portrait;  // 12 grids
    france.SetHighlightMode(1);
    france.SetCurrentPage(3);
    preview.BindLayout(&france);
    EXPECT_EQ(preview.GetColumnCount(), 8);
    EXPECT_EQ(preview.GetHighlightMode(), 1);
    EXPECT_EQ(preview.GetCurrentPage(), 3);
    EXPECT_EQ(france.GetOwnerWindow(), &preview);

    preview.BindLayout(&portrait);
    EXPECT_EQ(preview.GetColumnCount(), 12);
    EXPECT_EQ(preview.GetHighlightMode(), 0);
    EXPECT_EQ(preview.GetCurrentPage(), 0);
    EXPECT_EQ(portrait.GetOwnerWindow(), &preview);
    // The previous coupon no longer paints into the control.
    EXPECT_EQ(france.GetOwnerWindow(), nullptr);

    // What is set through the control lands on the layout.
    EXPECT_TRUE(preview.SetCurrentColumn(5));
    EXPECT_EQ(portrait.GetCurrentColumn(), 5);
    CPrintSettings paper;
    preview.SetStyle(&paper);
    EXPECT_EQ(portrait.GetStyle(), &paper);
    preview.SetTransform(1, 2, 3, 4);
    EXPECT_EQ(portrait.GetOriginX(), 1);
    EXPECT_EQ(portrait.GetScaleY(), 4);
    preview.UseDefaultStyle();
    EXPECT_NE(portrait.GetStyle(), &paper);
    EXPECT_EQ(portrait.GetScaleX(), scaleX);
    // Its own size is its own; the size it answers is the layout's.
    preview.SetWidth(99);
    EXPECT_EQ(portrait.GetWidth(), 0);
    EXPECT_EQ(preview.GetWidth(), 0);
}

TEST_F(PreviewControlTest, DrawsTheLayoutAndNothingWithoutOne) {
    const QImage empty = preview.grab().toImage();
    // Nothing bound: the control shows its plain face only.
    const QColor face = empty.pixelColor(0, 0);
    bool uniform = true;
    for (int y = 0; y < empty.height(); y += 7)
        for (int x = 0; x < empty.width(); x += 7) uniform = uniform && empty.pixelColor(x, y) == face;
    EXPECT_TRUE(uniform);

    CRecorder<CCouponFrance> france;
    preview.BindLayout(&france);
    france.SetColumn(0, MakeGrid({SIGN_1, SIGN_N | SIGN_2}));
    france.Clear();
    const QImage shown = preview.grab().toImage();
    EXPECT_FALSE(france.boxes.empty());
    EXPECT_NE(shown, empty);
    shown.save(QString::fromStdString(testing::TempDir() + "preview_control.png"));

    preview.ClearColumns();
    EXPECT_FALSE(france.GetGrid(0).HasSign(0, 0));
}

TEST_F(PreviewControlTest, RepaintsWhatTheLayoutInvalidates) {
    CCouponFrance france;
    PaintWatcher watcher(&preview);
    preview.BindLayout(&france);
    Repainted(watcher);

    preview.RepaintTarget();
    EXPECT_EQ(Repainted(watcher), preview.rect());

    preview.SetHighlightMode(1);
    Repainted(watcher);
    // One grid column only: part of the control.
    preview.SetCurrentColumn(3);
    const QRect column = Repainted(watcher);
    EXPECT_FALSE(column.isEmpty());
    EXPECT_LT(column.width(), preview.width() / 2);

    preview.BindLayout(nullptr);
    Repainted(watcher);
    preview.RepaintTarget();
    preview.InvalidateAllColumns();
    EXPECT_TRUE(Repainted(watcher).isEmpty());
}

// Paging from a long caption to a shorter one repaints the long one whole, or its tail
// would stay on screen.
TEST_F(PreviewControlTest, PagingRepaintsTheWholeCaptionThatWasThereAndTheNewOne) {
    CCouponFrance france;  // caption at 10, 27 mm
    PaintWatcher watcher(&preview);
    preview.BindLayout(&france);
    france.SetPageCount(125);
    Repainted(watcher);
    const QFontMetrics metrics(preview.font(), &preview);
    auto captionBox = [&](const char* text) {
        return QRect(france.MapX(10), france.MapY(27), metrics.horizontalAdvance(text), metrics.height());
    };
    const QRect last = captionBox("125/125 - 10000e/10000e (8e)");
    ASSERT_GT(last.width(), 40 * 4);  // wider than a fixed 40 mm box

    const struct {
        int page;
        const char* cost;
        QRect mustRepaint;
    } steps[] = {
        {124, "10000e/10000e (8e)", last},      // a longer caption than the one shown
        {0, "8e/10000e (8e)", last},            // a shorter one: the long one goes
        {1, "16e/10000e (8e)", captionBox("2/125 - 16e/10000e (8e)")},
    };
    for (const auto& step : steps) {
        france.SetCaption(step.cost);
        preview.SetCurrentPage(step.page);
        Repainted(watcher);
        EXPECT_TRUE((QRegion(step.mustRepaint) - watcher.region).isEmpty())
            << step.page << ": " << (QRegion(step.mustRepaint) - watcher.region).boundingRect().left();
    }
}

TEST_F(PreviewControlTest, CrossOnTheTargetUsesTheTargetsStyle) {
    CRecorder<CCouponFrance> france;
    preview.BindLayout(&france);
    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter p(&image);
    preview.DrawCrossOnTarget(p, 3, 4);
    ASSERT_EQ(france.crosses.size(), 1u);
    EXPECT_EQ(france.crosses[0].x, 3);
    // The proxy's own cross does not reach the layout.
    preview.DrawCross(p, 1, 1);
    EXPECT_EQ(france.crosses.size(), 1u);
}

}  // namespace
