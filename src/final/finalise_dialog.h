#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "model/grid.h"
#include "model/grid_list.h"
#include "ui/localised_dialog.h"

class CGridSignEditor;
class CMatchListPanel;
class CMouseForwarder;
class CTeamNames;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

// Turns the reduced system into the final one on a working copy: crosses, sign permutations,
// match order, recomposition and edition by hand. The opener hands the copy back on OK:
//
//     CDialogFinaliseGrid dlg(doc.GetReducedFromGrid(), doc.GetReducedList(), played,
//                             &doc.GetMultipleList(), doc.GetMultipleCount(),
//                             doc.GetGridInfo().GetTeamNames(), this);
//     if (dlg.exec() == QDialog::Accepted && dlg.HasWorkingCopy()) {
//         const int32_t count = dlg.GetWorkingCount();
//         doc.SetFinalGrids(dlg.TakeWorkingCopy());
//         doc.GetReducedFromGrid() = dlg.GetGeneratorCopy();
//         if (count < 1) doc.InvalidateReduced();
//     }
//
// OK without any change ends as Cancel.
class CDialogFinaliseGrid : public CLocalisedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 150,
        IDC_GRID_CROSSES = 1000,
        IDC_GRID_GENERATOR = 1001,
        IDC_GRID_PREVIEW = 1034,
        IDC_MATCH_LIST = 1109,
        IDC_BUTTON_ADD_CROSSES = 1122,
        IDC_BUTTON_REORDER = 1123,
        IDC_BUTTON_PERMUTE = 1124,
        IDC_STATIC_GROUP_GRID_PREVIEW = 1135,
        IDC_COMBO_ORDER_FIRST = 1136,    // match i: 1136 + 2i
        IDC_COMBO_MAPPING_FIRST = 1137,  // match i: 1137 + 2i
        IDC_STATIC_GROUP_ADD_CROSSES = 1168,
        IDC_BUTTON_RECOMPOSE_MULTIPLE = 1169,
        IDC_STATIC_NB_GRID = 1170,
        IDC_STATIC_SYSTEM_COST = 1171,
        IDC_BUTTON_GRID_EDITOR = 1172,
        IDC_BUTTON_GRID_STATS = 1413,
    };
    static constexpr int OrderComboId(int match) { return IDC_COMBO_ORDER_FIRST + 2 * match; }
    static constexpr int MappingComboId(int match) { return IDC_COMBO_MAPPING_FIRST + 2 * match; }
    static constexpr int kMaxPreviewGrids = 500;

    // The lists are not owned and must outlive the dialog; finalGrids may be null (or not
    // computed) when the system has no multiple grids, and is then cloned as the working copy.
    CDialogFinaliseGrid(const CGrid& reducedFromGrid, const CPackedGridList& reducedGrids,
                        int32_t reducedCount, const CGridList* finalGrids, int32_t finalCount,
                        const CTeamNames& teamNames, QWidget* parent = nullptr);
    ~CDialogFinaliseGrid() override;

    std::string GetSectionName() const override { return "DialogFinaliseGrid"; }
    void FillTexts() override;
    void ApplyTexts() override;

    // After OK: whether the working copy goes back to the document, and the copy itself.
    bool HasWorkingCopy() const { return m_working.IsComputed(); }
    int32_t GetWorkingCount() const { return m_working.GetCount(); }
    const CGridList& GetWorkingCopy() const { return m_working; }
    CGridList TakeWorkingCopy() { return std::move(m_working); }
    const CGrid& GetGeneratorCopy() const { return m_generator; }
    bool IsChanged() const { return m_changed; }
    int32_t GetReducedCount() const { return m_reducedCount; }
    CGrid& GetCrossesGrid() { return m_crosses; }
    int GetPreviewColumns() const { return m_previewColumns; }

    void OnButtonAddCrosses();
    void OnButtonPermute();
    void OnButtonReorder();
    void OnButtonRecompose();
    void OnButtonGridEditor();
    void OnButtonGridStats();
    void accept() override;
    void reject() override;

protected:
    void OnInitDialog() override;

private:
    void BuildTemplate();
    void CreateWorkingCopyIfNeeded();
    // count and cost labels, button states
    void UpdateCountAndCost();
    void FillPreview();
    void RefreshAll();
    // The box's text looked up among its items; the item found is selected. -1 when none.
    static int LookUpComboText(QComboBox* box);

    CGrid m_generator;
    const CPackedGridList& m_reduced;
    int32_t m_reducedCount;
    CGridList m_working;
    bool m_changed = false;
    CGrid m_crosses;
    const CTeamNames& m_teamNames;
    int m_previewColumns = 0;

    CMatchListPanel* m_panel = nullptr;
    CGridSignEditor* m_generatorEditor = nullptr;
    CGridSignEditor* m_crossesEditor = nullptr;
    std::array<QComboBox*, kMaxMatches> m_orderBoxes{};
    std::array<QComboBox*, kMaxMatches> m_mappingBoxes{};
    QTreeWidget* m_preview = nullptr;
    CMouseForwarder* m_forwarder = nullptr;
};
