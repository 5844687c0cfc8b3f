#pragma once
#include <cstdint>
#include <string>

#include "dialogs/condition_list_dialog_base.h"
#include "model/condition_gridsets.h"

class CSpinButtonCtrl;
class CSystemDocument;
class CTeamNames;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

// The grid sets of the condition, one at a time: the set's grids (edited in the grid editor),
// bounds on the good results of a set grid against the tested grid, and how many of the
// set's grids must lie within them. Every edit reaches the current set at once.
class CDialogConditionGridSets : public CConditionListDialogBase {
    Q_OBJECT
public:
    enum : int {
        IDD = 213,
        IDC_STATIC_NB_GRID_IN_SET = 1005,
        IDC_EDIT_NAME = 1012,
        IDC_EDIT_MIN = 1013,
        IDC_EDIT_N = 1015,
        IDC_EDIT_MAX = 1023,
        IDC_EDIT_M = 1024,
        IDC_LIST_SETS = 1102,
        IDC_BUTTON_ADD_CONDITION = 1104,
        IDC_BUTTON_REMOVE_CONDITION = 1105,
        IDC_BUTTON_CURRENT = 1106,
        IDC_BUTTON_NEXT = 1107,
        IDC_BUTTON_PREVIOUS = 1108,
        IDC_BUTTON_RESET_FILTERS = 1110,
        IDC_BUTTON_EDIT_GRID_SET = 1122,
        IDC_RADIO_ALL = 1175,
        IDC_RADIO_CUSTOM = 1176,
        IDC_STATIC_MAX = 1217,
        IDC_STATIC_VALID_GRIDS = 1219,
        IDC_STATIC_AND = 1333,
        IDC_GROUP_LIST_OF_FILTERS_TO_APPLY = 1340,
        IDC_SPIN_MIN = 1346,
        IDC_SPIN_MAX = 1347,
        IDC_SPIN_N = 1348,
        IDC_SPIN_M = 1349,
        IDC_RADIO_AT_LEAST_ONE = 1399,
        IDC_CHECK_DISABLE_FILTRE = 1416,
        IDC_GROUP_NB_GRID_OF_FILTER = 1417,
        IDC_STATIC_NB_GOOD_RESULTS = 1418,
        IDC_STATIC_NB_GRID_IN_FILTER = 1419,
        IDC_STATIC_FILTER_NAME = 1421,
        IDC_STATIC_GROUP_FILTERS = 1422,
    };
    static constexpr int32_t kMaxGridsSpin = 10000;

    // The team names go to the grid editor; without them, those of the document's record.
    // Nothing is owned.
    CDialogConditionGridSets(CSystemDocument* document, CConditionGridSets* clone, const CPackedGridList* unionGrids,
                             int32_t unionCount, const CTeamNames* teamNames, QWidget* parent = nullptr);
    ~CDialogConditionGridSets() override;

    std::string GetSectionName() const override { return "DialogConditionGridSets"; }
    void FillTexts() override;
    void ApplyTexts() override;
    // store: the controls into the current set (not its mode); show: the current set into them.
    bool ExchangeData(bool store) override;

    int32_t GetCurrentSet() const { return m_current; }

    void OnButtonResetFilters();
    void OnButtonEditGridSet();
    void OnDoubleClickList(int32_t index);
    void OnDeltaPosSpin(int spinId, int delta);
    void OnRadioMode(int32_t mode);

protected:
    void OnInitDialog() override;

private:
    CConditionGridSets* Condition() const { return static_cast<CConditionGridSets*>(GetClone()); }
    CGridSet& Current() const { return Condition()->GetSet(m_current); }
    bool HasSet() const { return Condition() && Condition()->GetCount() > 0; }
    void BuildTemplate();
    int32_t RowCount() const override { return Condition()->GetCount(); }
    void NewRow() override;
    void RemoveRowAt(int32_t index) override;
    // The current set when it holds no grid and is not the only one: false when kept.
    bool DropEmptyRow() override;
    void ShowItem(int32_t index) override;
    // While typing: what parses goes into the set, no message.
    void StoreQuietly();
    const CTeamNames& TeamNames() const;

    CSystemDocument* m_document;
    const CTeamNames* m_teamNames;
    // The fields as last read or shown, so a refused one keeps its value.
    int32_t m_minGood = 0, m_maxGood = 0, m_minGrids = 0, m_maxGrids = 0;
    // Set while the controls are written, so their change signals store nothing.
    bool m_showing = false;

    QLineEdit* m_name = nullptr;
    QLabel* m_minLabel = nullptr;
    QLineEdit* m_minEdit = nullptr;
    QLineEdit* m_maxEdit = nullptr;
    QLineEdit* m_nEdit = nullptr;
    QLineEdit* m_mEdit = nullptr;
    CSpinButtonCtrl* m_minSpin = nullptr;
    CSpinButtonCtrl* m_maxSpin = nullptr;
    CSpinButtonCtrl* m_nSpin = nullptr;
    CSpinButtonCtrl* m_mSpin = nullptr;
    QRadioButton* m_modeRadios[3] = {};
    QCheckBox* m_disable = nullptr;
};
