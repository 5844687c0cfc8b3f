/*
 * Shows how the single grids of a system spread over payout classes, one column per rank, as
 * percentages or as counts. The constructor only creates and connects the controls. OnInitDialog
 * then builds the columns and fixed labels, has the record's estimator gather the statistics, and
 * calls FillTable, which reads them back from that same estimator. A click on a radio button runs
 * FillTable again on the figures already gathered, so switching the display computes no new
 * statistics.
 */
#include "final/winnings_distribution_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

#include "dialogs/estimator_dialog.h"
#include "infra/text_exports.h"
#include "model/grid.h"
#include "model/grid_info.h"
#include "model/winnings_estimator.h"
#include "platform/message_box.h"

namespace {

constexpr const char* kEuro = "€";

}  // namespace

CDialogWinningsDistribution::CDialogWinningsDistribution(const CPackedGridList& reduced, int32_t reducedCount,
                                                         const CGridList& multiple, int32_t multipleCount,
                                                         CGridInfo& record, QWidget* parent)
    : CLocalisedDialog(parent),
      m_reduced(reduced),
      m_reducedCount(reducedCount),
      m_multiple(multiple),
      m_multipleCount(multipleCount),
      m_record(record) {
    setWindowTitle(QStringLiteral("Distribution des rapports (estimés)"));
    SetTemplateSize(282, 194);
    m_label = AddControl<QLabel>(IDC_LABEL, 7, 7, 268, 10);
    m_list = AddControl<QTreeWidget>(IDC_LIST, 7, 20, 268, 134);
    m_percent = AddControl<QRadioButton>(IDC_RADIO_PERCENT, 7, 160, 100, 10, QStringLiteral("Pourcentages"));
    m_count = AddControl<QRadioButton>(IDC_RADIO_COUNT, 7, 173, 120, 10, QStringLiteral("Nombre absolu de grilles"));
    // Qt emits clicked for a user's click but not for setChecked, so checking a button in code
    // never refills the table.
    connect(m_percent, &QRadioButton::clicked, this, [this] { FillTable(true); });
    connect(m_count, &QRadioButton::clicked, this, [this] { FillTable(false); });
    auto* ok = AddControl<QPushButton>(IDOK, 225, 172, 50, 14, QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CDialogWinningsDistribution::accept);
}

// With 7 matches only the first two ranks have a column. OnInitDialog chooses the column layout
// and FillTable its loop from this one count, which keeps the cells inside the columns.
int CDialogWinningsDistribution::RankCount() const { return GetNbMatch() == 7 ? 2 : CWinningsEstimator::kRanks; }

void CDialogWinningsDistribution::OnInitDialog() {
    CLocalisedDialog::OnInitDialog();
    const int n = GetNbMatch();
    std::vector<std::string> labels;
    // For n = 14 the labels are 14/14, 13/14 and so on, one right result fewer per rank. The
    // vector owns the text behind the c_str() pointers handed over below.
    for (int k = 0; k < CWinningsEstimator::kRanks; ++k) labels.push_back(FormatText("%i/%i", {n - k, n}));
    const Qt::Alignment right = Qt::AlignRight;
    if (RankCount() == 2)
        SetupReportList(m_list, {{"", 4, Qt::AlignLeft, false},
                                 {"Estim. Rapports", 100, right},
                                 {labels[0].c_str(), 60, right},
                                 {labels[1].c_str(), 60, right}});
    else
        SetupReportList(m_list, {{"", 4, Qt::AlignLeft, false},
                                 {"Estim. Rapports", 100, right},
                                 {labels[0].c_str(), 60, right},
                                 {labels[1].c_str(), 60, right},
                                 {labels[2].c_str(), 54, right},
                                 {labels[3].c_str(), 54, right},
                                 {labels[4].c_str(), 54, right}});

    CWinningsEstimator& estimator = m_record.GetEstimator();
    // Class r runs from limit r to limit r + 1, so ten rows need eleven limits, indexes 0 to 10.
    for (int r = 0; r < 10; ++r)
        SetReportText(m_list, r, 1, FormatText("%i à %i %s", {estimator.GetLimit(r), estimator.GetLimit(r + 1), kEuro}));
    // Row 10 is the open-ended class. Its 100000 is part of the text and is not read from the
    // estimator, so a change of the limits has to be repeated here.
    SetReportText(m_list, 10, 1, FormatText("%s %s", {"Plus de 100000", kEuro}));
    SetReportText(m_list, 11, 1, "");
    SetReportText(m_list, kRowMinimum, 1, "Minimum");
    SetReportText(m_list, kRowMinimum + 1, 1, "Maximum");
    SetReportText(m_list, kRowMinimum + 2, 1, "Moyenne");
    // The class labels were measured for a smaller font: widen their column so none is cut.
    int labelWidth = m_list->columnWidth(1);
    // This measures the texts already in column 1, so it has to come after all the row labels are
    // set. The 12 pixels are a margin.
    for (int r = 0; r < m_list->topLevelItemCount(); ++r)
        labelWidth = std::max(labelWidth, m_list->fontMetrics().horizontalAdvance(m_list->topLevelItem(r)->text(1)) + 12);
    m_list->setColumnWidth(1, labelWidth);

    // FillTable depends on this call: it leaves the class counts in the estimator and returns the
    // number of single grids, which is the divisor of the percentages.
    m_singleCount = m_multipleCount > 0 ? estimator.ComputeStatisticsOfGrids(m_multiple, m_multipleCount)
                                        : estimator.ComputeStatistics(m_reduced, m_reducedCount);
    // The explicit call is needed because setChecked below does not trigger the click handler.
    FillTable(true);
    m_percent->setChecked(true);
}

void CDialogWinningsDistribution::FillTable(bool percentages) {
    const CWinningsEstimator& estimator = m_record.GetEstimator();
    for (int k = 0; k < RankCount(); ++k) {
        // Columns 0 and 1 are the empty column and the row labels, so rank k is shown in column k
        // + 2.
        const int column = k + 2;
        for (int r = 0; r < CWinningsEstimator::kClasses; ++r) {
            const int32_t count = estimator.GetClassCount(r, k);
            std::string text = "-";
            // A dash marks an empty class, and the test on m_singleCount also prevents a division
            // by zero. With 25 grids out of 200 the percentage is 25 * 100.0 / 200 = 12.5; the
            // 100.0 makes the whole calculation floating point.
            if (count != 0 && m_singleCount != 0)
                text = percentages ? FormatText("%.1f%%", {count * 100.0 / m_singleCount}) : FormatText("%i", {count});
            SetReportText(m_list, r, column, text);
        }
        // These three figures are payouts, not numbers of grids, so they read the same in both
        // display modes.
        const double figures[] = {estimator.GetMinimum(k), estimator.GetMaximum(k), estimator.GetMean(k)};
        for (int f = 0; f < 3; ++f)
            SetReportText(m_list, kRowMinimum + f, column,
                          m_singleCount == 0 ? "-" : CWinningsEstimator::FormatEstimate(k, figures[f]));
    }
    m_label->setText(QString::fromStdString(
        FormatText("Distribution des %i grilles simples de votre jeu ", {m_singleCount})));
}
