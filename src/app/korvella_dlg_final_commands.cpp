// The commands of steps 2 to 4 and of the final system: adding grids, the filters, the
// reduction, the list of precomputed systems, the final-system dialogs, the exports, the
// live scores, the price, the options and the help pages.
#include "app/korvella_dlg.h"

void CKorvellaDlg::OpenGridEditor() {}
void CKorvellaDlg::OnPercentages() {}
void CKorvellaDlg::OnFilterSigns() {}
void CKorvellaDlg::OnFilterCombinations() {}
void CKorvellaDlg::OnFilterPreferences() {}
void CKorvellaDlg::OnFilterOdds() {}
void CKorvellaDlg::OnFilterGridSets() {}
void CKorvellaDlg::OnFilterEstimation() {}
void CKorvellaDlg::OnFilterContest() {}
void CKorvellaDlg::OnApplyFilters() {}
void CKorvellaDlg::OnResetFilters() {}
void CKorvellaDlg::SetGuaranteeLevel(int) {}
void CKorvellaDlg::SetReductionKind(int) {}
void CKorvellaDlg::OnGoalCoverage() {}
void CKorvellaDlg::OnGoalWanted() {}
void CKorvellaDlg::OnWantedChanged() {}
void CKorvellaDlg::OnHScroll() {}
void CKorvellaDlg::OnCoveragePlus() {}
void CKorvellaDlg::OnCoverageMinus() {}
void CKorvellaDlg::OnButtonReduce() {}
void CKorvellaDlg::OnReductionEnhance() {}
void CKorvellaDlg::OnReductionParameters() {}
void CKorvellaDlg::FillSystemsList() {}
void CKorvellaDlg::OnFinalise() {}
void CKorvellaDlg::ShowCoupons(int) {}
void CKorvellaDlg::OnRecombineMultiples() {}
void CKorvellaDlg::OnTest() {}
void CKorvellaDlg::OnMultiplePlayers() {}
void CKorvellaDlg::OnEditFinalGrids() {}
void CKorvellaDlg::OnSignDistribution() {}
void CKorvellaDlg::OnWinningsDistribution() {}
void CKorvellaDlg::OnExportCsv() {}
void CKorvellaDlg::OnExportCoupons() {}
void CKorvellaDlg::OnExportAdvanced() {}
void CKorvellaDlg::OnLiveScore() {}
void CKorvellaDlg::OnWinningsEstimation() {}
void CKorvellaDlg::OnContestResults() {}
void CKorvellaDlg::SetGridPrice(float) {}
void CKorvellaDlg::OnOtherPrice() {}
void CKorvellaDlg::OnDisplaySettings() {}
void CKorvellaDlg::OnMultipleImport() {}
void CKorvellaDlg::OnFilterSynthesis() {}
void CKorvellaDlg::OpenHelpPage() {}
void CKorvellaDlg::OpenNewsPage() {}
void CKorvellaDlg::OnAbout() {}
