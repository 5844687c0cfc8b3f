/*
 * Turns drawing requests in millimetres into QPainter calls, and links such drawing to widgets and
 * to the mouse. A transform of origin and scales places all pictures and text, while a print
 * settings record decides between screen and paper output and shapes the cross. The base surface
 * also holds the highlight, row, column and page, whose setters call invalidation hooks that do
 * nothing until a derived class overrides them. For a control, a paint event runs through the
 * window surface's callback to the control's own drawing method. Mouse events travel separately,
 * through an event filter that hands them to registered handlers.
 */
#include "ui/drawing_surface.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <algorithm>

#include "base/display_scales.h"
#include "ui/bitmaps.h"

// The call is qualified because an override in a derived class cannot be reached from this
// constructor.
CScaledDrawing::CScaledDrawing() { CScaledDrawing::ResetTransform(); }

void CScaledDrawing::SetTransform(double x0, double y0, double sx, double sy) {
    m_x0 = x0;
    m_y0 = y0;
    m_sx = sx;
    m_sy = sy;
}

void CScaledDrawing::ResetTransform() { SetTransform(0, 0, scaleX, scaleY); }

QSize CScaledDrawing::ScaledSize(QSize at100) const {
    // A scale of 4 is the pictures' own size, so 44 x 303 at a scale of 5 on both axes gives 55 x
    // 378, the 378.75 being truncated.
    return {m_sx == kReferenceScale ? at100.width() : static_cast<int>(at100.width() * m_sx / kReferenceScale),
            m_sy == kReferenceScale ? at100.height() : static_cast<int>(at100.height() * m_sy / kReferenceScale)};
}

// The minimum of 1 x 1 matters for a window without a size, or for no window: an empty QImage is
// null and a painter cannot begin on it.
CWindowDC::CWindowDC(const QWidget* window)
    : m_image(window ? window->size().expandedTo(QSize(1, 1)) : QSize(1, 1), QImage::Format_ARGB32_Premultiplied) {
    m_image.fill(Qt::white);
    m_painter.begin(&m_image);
    if (window) m_painter.setFont(window->font());
}

const QImage& CWindowDC::Image() {
    // The painter must let go of the image before it is handed out. After this call Painter() is
    // no longer active, and calling Image() again simply returns the same picture.
    if (m_painter.isActive()) m_painter.end();
    return m_image;
}

CDrawingSurface::CDrawingSurface(CPrintSettings* style) {
    // The surface's own record is set for the screen before it may be chosen below. m_style can
    // thus point into this very object, which a member-wise copy would not carry over correctly.
    m_defaultStyle.driverMode = CPrintSettings::kDriverScreen;
    m_style = style ? style : &m_defaultStyle;
}

CDrawingSurface::~CDrawingSurface() = default;

void CDrawingSurface::Draw(QPainter&) {}

// Takes the size from a picture only while a dimension is still 0, so later pictures of another
// size do not change it. A null picture returns false, and the callers then draw nothing, not even
// the white box.
bool CDrawingSurface::LearnSize(const QImage& picture) {
    if (picture.isNull()) return false;
    if (m_width == 0 || m_height == 0) {
        m_width = picture.width();
        m_height = picture.height();
    }
    return true;
}

// Stretched by the surface's own scales, the same that place it: a preview or a print job
// with its own transform gets its background at the size of its cells.
QRect CDrawingSurface::BitmapBox() const {
    // The origin is truncated in the same way as MapX(0) and MapY(0), so the picture's corner
    // falls on the same pixel as a mark drawn at (0, 0).
    return {QPoint(static_cast<int>(m_x0 * m_sx), static_cast<int>(m_y0 * m_sy)), ScaledSize(QSize(m_width, m_height))};
}

void CDrawingSurface::DrawBitmap(QPainter& dc, int bitmapId) {
    const QImage picture = LoadBitmap(bitmapId);
    if (!LearnSize(picture)) return;
    const QRect box = BitmapBox();
    // Both branches cover the same box, and on screen save and restore keep the smoothing hint
    // from leaking into later drawing.
    if (m_style->driverMode == CPrintSettings::kDriverScreen) {
        dc.save();
        dc.setRenderHint(QPainter::SmoothPixmapTransform);
        dc.drawImage(box, picture);
        dc.restore();
    } else {
        // Paper gets the marks only, never the coupon's picture.
        dc.fillRect(box, Qt::white);
    }
}

void CDrawingSurface::DrawBitmapUnscaled(QPainter& dc, int bitmapId) {
    const QImage picture = LoadBitmap(bitmapId);
    if (!LearnSize(picture)) return;
    // Only the position follows the scales here; the size stays that of the surface in pixels.
    const QPoint origin(static_cast<int>(m_x0 * m_sx), static_cast<int>(m_y0 * m_sy));
    if (m_style->driverMode == CPrintSettings::kDriverScreen)
        dc.drawImage(origin, picture, QRect(0, 0, m_width, m_height));
    else
        dc.fillRect(QRect(origin, QSize(m_width, m_height)), Qt::white);
}

std::optional<QFont> CDrawingSurface::MakeCrossFont(const QFont& current, const CPrintSettings& style,
                                                    const QPaintDevice* device) {
    // With no height, width or boldness asked for, the caller's font is left alone. Any one of the
    // three is enough to get the heaviest weight.
    if (!style.printCrossCharX && !style.printCrossCharY && !style.printCrossBoldFont) return std::nullopt;
    QFont font = current;
    // As heavy as a font goes: the cross must read on any coupon.
    font.setWeight(QFont::Black);
    if (style.printCrossCharY > 0) {
        // The height is the whole character cell, as the printer presets were measured.
        QFontMetricsF natural(font, device);
        const double dpi = device ? device->logicalDpiY() : 96;
        // pixelSize() is -1 for a font set in points, which is then converted: 9 points at 96 dpi
        // are 12 pixels.
        const double em = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dpi / 72;
        const double scale = natural.height() > 0 ? style.printCrossCharY / natural.height() : 1.0;
        // A font's pixel size is its em, not its cell, so the em is scaled by the ratio of the
        // heights. For a wanted height of 24, an em of 16 and a natural height of 20, it becomes
        // 16 x 1.2 = 19.2, rounded to 19.
        font.setPixelSize(std::max(1, static_cast<int>(em * scale + 0.5)));
    }
    if (style.printCrossCharX > 0) {
        // The width is measured only after the height is settled, because the new pixel size
        // changes it. An average width of 8 with 12 wanted gives a stretch of 150 %.
        QFontMetricsF natural(font, device);
        if (natural.averageCharWidth() > 0) {
            const int stretch = static_cast<int>(style.printCrossCharX * 100.0 / natural.averageCharWidth() + 0.5);
            font.setStretch(std::clamp(stretch, 1, 4000));
        }
    }
    return font;
}

void CDrawingSurface::DrawCross(QPainter& dc, double x, double y) {
    // An empty cross string stays empty, and DrawText then draws nothing.
    const QString cross = QString::fromStdString(m_style->GetCrossChar()).left(1);
    const std::optional<QFont> font = MakeCrossFont(dc.font(), *m_style, dc.device());
    const QFont previous = dc.font();
    // The painter's font is changed only for the cross and put back afterwards, so numbers and
    // texts drawn next keep theirs.
    if (font) dc.setFont(*font);
    DrawText(dc, cross.toStdString(), x + 0.5, y);
    if (font) dc.setFont(previous);
}

void CDrawingSurface::DrawNumber(QPainter& dc, int value, double x, double y) {
    DrawText(dc, std::to_string(value), x, y);
}

void CDrawingSurface::DrawText(QPainter& dc, const std::string& text, double x, double y) {
    if (text.empty()) return;
    const QFontMetrics metrics(dc.font(), dc.device());
    // QPainter places text by its baseline, so the ascent is added to bring the top of the line to
    // y. The metrics are made for the painter's device, as a printer's resolution differs from the
    // screen's.
    dc.drawText(QPoint(MapX(x), MapY(y) + metrics.ascent()), QString::fromStdString(text));
}

QRectF CDrawingSurface::TextArea(const QFontMetrics& metrics, const std::string& text, double x, double y) const {
    // The scales are divisors below, so a zero or negative one gives an empty area.
    if (text.empty() || m_sx <= 0 || m_sy <= 0) return {};
    const QString s = QString::fromStdString(text);
    // The line's cell and the ink, which may stand out of it, from the text's top left corner.
    const QRect ink = metrics.boundingRect(s).translated(0, metrics.ascent());
    const QRect box = QRect(0, 0, metrics.horizontalAdvance(s), metrics.height()) | ink;
    // Pixels go back to millimetres relative to the text's corner. Ink that begins 2 pixels left
    // of it, at a scale of 4, moves the left edge to x - 0.5.
    return {x + box.left() / m_sx, y + box.top() / m_sy, box.width() / m_sx, box.height() / m_sy};
}

// Starts with the whole text and drops characters from the end until the rest fits, giving 0 when
// not even one does. A width of 10 mm at a scale of 4 allows 40 pixels. The count is in QString's
// UTF-16 units, not in bytes of the string.
int CDrawingSurface::FitText(QPainter& dc, const std::string& text, double width) {
    const int limit = static_cast<int>(width * m_sx);
    const QString s = QString::fromStdString(text);
    const QFontMetrics metrics(dc.font(), dc.device());
    int n = static_cast<int>(s.size());
    while (n > 0 && metrics.horizontalAdvance(s.left(n)) > limit) --n;
    return n;
}

std::string FirstCharacters(const std::string& text, int n) {
    // QString::left returns the whole text for a negative count, hence the lower bound of 0.
    return QString::fromStdString(text).left(std::max(0, n)).toStdString();
}

void CDrawingSurface::ClearColumns() {}

// Drops the transform together with the style, so that scales set for a preview or a print job do
// not stay in force on the screen.
void CDrawingSurface::UseDefaultStyle() {
    m_style = &m_defaultStyle;
    ResetTransform();
}

void CDrawingSurface::SetStyle(CPrintSettings* style) { m_style = style; }
CPrintSettings* CDrawingSurface::GetStyle() const { return m_style; }
int CDrawingSurface::GetWidth() const { return m_width; }
int CDrawingSurface::GetHeight() const { return m_height; }
// Sizes set by hand are kept by later pictures as long as both are non-zero; a 0 in either lets
// the next picture set both again.
void CDrawingSurface::SetWidth(int width) { m_width = width; }
void CDrawingSurface::SetHeight(int height) { m_height = height; }
QSize CDrawingSurface::GetDrawnSize() { return {GetWidth(), GetHeight()}; }

bool CDrawingSurface::SetHighlightMode(int mode) {
    if (mode == m_highlightMode) return false;
    // Called once before and once after the change, because InvalidateHighlight looks at the mode
    // in force. Going from row to none repaints the old row first and then all columns, which
    // clears the old highlight and shows the new state.
    InvalidateHighlight();
    m_highlightMode = mode;
    InvalidateHighlight();
    return true;
}

bool CDrawingSurface::SetCurrentRow(int row) {
    if (row == m_currentRow) return false;
    // The row being left is repainted as well as the new one, or its highlight would remain. This
    // happens in any highlight mode.
    InvalidateRow(m_currentRow);
    m_currentRow = row;
    InvalidateRow(m_currentRow);
    return true;
}

bool CDrawingSurface::SetCurrentColumn(int column) {
    if (column == m_currentColumn) return false;
    InvalidateColumn(m_currentColumn);
    m_currentColumn = column;
    InvalidateColumn(m_currentColumn);
    return true;
}

int CDrawingSurface::GetHighlightMode() const { return m_highlightMode; }
int CDrawingSurface::GetCurrentRow() const { return m_currentRow; }
int CDrawingSurface::GetCurrentColumn() const { return m_currentColumn; }
void CDrawingSurface::InvalidateColumn(int) {}
void CDrawingSurface::InvalidateRow(int) {}
void CDrawingSurface::InvalidateAllColumns() {}

void CDrawingSurface::InvalidateHighlight() {
    switch (GetHighlightMode()) {
        case kHighlightColumn:
            InvalidateColumn(GetCurrentColumn());
            break;
        case kHighlightRow:
            InvalidateRow(GetCurrentRow());
            break;
        // With no highlight, or an unknown mode, no single row or column stands for the change, so
        // all columns are repainted.
        default:
            InvalidateAllColumns();
            break;
    }
}

void CDrawingSurface::InvalidateCaption() {}

void CDrawingSurface::SetCurrentPage(int page) {
    if (page == m_currentPage) return;
    // The new page is stored before the hooks run, so an override that asks for the current page
    // gets the new one.
    m_currentPage = page;
    InvalidateCaption();
    InvalidateHighlight();
}

int CDrawingSurface::GetCurrentPage() const { return m_currentPage; }

CWindowSurface::CWindowSurface(QWidget* window, int columnCount, std::function<void(QPainter&)> draw)
    : m_columnCount(columnCount), m_draw(std::move(draw)) {
    SetOwnerWindow(window);
}

void CWindowSurface::Draw(QPainter& dc) {
    if (m_draw) m_draw(dc);
}

// The result is a fresh off-screen image, so drawing into it does not show in the window.
std::unique_ptr<CWindowDC> CWindowSurface::GetDC() { return std::make_unique<CWindowDC>(GetOwnerWindow()); }

void CWindowSurface::Invalidate(bool) {
    // update() only queues a paint event, so several invalidations in a row can end in one
    // repaint. It covers the whole window, and the erase flag plays no part.
    if (QWidget* window = GetOwnerWindow()) window->update();
}

// The callback calls a pure virtual method, which works because it runs only when the surface is
// drawn, not during construction.
CSurfaceControl::CSurfaceControl(QWidget* parent, int columnCount)
    : QWidget(parent), m_surface(this, columnCount, [this](QPainter& dc) { DrawSurface(dc); }) {}

QSize CSurfaceControl::sizeHint() const {
    // The surface's size is 0 until a picture has been drawn or a size set, and NaturalSize fills
    // that gap. Both are in pixels at 100 %, so the scales are applied once, at the end.
    QSize size(m_surface.GetWidth(), m_surface.GetHeight());
    if (size.isEmpty()) size = NaturalSize();
    return size.isEmpty() ? QWidget::sizeHint() : m_surface.ScaledSize(size);
}

void CSurfaceControl::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.setFont(font());
    m_surface.Draw(dc);
}

CMouseForwarder::CMouseForwarder(QWidget* owner) : QObject(owner), m_owner(owner) {
    // Without tracking, Qt reports moves only while a button is held, and hovering would go
    // unnoticed.
    owner->setMouseTracking(true);
    owner->installEventFilter(this);
}

void CMouseForwarder::Add(QWidget* control, Handler move, Handler leftDown, Handler leftUp) {
    control->setMouseTracking(true);
    control->installEventFilter(this);
    m_targets.push_back({control, std::move(move), std::move(leftDown), std::move(leftUp)});
}

// Sends the event to each registered control that still exists, also when the point lies outside
// it. Handlers can therefore get negative or too large coordinates and must do their own hit test.
void CMouseForwarder::Forward(const QPointF& globalPos, QEvent::Type type, Qt::MouseButton button) {
    for (const Target& t : m_targets) {
        if (!t.control) continue;
        // Starting from the global position makes the result the same whether the owner or another
        // control received the event.
        const QPoint p = t.control->mapFromGlobal(globalPos).toPoint();
        if (type == QEvent::MouseMove) {
            if (t.move) t.move(p.x(), p.y());
        } else if (button == Qt::LeftButton) {
            const Handler& h = type == QEvent::MouseButtonRelease ? t.leftUp : t.leftDown;
            if (h) h(p.x(), p.y());
        }
    }
}

bool CMouseForwarder::eventFilter(QObject* watched, QEvent* event) {
    // A control that has been destroyed leaves a null pointer in its entry, which matches no
    // watched object.
    auto target = std::find_if(m_targets.begin(), m_targets.end(),
                               [watched](const Target& t) { return t.control == watched; });
    const bool onControl = target != m_targets.end();
    if (!onControl && watched != m_owner) return false;
    switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            const QEvent::Type type =
                event->type() == QEvent::MouseButtonDblClick ? QEvent::MouseButtonPress : event->type();
            // A double click has been turned into a press above, so Forward handles only three
            // event types. For events on the owner itself the filter returns false, and the owner
            // still processes them normally.
            Forward(me->globalPosition(), type, me->button());
            // Taken on a control, so that it does not reach the owner a second time.
            return onControl;
        }
        // Leaving a control resets that control alone, while leaving the owner resets them all.
        // The point (-1, -1) lies outside any control, so a hover state can end, and the event
        // itself is passed on.
        case QEvent::Leave:
            for (const Target& t : m_targets)
                if ((!onControl || &t == &*target) && t.move) t.move(-1, -1);
            return false;
        default:
            return false;
    }
}
