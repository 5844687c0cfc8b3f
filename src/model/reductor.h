#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "model/grid.h"
#include "model/grid_list.h"
#include "model/reductor_cover.h"
#include "model/reductor_gains.h"

class CArchive;
class CRegistrySettings;
class CReductorEngine;

// The answers of the engine's callback.
inline constexpr int32_t kReductorGoOn = 0;
inline constexpr int32_t kReductorCancel = 1;
inline constexpr int32_t kReductorAcceptBest = 2;

// What the engine asks while it runs (the reduction progress dialog implements it); every
// call answers go on, cancel or accept the best result so far. The base cancels.
class CReductorCallback {
public:
    virtual ~CReductorCallback() = default;
    virtual int32_t Poll(const CReductorEngine& engine);
    virtual int32_t OnPreparationProgress(const CReductorEngine& engine, int32_t lo, int32_t hi, int32_t position);
    virtual int32_t OnStability(const CReductorEngine& engine, int32_t lo, int32_t hi, int32_t value);
};

// The limits of the local search, kept in the registry.
int32_t GetMaxIteration();
void SetMaxIteration(int32_t n);
int32_t GetStepIteration();
void SetStepIteration(int32_t n);
void LoadReductorSettings(const CRegistrySettings& settings);
void SaveReductorSettings(const CRegistrySettings& settings);
// Back to 1000 and 100.
void ResetReductorSettings();

// Chooses among candidate single grids a small set such that every target lies within k
// matches of a chosen grid (or a share of them, or the most for a given number of grids).
// The grids are not owned and must outlive the run.
class CReductorEngine {
public:
    enum EMode : int32_t { MODE_COVERAGE = 0, MODE_WANTED = 1, MODE_LIBRARY = 2 };

    CReductorEngine();
    virtual ~CReductorEngine() = default;
    CReductorEngine(const CReductorEngine&) = delete;
    CReductorEngine& operator=(const CReductorEngine&) = delete;

    // Drops the computed data and the result; returns 0.
    virtual int32_t Reset();
    // Engines are equal when their guarantees are.
    virtual bool IsEqual(const CReductorEngine& other) const;
    // Settings, grids, figures and the result; not the cover lists nor the counts.
    virtual void Copy(const CReductorEngine& other);
    virtual std::unique_ptr<CReductorEngine> Clone() const;
    // The settings and figures (no grids, no result).
    virtual void Serialize(CArchive& ar);

    // The number of chosen grids, -1 when there is none (cancelled); a computed result is
    // returned unchanged. The chosen candidates are GetResult()[0..best-1].
    int32_t Run();

    void SetCallback(CReductorCallback* callback) { m_callback = callback; }
    CReductorCallback* GetCallback() const { return m_callback; }
    // The last non-zero answer of the callback during the run.
    int32_t GetStop() const { return m_stop; }

    void SetMode(int32_t mode);
    int32_t GetMode() const { return m_mode; }
    void SetGuarantee(int32_t k);
    int32_t GetGuarantee() const { return m_k; }
    void SetCoveragePercent(int32_t percent) { m_coveragePercent = percent; }
    int32_t GetCoveragePercent() const { return m_coveragePercent; }
    void SetWantedCount(int32_t count) { m_wanted = count; }
    int32_t GetWantedCount() const { return m_wanted; }

    // Without candidates the targets serve as candidates.
    void SetGrids(CPackedGrid* const* targets, int32_t targetCount, CPackedGrid* const* candidates,
                  int32_t candidateCount);
    void SetGrids(const CPackedGridList& targets, const CPackedGridList* candidates = nullptr);
    int32_t GetNbTargets() const { return m_nbTargets; }
    int32_t GetNbCandidates() const { return m_nbCandidates; }
    const CPackedGrid* GetCandidate(int32_t i) const { return m_candidates[i]; }

    int32_t GetGoal() const { return m_goal; }
    int32_t GetBest() const { return m_best; }
    const std::vector<int32_t>& GetResult() const { return m_result; }
    int32_t GetCoveredTwice() const { return m_coveredTwice; }
    float GetQuality() const { return m_quality; }
    float GetCoverRatio() const { return m_coverRatio; }
    float GetCoverage() const { return m_coverage; }
    // The figures of a reduction read back from a save file, once the engine has its grids.
    void RestoreFigures(float coverage, float coverRatio) {
        m_coverage = coverage;
        m_coverRatio = coverRatio;
    }
    // The search's iteration counters (none in the base).
    virtual int32_t GetTotalIterations() const { return 0; }
    virtual int32_t GetLevelIterations() const { return 0; }

    // The counts of chosen candidates per target; the gains, losses and changes need the
    // cover lists, which exist during a run only.
    int32_t CountUncovered() const { return static_cast<int32_t>(m_uncovered.size()); }
    int32_t Gain(int32_t c) const {
        if (!m_gains.empty()) return std::max(m_gains[c], 0);
        return GainFromList(c);
    }
    int32_t GainFromList(int32_t c) const;
    int32_t Loss(int32_t c) const;
    // Both return the targets whose count left or reached 0 (the gain, the loss).
    int32_t AddCandidate(int32_t c);
    int32_t RemoveCandidate(int32_t c);
    int32_t GetCount(int32_t t) const;

    // How the cover lists are built; and the plain scans in place of the quick searches
    // (both give the same results, the plain ones are the reference).
    void SetCoverMethod(CCoverLists::EMethod method) { m_coverMethod = method; }
    void SetStraightSearch(bool straight) { m_straightSearch = straight; }
    const CCoverLists& GetCoverLists() const { return m_cover; }

protected:
    // The k = 0 spread and the search for k > 0; nothing in the base.
    virtual void RunLayers() {}
    virtual void RunSearch() {}

    // Builds the cover lists at distance k; false (engine reset) when the callback stopped it.
    bool Prepare(int32_t k);
    void ClearCounts();
    // The counts of the chosen candidates alone.
    void SetCounts(const std::vector<int32_t>& chosen);
    void SetCount(int32_t t, int32_t value);
    // A target's count leaves or reaches 0; without shift the caller moves the gains.
    void MarkCovered(int32_t t, bool shift = true);
    void MarkUncovered(int32_t t, bool shift = true);
    // The goal for the k = 0 spread and for the coverage mode, in targets.
    int32_t GoalOfPercent() const;
    // The quality with this many targets covered twice.
    float QualityOf(int32_t coveredTwice) const;
    void RecomputeQuality() { m_quality = QualityOf(m_coveredTwice); }
    // The cover ratio of the best result, whose counts add up to countSum.
    float CoverRatioOf(int64_t countSum) const;
    // The callback's answers; a non-zero answer is kept as the stop.
    int32_t AskPoll();
    int32_t AskStability(int32_t lo, int32_t hi, int32_t value);
    bool IsWantedMode() const { return m_mode == MODE_WANTED; }

    // What one greedy loop remembers between its picks; a new loop starts afresh.
    struct CGreedyLoop {
        int32_t prevGain = 0;  // the previous pick's gain
        int32_t from = 0;      // no candidate before it has the previous pick's gain
    };
    // The candidate of greatest gain, the first in index order (-1 when no gain is above 0).
    int32_t GreedyPick(CGreedyLoop& loop, int32_t& gain) const;
    // The same from kept gains.
    static int32_t PickOfGains(const CGainLevels& gains, CGreedyLoop& loop, int32_t& gain);
    // Empties a chosen grid's list for good (the guarantee N spread).
    void RetireCandidate(int32_t c);
    // Every candidate that covers t gains delta (t became uncovered, +1, or covered, -1).
    void ShiftGains(int32_t t, int32_t delta);
    // Notes a target whose candidates' gains move by delta once all are noted.
    void NoteChanged(std::vector<int32_t>& changed, int32_t t) const;
    void ShiftGainsOf(CGainLevels& gains, const std::vector<int32_t>& changed, int32_t delta) const;

    // What a greedy trial changes, apart from the search's own state so that the trial can
    // run beside it: a copy of the gains (their bits held), the bits of the uncovered and
    // once covered targets (kilobytes against the counts' megabytes) and the targets covered
    // twice. Its buffers serve one trial after another.
    struct CTrialState {
        CGainLevels gains;
        std::vector<uint64_t> zeroBits;
        std::vector<uint64_t> onceBits;
        int32_t coveredTwice = 0;
        std::vector<int32_t> changed;
        std::vector<int32_t> ones;
    };
    void TakeTrialState(CTrialState& state) const;
    // A pick counted on the trial's bits; without shift, the gains are left behind (the
    // picks at gain 1 need none).
    void AddTrialPick(CTrialState& state, int32_t c, bool shift) const;
    // Once no gain is above 1, a candidate of gain 1 covers one uncovered target and picking
    // it only takes that target from the other candidates of it: the picks are the uncovered
    // targets' first candidates in order, GreedyPick's own, without moving any gain.
    void OrderGainOnePicks(const CTrialState& state, std::vector<int32_t>& picks) const;
    const CCoverLists& ReverseLists() const { return m_candidatesAreTargets ? m_cover : m_reverse; }

    CReductorCallback* m_callback = nullptr;
    int32_t m_stop = 0;
    int32_t m_mode = MODE_LIBRARY;
    int32_t m_coveragePercent = 100;
    int32_t m_wanted = 1;
    CPackedGrid* const* m_targets = nullptr;
    int32_t m_nbTargets = 0;
    int32_t m_goal = 0;
    CPackedGrid* const* m_candidates = nullptr;
    int32_t m_nbCandidates = 0;
    bool m_candidatesAreTargets = true;
    std::vector<int32_t> m_result;
    int32_t m_best = -1;
    int32_t m_k = 0;
    // A byte per target: a quarter of the memory the search reads its counts in at random.
    // A count is bounded only by the grids chosen, so from kCountFull on the rest is kept
    // aside, per target.
    using TCount = uint8_t;
    static constexpr int32_t kCountFull = 255;
    std::vector<TCount> m_counts;
    std::unordered_map<int32_t, int32_t> m_countExcess;
    CCoverLists m_cover;
    CCoverLists m_reverse;
    int32_t m_coveredTwice = 0;
    float m_quality = 0;
    float m_coverRatio = 0;
    float m_coverage = 0;

    // The targets of count 0, and each one's place in that list (-1 when covered).
    std::vector<int32_t> m_uncovered;
    std::vector<int32_t> m_uncoveredPos;
    // One bit per target of count 0, and of count 1; their copies during trial picks.
    std::vector<uint64_t> m_zeroBits;
    std::vector<uint64_t> m_onceBits;
    std::vector<int32_t> m_changed;  // the targets whose gains move at the end of one add or removal
    // Per candidate its gain, kept up to date through the lists of candidates per target
    // (empty when the gains are computed from the lists each time).
    static constexpr int32_t kGainLevels = CGainLevels::kLevels;
    CGainLevels m_gains;
    int32_t m_longestList = 0;

    CCoverLists::EMethod m_coverMethod = CCoverLists::EMethod::Auto;
    bool m_straightSearch = false;
};

// The reduction by stabilisation: a greedy start, then a randomised local search at a
// fixed number of grids, and a search of the smallest number that still reaches the goal.
class CReductorStabilisation : public CReductorEngine {
public:
    CReductorStabilisation();
    ~CReductorStabilisation() override;

    int32_t Reset() override;
    bool IsEqual(const CReductorEngine& other) const override;
    // Also takes the other's start solution and completion threads.
    void Copy(const CReductorEngine& other) override;
    std::unique_ptr<CReductorEngine> Clone() const override;

    int32_t GetTotalIterations() const override { return m_totalIterations; }
    int32_t GetLevelIterations() const override { return m_levelIterations; }

    // The grids a run starts from (an earlier reduction to improve); grids that are not
    // among the candidates are dropped. A count of 0 or less only clears it.
    void SetStartSolution(int32_t count, CPackedGrid* const* grids);
    void SetStartSolution(const CPackedGridList& grids) { SetStartSolution(grids.GetCount(), grids.Data()); }
    // -1 when there is none.
    int32_t GetStartSolutionCount() const { return m_startCount; }
    const std::vector<int32_t>& GetStartSolution() const { return m_startSolution; }

    int32_t GetLo() const { return m_lo; }
    int32_t GetHi() const { return m_hi; }
    int32_t GetTry() const { return m_try; }
    bool IsComplete() const { return m_complete != 0; }

    // The threads that run the local search's greedy completions beside it: -1 (the default)
    // as many as the machine spares for a big system, 0 none (each completion runs in turn,
    // its progress shown). The results are the same; the progress figures shown while the
    // search goes on may lag behind a record by a completion or so.
    void SetCompletionWorkers(int32_t workers) { m_workers = workers; }

    // The wanted mode: the most targets covered with count grids.
    virtual void RunFixed(int32_t count);
    // The coverage mode: the fewest grids that cover the goal.
    virtual void SearchMin();
    void RunLayers() override;
    // Adds greedy picks to the first from values until the goal or hi grids; records a
    // smaller result. Returns the count reached.
    virtual int32_t CompleteGreedy(int32_t from, std::vector<int32_t>& values);

protected:
    void RunSearch() override;
    // The local search at count grids: count on success, the best count when the user
    // accepted the best, -1 otherwise.
    int32_t RunLevel(int32_t count, std::vector<int32_t>& values);
    void SetResult(int32_t count, const std::vector<int32_t>& values);

private:
    // A greedy completion from the level's grids, on a copy of what its picks change: it
    // reads nothing else that the search changes, so it can run on another thread.
    struct CCompletion {
        CTrialState state;
        std::vector<int32_t> grids;  // the from grids counted at the start, then the picks
        int32_t from = 0;
        int32_t covered0 = 0;  // covered at the start, then as the picks go
        int32_t covered = 0;
        int32_t best = -1;  // the best and hi as at the start: a higher best only cuts less
        int32_t hi = 0;
        int32_t startIterations = 0;
        int64_t startReplacements = 0;
        bool asked = false;  // the quality below was worked out for a pick
        float quality = 0;
        int64_t countSum = 0;  // once it reached the goal, its lists' lengths added up
    };
    class CCompletionQueue;
    void Record(int32_t count, const std::vector<int32_t>& values, int32_t uncovered, int64_t countSum,
                int32_t coveredTwice, int32_t levelIterations);
    void StartCompletion(CCompletion& job, const std::vector<int32_t>& grids, int32_t from) const;
    // The picks, while goOn answers true before each of them.
    template <class GoOn>
    void RunCompletion(CCompletion& job, GoOn goOn) const;
    // Records the completion's result when it is smaller than the best, as if it had ended
    // where it started; completions are finished in the order they started.
    void FinishCompletion(const CCompletion& job);
    // CompleteGreedy (count, values) from the local search, on a worker when there are any.
    void LaunchCompletion(int32_t count, std::vector<int32_t>& values);
    // Waits for the completions started and finishes them; false when there were none.
    bool JoinCompletions();
    int32_t WorkersFor() const;

    // The first candidate after the random start r, cyclically, other than f whose gain is
    // at least threshold; f when there is none.
    int32_t FindReplacement(int32_t f, int32_t threshold, int32_t r) const;
    // The loop of the bounds search, while lo < hi - 1.
    void SearchBounds();
    bool HasIterationsLeft() const;
    // True when a greedy loop that ended at count grids and covered targets records.
    bool Records(int32_t count, int32_t covered) const;
    // True when a greedy completion at count grids and covered targets, no gain above gain,
    // can no longer end below the best count.
    bool CannotBeatBest(const CGainLevels& gains, int32_t best, int32_t count, int32_t covered, int32_t gain) const;
    // How many candidates cover each number of targets, for CanHold.
    void CountBallSizes();
    // False when no count candidates together cover the goal.
    bool CanHold(int32_t count) const;
    void FixLayer(const std::vector<int32_t>& layer);

    int32_t m_totalIterations = 1;
    int32_t m_levelIterations = 1;
    int32_t m_lo = 0;
    int32_t m_hi = 0;
    int32_t m_try = 0;
    int32_t m_iterationUncovered = 0;
    int32_t m_recordUncovered = 0;
    int32_t m_complete = 0;
    int32_t m_startCount = -1;
    std::vector<int32_t> m_startSolution;
    std::vector<int32_t> m_ballSizes;
    int32_t m_workers = -1;
    int64_t m_replacements = 0;
    std::unique_ptr<CCompletion> m_inlineCompletion;
    std::unique_ptr<CCompletionQueue> m_queue;
};
