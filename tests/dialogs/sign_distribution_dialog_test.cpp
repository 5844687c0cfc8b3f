/*
 * Checks the sign distribution chart pixel by pixel, then the dialog that places it beside the
 * match list. A test fills a table, hands its address to the chart, paints into an image and reads
 * colours at computed positions. The chart has 100-pixel columns and, at the normal scale,
 * 19-pixel rows. Game size and vertical scale are set before painting, as they decide how many
 * rows appear and how tall they are.
 */
#include "dialogs/sign_distribution_dialog.h"

#include <QImage>
#include <QPainter>

#include "base/display_scales.h"
#include "dialog_fixture.h"
#include "model/repartition.h"
#include "model/team_names.h"
#include "ui/match_list_panel.h"

namespace {

using D = CDialogSignDistribution;
using Chart = CSignDistributionChart;

const QColor kWhite(255, 255, 255), kRed(255, 51, 51), kOrange(255, 204, 0), kGreen(102, 204, 51);

class SignDistributionTest : public dialogtest::DialogTest {
protected:
    // The display scale outlives the test that changes it, so it is restored here for the next
    // one.
    void TearDown() override {
        ResetDisplayScales();
        DialogTest::TearDown();
    }
    // The chart's picture on a grey ground, so that what it leaves unpainted shows.
    static QImage Paint(Chart& chart, int width = 320, int height = 700) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(128, 128, 128));
        QPainter dc(&image);
        chart.Draw(dc);
        return image;
    }
    static QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }
    // True when some pixel of the box is black (a text in black).
    static bool HasColour(const QImage& image, QRect box, const QColor& colour) {
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (image.pixelColor(x, y) == colour) return true;
        return false;
    }
    CRepartition table;
};

TEST_F(SignDistributionTest, BarsAreColouredAndSizedByTheirPercentage) {
    struct Case {
        double value;
        int length;
        QColor colour;
        bool textInside;  // white on the bar, else black after it
    };
    // The length is the value cut to whole pixels and held within 1 to 100: 32.9 gives 32, -3
    // gives 1, 140 gives 100. The colour changes at 33 and at 50, so 32.9 is still red and 49.9
    // still orange.
    const Case cases[] = {{0, 1, kRed, false},       {32.9, 32, kRed, false},   {33, 33, kOrange, false},
                          {49.9, 49, kOrange, false}, {50, 50, kGreen, true},    {100, 100, kGreen, true},
                          {-3, 1, kRed, false},       {140, 100, kGreen, true}};
    SetNbMatch(8);
    for (int i = 0; i < 8; ++i) table.Set(i, 1, cases[i].value);
    Chart chart;
    chart.SetPercentages(&table);
    const QImage image = Paint(chart);
    for (int i = 0; i < 8; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.value);
        const int top = 19 * i, x0 = 100;
        EXPECT_EQ(At(image, x0, top + 1), c.colour);
        EXPECT_EQ(At(image, x0, top + 18), c.colour);
        EXPECT_EQ(At(image, x0, top), kWhite);  // the line between rows
        EXPECT_EQ(At(image, x0 + c.length - 1, top + 1), c.colour);
        if (c.length < 100) {
            EXPECT_EQ(At(image, x0 + 99, top + 1), kWhite);
        }
        // Never into the next column.
        EXPECT_EQ(At(image, x0 + 100, top + 1), kRed) << "the '2' column starts with its own bar";
        if (c.textInside) {
            // Even for 50 the searched box (pixels 104 to 133) lies inside the bar (100 to 149),
            // so white found there belongs to the text.
            EXPECT_TRUE(HasColour(image, QRect(x0 + 4, top + 1, 30, 18), kWhite));
            EXPECT_FALSE(HasColour(image, QRect(x0 + 4, top + 1, 30, 18), QColor(0, 0, 0)));
        } else {
            EXPECT_TRUE(HasColour(image, QRect(x0 + c.length + 4, top + 1, 40, 18), QColor(0, 0, 0)));
        }
    }
}

TEST_F(SignDistributionTest, OnlyTheGameRowsAreDrawnInAnAreaOfFullHeight) {
    SetNbMatch(7);
    // The table is filled past the game on purpose: row 7 holds 60 as well, yet must stay white
    // because a game of 7 uses rows 0 to 6.
    for (int i = 0; i < kMaxMatches; ++i) table.Set(i, 0, 60);
    Chart chart;
    chart.SetPercentages(&table);
    const QImage image = Paint(chart);
    EXPECT_EQ(At(image, 0, 19 * 6 + 5), kGreen);
    EXPECT_EQ(At(image, 0, 19 * 7 + 5), kWhite);
    EXPECT_EQ(At(image, 299, 302), kWhite);
    EXPECT_EQ(At(image, 0, 303), QColor(128, 128, 128));
    EXPECT_EQ(At(image, 300, 0), QColor(128, 128, 128));
    EXPECT_EQ(chart.sizeHint(), QSize(300, 303));
}

TEST_F(SignDistributionTest, AVerticalScaleStretchesTheRowsButNotTheColumns) {
    scaleY = 8.0;
    SetNbMatch(15);
    for (int i = 0; i < kMaxMatches; ++i) table.Set(i, 2, 50);
    Chart chart;
    chart.SetPercentages(&table);
    const QImage image = Paint(chart);
    EXPECT_EQ(chart.sizeHint(), QSize(300, 606));
    // Row 1 starts at 2 x 19 = 38 with its dividing line, and its bar doubles from 18 to 36
    // pixels, 39 to 74. Across, a value of 50 still ends at 200 + 49 = 249.
    EXPECT_EQ(At(image, 200, 38), kWhite);
    EXPECT_EQ(At(image, 200, 39), kGreen);
    EXPECT_EQ(At(image, 200, 38 + 36), kGreen);
    EXPECT_EQ(At(image, 200, 38 + 37), kWhite);
    EXPECT_EQ(At(image, 249, 39), kGreen);
    EXPECT_EQ(At(image, 250, 39), kWhite);
    EXPECT_EQ(At(image, 299, 605), kWhite);
    EXPECT_EQ(At(image, 300, 605), QColor(128, 128, 128));
}

TEST_F(SignDistributionTest, TheDialogShowsTheTableBesideTheNamesUnderItsTitle) {
    CTeamNames names;
    names.SetHomeName(0, "Lyon");
    names.SetAwayName(0, "Nantes");
    for (int i = 0; i < kMaxMatches; ++i) {
        table.Set(i, 0, 20 + i * 4);
        table.Set(i, 1, 30);
        table.Set(i, 2, 50 - i * 4);
    }
    for (const std::string title : {"", "Répartition en pourcentages"}) {
        // The dialog works on the caller's table and names by pointer, so both have to outlive it.
        D dialog(&table, &names, title);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle().toStdString(),
                  title.empty() ? "Répartition des signes dans votre jeu" : title);
        EXPECT_EQ(dialog.GetChart()->GetPercentages(), &table);
        EXPECT_EQ(dialog.GetMatchList()->GetTeamNames(), &names);
        EXPECT_EQ(FindControl(&dialog, D::IDC_CHART), dialog.GetChart());
        EXPECT_EQ(FindControl(&dialog, D::IDC_MATCH_LIST), dialog.GetMatchList());
        // The chart reads the table at each paint.
        table.Set(0, 0, 90);
        const QImage chart = dialog.GetChart()->grab().toImage();
        // Pixel 85 is inside a bar of 90 but far outside the earlier 20, so green proves the new
        // value was read without notifying the chart.
        EXPECT_EQ(chart.pixelColor(85, 5), kGreen);
        // Put back so that the screenshot and the second pass start from the same table.
        table.Set(0, 0, 20);
        if (title.empty()) Screenshot(&dialog, "sign_distribution");
        Click(&dialog, IDOK);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

}  // namespace
