#include "app/main_texts.h"

#include <gtest/gtest.h>

#include <set>

#include "infra/registry_settings.h"
#include "platform/settings_store.h"

namespace {

class MainTextsTest : public testing::Test {
protected:
    void SetUp() override { CTextManager::DeleteInstance(); }
    void TearDown() override { CTextManager::DeleteInstance(); }
};

TEST_F(MainTextsTest, EveryCaptionInBothLanguages) {
    CKorvellaTexts texts;
    std::set<int> ids;
    for (int i = 0; i < kMainCaptionCount; ++i) {
        const MainCaption& c = kMainCaptions[i];
        EXPECT_TRUE(ids.insert(c.id).second) << c.id;
        CTextManager::SetLanguage(kLanguageEnglish);
        EXPECT_EQ(texts.GetText(c.key), c.english);
        CTextManager::SetLanguage(kLanguageFrench);
        EXPECT_EQ(texts.GetText(c.key), c.french);
    }
    CTextManager::SetLanguage(kLanguageFrench);
    EXPECT_EQ(texts.GetText("IDC_BUTTON_RESET_GRID"), "RAZ");
    EXPECT_EQ(texts.GetText("DEFAULT_FILE_NAME"), "tipso.krva");
    CTextManager::SetLanguage(kLanguageEnglish);
    EXPECT_EQ(CTextManager::Lookup("KRVAMESSAGE_MULTIPLE_GRID"),
              "Your system know contains %i grids instead of %i single grids");
}

TEST_F(MainTextsTest, AddressesComeFromSettings) {
    CMemorySettingsStore store;
    SetSettingsStore(&store);
    CRegistrySettings(kProgramKeyPath).WriteString("UrlHelp", "https://help.test/");
    CRegistrySettings(kProgramKeyPath).WriteString("MakerSiteName", "site.test");
    CKorvellaTexts texts;
    EXPECT_EQ(texts.GetText("URL_MARVESSA_KRVA_HELP"), "https://help.test/");
    EXPECT_EQ(texts.GetText("MESSAGE_LINE_2"), "do not hesitate to visit site.test");
    CTextManager::SetLanguage(kLanguageFrench);
    EXPECT_EQ(texts.GetText("URL_MARVESSA_KRVA_HELP"), "https://korvella.example/fr/aide.html");
    SetSettingsStore(nullptr);
}

}  // namespace
