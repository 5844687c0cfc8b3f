/*
 * Runs the steps that condition dialogs have in common (apply, download, close, hand back) around
 * a clone lent by the opener. Control passes through the derived ExchangeData: a store must
 * succeed before anything is counted or closed, and a show then puts m_lastCount on screen. That
 * count is the one member that changes after construction, and -1 marks it unknown.
 */
#include "dialogs/condition_dialog_base.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <array>

#include "infra/lotofoot_client.h"
#include "model/condition.h"
#include "model/grid_factory.h"
#include "model/grid_info.h"
#include "model/system_document.h"
#include "platform/message_box.h"

CConditionDialogBase::CConditionDialogBase(CCondition* clone, const CPackedGridList* unionGrids,
                                           int32_t unionCount, QWidget* parent)
    : CLocalisedDialog(parent), m_clone(clone), m_unionGrids(unionGrids), m_unionCount(unionCount) {}

std::string CConditionDialogBase::FormatCount(int32_t count) {
    return count < 0 ? "---" : std::to_string(count);
}

// FilterGrids gets a list of one condition, so no other condition plays a part. A missing clone or
// list gives -1, like a cancelled run; zero is a genuine count.
int32_t CConditionDialogBase::CountAcceptedGrids(CGridFilterSink* sink) const {
    if (!m_clone || !m_unionGrids) return -1;
    const std::array<CCondition*, 1> conditions{m_clone};
    return FilterGrids(*m_unionGrids, conditions, sink);
}

void CConditionDialogBase::ShowCount() { SetItemText(IDC_STATIC_NB_GRID, FormatCount(m_lastCount)); }

void CConditionDialogBase::AddCountControl(int x, int y, int cx) {
    auto* count = AddControl<QLabel>(IDC_STATIC_NB_GRID, x, y, cx, 14);
    count->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    count->setAlignment(Qt::AlignCenter);
}

bool CConditionDialogBase::DownloadRecordAgain(const CLotoFootClient& client, CGridInfo& record,
                                               const std::string& failed, const std::string& updated,
                                               const std::string& unchanged) {
    // Taken before DownloadGrid writes: the copy restores the record after a failure and is the
    // reference for IsDifferent after a success.
    const CGridInfo before = record;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool downloaded = client.DownloadGrid(record);
    QApplication::restoreOverrideCursor();
    if (!downloaded) {
        record = before;
        AfxMessageBox(failed);
        return false;
    }
    if (record.IsDifferent(before)) {
        AfxMessageBox(updated);
        m_lastCount = -1;
    } else {
        AfxMessageBox(unchanged);
    }
    return true;
}

void CConditionDialogBase::SetUpReportList(QTreeWidget* list, int columns, QAbstractItemView::SelectionMode mode) {
    list->setColumnCount(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(mode);
    list->header()->setSectionsMovable(false);
    list->header()->setStretchLastSection(false);
}

void CConditionDialogBase::OnButtonFilterGrid() {
    if (!ExchangeData(true)) return;
    // A cancelled count replaces the previous one and appears as "---".
    m_lastCount = CountAcceptedGrids();
    ExchangeData(false);
}

void CConditionDialogBase::accept() {
    if (!ExchangeData(true)) return;
    CLocalisedDialog::accept();
}

bool HandBackCondition(CSystemDocument& document, CCondition& condition, const CCondition& clone,
                       bool assignAlways) {
    // Compared before Assign, which would wipe out the difference that decides whether the
    // filtered stage is dropped.
    const bool changed = !condition.IsEqual(clone);
    if (changed || assignAlways) condition.Assign(clone);
    if (changed) document.InvalidateFiltered();
    return changed;
}
