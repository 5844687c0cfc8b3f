/*
 * Drives the percentage grid generator through its real controls: tests type into the edits, click
 * buttons and read back statuses, counts and remembered values. Message boxes and file dialogs go
 * to recorders, so no modal window blocks a run and a test can script the answers. Percentages,
 * mode, last folder, language and game size live outside the dialog, so the fixture gives them
 * known values before a test. Game size and language are set before the dialog opens, since its
 * rows and texts depend on them.
 */
#include "dialogs/percentage_generator_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

#include "base/import_export.h"
#include "base/text_manager.h"
#include "platform/message_box.h"
#include "platform/random.h"

namespace {

using D = CDialogGeneratorPercentage;
namespace fs = std::filesystem;

class PercentageGeneratorDialogTest : public testing::Test {
protected:
    // The recorders are installed before a dialog can open, and the fixed random seed makes the
    // generated grids repeatable from run to run.
    void SetUp() override {
        CTextManager::DeleteInstance();
        SetMessageBox(&box);
        SetFileDialogs(&files);
        SetLastFolder("");
        ResetRememberedPercentages();
        SetNbMatch(15);
        SRand(1);
        dir = fs::path(testing::TempDir()) / "percentage_dialog";
        fs::create_directories(dir);
    }
    // The recorders are members of this fixture, so the global hooks are cleared before they are
    // destroyed; later code would otherwise call through dangling pointers.
    void TearDown() override {
        SetFileDialogs(nullptr);
        SetMessageBox(nullptr);
        SetLastFolder("");
        ResetRememberedPercentages();
        ResetGridSettings();
        CTextManager::DeleteInstance();
    }
    std::unique_ptr<D> Open(const CGridInfo& info = CGridInfo()) {
        auto d = std::make_unique<D>(info, nullptr);
        d->show();
        return d;
    }
    // Builds a 15-match draw whose text holds one "p1;pN;p2-" group per match. Match 0 gives
    // 40.4;30;29.6 and match 14 gives 54.4;30;15.6, so a group sums to 100 and its first value, 40
    // + m once rounded, tells which match a row came from.
    static CGridInfo LotoFootDraw() {
        CGridInfo info;
        std::string text;
        for (int m = 0; m < 15; ++m) text += std::to_string(40 + m) + ".4;30;" + std::to_string(29 - m) + ".6-";
        info.SetAll(77, 5, "LF15", "Draw 77", 15, 1.0f, "LF", "2027-01-12", "15:00", text, 500000, "2027-01-10");
        info.GetTeamNames().SetHomeName(0, "Lyon");
        info.GetTeamNames().SetAwayName(0, "Nantes");
        return info;
    }
    static QLineEdit* Edit(D& d, int match, int sign) { return FindControl<QLineEdit>(&d, D::PercentageEditId(match, sign)); }
    static QString Status(D& d, int match) { return FindControl<QLabel>(&d, D::StatusId(match))->text(); }
    // Sends key presses instead of calling setText, so the edit gets the input as from a user;
    // clear comes first because keys are inserted into the present text.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    static void SetRow(D& d, int match, int p1, int pN, int p2) {
        Type(Edit(d, match, 0), QString::number(p1));
        Type(Edit(d, match, 1), QString::number(pN));
        Type(Edit(d, match, 2), QString::number(p2));
    }
    static void Click(D& d, int id) { QTest::mouseClick(FindControl<QAbstractButton>(&d, id), Qt::LeftButton); }
    static bool Enabled(D& d, int id) { return FindControl(&d, id)->isEnabled(); }
    std::string Texts() const {
        std::string all;
        for (const auto& s : box.shown) all += s.text + "|";
        return all;
    }
    // Binary mode keeps "\r\n" as written; text mode would turn it into "\n" on Windows and hide
    // the line ending from the comparison.
    static std::string ReadFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    CRecordingMessageBox box;
    CRecordingFileDialogs files;
    fs::path dir;
};

TEST_F(PercentageGeneratorDialogTest, OpensOnTheRememberedPercentages) {
    SetNbMatch(13);
    auto d = Open();
    EXPECT_EQ(d->windowTitle(), "Grid generation with percentages");
    EXPECT_EQ(FindControl<QGroupBox>(d.get(), D::IDC_GROUP_PERCENTAGE)->title(), "Percentages");
    EXPECT_EQ(FindControl<QPushButton>(d.get(), D::IDC_BUTTON_IMPORT_MARVESSA)->text(), "Marvessa percentages");
    EXPECT_EQ(Edit(*d, 0, 0)->text(), "100");
    EXPECT_EQ(Edit(*d, 12, 2)->text(), "0");
    // Rows count from 0, so with 13 matches row 12 is the last editable one; the rows beyond exist
    // but are disabled.
    EXPECT_TRUE(Edit(*d, 12, 2)->isEnabled());
    EXPECT_FALSE(Edit(*d, 13, 0)->isEnabled());
    EXPECT_FALSE(Edit(*d, 15, 2)->isEnabled());
    EXPECT_EQ(FindControl<QLineEdit>(d.get(), D::IDC_EDIT_NB_GRID_TO_GENERATE)->text(), "1");
    EXPECT_TRUE(FindControl<QRadioButton>(d.get(), D::IDC_RADIO_PERCENTAGE_ALL)->isChecked());
    EXPECT_FALSE(Enabled(*d, IDOK));
    EXPECT_EQ(Status(*d, 0), "");
    // -1 means no run has given a result yet, as distinct from 0, which a run asking for no grids
    // gives.
    EXPECT_EQ(d->GetGeneratedCount(), -1);
}

TEST_F(PercentageGeneratorDialogTest, FrenchTexts) {
    CTextManager::SetLanguage(kLanguageFrench);
    auto d = Open();
    EXPECT_TRUE(d->grab().save(QString::fromStdString(testing::TempDir() + "percentage_generator_dialog_fr.png")));
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Génération de grilles à base de pourcentages"));
    EXPECT_EQ(FindControl<QPushButton>(d.get(), IDOK)->text(), "Valider");
    Click(*d, D::IDC_BUTTON_IMPORT_MARVESSA);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text,
              "La répartition n'est disponible que pour les grilles Loto Foot 7 et 15 téléchargées depuis le site "
              "Marvessa\n(en utilisant le bouton 'Télécharger' de la fenêtre principale)");
}

TEST_F(PercentageGeneratorDialogTest, GenerateRefusesRowsThatDoNotAddUpTo100) {
    auto d = Open();
    SetRow(*d, 1, 50, 30, 10);
    // This row adds up to 100 (120 - 20 + 0), so only the range check can refuse it. Row 1 totals
    // 90 and is left for the sum check.
    SetRow(*d, 2, 120, -20, 0);
    box.answers = {};
    Click(*d, D::IDC_BUTTON_GENERATE);
    // A negative percentage is refused as a typed value first.
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Please enter an integer between 0 and 100.");
    // The range check stops the run before a status is written, so even the valid row 0 stays
    // blank.
    EXPECT_EQ(Status(*d, 0), "");
    SetRow(*d, 2, 50, 50, 0);
    Click(*d, D::IDC_BUTTON_GENERATE);
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[1].text, "The percentage total per match shall be equal to 100.");
    // The sum check marks rows one by one: 100+0+0 and 50+50+0 pass, 50+30+10 = 90 fails. One bad
    // row is enough to yield no grids and keep OK disabled.
    EXPECT_EQ(Status(*d, 0), "OK");
    EXPECT_EQ(Status(*d, 1), "!!!");
    EXPECT_EQ(Status(*d, 2), "OK");
    EXPECT_EQ(d->GetGeneratedCount(), -1);
    EXPECT_FALSE(Enabled(*d, IDOK));
}

TEST_F(PercentageGeneratorDialogTest, GenerateThenOkHandsTheGridsBackAndRemembers) {
    {
        auto d = Open();
        for (int m = 0; m < 15; ++m) SetRow(*d, m, 40, 30, 30);
        // With 0/0/100 the sign of match 4 is certain, which gives the loop over the grids
        // something exact to check although the other signs are random.
        SetRow(*d, 4, 0, 0, 100);
        Type(FindControl<QLineEdit>(d.get(), D::IDC_EDIT_NB_GRID_TO_GENERATE), "25");
        Click(*d, D::IDC_RADIO_PERCENTAGE_SINGLE);
        EXPECT_EQ(d->GetMode(), D::kModeGridPerGrid);
        Click(*d, D::IDC_BUTTON_GENERATE);
        EXPECT_TRUE(box.shown.empty()) << Texts();
        ASSERT_EQ(d->GetGeneratedCount(), 25);
        for (int m = 0; m < 15; ++m) EXPECT_EQ(Status(*d, m), "OK");
        EXPECT_TRUE(Enabled(*d, IDOK));
        for (CPackedGrid* g : d->GetGeneratedGrids()) EXPECT_EQ(g->GetSign(4), SIGN_2);
        // A second run replaces the first one's grids.
        Type(FindControl<QLineEdit>(d.get(), D::IDC_EDIT_NB_GRID_TO_GENERATE), "7");
        Click(*d, D::IDC_BUTTON_GENERATE);
        ASSERT_EQ(d->GetGeneratedCount(), 7);
        // The pointer array has a null right after the seventh grid, so a walk up to the null
        // meets no leftovers from the run of 25.
        EXPECT_EQ(d->GetGeneratedGrids().Data()[7], nullptr);
        Click(*d, IDOK);
        EXPECT_EQ(d->result(), QDialog::Accepted);
    }
    EXPECT_EQ(RememberedPercentages().mode, D::kModeGridPerGrid);
    EXPECT_EQ(RememberedPercentages().percentages[4], (CPercentageRow{0, 0, 100}));
    EXPECT_EQ(RememberedPercentages().percentages[5], (CPercentageRow{40, 30, 30}));

    auto again = Open();
    EXPECT_EQ(Edit(*again, 4, 2)->text(), "100");
    EXPECT_TRUE(FindControl<QRadioButton>(again.get(), D::IDC_RADIO_PERCENTAGE_SINGLE)->isChecked());
    // Percentages and mode are carried over, but statuses and grids belong to one dialog, so the
    // user must generate again before OK is available.
    EXPECT_EQ(Status(*again, 4), "");
    EXPECT_FALSE(Enabled(*again, IDOK));
}

TEST_F(PercentageGeneratorDialogTest, CancelAfterGenerateRemembersNothing) {
    auto d = Open();
    SetRow(*d, 0, 0, 0, 100);
    Click(*d, D::IDC_RADIO_PERCENTAGE_SINGLE);
    // A successful run alone must not write the remembered values; both the edited row and the
    // changed mode are dropped on cancel.
    Click(*d, D::IDC_BUTTON_GENERATE);
    EXPECT_EQ(d->GetGeneratedCount(), 1);
    Click(*d, IDCANCEL);
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(RememberedPercentages().mode, D::kModeWholeSet);
    EXPECT_EQ(RememberedPercentages().percentages, DefaultPercentages());
}

TEST_F(PercentageGeneratorDialogTest, CountsBelowOneAndShortRuns) {
    SetNbMatch(3);
    auto d = Open();
    Type(FindControl<QLineEdit>(d.get(), D::IDC_EDIT_NB_GRID_TO_GENERATE), "0");
    Click(*d, D::IDC_BUTTON_GENERATE);
    // Zero lies within the accepted 0 to 1000000, so it counts as a run without grids, not as an
    // input error.
    EXPECT_TRUE(box.shown.empty());
    EXPECT_EQ(d->GetGeneratedCount(), 0);
    EXPECT_FALSE(Enabled(*d, IDOK));
    Click(*d, IDOK);  // refused without grids
    EXPECT_TRUE(d->isVisible());

    // Two possible signs on three matches give 2 x 2 x 2 = 8 different grids, so a request for 10
    // stops at 8, reports the shortfall and still allows OK.
    for (int m = 0; m < 3; ++m) SetRow(*d, m, 50, 50, 0);
    Type(FindControl<QLineEdit>(d.get(), D::IDC_EDIT_NB_GRID_TO_GENERATE), "10");
    Click(*d, D::IDC_RADIO_PERCENTAGE_SINGLE);
    Click(*d, D::IDC_BUTTON_GENERATE);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Only 8 have been generated on the 10 requested.");
    EXPECT_EQ(d->GetGeneratedCount(), 8);
    EXPECT_TRUE(Enabled(*d, IDOK));

    Type(FindControl<QLineEdit>(d.get(), D::IDC_EDIT_NB_GRID_TO_GENERATE), "1000001");
    Click(*d, D::IDC_BUTTON_GENERATE);
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[1].text, "Please enter an integer between 0 and 1000000.");
    // A refused count leaves the earlier result alone.
    EXPECT_EQ(d->GetGeneratedCount(), 8);
}

TEST_F(PercentageGeneratorDialogTest, ExportThenImportRestoresTheRowsOfTheGame) {
    SetNbMatch(4);
    const fs::path path = dir / "mine.txt";
    // A file left in the temporary folder by an earlier run could otherwise let the export check
    // pass without a write.
    fs::remove(path);
    {
        auto d = Open();
        SetRow(*d, 0, 45, 35, 20);
        SetRow(*d, 3, 5, 0, 95);
        files.answers = {path.string()};
        Click(*d, D::IDC_BUTTON_EXPORT_PERCENTAGE);
        ASSERT_EQ(files.shown.size(), 1u);
        EXPECT_TRUE(files.shown[0].save);
        EXPECT_EQ(files.shown[0].filter, "KRV+ Percentages (*.txt)|*.txt||");
        EXPECT_EQ(files.shown[0].initialName, "percentages.txt");
        EXPECT_TRUE(box.shown.empty()) << Texts();
    }
    // One line per match of the game, four here, with values padded to three digits (5 becomes
    // 005) and CR LF endings. Rows 1 and 2 were not edited and show the default 100/0/0.
    EXPECT_EQ(ReadFile(path), "045,035,020\r\n100,000,000\r\n100,000,000\r\n005,000,095\r\n");

    // The first dialog was never accepted, so this one opens on the defaults and the values
    // checked below can come only from the file.
    auto d = Open();
    files.answers = {path.string()};
    Click(*d, D::IDC_BUTTON_IMPORT_PERCENTAGE);
    EXPECT_FALSE(files.shown.back().save);
    EXPECT_TRUE(box.shown.empty()) << Texts();
    EXPECT_EQ(Edit(*d, 0, 1)->text(), "35");
    EXPECT_EQ(Edit(*d, 3, 2)->text(), "95");
    EXPECT_EQ(Status(*d, 0), "");  // statuses wait for the next Generate
}

TEST_F(PercentageGeneratorDialogTest, FrenchExportProposesItsOwnNameInTheLastFolder) {
    CTextManager::SetLanguage(kLanguageFrench);
    SetLastFolder("/home/joueur/jeux/");
    auto d = Open();
    Click(*d, D::IDC_BUTTON_EXPORT_PERCENTAGE);  // cancelled
    ASSERT_EQ(files.shown.size(), 1u);
    EXPECT_EQ(files.shown[0].initialName, "/home/joueur/jeux/pourcentages.txt");
    EXPECT_EQ(files.shown[0].filter, "KRV+ Pourcentages (*.txt)|*.txt||");
}

TEST_F(PercentageGeneratorDialogTest, BadFilesChangeNothing) {
    SetNbMatch(3);
    struct Case {
        const char* content;
        const char* message;
    };
    // Both files begin with valid rows, so a reader that stored values as it went would leave 10
    // in the first edit. The first has two rows for three matches; the second has enough rows but
    // a 101 in the last.
    const Case cases[] = {
        {"10,20,70\r\n30,30,40\r\n", "The selected file does not contain enough percentages to import."},
        {"10,20,70\r\n30,30,40\r\n101,0,0\r\n", "The selected file contains percentages higher than 100."},
    };
    auto d = Open();
    for (const Case& c : cases) {
        const fs::path path = dir / "bad.txt";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the click reads it.
        std::ofstream(path, std::ios::binary) << c.content;
        box.shown.clear();
        files.answers = {path.string()};
        Click(*d, D::IDC_BUTTON_IMPORT_PERCENTAGE);
        ASSERT_EQ(box.shown.size(), 1u);
        EXPECT_EQ(box.shown[0].text, c.message);
        EXPECT_EQ(Edit(*d, 0, 0)->text(), "100");
        EXPECT_EQ(d->GetPercentages(), DefaultPercentages());
    }
    box.shown.clear();
    files.answers = {(dir / "missing" / "none.txt").string()};
    Click(*d, D::IDC_BUTTON_IMPORT_PERCENTAGE);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_FALSE(box.shown[0].text.empty());
    EXPECT_EQ(d->GetPercentages(), DefaultPercentages());
}

TEST_F(PercentageGeneratorDialogTest, ADownloadedDrawFillsTheDistribution) {
    RememberedPercentages().mode = D::kModeGridPerGrid;
    const CGridInfo draw = LotoFootDraw();
    auto d = Open(draw);
    EXPECT_EQ(Edit(*d, 0, 0)->text(), "40");
    // 29.6 appears as 30 and 40.4 as 40: values are rounded to the nearest integer, not cut, which
    // keeps this row at 100.
    EXPECT_EQ(Edit(*d, 0, 2)->text(), "30");
    EXPECT_EQ(Edit(*d, 14, 0)->text(), "54");
    EXPECT_TRUE(FindControl<QRadioButton>(d.get(), D::IDC_RADIO_PERCENTAGE_SINGLE)->isChecked());
    SetRow(*d, 2, 100, 0, 0);
    Click(*d, D::IDC_BUTTON_GENERATE);
    EXPECT_EQ(d->GetGeneratedCount(), 1);
    // Overwrites row 2 so that the import has something to undo: the draw holds 42.4;30;27.6
    // there, so 42 and 30 must return.
    SetRow(*d, 2, 0, 100, 0);
    Click(*d, D::IDC_BUTTON_IMPORT_MARVESSA);
    EXPECT_TRUE(box.shown.empty()) << Texts();
    EXPECT_EQ(Edit(*d, 2, 0)->text(), "42");
    EXPECT_EQ(Edit(*d, 2, 1)->text(), "30");

    QImage shot = d->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(testing::TempDir() + "percentage_generator_dialog.png")));
}

TEST_F(PercentageGeneratorDialogTest, WithoutADownloadedDrawTheButtonExplains) {
    auto d = Open();
    Click(*d, D::IDC_BUTTON_IMPORT_MARVESSA);
    ASSERT_EQ(box.shown.size(), 1u);
    // With position 0, rfind can match only at the start, so this is a prefix test that leaves the
    // rest of the message free.
    EXPECT_EQ(box.shown[0].text.rfind("The percentages are only available for Loto Foot 7 et 15", 0), 0u);
    EXPECT_EQ(d->GetPercentages(), DefaultPercentages());
}

}  // namespace
