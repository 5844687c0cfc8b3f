#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "dialogs/condition_dialog_base.h"
#include "model/condition_estimation.h"
#include "model/grid_factory.h"
#include "model/winnings_estimator.h"

class CGridInfo;
class CLotoFootClient;
class QCheckBox;
class QLineEdit;
class QTreeWidget;

// Bounds on the estimated payouts of ranks 1 to 4 of a downloaded LotoFoot draw. Apply also
// shows how the estimates of the grids that pass spread over payout classes, collected as
// the sink of the filtering. Fixed French texts.
class CDialogConditionEstimation : public CConditionDialogBase, public CGridFilterSink {
    Q_OBJECT
public:
    static constexpr int kRanks = CConditionEstimation::kRanks;
    static constexpr int kClassRows = CWinningsEstimator::kClasses;
    enum : int {
        IDD = 299,
        IDC_BUTTON_ESTIMATOR = 1122,
        IDC_BUTTON_UPDATE = 1123,
        IDC_BUTTON_REPARTITION = 1124,
        IDC_LIST_SPREAD = 1535,
        IDC_RADIO_PERCENTAGES = 1536,
        IDC_RADIO_COUNTS = 1545,
        IDC_STATIC_DATE = 1571,
    };
    enum : int { kRowMinimum = 12, kRowMaximum = 13, kRowMean = 14 };
    // rank 0..3 for ranks 1..4; the no-winner switch exists for ranks 1 and 2 only.
    static int LabelId(int rank);
    static int NoneCheckId(int rank);
    static int MinCheckId(int rank);
    static int MinEditId(int rank);
    static int MaxCheckId(int rank);
    static int MaxEditId(int rank);

    // Nothing is owned. The record is the document's own: Update downloads into it.
    // enabled 0 opens the dialog for reading only.
    CDialogConditionEstimation(const CLotoFootClient* client, CConditionEstimation* clone,
                               const CPackedGridList* unionGrids, int32_t unionCount, CGridInfo* record,
                               int enabled, QWidget* parent = nullptr);

    std::string GetSectionName() const override { return "DialogConditionEstimation"; }
    void FillTexts() override {}
    void ApplyTexts() override {}
    bool ExchangeData(bool store) override;

    void OnGridAccepted(const CPackedGrid& grid, int32_t index) override;

    void OnButtonFilterGrid() override;
    void OnSwitchClicked();
    // The spread again, as percentages or as numbers of grids.
    void ShowList();
    void OnButtonEstimator();
    void OnButtonRepartition();
    void OnButtonUpdate();

    const CWinningsEstimator& GetEstimator() const { return m_estimator; }

protected:
    void OnInitDialog() override;

private:
    CConditionEstimation* Condition() const { return static_cast<CConditionEstimation*>(GetClone()); }
    int ShownRanks() const;
    // From the check boxes as they stand, so a refused amount still leaves them consistent.
    void UpdateEnabling();

    const CLotoFootClient* m_client;
    CGridInfo* m_record;
    int m_enabled;
    CWinningsEstimator m_estimator;

    std::array<uint32_t, kRanks> m_min{};
    std::array<uint32_t, kRanks> m_max{};
    std::array<QCheckBox*, kRanks> m_minChecks{};
    std::array<QCheckBox*, kRanks> m_maxChecks{};
    std::array<QCheckBox*, 2> m_noneChecks{};
    std::array<QLineEdit*, kRanks> m_minEdits{};
    std::array<QLineEdit*, kRanks> m_maxEdits{};
    QTreeWidget* m_list = nullptr;
};
