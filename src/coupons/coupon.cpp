/*
 * Keeps the ticked signs of a coupon's columns and draws them with background, markers, team names
 * and caption, on screen or for print. Positions are layout units that SetGeometry copies in; the
 * surface's scale turns them into device pixels. DrawCoupon, GetExtent and the functions that
 * invalidate columns and rows all place cells through GetColumnX and GetRowY, so painting,
 * measuring and repainting agree. Setting or clearing columns changes only the data, and the
 * caller has to invalidate afterwards.
 */
#include "coupons/coupon.h"

#include <QFontMetrics>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/display_scales.h"
#include "model/team_names.h"
#include "ui/bitmaps.h"

CCouponBase::CCouponBase() : rows(GetNbMatch()) {
    RegisterCouponPictures();
    for (CGrid& g : grids) g.Clear();
}

CCouponBase::~CCouponBase() = default;

void CCouponBase::SetGeometry(const CCouponGeometry& g) {
    homeNameX = g.homeNameX;
    homeNameY = g.homeNameY;
    awayNameX = g.awayNameX;
    awayNameY = g.awayNameY;
    nameWidth = g.nameWidth;
    captionX = g.captionX;
    captionY = g.captionY;
    firstColumnX = g.firstColumnX;
    firstRowY = g.firstRowY;
    signStepX = g.signStepX;
    signStepY = g.signStepY;
    columnStep = g.columnStep;
    boxExtraWidth = g.boxExtraWidth;
    rowStep = g.rowStep;
    doubleMarkerX = g.doubleMarkerX;
    trebleMarkerX = g.trebleMarkerX;
}

void CCouponBase::SetColumn(int column, const CGrid& grid) {
    CGrid& target = GetGrid(column);
    // Runs over all kMaxMatches, not just rows, so that signs left from an earlier grid are
    // cleared below the last row in use; grid is not read there.
    for (int m = 0; m < kMaxMatches; ++m)
        for (int k = 0; k < 3; ++k) target.SetSign(m, k, m < rows && grid.HasSign(m, k));
}

void CCouponBase::SetColumn(int column, const CPackedGrid& grid) {
    CGrid& target = GetGrid(column);
    for (int m = 0; m < kMaxMatches; ++m) {
        // Compared for equality, not as bits: a value that equals none of the three constants
        // leaves the match without a sign.
        const uint8_t set = m < rows ? grid.GetSign(m) : 0;
        target.SetSign(m, 0, set == SIGN_1);
        target.SetSign(m, 1, set == SIGN_N);
        target.SetSign(m, 2, set == SIGN_2);
    }
}

// Hook for more marks in a cell. DrawCoupon calls it after the boxes, also for cells that
// IsCellShown hides, but only when printCross is set.
void CCouponBase::DrawCellExtra(QPainter&, int, int, double, double) {}

// Each column is placed from the one before, so callers walk from column 0 and start with
// firstColumnX - columnStep: with 10 and 5 that is 5, then 10, 15, 20.
double CCouponBase::GetColumnX(int, int, double previousX) { return previousX + columnStep; }

double CCouponBase::GetRowY(int, int match) { return firstRowY + match * rowStep; }

std::unique_ptr<CWindowDC> CCouponBase::GetDC() { return std::make_unique<CWindowDC>(GetOwnerWindow()); }

void CCouponBase::Invalidate(bool) {
    if (QWidget* window = GetOwnerWindow()) window->update();
}

void CCouponBase::ClearColumns() {
    for (int i = 0; i < std::min(GetColumnCount(), kMaxColumns); ++i) grids[static_cast<size_t>(i)].Clear();
}

// The extra is added before the absolute value is taken, so it widens the box only when it has the
// sign of the step: 3 and 1 give 4, -3 and -1 give 4, but -3 and 1 give 2.
double CCouponBase::GetBoxWidth() const { return std::fabs(signStepX + boxExtraWidth); }
double CCouponBase::GetBoxHeight() const { return std::fabs(signStepY + rowStep); }
double CCouponBase::GetMarkerWidth() const { return std::fabs(signStepX); }

namespace {

// The top of sign k's box in a cell whose y is y. With a negative step the boxes go downward
// from y: sign 2 at y, the draw one step below, sign 1 two steps below. Screen and paper use
// the same places, so the printed cross lands in the box that the preview shows.
double SignBoxY(double y, double stepY, int k) { return stepY > 0 ? y + k * stepY : y - (2 - k) * stepY; }

}  // namespace

// Highlighting concerns the screen only: in the other driver modes every cell passes. On screen, a
// mode beyond the three listed hides all cells.
bool CCouponBase::IsCellShown(int g, int j) const {
    if (GetStyle()->driverMode != CPrintSettings::kDriverScreen) return true;
    switch (GetHighlightMode()) {
        case kHighlightNone:
            return true;
        case kHighlightColumn:
            return g == GetCurrentColumn();
        case kHighlightRow:
            return j == GetCurrentRow();
        default:
            return false;
    }
}

void CCouponBase::DrawBox(QPainter& dc, int bitmapId, double x, double y, double w, double h) {
    const QImage picture = LoadBitmap(bitmapId);
    if (picture.isNull()) return;
    // Pictures are made for kReferenceScale. At twice that scale fx is 2, so a box 20 device
    // pixels wide shows at most 10 columns of the picture.
    const double fx = GetScaleX() / kReferenceScale, fy = GetScaleY() / kReferenceScale;
    const double boxW = static_cast<int>(std::fabs(w) * GetScaleX());
    const double boxH = static_cast<int>(std::fabs(h) * GetScaleY());
    // The sizes were truncated to whole pixels, so a box thinner than one pixel ends here. A scale
    // of 0 must too, as it is a divisor below.
    if (boxW <= 0 || boxH <= 0 || fx <= 0 || fy <= 0) return;
    // Only the picture's top left part that fits the box: a box never spills onto its neighbour.
    const QRectF source(0, 0, std::min<double>(picture.width(), boxW / fx), std::min<double>(picture.height(), boxH / fy));
    // Sized from the part taken, not from the box, so a picture smaller than its box is not
    // stretched to fill it.
    const QRectF target(MapX(x), MapY(y), source.width() * fx, source.height() * fy);
    dc.save();
    // Smoothing is of use only when pixels are resized; save and restore keep the hint from later
    // drawing.
    dc.setRenderHint(QPainter::SmoothPixmapTransform, fx != 1.0 || fy != 1.0);
    dc.drawImage(target, picture, source);
    dc.restore();
}

void CCouponBase::DrawCoupon(QPainter& dc, const CCouponBitmaps& bitmaps) {
    const CPrintSettings& style = *GetStyle();
    const int mode = style.driverMode;
    DrawBitmap(dc, bitmaps.background);

    const double boxW = GetBoxWidth(), boxH = GetBoxHeight();
    const double markW = GetMarkerWidth(), markH = GetMarkerHeight();
    const bool markers = bitmaps.HasMarkers();
    const int shownRows = std::min({rows, GetNbMatch(), kMaxMatches});
    for (int j = 0; j < shownRows; ++j) {
        if (style.printCross) {
            double x = firstColumnX - columnStep;
            for (int g = 0; g < std::min(GetColumnCount(), kMaxColumns); ++g) {
                // Advanced for hidden cells too, because the next column is placed from this x.
                x = GetColumnX(g, j, x);
                const double y = GetRowY(g, j);
                const CGrid& grid = grids[static_cast<size_t>(g)];
                const int signs = grid.GetSignCount(j);
                if (IsCellShown(g, j)) {
                    for (int k = 0; k < 3; ++k) {
                        const double bx = x + k * signStepX, by = SignBoxY(y, signStepY, k);
                        const bool has = grid.HasSign(j, k);
                        // The screen shows each box, ticked or empty. Print modes mark only the
                        // chosen signs: the raster mode with a picture, the rest with DrawCross.
                        if (mode == CPrintSettings::kDriverScreen)
                            DrawBox(dc, has ? bitmaps.ticked[static_cast<size_t>(k)] : bitmaps.empty[static_cast<size_t>(k)],
                                    bx, by, boxW, boxH);
                        else if (has && mode == CPrintSettings::kDriverRaster)
                            DrawBox(dc, bitmaps.printCross, bx, by, boxW, boxH);
                        else if (has)
                            DrawCross(dc, bx, by);
                    }
                    if (markers) {
                        const double dx = x + doubleMarkerX, tx = x + trebleMarkerX;
                        if (mode == CPrintSettings::kDriverScreen) {
                            // Both markers are painted on screen: two signs tick the double and
                            // leave the treble empty, three do the reverse, one or none leaves
                            // both empty.
                            DrawBox(dc, signs == 2 ? bitmaps.tickedDouble : bitmaps.emptyDouble, dx, y, markW, markH);
                            DrawBox(dc, signs == 3 ? bitmaps.tickedTreble : bitmaps.emptyTreble, tx, y, markW, markH);
                        } else if (signs == 2 || signs == 3) {
                            const double mx = signs == 2 ? dx : tx;
                            if (mode == CPrintSettings::kDriverRaster)
                                DrawBox(dc, bitmaps.printCross, mx, y, markW, markH);
                            else
                                DrawCross(dc, mx, y);
                        }
                    }
                }
                DrawCellExtra(dc, g, j, x, y);
            }
        }
        if (style.printName) DrawTeamNames(dc, j);
    }
    if (style.printNumber || style.printPrice) DrawCaption(dc);
}

void CCouponBase::DrawTeamNames(QPainter& dc, int match) {
    if (!teamNames || nameWidth <= 0 || match < 0 || match >= kMaxMatches) return;
    const std::string& home = teamNames->GetHomeName(match);
    // Names step by rowStep alone, without GetRowY: homeNameY 10 and rowStep 5 put match 3 at 25.
    DrawText(dc, FirstCharacters(home, FitText(dc, home, nameWidth)), homeNameX, homeNameY + match * rowStep);
    const std::string& away = teamNames->GetAwayName(match);
    DrawText(dc, FirstCharacters(away, FitText(dc, away, nameWidth)), awayNameX, awayNameY + match * rowStep);
}

std::string CCouponBase::GetCaptionText() const {
    const CPrintSettings& style = *GetStyle();
    char number[32];
    // Pages count from 0, so page 0 of 3 prints "1/3". Two ints of at most 11 characters, the
    // slash and the terminator need 24 bytes.
    std::snprintf(number, sizeof number, "%i/%i", GetCurrentPage() + 1, GetPageCount());
    if (style.printNumber && style.printPrice) return std::string(number) + " - " + GetCaption();
    if (style.printNumber) return number;
    if (style.printPrice) return GetCaption();
    return {};
}

void CCouponBase::DrawCaption(QPainter& dc) {
    const std::string text = GetCaptionText();
    // Print runs must not record an area: it would be measured for another device than the window
    // that InvalidateCaption repaints.
    if (GetStyle()->driverMode == CPrintSettings::kDriverScreen)
        m_paintedCaption = TextArea(QFontMetrics(dc.font(), dc.device()), text, captionX, captionY);
    DrawText(dc, text, captionX, captionY);
}

void CCouponBase::InvalidateArea(double left, double top, double right, double bottom) {
    QWidget* window = GetOwnerWindow();
    if (!window) return;
    const QRect box = QRect(QPoint(MapX(left), MapY(top)), QPoint(MapX(right), MapY(bottom))).normalized();
    // One pixel more on every side: the mapped edges are truncated.
    window->update(box.adjusted(-1, -1, 1, 1));
}

void CCouponBase::InvalidateMarks() {
    for (const QRectF& area : GetMarkAreas()) InvalidateArea(area.left(), area.top(), area.right(), area.bottom());
}

std::vector<QRectF> CCouponBase::GetMarkAreas() { return {}; }

QSize CCouponBase::GetPaperSize() const { return {GetWidth(), GetHeight()}; }

// Every cell of every column and row that the paper has, walked as the painter walks them:
// its three boxes and its two markers.
QRectF CCouponBase::GetExtent() {
    const QSize paper = GetPaperSize();
    // Starts from the paper, so the extent is never smaller; dividing by kReferenceScale turns its
    // pixels into layout units.
    QRectF extent(0, 0, paper.width() / kReferenceScale, paper.height() / kReferenceScale);
    const double boxW = GetBoxWidth(), boxH = GetBoxHeight();
    for (int j = 0; j < std::min(rows, kMaxMatches); ++j) {
        double x = firstColumnX - columnStep;
        for (int g = 0; g < std::min(GetColumnCount(), kMaxColumns); ++g) {
            x = GetColumnX(g, j, x);
            const double y = GetRowY(g, j);
            for (int k = 0; k < 3; ++k) extent |= QRectF(x + k * signStepX, SignBoxY(y, signStepY, k), boxW, boxH);
            // Without markers both offsets are 0: the first box holds them.
            for (double mx : {doubleMarkerX, trebleMarkerX})
                extent |= QRectF(x + mx, y, GetMarkerWidth(), GetMarkerHeight());
        }
    }
    for (const QRectF& area : GetMarkAreas()) extent |= area;
    return extent;
}

QSize CCouponBase::GetDrawnSize() {
    const QRectF extent = GetExtent();
    // The small subtraction absorbs rounding noise: 400.0000000001 would otherwise become 401
    // pixels. Only right and bottom count, so parts left of or above the origin add nothing.
    return {static_cast<int>(std::ceil(extent.right() * kReferenceScale - 1e-9)),
            static_cast<int>(std::ceil(extent.bottom() * kReferenceScale - 1e-9))};
}

// Has to walk all earlier columns, as GetColumnX needs the previous x; row 0 stands for every row.
double CCouponBase::ColumnStartX(int column) {
    double x = firstColumnX - columnStep;
    for (int g = 0; g <= column; ++g) x = GetColumnX(g, 0, x);
    return x;
}

void CCouponBase::RowsExtent(int column, double& top, double& bottom) {
    top = bottom = GetRowY(column, 0);
    for (int j = 0; j < std::max(rows, 1); ++j) {
        const double y = GetRowY(column, j);
        top = std::min(top, y);
        bottom = std::max(bottom, y + rowStep);
    }
}

// A column spans its three boxes (the whole column pitch on left-to-right coupons) over the
// rows that the painter really uses, wherever the layout places its columns and rows.
void CCouponBase::InvalidateColumn(int column) {
    const double cx = ColumnStartX(column);
    double top, bottom;
    RowsExtent(column, top, bottom);
    // With columns running leftward the sign boxes do as well: cx 20 and signStepX -2 put them at
    // 20, 18 and 16, so the area is 16 to 22.
    if (columnStep > 0)
        InvalidateArea(cx, top, cx + columnStep, bottom);
    else
        InvalidateArea(cx + 2 * signStepX, top, cx - signStepX, bottom);
}

void CCouponBase::InvalidateRow(int row) {
    const int n = std::max(1, std::min(GetColumnCount(), kMaxColumns));
    double top = GetRowY(0, row), bottom = top;
    // GetRowY takes the column too and may differ between columns, so the band is the union over
    // all of them.
    for (int g = 0; g < n; ++g) {
        top = std::min(top, GetRowY(g, row));
        bottom = std::max(bottom, GetRowY(g, row) + rowStep);
    }
    const double last = ColumnStartX(n - 1);
    if (columnStep > 0)
        InvalidateArea(firstColumnX, top, last + columnStep, bottom);
    else
        InvalidateArea(last + 2 * signStepX, top, firstColumnX - signStepX, bottom);
}

void CCouponBase::InvalidateAllColumns() {
    for (int c = 0; c < std::min(GetColumnCount(), kMaxColumns); ++c) InvalidateColumn(c);
}

// The caption painted last and the one to paint now, measured in the window's font.
void CCouponBase::InvalidateCaption() {
    const QWidget* window = GetOwnerWindow();
    const QFontMetrics metrics = window ? QFontMetrics(window->font(), window) : QFontMetrics(QFont());
    // Both areas are needed: going from "10/10" to "9/10" the old text is wider, and its end would
    // stay on screen.
    const QRectF area = m_paintedCaption | TextArea(metrics, GetCaptionText(), captionX, captionY);
    if (!area.isNull()) InvalidateArea(area.left(), area.top(), area.right(), area.bottom());
}

void CCouponBase::SetCurrentPage(int page) {
    // Choosing the current page again causes no repaint. Otherwise the page is set first, so
    // GetMarkAreas runs with the new one in place.
    if (page == GetCurrentPage()) return;
    CDrawingSurface::SetCurrentPage(page);
    InvalidateMarks();
}
