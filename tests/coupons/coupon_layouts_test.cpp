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
    EXPECT_EQ(CreateCouponLayout(-1)->GetRows(), 15);
    EXPECT_EQ(CreateCouponLayout(32)->GetColumnCount(), 8);
    EXPECT_STREQ(GetCouponTypeInfo(99).key, "FRANCE_COUPON_1");
    EXPECT_STREQ(GetCouponTypeInfo(30).frenchLabel, "Israël - 16 matches");
}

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
        ASSERT_GE(xs.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(xs[i], c.expected[i], 1e-9) << c.name << " " << i;
    }
}

// Renders coupons as the preview shows them, to look at: every type with its columns filled.
TEST_F(CouponLayoutsTest, Screenshots) {
    CTeamNames names;
    const char* teams[] = {"Lyon", "Nantes", "Lens", "Brest", "Reims", "Metz", "Nice", "Lille", "Rennes", "Monaco",
                           "Toulouse", "Lorient", "Angers", "Auxerre", "Le Havre", "Strasbourg"};
    for (int m = 0; m < kMaxMatches; ++m) {
        names.SetHomeName(m, teams[m]);
        names.SetAwayName(m, teams[(m + 5) % kMaxMatches]);
    }
    SetNbMatch(16);
    for (int type = 0; type < kCouponTypeCount; ++type) {
        auto coupon = CreateCouponLayout(type);
        coupon->SetTeamNames(&names);
        for (int g = 0; g < coupon->GetColumnCount(); ++g) {
            CGrid grid;
            for (int m = 0; m < kMaxMatches; ++m) {
                const int v = (g * 7 + m * 5 + g * m) % 11;
                grid.SetSignSet(m, v < 4 ? SIGN_1 : v < 7 ? SIGN_N : v < 9 ? SIGN_2 : v < 10 ? SIGN_1 | SIGN_2 : SIGN_ALL);
            }
            coupon->SetColumn(g, grid);
        }
        coupon->SetCurrentPage(1);
        coupon->SetPageCount(3);
        coupon->SetCaption("16e/24e (8e)");
        QImage image(672, 430, QImage::Format_ARGB32);
        image.fill(QColor(0x9c, 0xa3, 0xaf));
        QPainter p(&image);
        QFont font("DejaVu Sans");
        font.setPixelSize(11);
        p.setFont(font);
        coupon->Draw(p);
        p.end();
        EXPECT_GT(coupon->GetWidth(), 600);
        const std::string path = testing::TempDir() + "coupon_" + std::to_string(type) + ".png";
        EXPECT_TRUE(image.save(QString::fromStdString(path)));
    }
}

}  // namespace
