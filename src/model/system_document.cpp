/*
 * Turns the generator grid and the added grids into a played system through cached stages:
 * develop, join, filter, reduce, then recompose into multiple grids and measure the signs. The
 * stage methods first compute whatever earlier stage is missing, and the Invalidate methods run
 * down the same chain, so after a change the next request recomputes from there on. The reduction
 * comes from the precomputed library where that fits and from the engine elsewhere. The engine
 * works on the document's own lists, so it is detached whenever the filtered grids are dropped.
 */
#include "model/system_document.h"

#include <new>
#include <utility>

#include "base/display_scales.h"
#include "base/registry_settings.h"
#include "model/systems_library.h"
#include "platform/archive.h"
#include "platform/random.h"

namespace {

// One set of values serves every document in the process. The setters drop no stage: a reduction
// made under the old values stays until InvalidateReduced runs.
bool g_useSuperSet = false;
int32_t g_multipleReducedGrids = 1;
bool g_recomposeMultipleGrids = true;

// Adds sizes, not GetCount: the -1 of a part that is not computed would turn 10 developed grids
// without added ones into 9.
int32_t UnionCount(const CPackedGridList& a, const CPackedGridList& b) { return a.size() + b.size(); }

}  // namespace

bool GetUseSuperSet() { return g_useSuperSet; }
void SetUseSuperSet(bool on) { g_useSuperSet = on; }
int32_t GetMultipleReducedGrids() { return g_multipleReducedGrids; }
void SetMultipleReducedGrids(int32_t kind) { g_multipleReducedGrids = kind; }
bool GetRecomposeMultipleGrids() { return g_recomposeMultipleGrids; }
void SetRecomposeMultipleGrids(bool on) { g_recomposeMultipleGrids = on; }

void ResetDocumentSettings() {
    g_useSuperSet = false;
    g_multipleReducedGrids = 1;
    g_recomposeMultipleGrids = true;
}

// ---- Construction ----

CSystemDocument::CSystemDocument() {
    // Every condition starts from the defaults of the current number of matches.
    for (CCondition* c : GetConditions()) c->ResetAll();
}

// The engine is declared before the lists, so it is destroyed after them; InvalidateGenerator
// detaches it here, before the members go.
CSystemDocument::~CSystemDocument() {
    InvalidateGenerator();
    InvalidateAddedGrids();
    FreeAddedGrids();
}

// The order is the one in which FilterGridArray receives the conditions. The pointers lead to
// members, so they are valid only as long as the document lives.
std::array<CCondition*, CSystemDocument::kConditionCount> CSystemDocument::GetConditions() {
    return {&m_condition1X2,      &m_conditionCombi,      &m_conditionPrefered, &m_conditionOdds,
            &m_conditionGridSets, &m_conditionEstimation, &m_conditionConcours};
}

// ---- Added grids ----

void CSystemDocument::SetAddedGrids(CGridList grids) {
    FreeAddedGrids();
    m_addedGrids = std::move(grids);
}

void CSystemDocument::FreeAddedGrids() {
    InvalidateAddedGrids();
    m_addedGrids.Free();
}

void CSystemDocument::DevelopAddedGrids() { m_developedAdded = DevelopGridArray(m_addedGrids); }

// ---- Stages ----

const CPackedGridList& CSystemDocument::GetUnionGrids() {
    // Each part is tested on its own, so after an edit of the generator grid only that part is
    // developed again; the added grids keep their developed form.
    if (!m_developedGenerator.IsComputed()) m_developedGenerator = DevelopGrid(*this, false);
    if (!m_developedAdded.IsComputed()) DevelopAddedGrids();
    if (!m_union.IsComputed()) m_union = ConcatGridArrays(m_developedGenerator, m_developedAdded);
    return m_union;
}

int32_t CSystemDocument::GetFilteredGrids() {
    // A cancelled run leaves the count at -1, which is "not computed", so the next call filters
    // again.
    if (m_filtered.IsComputed()) return m_filtered.GetCount();
    const CPackedGridList& all = GetUnionGrids();
    m_conditionConcours.UpdateActive();
    const auto conditions = GetConditions();
    m_filtered = FilterGridArray(all, conditions);
    return m_filtered.GetCount();
}

// Compares counts, not grids: 81 developed, 81 in the union and 81 filtered fit the library. One
// added grid makes the union 82, and one filtered-out grid leaves 80; either rules the library
// out.
bool CSystemDocument::LibraryApplicable() const {
    if (m_engine.GetMode() == CReductorEngine::MODE_WANTED || m_engine.GetCoveragePercent() != 100) return false;
    const int32_t developed = m_developedGenerator.GetCount();
    // The union is not kept in a save file; its count is that of its two parts.
    const int32_t unionCount =
        m_union.IsComputed() ? m_union.GetCount() : UnionCount(m_developedGenerator, m_developedAdded);
    return developed == m_filtered.GetCount() && developed == unionCount;
}

void CSystemDocument::Reduce() {
    if (m_reduced.IsComputed()) return;
    try {
        ReduceStages();
    } catch (const std::bad_alloc&) {
        // Out of memory part-way: the reduction is simply not there, everything before it stays.
        InvalidateReduced();
        // The filtered grids stay but the engine lets go of them; ReduceWithTheEngine hands them
        // over again on the next try.
        DetachEngine();
        ReportGenerationError();
    }
}

void CSystemDocument::ReduceStages() {
    // Must come first: it fills the stages whose counts LibraryApplicable compares. Zero or less
    // covers both a cancelled filter run and one that lets nothing through.
    if (GetFilteredGrids() <= 0) return;
    const int32_t k = m_engine.GetGuarantee();
    const int32_t kind = GetMultipleReducedGrids();
    bool done = false;
    // With a guarantee of 1 or more the library serves every kind. With guarantee 0 it is asked
    // only for a multiple-grid kind, so kind 0 goes straight to the engine.
    if (LibraryUsed())
        done = ReduceFromLibrary(k);
    else if (LibraryApplicable() && k == 0 && kind != 0)
        done = ReduceFromLibrary(0);
    // A combination that the library does not hold goes to the engine.
    if (!done) ReduceWithTheEngine();
    // Copies only the CGrid part of the document, so later edits of the signs do not reach this
    // snapshot.
    m_reducedFromGrid = GetGeneratorGrid();
    // Multiple grids that came from the library survive this call, because RecomposeReducedGrids
    // does nothing when that stage is already filled.
    if (m_reduced.GetCount() > 0 && GetRecomposeMultipleGrids()) RecomposeReducedGrids();
}

// Works on local lists and touches the document only once the library has delivered, so after
// FALSE the engine starts from an unchanged state.
bool CSystemDocument::ReduceFromLibrary(int32_t level) {
    const CSystemsLibrary& library = GetSystemsLibrary();
    const int32_t kind = GetMultipleReducedGrids();
    int32_t count = -1;
    if (kind == 0) {
        CPackedGridList reduced = library.Expand(*this, level, count);
        if (count <= 0 || !reduced.IsComputed()) return false;
        m_reduced = std::move(reduced);
        m_reducedMultipleCount = m_reduced.GetCount();
        return true;
    }
    CGridList multiple = library.ReduceMultiple(kind, *this, level, count);
    if (count <= 0 || !multiple.IsComputed()) return false;
    TakeLibraryMultipleGrids(std::move(multiple));
    return true;
}

// Fills two stages at once. Two multiple grids of one double each, with no single in common, give
// a played count of 2 over 4 reduced singles.
void CSystemDocument::TakeLibraryMultipleGrids(CGridList grids) {
    FreeMultipleGrids();
    m_signDistribution.reset();
    m_multipleGrids = std::move(grids);
    m_reducedMultipleCount = m_multipleGrids.GetCount();
    // The single-grid stage holds every single grid of the system, so whichever stage the
    // cost, the coupons, the exports and the tests read, they agree.
    m_reduced = DevelopGridArray(m_multipleGrids);
}

void CSystemDocument::ReduceWithTheEngine() {
    // With guarantee 0 the union is not passed, even when the setting is on.
    const bool superSet = GetUseSuperSet() && m_engine.GetGuarantee() > 0;
    m_engine.SetGrids(m_filtered, superSet ? &GetUnionGrids() : nullptr);
    int32_t count = -1;
    m_reduced = ReduceWithEngine(m_engine, count);
    m_reducedMultipleCount = m_reduced.GetCount();
}

bool CSystemDocument::CanImproveReduction() const {
    // A count below 2 also covers the -1 of a missing reduction.
    if (m_reduced.GetCount() < 2 || LibraryUsed()) return false;
    return !(m_engine.GetGuarantee() == 0 && m_engine.GetCoveragePercent() == 100);
}

// Returns the reduced count in every case, so the answer alone does not tell a run without result
// from one that found an equal number of grids.
int32_t CSystemDocument::ImproveReduction() {
    if (!CanImproveReduction()) return m_reduced.GetCount();
    const std::unique_ptr<CReductorEngine> saved = m_engine.Clone();
    m_engine.SetStartSolution(m_reduced);
    int32_t count = -1;
    CPackedGridList improved;
    bool outOfMemory = false;
    try {
        improved = ReduceWithEngine(m_engine, count);
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    // Cleared on success and on failure alike, before m_reduced can be replaced, so the engine
    // does not go on with a start solution taken from the old list.
    m_engine.SetStartSolution(0, nullptr);
    if (outOfMemory) ReportGenerationError();
    if (outOfMemory || count == -1 || !improved.IsComputed()) {
        // The run may have changed the engine; the clone brings it back in step with the reduced
        // grids that are kept.
        m_engine.Copy(*saved);
        return m_reduced.GetCount();
    }
    // Needed before recomposing: RecomposeReducedGrids skips a filled stage and would leave the
    // multiple grids of the old reduction in place.
    FreeMultipleGrids();
    m_signDistribution.reset();
    m_reduced = std::move(improved);
    m_reducedMultipleCount = m_reduced.GetCount();
    if (m_reduced.GetCount() > 0 && GetRecomposeMultipleGrids()) RecomposeReducedGrids();
    return m_reduced.GetCount();
}

// ReduceStages calls this only with reduced grids present, so the call to Reduce does not loop
// back. The answer is -1 when there is nothing to recompose.
int32_t CSystemDocument::RecomposeReducedGrids() {
    if (!m_reduced.IsComputed()) Reduce();
    if (m_reduced.GetCount() > 0 && !m_multipleGrids.IsComputed()) {
        // The limit counts the singles in one multiple grid: four trebles make 81, which is over
        // the limit of 27 for 7 matches but under 768.
        const int32_t limit = GetNbMatch() == 7 ? kRecomposeLimit7 : kRecomposeLimit;
        m_multipleGrids = RecomposeGrids(m_reduced, true, limit);
    }
    return m_multipleGrids.GetCount();
}

int32_t CSystemDocument::GetMultipleGrids() {
    if (!m_reduced.IsComputed()) Reduce();
    if (!m_multipleGrids.IsComputed() && m_reduced.IsComputed()) m_multipleGrids = PackedArrayToGrids(m_reduced);
    return m_multipleGrids.GetCount();
}

// The reduced stage and its counts stay as they are; CountPlayedSingles and the sign distribution
// look at the multiple grids first and so follow the new ones.
void CSystemDocument::SetFinalGrids(CGridList grids) {
    FreeMultipleGrids();
    m_multipleGrids = std::move(grids);
    m_signDistribution.reset();
}

const CRepartition& CSystemDocument::GetSignDistribution() {
    if (!m_signDistribution) {
        if (m_multipleGrids.GetCount() > 0)
            m_signDistribution = SignDistributionOfGrids(m_multipleGrids);
        else if (m_reduced.GetCount() > 0)
            m_signDistribution = SignDistributionOfPackedGrids(m_reduced);
        else
            m_signDistribution = CRepartition{};
        // The estimator's statistics are renewed together with the distribution, over the same
        // grids; without a downloaded LF7 or LF15 repartition they are reset, so none remain from
        // an earlier draw.
        CWinningsEstimator& estimator = m_gridInfo.GetEstimator();
        const std::string type = m_gridInfo.GetType();
        const bool downloaded = m_gridInfo.GetId() != -1 && !m_gridInfo.GetRepartitionText().empty();
        if (downloaded && (type == "LF7" || type == "LF15")) {
            if (m_multipleGrids.GetCount() > 0)
                estimator.ComputeStatisticsOfGrids(m_multipleGrids, m_multipleGrids.GetCount());
            else
                estimator.ComputeStatistics(m_reduced, m_reduced.size());
        } else {
            estimator.ResetStatistics();
        }
    }
    return *m_signDistribution;
}

int64_t CSystemDocument::CountPlayedSingles() const {
    if (m_multipleGrids.IsComputed()) return CountSingleGridsOfArray(m_multipleGrids);
    // The reduced stage holds every single grid of the system, also after a library
    // reduction into multiple grids, so its count is what is played.
    return m_reduced.GetCount();
}

// ---- Invalidation ----

void CSystemDocument::DetachEngine() {
    // The engine keeps pointers into the union and the filtered grids; it must not outlive them.
    m_engine.SetGrids(nullptr, 0, nullptr, 0);
}

void CSystemDocument::InvalidateGenerator() {
    // The union shares the grids of the developed lists, so it goes before them. The developed
    // added grids do not depend on the generator and stay.
    m_union.Free();
    InvalidateFiltered();
    m_developedGenerator.Free();
}

void CSystemDocument::InvalidateAddedGrids() {
    m_union.Free();
    InvalidateFiltered();
    m_developedAdded.Free();
}

void CSystemDocument::InvalidateFiltered() {
    DetachEngine();
    m_filtered.Free();
    InvalidateReduced();
}

void CSystemDocument::InvalidateReduced() {
    // Also when only multiple grids remain (a file may hold them without reduced grids).
    m_reduced.Free();
    m_reducedMultipleCount = -1;
    FreeMultipleGrids();
    m_signDistribution.reset();
}

void CSystemDocument::FreeMultipleGrids() {
    m_multipleGrids.Free();
    // The table's entries name ranges of grid positions, which mean nothing once the grids are
    // replaced.
    m_couponStakeTable.RemoveAll();
}

// ---- Conditions ----

void CSystemDocument::ResetFilters() {
    for (CCondition* c : GetConditions()) c->ResetAll();
    InvalidateFiltered();
}

void CSystemDocument::AdaptFilters(int32_t otherNbMatch) {
    for (CCondition* c : GetConditions()) c->AdaptToMatchCount(otherNbMatch);
    InvalidateFiltered();
}

bool CSystemDocument::HasRecordFilters() const {
    return !m_conditionEstimation.HasSameBounds(CConditionEstimation()) || m_conditionConcours.IsActive();
}

void CSystemDocument::OnGridInfoChanged() {
    // Read before the updates, so that it tells whether the present filtered grids were made with
    // these conditions in use.
    const bool inUse = HasRecordFilters();
    // Both updates run before the test below; calling them inside the || would skip the second
    // whenever the first reports a change.
    const bool distributionChanged = m_conditionEstimation.UpdateDistribution(m_gridInfo);
    const bool playersChanged = m_conditionConcours.UpdatePlayers(m_gridInfo);
    if ((distributionChanged || playersChanged) && inUse) InvalidateFiltered();
}

void CSystemDocument::LoadGridInfo(const CGridInfo& record) {
    m_gridInfo.Assign(record);
    const int32_t nbMatch = record.GetMatchCount();
    // A record without a valid number of matches leaves the game as it is.
    if (nbMatch >= 3 && nbMatch <= kMaxMatches && nbMatch != GetNbMatch()) {
        SetNbMatch(nbMatch);
        FillUnusedMatches();
        // A new number of matches changes the length of every developed grid, so both branches are
        // dropped, not just the generator's.
        InvalidateGenerator();
        InvalidateAddedGrids();
    }
    if (record.GetPrice() > 0) SetGridPrice(record.GetPrice());
    SetDrawString(record.GetType() == "Stoto" ? kLetterX : kLetterN);
    OnGridInfoChanged();
}

// ---- Generator grid ----

void CSystemDocument::FillRandomly() {
    // With no empty match left the grid is cleared first, so a second call draws a wholly new
    // grid. Each pass of the loop then fills one empty match.
    if (CountMatchesWithSigns(0) == 0) {
        Clear();
        InvalidateGenerator();
    }
    while (CountMatchesWithSigns(0) > 0) AddRandomSign(1);
    InvalidateGenerator();
}

bool CSystemDocument::AddRandomSign(int k) {
    const int n = GetNbMatch();
    int candidates = 0;
    for (int m = 0; m < n; ++m)
        if (GetSignCount(m) < k) ++candidates;
    if (candidates == 0) return false;
    int pick = Rand() % candidates;
    int match = 0;
    for (int m = 0; m < n; ++m) {
        // pick goes down only on matches that qualify. With candidates 2, 5 and 9 and pick 1,
        // match 2 lowers it to 0 and match 5 is taken.
        if (GetSignCount(m) < k && pick-- == 0) {
            match = m;
            break;
        }
    }
    if (k == 1) {
        // Weighted draw: 0 to 4 give the first sign (50%), 5 to 7 the second (30%), 8 and 9 the
        // third (20%).
        const int r = Rand() % 10;
        SetSign(match, r < 5 ? 0 : (r < 8 ? 1 : 2), true);
    } else if (k >= 3) {
        for (int s = 0; s < 3; ++s) SetSign(match, s, true);
    } else {
        if (GetSignCount(match) == 0) SetSign(match, Rand() % 3, true);
        if (GetSignCount(match) == 1) {
            // Gives either missing sign an even chance: a match with sign 0 gets 2, or 1 when 0 is
            // drawn; a match with sign 1 gets 0 or 2.
            const int s = Rand() % 2 == 0 ? 0 : 2;
            SetSign(match, HasSign(match, s) ? 1 : s, true);
        }
    }
    return true;
}

// ---- Settings ----

void CSystemDocument::LoadSettings(const CRegistrySettings& settings) {
    LoadReductorSettings(settings);
    LoadGridSettings(settings);
    LoadDisplayScales(settings);
    SetUseSuperSet(settings.GetDword("UseSuperSet", 0) != 0);
    // Read as unsigned, so a stored negative number is also above 2 and falls back to 1.
    const uint32_t kind = settings.GetDword("MultipleReducedGrids", 1);
    SetMultipleReducedGrids(kind <= 2 ? static_cast<int32_t>(kind) : 1);
    SetRecomposeMultipleGrids(settings.GetDword("RecomposeMultipleGrids", 1) != 0);
}

void CSystemDocument::SaveSettings(const CRegistrySettings& settings) {
    SaveReductorSettings(settings);
    SaveGridSettings(settings);
    SaveDisplayScales(settings);
    settings.WriteDword("UseSuperSet", g_useSuperSet ? 1 : 0);
    settings.WriteDword("MultipleReducedGrids", static_cast<uint32_t>(g_multipleReducedGrids));
    settings.WriteDword("RecomposeMultipleGrids", g_recomposeMultipleGrids ? 1 : 0);
}
