/*
 * Exercises the process-wide text table, which is looked up by section name plus key in the
 * current language, and the language code it keeps in the registry. The fixture puts a fresh
 * memory store in place and deletes the manager's instance around each test, so texts, language
 * and key path do not leak from one to the next. ReadLanguage reports the stored code without
 * changing anything, Init adopts it or writes English, and after Init a change of language is
 * stored too.
 */
#include "base/text_manager.h"

#include <gtest/gtest.h>

#include <optional>

#include "base/registry_settings.h"
#include "platform/settings_store.h"

namespace {

// A section with a name chosen by the test. FillTexts stays empty because the tests add their own
// texts with AddText.
class Section : public CLocalisedObject {
public:
    explicit Section(std::string name) : m_name(std::move(name)) {}
    std::string GetSectionName() const override { return m_name; }
    void FillTexts() override {}

private:
    std::string m_name;
};

class TextManagerTest : public testing::Test {
protected:
    void SetUp() override {
        SetSettingsStore(&store);
        CTextManager::DeleteInstance();
    }
    void TearDown() override {
        CTextManager::DeleteInstance();
        SetSettingsStore(nullptr);
    }
    void StoreLanguage(const std::string& code) {
        ISettingsStore::Value v;
        v.type = ISettingsStore::Type::String;
        v.text = code;
        store.CreateKey(kProgramKeyPath);
        store.Set(kProgramKeyPath, "language", v);
    }
    // Tells a value that is absent (nullopt) from one that holds an empty code, two states that
    // the tests below expect in different cases.
    std::optional<std::string> StoredLanguage() const {
        const auto v = store.Query(kProgramKeyPath, "language");
        if (!v) return std::nullopt;
        return v->text;
    }
    CMemorySettingsStore store;
};

TEST_F(TextManagerTest, LooksUpInTheCurrentLanguageOnly) {
    Section grid("TestGrid");
    grid.AddText("CANCEL", "Cancel", "Annuler");
    grid.AddText("ONLY_EN", "English only", kLanguageEnglish);
    EXPECT_EQ(CTextManager::Lookup("TestGridCANCEL"), "Cancel");
    EXPECT_EQ(grid.GetText("ONLY_EN"), "English only");

    CTextManager::SetLanguage(kLanguageFrench);
    EXPECT_EQ(grid.GetText("CANCEL"), "Annuler");
    EXPECT_EQ(grid.GetText("ONLY_EN"), "");  // no fallback to English
    EXPECT_EQ(grid.GetText("MISSING"), "");

    // Languages without texts of their own show the English ones, not blank captions.
    const int32_t withoutTexts[] = {kLanguageSpanish, kLanguageItalian, kLanguagePortuguese, kLanguagePolish, 7};
    for (int32_t language : withoutTexts) {
        CTextManager::SetLanguage(language);
        EXPECT_EQ(grid.GetText("CANCEL"), "Cancel") << language;
        // The chosen index is kept as it is, even 7; the English texts are a matter of lookup
        // alone.
        EXPECT_EQ(CTextManager::GetLanguage(), language);
    }
}

// "AB" + "C" and "A" + "BC" both make the key "ABC", so the later text replaces the earlier one in
// both sections. Section names and keys must be chosen so that their joins differ.
TEST_F(TextManagerTest, SectionAndKeyJoinWithoutSeparator) {
    Section ab("AB"), a("A");
    ab.AddText("C", "first", kLanguageEnglish);
    a.AddText("BC", "second", kLanguageEnglish);
    EXPECT_EQ(ab.GetText("C"), "second");
    EXPECT_EQ(CTextManager::Lookup("ABC"), "second");
}

TEST_F(TextManagerTest, BadLanguageIndexesAreHarmless) {
    // Texts for the indexes 6 and -1 are dropped. The lookups under language 7, which shows the
    // English texts, and under French both find nothing.
    CTextManager::SetText("K", "x", 6);
    CTextManager::SetText("K", "y", -1);
    CTextManager::SetLanguage(7);
    EXPECT_EQ(CTextManager::GetLanguage(), 7);
    EXPECT_EQ(CTextManager::Lookup("K"), "");
    CTextManager::SetLanguage(kLanguageFrench);
    EXPECT_EQ(CTextManager::Lookup("K"), "");
}

TEST_F(TextManagerTest, DeleteInstanceStartsClean) {
    CTextManager::SetText("K", "x", kLanguageEnglish);
    CTextManager::Init(kProgramKeyPath);
    CTextManager::SetLanguage(kLanguageFrench);
    // "FR" was stored by the call before. Deleting the instance forgets the key path but leaves
    // the registry value, so "FR" must still be there at the end.
    CTextManager::DeleteInstance();
    EXPECT_EQ(CTextManager::GetLanguage(), kLanguageEnglish);
    EXPECT_EQ(CTextManager::Lookup("K"), "");
    // No key path any more: a change of language stays out of the registry.
    CTextManager::SetLanguage(kLanguagePolish);
    EXPECT_EQ(StoredLanguage(), "FR");
}

// A code counts when it matches in case and length: "fr" and "FR " give -1, just like an empty or
// unknown code.
TEST_F(TextManagerTest, ReadLanguageMatchesCodesExactly) {
    const struct {
        const char* stored;
        int32_t expected;
    } cases[] = {{"EN", 0}, {"FR", 1}, {"SP", 2}, {"IT", 3}, {"PO", 4}, {"PL", 5},
                 {"fr", -1}, {"", -1}, {"FR ", -1}, {"DE", -1}};
    for (const auto& c : cases) {
        StoreLanguage(c.stored);
        EXPECT_EQ(CTextManager::ReadLanguage(kProgramKeyPath), c.expected) << c.stored;
    }
    EXPECT_EQ(CTextManager::GetLanguage(), kLanguageEnglish);  // reading changes nothing
    // A key that does not exist also gives -1, so callers need one check for both cases.
    EXPECT_EQ(CTextManager::ReadLanguage("HKEY_CURRENT_USER/Nothing/Here"), -1);
}

TEST_F(TextManagerTest, SetLanguageTouchesTheRegistryOnlyAfterInit) {
    CTextManager::SetLanguage(kLanguageFrench);
    // Without Init there is no key path, so the change stays in memory.
    EXPECT_EQ(StoredLanguage(), std::nullopt);

    CTextManager::Init(kProgramKeyPath);
    // The language set before Init is not what Init keeps: a first run writes English.
    EXPECT_EQ(CTextManager::GetLanguage(), kLanguageEnglish);
    EXPECT_EQ(StoredLanguage(), "EN");

    CTextManager::SetLanguage(kLanguageFrench);
    EXPECT_EQ(StoredLanguage(), "FR");
    CTextManager::SetLanguage(kLanguagePolish);
    EXPECT_EQ(StoredLanguage(), "PL");
}

TEST_F(TextManagerTest, InitKeepsAStoredLanguage) {
    StoreLanguage("FR");
    CTextManager::Init(kProgramKeyPath);
    EXPECT_EQ(CTextManager::GetLanguage(), kLanguageFrench);
    EXPECT_EQ(StoredLanguage(), "FR");
}

TEST_F(TextManagerTest, LowerCaseCodeIsAFirstRun) {
    StoreLanguage("fr");
    // Read before Init, which replaces the unknown "fr" by "EN"; afterwards the call would return
    // 0 instead of -1.
    const int32_t first = CTextManager::ReadLanguage(kProgramKeyPath);
    CTextManager::Init(kProgramKeyPath);
    EXPECT_EQ(first, -1);  // the start asks for a language
    EXPECT_EQ(CTextManager::GetLanguage(), kLanguageEnglish);
    EXPECT_EQ(StoredLanguage(), "EN");
}

// Index 7 has no code of its own, so an empty text is stored. The choice is thereby lost: the next
// ReadLanguage gives -1, as if no language had been picked.
TEST_F(TextManagerTest, IndexSevenWritesAnEmptyCodeAndTheNextStartAsks) {
    CTextManager::Init(kProgramKeyPath);
    CTextManager::SetLanguage(7);
    EXPECT_EQ(StoredLanguage(), "");
    CTextManager::DeleteInstance();
    EXPECT_EQ(CTextManager::ReadLanguage(kProgramKeyPath), -1);
}

}  // namespace
