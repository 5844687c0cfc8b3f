/*
 * Checks the analysis dialog, which compares a system document with a result grid and lists the
 * errors by element. The fixture builds a four-match document forecasting 1111 with a limit of no
 * sign 2; the tests supply a result, open the dialog and read its list. One test reaches the
 * dialog through a button of the test dialog instead, to check that the document's own result is
 * the one analysed.
 */
#include "final/analysis_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

#include "base/display_scales.h"
#include "final/test_dialog.h"
#include "model/document_fixture.h"

namespace {

class AnalysisDialogTest : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        SetNbMatch(4);
        doc = std::make_unique<CSystemDocument>();
        doctest::SetLetters(doc->GetGeneratorGrid(), "1111");
        doc->InvalidateGenerator();
        doc->GetUnionGrids();
        doc->GetReducedFromGrid() = doc->GetGeneratorGrid();
        doc->GetCondition1X2().SetMax(CCondition1X2::STAT_NB_2, 0);
    }
    void TearDown() override {
        // The document is destroyed first, while the state set up by the base fixture is still in
        // place.
        doc.reset();
        DocumentTest::TearDown();
    }
    std::unique_ptr<CSystemDocument> doc;
};

TEST_F(AnalysisDialogTest, ShowsARowPerElementWithTicksAndCrosses) {
    // Against the forecast 1111 this differs in the first two matches only, which gives the total
    // of 2 in the first row.
    const CGrid result = doctest::Grid("2N11");
    CDialogAnalysis dlg(*doc, result);
    dlg.InitDialog();
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Analyse des résultats et des erreurs");
    const QTreeWidget* list = dlg.GetList();
    ASSERT_EQ(list->columnCount(), 2);
    EXPECT_EQ(list->headerItem()->text(0).toStdString(), "Nom ");
    EXPECT_EQ(list->headerItem()->text(1).toStdString(), "Nombre d'erreurs");
    EXPECT_EQ(list->columnWidth(0), 312);
    EXPECT_EQ(list->columnWidth(1), 100);

    const auto& rows = dlg.GetAnalysis().GetRows();
    ASSERT_EQ(list->topLevelItemCount(), static_cast<int>(rows.size()));
    // "Pronostic finalisé" 2, then the matches 1 (cross), 1 (cross), 0 (tick), 0 (tick).
    EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(), "2");
    const int images[] = {CDialogAnalysis::kImageWrong, CDialogAnalysis::kImageWrong, CDialogAnalysis::kImageWrong,
                          CDialogAnalysis::kImageGood, CDialogAnalysis::kImageGood, CDialogAnalysis::kImageBlank};
    for (int r = 0; r < 6; ++r) EXPECT_EQ(dlg.GetRowImage(r), images[r]) << r;
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        // A row without a value must have both an empty count and a blank image, so a tick or
        // cross can't appear beside a missing number.
        const bool hasValue = rows[static_cast<size_t>(r)].hasValue;
        EXPECT_EQ(list->topLevelItem(r)->text(1).isEmpty(), !hasValue) << r;
        if (!hasValue) {
            EXPECT_EQ(dlg.GetRowImage(r), CDialogAnalysis::kImageBlank) << r;
        }
    }
    EXPECT_EQ(list->topLevelItem(list->topLevelItemCount() - 1)->text(1).toStdString(), "2");

    bool noteShown = false;
    for (const QLabel* label : dlg.findChildren<QLabel*>())
        noteShown = noteShown || label->text().contains(QStringLiteral("dans la \"finition du jeu\". C'est une aide"));
    EXPECT_TRUE(noteShown);
    dlg.show();
    dlg.grab().save(QString::fromStdString(testing::TempDir() + "analysis_dialog.png"));
}

TEST_F(AnalysisDialogTest, TheColumnsFollowTheDisplayScale) {
    scaleX = 5.0;
    const CGrid result = doctest::Grid("1111");
    CDialogAnalysis dlg(*doc, result);
    dlg.InitDialog();
    // At the usual scale the widths are 312 and 100; a scale of 5.0 enlarges both by 1.25.
    EXPECT_EQ(dlg.GetList()->columnWidth(0), 390);
    EXPECT_EQ(dlg.GetList()->columnWidth(1), 125);
}

TEST_F(AnalysisDialogTest, TheTestDialogOpensItOnItsResult) {
    doc->GetResultGrid() = doctest::Grid("2N11");
    CDialogTestGrid test(*doc, doc->GetDevelopedGeneratorGrids(), 1, 8);
    test.show();
    std::string title, finalised;
    // The click further down opens a modal dialog and does not return until it closes. The timer
    // is therefore queued first: it fires inside that dialog's event loop, copies the texts out
    // and closes it with accept, without which the test would hang.
    QTimer::singleShot(0, [&] {
        auto* analysis = qobject_cast<CDialogAnalysis*>(QApplication::activeModalWidget());
        ASSERT_NE(analysis, nullptr);
        title = analysis->windowTitle().toStdString();
        finalised = analysis->GetList()->topLevelItem(0)->text(1).toStdString();
        analysis->accept();
    });
    FindControl<QPushButton>(&test, CDialogTestGrid::IDC_BUTTON_ANALYZE_RESULTS)->click();
    // Both strings stay empty if the timer found no analysis dialog, so these checks fail as well
    // in that case.
    EXPECT_EQ(title, "Analyse des résultats et des erreurs");
    EXPECT_EQ(finalised, "2");
}

}  // namespace
