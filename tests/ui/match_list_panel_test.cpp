/*
 * Paints the list of team names and measures how far each name reaches by comparing the result
 * with the bare background bitmap. The fixture gives the panel its preferred size and a font of
 * fixed pixel height, so the measured widths can be checked in pixels. A separate test saves a
 * picture of the panel beside the sign editor and expects nothing.
 */
#include "ui/match_list_panel.h"

#include <QDir>
#include <gtest/gtest.h>

#include "base/display_scales.h"
#include "model/grid.h"
#include "model/team_names.h"
#include "ui/bitmaps.h"
#include "ui/grid_sign_editor.h"

namespace {

// The image takes the panel's own size, so it can be compared whole with the background.
QImage Paint(QWidget& w) {
    QImage image(w.size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    w.render(&image);
    return image;
}

// Columns where the row band holds pixels that the background does not.
int RightmostInk(const QImage& image, const QImage& background, int top, int bottom, int left, int right) {
    // Stays -1 when nothing differs from the background. The bottom and right limits are
    // exclusive.
    int last = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (image.pixel(x, y) != background.pixel(x, y)) last = std::max(last, x);
    return last;
}

class MatchListPanelTest : public testing::Test {
protected:
    void SetUp() override {
        ResetDisplayScales();
        panel.resize(panel.sizeHint());
        QFont font;
        // A pixel size, unlike a point size, does not change with the screen's resolution.
        font.setPixelSize(12);
        panel.setFont(font);
    }
    CMatchListPanel panel;
    CTeamNames names;
};

TEST_F(MatchListPanelTest, WithoutNamesOnlyTheBackground) {
    EXPECT_EQ(panel.sizeHint(), QSize(243, 303));
    // Images of different formats compare as unequal in Qt, so the bitmap is first brought to the
    // format of the painted image.
    EXPECT_EQ(Paint(panel), LoadBitmap(bitmap_id::kMatchListBackground).convertToFormat(QImage::Format_ARGB32));
    // Empty names write nothing either.
    panel.SetTeamNames(&names);
    EXPECT_EQ(Paint(panel), LoadBitmap(bitmap_id::kMatchListBackground).convertToFormat(QImage::Format_ARGB32));
}

TEST_F(MatchListPanelTest, NamesAreCutTo25MillimetresOnEveryRow) {
    for (int i = 0; i < kMaxMatches; ++i) {
        names.SetHomeName(i, "Wolverhampton Wanderers Football Club");
        names.SetAwayName(i, i == 3 ? "Lens" : "Borussia Mönchengladbach Amateure");
    }
    SetNbMatch(7);  // rows past the game still show their names
    panel.SetTeamNames(&names);
    const QImage image = Paint(panel);
    const QImage background = LoadBitmap(bitmap_id::kMatchListBackground).convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < kMaxMatches; ++row) {
        // Rows repeat every 19 pixels, as in the sign editor, and start one pixel down: row 3
        // covers y 58 to 75.
        const int top = 1 + 19 * row, bottom = top + 18;
        // The search runs on to 134, past the limit of 128, so that a home name cut too late is
        // seen.
        const int home = RightmostInk(image, background, top, bottom, 28, 134);
        EXPECT_GT(home, 100) << row;
        EXPECT_LT(home, 128) << row;
        const int away = RightmostInk(image, background, top, bottom, 134, 243);
        // A long name must nearly fill its 100 pixels, from 134 to at most 233, which shows that
        // it is cut and not dropped. The short "Lens" in row 3 must end well before that.
        EXPECT_GT(away, 134 + (row == 3 ? 10 : 80)) << row;
        EXPECT_LT(away, row == 3 ? 170 : 234) << row;
    }
    // The fixture resets only the display scales, so the match count of 7 is put back here.
    ResetGridSettings();
}

TEST(MatchListPanelScreenshot, LongNamesBesideTheEditor) {
    ResetDisplayScales();
    ResetGridSettings();
    const char* teams[16][2] = {
        {"Paris Saint-Germain", "Olympique de Marseille"}, {"Lens", "Lille"},
        {"AS Saint-Étienne", "Girondins de Bordeaux"},     {"Wolverhampton Wanderers", "Brighton & Hove Albion"},
        {"Real Madrid", "Atlético de Madrid"},             {"Borussia Mönchengladbach", "Eintracht Frankfurt"},
        {"Internazionale", "Juventus"},                    {"Nice", "Monaco"},
        {"Stade Rennais", "FC Nantes"},                    {"Olympique Lyonnais", "Montpellier Hérault SC"},
        {"Toulouse", "Reims"},                             {"Sheffield Wednesday", "Queens Park Rangers"},
        {"Athletic Bilbao", "Real Sociedad"},              {"PSV Eindhoven", "Feyenoord Rotterdam"},
        {"Benfica", "Sporting CP"},                        {"", ""}};
    CTeamNames names;
    for (int i = 0; i < 16; ++i) {
        names.SetHomeName(i, teams[i][0]);
        names.SetAwayName(i, teams[i][1]);
    }
    CGrid grid;
    // Signs rotate 1, N, 2 down the matches; matches 3 and 5 are then turned into a treble and a
    // double.
    for (int m = 0; m < 15; ++m) grid.SetSign(m, m % 3, true);
    grid.SetSignSet(3, SIGN_ALL);
    grid.SetSignSet(5, SIGN_1 | SIGN_2);

    // The owner comes before its children, so they are destroyed first and it does not delete
    // stack objects.
    QWidget owner;
    owner.setAutoFillBackground(true);
    QPalette palette = owner.palette();
    palette.setColor(QPalette::Window, Qt::white);
    owner.setPalette(palette);
    owner.resize(8 + 243 + 6 + 44 + 8, 303 + 16);
    CMatchListPanel panel(&owner);
    panel.SetTeamNames(&names);
    panel.setGeometry(QRect(QPoint(8, 8), panel.sizeHint()));
    CGridSignEditor editor(&grid, &owner);
    editor.setGeometry(QRect(QPoint(8 + 243 + 6, 8), editor.sizeHint()));
    // 118 / 19 = 6 and 20 / 15 = 1: sign 1 of match 6, which is not chosen because 6 % 3 = 0.
    editor.TrackMouse(20, 19 * 6 + 4);
    const QImage shot = owner.grab().toImage();
    shot.save(QDir::temp().filePath("korvella_match_list_panel.png"));
    shot.scaled(shot.size() * 2).save(QDir::temp().filePath("korvella_match_list_panel_x2.png"));
}

}  // namespace
