#pragma once
#include <cstdint>
#include <string>

#include "model/grid_list.h"
#include "model/players_table.h"
#include "ui/localised_dialog.h"

class CTeamNames;

// Splits the game between up to ten players: each gets a name and a stake in single grids,
// and a split hands each one a consecutive block of the game's grids, which he can view and
// print. The opener takes the table and the grids back on every OK:
//
//     CDialogMultiplePlayer dlg(doc.GetPlayersTable(), doc.GetGridInfo().GetTeamNames(),
//                               doc.GetReducedList(), played, &doc.GetMultipleList(),
//                               doc.GetMultipleCount(), this);
//     if (dlg.exec() == QDialog::Accepted) {
//         doc.GetPlayersTable().CopyFrom(dlg.GetPlayersTable());
//         doc.SetFinalGrids(CloneGridArray(dlg.GetGrids()));
//     }
class CDialogMultiplePlayer : public CLocalisedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 179,
        IDC_BUTTON_VIEW_AND_PRINT_FIRST = 1122,  // + player
        IDC_EDIT_NAME_FIRST = 1423,              // + 4 player
        IDC_EDIT_STAKE_FIRST = 1424,
        IDC_EDIT_FIRST_GRID_FIRST = 1425,
        IDC_EDIT_LAST_GRID_FIRST = 1426,
        IDC_BUTTON_DISTRIBUTE_GRID = 1463,
        IDC_CHECK_MULTIPLE_GRID = 1464,
        IDC_EDIT_TOTAL_FIRST = 1465,  // + player
        IDC_STATIC_NB_GRID_IN_GAME = 1475,
        IDC_STATIC_PLAYER_NAME = 1476,
        IDC_STATIC_AMOUNT = 1477,
        IDC_STATIC_TOTAL = 1478,
        IDC_STATIC_GRIDS_TO_PLAY = 1479,
        IDC_GROUP_SPLIT = 1480,
    };
    static constexpr int kPlayers = CPlayersTable::kPlayerCount;
    static constexpr int NameId(int i) { return IDC_EDIT_NAME_FIRST + 4 * i; }
    static constexpr int StakeId(int i) { return IDC_EDIT_STAKE_FIRST + 4 * i; }
    static constexpr int FirstId(int i) { return IDC_EDIT_FIRST_GRID_FIRST + 4 * i; }
    static constexpr int LastId(int i) { return IDC_EDIT_LAST_GRID_FIRST + 4 * i; }
    static constexpr int TotalId(int i) { return IDC_EDIT_TOTAL_FIRST + i; }
    static constexpr int ViewId(int i) { return IDC_BUTTON_VIEW_AND_PRINT_FIRST + i; }

    // The table and the final grids are copied; the game is the final multiple grids when
    // there are any, else one grid per reduced single grid. The names must outlive the dialog.
    CDialogMultiplePlayer(const CPlayersTable& players, const CTeamNames& teamNames, const CPackedGridList& reducedGrids,
                          int32_t reducedCount, const CGridList* finalGrids, int32_t finalCount,
                          QWidget* parent = nullptr);
    ~CDialogMultiplePlayer() override;

    std::string GetSectionName() const override { return "DialogMultiplePlayer"; }
    void FillTexts() override;
    void ApplyTexts() override;

    const CPlayersTable& GetPlayersTable() const { return m_players; }
    const CGridList& GetGrids() const { return m_grids; }
    int64_t GetTotalSingles() const { return m_totalSingles; }

    // Reports a stored split that does not fit the game; with no stake the first player
    // takes the whole game.
    void CheckSplit();
    void DistributeGrids();
    void ViewAndPrint(int player);
    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void BuildTemplate();
    void ShowData();
    // Names and stakes from the edits; false (with the field message) on a stake that is not
    // a whole number.
    bool StoreData();

    CPlayersTable m_players;
    const CTeamNames& m_teamNames;
    CGridList m_grids;
    int64_t m_totalSingles = 0;
};
