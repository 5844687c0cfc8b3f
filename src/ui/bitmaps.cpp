/*
 * Draws the program's pictures in code and hands them out by type and number. One table, filled
 * with the built-in pictures on first use, maps each key to a size and a paint function, and
 * RegisterPicture adds to it or replaces an entry. LoadPicture runs the paint function once at 100
 * % and keeps the image, while LoadIcon paints afresh at three sizes on each call. The paint
 * functions work in the picture's own 100 % pixels whatever the output size, because Render scales
 * the painter before calling them.
 */
#include "ui/bitmaps.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <map>
#include <utility>

namespace {

// The size is in pixels at 100 %. The paint function must stay within it, as Render makes the
// image exactly this size times the factor and the rest is cut off.
struct Entry {
    QSize size;
    PicturePainter paint;
};

using Key = std::pair<PictureType, int>;

// The images are filled lazily from the entries, so an image must be dropped whenever its entry is
// replaced. The key holds the type as well as the number, which lets a bitmap and an icon share a
// number.
struct Library {
    std::map<Key, Entry> entries;
    std::map<Key, QImage> images;  // pictures never change once drawn
};

// One palette for every picture, so the editor, the number column and the match list
// read as one piece beside each other.
namespace colour {
const QColor kPanel(0xdd, 0xe3, 0xea);        // behind the cells, the gaps between them
const QColor kPanelRule(0xaf, 0xb9, 0xc6);    // every fourth row, to count matches
const QColor kCell(0xff, 0xff, 0xff);
const QColor kCellBorder(0xc8, 0xd0, 0xda);
const QColor kGlyph(0x5b, 0x67, 0x78);
const QColor kAccent(0x25, 0x63, 0xeb);
const QColor kAccentDark(0x1e, 0x3a, 0x8a);
const QColor kHover(0xdb, 0xea, 0xfe);
const QColor kHoverBorder(0x3b, 0x82, 0xf6);
const QColor kHoverGlyph(0x1d, 0x4e, 0xd8);
const QColor kRing(0x93, 0xc5, 0xfd);
const QColor kInactive(0xea, 0xee, 0xf2);
const QColor kInactiveGlyph(0xbf, 0xc7, 0xd1);
const QColor kChip(0xec, 0xf0, 0xf5);
const QColor kChipText(0x47, 0x55, 0x69);
const QColor kBandEven(0xff, 0xff, 0xff);
const QColor kBandOdd(0xf4, 0xf6, 0xf9);
const QColor kGood(0x16, 0xa3, 0x4a);
const QColor kWrong(0xdc, 0x26, 0x26);
}  // namespace colour

// A row is 18 pixels of cell and 1 of gap. Sixteen rows make 16 * 19 = 304, and without the gap
// under the last one 303, the height of the backgrounds below. Change the pitch or the row count
// and those heights must follow.
constexpr int kRowPitch = 19;  // the editor's row pitch at 100 %
constexpr int kRows = 16;

// The size is in pixels, not points, so text keeps its proportion to the picture on screens of
// different resolution. The families are tried in order, and the style hint steers the fallback
// when none is installed.
QFont PictureFont(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({"DejaVu Sans", "Noto Sans", "Liberation Sans", "Arial"});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The sign letters are stroked by hand: the same crisp shapes on every machine, whatever
// fonts it has. Coordinates are those of a 14 x 18 cell.
QPainterPath SignGlyph(char letter) {
    // The path holds only the outline, and a letter without a case gives an empty path, which
    // draws nothing. The glyphs run from y = 4 to y = 14, so they stand at the same height side by
    // side.
    QPainterPath path;
    switch (letter) {
        case '1':
            path.moveTo(4.8, 6.6);
            path.lineTo(8.0, 4.0);
            path.lineTo(8.0, 14.0);
            break;
        case 'N':
            path.moveTo(4.5, 14.0);
            path.lineTo(4.5, 4.0);
            path.lineTo(9.5, 14.0);
            path.lineTo(9.5, 4.0);
            break;
        case 'X':
            path.moveTo(4.3, 4.0);
            path.lineTo(9.7, 14.0);
            path.moveTo(9.7, 4.0);
            path.lineTo(4.3, 14.0);
            break;
        case '0':
            // Centre 9 with a vertical radius of 5 gives the 4 to 14 of the other glyphs.
            path.addEllipse(QPointF(7.0, 9.0), 2.8, 5.0);
            break;
        case '2':
            path.moveTo(4.5, 6.6);
            path.cubicTo(4.7, 3.6, 9.6, 3.4, 9.5, 6.6);
            path.cubicTo(9.4, 8.6, 5.6, 11.0, 4.4, 14.0);
            path.lineTo(9.8, 14.0);
            break;
        default:
            break;
    }
    return path;
}

// The brush is cleared because PaintCell leaves its fill colour set, and drawPath would fill the
// open strokes of N or 2 with it.
void StrokeGlyph(QPainter& p, char letter, const QColor& colour) {
    QPen pen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(SignGlyph(letter));
}

void PaintCell(QPainter& p, char letter, int picture) {
    p.setRenderHint(QPainter::Antialiasing);
    // The whole cell is filled first, so the corners outside the rounded box show the panel colour
    // instead of staying transparent.
    p.fillRect(QRect(0, 0, 14, 18), colour::kPanel);
    // The half-pixel offset puts the centre of the 1-pixel border in the middle of a pixel: the
    // left edge covers x = 0 to 1 and the right edge 13 to 14. On whole numbers the border would
    // smear over two pixels.
    const QRectF box(0.5, 0.5, 13.0, 17.0);
    QColor fill, border, glyph;
    switch (picture) {
        case kCellChosen:
            fill = colour::kAccent, border = colour::kAccent, glyph = Qt::white;
            break;
        case kCellHovered:
            fill = colour::kHover, border = colour::kHoverBorder, glyph = colour::kHoverGlyph;
            break;
        case kCellHoveredChosen:
            fill = colour::kAccentDark, border = colour::kRing, glyph = Qt::white;
            break;
        case kCellInactive:
            // Fill and border share one colour, so an inactive cell shows no edge.
            fill = colour::kInactive, border = colour::kInactive, glyph = colour::kInactiveGlyph;
            break;
        // Covers kCellNotChosen and any value outside the enum.
        default:
            fill = colour::kCell, border = colour::kCellBorder, glyph = colour::kGlyph;
            break;
    }
    p.setPen(QPen(border, 1.0));
    p.setBrush(fill);
    p.drawRoundedRect(box, 3.0, 3.0);
    StrokeGlyph(p, letter, glyph);
}

void PaintEditorBackground(QPainter& p) {
    // The rule loop starts at row 4 and draws one pixel above that row: 4 * 19 - 1 = 75, the gap
    // left by the row that fills 57 to 74. It ends at row 12, so no rule falls below the last
    // match.
    p.fillRect(QRect(0, 0, 44, 303), colour::kPanel);
    // The gap under matches 4, 8 and 12 is a shade darker.
    for (int row = 4; row < kRows; row += 4) p.fillRect(QRect(0, row * kRowPitch - 1, 44, 1), colour::kPanelRule);
}

// Leaves antialiasing switched on and its own pen, brush and font in the painter, so a caller that
// goes on drawing must set what it needs.
void PaintChip(QPainter& p, const QRectF& box, int number) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::kChip);
    p.drawRoundedRect(box, 3.0, 3.0);
    p.setPen(colour::kChipText);
    p.setFont(PictureFont(10, true));
    p.drawText(box, Qt::AlignCenter, QString::number(number));
}

void PaintMatchNumbers(QPainter& p) {
    p.fillRect(QRect(0, 0, 20, 303), colour::kPanel);
    for (int row = 0; row < kRows; ++row) PaintChip(p, QRectF(1, row * kRowPitch, 18, 18), row + 1);
}

// Rows line up with the editor beside it: names are written 0.25 mm below each 19-pixel row
// top, the home name from 7 mm, the away name from 33.5 mm, each at most 25 mm wide.
void PaintMatchList(QPainter& p) {
    p.fillRect(QRect(0, 0, 243, 303), colour::kPanel);
    for (int row = 0; row < kRows; ++row) {
        const int top = row * kRowPitch;
        // The band is 18 high in a pitch of 19, and the pixel left over shows the panel colour as
        // the gap between rows.
        p.fillRect(QRect(0, top, 243, 18), row % 2 ? colour::kBandOdd : colour::kBandEven);
        // Starting 2 down and 14 high, the chip leaves 2 pixels free above and below in the
        // 18-pixel band.
        PaintChip(p, QRectF(2, top + 2, 23, 14), row + 1);
        // A hairline between the home and the away column, in the gap between the names.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(QRect(130, top + 3, 1, 12), colour::kPanel);
    }
}

void PaintClosingPicture(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 531, 60);
    sky.setColorAt(0.0, colour::kAccentDark);
    sky.setColorAt(0.6, colour::kAccent);
    sky.setColorAt(1.0, QColor(0x0e, 0xa5, 0xe9));
    p.fillRect(QRect(0, 0, 531, 60), sky);

    // A small grid of signs, some chosen.
    static const bool kChosen[3][3] = {{true, false, false}, {true, true, false}, {false, false, true}};
    for (int row = 0; row < 3; ++row)
        for (int sign = 0; sign < 3; ++sign) {
            // Boxes of 13 at a step of 15 leave 2 pixels between them. The last row ends at 8 + 30
            // + 13 = 51, so the grid sits about centred in the height of 60.
            const QRectF box(16 + sign * 15, 8 + row * 15, 13, 13);
            p.setPen(QPen(QColor(255, 255, 255, 200), 1.0));
            p.setBrush(kChosen[row][sign] ? QColor(Qt::white) : QColor(255, 255, 255, 40));
            p.drawRoundedRect(box, 2.5, 2.5);
        }

    p.setPen(Qt::white);
    p.setFont(PictureFont(30, true));
    p.drawText(QRectF(76, 0, 300, 60), Qt::AlignVCenter | Qt::AlignLeft, "Korvella");

    // Faint signs on the right.
    p.setBrush(Qt::NoBrush);
    const char letters[] = {'1', 'N', '2'};
    for (int i = 0; i < 3; ++i) {
        // Saved and restored for each letter, as translate and scale add to the current transform
        // and the second letter would otherwise be placed and sized from the first.
        p.save();
        p.translate(400 + i * 40, 4);
        // The glyph cell of 14 x 18 grows to about 41 x 52, which fits the height of 60 from y =
        // 4. The pen is scaled too: 1.1 becomes about 3.2 pixels.
        p.scale(2.9, 2.9);
        p.setPen(QPen(QColor(255, 255, 255, 90), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(SignGlyph(letters[i]));
        p.restore();
    }
}

void PaintFrenchFlag(QPainter& p) {
    p.fillRect(QRect(0, 0, 20, 40), QColor(0x00, 0x55, 0xa4));
    p.fillRect(QRect(20, 0, 20, 40), Qt::white);
    p.fillRect(QRect(40, 0, 20, 40), QColor(0xef, 0x41, 0x35));
    p.setPen(QColor(0x9a, 0xa4, 0xb1));
    // A 1-pixel outline reaches one pixel beyond the rectangle's width and height, so 59 x 39
    // frames the full 60 x 40.
    p.drawRect(QRect(0, 0, 59, 39));
}

// Built from back to front: blue field, white diagonals, thinner red diagonals, then the white and
// the red upright cross. The order matters, as each layer must cover the middle of the one before.
void PaintEnglishFlag(QPainter& p) {
    const QColor blue(0x01, 0x21, 0x69), red(0xc8, 0x10, 0x2e);
    p.fillRect(QRect(0, 0, 60, 40), blue);
    p.setRenderHint(QPainter::Antialiasing);
    // The diagonals are 8 wide and their ends stick out past the corners, so they are clipped to
    // the flag.
    p.setClipRect(QRect(0, 0, 60, 40));
    p.setPen(QPen(Qt::white, 8.0));
    p.drawLine(QPointF(0, 0), QPointF(60, 40));
    p.drawLine(QPointF(60, 0), QPointF(0, 40));
    p.setPen(QPen(red, 2.6));
    p.drawLine(QPointF(0, 0), QPointF(60, 40));
    p.drawLine(QPointF(60, 0), QPointF(0, 40));
    p.setRenderHint(QPainter::Antialiasing, false);
    // The white cross is 12 wide and the red one 8, both centred on (30, 20), which leaves 2
    // pixels of white on either side of the red.
    p.fillRect(QRect(24, 0, 12, 40), Qt::white);
    p.fillRect(QRect(0, 14, 60, 12), Qt::white);
    p.fillRect(QRect(26, 0, 8, 40), red);
    p.fillRect(QRect(0, 16, 60, 8), red);
    p.setClipping(false);
    p.setPen(QColor(0x9a, 0xa4, 0xb1));
    p.drawRect(QRect(0, 0, 59, 39));
}

void PaintProgramIcon(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient tile(0, 0, 32, 32);
    tile.setColorAt(0.0, colour::kAccent);
    tile.setColorAt(1.0, colour::kAccentDark);
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(6, 5, 20, 22), 2.5, 2.5);
    static const bool kChosen[4][3] = {{true, false, false}, {false, true, true}, {true, true, true}, {false, false, true}};
    for (int row = 0; row < 4; ++row)
        for (int sign = 0; sign < 3; ++sign) {
            p.setBrush(kChosen[row][sign] ? colour::kAccent : colour::kPanel);
            // Three cells at a step of 5.5 run from 8.5 to 23.5, leaving 2.5 on both sides of the
            // white sheet, which spans 6 to 26.
            p.drawRoundedRect(QRectF(8.5 + sign * 5.5, 7.5 + row * 4.5, 4, 3.2), 0.8, 0.8);
        }
}

void PaintGoodMark(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour::kGood, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(3.2, 8.6);
    tick.lineTo(6.6, 12.0);
    tick.lineTo(12.8, 4.2);
    p.drawPath(tick);
}

void PaintWrongMark(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour::kWrong, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4.2, 4.2), QPointF(11.8, 11.8));
    p.drawLine(QPointF(11.8, 4.2), QPointF(4.2, 11.8));
}

void PaintLetterMark(QPainter& p, const QString& text, const QColor& ink) {
    p.setPen(ink);
    p.setFont(PictureFont(11, true));
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, text);
}

// One shape serves two icons; the ink colours both the outline and the chosen signs, and alone
// tells them apart.
void PaintCouponMark(QPainter& p, const QColor& ink) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1.0));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    static const bool kChosen[3][3] = {{true, false, false}, {false, false, true}, {false, true, false}};
    for (int row = 0; row < 3; ++row)
        for (int sign = 0; sign < 3; ++sign) {
            p.setBrush(kChosen[row][sign] ? ink : colour::kPanelRule);
            p.drawRect(QRectF(4.4 + sign * 2.8, 3.8 + row * 3.4, 2.2, 2.4));
        }
}

void PaintThumbUp(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::kGood);
    p.drawRoundedRect(QRectF(1.5, 7, 3, 7.5), 0.8, 0.8);  // the cuff
    // The hand starts at 5.5, one pixel right of the cuff's edge at 4.5, and this gap separates
    // the two shapes, which have the same colour and no outline.
    QPainterPath hand;
    hand.moveTo(5.5, 7.5);
    hand.lineTo(8.2, 2.2);
    hand.cubicTo(9.4, 1.4, 10.6, 2.4, 10.0, 4.2);
    hand.lineTo(9.4, 6.3);
    hand.lineTo(13.0, 6.3);
    hand.cubicTo(14.6, 6.4, 14.9, 7.6, 14.4, 8.6);
    hand.lineTo(12.6, 13.6);
    hand.cubicTo(12.3, 14.3, 11.8, 14.6, 11.0, 14.6);
    hand.lineTo(5.5, 14.6);
    hand.closeSubpath();
    p.drawPath(hand);
}

// Sets the table entries directly, without touching the image cache, which is still empty when
// this runs. A number added twice keeps the last entry.
void AddBuiltIns(std::map<Key, Entry>& entries) {
    auto add = [&](PictureType type, int id, QSize size, PicturePainter paint) {
        entries[{type, id}] = Entry{size, std::move(paint)};
    };
    using T = PictureType;
    for (int id : {bitmap_id::kEditorBackgroundN, bitmap_id::kEditorBackgroundX, bitmap_id::kEditorBackground0})
        add(T::Bitmap, id, QSize(44, 303), PaintEditorBackground);
    const std::pair<const SignEditorPictures*, char> sets[] = {
        {&kSignEditorPicturesN, 'N'}, {&kSignEditorPicturesX, 'X'}, {&kSignEditorPictures0, '0'}};
    // The three sets share their pictures for signs 1 and 2, so number 135, for one, is added
    // three times, each time with the same letter and state. Only the middle sign differs from set
    // to set.
    for (const auto& [set, drawLetter] : sets)
        for (int sign = 0; sign < 3; ++sign) {
            const char letter = sign == 0 ? '1' : sign == 2 ? '2' : drawLetter;
            // The letter and the state are captured by value, since the function is run long after
            // these loops have ended.
            for (int picture = 0; picture < kCellPictureCount; ++picture)
                add(T::Bitmap, set->cells[sign][picture], QSize(14, 18),
                    [letter, picture](QPainter& p) { PaintCell(p, letter, picture); });
        }
    add(T::Bitmap, bitmap_id::kMatchNumbers, QSize(20, 303), PaintMatchNumbers);
    add(T::Bitmap, bitmap_id::kMatchListBackground, QSize(243, 303), PaintMatchList);
    add(T::Bitmap, bitmap_id::kClosingPicture, QSize(531, 60), PaintClosingPicture);
    add(T::Bitmap, bitmap_id::kFlagFrench, QSize(60, 40), PaintFrenchFlag);
    add(T::Bitmap, bitmap_id::kFlagEnglish, QSize(60, 40), PaintEnglishFlag);
    add(T::Icon, icon_id::kProgram, QSize(32, 32), PaintProgramIcon);
    add(T::Icon, icon_id::kGood, QSize(16, 16), PaintGoodMark);
    add(T::Icon, icon_id::kWrong, QSize(16, 16), PaintWrongMark);
    // Paints nothing but still has a size, so it loads as a transparent 16 x 16 icon and not as a
    // missing one.
    add(T::Icon, icon_id::kBlank, QSize(16, 16), [](QPainter&) {});
    add(T::Icon, icon_id::kGridNumber, QSize(16, 16), [](QPainter& p) { PaintLetterMark(p, "n°", colour::kChipText); });
    add(T::Icon, icon_id::kCoupon, QSize(16, 16), [](QPainter& p) { PaintCouponMark(p, colour::kAccent); });
    add(T::Icon, icon_id::kGoodResults, QSize(16, 16), PaintThumbUp);
    add(T::Icon, icon_id::kOfficialPayout, QSize(16, 16),
        [](QPainter& p) { PaintLetterMark(p, QString::fromUtf8("€"), QColor(0xb4, 0x53, 0x09)); });
    add(T::Icon, icon_id::kOtherCoupon, QSize(16, 16),
        [](QPainter& p) { PaintCouponMark(p, QColor(0xea, 0x58, 0x0c)); });
    add(T::Icon, icon_id::kEstimatedPayout, QSize(16, 16),
        [](QPainter& p) { PaintLetterMark(p, "E", QColor(0x7c, 0x3a, 0xed)); });
}

// The built-ins are in place before a caller first gets the reference, so a later RegisterPicture
// with a built-in number replaces it and is not overwritten in turn.
Library& TheLibrary() {
    static Library library = [] {
        Library l;
        AddBuiltIns(l.entries);
        return l;
    }();
    return library;
}

QImage Render(const Entry& entry, qreal factor) {
    QImage image(entry.size * factor, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the paint functions need not cover them all:
    // rounded corners and the marks rely on a transparent ground.
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Scaling the painter instead of the finished image keeps edges sharp: a 16 x 16 icon at
    // factor 3 is drawn straight into 48 x 48 pixels.
    p.scale(factor, factor);
    entry.paint(p);
    return image;
}

}  // namespace

void RegisterPicture(PictureType type, int id, QSize size, PicturePainter paint) {
    Library& l = TheLibrary();
    l.entries[{type, id}] = Entry{size, std::move(paint)};
    // Without this, LoadPicture would go on returning the picture drawn from the old entry. Images
    // and icons already handed out keep their old content.
    l.images.erase({type, id});
}

bool HasPicture(PictureType type, int id) { return TheLibrary().entries.count({type, id}) != 0; }

QSize GetPictureSize(PictureType type, int id) {
    const Library& l = TheLibrary();
    auto it = l.entries.find({type, id});
    return it == l.entries.end() ? QSize() : it->second.size;
}

// A missing picture is not remembered, so one registered later is found. The returned QImage
// shares its pixels with the cache until written to; a caller that paints on it gets its own copy.
QImage LoadPicture(PictureType type, int id) {
    Library& l = TheLibrary();
    auto cached = l.images.find({type, id});
    if (cached != l.images.end()) return cached->second;
    auto it = l.entries.find({type, id});
    if (it == l.entries.end()) return {};
    QImage image = Render(it->second, 1);
    l.images[{type, id}] = image;
    return image;
}

// Builds QPixmaps, so the application object must exist first. The program icon comes out at 32,
// 64 and 96 pixels, a list icon at 16, 32 and 48.
QIcon LoadIcon(int id) {
    const Library& l = TheLibrary();
    auto it = l.entries.find({PictureType::Icon, id});
    if (it == l.entries.end()) return {};
    QIcon icon;
    for (qreal factor : {1, 2, 3}) icon.addPixmap(QPixmap::fromImage(Render(it->second, factor)));
    return icon;
}

// The result refers to a constant, so callers may keep the reference. An empty string or a small
// "n" also ends at the third set.
const SignEditorPictures& GetSignEditorPictures(const std::string& drawLetter) {
    if (drawLetter == "N") return kSignEditorPicturesN;
    if (drawLetter == "X") return kSignEditorPicturesX;
    return kSignEditorPictures0;
}
