/*
 * Passes drawing-surface calls on to a bound target surface, and hosts that target in a widget.
 * Without a target a call falls back to the base surface's own work, to a small default such as
 * zero columns, or to nothing. BindLayout sets the widget's layout, the proxy's target and the
 * coupon's owner window together, so it must run before a coupon can be painted here. Painting
 * then runs from paintEvent through Draw to the coupon, which does the actual work.
 */
#include "coupons/preview_control.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "base/display_scales.h"
#include "coupons/coupon.h"
#include "coupons/coupon_layouts.h"

CDrawingSurfaceProxy::CDrawingSurfaceProxy() = default;

void CDrawingSurfaceProxy::SetTransform(double x0, double y0, double sx, double sy) {
    if (m_target)
        m_target->SetTransform(x0, y0, sx, sy);
    else
        CDrawingSurface::SetTransform(x0, y0, sx, sy);
}

void CDrawingSurfaceProxy::ResetTransform() {
    if (m_target)
        m_target->ResetTransform();
    else
        CDrawingSurface::ResetTransform();
}

void CDrawingSurfaceProxy::Draw(QPainter& dc) {
    if (m_target) m_target->Draw(dc);
}

// With no target the context is made for the proxy's own owner window. Either way the caller owns
// the result.
std::unique_ptr<CWindowDC> CDrawingSurfaceProxy::GetDC() {
    return m_target ? m_target->GetDC() : std::make_unique<CWindowDC>(GetOwnerWindow());
}

void CDrawingSurfaceProxy::Invalidate(bool erase) {
    if (m_target) m_target->Invalidate(erase);
}

void CDrawingSurfaceProxy::DrawBitmap(QPainter& dc, int bitmapId) {
    if (m_target)
        m_target->DrawBitmap(dc, bitmapId);
    else
        CDrawingSurface::DrawBitmap(dc, bitmapId);
}

void CDrawingSurfaceProxy::DrawNumber(QPainter& dc, int value, double x, double y) {
    if (m_target)
        m_target->DrawNumber(dc, value, x, y);
    else
        CDrawingSurface::DrawNumber(dc, value, x, y);
}

int CDrawingSurfaceProxy::FitText(QPainter& dc, const std::string& text, double width) {
    return m_target ? m_target->FitText(dc, text, width) : CDrawingSurface::FitText(dc, text, width);
}

// Zero without a target, so a loop over the columns simply does not run.
int CDrawingSurfaceProxy::GetColumnCount() const { return m_target ? m_target->GetColumnCount() : 0; }

void CDrawingSurfaceProxy::ClearColumns() {
    if (m_target) m_target->ClearColumns();
}

void CDrawingSurfaceProxy::UseDefaultStyle() {
    if (m_target)
        m_target->UseDefaultStyle();
    else
        CDrawingSurface::UseDefaultStyle();
}

// Goes to the target or to the proxy's own field, not to both. SetTarget copies nothing across, so
// a style set before binding stays behind in the proxy and must be set again on the new target.
void CDrawingSurfaceProxy::SetStyle(CPrintSettings* style) {
    if (m_target)
        m_target->SetStyle(style);
    else
        CDrawingSurface::SetStyle(style);
}

CPrintSettings* CDrawingSurfaceProxy::GetStyle() const {
    return m_target ? m_target->GetStyle() : CDrawingSurface::GetStyle();
}

int CDrawingSurfaceProxy::GetWidth() const { return m_target ? m_target->GetWidth() : CDrawingSurface::GetWidth(); }

int CDrawingSurfaceProxy::GetHeight() const {
    return m_target ? m_target->GetHeight() : CDrawingSurface::GetHeight();
}

QSize CDrawingSurfaceProxy::GetDrawnSize() {
    return m_target ? m_target->GetDrawnSize() : CDrawingSurface::GetDrawnSize();
}

bool CDrawingSurfaceProxy::SetHighlightMode(int mode) {
    return m_target ? m_target->SetHighlightMode(mode) : CDrawingSurface::SetHighlightMode(mode);
}

bool CDrawingSurfaceProxy::SetCurrentRow(int row) {
    return m_target ? m_target->SetCurrentRow(row) : CDrawingSurface::SetCurrentRow(row);
}

bool CDrawingSurfaceProxy::SetCurrentColumn(int column) {
    return m_target ? m_target->SetCurrentColumn(column) : CDrawingSurface::SetCurrentColumn(column);
}

int CDrawingSurfaceProxy::GetHighlightMode() const {
    return m_target ? m_target->GetHighlightMode() : CDrawingSurface::GetHighlightMode();
}

int CDrawingSurfaceProxy::GetCurrentRow() const {
    return m_target ? m_target->GetCurrentRow() : CDrawingSurface::GetCurrentRow();
}

int CDrawingSurfaceProxy::GetCurrentColumn() const {
    return m_target ? m_target->GetCurrentColumn() : CDrawingSurface::GetCurrentColumn();
}

void CDrawingSurfaceProxy::InvalidateColumn(int column) {
    if (m_target) m_target->InvalidateColumn(column);
}

void CDrawingSurfaceProxy::InvalidateRow(int row) {
    if (m_target) m_target->InvalidateRow(row);
}

void CDrawingSurfaceProxy::InvalidateAllColumns() {
    if (m_target) m_target->InvalidateAllColumns();
}

void CDrawingSurfaceProxy::InvalidateHighlight() {
    if (m_target) m_target->InvalidateHighlight();
}

void CDrawingSurfaceProxy::InvalidateCaption() {
    if (m_target) m_target->InvalidateCaption();
}

void CDrawingSurfaceProxy::SetCurrentPage(int page) {
    if (m_target)
        m_target->SetCurrentPage(page);
    else
        CDrawingSurface::SetCurrentPage(page);
}

int CDrawingSurfaceProxy::GetCurrentPage() const {
    return m_target ? m_target->GetCurrentPage() : CDrawingSurface::GetCurrentPage();
}

// Calling DrawCross on the proxy would use the proxy's own transform and style; this uses those of
// the target.
void CDrawingSurfaceProxy::DrawCrossOnTarget(QPainter& dc, double x, double y) {
    if (m_target) m_target->DrawCross(dc, x, y);
}

void CDrawingSurfaceProxy::RepaintTarget() {
    if (!m_target) return;
    // A target may have no window yet. update() only queues a paint event, so several calls in a
    // row can end in one repaint.
    if (QWidget* window = m_target->GetOwnerWindow()) window->update();
}

CCouponPreviewCtrl::CCouponPreviewCtrl(QWidget* parent) : QWidget(parent) {}

CCouponPreviewCtrl::~CCouponPreviewCtrl() = default;

void CCouponPreviewCtrl::BindLayout(CCouponBase* layout) {
    // The old layout is dereferenced here, so it must outlive the binding. Its owner is cleared
    // only while it is still this widget, so a layout already handed to another window keeps that
    // window.
    if (m_layout && m_layout != layout && m_layout->GetOwnerWindow() == this) m_layout->SetOwnerWindow(nullptr);
    m_layout = layout;
    SetTarget(layout);
    if (layout) layout->SetOwnerWindow(this);
    update();
}

// Uses m_layout rather than the target. BindLayout keeps the two equal; calling SetTarget directly
// on this widget would make them differ.
void CCouponPreviewCtrl::Draw(QPainter& dc) {
    if (m_layout) m_layout->Draw(dc);
}

void CCouponPreviewCtrl::ClearColumns() {
    if (m_layout) m_layout->ClearColumns();
}

QSize CCouponPreviewCtrl::sizeHint() const {
    // The same for every coupon type: measured once.
    static const QSize largest = [] {
        // A default QSize is -1 by -1, so the first layout replaces it. Width and height grow
        // separately: 300 by 500 and 400 by 450 give 400 by 500.
        QSize size;
        for (int type = 0; type < kCouponTypeCount; ++type)
            size = size.expandedTo(CreateCouponLayout(type)->GetDrawnSize());
        return size;
    }();
    // The cached size is unscaled; the display scales are applied at each call. A zero width or
    // height counts as empty and leaves the choice to QWidget.
    if (largest.isEmpty()) return QWidget::sizeHint();
    return {DisplayWidth(largest.width()), DisplayHeight(largest.height())};
}

void CCouponPreviewCtrl::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.setFont(font());
    Draw(dc);
}
