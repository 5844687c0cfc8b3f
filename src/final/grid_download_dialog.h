#pragma once
#include <QDialog>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/grid_info.h"
#include "ui/localised_dialog.h"

class CLotoFootClient;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The draws that the download centre offered, kept for the whole run so that opening the
// dialog again shows them without asking the server.
struct CDownloadedGridList {
    static constexpr int32_t kMaxRecords = 50;
    std::array<CGridInfo, kMaxRecords> records;
    int32_t count = 0;
    bool fetched = false;
};
CDownloadedGridList& GetDownloadedGridList();
// Empty and not fetched (tests).
void ResetDownloadedGridList();

// Lists the current draws of the download centre (LotoFoot 7, LotoFoot 15, Supertoto), shows
// the matches, closing time, type and price of the selected one and its players'
// distribution, and on OK downloads that draw again. Fixed French texts.
//
// The opener runs it modally and, after OK, takes a copy of GetSelectedRecord():
//     CDialogGridDownload dialog(&client, this);
//     if (dialog.exec() == QDialog::Accepted && dialog.GetSelectedRecord()) ...
class CDialogGridDownload : public CLocalisedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 298,
        IDC_GRID_LIST = 1034,
        IDC_MATCH_LIST = 1506,
        IDC_FILTER_STOTO = 1508,
        IDC_FILTER_LF7 = 1509,
        IDC_FILTER_LF15 = 1510,
        IDC_TYPE = 1512,
        IDC_MATCHES = 1513,
        IDC_PRICE = 1514,
        IDC_CLOSING = 1515,
        IDC_SELECTED_FRAME = 1516,
        IDC_DOWNLOAD_AGAIN = 1122,
        IDC_DISTRIBUTION = 1123,
    };
    // Images of the grid list: none, a LotoFoot coupon, a Supertoto coupon.
    enum : int { kImageNone = 0, kImageLotoFoot = 1, kImageSupertoto = 2 };

    // client: not owned; null lists only what was fetched before.
    explicit CDialogGridDownload(CLotoFootClient* client, QWidget* parent = nullptr);

    std::string GetSectionName() const override { return "DialogGridDownload"; }
    void FillTexts() override {}
    void ApplyTexts() override {}

    // The list from the server, or the one fetched before when useExisting is set; the
    // number of records, 0 or less when there are none (the previous list then stays).
    int32_t LoadList(bool useExisting);
    void FillList();
    // -1 clears the selection; another row outside the list changes nothing.
    void SelectRow(int row);
    int GetCurrentRow() const { return m_currentRow; }
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    // The record of the current row; null when none is selected.
    const CGridInfo* GetSelectedRecord() const;

protected:
    void OnInitDialog() override;
    void accept() override;

private:
    void OnDownloadAgain();
    void OnShowDistribution();
    void OnCurrentItemChanged(QTreeWidgetItem* item);
    void SetTexts(const std::string& frame, const std::string& closing, const std::string& type,
                  const std::string& matches, const std::string& price);

    CLotoFootClient* m_client;
    std::vector<CGridInfo*> m_rows;
    int m_currentRow = -1;

    QTreeWidget* m_gridList = nullptr;
    QTreeWidget* m_matchList = nullptr;
    QCheckBox* m_filterStoto = nullptr;
    QCheckBox* m_filterLF7 = nullptr;
    QCheckBox* m_filterLF15 = nullptr;
    QGroupBox* m_selectedFrame = nullptr;
    QLabel* m_closing = nullptr;
    QLabel* m_type = nullptr;
    QLabel* m_matches = nullptr;
    QLabel* m_price = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_distribution = nullptr;
};
