#pragma once
#include <QImage>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/print_settings.h"

// Millimetres to device pixels: (x, y) goes to (truncate((x + x0) sx), truncate((y + y0) sy)),
// truncated toward zero.
class CScaledDrawing {
public:
    CScaledDrawing();
    virtual ~CScaledDrawing() = default;
    virtual void SetTransform(double x0, double y0, double sx, double sy);
    // Origin 0 and the display scales in force.
    virtual void ResetTransform();

    double GetOriginX() const { return m_x0; }
    double GetOriginY() const { return m_y0; }
    double GetScaleX() const { return m_sx; }
    double GetScaleY() const { return m_sy; }
    int MapX(double x) const { return static_cast<int>((x + m_x0) * m_sx); }
    int MapY(double y) const { return static_cast<int>((y + m_y0) * m_sy); }
    QPoint Map(double x, double y) const { return {MapX(x), MapY(y)}; }
    // A size in pixels at 100 %, at the transform's scales (as it is at exactly 4.0).
    QSize ScaledSize(QSize at100) const;

protected:
    double m_x0 = 0, m_y0 = 0, m_sx = 0, m_sy = 0;
};

// What GetDC hands out: a painter on a white image the size of the owner window, with the
// window's font. Drawing a surface into it gives the picture that a raster print copies.
class CWindowDC {
public:
    explicit CWindowDC(const QWidget* window);
    QPainter& Painter() { return m_painter; }
    // Ends the painting and gives the picture.
    const QImage& Image();

private:
    QImage m_image;
    QPainter m_painter;
};

// Drawing in millimetres for the coupons and the custom controls, on screen and on paper.
// The device context is a QPainter. Every operation is virtual, so a derived surface that
// repaints only part of its window gets its invalidations called from the setters below.
class CDrawingSurface : public CScaledDrawing {
public:
    enum HighlightMode { kHighlightNone = 0, kHighlightColumn = 1, kHighlightRow = 2 };

    // style: the record in force, not owned; null for the surface's own screen record.
    explicit CDrawingSurface(CPrintSettings* style = nullptr);
    ~CDrawingSurface() override;
    CDrawingSurface(const CDrawingSurface&) = delete;
    CDrawingSurface& operator=(const CDrawingSurface&) = delete;

    virtual void Draw(QPainter& dc);
    virtual std::unique_ptr<CWindowDC> GetDC() = 0;
    // Repaints the whole surface.
    virtual void Invalidate(bool erase) = 0;
    // The picture at the surface's origin, stretched by its scales (4 pixels per mm is the
    // picture's own size); a white box instead when printing. The first picture drawn gives
    // the surface its pixel size.
    virtual void DrawBitmap(QPainter& dc, int bitmapId);
    // The first character of the style's cross, 0.5 mm right of x, in the cross font.
    virtual void DrawCross(QPainter& dc, double x, double y);
    virtual void DrawNumber(QPainter& dc, int value, double x, double y);
    // The text's top left corner at the point, in the painter's font and pen.
    virtual void DrawText(QPainter& dc, const std::string& text, double x, double y);
    // Where DrawText writes the text at (x, y), in millimetres, by the font's metrics.
    QRectF TextArea(const QFontMetrics& metrics, const std::string& text, double x, double y) const;
    // How many leading characters of the text fit in the width (mm).
    virtual int FitText(QPainter& dc, const std::string& text, double width);
    virtual int GetColumnCount() const = 0;
    virtual void ClearColumns();
    virtual void UseDefaultStyle();
    virtual void SetStyle(CPrintSettings* style);
    virtual CPrintSettings* GetStyle() const;
    virtual int GetWidth() const;
    virtual int GetHeight() const;
    virtual void SetWidth(int width);
    virtual void SetHeight(int height);
    // The pixel size at 100 % of all that the surface draws from its origin: its picture and,
    // on a coupon, every box and mark that reaches past the picture. The picture's size here.
    virtual QSize GetDrawnSize();
    // Each returns true when the value changed (and what changed was repainted).
    virtual bool SetHighlightMode(int mode);
    virtual bool SetCurrentRow(int row);
    virtual bool SetCurrentColumn(int column);
    virtual int GetHighlightMode() const;
    virtual int GetCurrentRow() const;
    virtual int GetCurrentColumn() const;
    virtual void InvalidateColumn(int column);
    virtual void InvalidateRow(int row);
    virtual void InvalidateAllColumns();
    virtual void InvalidateHighlight();
    virtual void InvalidateCaption();
    virtual void SetCurrentPage(int page);
    virtual int GetCurrentPage() const;

    // The picture at its own pixel size, whatever the scales (the live scoreboard).
    void DrawBitmapUnscaled(QPainter& dc, int bitmapId);

    QWidget* GetOwnerWindow() const { return m_ownerWindow; }
    void SetOwnerWindow(QWidget* window) { m_ownerWindow = window; }
    int GetPageCount() const { return m_pageCount; }
    void SetPageCount(int count) { m_pageCount = count; }
    const std::string& GetCaption() const { return m_caption; }
    void SetCaption(const std::string& caption) { m_caption = caption; }

    // The font DrawCross selects for the style, or none when the style keeps the current one.
    static std::optional<QFont> MakeCrossFont(const QFont& current, const CPrintSettings& style,
                                              const QPaintDevice* device);

private:
    // Where a picture of the surface's pixel size lands, and how large, at the surface's scales.
    QRect BitmapBox() const;
    bool LearnSize(const QImage& picture);

    int m_highlightMode = kHighlightNone;
    int m_currentRow = 0;
    int m_currentColumn = 0;
    QWidget* m_ownerWindow = nullptr;
    CPrintSettings* m_style = nullptr;
    CPrintSettings m_defaultStyle;
    int m_currentPage = 0;
    int m_pageCount = -1;
    std::string m_caption;
    int m_width = 0;
    int m_height = 0;
};

// The first n characters of a text, counted as FitText counts them.
std::string FirstCharacters(const std::string& text, int n);

// The surface of a control window: paints through a callback and repaints the window.
class CWindowSurface : public CDrawingSurface {
public:
    CWindowSurface(QWidget* window, int columnCount, std::function<void(QPainter&)> draw);
    void Draw(QPainter& dc) override;
    std::unique_ptr<CWindowDC> GetDC() override;
    void Invalidate(bool erase) override;
    int GetColumnCount() const override { return m_columnCount; }

private:
    int m_columnCount;
    std::function<void(QPainter&)> m_draw;
};

// A static control that paints through its surface. It takes no mouse input of its own:
// its owner forwards moves and presses in the control's coordinates (CMouseForwarder).
class CSurfaceControl : public QWidget {
public:
    CSurfaceControl(QWidget* parent, int columnCount);
    CDrawingSurface& GetSurface() { return m_surface; }
    const CDrawingSurface& GetSurface() const { return m_surface; }
    // The surface's pixel size (or, before the first paint, NaturalSize) at the surface's
    // scales; QWidget's own while both are unknown.
    QSize sizeHint() const override;

protected:
    virtual QSize NaturalSize() const { return {}; }
    // The surface's Draw.
    virtual void DrawSurface(QPainter& dc) = 0;
    void paintEvent(QPaintEvent* event) override;

    CWindowSurface m_surface;
};

// Forwards the owner's left-button presses and releases and its mouse moves to controls, each
// in its own client coordinates. A point where the mouse left a control is sent as (-1, -1).
// Double clicks arrive as presses, so quick clicks all count.
class CMouseForwarder : public QObject {
public:
    using Handler = std::function<void(int x, int y)>;
    // Lives as long as the owner.
    explicit CMouseForwarder(QWidget* owner);
    void Add(QWidget* control, Handler move, Handler leftDown, Handler leftUp = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Target {
        QPointer<QWidget> control;
        Handler move, leftDown, leftUp;
    };
    void Forward(const QPointF& globalPos, QEvent::Type type, Qt::MouseButton button);

    QWidget* m_owner;
    std::vector<Target> m_targets;
};
