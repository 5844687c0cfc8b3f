/*
 * Lists the coupons of a system with their cost, stake number, best result and winnings, and works
 * out the winnings per rank from typed payouts and counts. The list dialog judges each coupon from
 * the document's stake table, grid record and result grid, and writes a chosen stake number
 * straight into that table. Its button opens the winnings dialog on the same record and on a local
 * copy of the drawn stake number, then stores the copy and rebuilds the rows. In the winnings
 * dialog a computation stores the fields first, then computes, then shows the results.
 */
#include "final/coupon_summary_dialogs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <limits>

#include "dialogs/estimator_dialog.h"
#include "infra/text_exports.h"
#include "model/coupon_stake.h"
#include "model/grid_info.h"
#include "model/system_document.h"
#include "platform/message_box.h"
#include "ui/bitmaps.h"

// StakeIndex and StakeOfIndex rely on this order of entries, so the limit of 30 has to change in
// all three together.
void FillStakeCombo(QComboBox* combo) {
    combo->clear();
    combo->addItem(QStringLiteral("??"));
    for (int i = 1; i <= 30; ++i) combo->addItem(QString::asprintf("%02i", i));
}

int StakeIndex(int32_t stakeNumber) { return stakeNumber >= 1 && stakeNumber <= 30 ? stakeNumber : 0; }

namespace {

// The way back from the combo box: entry 0, and the -1 Qt uses for no selection, both become -1,
// the value stored for "no stake number".
int32_t StakeOfIndex(int index) { return index >= 1 && index <= 30 ? index : -1; }

// A payout as typed: a comma counts as the point; anything but a finite number is refused
// with a message, the focus back on the field.
bool ExchangeFloatField(QLineEdit* edit, float& value) {
    QString text = edit->text().trimmed();
    text.replace(',', '.');
    bool ok = false;
    // An empty field counts as 0. ok stays false in that case, which is why the test below asks
    // for emptiness separately.
    const double v = text.isEmpty() ? 0.0 : text.toDouble(&ok);
    if ((ok || text.isEmpty()) && std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) {
        value = static_cast<float>(v);
        return true;
    }
    AfxMessageBox("Veuillez entrer un nombre.", MB_OK | MB_ICONWARNING);
    edit->setFocus();
    edit->selectAll();
    return false;
}

// The two decimals shown are also what the next store reads back, so a payout of 1.234 is shown,
// and then stored, as 1.23.
QString FloatText(float v) { return QString::fromStdString(::FormatText("%.2f", {static_cast<double>(v)})); }

}  // namespace

// ---- CDialogWinnings ----

CDialogWinnings::CDialogWinnings(CGridInfo& record, int32_t* stakeNumber, const CCouponStakeTable& table,
                                 QWidget* parent)
    : CLocalisedDialog(parent), m_record(record), m_stake(stakeNumber), m_table(table) {
    setWindowTitle(QStringLiteral("Rapports et calcul des gains"));
    const CDialogUnits& du = Units();
    // Three group boxes side by side: payouts, grids per rank, winnings per rank.
    const int rowTop = 16, rowStep = 16, groupTop = 7, groupHeight = 16 + kRanks * rowStep + 24;
    const struct {
        const char* title;
        int x, width;
    } groups[] = {{"Rapports", 7, 112}, {"Grilles par rang", 125, 74}, {"Gains par rang", 205, 86}};
    for (const auto& g : groups) {
        auto* box = new QGroupBox(QString::fromUtf8(g.title), this);
        box->setGeometry(du.Rect(g.x, groupTop, g.width, groupHeight));
        // The fields are placed in dialog coordinates over the frames, so the frames go to the
        // bottom of the stack.
        box->lower();
    }
    // The five rows start at 23, 39, 55, 71 and 87 dialog units, and the reset buttons and the
    // total follow at 105.
    for (int k = 0; k < kRanks; ++k) {
        const int y = groupTop + rowTop + k * rowStep;
        AddControl<QLabel>(RankLabelId(k), 13, y + 2, 30, 10);
        AddControl<QLineEdit>(PayoutId(k), 45, y, 68, 13)->setAlignment(Qt::AlignRight);
        AddControl<QLineEdit>(CountId(k), 131, y, 62, 13)->setAlignment(Qt::AlignRight);
        auto* winnings = AddControl<QLineEdit>(WinningsId(k), 211, y, 74, 13);
        winnings->setAlignment(Qt::AlignRight);
        winnings->setReadOnly(true);
    }
    const int buttonsY = groupTop + rowTop + kRanks * rowStep + 2;
    AddControl<QPushButton>(IDC_BUTTON_RESET_PAYOUTS, 45, buttonsY, 68, 14, QStringLiteral("Remise à Zéro"));
    AddControl<QPushButton>(IDC_BUTTON_RESET_COUNTS, 131, buttonsY, 62, 14, QStringLiteral("RAZ"));
    auto* total = AddControl<QLineEdit>(IDC_EDIT_TOTAL, 211, buttonsY, 74, 14);
    total->setAlignment(Qt::AlignRight);
    total->setReadOnly(true);

    const int bottomY = groupTop + groupHeight + 8;
    (new QLabel(QStringLiteral("Numéro Mise"), this))->setGeometry(du.Rect(7, bottomY + 2, 50, 10));
    m_stakeCombo = AddControl<QComboBox>(IDC_COMBO_STAKE, 60, bottomY, 40, 120);
    // Replaces the height of 120 units given above, so that the closed box fits the row of the
    // compute button.
    m_stakeCombo->setFixedHeight(du.Y(14));
    FillStakeCombo(m_stakeCombo);
    auto* compute = AddControl<QPushButton>(IDC_BUTTON_COMPUTE, 205, bottomY, 86, 14, QStringLiteral("Calculer les gains"));
    // Enter in a field thus computes the winnings and leaves the dialog open.
    compute->setDefault(true);
    SetTemplateSize(298, bottomY + 14 + 7);

    connect(compute, &QPushButton::clicked, this, &CDialogWinnings::ComputeWinnings);
    connect(GetControl<QPushButton>(IDC_BUTTON_RESET_PAYOUTS), &QPushButton::clicked, this,
            &CDialogWinnings::OnResetPayouts);
    connect(GetControl<QPushButton>(IDC_BUTTON_RESET_COUNTS), &QPushButton::clicked, this,
            &CDialogWinnings::OnResetCounts);
    // activated is sent for a choice by the user and not for setCurrentIndex, so refreshing the
    // controls does not come back into OnStakeChanged.
    connect(m_stakeCombo, &QComboBox::activated, this, &CDialogWinnings::OnStakeChanged);
}

// The fields are filled before computing because ComputeWinnings stores them into the record
// first; payout fields still empty would be read as 0.
void CDialogWinnings::OnInitDialog() {
    ExchangeData(false);
    ComputeWinnings();
}

// Storing is all or nothing: the first refused field returns before the members or the record
// change. Loading shows the record together with the winnings and total of the last computation.
// The stake number is shown here but not stored, as OnStakeChanged writes it at once.
bool CDialogWinnings::ExchangeData(bool store) {
    const int n = GetNbMatch();
    if (store) {
        // The fields are read into copies, so that a refusal at rank 4 does not leave ranks 1 to 3
        // half stored.
        std::array<float, kRanks> payouts = m_payouts;
        std::array<int32_t, kRanks> counts = m_counts;
        for (int k = 0; k < kRanks; ++k) {
            if (!ExchangeFloatField(GetControl<QLineEdit>(PayoutId(k)), payouts[static_cast<size_t>(k)])) return false;
            if (!ExchangeIntField(GetControl<QLineEdit>(CountId(k)), 0, std::numeric_limits<int32_t>::max(),
                                  counts[static_cast<size_t>(k)]))
                return false;
        }
        m_payouts = payouts;
        m_counts = counts;
        for (int k = 0; k < kRanks; ++k) {
            m_record.SetPayout(k, m_payouts[static_cast<size_t>(k)]);
            m_record.SetWinners(k, m_counts[static_cast<size_t>(k)]);
        }
        return true;
    }
    for (int k = 0; k < kRanks; ++k) {
        m_payouts[static_cast<size_t>(k)] = static_cast<float>(m_record.GetPayout(k));
        m_counts[static_cast<size_t>(k)] = m_record.GetWinners(k);
        GetControl<QLineEdit>(PayoutId(k))->setText(FloatText(m_payouts[static_cast<size_t>(k)]));
        GetControl<QLineEdit>(CountId(k))->setText(QString::number(m_counts[static_cast<size_t>(k)]));
        GetControl<QLineEdit>(WinningsId(k))->setText(FloatText(m_winnings[static_cast<size_t>(k)]));
        // Ranks below the game's last match stay without a label.
        const bool shown = k < 3 || n >= k + 1;
        // With 14 matches the labels run from "14/14" to "10/14". With 4 matches the fourth is
        // "01/04" and the fifth is blank.
        SetItemText(RankLabelId(k), shown ? ::FormatText("%02i/%02i", {n - k, n}) : "");
    }
    GetControl<QLineEdit>(IDC_EDIT_TOTAL)->setText(FloatText(m_total));
    m_stakeCombo->setCurrentIndex(StakeIndex(*m_stake));
    return true;
}

// A refused field stops here with the old results still shown. Otherwise the record already holds
// the typed values when the winnings are computed, and the reload puts the results into the
// read-only fields.
void CDialogWinnings::ComputeWinnings() {
    if (!ExchangeData(true)) return;
    const CRankWinnings w = ComputeRankWinnings(m_payouts, m_counts, m_table, *m_stake);
    m_winnings = w.winnings;
    m_total = w.total;
    ExchangeData(false);
}

// The combo box already shows the choice; the fields keep what was typed in them.
void CDialogWinnings::OnStakeChanged(int index) { *m_stake = StakeOfIndex(index); }

// Clears the record and reloads the fields from it, so counts typed since the last computation
// return to the record's values. The winnings and the total stay until the next computation.
void CDialogWinnings::OnResetPayouts() {
    for (int k = 0; k < kRanks; ++k) m_record.SetPayout(k, 0.0);
    ExchangeData(false);
}

void CDialogWinnings::OnResetCounts() {
    for (int k = 0; k < kRanks; ++k) m_record.SetWinners(k, 0);
    ExchangeData(false);
}

// ---- CDialogCouponSummary ----

CDialogCouponSummary::CDialogCouponSummary(CSystemDocument& doc, const CTestedGrids& grids, QWidget* parent)
    : CLocalisedDialog(parent), m_doc(doc), m_grids(grids) {
    BuildControls();
}

// m_grids is an object of its own, not a reference, so it outlasts the temporary passed here.
CDialogCouponSummary::CDialogCouponSummary(CSystemDocument& doc, QWidget* parent)
    : CDialogCouponSummary(doc, GetTestedGrids(doc), parent) {}

void CDialogCouponSummary::BuildControls() {
    setWindowTitle(QStringLiteral("Synthèse des rapports par bulletin"));
    m_images = {LoadIcon(icon_id::kBlank), LoadIcon(icon_id::kCoupon)};
    const CDialogUnits& du = Units();
    m_list = SetupReportList(new QTreeWidget(this), {{"N'", 48, Qt::AlignLeft},
                                                     {"Grilles", 56, Qt::AlignLeft},
                                                     {"Coût", 56, Qt::AlignRight},
                                                     {"N'mise", 48, Qt::AlignRight},
                                                     {"Résultat", 56, Qt::AlignRight},
                                                     {"Gains", 48, Qt::AlignRight},
                                                     {"Mode paiement", 88, Qt::AlignLeft}});
    SetControlId(m_list, IDC_LIST_COUPONS);
    m_list->setIconSize(QSize(16, 16));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFocusPolicy(Qt::StrongFocus);
    // The column widths are read back from the finished list, and the list, the group box and the
    // window all take their width from this sum.
    int listWidth = 24;
    for (int c = 0; c < m_list->columnCount(); ++c) listWidth += m_list->columnWidth(c);
    // The stake row holds its label, its combo and the winnings button side by side.
    listWidth = std::max(listWidth, du.X(154 + 120 + 6));
    const int margin = du.X(7);
    m_list->setGeometry(margin, du.Y(7), listWidth, du.Y(150));

    const int groupTop = du.Y(7) + du.Y(150) + du.Y(6);
    auto* group = new QGroupBox(QStringLiteral("Saisie des numéros mises par bulletin"), this);
    group->setGeometry(margin, groupTop, listWidth, du.Y(30));
    auto* label = new QLabel(QStringLiteral("Numéro Mise bulletin n°1"), group);
    SetControlId(label, IDC_STATIC_COUPON);
    label->setGeometry(du.X(6), du.Y(13), du.X(100), du.Y(10));
    m_stakeCombo = new QComboBox(group);
    SetControlId(m_stakeCombo, IDC_COMBO_STAKE);
    FillStakeCombo(m_stakeCombo);
    m_stakeCombo->setGeometry(du.X(108), du.Y(11), du.X(40), du.Y(14));
    auto* winnings = new QPushButton(QStringLiteral("Rapports et calcul des gains"), group);
    SetControlId(winnings, IDC_BUTTON_WINNINGS);
    // Push buttons in a dialog are auto-default in Qt; without this, Enter could open the winnings
    // dialog.
    winnings->setAutoDefault(false);
    // Placed from the right edge: at the minimum width of 280 units it starts at 154, just clear
    // of the combo box, which ends at 148.
    winnings->setGeometry(listWidth - du.X(6) - du.X(120), du.Y(11), du.X(120), du.Y(14));
    setFixedSize(listWidth + 2 * margin, groupTop + du.Y(30) + du.Y(7));

    // Rows are created in coupon order, so the row index is the coupon index.
    connect(m_list, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { SelectCoupon(m_list->indexOfTopLevelItem(item)); });
    connect(m_stakeCombo, &QComboBox::activated, this, &CDialogCouponSummary::OnStakeChanged);
    connect(winnings, &QPushButton::clicked, this, &CDialogCouponSummary::OnButtonWinnings);
}

void CDialogCouponSummary::OnInitDialog() {
    m_list->clear();
    const CCouponStakeTable& table = m_doc.GetCouponStakeTable();
    // Ascending order matters, since FillCouponRow adds a row when the list is still too short for
    // its coupon.
    for (int c = 0; c < table.GetCount(); ++c) FillCouponRow(c);
    m_current = 0;
    ShowCouponControls();
}

// A winning of exactly 500 is already paid by cheque; 499.9 is still paid at the counter.
const char* CDialogCouponSummary::PaymentMode(float winnings) {
    if (winnings <= 0) return "Pas de gain!";
    if (winnings >= 500.0f) return "Chèque FDJeux";
    return "Buraliste";
}

// The first call for a coupon creates its row with the number, grid range and cost. Later calls
// judge the coupon again and rewrite just the stake number, result, winnings and payment mode.
void CDialogCouponSummary::FillCouponRow(int coupon) {
    const CCouponStakeTable& table = m_doc.GetCouponStakeTable();
    if (coupon < 0 || coupon >= table.GetCount()) return;
    const CCouponStake& entry = table.GetEntry(coupon);
    const CGridInfo& record = m_doc.GetGridInfo();
    const CCouponVerdict v = JudgeCoupon(m_grids, table, coupon, record, m_doc.GetResultGrid());
    const int n = GetNbMatch();
    if (m_list->topLevelItemCount() < coupon + 1) {
        // This text comes before the icon because writing it is what brings the row into being.
        SetReportText(m_list, coupon, 0, ::FormatText("%3i", {coupon + 1}));
        m_list->topLevelItem(coupon)->setIcon(0, m_images[1]);
        // Grid indices count from 0 and are shown from 1: a coupon over grids 8 to 15 reads "9-
        // 16".
        SetReportText(m_list, coupon, 1, ::FormatText("%3i-%3i", {entry.first + 1, entry.last + 1}));
        SetReportText(m_list, coupon, 2, ::FormatText("%.1f", {static_cast<double>(v.cost)}));
    }
    std::string stake;
    // Tested before the comparison with the drawn number: if neither is set, both may be -1, and
    // the row would otherwise be starred as a match. A coupon with the drawn number 7 shows "*7*".
    if (entry.stakeNumber < 1)
        stake = "??";
    else if (entry.stakeNumber == record.GetStakeNumber())
        stake = ::FormatText("*%i*", {entry.stakeNumber});
    else
        stake = ::FormatText("%2i", {entry.stakeNumber});
    SetReportText(m_list, coupon, 3, stake);
    // A coupon without grids has no best result: shown as none right.
    const int best = std::min(v.best, n);
    // best counts the wrong matches, so 2 wrong out of 15 is shown as "13/15".
    SetReportText(m_list, coupon, 4, ::FormatText("%2i/%2i", {n - best, n}));
    SetReportText(m_list, coupon, 5, ::FormatText("%.1f", {static_cast<double>(v.winnings)}));
    SetReportText(m_list, coupon, 6, PaymentMode(v.winnings));
}

void CDialogCouponSummary::ShowCouponControls() {
    const CCouponStakeTable& table = m_doc.GetCouponStakeTable();
    const int32_t stake = m_current < table.GetCount() ? table.GetEntry(m_current).stakeNumber : -1;
    m_stakeCombo->setCurrentIndex(StakeIndex(stake));
    SetItemText(IDC_STATIC_COUPON, ::FormatText("Numéro Mise bulletin n°%i", {m_current + 1}));
    m_stakeCombo->setEnabled(m_current < table.GetCount());
}

void CDialogCouponSummary::SelectCoupon(int coupon) {
    // indexOfTopLevelItem gives -1 for an item that is not a top-level row, and that is ignored.
    if (coupon < 0 || coupon == m_current) return;
    m_current = coupon;
    ShowCouponControls();
}

void CDialogCouponSummary::OnStakeChanged(int index) {
    CCouponStakeTable& table = m_doc.GetCouponStakeTable();
    if (m_current >= table.GetCount()) return;
    table.GetEntry(m_current).stakeNumber = StakeOfIndex(index);
    FillCouponRow(m_current);
}

void CDialogCouponSummary::OnButtonWinnings() {
    CGridInfo& record = m_doc.GetGridInfo();
    // The winnings dialog writes through a pointer to this local, which therefore has to outlive
    // it.
    int32_t stake = record.GetStakeNumber();
    {
        CDialogWinnings dlg(record, &stake, m_doc.GetCouponStakeTable(), this);
        dlg.exec();
    }
    // The result of exec is not looked at, so the number is kept however the dialog was closed.
    record.SetStakeNumber(stake);
    // The payouts and the drawn number enter into the verdict on each coupon, so a single row
    // would not be enough.
    for (int c = 0; c < m_doc.GetCouponStakeTable().GetCount(); ++c) FillCouponRow(c);
}
