#pragma once
#include <cstdint>
#include <string>

class CRegistrySettings;

// How coupons go on paper: printer margins and scales, what to print, the driver mode and
// the printed cross. Every drawing surface holds one as its style.
class CPrintSettings {
public:
    enum DriverMode : int32_t { kDriverScreen = 0, kDriverRaster = 1, kDriverVector = 2 };
    enum PrintMode : int32_t { kPrintOneCoupon = 0, kPrintCouponRange = 1, kPrintAllCoupons = 2, kPrintGridRange = 3 };

    CPrintSettings();
    virtual ~CPrintSettings() = default;
    CPrintSettings(const CPrintSettings&) = default;
    CPrintSettings& operator=(const CPrintSettings&) = default;

    // Every field to its start value except the print mode and the coupon count.
    void Reset();
    void LoadFromRegistry(const CRegistrySettings& registry);
    void SaveToRegistry(const CRegistrySettings& registry) const;

    std::string GetCrossChar() const { return m_crossChar; }
    // An empty text stores "x": the cross is never empty.
    void SetCrossChar(const std::string& text);

    int32_t mX = 0;    // tenths of a millimetre to the right, may be negative
    int32_t sX = 100;  // per cent
    int32_t mY = 0;    // tenths of a millimetre downwards
    int32_t sY = 100;
    int32_t firstCoupon = 0;  // ranges are 0-based and filled for each job, never stored
    int32_t lastCoupon = 0;
    int32_t oneCoupon = 0;
    int32_t mCouponType = 0;  // kept with the settings; printing never reads it
    int32_t firstGrid = 0;
    int32_t lastGrid = 0;
    int32_t gridsPerCoupon = 1;
    int32_t gridCount = 0;
    int32_t printName = 1;
    int32_t printCross = 1;
    int32_t printNumber = 1;
    int32_t printPrice = 1;
    int32_t printBet = 1;
    int32_t printMode = kPrintOneCoupon;
    int32_t driverMode = kDriverVector;
    int32_t couponCount = 0;
    int32_t printCrossCharX = 0;  // device units; 0 keeps the font's own
    int32_t printCrossCharY = 0;
    int32_t printCrossBoldFont = 0;

private:
    std::string m_crossChar;
};
