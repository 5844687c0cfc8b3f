/*
 * Paints the sign editor into an image and compares pixels with the bitmaps its cells should show,
 * and sends it clicks and moves to see how the grid changes. Most tests share a fixture that owns
 * the grid and builds a fresh editor on it, so expectations are read from the same grid the editor
 * writes to. The match count, draw letter and display scales are program-wide, so they are set
 * before the paint or click that depends on them and reset around each fixture test. One test
 * sends the mouse through an owner window, and the last one only saves pictures to look at.
 */
#include "ui/grid_sign_editor.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include "base/display_scales.h"
#include "model/grid.h"
#include "ui/bitmap_controls.h"

namespace {

// Serves as the mark for "nothing was painted here"; the checks need a colour that the editor's
// own pictures do not use at the probed points.
const QColor kOutside(255, 0, 255);

// What the editor paints, on a magenta ground larger than the editor.
QImage Paint(QWidget& w, QSize canvas = QSize(80, 400)) {
    // The canvas is cleared first because a new QImage holds undefined pixels.
    QImage image(canvas, QImage::Format_ARGB32);
    image.fill(kOutside);
    // Passing DrawChildren alone leaves out DrawWindowBackground, so Qt does not fill the widget's
    // ground and the magenta survives wherever the editor itself paints nothing.
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Compares pixel by pixel through QImage::pixel, which gives the colour whatever the storage
// format, so the two images may differ in format. The picture must lie wholly inside the image
// when placed at the given point.
bool SameArea(const QImage& image, QPoint at, const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (image.pixel(at.x() + x, at.y() + y) != picture.pixel(x, y)) return false;
    return true;
}

class GridSignEditorTest : public testing::Test {
protected:
    void SetUp() override {
        // Some tests change these program-wide values, so they are reset at both ends; a test then
        // depends neither on what ran before it nor on a neighbour outside this fixture.
        ResetGridSettings();
        ResetDisplayScales();
        grid.Clear();
    }
    void TearDown() override {
        ResetGridSettings();
        ResetDisplayScales();
    }
    // A new editor on the grid, at the display scales in force.
    std::unique_ptr<CGridSignEditor> MakeEditor() {
        auto e = std::make_unique<CGridSignEditor>(&grid);
        // Larger than the 44 x 303 background, so that magenta beyond the background shows where
        // painting ends and not merely where the widget is clipped.
        e->resize(80, 400);
        return e;
    }
    QPoint CellPicturePos(const CGridSignEditor& e, int match, int sign) {
        const QRect r = e.GetCellRect(match, sign);
        return r.topLeft();
    }
    CGrid grid;
};

TEST_F(GridSignEditorTest, PaintsItsBackgroundAt44By303AndChosenCellsWhereTheyAreHit) {
    // With 16 matches in the game even the last row is active, so match 15 can show its chosen
    // picture.
    SetNbMatch(16);
    grid.SetSign(5, 1, true);
    grid.SetSign(15, 2, true);
    auto e = MakeEditor();
    const QImage image = Paint(*e);
    EXPECT_EQ(e->GetSurface().GetWidth(), 44);
    EXPECT_EQ(e->GetSurface().GetHeight(), 303);
    // Pixel (43, 302) is the last one inside 44 x 303; x 44 and y 303 are the first ones outside.
    EXPECT_NE(image.pixelColor(43, 302), kOutside);
    EXPECT_EQ(image.pixelColor(44, 100), kOutside);
    EXPECT_EQ(image.pixelColor(20, 303), kOutside);

    const SignEditorPictures& set = e->GetPictures();
    for (auto [match, sign] : {std::pair{5, 1}, std::pair{15, 2}}) {
        const QRect r = e->GetCellRect(match, sign);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(e->HitTest(r.center().x(), r.center().y()), (CGridCell{match, sign}));
        EXPECT_TRUE(SameArea(image, r.topLeft(), LoadBitmap(set.cells[sign][kCellChosen])));
    }
    EXPECT_TRUE(SameArea(image, e->GetCellRect(5, 0).topLeft(), LoadBitmap(set.cells[0][kCellNotChosen])));
    // Cells repeat every 15 pixels across and 19 down: 2 * 15 = 30 and 15 * 19 = 285. A cell is 14
    // x 18, so this last one ends exactly at 44 and 303.
    EXPECT_EQ(e->GetCellRect(15, 2), QRect(30, 285, 14, 18));
}

TEST_F(GridSignEditorTest, ClicksAtCellEdges) {
    SetNbMatch(16);
    struct Case {
        int x, y;
        bool changed;
        CGridCell cell;
    };
    // The one-pixel gap after a cell belongs to that cell: x 14 still hits sign 0 and y 18 still
    // hits match 0. For (29, 37), 29 / 15 = 1 and 37 / 19 = 1; one pixel further both ways gives
    // {2, 2}. A negative x must be refused on its own, because -1 / 15 is 0 in C++. An empty cell
    // value stands for a miss.
    const Case cases[] = {
        {14, 0, true, {0, 0}},   {15, 0, true, {0, 1}},    {43, 0, true, {0, 2}},  {44, 0, false, {}},
        {0, 18, true, {0, 0}},   {0, 19, true, {1, 0}},    {0, 302, true, {15, 0}}, {0, 303, false, {}},
        {-1, 5, false, {}},      {29, 37, true, {1, 1}},   {30, 38, true, {2, 2}},
    };
    for (const Case& c : cases) {
        grid.Clear();
        grid.SetSign(7, 0, true);  // so that no click empties the grid
        const CGrid before = grid;
        auto e = MakeEditor();
        EXPECT_EQ(e->ClickAt(c.x, c.y), c.changed) << c.x << "," << c.y;
        // A click also moves the hover, even with no mouse move before it, and a miss leaves the
        // hover on no cell.
        EXPECT_EQ(e->GetHoveredCell(), c.cell) << c.x << "," << c.y;
        // Comparing two bools with != works as an exclusive or: the expected state is flipped for
        // the clicked cell and unchanged elsewhere. On a miss no cell matches, so the whole grid
        // must stay as it was.
        for (int m = 0; m < kMaxMatches; ++m)
            for (int s = 0; s < 3; ++s)
                EXPECT_EQ(grid.HasSign(m, s), before.HasSign(m, s) != (CGridCell{m, s} == c.cell))
                    << c.x << "," << c.y << " match " << m << " sign " << s;
    }
}

TEST_F(GridSignEditorTest, TheClickThatWouldEmptyEveryMatchIsUndoneButReportsAChange) {
    grid.SetSign(3, 2, true);
    auto e = MakeEditor();
    const QRect r = e->GetCellRect(3, 2);
    // This is the grid's last sign. The result is true although the grid ends up unchanged, so a
    // caller cannot take true as proof that the signs differ.
    EXPECT_TRUE(e->ClickAt(r.x() + 1, r.y() + 1));
    EXPECT_TRUE(grid.HasSign(3, 2));
    EXPECT_EQ(grid.GetSignSet(3), SIGN_2);
    // With a second sign elsewhere the same click does untick it.
    grid.SetSign(4, 0, true);
    // Match 3 may now become empty, because match 4 keeps the grid as a whole from being empty.
    EXPECT_TRUE(e->ClickAt(r.x() + 1, r.y() + 1));
    EXPECT_EQ(grid.GetSignSet(3), 0);
}

// Covers the four combinations of the two mode flags, with the sign set of one match before and
// after a click.
TEST_F(GridSignEditorTest, ModesOfTheClick) {
    struct Case {
        const char* name;
        bool multiple, empty;
        uint8_t before;  // signs of match 2
        int sign;        // clicked
        bool changed;
        uint8_t after;
    };
    // With several signs allowed but no empty match, removing the only sign N would leave 0, so
    // the match becomes SIGN_ALL instead. With one sign and no empty match, clicking the sign
    // already chosen does nothing and returns false. With one sign and empty matches allowed,
    // clicking sign 0 of SIGN_1 | SIGN_2 removes just that sign and leaves SIGN_2.
    const Case cases[] = {
        {"toggle on", true, true, SIGN_1, 1, true, SIGN_1 | SIGN_N},
        {"toggle off", true, true, SIGN_1 | SIGN_N, 0, true, SIGN_N},
        {"last sign of a match refills it", true, false, SIGN_N, 1, true, SIGN_ALL},
        {"one sign: chosen sign stays", false, false, SIGN_N, 1, false, SIGN_N},
        {"one sign: choice moves", false, false, SIGN_N, 2, true, SIGN_2},
        {"one sign: a double becomes a single", false, false, SIGN_1 | SIGN_2, 2, true, SIGN_2},
        {"one sign: first chosen sign is cleared", false, true, SIGN_1 | SIGN_2, 0, true, SIGN_2},
        {"one sign: chosen sign cleared", false, true, SIGN_N, 1, true, 0},
        {"one sign: empty match gets a sign", false, true, 0, 0, true, SIGN_1},
    };
    for (const Case& c : cases) {
        grid.Clear();
        // Match 9 keeps the grid from becoming empty; otherwise the case that clears match 2 would
        // be undone. It also shows that the click touches no other match.
        grid.SetSign(9, 0, true);
        grid.SetSignSet(2, c.before);
        auto e = MakeEditor();
        e->SetMultipleSignsAllowed(c.multiple);
        e->SetEmptyMatchesAllowed(c.empty);
        const QRect r = e->GetCellRect(2, c.sign);
        EXPECT_EQ(e->ClickAt(r.x() + 3, r.y() + 3), c.changed) << c.name;
        EXPECT_EQ(grid.GetSignSet(2), c.after) << c.name;
        EXPECT_EQ(grid.GetSignSet(9), SIGN_1) << c.name;
    }
}

TEST_F(GridSignEditorTest, RowsBeyondTheGameAreInactive) {
    // The game has matches 0 to 12, so rows 13 to 15 are the inactive ones.
    SetNbMatch(13);
    grid.Clear();
    grid.SetSign(0, 0, true);
    // A sign stored in an inactive row must survive the clicks and must not show as chosen.
    grid.SetSign(13, 1, true);
    const CGrid before = grid;
    auto e = MakeEditor();
    for (int match = 13; match < 16; ++match)
        for (int sign = 0; sign < 3; ++sign) {
            const QRect r = e->GetCellRect(match, sign);
            EXPECT_FALSE(e->ClickAt(r.x() + 2, r.y() + 2));
            // The click is tried in both modes, since they treat a chosen sign differently; the
            // flag is put back before the next cell.
            e->SetMultipleSignsAllowed(false);
            EXPECT_FALSE(e->ClickAt(r.x() + 2, r.y() + 2));
            e->SetMultipleSignsAllowed(true);
        }
    EXPECT_TRUE(grid.IsEqual(before));
    // Hovered or chosen, they show the inactive picture.
    e->TrackMouse(e->GetCellRect(13, 1).x() + 2, e->GetCellRect(13, 1).y() + 2);
    // An inactive cell still takes the hover; it refuses the click and keeps its inactive picture.
    EXPECT_EQ(e->GetHoveredCell(), (CGridCell{13, 1}));
    const QImage image = Paint(*e);
    const SignEditorPictures& set = e->GetPictures();
    for (int match = 13; match < 16; ++match)
        for (int sign = 0; sign < 3; ++sign)
            EXPECT_TRUE(SameArea(image, e->GetCellRect(match, sign).topLeft(),
                                 LoadBitmap(set.cells[sign][kCellInactive])));
}

TEST_F(GridSignEditorTest, HoveredCellsShowTheirPictures) {
    grid.SetSign(1, 0, true);
    auto e = MakeEditor();
    const SignEditorPictures& set = e->GetPictures();
    // Sign 0 of match 1 is chosen and sign 1 is not, so the pair covers both hovered pictures.
    for (auto [sign, picture] : {std::pair{0, kCellHoveredChosen}, std::pair{1, kCellHovered}}) {
        const QRect r = e->GetCellRect(1, sign);
        e->TrackMouse(r.x() + 4, r.y() + 4);
        const QImage image = Paint(*e);
        EXPECT_TRUE(SameArea(image, r.topLeft(), LoadBitmap(set.cells[sign][picture])));
    }
    // x 100 lies right of the 44-pixel background, so the hover goes back to no cell.
    e->TrackMouse(100, 10);
    EXPECT_EQ(e->GetHoveredCell(), CGridCell{});
}

TEST_F(GridSignEditorTest, ThePictureSetFollowsTheDrawLetter) {
    struct Case {
        const char* letter;
        const SignEditorPictures* set;
    };
    // The match is exact and case matters: a small "n" falls to the same set as "0".
    const Case cases[] = {{"N", &kSignEditorPicturesN}, {"X", &kSignEditorPicturesX},
                          {"0", &kSignEditorPictures0}, {"n", &kSignEditorPictures0}};
    auto e = MakeEditor();
    for (const Case& c : cases) {
        // The letter changes while the editor already exists, so GetPictures is read after the
        // paint, not before it.
        SetDrawString(c.letter);
        const QImage image = Paint(*e);  // the paint chooses the set again
        EXPECT_EQ(&e->GetPictures(), c.set) << c.letter;
        EXPECT_TRUE(SameArea(image, e->GetCellRect(0, 1).topLeft(), LoadBitmap(c.set->cells[1][kCellNotChosen])))
            << c.letter;
    }
    // The draw pictures of the three sets are different pictures.
    EXPECT_NE(LoadBitmap(kSignEditorPicturesN.cells[1][0]), LoadBitmap(kSignEditorPicturesX.cells[1][0]));
    EXPECT_NE(LoadBitmap(kSignEditorPicturesX.cells[1][0]), LoadBitmap(kSignEditorPictures0.cells[1][0]));
}

TEST_F(GridSignEditorTest, HitTestAtScales5By50165) {
    // Sizes grow by about a quarter: a column step of 15 becomes 18.75 and a row step of 19
    // becomes about 23.83.
    scaleX = 5.0;
    scaleY = 5.0165;
    auto e = MakeEditor();
    struct Case {
        int x, y;
        CGridCell cell;
    };
    // Edges are compared unrounded: x 18 lies before 18.75 and hits sign 0, x 19 hits sign 1, and
    // x 38 is the first past 37.5. Down, y 47 lies before 47.66 and y 48 after it.
    const Case cases[] = {
        {0, 0, {0, 0}},     {18, 23, {0, 0}},   {19, 24, {1, 1}},     {37, 0, {0, 1}},  {38, 0, {0, 2}},
        {54, 378, {15, 2}}, {55, 10, {}},       {10, 379, {}},        {0, 47, {1, 0}},  {0, 48, {2, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(e->HitTest(c.x, c.y), c.cell) << c.x << "," << c.y;
    // The rectangle's corner is cut to whole pixels, 18.75 to 18 and 23.83 to 23, so its first
    // pixel (18, 23) still hits cell {0, 0}, as the table above shows.
    EXPECT_EQ(e->GetCellRect(1, 1), QRect(18, 23, 17, 22));
}

TEST_F(GridSignEditorTest, AtScale5PicturesStayUnscaledInTheMiddleOfTheirBoxes) {
    scaleX = 5.0;
    scaleY = 5.0;
    // Cell {2, 1} starts at 18.75 across and 2 * 23.75 = 47.5 down, cut to 18 and 47.
    grid.SetSign(2, 1, true);
    auto e = MakeEditor();
    const QImage image = Paint(*e, QSize(100, 420));
    const SignEditorPictures& set = e->GetPictures();
    // Boxes of 18 x 23: the 14 x 18 picture sits 1 pixel right and 2 down.
    EXPECT_TRUE(SameArea(image, QPoint(18 + 1, 47 + 2), LoadBitmap(set.cells[1][kCellChosen])));
    EXPECT_TRUE(SameArea(image, QPoint(0 + 1, 0 + 2), LoadBitmap(set.cells[0][kCellNotChosen])));
    // 44 * 1.25 is exactly 55, while 303 * 1.25 = 378.75 is cut to 378.
    EXPECT_EQ(e->sizeHint(), QSize(55, 378));
}

TEST_F(GridSignEditorTest, ClearGridAndNoGrid) {
    SetNbMatch(14);
    grid.SetSignSet(0, SIGN_ALL);
    auto e = MakeEditor();
    e->ClearGrid();
    EXPECT_EQ(grid.GetSignSet(0), 0);
    // After ClearGrid a match of the game is empty, but match 14, past a game of 14, holds sign 0.
    EXPECT_EQ(grid.GetSignSet(14), SIGN_1);

    // Without a grid the editor refuses clicks and paints nothing, not even its background.
    CGridSignEditor empty;
    empty.resize(80, 400);
    EXPECT_FALSE(empty.ClickAt(5, 5));
    const QImage image = Paint(empty);
    EXPECT_EQ(image.pixelColor(5, 5), kOutside);
}

TEST_F(GridSignEditorTest, PrintModesDrawAWhiteBoxAndNoCells) {
    grid.SetSign(0, 0, true);
    auto e = MakeEditor();
    CPrintSettings paper;
    paper.driverMode = CPrintSettings::kDriverVector;
    e->GetSurface().SetStyle(&paper);
    const QImage image = Paint(*e);
    // The points lie in the chosen cell {0, 0}, at the last pixel of the box and in its middle, so
    // a cell picture drawn at any of them would show.
    for (QPoint p : {QPoint(2, 9), QPoint(43, 302), QPoint(20, 150)}) EXPECT_EQ(image.pixelColor(p), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(44, 10), kOutside);
}

// The owner forwards its mouse in the editor's coordinates; the editor itself sits anywhere.
TEST_F(GridSignEditorTest, TheOwnerForwardsMovesAndPresses) {
    // Keeps the grid from becoming empty, so that the second press on {2, 1} can really untick it.
    grid.SetSign(0, 0, true);
    QWidget owner;
    owner.resize(200, 400);
    // Declared after its owner, the editor is destroyed first and leaves the owner's child list;
    // the owner would otherwise delete an object that lives on the stack.
    CGridSignEditor editor(&grid, &owner);
    editor.setGeometry(30, 20, 44, 303);
    CMouseForwarder forwarder(&owner);
    int changes = 0;
    forwarder.Add(
        &editor, [&](int x, int y) { editor.TrackMouse(x, y); },
        [&](int x, int y) { changes += editor.ClickAt(x, y) ? 1 : 0; });
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));

    // The owner's point less the editor's corner gives (20, 40): 20 / 15 = 1 and 40 / 19 = 2,
    // which is match 2, sign 1.
    QTest::mouseMove(&owner, QPoint(30 + 20, 20 + 40));
    EXPECT_EQ(editor.GetHoveredCell(), (CGridCell{2, 1}));
    QTest::mouseClick(&owner, Qt::LeftButton, {}, QPoint(30 + 20, 20 + 40));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(grid.HasSign(2, 1));
    // A quick second click arrives as a double click and still counts.
    QTest::mouseDClick(&owner, Qt::LeftButton, {}, QPoint(30 + 20, 20 + 40));
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(grid.HasSign(2, 1));
    // x 150 is right of the editor's edge at 30 + 44 = 74; leaving the editor has to clear its
    // hover.
    QTest::mouseMove(&owner, QPoint(150, 40));
    EXPECT_EQ(editor.GetHoveredCell(), CGridCell{});
    QTest::mouseClick(&owner, Qt::LeftButton, {}, QPoint(150, 40));
    EXPECT_EQ(changes, 2);
}

// Has no expectations; it saves pictures for the eye. It does not use the fixture, so it resets
// the settings itself.
TEST(GridSignEditorScreenshot, SinglesDoublesTreblesAndHoveredCells) {
    ResetGridSettings();
    ResetDisplayScales();
    SetNbMatch(14);
    CGrid grid;
    const uint8_t signs[16] = {SIGN_1, SIGN_1 | SIGN_N, SIGN_2, SIGN_ALL, SIGN_N, SIGN_1, SIGN_N | SIGN_2, SIGN_1,
                               SIGN_2, SIGN_1 | SIGN_2, SIGN_N, SIGN_1, SIGN_ALL, SIGN_2, SIGN_1, SIGN_1};
    // Matches 14 and 15 get signs too, although the game has 14, so the picture also shows
    // inactive rows.
    for (int m = 0; m < 16; ++m) grid.SetSignSet(m, signs[m]);

    // One editor per draw letter, each with a hovered cell, beside the match numbers.
    QImage shot(8 + 20 + 3 * (8 + 44) + 8, 303 + 16, QImage::Format_ARGB32);
    shot.fill(Qt::white);
    QPainter p(&shot);
    CBitmapStatic numbers(nullptr, 202);
    numbers.resize(numbers.sizeHint());
    p.drawImage(8, 8, numbers.grab().toImage());
    // The hovers hit sign 1 of match 4 and sign 0 of match 3, both chosen, and sign 2 of match 1,
    // which is not.
    const struct {
        const char* letter;
        QPoint hover;
    } editors[] = {{"N", {20, 19 * 4 + 5}}, {"X", {35, 19 * 1 + 5}}, {"0", {5, 19 * 3 + 5}}};
    // 8 margin + 20 for the numbers + 8 gap = 36; each editor then takes 44 + 8 = 52.
    int x = 36;
    for (const auto& e : editors) {
        SetDrawString(e.letter);
        CGridSignEditor editor(&grid);
        editor.resize(editor.sizeHint());
        editor.TrackMouse(e.hover.x(), e.hover.y());
        p.drawImage(x, 8, editor.grab().toImage());
        x += 52;
    }
    // Painting must be finished before the image is saved and scaled.
    p.end();
    shot.save(QDir::temp().filePath("korvella_grid_sign_editor.png"));
    shot.scaled(shot.size() * 3).save(QDir::temp().filePath("korvella_grid_sign_editor_x3.png"));
    // The draw letter and the match count would otherwise stay in force for later tests.
    ResetGridSettings();
}

}  // namespace
