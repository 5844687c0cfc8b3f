#pragma once
#include <QIcon>
#include <QImage>
#include <QSize>
#include <functional>
#include <string>

class QPainter;

// The program's pictures, drawn in code at their size at 100 % (4 pixels per millimetre).
// Bitmaps and icons are numbered apart: bitmap 167 is a cell of the sign editor, icon 167
// the green tick of the result lists.
enum class PictureType { Bitmap, Icon };

// Paints a picture into a painter whose coordinates are the picture's own pixels at 100 %.
using PicturePainter = std::function<void(QPainter&)>;

// Adds or replaces a picture (windows with pictures of their own, the coupons for one,
// register them once before they paint).
void RegisterPicture(PictureType type, int id, QSize size, PicturePainter paint);
bool HasPicture(PictureType type, int id);
QSize GetPictureSize(PictureType type, int id);  // empty when there is none
// The picture at its size; a null image when the program has no such picture.
QImage LoadPicture(PictureType type, int id);
inline QImage LoadBitmap(int id) { return LoadPicture(PictureType::Bitmap, id); }
// The icon at its size and at twice and three times it, for sharp title bars and lists.
QIcon LoadIcon(int id);

// Ids of the pictures drawn here.
namespace bitmap_id {
inline constexpr int kEditorBackgroundN = 129;
inline constexpr int kEditorBackgroundX = 197;
inline constexpr int kEditorBackground0 = 243;
inline constexpr int kMatchListBackground = 138;
inline constexpr int kMatchNumbers = 202;
inline constexpr int kClosingPicture = 229;
inline constexpr int kFlagFrench = 241;
inline constexpr int kFlagEnglish = 242;
}  // namespace bitmap_id

namespace icon_id {
inline constexpr int kProgram = 128;
inline constexpr int kGood = 167;
inline constexpr int kWrong = 168;
inline constexpr int kBlank = 169;
inline constexpr int kGridNumber = 170;
inline constexpr int kCoupon = 171;
inline constexpr int kGoodResults = 172;
inline constexpr int kOfficialPayout = 189;
inline constexpr int kOtherCoupon = 190;  // a coupon of the other game type
inline constexpr int kEstimatedPayout = 191;
}  // namespace icon_id

// The sign editor's pictures for one draw letter: the background (44 x 303) and, for each
// sign (1, draw, 2), five cells of 14 x 18 in the order of CellPicture.
enum CellPicture { kCellNotChosen, kCellChosen, kCellHovered, kCellHoveredChosen, kCellInactive, kCellPictureCount };
struct SignEditorPictures {
    int background;
    int cells[3][kCellPictureCount];
};
inline constexpr SignEditorPictures kSignEditorPicturesN = {
    129, {{135, 153, 164, 168, 198}, {137, 140, 166, 170, 201}, {141, 139, 165, 169, 199}}};
inline constexpr SignEditorPictures kSignEditorPicturesX = {
    197, {{135, 153, 164, 168, 198}, {162, 163, 167, 171, 200}, {141, 139, 165, 169, 199}}};
inline constexpr SignEditorPictures kSignEditorPictures0 = {
    243, {{135, 153, 164, 168, 198}, {249, 247, 245, 244, 246}, {141, 139, 165, 169, 199}}};
// "N", then "X", compared exactly; any other letter takes the third set.
const SignEditorPictures& GetSignEditorPictures(const std::string& drawLetter);
