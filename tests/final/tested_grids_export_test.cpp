/*
 * Builds a real set of tested grids, turns it into report text and checks that text, as preview
 * and as file, then checks saving through the dialog. Test must run first: it fills the grids, the
 * result and the ranking order that Report and the dialog read afterwards. The match count, the
 * last folder and the file dialog hook are global, so the fixture sets them before each test and
 * clears them after it.
 */
#include "final/tested_grids_export.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/import_export.h"
#include "model/grid_factory.h"
#include "model/system_document.h"
#include "platform/cp1252.h"

namespace {

class TestedGridsExportTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGridSettings();
        SetFileDialogs(&files);
        SetLastFolder("");
    }
    void TearDown() override {
        SetLastFolder("");
        SetFileDialogs(nullptr);
        ResetGridSettings();
    }

    // count grids all "1" tested against all "1": one group at n good results.
    void Test(int n, int count) {
        SetNbMatch(n);
        grids = CPackedGridList::MakeEmpty();
        CPackedGrid g;
        for (int m = 0; m < n; ++m) g.SetSign(m, SIGN_1);
        for (int i = 0; i < count; ++i) grids.Add(g);
        for (int m = 0; m < n; ++m) result.SetSignSet(m, SIGN_1);
        CTestCounts counts;
        CTestLists lists;
        double total;
        // Holds the address of the member grids, not a copy, so they have to stay in place while
        // tested is in use.
        tested = {nullptr, &grids, count, count};
        TestGrids(tested, doc.GetGridInfo(), result, false, total, counts, lists);
        // The counts and lists are local; only the order and cumulative vectors made from them
        // outlive this method.
        MakeTestedOrder(lists, order, cumulative);
    }
    std::string Report(const CTestedGridsReportOptions& options, bool forSaving) {
        std::string text;
        WriteTestedGridsReport(doc, tested, result, cumulative, order, options, forSaving, text);
        return text;
    }
    static int Occurrences(const std::string& text, const std::string& what) {
        int count = 0;
        // The search resumes one character on, so overlapping hits count as well.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
        return count;
    }

    CRecordingFileDialogs files;
    CSystemDocument doc;
    CPackedGridList grids;
    CTestedGrids tested;
    CGrid result;
    std::vector<int32_t> order, cumulative;
};

TEST_F(TestedGridsExportTest, TheSynthesisListsEveryNumberOfGoodResults) {
    Test(15, 17);
    const std::string text = Report({}, true);
    EXPECT_NE(text.find(" 15 -     17 grilles\r\n"), std::string::npos);
    EXPECT_NE(text.find("  0 -      0 grille\r\n"), std::string::npos);
    // 15 matches give 16 lines, for 15 down to 0 good results. No line is counted twice, as the
    // line end must follow the word directly: the singular form is not found inside the plural
    // one.
    EXPECT_EQ(Occurrences(text, " grille\r\n") + Occurrences(text, " grilles\r\n"), 16);
    // 17 grids at 8 a line: lines of 8, 8 and 1.
    EXPECT_EQ(Occurrences(text, "numéro de grille -"), 3);
    EXPECT_NE(text.find("numéro de grille -  1-  2-  3-  4-  5-  6-  7-  8-\r\n"), std::string::npos);
    EXPECT_NE(text.find("numéro de grille - 17-\r\n"), std::string::npos);
    EXPECT_NE(text.find("15 bons résultats"), std::string::npos);

    CTestedGridsReportOptions narrow;
    narrow.maximumOn = true;
    // Every grid has 15 good results, so a maximum of 14 leaves none to list.
    narrow.maximum = 14;
    EXPECT_EQ(Occurrences(Report(narrow, true), "numéro de grille -"), 0);
}

TEST_F(TestedGridsExportTest, ThePreviewStopsAtAThousandGridsButTheFileHoldsThemAll) {
    Test(3, 1010);
    CTestedGridsReportOptions options;
    options.gridsPerLine = 10;
    const std::string preview = Report(options, false), file = Report(options, true);
    // 1000 grids at 10 a line make 100 lines; the file's 1010 take 101.
    EXPECT_EQ(Occurrences(preview, "numéro de grille -"), 100);
    EXPECT_NE(preview.find("Attention cet aperçu ne contient que les 1000 premières grilles"), std::string::npos);
    EXPECT_EQ(Occurrences(file, "numéro de grille -"), 101);
    EXPECT_EQ(file.find("Attention"), std::string::npos);

    options.distribution = true;
    options.forumTags = true;
    const std::string tagged = Report(options, true);
    EXPECT_NE(tagged.find("Répartition des grilles à  3 bons résultats\r\n"), std::string::npos);
    EXPECT_NE(tagged.find("[code]"), std::string::npos);
    EXPECT_NE(tagged.find("[/code]"), std::string::npos);
}

TEST_F(TestedGridsExportTest, SaveAsStartsInTheLastFolderAndWritesTheFileForm) {
    Test(4, 3);
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(testing::TempDir()) / "tested_export";
    fs::create_directories(folder);
    const fs::path path = folder / "mine.txt";
    // Removes a file left by an earlier run, which could otherwise pass for the new one.
    fs::remove(path);
    SetLastFolder(folder.string() + "/");
    CDialogExportTestedGrids dialog(doc, tested, result, cumulative, order);
    dialog.InitDialog();
    // The answer has to be queued before the click, which asks for the path.
    files.answers = {path.string()};
    QTest::mouseClick(dialog.GetControl<QPushButton>(CDialogExportTestedGrids::IDC_BUTTON_SAVE_AS), Qt::LeftButton);
    ASSERT_EQ(files.shown.size(), 1u);
    EXPECT_TRUE(files.shown[0].save);
    EXPECT_EQ(files.shown[0].initialName, folder.string() + "/grilles_test.txt");
    std::ifstream in(path, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    // The file is in CP1252 and is read in binary mode, so its line ends reach the comparison
    // unchanged. It ends with one more line end than the report.
    EXPECT_EQ(cp1252::ToUtf8(written.str()), Report(dialog.GetOptions(), true) + "\r\n");
}

}  // namespace
