/*
 * Shows the estimates for one grid of signs, which the user clicks together or fills with a
 * button, beside the distribution of signs per match. The editor works directly on the dialog's
 * own grid, so a change is followed by UpdateEstimation, which packs that grid and rewrites the
 * last column of the estimates. The constructors only set up the grid and the controls;
 * OnInitDialog connects the data and must run before the editor is used. The free functions at the
 * top treat a tree widget as a plain table addressed by row and column.
 */
#include "dialogs/estimator_dialog.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

#include "base/display_scales.h"
#include "infra/text_exports.h"
#include "model/grid_factory.h"
#include "model/grid_info.h"
#include "platform/message_box.h"
#include "ui/grid_sign_editor.h"
#include "ui/match_list_panel.h"

// ---- Report lists ----

QTreeWidget* SetupReportList(QTreeWidget* list, std::initializer_list<CReportColumn> columns) {
    // The list only displays figures, so it takes neither selection nor focus.
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    // The widths were chosen for a small dialog font: keep the figures within them.
    QFont font = list->font();
    font.setPixelSize(11);
    list->setFont(font);
    list->header()->setFont(font);
    list->setColumnCount(static_cast<int>(columns.size()));
    QHeaderView* header = list->header();
    // Qt otherwise widens narrow columns to the minimum of the style, and the estimates list has a
    // column of 4 pixels.
    header->setMinimumSectionSize(0);
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    QStringList titles;
    int c = 0;
    for (const CReportColumn& column : columns) {
        titles << QString::fromUtf8(column.title);
        // Must agree with the sums in BuildControls, where an unscaled column is added as it is
        // and the others through DisplayWidth.
        list->setColumnWidth(c, column.scaled ? DisplayWidth(column.width) : column.width);
        ++c;
    }
    list->setHeaderLabels(titles);
    // The header item also serves as the store of the alignments: SetReportText copies them to
    // each row it creates.
    c = 0;
    for (const CReportColumn& column : columns) list->headerItem()->setTextAlignment(c++, column.alignment | Qt::AlignVCenter);
    return list;
}

// Adds rows until the wanted one exists: writing to row 2 of an empty list creates three rows. The
// row must not be negative.
void SetReportText(QTreeWidget* list, int row, int column, const std::string& text) {
    while (list->topLevelItemCount() <= row) {
        // Giving the list as parent appends the item and hands it over, which is what lets the
        // loop end.
        auto* item = new QTreeWidgetItem(list);
        for (int c = 0; c < list->columnCount(); ++c) item->setTextAlignment(c, Qt::Alignment(list->headerItem()->textAlignment(c)));
    }
    list->topLevelItem(row)->setText(column, QString::fromStdString(text));
}

// Unlike the setter it adds no row: a row outside the list gives an empty string, just as an empty
// cell does.
std::string GetReportText(const QTreeWidget* list, int row, int column) {
    if (row < 0 || row >= list->topLevelItemCount()) return {};
    return list->topLevelItem(row)->text(column).toStdString();
}

// ---- CDialogWinningsEstimator ----

CDialogWinningsEstimator::CDialogWinningsEstimator(const CGridInfo& record, QWidget* parent)
    : CLocalisedDialog(parent), m_record(&record) {
    // Only the address of the record is kept, so it must outlive the dialog. That holds for the
    // other two constructors as well.
    BuildControls();
}

CDialogWinningsEstimator::CDialogWinningsEstimator(const CGridInfo& record, const CPackedGrid& grid, QWidget* parent)
    : CLocalisedDialog(parent), m_record(&record) {
    // The grid is unpacked into the dialog's own copy, so clicks do not change the caller's grid.
    PackedGridToGrid(&grid, m_grid);
    BuildControls();
}

CDialogWinningsEstimator::CDialogWinningsEstimator(const CGridInfo& record, const CGrid& grid, QWidget* parent)
    : CLocalisedDialog(parent), m_record(&record), m_grid(grid) {
    BuildControls();
}

// Places everything from left to right, each position derived from the size of what stands before
// it: pictures, distribution, estimates. The order of the steps therefore matters.
void CDialogWinningsEstimator::BuildControls() {
    setWindowTitle(QStringLiteral("Estimateur de rapports"));
    const CDialogUnits& du = Units();

    // The names and the grid are pictures in pixels with rows 19 pixels apart, side by side.
    auto* group = new QGroupBox(QStringLiteral("Grille à estimer"), this);
    m_matchList = new CMatchListPanel(group);
    SetControlId(m_matchList, IDC_MATCH_LIST);
    // The editor has no grid yet; OnInitDialog gives it one.
    m_editor = new CGridSignEditor(nullptr, group);
    SetControlId(m_editor, IDC_GRID);
    const QSize panel = m_matchList->sizeHint(), editor = m_editor->sizeHint();
    const int margin = du.X(6), top = du.Y(12), pictureHeight = std::max(panel.height(), editor.height());
    m_matchList->setGeometry(margin, top, panel.width(), panel.height());
    m_editor->setGeometry(margin + panel.width() + du.X(2), top, editor.width(), editor.height());
    const int groupWidth = margin + panel.width() + du.X(2) + editor.width() + margin;

    // The four fill buttons share the width of the group, under the pictures.
    const int buttonsTop = top + pictureHeight + du.Y(6), buttonHeight = du.Y(14);
    const struct {
        int id;
        const char* text;
    } buttons[] = {{IDC_BUTTON_LOGICAL, "Logique"},
                   {IDC_BUTTON_SURPRISES, "Surprises"},
                   {IDC_BUTTON_RANDOM, "Aléatoire"},
                   {IDC_BUTTON_CLEAR, "Effacer"}};
    // Four buttons and three gaps fill the group between its margins. With a group of 320, margins
    // of 9 and gaps of 5, that is (320 - 18 - 15) / 4 = 71, and the 3 pixels left over stay at the
    // right.
    const int gap = du.X(3), buttonWidth = (groupWidth - 2 * margin - 3 * gap) / 4;
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(buttons[i].text), group);
        SetControlId(button, buttons[i].id);
        button->setAutoDefault(false);
        button->setGeometry(margin + i * (buttonWidth + gap), buttonsTop, buttonWidth, buttonHeight);
    }
    const int groupHeight = buttonsTop + buttonHeight + du.Y(7);
    const int outer = du.X(7), outerTop = du.Y(7);
    group->setGeometry(outer, outerTop, groupWidth, groupHeight);

    // The lists: the distribution beside the grid, the estimates beside it.
    const int frame = 2 * 2 + 20;  // borders and a vertical scroll bar
    m_repartitionList = SetupReportList(new QTreeWidget(this), {{"-", 24, Qt::AlignLeft},
                                                                {"1", 40, Qt::AlignRight},
                                                                {"N", 40, Qt::AlignRight},
                                                                {"2", 40, Qt::AlignRight}});
    SetControlId(m_repartitionList, IDC_LIST_REPARTITION);
    const int listX = outer + groupWidth + du.X(6);
    // The sum of the column widths set above plus the frame, so a change of a column has to be
    // repeated here.
    const int repartitionWidth = DisplayWidth(24) + 3 * DisplayWidth(40) + frame;
    m_repartitionList->setGeometry(listX, outerTop + du.Y(4), repartitionWidth, groupHeight - du.Y(4));

    m_estimatesList = SetupReportList(new QTreeWidget(this), {{"", 4, Qt::AlignLeft, false},
                                                              {"Rang", 62, Qt::AlignRight},
                                                              {"Estimation", 82, Qt::AlignRight}});
    SetControlId(m_estimatesList, IDC_LIST_ESTIMATES);
    const int estimatesX = listX + repartitionWidth + du.X(6);
    const int estimatesWidth = 4 + DisplayWidth(62) + DisplayWidth(82) + frame;
    const int estimatesHeight = du.Y(80);
    m_estimatesList->setGeometry(estimatesX, outerTop + du.Y(4), estimatesWidth, estimatesHeight);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(ok, IDOK);
    ok->setDefault(true);
    const QSize okSize = du.Size(50, 14);
    ok->setGeometry(estimatesX + estimatesWidth - okSize.width(), outerTop + groupHeight - okSize.height(),
                    okSize.width(), okSize.height());
    setFixedSize(estimatesX + estimatesWidth + outer, outerTop + groupHeight + du.Y(7));

    connect(ok, &QPushButton::clicked, this, &CDialogWinningsEstimator::accept);
    // The buttons are found by the ids given in the loop above, so this has to come after it.
    connect(GetControl<QPushButton>(IDC_BUTTON_LOGICAL), &QPushButton::clicked, this,
            &CDialogWinningsEstimator::OnButtonLogical);
    connect(GetControl<QPushButton>(IDC_BUTTON_SURPRISES), &QPushButton::clicked, this,
            &CDialogWinningsEstimator::OnButtonSurprises);
    connect(GetControl<QPushButton>(IDC_BUTTON_RANDOM), &QPushButton::clicked, this,
            &CDialogWinningsEstimator::OnButtonRandom);
    connect(GetControl<QPushButton>(IDC_BUTTON_CLEAR), &QPushButton::clicked, this,
            &CDialogWinningsEstimator::OnButtonClear);

    // The editor takes no mouse of its own: presses and moves come through the group box.
    m_forwarder = new CMouseForwarder(group);
    m_forwarder->Add(
        m_editor, [this](int x, int y) { m_editor->TrackMouse(x, y); },
        [this](int x, int y) { OnLeftButtonDown(x, y); });
}

// With 7 matches there are two rows, 7 and 6 right; otherwise five, for example 15 down to 11 of
// 15. The result must not exceed kRanks, as it is used to index an array of that size.
int CDialogWinningsEstimator::RankRows() const { return GetNbMatch() == 7 ? 2 : 5; }

void CDialogWinningsEstimator::OnInitDialog() {
    // The editor gets the address of m_grid and changes it in place, so there is nothing to copy
    // back after a click.
    m_editor->SetGrid(&m_grid);
    // The estimate is made for one packed grid, so a match may hold one sign at most. It may also
    // hold none, which the clear button needs.
    m_editor->SetMultipleSignsAllowed(false);
    m_editor->SetEmptyMatchesAllowed(true);
    m_matchList->SetTeamNames(&m_record->GetTeamNames());

    const int n = GetNbMatch();
    const CRepartition repartition = m_record->GetRepartition(true);
    m_repartitionList->clear();
    for (int m = 0; m < n; ++m) {
        SetReportText(m_repartitionList, m, 0, FormatText("%i.", {m + 1}));
        // Column 0 holds the match number, so sign k goes into column k + 1. The percentages are
        // shown without decimals.
        for (int k = 0; k < 3; ++k) SetReportText(m_repartitionList, m, k + 1, FormatText("%.0f%%", {repartition.Get(m, k)}));
    }
    m_estimatesList->clear();
    // The ranks are written once, from n right downwards; only column 2 changes later.
    for (int i = 0; i < RankRows(); ++i) SetReportText(m_estimatesList, i, 1, FormatText("%i sur %i", {n - i, n}));
    UpdateEstimation();
}

void CDialogWinningsEstimator::UpdateEstimation() {
    CPackedGrid single;
    GridToPackedGrid(m_grid, single);
    // Sized for every rank the estimator knows, even when fewer rows are shown.
    std::string texts[CWinningsEstimator::kRanks];
    m_record->GetEstimator().GetEstimateTexts(single, texts);
    for (int i = 0; i < RankRows(); ++i) SetReportText(m_estimatesList, i, 2, texts[i]);
}

void CDialogWinningsEstimator::OnLeftButtonDown(int x, int y) {
    // A press that changes nothing leaves the estimates as they are.
    if (m_editor->ClickAt(x, y)) UpdateEstimation();
}

// Common end of the three fill buttons. The grid is emptied first so that nothing of the previous
// one can remain. As the editor already points to it, a repaint is enough before the estimates are
// renewed.
void CDialogWinningsEstimator::FillGrid(const CPackedGrid& single) {
    m_grid.Clear();
    PackedGridToGrid(&single, m_grid);
    m_editor->GetSurface().Invalidate(true);
    UpdateEstimation();
}

void CDialogWinningsEstimator::OnButtonLogical() { FillGrid(m_record->GetMostPlayedGrid()); }

void CDialogWinningsEstimator::OnButtonSurprises() { FillGrid(m_record->GetLeastPlayedGrid()); }

void CDialogWinningsEstimator::OnButtonRandom() {
    CPackedGrid single;
    single.Randomize();
    FillGrid(single);
}

// The estimates of the previous grid stay until a sign is chosen again.
void CDialogWinningsEstimator::OnButtonClear() { m_editor->ClearGrid(); }
