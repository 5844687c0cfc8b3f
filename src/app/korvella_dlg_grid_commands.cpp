// The commands of step 1: the generator grid, the matches, the draw and the language.
#include "app/korvella_dlg.h"

#include "model/grid.h"

void CKorvellaDlg::OnQuickEntry(bool, bool, bool) {}
void CKorvellaDlg::OnQuickEntryBack() {}
void CKorvellaDlg::OnResetGenerator() {}
void CKorvellaDlg::OnAddRandom(int) {}
void CKorvellaDlg::OnFillRandom() {}
void CKorvellaDlg::ChangeMatchCount(int n) {
    if (n != GetNbMatch()) SetMatchCount(n);
}
void CKorvellaDlg::SetMatchCount(int n) {
    SetNbMatch(n);
    RefreshData(false);
}
void CKorvellaDlg::OnEraseTeamNames() {}
void CKorvellaDlg::DownloadTeamNames(const std::string&, int32_t, int32_t) {}
void CKorvellaDlg::OnDownloadGrid() {}
void CKorvellaDlg::OnUpdateGrid() {}
void CKorvellaDlg::OnExpertMode() {}
void CKorvellaDlg::OnModeCombinations() {}
void CKorvellaDlg::OnModeExpert() {}

void CKorvellaDlg::OnLanguage(int language) {
    CTextManager::SetLanguage(language);
    ApplyTexts();
    FillSystemsList();
}
