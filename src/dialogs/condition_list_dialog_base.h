#pragma once
#include <cstdint>

#include "dialogs/condition_dialog_base.h"

class QTreeWidget;

// A condition dialog over a list of rows (the odds rows, the grid sets) edited one at a
// time: the list control shows every row and selects the current one. The navigation and
// the Apply button are the same for every such dialog; what a row is stays with the derived one.
class CConditionListDialogBase : public CConditionDialogBase {
    Q_OBJECT
public:
    using CConditionDialogBase::CConditionDialogBase;

    void OnButtonAddCondition();
    void OnButtonRemoveCondition();
    void OnButtonPrevious();
    void OnButtonNext();
    void OnClickList(int32_t index);
    void OnButtonFilterGrid() override;

protected:
    // The rows of the condition.
    virtual int32_t RowCount() const = 0;
    // A new row at the end of the condition and of the list, made current and shown.
    virtual void NewRow() = 0;
    // The row at index out of the condition (not the list).
    virtual void RemoveRowAt(int32_t index) = 0;
    // The current row when it is empty and not the only one, with a message: false when kept.
    virtual bool DropEmptyRow() = 0;
    // The row at index into its list item.
    virtual void ShowItem(int32_t index) = 0;

    // The first rows shown once the dialog opens: a new one when the condition has none.
    void FillList();
    // Clamped to the list; the list selects it.
    void SetCurrent(int32_t index);
    void RemoveCurrent();
    // Every row but the first, out of the condition and the list.
    void KeepFirstRowOnly();

    // The list control, made by the derived dialog.
    QTreeWidget* m_list = nullptr;
    int32_t m_current = 0;
};
