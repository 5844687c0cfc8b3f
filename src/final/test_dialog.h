#pragma once
#include <QIcon>
#include <array>
#include <cstdint>
#include <vector>

#include "model/grid.h"
#include "model/system_test.h"
#include "ui/localised_dialog.h"

class CGridSignEditor;
class CMatchListPanel;
class CMouseForwarder;
class CSystemDocument;
class QPushButton;
class QScrollBar;
class QTreeWidget;

// The result kept between openings of the test dialog for the whole run of the program.
CGrid& GetTestMemoryGrid();

// A result typed by the user and the final system tested against it: the number of grids
// per number of good results, the winnings, and five tested grids at a time beside the
// result. What it changes (the result, the record's winners, payouts and drawn stake number,
// the per-coupon table) it changes in the document at once.
class CDialogTestGrid : public CLocalisedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 135,
        IDC_GRID = 1000,
        IDC_BUTTON_TEST = 1024,
        IDC_LIST_RESULTS = 1025,
        IDC_BUTTON_ALL_2 = 1026,
        IDC_BUTTON_RANDOM = 1027,
        IDC_BUTTON_ALL_1 = 1028,
        IDC_BUTTON_MEM_PLUS = 1029,
        IDC_MATCH_LIST = 1030,
        IDC_BUTTON_ALL_N = 1031,
        IDC_BUTTON_MEM_MINUS = 1032,
        IDC_BUTTON_RESET = 1033,
        IDC_LIST_WINNINGS = 1034,
        IDC_LIST_GRID_1 = 1037,
        IDC_LIST_GRID_2 = 1038,
        IDC_LIST_GRID_3 = 1039,
        IDC_LIST_LABELS = 1040,
        IDC_LIST_GRID_4 = 1041,
        IDC_LIST_GRID_5 = 1042,
        IDC_BUTTON_COLUMN_1 = 1122,  // .. 1126
        IDC_BUTTON_LABELS = 1127,
        IDC_BUTTON_ANALYZE_RESULTS = 1400,
        IDC_SCROLL_GRIDS = 1402,
        IDC_BUTTON_WINNINGS = 1403,
        IDC_BUTTON_TEST_ESTIMATOR = 1404,
        IDC_BUTTON_SHOW_COUPONS = 1494,
        IDC_BUTTON_EXPORT = 1553,
    };
    static constexpr int kColumns = 5;
    static constexpr int kRows = 20;

    // The grids are not owned and must outlive the dialog; count is what the system plays.
    CDialogTestGrid(CSystemDocument& doc, const CPackedGridList& singles, int32_t count, int gridsPerCoupon,
                    QWidget* parent = nullptr);
    CDialogTestGrid(CSystemDocument& doc, const CGridList& multiples, int32_t count, int gridsPerCoupon,
                    QWidget* parent = nullptr);
    // The grids as the document's final system (GetTestedGrids).
    CDialogTestGrid(CSystemDocument& doc, const CTestedGrids& grids, int gridsPerCoupon, QWidget* parent = nullptr);

    std::string GetSectionName() const override { return "DialogTestGrid"; }
    void FillTexts() override;
    void ApplyTexts() override;

    // Set by the opener after construction: the grid edited and tested against.
    void SetResultGrid(CGrid* result) { m_result = result; }

    void SelectPayoutSource();
    void RunTest();
    void ShowGridColumns();

    bool IsEstimated() const { return m_estimated; }
    const std::vector<int32_t>& GetTestedOrder() const { return m_testedOrder; }
    const std::vector<int32_t>& GetCumulativeCounts() const { return m_cumulative; }
    CGridSignEditor* GetEditor() const { return m_editor; }

    void OnLeftButtonDown(int x, int y);
    void OnButtonAll(int signIndex);
    void OnButtonReset();
    void OnButtonRandom();
    void OnButtonMemPlus();
    void OnButtonMemMinus();
    void OnButtonAnalysis();
    void OnButtonWinnings();
    void OnButtonCoupons();
    void OnButtonEstimator();
    void OnButtonExport();

protected:
    void OnInitDialog() override;

private:
    void BuildControls();
    void RedrawResult();
    // Icon of the image list (0 blank .. 7 estimated payouts).
    void SetRow(QTreeWidget* list, int row, const std::string& text, int image);
    void ShowWinningsColumn(bool estimated);

    CSystemDocument& m_doc;
    CTestedGrids m_grids;
    int m_gridsPerCoupon;
    CGrid* m_result = nullptr;
    bool m_estimated = false;
    std::vector<int32_t> m_testedOrder;
    std::vector<int32_t> m_cumulative;
    std::array<QIcon, 8> m_images;

    CGridSignEditor* m_editor = nullptr;
    CMatchListPanel* m_matchList = nullptr;
    CMouseForwarder* m_forwarder = nullptr;
    QTreeWidget* m_resultsList = nullptr;
    QTreeWidget* m_winningsList = nullptr;
    QTreeWidget* m_labelsList = nullptr;
    std::array<QTreeWidget*, kColumns> m_gridLists{};
    std::array<QPushButton*, kColumns> m_columnButtons{};
    QScrollBar* m_scroll = nullptr;
};
