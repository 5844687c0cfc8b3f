/*
 * Takes a result from the user, tests a list of grids against it and shows the counts, the
 * winnings and five grids side by side. RunTest fills m_cumulative and m_testedOrder, which
 * ShowGridColumns turns into columns and OnButtonExport hands on. The sign editor and the fill
 * buttons work on one grid through m_result. The constructor only builds the controls;
 * OnInitDialog binds them to the grid and the record, so it has to run before a test. Changes go
 * straight into the document, so closing the dialog undoes nothing.
 */
#include "final/test_dialog.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>

#include "base/display_scales.h"
#include "dialogs/estimator_dialog.h"
#include "final/analysis_dialog.h"
#include "final/coupon_summary_dialogs.h"
#include "final/tested_grids_export.h"
#include "infra/text_exports.h"
#include "model/grid_factory.h"
#include "model/system_document.h"
#include "platform/message_box.h"
#include "ui/bitmaps.h"
#include "ui/drawing_surface.h"
#include "ui/grid_sign_editor.h"
#include "ui/match_list_panel.h"

// The static is built on the first call and handed out by reference, so Mem+ in one dialog and
// Mem- in a later one reach the same object. Before the first Mem+ it is a default-built grid.
CGrid& GetTestMemoryGrid() {
    static CGrid memory;
    return memory;
}

namespace {

// The order has to match the Image values below, which index m_images, loaded from this table
// entry by entry. A new icon goes into both at the same place, and m_images has room for eight.
constexpr int kImageIcons[8] = {icon_id::kBlank,       icon_id::kGood,   icon_id::kWrong,
                                icon_id::kGridNumber,  icon_id::kCoupon, icon_id::kGoodResults,
                                icon_id::kOfficialPayout, icon_id::kEstimatedPayout};
// ShowGridColumns passes verdict.marks to SetRow as these values without translation, so
// reordering them would put the wrong icons beside the matches.
enum Image { kImageBlank, kImageGood, kImageWrong, kImageGridNumber, kImageCoupon, kImageGoodResults,
             kImageOfficial, kImageEstimated };
// SetRow gives this height to the rows of the label list and the grid lists alike, which keeps a
// match number level with its signs. Twenty rows make a list 20 * 17 + 4 = 344 high.
constexpr int kRowHeight = 17;

// One of the two pointers must be set: when multiple is null, singles is dereferenced.
CTestedGrids MakeGrids(const CGridList* multiple, const CPackedGridList* singles, int32_t count) {
    CTestedGrids grids;
    grids.multiple = multiple;
    grids.singles = singles;
    // playedCount keeps the number asked for, while count is limited to what the list holds: 120
    // asked with 100 held gives 120 and 100. A negative request gives a count of 0.
    grids.playedCount = count;
    const int32_t held = multiple ? multiple->size() : singles->size();
    grids.count = std::clamp(count, 0, held);
    return grids;
}

// A list of icons and short texts, one row per match and four of the grid's figures.
QTreeWidget* MakeIconList(QWidget* parent, int id, int width) {
    // The header and scroll bars are switched off because the position buttons above and m_scroll
    // below take their place.
    auto* list = SetupReportList(new QTreeWidget(parent), {{"", width, Qt::AlignLeft}});
    SetControlId(list, id);
    list->setHeaderHidden(true);
    list->setIconSize(QSize(16, 16));
    list->setIndentation(0);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

}  // namespace

// Only the list's address is kept, so removing grids from it while the dialog is open would leave
// m_testedOrder with indexes past its end.
CDialogTestGrid::CDialogTestGrid(CSystemDocument& doc, const CPackedGridList& singles, int32_t count,
                                 int gridsPerCoupon, QWidget* parent)
    : CDialogTestGrid(doc, MakeGrids(nullptr, &singles, count), gridsPerCoupon, parent) {}

CDialogTestGrid::CDialogTestGrid(CSystemDocument& doc, const CGridList& multiples, int32_t count, int gridsPerCoupon,
                                 QWidget* parent)
    : CDialogTestGrid(doc, MakeGrids(&multiples, nullptr, count), gridsPerCoupon, parent) {}

// The two other constructors end here. The grids per coupon are raised to at least 1 because
// ShowGridColumns divides by them.
CDialogTestGrid::CDialogTestGrid(CSystemDocument& doc, const CTestedGrids& grids, int gridsPerCoupon,
                                 QWidget* parent)
    : CLocalisedDialog(parent), m_doc(doc), m_grids(grids), m_gridsPerCoupon(std::max(gridsPerCoupon, 1)) {
    // This is the default. SetResultGrid can still replace it after construction, because the
    // editor receives m_result only in OnInitDialog.
    m_result = &doc.GetResultGrid();
    for (size_t i = 0; i < m_images.size(); ++i) m_images[i] = LoadIcon(kImageIcons[i]);
    BuildControls();
    FillTexts();
}

// A text added here shows up only if ApplyTexts also applies it under the same key.
void CDialogTestGrid::FillTexts() {
    AddText("DIALOG_TITLE", "Test your system", "Testez votre jeu");
    AddText("IDC_BUTTON_MEM_PLUS", "Mem+", "Mem+");
    AddText("IDC_BUTTON_MEM_MINUS", "Mem-", "Mem-");
    AddText("IDC_BUTTON_RESET", "Reset", "RAZ");
    AddText("IDC_BUTTON_RANDOM", "Random", "Aléatoire");
    AddText("IDC_BUTTON_TEST", "Test", "Tester");
    AddText("IDC_BUTTON_WINNINGS", "Winnings", "Rapports");
    AddText("IDC_BUTTON_ANALYZE_RESULTS", "Analyze results and errors", "Analyser les résultats et les erreurs");
    AddText("IDC_BUTTON_TEST_ESTIMATOR", "Winnings estimation", "Estimateur de rapports");
    AddText("IDC_BUTTON_SHOW_COUPONS", "Coupons", "Bulletins");
    AddText("IDC_BUTTON_EXPORT", "Export grids", "Exporter les grilles");
    AddText("WINNINGS_ESTIMATION", "Win. Estimation", "Gains Estimés");
    AddText("WINNINGS_OFFICIAL", "Win. Official", "Gains Officiels");
    AddText("LIST_RANK", "rank", "rang");
    AddText("LIST_GRIDS", "grids", "grilles");
}

void CDialogTestGrid::ApplyTexts() {
    ApplyTitle();
    ApplyItemText(IDC_BUTTON_MEM_PLUS, "IDC_BUTTON_MEM_PLUS");
    ApplyItemText(IDC_BUTTON_MEM_MINUS, "IDC_BUTTON_MEM_MINUS");
    ApplyItemText(IDC_BUTTON_RESET, "IDC_BUTTON_RESET");
    ApplyItemText(IDC_BUTTON_RANDOM, "IDC_BUTTON_RANDOM");
    ApplyItemText(IDC_BUTTON_TEST, "IDC_BUTTON_TEST");
    ApplyItemText(IDC_BUTTON_WINNINGS, "IDC_BUTTON_WINNINGS");
    ApplyItemText(IDC_BUTTON_ANALYZE_RESULTS, "IDC_BUTTON_ANALYZE_RESULTS");
    ApplyItemText(IDC_BUTTON_TEST_ESTIMATOR, "IDC_BUTTON_TEST_ESTIMATOR");
    ApplyItemText(IDC_BUTTON_SHOW_COUPONS, "IDC_BUTTON_SHOW_COUPONS");
    ApplyItemText(IDC_BUTTON_EXPORT, "IDC_BUTTON_EXPORT");
    // The draw sign comes from GetDrawString and replaces the "N" given in BuildControls; the
    // buttons for 1 and 2 keep their captions.
    SetItemText(IDC_BUTTON_ALL_N, GetDrawString());
    m_resultsList->setHeaderLabels({QString::fromStdString(GetText("LIST_RANK")),
                                    QString::fromStdString(GetText("LIST_GRIDS"))});
}

// The blocks are laid out from left to right, each x derived from the width before it, so a wider
// block moves everything to its right and enlarges the window. Each button needs its id before the
// connections at the end, which look buttons up by id.
void CDialogTestGrid::BuildControls() {
    const CDialogUnits& du = Units();
    const int margin = du.X(7), top = du.Y(7), gap = du.X(4);
    const int buttonHeight = du.Y(14);

    // The result: team names beside the sign editor, and the quick fills under them.
    auto* group = new QGroupBox(this);
    m_matchList = new CMatchListPanel(group);
    SetControlId(m_matchList, IDC_MATCH_LIST);
    // The editor starts without a grid and gets one in OnInitDialog.
    m_editor = new CGridSignEditor(nullptr, group);
    SetControlId(m_editor, IDC_GRID);
    // Both pictures keep their natural size and share one top edge; the group box grows around the
    // taller one.
    const QSize panel = m_matchList->sizeHint(), editor = m_editor->sizeHint();
    const int inner = du.X(4), pictureTop = du.Y(6);
    m_matchList->setGeometry(inner, pictureTop, panel.width(), panel.height());
    m_editor->setGeometry(inner + panel.width() + du.X(2), pictureTop, editor.width(), editor.height());
    const int groupWidth = inner + panel.width() + du.X(2) + editor.width() + inner;
    const int picturesBottom = pictureTop + std::max(panel.height(), editor.height());

    const struct {
        int id;
        const char* text;
    } fills[] = {{IDC_BUTTON_ALL_1, "1"},     {IDC_BUTTON_ALL_N, "N"},       {IDC_BUTTON_ALL_2, "2"},
                 {IDC_BUTTON_RESET, "RAZ"},   {IDC_BUTTON_RANDOM, "Aléatoire"}, {IDC_BUTTON_MEM_PLUS, "Mem+"},
                 {IDC_BUTTON_MEM_MINUS, "Mem-"}};
    // Two rows: the three signs and the reset, then random and the memory.
    const int fillGap = du.X(2), fillWidth = (groupWidth - 2 * inner - 3 * fillGap) / 4;
    // Buttons 0 to 3 share the first row in quarters and 4 to 6 the second in thirds: i = 5 lands
    // in row 1, column 1.
    for (int i = 0; i < 7; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(fills[i].text), group);
        SetControlId(button, fills[i].id);
        button->setAutoDefault(false);
        const int row = i < 4 ? 0 : 1, column = i < 4 ? i : i - 4;
        const int width = row == 0 ? fillWidth : (groupWidth - 2 * inner - 2 * fillGap) / 3;
        button->setGeometry(inner + column * (width + fillGap), picturesBottom + du.Y(4) + row * (buttonHeight + du.Y(2)),
                            width, buttonHeight);
    }
    const int groupHeight = picturesBottom + du.Y(4) + 2 * buttonHeight + du.Y(2) + du.Y(6);
    group->setGeometry(margin, top, groupWidth, groupHeight);

    // The tested grids: a column of match numbers, then five grids, each under its position.
    const int listsX = margin + groupWidth + gap;
    const int listsTop = top + buttonHeight + du.Y(2);
    const int listHeight = kRows * kRowHeight + 4;
    const int labelWidth = DisplayWidth(42) + 4, gridWidth = DisplayWidth(70) + 4;
    auto* labelsButton = new QPushButton(QStringLiteral("n'"), this);
    SetControlId(labelsButton, IDC_BUTTON_LABELS);
    labelsButton->setFocusPolicy(Qt::NoFocus);
    labelsButton->setGeometry(listsX, top, labelWidth, buttonHeight);
    m_labelsList = MakeIconList(this, IDC_LIST_LABELS, labelWidth - 4);
    m_labelsList->setGeometry(listsX, listsTop, labelWidth, listHeight);
    // The list ids are not consecutive, unlike those of the column buttons, which are computed as
    // IDC_BUTTON_COLUMN_1 + c.
    const int listIds[kColumns] = {IDC_LIST_GRID_1, IDC_LIST_GRID_2, IDC_LIST_GRID_3, IDC_LIST_GRID_4, IDC_LIST_GRID_5};
    int x = listsX + labelWidth + du.X(2);
    for (int c = 0; c < kColumns; ++c) {
        m_columnButtons[static_cast<size_t>(c)] = new QPushButton(this);
        SetControlId(m_columnButtons[static_cast<size_t>(c)], IDC_BUTTON_COLUMN_1 + c);
        m_columnButtons[static_cast<size_t>(c)]->setFocusPolicy(Qt::NoFocus);
        m_columnButtons[static_cast<size_t>(c)]->setGeometry(x, top, gridWidth, buttonHeight);
        m_gridLists[static_cast<size_t>(c)] = MakeIconList(this, listIds[c], gridWidth - 4);
        m_gridLists[static_cast<size_t>(c)]->setGeometry(x, listsTop, gridWidth, listHeight);
        x += gridWidth + du.X(2);
    }
    const int listsRight = x - du.X(2);
    m_scroll = new QScrollBar(Qt::Horizontal, this);
    SetControlId(m_scroll, IDC_SCROLL_GRIDS);
    m_scroll->setGeometry(listsX + labelWidth + du.X(2), listsTop + listHeight + du.Y(2),
                          listsRight - (listsX + labelWidth + du.X(2)), du.Y(10));
    m_scroll->setSingleStep(1);
    // A page step moves on by exactly the five grids on show.
    m_scroll->setPageStep(kColumns);
    // A new QScrollBar runs from 0 to 99, so it is closed until a test supplies grids. At this
    // point valueChanged is not connected yet, so nothing is drawn.
    m_scroll->setRange(0, 0);

    // The counts, the winnings and the follow-up views.
    const int rightX = listsRight + gap;
    const int rightWidth = std::max(DisplayWidth(49) * 2 + 24, du.X(130));
    auto* test = new QPushButton(this);
    SetControlId(test, IDC_BUTTON_TEST);
    // Enter runs the test. The other buttons either have auto-default off or take no focus, so
    // they do not take over that role.
    test->setDefault(true);
    test->setGeometry(rightX, top, rightWidth, buttonHeight);
    m_resultsList = SetupReportList(new QTreeWidget(this), {{"rank", 49, Qt::AlignRight}, {"grids", 49, Qt::AlignRight}});
    SetControlId(m_resultsList, IDC_LIST_RESULTS);
    // Tall enough for a row per number of good results at the most matches, without a scroll bar.
    auto* probe = new QTreeWidgetItem(m_resultsList, QStringList{QStringLiteral("16"), QStringLiteral("0")});
    // A row's height can be measured only with an item in the list, hence the probe, which is
    // deleted before real rows are added. The rows run from 0 to kMaxMatches good results, which
    // makes kMaxMatches + 1.
    const int countsHeight = m_resultsList->header()->sizeHint().height() +
                             (kMaxMatches + 1) * m_resultsList->sizeHintForRow(0) + 2 * m_resultsList->frameWidth();
    delete probe;
    const int resultsHeight = std::max(du.Y(120), countsHeight);
    m_resultsList->setGeometry(rightX, listsTop, rightWidth, resultsHeight);
    m_winningsList = SetupReportList(new QTreeWidget(this), {{"", 90, Qt::AlignLeft}});
    SetControlId(m_winningsList, IDC_LIST_WINNINGS);
    m_winningsList->setIconSize(QSize(16, 16));
    m_winningsList->setGeometry(rightX, listsTop + resultsHeight + du.Y(4), rightWidth, du.Y(26));

    const int followIds[] = {IDC_BUTTON_WINNINGS, IDC_BUTTON_SHOW_COUPONS, IDC_BUTTON_TEST_ESTIMATOR,
                             IDC_BUTTON_ANALYZE_RESULTS, IDC_BUTTON_EXPORT};
    const int bottom = std::max(top + groupHeight, listsTop + listHeight + du.Y(14));
    int y = listsTop + resultsHeight + du.Y(34);
    for (int id : followIds) {
        auto* button = new QPushButton(this);
        SetControlId(button, id);
        button->setAutoDefault(false);
        button->setGeometry(rightX, y, rightWidth, buttonHeight);
        y += buttonHeight + du.Y(3);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(ok, IDOK);
    ok->setAutoDefault(false);
    // The window is as tall as the taller of the left part and the button column. OK is placed
    // from the bottom edge, so it follows that height.
    const int height = std::max(bottom, y + du.Y(4) + buttonHeight) + du.Y(7);
    ok->setGeometry(rightX + rightWidth - du.X(50), height - du.Y(7) - buttonHeight, du.X(50), buttonHeight);
    setFixedSize(rightX + rightWidth + margin, height);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(test, &QPushButton::clicked, this, &CDialogTestGrid::RunTest);
    auto on = [this](int id, auto handler) {
        connect(GetControl<QPushButton>(id), &QPushButton::clicked, this, handler);
    };
    on(IDC_BUTTON_ALL_1, [this] { OnButtonAll(0); });
    on(IDC_BUTTON_ALL_N, [this] { OnButtonAll(1); });
    on(IDC_BUTTON_ALL_2, [this] { OnButtonAll(2); });
    on(IDC_BUTTON_RESET, [this] { OnButtonReset(); });
    on(IDC_BUTTON_RANDOM, [this] { OnButtonRandom(); });
    on(IDC_BUTTON_MEM_PLUS, [this] { OnButtonMemPlus(); });
    on(IDC_BUTTON_MEM_MINUS, [this] { OnButtonMemMinus(); });
    on(IDC_BUTTON_ANALYZE_RESULTS, [this] { OnButtonAnalysis(); });
    on(IDC_BUTTON_WINNINGS, [this] { OnButtonWinnings(); });
    on(IDC_BUTTON_SHOW_COUPONS, [this] { OnButtonCoupons(); });
    on(IDC_BUTTON_TEST_ESTIMATOR, [this] { OnButtonEstimator(); });
    on(IDC_BUTTON_EXPORT, [this] { OnButtonExport(); });
    // Moving the bar redraws the columns; code that sets its range or value has to expect this
    // call or block the signal, as RunTest does.
    connect(m_scroll, &QScrollBar::valueChanged, this, [this] { ShowGridColumns(); });

    // The editor takes no mouse of its own: presses and moves come through the group box.
    m_forwarder = new CMouseForwarder(group);
    m_forwarder->Add(
        m_editor, [this](int px, int py) { m_editor->TrackMouse(px, py); },
        [this](int px, int py) { OnLeftButtonDown(px, py); });
}

// Puts the dialog in its untested state: empty columns, no counts and a closed scroll range.
void CDialogTestGrid::OnInitDialog() {
    ApplyTexts();
    const int n = GetNbMatch();
    // There is one entry per number of good results from 0 to n, plus a closing zero: 17 entries
    // for 15 matches. While all are zero, ShowGridColumns and the export find no grids.
    m_cumulative.assign(static_cast<size_t>(n) + 2, 0);
    m_testedOrder.clear();
    m_editor->SetGrid(m_result);
    // A result has at most one sign per match, but matches may stay empty, so it can be entered in
    // part.
    m_editor->SetMultipleSignsAllowed(false);
    m_editor->SetEmptyMatchesAllowed(true);
    m_matchList->SetTeamNames(&m_doc.GetGridInfo().GetTeamNames());
    SelectPayoutSource();

    for (QTreeWidget* list : m_gridLists) {
        list->clear();
        // All 20 rows are created here because ShowGridColumns rewrites only the match rows and
        // rows 16 to 19 of a column with a grid.
        for (int r = 0; r < kRows; ++r) SetRow(list, r, "", kImageBlank);
    }
    m_labelsList->clear();
    for (int m = 0; m < n; ++m) SetRow(m_labelsList, m, ::FormatText("%02i", {m + 1}), kImageBlank);
    m_resultsList->clear();
    // Row r stands for n - r good results: with 15 matches, row 0 is 15 and row 15 is 0. RunTest
    // relies on the same mapping.
    for (int r = 0; r <= n; ++r) SetReportText(m_resultsList, r, 0, ::FormatText("%i", {n - r}));
    ShowWinningsColumn(CanEstimatePayouts(m_doc.GetGridInfo()));
    SetRow(m_winningsList, 0, "", kImageEstimated);
    GetControl<QPushButton>(IDC_BUTTON_TEST_ESTIMATOR)->setEnabled(CanEstimatePayouts(m_doc.GetGridInfo()));
    for (QPushButton* button : m_columnButtons) {
        button->setText("");
        button->setEnabled(false);
    }
}

// The text is written first because that call creates a missing row; the item is then used without
// a null check.
void CDialogTestGrid::SetRow(QTreeWidget* list, int row, const std::string& text, int image) {
    SetReportText(list, row, 0, text);
    QTreeWidgetItem* item = list->topLevelItem(row);
    item->setIcon(0, m_images[static_cast<size_t>(image)]);
    item->setSizeHint(0, QSize(0, kRowHeight));
}

void CDialogTestGrid::ShowWinningsColumn(bool estimated) {
    m_winningsList->setHeaderLabels({QString::fromStdString(GetText(estimated ? "WINNINGS_ESTIMATION" : "WINNINGS_OFFICIAL"))});
    m_winningsList->setColumnWidth(0, DisplayWidth(90));
}

// RunTest asks again each time, since OnButtonWinnings lets the user work on the same record
// between two tests.
void CDialogTestGrid::SelectPayoutSource() { m_estimated = UseEstimatedPayouts(m_doc.GetGridInfo()); }

// Tests the result as it is at this moment. Changing a sign later leaves the counts, the total and
// the order as they are until the next run.
void CDialogTestGrid::RunTest() {
    const int n = GetNbMatch();
    SelectPayoutSource();
    double total = 0;
    CTestCounts counts{};
    CTestLists lists;
    TestGrids(m_grids, m_doc.GetGridInfo(), *m_result, m_estimated, total, counts, lists);
    // counts is indexed by good results, but the table rows and the record's winners go by wrong
    // ones: with 15 matches, counts[13] goes to row 2 and to SetWinners(2, c).
    for (int k = 0; k <= n; ++k) {
        const int32_t c = counts[static_cast<size_t>(k)];
        SetReportText(m_resultsList, n - k, 1, c == 0 ? "-" : ::FormatText("%i", {c}));
        // Zero is stored too, so that winners from an earlier test do not remain in the record.
        m_doc.GetGridInfo().SetWinners(n - k, c);
    }
    // The order holds grid indexes, best grids first, and m_cumulative[g] is the number of grids
    // with at least g good results.
    MakeTestedOrder(lists, m_testedOrder, m_cumulative);
    ShowWinningsColumn(m_estimated);
    SetRow(m_winningsList, 0, ::FormatText("%.1f", {total}), m_estimated ? kImageEstimated : kImageOfficial);

    // Without the blocker, a changed value would already redraw the columns. With it, nothing is
    // redrawn by the bar, so ShowGridColumns is called explicitly below.
    const QSignalBlocker block(m_scroll);
    // The range ends at the last grid, not at the last full page: 12 grids give 0 to 11, and at 11
    // only the first column is filled.
    m_scroll->setRange(0, std::max<int>(0, static_cast<int>(m_testedOrder.size()) - 1));
    m_scroll->setValue(0);
    ShowGridColumns();
}

// Judges only the grids on show, anew at each call, so no verdicts are stored for the whole list.
void CDialogTestGrid::ShowGridColumns() {
    const int n = GetNbMatch();
    const int32_t total = m_cumulative.empty() ? 0 : m_cumulative[0];
    const int p = m_scroll->value();
    for (int c = 0; c < kColumns; ++c) {
        QTreeWidget* list = m_gridLists[static_cast<size_t>(c)];
        QPushButton* button = m_columnButtons[static_cast<size_t>(c)];
        // j is the position in the tested order, while g is the grid's index in the list. With the
        // bar at 10, column 2 shows position 12, and its button reads 13.
        const int j = p + c;
        // Both bounds are checked before the order is read. The -1 of an empty column never serves
        // as an index, because the loop moves on first.
        const bool shown = j < total && j < static_cast<int>(m_testedOrder.size());
        const int32_t g = shown ? m_testedOrder[static_cast<size_t>(j)] : -1;
        button->setText(shown ? QString::number(j + 1) : QString());
        button->setEnabled(shown);
        if (!shown) {
            for (int r = 0; r < kRows; ++r) SetRow(list, r, "", kImageBlank);
            continue;
        }
        const CGridVerdict verdict = JudgeGrid(m_grids, g, m_doc.GetGridInfo(), *m_result, m_estimated);
        const CGrid grid = m_grids.GetGrid(g);
        for (int m = 0; m < n; ++m) {
            // Multiple grids take their text from the CGrid, single ones directly from the packed
            // list.
            const std::string text = m_grids.IsMultiple() ? grid.GetMatchText(m) : (*m_grids.singles)[g]->GetSignText(m);
            SetRow(list, m, text, verdict.marks[static_cast<size_t>(m)]);
        }
        // The four figures have fixed rows whatever the number of matches: with 14 matches, rows
        // 14 and 15 stay blank.
        SetRow(list, 16, ::FormatText("%i", {g + 1}), kImageGridNumber);
        // With 8 grids per coupon, index 27 is grid 28 on coupon 27 / 8 + 1 = 4.
        SetRow(list, 17, ::FormatText("%i", {g / m_gridsPerCoupon + 1}), kImageCoupon);
        // The verdict counts wrong matches, so 2 wrong out of 15 reads 13/15.
        SetRow(list, 18, ::FormatText("%02i/%02i", {n - verdict.wrong, n}), kImageGoodResults);
        SetRow(list, 19, ::FormatText("%.0f", {static_cast<double>(verdict.winnings)}),
               m_estimated ? kImageEstimated : kImageOfficial);
    }
    update();
}

// The buttons change the grid without going through the editor, so its surface has to be told to
// repaint.
void CDialogTestGrid::RedrawResult() { m_editor->GetSurface().Invalidate(true); }

void CDialogTestGrid::OnLeftButtonDown(int x, int y) {
    if (m_editor->ClickAt(x, y)) update();
}

void CDialogTestGrid::OnButtonAll(int signIndex) {
    // The signs are bits, so indexes 0, 1 and 2 give the sets 1, 2 and 4. The set replaces what
    // the match had before.
    for (int m = 0; m < GetNbMatch(); ++m) m_result->SetSignSet(m, static_cast<uint8_t>(1 << signIndex));
    RedrawResult();
}

void CDialogTestGrid::OnButtonReset() {
    m_result->Clear();
    RedrawResult();
}

void CDialogTestGrid::OnButtonRandom() {
    m_result->Clear();
    m_result->Randomize();
    RedrawResult();
}

void CDialogTestGrid::OnButtonMemPlus() { GetTestMemoryGrid().Assign(*m_result); }

void CDialogTestGrid::OnButtonMemMinus() {
    // The memory is copied into the grid m_result points to; the pointer stays, so the editor and
    // later tests keep using the same object.
    m_result->Assign(GetTestMemoryGrid());
    RedrawResult();
}

void CDialogTestGrid::OnButtonAnalysis() {
    if (!m_result) return;
    CDialogAnalysis dlg(m_doc, *m_result, this);
    dlg.exec();
}

// The dialog changes a local stake through a pointer. The inner block destroys it before the stake
// goes back to the record, which happens however the dialog was closed, as the result of exec() is
// not read.
void CDialogTestGrid::OnButtonWinnings() {
    CGridInfo& record = m_doc.GetGridInfo();
    int32_t stake = record.GetStakeNumber();
    {
        CDialogWinnings dlg(record, &stake, m_doc.GetCouponStakeTable(), this);
        dlg.exec();
    }
    record.SetStakeNumber(stake);
}

void CDialogTestGrid::OnButtonCoupons() {
    if (m_grids.count <= 0) return;
    CCouponStakeTable& table = m_doc.GetCouponStakeTable();
    // Entries hold zero-based grid ranges with an inclusive end, so a final entry ending at 95
    // covers 96 grids.
    const int32_t covered = table.GetCount() == 0 ? 0 : table.GetEntry(table.GetCount() - 1).last + 1;
    // A table that already covers this number of grids is kept with its entries; otherwise it is
    // emptied and split again, in the document itself.
    if (covered != m_grids.count) {
        table.RemoveAll();
        if (m_grids.IsMultiple())
            table.SplitGrids(*m_grids.multiple, m_grids.count, CSystemDocument::kGridsPerCoupon);
        else
            table.SplitSingleGrids(*m_grids.singles, m_grids.count, CSystemDocument::kGridsPerCoupon);
    }
    CDialogCouponSummary dlg(m_doc, m_grids, this);
    dlg.exec();
}

// The estimator takes a packed grid, so it works on a converted copy and not on the grid being
// edited.
void CDialogTestGrid::OnButtonEstimator() {
    CPackedGrid single;
    GridToPackedGrid(*m_result, single);
    CDialogWinningsEstimator dlg(m_doc.GetGridInfo(), single, this);
    dlg.exec();
}

// Hands over the order and counts of the last test. Before the first one they are empty and all
// zero, so the report lists no tested grids.
void CDialogTestGrid::OnButtonExport() {
    CDialogExportTestedGrids dlg(m_doc, m_grids, *m_result, m_cumulative, m_testedOrder, this);
    dlg.exec();
}
