/*
 * Builds a small two-language dialog and checks its texts, control lookup and layout, then checks
 * how dialog units become pixels and how doubles are written and read. The sample registers its
 * texts while it is constructed, the base class applies them before the first show, and a later
 * language change is followed by another ApplyTexts. Texts and language live in a shared manager,
 * which the fixture deletes before and after each test so that no language carries over.
 */
#include "ui/localised_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Has one control of each kind that item texts must reach, and counts the calls to ApplyTexts.
class CDialogSample : public CLocalisedDialog {
public:
    enum : int { IDC_LABEL = 1001, IDC_BUTTON = 1002, IDC_CHECK = 1003, IDC_GROUP = 1004, IDC_EDIT = 1005,
                 IDC_NOTES = 1006, IDC_PLAIN = 1007 };
    CDialogSample() {
        SetTemplateSize(200, 100);
        AddControl<QLabel>(IDC_LABEL, 7, 7, 100, 8);
        AddControl<QPushButton>(IDC_BUTTON, 7, 20, 50, 14);
        AddControl<QCheckBox>(IDC_CHECK, 7, 40, 80, 10);
        AddControl<QGroupBox>(IDC_GROUP, 100, 7, 90, 60);
        AddControl<QLineEdit>(IDC_EDIT, 7, 60, 40, 14);
        AddControl<QPlainTextEdit>(IDC_NOTES, 7, 76, 80, 20);
        AddControl<QWidget>(IDC_PLAIN, 100, 70, 20, 20);
        // This virtual call, and any made from inside it, reaches the overrides here because the
        // object is already a CDialogSample; a call from the base constructor would not.
        FillTexts();
    }
    std::string GetSectionName() const override { return "DialogSample"; }
    void FillTexts() override {
        AddText("DIALOG_TITLE", "Sample", "Exemple");
        AddText("IDC_LABEL", "Label", "Étiquette");
        AddText("IDC_BUTTON", "Press", "Appuyer");
        AddText("IDC_CHECK", "Check", "Cocher");
        AddText("IDC_GROUP", "Group", "Groupe");
    }
    void ApplyTexts() override {
        ++applied;
        ApplyTitle();
        ApplyItemText(IDC_LABEL, "IDC_LABEL");
        ApplyItemText(IDC_BUTTON, "IDC_BUTTON");
        ApplyItemText(IDC_CHECK, "IDC_CHECK");
        ApplyItemText(IDC_GROUP, "IDC_GROUP");
        ApplyItemText(9999, "IDC_LABEL");  // no such control: skipped
    }
    int applied = 0;
};

class LocalisedDialogTest : public testing::Test {
protected:
    void SetUp() override { CTextManager::DeleteInstance(); }
    void TearDown() override { CTextManager::DeleteInstance(); }
};

TEST_F(LocalisedDialogTest, TextsAreAppliedOnceBeforeTheFirstShowAndAgainOnALanguageChange) {
    CDialogSample dialog;
    EXPECT_EQ(dialog.applied, 0);
    // Texts are registered by now but not yet in the controls; that happens on the first show.
    EXPECT_EQ(dialog.GetItemText(CDialogSample::IDC_LABEL), "");
    dialog.show();
    dialog.hide();
    dialog.show();
    // The second show must not apply the texts again, as that would overwrite whatever the program
    // had put into the controls since.
    EXPECT_EQ(dialog.applied, 1);
    EXPECT_EQ(dialog.windowTitle(), "Sample");

    CTextManager::SetLanguage(kLanguageFrench);
    // Both languages were registered at construction, so applying the texts again is enough and
    // FillTexts is not repeated.
    dialog.ApplyTexts();
    EXPECT_EQ(dialog.windowTitle(), "Exemple");
    const struct {
        int id;
        const char* text;
    } expected[] = {{CDialogSample::IDC_LABEL, "Étiquette"}, {CDialogSample::IDC_BUTTON, "Appuyer"},
                    {CDialogSample::IDC_CHECK, "Cocher"}, {CDialogSample::IDC_GROUP, "Groupe"}};
    for (const auto& e : expected) EXPECT_EQ(dialog.GetItemText(e.id), e.text) << e.id;
    EXPECT_EQ(dialog.GetControl<QGroupBox>(CDialogSample::IDC_GROUP)->title(), "Groupe");
}

TEST_F(LocalisedDialogTest, SetItemTextReachesEveryKindOfControl) {
    CDialogSample dialog;
    for (int id : {int(CDialogSample::IDC_LABEL), int(CDialogSample::IDC_BUTTON), int(CDialogSample::IDC_EDIT),
                   int(CDialogSample::IDC_NOTES), int(CDialogSample::IDC_GROUP)}) {
        // The accented letter checks that UTF-8 text survives the way into Qt's strings and back.
        CLocalisedDialog::SetItemText(&dialog, id, "é " + std::to_string(id));
        EXPECT_EQ(dialog.GetItemText(id), "é " + std::to_string(id));
    }
    EXPECT_EQ(dialog.GetControl<QLineEdit>(CDialogSample::IDC_EDIT)->text(), "é 1005");
    // A widget without a text takes it as its window text, and grows no property.
    dialog.SetItemText(CDialogSample::IDC_PLAIN, "x");
    // Qt's setProperty with an undeclared name adds a dynamic property, so writing "text" blindly
    // would leave one behind on a plain widget.
    EXPECT_FALSE(dialog.GetControl<QWidget>(CDialogSample::IDC_PLAIN)->property("text").isValid());
    EXPECT_EQ(dialog.GetItemText(CDialogSample::IDC_PLAIN), "x");
    // Missing controls are skipped.
    dialog.SetItemText(4242, "nothing");
    CLocalisedDialog::SetItemText(nullptr, 1, "nothing");
    EXPECT_EQ(dialog.GetItemText(4242), "");
    EXPECT_EQ(dialog.GetControl<QLabel>(CDialogSample::IDC_BUTTON), nullptr);  // wrong type
}

TEST(DialogUnits, ConvertCornersWithRounding) {
    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
    // height: 456 * 6 / 4 = 684, and 95 * 13 / 8 = 154.375 gives 154.
    const CDialogUnits units(6, 13);  // the classic 8-point dialog font
    EXPECT_EQ(units.X(4), 6);
    EXPECT_EQ(units.Y(8), 13);
    EXPECT_EQ(units.X(1), 2);  // 1.5 rounds up
    EXPECT_EQ(units.Size(456, 95), QSize(684, 154));
    // Touching controls keep touching whatever the rounding.
    const QRect a = units.Rect(7, 9, 3, 3), b = units.Rect(10, 12, 3, 3);
    // Corners are converted, not sizes: the shared edge at 10 becomes 15 for both. Converting the
    // width separately would give 11 + 5 = 16 and an overlap. The + 1 is there because
    // QRect::right() is the last pixel inside.
    EXPECT_EQ(a.right() + 1, b.left());
    EXPECT_EQ(a.bottom() + 1, b.top());

    // The braces keep this from being read as a function declaration. The default font depends on
    // the machine, so only relations are checked.
    const CDialogUnits fromFont{QFont()};
    EXPECT_GT(fromFont.BaseX(), 0);
    EXPECT_GT(fromFont.BaseY(), fromFont.BaseX());
}

TEST_F(LocalisedDialogTest, ControlsCarryTheirIdAndTemplatePlace) {
    CDialogSample dialog;
    auto* button = dialog.GetControl<QPushButton>(CDialogSample::IDC_BUTTON);
    ASSERT_NE(button, nullptr);
    // The control's id is kept as the widget's object name in decimal digits.
    EXPECT_EQ(button->objectName(), "1002");
    EXPECT_EQ(button->geometry(), dialog.Units().Rect(7, 20, 50, 14));
    EXPECT_EQ(dialog.size(), dialog.Units().Size(200, 100));
    EXPECT_EQ(FindControl(&dialog, 1002), button);
}

}  // namespace

namespace {

TEST(DoubleField, ShowsTheShortestTextThatReadsBackTheSameValue) {
    // 1.5 to the 15th is 437.893890380859375; its first 15 digits read back as a neighbouring
    // double, so a 16th is needed. 0.1 needs just one.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1.5, "1.5"},
        {0.1, "0.1"},
        {std::pow(1.5, 15), "437.8938903808594"},  // 15 digits would read back another value
        {2.0 / 3.0, "0.6666666666666666"},
        {1e6, "1000000"},
        {-2.75, "-2.75"},
        {1e-7, "1e-07"},
        {1e20, "1e+20"},
    };
    for (const auto& c : cases) {
        const QString text = FormatDoubleField(c.value);
        EXPECT_EQ(text.toStdString(), c.text);
        // No case has the value -1, so a parser that leaves its output unset is noticed.
        double back = -1;
        ASSERT_TRUE(ParseDoubleField(text, back)) << c.text;
        // The comparison is exact on purpose: showing and reading a field must not alter the
        // value.
        EXPECT_EQ(back, c.value) << c.text;
    }
}

TEST(DoubleField, ReadsACommaAndRefusesWhatIsNoFiniteNumber) {
    double value = 9;
    EXPECT_TRUE(ParseDoubleField(" 1,25 ", value));
    EXPECT_EQ(value, 1.25);
    // 1e999 is well formed but too large for a double, so it is refused like "inf". A refusal must
    // also leave the caller's value alone, hence the 9.
    for (const char* refused : {"", "abc", "1.5x", "inf", "nan", "1e999"}) {
        value = 9;
        EXPECT_FALSE(ParseDoubleField(refused, value)) << refused;
        EXPECT_EQ(value, 9) << refused;
    }
}

}  // namespace
