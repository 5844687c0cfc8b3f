#include "ui/bitmaps.h"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

TEST(Bitmaps, EveryPictureHasItsSize) {
    struct Case {
        PictureType type;
        int id;
        QSize size;
    };
    std::vector<Case> cases = {
        {PictureType::Bitmap, 129, {44, 303}}, {PictureType::Bitmap, 197, {44, 303}},
        {PictureType::Bitmap, 243, {44, 303}}, {PictureType::Bitmap, 138, {243, 303}},
        {PictureType::Bitmap, 202, {20, 303}}, {PictureType::Bitmap, 229, {531, 60}},
        {PictureType::Bitmap, 241, {60, 40}},  {PictureType::Bitmap, 242, {60, 40}},
        {PictureType::Icon, 128, {32, 32}},    {PictureType::Icon, 167, {16, 16}},
        {PictureType::Icon, 168, {16, 16}},    {PictureType::Icon, 169, {16, 16}},
    };
    for (int id : {170, 171, 172, 189, 190, 191}) cases.push_back({PictureType::Icon, id, {16, 16}});
    for (const SignEditorPictures* set : {&kSignEditorPicturesN, &kSignEditorPicturesX, &kSignEditorPictures0})
        for (const auto& sign : set->cells)
            for (int id : sign) cases.push_back({PictureType::Bitmap, id, {14, 18}});
    for (const Case& c : cases) {
        EXPECT_EQ(GetPictureSize(c.type, c.id), c.size) << c.id;
        EXPECT_EQ(LoadPicture(c.type, c.id).size(), c.size) << c.id;
    }
    EXPECT_TRUE(LoadBitmap(4711).isNull());
    EXPECT_FALSE(HasPicture(PictureType::Icon, 129));
}

TEST(Bitmaps, TwentyFiveDistinctCellPictures) {
    std::set<int> ids;
    std::vector<QImage> images;
    for (const SignEditorPictures* set : {&kSignEditorPicturesN, &kSignEditorPicturesX, &kSignEditorPictures0})
        for (const auto& sign : set->cells)
            for (int id : sign)
                if (ids.insert(id).second) images.push_back(LoadBitmap(id));
    EXPECT_EQ(ids.size(), 25u);
    for (size_t i = 0; i < images.size(); ++i)
        for (size_t j = i + 1; j < images.size(); ++j) EXPECT_NE(images[i], images[j]) << i << " " << j;
}

TEST(Bitmaps, BitmapsAndIconsOfOneNumberDiffer) {
    for (int id : {167, 168, 169}) {
        EXPECT_EQ(LoadPicture(PictureType::Bitmap, id).size(), QSize(14, 18));
        EXPECT_EQ(LoadPicture(PictureType::Icon, id).size(), QSize(16, 16));
    }
    // The blank mark is blank; the others are not.
    const QImage blank = LoadPicture(PictureType::Icon, icon_id::kBlank);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(qAlpha(blank.pixel(x, y)), 0);
    EXPECT_NE(LoadPicture(PictureType::Icon, icon_id::kGood), blank);
    const QIcon icon = LoadIcon(icon_id::kProgram);
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes().size(), 3);
    EXPECT_TRUE(LoadIcon(4711).isNull());
}

TEST(Bitmaps, ARegisteredPictureReplacesTheCachedOne) {
    RegisterPicture(PictureType::Bitmap, 9301, QSize(4, 4), [](QPainter& p) { p.fillRect(0, 0, 4, 4, Qt::red); });
    EXPECT_EQ(LoadBitmap(9301).pixelColor(0, 0), QColor(Qt::red));
    RegisterPicture(PictureType::Bitmap, 9301, QSize(4, 4), [](QPainter& p) { p.fillRect(0, 0, 4, 4, Qt::blue); });
    EXPECT_EQ(LoadBitmap(9301).pixelColor(0, 0), QColor(Qt::blue));
}

TEST(BitmapsScreenshot, ThePictures) {
    QImage sheet(560, 240, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.drawImage(10, 10, LoadBitmap(bitmap_id::kClosingPicture));
    p.drawImage(10, 90, LoadBitmap(bitmap_id::kFlagFrench));
    p.drawImage(80, 90, LoadBitmap(bitmap_id::kFlagEnglish));
    p.drawImage(150, 90, LoadPicture(PictureType::Icon, icon_id::kProgram));
    p.drawPixmap(190, 90, LoadIcon(icon_id::kProgram).pixmap(64, 64));
    int x = 270;
    for (int id : {167, 168, 169, 170, 171, 172, 189, 190, 191}) {
        p.drawImage(x, 90, LoadPicture(PictureType::Icon, id));
        x += 24;
    }
    x = 10;
    for (const SignEditorPictures* set : {&kSignEditorPicturesN, &kSignEditorPicturesX, &kSignEditorPictures0})
        for (const auto& sign : set->cells) {
            for (int id : sign) {
                p.drawImage(x, 170, LoadBitmap(id));
                x += 16;
            }
            x += 6;
        }
    p.end();
    sheet.save(QDir::temp().filePath("korvella_pictures.png"));
    sheet.scaled(sheet.size() * 2).save(QDir::temp().filePath("korvella_pictures_x2.png"));
}

}  // namespace
