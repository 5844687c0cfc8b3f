/*
 * Draws controls from bitmaps chosen by id, one with a fixed picture and one whose picture follows
 * the mouse. The mouse methods only change m_state and invalidate the surface; DrawSurface later
 * turns the state into a picture. The normal bitmap alone sets the natural size of the second
 * control.
 */
#include "ui/bitmap_controls.h"

#include "ui/bitmaps.h"

CBitmapStatic::CBitmapStatic(QWidget* parent, int bitmapId) : CSurfaceControl(parent, 0), m_bitmapId(bitmapId) {}

void CBitmapStatic::SetBitmapId(int id) {
    m_bitmapId = id;
    // The new bitmap may differ in size, so the layout has to ask for the size again.
    updateGeometry();
    update();
}

QSize CBitmapStatic::NaturalSize() const { return GetPictureSize(PictureType::Bitmap, m_bitmapId); }

void CBitmapStatic::DrawSurface(QPainter& dc) { m_surface.DrawBitmap(dc, m_bitmapId); }

void CBannerClickHandler::OnBannerClick(CBitmapStateControl*) {}

CBitmapStateControl::CBitmapStateControl(QWidget* parent) : CSurfaceControl(parent, 0) {}

void CBitmapStateControl::SetBitmaps(int normal, int disabled, int hovered, int pressed) {
    m_normal = normal;
    m_disabledPicture = disabled;
    m_hovered = hovered;
    m_pressed = pressed;
    updateGeometry();
    update();
}

int CBitmapStateControl::HitTest(int x, int y) const {
    // The right and bottom edges lie outside: a width of 100 accepts x from 0 to 99.
    return x >= 0 && x < m_surface.GetWidth() && y >= 0 && y < m_surface.GetHeight() ? 1 : -1;
}

bool CBitmapStateControl::ButtonDown(int x, int y) {
    if (!Inside(x, y)) return false;
    m_state = kPressed;
    m_surface.Invalidate(true);
    return true;
}

bool CBitmapStateControl::ButtonUp(int x, int y) {
    if (!Inside(x, y)) return false;
    // The pointer is still over the control after the release, so the state is hovered and not
    // normal.
    m_state = kHovered;
    m_surface.Invalidate(true);
    // A disabled control still changes state, but its handler is not called.
    if (m_handler && !m_disabled) m_handler->OnBannerClick(this);
    return true;
}

void CBitmapStateControl::TrackMouse(int x, int y) {
    if (Inside(x, y)) {
        // Repaints only on a change of state, not on every move.
        if (m_state != kHovered) {
            m_state = kHovered;
            m_surface.Invalidate(true);
        }
    } else if (m_state != kNormal) {
        m_state = kNormal;
        m_surface.Invalidate(true);
    }
}

QSize CBitmapStateControl::NaturalSize() const { return GetPictureSize(PictureType::Bitmap, m_normal); }

void CBitmapStateControl::DrawSurface(QPainter& dc) {
    int picture = m_state == kPressed ? m_pressed : m_state == kHovered ? m_hovered : m_normal;
    // Disabled overrides whatever picture the mouse state selected.
    if (m_disabled) picture = m_disabledPicture;
    m_surface.DrawBitmap(dc, picture);
}
