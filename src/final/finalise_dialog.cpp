/*
 * Lets the user finish a reduced system by reordering matches, permuting signs, adding crosses,
 * recomposing multiple grids or editing by hand, with a preview and the cost. The packed reduced
 * list stays the source until the first change, which puts a full list into m_working; from then
 * on the operations and figures use that list. Reordering, permuting and adding crosses treat the
 * generator grid in the same way as the grids, so its picture stays in step. m_changed records
 * whether there is anything to hand back, and decides how OK and Cancel end the dialog.
 */
#include "final/finalise_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

#include "base/display_scales.h"
#include "dialogs/grid_editor_dialog.h"
#include "dialogs/sign_distribution_dialog.h"
#include "infra/text_exports.h"
#include "model/finalise.h"
#include "model/grid_factory.h"
#include "model/repartition.h"
#include "platform/message_box.h"
#include "ui/drawing_surface.h"
#include "ui/grid_sign_editor.h"
#include "ui/match_list_panel.h"

namespace {

// Scales a width from the reference resolution and drops the fraction: at 1.5 times the reference
// scale, 32 becomes 48.
int ScaledWidth(int width) { return static_cast<int>(width * scaleX / kReferenceScale); }

}  // namespace

CDialogFinaliseGrid::CDialogFinaliseGrid(const CGrid& reducedFromGrid, const CPackedGridList& reducedGrids, int32_t reducedCount,
                                         const CGridList* finalGrids, int32_t finalCount, const CTeamNames& teamNames,
                                         QWidget* parent)
    : CLocalisedDialog(parent),
      m_generator(reducedFromGrid),
      m_reduced(reducedGrids),
      m_reducedCount(reducedCount),
      m_teamNames(teamNames) {
    // A final list from an earlier session is cloned, so work here does not touch the caller's
    // grids. m_changed starts true in that case, so OK accepts the list even if nothing more is
    // done to it. Without such a list m_working stays uncomputed, which means "still the reduced
    // grids".
    if (finalGrids && finalCount > 0 && finalGrids->GetCount() > 0) {
        m_working = CloneGridArray(*finalGrids);
        m_changed = true;
    }
    BuildTemplate();
    FillTexts();
}

CDialogFinaliseGrid::~CDialogFinaliseGrid() = default;

void CDialogFinaliseGrid::BuildTemplate() {
    const CDialogUnits& du = Units();
    const double sx = scaleX / kReferenceScale, sy = scaleY / kReferenceScale;
    // The grid pictures and the team names are laid out in their own pixels.
    const int editorWidth = static_cast<int>(44 * sx), editorHeight = static_cast<int>(303 * sy);
    const int panelWidth = static_cast<int>(243 * sx);
    // Taken from the cell height of the grid pictures, so that the combo boxes below line up with
    // the rows drawn there.
    const int rowPitch = static_cast<int>(CGridSignEditor::kCellHeight * sy);
    const int margin = du.X(7), top = du.Y(7);
    const int gridTop = top + du.Y(14);
    const int buttonHeight = du.Y(14);

    const int left = margin + du.X(7);
    m_panel = new CMatchListPanel(this);
    SetControlId(m_panel, IDC_MATCH_LIST);
    m_panel->setGeometry(left, gridTop, panelWidth, editorHeight);
    m_panel->SetTeamNames(&m_teamNames);
    m_generatorEditor = new CGridSignEditor(&m_generator, this);
    SetControlId(m_generatorEditor, IDC_GRID_GENERATOR);
    const int generatorLeft = left + panelWidth + du.X(3);
    m_generatorEditor->setGeometry(generatorLeft, gridTop, editorWidth, editorHeight);

    // One order box and one mapping box per match, on the match's row.
    const int orderLeft = generatorLeft + editorWidth + du.X(6), orderWidth = du.X(48);
    const int mappingLeft = orderLeft + orderWidth + du.X(4), mappingWidth = du.X(40);
    QFont boxFont = font();
    // The letters are 8 pixels smaller than the row, but at least 9: a pitch of 20 gives 12, and a
    // pitch of 15 gives 9 instead of 7.
    boxFont.setPixelSize(std::max(9, rowPitch - 8));
    // Boxes are made for the largest game; OnInitDialog enables those the current game needs.
    for (int i = 0; i < kMaxMatches; ++i) {
        const int y = gridTop + i * rowPitch;
        auto* order = new QComboBox(this);
        SetControlId(order, OrderComboId(i));
        order->setEditable(true);
        // Typed text must not become an entry, because the index of an entry is used as the match
        // position or as the number of the sign mapping.
        order->setInsertPolicy(QComboBox::NoInsert);
        order->setFont(boxFont);
        order->setGeometry(orderLeft, y, orderWidth, rowPitch - 1);
        m_orderBoxes[static_cast<size_t>(i)] = order;
        auto* mapping = new QComboBox(this);
        SetControlId(mapping, MappingComboId(i));
        mapping->setEditable(true);
        mapping->setInsertPolicy(QComboBox::NoInsert);
        mapping->setFont(boxFont);
        mapping->setGeometry(mappingLeft, y, mappingWidth, rowPitch - 1);
        m_mappingBoxes[static_cast<size_t>(i)] = mapping;
    }
    const int crossesLeft = mappingLeft + mappingWidth + du.X(6);
    m_crossesEditor = new CGridSignEditor(&m_crosses, this);
    SetControlId(m_crossesEditor, IDC_GRID_CROSSES);
    m_crossesEditor->setGeometry(crossesLeft, gridTop, editorWidth, editorHeight);
    // This grid holds additions and not a playable prediction, so a match may carry several
    // crosses or none.
    m_crossesEditor->SetMultipleSignsAllowed(true);
    m_crossesEditor->SetEmptyMatchesAllowed(true);

    const int belowGrids = gridTop + editorHeight + du.Y(5);
    // Each button takes the position and width of the column it acts on; the one for the crosses
    // is 4 units wider on either side.
    const struct {
        int id, x, width;
        void (CDialogFinaliseGrid::*handler)();
    } operations[] = {
        {IDC_BUTTON_REORDER, orderLeft, orderWidth, &CDialogFinaliseGrid::OnButtonReorder},
        {IDC_BUTTON_PERMUTE, mappingLeft, mappingWidth, &CDialogFinaliseGrid::OnButtonPermute},
        {IDC_BUTTON_ADD_CROSSES, crossesLeft - du.X(4), editorWidth + du.X(8), &CDialogFinaliseGrid::OnButtonAddCrosses},
    };
    for (const auto& op : operations) {
        auto* b = new QPushButton(this);
        SetControlId(b, op.id);
        b->setGeometry(op.x, belowGrids, op.width, buttonHeight);
        // Keeps Enter for the OK button, even after one of these buttons was used.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, op.handler);
    }
    const int finishRight = crossesLeft + editorWidth + du.X(7);
    const int groupsBottom = belowGrids + buttonHeight + du.Y(7);
    auto* finishGroup = new QGroupBox(this);
    SetControlId(finishGroup, IDC_STATIC_GROUP_ADD_CROSSES);
    // Reaches from the margin to 7 units past the crosses grid and is sent behind the controls,
    // which are its siblings and not its children.
    finishGroup->setGeometry(margin, top, finishRight - margin, groupsBottom - top);
    finishGroup->lower();

    // The preview, its figures and the commands on the whole system.
    const int previewGroupLeft = finishRight + du.X(6);
    const int previewLeft = previewGroupLeft + du.X(7);
    // Wide enough for the match column and eight grid columns, 64 + 8 * 32 = 320 before scaling,
    // and never below 200 dialog units.
    const int previewWidth = std::max(du.X(200), ScaledWidth(64) + 8 * ScaledWidth(32) + du.X(8));
    const int labelHeight = du.Y(10);
    // Worked out upwards from the bottom of the group: two labels with a gap of 2 units, ending 7
    // units above the frame. The preview takes the height that remains.
    const int labelsTop = groupsBottom - du.Y(7) - 2 * labelHeight - du.Y(2);
    m_preview = new QTreeWidget(this);
    SetControlId(m_preview, IDC_GRID_PREVIEW);
    m_preview->setGeometry(previewLeft, gridTop, previewWidth, labelsTop - du.Y(4) - gridTop);
    m_preview->setRootIsDecorated(false);
    m_preview->setUniformRowHeights(true);
    m_preview->setSelectionMode(QAbstractItemView::NoSelection);
    m_preview->setFocusPolicy(Qt::NoFocus);
    m_preview->header()->setStretchLastSection(false);
    m_preview->header()->setSectionsMovable(false);
    // A bar that is always there keeps the height for the match rows the same, however many grids
    // are shown.
    m_preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (int id : {IDC_STATIC_NB_GRID, IDC_STATIC_SYSTEM_COST}) {
        auto* label = new QLabel(this);
        SetControlId(label, id);
        label->setGeometry(previewLeft, labelsTop + (id == IDC_STATIC_NB_GRID ? 0 : labelHeight + du.Y(2)), previewWidth,
                           labelHeight);
    }
    const int previewRight = previewLeft + previewWidth + du.X(7);
    auto* previewGroup = new QGroupBox(this);
    SetControlId(previewGroup, IDC_STATIC_GROUP_GRID_PREVIEW);
    previewGroup->setGeometry(previewGroupLeft, top, previewRight - previewGroupLeft, groupsBottom - top);
    previewGroup->lower();

    const int commandsTop = groupsBottom + du.Y(7);
    const int commandWidth = du.X(120);
    const struct {
        int id;
        void (CDialogFinaliseGrid::*handler)();
    } commands[] = {
        {IDC_BUTTON_RECOMPOSE_MULTIPLE, &CDialogFinaliseGrid::OnButtonRecompose},
        {IDC_BUTTON_GRID_EDITOR, &CDialogFinaliseGrid::OnButtonGridEditor},
        {IDC_BUTTON_GRID_STATS, &CDialogFinaliseGrid::OnButtonGridStats},
    };
    // The bound 3 is the length of the commands table and has to grow with it.
    for (size_t k = 0; k < 3; ++k) {
        auto* b = new QPushButton(this);
        SetControlId(b, commands[k].id);
        b->setGeometry(margin + static_cast<int>(k) * (commandWidth + du.X(4)), commandsTop, commandWidth, buttonHeight);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, commands[k].handler);
    }
    const int okWidth = du.X(54);
    auto* ok = new QPushButton(this);
    SetControlId(ok, IDOK);
    ok->setGeometry(previewRight - 2 * okWidth - du.X(4), commandsTop, okWidth, buttonHeight);
    // The other buttons have auto-default turned off, so Enter leads here.
    ok->setDefault(true);
    auto* cancel = new QPushButton(this);
    SetControlId(cancel, IDCANCEL);
    cancel->setGeometry(previewRight - okWidth, commandsTop, okWidth, buttonHeight);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &CDialogFinaliseGrid::accept);
    connect(cancel, &QPushButton::clicked, this, &CDialogFinaliseGrid::reject);
    setFixedSize(previewRight + margin, commandsTop + buttonHeight + du.Y(7));

    // Only the crosses grid takes the mouse, which the dialog hands on.
    m_forwarder = new CMouseForwarder(this);
    m_forwarder->Add(
        m_crossesEditor, [this](int x, int y) { m_crossesEditor->TrackMouse(x, y); },
        [this](int x, int y) {
            // A click that changes the crosses can enable or disable the Add button, which
            // UpdateCountAndCost decides. The preview is left alone, since crosses reach the grids
            // only through that button.
            if (m_crossesEditor->ClickAt(x, y)) UpdateCountAndCost();
        });
}

// The placeholders in a text have to agree, in number, order and type, with the values its
// FormatText call passes, in both languages. MESSAGE_NB_MULTIPLE_GRID, for instance, gets the new
// count first and the old one second.
void CDialogFinaliseGrid::FillTexts() {
    AddText("DIALOG_TITLE", "Finalize your system", "Finition du jeu");
    AddText("IDC_STATIC_GROUP_ADD_CROSSES", "Finalize your system", "Finition de votre jeu");
    AddText("IDC_BUTTON_REORDER", "Reorder", "R\u00e9ordonner");
    AddText("IDC_BUTTON_PERMUTE", "Permute", "Permuter");
    AddText("IDC_BUTTON_ADD_CROSSES", "Add", "Ajouter");
    AddText("IDC_STATIC_GROUP_GRID_PREVIEW", "Preview of your system", "Aper\u00e7u de votre jeu final");
    AddText("IDC_BUTTON_RECOMPOSE_MULTIPLE", "Recompose multiple grids", "Reconstitution de grilles multiples");
    AddText("IDC_BUTTON_GRID_EDITOR", "Manual edition of girds", "Edition manuelle des grilles");
    AddText("IDC_BUTTON_GRID_STATS", "Statistics of you system", "R\u00e9partition de votre jeu");
    AddText("IDC_STATIC_NB_GRID", "Your system contains: %i grids", "Votre jeu final contient: %i grille(s)");
    AddText("IDC_STATIC_SYSTEM_COST", "System cost: %6.1f", "Co\u00fbt du jeu final: %6.1f");
    AddText("IDCANCEL", "Cancel", "Annuler");
    AddText("IDOK", "OK", "Valider");
    AddText("MESSAGE_NB_MULTIPLE_GRID", "Your system now contains %i grids instead of %i single grids",
            "Votre jeu final contient d\u00e9sormais %i grille(s) au lieu de %i grilles simples");
    AddText("WARNING_NO_MULTIPLE", "No multiple grid have been recomposed",
            "Aucune grille multiple n'a pu \u00eatre reconstitu\u00e9e");
    AddText("WARNING_NO_ORDER_MATCH", "No match have been selected to take order %i.",
            "Aucun match selectionn\u00e9 pour prendre l'ordre num\u00e9ro %i.");
    AddText("WARNING_NOT_VALID_PERMUTATION", "Invalid permutation for match number %i.",
            "La permutation du match num\u00e9ro %i n'est pas valide.");
    AddText("WARNING_TOO_MANY_GRIDS", "Your system contains more than %i grids.\nOnly the first %i will be displayed",
            "Votre jeu final contient plus de %i grilles.\nSeules les %i premi\u00e8res grilles seront affich\u00e9es");
}

void CDialogFinaliseGrid::ApplyTexts() {
    ApplyTitle();
    // The labels for the grid count and the cost are not in this table, because their texts
    // contain placeholders; UpdateCountAndCost fills them in.
    static const std::pair<int, const char*> items[] = {
        {IDC_STATIC_GROUP_ADD_CROSSES, "IDC_STATIC_GROUP_ADD_CROSSES"},
        {IDC_BUTTON_REORDER, "IDC_BUTTON_REORDER"},
        {IDC_BUTTON_PERMUTE, "IDC_BUTTON_PERMUTE"},
        {IDC_BUTTON_ADD_CROSSES, "IDC_BUTTON_ADD_CROSSES"},
        {IDC_STATIC_GROUP_GRID_PREVIEW, "IDC_STATIC_GROUP_GRID_PREVIEW"},
        {IDC_BUTTON_RECOMPOSE_MULTIPLE, "IDC_BUTTON_RECOMPOSE_MULTIPLE"},
        {IDC_BUTTON_GRID_EDITOR, "IDC_BUTTON_GRID_EDITOR"},
        {IDC_BUTTON_GRID_STATS, "IDC_BUTTON_GRID_STATS"},
        {IDCANCEL, "IDCANCEL"},
        {IDOK, "IDOK"},
    };
    for (const auto& [id, key] : items) ApplyItemText(id, key);
}

void CDialogFinaliseGrid::OnInitDialog() {
    ApplyTexts();
    const int n = GetNbMatch();
    m_preview->setColumnCount(1);
    m_preview->setHeaderLabels({QStringLiteral("match")});
    m_preview->setColumnWidth(0, ScaledWidth(64));
    m_preview->clear();
    // FillPreview writes into existing rows and adds none, so there has to be one per match before
    // RefreshAll runs.
    for (int i = 0; i < n; ++i) {
        auto* row = new QTreeWidgetItem(m_preview);
        row->setText(0, QString::number(i + 1));
    }
    // Tells FillPreview that no grid column has its width yet.
    m_previewColumns = 0;
    QStringList positions, mappings;
    for (int i = 0; i < n; ++i) positions << QString::number(i + 1);
    for (int k = 0; k < kSignMappingCount; ++k) mappings << QString::fromStdString(GetSignMappingText(k));
    for (int i = 0; i < kMaxMatches; ++i) {
        QComboBox* order = m_orderBoxes[static_cast<size_t>(i)];
        QComboBox* mapping = m_mappingBoxes[static_cast<size_t>(i)];
        order->clear();
        mapping->clear();
        const bool inGame = i < n;
        order->setEnabled(inGame);
        mapping->setEnabled(inGame);
        // Boxes beyond the game stay empty and disabled, and the handlers read just the first n.
        if (!inGame) continue;
        order->addItems(positions);
        // Each match starts at its own place, so pressing Reorder without a choice changes
        // nothing.
        order->setCurrentIndex(i);
        mapping->addItems(mappings);
        mapping->setCurrentIndex(0);
    }
    RefreshAll();
}

// Turns the text of an editable box, typed or picked, into the index of an entry. A hit is also
// selected, so the box then shows the full entry. Without a hit the result is negative and the
// typed text stays there to be corrected.
int CDialogFinaliseGrid::LookUpComboText(QComboBox* box) {
    std::vector<std::string> items;
    items.reserve(static_cast<size_t>(box->count()));
    for (int k = 0; k < box->count(); ++k) items.push_back(box->itemText(k).toStdString());
    const int found = FindItemByPrefix(items, box->currentText().toStdString());
    if (found >= 0) box->setCurrentIndex(found);
    return found;
}

// Expands the packed grids once; later calls return at once and keep the changes made so far. As
// it also marks the dialog as changed, the handlers call it after their checks, when the operation
// is certain to go ahead.
void CDialogFinaliseGrid::CreateWorkingCopyIfNeeded() {
    if (m_working.IsComputed()) return;
    m_working = PackedArrayToGrids(m_reduced);
    // Covers an expansion that gives no computed list, before the callers loop over it.
    if (!m_working.IsComputed()) m_working.SetEmpty();
    m_changed = true;
}

void CDialogFinaliseGrid::RefreshAll() {
    // The editor draws m_generator through a pointer and does not learn of changes made to it by
    // the handlers, so its picture is invalidated here.
    m_generatorEditor->GetSurface().Invalidate(true);
    UpdateCountAndCost();
    FillPreview();
}

// The generator receives the same crosses as the grids. It is a copy taken by the constructor, so
// the caller's grid is not touched. The crosses stay set afterwards, and the button with them.
void CDialogFinaliseGrid::OnButtonAddCrosses() {
    CreateWorkingCopyIfNeeded();
    const int n = GetNbMatch();
    for (CGrid* g : m_working) AddCrossesToGrid(*g, m_crosses, n);
    AddCrossesToGrid(m_generator, m_crosses, n);
    RefreshAll();
}

// Reads and checks the boxes of the whole game before changing a grid, so one invalid entry cannot
// leave the system partly permuted.
void CDialogFinaliseGrid::OnButtonPermute() {
    const int n = GetNbMatch();
    std::array<int, kMaxMatches> mappings{};
    for (int i = 0; i < n; ++i) {
        const int found = LookUpComboText(m_mappingBoxes[static_cast<size_t>(i)]);
        if (found < 0) {
            AfxMessageBox(FormatText(GetText("WARNING_NOT_VALID_PERMUTATION"), {i + 1}), MB_OK | MB_ICONWARNING);
            return;
        }
        mappings[static_cast<size_t>(i)] = found;
    }
    // Leaving here avoids a working copy, which would mark the dialog as changed and turn off
    // recomposing for no effect.
    if (IsIdentityMapping(mappings, n)) return;
    CreateWorkingCopyIfNeeded();
    for (CGrid* g : m_working) PermuteGridSigns(*g, mappings, n);
    PermuteGridSigns(m_generator, mappings, n);
    RefreshAll();
}

// positions[j] is the place match j moves to. In a game of three, the boxes 2, 1, 3 give 1, 0, 2,
// which swaps the first two matches.
void CDialogFinaliseGrid::OnButtonReorder() {
    const int n = GetNbMatch();
    std::array<int, kMaxMatches> positions{};
    // Entries past the game keep -1, so they cannot be taken for a valid position.
    positions.fill(-1);
    for (int j = 0; j < n; ++j) positions[static_cast<size_t>(j)] = LookUpComboText(m_orderBoxes[static_cast<size_t>(j)]);
    // One test finds both duplicates and unreadable boxes: n matches can fill n places only if
    // each takes a different one. The boxes 1, 1, 3 leave the second place free, and the message
    // names order 2.
    const int missing = FirstPositionWithoutMatch(positions, n);
    if (missing >= 0) {
        AfxMessageBox(FormatText(GetText("WARNING_NO_ORDER_MATCH"), {missing + 1}), MB_OK | MB_ICONWARNING);
        return;
    }
    if (IsIdentityOrder(positions, n)) return;
    CreateWorkingCopyIfNeeded();
    for (CGrid* g : m_working) ReorderGridMatches(*g, positions, n);
    ReorderGridMatches(m_generator, positions, n);
    RefreshAll();
}

// Starts from the packed reduced list and so is refused once a working list exists, since it would
// discard the changes in it. UpdateCountAndCost disables the button under the same condition.
void CDialogFinaliseGrid::OnButtonRecompose() {
    if (m_working.IsComputed()) return;
    CGridList recomposed = RecomposeGrids(m_reduced, true, RecomposeLimit(GetNbMatch()));
    if (recomposed.GetCount() < 1) return;
    // Read before the list is moved into m_working, as the message still needs it.
    const int32_t count = recomposed.GetCount();
    // An unchanged count means that no grids were merged. The result is dropped and m_working
    // stays uncomputed, so the dialog does not count as changed.
    if (count == m_reducedCount) {
        AfxMessageBox(GetText("WARNING_NO_MULTIPLE"), MB_OK | MB_ICONWARNING);
        return;
    }
    m_working = std::move(recomposed);
    AfxMessageBox(FormatText(GetText("MESSAGE_NB_MULTIPLE_GRID"), {count, m_reducedCount}), MB_OK | MB_ICONINFORMATION);
    m_changed = true;
    RefreshAll();
}

void CDialogFinaliseGrid::OnButtonGridEditor() {
    // The expansion goes into a local list and not into m_working, so opening the editor and
    // cancelling leaves the system as it was.
    const CGridList temporary = m_working.IsComputed() ? CGridList{} : PackedArrayToGrids(m_reduced);
    // Binds to one of two named lists without copying; both live until the editor has closed.
    const CGridList& edited = m_working.IsComputed() ? m_working : temporary;
    CDialogGridEditor dlg(edited, m_teamNames, this);
    dlg.SetMultipleGrids(true);
    if (dlg.exec() == QDialog::Accepted) {
        // Cloned because the editor, and its grids with it, ends with this method.
        m_working = CloneGridArray(dlg.GetGrids());
        if (!m_working.IsComputed()) m_working.SetEmpty();
        // If every grid was deleted, the reduced count has to drop to 0 too. UpdateCountAndCost
        // and FillPreview fall back on it when the working list is empty, and would otherwise show
        // the old system again.
        if (m_working.GetCount() <= 0) m_reducedCount = m_working.GetCount();
        m_changed = true;
    }
    UpdateCountAndCost();
    FillPreview();
}

void CDialogFinaliseGrid::OnButtonGridStats() {
    // The dialog is given a pointer to this local, which lives until exec has returned.
    const CRepartition percentages =
        m_working.IsComputed() ? SignDistributionOfGrids(m_working) : SignDistributionOfPackedGrids(m_reduced);
    CDialogSignDistribution dlg(&percentages, &m_teamNames, "", this);
    dlg.exec();
}

// Besides the two labels it decides whether the Recompose and Add buttons are enabled, so it has
// to run after a change to the grids and also after a click on the crosses.
void CDialogFinaliseGrid::UpdateCountAndCost() {
    const int n = GetNbMatch();
    const int32_t count = m_working.GetCount() > 0 ? m_working.GetCount() : m_reducedCount;
    SetItemText(IDC_STATIC_NB_GRID, FormatText(GetText("IDC_STATIC_NB_GRID"), {count}));
    // Recomposing needs at least two reduced grids to merge, and no working list.
    FindControl(this, IDC_BUTTON_RECOMPOSE_MULTIPLE)->setEnabled(!m_working.IsComputed() && m_reducedCount > 1);
    FindControl(this, IDC_BUTTON_ADD_CROSSES)->setEnabled(HasCrossInGame(m_crosses, n));
    // The cost follows the single grids and not the rows of the list: three multiple grids that
    // stand for 8 single grids cost 8 times the price. Without a working list the reduced count is
    // used as it is.
    const int64_t singles = m_working.IsComputed() ? CountSingleGridsOfArray(m_working) : m_reducedCount;
    const float cost = static_cast<float>(singles) * GetGridPrice();
    SetItemText(IDC_STATIC_SYSTEM_COST, FormatText(GetText("IDC_STATIC_SYSTEM_COST"), {static_cast<double>(cost)}));
}

void CDialogFinaliseGrid::FillPreview() {
    // Bounded by the rows present, because topLevelItem returns null past the last one.
    const int n = std::min(GetNbMatch(), m_preview->topLevelItemCount());
    const bool working = m_working.GetCount() > 0;
    int32_t count = working ? m_working.GetCount() : m_reducedCount;
    // The reduced count may be given in multiple form; never read past the list.
    if (!working) count = std::min(count, m_reduced.size());
    // A negative count becomes 0, which leaves just the match column.
    const int shown = std::clamp(count, 0, static_cast<int32_t>(kMaxPreviewGrids));
    // Holds back repainting while the cells are written one by one.
    m_preview->setUpdatesEnabled(false);
    if (m_preview->columnCount() != shown + 1) {
        m_preview->setColumnCount(shown + 1);
        QStringList labels{QStringLiteral("match")};
        for (int r = 0; r < shown; ++r) labels << QString::number(r + 1);
        m_preview->setHeaderLabels(labels);
        // Just the columns that were not there before get the standard width, so widths set by the
        // user remain. Going from 5 to 8 grids sets columns 6, 7 and 8.
        for (int r = m_previewColumns; r < shown; ++r) m_preview->setColumnWidth(r + 1, ScaledWidth(32));
    }
    for (int r = 0; r < shown; ++r) {
        for (int m = 0; m < n; ++m) {
            const std::string text = working ? m_working[r]->GetMatchText(m) : m_reduced[r]->GetSignText(m);
            // Grids run across and matches down; column 0 holds the match number, so grid r stands
            // in column r + 1.
            m_preview->topLevelItem(m)->setText(r + 1, QString::fromStdString(text));
        }
    }
    m_previewColumns = shown;
    // Turned on again before the message, so that the new preview can be painted behind it.
    m_preview->setUpdatesEnabled(true);
    if (count > kMaxPreviewGrids)
        AfxMessageBox(FormatText(GetText("WARNING_TOO_MANY_GRIDS"), {kMaxPreviewGrids, kMaxPreviewGrids}),
                      MB_OK | MB_ICONWARNING);
}

// OK without a change ends as a cancel, so an Accepted result tells the caller that there is a
// final list to take.
void CDialogFinaliseGrid::accept() {
    if (m_changed)
        QDialog::accept();
    else
        reject();
}

// Qt also comes here for Escape and the close box. The working list is freed, so abandoned changes
// cannot be read from the dialog afterwards. When accept leads here m_changed is false and there
// is nothing to free.
void CDialogFinaliseGrid::reject() {
    if (m_changed) m_working.Free();
    QDialog::reject();
}
