/*
 * Checks how the display scales survive a trip through the settings store and how they stretch
 * lengths. scaleX and scaleY are globals shared by the tests, so the fixture resets them before
 * and after a test and puts a memory store in place.
 */
#include "infra/display_scales.h"

#include <gtest/gtest.h>

#include "infra/registry_settings.h"
#include "platform/settings_store.h"

namespace {

class DisplayScalesTest : public testing::Test {
protected:
    void SetUp() override {
        SetSettingsStore(&store);
        ResetDisplayScales();
    }
    void TearDown() override {
        SetSettingsStore(nullptr);
        ResetDisplayScales();
    }
    CMemorySettingsStore store;
    CRegistrySettings reg{kProgramKeyPath};
};

TEST_F(DisplayScalesTest, MissingValuesKeepTheScalesInForce) {
    scaleX = 5.5;
    scaleY = 3.0;
    LoadDisplayScales(reg);
    EXPECT_EQ(scaleX, 5.5);
    EXPECT_EQ(scaleY, 3.0);
}

TEST_F(DisplayScalesTest, ScalesGoThroughSinglePrecision) {
    scaleX = 70.0 / 11;
    scaleY = 500.0 / 75.75;
    SaveDisplayScales(reg);
    // Six decimals are stored, and loading yields the nearest float widened to double, hence the
    // casts of float literals below.
    EXPECT_EQ(store.Query(kProgramKeyPath, "scaleX")->text, "6.363636");
    EXPECT_EQ(store.Query(kProgramKeyPath, "scaleY")->text, "6.600660");
    ResetDisplayScales();
    LoadDisplayScales(reg);
    EXPECT_EQ(scaleX, static_cast<double>(6.363636f));
    EXPECT_EQ(scaleY, static_cast<double>(6.600660f));
}

TEST_F(DisplayScalesTest, LengthsAt100PercentScaleAndTruncate) {
    EXPECT_EQ(DisplayWidth(83), 83);
    scaleX = 5.0;
    scaleY = 70.0 / 11;
    // The scale counts in quarters: 83 x 5.0 / 4 = 103.75, cut to 103.
    EXPECT_EQ(DisplayWidth(83), 103);  // 103.75
    EXPECT_EQ(DisplayHeight(19), 30);  // 30.22
}

}  // namespace
