#pragma once
#include "ui/drawing_surface.h"

// One picture chosen by the owner: the match-number column, the message window's picture.
class CBitmapStatic : public CSurfaceControl {
public:
    explicit CBitmapStatic(QWidget* parent = nullptr, int bitmapId = 0);
    void SetBitmapId(int id);
    int GetBitmapId() const { return m_bitmapId; }

protected:
    QSize NaturalSize() const override;
    void DrawSurface(QPainter& dc) override;

private:
    int m_bitmapId = 0;
};

class CBitmapStateControl;

// Told when a banner is clicked; the base does nothing.
class CBannerClickHandler {
public:
    virtual ~CBannerClickHandler() = default;
    virtual void OnBannerClick(CBitmapStateControl* banner);
};

// A picture button with four pictures. The owner forwards the mouse in the control's
// coordinates; the hit test uses the pictures' own size whatever the display scale.
class CBitmapStateControl : public CSurfaceControl {
public:
    enum State { kNormal = 0, kHovered = 1, kPressed = 2 };

    explicit CBitmapStateControl(QWidget* parent = nullptr);
    void SetBitmaps(int normal, int disabled, int hovered, int pressed);
    void SetDisabled(bool disabled) { m_disabled = disabled; }
    bool IsDisabled() const { return m_disabled; }
    // Not owned.
    void SetClickHandler(CBannerClickHandler* handler) { m_handler = handler; }
    int GetState() const { return m_state; }

    int HitTest(int x, int y) const;  // 1 inside, -1 outside
    bool ButtonDown(int x, int y);    // true when the press was inside
    bool ButtonUp(int x, int y);      // true when the release was inside
    void TrackMouse(int x, int y);

protected:
    QSize NaturalSize() const override;
    void DrawSurface(QPainter& dc) override;

private:
    bool Inside(int x, int y) const { return HitTest(x, y) == 1; }

    int m_normal = 0, m_disabledPicture = 0, m_hovered = 0, m_pressed = 0;
    int m_state = kNormal;
    bool m_disabled = false;
    CBannerClickHandler* m_handler = nullptr;
};
