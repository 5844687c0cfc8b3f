#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "model/grid.h"
#include "model/grid_list.h"
#include "model/team_names.h"
#include "ui/localised_dialog.h"

class CGridSignEditor;
class CMatchListPanel;
class CMouseForwarder;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

// Edits a list of grids by hand, six at a time, on its own copies. The opener sets the
// editing modes, runs it modally and, after OK, clones GetGrids before the dialog is destroyed:
//
//     CDialogGridEditor dlg(document.GetAddedGrids(), document.GetGridInfo().GetTeamNames(), this);
//     dlg.SetMultipleGrids(false);
//     dlg.SetAllowEmptyMatches(false);
//     if (dlg.exec() == QDialog::Accepted) document.SetAddedGrids(CloneGridArray(dlg.GetGrids()));
//
// OK on a list that was not changed ends as Cancel.
class CDialogGridEditor : public CLocalisedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 159,
        IDC_BUTTON_DELETE_GRID_1 = 1099,  // columns 1..5; column 0 has 1104
        IDC_BUTTON_DELETE_GRID_0 = 1104,
        IDC_SLIDER_GRIDS = 1114,
        IDC_BUTTON_COMPUTE_SYNTHESIS = 1122,
        IDC_BUTTON_EXPORT_GRIDS = 1124,
        IDC_BUTTON_PREVIOUS = 1130,
        IDC_BUTTON_NEXT = 1131,
        IDC_BUTTON_PREVIOUS_PAGE = 1132,
        IDC_BUTTON_NEXT_PAGE = 1133,
        IDC_GROUP_GRID_SYNTHESIS = 1247,
        IDC_GRID_SYNTHESIS = 1248,
        IDC_GRID_FIRST = 1249,  // + column
        IDC_STATIC_NUMBER_FIRST = 1255,  // + column
        IDC_STATIC_SLIDER_MIN = 1261,
        IDC_STATIC_SLIDER_MAX = 1262,
        IDC_GROUP_GRID_EDITION = 1263,
        IDC_MATCH_LIST = 1264,
        IDC_BUTTON_REMOVE_DUPLICATED_GRIDS = 1266,
        IDC_BUTTON_REMOVE_ALL_GRIDS = 1267,
        IDC_CHECK_DELETE_CONFIRMATION = 1344,
    };
    static constexpr int kColumns = 6;
    static constexpr int ColumnButtonId(int k) { return k == 0 ? IDC_BUTTON_DELETE_GRID_0 : IDC_BUTTON_DELETE_GRID_1 + k - 1; }

    // The grids are cloned (a list not computed gives none); the names are copied.
    CDialogGridEditor(const CGridList& grids, const CTeamNames& names, QWidget* parent = nullptr);
    ~CDialogGridEditor() override;

    std::string GetSectionName() const override { return "DialogGridEditor"; }
    void FillTexts() override;
    void ApplyTexts() override;

    // Several signs per match, clicks toggle.
    void SetMultipleGrids(bool on);
    // A match of an edited grid may stay without sign (never a whole grid).
    void SetAllowEmptyMatches(bool on);

    // The edited list, owned by the dialog.
    const CGridList& GetGrids() const { return m_grids; }
    int32_t GetGridCount() const { return m_grids.size(); }
    bool IsModified() const { return m_modified; }
    int32_t GetScrollPosition() const { return m_scroll; }
    int32_t GetFirstVisible() const { return m_first; }
    int32_t GetEndVisible() const { return m_end; }
    bool IsColumnActive(int k) const { return m_active[static_cast<size_t>(k)]; }
    const CGrid& GetVisibleGrid(int k) const { return m_visible[static_cast<size_t>(k)]; }
    const CGrid& GetSynthesisGrid() const { return m_synthesis; }
    CGridSignEditor* GetColumnEditor(int k) const { return m_editors[static_cast<size_t>(k)]; }

    // Whether deletions ask first: one flag for the whole run, not saved.
    static bool GetAskConfirmation();
    static void SetAskConfirmation(bool on);

    void OnButtonComputeSynthesis();
    void DeleteOrAddGrid(int k);
    void OnButtonRemoveAllGrids();
    void OnButtonRemoveDuplicatedGrids();
    void OnButtonExportGrids();
    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void BuildTemplate();
    void RefreshGrids(bool store);
    void ComputeVisibleWindow();
    void AddGrid(const CGrid& grid);
    void OnColumnClick(int k, int x, int y);
    void ScrollTo(int32_t position);
    void OnPaging(int step);

    CGridList m_grids;
    std::array<CGrid, kColumns> m_visible;
    CGrid m_synthesis;
    int32_t m_scroll = 0;
    int32_t m_first = 0;
    int32_t m_end = 0;
    std::array<bool, kColumns> m_active{};
    bool m_multipleSigns = false;
    bool m_emptyMatches = false;
    bool m_modified = false;
    bool m_askConfirmation = true;
    bool m_refreshing = false;
    CTeamNames m_teamNames;

    std::array<CGridSignEditor*, kColumns> m_editors{};
    std::array<QPushButton*, kColumns> m_columnButtons{};
    std::array<QLabel*, kColumns> m_numbers{};
    CGridSignEditor* m_synthesisEditor = nullptr;
    CMatchListPanel* m_panel = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_sliderMin = nullptr;
    QLabel* m_sliderMax = nullptr;
    QCheckBox* m_confirmation = nullptr;
    CMouseForwarder* m_forwarder = nullptr;
};
