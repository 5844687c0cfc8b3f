/*
 * Checks how the global scaleX and scaleY are saved, loaded, limited and applied to lengths. The
 * fixture gives the registry class an in-memory store and resets the scales around each test,
 * because both are shared by the whole program.
 */
#include "base/display_scales.h"

#include <gtest/gtest.h>

#include "base/registry_settings.h"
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
    // Values other than the default of 4 show that a load from an empty store changes nothing.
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
    // Six decimals are stored, so 70 / 11 comes back as the float nearest 6.363636, not as the
    // double that was saved.
    EXPECT_EQ(store.Query(kProgramKeyPath, "scaleX")->text, "6.363636");
    EXPECT_EQ(store.Query(kProgramKeyPath, "scaleY")->text, "6.600660");
    ResetDisplayScales();
    LoadDisplayScales(reg);
    EXPECT_EQ(scaleX, static_cast<double>(6.363636f));
    EXPECT_EQ(scaleY, static_cast<double>(6.600660f));
}

TEST_F(DisplayScalesTest, StoredScalesOutsideTheSettingsRangeGiveTheDefault) {
    // A width of 36 gives 36 / 11 = 3.2727 and a height of 500 gives 500 / 75.75 = 6.6007. So 3.2
    // (35.2 wide) is refused, while 3.272727, a hair under the true limit through rounding, must
    // be accepted.
    const struct {
        const char* x;
        const char* y;
        double scaleX, scaleY;
    } cases[] = {
        {"nan", "inf", 4.0, 4.0},
        {"1e300", "-4", 4.0, 4.0},
        {"0", "-inf", 4.0, 4.0},
        // Just outside the widths 36..70 and heights 270..500 of the settings.
        {"3.2", "6.61", 4.0, 4.0},
        // Their ends, as they are written.
        {"3.272727", "3.564356", 3.272727f, 3.564356f},
        {"6.363636", "6.600660", 6.363636f, 6.600660f},
    };
    // Puts raw text in the store, so that values which SaveDisplayScales would not write can be
    // tried.
    const auto put = [this](const char* name, const char* text) {
        ISettingsStore::Value v;
        v.type = ISettingsStore::Type::String;
        v.text = text;
        store.Set(kProgramKeyPath, name, v);
    };
    for (const auto& c : cases) {
        ResetDisplayScales();
        put("scaleX", c.x);
        put("scaleY", c.y);
        LoadDisplayScales(reg);
        EXPECT_EQ(scaleX, c.scaleX) << c.x;
        EXPECT_EQ(scaleY, c.scaleY) << c.y;
    }
    // The scale in force stays: a length at 100 % keeps its size.
    ResetDisplayScales();
    put("scaleX", "-1e308");
    LoadDisplayScales(reg);
    EXPECT_EQ(DisplayWidth(100), 100);
}

TEST_F(DisplayScalesTest, LengthsAt100PercentScaleAndTruncate) {
    EXPECT_EQ(DisplayWidth(83), 83);
    // A length is multiplied by scale / 4: 83 x 5 / 4 = 103.75, cut to 103.
    scaleX = 5.0;
    scaleY = 70.0 / 11;
    EXPECT_EQ(DisplayWidth(83), 103);  // 103.75
    EXPECT_EQ(DisplayHeight(19), 30);  // 30.22
}

}  // namespace
