#include "ui/grid_display_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "base/display_scales.h"
#include "base/registry_settings.h"
#include "base/text_manager.h"
#include "model/grid.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"
#include "ui/bitmaps.h"
#include "ui/grid_sign_editor.h"

namespace {

class GridDisplayDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // The dialog is built last, so that it starts with default settings and the in-memory
        // store in place.
        ResetAll();
        SetSettingsStore(&store);
        SetMessageBox(&box);
        dialog = std::make_unique<CDialogGridCustomView>();
    }
    void TearDown() override {
        // Goes first, while the store and the message box are still installed.
        dialog.reset();
        SetMessageBox(nullptr);
        SetSettingsStore(nullptr);
        ResetAll();
    }
    static void ResetAll() {
        CTextManager::DeleteInstance();
        ResetGridSettings();
        ResetDisplayScales();
        ResetDisplayOptions();
    }
    QLineEdit* Edit(int id) { return FindControl<QLineEdit>(dialog.get(), id); }
    void Press(int id) { QTest::mouseClick(FindControl<QPushButton>(dialog.get(), id), Qt::LeftButton); }
    void TypeSize(const char* width, const char* height) {
        Edit(1348)->setText(width);
        Edit(1349)->setText(height);
    }
    void Choose(int comboId, int index) { FindControl<QComboBox>(dialog.get(), comboId)->setCurrentIndex(index); }
    // No test writes 99, so getting it back means that the value is missing from the store, as
    // opposed to 0 or 1.
    uint32_t Stored(const char* name) { return GetProgramSettings().GetDword(name, 99); }

    CMemorySettingsStore store;
    CRecordingMessageBox box;
    std::unique_ptr<CDialogGridCustomView> dialog;
};

TEST_F(GridDisplayDialogTest, OpensOnTheSettingsInForce) {
    // The dialog already exists here, so the checks below prove that its controls and title are
    // filled when it is shown, not when it is built.
    scaleX = 6.0;
    scaleY = 5.0;
    SetNbMatch(13);
    SetDrawString("X");
    GetProgramSettings().WriteDword("DisallowPrintEdit", 1);
    CTextManager::SetLanguage(kLanguageFrench);
    dialog->show();
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Paramètres d'affichage de la grille"));
    EXPECT_EQ(Edit(1348)->text(), "66");   // 6 x 44 / 4
    EXPECT_EQ(Edit(1349)->text(), "378");  // 5 x 303 / 4, truncated
    EXPECT_EQ(FindControl<QComboBox>(dialog.get(), 1082)->currentText(), "13");
    EXPECT_EQ(FindControl<QComboBox>(dialog.get(), 1083)->currentText(), "X");
    EXPECT_TRUE(FindControl<QCheckBox>(dialog.get(), 1387)->isChecked());
    EXPECT_FALSE(FindControl<QCheckBox>(dialog.get(), 1415)->isChecked());
    EXPECT_TRUE(GetDisallowPrintEdit()) << "the registry value is read into the setting";
    EXPECT_EQ(GetNbMatch(), 13) << "opening changes nothing";
    EXPECT_EQ(GetDrawString(), "X");
    // Sixteen ruler boxes, one for each grid row, with ids three apart; none takes input.
    for (int id = 1268; id <= 1313; id += 3) EXPECT_FALSE(Edit(id)->isEnabled()) << id;
}

TEST_F(GridDisplayDialogTest, UpdateSetsTheScalesFromTheTypedSize) {
    struct Case {
        const char *width, *height;
        double sx, sy;
        const char *shownWidth, *shownHeight;
        size_t messages;
    };
    // The height is read before the width, and a refused height ends the reading: with 50 x 9999
    // the width stays 44. A number out of range is reported and then held to the limit, so 20
    // becomes 36, while text that is no number leaves the old value.
    const Case cases[] = {
        {"44", "303", 4.0, 4.0, "44", "303", 0},
        {"70", "500", 70 / 11.0, 500 / 75.75, "70", "500", 0},
        {"20", "303", 36 / 11.0, 4.0, "36", "303", 1},         // refused, then held to the range
        {"50", "9999", 44 / 11.0, 500 / 75.75, "44", "500", 1},  // the width is not read
        {"abc", "300", 44 / 11.0, 300 / 75.75, "44", "300", 1},  // not a number: the width stays
    };
    dialog->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        box.shown.clear();
        // Gives each case the same start, which is why the width that stays is 44. The messages
        // were cleared just before, so this press must not add one.
        Press(1123);  // back to 44 x 303 first
        TypeSize(c.width, c.height);
        Press(1350);
        EXPECT_DOUBLE_EQ(scaleX, c.sx);
        EXPECT_DOUBLE_EQ(scaleY, c.sy);
        EXPECT_EQ(Edit(1348)->text(), c.shownWidth);
        EXPECT_EQ(Edit(1349)->text(), c.shownHeight);
        EXPECT_EQ(box.shown.size(), c.messages);
        EXPECT_TRUE(dialog->rect().contains(dialog->GetPreview()->geometry())) << "the preview must fit";
        if (c.sy > 6) dialog->grab().save(QString::fromStdString(testing::TempDir() + "grid_display_largest.png"));
        // A surface keeps the scales it was given, so the preview has to be brought up to date
        // when the globals change.
        EXPECT_DOUBLE_EQ(dialog->GetPreview()->GetSurface().GetScaleX(), scaleX);
        EXPECT_EQ(dialog->GetPreview()->size(), dialog->GetPreview()->sizeHint());
    }
    Press(1123);
    EXPECT_DOUBLE_EQ(scaleX, 4.0);
    EXPECT_DOUBLE_EQ(scaleY, 4.0);
    EXPECT_EQ(dialog->GetPreview()->size(), QSize(44, 303));
}

TEST_F(GridDisplayDialogTest, ComputeFitsThePreviewToTheRuler) {
    dialog->show();
    Press(1122);
    const QRect first = Edit(1268)->geometry(), last = Edit(1313)->geometry();
    // The ruler runs from the top of its first box to the bottom of its last. Both sizes are held
    // to their ranges, 270 to 500 and 36 to 70.
    const int height = std::clamp(last.bottom() - first.top(), 270, 500);
    const int width = std::clamp(first.width(), 36, 70);
    EXPECT_EQ(dialog->GetHeight(), height);
    EXPECT_EQ(dialog->GetWidth(), width);
    EXPECT_DOUBLE_EQ(scaleY, height / 75.75);
    EXPECT_DOUBLE_EQ(scaleX, width / 11.0);
}

TEST_F(GridDisplayDialogTest, MatchesAndLetterChangeAtOnceAndCancelBringsThemBack) {
    dialog->show();
    // The list starts at 3 matches, so the index is the match count less 3.
    Choose(1082, 10);  // 13 matches
    EXPECT_EQ(GetNbMatch(), 13);
    Choose(1083, 2);
    EXPECT_EQ(GetDrawString(), "0");
    dialog->GetPreview()->grab();  // the pictures are chosen when it paints
    EXPECT_EQ(&dialog->GetPreview()->GetPictures(), &GetSignEditorPictures("0"));
    TypeSize("70", "500");
    Press(1350);
    FindControl<QCheckBox>(dialog.get(), 1415)->setChecked(true);
    Press(2);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(GetNbMatch(), 15);
    EXPECT_EQ(GetDrawString(), "N");
    EXPECT_DOUBLE_EQ(scaleX, 4.0);
    EXPECT_DOUBLE_EQ(scaleY, 4.0);
    EXPECT_FALSE(GetDownloadMatchAtStartup());
    EXPECT_EQ(Stored("DownloadMatchAtStartup"), 99u);
}

TEST_F(GridDisplayDialogTest, FewerMatchesClearThePreviewGrid) {
    dialog->show();
    CGrid& grid = *dialog->GetPreview()->GetGrid();
    grid.SetSignSet(15, SIGN_ALL);
    Choose(1082, 10);
    // Clearing leaves the rows of the game without signs and puts SIGN_1 into the rows beyond it.
    // With 13 matches the game is rows 0 to 12, so row 13 reads SIGN_1 and the full set put into
    // row 15 is gone.
    EXPECT_EQ(grid.GetSignSet(13), SIGN_1);
    EXPECT_EQ(grid.GetSignSet(15), SIGN_1);
    EXPECT_EQ(grid.GetSignSet(0), 0);
    const QImage shot = dialog->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(testing::TempDir() + "grid_display_13_matches.png")));
}

TEST_F(GridDisplayDialogTest, OkWritesTheOptionsAndKeepsTheChanges) {
    dialog->show();
    Choose(1082, 4);  // 7 matches
    FindControl<QCheckBox>(dialog.get(), 1387)->setChecked(true);
    FindControl<QCheckBox>(dialog.get(), 1415)->setChecked(true);
    TypeSize("55", "400");  // taken without the update button
    Press(1);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(GetNbMatch(), 7);
    EXPECT_TRUE(GetDisallowPrintEdit());
    EXPECT_TRUE(GetDownloadMatchAtStartup());
    EXPECT_EQ(Stored("DisallowPrintEdit"), 1u);
    EXPECT_EQ(Stored("DownloadMatchAtStartup"), 1u);
    EXPECT_DOUBLE_EQ(scaleX, 5.0);
    EXPECT_DOUBLE_EQ(scaleY, 400 / 75.75);
}

TEST_F(GridDisplayDialogTest, OkWithASizeOutOfRangeStaysOpenAndStoresNothing) {
    dialog->show();
    FindControl<QCheckBox>(dialog.get(), 1415)->setChecked(true);
    // 80 is over the limit of 70. The size is checked before the options are stored, so the ticked
    // box reaches neither the setting nor the store. The scales stay as well, whereas the update
    // button would hold the number to the limit.
    TypeSize("80", "303");
    Press(1);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Please enter an integer between 36 and 70.");
    EXPECT_FALSE(GetDownloadMatchAtStartup());
    EXPECT_EQ(Stored("DownloadMatchAtStartup"), 99u);
    EXPECT_DOUBLE_EQ(scaleX, 4.0);
    EXPECT_EQ(dialog->GetWidth(), 44);
}

TEST_F(GridDisplayDialogTest, OptionsGoThroughTheRegistry) {
    // Opposite values, so that mixing up the two names would show.
    GetProgramSettings().WriteDword("DisallowPrintEdit", 0);
    GetProgramSettings().WriteDword("DownloadMatchAtStartup", 1);
    LoadDisplayOptions(GetProgramSettings());
    EXPECT_FALSE(GetDisallowPrintEdit());
    EXPECT_TRUE(GetDownloadMatchAtStartup());
    SetDisallowPrintEdit(true);
    SaveDisplayOptions(GetProgramSettings());
    EXPECT_EQ(Stored("DisallowPrintEdit"), 1u);
    EXPECT_EQ(Stored("DownloadMatchAtStartup"), 1u);
}

TEST_F(GridDisplayDialogTest, LooksRightInBothLanguages) {
    for (int32_t language : {kLanguageEnglish, kLanguageFrench}) {
        CTextManager::SetLanguage(language);
        CDialogGridCustomView view;
        view.show();
        const std::string name = language == kLanguageFrench ? "fr" : "en";
        // The pictures are for looking at; the test itself checks just that they can be saved.
        EXPECT_TRUE(view.grab().save(QString::fromStdString(testing::TempDir() + "grid_display_" + name + ".png")));
    }
}

}  // namespace
