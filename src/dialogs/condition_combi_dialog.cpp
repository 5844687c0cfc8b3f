/*
 * Lets the user sort sign combinations into an available and a selected list. The condition holds
 * the state: the move and reset buttons change it first, then FillLists brings the lists in line
 * and ExchangeData(false) updates the count and the Apply button. Items are tied to their
 * combinations by text alone, through FindCombination. A move voids the last count, which makes
 * Apply usable again.
 */
#include "dialogs/condition_combi_dialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <utility>

#include "base/display_scales.h"
#include "platform/message_box.h"

namespace {

constexpr int kColumnWidth = 100;

// The item has no parent yet; insertTopLevelItem hands it to a list, which then owns it.
QTreeWidgetItem* NewItem(const std::string& text) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromStdString(text));
    return item;
}

}  // namespace

CDialogConditionCombi1X2::CDialogConditionCombi1X2(CConditionCombi1X2* clone, const CPackedGridList* unionGrids,
                                                   int32_t unionCount, QWidget* parent)
    : CConditionDialogBase(clone, unionGrids, unionCount, parent) {
    SetTemplateSize(376, 225);

    m_available = AddControl<QTreeWidget>(IDC_LIST_AVAILABLE_COMBI, 7, 7, 90, 190);
    m_selected = AddControl<QTreeWidget>(IDC_LIST_SELECTED_COMBI, 279, 7, 90, 190);
    for (QTreeWidget* list : {m_available, m_selected}) SetUpReportList(list, 1, QAbstractItemView::ExtendedSelection);

    auto* right = AddControl<QPushButton>(IDC_BUTTON_MOVE_RIGHT_COMBI_1X2, 103, 56, 170, 14);
    auto* left = AddControl<QPushButton>(IDC_BUTTON_MOVE_LEFT_COMBI_1X2, 103, 76, 170, 14);
    auto* reset = AddControl<QPushButton>(IDC_BUTTON_RESET_COMBI_1X2, 143, 112, 90, 14);
    auto* apply = AddControl<QPushButton>(IDC_BUTTON_FILTER_GRID, 103, 148, 170, 14);
    AddCountControl(153, 166, 70);
    AddOkCancel(262, 319, 204);
    // Push buttons in a Qt dialog are auto-default, so without this Enter could press one of these
    // instead of OK.
    for (QPushButton* button : {right, left, reset, apply}) button->setAutoDefault(false);
    connect(right, &QPushButton::clicked, this, &CDialogConditionCombi1X2::OnButtonMoveRight);
    connect(left, &QPushButton::clicked, this, &CDialogConditionCombi1X2::OnButtonMoveLeft);
    connect(reset, &QPushButton::clicked, this, &CDialogConditionCombi1X2::OnButtonReset);
    connect(apply, &QPushButton::clicked, this, &CDialogConditionCombi1X2::OnButtonFilterGrid);

    FillTexts();
}

void CDialogConditionCombi1X2::FillTexts() {
    AddText("DIALOG_TITLE", "Filters on combinations 1X2", "Filtres sur les combinaisons 1N2");
    AddText("IDC_BUTTON_MOVE_RIGHT_COMBI_1X2", "move combinations selection >>", "déplacer la sélection de combinaisons >>");
    AddText("IDC_BUTTON_MOVE_LEFT_COMBI_1X2", "<< move combinations selection", "<< déplacer la sélection de combinaisons");
    AddText("IDC_BUTTON_FILTER_GRID", "Apply selected combi. filters", "Appliquer les filtres Combi. retenues");
    AddText("IDC_BUTTON_RESET_COMBI_1X2", "Reset", "Remise à zéro");
    AddText("SELECTED_COMBI", "Selected combi.", "Combi retenues");
    AddText("AVAILABLE_COMBI", "Available combi.", "Combi disponibles");
    AddText("IDCANCEL", "Cancel", "Annuler");
    AddText("IDOK", "OK", "Valider");
}

void CDialogConditionCombi1X2::ApplyTexts() {
    ApplyTitle();
    ApplyItemText(IDC_BUTTON_MOVE_RIGHT_COMBI_1X2, "IDC_BUTTON_MOVE_RIGHT_COMBI_1X2");
    ApplyItemText(IDC_BUTTON_MOVE_LEFT_COMBI_1X2, "IDC_BUTTON_MOVE_LEFT_COMBI_1X2");
    ApplyItemText(IDC_BUTTON_FILTER_GRID, "IDC_BUTTON_FILTER_GRID");
    ApplyItemText(IDC_BUTTON_RESET_COMBI_1X2, "IDC_BUTTON_RESET_COMBI_1X2");
    ApplyItemText(IDCANCEL, "IDCANCEL");
    ApplyItemText(IDOK, "IDOK");
    for (auto [list, key] : {std::pair{m_available, "AVAILABLE_COMBI"}, std::pair{m_selected, "SELECTED_COMBI"}}) {
        list->setHeaderLabels({QString::fromStdString(GetText(key))});
        // Never narrower than its own title, which the screen font may make wider.
        list->setColumnWidth(0, std::max(DisplayWidth(kColumnWidth), list->header()->sectionSizeHint(0)));
    }
}

void CDialogConditionCombi1X2::OnInitDialog() {
    ApplyTexts();
    FillLists();
    ExchangeData(false);
}

bool CDialogConditionCombi1X2::ExchangeData(bool store) {
    if (store) return true;
    ShowCount();
    // Counting again what was just counted would tell nothing new.
    if (QWidget* apply = GetControl<QWidget>(IDC_BUTTON_FILTER_GRID)) apply->setEnabled(GetLastCount() < 0);
    return true;
}

// Compares the texts one by one, so two combinations with the same text could not be told apart.
// The condition is not tested for null here; the callers have done so.
int32_t CDialogConditionCombi1X2::FindCombination(const QString& text, int32_t first) const {
    const CConditionCombi1X2* condition = Condition();
    const std::string wanted = text.toStdString();
    for (int32_t i = first; i < condition->GetCount(); ++i)
        if (condition->GetCombination(i).GetText() == wanted) return i;
    return -1;
}

// Walks the combinations once, with one position per list; what lies before a position is already
// right. Take A, B, C in the left list and B just selected: A stays, B is inserted on the right,
// and at C the left list still shows B, which is removed, so that C is found in its place with its
// highlight kept.
void CDialogConditionCombi1X2::FillLists() {
    const CConditionCombi1X2* condition = Condition();
    if (!condition) return;
    int positions[2] = {0, 0};
    QTreeWidget* lists[2] = {m_available, m_selected};
    for (int32_t i = 0; i < condition->GetCount(); ++i) {
        const int side = condition->IsAllowed(i) ? 1 : 0;
        QTreeWidget* list = lists[side];
        int& pos = positions[side];
        for (;;) {
            if (pos >= list->topLevelItemCount()) {
                list->insertTopLevelItem(pos, NewItem(condition->GetCombination(i).GetText()));
                break;
            }
            // The search starts at i. An item for an earlier combination therefore gives -1 and
            // falls through to the removal, while one for a later combination gives a larger
            // index, and the new item goes in before it.
            const int32_t found = FindCombination(list->topLevelItem(pos)->text(0), i);
            if (found > i) {
                list->insertTopLevelItem(pos, NewItem(condition->GetCombination(i).GetText()));
                break;
            }
            if (found == i) break;
            // It now belongs to the other list.
            delete list->takeTopLevelItem(pos);
        }
        ++pos;
    }
    // Items beyond the positions were not reached by the walk, such as the last available
    // combination once it is selected. takeTopLevelItem gives up ownership, so each must be
    // deleted.
    for (int side = 0; side < 2; ++side)
        while (lists[side]->topLevelItemCount() > positions[side]) delete lists[side]->takeTopLevelItem(positions[side]);
}

void CDialogConditionCombi1X2::MoveHighlighted(QTreeWidget* from, bool allowed) {
    CConditionCombi1X2* condition = Condition();
    if (!condition) return;
    int moved = 0;
    // The loop changes the condition but not the lists, so row numbers and highlights hold until
    // FillLists runs.
    for (int row = 0; row < from->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = from->topLevelItem(row);
        if (!item->isSelected()) continue;
        const int32_t i = FindCombination(item->text(0), 0);
        if (i < 0) continue;
        condition->SetAllowed(i, allowed);
        // Taking combinations back keeps the condition on: only a reset turns it off.
        if (allowed) condition->SetActive(true);
        ++moved;
    }
    // With nothing moved, the last count still holds and stays on screen.
    if (moved == 0) return;
    // Must come before ExchangeData(false), which enables Apply while the last count is negative.
    SetLastCount(-1);
    FillLists();
    ExchangeData(false);
}

void CDialogConditionCombi1X2::OnButtonReset() {
    // The combinations are built before FillLists compares the items with them, and
    // ExchangeData(false) comes last, so that it shows the state the other steps leave.
    if (CConditionCombi1X2* condition = Condition()) condition->BuildCombinations();
    TakeUnionCount();
    FillLists();
    ExchangeData(false);
}
