#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "dialogs/condition_dialog_base.h"
#include "model/condition_1x2.h"

class CSpinButtonCtrl;
class QLineEdit;

// Bounds on the twelve sign statistics of a single grid: a minimum and a maximum per
// statistic, each in an edit with its own pair of arrows.
class CDialogCondition1X2 : public CConditionDialogBase {
    Q_OBJECT
public:
    static constexpr int kCriteria = CCondition1X2::kStatCount;
    enum : int {
        IDD = 142,
        IDC_BUTTON_RESET_CONDITION = 1003,
        IDC_GROUP_NUMBER_OF_1X2 = 1215,
        IDC_GROUP_NUMBER_OF_CONSECUTIVE_1X2 = 1225,
        IDC_GROUP_REPARTITION_1X2 = 1229,
        IDC_GROUP_PAIRE_TIERCE_QUARTE = 1235,
    };
    // Criterion k's edits, its caption and its arrows.
    static int MinEditId(int k) { return 1067 + 2 * k; }
    static int MaxEditId(int k) { return 1068 + 2 * k; }
    static int CaptionId(int k);
    static int MinSpinId(int k);
    static int MaxSpinId(int k);

    CDialogCondition1X2(CCondition1X2* clone, const CPackedGridList* unionGrids, int32_t unionCount,
                        QWidget* parent = nullptr);

    std::string GetSectionName() const override { return "DialogCondition1X2"; }
    void FillTexts() override;
    void ApplyTexts() override;
    bool ExchangeData(bool store) override;

    void OnButtonResetConditions();
    // An arrow of criterion k's minimum or maximum: the clone's bound itself moves, kept
    // within the arrows' range.
    void OnDeltaPosSpin(int k, bool maximum, int delta);

protected:
    void OnInitDialog() override;

private:
    CCondition1X2* Condition() const { return static_cast<CCondition1X2*>(GetClone()); }

    std::array<int32_t, kCriteria> m_min{};
    std::array<int32_t, kCriteria> m_max{};
    std::array<QLineEdit*, kCriteria> m_minEdits{};
    std::array<QLineEdit*, kCriteria> m_maxEdits{};
    std::array<CSpinButtonCtrl*, kCriteria> m_minSpins{};
    std::array<CSpinButtonCtrl*, kCriteria> m_maxSpins{};
};
