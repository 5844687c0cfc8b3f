#include "coupons/coupon.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "coupon_recorder.h"
#include "model/team_names.h"
#include "ui/bitmaps.h"

namespace {

// The match count and scaleX/scaleY are global. Resetting them before and after keeps a count of 7
// or a scale of 8 from reaching another test.
class CouponTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGridSettings();
        ResetDisplayScales();
    }
    void TearDown() override {
        ResetGridSettings();
        ResetDisplayScales();
    }
};

// The painted rows are the smaller of the coupon's 14 and the game's match count: 15 matches give
// 3 * 8 * 14 = 336 boxes and 112 cells, 7 matches give 168 boxes and 56 cells.
TEST_F(CouponTest, RowsAreCutAtTheCouponAndAtTheGame) {
    struct Case {
        int matches;
        int expectedRows;
    };
    for (const Case& c : {Case{15, 14}, Case{7, 7}}) {
        SetNbMatch(c.matches);
        CRecorder<CCouponSpain1> coupon;  // 14 rows, 8 grids
        coupon.Paint();
        // Three boxes per cell, every cell drawn on screen.
        EXPECT_EQ(coupon.boxes.size(), static_cast<size_t>(3 * 8 * c.expectedRows)) << c.matches;
        EXPECT_EQ(coupon.cells.size(), static_cast<size_t>(8 * c.expectedRows));
    }
}

TEST_F(CouponTest, ScreenShowsTickedBoxesWherePaperGetsCrosses) {
    CRecorder<CCouponFrance> coupon;  // boxes 253/251/254 empty, 255/252/256 ticked, cross 154
    coupon.GetGrid(0) = MakeGrid({SIGN_1, SIGN_N | SIGN_2});
    coupon.Paint();
    // Column 0, match 0: 1 ticked at 42.5, N and 2 empty 3.5 mm apart.
    ASSERT_GE(coupon.boxes.size(), 6u);
    // Boxes are recorded by match, then column, then sign in the order 1, N, 2, so the index is 3
    // * (8 * match + column) + sign. Index 26 is the 2 of match 1 in column 0.
    EXPECT_EQ(coupon.boxes[0].id, 255);
    EXPECT_EQ(coupon.boxes[1].id, 251);
    EXPECT_EQ(coupon.boxes[2].id, 254);
    EXPECT_DOUBLE_EQ(coupon.boxes[2].x, 42.5 + 7);
    EXPECT_DOUBLE_EQ(coupon.boxes[2].y, 35);
    EXPECT_DOUBLE_EQ(coupon.boxes[0].w, 3.5);
    EXPECT_DOUBLE_EQ(coupon.boxes[0].h, 4.384);
    // Match 1 of column 0 comes after the eight columns of match 0.
    EXPECT_EQ(coupon.boxes[24].id, 253);
    EXPECT_EQ(coupon.boxes[25].id, 252);
    EXPECT_EQ(coupon.boxes[26].id, 256);
    EXPECT_DOUBLE_EQ(coupon.boxes[26].y, 35 + 4.384);
    EXPECT_TRUE(coupon.crosses.empty());

    // Raster paper gets picture 154 for ticked signs and nothing for empty ones: one mark for
    // match 0 and two for match 1. Index 2 is the 2 of match 1.
    CPrintSettings raster;
    raster.driverMode = CPrintSettings::kDriverRaster;
    coupon.SetStyle(&raster);
    coupon.Paint();
    ASSERT_EQ(coupon.boxes.size(), 3u);
    for (const auto& b : coupon.boxes) EXPECT_EQ(b.id, 154);
    EXPECT_DOUBLE_EQ(coupon.boxes[2].x, 42.5 + 7);
    EXPECT_DOUBLE_EQ(coupon.boxes[2].y, 35 + 4.384);

    // Default settings select vector mode, where marks go through DrawCross. Index 1 is the N of
    // match 1, at x 46 and y 39.384.
    CPrintSettings vector;
    coupon.SetStyle(&vector);
    coupon.Paint();
    EXPECT_TRUE(coupon.boxes.empty());
    ASSERT_EQ(coupon.crosses.size(), 3u);
    EXPECT_DOUBLE_EQ(coupon.crosses[1].x, 42.5 + 3.5);
    EXPECT_DOUBLE_EQ(coupon.crosses[1].y, 35 + 4.384);
}

// With printCross at 0 the per-cell hook is skipped too, in all three driver modes, the screen
// included.
TEST_F(CouponTest, WithoutCrossesOnlyNamesAndCaptionArePrinted) {
    CTeamNames names;
    names.SetHomeName(0, "Lyon");
    names.SetAwayName(0, "Nantes");
    CRecorder<CCouponItaly2> coupon;  // a cell hook that marks used columns
    coupon.GetGrid(0) = MakeGrid({SIGN_1});
    coupon.SetTeamNames(&names);
    CRecorder<CCouponFrance> france;
    france.GetGrid(0) = MakeGrid({SIGN_1});
    france.SetTeamNames(&names);
    CPrintSettings style;
    style.printCross = 0;
    for (int mode : {CPrintSettings::kDriverScreen, CPrintSettings::kDriverRaster, CPrintSettings::kDriverVector}) {
        style.driverMode = mode;
        france.SetStyle(&style);
        france.Paint();
        EXPECT_TRUE(france.boxes.empty());
        EXPECT_TRUE(france.crosses.empty());
        EXPECT_TRUE(france.cells.empty());
        ASSERT_GE(france.texts.size(), 3u);
        EXPECT_EQ(france.texts[0], "Lyon");
        EXPECT_EQ(france.texts[1], "Nantes");
        coupon.SetStyle(&style);
        coupon.Paint();
        EXPECT_TRUE(coupon.crosses.empty());
        EXPECT_TRUE(coupon.cells.empty());
    }
}

TEST_F(CouponTest, NamesAreFittedAndAbsentWhereTheCouponHasNoRoom) {
    CTeamNames names;
    for (int m = 0; m < kMaxMatches; ++m) {
        names.SetHomeName(m, "Home " + std::to_string(m));
        names.SetAwayName(m, "Away " + std::to_string(m));
    }
    CRecorder<CCouponGermany1> german;  // nameWidth 0
    german.SetTeamNames(&names);
    german.Paint();
    ASSERT_EQ(german.texts.size(), 1u);  // the caption alone
    CRecorder<CCouponFrance> french;
    french.SetTeamNames(&names);
    french.Paint();
    // Home and away names of 15 matches fill indices 0 to 29, then comes the caption. The home
    // name of match m is at 2 * m, so 28 is match 14. The recorder's FitText cuts nothing.
    EXPECT_EQ(french.texts.size(), 2u * 15 + 1);
    EXPECT_EQ(french.texts[28], "Home 14");

    // Real fitting: 15 mm at 4 pixels per millimetre holds no more than 60 pixels of text.
    CCouponFrance real;
    // This name has 36 characters, so a result below 30 means it was cut. The recorder replaces
    // FitText, hence the plain coupon.
    names.SetHomeName(0, "Olympique de Marseille Football Club");
    real.SetTeamNames(&names);
    QImage image(700, 440, QImage::Format_ARGB32);
    QPainter p(&image);
    const int n = real.FitText(p, names.GetHomeName(0), 15);
    EXPECT_GT(n, 0);
    EXPECT_LT(n, 30);
}

TEST_F(CouponTest, HighlightHidesOtherCellsOnScreenOnly) {
    CRecorder<CCouponSpain1> coupon;  // 8 grids, 14 rows
    coupon.SetHighlightMode(CDrawingSurface::kHighlightColumn);
    coupon.SetCurrentColumn(3);
    coupon.Paint();
    EXPECT_EQ(coupon.boxes.size(), 3u * 14);
    // Column 3 starts at 81 mm and its last box at 88 mm; the small slack absorbs floating-point
    // rounding.
    const double column3 = 47.25 + 3 * 11.25;
    for (const auto& b : coupon.boxes) {
        EXPECT_GE(b.x, column3 - 1e-9);
        EXPECT_LE(b.x, column3 + 7 + 1e-9);
    }
    EXPECT_EQ(coupon.cells.size(), 8u * 14);  // the hook still sees every cell

    coupon.SetHighlightMode(CDrawingSurface::kHighlightRow);
    coupon.SetCurrentRow(5);
    coupon.Paint();
    EXPECT_EQ(coupon.boxes.size(), 3u * 8);
    for (const auto& b : coupon.boxes) EXPECT_NEAR(b.y, 25.5 + 5 * 5, 1e-9);

    // Printing draws every cell whatever the highlight.
    coupon.GetGrid(0) = MakeGrid({SIGN_1, SIGN_1, SIGN_1, SIGN_1, SIGN_1, SIGN_1, SIGN_1, SIGN_1, SIGN_1, SIGN_1,
                                  SIGN_1, SIGN_1, SIGN_1, SIGN_1});
    // The row highlight is still on; applied to paper, it would leave one mark of the 14. Raster
    // marks arrive as boxes and vector marks as crosses, so the sum fits both modes.
    for (int mode : {CPrintSettings::kDriverRaster, CPrintSettings::kDriverVector}) {
        CPrintSettings paper;
        paper.driverMode = mode;
        coupon.SetStyle(&paper);
        coupon.Paint();
        EXPECT_EQ(coupon.boxes.size() + coupon.crosses.size(), 14u) << mode;
    }
}

TEST_F(CouponTest, MarkersFlagDoublesAndTreblesOnScreenAndOnPaper) {
    // Markers 223/231 empty double/treble, 224/234 ticked; the German draw boxes are 232/233.
    CRecorder<CCouponGermany2> coupon;  // doubles at +15, trebles at +22.75
    coupon.GetGrid(0) = MakeGrid({SIGN_1 | SIGN_2, SIGN_ALL, SIGN_N});
    coupon.Paint();
    // Per cell: three boxes, then the double and the treble marker.
    ASSERT_GE(coupon.boxes.size(), 5u);
    EXPECT_EQ(coupon.boxes[3].id, 224);
    EXPECT_DOUBLE_EQ(coupon.boxes[3].x, 11.75 + 15);
    EXPECT_EQ(coupon.boxes[4].id, 231);
    EXPECT_DOUBLE_EQ(coupon.boxes[4].x, 11.75 + 22.75);
    EXPECT_DOUBLE_EQ(coupon.boxes[4].w, 3.75);
    EXPECT_DOUBLE_EQ(coupon.boxes[4].h, 4.7);
    // Four columns of five boxes make 20 per row, so column 0 has its double and treble markers at
    // 3 and 4, then 23 and 24, then 43 and 44. A treble leaves the double marker empty.
    const size_t perRow = 4 * 5;
    EXPECT_EQ(coupon.boxes[perRow + 3].id, 223);  // match 1, a treble
    EXPECT_EQ(coupon.boxes[perRow + 4].id, 234);
    EXPECT_EQ(coupon.boxes[2 * perRow + 3].id, 223);  // match 2, a single
    EXPECT_EQ(coupon.boxes[2 * perRow + 4].id, 231);

    CPrintSettings raster;
    raster.driverMode = CPrintSettings::kDriverRaster;
    coupon.SetStyle(&raster);
    coupon.Paint();
    // Match 0: two crosses and the double marker; match 1: three and the treble; match 2: one.
    ASSERT_EQ(coupon.boxes.size(), 3u + 4u + 1u);
    // A cell's marker follows its crosses, and an unticked marker leaves nothing on paper. Index 2
    // is the double marker of match 0, 3 to 5 are the crosses of match 1 and 6 is its treble
    // marker.
    EXPECT_DOUBLE_EQ(coupon.boxes[2].x, 11.75 + 15);
    EXPECT_DOUBLE_EQ(coupon.boxes[2].w, 3.75);
    EXPECT_DOUBLE_EQ(coupon.boxes[6].x, 11.75 + 22.75);

    CPrintSettings vector;
    coupon.SetStyle(&vector);
    coupon.Paint();
    ASSERT_EQ(coupon.crosses.size(), 8u);
    EXPECT_DOUBLE_EQ(coupon.crosses[2].x, 11.75 + 15);
    EXPECT_DOUBLE_EQ(coupon.crosses[2].y, 18);
}

// Pages count from zero but are shown from one, so page 2 of 12 reads 3/12. The separator appears
// when both parts are asked for; with neither, no text is drawn at all.
TEST_F(CouponTest, CaptionShowsWhatTheStyleAsks) {
    struct Case {
        int number, price;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {1, 0, {"3/12"}},
        {1, 1, {"3/12 - 16e/100e (8e)"}},
        {0, 1, {"16e/100e (8e)"}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        CRecorder<CCouponGermany1> coupon;
        CPrintSettings style;
        style.driverMode = CPrintSettings::kDriverScreen;
        style.printNumber = c.number;
        style.printPrice = c.price;
        coupon.SetStyle(&style);
        coupon.SetCurrentPage(2);
        coupon.SetPageCount(12);
        coupon.SetCaption("16e/100e (8e)");
        coupon.Paint();
        EXPECT_EQ(coupon.texts, c.texts) << c.number << c.price;
    }
}

TEST_F(CouponTest, ColumnsAreFilledUpToTheCouponsRows) {
    CCouponFrance coupon;
    // Matches 0 to 6 are taken over; signs given for later matches are dropped, from either kind
    // of grid.
    coupon.SetRows(7);
    CGrid multiple = MakeGrid({SIGN_1 | SIGN_N, SIGN_2, SIGN_ALL, SIGN_1, SIGN_1, SIGN_1, SIGN_1, SIGN_2, SIGN_2});
    coupon.SetColumn(0, multiple);
    EXPECT_EQ(coupon.GetGrid(0).GetSignSet(0), SIGN_1 | SIGN_N);
    EXPECT_EQ(coupon.GetGrid(0).GetSignSet(6), SIGN_1);
    EXPECT_EQ(coupon.GetGrid(0).GetSignSet(7), 0);
    EXPECT_EQ(coupon.GetGrid(0).GetSignSet(15), 0);

    // Match 8 holds a valid single sign and stays blank because of the row limit, unlike match 1.
    CPackedGrid single;
    single.SetSign(0, SIGN_N);
    single.SetSign(1, SIGN_1 | SIGN_2);  // not a single sign: left blank
    single.SetSign(2, SIGN_2);
    single.SetSign(8, SIGN_1);
    coupon.SetColumn(1, single);
    EXPECT_EQ(coupon.GetGrid(1).GetSignSet(0), SIGN_N);
    EXPECT_EQ(coupon.GetGrid(1).GetSignSet(1), 0);
    EXPECT_EQ(coupon.GetGrid(1).GetSignSet(2), SIGN_2);
    EXPECT_EQ(coupon.GetGrid(1).GetSignSet(8), 0);

    coupon.ClearColumns();
    EXPECT_EQ(coupon.GetGrid(0).GetSignSet(0), 0);
    EXPECT_EQ(coupon.GetGrid(1).GetSignSet(2), 0);
}

TEST_F(CouponTest, InvalidationFollowsWhereThePainterDraws) {
    // Left to right: a column spans its pitch over the rows.
    CRecorder<CCouponSpain1> spain;
    spain.InvalidateColumn(2);
    ASSERT_EQ(spain.areas.size(), 1u);
    EXPECT_NEAR(spain.areas[0].left, 47.25 + 2 * 11.25, 1e-9);
    EXPECT_NEAR(spain.areas[0].right, 47.25 + 3 * 11.25, 1e-9);
    EXPECT_NEAR(spain.areas[0].top, 25.5, 1e-9);
    EXPECT_NEAR(spain.areas[0].bottom, 25.5 + 14 * 5, 1e-9);
    spain.Clear();
    spain.SetPageCount(125);
    spain.SetCaption("10000e/10000e (8e)");
    spain.InvalidateCaption();
    ASSERT_EQ(spain.areas.size(), 1u);
    // From the caption's corner, as wide as its text (in the default font, without a window).
    EXPECT_NEAR(spain.areas[0].left, 5, 0.5);
    EXPECT_NEAR(spain.areas[0].top, 15, 0.5);
    EXPECT_GE(spain.areas[0].right - 5, QFontMetrics(QFont()).horizontalAdvance("1/125 - 10000e/10000e (8e)") / 4.0);

    // Right to left: the three boxes run leftward from the column's x.
    CRecorder<CCouponIsrael16> israel;
    israel.InvalidateColumn(1);
    ASSERT_EQ(israel.areas.size(), 1u);
    EXPECT_NEAR(israel.areas[0].left, 147.5 - 12.6 - 8, 1e-9);
    EXPECT_NEAR(israel.areas[0].right, 147.5 - 12.6 + 4, 1e-9);
    israel.Clear();
    israel.InvalidateRow(3);
    ASSERT_EQ(israel.areas.size(), 1u);
    EXPECT_NEAR(israel.areas[0].left, 147.5 - 9 * 12.6 - 8, 1e-9);
    EXPECT_NEAR(israel.areas[0].right, 147.5 + 4, 1e-9);
    EXPECT_NEAR(israel.areas[0].top, 18 + 3 * 4.5, 1e-9);

    // Changing the highlighted column repaints the old and the new column, where they really lie.
    CRecorder<CCouponGermany1> german;  // columns at 11.75, 38.5, 53.75, 80.5, ...
    german.SetHighlightMode(CDrawingSurface::kHighlightColumn);
    german.Clear();
    german.SetCurrentColumn(3);
    EXPECT_TRUE(german.Repaints(11.75 + 1, 30));
    EXPECT_TRUE(german.Repaints(80.5 + 10, 30));
    EXPECT_FALSE(german.Repaints(53.75 + 1, 30));

    // The fourteenth Hungarian match sits one line lower; its row repaints that line.
    CRecorder<CCouponHungary1> hungary;
    hungary.InvalidateRow(13);
    EXPECT_TRUE(hungary.Repaints(30, 16 + 14 * 4.2 + 1));
}

TEST_F(CouponTest, ANewPageRepaintsCaptionHighlightAndMarks) {
    CRecorder<CCouponItaly2> italy;
    italy.SetHighlightMode(CDrawingSurface::kHighlightColumn);
    italy.Clear();
    // The marks of used columns lie below the rows, from y 100 mm. The one tested, at x 111.99, is
    // well outside the highlighted column 0.
    italy.SetCurrentPage(1);
    EXPECT_TRUE(italy.Repaints(7 + 1, 18 + 1));              // the caption
    EXPECT_TRUE(italy.Repaints(71 + 1, 40));                 // column 0, the highlighted one
    EXPECT_TRUE(italy.Repaints(71 + 3 * 13.33 + 1, 30 + 70 + 1));  // the mark under column 3
    italy.Clear();
    // Setting the page already shown must repaint nothing.
    italy.SetCurrentPage(1);
    EXPECT_TRUE(italy.areas.empty());
}

// Pixels: the boxes are the pictures' top left part at the surface's scale, never more than
// the box; print modes put white where the paper's picture would be.
TEST_F(CouponTest, BoxesArePicturesCutToTheirBox) {
    constexpr int kPicture = 9101;  // 40 x 40 red
    RegisterPicture(PictureType::Bitmap, kPicture, QSize(40, 40), [](QPainter& p) { p.fillRect(0, 0, 40, 40, Qt::red); });
    class CProbe : public CCouponFrance {
    public:
        using CCouponFrance::DrawBox;
    };
    struct Case {
        double scale;
        QRect red;
    };
    for (const Case& c : {Case{4.0, QRect(8, 12, 14, 17)}, Case{8.0, QRect(16, 24, 28, 35)}}) {
        // The scale is set before the coupon is built. At 4 the box starts at 8, 12 and measures
        // 14 by 17.536 pixels, cut to 17; at 8 the height of 35.072 becomes 35. The picture's 40
        // pixels exceed both, so the box is the limit.
        scaleX = scaleY = c.scale;
        CProbe coupon;
        QImage image(100, 100, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        coupon.DrawBox(p, kPicture, 2, 3, 3.5, 4.384);
        p.end();
        // Uniting a null rectangle with another gives the other, so this grows into the bounds of
        // the red pixels.
        QRect red;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (image.pixelColor(x, y) == QColor(Qt::red)) red |= QRect(x, y, 1, 1);
        EXPECT_EQ(red, c.red) << c.scale;
    }
}

TEST_F(CouponTest, PaperGetsMarksOnly) {
    CCouponFrance coupon;
    coupon.GetGrid(0) = MakeGrid({SIGN_1});
    CPrintSettings raster;
    raster.driverMode = CPrintSettings::kDriverRaster;
    coupon.SetStyle(&raster);
    QImage image(700, 440, QImage::Format_ARGB32);
    // On a blue image the corner can turn white only if Draw paints the paper itself.
    image.fill(Qt::blue);
    QPainter p(&image);
    coupon.Draw(p);
    p.end();
    EXPECT_EQ(coupon.GetWidth(), 660);
    // White paper, a black cross in the first box and nothing in the second.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
    // At 4 pixels per millimetre the first box starts at 170, 140 and is 14 by 17 pixels; the
    // second starts at 184. Each comparison adds 0 or 1.
    int black = 0, blackBeside = 0;
    for (int y = 140; y < 157; ++y)
        for (int x = 170; x < 184; ++x) black += image.pixelColor(x, y).lightness() < 60;
    for (int y = 140; y < 157; ++y)
        for (int x = 184; x < 198; ++x) blackBeside += image.pixelColor(x, y).lightness() < 60;
    EXPECT_GT(black, 20);
    EXPECT_EQ(blackBeside, 0);
}

// What the print job does: the window's device context gets the marks of the coupon on
// white, raster crosses or written ones.
TEST_F(CouponTest, WindowPictureHoldsThePrintedMarks) {
    QWidget window;
    window.resize(672, 430);
    CCouponFrance coupon;
    coupon.SetOwnerWindow(&window);
    for (int g = 0; g < 8; ++g) coupon.SetColumn(g, MakeGrid({SIGN_1, SIGN_N, SIGN_2, SIGN_1 | SIGN_2, SIGN_ALL}));
    coupon.SetPageCount(4);
    coupon.SetCaption("8e/32e (8e)");
    for (int mode : {CPrintSettings::kDriverRaster, CPrintSettings::kDriverVector}) {
        CPrintSettings paper;
        paper.driverMode = mode;
        coupon.SetStyle(&paper);
        coupon.Invalidate(true);
        // This stays in scope through the checks because image may refer to what it holds.
        auto dc = coupon.GetDC();
        coupon.Draw(dc->Painter());
        const QImage& image = dc->Image();
        EXPECT_EQ(image.size(), QSize(672, 430));
        // Something dark in the first box (42.5, 35 mm), nothing in the second.
        int first = 0, second = 0;
        for (int y = 140; y < 157; ++y)
            for (int x = 170; x < 184; ++x) {
                // Adding 14 pixels, one box width of 3.5 mm, reads the same spot in the second
                // box. The low limit of 5 lets thin written crosses pass too.
                first += image.pixelColor(x, y).lightness() < 100;
                second += image.pixelColor(x + 14, y).lightness() < 100;
            }
        EXPECT_GT(first, 5) << mode;
        EXPECT_EQ(second, 0) << mode;
        EXPECT_TRUE(image.save(QString::fromStdString(testing::TempDir() + "coupon_print_" + std::to_string(mode) + ".png")));
    }
}

}  // namespace
