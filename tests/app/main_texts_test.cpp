/*
 * Checks the captions of CKorvellaTexts in English and French, the addresses that settings can
 * replace, and the way ApplyMainTexts puts captions and a menu on a window. The language is shared
 * state held by CTextManager, so a test sets it before reading a text, and the fixture drops the
 * instance around each test. The window test builds a few controls with known ids and applies the
 * texts repeatedly to the same window and menu pointer.
 */
#include "app/main_texts.h"

#include <gtest/gtest.h>

#include <set>

#include "base/registry_settings.h"
#include "platform/settings_store.h"

namespace {

class MainTextsTest : public testing::Test {
protected:
    // Dropped before as well as after, so that a language left by another test can't change the
    // texts read here.
    void SetUp() override { CTextManager::DeleteInstance(); }
    void TearDown() override { CTextManager::DeleteInstance(); }
};

TEST_F(MainTextsTest, EveryCaptionInBothLanguages) {
    CKorvellaTexts texts;
    std::set<int> ids;
    for (int i = 0; i < kMainCaptionCount; ++i) {
        const MainCaption& c = kMainCaptions[i];
        // The second member of the insert result is false for an id already in the set, so a
        // duplicate in the table is reported with its number.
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
    // The store is a local object: the global pointer to it is cleared at the end of the test,
    // before the store is destroyed.
    SetSettingsStore(&store);
    CRegistrySettings(kProgramKeyPath).WriteString("UrlHelp", "https://help.test/");
    CRegistrySettings(kProgramKeyPath).WriteString("MakerSiteName", "site.test");
    CKorvellaTexts texts;
    EXPECT_EQ(texts.GetText("URL_MARVESSA_KRVA_HELP"), "https://help.test/");
    EXPECT_EQ(texts.GetText("MESSAGE_LINE_2"), "do not hesitate to visit site.test");
    CTextManager::SetLanguage(kLanguageFrench);
    // The stored UrlHelp shows in the English text only. French still gives its own address while
    // that value is set.
    EXPECT_EQ(texts.GetText("URL_MARVESSA_KRVA_HELP"), "https://korvella.example/fr/aide.html");
    SetSettingsStore(nullptr);
}

}  // namespace

#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/main_menus.h"
#include "ui/localised_dialog.h"

namespace {

TEST_F(MainTextsTest, ApplyPutsCaptionsByIdAndSwapsTheMenu) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* reduce = new QPushButton("template", &window);
    auto* n1 = new QRadioButton("template", &window);
    auto* cor = new QPushButton("COR.", &window);
    SetControlId(reduce, 1001);
    SetControlId(n1, 1017);
    SetControlId(cor, 1384);
    // The casts give the list one element type; the three pointer types alone would not deduce to
    // one.
    for (QWidget* w : {static_cast<QWidget*>(reduce), static_cast<QWidget*>(n1), static_cast<QWidget*>(cor)})
        layout->addWidget(w);

    CKorvellaTexts texts;
    // Starts empty and is filled by ApplyMainTexts through the reference. Declared after the
    // window, it is destroyed before it.
    std::unique_ptr<CMainMenu> menu;
    CTextManager::SetLanguage(kLanguageFrench);
    ApplyMainTexts(&window, texts, menu);
    EXPECT_EQ(reduce->text(), "Calculer le nombre réduit de grilles");
    EXPECT_EQ(n1->text(), "Garantie N-1");
    EXPECT_EQ(cor->text(), "COR.");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->GetResource(), kMenuFrench);
    EXPECT_EQ(layout->menuBar(), menu->GetMenuBar());
    EXPECT_NE(menu->FindAction(32856), nullptr);

    CTextManager::SetLanguage(kLanguageEnglish);
    ApplyMainTexts(&window, texts, menu);
    EXPECT_EQ(reduce->text(), "Compute reduced grids number");
    EXPECT_EQ(menu->GetResource(), kMenuEnglish);
    EXPECT_EQ(menu->FindAction(32856), nullptr);
    // The second call must remove the French bar as well as add the English one; a bar left behind
    // would make this 2.
    EXPECT_EQ(window.findChildren<QMenuBar*>().size(), 1);

    // A stored language without texts shows the English menu and the English captions.
    CTextManager::SetLanguage(kLanguageItalian);
    ApplyMainTexts(&window, texts, menu);
    EXPECT_EQ(menu->GetResource(), kMenuEnglish);
    EXPECT_EQ(n1->text(), "Guarantee N-1");
}

}  // namespace
