#pragma once
#include <QRect>

#include "ui/bitmaps.h"
#include "ui/drawing_surface.h"

class CGrid;

// One cell of the editor: a match row and a sign column (0 = "1", 1 = draw, 2 = "2").
struct CGridCell {
    int match = -1;
    int sign = -1;
    bool operator==(const CGridCell&) const = default;
};

// A grid shown as 16 match rows by 3 sign cells over a background picture; the user ticks
// and unticks signs with the mouse, which the owner forwards (TrackMouse, ClickAt).
class CGridSignEditor : public CSurfaceControl {
public:
    explicit CGridSignEditor(CGrid* grid = nullptr, QWidget* parent = nullptr);

    // Not owned; null paints nothing. The owner may replace it at any time.
    void SetGrid(CGrid* grid);
    CGrid* GetGrid() const { return m_grid; }
    // On: a click toggles the sign. Off: a click makes it the match's only sign.
    void SetMultipleSignsAllowed(bool allowed) { m_multipleSigns = allowed; }
    bool GetMultipleSignsAllowed() const { return m_multipleSigns; }
    void SetEmptyMatchesAllowed(bool allowed) { m_emptyMatches = allowed; }
    bool GetEmptyMatchesAllowed() const { return m_emptyMatches; }

    void TrackMouse(int x, int y);
    // True when the grid was changed; the click that would leave every match of the game
    // empty is undone and still answers true.
    bool ClickAt(int x, int y);
    // Every sign off (matches past the game's number get "1") and a full repaint.
    void ClearGrid();

    CGridCell HitTest(int x, int y) const;
    // Right and bottom are exclusive.
    QRect GetCellRect(int match, int sign) const;
    QRect GetCellRect(const CGridCell& cell) const { return GetCellRect(cell.match, cell.sign); }
    void InvalidateCell(const CGridCell& cell);
    CGridCell GetHoveredCell() const { return m_hovered; }

    // The pictures of the draw letter in force (chosen again at every paint).
    const SignEditorPictures& GetPictures() const { return *m_pictures; }

    static constexpr int kCellWidth = 15;   // pitch at 100 %; the pictures are 14 x 18
    static constexpr int kCellHeight = 19;

protected:
    void DrawSurface(QPainter& dc) override;

private:
    int ScaledX(int length) const;
    int ScaledY(int length) const;
    void ChoosePictures();

    const SignEditorPictures* m_pictures = nullptr;
    CGrid* m_grid = nullptr;
    CGridCell m_hovered;
    bool m_multipleSigns = true;
    bool m_emptyMatches = true;
};
