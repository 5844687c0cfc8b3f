#pragma once
#include <QRectF>
#include <array>
#include <memory>
#include <vector>

#include "model/grid.h"
#include "ui/drawing_surface.h"

class CPackedGrid;
class CTeamNames;

// The pictures of one coupon type: the paper, the sign boxes, the print cross and, on the
// coupons that have them, the markers that flag a double or a treble (-1 when there are none;
// the empty double alone says).
struct CCouponBitmaps {
    int background = -1;
    std::array<int, 3> empty{-1, -1, -1};   // signs 1, N, 2 not chosen
    std::array<int, 3> ticked{-1, -1, -1};  // chosen
    int printCross = -1;                    // copied onto the paper in raster printing
    int emptyDouble = -1;
    int emptyTreble = -1;
    int tickedDouble = -1;
    int tickedTreble = -1;

    bool HasMarkers() const { return emptyDouble != -1; }
};

// The sixteen layout values of a coupon in millimetres, in the order of CCouponBase's fields.
struct CCouponGeometry {
    double homeNameX, homeNameY, awayNameX, awayNameY, nameWidth;
    double captionX, captionY;
    double firstColumnX, firstRowY;
    double signStepX, signStepY, columnStep, boxExtraWidth, rowStep;
    double doubleMarkerX, trebleMarkerX;
};

// One official paper coupon: its grids (one per column), its match rows and where its sign
// boxes, team names and caption lie, in millimetres from the paper's top left corner. The same
// painter serves the preview and both ways of printing; the style's driver mode decides which.
// A coupon is never a window of its own: it paints into its owner window (the preview control).
class CCouponBase : public CDrawingSurface {
public:
    static constexpr int kMaxColumns = 32;

    CCouponBase();
    ~CCouponBase() override;

    // Not owned; null prints no names.
    void SetTeamNames(const CTeamNames* names) { teamNames = names; }
    const CTeamNames* GetTeamNames() const { return teamNames; }
    int GetRows() const { return rows; }
    void SetRows(int r) { rows = r; }
    CGrid& GetGrid(int column) { return grids[static_cast<size_t>(column)]; }
    const CGrid& GetGrid(int column) const { return grids[static_cast<size_t>(column)]; }
    // Column i shows the grid's first `rows` matches; the others stay without signs.
    void SetColumn(int column, const CGrid& grid);
    // A single grid: the sign of each match that holds exactly one.
    void SetColumn(int column, const CPackedGrid& grid);

    // Hook for a layout's extra marks, called for every cell, drawn or not.
    virtual void DrawCellExtra(QPainter& dc, int grid, int match, double x, double y);
    // The x of a column's first sign box, from the x that the previous column returned.
    virtual double GetColumnX(int grid, int match, double previousX);
    virtual double GetRowY(int grid, int match);

    std::unique_ptr<CWindowDC> GetDC() override;
    void Invalidate(bool erase) override;
    void ClearColumns() override;
    void InvalidateColumn(int column) override;
    void InvalidateRow(int row) override;
    void InvalidateAllColumns() override;
    void InvalidateCaption() override;
    // A new page also repaints the marks that a layout draws outside its columns.
    void SetCurrentPage(int page) override;

    void DrawTeamNames(QPainter& dc, int match);
    // The caption at its place; on screen it also notes where it went, to be repainted.
    void DrawCaption(QPainter& dc);
    // What the caption reads in the style in force: the page, the cost, or both.
    virtual std::string GetCaptionText() const;

    // The paper and every box and mark that the coupon can draw, whatever its grids, in
    // millimetres from the paper's top left corner. Some layouts reach past their paper.
    QRectF GetExtent();
    // The extent at 4 pixels per millimetre, rounded up: what the preview and a raster print
    // must hold so that no grid is cut.
    QSize GetDrawnSize() override;

    // The sign boxes of a cell and the double and treble markers, in millimetres.
    double GetBoxWidth() const;
    double GetBoxHeight() const;
    double GetMarkerWidth() const;
    double GetMarkerHeight() const { return rowStep; }

protected:
    void SetGeometry(const CCouponGeometry& g);
    void DrawCoupon(QPainter& dc, const CCouponBitmaps& bitmaps);
    // Whether the cell of grid column g and match row j shows its boxes in the current mode.
    bool IsCellShown(int g, int j) const;
    // A picture with its top left corner at (x, y) mm, cut to a box of w x h mm, at the
    // surface's scale (its own pixel size at 4 pixels per millimetre). A missing one draws nothing.
    virtual void DrawBox(QPainter& dc, int bitmapId, double x, double y, double w, double h);
    // Repaints a rectangle of the owner window given in millimetres; any two corners.
    virtual void InvalidateArea(double left, double top, double right, double bottom);
    // The pixel size of the paper's picture.
    virtual QSize GetPaperSize() const;
    // Where a layout draws marks outside its grid columns (mm), each as large as a cross.
    virtual std::vector<QRectF> GetMarkAreas();
    // Repaints those marks, on a new page.
    void InvalidateMarks();
    // The x of column c's first box on match row 0, walking the columns as the painter does.
    double ColumnStartX(int column);
    // The rows' extent: from the top of the highest row to the bottom of the lowest.
    void RowsExtent(int column, double& top, double& bottom);

    const CTeamNames* teamNames = nullptr;
    double homeNameX = 0;
    double homeNameY = 0;
    double awayNameX = 0;
    double awayNameY = 0;
    double nameWidth = 0;  // 0: the coupon shows no names
    double captionX = 0;
    double captionY = 0;
    double firstColumnX = 0;
    double firstRowY = 0;
    double signStepX = 0;  // negative on coupons read from right to left
    double signStepY = 0;  // non-zero only on the rotated coupon
    double columnStep = 0;
    double boxExtraWidth = 0;
    double rowStep = 0;
    double doubleMarkerX = 0;
    double trebleMarkerX = 0;
    int rows = 0;
    std::array<CGrid, kMaxColumns> grids;

private:
    // Where the caption was last painted on screen (mm): a shorter caption must erase it.
    QRectF m_paintedCaption;
};

// Registers the pictures of every coupon once; the coupons do it before they first paint.
void RegisterCouponPictures();
