#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "base/display_scales.h"
#include "coupons/coupon_layouts.h"
#include "model/grid.h"
#include "model/grid_list.h"

// A layout that notes what it paints and what it repaints instead of touching pixels.
template <class Layout>
class CRecorder : public Layout {
public:
    struct Box {
        int id;
        double x, y, w, h;
    };
    struct Mark {
        double x, y;
    };
    struct Cell {
        int grid, match;
    };
    struct Area {
        double left, top, right, bottom;
    };

    using Layout::Layout;
    using Layout::DrawCoupon;

    void DrawBox(QPainter&, int id, double x, double y, double w, double h) override { boxes.push_back({id, x, y, w, h}); }
    void DrawCross(QPainter&, double x, double y) override { crosses.push_back({x, y}); }
    void DrawText(QPainter&, const std::string& text, double, double) override { texts.push_back(text); }
    int FitText(QPainter&, const std::string& text, double) override { return static_cast<int>(text.size()); }
    void DrawCellExtra(QPainter& dc, int grid, int match, double x, double y) override {
        cells.push_back({grid, match});
        Layout::DrawCellExtra(dc, grid, match, x, y);
    }
    void InvalidateArea(double left, double top, double right, double bottom) override {
        areas.push_back({std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
    }

    void Paint() {
        Clear();
        QImage image(4, 4, QImage::Format_ARGB32);
        QPainter p(&image);
        this->Draw(p);
    }
    void Clear() {
        boxes.clear();
        crosses.clear();
        texts.clear();
        cells.clear();
        areas.clear();
    }
    // The boxes painted with one of the given pictures.
    std::vector<Box> BoxesOf(std::initializer_list<int> ids) const {
        std::vector<Box> found;
        for (const Box& b : boxes)
            for (int id : ids)
                if (b.id == id) found.push_back(b);
        return found;
    }
    // Whether the repainted areas cover a point (mm).
    bool Repaints(double x, double y) const {
        for (const Area& a : areas)
            if (x >= a.left && x <= a.right && y >= a.top && y <= a.bottom) return true;
        return false;
    }

    std::vector<Box> boxes;
    std::vector<Mark> crosses;
    std::vector<std::string> texts;
    std::vector<Cell> cells;
    std::vector<Area> areas;
};

// A grid of the given sign sets (1, 2, 4 and their unions) for its first matches.
inline CGrid MakeGrid(std::initializer_list<uint8_t> sets) {
    CGrid grid;
    int m = 0;
    for (uint8_t s : sets) grid.SetSignSet(m++, s);
    return grid;
}

// n single grids; grid i has sign (i + m) % 3 on match m, so neighbouring grids differ.
inline CPackedGridList MakeSingleGrids(int n) {
    CPackedGridList list = CPackedGridList::MakeEmpty();
    for (int i = 0; i < n; ++i) {
        CPackedGrid g;
        for (int m = 0; m < kMaxMatches; ++m) g.SetSign(m, static_cast<uint8_t>(1 << ((i + m) % 3)));
        list.Add(g);
    }
    return list;
}

// Grid g of a coupon, every match filled: singles, doubles and trebles mixed, so that every
// kind of mark (a double's or a treble's marker, a count of signs) shows somewhere.
inline CGrid MakeMixedGrid(int g) {
    CGrid grid;
    for (int m = 0; m < kMaxMatches; ++m) {
        const int v = (g * 7 + m * 5 + g * m) % 11;
        grid.SetSignSet(m, v < 4 ? SIGN_1 : v < 7 ? SIGN_N : v < 9 ? SIGN_2 : v < 10 ? SIGN_1 | SIGN_2 : SIGN_ALL);
    }
    return grid;
}

inline CGridList MakeMixedGrids(int n) {
    CGridList list = CGridList::MakeEmpty();
    for (int g = 0; g < n; ++g) list.Add(MakeMixedGrid(g));
    return list;
}
