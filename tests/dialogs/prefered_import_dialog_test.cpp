/*
 * Checks the dialog that turns players' predictions into preferences: what it shows of a download
 * record, and how it handles the lower and upper bounds. A test fills the record and the global
 * match count first, then opens the dialog, edits the bounds by arrow or keyboard and reads the
 * getters after OK.
 */
#include "dialogs/prefered_import_dialog.h"

#include <QCheckBox>

#include "dialog_fixture.h"
#include "model/grid_info.h"

namespace {

using D = CDialogConditionPreferedImport;

class PreferedImportDialogTest : public dialogtest::DialogTest {
protected:
    // The dialog receives a pointer to the fixture's record, which outlives it because the test
    // body owns the dialog.
    std::unique_ptr<D> Open() {
        auto dialog = std::make_unique<D>(&record);
        dialog->show();
        return dialog;
    }
    CGridInfo record;
};

TEST_F(PreferedImportDialogTest, ShowsTheDownloadAndOffersTheWholeRange) {
    record.SetDownloadDate("12/05/2026 18:40");
    CGrid prediction;
    for (int i = 0; i < 3; ++i) record.GetPlayers().Add(100 + i, "player", prediction);
    auto d = Open();
    EXPECT_EQ(d->windowTitle(), "Transform players' predictions into preferences.");
    EXPECT_EQ(Text(d.get(), IDOK), "Import");
    EXPECT_EQ(Text(d.get(), D::IDC_GROUP_DEFAULT_ATTRIBUTES), "Default values when importing");
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_DOWNLOAD_DATE), "12/05/2026 18:40");
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_PREDICTIONS), "3");
    EXPECT_EQ(Text(d.get(), D::IDC_EDIT_MIN), "0");
    EXPECT_EQ(Text(d.get(), D::IDC_EDIT_MAX), "15");
    Screenshot(d.get(), "prefered_import_dialog");
}

TEST_F(PreferedImportDialogTest, ARecordWithoutContestShowsNothingDownloaded) {
    CTextManager::SetLanguage(kLanguageFrench);
    auto d = Open();
    EXPECT_EQ(d->windowTitle().toStdString(), "Transformer les pronostics des joueurs en préférences");
    EXPECT_EQ(Text(d.get(), IDOK), "Importer");
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_DOWNLOAD_DATE), "");
    EXPECT_EQ(Text(d.get(), D::IDC_STATIC_NB_PREDICTIONS), "0");
    Screenshot(d.get(), "prefered_import_dialog_fr");
}

TEST_F(PreferedImportDialogTest, ArrowsStopAtTheEndsAndTypedValuesGoThrough) {
    SetNbMatch(8);
    auto d = Open();
    // The arrows stay within 0 and the match count, here 8, so this step down from 0 has no
    // effect.
    Spin(d.get(), D::IDC_SPIN_MIN, -1);
    EXPECT_EQ(Text(d.get(), D::IDC_EDIT_MIN), "0");
    Spin(d.get(), D::IDC_SPIN_MAX, +1);
    EXPECT_EQ(Text(d.get(), D::IDC_EDIT_MAX), "8");
    Type(d.get(), D::IDC_EDIT_MIN, "7");
    Spin(d.get(), D::IDC_SPIN_MIN, +1);
    EXPECT_EQ(Text(d.get(), D::IDC_EDIT_MIN), "8");
    Type(d.get(), D::IDC_EDIT_MAX, "3");
    FindControl<QCheckBox>(d.get(), D::IDC_CHECK_DISABLE_PREFERENCE)->setChecked(true);
    Click(d.get(), IDOK);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // The typed 3 is accepted although the minimum is 8, so code that uses these bounds cannot
    // assume that they are in order.
    EXPECT_EQ(d->GetMin(), 8);
    EXPECT_EQ(d->GetMax(), 3);
    EXPECT_EQ(d->GetDisable(), 1);
}

TEST_F(PreferedImportDialogTest, ABoundThatIsNoNumberKeepsTheDialogOpen) {
    auto d = Open();
    Type(d.get(), D::IDC_EDIT_MAX, "x");
    Click(d.get(), IDOK);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_TRUE(d->isVisible());
    // The failed OK leaves the last valid maximum in place.
    EXPECT_EQ(d->GetMax(), 15);
}

}  // namespace
