#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "dialogs/condition_list_dialog_base.h"
#include "model/condition_odds.h"
#include "model/grid.h"

class CGridInfo;
class CMatchListPanel;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// The rows of the odds condition, one at a time: three odds per match, the matches that
// count, and bounds on the sum or the product of the odds of a grid's signs.
class CDialogConditionOdds : public CConditionListDialogBase {
    Q_OBJECT
public:
    enum : int {
        IDD = 160,
        IDC_BUTTON_ADD_CONDITION = 1104,
        IDC_BUTTON_REMOVE_CONDITION = 1105,
        IDC_BUTTON_CURRENT = 1106,
        IDC_BUTTON_NEXT = 1107,
        IDC_BUTTON_PREVIOUS = 1108,
        IDC_BUTTON_RESET_FILTERS = 1110,
        IDC_BUTTON_ALL_MATCHES = 1122,
        IDC_BUTTON_ODDS_ONE = 1123,
        IDC_BUTTON_ODDS_TYPICAL = 1125,
        IDC_BUTTON_BOUNDS_ADD = 1126,
        IDC_BUTTON_BOUNDS_MULTIPLY = 1127,
        IDC_BUTTON_ODDS_ZERO = 1128,
        IDC_BUTTON_IMPORT_FILE = 1129,
        IDC_BUTTON_EXPORT_FILE = 1130,
        IDC_STATIC_PREFERENCE_NAME = 1209,
        IDC_MATCH_LIST = 1264,
        IDC_GROUP_ODDS = 1267,
        IDC_FIRST_ODD = 1268,
        IDC_FIRST_MATCH_CHECK = 1316,
        IDC_RADIO_ODDS_ADD = 1332,
        IDC_STATIC_AND = 1333,
        IDC_EDIT_SUM_MIN = 1334,
        IDC_EDIT_SUM_MAX = 1335,
        IDC_RADIO_ODDS_MULTIPLY = 1336,
        IDC_STATIC_AND_2 = 1337,
        IDC_EDIT_PRODUCT_MIN = 1338,
        IDC_EDIT_PRODUCT_MAX = 1339,
        IDC_GROUP_LIST_OF_FILTERS_TO_APPLY = 1340,
        IDC_LIST_FILTERS = 1341,
        IDC_CHECK_DISABLE_CONDITION_ODDS = 1342,
        IDC_EDIT_NAME = 1343,
        IDC_BUTTON_IMPORT_MARVESSA = 1385,
        IDC_BUTTON_CONVERT_ODDS = 1503,
    };
    static int OddEditId(int match, int sign) { return IDC_FIRST_ODD + 3 * match + sign; }
    static int MatchCheckId(int match) { return IDC_FIRST_MATCH_CHECK + match; }

    // The record gives the team names and the downloaded distribution; none is owned.
    CDialogConditionOdds(CConditionOdds* clone, const CPackedGridList* unionGrids, int32_t unionCount,
                         const CGridInfo& info, QWidget* parent = nullptr);
    ~CDialogConditionOdds() override;

    std::string GetSectionName() const override { return "DialogConditionOdds"; }
    void FillTexts() override;
    void ApplyTexts() override;
    // store: the controls into the current row; show: the current row into the controls.
    bool ExchangeData(bool store) override;

    int32_t GetCurrentRow() const { return m_current; }

    void OnButtonResetFilters();
    void OnDoubleClickList(int32_t row);
    void OnButtonAllMatches();
    // Odds of every match of the game; one from the controls first, the others not.
    void OnButtonQuickOdds(double odd1, double oddN, double odd2, bool storeFirst);
    void OnButtonBounds(bool product);
    void OnButtonMode(bool product);
    void OnButtonDistribution();
    void OnButtonConvertOdds();
    void OnButtonImportFile();
    void OnButtonExportFile();

protected:
    void OnInitDialog() override;

private:
    CConditionOdds* Condition() const { return static_cast<CConditionOdds*>(GetClone()); }
    COddsFilter& Row() const { return Condition()->GetRow(m_current); }
    void BuildTemplate();
    int32_t RowCount() const override { return Condition()->GetCount(); }
    void NewRow() override;
    void RemoveRowAt(int32_t index) override;
    // The current row when it concerns no match and is not the only one: false when kept.
    bool DropEmptyRow() override;
    void ShowItem(int32_t index) override;
    // The controls into the held values; false when a field was refused.
    bool ReadFields();
    bool HasLotoFootDistribution() const;

    const CGridInfo& m_info;
    // Held as the controls show them, so an unread pair of bounds keeps what it held.
    std::array<std::array<double, 3>, kMaxMatches> m_odds{};
    std::array<bool, kMaxMatches> m_flags{};
    double m_sumMin = 0, m_sumMax = 0, m_productMin = 0, m_productMax = 0;
    // Set while the controls are written, so their change signals store nothing.
    bool m_showing = false;

    CMatchListPanel* m_panel = nullptr;
    std::array<std::array<QLineEdit*, 3>, kMaxMatches> m_oddEdits{};
    std::array<QCheckBox*, kMaxMatches> m_matchChecks{};
    QLineEdit* m_name = nullptr;
    QRadioButton* m_sumRadio = nullptr;
    QRadioButton* m_productRadio = nullptr;
    std::array<QLineEdit*, 4> m_boundEdits{};  // sum min, sum max, product min, product max
    QCheckBox* m_disable = nullptr;
};
