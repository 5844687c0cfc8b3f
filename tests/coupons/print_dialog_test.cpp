/*
 * Drives the print dialog as a user would, with clicks and key presses on controls found by id,
 * then checks the shared CPrintSettings, the state of the controls and the recorded messages. The
 * dialog works on the fixture's settings through a pointer, so a test sets them before Open and
 * reads the same object afterwards. Settings count coupons and grids from 0, while the edits show
 * them from 1. Messages and stored values stay in memory, so a refused number turns up as an entry
 * in box.shown and nothing blocks the run.
 */
#include "coupons/print_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <set>

#include "base/print_settings.h"
#include "base/registry_settings.h"
#include "base/text_manager.h"
#include "coupons/cross_settings_dialog.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"

namespace {

using D = CDialogPrint;

class PrintDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // Drops a text manager that an earlier test may have switched to French.
        CTextManager::DeleteInstance();
        SetMessageBox(&box);
        SetSettingsStore(&store);
        // The indexes below run from 0: lastCoupon 3 is the fourth and last coupon, while lastGrid
        // 8 is the ninth of ten grids, which leaves the arrow test one step upwards.
        settings.couponCount = 4;
        settings.gridCount = 10;
        settings.gridsPerCoupon = 3;
        settings.printMode = CPrintSettings::kPrintCouponRange;
        settings.firstCoupon = 0;
        settings.lastCoupon = 3;
        settings.oneCoupon = 1;
        settings.firstGrid = 2;
        settings.lastGrid = 8;
        // All four values differ, so two edits mixed up with each other would fail a comparison.
        settings.mX = 12;
        settings.mY = -7;
        settings.sX = 99;
        settings.sY = 102;
        settings.printName = 0;
        settings.SetCrossChar("o");
    }
    void TearDown() override {
        SetSettingsStore(nullptr);
        SetMessageBox(nullptr);
        CTextManager::DeleteInstance();
    }
    // The caller owns the dialog. It is shown rather than executed, so the test goes on while it
    // is open, and the lock is set before it appears.
    std::unique_ptr<D> Open(bool locked = false) {
        auto dialog = std::make_unique<D>(nullptr, &settings);
        dialog->SetLocked(locked);
        dialog->show();
        return dialog;
    }
    // The plain QWidget default is enough for clicks and enabled states. The check is an EXPECT
    // because gtest's ASSERT macros need a function that returns void.
    template <class T = QWidget>
    static T* Ctl(D& d, int id) {
        T* control = FindControl<T>(&d, id);
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    static QString Text(D& d, int id) { return Ctl<QLineEdit>(d, id)->text(); }
    // Empties the edit first, so an empty text leaves it empty, then types key by key through the
    // edit's own key handling.
    static void Type(D& d, int id, const char* text) {
        QLineEdit* edit = Ctl<QLineEdit>(d, id);
        edit->clear();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    // Near the left edge: a radio or a check answers only on its mark and its text.
    static void Click(D& d, int id) {
        QWidget* control = Ctl(d, id);
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, control->height() / 2));
    }
    // One press is one step. A disabled spin takes no clicks, so the print mode has to enable it
    // first.
    static void Arrow(D& d, int spin, bool up) {
        auto* s = Ctl<CSpinButtonCtrl>(d, spin);
        QTest::mouseClick(up ? s->UpButton() : s->DownButton(), Qt::LeftButton);
    }
    // Chooses a printer with the keyboard, from the top of the list.
    static void ChoosePrinter(D& d, const char* name) {
        // Home leads to entry 0 whatever was chosen before, and one Down for each line then
        // reaches the entry, so a test can choose twice. The last assertion catches keys that did
        // not arrive.
        auto* combo = Ctl<QComboBox>(d, D::IDC_COMBO_PRINTER);
        const int index = combo->findText(QString::fromUtf8(name));
        ASSERT_GE(index, 0) << name;
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentIndex(), index);
    }

    CPrintSettings settings;
    CRecordingMessageBox box;
    CMemorySettingsStore store;
};

TEST_F(PrintDialogTest, OpensOnTheSettingsWithTheGenericPrinterChosen) {
    settings.mX = 180;  // whatever the settings hold, the list opens on the generic entry
    auto d = Open();
    EXPECT_EQ(d->windowTitle(), "Print grids on official coupons");
    EXPECT_EQ(Ctl<QGroupBox>(*d, D::IDC_GROUP_PARAMETER)->title(), "Printer configuration");
    EXPECT_EQ(Ctl<QPushButton>(*d, IDOK)->text(), "Print");
    // This label is French in the English dialog too; FrenchTexts expects the same words.
    EXPECT_EQ(Ctl<QCheckBox>(*d, D::IDC_CHECK_PRINT_PRICE)->text(), "Imprimer le prix et cumul");
    auto* combo = Ctl<QComboBox>(*d, D::IDC_COMBO_PRINTER);
    EXPECT_EQ(combo->count(), D::kPresetCount);
    EXPECT_EQ(combo->currentText(), "Generic printer");
    EXPECT_EQ(Text(*d, D::IDC_EDIT_MARGIN_X), "180");
    EXPECT_EQ(Text(*d, D::IDC_EDIT_MARGIN_Y), "-7");
    EXPECT_EQ(Text(*d, D::IDC_EDIT_SCALE_X), "99");
    EXPECT_EQ(Text(*d, D::IDC_EDIT_SCALE_Y), "102");
    // Ranges are shown 1-based.
    EXPECT_EQ(Text(*d, D::IDC_EDIT_FROM), "1");
    EXPECT_EQ(Text(*d, D::IDC_EDIT_TO), "4");
    EXPECT_EQ(Text(*d, D::IDC_EDIT_ONE), "2");
    EXPECT_EQ(Text(*d, D::IDC_EDIT_GRID_FROM), "3");
    EXPECT_EQ(Text(*d, D::IDC_EDIT_GRID_TO), "9");
    // The fixture sets neither the cross flag nor the driver mode, so the ticked cross and the
    // vector radio come from a fresh CPrintSettings.
    EXPECT_TRUE(Ctl<QCheckBox>(*d, D::IDC_CHECK_PRINT_CROSS)->isChecked());
    EXPECT_FALSE(Ctl<QCheckBox>(*d, D::IDC_CHECK_PRINT_NAME)->isChecked());
    EXPECT_TRUE(Ctl<QRadioButton>(*d, D::IDC_RADIO_CUSTOM)->isChecked());
    EXPECT_TRUE(Ctl<QRadioButton>(*d, D::IDC_RADIO_VECTOR)->isChecked());
    EXPECT_FALSE(Ctl<QRadioButton>(*d, D::IDC_RADIO_RASTER)->isChecked());
    // The upper limits come from the counts, not from the chosen range: 10 for the grids, although
    // the edit shows 9.
    EXPECT_EQ(Ctl<CSpinButtonCtrl>(*d, D::IDC_SPIN_FROM)->GetUpper(), 4);
    EXPECT_EQ(Ctl<CSpinButtonCtrl>(*d, D::IDC_SPIN_GRID_TO)->GetUpper(), 10);
}

TEST_F(PrintDialogTest, FrenchTexts) {
    CTextManager::SetLanguage(kLanguageFrench);
    auto d = Open();
    EXPECT_EQ(d->windowTitle(), "Impression des grilles sur bulletins officiels");
    EXPECT_EQ(Ctl<QComboBox>(*d, D::IDC_COMBO_PRINTER)->currentText(), QString::fromUtf8("Imprimante générique"));
    // The generic entry is translated in the preset data as well, not just in the combo.
    EXPECT_EQ(d->GetPresets()[0].name, "Imprimante g\u00e9n\u00e9rique");
    EXPECT_EQ(Ctl<QRadioButton>(*d, D::IDC_RADIO_CUSTOM_GRID)->text(), "Grilles de");
    EXPECT_EQ(GetControlText(Ctl(*d, D::IDC_STATIC_A2)), QString::fromUtf8("à"));
    EXPECT_EQ(Ctl<QCheckBox>(*d, D::IDC_CHECK_PRINT_PRICE)->text(), "Imprimer le prix et cumul");
}

TEST_F(PrintDialogTest, ThePresetListHasItsPrintersInOrderAndEighteenRasterOnes) {
    auto d = Open();
    const auto& presets = d->GetPresets();
    // An ASSERT, because the fixed indexes below would read past the end of a shorter list.
    ASSERT_EQ(presets.size(), static_cast<size_t>(D::kPresetCount));
    EXPECT_EQ(presets[1].name, "Brother HL 1250");
    EXPECT_EQ(presets[13].name, "Canon Smartbase MP 730 Photo");
    EXPECT_EQ(presets[44].name, "HP 920C");
    EXPECT_EQ(presets[54].name, "Lexmark X6170");
    const std::set<std::string> raster = {
        "Brother HL 1250",   "Canon BJC 4100",         "Canon LBP 800",          "Canon LBP 810",
        "Canon Smartbase MP 730 Photo", "Epson Stylus Photo 750", "Epson Stylus Photo 830",
        "Epson Stylus Photo 895", "Epson Stylus cx3200", "Epson C40UX", "Epson C62", "HP 990CXI",
        "HP Deskjet 3550",   "HP Deskjet 1120C",       "HP LaserJet 1100",       "HP PSC1210",
        "HP PSC2110",        "HP 7350"};
    // ChoosePrinter looks entries up by text and findText gives the first match, so a second entry
    // of the same name could not be reached.
    std::set<std::string> names;
    for (const CPrinterPreset& p : presets) {
        names.insert(p.name);
        // Mode 1 is raster and 2 is vector. A preset missing from the set must be vector, so a new
        // raster printer has to be added to the set too.
        EXPECT_EQ(p.driverMode, raster.count(p.name) ? 1 : 2) << p.name;
    }
    EXPECT_EQ(names.size(), presets.size());  // no name twice
}

// Ties a print mode to its radio and to the range controls that must be usable in it. An empty set
// means that all of them are disabled.
struct ModeCase {
    int32_t mode;
    int radio;
    std::set<int> enabled;  // of the range edits and spins
};

TEST_F(PrintDialogTest, EachPrintModeEnablesItsOwnRangeControls) {
    // The loop below checks all ten in each mode, so a control left enabled by the previous mode
    // fails just like one that was not switched on.
    const std::set<int> rangeControls = {D::IDC_EDIT_ONE,       D::IDC_SPIN_ONE,      D::IDC_EDIT_FROM,
                                         D::IDC_EDIT_TO,        D::IDC_SPIN_FROM,     D::IDC_SPIN_TO,
                                         D::IDC_EDIT_GRID_FROM, D::IDC_EDIT_GRID_TO,  D::IDC_SPIN_GRID_FROM,
                                         D::IDC_SPIN_GRID_TO};
    const ModeCase cases[] = {
        {0, D::IDC_RADIO_ONE, {D::IDC_EDIT_ONE, D::IDC_SPIN_ONE}},
        {1, D::IDC_RADIO_CUSTOM, {D::IDC_EDIT_FROM, D::IDC_EDIT_TO, D::IDC_SPIN_FROM, D::IDC_SPIN_TO}},
        {2, D::IDC_RADIO_ALL, {}},
        {3, D::IDC_RADIO_CUSTOM_GRID, {D::IDC_EDIT_GRID_FROM, D::IDC_EDIT_GRID_TO, D::IDC_SPIN_GRID_FROM, D::IDC_SPIN_GRID_TO}},
    };
    for (const ModeCase& c : cases) {
        // Opened on the mode, and reached by a click on its radio from another mode.
        for (bool byClick : {false, true}) {
            // Opening on the following mode makes the click a real change: mode 0 starts from 1,
            // and mode 3 from (3 + 1) % 4 = 0.
            settings.printMode = byClick ? (c.mode + 1) % 4 : c.mode;
            auto d = Open();
            if (byClick) Click(*d, c.radio);
            // In the round without a click, this shows that opening the dialog does not rewrite
            // the mode.
            EXPECT_EQ(settings.printMode, c.mode);
            EXPECT_TRUE(Ctl<QRadioButton>(*d, c.radio)->isChecked()) << c.mode;
            for (int id : rangeControls)
                EXPECT_EQ(Ctl(*d, id)->isEnabled(), c.enabled.count(id) == 1) << c.mode << " " << id;
        }
    }
}

TEST_F(PrintDialogTest, TheDriverRadiosSetTheModeAndTheCrossButtonFollowsIt) {
    auto d = Open();
    EXPECT_TRUE(Ctl(*d, D::IDC_BUTTON_CROSS_SETTINGS)->isEnabled());
    Type(*d, D::IDC_EDIT_MARGIN_X, "-30");  // taken on the way
    // Changing the driver mode reads the edits into the settings, so -30 arrives without a press
    // on Print.
    Click(*d, D::IDC_RADIO_RASTER);
    EXPECT_EQ(settings.driverMode, CPrintSettings::kDriverRaster);
    EXPECT_EQ(settings.mX, -30);
    EXPECT_FALSE(Ctl(*d, D::IDC_BUTTON_CROSS_SETTINGS)->isEnabled());
    Click(*d, D::IDC_RADIO_VECTOR);
    EXPECT_EQ(settings.driverMode, CPrintSettings::kDriverVector);
    EXPECT_TRUE(Ctl(*d, D::IDC_BUTTON_CROSS_SETTINGS)->isEnabled());
}

TEST_F(PrintDialogTest, LockedLeavesOnlyTheRangesUsable) {
    auto d = Open(true);
    for (int id : {D::IDC_COMBO_PRINTER, D::IDC_EDIT_MARGIN_X, D::IDC_EDIT_MARGIN_Y, D::IDC_EDIT_SCALE_X,
                   D::IDC_EDIT_SCALE_Y, D::IDC_CHECK_PRINT_CROSS, D::IDC_CHECK_PRINT_NAME,
                   D::IDC_CHECK_PRINT_NUM_BULLETIN, D::IDC_CHECK_PRINT_PRICE, D::IDC_RADIO_RASTER,
                   D::IDC_RADIO_VECTOR, D::IDC_BUTTON_CROSS_SETTINGS})
        EXPECT_FALSE(Ctl(*d, id)->isEnabled()) << id;
    // A mode change sets the enabled states afresh: it must open the single coupon's edit and spin
    // without undoing the lock.
    Click(*d, D::IDC_RADIO_ONE);
    EXPECT_EQ(settings.printMode, CPrintSettings::kPrintOneCoupon);
    EXPECT_TRUE(Ctl(*d, D::IDC_EDIT_ONE)->isEnabled());
    Type(*d, D::IDC_EDIT_ONE, "3");
    Arrow(*d, D::IDC_SPIN_ONE, true);
    EXPECT_EQ(Text(*d, D::IDC_EDIT_ONE), "4");
    // Still locked after the controls were refreshed.
    EXPECT_FALSE(Ctl(*d, D::IDC_EDIT_MARGIN_X)->isEnabled());
    // Vector mode would enable this button, as the driver radio test shows, so the lock has to win
    // here.
    EXPECT_FALSE(Ctl(*d, D::IDC_BUTTON_CROSS_SETTINGS)->isEnabled());
}

TEST_F(PrintDialogTest, APresetFillsTheCalibrationAndKeepsTheCrossCharacter) {
    auto d = Open();
    // Starts from raster, so the vector mode checked below must have come from the preset.
    Click(*d, D::IDC_RADIO_RASTER);
    ChoosePrinter(*d, "Lexmark X5250");
    EXPECT_EQ(settings.mX, -28);
    EXPECT_EQ(settings.mY, -23);
    EXPECT_EQ(settings.sX, 100);
    EXPECT_EQ(settings.sY, 101);
    EXPECT_EQ(settings.driverMode, CPrintSettings::kDriverVector);
    // Weight and size of the cross belong to the preset; the character does not and keeps the
    // fixture's value.
    EXPECT_EQ(settings.printCrossBoldFont, 1);
    EXPECT_EQ(settings.printCrossCharX, 50);
    EXPECT_EQ(settings.printCrossCharY, 120);
    EXPECT_EQ(settings.GetCrossChar(), "o");
    EXPECT_EQ(Text(*d, D::IDC_EDIT_MARGIN_X), "-28");
    EXPECT_EQ(Text(*d, D::IDC_EDIT_SCALE_Y), "101");
    EXPECT_TRUE(Ctl<QRadioButton>(*d, D::IDC_RADIO_VECTOR)->isChecked());
    EXPECT_TRUE(Ctl(*d, D::IDC_BUTTON_CROSS_SETTINGS)->isEnabled());

    // Nothing of the first preset may remain: the cross width goes back from 50 to 0.
    ChoosePrinter(*d, "HP LaserJet 1100");
    EXPECT_EQ(settings.mX, 199);
    EXPECT_EQ(settings.mY, -72);
    EXPECT_EQ(settings.sY, 100);
    EXPECT_EQ(settings.printCrossCharX, 0);
    EXPECT_EQ(settings.driverMode, CPrintSettings::kDriverRaster);
    EXPECT_FALSE(Ctl(*d, D::IDC_BUTTON_CROSS_SETTINGS)->isEnabled());
}

TEST_F(PrintDialogTest, TheArrowsStepWithinOneToTheCount) {
    settings.printMode = CPrintSettings::kPrintGridRange;
    auto d = Open();
    // The arrow updates edit and settings at once: 3 becomes 4 on screen and index 3 in firstGrid.
    Arrow(*d, D::IDC_SPIN_GRID_FROM, true);
    EXPECT_EQ(Text(*d, D::IDC_EDIT_GRID_FROM), "4");
    EXPECT_EQ(settings.firstGrid, 3);
    Type(*d, D::IDC_EDIT_GRID_FROM, "1");
    Arrow(*d, D::IDC_SPIN_GRID_FROM, false);
    EXPECT_EQ(Text(*d, D::IDC_EDIT_GRID_FROM), "1");
    Arrow(*d, D::IDC_SPIN_GRID_TO, true);
    EXPECT_EQ(Text(*d, D::IDC_EDIT_GRID_TO), "10");
    Arrow(*d, D::IDC_SPIN_GRID_TO, true);
    EXPECT_EQ(Text(*d, D::IDC_EDIT_GRID_TO), "10");
    EXPECT_EQ(settings.lastGrid, 9);
    // A value typed beyond the count comes back within it at the first arrow.
    Type(*d, D::IDC_EDIT_GRID_FROM, "50");
    // The result is limited to the range, not counted down from what was typed: 50 gives 10, not
    // 49.
    Arrow(*d, D::IDC_SPIN_GRID_FROM, false);
    EXPECT_EQ(Text(*d, D::IDC_EDIT_GRID_FROM), "10");
    EXPECT_EQ(settings.firstGrid, 9);
}

TEST_F(PrintDialogTest, WithNothingToPrintTheArrowsLeaveTheValue) {
    // With no coupons the range from 1 to 0 is empty, so the edit keeps the 2 that stands for
    // oneCoupon 1.
    settings.couponCount = 0;
    settings.printMode = CPrintSettings::kPrintOneCoupon;
    auto d = Open();
    Arrow(*d, D::IDC_SPIN_ONE, true);
    Arrow(*d, D::IDC_SPIN_ONE, false);
    EXPECT_EQ(Text(*d, D::IDC_EDIT_ONE), "2");
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(PrintDialogTest, PrintStoresTheChoicesAndTypedRangesReachTheSettingsAsTheyAre) {
    // Set beforehand so that its clearing shows: unticking the price box turns printBet off along
    // with printPrice.
    settings.printBet = 1;
    auto d = Open();
    Type(*d, D::IDC_EDIT_MARGIN_X, "-35");
    Type(*d, D::IDC_EDIT_MARGIN_Y, "-8");
    Type(*d, D::IDC_EDIT_SCALE_Y, "97");
    // Neither number fits the 4 coupons. The dialog merely subtracts 1, giving -1 and 76, and
    // leaves the range check to PrintCoupons.
    Type(*d, D::IDC_EDIT_FROM, "0");
    Type(*d, D::IDC_EDIT_TO, "77");
    Click(*d, D::IDC_CHECK_PRINT_NAME);
    Click(*d, D::IDC_CHECK_PRINT_PRICE);
    Click(*d, IDOK);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(settings.mX, -35);
    EXPECT_EQ(settings.mY, -8);
    EXPECT_EQ(settings.sY, 97);
    EXPECT_EQ(settings.firstCoupon, -1);
    EXPECT_EQ(settings.lastCoupon, 76);
    EXPECT_EQ(settings.printName, 1);
    EXPECT_EQ(settings.printPrice, 0);
    EXPECT_EQ(settings.printBet, 0);
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(PrintDialogTest, PrintRefusesAWrongNumberAndStaysOpen) {
    // Letters, nothing at all, a fraction, and a whole number above 2147483647, the largest that a
    // 32-bit int holds.
    const char* cases[] = {"abc", "", "1.5", "3000000000"};
    for (const char* typed : cases) {
        box.shown.clear();
        auto d = Open();
        Type(*d, D::IDC_EDIT_SCALE_X, typed);
        Click(*d, IDOK);
        EXPECT_TRUE(d->isVisible()) << typed;
        ASSERT_EQ(box.shown.size(), 1u) << typed;
        EXPECT_EQ(box.shown[0].text, "Please enter an integer.");
        EXPECT_EQ(settings.sX, 99) << typed;
        Type(*d, D::IDC_EDIT_SCALE_X, "98");
        Click(*d, IDOK);
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(settings.sX, 98);
        // The settings outlast the dialog, so the next case needs the starting value back.
        settings.sX = 99;
    }
}

TEST_F(PrintDialogTest, AWrongNumberMetOnTheWayIsReportedAndPutBack) {
    auto d = Open();
    // Two edits are wrong, yet the click brings one message. Both go back to the values in the
    // settings, and the mode change still goes through.
    Type(*d, D::IDC_EDIT_MARGIN_Y, "x");
    Type(*d, D::IDC_EDIT_SCALE_Y, "y");
    Click(*d, D::IDC_RADIO_ALL);
    EXPECT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(settings.printMode, CPrintSettings::kPrintAllCoupons);
    EXPECT_EQ(Text(*d, D::IDC_EDIT_MARGIN_Y), "-7");
    EXPECT_EQ(Text(*d, D::IDC_EDIT_SCALE_Y), "102");
}

TEST_F(PrintDialogTest, CancelAfterAPresetWritesNothingToTheRegistry) {
    CRegistrySettings registry(kProgramKeyPath);
    settings.SaveToRegistry(registry);
    CPrintSettings before;
    // Read back rather than copied from settings, so that before and after have both passed
    // through storing and loading.
    before.LoadFromRegistry(registry);
    {
        auto d = Open();
        // This already changes the settings object, so the comparison below is between what the
        // store held before and after.
        ChoosePrinter(*d, "Canon LBP 810");
        Click(*d, IDCANCEL);
        EXPECT_EQ(d->result(), QDialog::Rejected);
    }
    CPrintSettings after;
    after.LoadFromRegistry(registry);
    EXPECT_EQ(after.mX, before.mX);
    EXPECT_EQ(after.driverMode, before.driverMode);
    EXPECT_EQ(after.printBet, before.printBet);
}

TEST_F(PrintDialogTest, TheCrossButtonEditsTheSameSettings) {
    auto d = Open();
    bool seen = false;
    // The click on the cross button returns after the modal dialog has closed. The timer is
    // therefore armed first and fires inside the modal loop, where it has to press OK to let the
    // test go on.
    QTimer::singleShot(0, [&] {
        auto* cross = qobject_cast<CDialogPrintCrossSettings*>(QApplication::activeModalWidget());
        ASSERT_NE(cross, nullptr);
        seen = true;
        EXPECT_EQ(FindControl<QLineEdit>(cross, CDialogPrintCrossSettings::IDC_EDIT_CHAR)->text(), "o");
        auto* width = FindControl<QLineEdit>(cross, CDialogPrintCrossSettings::IDC_EDIT_CHAR_WIDTH);
        width->clear();
        QTest::keyClicks(width, "40");
        QTest::mouseClick(FindControl<QPushButton>(cross, IDOK), Qt::LeftButton);
    });
    Click(*d, D::IDC_BUTTON_CROSS_SETTINGS);
    EXPECT_TRUE(seen);
    EXPECT_EQ(settings.printCrossCharX, 40);
    EXPECT_TRUE(d->isVisible());
}

// Leaves a picture in each language to look at; the check is just that the files could be written.
TEST_F(PrintDialogTest, Screenshots) {
    for (int32_t language : {kLanguageEnglish, kLanguageFrench}) {
        CTextManager::SetLanguage(language);
        auto d = Open();
        const std::string name = language == kLanguageFrench ? "print_dialog_fr.png" : "print_dialog_en.png";
        EXPECT_TRUE(d->grab().save(QString::fromStdString(testing::TempDir() + name)));
    }
}

}  // namespace
