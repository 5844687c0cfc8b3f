#pragma once
#include <QIcon>
#include <array>
#include <cstdint>

#include "model/system_test.h"
#include "ui/localised_dialog.h"

class CCouponStakeTable;
class CGridInfo;
class CSystemDocument;
class QComboBox;
class QLineEdit;
class QTreeWidget;

// The official payouts and winning grids of ranks N to N-4, the winnings per rank and their
// total with the refund of the drawn stake number. Fixed French texts; closed with the
// window's close box. Payouts and counts are written into the record; the stake number
// into the caller's copy, which the caller stores back.
class CDialogWinnings : public CLocalisedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 190,
        IDC_BUTTON_COMPUTE = 1122,
        IDC_BUTTON_RESET_PAYOUTS = 1123,
        IDC_BUTTON_RESET_COUNTS = 1124,
        IDC_STATIC_RANK_1 = 1482,  // ranks at 1482, 1484 .. 1490, payouts at 1483 .. 1491
        IDC_EDIT_PAYOUT_1 = 1483,
        IDC_EDIT_TOTAL = 1492,
        IDC_EDIT_COUNT_1 = 1495,  // 1495, 1497 .. 1503
        IDC_COMBO_STAKE = 1498,
        IDC_EDIT_WINNINGS_1 = 1508,  // .. 1512
    };
    static constexpr int kRanks = 5;
    static int RankLabelId(int k) { return IDC_STATIC_RANK_1 + 2 * k; }
    static int PayoutId(int k) { return IDC_EDIT_PAYOUT_1 + 2 * k; }
    static int CountId(int k) { return IDC_EDIT_COUNT_1 + 2 * k; }
    static int WinningsId(int k) { return IDC_EDIT_WINNINGS_1 + k; }

    CDialogWinnings(CGridInfo& record, int32_t* stakeNumber, const CCouponStakeTable& table, QWidget* parent = nullptr);

    std::string GetSectionName() const override { return "DialogWinnings"; }
    void FillTexts() override {}
    void ApplyTexts() override {}

    // true: the controls into the record (false when a field is refused); false: the record
    // into the controls.
    bool ExchangeData(bool store);
    void ComputeWinnings();
    void OnStakeChanged(int index);
    void OnResetPayouts();
    void OnResetCounts();

    float GetTotal() const { return m_total; }

protected:
    void OnInitDialog() override;

private:
    CGridInfo& m_record;
    int32_t* m_stake;
    const CCouponStakeTable& m_table;
    std::array<float, kRanks> m_payouts{};
    std::array<int32_t, kRanks> m_counts{};
    std::array<float, kRanks> m_winnings{};
    float m_total = 0;
    QComboBox* m_stakeCombo = nullptr;
};

// The coupons of the system (blocks of 8 grids) with their cost, stake number, best result,
// winnings and how they are paid; the stake number of each coupon is chosen here.
class CDialogCouponSummary : public CLocalisedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 191,
        IDC_BUTTON_WINNINGS = 1403,
        IDC_LIST_COUPONS = 1495,
        IDC_COMBO_STAKE = 1496,
        IDC_STATIC_COUPON = 1497,
    };

    // The document's per-coupon table is split over the grids by the opener.
    CDialogCouponSummary(CSystemDocument& doc, const CTestedGrids& grids, QWidget* parent = nullptr);
    // Over the document's final system.
    explicit CDialogCouponSummary(CSystemDocument& doc, QWidget* parent = nullptr);

    std::string GetSectionName() const override { return "DialogCouponSummary"; }
    void FillTexts() override {}
    void ApplyTexts() override {}

    void FillCouponRow(int coupon);
    void SelectCoupon(int coupon);
    void OnStakeChanged(int index);
    void OnButtonWinnings();
    int GetCurrentCoupon() const { return m_current; }

    // How a coupon's winnings are paid.
    static const char* PaymentMode(float winnings);

protected:
    void OnInitDialog() override;

private:
    void BuildControls();
    void ShowCouponControls();

    CSystemDocument& m_doc;
    CTestedGrids m_grids;
    int m_current = 0;
    std::array<QIcon, 2> m_images;
    QTreeWidget* m_list = nullptr;
    QComboBox* m_stakeCombo = nullptr;
};

// "??", then "01" .. "30": index = stake number, 0 = none.
void FillStakeCombo(QComboBox* combo);
int StakeIndex(int32_t stakeNumber);
