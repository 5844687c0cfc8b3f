#pragma once
#include <cstdint>
#include <string>

#include "dialogs/condition_dialog_base.h"
#include "model/condition_prefered.h"
#include "model/grid.h"

class CGridSignEditor;
class CMatchListPanel;
class CSpinButtonCtrl;
class CSystemDocument;
class CTeamNames;
class QCheckBox;
class QLineEdit;
class QTreeWidget;

// The compact text of a preference's signs over the game's matches: the matches of each
// single sign, then of each double, then the trebles, each run followed by "p" and its
// letters: "125p1,3pN,4.10p12,7p1N2". Match numbers from 10 on are written ".10".
std::string BuildPreferenceSummary(const CGrid& grid);
// The name with the summary put between its first and last double quotes; a name without
// two of them is returned as it is.
std::string ApplySummaryToName(const CPreference& preference);

// The preferences over groups of matches, edited one at a time in a grid editor beside the
// team names, listed below, filled from the generator grid or the contest players'
// predictions. There is always at least one preference while the dialog is open.
class CDialogConditionPrefered : public CConditionDialogBase {
    Q_OBJECT
public:
    enum : int {
        IDD = 131,
        IDC_GRID_EDITOR = 1006,
        IDC_EDIT_NAME = 1012,
        IDC_EDIT_MIN = 1013,
        IDC_STATIC_GROUP_PREFERENCE = 1014,
        IDC_EDIT_MAX = 1023,
        IDC_LIST_PREFERENCES = 1102,
        IDC_STATIC_NB_MATCHES = 1103,
        IDC_BUTTON_ADD_CONDITION = 1104,
        IDC_BUTTON_REMOVE_CONDITION = 1105,
        IDC_BUTTON_NUMBER = 1106,
        IDC_BUTTON_NEXT = 1107,
        IDC_BUTTON_PREVIOUS = 1108,
        IDC_MATCH_LIST = 1109,
        IDC_BUTTON_RESET_FILTERS = 1110,
        IDC_BUTTON_SELECT_MULTIPLE = 1122,
        IDC_BUTTON_SELECT_TREBLE = 1123,
        IDC_BUTTON_SELECT_DOUBLE = 1124,
        IDC_BUTTON_ERASE_PREFERENCE = 1125,
        IDC_CHECK_DISABLE_PREFERENCE = 1205,
        IDC_STATIC_PREFERENCE_NAME = 1209,
        IDC_STATIC_MAX = 1217,
        IDC_STATIC_NB_PREFERENCE_MATCH = 1232,
        IDC_STATIC_NB_GOOD_PREFERENCE = 1233,
        IDC_GROUP_LIST_OF_PREFERENCE_TO_APPLY = 1234,
        IDC_SPIN_MIN = 1346,
        IDC_SPIN_MAX = 1347,
        IDC_BUTTON_IMPORT_CHALLENGE = 1404,
    };

    CDialogConditionPrefered(CSystemDocument* document, CConditionPrefered* clone, const CPackedGridList* unionGrids,
                             int32_t unionCount, const CTeamNames* teamNames, const CGrid* generatorGrid,
                             QWidget* parent = nullptr);

    std::string GetSectionName() const override { return "DialogConditionPrefered"; }
    void FillTexts() override;
    void ApplyTexts() override;
    bool ExchangeData(bool store) override;

    int32_t GetCurrentIndex() const { return m_current; }
    CGridSignEditor* GetEditor() const { return m_editor; }

    void SelectPreference(int32_t index);
    void NewPreference();
    void RemoveEmptyPreference();

    void OnEditorClick(int x, int y);
    void OnButtonNew();
    void OnButtonDelete();
    void OnButtonPrevious();
    void OnButtonNext();
    void OnListClick(int row);
    void OnListDoubleClick(int row);
    void OnButtonFilterGrid() override;
    void OnButtonReset();
    // Clear, Doubles, Trebles or Multiples: the signs of the generator grid that remain.
    void OnQuickFill(int id);
    void OnButtonImportChallenge();

protected:
    void OnInitDialog() override;

private:
    CConditionPrefered* Condition() const { return static_cast<CConditionPrefered*>(GetClone()); }
    CPreference& Current() const { return Condition()->GetItem(m_current); }
    // The game's matches on which the current preference has a sign.
    int32_t CountConcernedMatches() const;
    void AddListRow(const CPreference& preference);
    void WriteListRow(int row, const CPreference& preference);
    void FillList();
    // Store, the action, show: what most commands do.
    template <class Action>
    void StoreAndShow(Action&& action) {
        if (!ExchangeData(true)) return;
        action();
        ExchangeData(false);
    }
    // An edit's change as it is typed: nothing is reported and the edit is not rewritten.
    void OnEditChanged(QLineEdit* edit);
    // Reads the controls without a word about a bound that is not yet a number.
    void StoreQuietly();
    void ShowEditorGrid();

    CSystemDocument* m_document;
    const CTeamNames* m_teamNames;
    const CGrid* m_generatorGrid;
    int32_t m_current = 0;
    // The editor works on a copy, which goes back into the preference through its setter.
    CGrid m_editGrid;
    bool m_showing = false;
    QLineEdit* m_typing = nullptr;

    CGridSignEditor* m_editor;
    CMatchListPanel* m_matchList;
    QLineEdit* m_nameEdit;
    QLineEdit* m_minEdit;
    QLineEdit* m_maxEdit;
    CSpinButtonCtrl* m_minSpin;
    CSpinButtonCtrl* m_maxSpin;
    QCheckBox* m_disableCheck;
    QTreeWidget* m_list;
};
