/*
 * Checks which fields of CPrintSettings are loaded, saved and reset, and with what defaults. The
 * fixture supplies an in-memory store, so each test starts from an empty registry. The tests keep
 * three sets of values apart: those loaded when nothing is stored, those that Reset gives, and the
 * job fields, which belong to the object alone.
 */
#include "base/print_settings.h"

#include <gtest/gtest.h>

#include "base/registry_settings.h"
#include "platform/settings_store.h"

namespace {

class PrintSettingsTest : public testing::Test {
protected:
    void SetUp() override { SetSettingsStore(&store); }
    void TearDown() override { SetSettingsStore(nullptr); }
    CMemorySettingsStore store;
    CRegistrySettings reg{kProgramKeyPath};
};

TEST_F(PrintSettingsTest, AnEmptyRegistryLoadsTheDefaults) {
    CPrintSettings s;
    // Set to something other than the default, so the 0 expected below must come from the load and
    // not from construction.
    s.printMode = 3;
    s.LoadFromRegistry(reg);
    EXPECT_EQ(s.mX, 0);
    EXPECT_EQ(s.mY, 0);
    EXPECT_EQ(s.sX, 100);
    EXPECT_EQ(s.sY, 100);
    EXPECT_EQ(s.driverMode, CPrintSettings::kDriverVector);
    EXPECT_EQ(s.printMode, 0);
    EXPECT_EQ(s.printCross, 1);
    EXPECT_EQ(s.printName, 0);  // unlike Reset, which turns the names on
    EXPECT_EQ(s.printNumber, 1);
    EXPECT_EQ(s.printPrice, 1);
    EXPECT_EQ(s.printBet, 1);
    EXPECT_EQ(s.GetCrossChar(), "x");
    EXPECT_EQ(s.printCrossCharX, 0);
    EXPECT_EQ(s.printCrossCharY, 0);
    EXPECT_EQ(s.printCrossBoldFont, 0);
    EXPECT_EQ(s.mCouponType, 0);
}

TEST_F(PrintSettingsTest, SixteenValuesRoundTripNegativeMarginsIncluded) {
    // Each saved field gets a value unlike its default, so one that is not written or read back
    // shows up in the second object.
    CPrintSettings s;
    s.mX = -35;
    s.mY = -8;
    s.sX = 97;
    s.sY = 103;
    s.mCouponType = 12;
    s.driverMode = CPrintSettings::kDriverRaster;
    s.printMode = 2;
    s.printCross = 0;
    s.printName = 1;
    s.printNumber = 0;
    s.printPrice = 0;
    s.printBet = 0;
    s.SetCrossChar("O");
    s.printCrossCharX = 20;
    s.printCrossCharY = 40;
    s.printCrossBoldFont = 1;
    // Job fields never reach the registry.
    s.couponCount = 9;
    s.gridsPerCoupon = 8;
    s.SaveToRegistry(reg);
    // Negative margins are stored as unsigned 32-bit values: -35 is 4294967296 - 35 = FFFFFFDD.
    EXPECT_EQ(store.Query(kProgramKeyPath, "mX")->dword, 0xFFFFFFDDu);
    EXPECT_FALSE(store.Query(kProgramKeyPath, "couponCount"));

    // A new object, so the values can only come from the store. Its job fields keep their initial
    // 0 and 1 instead of the 9 and 8 set above.
    CPrintSettings t;
    t.LoadFromRegistry(reg);
    EXPECT_EQ(t.mX, -35);
    EXPECT_EQ(t.mY, -8);
    EXPECT_EQ(t.sX, 97);
    EXPECT_EQ(t.sY, 103);
    EXPECT_EQ(t.mCouponType, 12);
    EXPECT_EQ(t.driverMode, 1);
    EXPECT_EQ(t.printMode, 2);
    EXPECT_EQ(t.printCross, 0);
    EXPECT_EQ(t.printName, 1);
    EXPECT_EQ(t.printNumber, 0);
    EXPECT_EQ(t.printPrice, 0);
    EXPECT_EQ(t.printBet, 0);
    EXPECT_EQ(t.GetCrossChar(), "O");
    EXPECT_EQ(t.printCrossCharX, 20);
    EXPECT_EQ(t.printCrossCharY, 40);
    EXPECT_EQ(t.printCrossBoldFont, 1);
    EXPECT_EQ(t.couponCount, 0);
    EXPECT_EQ(t.gridsPerCoupon, 1);
}

TEST_F(PrintSettingsTest, TheCrossIsNeverEmpty) {
    // A value that exists but is empty is treated like a missing one, both on load and in
    // SetCrossChar.
    reg.WriteString("printCrossChar", "");
    CPrintSettings s;
    s.LoadFromRegistry(reg);
    EXPECT_EQ(s.GetCrossChar(), "x");
    s.SetCrossChar("+");
    EXPECT_EQ(s.GetCrossChar(), "+");
    s.SetCrossChar("");
    EXPECT_EQ(s.GetCrossChar(), "x");
}

TEST_F(PrintSettingsTest, ResetKeepsThePrintModeAndCouponCount) {
    CPrintSettings s;
    s.LoadFromRegistry(reg);
    // The mode and count must survive Reset, while the margin and the cross set below must go back
    // to their defaults.
    s.printMode = 1;
    s.couponCount = 7;
    s.mX = 12;
    s.driverMode = 0;
    s.SetCrossChar("#");
    s.Reset();
    EXPECT_EQ(s.printMode, 1);
    EXPECT_EQ(s.couponCount, 7);
    EXPECT_EQ(s.printName, 1);
    EXPECT_EQ(s.mX, 0);
    EXPECT_EQ(s.driverMode, CPrintSettings::kDriverVector);
    EXPECT_EQ(s.GetCrossChar(), "x");
}

}  // namespace
