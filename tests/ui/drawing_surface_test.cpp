#include "ui/drawing_surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/display_scales.h"
#include "ui/bitmaps.h"

namespace {

constexpr int kTestPicture = 9001;  // 40 x 20, red

// Records the invalidations in the order the base class calls them.
class CRecordingSurface : public CDrawingSurface {
public:
    using CDrawingSurface::CDrawingSurface;
    std::unique_ptr<CWindowDC> GetDC() override { return std::make_unique<CWindowDC>(nullptr); }
    void Invalidate(bool) override { calls.push_back("all"); }
    int GetColumnCount() const override { return 4; }
    void InvalidateColumn(int c) override { calls.push_back("column " + std::to_string(c)); }
    void InvalidateRow(int r) override { calls.push_back("row " + std::to_string(r)); }
    void InvalidateAllColumns() override { calls.push_back("columns"); }
    void InvalidateCaption() override { calls.push_back("caption"); }
    std::vector<std::string> calls;
};

class DrawingSurfaceTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterPicture(PictureType::Bitmap, kTestPicture, QSize(40, 20), [](QPainter& p) {
            p.fillRect(QRect(0, 0, 40, 20), Qt::red);
        });
    }
    void SetUp() override {
        // The scales are globals: a value such as 8.0 left behind by one test would move the
        // expected pixels of the next, so they are reset before and after.
        ResetDisplayScales();
        // A QImage built from a size has uninitialised pixels. Blue differs from the picture's red
        // and from the white of the print modes.
        canvas.fill(Qt::blue);
    }
    void TearDown() override { ResetDisplayScales(); }
    // The box of red pixels, empty when there are none.
    QRect RedBox() const {
        QRect box;
        // Grows the box one pixel at a time; uniting with a null rectangle gives the other one.
        // Exact red is required, so blended edge pixels of antialiased text stay out.
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (canvas.pixelColor(x, y) == QColor(Qt::red)) box |= QRect(x, y, 1, 1);
        return box;
    }
    QImage canvas{200, 100, QImage::Format_ARGB32};
};

TEST_F(DrawingSurfaceTest, BitmapsAreStretchedByTheScalesAndTeachTheSurfaceItsSize) {
    struct Case {
        double x0, y0, sx, sy;
        QRect box;
    };
    // At scale 4.0 a picture keeps its size, so the stretch is scale / 4 and the corner is origin
    // times scale. Third row: left 2 x 8 = 16, top 3 x 6 = 18, width 40 x 8 / 4 = 80, height 20 x
    // 6 / 4 = 30. In the last row five columns fall left of the canvas, which leaves 35.
    const Case cases[] = {
        {0, 0, 4.0, 4.0, QRect(0, 0, 40, 20)},
        {0, 0, 5.5, 4.0, QRect(0, 0, 55, 20)},  // 1.375 times as wide
        {2, 3, 8.0, 6.0, QRect(16, 18, 80, 30)},
        {-1.3, 0, 4.0, 4.0, QRect(0, 0, 35, 20)},  // placed at truncate(-5.2) = -5
    };
    for (const Case& c : cases) {
        canvas.fill(Qt::blue);
        // Built anew for each case, so the size read below was learned from this drawing. It is
        // the picture's own size, whatever the stretch.
        CRecordingSurface s;
        s.SetTransform(c.x0, c.y0, c.sx, c.sy);
        QPainter p(&canvas);
        s.DrawBitmap(p, kTestPicture);
        p.end();
        EXPECT_EQ(s.GetWidth(), 40);
        EXPECT_EQ(s.GetHeight(), 20);
        EXPECT_EQ(RedBox(), c.box) << c.sx << " x " << c.sy;
    }
}

TEST_F(DrawingSurfaceTest, TheTransformComesFromTheDisplayScalesOfItsTime) {
    // The constructor takes 5.5; the later 8.0 does not reach the surface until UseDefaultStyle
    // reads the globals again.
    scaleX = 5.5;
    CRecordingSurface s;
    scaleX = 8.0;
    EXPECT_EQ(s.GetScaleX(), 5.5);
    // Across, 10 x 5.5 = 55. Down, the scale is still 4.0, so -0.3 gives -1.2, cut to -1 where
    // rounding down would give -2.
    EXPECT_EQ(s.MapX(10.0), 55);
    EXPECT_EQ(s.MapY(-0.3), -1);  // toward zero
    CPrintSettings paper;
    s.SetTransform(1, 1, 20, 20);
    // SetStyle leaves the transform alone, while UseDefaultStyle replaces style, scales and origin
    // together.
    s.SetStyle(&paper);
    EXPECT_EQ(s.GetScaleX(), 20);
    EXPECT_EQ(s.GetStyle(), &paper);
    s.UseDefaultStyle();
    EXPECT_EQ(s.GetScaleX(), 8.0);
    EXPECT_EQ(s.GetOriginX(), 0);
    EXPECT_NE(s.GetStyle(), &paper);
    EXPECT_EQ(s.GetStyle()->driverMode, CPrintSettings::kDriverScreen);
    EXPECT_EQ(s.GetStyle()->printName, 1);
    CRecordingSurface styled(&paper);
    EXPECT_EQ(styled.GetStyle(), &paper);
}

TEST_F(DrawingSurfaceTest, PrintingPaintsWhiteInsteadOfPictures) {
    for (int mode : {CPrintSettings::kDriverRaster, CPrintSettings::kDriverVector}) {
        canvas.fill(Qt::blue);
        CPrintSettings paper;
        paper.driverMode = mode;
        CRecordingSurface s(&paper);
        QPainter p(&canvas);
        // Both calls leave a white box of 40 x 20 at scale 4.0: (39, 19) is its last pixel and
        // (40, 5) lies just past its right edge.
        s.DrawBitmap(p, kTestPicture);
        s.DrawBitmapUnscaled(p, kTestPicture);
        p.end();
        EXPECT_TRUE(RedBox().isEmpty());
        EXPECT_EQ(canvas.pixelColor(39, 19), QColor(Qt::white));
        EXPECT_EQ(canvas.pixelColor(40, 5), QColor(Qt::blue));
    }
}

TEST_F(DrawingSurfaceTest, UnscaledBitmapsKeepTheirPixelSize) {
    scaleX = scaleY = 8.0;
    CRecordingSurface s;
    QPainter p(&canvas);
    s.DrawBitmapUnscaled(p, kTestPicture);
    p.end();
    EXPECT_EQ(RedBox(), QRect(0, 0, 40, 20));
}

TEST_F(DrawingSurfaceTest, AnUnknownPictureDrawsAndTeachesNothing) {
    CRecordingSurface s;
    QPainter p(&canvas);
    s.DrawBitmap(p, 424242);
    p.end();
    EXPECT_EQ(s.GetWidth(), 0);
    EXPECT_EQ(canvas.pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(DrawingSurfaceTest, SettersRepaintWhatChangedInOrder) {
    using Calls = std::vector<std::string>;
    CRecordingSurface s;
    EXPECT_FALSE(s.SetCurrentRow(0));
    EXPECT_TRUE(s.calls.empty());
    EXPECT_TRUE(s.SetCurrentRow(3));
    EXPECT_EQ(s.calls, (Calls{"row 0", "row 3"}));
    s.calls.clear();
    EXPECT_TRUE(s.SetCurrentColumn(2));
    EXPECT_EQ(s.calls, (Calls{"column 0", "column 2"}));
    s.calls.clear();
    EXPECT_TRUE(s.SetHighlightMode(CDrawingSurface::kHighlightColumn));
    // The mode being left is repainted first, then the one entered. Leaving the initial mode takes
    // all columns; leaving column mode, in the next step, takes just the current column 2.
    EXPECT_EQ(s.calls, (Calls{"columns", "column 2"}));
    s.calls.clear();
    EXPECT_TRUE(s.SetHighlightMode(CDrawingSurface::kHighlightRow));
    EXPECT_EQ(s.calls, (Calls{"column 2", "row 3"}));
    s.calls.clear();
    EXPECT_FALSE(s.SetHighlightMode(CDrawingSurface::kHighlightRow));
    s.SetCurrentPage(0);
    EXPECT_TRUE(s.calls.empty());
    s.SetCurrentPage(5);
    EXPECT_EQ(s.calls, (Calls{"caption", "row 3"}));
    EXPECT_EQ(s.GetCurrentPage(), 5);
    EXPECT_EQ(s.GetPageCount(), -1);
}

TEST_F(DrawingSurfaceTest, TextHasItsTopLeftCornerAtThePoint) {
    CRecordingSurface s;
    QFont font;
    font.setPixelSize(20);
    QPainter p(&canvas);
    p.setFont(font);
    p.setPen(Qt::red);
    s.DrawText(p, "EE", 5.0, 3.0);  // (20, 12)
    p.end();
    const QRect ink = RedBox();
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.top(), 12);
    // Capitals start below the top of the line by the ascent less the cap height; one more pixel
    // is allowed for rounding.
    EXPECT_LE(ink.top(), 12 + QFontMetrics(font).ascent() - QFontMetrics(font).capHeight() + 1);
    EXPECT_GE(ink.left(), 20);
    EXPECT_LE(ink.left(), 24);
}

TEST_F(DrawingSurfaceTest, NumbersAreWrittenAsText) {
    // Copies of a QImage share their pixels until a painter opens on one, so a and b become
    // separate canvases with the same blue ground.
    QImage a = canvas, b = canvas;
    CRecordingSurface s;
    QPainter pa(&a), pb(&b);
    s.DrawNumber(pa, -42, 1, 1);
    s.DrawText(pb, "-42", 1, 1);
    pa.end();
    pb.end();
    EXPECT_EQ(a, b);
}

TEST_F(DrawingSurfaceTest, FitTextCutsAtTheLastCharacterThatFits) {
    CRecordingSurface s;
    QFont font;
    font.setPixelSize(12);
    QPainter p(&canvas);
    p.setFont(font);
    const QFontMetrics m(font, &canvas);
    const std::string name = "Borussia Mönchengladbach";
    const QString q = QString::fromStdString(name);
    EXPECT_EQ(s.FitText(p, name, 100.0), q.size());
    EXPECT_EQ(s.FitText(p, "", 10.0), 0);
    EXPECT_EQ(s.FitText(p, name, 0.0), 0);
    const int n = s.FitText(p, name, 10.0);  // 40 pixels at 100 %
    ASSERT_GT(n, 0);
    ASSERT_LT(n, q.size());
    // n is the largest count that fits: n characters take at most 10.0 x 4 = 40 pixels, and one
    // more goes over.
    EXPECT_LE(m.horizontalAdvance(q.left(n)), 40);
    EXPECT_GT(m.horizontalAdvance(q.left(n + 1)), 40);
    // The count is in characters, not bytes: ö takes two bytes in UTF-8, so the two characters
    // "Mö" are three bytes.
    EXPECT_EQ(FirstCharacters(name, n), q.left(n).toStdString());
    EXPECT_EQ(FirstCharacters("Mönchengladbach", 2), "Mö");
}

TEST_F(DrawingSurfaceTest, CrossFontFollowsTheStyle) {
    QFont current;
    current.setPixelSize(14);
    current.setWeight(QFont::Normal);
    CPrintSettings style;
    EXPECT_FALSE(CDrawingSurface::MakeCrossFont(current, style, &canvas));

    style.printCrossCharY = 30;
    auto tall = CDrawingSurface::MakeCrossFont(current, style, &canvas);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->weight(), QFont::Black);
    EXPECT_NEAR(QFontMetrics(*tall, &canvas).height(), 30, 3);

    style.printCrossCharY = 0;
    style.printCrossBoldFont = 1;
    auto bold = CDrawingSurface::MakeCrossFont(current, style, &canvas);
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->weight(), QFont::Black);
    EXPECT_EQ(bold->pixelSize(), 14);

    style.printCrossCharX = 2 * QFontMetrics(*bold, &canvas).averageCharWidth();
    auto wide = CDrawingSurface::MakeCrossFont(current, style, &canvas);
    ASSERT_TRUE(wide);
    EXPECT_NEAR(wide->stretch(), 200, 2);
}

TEST_F(DrawingSurfaceTest, CrossIsTheFirstCharacterHalfAMillimetreRight) {
    CPrintSettings style;
    style.SetCrossChar("#?");
    CRecordingSurface s(&style);
    QImage a = canvas, b = canvas;
    QFont font;
    font.setPixelSize(16);
    QPainter pa(&a), pb(&b);
    pa.setFont(font);
    pb.setFont(font);
    s.DrawCross(pa, 4.0, 2.0);
    // Half a unit is 2 pixels at scale 4.0, so the cross asked for at 4.0 starts at pixel 18, not
    // 16.
    s.DrawText(pb, "#", 4.5, 2.0);
    EXPECT_EQ(pa.font(), font);  // no font change when the style asks none
    style.printCrossBoldFont = 1;
    s.DrawCross(pa, 20.0, 2.0);
    EXPECT_EQ(pa.font(), font);  // the previous font comes back
    pa.end();
    pb.end();
    // The second cross starts at 20.5 x 4 = 82, outside the 70 columns compared. It was drawn in
    // one image alone, which makes the full images differ.
    EXPECT_EQ(a.copy(0, 0, 70, 100), b.copy(0, 0, 70, 100));
    EXPECT_NE(a, b);
}

TEST_F(DrawingSurfaceTest, WindowDcIsAWhiteImageOfTheWindow) {
    QWidget w;
    w.resize(30, 12);
    CWindowDC dc(&w);
    dc.Painter().fillRect(QRect(0, 0, 5, 5), Qt::red);
    const QImage& image = dc.Image();
    EXPECT_EQ(image.size(), QSize(30, 12));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(29, 11), QColor(Qt::white));
}

}  // namespace
