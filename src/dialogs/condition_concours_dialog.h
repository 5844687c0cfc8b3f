#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "dialogs/condition_dialog_base.h"
#include "model/condition_concours.h"
#include "model/grid.h"

class CGridInfo;
class CGridSignEditor;
class CLotoFootClient;
class CMatchListPanel;
class QCheckBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// Bounds on how many contest players a grid, taken as the result, makes winners at the four
// top levels, and on their mean number of good results. Fixed French texts.
class CDialogConditionConcoursLF : public CConditionDialogBase {
    Q_OBJECT
public:
    // Eight rows: exactly N .. N-3, at least N-1 .. N-3, the mean.
    static constexpr int kRows = 8;
    static constexpr int kMeanRow = 7;
    enum : int {
        IDD = 306,
        IDC_BUTTON_RESET_CONDITIONS = 1003,
        IDC_BUTTON_VIEW = 1592,
        IDC_BUTTON_UPDATE = 1593,
        IDC_STATIC_DATE = 1594,
    };
    static int LabelId(int row);
    static int MinCheckId(int row);
    static int MinEditId(int row);
    static int MaxCheckId(int row);
    static int MaxEditId(int row);

    // Nothing is owned. The record is the document's own: Update downloads into it.
    // enabled 0 opens the dialog for reading only.
    CDialogConditionConcoursLF(const CLotoFootClient* client, CConditionConcoursLF* clone,
                               const CPackedGridList* unionGrids, int32_t unionCount, CGridInfo* record,
                               int enabled, QWidget* parent = nullptr);

    std::string GetSectionName() const override { return "DialogConditionConcoursLF"; }
    void FillTexts() override {}
    void ApplyTexts() override {}
    // Store also recomputes the condition's active flag from the switches.
    bool ExchangeData(bool store) override;

    void OnButtonFilterGrid() override;
    void OnSwitchClicked();
    void OnButtonResetConditions();
    void OnButtonView();
    void OnButtonUpdate();

protected:
    void OnInitDialog() override;
    // A "," typed in an edit becomes a ".", so the mean bounds take either.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CConditionConcoursLF* Condition() const { return static_cast<CConditionConcoursLF*>(GetClone()); }
    // From the check boxes as they stand, so a refused field still leaves them consistent.
    void UpdateEnabling();

    const CLotoFootClient* m_client;
    CGridInfo* m_record;
    int m_enabled;

    std::array<QCheckBox*, kRows> m_minChecks{};
    std::array<QCheckBox*, kRows> m_maxChecks{};
    std::array<QLineEdit*, kRows> m_minEdits{};
    std::array<QLineEdit*, kRows> m_maxEdits{};
};

// Ranks the contest players against a result grid that the user draws. Only OK; nothing is
// handed back. Fixed French texts.
class CDialogTestConcoursLF : public CLocalisedDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 305,
        IDC_GRID_RESULT = 1000,
        IDC_GRID_PLAYER = 1001,
        IDC_LIST_COUNTS = 1025,
        IDC_BUTTON_RANDOM = 1027,
        IDC_MATCH_LIST = 1030,
        IDC_BUTTON_CLEAR = 1122,
        IDC_BUTTON_LOGICAL = 1123,
        IDC_BUTTON_SURPRISES = 1124,
        IDC_STATIC_PLAYER = 1476,
        IDC_LIST_PLAYERS = 1572,
        IDC_BUTTON_UPDATE_RANKING = 1573,
    };
    // Player names are padded with dots to this many characters.
    static constexpr int kNameWidth = 64;

    // The record is not owned and must outlive the dialog; ranking writes into its players.
    // The result grid starts empty, or as a copy of the grid given.
    explicit CDialogTestConcoursLF(CGridInfo& record, QWidget* parent = nullptr);
    CDialogTestConcoursLF(CGridInfo& record, const CGrid& grid, QWidget* parent = nullptr);

    std::string GetSectionName() const override { return "DialogTestConcoursLF"; }
    void FillTexts() override {}
    void ApplyTexts() override {}

    // Ranks the players against the result grid and refreshes both lists.
    void UpdateRanking();

    const CGrid& GetResultGrid() const { return m_grid; }
    const CGrid& GetPlayerGrid() const { return m_playerGrid; }
    int GetSelectedRow() const { return m_selectedRow; }
    bool IsRankingOutOfDate() const { return m_outOfDate != 0; }

    void OnLeftButtonDown(int x, int y);
    void OnButtonLogical();
    void OnButtonSurprises();
    void OnButtonRandom();
    void OnButtonClear();
    void OnPlayerClicked(QTreeWidgetItem* item);

protected:
    void OnInitDialog() override;

private:
    void BuildControls();
    // The grid cleared, then the single grid's signs.
    void FillGrid(const CPackedGrid& single);
    void SelectPlayer(int row, int32_t player);

    CGridInfo* m_record;
    CGrid m_grid;
    CGrid m_playerGrid;
    int m_selectedRow = -1;
    int m_outOfDate = 0;
    std::string m_playerName;

    CMatchListPanel* m_matchList = nullptr;
    CGridSignEditor* m_editor = nullptr;
    CGridSignEditor* m_playerEditor = nullptr;
    QTreeWidget* m_countList = nullptr;
    QTreeWidget* m_playerList = nullptr;
};
