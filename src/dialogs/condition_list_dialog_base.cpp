/*
 * Moves between the rows of a condition while keeping the list control and the condition in step,
 * item i standing for row i. Handlers first store the current row and stop if a field is refused,
 * then change m_current or the rows, and finally show the result. SetCurrent clamps to the list's
 * item count, so items must be added or removed before it is called.
 */
#include "dialogs/condition_list_dialog_base.h"

#include <QTreeWidget>
#include <algorithm>

void CConditionListDialogBase::FillList() {
    if (RowCount() == 0) {
        NewRow();
        return;
    }
    for (int32_t i = 0; i < RowCount(); ++i) m_list->addTopLevelItem(new QTreeWidgetItem);
    for (int32_t i = 0; i < RowCount(); ++i) ShowItem(i);
    SetCurrent(0);
    ExchangeData(false);
}

void CConditionListDialogBase::SetCurrent(int32_t index) {
    const int32_t items = m_list->topLevelItemCount();
    if (index >= items) index = items - 1;
    m_current = std::max(index, int32_t{0});
    if (QTreeWidgetItem* item = m_list->topLevelItem(m_current)) {
        m_list->setCurrentItem(item);
        m_list->scrollToItem(item);
    }
}

void CConditionListDialogBase::RemoveCurrent() {
    delete m_list->takeTopLevelItem(m_current);
    RemoveRowAt(m_current);
    SetCurrent(m_current);
}

void CConditionListDialogBase::KeepFirstRowOnly() {
    while (RowCount() > 1) {
        delete m_list->takeTopLevelItem(0);
        RemoveRowAt(0);
    }
    SetCurrent(0);
}

void CConditionListDialogBase::OnButtonAddCondition() {
    if (!ExchangeData(true)) return;
    NewRow();
}

void CConditionListDialogBase::OnButtonRemoveCondition() {
    if (RowCount() < 2) return;
    if (!ExchangeData(true)) return;
    RemoveCurrent();
    ExchangeData(false);
}

void CConditionListDialogBase::OnButtonPrevious() {
    if (!ExchangeData(true)) return;
    if (m_current > 0) SetCurrent(m_current - 1);
    ExchangeData(false);
}

void CConditionListDialogBase::OnButtonNext() {
    if (!ExchangeData(true)) return;
    SetCurrent(m_current + 1);
    ExchangeData(false);
}

void CConditionListDialogBase::OnClickList(int32_t index) {
    if (index < 0 || index == m_current) return;
    if (!ExchangeData(true)) {
        // The click has already moved the list's selection, so it is put back on the row still
        // being edited.
        SetCurrent(m_current);
        return;
    }
    const int32_t before = m_current;
    // Dropping a row above the clicked one shifts it up: leaving empty row 1 for row 3 must select
    // index 2.
    if (DropEmptyRow() && before < index) --index;
    SetCurrent(index);
    ExchangeData(false);
}

void CConditionListDialogBase::OnButtonFilterGrid() {
    if (!ExchangeData(true)) return;
    DropEmptyRow();
    SetLastCount(CountAcceptedGrids());
    ExchangeData(false);
}
