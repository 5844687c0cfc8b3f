/*
 * Gives the print settings their start values and moves them to and from the registry, one named
 * value for each stored setting. LoadFromRegistry and SaveToRegistry must use the same names, or a
 * setting does not come back. The coupon and grid ranges and counts stay out of both. A setting
 * missing from the registry takes a fixed default, not the value in force.
 */
#include "base/print_settings.h"

#include "base/registry_settings.h"

namespace {

// Registry values are DWORDs; margins may be negative and come back as they went.
int32_t ReadInt(const CRegistrySettings& registry, const char* name, int32_t defaultValue) {
    // The casts keep the bits: -5 is stored as 4294967291 and reads back as -5.
    return static_cast<int32_t>(registry.GetDword(name, static_cast<uint32_t>(defaultValue)));
}

void WriteInt(const CRegistrySettings& registry, const char* name, int32_t value) {
    registry.WriteDword(name, static_cast<uint32_t>(value));
}

}  // namespace

// Reset leaves out printMode and couponCount, which get their start values from the member
// initialisers in the class.
CPrintSettings::CPrintSettings() { Reset(); }

void CPrintSettings::Reset() {
    mX = 0;
    sX = 100;
    mY = 0;
    sY = 100;
    firstCoupon = 0;
    lastCoupon = 0;
    oneCoupon = 0;
    mCouponType = 0;
    firstGrid = 0;
    lastGrid = 0;
    gridsPerCoupon = 1;
    gridCount = 0;
    printName = 1;
    printCross = 1;
    printNumber = 1;
    printPrice = 1;
    printBet = 1;
    driverMode = kDriverVector;
    // m_crossChar has no initialiser of its own, so this call is what gives a new object its
    // cross.
    SetCrossChar("x");
    printCrossCharX = 0;
    printCrossCharY = 0;
    printCrossBoldFont = 0;
}

void CPrintSettings::SetCrossChar(const std::string& text) { m_crossChar = text.empty() ? "x" : text; }

void CPrintSettings::LoadFromRegistry(const CRegistrySettings& registry) {
    mCouponType = ReadInt(registry, "mCouponType", 0);
    mX = ReadInt(registry, "mX", 0);
    mY = ReadInt(registry, "mY", 0);
    sX = ReadInt(registry, "sX", 100);
    sY = ReadInt(registry, "sY", 100);
    driverMode = ReadInt(registry, "driverMode", kDriverVector);
    // Unlike Reset, a load does replace the print mode.
    printMode = ReadInt(registry, "printMode", kPrintOneCoupon);
    printCross = ReadInt(registry, "printCross", 1);
    printName = ReadInt(registry, "printName", 0);
    printNumber = ReadInt(registry, "printNumber", 1);
    printPrice = ReadInt(registry, "printPrice", 1);
    printBet = ReadInt(registry, "printBet", 1);
    printCrossCharX = ReadInt(registry, "printCrossCharX", 0);
    printCrossCharY = ReadInt(registry, "printCrossCharY", 0);
    // Goes through the setter so that a stored empty text also becomes "x".
    SetCrossChar(registry.GetString("printCrossChar", "x"));
    printCrossBoldFont = ReadInt(registry, "printCrossBoldFont", 0);
}

// A new stored setting needs a line here and one in LoadFromRegistry.
void CPrintSettings::SaveToRegistry(const CRegistrySettings& registry) const {
    WriteInt(registry, "mCouponType", mCouponType);
    WriteInt(registry, "mX", mX);
    WriteInt(registry, "mY", mY);
    WriteInt(registry, "sX", sX);
    WriteInt(registry, "sY", sY);
    WriteInt(registry, "driverMode", driverMode);
    WriteInt(registry, "printMode", printMode);
    WriteInt(registry, "printCross", printCross);
    WriteInt(registry, "printName", printName);
    WriteInt(registry, "printNumber", printNumber);
    WriteInt(registry, "printPrice", printPrice);
    WriteInt(registry, "printBet", printBet);
    registry.WriteString("printCrossChar", m_crossChar);
    WriteInt(registry, "printCrossCharX", printCrossCharX);
    WriteInt(registry, "printCrossCharY", printCrossCharY);
    WriteInt(registry, "printCrossBoldFont", printCrossBoldFont);
}
