#include "dialogs/grid_editor_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <algorithm>

#include "base/display_scales.h"
#include "base/import_export.h"
#include "infra/text_exports.h"
#include "model/grid_factory.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "ui/drawing_surface.h"
#include "ui/grid_sign_editor.h"
#include "ui/match_list_panel.h"

namespace {

// Outlives the dialog, so the next one opens with the last choice. The deleting commands test this
// flag; the member m_askConfirmation only carries the state of the check box.
bool g_askConfirmation = true;

// Whether the grid has a sign on some match of the game.
bool HasAnySign(const CGrid& grid) {
    for (int m = 0; m < GetNbMatch(); ++m)
        if (grid.GetSignSet(m) != 0) return true;
    return false;
}

}  // namespace

bool CDialogGridEditor::GetAskConfirmation() { return g_askConfirmation; }
void CDialogGridEditor::SetAskConfirmation(bool on) { g_askConfirmation = on; }

CDialogGridEditor::CDialogGridEditor(const CGridList& grids, const CTeamNames& names, QWidget* parent)
    : CLocalisedDialog(parent), m_grids(CloneGridArray(grids)), m_askConfirmation(g_askConfirmation) {
    // The team panel is given a pointer to this member, so it does not depend on how long the
    // caller's names live.
    m_teamNames.Assign(names);
    // A list that does not report itself as computed starts as an empty one, which leaves the
    // first column active for adding.
    if (!m_grids.IsComputed()) m_grids.SetEmpty();
    for (CGrid& g : m_visible) g.Clear();
    m_synthesis.Clear();
    BuildTemplate();
    FillTexts();
}

CDialogGridEditor::~CDialogGridEditor() = default;

void CDialogGridEditor::BuildTemplate() {
    const CDialogUnits& du = Units();
    const double sx = scaleX / kReferenceScale, sy = scaleY / kReferenceScale;
    // Grid pictures and team names are laid out in their own pixels, the rest in dialog units.
    const int editorWidth = static_cast<int>(44 * sx), editorHeight = static_cast<int>(303 * sy);
    const int panelWidth = static_cast<int>(243 * sx);
    const int margin = du.X(7), top = du.Y(7);
    const int gridTop = top + du.Y(24);

    // The synthesis: the team names beside the union of every grid.
    const int synthesisLeft = margin + du.X(7);
    m_panel = new CMatchListPanel(this);
    SetControlId(m_panel, IDC_MATCH_LIST);
    m_panel->setGeometry(synthesisLeft, gridTop, panelWidth, editorHeight);
    m_panel->SetTeamNames(&m_teamNames);
    m_synthesisEditor = new CGridSignEditor(&m_synthesis, this);
    SetControlId(m_synthesisEditor, IDC_GRID_SYNTHESIS);
    const int synthesisEditorLeft = synthesisLeft + panelWidth + du.X(4);
    m_synthesisEditor->setGeometry(synthesisEditorLeft, gridTop, editorWidth, editorHeight);
    const int synthesisRight = synthesisEditorLeft + editorWidth + du.X(7);
    const int buttonHeight = du.Y(14);
    const int belowGrids = gridTop + editorHeight + du.Y(5);
    auto* compute = new QPushButton(this);
    SetControlId(compute, IDC_BUTTON_COMPUTE_SYNTHESIS);
    compute->setGeometry(synthesisLeft, belowGrids, synthesisRight - du.X(7) - synthesisLeft, buttonHeight);
    const int groupsBottom = belowGrids + buttonHeight + du.Y(28);

    auto* synthesisGroup = new QGroupBox(this);
    SetControlId(synthesisGroup, IDC_GROUP_GRID_SYNTHESIS);
    synthesisGroup->setGeometry(margin, top, synthesisRight - margin, groupsBottom - top);
    synthesisGroup->lower();

    // The six columns.
    const int editionLeft = synthesisRight + du.X(6);
    const int columnsLeft = editionLeft + du.X(7);
    const int columnPitch = std::max(editorWidth, du.X(30)) + du.X(6);
    QFont numberFont = font();
    numberFont.setBold(true);
    for (int k = 0; k < kColumns; ++k) {
        const int x = columnsLeft + k * columnPitch;
        auto* number = new QLabel(this);
        SetControlId(number, IDC_STATIC_NUMBER_FIRST + k);
        number->setFont(numberFont);
        number->setAlignment(Qt::AlignCenter);
        // Centred over its grid, and no wider than the pitch, so neighbours never overlap.
        const int numberWidth = std::min(editorWidth + du.X(8), columnPitch);
        number->setGeometry(x - (numberWidth - editorWidth) / 2, gridTop - du.Y(11), numberWidth, du.Y(9));
        m_numbers[static_cast<size_t>(k)] = number;
        auto* editor = new CGridSignEditor(&m_visible[static_cast<size_t>(k)], this);
        SetControlId(editor, IDC_GRID_FIRST + k);
        editor->setGeometry(x, gridTop, editorWidth, editorHeight);
        editor->SetMultipleSignsAllowed(false);
        editor->SetEmptyMatchesAllowed(false);
        m_editors[static_cast<size_t>(k)] = editor;
        auto* button = new QPushButton(this);
        SetControlId(button, ColumnButtonId(k));
        button->setGeometry(x - du.X(3), belowGrids, editorWidth + du.X(6), buttonHeight);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, k] { DeleteOrAddGrid(k); });
        m_columnButtons[static_cast<size_t>(k)] = button;
    }
    const int columnsRight = columnsLeft + (kColumns - 1) * columnPitch + editorWidth;
    const int editionRight = columnsRight + du.X(7);

    // The slider and the paging buttons under the columns.
    const int sliderTop = belowGrids + buttonHeight + du.Y(6);
    const int pagingWidth = du.X(16);
    const struct {
        int id, offset;
        const char* text;
        int step;
    } paging[] = {
        {IDC_BUTTON_PREVIOUS_PAGE, 0, "<<", -6},
        {IDC_BUTTON_PREVIOUS, 1, "<", -1},
        {IDC_BUTTON_NEXT, -2, ">", 1},
        {IDC_BUTTON_NEXT_PAGE, -1, ">>", 6},
    };
    for (const auto& p : paging) {
        auto* b = new QPushButton(QString::fromLatin1(p.text), this);
        SetControlId(b, p.id);
        const int x = p.offset >= 0 ? columnsLeft + p.offset * (pagingWidth + du.X(2))
                                    : columnsRight + (p.offset + 1) * (pagingWidth + du.X(2)) - pagingWidth;
        b->setGeometry(x, sliderTop, pagingWidth, buttonHeight);
        b->setAutoDefault(false);
        const int step = p.step;
        connect(b, &QPushButton::clicked, this, [this, step] { OnPaging(step); });
    }
    const int sliderLeft = columnsLeft + 2 * (pagingWidth + du.X(2)) + du.X(2);
    const int sliderRight = columnsRight - 2 * (pagingWidth + du.X(2)) - du.X(2);
    const int labelWidth = du.X(22);
    m_sliderMin = new QLabel(this);
    SetControlId(m_sliderMin, IDC_STATIC_SLIDER_MIN);
    m_sliderMin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_sliderMin->setGeometry(sliderLeft, sliderTop, labelWidth, buttonHeight);
    m_sliderMax = new QLabel(this);
    SetControlId(m_sliderMax, IDC_STATIC_SLIDER_MAX);
    m_sliderMax->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_sliderMax->setGeometry(sliderRight - labelWidth, sliderTop, labelWidth, buttonHeight);
    m_slider = new QSlider(Qt::Horizontal, this);
    SetControlId(m_slider, IDC_SLIDER_GRIDS);
    m_slider->setGeometry(sliderLeft + labelWidth + du.X(3), sliderTop, sliderRight - sliderLeft - 2 * labelWidth - du.X(6),
                          buttonHeight);
    m_slider->setPageStep(6);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        if (m_refreshing) return;
        m_scroll = value;
        RefreshGrids(false);
    });

    auto* editionGroup = new QGroupBox(this);
    SetControlId(editionGroup, IDC_GROUP_GRID_EDITION);
    editionGroup->setGeometry(editionLeft, top, editionRight - editionLeft, groupsBottom - top);
    editionGroup->lower();

    // The commands on the list, then the confirmation and OK / Cancel.
    int y = groupsBottom + du.Y(6);
    const int listButtonWidth = (editionRight - margin - 2 * du.X(4)) / 3;
    const struct {
        int id;
        void (CDialogGridEditor::*handler)();
    } commands[] = {
        {IDC_BUTTON_REMOVE_DUPLICATED_GRIDS, &CDialogGridEditor::OnButtonRemoveDuplicatedGrids},
        {IDC_BUTTON_REMOVE_ALL_GRIDS, &CDialogGridEditor::OnButtonRemoveAllGrids},
        {IDC_BUTTON_EXPORT_GRIDS, &CDialogGridEditor::OnButtonExportGrids},
    };
    for (size_t i = 0; i < 3; ++i) {
        auto* b = new QPushButton(this);
        SetControlId(b, commands[i].id);
        b->setGeometry(margin + static_cast<int>(i) * (listButtonWidth + du.X(4)), y, listButtonWidth, buttonHeight);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, commands[i].handler);
    }
    connect(compute, &QPushButton::clicked, this, &CDialogGridEditor::OnButtonComputeSynthesis);
    compute->setAutoDefault(false);
    y += buttonHeight + du.Y(8);

    m_confirmation = new QCheckBox(this);
    SetControlId(m_confirmation, IDC_CHECK_DELETE_CONFIRMATION);
    m_confirmation->setGeometry(margin, y + du.Y(2), editionRight - margin - du.X(120), du.Y(10));
    connect(m_confirmation, &QCheckBox::clicked, this, [this] {
        RefreshGrids(true);
        g_askConfirmation = m_askConfirmation;
    });
    const int okWidth = du.X(54);
    auto* ok = new QPushButton(this);
    SetControlId(ok, IDOK);
    ok->setGeometry(editionRight - 2 * okWidth - du.X(4), y, okWidth, buttonHeight);
    ok->setDefault(true);
    auto* cancel = new QPushButton(this);
    SetControlId(cancel, IDCANCEL);
    cancel->setGeometry(editionRight - okWidth, y, okWidth, buttonHeight);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(editionRight + margin, y + buttonHeight + du.Y(7));

    // The editors take no mouse of their own: the dialog hands moves and clicks on.
    m_forwarder = new CMouseForwarder(this);
    for (int k = 0; k < kColumns; ++k) {
        CGridSignEditor* editor = m_editors[static_cast<size_t>(k)];
        m_forwarder->Add(
            editor,
            [this, k, editor](int x, int yy) {
                if (m_active[static_cast<size_t>(k)]) editor->TrackMouse(x, yy);
            },
            [this, k](int x, int yy) { OnColumnClick(k, x, yy); });
    }
}

// Each entry gives a key, the English text and the French text. ApplyTexts, RefreshGrids and the
// message boxes look texts up by these keys, so a key must be changed in all places together.
void CDialogGridEditor::FillTexts() {
    AddText("DIALOG_TITLE", "Edition and import of grids", "Edition et importation de grilles");
    AddText("IDC_GROUP_GRID_SYNTHESIS", "Grid synthesis", "Synth\u00e8se de vos grilles");
    AddText("IDC_GROUP_GRID_EDITION", "Grid edition", "Edition manuelle des grilles");
    AddText("IDC_BUTTON_COMPUTE_SYNTHESIS", "Compute the grids synthesis", "Calculer la synth\u00e8se de vos grilles");
    AddText("IDC_BUTTON_REMOVE_DUPLICATED_GRIDS", "Remove duplicated grids", "Suppression des doublons");
    AddText("IDC_BUTTON_REMOVE_ALL_GRIDS", "Delete all the grids", "Supprimer toutes les grilles");
    AddText("IDC_BUTTON_DELETE_GRID", "delete", "suppr.");
    AddText("IDC_BUTTON_ADD_GRID", "add", "ajout.");
    AddText("IDC_CHECK_DELETE_CONFIRMATION", "Ask for confirmation before deleting grid",
            "demander confirmation avant suppression de grilles");
    AddText("IDC_BUTTON_EXPORT_GRIDS", "Export grids into text file", "Exporter les grilles dans un fichier");
    AddText("IDCANCEL", "Cancel", "Annuler");
    AddText("IDOK", "OK", "Valider");
    // The number is put in by FormatText, so a translation has to keep the placeholder. The same
    // goes for the message about removed duplicates.
    AddText("DELETE_GRID_CONFIRMATION", "Are you sure you want to delete grid %04i?",
            "Etes-vous s\u00fbr de vouloir supprimer la grille num\u00e9ro %04i?");
    AddText("DELETE_ALL_GRIDS_CONFIRMATION", "Are you sure you want to delete all the grids",
            "Etes-vous s\u00fbr de vouloir supprimer toutes les grilles?");
    AddText("MESSAGE_DUPLICATED_GRID_REMOVED", "%i duplicated grids have been removed", "%i grille(s) en double supprim\u00e9e(s)");
    AddText("WARNING_NO_DUPLICATED_GRID", "No duplicated grid found", "Aucune grille en double n'a \u00e9t\u00e9 trouv\u00e9e");
}

// Covers the controls whose caption is fixed. The column buttons are left out because their
// caption changes with the content, and RefreshGrids sets it.
void CDialogGridEditor::ApplyTexts() {
    ApplyTitle();
    static const std::pair<int, const char*> items[] = {
        {IDC_GROUP_GRID_SYNTHESIS, "IDC_GROUP_GRID_SYNTHESIS"},
        {IDC_GROUP_GRID_EDITION, "IDC_GROUP_GRID_EDITION"},
        {IDC_BUTTON_COMPUTE_SYNTHESIS, "IDC_BUTTON_COMPUTE_SYNTHESIS"},
        {IDC_BUTTON_REMOVE_DUPLICATED_GRIDS, "IDC_BUTTON_REMOVE_DUPLICATED_GRIDS"},
        {IDC_BUTTON_REMOVE_ALL_GRIDS, "IDC_BUTTON_REMOVE_ALL_GRIDS"},
        {IDC_CHECK_DELETE_CONFIRMATION, "IDC_CHECK_DELETE_CONFIRMATION"},
        {IDC_BUTTON_EXPORT_GRIDS, "IDC_BUTTON_EXPORT_GRIDS"},
        {IDCANCEL, "IDCANCEL"},
        {IDOK, "IDOK"},
    };
    for (const auto& [id, key] : items) ApplyItemText(id, key);
}

void CDialogGridEditor::OnInitDialog() {
    ApplyTexts();
    OnButtonComputeSynthesis();
    RefreshGrids(false);
}

// Only the editors change at once. The button that removes duplicates depends on this mode too and
// follows at the next RefreshGrids.
void CDialogGridEditor::SetMultipleGrids(bool on) {
    m_multipleSigns = on;
    for (CGridSignEditor* e : m_editors) e->SetMultipleSignsAllowed(on);
}

void CDialogGridEditor::SetAllowEmptyMatches(bool on) {
    m_emptyMatches = on;
    for (CGridSignEditor* e : m_editors) e->SetEmptyMatchesAllowed(on);
}

// Chooses the grids m_first to m_end - 1 for the columns, and leaves a free column for adding when
// the end of the list is in view. With 10 grids the position runs from 0 to 7: at 0 the columns
// hold grids 0 to 5, at 5 they hold 5 to 9 and the sixth is free, at 7 they hold 7 to 9 and the
// fourth is free.
void CDialogGridEditor::ComputeVisibleWindow() {
    const int32_t c = m_grids.size();
    // A list that shrank keeps the position inside the slider's range.
    const int32_t maximum = c >= 4 ? c - 3 : 0;
    m_scroll = std::clamp(m_scroll, 0, maximum);
    const int32_t s = m_scroll;
    if (c - s > 3) {
        m_first = s;
        m_end = s + std::min(c - s, kColumns);
    } else {
        // Reached with at most three grids from the position on. After the clamp that means either
        // the last position or a list of three or fewer, which is shown from its start.
        m_first = c < 3 ? 0 : c - 3;
        m_end = c;
    }
    for (int32_t i = m_first; i < m_end; ++i) {
        CGrid& visible = m_visible[static_cast<size_t>(i - m_first)];
        // Columns that already show the right grid are not redrawn.
        if (!visible.IsEqual(*m_grids[i])) {
            visible = *m_grids[i];
            m_editors[static_cast<size_t>(i - m_first)]->GetSurface().Invalidate(true);
        }
    }
    const int held = m_end - m_first;
    for (int k = 0; k < kColumns; ++k) {
        // The test is "<=" so that the first column after the held ones is active as well: it is
        // the one where a grid can be added. With six held columns there is none until the user
        // scrolls on.
        m_active[static_cast<size_t>(k)] = k <= held;
        // Wipes what is left of a grid shown here before. The add column has to be empty, since
        // OnColumnClick recognises the first click by a single sign.
        if (k >= held && HasAnySign(m_visible[static_cast<size_t>(k)])) m_editors[static_cast<size_t>(k)]->ClearGrid();
    }
    // setRange and setValue can both emit valueChanged, and its handler would start another
    // refresh in the middle of this one.
    m_refreshing = true;
    m_slider->setRange(0, maximum);
    m_slider->setValue(s);
    m_refreshing = false;
}

// Works in two directions: with store it reads the check box and copies the columns into the list,
// without it it shows the current state of the list. Code that changes m_grids calls it with false
// afterwards, so that the old columns are not written over the new list.
void CDialogGridEditor::RefreshGrids(bool store) {
    if (store) {
        m_askConfirmation = m_confirmation->isChecked();
        // The second bound covers a list that has become shorter than the window computed last.
        for (int32_t i = m_first; i < m_end && i < m_grids.size(); ++i) *m_grids[i] = m_visible[static_cast<size_t>(i - m_first)];
        return;
    }
    ComputeVisibleWindow();
    const int32_t c = m_grids.size();
    // Numbers start at 1 and go on past the end of the list, so the add column shows the number
    // its grid will get.
    for (int k = 0; k < kColumns; ++k)
        m_numbers[static_cast<size_t>(k)]->setText(QString::fromStdString(FormatText("%04i", {m_first + k + 1})));
    m_sliderMin->setText(QStringLiteral("1"));
    // An empty list still reads as 1 to 1.
    m_sliderMax->setText(QString::number(std::max(c, 1)));
    FindControl(this, IDC_BUTTON_REMOVE_ALL_GRIDS)->setEnabled(c > 0);
    FindControl(this, IDC_BUTTON_EXPORT_GRIDS)->setEnabled(c > 0);
    // Removing duplicates replaces the list with single grids, which would break up grids with
    // multiple signs; with fewer than two grids there is nothing to compare.
    FindControl(this, IDC_BUTTON_REMOVE_DUPLICATED_GRIDS)->setEnabled(!m_multipleSigns && c > 1);
    for (int k = 0; k < kColumns; ++k) {
        QPushButton* b = m_columnButtons[static_cast<size_t>(k)];
        b->setEnabled(m_active[static_cast<size_t>(k)]);
        const bool empty = !HasAnySign(m_visible[static_cast<size_t>(k)]);
        b->setText(QString::fromStdString(GetText(empty ? "IDC_BUTTON_ADD_GRID" : "IDC_BUTTON_DELETE_GRID")));
        m_editors[static_cast<size_t>(k)]->setEnabled(m_active[static_cast<size_t>(k)]);
    }
    m_confirmation->setChecked(m_askConfirmation);
}

// Changes the list only. The callers in this class set m_modified and refresh the columns
// themselves.
void CDialogGridEditor::AddGrid(const CGrid& grid) { m_grids.Add(grid); }

// A click in a held column goes straight into its grid in the list. The only other active column
// is the add column, where the click creates a new grid.
void CDialogGridEditor::OnColumnClick(int k, int x, int y) {
    if (!m_active[static_cast<size_t>(k)]) return;
    CGridSignEditor* editor = m_editors[static_cast<size_t>(k)];
    if (!editor->ClickAt(x, y)) return;
    m_modified = true;
    CGrid& visible = m_visible[static_cast<size_t>(k)];
    if (k < m_end - m_first) {
        *m_grids[m_first + k] = visible;
    } else {
        // The add column was empty before the click, so exactly one match with a single sign marks
        // the first one.
        int singles = 0;
        for (int m = 0; m < GetNbMatch(); ++m)
            if (visible.GetSignCount(m) == 1) ++singles;
        // The first click in the add column makes a grid of it.
        if (singles == 1) {
            // When empty matches are not allowed, the other matches get a 1: a first click on N in
            // match 3 gives a grid of 1s with N in match 3.
            if (!m_emptyMatches)
                for (int m = 0; m < GetNbMatch(); ++m)
                    if (visible.GetSignSet(m) == 0) visible.SetSignSet(m, SIGN_1);
            AddGrid(visible);
            // Needed here because the refresh below finds the column equal to the new grid and so
            // does not redraw it.
            editor->GetSurface().Invalidate(true);
        }
    }
    RefreshGrids(false);
}

// The position in the list decides. With 10 grids and m_first at 5, column 4 is index 9 and
// deletes the tenth grid, column 5 is index 10, equal to the size, and adds one; columns further
// on do nothing.
void CDialogGridEditor::DeleteOrAddGrid(int k) {
    const int32_t i = m_first + k;
    const int32_t c = m_grids.size();
    if (i < c) {
        if (g_askConfirmation &&
            AfxMessageBox(FormatText(GetText("DELETE_GRID_CONFIRMATION"), {i + 1}), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        m_modified = true;
        m_grids.RemoveAt(i);
    } else if (i == c) {
        m_modified = true;
        CGrid& visible = m_visible[static_cast<size_t>(k)];
        visible.Clear();
        // Every match gets a 1, so the new grid is valid even where empty matches are not allowed.
        for (int m = 0; m < GetNbMatch(); ++m) visible.SetSignSet(m, SIGN_1);
        AddGrid(visible);
        m_editors[static_cast<size_t>(k)]->GetSurface().Invalidate(true);
    } else {
        return;
    }
    RefreshGrids(false);
}

// Any position will do: ComputeVisibleWindow brings it into range before it is used.
void CDialogGridEditor::ScrollTo(int32_t position) {
    m_scroll = position;
    RefreshGrids(false);
}

void CDialogGridEditor::OnPaging(int step) {
    const int32_t minimum = m_slider->minimum(), maximum = m_slider->maximum();
    // A step that would pass the end stops there: with a maximum of 7, a step of 6 from position 5
    // goes to 7. At the end itself nothing is refreshed.
    if (step < 0 && m_scroll > minimum) ScrollTo(std::max(m_scroll + step, minimum));
    if (step > 0 && m_scroll < maximum) ScrollTo(std::min(m_scroll + step, maximum));
}

void CDialogGridEditor::OnButtonComputeSynthesis() {
    m_synthesis = UnionOfGrids(m_grids);
    // The union was assigned behind the editor's back, so its picture must be told to redraw.
    m_synthesisEditor->GetSurface().Invalidate(true);
}

void CDialogGridEditor::OnButtonRemoveAllGrids() {
    if (g_askConfirmation && AfxMessageBox(GetText("DELETE_ALL_GRIDS_CONFIRMATION"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_modified = true;
    m_grids.SetEmpty();
    m_scroll = 0;
    RefreshGrids(false);
}

void CDialogGridEditor::OnButtonRemoveDuplicatedGrids() {
    // The grids are first expanded into single grids and the comparison is made on those, so the
    // number reported counts single grids: 8 singles of which 6 differ give 2 removed.
    const CPackedGridList singles = DevelopGridArray(m_grids);
    CPackedGridList unique = RemoveDuplicateGrids(singles);
    const int32_t s = singles.size(), u = unique.size();
    if (u < s) {
        m_modified = true;
        m_scroll = 0;
        // The list is replaced only when a duplicate was found; otherwise it keeps its grids and
        // order.
        m_grids = PackedArrayToGrids(unique);
        AfxMessageBox(FormatText(GetText("MESSAGE_DUPLICATED_GRID_REMOVED"), {s - u}));
        RefreshGrids(false);
    } else {
        AfxMessageBox(GetText("WARNING_NO_DUPLICATED_GRID"), MB_OK | MB_ICONWARNING);
    }
}

void CDialogGridEditor::OnButtonExportGrids() {
    CImportExport files;
    const std::string path = files.SaveFileDialog("Korvella (ASCII, CSV)", "txt", "grilles.txt", GetLastFolder());
    if (path.empty()) return;
    try {
        CDiskFile file;
        file.OpenOrThrow(path, CDiskFile::modeCreate);
        WriteGridsCsv(file, m_grids, m_grids.size(), "");
        file.Close();
    } catch (const CFileException& e) {
        AfxMessageBox(e.what(), MB_OK | MB_ICONERROR);
    }
}

void CDialogGridEditor::accept() {
    // Without a change OK ends like Cancel, so a caller that tests the result takes over the grids
    // only when something was edited.
    if (!m_modified) {
        reject();
        return;
    }
    // Copies the columns and the check box back a last time before the dialog closes.
    RefreshGrids(true);
    CLocalisedDialog::accept();
}
