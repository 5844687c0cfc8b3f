#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "model/condition_1x2.h"
#include "model/condition_combi.h"
#include "model/condition_concours.h"
#include "model/condition_estimation.h"
#include "model/condition_gridsets.h"
#include "model/condition_odds.h"
#include "model/condition_prefered.h"
#include "model/coupon_stake.h"
#include "model/grid.h"
#include "model/grid_factory.h"
#include "model/grid_info.h"
#include "model/grid_list.h"
#include "model/players_table.h"
#include "model/reductor.h"

class CArchive;
class CFile;
class CRegistrySettings;

// The process-wide reduction settings that the document reads.
// With a guarantee above N, the engine picks its grids among the union instead of the
// filtered grids.
bool GetUseSuperSet();
void SetUseSuperSet(bool on);
// The reduction kind: 0 single grids, 1 multiple grids with doubles kept first, 2 with
// trebles kept first. Also stored in the save file.
int32_t GetMultipleReducedGrids();
void SetMultipleReducedGrids(int32_t kind);
// Recompose the reduced single grids into multiple grids after each reduction.
bool GetRecomposeMultipleGrids();
void SetRecomposeMultipleGrids(bool on);
// Back to 0, 1 and 1 (start of the program, and tests).
void ResetDocumentSettings();

// The system being built: the generator grid (the document's own signs), the added grids,
// the conditions, the engine and its parameters, the tables, and the grids computed from
// them in stages. Each stage is computed when first asked for and kept until something it
// depends on changes; a count of -1 marks a stage that is not computed. Stages in order:
// developed generator, developed added, union, filtered, reduced, multiple grids, sign
// distribution. Dropping a stage drops every later one.
class CSystemDocument : public CGrid {
public:
    static constexpr int kConditionCount = 7;
    // Recomposition limits: single grids per multiple grid.
    static constexpr int32_t kRecomposeLimit7 = 27;
    static constexpr int32_t kRecomposeLimit = 768;
    // Grids per coupon of the coupons text.
    static constexpr int32_t kGridsPerCoupon = 8;

    CSystemDocument();
    ~CSystemDocument() override;
    CSystemDocument(const CSystemDocument&) = delete;
    CSystemDocument& operator=(const CSystemDocument&) = delete;

    // Saves (version 7) or loads (the archive's m_fileVersion, 2..7) the whole system.
    // Load into a new document (LoadSystemDocument): a damaged file raises
    // CArchiveException half-way through.
    void Serialize(CArchive& ar) override;

    CGrid& GetGeneratorGrid() { return *this; }
    const CGrid& GetGeneratorGrid() const { return *this; }

    // ---- Added grids ----
    // -1 when there is none.
    int32_t GetAddedCount() const { return m_addedGrids.GetCount(); }
    const CGridList& GetAddedGrids() const { return m_addedGrids; }
    // Frees the old added grids (and what was computed from them) and takes the new ones.
    void SetAddedGrids(CGridList grids);
    void FreeAddedGrids();
    void DevelopAddedGrids();
    int64_t CountAddedSingles() const { return CountSingleGridsOfArray(m_addedGrids); }

    // ---- Conditions, in the order in which they filter ----
    CCondition1X2& GetCondition1X2() { return m_condition1X2; }
    CConditionCombi1X2& GetConditionCombi1X2() { return m_conditionCombi; }
    CConditionPrefered& GetConditionPrefered() { return m_conditionPrefered; }
    CConditionOdds& GetConditionOdds() { return m_conditionOdds; }
    CConditionGridSets& GetConditionGridSets() { return m_conditionGridSets; }
    CConditionEstimation& GetConditionEstimation() { return m_conditionEstimation; }
    CConditionConcoursLF& GetConditionConcours() { return m_conditionConcours; }
    std::array<CCondition*, kConditionCount> GetConditions();

    // ---- Engine, record and tables ----
    CReductorStabilisation& GetEngine() { return m_engine; }
    const CReductorStabilisation& GetEngine() const { return m_engine; }
    // The generator grid as it was at the last reduction.
    CGrid& GetReducedFromGrid() { return m_reducedFromGrid; }
    // The draw the system is built for, with its team names, players and estimator.
    CGridInfo& GetGridInfo() { return m_gridInfo; }
    const CGridInfo& GetGridInfo() const { return m_gridInfo; }
    // The result the test dialogs compare with.
    CGrid& GetResultGrid() { return m_resultGrid; }
    CCouponStakeTable& GetCouponStakeTable() { return m_couponStakeTable; }
    CPlayersTable& GetPlayersTable() { return m_playersTable; }

    // ---- Stages ----
    const CPackedGridList& GetDevelopedGeneratorGrids() const { return m_developedGenerator; }
    const CPackedGridList& GetDevelopedAddedGrids() const { return m_developedAdded; }
    // The developed generator grids then the developed added grids, computing what is missing.
    // The list shares their grids.
    const CPackedGridList& GetUnionGrids();
    const CPackedGridList& GetUnionList() const { return m_union; }
    // The grids that pass every condition, computed when missing; -1 when cancelled.
    int32_t GetFilteredGrids();
    const CPackedGridList& GetFilteredList() const { return m_filtered; }
    int32_t GetFilteredCount() const { return m_filtered.GetCount(); }

    // Computes the reduced stage (and what it needs) when it is missing; from the
    // precomputed systems when they apply, else with the engine. The engine's callback, set
    // by the caller for the run, answers its questions.
    void Reduce();
    bool HasReducedGrids() const { return m_reduced.IsComputed(); }
    const CPackedGridList& GetReducedList() const { return m_reduced; }
    int32_t GetReducedCount() const { return m_reduced.GetCount(); }
    // The number of grids of the reduced system as played: the number of multiple grids of
    // a library reduction in a multiple-grid kind, else the reduced count.
    int32_t GetReducedMultipleCount() const { return m_reducedMultipleCount; }

    // Nothing was added or filtered out, the goal is not a number of grids and the coverage
    // is 100: a precomputed system fits.
    bool LibraryApplicable() const;
    bool LibraryUsed() const { return LibraryApplicable() && m_engine.GetGuarantee() > 0; }
    bool CanImproveReduction() const;
    // Runs the engine again from the current reduced grids; a run without result keeps them.
    int32_t ImproveReduction();

    // The reduced grids recomposed into multiple grids (reducing first when needed).
    int32_t RecomposeReducedGrids();
    // The final grids as multiple grids: the recomposed ones, or each reduced grid alone.
    int32_t GetMultipleGrids();
    const CGridList& GetMultipleList() const { return m_multipleGrids; }
    int32_t GetMultipleCount() const { return m_multipleGrids.GetCount(); }
    // Replaces the final grids (the finalise dialog's result).
    void SetFinalGrids(CGridList grids);

    // Percentages of each sign per match over the final grids, computed when missing; the
    // record's estimator gathers its statistics over the same grids for a LotoFoot draw.
    const CRepartition& GetSignDistribution();
    bool HasSignDistribution() const { return m_signDistribution.has_value(); }

    // The single grids played: those of the multiple grids when there are any, else the
    // reduced grids; -1 before a reduction.
    int64_t CountPlayedSingles() const;
    double GetSystemCost() const { return static_cast<double>(CountPlayedSingles()) * GetGridPrice(); }

    // ---- Invalidation ----
    // After an edit of the generator grid or a change of the number of matches.
    void InvalidateGenerator();
    void InvalidateAddedGrids();
    // After a change of a condition.
    void InvalidateFiltered();
    // After a change of a reduction parameter.
    void InvalidateReduced();
    void FreeMultipleGrids();

    // ---- Conditions and the record ----
    void ResetFilters();
    // After the number of matches changed from otherNbMatch.
    void AdaptFilters(int32_t otherNbMatch);

    // The estimation bounds differ from a new condition's, or the contest condition is on.
    bool HasRecordFilters() const;
    // Hands the record to the estimation and contest conditions; the filtered grids are
    // dropped when those conditions were in use and what they read changed.
    void OnGridInfoChanged();
    // Takes a downloaded draw: its number of matches, price and draw letter.
    void LoadGridInfo(const CGridInfo& record);

    // ---- Generator grid ----
    // Random singles on every empty match of the game (on all of them when none is empty).
    void FillRandomly();
    // One more sign (k = 1), a double (2) or a treble (3) on a random match of the game that
    // has fewer than k signs; FALSE when there is none. The caller invalidates.
    bool AddRandomSign(int k);

    // ---- Settings ----
    static void LoadSettings(const CRegistrySettings& settings);
    static void SaveSettings(const CRegistrySettings& settings);

private:
    // Detaches the engine from lists that are about to be freed.
    void DetachEngine();
    // The reduction from the precomputed systems; FALSE when the library has no system.
    // Reduce's road; raises std::bad_alloc when memory runs out.
    void ReduceStages();
    bool ReduceFromLibrary(int32_t level);
    void TakeLibraryMultipleGrids(CGridList grids);
    void ReduceWithTheEngine();
    void SerializeStages(CArchive& ar, int32_t version);

    CGridList m_addedGrids;
    CCondition1X2 m_condition1X2;
    CConditionCombi1X2 m_conditionCombi;
    CConditionPrefered m_conditionPrefered;
    CConditionOdds m_conditionOdds;
    CConditionGridSets m_conditionGridSets;
    CConditionEstimation m_conditionEstimation;
    CConditionConcoursLF m_conditionConcours;
    CReductorStabilisation m_engine;
    CGrid m_reducedFromGrid;
    CGridInfo m_gridInfo;
    CGrid m_resultGrid;
    CCouponStakeTable m_couponStakeTable;
    CPlayersTable m_playersTable;

    CPackedGridList m_developedGenerator;
    CPackedGridList m_developedAdded;
    CPackedGridList m_union;  // shares the grids of the two lists above
    CPackedGridList m_filtered;
    CPackedGridList m_reduced;
    int32_t m_reducedMultipleCount = -1;
    CGridList m_multipleGrids;
    std::optional<CRepartition> m_signDistribution;
};
