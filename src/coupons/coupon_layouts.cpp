/*
 * Describes the official coupon types as data and builds the layout object that paints one of
 * them. A type number indexes a table of labels, row and grid counts and picture ids, while a
 * separate set of constants gives the places on the paper in millimetres. CreateCouponLayout turns
 * the number into a class whose constructor joins its table entry with its geometry. Most classes
 * add nothing to that and leave the drawing to the common painter; the others override hooks for
 * column x, row y or extra marks. A layout that draws marks outside its columns also reports their
 * areas, so that a new page can repaint them; the two must be changed together.
 */
#include "coupons/coupon_layouts.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "model/team_names.h"
#include "ui/bitmaps.h"

namespace {

// Background, empty boxes 1/N/2, ticked boxes 1/N/2, print cross, then the markers where the
// paper has them (empty double, empty treble, ticked double, ticked treble).
constexpr CCouponBitmaps kBrazil = {187, {189, 189, 189}, {191, 191, 191}, 192};
// Position in the braces decides the sign, not the picture number: here 180 is sign 1, 178 is N
// and 179 is 2, and the ticked ids follow another order again. Sorting them would swap the signs
// on the paper.
constexpr CCouponBitmaps kFinland = {177, {180, 178, 179}, {183, 185, 184}, 182};
constexpr CCouponBitmaps kFrance = {250, {253, 251, 254}, {255, 252, 256}, 154};
constexpr CCouponBitmaps kSwitzR = {227, {221, 225, 223}, {222, 226, 224}, 174};
constexpr CCouponBitmaps kSwitzRSystems = {176, {221, 225, 223}, {222, 226, 224}, 174};
constexpr CCouponBitmaps kSwitzSuper = {193, {221, 225, 223}, {222, 226, 224}, 174};
constexpr CCouponBitmaps kGreen = {193, {218, 204, 203}, {205, 207, 206}, 208};
constexpr CCouponBitmaps kCroatia = {193, {214, 209, 212}, {213, 210, 211}, 215};
constexpr CCouponBitmaps kRed = {193, {180, 178, 179}, {183, 185, 184}, 182};
constexpr CCouponBitmaps kGermany = {193, {221, 232, 223}, {222, 233, 224}, 174};
// The only set with the last four ids, so the only one for which HasMarkers() is true. The double
// markers reuse the pictures of sign 2 (223 empty, 224 ticked); the treble has its own, 231 and
// 234. The two geometries used with this set are also the ones with non-zero marker places.
constexpr CCouponBitmaps kGermanySystem = {193, {221, 232, 223}, {222, 233, 224}, 174, 223, 231, 224, 234};
constexpr CCouponBitmaps kMorrocoLandscape = {193, {257, 258, 259}, {262, 260, 261}, 264};
constexpr CCouponBitmaps kMorrocoPortrait = {193, {265, 266, 267}, {270, 268, 269}, 272};
constexpr CCouponBitmaps kFranceCdm2006 = {250, {253, 251, 254}, {255, 252, 256}, 154};

// Indexed directly by type number, so the order must be that of CouponType below. An entry out of
// place would give a layout another coupon's rows, grids and pictures without any compile error.
const std::array<CCouponTypeInfo, kCouponTypeCount> kCouponTypes = {{
    {"BRAZIL_COUPON_1", "Brazil - Loteria Esportiva", "Brésil - Loteria Esportiva", 13, 1, kBrazil},
    {"FINLAND_COUPON_1", "Finland - Vakio-Veikkaus", "Finlande - Vakio-Veikkaus", 13, 10, kFinland},
    {"FRANCE_COUPON_1", "France - Lotofoot 15", "France - Lotofoot 15", 15, 8, kFrance},
    {"FRANCE_COUPON_2", "France - Lotofoot 7", "France - Lotofoot 7", 7, 8, kFrance},
    {"SWITZ_COUPON_1", "Switz. - Toto-R", "Suisse - Toto-R", 13, 12, kSwitzR},
    {"SWITZ_COUPON_2", "Switz. - Toto-R Systems", "Suisse - Toto-R Systems", 13, 1, kSwitzRSystems},
    {"SWITZ_COUPON_3", "Switz. - Super Toto", "Suisse - Super Toto", 13, 6, kSwitzSuper},
    {"POLAND_COUPON_1", "Poland - Toto Liga", "Pologne - Toto Liga", 13, 4, kGreen},
    {"PORTUGAL_COUPON_1", "Portugal - Totobola", "Portugal - Totobola", 14, 10, kGreen},
    {"CROATIA_COUPON_1", "Croatia - Toto 13", "Croatie - Toto 13", 13, 8, kCroatia},
    {"ITALY_COUPON_1", "Italy - Totocalcio 13", "Italie - Totocalcio 13", 14, 4, kGreen},
    {"ITALY_COUPON_2", "Italy - Totocalcio 13 & 9", "Italie - Totocalcio 13 & 9", 14, 4, kGreen},
    {"ITALY_COUPON_3", "Italy - Totocalcio 13 (8 grids)", "Italy - Totocalcio 13 (8 grilles)", 14, 8, kGreen},
    {"SPAIN_COUPON_1", "Spain - Quiniela", "Espagne - Quiniela", 14, 8, kRed},
    {"GERMANY_COUPON_1", "Germ. - Toto Ergebniswette Normal", "All. - Toto Ergebniswette Normal", 13, 8, kGermany},
    {"GERMANY_COUPON_2", "Germ. - Toto Ergebniswette System", "All. - Toto Ergebniswette System", 13, 4,
     kGermanySystem},
    {"GERMANY_COUPON_WETTE_1", "Germ. - Toto 13er Wette Normal", "All. - Toto 13er Wette Normal", 13, 10, kGermany},
    {"GERMANY_COUPON_WETTE_2", "Germ. - Rh-Pl Toto 13er Wette Normal", "All. - Rh-Pl Toto 13er Wette Normal", 13, 10,
     kGermany},
    {"GERMANY_COUPON_13_WETTE", "Germ. Bade-W - Toto 13 Normalschein", "All. Bade-W - Toto 13 Normalschein", 13, 12,
     kGermany},
    {"GERMANY_COUPON_13_WETTE_SYSTEM", "Germ. Bade-W - Toto 13 Systemschein", "All. Bade-W - Toto 13 Systemschein", 13,
     6, kGermanySystem},
    {"GERMANY_COUPON_13_WETTE_SAARLAND", "Germ. Saarland - Toto 13 Normal", "All. Saarland - Toto 13 Normal", 13, 12,
     kGermany},
    {"GERMANY_COUPON_13_ERGENISWETTE", "Germ. Westdeutsche - Toto 13", "All. Westdeutsche - Toto 13", 13, 12, kGermany},
    {"TUNISIA_COUPON_1", "Tunisia - PromoSport single", "Tunisie - PromoSport simple", 13, 4, kRed},
    {"TUNISIA_COUPON_2", "Tunisia - PromoSport multiple", "Tunisie - PromoSport multiple", 13, 1, kRed},
    {"HUNGARY_COUPON_1", "Hungary - Normal", "Hongrie - Normal", 14, 5, kRed},
    {"HUNGARY_COUPON_2", "Hungary - Kombinacios", "Hongrie - Kombinacios", 14, 1, kRed},
    {"MORROCO_COUPON_1_LANDSCAPE", "Morroco - TotoFoot - Landscape", "Maroc - TotoFoot - Paysage", 14, 8,
     kMorrocoLandscape},
    {"MORROCO_COUPON_1_PORTRAIT_4", "Morroco - TotoFoot - 4 Grids Portrait", "Maroc - TotoFoot - 4 grilles Portrait",
     14, 4, kMorrocoPortrait},
    {"MORROCO_COUPON_1_PORTRAIT", "Morroco - TotoFoot - All Portrait", "Maroc - TotoFoot - 12 grilles Portrait", 14,
     12, kMorrocoPortrait},
    {"FRANCE_CDM2006", "France - WorldCup 2006 Coupon", "France - LF 7&15 Mondial 2006", 14, 7, kFranceCdm2006},
    {"ISRAEL_16", "Israel - 16 matches", "Israël - 16 matches", 16, 10, kRed},
    {"ISRAEL_14", "Israel - 14 matches", "Israël - 14 matches", 14, 10, kRed},
}};

// Each value is the index of its entry in kCouponTypes, and the number that the registry keeps.
// Inserting a name in the middle would change the meaning of saved numbers. kFranceCdm2006Type has
// its suffix because kFranceCdm2006 already names a picture set in this namespace.
enum CouponType {
    kBrazil1 = 0, kFinland1, kFrance1, kFrance2, kSwitz1, kSwitz2, kSwitz3, kPoland1, kPortugal1, kCroatia1,
    kItaly1, kItaly2, kItaly3, kSpain1, kGermany1, kGermany2, kGermanyWette1, kGermanyWette2, kGermany13Wette,
    kGermany13WetteSystem, kGermany13WetteSaarland, kGermany13Ergeniswette, kTunisia1, kTunisia2, kHungary1,
    kHungary2, kMorrocoLandscape1, kMorrocoPortrait4, kMorrocoPortrait12, kFranceCdm2006Type, kIsrael16, kIsrael14
};

// Millimetres on the paper: names (home x, y, away x, y, width), caption (x, y), first box
// (x, y), sign step (x, y), column step, extra box width, row step, markers (double, treble).
constexpr CCouponGeometry kBrazil1Geometry = {17, 23.5, 43, 23.5, 17, 7, 2, 11, 24, 25.25, 0, 80, 0, 4.5833, 0, 0};
constexpr CCouponGeometry kFinland1Geometry = {0, 0, 0, 0, 0, 50, 95, 15.5, 12.5, 4.5, 0, 13.666, 0, 5.166, 0, 0};
// Serves both Lotofoot 15 and Lotofoot 7, which differ only in their number of rows. Names start
// on the first row's y, 35.
constexpr CCouponGeometry kFranceGeometry = {8, 35, 24, 35, 15, 10, 27, 42.5, 35, 3.5, 0, 14, 0, 4.384, 0, 0};
constexpr CCouponGeometry kSwitz1Geometry = {6, 20.75, 17, 20.75, 11, 5, 12, 28.75, 20.75, 3.25, 0, 10.25, 0, 4.25, 0, 0};
constexpr CCouponGeometry kSwitz2Geometry = {0, 0, 0, 0, 0, 5, 12, 7.75, 20.75, 3.25, 0, 10.25, 0, 4.25, 0, 0};
constexpr CCouponGeometry kSwitz3Geometry = {6, 20.75, 17, 20.75, 11, 5, 12, 60, 21, 3.25, 0, 10.25, 0, 4.25, 0, 0};
constexpr CCouponGeometry kPoland1Geometry = {0, 0, 0, 0, 0, 50, 5, 5, 17.9, 6.25, 0, 19, 0, 4, 0, 0};
constexpr CCouponGeometry kPortugal1Geometry = {1, 15.75, 14, 15.75, 12, 5, 5, 29, 16, 4, 0, 12.625, 0, 4.225, 0, 0};
constexpr CCouponGeometry kCroatia1Geometry = {1, 21.5, 11, 21.5, 25, 5, 30, 26, 21.5, 4.25, 0, 12.66, 0, 4, 0, 0};
// A name width of 0 means that no names are shown, so the four name coordinates before it have no
// effect here. The same holds for the other geometries with a fifth value of 0.
constexpr CCouponGeometry kItaly12Geometry = {1, 15.75, 14, 15.75, 0, 7, 18, 71, 30, 4.5, 0, 13.33, 0, 5, 0, 0};
constexpr CCouponGeometry kItaly3Geometry = {1, 15.75, 14, 15.75, 0, 5, 15, 54, 12, 4.2, 0, 12.6, 0, 4.2, 0, 0};
constexpr CCouponGeometry kSpain1Geometry = {8, 26.75, 18, 26.75, 10, 5, 15, 47.25, 25.5, 3.5, 0, 11.25, 0, 5, 0, 0};
constexpr CCouponGeometry kGermany1Geometry = {22, 19, 28, 19, 0, 10, 7, 11.75, 18, 3.75, 0, 15.25, 0, 4.7, 0, 0};
// The column step of 42 is the sum of the two alternating steps of kGermany1 (15.25 + 26.75): this
// coupon has one column where that one has a pair. The last two values place the double and treble
// markers.
constexpr CCouponGeometry kGermany2Geometry = {22, 19, 28, 19, 0, 10, 7, 11.75, 18, 3.75, 0, 42, 0, 4.7, 15, 22.75};
constexpr CCouponGeometry kGermanyWette1Geometry = {22, 19, 28, 19, 0, 10, 7, 29, 12, 3.5, 0, 10.75, 0, 4.3, 0, 0};
// The first column is 4 mm left of the Wette 1 coupon's (25 against 29), which goes with
// GetColumnX below adding 4 mm more for column 0.
constexpr CCouponGeometry kGermanyWette2Geometry = {22, 19, 28, 19, 0, 10, 7, 25, 12, 3.5, 0, 10.75, 0, 4.3, 0, 0};
constexpr CCouponGeometry kGermany13WetteGeometry = {22, 19, 28, 19, 0, 15, 3, 36.75, 9.5, 3.5, 0, 10.75, 0, 4.1, 0, 0};
constexpr CCouponGeometry kGermany13WetteSystemGeometry = {22, 19, 28, 19, 0, 10, 7, 42.25, 14,
                                                           3.25, 0, 19.75, 0, 4.1, 13, 16.25};
constexpr CCouponGeometry kGermany13WetteSaarlandGeometry = {22, 19, 28, 19, 0, 12, 7, 18, 18.5,
                                                             3.5, 0, 10.5, 0, 4.2, 0, 0};
constexpr CCouponGeometry kGermany13ErgeniswetteGeometry = {22, 19, 28, 19, 0, 10, 7, 10.5, 18, 4, 0, 12, 0, 4.5, 0, 0};
// Read from right to left: both the sign step and the column step are negative. The four columns
// start at 95, 81, 67 and 53, and the home name stands to the right of the away name.
constexpr CCouponGeometry kTunisia1Geometry = {18, 34.5, 3, 34.5, 13, 35, 10, 95, 34.5, -4.25, 0, -14, 0, 4.075, 0, 0};
// Its single column starts at 53, where the fourth column of the simple coupon starts.
constexpr CCouponGeometry kTunisia2Geometry = {0, 0, 0, 0, 0, 35, 10, 53, 34.5, -4.25, 0, -14, 0, 4.075, 0, 0};
constexpr CCouponGeometry kHungaryGeometry = {0, 0, 0, 0, 0, 15, 8, 29, 16, 4, 0, 12.5, 0, 4.2, 0, 0};
// Rotated: the signs step in y (-6.5, upward) and the row step is 0. The extra box width, 3.33, is
// what moves x from one match to the next in GetColumnX.
constexpr CCouponGeometry kMorrocoLandscapeGeometry = {0, 0, 0, 0, 0, 20, 50, 42.5, 78, 0, -6.5, 51, 3.33, 0, 0, 0};
constexpr CCouponGeometry kMorrocoPortraitGeometry = {0, 0, 0, 0, 0, 50, 25, 4, 42.5, 6.5, 0, 19, 0, 3.33, 0, 0};
// The Lotofoot geometry moved right by one column step (56.5 = 42.5 + 14). With seven grids
// instead of eight, the last column still starts at 140.5.
constexpr CCouponGeometry kFranceCdm2006Geometry = {8, 35, 24, 35, 15, 10, 30.5, 56.5, 35, 3.5, 0, 14, 0, 4.384, 0, 0};
// Right to left like the Tunisian coupons: ten columns from 147.5 down to 147.5 - 9 * 12.6 = 34.1.
constexpr CCouponGeometry kIsraelGeometry = {0, 0, 0, 0, 0, 10, 100, 147.5, 18, -4, 0, -12.6, 0, 4.5, 0, 0};

// Columns in pairs: the step to an even column, then the step to an odd one.
double PairedColumnX(int grid, double previousX, double toEven, double toOdd) {
    // Columns count from 0, so column 0 takes toEven as well. With steps of 15.25 and 26.75,
    // column 1 lies 26.75 after column 0, and column 2 lies 15.25 after column 1.
    return previousX + (grid % 2 == 0 ? toEven : toOdd);
}

// The box of one extra mark: a cross character in the window's font.
constexpr double kMarkWidth = 5, kMarkHeight = 6;

// The three boxes of the Saarland coupon ticked on every coupon.
constexpr QPointF kSaarlandMarks[] = {{8.5, 81.25}, {108.875, 90.125}, {150.875, 90.125}};

}  // namespace

// The reference points into the constant table, so it stays valid and must not be deleted. The
// range test comes before the cast, which would turn a negative type into a huge index.
const CCouponTypeInfo& GetCouponTypeInfo(int type) {
    if (type < 0 || type >= kCouponTypeCount) type = kDefaultCouponType;
    return kCouponTypes[static_cast<size_t>(type)];
}

// The caller owns the new layout. Whatever differs between two types that share a class has to be
// set here, since the constructor knows only one of them.
std::unique_ptr<CCouponBase> CreateCouponLayout(int type) {
    // Must precede the switch: CouponType has no fixed underlying type, so casting a number
    // outside 0..31 to it is undefined.
    if (type < 0 || type >= kCouponTypeCount) type = kDefaultCouponType;
    switch (static_cast<CouponType>(type)) {
        case kBrazil1: return std::make_unique<CCouponBrazil1>();
        case kFinland1: return std::make_unique<CCouponFinland1>();
        case kFrance1: return std::make_unique<CCouponFrance>();
        case kFrance2: {
            auto layout = std::make_unique<CCouponFrance>();
            // The constructor has read the entry of Lotofoot 15. Only the rows are replaced, here
            // by 7; grids and pictures stay those of type 2, which are equal in the table. A later
            // difference in them would have to be set here too.
            layout->SetRows(GetCouponTypeInfo(kFrance2).rows);
            return layout;
        }
        case kSwitz1: return std::make_unique<CCouponSwitz1>();
        case kSwitz2: return std::make_unique<CCouponSwitz2>();
        case kSwitz3: return std::make_unique<CCouponSwitz3>();
        case kPoland1: return std::make_unique<CCouponPoland1>();
        case kPortugal1: return std::make_unique<CCouponPortugal1>();
        case kCroatia1: return std::make_unique<CCouponCroatia1>();
        case kItaly1: return std::make_unique<CCouponItaly1>();
        case kItaly2: return std::make_unique<CCouponItaly2>();
        case kItaly3: return std::make_unique<CCouponItaly3>();
        case kSpain1: return std::make_unique<CCouponSpain1>();
        case kGermany1: return std::make_unique<CCouponGermany1>();
        case kGermany2: return std::make_unique<CCouponGermany2>();
        case kGermanyWette1: return std::make_unique<CCouponGermanyWette1>();
        case kGermanyWette2: return std::make_unique<CCouponGermanyWette2>();
        case kGermany13Wette: return std::make_unique<CCouponGermany13Wette>();
        case kGermany13WetteSystem: return std::make_unique<CCouponGermany13WetteSystem>();
        case kGermany13WetteSaarland: return std::make_unique<CCouponGermany13WetteSaarland>();
        case kGermany13Ergeniswette: return std::make_unique<CCouponGermany13Ergeniswette>();
        case kTunisia1: return std::make_unique<CCouponTunisia1>();
        case kTunisia2: return std::make_unique<CCouponTunisia2>();
        case kHungary1: return std::make_unique<CCouponHungary1>();
        case kHungary2: return std::make_unique<CCouponHungary2>();
        case kMorrocoLandscape1: return std::make_unique<CCouponMorrocoLandscape>();
        case kMorrocoPortrait4: {
            auto layout = std::make_unique<CCouponMorrocoPortrait>();
            // Makes GetColumnCount() answer 4. The inherited m_gridsPerCoupon stays at 12, from
            // the entry of type 28, so code must ask the method and not read the field.
            layout->fourGrids = 1;
            return layout;
        }
        case kMorrocoPortrait12: return std::make_unique<CCouponMorrocoPortrait>();
        case kFranceCdm2006Type: return std::make_unique<CCouponFranceCdm2006>();
        case kIsrael16: return std::make_unique<CCouponIsrael16>();
        case kIsrael14: return std::make_unique<CCouponIsrael14>();
    }
    // A type added to the enum and the table but not to the switch would end here and be painted
    // as Lotofoot 15.
    return std::make_unique<CCouponFrance>();
}

// The type is not kept, only its counts and pictures are copied, so later changes go through the
// object itself. The rows are set in the body because they belong to the base class and cannot be
// in this initialiser list.
CCouponLayout::CCouponLayout(int type, const CCouponGeometry& geometry)
    : m_gridsPerCoupon(GetCouponTypeInfo(type).gridsPerCoupon), m_bitmaps(GetCouponTypeInfo(type).bitmaps) {
    SetGeometry(geometry);
    rows = GetCouponTypeInfo(type).rows;
}

// The paper is as large as its background picture, so types that share a background have the same
// paper size.
QSize CCouponLayout::GetPaperSize() const { return GetPictureSize(PictureType::Bitmap, m_bitmaps.background); }

CCouponBrazil1::CCouponBrazil1() : CCouponLayout(kBrazil1, kBrazil1Geometry) {}

// Works from the top row down and, in each row, from the first column on. It computes places from
// the geometry itself and does not call GetColumnX or GetRowY, so overriding those would not move
// anything here. A style must be set, as it is dereferenced at once.
void CCouponBrazil1::Draw(QPainter& dc) {
    const CPrintSettings& style = *GetStyle();
    const bool screen = style.driverMode == CPrintSettings::kDriverScreen;
    const CCouponBitmaps& bitmaps = GetBitmaps();
    // Comes first, as the boxes, names and caption lie over the paper.
    DrawBitmap(dc, bitmaps.background);
    // The smallest of the paper's rows, the matches in play and the most matches allowed: 13 rows
    // with 10 matches give 10. Matches beyond the paper are not drawn.
    const int shownRows = std::min({rows, GetNbMatch(), kMaxMatches});
    for (int j = 0; j < shownRows; ++j) {
        // Governs the whole box area: when it is off, even the empty boxes are left out on screen,
        // while names and caption follow their own settings.
        if (style.printCross) {
            double x = firstColumnX;
            const double y = j * rowStep + firstRowY;
            // The second limit is the size of the grids array, which keeps the index inside it.
            for (int g = 0; g < std::min(GetColumnCount(), kMaxColumns); ++g) {
                if (IsCellShown(g, j)) {
                    for (int k = 0; k < 3; ++k) {
                        // The same k picks the sign and its place: with the first column at 11 and
                        // a step of 25.25, signs 0, 1 and 2 lie at x = 11, 36.25 and 61.5.
                        const bool has = grids[static_cast<size_t>(g)].HasSign(j, k);
                        const double bx = x + k * signStepX;
                        // The screen shows each box, ticked or empty. In print only the chosen
                        // signs leave a mark: the cross picture in raster mode, a drawn cross in
                        // the other modes.
                        if (screen)
                            DrawBox(dc, has ? bitmaps.ticked[0] : bitmaps.empty[0], bx, y, signStepX, rowStep);
                        else if (has && style.driverMode == CPrintSettings::kDriverRaster)
                            DrawBox(dc, bitmaps.printCross, bx, y, signStepX, rowStep);
                        else if (has)
                            DrawCross(dc, bx, y);
                    }
                }
                // Outside the test for a shown cell, so a hidden cell still takes its width and
                // the next columns keep their places.
                x += columnStep;
            }
        }
        if (style.printName) DrawTeamNames(dc, j);
    }
    if (style.printNumber) DrawCaption(dc);
}

// Pages count from 0, so page 0 reads "1". With number printing off the text is empty.
std::string CCouponBrazil1::GetCaptionText() const {
    return GetStyle()->printNumber ? std::to_string(GetCurrentPage() + 1) : std::string();
}

CCouponFinland1::CCouponFinland1() : CCouponLayout(kFinland1, kFinland1Geometry) {}
CCouponFrance::CCouponFrance() : CCouponLayout(kFrance1, kFranceGeometry) {}
CCouponSwitz1::CCouponSwitz1() : CCouponLayout(kSwitz1, kSwitz1Geometry) {}
CCouponSwitz2::CCouponSwitz2() : CCouponLayout(kSwitz2, kSwitz2Geometry) {}
CCouponSwitz3::CCouponSwitz3() : CCouponLayout(kSwitz3, kSwitz3Geometry) {}
CCouponPoland1::CCouponPoland1() : CCouponLayout(kPoland1, kPoland1Geometry) {}
CCouponPortugal1::CCouponPortugal1() : CCouponLayout(kPortugal1, kPortugal1Geometry) {}
CCouponCroatia1::CCouponCroatia1() : CCouponLayout(kCroatia1, kCroatia1Geometry) {}
CCouponItaly1::CCouponItaly1() : CCouponLayout(kItaly1, kItaly12Geometry) {}
CCouponItaly2::CCouponItaly2() : CCouponLayout(kItaly2, kItaly12Geometry) {}

void CCouponItaly2::DrawCellExtra(QPainter& dc, int grid, int match, double, double) {
    if (match == 0 && GetGrid(grid).GetSignCount(0) > 0)
        DrawCross(dc, grid * columnStep + firstColumnX, 14 * rowStep + firstRowY);
}

// One strip over the places of all the marks, filled or not, so that a mark from the previous page
// is erased when its column becomes empty. Four columns give a width of 3 * 13.33 + 5 = 44.99. Its
// y must stay equal to the one in DrawCellExtra.
std::vector<QRectF> CCouponItaly2::GetMarkAreas() {
    const double y = 14 * rowStep + firstRowY;
    return {QRectF(firstColumnX, y, (GetColumnCount() - 1) * columnStep + kMarkWidth, kMarkHeight)};
}

CCouponItaly3::CCouponItaly3() : CCouponLayout(kItaly3, kItaly3Geometry) {}
CCouponSpain1::CCouponSpain1() : CCouponLayout(kSpain1, kSpain1Geometry) {}

CCouponGermany1::CCouponGermany1() : CCouponLayout(kGermany1, kGermany1Geometry) {}

// Even columns come 15.25 after the one before, odd ones 26.75. The result depends on previousX,
// so columns must be walked in order from 0.
double CCouponGermany1::GetColumnX(int grid, int, double previousX) {
    return PairedColumnX(grid, previousX, columnStep, altColumnStep);
}

CCouponGermany2::CCouponGermany2() : CCouponLayout(kGermany2, kGermany2Geometry) {}

CCouponGermanyWette1::CCouponGermanyWette1() : CCouponLayout(kGermanyWette1, kGermanyWette1Geometry) {}

double CCouponGermanyWette1::GetColumnX(int grid, int, double previousX) {
    return PairedColumnX(grid, previousX, columnStep, altColumnStep);
}

CCouponGermanyWette2::CCouponGermanyWette2() : CCouponLayout(kGermanyWette2, kGermanyWette2Geometry) {}

// The arguments are swapped against Wette 1: the wide step of 14.75 leads to even columns, column
// 0 included, and 10.75 to odd ones.
double CCouponGermanyWette2::GetColumnX(int grid, int, double previousX) {
    return PairedColumnX(grid, previousX, altColumnStep, columnStep);
}

CCouponGermany13Wette::CCouponGermany13Wette() : CCouponLayout(kGermany13Wette, kGermany13WetteGeometry) {}

// Only the step to column 6, the first of the right half, is wider: 14 instead of 10.75. As each x
// builds on the one before, columns 7 to 11 keep that shift of 3.25.
double CCouponGermany13Wette::GetColumnX(int grid, int, double previousX) {
    return previousX + (grid == 6 ? 14 : columnStep);
}

CCouponGermany13WetteSystem::CCouponGermany13WetteSystem()
    : CCouponLayout(kGermany13WetteSystem, kGermany13WetteSystemGeometry) {}

CCouponGermany13WetteSaarland::CCouponGermany13WetteSaarland()
    : CCouponLayout(kGermany13WetteSaarland, kGermany13WetteSaarlandGeometry) {}

// The same three boxes whatever the grids: drawn once per coupon, with its first column.
void CCouponGermany13WetteSaarland::DrawCellExtra(QPainter& dc, int grid, int match, double, double) {
    // Of all the calls for a coupon just this cell draws, so the marks are not painted over and
    // over. The hook also runs for cells that are not shown, so the marks do not depend on a grid
    // being there.
    if (match != 0 || grid != 0) return;
    for (const QPointF& mark : kSaarlandMarks) DrawCross(dc, mark.x(), mark.y());
}

// One small area for each mark, since they lie far apart (x = 8.5 to 150.875) and a single
// rectangle would repaint much of the paper. Each mark's point is the top left corner of its area,
// as it is for DrawCross.
std::vector<QRectF> CCouponGermany13WetteSaarland::GetMarkAreas() {
    std::vector<QRectF> areas;
    for (const QPointF& mark : kSaarlandMarks) areas.emplace_back(mark, QSizeF(kMarkWidth, kMarkHeight));
    return areas;
}

CCouponGermany13Ergeniswette::CCouponGermany13Ergeniswette()
    : CCouponLayout(kGermany13Ergeniswette, kGermany13ErgeniswetteGeometry) {}

// Even columns after the first come 16 after the one before, the others 12. Column 0 is excluded
// so that it gets the plain step; otherwise the whole coupon would move 4 mm to the right.
double CCouponGermany13Ergeniswette::GetColumnX(int grid, int, double previousX) {
    return previousX + (grid % 2 == 0 && grid != 0 ? altColumnStep : columnStep);
}

CCouponTunisia1::CCouponTunisia1() : CCouponLayout(kTunisia1, kTunisia1Geometry) {}
CCouponTunisia2::CCouponTunisia2() : CCouponLayout(kTunisia2, kTunisia2Geometry) {}

CCouponHungary1::CCouponHungary1() : CCouponHungary1(kHungary1) {}
// Lets the Kombinacios coupon reuse this geometry and row rule with its own table entry, which has
// one grid instead of five.
CCouponHungary1::CCouponHungary1(int type) : CCouponLayout(type, kHungaryGeometry) {}

double CCouponHungary1::GetRowY(int, int match) { return firstRowY + rowStep * (match == 13 ? 14 : match); }

CCouponHungary2::CCouponHungary2() : CCouponHungary1(kHungary2) {}

// Three signs on the block's top line, two on the next, one on the line below; a match
// without any sign has nothing to mark.
void CCouponHungary2::DrawCellExtra(QPainter& dc, int grid, int match, double, double) {
    // The second block has places for matches 0 to 12 only; the fourteenth has none.
    if (match >= 13) return;
    const int n = GetGrid(grid).GetSignCount(match);
    if (n == 0) return;
    // Matches run across, 4 mm apart, so match 12 is at x = 29 + 48 = 77. Three signs give y = 84,
    // two 88.2 and one 92.4. The column does not enter into the place, which suits a coupon with a
    // single grid.
    DrawCross(dc, markX + match * signStepX, markY + rowStep * (3 - n));
}

// Covers the whole block: 12 steps plus one mark wide (53) and two lines plus one mark high
// (14.4).
std::vector<QRectF> CCouponHungary2::GetMarkAreas() {
    return {QRectF(markX, markY, 12 * signStepX + kMarkWidth, 2 * rowStep + kMarkHeight)};
}

CCouponMorrocoLandscape::CCouponMorrocoLandscape() : CCouponLayout(kMorrocoLandscape1, kMorrocoLandscapeGeometry) {}

// previousX is ignored: the place follows from grid and match alone. Grids 0 to 3 share the left
// block and 4 to 7 the right one. Grid 5, match 2 gives 51 + 6.66 + 42.5 = 100.16.
double CCouponMorrocoLandscape::GetColumnX(int grid, int match, double) {
    return (grid / 4) * columnStep + match * boxExtraWidth + firstColumnX;
}

// The negative step stacks the grids of a block upward from y = 78: grid 5 is the second of its
// block, at 78 - 19 = 59. The row step is 0, so the match does not change y.
double CCouponMorrocoLandscape::GetRowY(int grid, int match) {
    return (grid % 4) * altRowStep + match * rowStep + firstRowY;
}

// Its columns and rows cross each other: the whole paper is repainted.
void CCouponMorrocoLandscape::InvalidateColumn(int) { InvalidateArea(0, 0, 600, 600); }
// One match appears in both blocks and at four heights, so no single strip would cover it. 600 mm
// goes well past the last match's x of 136.79.
void CCouponMorrocoLandscape::InvalidateRow(int) { InvalidateArea(0, 0, 600, 600); }

CCouponMorrocoPortrait::CCouponMorrocoPortrait() : CCouponLayout(kMorrocoPortrait12, kMorrocoPortraitGeometry) {}

// Here the remainder picks the column and the quotient the line of grids, the reverse of the
// landscape coupon. Grid 5, match 2 gives x = 19 + 4 = 23, as the extra box width is 0.
double CCouponMorrocoPortrait::GetColumnX(int grid, int match, double) {
    return (grid % 4) * columnStep + match * boxExtraWidth + firstColumnX;
}

// Each further line of four grids starts 51 mm lower: grid 5, match 2 is at 51 + 6.66 + 42.5 =
// 100.16. With four grids the quotient is 0 and only the top line is used.
double CCouponMorrocoPortrait::GetRowY(int grid, int match) {
    return (grid / 4) * altRowStep + match * rowStep + firstRowY;
}

CCouponFranceCdm2006::CCouponFranceCdm2006() : CCouponLayout(kFranceCdm2006Type, kFranceCdm2006Geometry) {}
// Both Israeli coupons share one geometry and differ in the rows from the table: the last row
// starts at 18 + 15 * 4.5 = 85.5 here and at 76.5 with 14 matches.
CCouponIsrael16::CCouponIsrael16() : CCouponLayout(kIsrael16, kIsraelGeometry) {}
CCouponIsrael14::CCouponIsrael14() : CCouponLayout(kIsrael14, kIsraelGeometry) {}
