// The commands of step 1: the generator grid, the matches, the draw and the language.
#include <QApplication>
#include <QCursor>

#include "app/korvella_dlg.h"
#include "final/grid_download_dialog.h"
#include "infra/lotofoot_client.h"
#include "infra/team_names_download.h"
#include "model/grid.h"
#include "model/system_document.h"
#include "platform/message_box.h"
#include "ui/grid_sign_editor.h"

namespace {

// The draw id that the next update asks for: counts down from the record's own id.
int32_t g_updateCounter = -1;

}  // namespace

// Fills the match that m_quickEntry points to, then moves on by one. Signs are only added, so a
// false flag leaves that sign as it was: (true, true, false) sets signs 0 and 1 and does not touch
// sign 2. Once m_quickEntry has passed the last match the call changes nothing.
void CKorvellaDlg::OnQuickEntry(bool sign1, bool signN, bool sign2) {
    if (m_quickEntry >= GetNbMatch()) return;
    const bool signs[3] = {sign1, signN, sign2};
    for (int s = 0; s < 3; ++s)
        if (signs[s]) m_generatorGrid->SetSign(m_quickEntry, s, true);
    m_editor->update();
    m_document->InvalidateGenerator();
    ++m_quickEntry;
    RefreshData(false);
}

// Steps back one match and empties everything from there to the end, not just the last entry: with
// 15 matches and m_quickEntry at 5, it becomes 4 and rows 4 to 14 are cleared. At 0 it stays there
// and the whole grid is cleared.
void CKorvellaDlg::OnQuickEntryBack() {
    if (m_quickEntry > 0) --m_quickEntry;
    for (int m = m_quickEntry; m < GetNbMatch(); ++m) m_generatorGrid->SetSignSet(m, 0);
    m_editor->update();
    m_document->InvalidateGenerator();
    RefreshData(false);
}

void CKorvellaDlg::OnResetGenerator() {
    RefreshData(true);
    m_generatorGrid->Clear();
    m_editor->update();
    m_document->InvalidateGenerator();
    // Without this the next quick entry would go on from the old row of the emptied grid.
    m_quickEntry = 0;
    RefreshData(false);
}

void CKorvellaDlg::OnAddRandom(int k) {
    if (!m_document->AddRandomSign(k)) {
        static const char* const keys[] = {"ERROR_CANNOT_ADD_SINGLE", "ERROR_CANNOT_ADD_DOUBLE", "ERROR_CANNOT_ADD_TREBLE"};
        // The clamp keeps the index inside the three keys whatever k is; k = 2 picks keys[1], the
        // double message. Nothing is invalidated on this path.
        Message(GetText(keys[std::clamp(k, 1, 3) - 1]), MB_ICONWARNING);
        return;
    }
    m_document->InvalidateGenerator();
    m_editor->update();
    RefreshData(false);
}

void CKorvellaDlg::OnFillRandom() {
    m_document->FillRandomly();
    m_document->InvalidateGenerator();
    m_editor->update();
    RefreshData(false);
}

void CKorvellaDlg::ChangeMatchCount(int n) {
    if (n != GetNbMatch()) SetMatchCount(n);
}

void CKorvellaDlg::SetMatchCount(int n) {
    // The old count must be read before SetNbMatch replaces it, because AdaptFilters needs it
    // further down.
    const int old = GetNbMatch();
    if (n == old) return;
    SetNbMatch(n);
    m_generatorGrid->FillUnusedMatches();
    m_document->InvalidateGenerator();
    m_document->GetGridInfo().SetDefaultName();
    // The question is put only outside mode 2. In mode 2, or after a refusal, the filters are
    // reset.
    if (m_engine->GetMode() != 2 && Ask("MESSAGE_KEEP_FILTERS"))
        m_document->AdaptFilters(old);
    else
        m_document->ResetFilters();
    m_editor->update();
    FillSystemsList();
    RefreshData(false);
}

void CKorvellaDlg::OnEraseTeamNames() {
    m_teamNames->RemoveAll();
    RefreshData(false);
}

void CKorvellaDlg::DownloadTeamNames(const std::string& address, int32_t matches, int32_t form) {
    DownloadFromWebPage(*m_teamNames, address, matches, form);
    RefreshData(false);
}

bool CKorvellaDlg::RunGridDownloadDialog(CGridInfo& selected) {
    CDialogGridDownload dialog(m_serverClient.get(), this);
    if (dialog.exec() != QDialog::Accepted || !dialog.GetSelectedRecord()) return false;
    // Copied here because the dialog is destroyed on return; when the function returns false,
    // selected is untouched.
    selected = *dialog.GetSelectedRecord();
    return true;
}

void CKorvellaDlg::OnDownloadGrid() {
    if (!SaveBeforeLeaving()) return;
    CGridInfo selected;
    if (!RunGridDownloadDialog(selected)) return;
    SetMatchCount(selected.GetMatchCount());
    m_document->LoadGridInfo(selected);
    m_editor->update();
    RefreshData(false);
}

void CKorvellaDlg::OnUpdateGrid() {
    CGridInfo& record = m_document->GetGridInfo();
    // A plain copy: Assign would drop the payouts, winners and stake number typed for this draw.
    const CGridInfo before = record;
    if (g_updateCounter == -1) g_updateCounter = record.GetId();
    --g_updateCounter;
    record.SetId(g_updateCounter);
    record.SetTimestamp(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = m_serverClient->DownloadGrid(record);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        // The record goes back exactly as it was, so a failed update loses nothing.
        record = before;
        Message(GetText("ERROR_UPDATING_GRID"), MB_ICONERROR);
        return;
    }
    if (!before.IsDifferent(record)) {
        Message(GetText("MESSAGE_UPDATE_GRID_NO_CHANGE"), MB_ICONINFORMATION);
    } else if (m_document->HasRecordFilters()) {
        if (Ask("MESSAGE_UPDATE_GRID_SYNCHRONIZE_FILTERS")) m_document->OnGridInfoChanged();
    } else {
        Message(GetText("MESSAGE_UPDATE_GRID_SUCCESS"), MB_ICONINFORMATION);
        m_document->OnGridInfoChanged();
    }
    RefreshData(false);
}

void CKorvellaDlg::OnExpertMode() {
    const bool wasExpert = m_expertMode;
    if (m_modified && wasExpert) {
        // Leaving drops the filters and the added grids: a save that did not happen keeps the mode.
        if (!SaveBeforeLeaving()) {
            CheckControl(1124, true);
            return;
        }
        m_modified = false;
    }
    RefreshData(true);
    if (m_expertMode) {
        m_engine->SetMode(0);
    } else {
        m_engine->SetMode(2);
        m_engine->SetCoveragePercent(100);
        m_document->ResetFilters();
        m_document->FreeAddedGrids();
    }
    const bool modified = m_modified;
    RefreshData(false);
    m_modified = modified;
}

void CKorvellaDlg::OnModeCombinations() {
    m_engine->SetMode(2);
    RefreshData(false);
}

void CKorvellaDlg::OnModeExpert() {
    m_engine->SetMode(0);
    RefreshData(false);
}

void CKorvellaDlg::OnLanguage(int language) {
    // The language goes first, since the menu is chosen from CTextManager::GetLanguage().
    CTextManager::SetLanguage(language);
    ApplyTexts();
    FillSystemsList();
}
