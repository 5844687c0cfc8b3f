#pragma once
#include <initializer_list>
#include <string>

#include "model/grid.h"
#include "ui/localised_dialog.h"

class CGridInfo;
class CGridSignEditor;
class CMatchListPanel;
class CMouseForwarder;
class QTreeWidget;

// One column of a report list: its title, its width in pixels at 100 % and its alignment.
struct CReportColumn {
    const char* title;
    int width;
    Qt::Alignment alignment;
    // The narrow first columns keep their width at every display scale.
    bool scaled = true;
};
// A report list view: columns as given, no tree decoration, no sorting.
QTreeWidget* SetupReportList(QTreeWidget* list, std::initializer_list<CReportColumn> columns);
// Writes a cell, appending empty rows up to it when needed.
void SetReportText(QTreeWidget* list, int row, int column, const std::string& text);
std::string GetReportText(const QTreeWidget* list, int row, int column);

// One single grid drawn on the current draw, with the payout each rank would bring if it
// were the result, and the players' distribution of predictions per match. Fixed French texts.
class CDialogWinningsEstimator : public CLocalisedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 301,
        IDC_GRID = 1000,
        IDC_BUTTON_RANDOM = 1027,
        IDC_LIST_ESTIMATES = 1026,
        IDC_MATCH_LIST = 1030,
        IDC_BUTTON_CLEAR = 1122,
        IDC_BUTTON_LOGICAL = 1123,
        IDC_BUTTON_SURPRISES = 1124,
        IDC_LIST_REPARTITION = 1543,
    };

    // The record is not owned and must outlive the dialog. The grid starts empty, or from
    // the signs of the grid given.
    explicit CDialogWinningsEstimator(const CGridInfo& record, QWidget* parent = nullptr);
    CDialogWinningsEstimator(const CGridInfo& record, const CPackedGrid& grid, QWidget* parent = nullptr);
    CDialogWinningsEstimator(const CGridInfo& record, const CGrid& grid, QWidget* parent = nullptr);

    std::string GetSectionName() const override { return "DialogWinningsEstimator"; }
    void FillTexts() override {}
    void ApplyTexts() override {}

    // The estimates of the current grid into the list of ranks.
    void UpdateEstimation();

    const CGrid& GetGrid() const { return m_grid; }
    CGridSignEditor* GetEditor() const { return m_editor; }

    void OnLeftButtonDown(int x, int y);
    void OnButtonLogical();
    void OnButtonSurprises();
    void OnButtonRandom();
    void OnButtonClear();

protected:
    void OnInitDialog() override;

private:
    void BuildControls();
    // The grid cleared, then the single grid's signs on all 16 matches.
    void FillGrid(const CPackedGrid& single);
    int RankRows() const;

    const CGridInfo* m_record;
    CGrid m_grid;
    CGridSignEditor* m_editor = nullptr;
    CMatchListPanel* m_matchList = nullptr;
    QTreeWidget* m_repartitionList = nullptr;
    QTreeWidget* m_estimatesList = nullptr;
    CMouseForwarder* m_forwarder = nullptr;
};
