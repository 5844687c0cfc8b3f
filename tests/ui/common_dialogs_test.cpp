#include "ui/common_dialogs.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "base/registry_settings.h"
#include "base/text_manager.h"
#include "model/grid.h"
#include "platform/settings_store.h"
#include "platform/shell.h"
#include "ui/bitmaps.h"
#include "ui/localised_dialog.h"

namespace {

class CommonDialogsTest : public testing::Test {
protected:
    void SetUp() override {
        SetSettingsStore(&store);
        SetShell(&shell);
        CTextManager::DeleteInstance();
        ResetGridSettings();
    }
    void TearDown() override {
        SetShell(nullptr);
        SetSettingsStore(nullptr);
        CTextManager::DeleteInstance();
        ResetGridSettings();
    }
    CMemorySettingsStore store;
    CRecordingShell shell;
};

struct PriceCase {
    const char* typed;
    double expected;
};

TEST_F(CommonDialogsTest, GridPriceTakesCommaAndBounds) {
    const PriceCase cases[] = {{"3", 3.0},        {"-5", 0.01},    {"2,5", 2.5},  {"0", 0.01},
                               {"abc", 0.01},     {"1.234", 1.234}, {"1e39", 100000.0}, {"nan", 0.01},
                               {" 0,75 eur", 0.75}};
    for (const PriceCase& c : cases) {
        CDialogGridCost dialog;
        auto* edit = FindControl<QLineEdit>(&dialog, 1596);
        ASSERT_NE(edit, nullptr);
        edit->clear();
        QTest::keyClicks(edit, QString::fromUtf8(c.typed));
        QTest::mouseClick(FindControl<QPushButton>(&dialog, 1), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_DOUBLE_EQ(dialog.GetPrice(), c.expected) << c.typed;
    }
}

TEST_F(CommonDialogsTest, GridPriceShowsTwoDecimalsAndCancelKeepsIt) {
    SetGridPrice(1.234f);
    CDialogGridCost dialog;
    EXPECT_EQ(FindControl<QLineEdit>(&dialog, 1596)->text(), "1.23");
    FindControl<QLineEdit>(&dialog, 1596)->setText("9");
    QTest::mouseClick(FindControl<QPushButton>(&dialog, 2), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FLOAT_EQ(static_cast<float>(dialog.GetPrice()), 1.234f);
}

TEST_F(CommonDialogsTest, LanguageRadiosTakeEffectAtOnce) {
    CTextManager::Init(kProgramKeyPath);  // first run: English
    CDialogLanguage dialog;
    auto* french = FindControl<QRadioButton>(&dialog, 1049);
    auto* english = FindControl<QRadioButton>(&dialog, 1050);
    ASSERT_TRUE(french && english);
    EXPECT_TRUE(english->isChecked());
    EXPECT_FALSE(french->isChecked());
    QTest::mouseClick(french, Qt::LeftButton);
    EXPECT_EQ(CTextManager::GetLanguage(), kLanguageFrench);
    EXPECT_EQ(CRegistrySettings(kProgramKeyPath).GetString("language", ""), "FR");
    QTest::mouseClick(english, Qt::LeftButton);
    EXPECT_EQ(CRegistrySettings(kProgramKeyPath).GetString("language", ""), "EN");
}

TEST_F(CommonDialogsTest, MessageLinkOpensOnlyWebAddresses) {
    CDialogMessage dialog(bitmap_id::kClosingPicture);
    dialog.SetTitle("Korvella - Marvessa");
    dialog.SetText("Merci");
    dialog.SetLink("https://korvella.example/fr/");
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.windowTitle(), "Korvella - Marvessa");
    auto* link = FindControl<QPushButton>(&dialog, 1023);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), "https://korvella.example/fr/");
    QTest::mouseClick(link, Qt::LeftButton);
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_TRUE(shell.lastMaximised);

    // A press in the picture opens it too, edges included; outside it does nothing.
    QWidget* picture = FindControl(&dialog, 1022);
    ASSERT_NE(picture, nullptr);
    const QSize size = picture->size();
    EXPECT_TRUE(dialog.PressInPicture(0, 0));
    EXPECT_TRUE(dialog.PressInPicture(size.width(), size.height()));
    EXPECT_FALSE(dialog.PressInPicture(size.width() + 1, 0));
    EXPECT_EQ(shell.opened.size(), 3u);

    dialog.SetLink("file:///etc/passwd");
    EXPECT_FALSE(dialog.OpenLink());
    dialog.SetLink("");
    EXPECT_FALSE(dialog.OpenLink());
    EXPECT_FALSE(dialog.PressInPicture(1, 1));
    EXPECT_EQ(shell.opened.size(), 3u);
}

TEST_F(CommonDialogsTest, TextViewerUsesAFixedPitchFont) {
    CDialogTextViewer viewer("Synthèse des filtres", "ligne 1\r\nligne 2");
    auto* edit = FindControl<QPlainTextEdit>(&viewer, 1545);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(viewer.windowTitle(), "Synthèse des filtres");
    EXPECT_TRUE(QFontInfo(edit->font()).fixedPitch());
    EXPECT_TRUE(edit->toPlainText().contains("ligne 2"));
    EXPECT_FALSE(edit->isReadOnly());
}

TEST_F(CommonDialogsTest, Screenshots) {
    CDialogMessage closing(bitmap_id::kClosingPicture);
    closing.SetTitle("Korvella - Marvessa");
    closing.SetText("Merci d'avoir utilisé le logiciel Korvella");
    closing.SetLine1("Pour toutes les mises à jours et informations");
    closing.SetLine2("n'hésitez pas à consulter le site korvella.example");
    closing.SetLine3("en cliquant sur l'image ci-dessus");
    closing.SetLink("https://korvella.example/fr/");
    closing.show();
    QTest::qWait(10);
    EXPECT_TRUE(closing.grab().save(QString::fromStdString(testing::TempDir() + "closing_window.png")));
    CDialogLanguage language;
    language.show();
    QTest::qWait(10);
    EXPECT_TRUE(language.grab().save(QString::fromStdString(testing::TempDir() + "language_dialog.png")));
}

}  // namespace
