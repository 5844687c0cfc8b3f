/*
 * Edits the odds rows of a condition, one at a time, with every control placed by hand in the
 * constructor. A row's values pass through held members on their way to and from the controls, and
 * ExchangeData moves them both ways. Most button handlers follow one path: store the controls into
 * the current row and stop if a field is refused, change the row, then show it again. Since
 * showing overwrites the controls, a handler that skips the store drops typed values not yet in
 * the row. The base class handles moving between rows through m_current and calls back into
 * NewRow, ShowItem, RemoveRowAt and DropEmptyRow.
 */
#include "dialogs/condition_odds_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <algorithm>

#include "base/display_scales.h"
#include "base/import_export.h"
#include "dialogs/match_rows_layout.h"
#include "infra/text_exports.h"
#include "model/grid_info.h"
#include "model/percentage_generator.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "ui/match_list_panel.h"

namespace {

// Widths before scaling; ApplyTexts passes them through DisplayWidth.
constexpr int kNameColumnWidth = 252;
constexpr int kActivatedColumnWidth = 36;
// What the platform's message boxes show of a file error.
constexpr size_t kMaxErrorText = 255;

// A message longer than 255 characters is cut; a shorter or empty one passes whole, since substr
// from 0 cannot throw.
void ShowFileError(const CFileException& e) {
    AfxMessageBox(std::string(e.what()).substr(0, kMaxErrorText), MB_OK | MB_ICONERROR);
}

}  // namespace

// The record is kept by reference, so it must outlive the dialog. The controls are built here, but
// texts and rows only reach them in OnInitDialog.
CDialogConditionOdds::CDialogConditionOdds(CConditionOdds* clone, const CPackedGridList* unionGrids,
                                           int32_t unionCount, const CGridInfo& info, QWidget* parent)
    : CConditionListDialogBase(clone, unionGrids, unionCount, parent), m_info(info) {
    BuildTemplate();
    FillTexts();
}

CDialogConditionOdds::~CDialogConditionOdds() = default;

// Lays out two parts from left to right: the match panel with its checks and odds, then a column
// where y moves down block by block. The widgets are children of the dialog, which deletes them,
// so the members are plain pointers. m_list is made here, before the base class can fill it.
void CDialogConditionOdds::BuildTemplate() {
    const CDialogUnits& du = Units();
    // The odds share the rows of the team-name panel, so they are placed in its pixels.
    const CMatchRowsLayout rows(du);
    const int rowPitch = rows.rowPitch, panelWidth = rows.panelWidth, panelHeight = rows.panelHeight;
    const int groupLeft = rows.groupLeft, groupTop = rows.groupTop, panelLeft = rows.panelLeft;
    const int headerTop = rows.headerTop, rowsTop = rows.rowsTop;
    // One column of checks, then three of edits, each edit followed by its gap; groupRight adds a
    // small margin, so the frame follows any change of width.
    const int checkLeft = panelLeft + panelWidth + du.X(4), checkWidth = du.X(12);
    const int editWidth = du.X(24), editGap = du.X(3);
    const int editsLeft = checkLeft + checkWidth;
    const int groupRight = editsLeft + 3 * (editWidth + editGap) + du.X(4);
    const int groupBottom = rows.groupBottom;
    // Gives a widget its id and its pixel rectangle. GetControl and SetItemText look controls up
    // by that id later, so a control must be placed before it is used that way.
    auto place = [](QWidget* w, int id, int x, int y, int cx, int cy) {
        SetControlId(w, id);
        w->setGeometry(x, y, cx, cy);
        return w;
    };

    place(new QGroupBox(this), IDC_GROUP_ODDS, groupLeft, groupTop, groupRight - groupLeft, groupBottom - groupTop);
    m_panel = new CMatchListPanel(this);
    place(m_panel, IDC_MATCH_LIST, panelLeft, rowsTop, panelWidth, panelHeight);
    // The panel receives the address of names held by the record, one more reason the record must
    // live as long as the dialog.
    m_panel->SetTeamNames(&m_info.GetTeamNames());

    const QFont rowFont = MatchRowFont(*this, rowPitch);
    AddSignHeaders(this, editsLeft, headerTop, editWidth, editGap, du.Y(9));
    // Rows are made up to kMaxMatches whatever the game; ExchangeData disables the checks past its
    // last match. The ids leave room for 16 rows: odds run from 1268 to 1268 + 3 * 15 + 2 = 1315,
    // checks from 1316 to 1331, and 1332 is already IDC_RADIO_ODDS_ADD.
    for (int m = 0; m < kMaxMatches; ++m) {
        const int y = rowsTop + m * rowPitch;
        auto* check = new QCheckBox(this);
        place(check, MatchCheckId(m), checkLeft, y, checkWidth, rowPitch - 1);
        m_matchChecks[static_cast<size_t>(m)] = check;
        // Storing then showing unlocks or locks the odds of the match and updates the navigation
        // buttons. It listens to clicked, which setChecked does not raise, so showing a row does
        // not come back here.
        connect(check, &QCheckBox::clicked, this, [this] {
            if (ExchangeData(true)) ExchangeData(false);
        });
        for (int k = 0; k < 3; ++k) {
            auto* edit = new QLineEdit(this);
            StyleMatchRowEdit(edit, rowFont);
            place(edit, OddEditId(m, k), editsLeft + k * (editWidth + editGap), y, editWidth, rowPitch - 1);
            m_oddEdits[static_cast<size_t>(m)][static_cast<size_t>(k)] = edit;
        }
    }

    // The row's own settings and the commands, in a column beside the odds.
    const int left = groupRight + du.X(7);
    const int width = du.X(240);
    const int right = left + width;
    int y = groupTop;
    place(new QLabel(this), IDC_STATIC_PREFERENCE_NAME, left, y + du.Y(3), du.X(40), du.Y(8));
    m_name = new QLineEdit(this);
    m_name->setMaxLength(255);
    place(m_name, IDC_EDIT_NAME, left + du.X(42), y, width - du.X(42), du.Y(13));
    // textEdited comes from typing only, not from setText, so the list item follows each key while
    // a shown row triggers nothing.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Only the name: the other fields are read when the user acts on them.
        if (m_showing || !Condition()) return;
        Row().SetName(text.toStdString());
        ShowItem(m_current);
    });

    y += du.Y(20);
    // The group makes the two modes exclusive. The loop below builds the sum line first, then the
    // product line one step lower, with the same columns.
    auto* modes = new QButtonGroup(this);
    const int boundWidth = du.X(32), andWidth = du.X(14), opWidth = du.X(16);
    // The radio takes what the other parts leave: in dialog units 240 - 2 * 32 - 14 - 16 - 6 =
    // 140, the last 6 being the gap before the button at the right edge.
    const int radioWidth = width - 2 * boundWidth - andWidth - opWidth - du.X(6);
    for (int product = 0; product < 2; ++product) {
        const int rowY = y + product * du.Y(18);
        auto* radio = new QRadioButton(this);
        place(radio, product ? IDC_RADIO_ODDS_MULTIPLY : IDC_RADIO_ODDS_ADD, left, rowY, radioWidth, du.Y(13));
        modes->addButton(radio);
        (product ? m_productRadio : m_sumRadio) = radio;
        connect(radio, &QRadioButton::clicked, this, [this, product] { OnButtonMode(product != 0); });
        int x = left + radioWidth;
        for (int b = 0; b < 2; ++b) {
            auto* edit = new QLineEdit(this);
            edit->setAlignment(Qt::AlignRight);
            const int id = product ? (b ? IDC_EDIT_PRODUCT_MAX : IDC_EDIT_PRODUCT_MIN) : (b ? IDC_EDIT_SUM_MAX : IDC_EDIT_SUM_MIN);
            place(edit, id, x, rowY, boundWidth, du.Y(13));
            // Sum bounds take places 0 and 1, product bounds 2 and 3: the product maximum is 2 * 1
            // + 1 = 3. ReadFields and ExchangeData list their bounds in this same order.
            m_boundEdits[static_cast<size_t>(2 * product + b)] = edit;
            x += boundWidth;
            if (b == 0) {
                auto* label = new QLabel(this);
                label->setAlignment(Qt::AlignCenter);
                place(label, product ? IDC_STATIC_AND_2 : IDC_STATIC_AND, x, rowY, andWidth, du.Y(13));
                x += andWidth;
            }
        }
        auto* op = new QPushButton(product ? QStringLiteral("*") : QStringLiteral("+"), this);
        place(op, product ? IDC_BUTTON_BOUNDS_MULTIPLY : IDC_BUTTON_BOUNDS_ADD, right - opWidth, rowY, opWidth, du.Y(13));
        connect(op, &QPushButton::clicked, this, [this, product] { OnButtonBounds(product != 0); });
    }
    y += du.Y(38);
    m_disable = new QCheckBox(this);
    place(m_disable, IDC_CHECK_DISABLE_CONDITION_ODDS, left, y, width, du.Y(10));
    connect(m_disable, &QCheckBox::clicked, this, [this] {
        if (ExchangeData(true)) ExchangeData(false);
    });

    // Quick odds for every match of the game.
    y += du.Y(16);
    const int quickGap = du.X(3);
    const int xWidth = du.X(16), zeroWidth = du.X(30);
    // The two wide buttons share what is left after the narrow ones and three gaps. The last one
    // gets the remainder, so an odd width still ends flush: 101 pixels split into 50 and 51.
    const int wideWidth = (width - xWidth - zeroWidth - 3 * quickGap) / 2;
    int x = left;
    struct Quick {
        int id;
        const char* caption;
        int w;
    };
    // The captions are only text. The odds a button sets are passed where it is connected, at the
    // end of this method, so a change to one needs the same change to the other.
    for (const Quick& q : {Quick{IDC_BUTTON_ALL_MATCHES, "X", xWidth}, Quick{IDC_BUTTON_ODDS_ZERO, "0,0", zeroWidth},
                           Quick{IDC_BUTTON_ODDS_TYPICAL, "1,5 - 3,6 - 6,0", wideWidth},
                           Quick{IDC_BUTTON_ODDS_ONE, "1,0 - 1,0 - 1,0", width - xWidth - zeroWidth - wideWidth - 3 * quickGap}}) {
        place(new QPushButton(QString::fromUtf8(q.caption), this), q.id, x, y, q.w, du.Y(14));
        x += q.w + quickGap;
    }
    y += du.Y(18);
    const int half = (width - du.X(4)) / 2;
    place(new QPushButton(this), IDC_BUTTON_CONVERT_ODDS, left, y, half, du.Y(14));
    place(new QPushButton(this), IDC_BUTTON_IMPORT_MARVESSA, right - half, y, half, du.Y(14));
    y += du.Y(18);
    place(new QPushButton(QStringLiteral("Importer fichier"), this), IDC_BUTTON_IMPORT_FILE, left, y, half, du.Y(14));
    place(new QPushButton(QStringLiteral("Exporter fichier"), this), IDC_BUTTON_EXPORT_FILE, right - half, y, half, du.Y(14));

    // The rows of the condition.
    y += du.Y(22);
    const int listGroupBottom = y + du.Y(86);
    place(new QGroupBox(this), IDC_GROUP_LIST_OF_FILTERS_TO_APPLY, left, y, width, listGroupBottom - y);
    // The navigation buttons are measured up from the bottom of the group, and the list fills the
    // height between them and the group title.
    const int navTop = listGroupBottom - du.Y(20);
    m_list = new QTreeWidget(this);
    place(m_list, IDC_LIST_FILTERS, left + du.X(6), y + du.Y(11), width - du.X(12), navTop - y - du.Y(15));
    m_list->setColumnCount(2);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setSectionsMovable(false);
    m_list->header()->setStretchLastSection(false);
    // The signals give an item while the handlers take an index; the two agree because the list
    // holds one top-level item per row, in row order.
    connect(m_list, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { OnClickList(m_list->indexOfTopLevelItem(item)); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { OnDoubleClickList(m_list->indexOfTopLevelItem(item)); });
    const int navWidth = width - du.X(12);
    // Three small buttons and four gaps come off first, and Add and Remove share the rest: in
    // dialog units (228 - 66 - 12) / 2 = 75 each. Remove takes any pixel lost in the division.
    const int small = du.X(22), wide = (navWidth - 3 * small - 4 * du.X(3)) / 2;
    x = left + du.X(6);
    using Place = std::pair<int, int>;
    for (auto [id, w] : {Place{IDC_BUTTON_ADD_CONDITION, wide}, Place{IDC_BUTTON_PREVIOUS, small},
                         Place{IDC_BUTTON_CURRENT, small}, Place{IDC_BUTTON_NEXT, small},
                         Place{IDC_BUTTON_REMOVE_CONDITION, navWidth - wide - 3 * small - 4 * du.X(3)}}) {
        place(new QPushButton(this), id, x, navTop, w, du.Y(14));
        x += w + du.X(3);
    }
    // The arrows are the same in both languages, so they are set once here and ApplyTexts leaves
    // them alone.
    SetItemText(IDC_BUTTON_PREVIOUS, "<<");
    SetItemText(IDC_BUTTON_NEXT, ">>");

    y = listGroupBottom + du.Y(6);
    place(new QPushButton(this), IDC_BUTTON_RESET_FILTERS, left, y, half, du.Y(14));
    y += du.Y(18);
    place(new QPushButton(this), IDC_BUTTON_FILTER_GRID, left, y, half, du.Y(14));
    auto* count = new QLabel(this);
    count->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    count->setAlignment(Qt::AlignCenter);
    place(count, IDC_STATIC_NB_GRID, right - half, y, half, du.Y(14));
    // The bottom is the lower of the two parts. The 36 units keep OK and Cancel clear of the Apply
    // line: they start at y + 22, 8 units below its 14-unit buttons.
    const int bottom = std::max(groupBottom, y + du.Y(36));
    const int buttonsTop = bottom - du.Y(14);
    place(new QPushButton(this), IDOK, left, buttonsTop, half, du.Y(14));
    place(new QPushButton(this), IDCANCEL, right - half, buttonsTop, half, du.Y(14));

    // Push buttons in a dialog are auto-default, so Enter in an edit could press one of them. This
    // must run once all buttons exist, as findChildren sees only those already made; OK then
    // becomes the only default.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    if (auto* ok = GetControl<QPushButton>(IDOK)) ok->setDefault(true);
    // The looked-up button is used without a test, so each id passed here must belong to a push
    // button placed above.
    auto on = [this](int id, auto slot) {
        connect(GetControl<QPushButton>(id), &QPushButton::clicked, this, slot);
    };
    on(IDOK, [this] { accept(); });
    on(IDCANCEL, [this] { reject(); });
    on(IDC_BUTTON_ADD_CONDITION, [this] { OnButtonAddCondition(); });
    on(IDC_BUTTON_REMOVE_CONDITION, [this] { OnButtonRemoveCondition(); });
    on(IDC_BUTTON_PREVIOUS, [this] { OnButtonPrevious(); });
    on(IDC_BUTTON_NEXT, [this] { OnButtonNext(); });
    on(IDC_BUTTON_RESET_FILTERS, [this] { OnButtonResetFilters(); });
    on(IDC_BUTTON_FILTER_GRID, [this] { OnButtonFilterGrid(); });
    on(IDC_BUTTON_ALL_MATCHES, [this] { OnButtonAllMatches(); });
    // Only this one stores the controls first; the two below replace the odds without reading the
    // fields.
    on(IDC_BUTTON_ODDS_ONE, [this] { OnButtonQuickOdds(1.0, 1.0, 1.0, true); });
    on(IDC_BUTTON_ODDS_ZERO, [this] { OnButtonQuickOdds(0, 0, 0, false); });
    on(IDC_BUTTON_ODDS_TYPICAL, [this] { OnButtonQuickOdds(1.5, 3.6, 6.0, false); });
    on(IDC_BUTTON_CONVERT_ODDS, [this] { OnButtonConvertOdds(); });
    on(IDC_BUTTON_IMPORT_MARVESSA, [this] { OnButtonDistribution(); });
    on(IDC_BUTTON_IMPORT_FILE, [this] { OnButtonImportFile(); });
    on(IDC_BUTTON_EXPORT_FILE, [this] { OnButtonExportFile(); });

    // Positions are absolute and nothing would follow a resize, so the size is fixed around the
    // content.
    setFixedSize(right + du.X(7), bottom + du.Y(7));
}

// Each entry is a key, its English text and its French text. Keys spelled like a control id are
// put on that control by ApplyTexts; the others are fetched with GetText when needed. Both
// languages must keep the same placeholders, since FormatText fills them: %i with a row number, %s
// with a row name.
void CDialogConditionOdds::FillTexts() {
    AddText("DIALOG_TITLE", "Filters on matches' odds", "Filtres sur les cotes");
    AddText("IDC_GROUP_ODDS", "Odds of the matches", "Cotes des matchs");
    AddText("IDC_STATIC_PREFERENCE_NAME", "Name", "Nom");
    AddText("IDC_RADIO_ODDS_ADD", "Sum of odds between ", "Somme des cotes comprise entre ");
    AddText("IDC_RADIO_ODDS_MULTIPLY", "Product of odds between ", "Produit des cotes compris entre ");
    AddText("IDC_STATIC_AND", "and", "et");
    AddText("IDC_STATIC_AND_2", "and", "et");
    AddText("IDC_CHECK_DISABLE_CONDITION_ODDS", "Disable this odds filter", "Désactiver ce filtre cotes");
    AddText("IDC_GROUP_LIST_OF_FILTERS_TO_APPLY", "List of filters to apply", "Liste des filtres à appliquer");
    AddText("IDC_BUTTON_REMOVE_CONDITION", "Remove", "Supprimer");
    AddText("IDC_BUTTON_ADD_CONDITION", "New", "Nouveau");
    AddText("IDC_BUTTON_RESET_FILTERS", "Reset all", "Remize à zéro");
    AddText("IDC_BUTTON_FILTER_GRID", "Apply all odds filters", "Appliquer les filtres cotes");
    AddText("IDC_BUTTON_CONVERT_ODDS", "Convert to Odds", "Transf. en Cotes");
    AddText("IDC_BUTTON_IMPORT_MARVESSA", "Marvessa percentages", "Répartition Marvessa");
    AddText("IDOK", "OK", "Valider");
    AddText("IDCANCEL", "Cancel", "Annuler");
    AddText("LIST_NAME", "Name", "Nom");
    AddText("LIST_ACTIVATED", "Act.", "Act.");
    AddText("PREFERENCE_NUMBER", "Odds filter n' %i", "Filtre cotes n' %i");
    AddText("KRVA_CONDITION_ODDS", "KRV+ Odds Filter", "KRV+ Filtre Probabilités");
    AddText("KRVA_CONDITION_ODDS_NAME", "odds_filter.txt", "filtre_probas.txt");
    AddText("WARNING_NO_MATCH", "Your odds filter named <%s> do not concern any match and will be removed.",
            "Votre filtre sur les cotes nommé <%s> ne concerne aucun match et va donc être supprimé.");
    AddText("MESSAGE_DELETE_CONFIRMATION", "Are your sure you want to remove all your odds filters?",
            "Etes-vous sur de vouloir supprimer toutes vos filtres sur les cotes?");
    AddText("MESSAGE_ODDS_NO_SELECTION", "At least one match has to be selected in order to be converted",
            "Il faut sélectionner au minimum un match à convertir");
    AddText("MESSAGE_ODDS_INFO",
            "No match has been converted from percentages to odds!\nTo convert to odds, the total of a selected "
            "match shall be between 90 and 110.",
            "Aucun match n'a été converti de pourcentages en cotes!\nPour convertir en Cotes, il faut que le total "
            "sur un match sélectionné se situe en 90 et 110.");
    AddText("MESSAGE_REPARTITION_USAGE_CONDITION",
            "The percentages are only available for Loto Foot 7 et 15 that have been download fro the Marvessa "
            "website (using the 'Download' button in the main window)",
            "La répartition n'est disponible que pour les grilles Loto Foot 7 et 15 téléchargées depuis le site "
            "Marvessa\n(en utilisant le bouton 'Télécharger' de la fenêtre principale)");
}

// Puts the texts of the current language on controls that already exist. A new translated control
// needs its entry in FillTexts and its pair here.
void CDialogConditionOdds::ApplyTexts() {
    ApplyTitle();
    using Key = std::pair<int, const char*>;
    for (auto [id, key] : {Key{IDC_GROUP_ODDS, "IDC_GROUP_ODDS"},
                           Key{IDC_STATIC_PREFERENCE_NAME, "IDC_STATIC_PREFERENCE_NAME"},
                           Key{IDC_RADIO_ODDS_ADD, "IDC_RADIO_ODDS_ADD"},
                           Key{IDC_RADIO_ODDS_MULTIPLY, "IDC_RADIO_ODDS_MULTIPLY"},
                           Key{IDC_STATIC_AND, "IDC_STATIC_AND"}, Key{IDC_STATIC_AND_2, "IDC_STATIC_AND_2"},
                           Key{IDC_CHECK_DISABLE_CONDITION_ODDS, "IDC_CHECK_DISABLE_CONDITION_ODDS"},
                           Key{IDC_GROUP_LIST_OF_FILTERS_TO_APPLY, "IDC_GROUP_LIST_OF_FILTERS_TO_APPLY"},
                           Key{IDC_BUTTON_REMOVE_CONDITION, "IDC_BUTTON_REMOVE_CONDITION"},
                           Key{IDC_BUTTON_ADD_CONDITION, "IDC_BUTTON_ADD_CONDITION"},
                           Key{IDC_BUTTON_RESET_FILTERS, "IDC_BUTTON_RESET_FILTERS"},
                           Key{IDC_BUTTON_FILTER_GRID, "IDC_BUTTON_FILTER_GRID"},
                           Key{IDC_BUTTON_CONVERT_ODDS, "IDC_BUTTON_CONVERT_ODDS"},
                           Key{IDC_BUTTON_IMPORT_MARVESSA, "IDC_BUTTON_IMPORT_MARVESSA"},
                           Key{IDOK, "IDOK"}, Key{IDCANCEL, "IDCANCEL"}})
        ApplyItemText(id, key);
    m_list->setHeaderLabels({QString::fromStdString(GetText("LIST_NAME")), QString::fromStdString(GetText("LIST_ACTIVATED"))});
    m_list->setColumnWidth(0, DisplayWidth(kNameColumnWidth));
    m_list->setColumnWidth(1, DisplayWidth(kActivatedColumnWidth));
}

// Without a condition the dialog shows its texts and an empty list. Otherwise FillList ends up in
// NewRow when there is no row yet.
void CDialogConditionOdds::OnInitDialog() {
    ApplyTexts();
    if (!Condition()) return;
    FillList();
}

// The :: is needed: inside the class the bare name finds this method, which takes no argument.
bool CDialogConditionOdds::HasLotoFootDistribution() const { return ::HasLotoFootDistribution(m_info); }

// A new row starts with odds worth editing: the first takes the downloaded distribution when there
// is one, a later one copies the row being left. Only the odds are copied; match flags, mode and
// bounds stay as AddRow made them. References to rows are taken after AddRow, so none is held
// while the condition grows.
void CDialogConditionOdds::NewRow() {
    CConditionOdds* condition = Condition();
    const int32_t index = condition->AddRow();
    COddsFilter& row = condition->GetRow(index);
    // The count already includes the new row, so the third row is numbered 3.
    row.SetName(FormatText(GetText("PREFERENCE_NUMBER"), {condition->GetCount()}));
    if (index == 0 && HasLotoFootDistribution()) {
        const CRepartition distribution = m_info.GetRepartition(false);
        for (int m = 0; m < kMaxMatches; ++m)
            for (int k = 0; k < 3; ++k) row.SetOdd(m, k, distribution.Get(m, k));
    } else if (index > 0) {
        // m_current still names the row being left, as SetCurrent comes later. The clamp keeps the
        // source before the new row: with index 3, a current row of 1 is copied as is, while 3
        // would become 2.
        const COddsFilter& current = condition->GetRow(std::min(m_current, index - 1));
        for (int m = 0; m < kMaxMatches; ++m)
            for (int k = 0; k < 3; ++k) row.SetOdd(m, k, current.GetOdd(m, k));
    }
    // The item must be in the list before SetCurrent, which clamps to the list and would otherwise
    // stop at the previous row. It is added blank; ExchangeData fills it through ShowItem.
    m_list->addTopLevelItem(new QTreeWidgetItem);
    SetCurrent(index);
    ExchangeData(false);
}

void CDialogConditionOdds::ShowItem(int32_t index) {
    QTreeWidgetItem* item = m_list->topLevelItem(index);
    // Does nothing when the item or the row is missing, so it tolerates a moment when the list and
    // the condition differ in length.
    if (!item || index >= Condition()->GetCount()) return;
    const COddsFilter& row = Condition()->GetRow(index);
    item->setText(0, QString::fromStdString(row.GetName()));
    item->setText(1, row.IsEnabled() ? QStringLiteral("A") : QStringLiteral("d"));
}

void CDialogConditionOdds::RemoveRowAt(int32_t index) { Condition()->RemoveRow(index); }

// Judges the flags stored in the row, not the check boxes, so the controls must have been stored
// first. A lone row is kept even when empty, so the dialog still has one to edit.
bool CDialogConditionOdds::DropEmptyRow() {
    CConditionOdds* condition = Condition();
    if (condition->GetCount() < 2) return false;
    const COddsFilter& row = Row();
    for (int m = 0; m < kMaxMatches; ++m)
        if (row.GetMatchFlag(m)) return false;
    // The name is formatted before RemoveCurrent, because the row reference is no longer usable
    // once the row is gone.
    AfxMessageBox(FormatText(GetText("WARNING_NO_MATCH"), {row.GetName()}));
    RemoveCurrent();
    return true;
}

bool CDialogConditionOdds::ReadFields() {
    // Into copies, so a refused field leaves every held value as it was.
    auto odds = m_odds;
    // Fields of unselected matches are read too; being disabled does not exempt them from the
    // check.
    for (int m = 0; m < kMaxMatches; ++m)
        for (int k = 0; k < 3; ++k)
            if (!ExchangeDoubleField(m_oddEdits[static_cast<size_t>(m)][static_cast<size_t>(k)],
                                     odds[static_cast<size_t>(m)][static_cast<size_t>(k)]))
                return false;
    // Both pairs are read whatever the mode, in the order of m_boundEdits.
    double bounds[4] = {m_sumMin, m_sumMax, m_productMin, m_productMax};
    for (size_t b = 0; b < 4; ++b)
        if (!ExchangeDoubleField(m_boundEdits[b], bounds[b])) return false;
    m_odds = odds;
    m_sumMin = bounds[0];
    m_sumMax = bounds[1];
    m_productMin = bounds[2];
    m_productMax = bounds[3];
    // Check boxes cannot be refused, so they go straight into the held values once every number
    // has passed.
    for (size_t m = 0; m < kMaxMatches; ++m) m_flags[m] = m_matchChecks[m]->isChecked();
    return true;
}

// Storing returns false when a field is refused, with the row untouched, and callers must then
// stop without showing, or the typed text would be lost. Showing returns true.
bool CDialogConditionOdds::ExchangeData(bool store) {
    // With no condition or no row there is nothing to move, which counts as success.
    if (!Condition() || Condition()->GetCount() == 0) return true;
    COddsFilter& row = Row();
    if (store) {
        if (!ReadFields()) return false;
        for (int m = 0; m < kMaxMatches; ++m) {
            row.SetMatchFlag(m, m_flags[static_cast<size_t>(m)]);
            for (int k = 0; k < 3; ++k) row.SetOdd(m, k, m_odds[static_cast<size_t>(m)][static_cast<size_t>(k)]);
        }
        row.SetName(m_name->text().toStdString());
        row.SetEnabled(!m_disable->isChecked());
        // The radios decide the mode, and only that mode's bounds go into the row, which holds a
        // single pair. With a sum of 20 to 45 and a product of 100 to 5000 in the edits, sum mode
        // stores 20 and 45; the other two stay in the held values.
        const bool product = !m_sumRadio->isChecked();
        row.SetProductMode(product);
        row.SetMin(product ? m_productMin : m_sumMin);
        row.SetMax(product ? m_productMax : m_sumMax);
        return true;
    }

    // Stays set until the controls are written. Any return added before the end must clear it, or
    // typing a name would no longer reach the row.
    m_showing = true;
    const int n = GetNbMatch();
    for (int m = 0; m < kMaxMatches; ++m) {
        const auto mi = static_cast<size_t>(m);
        m_flags[mi] = row.GetMatchFlag(m);
        for (int k = 0; k < 3; ++k) m_odds[mi][static_cast<size_t>(k)] = row.GetOdd(m, k);
    }
    // The row's bounds replace only the pair of its own mode. The other pair keeps its held
    // values, even when another row is shown.
    const bool product = row.IsProductMode();
    (product ? m_productMin : m_sumMin) = row.GetMin();
    (product ? m_productMax : m_sumMax) = row.GetMax();

    bool anyMatch = false;
    for (int m = 0; m < kMaxMatches; ++m) {
        const auto mi = static_cast<size_t>(m);
        // A selected match anywhere in the row is enough. The result decides below whether New,
        // Next and Previous can be used, so these buttons do not leave an empty row behind.
        anyMatch = anyMatch || m_flags[mi];
        m_matchChecks[mi]->setChecked(m_flags[mi]);
        // The check depends on the size of the game, the odds on the check: the odds of an
        // unselected match remain visible but locked.
        m_matchChecks[mi]->setEnabled(m < n);
        for (size_t k = 0; k < 3; ++k) {
            QLineEdit* edit = m_oddEdits[mi][k];
            edit->setEnabled(m_flags[mi]);
            edit->setText(FormatDoubleField(m_odds[mi][k]));
        }
    }
    m_disable->setChecked(!row.IsEnabled());
    // Written only when different, because setText moves the cursor to the end and clears the undo
    // history.
    if (m_name->text().toStdString() != row.GetName()) m_name->setText(QString::fromStdString(row.GetName()));
    m_sumRadio->setChecked(!product);
    m_productRadio->setChecked(product);
    const double bounds[4] = {m_sumMin, m_sumMax, m_productMin, m_productMax};
    for (size_t b = 0; b < 4; ++b) {
        m_boundEdits[b]->setText(FormatDoubleField(bounds[b]));
        // Places 0 and 1 are the sum, 2 and 3 the product. In sum mode b = 1 gives false == false,
        // so it is enabled, and b = 2 gives true == false, so it is locked.
        m_boundEdits[b]->setEnabled((b >= 2) == product);
    }
    GetControl<QWidget>(IDC_BUTTON_BOUNDS_ADD)->setEnabled(!product);
    GetControl<QWidget>(IDC_BUTTON_BOUNDS_MULTIPLY)->setEnabled(product);

    // With three rows, Next works from rows 0 and 1 and Previous from rows 1 and 2; Remove needs
    // at least two rows.
    const int32_t rows = Condition()->GetCount();
    GetControl<QWidget>(IDC_BUTTON_ADD_CONDITION)->setEnabled(anyMatch);
    GetControl<QWidget>(IDC_BUTTON_REMOVE_CONDITION)->setEnabled(rows >= 2);
    GetControl<QWidget>(IDC_BUTTON_NEXT)->setEnabled(anyMatch && m_current < rows - 1);
    GetControl<QWidget>(IDC_BUTTON_PREVIOUS)->setEnabled(anyMatch && m_current > 0);
    ShowItem(m_current);
    // Shown counting from one: row 0 reads 1.
    SetItemText(IDC_BUTTON_CURRENT, std::to_string(m_current + 1));
    ShowCount();
    m_showing = false;
    return true;
}

void CDialogConditionOdds::OnDoubleClickList(int32_t index) {
    // The first click of the pair has already gone to OnClickList. If the row did not become
    // current, the double click must not switch another one.
    if (index != m_current) return;
    // What was typed into the row stays.
    if (!ExchangeData(true)) return;
    // Switched after the store, which copies the check box into the row; the other way round, the
    // store would put the old state back.
    Row().SetEnabled(!Row().IsEnabled());
    ExchangeData(false);
}

// The click has already moved the radio, so the store writes the new mode along with that mode's
// own bounds: going from sum to product takes the minimum and maximum from the product edits.
void CDialogConditionOdds::OnButtonMode(bool product) {
    if (!ExchangeData(true)) {
        // The row keeps its mode and every edit what was typed, to be corrected.
        (Row().IsProductMode() ? m_productRadio : m_sumRadio)->setChecked(true);
        return;
    }
    Row().SetProductMode(product);
    ExchangeData(false);
}

void CDialogConditionOdds::OnButtonAllMatches() {
    if (!ExchangeData(true)) return;
    const int n = GetNbMatch();
    // Also clears the flags past the end of the game: with 7 matches, 0 to 6 are set and the rest
    // unset.
    for (int m = 0; m < kMaxMatches; ++m) Row().SetMatchFlag(m, m < n);
    ExchangeData(false);
}

// Sets the same three odds on every match of the game, selected or not. Without storeFirst a
// refused field cannot block it, and the final show puts the row's own bounds back over any typed
// since the last store.
void CDialogConditionOdds::OnButtonQuickOdds(double odd1, double oddN, double odd2, bool storeFirst) {
    if (storeFirst && !ExchangeData(true)) return;
    const double odds[3] = {odd1, oddN, odd2};
    for (int m = 0; m < GetNbMatch(); ++m)
        for (int k = 0; k < 3; ++k) Row().SetOdd(m, k, odds[k]);
    ExchangeData(false);
}

void CDialogConditionOdds::OnButtonBounds(bool product) {
    // The bounds are worked out from the row, so odds just typed must be stored before the call.
    if (!ExchangeData(true)) return;
    SetBoundsFromOdds(Row(), GetNbMatch(), product);
    ExchangeData(false);
}

void CDialogConditionOdds::OnButtonDistribution() {
    // Checked again on each click: without a distribution, the message explains when one is
    // available and the row stays as it is.
    if (!HasLotoFootDistribution()) {
        AfxMessageBox(GetText("MESSAGE_REPARTITION_USAGE_CONDITION"));
        return;
    }
    // The percentages go into the odds fields unchanged, for selected and unselected matches
    // alike; OnButtonConvertOdds is the separate step that turns them into odds.
    const CRepartition distribution = m_info.GetRepartition(false);
    for (int m = 0; m < GetNbMatch(); ++m)
        for (int k = 0; k < 3; ++k) Row().SetOdd(m, k, distribution.Get(m, k));
    ExchangeData(false);
}

void CDialogConditionOdds::OnButtonConvertOdds() {
    if (!ExchangeData(true)) return;
    const COddsConversion done = ConvertPercentagesToOdds(Row(), GetNbMatch());
    // The two counts tell nothing selected from nothing convertible. If only some matches convert,
    // say 3 out of 5, no message appears and the shown odds tell the result.
    if (done.flagged == 0)
        AfxMessageBox(GetText("MESSAGE_ODDS_NO_SELECTION"));
    else if (done.converted == 0)
        AfxMessageBox(GetText("MESSAGE_ODDS_INFO"));
    ExchangeData(false);
}

void CDialogConditionOdds::OnButtonImportFile() {
    CImportExport files;
    const std::string path = files.OpenFileDialog(GetText("KRVA_CONDITION_ODDS"), "txt", "");
    if (path.empty()) return;
    // The file is read into a copy, so an error halfway leaves the row whole, and whatever the
    // reader does not set keeps the row's value.
    COddsFilter read = Row();
    try {
        CDiskFile file;
        file.OpenOrThrow(path, CDiskFile::modeRead);
        ReadOddsFile(file, GetNbMatch(), read);
        Row() = read;
    } catch (const CFileException& e) {
        ShowFileError(e);
    }
    // Runs after an error too, and then shows the unchanged row again. The controls were not
    // stored first, so typed values not yet in the row are replaced.
    ExchangeData(false);
}

void CDialogConditionOdds::OnButtonExportFile() {
    // Stored first, so the file holds what is on screen; a refused field stops the export before a
    // path is asked for.
    if (!ExchangeData(true)) return;
    CImportExport files;
    const std::string path =
        files.SaveFileDialog(GetText("KRVA_CONDITION_ODDS"), "txt", GetText("KRVA_CONDITION_ODDS_NAME"),
                             GetLastFolder());
    if (path.empty()) return;
    try {
        CDiskFile file;
        file.OpenOrThrow(path, CDiskFile::modeCreate);
        WriteOddsFile(file, Row(), GetNbMatch());
        // Closed inside the try, so a CFileException raised while closing would be shown like any
        // other.
        file.Close();
    } catch (const CFileException& e) {
        ShowFileError(e);
    }
}

void CDialogConditionOdds::OnButtonResetFilters() {
    if (!ExchangeData(true)) return;
    // The question comes after the store, so answering no keeps what was typed, now in the row.
    if (AfxMessageBox(GetText("MESSAGE_DELETE_CONFIRMATION"), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // The extra rows leave the condition and the list together before Reset clears what remains,
    // so the two keep the same length. Row() is used right after, which counts on a row still
    // being at m_current.
    KeepFirstRowOnly();
    Condition()->Reset();
    TakeUnionCount();
    // The remaining row gets the name a first row has in NewRow, numbered 1, and the final show
    // also brings its list item up to date.
    Row().SetName(FormatText(GetText("PREFERENCE_NUMBER"), {1}));
    ExchangeData(false);
}
