// The commands of steps 2 to 4 and of the final system: adding grids, the filters, the
// reduction, the list of precomputed systems, the final-system dialogs, the exports, the
// live scores, the price, the options and the help pages.
#include <QApplication>
#include <QSlider>
#include <QTreeWidget>

#include <algorithm>

#include "app/korvella_dlg.h"
#include "base/display_scales.h"
#include "base/import_export.h"
#include "base/registry_settings.h"
#include "coupons/coupon_preview_dialog.h"
#include "dialogs/condition_1x2_dialog.h"
#include "dialogs/condition_combi_dialog.h"
#include "dialogs/condition_concours_dialog.h"
#include "dialogs/condition_estimation_dialog.h"
#include "dialogs/condition_gridsets_dialog.h"
#include "dialogs/condition_odds_dialog.h"
#include "dialogs/condition_prefered_dialog.h"
#include "dialogs/estimator_dialog.h"
#include "dialogs/grid_editor_dialog.h"
#include "dialogs/percentage_generator_dialog.h"
#include "dialogs/sign_distribution_dialog.h"
#include "final/export_dialog.h"
#include "final/finalise_dialog.h"
#include "final/livescore_dialog.h"
#include "final/multiple_players_dialog.h"
#include "final/test_dialog.h"
#include "final/winnings_distribution_dialog.h"
#include "infra/lotofoot_client.h"
#include "infra/text_exports.h"
#include "model/grid_factory.h"
#include "model/system_document.h"
#include "model/systems_library.h"
#include "platform/cp1252.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "platform/shell.h"
#include "ui/common_dialogs.h"
#include "ui/grid_display_dialog.h"
#include "ui/reductor_dialogs.h"

// Multiple grids count as the played ones only when the multiple setting is on and the engine
// stands in mode 2; otherwise the single reduced grids do. The condition is the whole &&
// expression, since ?: binds more weakly. Callers compare the result with 1, so that both -1 and 0
// mean there is nothing to play.
int32_t CKorvellaDlg::GetPlayedCount() const {
    return GetMultipleReducedGrids() != 0 && m_engine->GetMode() == 2 ? m_document->GetReducedMultipleCount()
                                                                      : m_document->GetReducedCount();
}

// The count is asked a second time because OnButtonReduce returns nothing and can stop without a
// result, for instance when the filters leave no grid. Commands that need a final system call this
// first and give up on false.
bool CKorvellaDlg::ReduceFirst() {
    if (GetPlayedCount() < 1) OnButtonReduce();
    return GetPlayedCount() >= 1;
}

// ---- Step 2: added grids ----

void CKorvellaDlg::OpenGridEditor() {
    // A cancelled edit returns before the document is touched and before the refresh that marks
    // the system as modified.
    CDialogGridEditor dlg(m_document->GetAddedGrids(), *m_teamNames, this);
    dlg.SetMultipleGrids(false);
    dlg.SetAllowEmptyMatches(false);
    if (dlg.exec() != QDialog::Accepted) return;
    // The document takes a clone of the edited grids, because the dialog ends with this method.
    m_document->SetAddedGrids(CloneGridArray(dlg.GetGrids()));
    RefreshData(false);
}

void CKorvellaDlg::OnPercentages() {
    // The added grids are developed before the dialog opens, so that their packed form is ready
    // for the join after OK.
    m_document->DevelopAddedGrids();
    CDialogGeneratorPercentage dlg(m_document->GetGridInfo(), this);
    if (dlg.exec() != QDialog::Accepted) return;
    // The grids added before and the new ones become the added grids together.
    CGridList grids;
    {
        // The old grids come first and the new ones after them. The join works on packed lists,
        // while the document stores a CGridList, hence the conversion. The inner block frees the
        // packed list before the document takes the result.
        const CPackedGridList joined = ConcatGridArrays(m_document->GetDevelopedAddedGrids(), dlg.GetGeneratedGrids());
        grids = PackedArrayToGrids(joined);
    }
    // The list is moved, so it must not be used after this line.
    m_document->SetAddedGrids(std::move(grids));
    RefreshData(false);
}

// ---- Step 3: filters ----

template <class TCondition, class TMakeDialog>
void CKorvellaDlg::EditCondition(TCondition& condition, bool assignAlways, TMakeDialog makeDialog) {
    // The controls' values go into the document first, so that the union grids read next match
    // what is on screen. The template's body is in this source file, so only code here can
    // instantiate it.
    RefreshData(true);
    const CPackedGridList& unionGrids = m_document->GetUnionGrids();
    // Clone returns the base type. The static_cast below relies on the clone having the same
    // concrete type as the condition it came from.
    const std::unique_ptr<CCondition> clone = condition.Clone();
    bool changed = false;
    {
        // The dialog works on the clone through a plain pointer, so a cancel leaves the real
        // condition as it was. The block destroys the dialog before the refresh, and the clone
        // outlives both.
        const auto dlg = makeDialog(static_cast<TCondition*>(clone.get()), &unionGrids, unionGrids.GetCount());
        // An accepted dialog alone does not cause a refresh: HandBackCondition's answer decides,
        // and assignAlways is simply passed on to it.
        if (dlg->exec() == QDialog::Accepted) changed = HandBackCondition(*m_document, condition, *clone, assignAlways);
    }
    if (changed) RefreshData(false);
}

void CKorvellaDlg::OnFilterSigns() {
    // The sign and combination filters pass false for assignAlways; the preference, odds and grid
    // set filters pass true.
    EditCondition(m_document->GetCondition1X2(), false,
                  [this](CCondition1X2* clone, const CPackedGridList* grids, int32_t count) {
                      return std::make_unique<CDialogCondition1X2>(clone, grids, count, this);
                  });
}

void CKorvellaDlg::OnFilterCombinations() {
    EditCondition(m_document->GetConditionCombi1X2(), false,
                  [this](CConditionCombi1X2* clone, const CPackedGridList* grids, int32_t count) {
                      return std::make_unique<CDialogConditionCombi1X2>(clone, grids, count, this);
                  });
}

void CKorvellaDlg::OnFilterPreferences() {
    // This dialog needs more than the clone and the grids: it also gets the document, the team
    // names and the generator grid. The lambda reaches them through this, which is valid because
    // EditCondition runs it before returning.
    EditCondition(m_document->GetConditionPrefered(), true,
                  [this](CConditionPrefered* clone, const CPackedGridList* grids, int32_t count) {
                      return std::make_unique<CDialogConditionPrefered>(m_document.get(), clone, grids, count,
                                                                        m_teamNames, m_generatorGrid, this);
                  });
}

void CKorvellaDlg::OnFilterOdds() {
    EditCondition(m_document->GetConditionOdds(), true,
                  [this](CConditionOdds* clone, const CPackedGridList* grids, int32_t count) {
                      return std::make_unique<CDialogConditionOdds>(clone, grids, count, m_document->GetGridInfo(),
                                                                    this);
                  });
}
void CKorvellaDlg::OnFilterGridSets() {
    EditCondition(m_document->GetConditionGridSets(), true,
                  [this](CConditionGridSets* clone, const CPackedGridList* grids, int32_t count) {
                      return std::make_unique<CDialogConditionGridSets>(m_document.get(), clone, grids, count,
                                                                        m_teamNames, this);
                  });
}

bool CKorvellaDlg::RecordFiltersAvailable() {
    const CGridInfo& record = m_document->GetGridInfo();
    // An id of -1 is tested first because it has its own message. A record with another id that
    // fails IsLotoFootRecord gets the second message, so the user sees one message at most.
    if (record.GetId() == -1) {
        Message(GetText("MESSAGE_FILTER_USAGE_CONDITION"), MB_ICONINFORMATION);
        return false;
    }
    if (IsLotoFootRecord(record)) return true;
    Message(GetText("MESSAGE_FILTER_ONLY_LOTOFOOT"), MB_ICONINFORMATION);
    return false;
}

// An unsuitable record does not stop the command: after the message the dialog still opens, with 0
// instead of 1 as its enabled argument. It is written out rather than sent through EditCondition,
// since the refresh here follows a cancel too.
void CKorvellaDlg::OnFilterEstimation() {
    const bool enabled = RecordFiltersAvailable();
    const CPackedGridList& unionGrids = m_document->GetUnionGrids();
    CConditionEstimation& condition = m_document->GetConditionEstimation();
    const std::unique_ptr<CCondition> clone = condition.Clone();
    {
        CDialogConditionEstimation dlg(m_serverClient.get(), static_cast<CConditionEstimation*>(clone.get()),
                                       &unionGrids, unionGrids.GetCount(), &m_document->GetGridInfo(),
                                       enabled ? 1 : 0, this);
        // The result of HandBackCondition is not needed, because the refresh below runs in every
        // case.
        if (dlg.exec() == QDialog::Accepted) HandBackCondition(*m_document, condition, *clone, true);
    }
    RefreshData(false);
}

void CKorvellaDlg::OnFilterContest() {
    const bool enabled = RecordFiltersAvailable();
    // The union grids and the condition are references into the document, while the dialog edits
    // only the clone.
    const CPackedGridList& unionGrids = m_document->GetUnionGrids();
    CConditionConcoursLF& condition = m_document->GetConditionConcours();
    const std::unique_ptr<CCondition> clone = condition.Clone();
    {
        CDialogConditionConcoursLF dlg(m_serverClient.get(), static_cast<CConditionConcoursLF*>(clone.get()),
                                       &unionGrids, unionGrids.GetCount(), &m_document->GetGridInfo(),
                                       enabled ? 1 : 0, this);
        if (dlg.exec() == QDialog::Accepted) {
            HandBackCondition(*m_document, condition, *clone, true);
            // Every OK drops the filtered stage, even when the bounds compare equal.
            m_document->InvalidateFiltered();
        }
    }
    RefreshData(false);
}

void CKorvellaDlg::OnApplyFilters() {
    RefreshData(true);
    // The returned grids are dropped: the call is made to have the filtered stage computed, and
    // the refresh then shows it. The controls must be read before it, or the filters would work on
    // older values.
    m_document->GetFilteredGrids();
    RefreshData(false);
}

void CKorvellaDlg::OnResetFilters() {
    m_document->ResetFilters();
    RefreshData(false);
}

// ---- Step 4: reduction settings ----

void CKorvellaDlg::SetGuaranteeLevel(int level) {
    // Choosing the level already set returns at once, which keeps a finished reduction from being
    // thrown away.
    if (level == m_engine->GetGuarantee()) return;
    // Pending control values are saved before anything changes, because the closing refresh writes
    // the document back over the controls.
    RefreshData(true);
    m_engine->SetGuarantee(level);
    // The reduced grids were made for the old level and no longer hold. The list is refilled after
    // SetGuarantee because it reads the level from the engine.
    m_document->InvalidateReduced();
    FillSystemsList();
    RefreshData(false);
}

void CKorvellaDlg::SetReductionKind(int kind) {
    // The kind is kept by free functions, not by the engine or the document. As with the level,
    // the same choice again keeps the reduction, and the list must be filled after the new kind is
    // set.
    if (kind == GetMultipleReducedGrids()) return;
    RefreshData(true);
    SetMultipleReducedGrids(kind);
    m_document->InvalidateReduced();
    FillSystemsList();
    RefreshData(false);
}

// There is no test for an unchanged mode, so picking the current goal again also drops the
// reduction. The systems list is not refilled, since its rows depend on kind, level, match count
// and price but not on the mode.
void CKorvellaDlg::SetGoalMode(int mode) {
    RefreshData(true);
    m_engine->SetMode(mode);
    m_document->InvalidateReduced();
    RefreshData(false);
}

// Coverage is mode 0 and wanted is mode 1. Neither is the mode 2 in which GetPlayedCount counts
// multiple grids.
void CKorvellaDlg::OnGoalCoverage() { SetGoalMode(0); }
void CKorvellaDlg::OnGoalWanted() { SetGoalMode(1); }

void CKorvellaDlg::OnWantedChanged() {
    // The first refresh brings the new value in from the controls; the reduction made with the old
    // one is then dropped.
    RefreshData(true);
    m_document->InvalidateReduced();
    RefreshData(false);
}

void CKorvellaDlg::OnHScroll() {
    const int position = GetControl<QSlider>(1085)->value();
    // Only a real move drops the reduction. A call with the slider already at the engine's
    // percentage leaves the computed system in place.
    if (position != m_engine->GetCoveragePercent()) {
        m_engine->SetCoveragePercent(position);
        m_document->InvalidateReduced();
    }
    RefreshData(false);
}

void CKorvellaDlg::StepCoverage(int step) {
    const int32_t percent = m_engine->GetCoveragePercent() + step;
    // The percentage stays within 1 to 100. At 100 a step of 1 gives 101, which is refused: the
    // engine keeps 100 and the reduction stays valid. At 1 a step of -1 gives 0 and is refused
    // likewise.
    if (percent >= 1 && percent <= 100) {
        m_engine->SetCoveragePercent(percent);
        m_document->InvalidateReduced();
    }
    RefreshData(false);
}

void CKorvellaDlg::OnCoveragePlus() { StepCoverage(1); }
void CKorvellaDlg::OnCoverageMinus() { StepCoverage(-1); }

// ---- Step 4: computing the reduction ----

void CKorvellaDlg::RunUnderReductionProgress(const std::function<void()>& work) {
    // The dialog makes itself the engine's callback and lets go of it when it is destroyed.
    CDialogReductorEngine progress(m_engine, this);
    // show, unlike exec, returns at once, so the work can run in this same call while the dialog
    // is up.
    progress.show();
    EnableControl(1001, false);
    // Pending events are handled once here so that the dialog can be drawn before the work takes
    // over the thread.
    QApplication::processEvents();
    // The work must finish before this method returns, because the progress object is the engine's
    // callback and dies at the closing brace. An exception from the work destroys it as well. Both
    // callers refresh the controls afterwards.
    work();
}

void CKorvellaDlg::OnButtonReduce() {
    RefreshData(true);
    // With no grid left by the filters there is nothing to reduce. This is the path on which
    // ReduceFirst returns false after the warning.
    if (m_document->GetFilteredCount() == 0) {
        Message(GetText("WARNING_FILTER_ZERO"), MB_ICONWARNING);
        RefreshData(false);
        return;
    }
    // An existing system is kept, not computed again. A new computation needs InvalidateReduced
    // first, which is why the setting commands above call it.
    if (GetPlayedCount() >= 1) {
        RefreshData(false);
        return;
    }
    RunUnderReductionProgress([this] { m_document->Reduce(); });
    RefreshData(false);
}

void CKorvellaDlg::OnReductionEnhance() {
    // The filtered stage is brought up to date before the document is asked whether the reduction
    // can be improved. The progress dialog appears only when it can.
    m_document->GetFilteredGrids();
    if (m_document->CanImproveReduction()) RunUnderReductionProgress([this] { m_document->ImproveReduction(); });
    RefreshData(false);
}

void CKorvellaDlg::OnReductionParameters() {
    {
        CDialogCustomizeReductor dlg(m_document.get(), this);
        // These values belong to the program settings, so they are stored at once on OK rather
        // than with the system. The refresh below follows a cancel too.
        if (dlg.exec() == QDialog::Accepted) CSystemDocument::SaveSettings(GetProgramSettings());
    }
    RefreshData(false);
}

void CKorvellaDlg::FillSystemsList() {
    // Both pointers start as null, so a call made before the list or the engine is set does
    // nothing.
    if (!m_systemsList || !m_engine) return;
    // clear removes the rows but not the header. The titles are set again on each fill, so they
    // follow the current texts.
    m_systemsList->clear();
    const char* const titles[] = {"LIST_COLUMN_NB_TREBLE", "LIST_COLUMN_NB_DOUBLE", "LIST_COLUMN_NB_GRIDS",
                                  "LIST_COLUMN_SYSTEM_COST"};
    QStringList labels;
    for (const char* key : titles) labels << QString::fromStdString(GetText(key));
    m_systemsList->setColumnCount(4);
    m_systemsList->setHeaderLabels(labels);
    m_systemsList->headerItem()->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    // Four equal columns share a width of 83 units, scaled first and divided after, with the
    // fraction cut off. With scaleX at 2 this is 166 / 4, so each column gets 41 pixels.
    const int width = static_cast<int>(scaleX * 83 / 4);
    for (int c = 0; c < 4; ++c) {
        m_systemsList->headerItem()->setTextAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
        m_systemsList->setColumnWidth(c, width);
    }

    const CSystemsLibrary& library = GetSystemsLibrary();
    const int32_t kind = GetMultipleReducedGrids(), level = m_engine->GetGuarantee();
    const int32_t matches = GetNbMatch();
    QList<QTreeWidgetItem*> rows;
    for (int32_t t = 0; t <= matches; ++t) {
        // t counts trebles and d doubles, and together they cannot exceed the number of matches.
        // With 3 matches, t = 1 allows d from 0 to 2, and the whole loop tries 9 pairs once 0/0 is
        // left out.
        for (int32_t d = 0; d <= matches - t; ++d) {
            if (t == 0 && d == 0) continue;
            int32_t singles = 0;
            // singles is filled by the call through a reference. A result of zero or less means
            // there is no row to show for this pair.
            const int32_t grids = library.GetGridCount(kind, level, t, d, singles);
            if (grids <= 0) continue;
            // The cost is counted on the single grids, not on the grids listed. A system of 2
            // grids worth 8 singles at a price of 1 shows 2 grids and a cost of 8.0.
            const float cost = static_cast<float>(singles) * GetGridPrice();
            // The leading :: is needed because the class has its own FormatText, taking two
            // strings, which would hide the global one here.
            rows << new QTreeWidgetItem(QStringList{QString::fromStdString(::FormatText("%i", {t})),
                                                    QString::fromStdString(::FormatText("%i", {d})),
                                                    QString::fromStdString(::FormatText("%i", {grids})),
                                                    QString::fromStdString(::FormatText("%.1f", {cost}))});
        }
    }
    // The rows are added in one go, and the tree takes ownership of them; the next clear deletes
    // them.
    m_systemsList->addTopLevelItems(rows);
}

// ---- Final system ----

void CKorvellaDlg::OnFinalise() {
    if (!ReduceFirst()) return;
    {
        // The played count can be that of the multiple grids, so it is capped at the length of the
        // reduced list. With 30 played and 12 reduced grids the dialog gets 12.
        CDialogFinaliseGrid dlg(m_document->GetReducedFromGrid(), m_document->GetReducedList(),
                                std::min(GetPlayedCount(), m_document->GetReducedCount()),
                                &m_document->GetMultipleList(), m_document->GetMultipleCount(), *m_teamNames, this);
        // An OK without a working copy changes nothing in the document.
        if (dlg.exec() == QDialog::Accepted && dlg.HasWorkingCopy()) {
            // The count is read before the working copy is taken out of the dialog.
            const int32_t count = dlg.GetWorkingCount();
            m_document->SetFinalGrids(dlg.TakeWorkingCopy());
            m_document->GetReducedFromGrid().Assign(dlg.GetGeneratorCopy());
            // When no grid is left, the reduced stage is dropped too, after the final grids and
            // the generator grid have been stored.
            if (count <= 0) m_document->InvalidateReduced();
        }
    }
    RefreshData(false);
}

void CKorvellaDlg::ShowCoupons(int print) {
    // A failed reduction gives 0 rather than a possible -1, but does not end the command yet:
    // multiple grids can still be shown.
    const int32_t played = ReduceFirst() ? GetPlayedCount() : 0;
    std::unique_ptr<CDialogListGrid> preview;
    // Multiple grids take precedence over the single ones. The reference declared in the condition
    // stays in scope through the else branches.
    if (const CGridList& multiples = m_document->GetMultipleList(); multiples.GetCount() >= 1) {
        preview = std::make_unique<CDialogListGrid>(multiples.Data(), multiples.GetCount(), m_teamNames, this);
    } else if (played >= 1) {
        const CPackedGridList& reduced = m_document->GetReducedList();
        // As in OnFinalise, the count must not run past the end of the reduced list.
        preview = std::make_unique<CDialogListGrid>(reduced.Data(), std::min(played, reduced.GetCount()),
                                                    m_teamNames, this);
    } else {
        return;
    }
    // Both settings must be made before exec, which returns only once the preview is closed.
    preview->SetPrintOnFirstPaint(print != 0);
    preview->SetPrintSettingsLocked(GetDisallowPrintEdit());
    preview->exec();
}

void CKorvellaDlg::OnRecombineMultiples() {
    const int32_t built = m_document->RecomposeReducedGrids();
    if (built <= 0) return;
    const int32_t played = GetPlayedCount();
    // An equal count means that no grids were merged: 12 singles rebuilt as 12 grids gain nothing.
    // The multiple grids are then freed, so that later commands do not prefer them to the singles.
    // With 5 built from 12, they are kept and both numbers are shown.
    if (built == played) {
        Message(GetText("WARNING_NO_MULTIPLE_GRID"), MB_ICONWARNING);
        m_document->FreeMultipleGrids();
    } else {
        Message(::FormatText(GetText("MESSAGE_MULTIPLE_GRID"), {built, played}), MB_ICONINFORMATION);
    }
    // The final grids changed: the menu states and the modified flag must follow.
    RefreshData(false);
}

// Opens the test dialog on the final grids: the multiple grids when there are any, else the
// reduced single grids; the coupon number of a grid follows the current coupon type.
void CKorvellaDlg::OnTest() {
    // The unnamed CDialogListGrid is never shown. It exists only until the end of this statement,
    // to be asked for the number of grids per coupon.
    CDialogTestGrid dlg(*m_document, GetTestedGrids(*m_document), CDialogListGrid().GetGridsPerCoupon(), this);
    dlg.SetResultGrid(&m_document->GetResultGrid());
    dlg.exec();
    RefreshData(false);
}

// Splits the final system between the players; the split becomes the final grids.
void CKorvellaDlg::OnMultiplePlayers() {
    if (!ReduceFirst()) return;
    CDialogMultiplePlayer dlg(m_document->GetPlayersTable(), *m_teamNames, m_document->GetReducedList(),
                              GetPlayedCount(), &m_document->GetMultipleList(), m_document->GetMultipleCount(), this);
    if (dlg.exec() == QDialog::Accepted) {
        // The players' table and the split grids are stored together, so that the table describes
        // the final grids. A cancel changes neither.
        m_document->GetPlayersTable().CopyFrom(dlg.GetPlayersTable());
        m_document->SetFinalGrids(CloneGridArray(dlg.GetGrids()));
    }
    // A refresh marks the system changed, so a split is never lost at closing.
    RefreshData(false);
}
void CKorvellaDlg::OnEditFinalGrids() {
    // The menu entry is greyed without a reduction: the stage is never computed here.
    if (GetPlayedCount() < 1) return;
    // The result is dropped: the call prepares the multiple grids, whose list the dialog receives
    // on the next line.
    m_document->GetMultipleGrids();
    CDialogGridEditor dlg(m_document->GetMultipleList(), *m_teamNames, this);
    // Multiple grids are allowed here, unlike in OpenGridEditor, which edits the added grids with
    // this switched off.
    dlg.SetMultipleGrids(true);
    if (dlg.exec() != QDialog::Accepted) return;
    m_document->SetFinalGrids(CloneGridArray(dlg.GetGrids()));
    RefreshData(false);
}
void CKorvellaDlg::OnSignDistribution() {
    // This dialog and the winnings one only show figures. No refresh follows, so looking at them
    // does not mark the system as modified.
    CDialogSignDistribution dlg(&m_document->GetSignDistribution(), m_teamNames, "", this);
    dlg.exec();
}
void CKorvellaDlg::OnWinningsDistribution() {
    CDialogWinningsDistribution dlg(m_document->GetReducedList(), GetPlayedCount(), m_document->GetMultipleList(),
                                    m_document->GetMultipleCount(), m_document->GetGridInfo(), this);
    dlg.exec();
}

void CKorvellaDlg::ExportText(const std::string& typeText, const std::string& fileName,
                              void (*write)(CFile&, CSystemDocument&)) {
    // The check comes before the file dialog, so the user is not asked for a name when there is
    // nothing to write. The two text exports differ only in type text, proposed name and the write
    // function passed in.
    if (GetPlayedCount() < 1) {
        Message(GetText("WARNING_NO_GRID_TO_EXPORT"), MB_ICONWARNING);
        return;
    }
    CImportExport files;
    const std::string path = files.SaveFileDialog(typeText, "txt", fileName, GetLastFolder());
    if (path.empty()) return;
    try {
        CDiskFile file;
        file.OpenOrThrow(path, CDiskFile::modeCreate);
        write(file, *m_document);
        // The file is closed inside the try, so that a CFileException raised while closing is
        // reported like one raised while opening or writing.
        file.Close();
    } catch (const CFileException& e) {
        Message(cp1252::Left(e.what(), 255), MB_ICONERROR);
    }
}

void CKorvellaDlg::OnExportCsv() {
    ExportText("Korvella (ASCII, CSV)", "grilles.txt", &ExportGridsCsv);
}

void CKorvellaDlg::OnExportCoupons() {
    ExportText("Korvella (ASCII, bulletins)", "bulletins.txt", &ExportCouponsText);
}

void CKorvellaDlg::OnExportAdvanced() {
    // No count is tested here, unlike in ExportText: the dialog opens whether or not a system has
    // been computed.
    CDialogExportSystem dlg(*m_document, GetLastFolder(), this);
    dlg.exec();
}

// ---- LiveScore and server ----

// The live scores, with the goal sound in the "Sounds" folder of the installation (where the
// precomputed systems are).
void CKorvellaDlg::OnLiveScore() {
    {
        const std::string sounds = m_installFolder + "/Sounds";
        // The same path goes to AllowShellFolder and to the dialog. The two must stay equal if the
        // folder ever changes.
        AllowShellFolder(sounds);
        CDialogLiveScore dlg(*m_document, sounds, this);
        dlg.exec();
    }
    RefreshData(false);
}
void CKorvellaDlg::OnWinningsEstimation() {
    CDialogWinningsEstimator dlg(m_document->GetGridInfo(), this);
    dlg.exec();
}
void CKorvellaDlg::OnContestResults() {
    CDialogTestConcoursLF dlg(m_document->GetGridInfo(), this);
    dlg.exec();
}

// ---- Options and settings ----

void CKorvellaDlg::SetGridPrice(float price) {
    ::SetGridPrice(price);
    // The list is filled after the new price is set, because its cost column multiplies by the
    // current price. The reduction itself is kept.
    FillSystemsList();
    RefreshData(false);
}

void CKorvellaDlg::OnOtherPrice() {
    CDialogGridCost dlg(this);
    if (dlg.exec() != QDialog::Accepted) return;
    // Inside the class this name means the member above, so the list and the controls are
    // refreshed as well as the price set.
    SetGridPrice(static_cast<float>(dlg.GetPrice()));
}

void CKorvellaDlg::OnDisplaySettings() {
    // The number must be read before the dialog opens, because the dialog changes it directly.
    const int previous = GetNbMatch();
    CDialogGridCustomView dlg(this);
    if (dlg.exec() != QDialog::Accepted) return;
    // The settings are saved while the dialog's number is still in place, before the old one is
    // put back for a moment below.
    CSystemDocument::SaveSettings(GetProgramSettings());
    if (const int chosen = GetNbMatch(); chosen != previous) {
        // The dialog set the number already; the change procedure must start from the old one.
        SetNbMatch(previous);
        // If the number goes from 14 to 13, it is first put back to 14, and this call then carries
        // out the change to 13. The layout comes after it, so that the column is placed for the
        // final number and the current scales.
        ChangeMatchCount(chosen);
    }
    LayOutGridColumn();
    update();
    RefreshData(false);
}

void CKorvellaDlg::OnMultipleImport() {
    // The old state is kept because it also picks the message: if the import was on, it is now off
    // and the "disabled" text is shown.
    const bool was = GetMultipleImport() != 0;
    SetMultipleImport(was ? 0 : 1);
    Message(GetText(was ? "MESSAGE_MULTIPLE_IMPORT_DISABLED" : "MESSAGE_MULTIPLE_IMPORT_ENABLED"),
            MB_ICONINFORMATION);
    RefreshData(false);
}

void CKorvellaDlg::OnFilterSynthesis() {
    CMemFile buffer;
    ExportFullPrediction(buffer, *m_document, true, false, false, true, false, false, false, 0, false, false);
    // The export writes cp1252 bytes into memory, which must become UTF-8 before the viewer gets
    // them.
    std::string text = cp1252::ToUtf8(buffer.GetBytes());
    // A std::string keeps what follows a zero character, so the text is cut at the first one:
    // "ab", zero, "cd" becomes "ab". The empty test comes after the cut, so a buffer that starts
    // with a zero also shows the text for no filter.
    if (const size_t zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
    if (text.empty()) text = GetText("WARNING_NO_FILTER_DEFINED");
    CDialogTextViewer viewer(GetText("DIALOG_TITLE_FILTER_PREVIEW"), text, this);
    viewer.exec();
}

// The address is looked up in the texts, so it can differ from one language to another.
void CKorvellaDlg::OpenHelpPage() { ShellOpen(GetText("URL_MARVESSA_KRVA_HELP"), true); }
void CKorvellaDlg::OpenNewsPage() { ShellOpen(GetText("URL_MARVESSA_KRVA_NEWS"), true); }

void CKorvellaDlg::OnAbout() {
    CAboutDlg about(this);
    about.exec();
}
