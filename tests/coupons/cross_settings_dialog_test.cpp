/*
 * Drives the dialog that edits a print cross's character, width, height and bold flag through
 * simulated keys and clicks, then checks the print settings record it was given. A fixture fills
 * that record, installs a recording message box and resets the text manager around each test.
 * Tests that check what closing stores destroy the dialog first, so they see the final state of
 * the record. Between them they cover OK, Cancel, the reset button, refused sizes, and the English
 * and French texts.
 */
#include "coupons/cross_settings_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "base/print_settings.h"
#include "base/text_manager.h"
#include "platform/message_box.h"

namespace {

using D = CDialogPrintCrossSettings;

class CrossSettingsDialogTest : public testing::Test {
protected:
    // Dropping the text manager's instance keeps a language chosen by an earlier test out of this
    // one.
    void SetUp() override {
        CTextManager::DeleteInstance();
        SetMessageBox(&box);
        // These four values all differ from the defaults "x", 0, 0 and 0, so a reset or a stray
        // write shows up.
        settings.SetCrossChar("o");
        settings.printCrossCharX = 35;
        settings.printCrossCharY = 80;
        settings.printCrossBoldFont = 1;
    }
    void TearDown() override {
        // box is a member of the fixture, so it is unhooked here before it is destroyed.
        SetMessageBox(nullptr);
        CTextManager::DeleteInstance();
    }
    // Uses show() rather than a modal loop, so control returns to the test. The dialog works on
    // the fixture's settings and, as a local of the test body, dies before TearDown.
    std::unique_ptr<D> Open() {
        auto dialog = std::make_unique<D>(nullptr, &settings);
        dialog->show();
        return dialog;
    }
    static QLineEdit* Edit(D& d, int id) { return FindControl<QLineEdit>(&d, id); }
    // Clears the edit, then sends real key events so that its input limits apply. An empty text
    // sends no key and leaves the edit empty.
    static void Type(D& d, int id, const char* text) {
        QLineEdit* edit = Edit(d, id);
        edit->clear();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    static void Click(D& d, int id) { QTest::mouseClick(FindControl<QPushButton>(&d, id), Qt::LeftButton); }

    CPrintSettings settings;
    CRecordingMessageBox box;
};

TEST_F(CrossSettingsDialogTest, OpensOnTheRecordWithItsTexts) {
    auto d = Open();
    EXPECT_EQ(d->windowTitle(), "Edit the cross settings");
    EXPECT_EQ(FindControl<QGroupBox>(d.get(), D::IDC_STATIC_CROSS_GROUP)->title(), "Cross settings");
    EXPECT_EQ(GetControlText(FindControl(d.get(), D::IDC_STATIC_CHAR_WIDTH)), "Cross width, 0 for default");
    EXPECT_EQ(FindControl<QPushButton>(d.get(), IDOK)->text(), "OK");
    EXPECT_EQ(Edit(*d, D::IDC_EDIT_CHAR)->text(), "o");
    EXPECT_EQ(Edit(*d, D::IDC_EDIT_CHAR_WIDTH)->text(), "35");
    EXPECT_EQ(Edit(*d, D::IDC_EDIT_CHAR_HEIGHT)->text(), "80");
    EXPECT_TRUE(FindControl<QCheckBox>(d.get(), D::IDC_CHECK_USE_BOLD)->isChecked());
}

TEST_F(CrossSettingsDialogTest, FrenchTexts) {
    CTextManager::SetLanguage(kLanguageFrench);
    auto d = Open();
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Edition des paramètres de la croix"));
    EXPECT_EQ(FindControl<QPushButton>(d.get(), IDOK)->text(), "Valider");
    EXPECT_EQ(FindControl<QPushButton>(d.get(), D::IDC_BUTTON_RESET_TO_DEFAULT)->text(),
              QString::fromUtf8("Remettre les paramètres par défaut"));
}

TEST_F(CrossSettingsDialogTest, OkStoresTheTypedValues) {
    {
        auto d = Open();
        Type(*d, D::IDC_EDIT_CHAR, "#");
        Type(*d, D::IDC_EDIT_CHAR_WIDTH, "50");
        Type(*d, D::IDC_EDIT_CHAR_HEIGHT, " 120 ");
        // The box opens ticked because the record holds 1, so one click stores 0.
        QTest::mouseClick(FindControl<QCheckBox>(d.get(), D::IDC_CHECK_USE_BOLD), Qt::LeftButton);
        Click(*d, IDOK);
        EXPECT_EQ(d->result(), QDialog::Accepted);
    }
    EXPECT_EQ(settings.GetCrossChar(), "#");
    EXPECT_EQ(settings.printCrossCharX, 50);
    EXPECT_EQ(settings.printCrossCharY, 120);
    EXPECT_EQ(settings.printCrossBoldFont, 0);
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(CrossSettingsDialogTest, TheCharacterEditTakesOneCharacterAndAnEmptyOneStoresX) {
    {
        auto d = Open();
        Type(*d, D::IDC_EDIT_CHAR, "ab");
        EXPECT_EQ(Edit(*d, D::IDC_EDIT_CHAR)->text(), "a");
        Edit(*d, D::IDC_EDIT_CHAR)->clear();
        Click(*d, IDOK);
    }
    EXPECT_EQ(settings.GetCrossChar(), "x");
}

// Cancel reports Rejected, yet the valid width 0 still replaces 35; the untouched height stays 80.
TEST_F(CrossSettingsDialogTest, CancelKeepsTheEditsAsOkDoes) {
    {
        auto d = Open();
        Type(*d, D::IDC_EDIT_CHAR_WIDTH, "0");
        Click(*d, IDCANCEL);
        EXPECT_EQ(d->result(), QDialog::Rejected);
    }
    EXPECT_EQ(settings.printCrossCharX, 0);
    EXPECT_EQ(settings.printCrossCharY, 80);
}

TEST_F(CrossSettingsDialogTest, ResetWritesTheDefaultsAtOnceAndCancelKeepsThem) {
    auto d = Open();
    Click(*d, D::IDC_BUTTON_RESET_TO_DEFAULT);
    EXPECT_EQ(settings.GetCrossChar(), "x");
    EXPECT_EQ(settings.printCrossCharX, 0);
    EXPECT_EQ(settings.printCrossCharY, 0);
    EXPECT_EQ(settings.printCrossBoldFont, 0);
    EXPECT_EQ(Edit(*d, D::IDC_EDIT_CHAR)->text(), "x");
    EXPECT_EQ(Edit(*d, D::IDC_EDIT_CHAR_HEIGHT)->text(), "0");
    EXPECT_FALSE(FindControl<QCheckBox>(d.get(), D::IDC_CHECK_USE_BOLD)->isChecked());
    Click(*d, IDCANCEL);
    // Destroys the dialog, so the checks below also prove that closing does not bring back 35 and
    // 80.
    d.reset();
    EXPECT_EQ(settings.GetCrossChar(), "x");
    EXPECT_EQ(settings.printCrossCharX, 0);
    EXPECT_EQ(settings.printCrossCharY, 0);
    EXPECT_EQ(settings.printCrossBoldFont, 0);
}

struct BadSize {
    int edit;
    const char* typed;
};

// An empty edit is refused, not read as 0, and "99999999999" exceeds a 32-bit int. Unlike a valid
// edit, a refused one is not stored on Cancel.
TEST_F(CrossSettingsDialogTest, OkRefusesASizeOutside0To1024AndCancelKeepsTheRecordValue) {
    const BadSize cases[] = {{D::IDC_EDIT_CHAR_WIDTH, "1025"}, {D::IDC_EDIT_CHAR_WIDTH, "-1"},
                             {D::IDC_EDIT_CHAR_HEIGHT, "abc"}, {D::IDC_EDIT_CHAR_HEIGHT, ""},
                             {D::IDC_EDIT_CHAR_WIDTH, "99999999999"}};
    for (const BadSize& c : cases) {
        // The recorder lives as long as the fixture, so each case starts from an empty list to
        // count its own message.
        box.shown.clear();
        {
            auto d = Open();
            Type(*d, c.edit, c.typed);
            Click(*d, IDOK);
            EXPECT_TRUE(d->isVisible()) << c.typed;
            ASSERT_EQ(box.shown.size(), 1u) << c.typed;
            EXPECT_EQ(box.shown[0].text, "Please enter an integer between 0 and 1024.");
            // The whole refused text is selected, so typing replaces it.
            EXPECT_EQ(Edit(*d, c.edit)->selectedText(), Edit(*d, c.edit)->text());
            Click(*d, IDCANCEL);
        }
        EXPECT_EQ(settings.printCrossCharX, 35) << c.typed;
        EXPECT_EQ(settings.printCrossCharY, 80) << c.typed;
    }
}

TEST_F(CrossSettingsDialogTest, TheFieldMessageSpeaksTheProgramsLanguage) {
    CTextManager::SetLanguage(kLanguageFrench);
    auto d = Open();
    Type(*d, D::IDC_EDIT_CHAR_HEIGHT, "2000");
    Click(*d, IDOK);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Veuillez entrer un nombre entier compris entre 0 et 1024.");
}

// Both ends of the range are inclusive, and OK then closes the dialog.
TEST_F(CrossSettingsDialogTest, TheLimitsThemselvesAreAccepted) {
    {
        auto d = Open();
        Type(*d, D::IDC_EDIT_CHAR_WIDTH, "1024");
        Type(*d, D::IDC_EDIT_CHAR_HEIGHT, "0");
        Click(*d, IDOK);
        EXPECT_FALSE(d->isVisible());
    }
    EXPECT_EQ(settings.printCrossCharX, 1024);
    EXPECT_EQ(settings.printCrossCharY, 0);
}

// Constructing and destroying the dialog without showing it must leave the record alone.
TEST_F(CrossSettingsDialogTest, ADialogNeverOpenedStoresNothing) {
    { D d(nullptr, &settings); }
    EXPECT_EQ(settings.GetCrossChar(), "o");
    EXPECT_EQ(settings.printCrossCharX, 35);
}

// Fails only if the picture cannot be saved; its contents are not compared.
TEST_F(CrossSettingsDialogTest, Screenshot) {
    auto d = Open();
    EXPECT_TRUE(d->grab().save(QString::fromStdString(testing::TempDir() + "cross_settings_dialog.png")));
}

}  // namespace
