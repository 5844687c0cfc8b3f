/*
 * Checks where the coupon layouts put their boxes, crosses and extra marks, in millimetres of the
 * paper. Most tests paint through a CRecorder, which lists what a layout draws, and compare
 * positions, sizes and picture numbers, on screen and in the print modes. The last two draw real
 * images and save them to look at. The number of matches and the display scales are process-wide,
 * so the fixture resets them before and after each test.
 */
#include "coupons/coupon_layouts.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "coupon_recorder.h"
#include "model/team_names.h"
#include "ui/bitmaps.h"

namespace {

class CouponLayoutsTest : public testing::Test {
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

// The x of each column's first box on match row 0 (three boxes per cell, row 0 first).
template <class Layout>
std::vector<double> FirstRowXs() {
    CRecorder<Layout> coupon;
    coupon.Paint();
    std::vector<double> xs;
    // Boxes are recorded match by match and, within a match, column by column. Column 4 therefore
    // starts at index 12.
    for (int g = 0; g < coupon.GetColumnCount(); ++g) xs.push_back(coupon.boxes[static_cast<size_t>(3 * g)].x);
    return xs;
}

TEST_F(CouponLayoutsTest, EveryTypeHasItsRowsGridsAndPictures) {
    for (int type = 0; type < kCouponTypeCount; ++type) {
        const CCouponTypeInfo& info = GetCouponTypeInfo(type);
        auto layout = CreateCouponLayout(type);
        EXPECT_EQ(layout->GetRows(), info.rows) << info.key;
        EXPECT_EQ(layout->GetColumnCount(), info.gridsPerCoupon) << info.key;
        for (int id : {info.bitmaps.background, info.bitmaps.empty[0], info.bitmaps.empty[1], info.bitmaps.empty[2],
                       info.bitmaps.ticked[0], info.bitmaps.ticked[1], info.bitmaps.ticked[2], info.bitmaps.printCross})
            EXPECT_TRUE(HasPicture(PictureType::Bitmap, id)) << info.key << " " << id;
    }
    // A type outside the list gives a usable coupon, not null: 15 matches for -1, 8 grids for 32,
    // and the France entry for 99.
    EXPECT_EQ(CreateCouponLayout(-1)->GetRows(), 15);
    EXPECT_EQ(CreateCouponLayout(32)->GetColumnCount(), 8);
    EXPECT_STREQ(GetCouponTypeInfo(99).key, "FRANCE_COUPON_1");
    EXPECT_STREQ(GetCouponTypeInfo(30).frenchLabel, "Israël - 16 matches");
}

// Columns are neither evenly spaced nor always in order from the left. Germany1 alternates steps
// of 26.75 and 15.25 mm, Tunisia1 runs leftwards by 14 mm, and MorrocoPortrait returns to x 4 at
// its fifth grid, which begins a new row of grids.
TEST_F(CouponLayoutsTest, ColumnsLieWhereEachPaperHasThem) {
    struct Case {
        const char* name;
        std::vector<double> (*xs)();
        std::vector<double> expected;  // the first columns
    };
    const Case cases[] = {
        {"Germany1", FirstRowXs<CCouponGermany1>, {11.75, 38.5, 53.75, 80.5}},
        {"GermanyWette1", FirstRowXs<CCouponGermanyWette1>, {29, 43.75, 54.5, 69.25}},
        {"GermanyWette2", FirstRowXs<CCouponGermanyWette2>, {29, 39.75, 54.5, 65.25}},
        {"Germany13Wette", FirstRowXs<CCouponGermany13Wette>, {36.75, 47.5, 58.25, 69, 79.75, 90.5, 104.5, 115.25}},
        {"Germany13Ergeniswette", FirstRowXs<CCouponGermany13Ergeniswette>, {10.5, 22.5, 38.5, 50.5, 66.5}},
        {"Tunisia1", FirstRowXs<CCouponTunisia1>, {95, 81, 67, 53}},
        {"Israel14", FirstRowXs<CCouponIsrael14>, {147.5, 134.9}},
        {"MorrocoPortrait", FirstRowXs<CCouponMorrocoPortrait>, {4, 23, 42, 61, 4, 23}},
        {"MorrocoLandscape", FirstRowXs<CCouponMorrocoLandscape>, {42.5, 42.5, 42.5, 42.5, 93.5}},
    };
    for (const Case& c : cases) {
        const std::vector<double> xs = c.xs();
        // Stops the test before the loop below could read past the end of a shorter list.
        ASSERT_GE(xs.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(xs[i], c.expected[i], 1e-9) << c.name << " " << i;
    }
}

TEST_F(CouponLayoutsTest, RotatedCouponPrintsInTheBoxesThatTheScreenShows) {
    CRecorder<CCouponMorrocoLandscape> coupon;  // boxes 262/260/261 ticked, cross 264
    coupon.GetGrid(0) = MakeGrid({SIGN_ALL});
    coupon.Paint();
    ASSERT_GE(coupon.boxes.size(), 3u);
    // Sign 2 at the cell's y, the draw 6.5 mm and sign 1 13 mm below it; boxes 3.33 x 6.5 mm.
    EXPECT_EQ(coupon.boxes[0].id, 262);
    // The boxes are recorded as sign 1, draw, sign 2, so their y falls from 91 over 84.5 to 78:
    // the paper is turned, and the signs of a match stand below one another.
    EXPECT_DOUBLE_EQ(coupon.boxes[0].y, 78 + 13);
    EXPECT_DOUBLE_EQ(coupon.boxes[1].y, 78 + 6.5);
    EXPECT_DOUBLE_EQ(coupon.boxes[2].y, 78);
    EXPECT_DOUBLE_EQ(coupon.boxes[0].w, 3.33);
    EXPECT_DOUBLE_EQ(coupon.boxes[0].h, 6.5);
    const std::vector<double> screen = {coupon.boxes[0].y, coupon.boxes[1].y, coupon.boxes[2].y};
    for (int mode : {CPrintSettings::kDriverRaster, CPrintSettings::kDriverVector}) {
        CPrintSettings paper;
        paper.driverMode = mode;
        // paper lives for one pass of the loop; the default style goes back in before the Paint
        // that follows the loop.
        coupon.SetStyle(&paper);
        coupon.Paint();
        std::vector<double> printed;
        // Raster printing records the ticked boxes and vector printing the crosses. Gathering both
        // lists lets one comparison serve the two modes, and a stray extra mark fails it as well.
        for (const auto& b : coupon.boxes) printed.push_back(b.y);
        for (const auto& c : coupon.crosses) printed.push_back(c.y);
        EXPECT_EQ(printed, screen) << mode;
    }
    // Grids 1 to 3 of a block lie 19 mm above one another; grid 4 starts the next block.
    coupon.UseDefaultStyle();
    coupon.Paint();
    // Index 3 * 3 + 2 is the sign 2 box of grid 3, the one that lies at the cell's own y: 78 - 57
    // = 21.
    EXPECT_DOUBLE_EQ(coupon.boxes[3 * 3 + 2].y, 78 - 3 * 19);
    EXPECT_DOUBLE_EQ(coupon.boxes[3 * 4].x, 42.5 + 51);
    // Its columns and rows cross: a change repaints the whole paper.
    coupon.Clear();
    coupon.InvalidateColumn(5);
    EXPECT_TRUE(coupon.Repaints(150, 100));
}

TEST_F(CouponLayoutsTest, HungarianCouponsUseTheLineBelowForTheFourteenthMatch) {
    SetNbMatch(14);
    CRecorder<CCouponHungary1> normal;
    normal.Paint();
    // Five columns of three boxes make 15 boxes a match, so index 195 is the first box of match
    // 13. It lies at 74.8 mm; without the skipped line it would be at 70.6.
    EXPECT_DOUBLE_EQ(normal.boxes[3 * 5 * 13].y, 16 + 14 * 4.2);
    EXPECT_DOUBLE_EQ(normal.boxes[3 * 5 * 12].y, 16 + 12 * 4.2);
    SetNbMatch(13);
    normal.Paint();
    // With 13 matches the shifted row is not painted at all: 195 boxes remain.
    EXPECT_EQ(normal.boxes.size(), 3u * 5 * 13);

    // The sign-count block: three signs on its top line, one sign two lines lower, none for an
    // empty match.
    SetNbMatch(14);
    CRecorder<CCouponHungary2> combined;
    combined.GetGrid(0) = MakeGrid({SIGN_1 | SIGN_N, SIGN_ALL});
    combined.GetGrid(0).SetSignSet(2, SIGN_2);
    combined.GetGrid(0).SetSignSet(3, 0);
    // Left at its defaults, which print ticked signs as crosses.
    CPrintSettings vector;
    combined.SetStyle(&vector);
    combined.Paint();
    // Match 0's two crosses, then its mark, then match 1's three and its mark, ...
    ASSERT_EQ(combined.crosses.size(), 9u);
    // A match's mark stands at x = 29 + 4 * match and y = 84 + (3 - signs) * 4.2. Match 0 with two
    // signs gives (29, 88.2), match 1 with three gives (33, 84) and match 2 with one gives (37,
    // 92.4).
    EXPECT_NEAR(combined.crosses[2].x, 29, 1e-9);
    EXPECT_NEAR(combined.crosses[2].y, 84 + 4.2, 1e-9);
    EXPECT_NEAR(combined.crosses[6].x, 33, 1e-9);
    EXPECT_NEAR(combined.crosses[6].y, 84, 1e-9);
    EXPECT_NEAR(combined.crosses[8].x, 37, 1e-9);
    EXPECT_NEAR(combined.crosses[8].y, 92.4, 1e-9);
    // x 41 is where match 3 would have its mark. The limit on y keeps the test to the sign-count
    // block, as crosses further up may share that x.
    for (const auto& c : combined.crosses) EXPECT_FALSE(std::fabs(c.x - 41) < 1e-9 && c.y > 80) << c.y;
    // Match 13 (the fourteenth) has no mark.
    for (const auto& c : combined.crosses) EXPECT_LT(c.x, 29 + 13 * 4 - 1e-9);
}

TEST_F(CouponLayoutsTest, ExtraMarksOfItalyAndSaarland) {
    CRecorder<CCouponItaly2> italy;
    italy.GetGrid(0) = MakeGrid({SIGN_1});
    italy.GetGrid(2) = MakeGrid({SIGN_N});
    // Even on screen the marks are crosses, one under each used column.
    italy.Paint();
    // Ticked signs on screen are box pictures, so the two crosses are the marks of columns 0 and
    // 2; the empty column 1 between them gets none.
    ASSERT_EQ(italy.crosses.size(), 2u);
    EXPECT_NEAR(italy.crosses[0].x, 71, 1e-9);
    EXPECT_NEAR(italy.crosses[0].y, 30 + 70, 1e-9);
    EXPECT_NEAR(italy.crosses[1].x, 71 + 2 * 13.33, 1e-9);

    CRecorder<CCouponGermany13WetteSaarland> saarland;  // empty grids all the same
    saarland.Paint();
    // These marks belong to the coupon, not to a grid, so they appear without one sign ticked.
    // They still obey printCross, as the second Paint shows.
    ASSERT_EQ(saarland.crosses.size(), 3u);
    EXPECT_DOUBLE_EQ(saarland.crosses[1].x, 108.875);
    EXPECT_DOUBLE_EQ(saarland.crosses[1].y, 90.125);
    CPrintSettings noCrosses;
    noCrosses.printCross = 0;
    saarland.SetStyle(&noCrosses);
    saarland.Paint();
    EXPECT_TRUE(saarland.crosses.empty());
}

TEST_F(CouponLayoutsTest, BrazilianCouponHasOneBoxPictureAndANumberAlone) {
    CRecorder<CCouponBrazil1> coupon;
    coupon.GetGrid(0) = MakeGrid({SIGN_2});
    // A caption is set so that its absence from the recorded texts proves that this coupon leaves
    // it out.
    coupon.SetCaption("8e/8e (8e)");
    coupon.Paint();
    ASSERT_GE(coupon.boxes.size(), 3u);
    EXPECT_EQ(coupon.boxes[0].id, 189);
    EXPECT_EQ(coupon.boxes[2].id, 191);
    // The three boxes of a match lie side by side, each as wide as the step between them: the
    // third starts at 11 + 50.5 = 61.5 mm.
    EXPECT_DOUBLE_EQ(coupon.boxes[2].x, 11 + 2 * 25.25);
    EXPECT_DOUBLE_EQ(coupon.boxes[2].w, 25.25);
    EXPECT_DOUBLE_EQ(coupon.boxes[2].h, 4.5833);
    EXPECT_EQ(coupon.texts, std::vector<std::string>{"1"});
    EXPECT_TRUE(coupon.cells.empty());

    CPrintSettings raster;
    raster.driverMode = CPrintSettings::kDriverRaster;
    // Asking for the price brings no text on this coupon, and switching the number off removes the
    // single text it had. What remains is the picture of the one ticked sign.
    raster.printPrice = 1;
    raster.printNumber = 0;
    coupon.SetStyle(&raster);
    coupon.Paint();
    ASSERT_EQ(coupon.boxes.size(), 1u);
    EXPECT_EQ(coupon.boxes[0].id, 192);
    EXPECT_TRUE(coupon.texts.empty());
}

TEST_F(CouponLayoutsTest, PortraitCouponsOfFourAndTwelveGrids) {
    auto four = CreateCouponLayout(27);
    auto twelve = CreateCouponLayout(28);
    EXPECT_EQ(four->GetColumnCount(), 4);
    EXPECT_EQ(twelve->GetColumnCount(), 12);
    // Grid 4 of the twelve starts the second row of grids, 51 mm lower.
    CRecorder<CCouponMorrocoPortrait> coupon;
    coupon.Paint();
    // Index 12 is grid 4 on match 0, at 93.5 mm. Index 36 is grid 0 on match 1, since twelve grids
    // take 36 boxes a match; rows are 3.33 mm apart.
    EXPECT_DOUBLE_EQ(coupon.boxes[3 * 4].y, 42.5 + 51);
    EXPECT_DOUBLE_EQ(coupon.boxes[3 * 12].y, 42.5 + 3.33);
}

// Renders coupons as the preview shows them, to look at: every type with its columns filled.
TEST_F(CouponLayoutsTest, Screenshots) {
    CTeamNames names;
    const char* teams[] = {"Lyon", "Nantes", "Lens", "Brest", "Reims", "Metz", "Nice", "Lille", "Rennes", "Monaco",
                           "Toulouse", "Lorient", "Angers", "Auxerre", "Le Havre", "Strasbourg"};
    for (int m = 0; m < kMaxMatches; ++m) {
        names.SetHomeName(m, teams[m]);
        // The shift by 5 keeps a team from playing itself, and the modulo wraps the last matches
        // round to the first names.
        names.SetAwayName(m, teams[(m + 5) % kMaxMatches]);
    }
    // As many matches as the settings allow, so the longest coupons have their rows filled too.
    SetNbMatch(16);
    for (int type = 0; type < kCouponTypeCount; ++type) {
        auto coupon = CreateCouponLayout(type);
        coupon->SetTeamNames(&names);
        for (int g = 0; g < coupon->GetColumnCount(); ++g) coupon->SetColumn(g, MakeMixedGrid(g));
        coupon->SetCurrentPage(1);
        coupon->SetPageCount(3);
        coupon->SetCaption("16e/24e (8e)");
        QImage image(672, 430, QImage::Format_ARGB32);
        image.fill(QColor(0x9c, 0xa3, 0xaf));
        QPainter p(&image);
        QFont font("DejaVu Sans");
        // A size in pixels keeps the pictures independent of the screen's resolution.
        font.setPixelSize(11);
        p.setFont(font);
        coupon->Draw(p);
        // The painter must let go of the image before it is saved.
        p.end();
        EXPECT_GT(coupon->GetWidth(), 600);
        // The assertions cover no more than the width and the saving; whether the picture looks
        // right is judged by eye.
        const std::string path = testing::TempDir() + "coupon_" + std::to_string(type) + ".png";
        EXPECT_TRUE(image.save(QString::fromStdString(path)));
    }
}

// The preview at 150 % with one grid highlighted: boxes grow with the paper.
TEST_F(CouponLayoutsTest, ScreenshotAtAnotherScale) {
    // Six pixels to the millimetre. Boxes and paper must both follow these scales, or the sampled
    // points below would miss.
    scaleX = scaleY = 6.0;
    auto coupon = CreateCouponLayout(13);
    for (int g = 0; g < coupon->GetColumnCount(); ++g)
        coupon->SetColumn(g, MakeGrid({SIGN_1, SIGN_N, SIGN_2, SIGN_1 | SIGN_2, SIGN_ALL, SIGN_N, SIGN_1}));
    coupon->SetHighlightMode(CDrawingSurface::kHighlightColumn);
    coupon->SetCurrentColumn(2);
    QImage image(1000, 640, QImage::Format_ARGB32);
    image.fill(Qt::gray);
    QPainter p(&image);
    coupon->Draw(p);
    p.end();
    // The ticked "1" of column 2, match 0 is dark beside its letter.
    const double x = 47.25 + 2 * 11.25 + 0.5, y = 25.5 + 0.6;
    // x is 47.25 + 22.5 + 0.5 = 70.25 mm and y is 26.1 mm, which makes pixel (421, 156) at six
    // pixels a millimetre.
    EXPECT_LT(image.pixelColor(static_cast<int>(x * 6), static_cast<int>(y * 6)).lightness(), 80);
    // Column 1 shows the paper alone.
    EXPECT_GT(image.pixelColor(static_cast<int>((x - 11.25) * 6), static_cast<int>(y * 6)).lightness(), 200);
    EXPECT_TRUE(image.save(QString::fromStdString(testing::TempDir() + "coupon_13_150.png")));
}

}  // namespace
