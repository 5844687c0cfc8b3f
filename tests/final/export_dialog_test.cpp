/*
 * Drives the export dialog by mouse clicks and compares its preview with the text
 * ExportFullPrediction writes for the same choices. The export choices and the file dialog hook
 * live outside the dialog, so the fixture resets them before and after a test. Expected() turns a
 * set of flags into the reference text, so a test states which sections are on and not their
 * wording. The last test calls BuildExportPreview directly to check how a long text is cut.
 */
#include "final/export_dialog.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

#include "base/import_export.h"
#include "infra/text_exports.h"
#include "model/document_fixture.h"
#include "platform/cp1252.h"
#include "platform/file.h"

namespace {

class ExportDialogTest : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        ResetExportChoices();
        SetFileDialogs(&files);
        SetNbMatch(4);
        doc = std::make_unique<CSystemDocument>();
        // One multiple grid "1 1 1 1-2" once reduced.
        for (int m = 0; m < 4; ++m) doc->SetSignSet(m, m == 3 ? SIGN_1 | SIGN_2 : SIGN_1);
        doc->InvalidateGenerator();
        doc->Reduce();
    }
    void TearDown() override {
        // The dialog goes before the document it was built on, and the hook is cleared before the
        // fixture's files member is destroyed.
        dlg.reset();
        doc.reset();
        SetFileDialogs(nullptr);
        ResetExportChoices();
        DocumentTest::TearDown();
    }

    CDialogExportSystem& Open() {
        dlg = std::make_unique<CDialogExportSystem>(*doc, dir.string() + "/", nullptr);
        dlg->InitDialog();
        return *dlg;
    }
    template <class T = QAbstractButton>
    T* Control(int id) const {
        // A missing id is reported with its number. EXPECT is used because a fatal gtest assertion
        // cannot stand in a function that returns a value.
        T* control = dlg->GetControl<T>(id);
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    // Near the left edge: a check box reacts on its box and caption only.
    void Click(int id) {
        QAbstractButton* button = Control(id);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    std::string Shown() const { return dlg->GetControl<QPlainTextEdit>(1545)->toPlainText().toStdString(); }
    // The full prediction text as the export writes it, in UTF-8 with LF line ends.
    std::string Expected(bool general, bool generator, bool filters, bool finalised, bool signs, bool payouts,
                         int32_t gridsMode, bool stakes, bool forum, bool preview = true) {
        CMemFile file;
        // gridsMode follows the grid controls: 0 while 1551 is clear, 1 for CSV (1552) and 2 for
        // the other format (1553).
        ExportFullPrediction(file, *doc, preview, general, generator, filters, finalised, signs, payouts, gridsMode,
                             stakes, forum);
        return cp1252::ToUtf8(file.GetBytes());
    }
    // QPlainTextEdit hands its text back with LF ends while the preview has CRLF, so the CRs go
    // before the two are compared.
    static std::string Lf(std::string text) {
        for (size_t p; (p = text.find('\r')) != std::string::npos;) text.erase(p, 1);
        return text;
    }

    CRecordingFileDialogs files;
    std::unique_ptr<CSystemDocument> doc;
    std::unique_ptr<CDialogExportSystem> dlg;
};

// The nine section boxes. 1552 and 1553 are left out because they choose the format of the grids
// and not a section.
constexpr int kChecks[] = {1546, 1547, 1548, 1554, 1549, 1550, 1551, 1556, 1555};

TEST_F(ExportDialogTest, TheFirstOpeningTicksSixSectionsWithoutGrids) {
    Open();
    for (int id : kChecks)
        EXPECT_EQ(Control(id)->isChecked(), id != 1551 && id != 1556 && id != 1555) << id;
    EXPECT_FALSE(Control(1552)->isEnabled());
    EXPECT_FALSE(Control(1553)->isEnabled());
    // The format stays checked while disabled, so ticking 1551 gives mode 2 at once.
    EXPECT_TRUE(Control(1553)->isChecked());
    EXPECT_EQ(dlg->GetPreview(), Expected(true, true, true, true, true, true, 0, false, false));
    EXPECT_EQ(Shown(), Lf(dlg->GetPreview()));
    EXPECT_EQ(dlg->windowTitle().toStdString(), "Exporter votre jeu");
    EXPECT_EQ(Control(1556)->text().toStdString(), "Synthèse des numéros mise");
    EXPECT_EQ(Control(1122)->text().toStdString(), "Enregistrer sous...");
}

TEST_F(ExportDialogTest, TheGridsToPlayAddTheGridsInTheChosenFormat) {
    Open();
    Click(1551);
    EXPECT_TRUE(Control(1552)->isEnabled());
    EXPECT_TRUE(Control(1553)->isEnabled());
    EXPECT_EQ(dlg->GetPreview(), Expected(true, true, true, true, true, true, 2, false, false));
    EXPECT_NE(dlg->GetPreview().find("bulletin n'"), std::string::npos);

    Click(1552);
    // A click reaches the shared choices immediately, with no confirming button.
    EXPECT_EQ(GetExportChoices().format, CExportChoices::FormatCsv);
    EXPECT_EQ(dlg->GetPreview(), Expected(true, true, true, true, true, true, 1, false, false));
    // The reduced system is one multiple grid: three matches with the single sign 1, then 1 and 2
    // on the fourth.
    EXPECT_NE(dlg->GetPreview().find("1--,1--,1--,1-2,"), std::string::npos);

    Click(1551);
    EXPECT_FALSE(Control(1552)->isEnabled());
    // The mode falls back to 0 although CSV was the last format chosen.
    EXPECT_EQ(dlg->GetPreview(), Expected(true, true, true, true, true, true, 0, false, false));
}

TEST_F(ExportDialogTest, CheckAllAndUncheckAllSetTheNineSections) {
    Open();
    Click(1123);
    for (int id : kChecks) EXPECT_TRUE(Control(id)->isChecked()) << id;
    EXPECT_TRUE(Control(1552)->isEnabled());
    // Check all leaves the format alone, so the grids come in the initial mode 2.
    EXPECT_EQ(dlg->GetPreview(), Expected(true, true, true, true, true, true, 2, true, true));

    Click(1124);
    for (int id : kChecks) EXPECT_FALSE(Control(id)->isChecked()) << id;
    EXPECT_FALSE(Control(1553)->isEnabled());
    EXPECT_EQ(dlg->GetPreview(), Expected(false, false, false, false, false, false, 0, false, false));
    for (bool on : GetExportChoices().sections) EXPECT_FALSE(on);
}

TEST_F(ExportDialogTest, ANewOpeningShowsTheLastChoices) {
    Open();
    Click(1546);
    Click(1555);
    Click(1551);
    Click(1552);
    // Destroying the dialog proves that the choices are read back from the shared state and not
    // from the old window.
    dlg.reset();

    Open();
    EXPECT_FALSE(Control(1546)->isChecked());
    EXPECT_TRUE(Control(1555)->isChecked());
    EXPECT_TRUE(Control(1551)->isChecked());
    EXPECT_TRUE(Control(1552)->isChecked());
    EXPECT_FALSE(Control(1553)->isChecked());
    EXPECT_EQ(dlg->GetPreview(), Expected(false, true, true, true, true, true, 1, false, true));
}

TEST_F(ExportDialogTest, SaveWritesTheFullTextInTheOpenersFolder) {
    Open();
    Click(1551);
    const std::string path = PathOf("tipso_complet.txt");
    // The recording dialogs return this path in place of a user's answer.
    files.answers = {path};
    Click(1122);
    ASSERT_EQ(files.shown.size(), 1u);
    EXPECT_TRUE(files.shown[0].save);
    EXPECT_EQ(files.shown[0].defaultExt, "txt");
    EXPECT_NE(files.shown[0].filter.find("Korvella (ASCII, Tipso complet)"), std::string::npos);
    // Compared as paths, not strings, because the opener's folder was passed with a trailing
    // slash.
    EXPECT_EQ(std::filesystem::path(files.shown[0].initialName), dir / "tipso_complet.txt");

    CDiskFile file;
    ASSERT_TRUE(file.Open(path, CDiskFile::modeRead));
    std::string written;
    ReadWholeFile(file, written);  // as UTF-8
    CMemFile expected;
    // The preview flag is false here, unlike the default of Expected(): the saved file must match
    // the export text and not the preview.
    ExportFullPrediction(expected, *doc, false, true, true, true, true, true, true, 2, false, false);
    EXPECT_EQ(written, cp1252::ToUtf8(expected.GetBytes()));
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(ExportDialogTest, CancelWritesNothingAndAFileThatCannotBeCreatedIsReported) {
    Open();
    Click(1122);  // no answer: cancelled
    EXPECT_TRUE(box.shown.empty());

    // The parent folder does not exist, so creating the file fails; the last check makes sure the
    // dialog did not create the folder.
    files.answers = {PathOf("missing_folder/tipso_complet.txt")};
    Click(1122);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_NE(box.shown[0].type & MB_ICONERROR, 0u);
    EXPECT_FALSE(box.shown[0].text.empty());
    EXPECT_FALSE(std::filesystem::exists(PathOf("missing_folder")));
}

TEST_F(ExportDialogTest, TheEditSelectsItsWholeTextWhenItTakesTheFocus) {
    Open();
    dlg->show();
    auto* edit = dlg->GetControl<QPlainTextEdit>(1545);
    // The focus is first put elsewhere, so that the next line is a real focus change.
    Control(1122)->setFocus();
    edit->setFocus();
    QApplication::processEvents();
    // Sizes are compared because selectedText() separates lines with U+2029 where toPlainText()
    // has a line feed.
    EXPECT_EQ(edit->textCursor().selectedText().size(), edit->toPlainText().size());
    EXPECT_GT(edit->toPlainText().size(), 0);
    Click(1551);
    dlg->grab().save(QString::fromStdString(testing::TempDir() + "export_dialog.png"));
}

TEST(ExportPreviewTest, ATextLongerThanTheBufferKeepsTheWholeLinesThatFit) {
    ResetGridSettings();
    ResetDocumentSettings();
    SetNbMatch(3);
    CSystemDocument doc;
    CExportChoices choices;
    // A limit of 0 gives the uncut text, which must exceed 40 bytes for the cut below to mean
    // anything.
    const std::string whole = BuildExportPreview(doc, choices, 0);
    ASSERT_GT(whole.size(), 40u);
    const std::string cut = BuildExportPreview(doc, choices, 40);
    // The limit counts cp1252 bytes; in UTF-8 an accented letter takes two, so the text is
    // converted back before it is measured.
    EXPECT_LT(cp1252::FromUtf8(cut).size(), 40u);
    EXPECT_EQ(whole.compare(0, cut.size(), cut), 0);
    ASSERT_GE(cut.size(), 2u);
    // Ending in CRLF shows that the cut fell between two lines.
    EXPECT_EQ(cut.substr(cut.size() - 2), "\r\n");
    ResetGridSettings();
}

}  // namespace
