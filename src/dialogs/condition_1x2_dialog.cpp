/*
 * Lets the user set a minimum and a maximum for twelve criteria on 1X2 signs, shown in four groups
 * of three. The condition from the base class holds the real values; m_min and m_max stand between
 * it and the text fields, and ExchangeData moves the numbers either way. The arrows and the reset
 * button change the condition, not the fields, and then reload the fields from it. Texts are
 * registered in the constructor and put on the controls when the dialog opens.
 */
#include "dialogs/condition_1x2_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/message_box.h"
#include "ui/spin_button_ctrl.h"

namespace {

// An index k from 0 to 11 means the same criterion in each twelve-entry table, in the edit and
// spin arrays and in the condition, so an entry must move in all of them or in none. The ids have
// gaps (1234 is followed by 1238) and cannot be computed from k.
constexpr int kCaptionIds[CDialogCondition1X2::kCriteria] = {1222, 1223, 1224, 1226, 1227, 1228,
                                                             1230, 1231, 1232, 1233, 1234, 1238};
constexpr int kMinSpinIds[CDialogCondition1X2::kCriteria] = {1356, 1357, 1358, 1359, 1360, 1361,
                                                             1362, 1363, 1364, 1366, 1368, 1365};
constexpr int kMaxSpinIds[CDialogCondition1X2::kCriteria] = {1347, 1348, 1349, 1350, 1351, 1352,
                                                             1353, 1354, 1355, 1367, 1369, 1370};
// Keys of the texts that FillTexts adds. They are matched as strings, so a key renamed in one
// place must be renamed in the other; the compiler will not notice a difference.
constexpr const char* kCaptionKeys[CDialogCondition1X2::kCriteria] = {
    "IDC_STATIC_NUMBER_OF_HOME_SIGN",        "IDC_STATIC_NUMBER_OF_DRAW_SIGN",
    "IDC_STATIC_NUMBER_OF_AWAY_SIGN",        "IDC_STATIC_NUMBER_OF_CONSECUTIVE_HOME",
    "IDC_STATIC_NUMBER_OF_CONSECUTIVE_DRAW", "IDC_STATIC_NUMBER_OF_CONSECUTIVE_AWAY",
    "IDC_STATIC_NB_SIGN_ALTERNANCE",         "IDC_STATIC_NB_SYMETRICAL_SIGN",
    "IDC_STATIC_NB_DIAGONALS",               "IDC_STATIC_NB_PAIRES",
    "IDC_STATIC_NB_TIERCE",                  "IDC_STATIC_NB_QUARTE"};

// Four groups of three criteria, two groups a row; each group has its "min" and "max"
// column labels.
constexpr int kGroupIds[4] = {CDialogCondition1X2::IDC_GROUP_NUMBER_OF_1X2,
                              CDialogCondition1X2::IDC_GROUP_NUMBER_OF_CONSECUTIVE_1X2,
                              CDialogCondition1X2::IDC_GROUP_REPARTITION_1X2,
                              CDialogCondition1X2::IDC_GROUP_PAIRE_TIERCE_QUARTE};
constexpr const char* kGroupKeys[4] = {"IDC_GROUP_NUMBER_OF_1X2", "IDC_GROUP_NUMBER_OF_CONSECUTIVE_1X2",
                                       "IDC_GROUP_REPARTITION_1X2", "IDC_GROUP_PAIRE_TIERCE_QUARTE"};
constexpr int kMinLabelIds[4] = {1216, 1218, 1220, 1236};
constexpr int kMaxLabelIds[4] = {1217, 1219, 1221, 1237};

// The right-hand group starts at 7 + 246 = 253 and ends at 493, which leaves the same margin of 7
// on both sides of the 500 wide template.
constexpr int kGroupWidth = 240, kGroupHeight = 74, kGroupPitchX = 246, kGroupPitchY = 80;
constexpr int kCaptionX = 8, kCaptionWidth = 128;
// A field and its arrows take 30 + 10, so the min pair ends at 180, short of the max field at 188,
// and the max pair ends at 228, inside the 240 wide group.
constexpr int kMinEditX = 140, kMaxEditX = 188, kEditWidth = 30, kSpinWidth = 10, kRowHeight = 13;

}  // namespace

int CDialogCondition1X2::CaptionId(int k) { return kCaptionIds[k]; }
int CDialogCondition1X2::MinSpinId(int k) { return kMinSpinIds[k]; }
int CDialogCondition1X2::MaxSpinId(int k) { return kMaxSpinIds[k]; }

CDialogCondition1X2::CDialogCondition1X2(CCondition1X2* clone, const CPackedGridList* unionGrids,
                                         int32_t unionCount, QWidget* parent)
    : CConditionDialogBase(clone, unionGrids, unionCount, parent) {
    SetTemplateSize(500, 190);

    for (int g = 0; g < 4; ++g) {
        const int gx = 7 + (g % 2) * kGroupPitchX, gy = 7 + (g / 2) * kGroupPitchY;
        AddControl<QGroupBox>(kGroupIds[g], gx, gy, kGroupWidth, kGroupHeight);
        for (auto [id, x] : {std::pair{kMinLabelIds[g], kMinEditX}, std::pair{kMaxLabelIds[g], kMaxEditX}}) {
            auto* label = AddControl<QLabel>(id, gx + x, gy + 11, kEditWidth, 8, QStringLiteral("min"));
            label->setAlignment(Qt::AlignCenter);
        }
        // The loop above gives both labels the text "min", so the right one is changed here. In
        // the fourth group this text stays, as ApplyTexts leaves those labels alone.
        SetItemText(kMaxLabelIds[g], "max");
    }
    for (int k = 0; k < kCriteria; ++k) {
        const int g = k / 3;
        // Criterion 7 falls in group 2 (left column, lower row) on its second line: y = 7 + 80 +
        // 22 + 17 = 126.
        const int gx = 7 + (g % 2) * kGroupPitchX, y = 7 + (g / 2) * kGroupPitchY + 22 + (k % 3) * 17;
        AddControl<QLabel>(kCaptionIds[k], gx + kCaptionX, y + 2, kCaptionWidth, 8);
        m_minEdits[k] = AddControl<QLineEdit>(MinEditId(k), gx + kMinEditX, y, kEditWidth, kRowHeight);
        m_minSpins[k] = AddControl<CSpinButtonCtrl>(kMinSpinIds[k], gx + kMinEditX + kEditWidth, y, kSpinWidth, kRowHeight);
        m_maxEdits[k] = AddControl<QLineEdit>(MaxEditId(k), gx + kMaxEditX, y, kEditWidth, kRowHeight);
        m_maxSpins[k] = AddControl<CSpinButtonCtrl>(kMaxSpinIds[k], gx + kMaxEditX + kEditWidth, y, kSpinWidth, kRowHeight);
        for (QLineEdit* edit : {m_minEdits[k], m_maxEdits[k]}) edit->setAlignment(Qt::AlignRight);
        // k is captured by value, since the loop variable is gone by the time an arrow is pressed.
        connect(m_minSpins[k], &CSpinButtonCtrl::DeltaPos, this, [this, k](int d) { OnDeltaPosSpin(k, false, d); });
        connect(m_maxSpins[k], &CSpinButtonCtrl::DeltaPos, this, [this, k](int d) { OnDeltaPosSpin(k, true, d); });
    }

    constexpr int buttonsY = 7 + kGroupPitchY + kGroupHeight + 8;
    auto* reset = AddControl<QPushButton>(IDC_BUTTON_RESET_CONDITION, 7, buttonsY, 110, 14);
    auto* apply = AddControl<QPushButton>(IDC_BUTTON_FILTER_GRID, 123, buttonsY, 110, 14);
    AddCountControl(239, buttonsY, 60);
    AddOkCancel(387, 443, buttonsY);
    // Otherwise Enter in a number field could press one of these two buttons instead of OK.
    for (QPushButton* button : {reset, apply}) button->setAutoDefault(false);
    connect(reset, &QPushButton::clicked, this, &CDialogCondition1X2::OnButtonResetConditions);
    connect(apply, &QPushButton::clicked, this, &CDialogCondition1X2::OnButtonFilterGrid);

    FillTexts();
}

// Each entry is a key, the English text and the French text. The draw sign is X in English but N
// in French, so a new text that names it needs both forms.
void CDialogCondition1X2::FillTexts() {
    AddText("DIALOG_TITLE", "Filters on 1X2 signs", "Filtres sur les signes 1N2");
    AddText("IDC_GROUP_NUMBER_OF_1X2", "Conditions on number of signs 1X2", "Conditions sur le nombre de signes 1N2");
    AddText("IDC_STATIC_MIN", "min", "min");
    AddText("IDC_STATIC_MAX", "max", "max");
    AddText("IDC_STATIC_NUMBER_OF_HOME_SIGN", "Number of sign '1'", "Nombre de signes '1'");
    AddText("IDC_STATIC_NUMBER_OF_DRAW_SIGN", "Number of sign 'X'", "Nombre de signes 'N'");
    AddText("IDC_STATIC_NUMBER_OF_AWAY_SIGN", "Number of sign '2'", "Nombre de signes '2'");
    AddText("IDC_GROUP_NUMBER_OF_CONSECUTIVE_1X2", "Conditions on number of consecutive 1X2 signs",
            "Conditions sur le nombre de signes 1N2 consécutifs");
    AddText("IDC_STATIC_NUMBER_OF_CONSECUTIVE_HOME", "Number of consecutive sign '1'", "Nombre de signes '1' consécutifs");
    AddText("IDC_STATIC_NUMBER_OF_CONSECUTIVE_DRAW", "Number of consecutive sign 'X'", "Nombre de signes 'N' consécutifs");
    AddText("IDC_STATIC_NUMBER_OF_CONSECUTIVE_AWAY", "Number of consecutive sign '2'", "Nombre de signes '2' consécutifs");
    AddText("IDC_GROUP_REPARTITION_1X2", "Conditions on 1X2 signs distribution",
            "Conditions sur la répartition des signes 1N2");
    AddText("IDC_STATIC_NB_SIGN_ALTERNANCE", "Number of sign alternance", "Nombre d'alternances sur les signes");
    AddText("IDC_STATIC_NB_SYMETRICAL_SIGN", "Number of symetrical signs", "Nombre de signes symétriques");
    AddText("IDC_STATIC_NB_DIAGONALS", "Number of diagonals", "Nombre de diagonales");
    AddText("IDC_GROUP_PAIRE_TIERCE_QUARTE", "Conditions on number of 2-sets, 3-sets and 4-sets",
            "Conditions sur le nombre de Paires, Tiercés, Quartés");
    AddText("IDC_STATIC_NB_PAIRES", "Number of different 2-sets", "Nombre de paires différentes");
    AddText("IDC_STATIC_NB_TIERCE", "Number of different 3-sets", "Nombre de tiercés différents");
    AddText("IDC_STATIC_NB_QUARTE", "Number of different 4-sets", "Nombre de quartés différents");
    AddText("IDC_BUTTON_RESET_CONDITION", "Reset conditions", "Remise à zéro des conditions");
    AddText("IDC_BUTTON_FILTER_GRID", "Apply conditions", "Appliquer les conditions");
    AddText("IDCANCEL", "Cancel", "Annuler");
    AddText("IDOK", "OK", "Valider");
}

void CDialogCondition1X2::ApplyTexts() {
    ApplyTitle();
    for (int g = 0; g < 4; ++g) ApplyItemText(kGroupIds[g], kGroupKeys[g]);
    // The labels of the fourth group keep the template's own "min" and "max".
    for (int g = 0; g < 3; ++g) {
        ApplyItemText(kMinLabelIds[g], "IDC_STATIC_MIN");
        ApplyItemText(kMaxLabelIds[g], "IDC_STATIC_MAX");
    }
    for (int k = 0; k < kCriteria; ++k) ApplyItemText(kCaptionIds[k], kCaptionKeys[k]);
    ApplyItemText(IDC_BUTTON_RESET_CONDITION, "IDC_BUTTON_RESET_CONDITION");
    ApplyItemText(IDC_BUTTON_FILTER_GRID, "IDC_BUTTON_FILTER_GRID");
    ApplyItemText(IDCANCEL, "IDCANCEL");
    ApplyItemText(IDOK, "IDOK");
}

void CDialogCondition1X2::OnInitDialog() {
    ApplyTexts();
    // The arrows span the defaults of the current number of matches.
    const CCondition1X2 defaults;
    for (int k = 0; k < kCriteria; ++k) {
        // Both pairs of arrows get the same span, from default minimum to default maximum,
        // whatever limits the condition holds at the moment.
        m_minSpins[k]->SetRange(defaults.GetDefaultMin(k), defaults.GetDefaultMax(k));
        m_maxSpins[k]->SetRange(defaults.GetDefaultMin(k), defaults.GetDefaultMax(k));
    }
    ExchangeData(false);
}

// Storing writes all twelve pairs to the condition even when a field is refused. The fields after
// it are not read, so their m_min and m_max keep the values of the last exchange: if the minimum
// of criterion 4 is refused, 0 to 3 take the new texts and 5 to 11 stay as they were. The result
// false also stands for a missing condition.
bool CDialogCondition1X2::ExchangeData(bool store) {
    CCondition1X2* condition = Condition();
    if (!condition) return false;
    if (store) {
        // Fields are read in order up to the first refused one, whose message is shown.
        bool ok = true;
        for (int k = 0; k < kCriteria && ok; ++k)
            ok = ExchangeIntField(m_minEdits[k], m_min[k]) && ExchangeIntField(m_maxEdits[k], m_max[k]);
        for (int k = 0; k < kCriteria; ++k) {
            condition->SetMin(k, m_min[k]);
            condition->SetMax(k, m_max[k]);
        }
        return ok;
    }
    ShowCount();
    for (int k = 0; k < kCriteria; ++k) {
        // Kept in the members as well as in the fields, because a store that breaks off early
        // falls back on them.
        m_min[k] = condition->GetMin(k);
        m_max[k] = condition->GetMax(k);
        m_minEdits[k]->setText(QString::number(m_min[k]));
        m_maxEdits[k]->setText(QString::number(m_max[k]));
    }
    return true;
}

// Numbers typed but not yet stored are dropped: nothing reads the fields first, and the reload
// writes over them. TakeUnionCount comes before the reload because the reload begins with
// ShowCount.
void CDialogCondition1X2::OnButtonResetConditions() {
    if (CCondition1X2* condition = Condition()) condition->ResetToDefaults();
    TakeUnionCount();
    ExchangeData(false);
}

void CDialogCondition1X2::OnDeltaPosSpin(int k, bool maximum, int delta) {
    // Storing first keeps what was typed in the other fields, which the reload at the end would
    // overwrite. Success also means that the condition exists, so the pointer needs no check
    // below. A refused text cancels the step.
    if (!ExchangeData(true)) return;
    CCondition1X2* condition = Condition();
    const CSpinButtonCtrl* spin = maximum ? m_maxSpins[k] : m_minSpins[k];
    if (maximum)
        condition->SetMax(k, spin->Shifted(condition->GetMax(k), delta));
    else
        condition->SetMin(k, spin->Shifted(condition->GetMin(k), delta));
    ExchangeData(false);
}
