#pragma once
#include <cstdint>
#include <string>

#include "dialogs/condition_dialog_base.h"
#include "model/condition_combi.h"

class QTreeWidget;

// The combinations of sign counts that a grid may have: the available ones on the left, the
// selected ones on the right, moved between the two lists by their highlighted items.
class CDialogConditionCombi1X2 : public CConditionDialogBase {
    Q_OBJECT
public:
    enum : int {
        IDD = 151,
        IDC_BUTTON_MOVE_RIGHT_COMBI_1X2 = 1122,
        IDC_BUTTON_MOVE_LEFT_COMBI_1X2 = 1124,
        IDC_LIST_AVAILABLE_COMBI = 1193,
        IDC_LIST_SELECTED_COMBI = 1194,
        IDC_BUTTON_RESET_COMBI_1X2 = 1196,
    };

    CDialogConditionCombi1X2(CConditionCombi1X2* clone, const CPackedGridList* unionGrids, int32_t unionCount,
                             QWidget* parent = nullptr);

    std::string GetSectionName() const override { return "DialogConditionCombi1X2"; }
    void FillTexts() override;
    void ApplyTexts() override;
    // Nothing of the condition is held in the controls: store has nothing to read.
    bool ExchangeData(bool store) override;

    void OnButtonMoveRight() { MoveHighlighted(m_available, true); }
    void OnButtonMoveLeft() { MoveHighlighted(m_selected, false); }
    void OnButtonReset();

    // Brings both lists in line with the condition, in place: items that stay keep their
    // place and their highlight; each list holds its combinations in the condition's order.
    void FillLists();

protected:
    void OnInitDialog() override;

private:
    CConditionCombi1X2* Condition() const { return static_cast<CConditionCombi1X2*>(GetClone()); }
    // The index of the combination with that text at or after first; -1 when none has it.
    int32_t FindCombination(const QString& text, int32_t first) const;
    void MoveHighlighted(QTreeWidget* from, bool allowed);

    QTreeWidget* m_available;
    QTreeWidget* m_selected;
};
