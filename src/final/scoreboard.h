#pragma once
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <array>
#include <cstdint>
#include <string>

#include "ui/drawing_surface.h"

class CLiveScoreClient;

// A small frame animation: pictures shown one after the other for their durations, drawn
// into the board's painter at a position. It lives inside the board, so it has no window.
class CAnimatedBitmap {
public:
    static constexpr int kMaxFrames = 32;

    CAnimatedBitmap();
    // A frame id of -1 ends the list. Restarts the animation.
    void SetFrame(int index, int bitmapId, uint32_t durationMs);
    // 1 when the frame changed; the first call starts the animation.
    int Advance();
    // Takes the other's frame and its due time, so both blink together.
    void CopyPhase(const CAnimatedBitmap& other);
    void Draw(QPainter& dc);

    void SetPosition(int x, int y) { m_position = QPoint(x, y); }
    QPoint GetPosition() const { return m_position; }
    // The picture's size as learned from the first picture drawn.
    QSize GetSize() const { return m_size; }
    int GetCurrentFrame() const { return m_currentFrame; }
    int GetCurrentBitmap() const;
    uint32_t GetNextFrameTime() const { return m_nextFrameTime; }

private:
    struct Frame {
        int bitmapId = -1;
        uint32_t durationMs = 0;
    };
    std::array<Frame, kMaxFrames + 1> m_frames;  // the last one always ends the list
    int m_currentFrame = 0;
    uint32_t m_nextFrameTime = 0;
    QPoint m_position;
    QSize m_size;
};

// The board of the LiveScore window: 15 match rows, the payouts of the two games and a
// status line, painted from the live data. A row whose match has just had a goal flashes for
// a minute. Drawn off screen and copied at once, at the pictures' own size.
class CScoreboardCtrl : public CSurfaceControl {
public:
    static constexpr int kRows = 15;
    static constexpr int kCanvasBitmap = 195;
    static constexpr int kRedCardBitmap = 235;
    static constexpr QSize kBoardSize{687, 362};
    enum RowState { kRowNormal = 1, kRowFlashing = 2 };

    explicit CScoreboardCtrl(QWidget* parent = nullptr);

    // Not owned; null shows an empty board.
    void SetLiveData(CLiveScoreClient* live);
    CLiveScoreClient* GetLiveData() const { return m_live; }

    void SetRowNormal(int row);
    void SetRowFlash(int row);
    // On every pass of the refresh loop: rows flash for a minute after their last goal, and
    // the markers whose frame changed are repainted.
    void UpdateFlashes();
    void SetStatusText(const std::string& text);
    void Draw(QPainter& dc);

    int GetRowState(int row) const { return m_rowStates[static_cast<size_t>(row)]; }
    const CAnimatedBitmap& GetMarker(int row) const { return m_markers[static_cast<size_t>(row)]; }
    // The font of a text box of that width at the display scale: the board's, made smaller
    // when the text would not fit.
    static QFont TextBoxFont(const QString& text, int width);
    static QRect StatusRect() { return QRect(QPoint(514, 340), QPoint(667, 372)); }

    static constexpr int kFlashSeconds = 60;

protected:
    QSize NaturalSize() const override { return kBoardSize; }
    void DrawSurface(QPainter& dc) override { Draw(dc); }

    // Every text of the board: drawn in a box of w x h (at 100 %) in the current background,
    // then stretched into w * factor x h * factor at (x, y). align: 0 left, 1 centre, 2 right,
    // 8 bottom.
    virtual void DrawTextBox(QPainter& dc, const std::string& text, int x, int y, int w, int h, int align,
                             double factor);
    // A picture at its own size.
    virtual void DrawPicture(QPainter& dc, int bitmapId, int x, int y);
    // The row's in-play marker at its place.
    virtual void DrawMarker(QPainter& dc, int row, int x, int y);

private:
    void DrawRow(QPainter& dc, int row);
    void DrawPayouts(QPainter& dc);

    CLiveScoreClient* m_live = nullptr;
    int m_flashDuration = kFlashSeconds;
    QImage m_canvas;  // scratch of the text boxes
    QColor m_background;
    std::array<int, kRows> m_rowStates;
    std::array<CAnimatedBitmap, kRows> m_markers;
};

// The status codes of the server as the board shows them.
std::string GetStatusDisplay(const std::string& status, const std::string& minuteText);

// The board's pictures, registered once.
void RegisterScoreboardPictures();
