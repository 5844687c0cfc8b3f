/*
 * Lets the user edit a list of preferences one at a time, each a grid of signs with a name, two
 * bounds and an enabled flag. List rows and the condition's items share the same order, so
 * m_current indexes both, and code that adds or removes one must do the same to the other. Most
 * commands first store the controls into the current preference, then act, then show the result,
 * with ExchangeData doing both transfers. The text between the quotes of a name is rebuilt from
 * the grid whenever a preference is shown.
 */
#include "dialogs/condition_prefered_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <utility>

#include "base/display_scales.h"
#include "dialogs/prefered_import_dialog.h"
#include "infra/text_exports.h"
#include "model/system_document.h"
#include "platform/message_box.h"
#include "ui/drawing_surface.h"
#include "ui/grid_sign_editor.h"
#include "ui/match_list_panel.h"
#include "ui/spin_button_ctrl.h"

namespace {

// Widths before display scaling. These entries, the keys below and the cells written by
// WriteListRow are matched by position, so a column must be moved in all three places.
constexpr int kColumnWidths[5] = {120, 60, 36, 36, 36};
constexpr const char* kColumnKeys[5] = {"LIST_NAME", "LIST_MATCHES", "LIST_MIN", "LIST_MAX", "LIST_ACTIVATED"};

// The numbers (from 1) of the game's matches whose sign set is exactly set.
std::string MatchNumbers(const CGrid& grid, uint8_t set) {
    // A number from 10 on gets a dot in front so that its digits cannot be read as two matches:
    // matches 1, 2 and 10 give "12.10". An empty result means that no match has exactly this set.
    std::string text;
    for (int m = 0; m < GetNbMatch(); ++m)
        if (grid.GetSignSet(m) == set) text += FormatText(m + 1 < 10 ? "%i" : ".%i", {m + 1});
    return text;
}

}  // namespace

// Walks the seven non-empty sign sets in a fixed order. Sets are compared for equality, so a match
// falls into one run at most, and a match without a sign into none. With sign 1 alone on matches 1
// and 3, and signs 1 and 2 on match 12, the result is "13p1,.12p12".
std::string BuildPreferenceSummary(const CGrid& grid) {
    struct Run {
        uint8_t set;
        std::initializer_list<int> signs;
    };
    const Run runs[] = {{SIGN_1, {0}},         {SIGN_N, {1}},          {SIGN_2, {2}},         {SIGN_1 | SIGN_N, {0, 1}},
                        {SIGN_1 | SIGN_2, {0, 2}}, {SIGN_N | SIGN_2, {1, 2}}, {SIGN_ALL, {0, 1, 2}}};
    std::string summary;
    for (const Run& run : runs) {
        const std::string numbers = MatchNumbers(grid, run.set);
        if (numbers.empty()) continue;
        summary += numbers + "p";
        for (int sign : run.signs) summary += GetSignLetter(sign);
        summary += ",";
    }
    // Each run ends with a comma, so the last one is dropped. A grid without signs leaves the
    // string empty, and pop_back must not be called on that.
    if (!summary.empty()) summary.pop_back();
    return summary;
}

// Cuts at the outermost quotes and keeps both of them, so the result can be passed through again
// and only the part between them is replaced. For example, Pref. 2 "13p1" becomes Pref. 2
// "13p1,5pN" once match 5 gets an N. Anything typed between the quotes is lost, while text outside
// them stays.
std::string ApplySummaryToName(const CPreference& preference) {
    const std::string& name = preference.GetName();
    const size_t first = name.find('"'), last = name.rfind('"');
    // Without a quote find gives npos; with a single one both searches stop at the same place.
    // Neither leaves a pair to fill.
    if (first == std::string::npos || last == first) return name;
    return name.substr(0, first + 1) + BuildPreferenceSummary(preference.GetGrid()) + name.substr(last);
}

// Creates and places the controls, connects them and registers the texts. No preference is read
// here: that waits for OnInitDialog, which makes sure there is one. The document may be null, and
// so may the generator grid.
CDialogConditionPrefered::CDialogConditionPrefered(CSystemDocument* document, CConditionPrefered* clone,
                                                   const CPackedGridList* unionGrids, int32_t unionCount,
                                                   const CTeamNames* teamNames, const CGrid* generatorGrid,
                                                   QWidget* parent)
    : CConditionDialogBase(clone, unionGrids, unionCount, parent),
      m_document(document),
      m_teamNames(teamNames),
      m_generatorGrid(generatorGrid) {
    const CDialogUnits& du = Units();
    // Pixels to dialog units, rounded up so that a control placed in units does not start inside a
    // picture placed in pixels. With a horizontal base of 6, 10 pixels give (40 + 5) / 6 = 7
    // units, where 6 would be too few.
    auto duX = [&](int pixels) { return (pixels * 4 + du.BaseX() - 1) / du.BaseX(); };
    auto duY = [&](int pixels) { return (pixels * 8 + du.BaseY() - 1) / du.BaseY(); };

    // The team names and the editor share the rows of the grid's pictures: placed in pixels.
    const int panelLeft = du.X(14), gridTop = du.Y(18);
    const int panelWidth = DisplayWidth(243), editorWidth = DisplayWidth(44), gridHeight = DisplayHeight(303);
    const int editorLeft = panelLeft + panelWidth + 2;
    const int fieldsX = duX(editorLeft + editorWidth) + 10;
    // The quick fill buttons end at 92 + 14 = 106, so 112 keeps 6 units below them even when the
    // pictures are short.
    const int groupBottom = std::max(duY(gridTop + gridHeight) + 6, 112);
    // The lower half needs the minimum of 436: the apply button then starts at 436 - 142 = 294,
    // just right of the button column that ends at 232 + 60 = 292.
    const int width = std::max(fieldsX + 240, 436);

    AddControl<QGroupBox>(IDC_STATIC_GROUP_PREFERENCE, 7, 4, width - 14, groupBottom - 4);
    m_matchList = new CMatchListPanel(this);
    SetControlId(m_matchList, IDC_MATCH_LIST);
    m_matchList->setGeometry(panelLeft, gridTop, panelWidth, gridHeight);
    m_matchList->SetTeamNames(m_teamNames);
    m_editor = new CGridSignEditor(&m_editGrid, this);
    SetControlId(m_editor, IDC_GRID_EDITOR);
    m_editor->setGeometry(editorLeft, gridTop, editorWidth, gridHeight);

    AddControl<QLabel>(IDC_STATIC_PREFERENCE_NAME, fieldsX, 20, 40, 8);
    // The terms add up to a right edge at width - 15, which is 8 units inside the group box ending
    // at width - 7.
    m_nameEdit = AddControl<QLineEdit>(IDC_EDIT_NAME, fieldsX + 42, 18, width - 14 - fieldsX - 42 + 7 - 8, 13);
    AddControl<QLabel>(IDC_STATIC_NB_PREFERENCE_MATCH, fieldsX, 38, 196, 8);
    AddControl<QLabel>(IDC_STATIC_NB_MATCHES, fieldsX + 198, 38, 24, 8);
    AddControl<QLabel>(IDC_STATIC_NB_GOOD_PREFERENCE, fieldsX, 56, 116, 8);
    AddControl<QLabel>(-1, fieldsX + 118, 56, 14, 8, QStringLiteral("min"));
    m_minEdit = AddControl<QLineEdit>(IDC_EDIT_MIN, fieldsX + 134, 54, 26, 13);
    m_minSpin = AddControl<CSpinButtonCtrl>(IDC_SPIN_MIN, fieldsX + 160, 54, 10, 13);
    AddControl<QLabel>(IDC_STATIC_MAX, fieldsX + 176, 56, 16, 8);
    m_maxEdit = AddControl<QLineEdit>(IDC_EDIT_MAX, fieldsX + 194, 54, 26, 13);
    m_maxSpin = AddControl<CSpinButtonCtrl>(IDC_SPIN_MAX, fieldsX + 220, 54, 10, 13);
    for (QLineEdit* edit : {m_minEdit, m_maxEdit}) edit->setAlignment(Qt::AlignRight);
    m_disableCheck = AddControl<QCheckBox>(IDC_CHECK_DISABLE_PREFERENCE, fieldsX, 74, width - 14 - fieldsX, 10);
    const int quickIds[4] = {IDC_BUTTON_ERASE_PREFERENCE, IDC_BUTTON_SELECT_DOUBLE, IDC_BUTTON_SELECT_TREBLE,
                             IDC_BUTTON_SELECT_MULTIPLE};
    for (int i = 0; i < 4; ++i) {
        auto* button = AddControl<QPushButton>(quickIds[i], fieldsX + i * 56, 92, 52, 14);
        // The id is captured by value because both the array and the loop counter are gone when
        // the button is clicked.
        connect(button, &QPushButton::clicked, this, [this, id = quickIds[i]] { OnQuickFill(id); });
    }

    const int listTop = groupBottom + 6;
    AddControl<QGroupBox>(IDC_GROUP_LIST_OF_PREFERENCE_TO_APPLY, 7, listTop, width - 14, 100);
    m_list = AddControl<QTreeWidget>(IDC_LIST_PREFERENCES, 15, listTop + 12, 210, 82);
    SetUpReportList(m_list, 5, QAbstractItemView::SingleSelection);
    for (int c = 0; c < 5; ++c) m_list->setColumnWidth(c, DisplayWidth(kColumnWidths[c]));
    // The row is looked up at the time of the press, since earlier removals may have moved the
    // item.
    connect(m_list, &QTreeWidget::itemPressed, this,
            [this](QTreeWidgetItem* item) { OnListClick(m_list->indexOfTopLevelItem(item)); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { OnListDoubleClick(m_list->indexOfTopLevelItem(item)); });

    auto button = [this](int id, int x, int y, int cx, void (CDialogConditionPrefered::*handler)(),
                         const QString& text = {}) {
        auto* b = AddControl<QPushButton>(id, x, y, cx, 14, text);
        // Qt makes push buttons of a dialog candidates for the Enter key; this takes these out, so
        // that Enter in a field does not run one of them.
        b->setAutoDefault(false);
        // The number button passes no handler: it only displays the position of the current
        // preference.
        if (handler) connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    button(IDC_BUTTON_ADD_CONDITION, 232, listTop + 12, 60, &CDialogConditionPrefered::OnButtonNew);
    button(IDC_BUTTON_REMOVE_CONDITION, 232, listTop + 30, 60, &CDialogConditionPrefered::OnButtonDelete);
    button(IDC_BUTTON_RESET_FILTERS, 232, listTop + 48, 60, &CDialogConditionPrefered::OnButtonReset);
    button(IDC_BUTTON_PREVIOUS, 232, listTop + 74, 18, &CDialogConditionPrefered::OnButtonPrevious, "<<");
    button(IDC_BUTTON_NUMBER, 251, listTop + 74, 22, nullptr);
    button(IDC_BUTTON_NEXT, 274, listTop + 74, 18, &CDialogConditionPrefered::OnButtonNext, ">>");
    const int applyX = width - 14 - 128;
    button(IDC_BUTTON_FILTER_GRID, applyX, listTop + 12, 128, &CDialogConditionPrefered::OnButtonFilterGrid);
    AddCountControl(applyX + 29, listTop + 30, 70);

    // The list's group box is 100 units high, which leaves a gap of 6 above the bottom row. The 21
    // units added below are a button height of 14 and a margin of 7.
    const int bottom = listTop + 106;
    button(IDC_BUTTON_IMPORT_CHALLENGE, 7, bottom, 200, &CDialogConditionPrefered::OnButtonImportChallenge);
    AddOkCancel(width - 114, width - 57, bottom);
    SetTemplateSize(width, bottom + 21);

    // textChanged also fires when the program sets the text, unlike textEdited, so OnEditChanged
    // has to tell the two apart through m_showing.
    for (QLineEdit* edit : {m_nameEdit, m_minEdit, m_maxEdit})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { OnEditChanged(edit); });
    connect(m_disableCheck, &QCheckBox::toggled, this, [this] { OnEditChanged(nullptr); });
    // The spin starts from the stored bound, not from the text of the edit, so a half-typed number
    // does not affect the step. Showing afterwards rewrites the edit.
    connect(m_minSpin, &CSpinButtonCtrl::DeltaPos, this, [this](int d) {
        Current().SetMinGood(m_minSpin->Shifted(Current().GetMinGood(), d));
        ExchangeData(false);
    });
    connect(m_maxSpin, &CSpinButtonCtrl::DeltaPos, this, [this](int d) {
        Current().SetMaxGood(m_maxSpin->Shifted(Current().GetMaxGood(), d));
        ExchangeData(false);
    });

    auto* forwarder = new CMouseForwarder(this);
    forwarder->Add(
        m_editor, [this](int x, int y) { m_editor->TrackMouse(x, y); }, [this](int x, int y) { OnEditorClick(x, y); });

    // The texts must be registered before ApplyTexts looks them up in OnInitDialog.
    FillTexts();
}

// Each entry is a key, the English text and the French text. Keys spelled like a control id are
// put on that control by ApplyTexts; the others are column titles, messages or name patterns,
// fetched with GetText when needed.
void CDialogConditionPrefered::FillTexts() {
    AddText("DIALOG_TITLE", "Filters on favorites' results and matches groups",
            "Filtres sur les préférences par groupe de matchs");
    AddText("IDC_STATIC_GROUP_PREFERENCE", "Edit your favorites", "Edition de vos préférences");
    AddText("IDC_STATIC_PREFERENCE_NAME", "Name:", "Nom:");
    AddText("IDC_BUTTON_ERASE_PREFERENCE", "Reset", "Effacer");
    AddText("IDC_BUTTON_SELECT_DOUBLE", "Doubles", "Doubles");
    AddText("IDC_BUTTON_SELECT_TREBLE", "Trebles", "Triples");
    AddText("IDC_BUTTON_SELECT_MULTIPLE", "Multiples", "Multiples");
    AddText("IDC_STATIC_NB_PREFERENCE_MATCH", "Number of match with favorites:",
            "Nombre de matches concernés par vos préférences:");
    AddText("IDC_STATIC_NB_GOOD_PREFERENCE", "Number of good favorites:", "Nombre de bonnes préférences:");
    AddText("IDC_STATIC_MIN", "min", "min");
    AddText("IDC_STATIC_MAX", "max", "max");
    AddText("IDC_CHECK_DISABLE_PREFERENCE", "Disable (do not take this favorite's filter into account)",
            "Désactiver (ne pas tenir compte de cette préférence)");
    AddText("IDC_GROUP_LIST_OF_PREFERENCE_TO_APPLY", "List of favorites filters to apply",
            "Liste des préférences à appliquer");
    AddText("IDC_BUTTON_REMOVE_CONDITION", "Delete", "Supprimer");
    AddText("IDC_BUTTON_ADD_CONDITION", "New", "Nouveau");
    AddText("IDC_BUTTON_RESET_FILTERS", "Reset", "Remize à zéro");
    AddText("IDC_BUTTON_FILTER_GRID", "Apply the favorites' filter", "Appliquer les préférences");
    AddText("IDC_BUTTON_IMPORT_CHALLENGE", "Import the players' predictions from Marvessa",
            "Importer les pronostics du Concours Marvessa");
    AddText("IDCANCEL", "Cancel", "Annuler");
    AddText("IDOK", "OK", "Valider");
    AddText("LIST_NAME", "Name", "Nom");
    AddText("LIST_MATCHES", "matches", "matches");
    AddText("LIST_MIN", "min", "min");
    AddText("LIST_MAX", "max.", "max.");
    AddText("LIST_ACTIVATED", "Dis.", "Act.");
    AddText("MESSAGE_DELETE_CONFIRMATION", "Are you sure you want to delete all your preferences?",
            "Etes-vous sur de vouloir supprimer toutes vos préférences?");
    // The empty pair of quotes is the place that ApplySummaryToName fills. A translation without
    // the two quotes would leave new preferences without a summary.
    AddText("PREFERENCE_NUMBER", "Pref. %i \"\"", "Préf. %i \"\"");
    AddText("WARNING_NO_MATCH", "Your preference named <%s> do not use any match and will thus be removed.",
            "Votre filtre de préférences nommé <%s> ne concerne aucun match et va donc être supprimé.");
}

// Pairs each control id with its text key. A new translated control needs an entry here as well as
// one in FillTexts.
void CDialogConditionPrefered::ApplyTexts() {
    ApplyTitle();
    for (auto [id, key] : {std::pair<int, const char*>{IDC_STATIC_GROUP_PREFERENCE, "IDC_STATIC_GROUP_PREFERENCE"},
                           {IDC_STATIC_PREFERENCE_NAME, "IDC_STATIC_PREFERENCE_NAME"},
                           {IDC_BUTTON_ERASE_PREFERENCE, "IDC_BUTTON_ERASE_PREFERENCE"},
                           {IDC_BUTTON_SELECT_DOUBLE, "IDC_BUTTON_SELECT_DOUBLE"},
                           {IDC_BUTTON_SELECT_TREBLE, "IDC_BUTTON_SELECT_TREBLE"},
                           {IDC_BUTTON_SELECT_MULTIPLE, "IDC_BUTTON_SELECT_MULTIPLE"},
                           {IDC_STATIC_NB_PREFERENCE_MATCH, "IDC_STATIC_NB_PREFERENCE_MATCH"},
                           {IDC_STATIC_NB_GOOD_PREFERENCE, "IDC_STATIC_NB_GOOD_PREFERENCE"},
                           {IDC_STATIC_MAX, "IDC_STATIC_MAX"},
                           {IDC_CHECK_DISABLE_PREFERENCE, "IDC_CHECK_DISABLE_PREFERENCE"},
                           {IDC_GROUP_LIST_OF_PREFERENCE_TO_APPLY, "IDC_GROUP_LIST_OF_PREFERENCE_TO_APPLY"},
                           {IDC_BUTTON_REMOVE_CONDITION, "IDC_BUTTON_REMOVE_CONDITION"},
                           {IDC_BUTTON_ADD_CONDITION, "IDC_BUTTON_ADD_CONDITION"},
                           {IDC_BUTTON_RESET_FILTERS, "IDC_BUTTON_RESET_FILTERS"},
                           {IDC_BUTTON_FILTER_GRID, "IDC_BUTTON_FILTER_GRID"},
                           {IDC_BUTTON_IMPORT_CHALLENGE, "IDC_BUTTON_IMPORT_CHALLENGE"},
                           {IDCANCEL, "IDCANCEL"},
                           {IDOK, "IDOK"}})
        ApplyItemText(id, key);
    QStringList headers;
    for (const char* key : kColumnKeys) headers << QString::fromStdString(GetText(key));
    m_list->setHeaderLabels(headers);
}

// The texts come first, then the spin ranges, since a bound counts matches and so runs from 0 to
// the number of matches. An empty condition gets its first preference before anything is shown,
// because Current() needs an item to refer to.
void CDialogConditionPrefered::OnInitDialog() {
    ApplyTexts();
    const int32_t n = GetNbMatch();
    m_minSpin->SetRange(0, n);
    m_maxSpin->SetRange(0, n);
    if (Condition()->GetCount() > 0)
        FillList();
    else
        NewPreference();
    ExchangeData(false);
}

// Counts by subtraction: with 15 matches of which 11 have no sign, 4 are concerned. Zero marks an
// empty preference, which RemoveEmptyPreference may drop.
int32_t CDialogConditionPrefered::CountConcernedMatches() const {
    return GetNbMatch() - Current().GetGrid().CountMatchesWithSigns(0);
}

// Returns false when there is nothing to exchange or a bound cannot be read; callers that store
// must then give up their action, so that the user can correct the field.
bool CDialogConditionPrefered::ExchangeData(bool store) {
    CConditionPrefered* condition = Condition();
    if (!condition || condition->GetCount() == 0) return false;
    CPreference& preference = Current();
    if (store) {
        int32_t min = preference.GetMinGood(), max = preference.GetMaxGood();
        // If the first field fails, the second is not read and max keeps the value the preference
        // already had. The name and the check box are stored in either case.
        const bool ok = ExchangeIntField(m_minEdit, min) && ExchangeIntField(m_maxEdit, max);
        preference.SetMinGood(min);
        preference.SetMaxGood(max);
        preference.SetName(m_nameEdit->text().toStdString());
        preference.SetEnabled(!m_disableCheck->isChecked());
        return ok;
    }
    // Setting texts and the check box below emits the same signals as the user's input. While this
    // flag is up OnEditChanged ignores them; otherwise a half-filled dialog would be stored back
    // into the preference.
    m_showing = true;
    const int32_t concerned = CountConcernedMatches();
    SetItemText(IDC_STATIC_NB_MATCHES, std::to_string(concerned));
    const std::string name = ApplySummaryToName(preference);
    // The refreshed name goes into the preference too, so showing is not a pure read: the summary
    // in the stored name follows the grid.
    preference.SetName(name);
    // setText moves the cursor to the end, so it is called only when the text really differs;
    // otherwise typing in the middle of a name would jump at each key.
    if (m_nameEdit->text().toStdString() != name) m_nameEdit->setText(QString::fromStdString(name));
    // The bound being typed keeps its text until it is a number again.
    if (m_typing != m_minEdit) m_minEdit->setText(QString::number(preference.GetMinGood()));
    if (m_typing != m_maxEdit) m_maxEdit->setText(QString::number(preference.GetMaxGood()));
    m_disableCheck->setChecked(!preference.IsEnabled());
    WriteListRow(m_current, preference);
    SetItemText(IDC_BUTTON_NUMBER, std::to_string(m_current + 1));
    ShowCount();
    // New, Previous and Next are blocked while the current preference has no sign, so it cannot be
    // left behind by those buttons. Delete needs a second preference, as one must remain.
    const int32_t last = condition->GetCount() - 1;
    GetControl<QWidget>(IDC_BUTTON_ADD_CONDITION)->setEnabled(concerned >= 1);
    GetControl<QWidget>(IDC_BUTTON_REMOVE_CONDITION)->setEnabled(last >= 1);
    GetControl<QWidget>(IDC_BUTTON_PREVIOUS)->setEnabled(concerned >= 1 && m_current > 0);
    GetControl<QWidget>(IDC_BUTTON_NEXT)->setEnabled(concerned >= 1 && m_current < last);
    m_showing = false;
    return true;
}

// The counterpart of ExchangeData(true) for use during typing. A bound whose text does not parse
// keeps its stored value, while the name and the enabled flag are taken as they are.
void CDialogConditionPrefered::StoreQuietly() {
    CPreference& preference = Current();
    int32_t value = 0;
    if (ParseIntField(m_minEdit->text(), value)) preference.SetMinGood(value);
    if (ParseIntField(m_maxEdit->text(), value)) preference.SetMaxGood(value);
    preference.SetName(m_nameEdit->text().toStdString());
    preference.SetEnabled(!m_disableCheck->isChecked());
}

// Stores at each change and shows at once, so the list row and the summary keep up with typing.
// m_typing protects the bound being typed from being rewritten and is cleared afterwards. The
// check box passes null, so both bounds are then refreshed.
void CDialogConditionPrefered::OnEditChanged(QLineEdit* edit) {
    // The first test stops the echo of the dialog's own updates; the second covers the time before
    // a first preference exists, when Current() has nothing to return.
    if (m_showing || Condition()->GetCount() == 0) return;
    m_typing = edit;
    StoreQuietly();
    ExchangeData(false);
    m_typing = nullptr;
}

// Works from the preference passed in, not from the current one, because FillList writes rows that
// are not selected. A row that does not exist is skipped.
void CDialogConditionPrefered::WriteListRow(int row, const CPreference& preference) {
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    if (!item) return;
    const int32_t concerned = GetNbMatch() - preference.GetGrid().CountMatchesWithSigns(0);
    item->setText(0, QString::fromStdString(preference.GetName()));
    item->setText(1, QString::number(concerned));
    item->setText(2, QString::number(preference.GetMinGood()));
    item->setText(3, QString::number(preference.GetMaxGood()));
    item->setText(4, preference.IsEnabled() ? QStringLiteral("A") : QStringLiteral("d"));
}

// The blank item must be in the list before it is written, since WriteListRow finds it by its
// index. The list owns it from then on.
void CDialogConditionPrefered::AddListRow(const CPreference& preference) {
    m_list->addTopLevelItem(new QTreeWidgetItem);
    WriteListRow(m_list->topLevelItemCount() - 1, preference);
}

// Rows are added in item order, which sets up the match between row and index that the other
// methods rely on.
void CDialogConditionPrefered::FillList() {
    m_list->clear();
    for (int32_t i = 0; i < Condition()->GetCount(); ++i) AddListRow(Condition()->GetItem(i));
    SelectPreference(m_current);
}

// The editor was given the address of m_editGrid in the constructor, so replacing the contents and
// repainting is enough to show another grid.
void CDialogConditionPrefered::ShowEditorGrid() {
    m_editGrid = Current().GetGrid();
    m_editor->update();
}

// Limits the index by the number of rows, so rows must be added or removed before the call. After
// deleting the last of three, index 2 becomes 1; after deleting the first, 0 stays and now means
// the next one. At least one preference must exist, since its grid is read at the end. Only
// presses are connected, so setting the current item here does not come back as a click.
void CDialogConditionPrefered::SelectPreference(int32_t index) {
    const int32_t last = m_list->topLevelItemCount() - 1;
    m_current = std::max(0, std::min(index, last));
    if (QTreeWidgetItem* item = m_list->topLevelItem(m_current)) {
        m_list->setCurrentItem(item);
        m_list->scrollToItem(item);
    }
    ShowEditorGrid();
}

// The first preference takes the generator grid if there is one; later ones copy the grid being
// edited, as a start for a variant. m_current still means the old selection until SelectPreference
// at the end.
void CDialogConditionPrefered::NewPreference() {
    CConditionPrefered* condition = Condition();
    const int32_t i = condition->AddItem();
    CPreference& preference = condition->GetItem(i);
    if (i == 0) {
        if (m_generatorGrid) preference.SetGrid(*m_generatorGrid);
    } else {
        preference.SetGrid(condition->GetItem(m_current).GetGrid());
    }
    // The number is the count after adding, so it is a label and not an identifier: it does not
    // follow the row when others are deleted.
    preference.SetName(FormatText(GetText("PREFERENCE_NUMBER"), {condition->GetCount()}));
    AddListRow(preference);
    SelectPreference(i);
}

// Drops the current preference if it has no sign on any match, unless it is the last one left. The
// message comes first because it needs the name. Row and item are then both removed before
// SelectPreference, which counts the rows and reads the item.
void CDialogConditionPrefered::RemoveEmptyPreference() {
    CConditionPrefered* condition = Condition();
    if (CountConcernedMatches() != 0 || condition->GetCount() < 2) return;
    AfxMessageBox(FormatText(GetText("WARNING_NO_MATCH"), {Current().GetName()}), MB_OK | MB_ICONWARNING);
    // takeTopLevelItem hands the item over to the caller, so it has to be deleted here.
    delete m_list->takeTopLevelItem(m_current);
    condition->RemoveItem(m_current);
    SelectPreference(m_current);
}

// The click changes the editor's copy; the preference gets it only when ClickAt reports a change.
// Showing afterwards updates the summary and the match count.
void CDialogConditionPrefered::OnEditorClick(int x, int y) {
    StoreAndShow([&] {
        if (m_editor->ClickAt(x, y)) Current().SetGrid(m_editGrid);
    });
}

// The controls are stored before NewPreference moves m_current, so the typed values end up in the
// old preference and not in the new one.
void CDialogConditionPrefered::OnButtonNew() {
    StoreAndShow([this] { NewPreference(); });
}

void CDialogConditionPrefered::OnButtonDelete() {
    // Keeps the last preference even if this is called without the button, which is disabled in
    // that case.
    if (Condition()->GetCount() < 2) return;
    StoreAndShow([this] {
        delete m_list->takeTopLevelItem(m_current);
        Condition()->RemoveItem(m_current);
        SelectPreference(m_current);
    });
}

void CDialogConditionPrefered::OnButtonPrevious() {
    StoreAndShow([this] { SelectPreference(m_current - 1); });
}

void CDialogConditionPrefered::OnButtonNext() {
    StoreAndShow([this] { SelectPreference(m_current + 1); });
}

// Moves to the clicked row and may drop the empty preference being left. With preference 1 current
// and empty, a click on row 3 removes row 1, so the clicked one is now row 2. If the current one
// is below the clicked row, the index stays.
void CDialogConditionPrefered::OnListClick(int row) {
    if (row < 0 || row == m_current) return;
    StoreAndShow([this, row] {
        const int32_t before = Condition()->GetCount();
        // Remembered because RemoveEmptyPreference selects again and can change m_current.
        const int32_t removed = m_current;
        RemoveEmptyPreference();
        const bool gone = Condition()->GetCount() < before;
        SelectPreference(gone && removed < row ? row - 1 : row);
    });
}

// The first press of the double click has normally made the row current already. If it did not,
// the row differs and nothing is toggled. Showing brings the check box and the last column into
// line.
void CDialogConditionPrefered::OnListDoubleClick(int row) {
    if (row != m_current) return;
    Current().SetEnabled(!Current().IsEnabled());
    ExchangeData(false);
}

// An empty preference is dropped before counting, so it takes no part in the count. The new count
// is recorded before the final show, which displays it.
void CDialogConditionPrefered::OnButtonFilterGrid() {
    StoreAndShow([this] {
        RemoveEmptyPreference();
        SetLastCount(CountAcceptedGrids());
    });
}

// Goes back to a single preference made from the generator grid. An unreadable bound or any answer
// but Yes leaves the list as it was.
void CDialogConditionPrefered::OnButtonReset() {
    if (!ExchangeData(true)) return;
    if (AfxMessageBox(GetText("MESSAGE_DELETE_CONFIRMATION"), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    CConditionPrefered* condition = Condition();
    // One item is kept so that Current() stays valid. Removing from the front makes m_current
    // stale, which the selection of 0 after the loop puts right.
    while (condition->GetCount() > 1) {
        delete m_list->takeTopLevelItem(0);
        condition->RemoveItem(0);
    }
    SelectPreference(0);
    condition->Reset();
    CPreference& preference = Current();
    if (m_generatorGrid) preference.SetGrid(*m_generatorGrid);
    ShowEditorGrid();
    TakeUnionCount();
    preference.SetName(FormatText(GetText("PREFERENCE_NUMBER"), {1}));
    ExchangeData(false);
}

// Starts from a new grid, which is all that the erase button uses; without a generator grid the
// other three buttons do the same. Otherwise the unwanted matches are blanked in a copy of the
// generator grid. If three matches have 1, 2 and 3 signs, Doubles keeps the second, Trebles the
// third and Multiples both.
void CDialogConditionPrefered::OnQuickFill(int id) {
    CPreference& preference = Current();
    CGrid grid;
    if (id != IDC_BUTTON_ERASE_PREFERENCE && m_generatorGrid) {
        grid = *m_generatorGrid;
        for (int m = 0; m < GetNbMatch(); ++m) {
            const int signs = grid.GetSignCount(m);
            const bool keep = id == IDC_BUTTON_SELECT_DOUBLE   ? signs == 2
                              : id == IDC_BUTTON_SELECT_TREBLE ? signs == 3
                                                               : signs != 1;
            if (!keep) grid.SetSignSet(m, 0);
        }
    }
    // An unchanged grid needs neither storing nor repainting.
    if (grid.IsEqual(preference.GetGrid())) return;
    preference.SetGrid(grid);
    ShowEditorGrid();
    ExchangeData(false);
}

// Adds one preference per player behind the existing ones, which stay as they are. The import
// dialog opens even without a document, but its result is then ignored.
void CDialogConditionPrefered::OnButtonImportChallenge() {
    const CGridInfo* record = m_document ? &m_document->GetGridInfo() : nullptr;
    CDialogConditionPreferedImport import(record, this);
    if (import.exec() != QDialog::Accepted || !record) return;
    CConditionPrefered* condition = Condition();
    const CConcoursPlayers& players = record->GetPlayers();
    for (int32_t p = 0; p < players.GetCount(); ++p) {
        const int32_t i = condition->AddItem();
        CPreference& preference = condition->GetItem(i);
        preference.SetGrid(players.GetPrediction(p));
        // This pattern has no double quotes, so unless the player's name brings a pair, no summary
        // is put into it.
        preference.SetName(FormatText("Préf n'%i : %s", {condition->GetCount(), players.GetName(p)}));
        // The bounds and the disable choice are common to all imported preferences. They can still
        // be read here because the import dialog is a local object that outlives its exec call.
        preference.SetMinGood(import.GetMin());
        preference.SetMaxGood(import.GetMax());
        preference.SetEnabled(import.GetDisable() == 0);
        AddListRow(preference);
        // Each new one is selected in turn, so the last player's preference is the one shown at
        // the end.
        SelectPreference(i);
    }
    ExchangeData(false);
}
