/*
 * Lets the user pick one draw from a list held in a program-wide cache, with its matches and
 * details shown beside it. LoadList fills the cache from the server or reuses it, then FillList
 * turns the records that pass the three filters into rows, and SelectRow shows one row on the
 * right. The rows are pointers into the cache, so row numbers and record numbers differ as soon as
 * a filter hides something. Tree signals are blocked while the list is rebuilt, and FillList ends
 * by selecting a row itself. Accepting may download the chosen record once more and writes it back
 * into the cache, where the opener reads it through GetSelectedRecord.
 */
#include "final/grid_download_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

#include "dialogs/estimator_dialog.h"
#include "dialogs/sign_distribution_dialog.h"
#include "infra/lotofoot_client.h"
#include "infra/text_exports.h"
#include "model/grid.h"
#include "model/repartition.h"
#include "platform/message_box.h"
#include "ui/bitmaps.h"

namespace {

const char* const kNoGridMessage = "Aucune grille n'a pu être récupérée du serveur Marvessa";
const char* const kListDownloadedMessage = "Les grilles ont été correctement récupérées.";
const char* const kGridNotDownloadedMessage =
    "Les pronostics du concours Marvessa associés à cette grille n'ont pu être récupérés probablement à cause "
    "d'un problème internet.";
const char* const kDistributionTitle = "Répartition en pourcentages des pronostics";

// The bytes are read as UTF-8, so text in another encoding would lose its accents here.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// A report list in which one row is chosen with the mouse or the arrow keys.
QTreeWidget* SelectableList(QTreeWidget* list) {
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Strong focus lets the list take the keyboard by click or Tab, without which the arrow keys
    // could not move the selection.
    list->setFocusPolicy(Qt::StrongFocus);
    list->setIconSize(QSize(16, 16));
    return list;
}

// Room for the columns, the frame and a scroll bar, and some to spare for the last column,
// which takes what is left: dates and names come from the server and may run long.
int ListWidth(QTreeWidget* list) {
    list->header()->setStretchLastSection(true);
    // Column widths of 184, 48, 64 and 100 give 396; the frame is counted on both sides, then the
    // scroll bar and 24 spare pixels are added. The columns must be set up before this is called.
    int width = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width() + 24;
    for (int c = 0; c < list->columnCount(); ++c) width += list->columnWidth(c);
    return width;
}

}  // namespace

CDownloadedGridList& GetDownloadedGridList() {
    // Built on the first call and kept until the program ends. The array inside never moves, so
    // the record pointers that a dialog keeps in its rows stay valid while records are
    // overwritten.
    static CDownloadedGridList list;
    return list;
}

void ResetDownloadedGridList() {
    CDownloadedGridList& list = GetDownloadedGridList();
    // The slots are blanked in place, so an open dialog would keep valid pointers to emptied
    // records and needs FillList afterwards.
    for (CGridInfo& record : list.records) record = CGridInfo();
    list.count = 0;
    list.fetched = false;
}

// Places the controls by hand in an order that matters: the lists' own widths fix the columns, the
// right column fixes the height, and the left column and the bottom line are derived from it. The
// widgets are children of the dialog and are deleted with it. The draws are loaded later, in
// OnInitDialog.
CDialogGridDownload::CDialogGridDownload(CLotoFootClient* client, QWidget* parent)
    : CLocalisedDialog(parent), m_client(client) {
    setWindowTitle(QStringLiteral("Téléchargement des Grilles"));
    const CDialogUnits& du = Units();
    const int outer = du.X(7), top = du.Y(7), inner = du.X(6), caption = du.Y(12), gap = du.Y(4);
    const int buttonHeight = du.Y(14), textHeight = du.Y(10);

    m_gridList = SelectableList(SetupReportList(new QTreeWidget(this), {{"Jeu", 184, Qt::AlignLeft},
                                                                      {"Prix", 48, Qt::AlignRight},
                                                                      {"Type", 64, Qt::AlignLeft},
                                                                      {"Date", 100, Qt::AlignLeft}}));
    m_gridList->setAlternatingRowColors(true);
    SetControlId(m_gridList, IDC_GRID_LIST);
    m_matchList = SetupReportList(new QTreeWidget(this), {{"n°", 24, Qt::AlignRight},
                                                          {"Equipe 1", 90, Qt::AlignLeft},
                                                          {"-", 16, Qt::AlignHCenter},
                                                          {"Equipe 2", 90, Qt::AlignLeft}});
    m_matchList->setAlternatingRowColors(true);
    SetControlId(m_matchList, IDC_MATCH_LIST);

    // The right column: the selected draw's texts above its matches, 16 rows high.
    const int gridWidth = ListWidth(m_gridList), matchWidth = ListWidth(m_matchList);
    // A row is at least 17 pixels high; a font 15 pixels high gives 19.
    const int rowHeight = std::max(QFontMetrics(m_matchList->font()).height() + 4, 17);
    const int matchHeight = m_matchList->header()->sizeHint().height() + 16 * rowHeight + 2 * m_matchList->frameWidth();
    const int rightX = outer + inner + gridWidth + inner + du.X(7);
    const int rightGroupWidth = inner + std::max(matchWidth, du.X(150)) + inner;
    const int rightGroupHeight = caption + 3 * textHeight + du.Y(4) + matchHeight + du.Y(6);

    m_selectedFrame = new QGroupBox(QStringLiteral("Grille sélectionnée"), this);
    SetControlId(m_selectedFrame, IDC_SELECTED_FRAME);
    m_selectedFrame->setGeometry(rightX, top, rightGroupWidth, rightGroupHeight);
    auto label = [&](int id, int x, int y, int w) {
        auto* text = new QLabel(this);
        SetControlId(text, id);
        text->setGeometry(x, y, w, textHeight);
        return text;
    };
    const int textX = rightX + inner, textWidth = rightGroupWidth - 2 * inner;
    m_closing = label(IDC_CLOSING, textX, top + caption, textWidth);
    // Type and price share the second line, each taking half of the width.
    m_type = label(IDC_TYPE, textX, top + caption + textHeight, textWidth / 2);
    m_price = label(IDC_PRICE, textX + textWidth / 2, top + caption + textHeight, textWidth / 2);
    m_matches = label(IDC_MATCHES, textX, top + caption + 2 * textHeight, textWidth);
    m_matchList->setGeometry(textX, top + caption + 3 * textHeight + du.Y(4), matchWidth, matchHeight);
    // The group box was created after the list and both are children of the dialog, so the box
    // would otherwise lie on top and take the mouse.
    m_matchList->raise();

    m_distribution = new QPushButton(QStringLiteral("Voir la répartition des pronostics"), this);
    SetControlId(m_distribution, IDC_DISTRIBUTION);
    const int rightBottom = top + rightGroupHeight + gap;
    m_distribution->setGeometry(rightX, rightBottom, rightGroupWidth, buttonHeight);

    // The left column ends where the right one does.
    const int leftGroupWidth = inner + gridWidth + inner;
    const int filterHeight = du.Y(28);
    // Takes from the right column's full height what stands below the left group. With a right
    // group of 300, gaps of 8, buttons of 28 and filters of 56, this is 336 - 100 = 236, and 236 +
    // 8 + 56 + 8 + 28 is 336 again.
    const int leftGroupHeight = rightGroupHeight + gap + buttonHeight - (gap + filterHeight + gap + buttonHeight);
    auto* available = new QGroupBox(QStringLiteral("Grilles disponibles"), this);
    available->setGeometry(outer, top, leftGroupWidth, leftGroupHeight);
    m_gridList->setGeometry(outer + inner, top + caption, gridWidth, leftGroupHeight - caption - du.Y(6));
    m_gridList->raise();

    const int filterTop = top + leftGroupHeight + gap;
    auto* filters = new QGroupBox(QStringLiteral("Afficher uniquement les grilles suivantes"), this);
    filters->setGeometry(outer, filterTop, leftGroupWidth, filterHeight);
    auto check = [&](int id, const char* text, int column) {
        auto* box = new QCheckBox(QString::fromUtf8(text), this);
        SetControlId(box, id);
        const int w = (leftGroupWidth - 2 * inner) / 3;
        box->setGeometry(outer + inner + column * w, filterTop + caption, w, textHeight);
        // Each change of a filter rebuilds the list from the cache, without asking the server.
        connect(box, &QCheckBox::toggled, this, [this] { FillList(); });
        return box;
    };
    m_filterLF7 = check(IDC_FILTER_LF7, "LotoFoot 7", 0);
    m_filterLF15 = check(IDC_FILTER_LF15, "LotoFoot 15", 1);
    m_filterStoto = check(IDC_FILTER_STOTO, "Supertoto", 2);

    auto* again = new QPushButton(QStringLiteral("Télécharger les grilles une nouvelle fois à partir du serveur Marvessa"), this);
    SetControlId(again, IDC_DOWNLOAD_AGAIN);
    again->setGeometry(outer, filterTop + filterHeight + gap, leftGroupWidth, buttonHeight);
    connect(again, &QPushButton::clicked, this, &CDialogGridDownload::OnDownloadAgain);
    connect(m_distribution, &QPushButton::clicked, this, &CDialogGridDownload::OnShowDistribution);

    // The bottom line: the notice, then Valider and Annuler at the right edge.
    const int width = rightX + rightGroupWidth + outer;
    const int bottom = rightBottom + buttonHeight + du.Y(8);
    const QSize button = du.Size(50, 14);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
    SetControlId(cancel, IDCANCEL);
    cancel->setGeometry(width - outer - button.width(), bottom, button.width(), button.height());
    connect(cancel, &QPushButton::clicked, this, &CDialogGridDownload::reject);
    m_ok = new QPushButton(QStringLiteral("Valider"), this);
    SetControlId(m_ok, IDOK);
    m_ok->setGeometry(width - outer - 2 * button.width() - du.X(4), bottom, button.width(), button.height());
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CDialogGridDownload::accept);
    auto* notice = new QLabel(QStringLiteral("Attention: avant de valider, vérifier l'exactitude des grilles proposées ici!"), this);
    // The notice ends before Valider: it stops one outer margin short of the button's left edge,
    // less the 4 units that separate the two buttons.
    notice->setGeometry(outer, bottom, width - 3 * outer - 2 * button.width(), button.height());
    QFont bold = notice->font();
    bold.setBold(true);
    notice->setFont(bold);
    notice->setStyleSheet(QStringLiteral("color: #b91c1c;"));
    // Nothing here is managed by a layout, so a resized window would leave the controls where they
    // are.
    setFixedSize(width, bottom + button.height() + du.Y(7));

    connect(m_gridList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { OnCurrentItemChanged(item); });
    // The clicked row is made current first, so that accept works on the draw under the mouse.
    connect(m_gridList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        OnCurrentItemChanged(item);
        if (m_currentRow >= 0) accept();
    });
    SetTexts("Grille sélectionnée", "", "", "", "");
    m_ok->setEnabled(false);
    m_distribution->setEnabled(false);
}

void CDialogGridDownload::OnInitDialog() {
    for (QCheckBox* box : {m_filterStoto, m_filterLF7, m_filterLF15}) {
        // The boxes start unchecked, and without the blocker each one would trigger FillList
        // before the list is loaded.
        const QSignalBlocker quiet(box);
        box->setChecked(true);
    }
    // After a failed download fetched is still false, so the next opening asks the server again.
    LoadList(GetDownloadedGridList().fetched);
}

// Both sources meet in the same ending: a positive count is stored and shown, anything else is
// reported and returned. With no client and useExisting unset, the count stays 0 and the error
// appears.
int32_t CDialogGridDownload::LoadList(bool useExisting) {
    CDownloadedGridList& list = GetDownloadedGridList();
    int32_t count = 0;
    if (useExisting) {
        count = list.count;
    } else if (m_client) {
        // Read into new records, so that a failed or short answer leaves the list as it was
        // and no record keeps fields of the draw that held its place before.
        auto fresh = std::make_unique<std::array<CGridInfo, CDownloadedGridList::kMaxRecords>>();
        count = m_client->DownloadGridList(CDownloadedGridList::kMaxRecords, fresh->data());
        // Keeps the copy below within both arrays: a reported count of 60 becomes 50.
        count = std::min(count, CDownloadedGridList::kMaxRecords);
        if (count > 0) {
            // The old rows would now point at slots holding other draws; FillList builds new ones.
            m_rows.clear();
            // Slots past the new count keep their old contents. After 40 draws, an answer of 30
            // leaves 30 to 39 filled but unlisted, since list.count bounds the reading.
            for (int32_t i = 0; i < count; ++i) list.records[static_cast<size_t>(i)] = (*fresh)[static_cast<size_t>(i)];
        }
    }
    if (count <= 0) {
        // With earlier draws in the cache, the rows and the selection stay untouched.
        if (list.count == 0) FillList();
        AfxMessageBox(kNoGridMessage, MB_ICONERROR);
        return count;
    }
    list.count = count;
    FillList();
    list.fetched = true;
    return count;
}

void CDialogGridDownload::FillList() {
    CDownloadedGridList& list = GetDownloadedGridList();
    {
        // Clearing the tree can change its current item, and the handler would then look at rows
        // that are being thrown away.
        const QSignalBlocker quiet(m_gridList);
        m_gridList->clear();
        m_rows.clear();
        m_currentRow = -1;
    }
    for (int32_t i = 0; i < list.count; ++i) {
        CGridInfo& record = list.records[static_cast<size_t>(i)];
        const std::string type = record.GetType();
        // A record of any other type is not listed, whatever the filters say.
        const bool shown = (type == "LF7" && m_filterLF7->isChecked()) ||
                           (type == "LF15" && m_filterLF15->isChecked()) ||
                           (type == "Stoto" && m_filterStoto->isChecked());
        if (!shown) continue;
        auto* item = new QTreeWidgetItem;
        item->setText(0, Q(record.GetName()));
        item->setText(1, Q(FormatText("%0.2f", {static_cast<double>(record.GetPrice())})));
        item->setText(2, Q(record.GetEventType()));
        item->setText(3, Q(FormatText("%s à %s", {record.GetDate(), record.GetHour()})));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setIcon(0, LoadIcon(type == "Stoto" ? icon_id::kOtherCoupon : icon_id::kCoupon));
        const QSignalBlocker quiet(m_gridList);
        m_gridList->addTopLevelItem(item);
        // Must stay in step with the tree, as the item's index is used as the index here. With
        // records LF7, Stoto, LF15 and Supertoto unchecked, rows 0 and 1 stand for records 0 and
        // 2.
        m_rows.push_back(&record);
    }
    // Rebuilding drops the previous choice: the first row is selected, or the right side is
    // emptied when nothing passes the filters.
    SelectRow(m_rows.empty() ? -1 : 0);
}

void CDialogGridDownload::SetTexts(const std::string& frame, const std::string& closing, const std::string& type,
                                   const std::string& matches, const std::string& price) {
    m_selectedFrame->setTitle(Q(frame));
    m_closing->setText(Q(closing));
    m_type->setText(Q(type));
    m_matches->setText(Q(matches));
    m_price->setText(Q(price));
}

void CDialogGridDownload::SelectRow(int row) {
    // -1 is let through as the request to clear; other values outside the rows leave the display
    // as it is.
    if (row != -1 && (row < 0 || row >= GetRowCount())) return;
    if (row == -1) {
        m_currentRow = -1;
        {
            const QSignalBlocker quiet(m_gridList);
            m_gridList->setCurrentItem(nullptr);
            m_gridList->clearSelection();
        }
        m_matchList->clear();
        SetTexts("", "", "", "", "");
        m_ok->setEnabled(false);
        m_distribution->setEnabled(false);
        return;
    }
    m_currentRow = row;
    {
        // The current item is set from code here, so its signal must not come back through
        // OnCurrentItemChanged.
        const QSignalBlocker quiet(m_gridList);
        QTreeWidgetItem* item = m_gridList->topLevelItem(row);
        m_gridList->setCurrentItem(item);
        m_gridList->scrollToItem(item);
    }
    const CGridInfo& record = *m_rows[static_cast<size_t>(row)];
    m_matchList->clear();
    int matches = 0;
    for (int i = 0; i < kMaxMatches; ++i) {
        const std::string& home = record.GetTeamNames().GetHomeName(i);
        const std::string& away = record.GetTeamNames().GetAwayName(i);
        // A match lacking either name is skipped, but the others keep their position as number. If
        // only the fourth of seven is incomplete, the list shows 1, 2, 3, 5, 6, 7 and the text
        // says 6 matches.
        if (home.empty() || away.empty()) continue;
        auto* item = new QTreeWidgetItem(m_matchList);
        item->setText(0, QString::number(i + 1));
        item->setText(1, Q(home));
        item->setText(2, QStringLiteral("-"));
        item->setText(3, Q(away));
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignHCenter | Qt::AlignVCenter);
        ++matches;
    }
    SetTexts("Grille " + record.GetName(), FormatText("Validation avant le %s à %s", {record.GetDate(), record.GetHour()}),
             FormatText("Type: %s", {record.GetEventType()}), FormatText("%i matches", {matches}),
             FormatText("Prix: %0.2f", {static_cast<double>(record.GetPrice())}));
    m_ok->setEnabled(true);
    m_distribution->setEnabled(record.IsLotoFootRecord());
}

void CDialogGridDownload::OnCurrentItemChanged(QTreeWidgetItem* item) {
    const int row = item ? m_gridList->indexOfTopLevelItem(item) : -1;
    // A null item leaves the selection alone, and the test against m_currentRow avoids filling the
    // match list again when a double click hits the row already shown.
    if (row >= 0 && row != m_currentRow) SelectRow(row);
}

const CGridInfo* CDialogGridDownload::GetSelectedRecord() const {
    return m_currentRow >= 0 && m_currentRow < GetRowCount() ? m_rows[static_cast<size_t>(m_currentRow)] : nullptr;
}

void CDialogGridDownload::OnDownloadAgain() {
    if (LoadList(false) > 0) AfxMessageBox(kListDownloadedMessage, MB_ICONINFORMATION);
}

void CDialogGridDownload::OnShowDistribution() {
    const CGridInfo* record = GetSelectedRecord();
    if (!record || !record->IsLotoFootRecord()) return;
    // The chart reads the game's number of matches: the draw's own, for the time of the view.
    const int32_t before = GetNbMatch();
    // This setting is shared beyond the dialog, so each way out after this line has to restore the
    // old value.
    SetNbMatch(record->GetMatchCount());
    const CRepartition percentages = record->GetRepartition(true);
    // The chart receives pointers; percentages is declared before it and therefore outlives it.
    CDialogSignDistribution dialog(&percentages, &record->GetTeamNames(), kDistributionTitle, this);
    dialog.exec();
    SetNbMatch(before);
}

void CDialogGridDownload::accept() {
    // Without a selected row the dialog stays open.
    if (m_currentRow < 0) return;
    CGridInfo& record = *m_rows[static_cast<size_t>(m_currentRow)];
    if (record.IsLotoFootRecord() && m_client) {
        // Refreshed on a copy: a failed download must leave the record as listed.
        CGridInfo refreshed = record;
        // Override cursors stack, so this one needs its matching restore on every path.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool ok = m_client->DownloadGrid(refreshed);
        QApplication::restoreOverrideCursor();
        if (ok)
            record = refreshed;
        else
            AfxMessageBox(kGridNotDownloadedMessage, MB_ICONERROR);
    }
    // Reached after a failed download too: the message is shown, then the dialog closes with the
    // record as listed. Other kinds of draw, or a null client, come straight here.
    QDialog::accept();
}
