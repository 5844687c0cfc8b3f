#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "coupons/coupon.h"
#include "ui/bitmaps.h"

// The paper coupons and their sign boxes, drawn at 4 pixels per millimetre. The paper holds
// no boxes of its own: one background serves many layouts, so the boxes come from the box
// pictures, placed by each layout.

namespace {

QFont BoxFont(int pixelSize) {
    QFont font;
    font.setFamilies({"DejaVu Sans", "Noto Sans", "Liberation Sans", "Arial"});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

struct Paper {
    QColor tint;    // the paper
    QColor ink;     // its frame
    QColor band;    // the strip along the top edge
};

// A paper coupon: tinted card, a thin frame and a strip along the top edge. Nothing else: the
// layouts that share a paper put their boxes, names and captions in different places.
void PaintPaper(QPainter& p, QSize size, const Paper& paper) {
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(paper.tint);
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 10, 10);
    p.setBrush(paper.band);
    QPainterPath band;
    band.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1, 9), 4, 4);
    p.drawPath(band);
    p.setPen(QPen(paper.ink, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3.5, 3.5, size.width() - 7, size.height() - 7), 8, 8);
}

enum class BoxKind { Empty, Ticked, Cross };

// A printed sign box of w x h pixels (the last pixel column and row stay clear, the gap to the
// next box). Ticked: filled as a pen fills it. Sideways: the letter turned a quarter, as the
// paper is printed.
void PaintBox(QPainter& p, QSize size, const QColor& ink, const QString& letter, BoxKind kind, bool sideways) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0.5, 0.5, size.width() - 2, size.height() - 2);
    if (kind == BoxKind::Cross) {
        // What raster printing puts on the paper: a heavy black cross filling the box.
        p.setPen(QPen(Qt::black, std::max(2.0, size.height() / 6.0), Qt::SolidLine, Qt::RoundCap));
        const QRectF in = box.adjusted(1.5, 1.5, -1.5, -1.5);
        p.drawLine(in.topLeft(), in.bottomRight());
        p.drawLine(in.topRight(), in.bottomLeft());
        return;
    }
    const bool ticked = kind == BoxKind::Ticked;
    p.setPen(QPen(ticked ? QColor(0x0f, 0x17, 0x2a) : ink, 1.0));
    p.setBrush(ticked ? QColor(0x1e, 0x29, 0x3b) : QColor(Qt::white));
    p.drawRoundedRect(box, 2, 2);
    p.setPen(ticked ? QColor(Qt::white) : ink);
    const int shortSide = std::min(size.width(), size.height());
    p.setFont(BoxFont(std::max(6, shortSide - 5)));
    if (sideways) {
        p.translate(box.center());
        p.rotate(-90);
        p.drawText(QRectF(-box.height() / 2, -box.width() / 2, box.height(), box.width()), Qt::AlignCenter, letter);
    } else {
        p.drawText(box, Qt::AlignCenter, letter);
    }
}

struct BoxSet {
    QSize size;
    QColor ink;
    const char* drawLetter;
    int empty[3];
    int ticked[3];
    int cross;
    bool sideways;
};

void RegisterBox(int id, QSize size, const QColor& ink, const QString& letter, BoxKind kind, bool sideways = false) {
    RegisterPicture(PictureType::Bitmap, id, size, [=](QPainter& p) { PaintBox(p, size, ink, letter, kind, sideways); });
}

void RegisterBoxes(const BoxSet& set) {
    for (int k = 0; k < 3; ++k) {
        const QString letter = k == 0 ? "1" : k == 2 ? "2" : set.drawLetter;
        RegisterBox(set.empty[k], set.size, set.ink, letter, BoxKind::Empty, set.sideways);
        RegisterBox(set.ticked[k], set.size, set.ink, letter, BoxKind::Ticked, set.sideways);
    }
    RegisterBox(set.cross, set.size, Qt::black, {}, BoxKind::Cross);
}

void RegisterPaper(int id, QSize size, const Paper& paper) {
    RegisterPicture(PictureType::Bitmap, id, size, [=](QPainter& p) { PaintPaper(p, size, paper); });
}

}  // namespace

void RegisterCouponPictures() {
    static const bool registered = [] {
        const QSize wide(661, 420), narrow(640, 420), france(660, 420);
        RegisterPaper(193, wide, {QColor(0xfd, 0xf1, 0xe8), QColor(0xe0, 0x8e, 0x79), QColor(0xf3, 0xc9, 0xb8)});
        RegisterPaper(250, france, {QColor(0xec, 0xf3, 0xfc), QColor(0x6b, 0x8f, 0xd6), QColor(0xc3, 0xd6, 0xf5)});
        RegisterPaper(227, narrow, {QColor(0xfd, 0xee, 0xee), QColor(0xd9, 0x5f, 0x5f), QColor(0xf5, 0xc2, 0xc2)});
        RegisterPaper(176, narrow, {QColor(0xfe, 0xf6, 0xe4), QColor(0xd4, 0x9a, 0x3a), QColor(0xf4, 0xdc, 0xa8)});
        RegisterPaper(177, narrow, {QColor(0xee, 0xf6, 0xfb), QColor(0x4f, 0x8f, 0xc0), QColor(0xc4, 0xdd, 0xef)});
        RegisterPaper(187, narrow, {QColor(0xf0, 0xf8, 0xec), QColor(0x5c, 0xa1, 0x4a), QColor(0xcd, 0xe8, 0xc2)});

        const QColor crimson(0xc0, 0x39, 0x2b), green(0x15, 0x80, 0x3d), blue(0x1d, 0x4e, 0xd8);
        const QColor red(0xb9, 0x1c, 0x1c), navy(0x1e, 0x40, 0xaf), teal(0x04, 0x78, 0x57);
        // Boxes 178-185: the generic paper's; 203-208 and 209-215 two green and blue sets;
        // 220-234 the Swiss and German ones (the draw as "X" or "0", markers "2" and "3");
        // 251-256 the French; 257-272 the Moroccan, tall on the rotated paper.
        RegisterBoxes({QSize(15, 16), crimson, "X", {180, 178, 179}, {183, 185, 184}, 182, false});
        RegisterBoxes({QSize(15, 14), green, "X", {218, 204, 203}, {205, 207, 206}, 208, false});
        RegisterBoxes({QSize(15, 14), blue, "X", {214, 209, 212}, {213, 210, 211}, 215, false});
        RegisterBoxes({QSize(13, 16), red, "X", {221, 225, 223}, {222, 226, 224}, 174, false});
        RegisterBox(232, QSize(13, 16), red, "0", BoxKind::Empty);
        RegisterBox(233, QSize(13, 16), red, "0", BoxKind::Ticked);
        // The double markers are the "2" boxes; the treble ones read "3".
        RegisterBox(231, QSize(13, 16), red, "3", BoxKind::Empty);
        RegisterBox(234, QSize(13, 16), red, "3", BoxKind::Ticked);
        RegisterBoxes({QSize(12, 16), navy, "N", {253, 251, 254}, {255, 252, 256}, 154, false});
        RegisterBoxes({QSize(12, 20), teal, "X", {257, 258, 259}, {262, 260, 261}, 264, true});
        RegisterBoxes({QSize(20, 12), teal, "X", {265, 266, 267}, {270, 268, 269}, 272, false});
        // The Brazilian paper has one kind of box for every sign.
        const QColor brazil(0x16, 0x65, 0x34);
        RegisterBox(189, QSize(17, 11), brazil, {}, BoxKind::Empty);
        RegisterBox(191, QSize(17, 11), brazil, {}, BoxKind::Ticked);
        RegisterPicture(PictureType::Bitmap, 190, QSize(17, 11), [](QPainter&) {});
        RegisterBox(192, QSize(17, 11), Qt::black, {}, BoxKind::Cross);
        return true;
    }();
    (void)registered;
}
