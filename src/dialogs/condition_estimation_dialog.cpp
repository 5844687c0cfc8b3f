/*
 * Builds the dialog that bounds the estimated payouts per rank, and shows how the estimates of the
 * accepted grids are spread over amount classes. The constructor lays out the controls;
 * OnInitDialog adapts them to the match count and does the first show. Control values pass through
 * ExchangeData in both directions, with m_min and m_max holding the amounts in between. Apply
 * stores the controls, then counts the union grids with the dialog itself as sink, so each
 * accepted grid feeds m_estimator. ShowList then writes the estimator's figures, and can run again
 * without a new count.
 */
#include "dialogs/condition_estimation_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QHeaderView>
#include <algorithm>
#include <limits>

#include "base/display_scales.h"
#include "dialogs/estimator_dialog.h"
#include "dialogs/sign_distribution_dialog.h"
#include "infra/lotofoot_client.h"
#include "infra/text_exports.h"
#include "model/grid_info.h"
#include "platform/message_box.h"

namespace {

constexpr int kLabelIds[CDialogConditionEstimation::kRanks] = {1482, 1484, 1486, 1488};
// Only ranks 0 and 1 have a "Personne" box, so code that indexes this table or m_noneChecks must
// keep the rank below 2.
constexpr int kNoneCheckIds[2] = {1524, 1527};
constexpr int kMinCheckIds[CDialogConditionEstimation::kRanks] = {1523, 1526, 1530, 1534};
constexpr int kMinEditIds[CDialogConditionEstimation::kRanks] = {1517, 1519, 1521, 1531};
constexpr int kMaxCheckIds[CDialogConditionEstimation::kRanks] = {1522, 1525, 1529, 1533};
constexpr int kMaxEditIds[CDialogConditionEstimation::kRanks] = {1518, 1520, 1528, 1532};
// The units after the minimum and the maximum of ranks 3 and 4.
constexpr int kUnitIds[2][2] = {{1539, 1540}, {1541, 1542}};

// ShowList writes the count of class c in row c, next to label c, so the order here has to follow
// the estimator's class numbers.
constexpr const char* kClassLabels[CDialogConditionEstimation::kClassRows] = {
    "1 à 3 €",          "3 à 10 €",          "10 à 30 €",          "30 à 100 €",
    "100 à 300 €",      "300 à 1000 €",      "1000 à 3000 €",      "3000 à 10000 €",
    "10000 à 30000 €",  "30000 à 100000 €",  "Plus de 100000 €"};

constexpr const char* kWarning =
    "Mise en garde: l'estimation des rapports donne un ordre de grandeur des rapports plutôt qu'un montant "
    "exact. De plus, entre le moment où votre pronostic est effectué et la fin de validation, la répartition "
    "du site Marvessa peut être amenée à changer. ";

// Rank 0 is the best one: with 15 matches, ranks 0 to 3 read 15/15, 14/15, 13/15 and 12/15. The
// text depends on the current match count, so OnInitDialog sets it.
std::string RankLabel(int rank) {
    const int n = GetNbMatch();
    return FormatText("%i/%i", {n - rank, n});
}

}  // namespace

int CDialogConditionEstimation::LabelId(int rank) { return kLabelIds[rank]; }
// Gives -1 for the ranks without a "Personne" box. The other id functions index their table
// directly and need a rank from 0 to kRanks - 1.
int CDialogConditionEstimation::NoneCheckId(int rank) { return rank < 2 ? kNoneCheckIds[rank] : -1; }
int CDialogConditionEstimation::MinCheckId(int rank) { return kMinCheckIds[rank]; }
int CDialogConditionEstimation::MinEditId(int rank) { return kMinEditIds[rank]; }
int CDialogConditionEstimation::MaxCheckId(int rank) { return kMaxCheckIds[rank]; }
int CDialogConditionEstimation::MaxEditId(int rank) { return kMaxEditIds[rank]; }

// Lays out and connects the controls, but reads nothing from the clone: the values arrive with the
// show at the end of OnInitDialog.
CDialogConditionEstimation::CDialogConditionEstimation(const CLotoFootClient* client, CConditionEstimation* clone,
                                                       const CPackedGridList* unionGrids, int32_t unionCount,
                                                       CGridInfo* record, int enabled, QWidget* parent)
    : CConditionDialogBase(clone, unionGrids, unionCount, parent),
      m_client(client),
      m_record(record),
      m_enabled(enabled) {
    setWindowTitle(QStringLiteral("Filtre sur les estimations de rapports"));
    const CDialogUnits& du = Units();

    // One row per rank: its label, no winner, the minimum and the maximum with their units.
    constexpr int rowPitch = 16;
    // Rows start at 9 and follow every 16 dialog units, so rank 3 sits at 9 + 3 * 16 = 57.
    for (int r = 0; r < kRanks; ++r) {
        const int y = 9 + r * rowPitch;
        auto* label = AddControl<QLabel>(kLabelIds[r], 7, y + 2, 30, 8);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        if (r < 2)
            m_noneChecks[r] = AddControl<QCheckBox>(kNoneCheckIds[r], 40, y, 108, 12,
                                                    QStringLiteral("Personne (pas de gagnant)"));
        m_minChecks[r] = AddControl<QCheckBox>(kMinCheckIds[r], 150, y, 46, 12, QStringLiteral("Minimum"));
        m_minEdits[r] = AddControl<QLineEdit>(kMinEditIds[r], 198, y, 44, 12);
        m_maxChecks[r] = AddControl<QCheckBox>(kMaxCheckIds[r], 262, y, 48, 12, QStringLiteral("Maximum"));
        m_maxEdits[r] = AddControl<QLineEdit>(kMaxEditIds[r], 312, y, 44, 12);
        // Only the euro signs of ranks 2 and 3 carry an id, since OnInitDialog has to find and
        // hide them; -1 marks those that need none.
        const int unitMin = r < 2 ? -1 : kUnitIds[r - 2][0], unitMax = r < 2 ? -1 : kUnitIds[r - 2][1];
        for (auto [id, x] : {std::pair{unitMin, 244}, std::pair{unitMax, 358}}) {
            auto* unit = new QLabel(QStringLiteral("€"), this);
            if (id >= 0) SetControlId(unit, id);
            unit->setGeometry(du.Rect(x, y + 2, 8, 8));
        }
        for (QLineEdit* edit : {m_minEdits[r], m_maxEdits[r]}) edit->setAlignment(Qt::AlignRight);
    }
    // The signal is clicked, not toggled: setChecked does not emit clicked, so the setChecked
    // calls in ExchangeData cannot come back into OnSwitchClicked.
    for (QCheckBox* box : m_noneChecks) connect(box, &QCheckBox::clicked, this, &CDialogConditionEstimation::OnSwitchClicked);
    for (int r = 0; r < kRanks; ++r)
        for (QCheckBox* box : {m_minChecks[r], m_maxChecks[r]})
            connect(box, &QCheckBox::clicked, this, &CDialogConditionEstimation::OnSwitchClicked);

    // The spread of the estimates, sized in pixels from its columns and rows.
    const int listTop = 9 + kRanks * rowPitch + 6;
    // The 10 by 10 size is provisional. The real one is computed below, once the rows and column
    // widths it depends on exist.
    m_list = SetupReportList(AddControl<QTreeWidget>(IDC_LIST_SPREAD, 7, listTop, 10, 10),
                             {{"", 4, Qt::AlignLeft, false},
                              {"Estim. Rapports", 100, Qt::AlignRight},
                              {"", 60, Qt::AlignRight},
                              {"", 60, Qt::AlignRight},
                              {"", 54, Qt::AlignRight},
                              {"", 54, Qt::AlignRight}});
    for (int row = 0; row < kClassRows; ++row) SetReportText(m_list, row, 1, kClassLabels[row]);
    SetReportText(m_list, kClassRows, 1, "");
    SetReportText(m_list, kRowMinimum, 1, "Minimum");
    SetReportText(m_list, kRowMaximum, 1, "Maximum");
    SetReportText(m_list, kRowMean, 1, "Moyenne");
    // The class labels are never cut, whatever the font.
    const int labelWidth = m_list->fontMetrics().horizontalAdvance(QString::fromUtf8(kClassLabels[9])) + 12;
    // Only "30000 à 100000 €" is measured, so a longer label added to the table would have to be
    // measured too.
    m_list->setColumnWidth(1, std::max(m_list->columnWidth(1), labelWidth));
    int listWidth = 2 * m_list->frameWidth();
    for (int c = 0; c < m_list->columnCount(); ++c) listWidth += m_list->columnWidth(c);
    // Needs the rows filled in above, because sizeHintForRow(0) has no row to measure in an empty
    // list. As both scroll bars are switched off, the height must hold the header and all kRowMean
    // + 1 rows.
    const int listHeight = 2 * m_list->frameWidth() + m_list->header()->sizeHint().height() +
                           (kRowMean + 1) * m_list->sizeHintForRow(0) + 2;
    const QRect listBox(du.X(7), du.Y(listTop), listWidth, listHeight);
    m_list->setGeometry(listBox);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The commands, in a column right of the list.
    const int right = listBox.right() + du.X(10), columnWidth = du.X(110);
    int y = listBox.top();
    // Each control of the column: its kind, id, text, height and the gap after it (units).
    enum class Kind { Radio, Button, Count, Date };
    // The order of the entries is the order on screen, from top to bottom.
    const struct {
        Kind kind;
        int id;
        const char* text;
        int height, gap;
    } column[] = {{Kind::Radio, IDC_RADIO_PERCENTAGES, "Pourcentages", 10, 2},
                  {Kind::Radio, IDC_RADIO_COUNTS, "Nombre de grilles", 10, 8},
                  {Kind::Button, IDC_BUTTON_FILTER_GRID, "Appliquer les filtres", 14, 3},
                  {Kind::Count, IDC_STATIC_NB_GRID, "", 14, 12},
                  {Kind::Button, IDC_BUTTON_ESTIMATOR, "Estimateur de rapports", 14, 3},
                  {Kind::Button, IDC_BUTTON_REPARTITION, "Voir la répartition", 14, 3},
                  {Kind::Button, IDC_BUTTON_UPDATE, "Mettre à jour", 14, 2},
                  {Kind::Date, IDC_STATIC_DATE, "", 10, 0}};
    for (const auto& c : column) {
        QWidget* w = nullptr;
        const QString text = QString::fromUtf8(c.text);
        if (c.kind == Kind::Radio) {
            // The two radio buttons exclude each other without a button group, since Qt makes
            // radio buttons with the same parent exclusive by default.
            w = new QRadioButton(text, this);
        } else if (c.kind == Kind::Button) {
            auto* button = new QPushButton(text, this);
            // Push buttons in a QDialog are auto-default, and would take the Enter key from OK
            // when they have the focus.
            button->setAutoDefault(false);
            w = button;
        } else {
            auto* label = new QLabel(this);
            label->setAlignment(Qt::AlignCenter);
            if (c.kind == Kind::Count) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            w = label;
        }
        SetControlId(w, c.id);
        w->setGeometry(right, y, columnWidth, du.Y(c.height));
        // Height and gap are converted together. The whole column takes 133 units, which may end
        // below the list, hence the max with listBox.bottom() for the warning's top.
        y += du.Y(c.height + c.gap);
    }

    auto* warning = new QLabel(QString::fromUtf8(kWarning), this);
    warning->setWordWrap(true);
    // At least 370 units plus the margin, so that the rank rows fit, whose last euro sign ends at
    // 358 + 8 = 366.
    const int width = std::max(right + columnWidth, du.X(370)) + du.X(7);
    warning->setGeometry(du.X(7), std::max(listBox.bottom(), y) + du.Y(6), width - du.X(14), du.Y(26));
    const QSize button = du.Size(50, 14);
    const int buttonsTop = warning->geometry().bottom() + du.Y(6);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(ok, IDOK);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
    SetControlId(cancel, IDCANCEL);
    cancel->setGeometry(width - du.X(7) - button.width(), buttonsTop, button.width(), button.height());
    ok->setGeometry(cancel->x() - du.X(6) - button.width(), buttonsTop, button.width(), button.height());
    setFixedSize(width, buttonsTop + button.height() + du.Y(7));

    cancel->setAutoDefault(false);
    ok->setDefault(true);
    // Switching between percentages and counts only rewrites the list from figures already
    // gathered; no grid is counted again.
    for (int id : {IDC_RADIO_PERCENTAGES, IDC_RADIO_COUNTS})
        connect(GetControl<QRadioButton>(id), &QRadioButton::clicked, this, &CDialogConditionEstimation::ShowList);
    const std::pair<int, void (CDialogConditionEstimation::*)()> commands[] = {
        {IDC_BUTTON_FILTER_GRID, &CDialogConditionEstimation::OnButtonFilterGrid},
        {IDC_BUTTON_ESTIMATOR, &CDialogConditionEstimation::OnButtonEstimator},
        {IDC_BUTTON_REPARTITION, &CDialogConditionEstimation::OnButtonRepartition},
        {IDC_BUTTON_UPDATE, &CDialogConditionEstimation::OnButtonUpdate}};
    for (const auto& [id, handler] : commands)
        connect(GetControl<QPushButton>(id), &QPushButton::clicked, this, handler);
    connect(ok, &QPushButton::clicked, this, &CDialogConditionEstimation::accept);
    connect(cancel, &QPushButton::clicked, this, &CDialogConditionEstimation::reject);
}

// With 7 matches only the two best ranks are shown. ShowList relies on this to stay within the
// four columns that OnInitDialog then leaves.
int CDialogConditionEstimation::ShownRanks() const { return GetNbMatch() == 7 ? 2 : kRanks; }

void CDialogConditionEstimation::OnInitDialog() {
    for (int r = 0; r < kRanks; ++r) SetItemText(kLabelIds[r], RankLabel(r));

    // The headers are written before the column count is cut: setting a header text beyond the
    // last column would make QTreeWidget add that column again.
    for (int r = 0; r < kRanks; ++r) m_list->headerItem()->setText(2 + r, QString::fromStdString(RankLabel(r)));
    if (GetNbMatch() == 7) m_list->setColumnCount(4);

    // UpdateEnabling never touches the "Personne" boxes, so they stay disabled. The hidden rows
    // still take part in ExchangeData, which carries their values through unchanged.
    if (GetNbMatch() == 7) {
        for (QCheckBox* box : m_noneChecks) box->setEnabled(false);
        for (int r = 2; r < kRanks; ++r) {
            for (int id : {kLabelIds[r], kMinCheckIds[r], kMaxCheckIds[r], kMinEditIds[r], kMaxEditIds[r],
                           kUnitIds[r - 2][0], kUnitIds[r - 2][1]})
                GetControl<QWidget>(id)->hide();
        }
    }
    // In reading mode the radio buttons, the distribution view and Cancel keep working.
    if (!m_enabled)
        for (int id : {int(IDOK), int(IDC_BUTTON_FILTER_GRID), int(IDC_BUTTON_ESTIMATOR), int(IDC_BUTTON_UPDATE)})
            GetControl<QWidget>(id)->setEnabled(false);

    GetControl<QRadioButton>(IDC_RADIO_PERCENTAGES)->setChecked(true);
    SetLastCount(-1);
    ExchangeData(false);
}

// Store writes the switches first, then the amounts, so a refused amount does not hold back the
// switches. Without a clone, both directions return false.
bool CDialogConditionEstimation::ExchangeData(bool store) {
    CConditionEstimation* condition = Condition();
    if (!condition) return false;
    if (store) {
        for (int r = 0; r < 2; ++r) {
            const bool none = m_noneChecks[r]->isChecked();
            condition->SetNoneSwitch(r, none);
            // No winner at a rank leaves no room for bounds on its payout.
            if (none) {
                // Has to come before the loop that stores the bound switches, which reads these
                // boxes again. The typed amounts are left alone and can serve once "Personne" is
                // unchecked.
                m_minChecks[r]->setChecked(false);
                m_maxChecks[r]->setChecked(false);
            }
        }
        for (int r = 0; r < kRanks; ++r) {
            condition->SetMinSwitch(r, m_minChecks[r]->isChecked());
            condition->SetMaxSwitch(r, m_maxChecks[r]->isChecked());
        }
        // Whole euros, read in order up to the first refused one, whose message is shown.
        constexpr int32_t hi = std::numeric_limits<int32_t>::max();
        bool ok = true;
        for (int r = 0; r < kRanks && ok; ++r) {
            // The field exchange works on signed values; the range from 0 to the int32_t maximum
            // makes the cast back to uint32_t lossless.
            int32_t min = static_cast<int32_t>(m_min[r]), max = static_cast<int32_t>(m_max[r]);
            ok = ExchangeIntField(m_minEdits[r], 0, hi, min);
            m_min[r] = static_cast<uint32_t>(min);
            // After a refused minimum the maximum is not read. If the minimum of rank 1 is
            // refused, rank 0 has its new amounts, while the maximum of rank 1 and both amounts of
            // ranks 2 and 3 keep their previous values.
            ok = ok && ExchangeIntField(m_maxEdits[r], 0, hi, max);
            m_max[r] = static_cast<uint32_t>(max);
        }
        // Runs after a refusal too, so the clone and m_min and m_max agree in every case.
        for (int r = 0; r < kRanks; ++r) {
            condition->SetMinAmount(r, m_min[r]);
            condition->SetMaxAmount(r, m_max[r]);
        }
        return ok;
    }

    SetItemText(IDC_STATIC_DATE, condition->GetDate());
    // Repeated at each show, so that an Apply after an update estimates with the distribution and
    // amount the condition then holds.
    m_estimator.SetRepartition(condition->GetRepartition());
    m_estimator.SetAmount(condition->GetAmount());
    for (int r = 0; r < 2; ++r) m_noneChecks[r]->setChecked(condition->GetNoneSwitch(r));
    for (int r = 0; r < kRanks; ++r) {
        // These copies are also what a later store falls back on for fields it does not reach.
        m_min[r] = condition->GetMinAmount(r);
        m_max[r] = condition->GetMaxAmount(r);
        m_minChecks[r]->setChecked(condition->GetMinSwitch(r));
        m_maxChecks[r]->setChecked(condition->GetMaxSwitch(r));
        m_minEdits[r]->setText(QString::number(m_min[r]));
        m_maxEdits[r]->setText(QString::number(m_max[r]));
    }
    ShowCount();
    UpdateEnabling();
    return true;
}

void CDialogConditionEstimation::UpdateEnabling() {
    for (int r = 0; r < kRanks; ++r) {
        // Testing r < 2 first keeps ranks 2 and 3 from indexing m_noneChecks, which has no box for
        // them.
        const bool none = r < 2 && m_noneChecks[r]->isChecked();
        m_minChecks[r]->setEnabled(!none);
        m_maxChecks[r]->setEnabled(!none);
        m_minEdits[r]->setEnabled(!none && m_minChecks[r]->isChecked());
        m_maxEdits[r]->setEnabled(!none && m_maxChecks[r]->isChecked());
    }
}

// Called through CountAcceptedGrids, to which OnButtonFilterGrid passes the dialog as sink.
void CDialogConditionEstimation::OnGridAccepted(const CPackedGrid& grid, int32_t) { m_estimator.AddGrid(grid); }

void CDialogConditionEstimation::OnSwitchClicked() {
    // On a refusal nothing is shown again, so the rejected text stays in its field for correction;
    // only the enabling follows the box just clicked.
    if (!ExchangeData(true)) {
        UpdateEnabling();
        return;
    }
    // The count belonged to the previous switches. Setting it to -1 before the show makes the
    // count control read "---".
    SetLastCount(-1);
    ExchangeData(false);
}

void CDialogConditionEstimation::OnButtonFilterGrid() {
    if (!ExchangeData(true)) return;
    // Clears the figures of the previous Apply, which would otherwise add up with those of this
    // one.
    m_estimator.ResetStatistics();
    const int32_t count = CountAcceptedGrids(this);
    if (count < 0) {
        // The figures of the previous Apply stay on screen.
        m_estimator.ResetStatistics();
        return;
    }
    // Must follow the last accepted grid and precede ShowList, which reads the means.
    m_estimator.ComputeMeans();
    SetLastCount(count);
    ShowList();
    ExchangeData(false);
}

void CDialogConditionEstimation::ShowList() {
    const bool percentages = GetControl<QRadioButton>(IDC_RADIO_PERCENTAGES)->isChecked();
    const int32_t kept = m_estimator.GetGridCount();
    for (int r = 0; r < ShownRanks(); ++r) {
        const int column = 2 + r;
        for (int c = 0; c < kClassRows; ++c) {
            const int32_t number = m_estimator.GetClassCount(c, r);
            std::string text = "-";
            // With 200 grids kept, a class holding 25 of them reads 12.5%, or 25 in count mode. An
            // empty class reads "-", and the test on kept also rules out a division by zero.
            if (number != 0 && kept != 0)
                text = percentages ? FormatText("%.1f%%", {number * 100.0 / kept}) : FormatText("%i", {number});
            SetReportText(m_list, c, column, text);
        }
        // Every rank's figures read as a first-rank amount: "Personne" when nobody else wins.
        const double values[3] = {m_estimator.GetMinimum(r), m_estimator.GetMaximum(r), m_estimator.GetMean(r)};
        // Relies on the minimum, maximum and mean rows following each other in the order of
        // values. With no grid kept they read "-".
        for (int i = 0; i < 3; ++i)
            SetReportText(m_list, kRowMinimum + i, column, kept ? CWinningsEstimator::FormatEstimate(0, values[i]) : "-");
    }
}

void CDialogConditionEstimation::OnButtonEstimator() {
    if (!m_record) return;
    CDialogWinningsEstimator dialog(*m_record, this);
    dialog.exec();
}

void CDialogConditionEstimation::OnButtonRepartition() {
    CConditionEstimation* condition = Condition();
    if (!condition) return;
    // The team names come from the record; without one the distribution still opens, with null
    // passed for the names.
    const CTeamNames* names = m_record ? &m_record->GetTeamNames() : nullptr;
    CDialogSignDistribution dialog(&condition->GetRepartition(), names, "Répartition en pourcentages", this);
    dialog.exec();
}

void CDialogConditionEstimation::OnButtonUpdate() {
    CConditionEstimation* condition = Condition();
    if (!condition || !m_client || !m_record) return;
    // What was typed goes into the condition first, so that the show below keeps it.
    if (!ExchangeData(true)) return;
    // The texts are built before the download starts, so the date quoted is the one the condition
    // held until then. After a failure the condition is left as it was.
    if (!DownloadRecordAgain(
            *m_client, *m_record,
            "Erreur lors de la mise à jour de la répartition. Il est probable qu'il s'agisse d'un "
            "problème de connection internet",
            "La répartition a été mise à jour avec succès",
            FormatText("La répartition n'a pas subi de modification depuis le dernier téléchargement du %s",
                       {condition->GetDate()})))
        return;
    // Comes before the show, which passes the new distribution to the estimator and the date to
    // its control. The list keeps the figures of the last Apply until the next one.
    condition->UpdateDistribution(*m_record);
    ExchangeData(false);
}
