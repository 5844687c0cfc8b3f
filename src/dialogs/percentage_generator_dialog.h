#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "model/grid_info.h"
#include "model/grid_list.h"
#include "model/percentage_generator.h"
#include "ui/localised_dialog.h"

class CMatchListPanel;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Draws single grids at random from per-match percentages of the three signs. The opener
// runs it modally and, after OK, copies GetGeneratedGrids before the dialog is destroyed:
//
//     CDialogGeneratorPercentage dlg(document.GetGridInfo(), this);
//     if (dlg.exec() == QDialog::Accepted) { /* copy dlg.GetGeneratedGrids() */ }
//
// OK is only possible with at least one grid. The percentages and the mode are remembered
// for the rest of the run when the user presses OK.
class CDialogGeneratorPercentage : public CLocalisedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 166,
        IDC_BUTTON_GENERATE = 1122,
        IDC_BUTTON_IMPORT_PERCENTAGE = 1123,
        IDC_BUTTON_EXPORT_PERCENTAGE = 1124,
        IDC_MATCH_LIST = 1264,
        IDC_EDIT_PERCENTAGE_FIRST = 1268,  // + 3 x match + sign
        IDC_EDIT_NB_GRID_TO_GENERATE = 1352,
        IDC_RADIO_PERCENTAGE_ALL = 1353,
        IDC_RADIO_PERCENTAGE_SINGLE = 1354,
        IDC_STATIC_STATUS_FIRST = 1355,  // + match
        IDC_GROUP_PERCENTAGE = 1371,
        IDC_STATIC_NB_GRID_TO_GENERATE = 1372,
        IDC_BUTTON_IMPORT_MARVESSA = 1385,
    };
    enum : int32_t { kModeWholeSet = 0, kModeGridPerGrid = 1 };
    // The array of grids and the whole-set counts must stay well inside memory and 32 bits.
    static constexpr int32_t kMaxGridsToGenerate = 1000000;

    static constexpr int PercentageEditId(int match, int sign) { return IDC_EDIT_PERCENTAGE_FIRST + 3 * match + sign; }
    static constexpr int StatusId(int match) { return IDC_STATIC_STATUS_FIRST + match; }

    // The record is copied: its distribution fills the percentages, its team names label the rows.
    CDialogGeneratorPercentage(const CGridInfo& info, QWidget* parent = nullptr);
    ~CDialogGeneratorPercentage() override;

    std::string GetSectionName() const override { return "DialogGeneratorPercentage"; }
    void FillTexts() override;
    void ApplyTexts() override;

    // The grids of the last successful Generate (not computed before the first one), owned
    // by the dialog.
    const CPackedGridList& GetGeneratedGrids() const { return m_grids; }
    int32_t GetGeneratedCount() const { return m_grids.GetCount(); }

    const CPercentageTable& GetPercentages() const { return m_percentages; }
    int32_t GetMode() const { return m_mode; }

    void OnButtonGenerate();
    void OnButtonImportPercentage();
    void OnButtonExportPercentage();
    void OnButtonImportDistribution();
    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void BuildTemplate();
    // Display: the state into the controls and which are enabled. Reading: the controls
    // into the state; false (with the field message) when an edit holds no valid number.
    bool UpdateControls(bool read);

    CGridInfo m_info;
    CPercentageTable m_percentages;
    int32_t m_nbGrids = 1;
    int32_t m_mode = kModeWholeSet;
    CPackedGridList m_grids;
    std::array<std::string, kMaxMatches> m_status;

    std::array<std::array<QLineEdit*, 3>, kMaxMatches> m_edits{};
    std::array<QLabel*, kMaxMatches> m_statusLabels{};
    CMatchListPanel* m_panel = nullptr;
    QLineEdit* m_nbGridsEdit = nullptr;
    QRadioButton* m_wholeSetRadio = nullptr;
    QRadioButton* m_gridPerGridRadio = nullptr;
    QPushButton* m_ok = nullptr;
};
