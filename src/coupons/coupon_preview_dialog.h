#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "coupons/print_job.h"
#include "model/grid_list.h"
#include "ui/localised_dialog.h"

class CCouponBase;
class CCouponPreviewCtrl;
class CGrid;
class CPackedGrid;
class CRegistrySettings;
class CTeamNames;
class QComboBox;

// The official coupon type of the preview, the print and the test: an index 0..31, kept in
// the registry value "CouponType". 0 until the registry is read.
int GetCouponType();
void SetCouponType(int type);

// The grids of a system on the official coupon of the user's choice, one paper coupon at a
// time: paging, one grid or one line highlighted, the costs, the coupon type and printing.
class CDialogListGrid : public CLocalisedDialog, public CCouponPageSource {
    Q_OBJECT
public:
    enum : int {
        IDD = 165,
        IDC_STATIC_TOTAL_COST = 1019,
        IDC_STATIC_CURRENT_COUPON_COST = 1020,
        IDC_STATIC_NB_COUPON = 1021,
        IDC_RADIO_DRAW_6_GRID = 1127,
        IDC_RADIO_DRAW_1_GRID = 1128,
        IDC_RADIO_DRAW_1_LINE = 1129,
        IDC_BUTTON_PREVIOUS = 1130,
        IDC_BUTTON_NEXT = 1131,
        IDC_BUTTON_COUPON_COUNTER = 1132,
        IDC_BUTTON_PREVIOUS_10 = 1133,
        IDC_GROUP_DRAW_MODE = 1134,
        IDC_BUTTON_PREVIOUS_GRID = 1135,
        IDC_BUTTON_NEXT_GRID = 1136,
        IDC_BUTTON_GRID_COUNTER = 1137,
        IDC_BUTTON_PREVIOUS_LINE = 1138,
        IDC_BUTTON_NEXT_LINE = 1139,
        IDC_BUTTON_LINE_COUNTER = 1140,
        IDC_BUTTON_NEXT_10 = 1141,
        IDC_BUTTON_PRINT = 1170,
        IDC_STATIC_REMINDER = 1341,
        IDC_STATIC_PREVIEW = 1369,
        IDC_COMBO_COUPON_TYPE = 1380,
    };

    // No grids: only to ask how many grids the current coupon type holds.
    explicit CDialogListGrid(QWidget* parent = nullptr);
    // The grids are not owned and must outlive the dialog; names may be null.
    CDialogListGrid(CPackedGrid* const* singleGrids, int32_t count, const CTeamNames* names, QWidget* parent);
    CDialogListGrid(CGrid* const* multipleGrids, int32_t count, const CTeamNames* names, QWidget* parent);
    ~CDialogListGrid() override;

    std::string GetSectionName() const override { return "DialogListGrid"; }
    void FillTexts() override;
    void ApplyTexts() override;

    // Set by the opener: open the print dialog as soon as the preview has painted; the
    // printer calibration and print options (and here the coupon type) cannot be changed.
    void SetPrintOnFirstPaint(bool print) { m_printOnFirstPaint = print; }
    void SetPrintSettingsLocked(bool locked) { m_printLocked = locked; }

    // A type outside 0..31 gives the coupon of type 2.
    CCouponBase* GetCouponLayout(int type) const;
    int GetGridsPerCoupon() const;
    int GetGridCount() const;
    int GetCouponCount() const;
    // The cost of grids first..last (0 when last < first), of a coupon, of coupons 0..c, of all.
    float GetGridsCost(int first, int last) const;
    float GetCouponCost(int coupon) const;
    float GetCumulativeCost(int coupon) const;
    float GetTotalCost() const;

    static void LoadCouponType(const CRegistrySettings& registry);
    static void SaveCouponType(const CRegistrySettings& registry);

    bool SelectCoupon(int coupon) override;
    bool SelectCouponGrids(int coupon, int firstGrid, int lastGrid) override;

    int GetCurrentCoupon() const { return m_currentCoupon; }
    int GetFirstGrid() const { return m_firstGrid; }
    int GetLastGrid() const { return m_lastGrid; }
    CCouponPreviewCtrl* GetPreview() const { return m_preview; }

    void OnButtonPrint();

protected:
    void OnInitDialog() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildControls();
    void BuildLayouts();
    CCouponBase* CurrentLayout() const;
    // Coupon c on the layout; current column and row back to the first ones.
    void GoToCoupon(int coupon);
    void OnHighlightMode(int mode);
    void OnColumn(int delta);
    void OnRow(int delta);
    void OnSelchangeComboCouponType();
    void UpdateCounters();
    void UpdateButtons();
    QString Format(const std::string& key, double value) const;

    CPackedGrid* const* m_singleGrids = nullptr;
    int32_t m_singleCount = 0;
    CGrid* const* m_multipleGrids = nullptr;
    int32_t m_multipleCount = 0;
    const CTeamNames* m_teamNames = nullptr;
    std::array<std::unique_ptr<CCouponBase>, 32> m_layouts;

    int m_currentCoupon = -1;
    int m_firstGrid = -1;
    int m_lastGrid = -1;
    bool m_printOnFirstPaint = false;
    bool m_printLocked = false;

    CCouponPreviewCtrl* m_preview = nullptr;
    QComboBox* m_combo = nullptr;
};

// The final system on coupons, for the main window's View and Print commands: the multiple
// grids when there are any, else the first playedCount reduced single grids. With print the
// print dialog opens once the preview shows. false when there is no grid, and nothing opens.
bool ShowCouponPreview(const CGridList& multipleGrids, const CPackedGridList& singleGrids, int32_t playedCount,
                       const CTeamNames* names, bool print, bool printLocked, QWidget* parent);
