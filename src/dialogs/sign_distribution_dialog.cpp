/*
 * Paints the share of each sign per match as coloured bars and shows them beside the team names.
 * The dialog's constructor lays out the panel, the chart and the OK button; ApplyTexts then hands
 * the names and the table to the two children. The chart keeps only a pointer to the table and
 * reads it at each paint, so a change in the figures shows at the next repaint. Heights follow the
 * vertical display scale, while widths stay in plain pixels.
 */
#include "dialogs/sign_distribution_dialog.h"

#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "base/display_scales.h"
#include "infra/text_exports.h"
#include "model/grid.h"
#include "model/repartition.h"
#include "platform/message_box.h"
#include "ui/match_list_panel.h"

// ---- CSignDistributionChart ----

CSignDistributionChart::CSignDistributionChart(QWidget* parent) : QWidget(parent) {
    ResetTransform();
    // Tells Qt not to erase the background before a paint, so Draw has to cover the whole area
    // itself; its first white fill does that, even without a table.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CSignDistributionChart::SetPercentages(const CRepartition* percentages) {
    m_percentages = percentages;
    update();
}

// The result is truncated: at 1.5 times the reference scale, 19 becomes 28.
int CSignDistributionChart::Scaled(int length) const {
    const double s = GetScaleY();
    if (s == kReferenceScale) return length;
    return static_cast<int>(length * s / kReferenceScale);
}

QSize CSignDistributionChart::sizeHint() const { return {kWidth, Scaled(kHeight)}; }

// The limits belong to the upper band: exactly 33 is yellow and exactly 50 is green.
QColor CSignDistributionChart::BarColour(double percent) {
    if (percent < 33) return {255, 51, 51};
    if (percent < 50) return {255, 204, 0};
    return {102, 204, 51};
}

void CSignDistributionChart::Draw(QPainter& dc) {
    const QColor white(255, 255, 255), black(0, 0, 0);
    // The width stays at 300 pixels: the columns are percentages, one pixel each.
    dc.fillRect(0, 0, kWidth, Scaled(kHeight), white);
    if (!m_percentages) return;
    // Text is drawn on a filled background, which is why the background colour is set again for
    // each figure below.
    dc.setBackgroundMode(Qt::OpaqueMode);
    const int height = Scaled(kRowHeight);
    for (int i = 0; i < GetNbMatch(); ++i) {
        // The product is scaled, not the pitch, so rounding does not add up down the rows. At 1.5
        // times the scale, row 3 starts at 85 (from 85.5), where three truncated pitches would
        // give 84.
        const int top = Scaled(kRowPitch * i);
        for (int k = 0; k < 3; ++k) {
            const int x0 = kColumnWidth * k;
            const double v = m_percentages->Get(i, k);
            // A bar never vanishes, so an unplayed sign still shows where its column starts.
            const int length = std::clamp(static_cast<int>(v), 1, kColumnWidth);
            const QColor colour = BarColour(v);
            // The bar and the white rest together fill the column. The cap at kColumnWidth keeps
            // the width of the rest from going negative.
            dc.fillRect(QRect(x0, top + 1, length, height), colour);
            dc.fillRect(QRect(x0 + length, top + 1, kColumnWidth - length, height), white);

            const std::string text = FormatText("%1.1f%%", {v});
            // From 50 up, the figure is white inside the bar; below that it is black, just after
            // it. For 62.5 the text starts at x0 + 4; for 20 it starts at x0 + 24 and has 76
            // pixels left.
            const bool inside = v >= 50;
            dc.setPen(inside ? white : black);
            dc.setBackground(inside ? colour : white);
            const int x = inside ? x0 + 4 : x0 + length + 4;
            const QRect box(x, top + 1, x0 + kColumnWidth - x, height);
            dc.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::fromStdString(text));
        }
    }
}

void CSignDistributionChart::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.setFont(font());
    Draw(dc);
}

// ---- CDialogSignDistribution ----

CDialogSignDistribution::CDialogSignDistribution(const CRepartition* percentages, const CTeamNames* teamNames,
                                                 const std::string& title, QWidget* parent)
    : CLocalisedDialog(parent), m_percentages(percentages), m_teamNames(teamNames), m_title(title) {
    auto* group = new QGroupBox(QStringLiteral("Répartition en pourcentages"), this);
    m_matchList = new CMatchListPanel(group);
    SetControlId(m_matchList, IDC_MATCH_LIST);
    m_chart = new CSignDistributionChart(group);
    SetControlId(m_chart, IDC_CHART);

    // The panel and the chart are pictures in pixels, with rows 19 pixels apart: they are
    // placed side by side in pixels and the group box drawn around them.
    const QSize panel = m_matchList->sizeHint();
    const QSize chart = m_chart->sizeHint();
    const int margin = Units().X(6), top = Units().Y(12), gap = Units().X(3);
    // These positions are relative to the group box, the parent of both widgets, so the group's
    // own offset in the dialog is not added.
    m_matchList->setGeometry(margin, top, panel.width(), panel.height());
    m_chart->setGeometry(margin + panel.width() + gap, top, chart.width(), chart.height());
    const int groupWidth = margin + panel.width() + gap + chart.width() + margin;
    const int groupHeight = top + std::max(panel.height(), chart.height()) + Units().Y(6);
    const int outer = Units().X(7);
    group->setGeometry(outer, Units().Y(7), groupWidth, groupHeight);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(ok, IDOK);
    const QSize button = Units().Size(50, 14);
    const int buttonTop = Units().Y(7) + groupHeight + Units().Y(6);
    ok->setGeometry(outer + groupWidth - button.width(), buttonTop, button.width(), button.height());
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CDialogSignDistribution::accept);
    setFixedSize(outer + groupWidth + outer, buttonTop + button.height() + Units().Y(7));
    // The default caption; ApplyTexts replaces it only when a title was given.
    setWindowTitle(QStringLiteral("Répartition des signes dans votre jeu"));
}

// Until this has run, the chart has no table and paints only white.
void CDialogSignDistribution::ApplyTexts() {
    m_matchList->SetTeamNames(m_teamNames);
    m_chart->SetPercentages(m_percentages);
    if (!m_title.empty()) setWindowTitle(QString::fromStdString(m_title));
}
