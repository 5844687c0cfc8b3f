#pragma once
#include <QWidget>
#include <memory>
#include <string>

#include "ui/drawing_surface.h"

class CCouponBase;

// A surface without a coupon of its own: nearly every operation goes to the target surface,
// so whoever holds the proxy talks to the current coupon as if it were that coupon, and
// switching coupons only rebinds the target. With no target it does the base surface's work
// on its own fields, and draws nothing.
class CDrawingSurfaceProxy : public CDrawingSurface {
public:
    CDrawingSurfaceProxy();

    CDrawingSurface* GetTarget() const { return m_target; }
    // Not owned.
    void SetTarget(CDrawingSurface* target) { m_target = target; }

    void SetTransform(double x0, double y0, double sx, double sy) override;
    void ResetTransform() override;
    void Draw(QPainter& dc) override;
    std::unique_ptr<CWindowDC> GetDC() override;
    void Invalidate(bool erase) override;
    void DrawBitmap(QPainter& dc, int bitmapId) override;
    // DrawCross and DrawText stay the base's, at the proxy's own transform and style.
    void DrawNumber(QPainter& dc, int value, double x, double y) override;
    int FitText(QPainter& dc, const std::string& text, double width) override;
    int GetColumnCount() const override;
    void ClearColumns() override;
    void UseDefaultStyle() override;
    void SetStyle(CPrintSettings* style) override;
    CPrintSettings* GetStyle() const override;
    int GetWidth() const override;
    int GetHeight() const override;
    // SetWidth and SetHeight stay the base's: they store into the proxy's own fields.
    QSize GetDrawnSize() override;
    bool SetHighlightMode(int mode) override;
    bool SetCurrentRow(int row) override;
    bool SetCurrentColumn(int column) override;
    int GetHighlightMode() const override;
    int GetCurrentRow() const override;
    int GetCurrentColumn() const override;
    void InvalidateColumn(int column) override;
    void InvalidateRow(int row) override;
    void InvalidateAllColumns() override;
    void InvalidateHighlight() override;
    void InvalidateCaption() override;
    void SetCurrentPage(int page) override;
    int GetCurrentPage() const override;

    // The target's own cross.
    void DrawCrossOnTarget(QPainter& dc, double x, double y);
    // Repaints the whole window of the target.
    void RepaintTarget();

private:
    CDrawingSurface* m_target = nullptr;
};

// The one window in which the preview shows whichever coupon is chosen. The coupon paints
// into it and its repaints (a column, a row, the caption) land on it.
class CCouponPreviewCtrl : public QWidget, public CDrawingSurfaceProxy {
public:
    explicit CCouponPreviewCtrl(QWidget* parent = nullptr);
    ~CCouponPreviewCtrl() override;

    CCouponBase* GetLayout() const { return m_layout; }
    // The coupon to show (not owned; null for none): it becomes the target and paints here.
    void BindLayout(CCouponBase* layout);

    void Draw(QPainter& dc) override;
    void ClearColumns() override;

    // The largest coupon, its picture and every box and mark, at the display scales, so that
    // every coupon shows whole and no coupon type moves the dialog.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CCouponBase* m_layout = nullptr;
};
