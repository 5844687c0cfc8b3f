#pragma once
#include <memory>

#include "coupons/coupon.h"

// The official coupon types, by the index that the preview's list and the registry value
// "CouponType" hold.
inline constexpr int kCouponTypeCount = 32;
inline constexpr int kDefaultCouponType = 2;

struct CCouponTypeInfo {
    const char* key;  // the label's key in section "DialogListGrid"
    const char* englishLabel;
    const char* frenchLabel;
    int rows;
    int gridsPerCoupon;
    CCouponBitmaps bitmaps;
};

// A type outside 0..31 answers for type 2.
const CCouponTypeInfo& GetCouponTypeInfo(int type);
// The layout of a type, ready to paint its type (types 3 and 27 share a class with 2 and 28
// and get their rows and grids here). A type outside 0..31 gives the layout of type 2.
std::unique_ptr<CCouponBase> CreateCouponLayout(int type);

// A layout drawn by the common painter from its type's rows, grids and pictures.
class CCouponLayout : public CCouponBase {
public:
    int GetColumnCount() const override { return m_gridsPerCoupon; }
    void Draw(QPainter& dc) override { DrawCoupon(dc, m_bitmaps); }

protected:
    CCouponLayout(int type, const CCouponGeometry& geometry);
    const CCouponBitmaps& GetBitmaps() const { return m_bitmaps; }
    // Known before the first paint.
    QSize GetPaperSize() const override;

    int m_gridsPerCoupon;

private:
    CCouponBitmaps m_bitmaps;
};

// Its own painter: one picture for every empty box and one for every ticked box, no markers,
// no cell hook, and a caption with the coupon number only.
class CCouponBrazil1 : public CCouponLayout {
public:
    CCouponBrazil1();
    void Draw(QPainter& dc) override;
    std::string GetCaptionText() const override;
};

class CCouponFinland1 : public CCouponLayout {
public:
    CCouponFinland1();
};

// Lotofoot 15 (15 rows) and Lotofoot 7 (the same paper with 7 rows).
class CCouponFrance : public CCouponLayout {
public:
    CCouponFrance();
};

class CCouponSwitz1 : public CCouponLayout {
public:
    CCouponSwitz1();
};

class CCouponSwitz2 : public CCouponLayout {
public:
    CCouponSwitz2();
};

class CCouponSwitz3 : public CCouponLayout {
public:
    CCouponSwitz3();
};

class CCouponPoland1 : public CCouponLayout {
public:
    CCouponPoland1();
};

class CCouponPortugal1 : public CCouponLayout {
public:
    CCouponPortugal1();
};

class CCouponCroatia1 : public CCouponLayout {
public:
    CCouponCroatia1();
};

class CCouponItaly1 : public CCouponLayout {
public:
    CCouponItaly1();
};

// A mark under each column that holds a grid.
class CCouponItaly2 : public CCouponLayout {
public:
    CCouponItaly2();
    void DrawCellExtra(QPainter& dc, int grid, int match, double x, double y) override;

protected:
    std::vector<QRectF> GetMarkAreas() override;
};

class CCouponItaly3 : public CCouponLayout {
public:
    CCouponItaly3();
};

class CCouponSpain1 : public CCouponLayout {
public:
    CCouponSpain1();
};

// Columns in pairs: the gap after an even column is altColumnStep.
class CCouponGermany1 : public CCouponLayout {
public:
    CCouponGermany1();
    double GetColumnX(int grid, int match, double previousX) override;

protected:
    double altColumnStep = 26.75;
};

class CCouponGermany2 : public CCouponLayout {
public:
    CCouponGermany2();
};

class CCouponGermanyWette1 : public CCouponLayout {
public:
    CCouponGermanyWette1();
    double GetColumnX(int grid, int match, double previousX) override;

protected:
    double altColumnStep = 14.75;
};

// As the Wette 1 coupon with the two gaps the other way round.
class CCouponGermanyWette2 : public CCouponLayout {
public:
    CCouponGermanyWette2();
    double GetColumnX(int grid, int match, double previousX) override;

protected:
    double altColumnStep = 14.75;
};

// Two halves of six columns, 14 mm apart.
class CCouponGermany13Wette : public CCouponLayout {
public:
    CCouponGermany13Wette();
    double GetColumnX(int grid, int match, double previousX) override;
};

class CCouponGermany13WetteSystem : public CCouponLayout {
public:
    CCouponGermany13WetteSystem();
};

// Three fixed boxes ticked on every coupon.
class CCouponGermany13WetteSaarland : public CCouponLayout {
public:
    CCouponGermany13WetteSaarland();
    void DrawCellExtra(QPainter& dc, int grid, int match, double x, double y) override;

protected:
    std::vector<QRectF> GetMarkAreas() override;
};

class CCouponGermany13Ergeniswette : public CCouponLayout {
public:
    CCouponGermany13Ergeniswette();
    double GetColumnX(int grid, int match, double previousX) override;

protected:
    double altColumnStep = 16;
};

class CCouponTunisia1 : public CCouponLayout {
public:
    CCouponTunisia1();
};

class CCouponTunisia2 : public CCouponLayout {
public:
    CCouponTunisia2();
};

// The fourteenth match is printed one line lower.
class CCouponHungary1 : public CCouponLayout {
public:
    CCouponHungary1();
    double GetRowY(int grid, int match) override;

protected:
    explicit CCouponHungary1(int type);
};

// Also marks, in a second block, how many signs each of the first 13 matches has.
class CCouponHungary2 : public CCouponHungary1 {
public:
    CCouponHungary2();
    void DrawCellExtra(QPainter& dc, int grid, int match, double x, double y) override;

protected:
    std::vector<QRectF> GetMarkAreas() override;

    double markX = 29;
    double markY = 84;
};

// The rotated coupon: matches run across the paper, signs stacked upward from 1 to 2, in
// blocks of four grids one above the other.
class CCouponMorrocoLandscape : public CCouponLayout {
public:
    CCouponMorrocoLandscape();
    double GetColumnX(int grid, int match, double previousX) override;
    double GetRowY(int grid, int match) override;
    void InvalidateColumn(int column) override;
    void InvalidateRow(int row) override;

protected:
    double altRowStep = -19;
};

// Rows of four grids; types 27 (fourGrids) and 28 (all twelve).
class CCouponMorrocoPortrait : public CCouponLayout {
public:
    CCouponMorrocoPortrait();
    int GetColumnCount() const override { return fourGrids ? 4 : 12; }
    double GetColumnX(int grid, int match, double previousX) override;
    double GetRowY(int grid, int match) override;

    int fourGrids = 0;

protected:
    double altRowStep = 51;
};

class CCouponFranceCdm2006 : public CCouponLayout {
public:
    CCouponFranceCdm2006();
};

class CCouponIsrael16 : public CCouponLayout {
public:
    CCouponIsrael16();
};

class CCouponIsrael14 : public CCouponLayout {
public:
    CCouponIsrael14();
};
