/*
 * Edits the grid sets of a condition one at a time, writing straight into the clone given to the
 * constructor. ExchangeData moves values both ways between the current set and the controls, while
 * StoreQuietly saves edits as they are typed. The m_showing flag keeps the two apart, so that
 * showing a set is not taken for user input. Spin, double-click and grid editor handlers change
 * the set first and then call ExchangeData(false), which makes the controls follow the set. The
 * index m_current serves both as set index and as list row, so sets and rows must stay in the same
 * order.
 */
#include "dialogs/condition_gridsets_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <algorithm>
#include <utility>

#include "base/display_scales.h"
#include "dialogs/grid_editor_dialog.h"
#include "infra/text_exports.h"
#include "model/system_document.h"
#include "platform/message_box.h"
#include "ui/spin_button_ctrl.h"

namespace {

constexpr int kColumns = 5;
constexpr int kColumnWidths[kColumns] = {120, 60, 36, 36, 36};
// These are text keys, not titles: ApplyTexts looks them up for the header. Their order must match
// the column numbers written in ShowItem and the widths above.
constexpr const char* kColumnKeys[kColumns] = {"LIST_NAME", "LIST_GRIDS", "LIST_MIN", "LIST_MAX", "LIST_ACTIVATED"};
// The position in this table is the mode value passed to SetMode and compared with GetMode. The
// ids are not consecutive, so the mode cannot be computed from an id.
constexpr int kModeRadioIds[3] = {CDialogConditionGridSets::IDC_RADIO_AT_LEAST_ONE, CDialogConditionGridSets::IDC_RADIO_ALL,
                                  CDialogConditionGridSets::IDC_RADIO_CUSTOM};

}  // namespace

// The controls must exist before anything is shown, but the texts are just registered here;
// OnInitDialog puts them on the controls.
CDialogConditionGridSets::CDialogConditionGridSets(CSystemDocument* document, CConditionGridSets* clone,
                                                   const CPackedGridList* unionGrids, int32_t unionCount,
                                                   const CTeamNames* teamNames, QWidget* parent)
    : CConditionListDialogBase(clone, unionGrids, unionCount, parent), m_document(document), m_teamNames(teamNames) {
    BuildTemplate();
    FillTexts();
}

CDialogConditionGridSets::~CDialogConditionGridSets() = default;

void CDialogConditionGridSets::BuildTemplate() {
    constexpr int width = 380;
    AddControl<QGroupBox>(IDC_STATIC_GROUP_FILTERS, 7, 4, width - 14, 164);
    AddControl<QLabel>(IDC_STATIC_FILTER_NAME, 15, 20, 60, 8);
    m_name = AddControl<QLineEdit>(IDC_EDIT_NAME, 78, 18, width - 14 - 78, 13);
    m_name->setMaxLength(255);

    AddControl<QLabel>(IDC_STATIC_NB_GRID_IN_FILTER, 15, 38, 160, 8);
    auto* gridCount = AddControl<QLabel>(IDC_STATIC_NB_GRID_IN_SET, 178, 36, 30, 12);
    gridCount->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    gridCount->setAlignment(Qt::AlignCenter);
    auto* editGrids = AddControl<QPushButton>(IDC_BUTTON_EDIT_GRID_SET, 15, 52, width - 30, 14);

    AddControl<QLabel>(IDC_STATIC_NB_GOOD_RESULTS, 15, 76, 130, 8);
    // With -1 this label has no id of its own to look up, so the pointer is kept and ApplyTexts
    // sets its text directly.
    m_minLabel = AddControl<QLabel>(-1, 148, 76, 16, 8);
    m_minEdit = AddControl<QLineEdit>(IDC_EDIT_MIN, 166, 74, 26, 13);
    m_minSpin = AddControl<CSpinButtonCtrl>(IDC_SPIN_MIN, 192, 74, 10, 13);
    AddControl<QLabel>(IDC_STATIC_MAX, 210, 76, 16, 8);
    m_maxEdit = AddControl<QLineEdit>(IDC_EDIT_MAX, 228, 74, 26, 13);
    m_maxSpin = AddControl<CSpinButtonCtrl>(IDC_SPIN_MAX, 254, 74, 10, 13);

    AddControl<QGroupBox>(IDC_GROUP_NB_GRID_OF_FILTER, 15, 94, width - 30, 52);
    auto* modes = new QButtonGroup(this);
    for (int mode = 0; mode < 3; ++mode) {
        const int y = 106 + 12 * mode;
        // The rows fall at y 106, 118 and 130. The third radio is 44 wide, ending at x 67, to
        // leave room on its row for the two number fields that start at x 69.
        auto* radio = AddControl<QRadioButton>(kModeRadioIds[mode], 23, y, mode == 2 ? 44 : width - 46, 10);
        modes->addButton(radio);
        m_modeRadios[mode] = radio;
        // The clicked signal comes from the user and not from setChecked, so showing a set does
        // not call OnRadioMode.
        connect(radio, &QRadioButton::clicked, this, [this, mode] { OnRadioMode(mode); });
    }
    m_nEdit = AddControl<QLineEdit>(IDC_EDIT_N, 69, 128, 32, 13);
    m_nSpin = AddControl<CSpinButtonCtrl>(IDC_SPIN_N, 101, 128, 10, 13);
    auto* andLabel = AddControl<QLabel>(IDC_STATIC_AND, 113, 130, 16, 8);
    andLabel->setAlignment(Qt::AlignCenter);
    m_mEdit = AddControl<QLineEdit>(IDC_EDIT_M, 131, 128, 32, 13);
    m_mSpin = AddControl<CSpinButtonCtrl>(IDC_SPIN_M, 163, 128, 10, 13);
    AddControl<QLabel>(IDC_STATIC_VALID_GRIDS, 177, 130, 60, 8);
    for (QLineEdit* edit : {m_minEdit, m_maxEdit, m_nEdit, m_mEdit}) edit->setAlignment(Qt::AlignRight);

    m_disable = AddControl<QCheckBox>(IDC_CHECK_DISABLE_FILTRE, 15, 152, width - 30, 10);

    constexpr int listTop = 174;
    AddControl<QGroupBox>(IDC_GROUP_LIST_OF_FILTERS_TO_APPLY, 7, listTop, width - 14, 100);
    m_list = AddControl<QTreeWidget>(IDC_LIST_SETS, 15, listTop + 12, 236, 82);
    SetUpReportList(m_list, kColumns, QAbstractItemView::SingleSelection);
    // A row's position in the tree is the index of its set. Sorting the tree would break this
    // link.
    connect(m_list, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { OnClickList(m_list->indexOfTopLevelItem(item)); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { OnDoubleClickList(m_list->indexOfTopLevelItem(item)); });

    // Handlers inherited from the base class fit this parameter too, because a pointer to a base
    // member converts to one of the derived class. A null handler leaves the button without an
    // action.
    auto button = [this](int id, int x, int y, int cx, void (CDialogConditionGridSets::*handler)(),
                         const QString& text = {}) {
        auto* b = AddControl<QPushButton>(id, x, y, cx, 14, text);
        if (handler) connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    constexpr int sideX = 258, sideWidth = width - 15 - sideX;
    button(IDC_BUTTON_ADD_CONDITION, sideX, listTop + 12, sideWidth, &CDialogConditionGridSets::OnButtonAddCondition);
    button(IDC_BUTTON_REMOVE_CONDITION, sideX, listTop + 30, sideWidth, &CDialogConditionGridSets::OnButtonRemoveCondition);
    button(IDC_BUTTON_RESET_FILTERS, sideX, listTop + 48, sideWidth, &CDialogConditionGridSets::OnButtonResetFilters);
    // The side column is 380 - 15 - 258 = 107 wide, so the number gets 107 - 56 - 6 = 45. The
    // three buttons then span 258 to 286, 289 to 334 and 337 to 365, with gaps of 3.
    constexpr int navWidth = 28, numberWidth = sideWidth - 2 * navWidth - 6;
    button(IDC_BUTTON_PREVIOUS, sideX, listTop + 80, navWidth, &CDialogConditionGridSets::OnButtonPrevious, "<<");
    // This button just displays the number of the current set, so it has no handler.
    button(IDC_BUTTON_CURRENT, sideX + navWidth + 3, listTop + 80, numberWidth, nullptr);
    button(IDC_BUTTON_NEXT, sideX + sideWidth - navWidth, listTop + 80, navWidth, &CDialogConditionGridSets::OnButtonNext, ">>");

    constexpr int bottom = listTop + 106;
    button(IDC_BUTTON_FILTER_GRID, 7, bottom, 120, &CDialogConditionGridSets::OnButtonFilterGrid);
    AddCountControl(132, bottom, 60);
    AddOkCancel(width - 114, width - 57, bottom);
    SetTemplateSize(width, bottom + 21);
    // Push buttons in a Qt dialog are auto-default, so Enter could press whichever one has the
    // focus. Clearing this and making OK the default gives Enter one meaning. It must come after
    // the last button is created, since it walks the existing children.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    if (auto* ok = GetControl<QPushButton>(IDOK)) ok->setDefault(true);
    connect(editGrids, &QPushButton::clicked, this, &CDialogConditionGridSets::OnButtonEditGridSet);

    // Connected last because StoreQuietly reads the name, the four numbers and the check box
    // together, whichever of them changed.
    for (QLineEdit* edit : {m_name, m_minEdit, m_maxEdit, m_nEdit, m_mEdit})
        connect(edit, &QLineEdit::textChanged, this, [this] { StoreQuietly(); });
    connect(m_disable, &QCheckBox::toggled, this, [this] { StoreQuietly(); });
    for (CSpinButtonCtrl* spin : {m_minSpin, m_maxSpin, m_nSpin, m_mSpin}) {
        // The control id is read back from the object name, so OnDeltaPosSpin can switch on it. A
        // name that is not a number would give 0 and end in its default case.
        const int id = spin->objectName().toInt();
        connect(spin, &CSpinButtonCtrl::DeltaPos, this, [this, id](int d) { OnDeltaPosSpin(id, d); });
    }
}

// Each entry gives a key, the English text and the French text. Keys of controls repeat the name
// of their id, which ApplyTexts relies on. The %s and %i marks are filled in by FormatText, so a
// translation must keep them.
void CDialogConditionGridSets::FillTexts() {
    AddText("DIALOG_TITLE", "Filters on Grids Sets", "Filtres sur des ensembles de grilles");
    AddText("IDC_STATIC_GROUP_FILTERS", "Edit your grids set", "Edition de l'ensemble de grilles");
    AddText("IDC_STATIC_FILTER_NAME", "Name:", "Nom:");
    AddText("IDC_STATIC_NB_GOOD_RESULTS", "Number of good results:", "Nombre de bons résultats:");
    AddText("IDC_RADIO_AT_LEAST_ONE", "At least one grid shall fulfill the filter",
            "Au moins une grille doit respecter le critère");
    AddText("IDC_RADIO_ALL", "All grids shall fulfill the condition", "Toutes les grilles doivent respecter le critère");
    AddText("IDC_RADIO_CUSTOM", "Betwen", "Entre");
    AddText("IDC_STATIC_AND", "&", "et");
    AddText("IDC_STATIC_VALID_GRIDS", "grids", "grilles");
    AddText("IDC_STATIC_NB_GRID_IN_FILTER", "Number of grids in the set:", "Nombre de grilles de l'ensemble:");
    AddText("IDC_STATIC_MIN", "min", "min");
    AddText("IDC_STATIC_MAX", "max", "max");
    AddText("IDC_GROUP_NB_GRID_OF_FILTER", "Number of grids of the set that shall fulfill the filter",
            "Nombre de grilles de l'ensemble devant respecter le critère");
    AddText("IDC_CHECK_DISABLE_FILTRE", "Disable this grids set (do not take it into account)",
            "Désactiver cet ensemble (ne pas en tenir compte)");
    AddText("IDC_GROUP_LIST_OF_FILTERS_TO_APPLY", "List of filters to apply", "Liste des filtres à appliquer");
    AddText("IDC_BUTTON_REMOVE_CONDITION", "Remove", "Supprimer");
    AddText("IDC_BUTTON_ADD_CONDITION", "New", "Nouveau");
    AddText("IDC_BUTTON_RESET_FILTERS", "Reset All Filters", "Remize à zéro");
    AddText("IDC_BUTTON_FILTER_GRID", "Appliquer les filtres", "Appliquer les filtres");
    AddText("IDC_BUTTON_EDIT_GRID_SET", "Create, Delete or Modify grids of the set",
            "Créer, Supprimer, Modifier la liste des grilles du filtre");
    AddText("IDCANCEL", "Cancel", "Annuler");
    AddText("IDOK", "OK", "Valider");
    AddText("LIST_NAME", "Name", "Nom");
    AddText("LIST_GRIDS", "Grids", "Grilles");
    AddText("LIST_MIN", "min", "min");
    AddText("LIST_MAX", "max.", "max.");
    AddText("LIST_ACTIVATED", "En.", "Act.");
    AddText("FILTER_NUMBER", "Grids set n' %i", "Ensemble grilles n' %i");
    AddText("WARNING_NO_MATCH", "Your filter named <%s> does not contain any grid and will be suppressed.",
            "Votre filtre nommé <%s> ne contient aucune grille et va donc être supprimé.");
    AddText("MESSAGE_DELETE_CONFIRMATION", "Are you sure you want to delete all the fitlers?",
            "Etes-vous sur de vouloir supprimer tous vos filtres?");
}

void CDialogConditionGridSets::ApplyTexts() {
    ApplyTitle();
    using Key = std::pair<int, const char*>;
    // Every entry spells out Key because the loop deduces its list type from the elements, and
    // bare braces would not compile. A new control with a text needs an entry here as well as in
    // FillTexts.
    for (auto [id, key] : {Key{IDC_STATIC_GROUP_FILTERS, "IDC_STATIC_GROUP_FILTERS"},
                           Key{IDC_STATIC_FILTER_NAME, "IDC_STATIC_FILTER_NAME"},
                           Key{IDC_STATIC_NB_GOOD_RESULTS, "IDC_STATIC_NB_GOOD_RESULTS"},
                           Key{IDC_RADIO_AT_LEAST_ONE, "IDC_RADIO_AT_LEAST_ONE"}, Key{IDC_RADIO_ALL, "IDC_RADIO_ALL"},
                           Key{IDC_RADIO_CUSTOM, "IDC_RADIO_CUSTOM"}, Key{IDC_STATIC_AND, "IDC_STATIC_AND"},
                           Key{IDC_STATIC_VALID_GRIDS, "IDC_STATIC_VALID_GRIDS"},
                           Key{IDC_STATIC_NB_GRID_IN_FILTER, "IDC_STATIC_NB_GRID_IN_FILTER"},
                           Key{IDC_STATIC_MAX, "IDC_STATIC_MAX"},
                           Key{IDC_GROUP_NB_GRID_OF_FILTER, "IDC_GROUP_NB_GRID_OF_FILTER"},
                           Key{IDC_CHECK_DISABLE_FILTRE, "IDC_CHECK_DISABLE_FILTRE"},
                           Key{IDC_GROUP_LIST_OF_FILTERS_TO_APPLY, "IDC_GROUP_LIST_OF_FILTERS_TO_APPLY"},
                           Key{IDC_BUTTON_REMOVE_CONDITION, "IDC_BUTTON_REMOVE_CONDITION"},
                           Key{IDC_BUTTON_ADD_CONDITION, "IDC_BUTTON_ADD_CONDITION"},
                           Key{IDC_BUTTON_RESET_FILTERS, "IDC_BUTTON_RESET_FILTERS"},
                           Key{IDC_BUTTON_FILTER_GRID, "IDC_BUTTON_FILTER_GRID"},
                           Key{IDC_BUTTON_EDIT_GRID_SET, "IDC_BUTTON_EDIT_GRID_SET"}, Key{IDCANCEL, "IDCANCEL"},
                           Key{IDOK, "IDOK"}})
        ApplyItemText(id, key);
    m_minLabel->setText(QString::fromStdString(GetText("IDC_STATIC_MIN")));
    QStringList headers;
    for (const char* key : kColumnKeys) headers << QString::fromStdString(GetText(key));
    m_list->setHeaderLabels(headers);
    for (int c = 0; c < kColumns; ++c) m_list->setColumnWidth(c, DisplayWidth(kColumnWidths[c]));
}

void CDialogConditionGridSets::OnInitDialog() {
    ApplyTexts();
    const int32_t n = GetNbMatch();
    // The number of good results cannot exceed the number of matches: with 15 matches both spins
    // run from 0 to 15. The grid count spins use a fixed upper bound instead, independent of how
    // many grids the set holds.
    m_minSpin->SetRange(0, n);
    m_maxSpin->SetRange(0, n);
    m_nSpin->SetRange(0, kMaxGridsSpin);
    m_mSpin->SetRange(0, kMaxGridsSpin);
    if (!Condition()) return;
    FillList();
}

// Names given to the constructor win over those of the document. The empty fallback is static
// because a reference is returned and the object must outlive the call.
const CTeamNames& CDialogConditionGridSets::TeamNames() const {
    static const CTeamNames none;
    if (m_teamNames) return *m_teamNames;
    return m_document ? m_document->GetGridInfo().GetTeamNames() : none;
}

void CDialogConditionGridSets::NewRow() {
    CConditionGridSets* condition = Condition();
    const int32_t index = condition->AddSet();
    // The count already includes the new set, so adding to two sets gives number 3. It is a
    // default label that the user may change, not an identifier.
    condition->GetSet(index).SetName(FormatText(GetText("FILTER_NUMBER"), {condition->GetCount()}));
    // The row must exist before ExchangeData(false), because ShowItem silently skips an index
    // without a row.
    m_list->addTopLevelItem(new QTreeWidgetItem);
    SetCurrent(index);
    ExchangeData(false);
}

void CDialogConditionGridSets::ShowItem(int32_t index) {
    QTreeWidgetItem* item = m_list->topLevelItem(index);
    // Covers an index outside the tree, for which Qt returns null, and a row that has no set
    // behind it while the two are being brought in step.
    if (!item || index >= Condition()->GetCount()) return;
    const CGridSet& set = Condition()->GetSet(index);
    item->setText(0, QString::fromStdString(set.GetName()));
    item->setText(1, QString::number(set.GetGridCount()));
    item->setText(2, QString::number(set.GetMinGood()));
    item->setText(3, QString::number(set.GetMaxGood()));
    item->setText(4, set.IsActive() ? QStringLiteral("A") : QStringLiteral("d"));
}

// Removes the set alone; the tree row is not touched here.
void CDialogConditionGridSets::RemoveRowAt(int32_t index) { Condition()->RemoveSet(index); }

// The last remaining set is kept even when empty, so there is still one to edit. The warning comes
// before the removal because it needs the set's name. After a true result, a reference obtained
// earlier from Current() must not be used again.
bool CDialogConditionGridSets::DropEmptyRow() {
    if (Condition()->GetCount() < 2 || Current().GetGridCount() > 0) return false;
    AfxMessageBox(FormatText(GetText("WARNING_NO_MATCH"), {Current().GetName()}), MB_OK | MB_ICONWARNING);
    RemoveCurrent();
    return true;
}

bool CDialogConditionGridSets::ExchangeData(bool store) {
    // Having no set is not an error: true lets the caller carry on.
    if (!HasSet()) return true;
    CGridSet& set = Current();
    if (store) {
        // Fields are read in order up to the first refused one, whose message is shown.
        const bool ok = ExchangeIntField(m_minEdit, m_minGood) && ExchangeIntField(m_maxEdit, m_maxGood) &&
                        ExchangeIntField(m_nEdit, m_minGrids) && ExchangeIntField(m_mEdit, m_maxGrids);
        // The setters run even after a refusal. If the maximum is refused, the new minimum is
        // stored, while the maximum and the two grid counts keep the values last held in the
        // members. The result still tells the caller to stop.
        set.SetMinGood(m_minGood);
        set.SetMaxGood(m_maxGood);
        set.SetMinGrids(m_minGrids);
        set.SetMaxGrids(m_maxGrids);
        set.SetName(m_name->text().toStdString());
        set.SetActive(!m_disable->isChecked());
        ShowItem(m_current);
        return ok;
    }

    // Without this flag, the first setText would trigger StoreQuietly while other controls still
    // show the previous set, and that set's name and check box state would be written into this
    // one.
    m_showing = true;
    m_minGood = set.GetMinGood();
    m_maxGood = set.GetMaxGood();
    m_minGrids = set.GetMinGrids();
    m_maxGrids = set.GetMaxGrids();
    m_minEdit->setText(QString::number(m_minGood));
    m_maxEdit->setText(QString::number(m_maxGood));
    m_nEdit->setText(QString::number(m_minGrids));
    m_mEdit->setText(QString::number(m_maxGrids));
    // Setting the text of a line edit moves the cursor to its end and clears its undo history, so
    // an unchanged name is left alone.
    if (m_name->text().toStdString() != set.GetName()) m_name->setText(QString::fromStdString(set.GetName()));
    m_disable->setChecked(!set.IsActive());
    // The button group is exclusive: unchecking the checked radio has no effect, and checking
    // another one releases it. Going from mode 0 to 2 therefore changes nothing until the last
    // pass.
    for (int mode = 0; mode < 3; ++mode) m_modeRadios[mode]->setChecked(set.GetMode() == mode);
    ShowItem(m_current);
    SetItemText(IDC_BUTTON_CURRENT, std::to_string(m_current + 1));
    ShowCount();
    SetItemText(IDC_STATIC_NB_GRID_IN_SET, std::to_string(set.GetGridCount()));

    // An empty current set blocks New, Next and Previous, while Remove depends on the number of
    // sets. With three sets and index 1 current, last is 2: both arrows are enabled if the set has
    // grids, and neither is if it has none.
    const bool hasGrids = set.GetGridCount() > 0;
    const int32_t last = Condition()->GetCount() - 1;
    GetControl<QWidget>(IDC_BUTTON_ADD_CONDITION)->setEnabled(hasGrids);
    GetControl<QWidget>(IDC_BUTTON_REMOVE_CONDITION)->setEnabled(last >= 1);
    GetControl<QWidget>(IDC_BUTTON_NEXT)->setEnabled(hasGrids && m_current < last);
    GetControl<QWidget>(IDC_BUTTON_PREVIOUS)->setEnabled(hasGrids && m_current > 0);
    m_showing = false;
    return true;
}

// Unlike ExchangeData(true), this shows no message and returns no result. It also does not rewrite
// the fields, which would disturb the cursor during typing. Typing 12 stores 1 and then 12.
void CDialogConditionGridSets::StoreQuietly() {
    if (m_showing || !HasSet()) return;
    CGridSet& set = Current();
    // A text that is not a number yet (being typed) keeps the set's value; OK and the
    // buttons read the fields again and say so.
    const std::pair<QLineEdit*, int32_t*> fields[] = {
        {m_minEdit, &m_minGood}, {m_maxEdit, &m_maxGood}, {m_nEdit, &m_minGrids}, {m_mEdit, &m_maxGrids}};
    for (auto [edit, value] : fields) ParseIntField(edit->text(), *value);
    set.SetMinGood(m_minGood);
    set.SetMaxGood(m_maxGood);
    set.SetMinGrids(m_minGrids);
    set.SetMaxGrids(m_maxGrids);
    set.SetName(m_name->text().toStdString());
    set.SetActive(!m_disable->isChecked());
    // Keeps the list row in step with the fields at every keystroke.
    ShowItem(m_current);
}

// Toggles a set only if it is already the current one; otherwise the double click changes nothing.
// The refresh updates both the check box and the list row.
void CDialogConditionGridSets::OnDoubleClickList(int32_t index) {
    if (index != m_current || !HasSet()) return;
    Current().SetActive(!Current().IsActive());
    ExchangeData(false);
}

// The step starts from the value in the set, not from the text in the field. If the field holds
// something unreadable, the last good value is shifted and the refresh replaces the text.
void CDialogConditionGridSets::OnDeltaPosSpin(int spinId, int delta) {
    if (!HasSet()) return;
    CGridSet& set = Current();
    switch (spinId) {
        case IDC_SPIN_MIN: set.SetMinGood(m_minSpin->Shifted(set.GetMinGood(), delta)); break;
        case IDC_SPIN_MAX: set.SetMaxGood(m_maxSpin->Shifted(set.GetMaxGood(), delta)); break;
        case IDC_SPIN_N: set.SetMinGrids(m_nSpin->Shifted(set.GetMinGrids(), delta)); break;
        case IDC_SPIN_M: set.SetMaxGrids(m_mSpin->Shifted(set.GetMaxGrids(), delta)); break;
        default: return;
    }
    ExchangeData(false);
}

// The mode is stored here and not by ExchangeData(true), so this is the one path from the radios
// to the set.
void CDialogConditionGridSets::OnRadioMode(int32_t mode) {
    if (HasSet()) Current().SetMode(mode);
}

// The editor works on a separate list, so cancelling leaves the set as it was. The reference to
// the set is held while the editor runs, which relies on exec being modal: no set can be removed
// from this dialog meanwhile.
void CDialogConditionGridSets::OnButtonEditGridSet() {
    if (!HasSet()) return;
    CGridSet& set = Current();
    // Declared outside the block so that the list outlives the editor built on it.
    CGridList grids = CGridList::MakeEmpty();
    for (int32_t i = 0; i < set.GetGridCount(); ++i) grids.Add(set.GetGrid(i));
    {
        CDialogGridEditor editor(grids, TeamNames(), this);
        editor.SetMultipleGrids(true);
        editor.SetAllowEmptyMatches(true);
        if (editor.exec() == QDialog::Accepted) {
            // The old grids go first because the editor returns the full list. Editing three grids
            // into four must give four, not seven.
            set.RemoveAllGrids();
            for (const CGrid* grid : editor.GetGrids()) set.AddGrid(*grid);
        }
    }
    // The grid count decides which buttons are enabled, so the controls are refreshed once the
    // editor is closed.
    ExchangeData(false);
}

void CDialogConditionGridSets::OnButtonResetFilters() {
    // A refused number stops the reset before the question is asked.
    if (!ExchangeData(true)) return;
    if (AfxMessageBox(GetText("MESSAGE_DELETE_CONFIRMATION"), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // The list is cut to its first row before the condition is reset, so that rows and sets agree
    // again. The lines below use Current() without a check and so depend on Reset leaving a set at
    // the current index.
    KeepFirstRowOnly();
    Condition()->Reset();
    TakeUnionCount();
    Current().SetName(FormatText(GetText("FILTER_NUMBER"), {1}));
    ExchangeData(false);
}
