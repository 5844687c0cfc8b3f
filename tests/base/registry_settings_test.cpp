/*
 * Runs the typed registry reads and writes, and the grid settings loaded and saved through them,
 * against a store in memory. The fixture makes its store the process-wide one before a test and
 * takes it out afterwards, so reg and direct calls on the store work on the same values. Tests
 * plant raw text with PutString where the writer would not produce it, then read it back through
 * reg. The grid settings are process-wide as well and are reset on both sides of a test.
 */
#include "base/registry_settings.h"

#include <gtest/gtest.h>

#include <set>

#include "model/grid.h"
#include "platform/settings_store.h"

namespace {

class RegistrySettingsTest : public testing::Test {
protected:
    void SetUp() override {
        SetSettingsStore(&store);
        ResetGridSettings();
    }
    // The store is a member and dies with the fixture, so the process-wide pointer to it must be
    // cleared here; otherwise it would dangle into the next test.
    void TearDown() override {
        SetSettingsStore(nullptr);
        ResetGridSettings();
    }
    void PutString(const std::string& name, const std::string& text) {
        ISettingsStore::Value v;
        v.type = ISettingsStore::Type::String;
        v.text = text;
        store.Set(kProgramKeyPath, name, v);
    }
    CMemorySettingsStore store;
    // Built before SetUp installs the store, so the tests rely on the store being looked up at
    // each access, not when the object is constructed.
    CRegistrySettings reg{kProgramKeyPath};
};

TEST_F(RegistrySettingsTest, ValuesRoundTrip) {
    EXPECT_TRUE(reg.WriteDword("CouponType", 7));
    EXPECT_TRUE(reg.WriteString("DrawString", "X"));
    EXPECT_TRUE(reg.WriteFloat("GridPrice", 1.0));
    EXPECT_EQ(reg.GetDword("CouponType", 2), 7u);
    EXPECT_EQ(reg.GetString("DrawString", "N"), "X");
    // A float is kept as text with six decimals, which is why the tests below can plant prices
    // with PutString.
    EXPECT_EQ(store.Query(kProgramKeyPath, "GridPrice")->text, "1.000000");
    EXPECT_DOUBLE_EQ(reg.GetFloat("GridPrice", 3.0), 1.0);
    uint32_t out = 0;
    // A missing value gives the default twice: as the result and through the out parameter.
    EXPECT_EQ(reg.ReadDword("Missing", out, 12), 12u);
    EXPECT_EQ(out, 12u);
}

// Types are not converted. The text "5" does not read as the number 5, nor the number 1 as the
// text "1".
TEST_F(RegistrySettingsTest, AValueOfTheOtherTypeReadsAsDefault) {
    PutString("CouponType", "5");
    EXPECT_EQ(reg.GetDword("CouponType", 2), 2u);
    reg.WriteDword("DrawString", 1);
    EXPECT_EQ(reg.GetString("DrawString", "N"), "N");
}

// The limit lies between 255 and 256 bytes. A longer text is refused as a whole and reads as the
// default; it is not cut.
TEST_F(RegistrySettingsTest, StringsMustFitTheBuffer) {
    PutString("a", std::string(255, 'x'));
    EXPECT_EQ(reg.GetString("a", "d"), std::string(255, 'x'));
    PutString("b", std::string(256, 'x'));
    EXPECT_EQ(reg.GetString("b", "d"), "d");
    // 128 accented letters are 256 bytes of UTF-8 but 128 of code page 1252.
    std::string accents;
    for (int i = 0; i < 128; ++i) accents += "é";
    PutString("c", accents);
    EXPECT_EQ(reg.GetString("c", "d"), accents);
}

struct FloatCase {
    const char* text;
    double expected;
};
class RegistryFloatText : public RegistrySettingsTest, public testing::WithParamInterface<FloatCase> {};

// Parsing stops at the first character that does not continue the number, so "2,5" gives 2.0 and
// "-1.5x" gives -1.5. Text without a number gives 0.0, not the default 1.0.
TEST_P(RegistryFloatText, ReadsLikeTheRuntime) {
    PutString("GridPrice", GetParam().text);
    EXPECT_DOUBLE_EQ(reg.GetFloat("GridPrice", 1.0), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Texts, RegistryFloatText,
                         testing::Values(FloatCase{"2,5", 2.0}, FloatCase{"2.5", 2.5}, FloatCase{" 0.75", 0.75},
                                         FloatCase{"abc", 0.0}, FloatCase{"-1.5x", -1.5},
                                         FloatCase{"1.000000", 1.0},
                                         // No finite number: the default.
                                         FloatCase{"nan", 1.0}, FloatCase{"-inf", 1.0}, FloatCase{"1e999", 1.0}));

// 1e300 is a finite double but too large for a float, so loading has to check the range again
// after the text was parsed.
TEST_F(RegistrySettingsTest, AGridPriceThatNoFloatHoldsGivesTheDefault) {
    const struct {
        const char* text;
        float price;
    } cases[] = {{"2.5", 2.5f}, {"nan", 1.0f}, {"1e300", 1.0f}};
    // The good price comes first: the 1.0 after "nan" then shows that the default replaced 2.5.
    for (const auto& c : cases) {
        PutString("GridPrice", c.text);
        LoadGridSettings(reg);
        EXPECT_FLOAT_EQ(GetGridPrice(), c.price) << c.text;
    }
}

TEST_F(RegistrySettingsTest, FloatIsWrittenWithAPoint) {
    EXPECT_EQ(CRegistrySettings::FormatFloat(2.5), "2.500000");
    EXPECT_EQ(CRegistrySettings::FormatFloat(4.0), "4.000000");
    EXPECT_EQ(CRegistrySettings::FormatFloat(-0.125), "-0.125000");
}

// Constructing the object creates nothing. The first read does, together with the parent keys,
// even though the value itself is missing.
TEST_F(RegistrySettingsTest, AReadCreatesTheKeyChain) {
    CRegistrySettings other("HKEY_CURRENT_USER/Software/Fresh/Key");
    EXPECT_FALSE(store.KeyExists("HKEY_CURRENT_USER/Software/Fresh/Key"));
    EXPECT_EQ(other.GetDword("x", 3), 3u);
    EXPECT_TRUE(store.KeyExists("HKEY_CURRENT_USER/Software/Fresh/Key"));
    EXPECT_TRUE(store.KeyExists("HKEY_CURRENT_USER/Software"));
}

TEST_F(RegistrySettingsTest, PathRules) {
    // A path without a known root still has a printable form, but writes to it fail and reads give
    // the default.
    EXPECT_EQ(CRegistrySettings("SOFTWARE/x").GetPath(), "/SOFTWARE/x");
    EXPECT_FALSE(CRegistrySettings("SOFTWARE/x").WriteDword("a", 1));
    EXPECT_EQ(CRegistrySettings("SOFTWARE/x").GetDword("a", 9), 9u);
    // Roots compare without case, and backslashes separate too.
    CRegistrySettings lower("HKEY_local_machine\\SOFTWARE\\Marvessa\\Korvella");
    EXPECT_TRUE(lower.WriteDword("CouponType", 4));
    EXPECT_EQ(reg.GetDword("CouponType", 2), 4u);
    EXPECT_FALSE(CRegistrySettings("HKEY_LOCAL_MACHINE/" + std::string(256, 'k')).WriteDword("a", 1));
}

TEST_F(RegistrySettingsTest, GridSettingsLoadClampAndSave) {
    struct Case {
        uint32_t stored;
        // The count is held between 3 and 16. 0xFFFFFFFF ends at 3, not 16, because it is taken as
        // the signed number -1 before the clamp.
        int32_t expected;
    } cases[] = {{2, 3}, {3, 3}, {13, 13}, {16, 16}, {40, 16}, {0xFFFFFFFF, 3}};
    for (const auto& c : cases) {
        reg.WriteDword("NbMatchGrid", c.stored);
        LoadGridSettings(reg);
        EXPECT_EQ(GetNbMatch(), c.expected) << c.stored;
    }
    PutString("GridPrice", "2,5");
    PutString("DrawString", "X");
    LoadGridSettings(reg);
    EXPECT_FLOAT_EQ(GetGridPrice(), 2.0f);
    EXPECT_EQ(GetDrawString(), "X");

    SetNbMatch(7);
    SetGridPrice(0.5f);
    SetDrawString("0");
    SaveGridSettings(reg);
    EXPECT_EQ(reg.GetDword("NbMatchGrid", 0), 7u);
    EXPECT_EQ(reg.GetString("GridPrice", ""), "0.500000");
    EXPECT_EQ(reg.GetString("DrawString", ""), "0");
}

TEST_F(RegistrySettingsTest, MissingGridSettingsTakeTheirDefaults) {
    // A count other than the default, so that the 15 below proves that loading overwrites what was
    // set before.
    SetNbMatch(5);
    LoadGridSettings(reg);
    EXPECT_EQ(GetNbMatch(), 15);
    EXPECT_FLOAT_EQ(GetGridPrice(), 1.0f);
    EXPECT_EQ(GetDrawString(), "N");
}

TEST(RegistryValueTable, KnowsEveryValueOnce) {
    std::set<std::string> names;
    // insert reports false in second for a name already in the set, so a duplicate row in the
    // table fails here.
    for (size_t i = 0; i < kRegistryValueCount; ++i) EXPECT_TRUE(names.insert(kRegistryValues[i].name).second);
    ASSERT_NE(FindRegistryValue("MaxIteration"), nullptr);
    EXPECT_EQ(FindRegistryValue("MaxIteration")->dwordDefault, 1000u);
    EXPECT_STREQ(FindRegistryValue("printCrossChar")->textDefault, "x");
    EXPECT_EQ(FindRegistryValue("nothing"), nullptr);
}

}  // namespace
