/*
 * Shows a grid of signs as clickable cells and changes the grid on a click. TrackMouse turns a
 * mouse position into the hovered cell through HitTest, and ClickAt calls it first, then edits
 * that cell under the two modes for multiple signs and empty matches. Changed cells are only
 * marked for repainting; DrawSurface later reads the grid and the hovered cell to choose each
 * picture. Drawing and hit testing share the surface's scale and origin, so they must change
 * together.
 */
#include "ui/grid_sign_editor.h"

#include "base/display_scales.h"
#include "model/grid.h"

CGridSignEditor::CGridSignEditor(CGrid* grid, QWidget* parent) : CSurfaceControl(parent, 1), m_grid(grid) {
    // Must come first: m_pictures is null until then, and the size is read from its background.
    ChoosePictures();
    // Known before the first paint, so that a hit test never depends on having painted.
    const QSize size = GetPictureSize(PictureType::Bitmap, m_pictures->background);
    m_surface.SetWidth(size.width());
    m_surface.SetHeight(size.height());
}

void CGridSignEditor::SetGrid(CGrid* grid) {
    m_grid = grid;
    update();
}

void CGridSignEditor::ChoosePictures() { m_pictures = &GetSignEditorPictures(GetDrawString()); }

// At exactly 100 % lengths stay as they are; otherwise scale x (length + origin) / 4.
int CGridSignEditor::ScaledX(int length) const {
    const double s = m_surface.GetScaleX(), o = m_surface.GetOriginX();
    // The cast drops the fraction: with no origin, a length of 15 at scale 6.0 gives 6 * 15 / 4 =
    // 22.5, so 22.
    return static_cast<int>(s == kReferenceScale ? length + o : s * (length + o) / kReferenceScale);
}

int CGridSignEditor::ScaledY(int length) const {
    const double s = m_surface.GetScaleY(), o = m_surface.GetOriginY();
    return static_cast<int>(s == kReferenceScale ? length + o : s * (length + o) / kReferenceScale);
}

// Undoes the scaling of ScaledX and ScaledY; a point outside the picture gives {-1, -1}. With no
// origin and a scale of 8.0, x = 45 gives 45 / (15 * 8) * 4 = 1.5, so column 1.
CGridCell CGridSignEditor::HitTest(int x, int y) const {
    if (x < 0 || x >= ScaledX(m_surface.GetWidth()) || y < 0 || y >= ScaledY(m_surface.GetHeight())) return {};
    const double sx = m_surface.GetScaleX(), sy = m_surface.GetScaleY();
    const double w = kCellWidth + m_surface.GetOriginX(), h = kCellHeight + m_surface.GetOriginY();
    // A negative origin can cancel the cell size, and the divisions below would then be by zero.
    if (w == 0 || h == 0) return {};
    const double sign = sx == kReferenceScale ? x / w : x / (w * sx) * kReferenceScale;
    const double match = sy == kReferenceScale ? y / h : y / (h * sy) * kReferenceScale;
    return {static_cast<int>(match), static_cast<int>(sign)};
}

QRect CGridSignEditor::GetCellRect(int match, int sign) const {
    const int left = ScaledX(sign * kCellWidth), top = ScaledY(match * kCellHeight);
    // The last pixel of the pitch is left out: at 100 % with no origin, column 1 runs from 15 to
    // 29, the 14 pixels of a picture.
    const int right = left + ScaledX(kCellWidth - 1), bottom = top + ScaledY(kCellHeight - 1);
    return {left, top, right - left, bottom - top};
}

void CGridSignEditor::InvalidateCell(const CGridCell& cell) {
    if (cell.match < 0 || cell.match >= GetNbMatch()) return;
    const QRect r = GetCellRect(cell);
    if (r.y() + r.height() >= m_surface.GetHeight()) m_surface.Invalidate(true);
    update(r);
}

void CGridSignEditor::TrackMouse(int x, int y) {
    const CGridCell cell = HitTest(x, y);
    if (cell == m_hovered) return;
    // Both the old and the new cell need painting. update() only schedules it, so the paint
    // already sees the new m_hovered.
    InvalidateCell(cell);
    InvalidateCell(m_hovered);
    m_hovered = cell;
}

bool CGridSignEditor::ClickAt(int x, int y) {
    TrackMouse(x, y);
    const int m = m_hovered.match, sign = m_hovered.sign;
    if (!m_grid || m < 0 || m >= GetNbMatch() || sign < 0 || sign > 2) return false;
    auto invalidateMatch = [&] {
        for (int s = 0; s < 3; ++s) InvalidateCell({m, s});
    };

    if (m_multipleSigns) {
        m_grid->SetSign(m, sign, !m_grid->HasSign(m, sign));
        InvalidateCell(m_hovered);
        // With empty matches allowed, the rule covers the whole grid; otherwise it covers this
        // match, and removing its last sign sets SIGN_ALL instead.
        if (m_emptyMatches) {
            bool anySign = false;
            for (int i = 0; i < GetNbMatch(); ++i) anySign = anySign || m_grid->GetSignSet(i) != 0;
            // A grid must keep at least one sign: take the click back.
            if (!anySign) m_grid->SetSign(m, sign, true);
        } else if (m_grid->GetSignSet(m) == 0) {
            m_grid->SetSignSet(m, SIGN_ALL);
            invalidateMatch();
        }
        return true;
    }

    int first = -1;
    // Counting down leaves the lowest ticked sign in first, or -1 when the match is empty.
    for (int s = 2; s >= 0; --s)
        if (m_grid->HasSign(m, s)) first = s;
    if (first == sign) {
        if (!m_emptyMatches) return false;
        m_grid->SetSign(m, sign, false);
        InvalidateCell(m_hovered);
        return true;
    }
    for (int s = 0; s < 3; ++s) m_grid->SetSign(m, s, s == sign);
    invalidateMatch();
    return true;
}

void CGridSignEditor::ClearGrid() {
    if (m_grid) m_grid->Clear();
    m_surface.Invalidate(true);
}

void CGridSignEditor::DrawSurface(QPainter& dc) {
    if (!m_grid) return;
    ChoosePictures();
    m_surface.DrawBitmap(dc, m_pictures->background);
    // Outside screen mode only the background is drawn, without cells.
    if (m_surface.GetStyle()->driverMode != CPrintSettings::kDriverScreen) return;

    // At scale 8.0 with no origin a box is 30 pixels wide, so its picture starts (30 - 15) / 2 = 7
    // pixels in.
    const int boxWidth = ScaledX(kCellWidth), boxHeight = ScaledY(kCellHeight);
    const int nbMatch = GetNbMatch();
    // Goes past the game's number of matches on purpose, to draw the remaining rows as inactive.
    for (int m = 0; m < kMaxMatches; ++m)
        for (int s = 0; s < 3; ++s) {
            const bool chosen = m_grid->HasSign(m, s);
            int picture = chosen ? kCellChosen : kCellNotChosen;
            if (m >= nbMatch)
                picture = kCellInactive;
            else if (m_hovered == CGridCell{m, s})
                picture = chosen ? kCellHoveredChosen : kCellHovered;
            // Pictures keep their size and sit in the middle of their scaled box.
            const QPoint at(ScaledX(s * kCellWidth) + (boxWidth - kCellWidth) / 2,
                            ScaledY(m * kCellHeight) + (boxHeight - kCellHeight) / 2);
            dc.drawImage(at, LoadBitmap(m_pictures->cells[s][picture]));
        }
}
