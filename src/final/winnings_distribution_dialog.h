#pragma once
#include <cstdint>

#include "model/grid_list.h"
#include "ui/localised_dialog.h"

class CGridInfo;
class QLabel;
class QRadioButton;
class QTreeWidget;

// How the estimated payouts of every single grid of the final system spread over payout
// classes at each rank, with the minimum, maximum and mean per rank. Fixed French texts.
class CDialogWinningsDistribution : public CLocalisedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 300,
        IDC_LIST = 1535,
        IDC_RADIO_PERCENT = 1536,
        IDC_RADIO_COUNT = 1537,
        IDC_LABEL = 1538,
    };
    // Rows of the list: the classes, an empty row, then the three figures.
    static constexpr int kRowMinimum = 12;

    // The lists and the record must outlive the dialog; the record's estimator gathers the
    // statistics. With multipleCount above 0 the multiple grids are counted, else the
    // reduced single grids.
    CDialogWinningsDistribution(const CPackedGridList& reduced, int32_t reducedCount, const CGridList& multiple,
                                int32_t multipleCount, CGridInfo& record, QWidget* parent = nullptr);

    std::string GetSectionName() const override { return "DialogWinningsDistribution"; }
    void FillTexts() override {}
    void ApplyTexts() override {}

    // The class rows as percentages of the single grids, or as numbers of grids.
    void FillTable(bool percentages);
    int32_t GetSingleCount() const { return m_singleCount; }
    QTreeWidget* GetList() const { return m_list; }

protected:
    void OnInitDialog() override;

private:
    int RankCount() const;

    const CPackedGridList& m_reduced;
    int32_t m_reducedCount;
    const CGridList& m_multiple;
    int32_t m_multipleCount;
    CGridInfo& m_record;
    int32_t m_singleCount = 0;
    QTreeWidget* m_list = nullptr;
    QRadioButton* m_percent = nullptr;
    QRadioButton* m_count = nullptr;
    QLabel* m_label = nullptr;
};
