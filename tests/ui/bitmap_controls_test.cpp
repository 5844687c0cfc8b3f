#include "ui/bitmap_controls.h"

#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/display_scales.h"
#include "ui/bitmaps.h"

namespace {

// Four banner pictures of 30 x 10, one colour each.
enum { kNormal = 9201, kDisabled, kHovered, kPressed };
const QColor kColours[] = {Qt::green, Qt::gray, Qt::yellow, Qt::red};

class MockHandler : public CBannerClickHandler {
public:
    MOCK_METHOD(void, OnBannerClick, (CBitmapStateControl*), (override));
};

QColor Shown(QWidget& w) {
    QImage image(w.size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    w.render(&image);
    return image.pixelColor(1, 1);
}

class BitmapControlsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        for (int i = 0; i < 4; ++i) {
            const QColor c = kColours[i];
            RegisterPicture(PictureType::Bitmap, kNormal + i, QSize(30, 10),
                            [c](QPainter& p) { p.fillRect(QRect(0, 0, 30, 10), c); });
        }
    }
    void SetUp() override {
        ResetDisplayScales();
        banner = std::make_unique<CBitmapStateControl>();
        banner->SetBitmaps(kNormal, kDisabled, kHovered, kPressed);
        banner->SetClickHandler(&handler);
        banner->resize(banner->sizeHint());
        Shown(*banner);  // the first paint teaches it its size
    }
    void TearDown() override { ResetDisplayScales(); }
    testing::StrictMock<MockHandler> handler;
    std::unique_ptr<CBitmapStateControl> banner;
};

TEST_F(BitmapControlsTest, AClickGoesThroughPressedToHoveredAndCallsTheHandler) {
    EXPECT_EQ(banner->sizeHint(), QSize(30, 10));
    EXPECT_EQ(Shown(*banner), kColours[0]);
    banner->TrackMouse(29, 9);
    EXPECT_EQ(banner->GetState(), CBitmapStateControl::kHovered);
    EXPECT_EQ(Shown(*banner), kColours[2]);
    EXPECT_TRUE(banner->ButtonDown(3, 3));
    EXPECT_EQ(Shown(*banner), kColours[3]);
    EXPECT_CALL(handler, OnBannerClick(banner.get()));
    EXPECT_TRUE(banner->ButtonUp(3, 3));
    EXPECT_EQ(banner->GetState(), CBitmapStateControl::kHovered);
    banner->TrackMouse(30, 5);
    EXPECT_EQ(banner->GetState(), CBitmapStateControl::kNormal);
}

TEST_F(BitmapControlsTest, ReleasingOutsideChangesNothing) {
    EXPECT_TRUE(banner->ButtonDown(0, 0));
    EXPECT_FALSE(banner->ButtonUp(40, 5));
    EXPECT_FALSE(banner->ButtonUp(5, -1));
    EXPECT_EQ(banner->GetState(), CBitmapStateControl::kPressed);
    EXPECT_FALSE(banner->ButtonDown(30, 0));
    // Pressed, then the mouse moves over it: hovered.
    banner->TrackMouse(5, 5);
    EXPECT_EQ(banner->GetState(), CBitmapStateControl::kHovered);
}

TEST_F(BitmapControlsTest, ADisabledBannerFollowsTheMouseButNeverCalls) {
    banner->SetDisabled(true);
    for (auto [x, y] : {std::pair{5, 5}, std::pair{50, 5}}) {
        banner->TrackMouse(x, y);
        EXPECT_EQ(Shown(*banner), kColours[1]);
    }
    EXPECT_TRUE(banner->ButtonDown(5, 5));
    EXPECT_EQ(banner->GetState(), CBitmapStateControl::kPressed);
    EXPECT_EQ(Shown(*banner), kColours[1]);
    EXPECT_TRUE(banner->ButtonUp(5, 5));  // the strict mock fails on any call
}

TEST_F(BitmapControlsTest, AtAnotherScalePicturesStretchButTheHitTestKeepsTheirSize) {
    scaleX = 8.0;
    scaleY = 8.0;
    CBitmapStateControl big;
    big.SetBitmaps(kNormal, kDisabled, kHovered, kPressed);
    EXPECT_EQ(big.sizeHint(), QSize(60, 20));
    big.resize(big.sizeHint());
    QImage image(big.size(), QImage::Format_ARGB32);
    big.render(&image);
    EXPECT_EQ(image.pixelColor(59, 19), kColours[0]);
    EXPECT_EQ(big.HitTest(29, 9), 1);
    EXPECT_EQ(big.HitTest(30, 9), -1);
    EXPECT_EQ(big.HitTest(45, 15), -1);
}

TEST_F(BitmapControlsTest, BitmapStaticShowsItsPicture) {
    CBitmapStatic picture(nullptr, kPressed);
    EXPECT_EQ(picture.sizeHint(), QSize(30, 10));
    picture.resize(40, 20);
    EXPECT_EQ(Shown(picture), kColours[3]);
    EXPECT_EQ(picture.GetSurface().GetWidth(), 30);
    EXPECT_EQ(picture.GetSurface().GetColumnCount(), 0);
    CBitmapStatic closing(nullptr, bitmap_id::kClosingPicture);
    EXPECT_EQ(closing.sizeHint(), QSize(531, 60));
}

// Three banners side by side in one owner: each follows the mouse as the owner forwards it.
TEST_F(BitmapControlsTest, TheOwnerForwardsToEveryBanner) {
    QWidget owner;
    owner.resize(200, 60);
    CBitmapStateControl banners[3];
    CMouseForwarder forwarder(&owner);
    testing::NiceMock<MockHandler> clicks;
    for (int i = 0; i < 3; ++i) {
        CBitmapStateControl& b = banners[i];
        b.setParent(&owner);
        b.SetBitmaps(kNormal, kDisabled, kHovered, kPressed);
        b.SetClickHandler(&clicks);
        b.setGeometry(10 + 40 * i, 20, 30, 10);
        forwarder.Add(
            &b, [&b](int x, int y) { b.TrackMouse(x, y); }, [&b](int x, int y) { b.ButtonDown(x, y); },
            [&b](int x, int y) { b.ButtonUp(x, y); });
    }
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));

    QTest::mouseMove(&owner, QPoint(15, 25));
    EXPECT_EQ(banners[0].GetState(), CBitmapStateControl::kHovered);
    QTest::mouseMove(&owner, QPoint(55, 25));
    EXPECT_EQ(banners[0].GetState(), CBitmapStateControl::kNormal);
    EXPECT_EQ(banners[1].GetState(), CBitmapStateControl::kHovered);
    EXPECT_CALL(clicks, OnBannerClick(&banners[1]));
    QTest::mouseClick(&owner, Qt::LeftButton, {}, QPoint(55, 25));
    EXPECT_EQ(banners[1].GetState(), CBitmapStateControl::kHovered);
    QTest::mouseMove(&owner, QPoint(150, 50));
    for (const auto& b : banners) EXPECT_EQ(b.GetState(), CBitmapStateControl::kNormal);
}

}  // namespace
