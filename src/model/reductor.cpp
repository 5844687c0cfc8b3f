#include "model/reductor.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <numeric>
#include <thread>
#include <unordered_map>

#include "base/registry_settings.h"
#include "platform/archive.h"
#include "platform/random.h"

// ---- Callback ----

int32_t CReductorCallback::Poll(const CReductorEngine&) { return kReductorCancel; }
// The default answers cancel, so a callback object that keeps them ends the run at the first
// question. A run without a callback object goes on instead.
int32_t CReductorCallback::OnPreparationProgress(const CReductorEngine&, int32_t, int32_t, int32_t) {
    return kReductorCancel;
}
int32_t CReductorCallback::OnStability(const CReductorEngine&, int32_t, int32_t, int32_t) { return kReductorCancel; }

// ---- Settings ----

namespace {
// Limits on RunLevel's passes, shared by the whole process and read when a level starts. The first
// bounds the passes added up since the last Reset, the second those of one level. The total starts
// at 1 and is tested with <, so 1000 allows 999 passes.
int32_t g_maxIteration = 1000;
int32_t g_stepIteration = 100;
}  // namespace

int32_t GetMaxIteration() { return g_maxIteration; }
void SetMaxIteration(int32_t n) { g_maxIteration = n; }
int32_t GetStepIteration() { return g_stepIteration; }
void SetStepIteration(int32_t n) { g_stepIteration = n; }

void LoadReductorSettings(const CRegistrySettings& settings) {
    g_maxIteration = static_cast<int32_t>(settings.GetDword("MaxIteration", 1000));
    g_stepIteration = static_cast<int32_t>(settings.GetDword("StepIteration", 100));
}

void SaveReductorSettings(const CRegistrySettings& settings) {
    settings.WriteDword("MaxIteration", static_cast<uint32_t>(g_maxIteration));
    settings.WriteDword("StepIteration", static_cast<uint32_t>(g_stepIteration));
}

void ResetReductorSettings() {
    g_maxIteration = 1000;
    g_stepIteration = 100;
}

// ---- CReductorEngine ----

CReductorEngine::CReductorEngine() { CReductorEngine::Reset(); }

int32_t CReductorEngine::Reset() {
    m_cover.Clear();
    m_reverse.Clear();
    m_counts.clear();
    m_counts.shrink_to_fit();
    m_countExcess.clear();
    m_uncovered.clear();
    m_uncovered.shrink_to_fit();
    m_uncoveredPos.clear();
    m_uncoveredPos.shrink_to_fit();
    for (auto* bits : {&m_zeroBits, &m_onceBits}) {
        bits->clear();
        bits->shrink_to_fit();
    }
    m_gains.Clear();
    m_result.clear();
    m_coveredTwice = 0;
    m_goal = 0;
    m_best = -1;
    m_coverage = 0;
    m_coverRatio = 0;
    return 0;
}

bool CReductorEngine::IsEqual(const CReductorEngine& other) const { return m_k == other.m_k; }

// Takes over inputs and result, not the callback, the cover method or the straight-search switch.
void CReductorEngine::Copy(const CReductorEngine& other) {
    if (&other == this) return;
    // Our own cover lists and counts would no longer match the grids taken over.
    CReductorEngine::Reset();
    m_mode = other.m_mode;
    m_coveragePercent = other.m_coveragePercent;
    m_wanted = other.m_wanted;
    // Borrowed pointers: both engines now refer to the same arrays, which must outlive them.
    m_targets = other.m_targets;
    m_nbTargets = other.m_nbTargets;
    m_goal = other.m_goal;
    m_candidates = other.m_candidates;
    m_nbCandidates = other.m_nbCandidates;
    m_candidatesAreTargets = other.m_candidatesAreTargets;
    m_best = other.m_best;
    if (m_best != -1) m_result = other.m_result;
    m_k = other.m_k;
    m_coveredTwice = other.m_coveredTwice;
    m_quality = other.m_quality;
    m_coverRatio = other.m_coverRatio;
    m_coverage = other.m_coverage;
}

std::unique_ptr<CReductorEngine> CReductorEngine::Clone() const {
    auto engine = std::make_unique<CReductorEngine>();
    engine->Copy(*this);
    return engine;
}

void CReductorEngine::Serialize(CArchive& ar) {
    // Only settings and figures are stored; the indexes of the chosen grids are not.
    if (ar.IsStoring()) {
        ar << m_mode << m_coveragePercent << m_wanted << m_quality << m_coverRatio << m_coverage << m_goal
           << m_nbTargets << m_nbCandidates << m_best << m_k << m_coveredTwice;
        return;
    }
    Reset();
    // The grids belong to the document being replaced; it hands the new ones over later.
    m_targets = m_candidates = nullptr;
    m_candidatesAreTargets = true;
    // Everything is read before anything is kept, in the order of the storing branch, so a mode or
    // guarantee out of range throws with none of these values taken over.
    int32_t mode, percent, wanted, goal, targets, candidates, best, k, twice;
    float quality, ratio, coverage;
    ar >> mode >> percent >> wanted >> quality >> ratio >> coverage >> goal >> targets >> candidates >> best >> k >>
        twice;
    if (mode < MODE_COVERAGE || mode > MODE_LIBRARY || k < 0 || k > 3)
        throw CArchiveException("Damaged reduction settings");
    m_mode = mode;
    m_coveragePercent = percent;
    m_wanted = wanted;
    m_quality = quality;
    m_coverRatio = ratio;
    m_coverage = coverage;
    m_goal = goal;
    m_nbTargets = targets;
    m_nbCandidates = candidates;
    m_best = best;
    m_k = k;
    m_coveredTwice = twice;
}

void CReductorEngine::SetMode(int32_t mode) {
    // Setting the same mode again keeps a finished result; a real change drops it, since it
    // answered another question.
    if (mode == m_mode) return;
    Reset();
    m_mode = mode;
}

void CReductorEngine::SetGuarantee(int32_t k) {
    if (k == m_k) return;
    Reset();
    m_k = k;
}

// The arrays are kept by pointer, not copied, so they must stay alive and unmoved until the run is
// over. Null candidates mean that the targets are their own candidates.
void CReductorEngine::SetGrids(CPackedGrid* const* targets, int32_t targetCount, CPackedGrid* const* candidates,
                               int32_t candidateCount) {
    Reset();
    m_targets = targets;
    m_nbTargets = targets ? std::max(targetCount, 0) : 0;
    if (candidates) {
        m_candidates = candidates;
        m_nbCandidates = std::max(candidateCount, 0);
    } else {
        m_candidates = m_targets;
        m_nbCandidates = m_nbTargets;
    }
    // Also true when the caller passes the same array twice; Prepare then needs no transposed
    // lists.
    m_candidatesAreTargets = m_candidates == m_targets && m_nbCandidates == m_nbTargets;
}

void CReductorEngine::SetGrids(const CPackedGridList& targets, const CPackedGridList* candidates) {
    if (candidates)
        SetGrids(targets.Data(), targets.size(), candidates->Data(), candidates->size());
    else
        SetGrids(targets.Data(), targets.size(), nullptr, 0);
}

int32_t CReductorEngine::Run() {
    m_stop = kReductorGoOn;
    if (m_best != -1) return m_best;
    if (m_nbTargets <= 0) return 0;
    if (!m_targets) return -1;
    m_best = 0;
    if (m_k <= 0) {
        // The spread picks among the targets themselves.
        m_candidates = m_targets;
        m_nbCandidates = m_nbTargets;
        m_candidatesAreTargets = true;
        m_goal = IsWantedMode() ? std::clamp(m_wanted, 0, m_nbTargets) : GoalOfPercent();
        if (m_goal == m_nbTargets) {
            m_result.resize(static_cast<size_t>(m_goal));
            std::iota(m_result.begin(), m_result.end(), 0);
            m_best = m_goal;
            m_coverage = 100;
            m_coverRatio = 1;
            return m_best;
        }
        if (!Prepare(1)) return -1;
        ClearCounts();
        RunLayers();
    } else {
        if (!Prepare(m_k)) return -1;
        ClearCounts();
        RunSearch();
    }
    if (m_stop == kReductorCancel) {
        Reset();
        return -1;
    }
    // The lists can take hundreds of megabytes and no later call reads them.
    m_cover.Clear();
    m_reverse.Clear();
    m_gains.Clear();
    return m_best;
}

bool CReductorEngine::Prepare(int32_t k) {
    const auto hook = [this](int32_t c) {
        if (!m_callback) return true;
        const int32_t answer = m_callback->OnPreparationProgress(*this, 0, m_nbCandidates - 1, c);
        if (answer == kReductorGoOn) return true;
        m_stop = answer;
        return false;
    };
    if (!m_cover.Build(m_candidates, m_nbCandidates, m_targets, m_nbTargets, k, m_coverMethod, hook)) {
        const int32_t stop = m_stop;
        Reset();
        m_stop = stop;
        return false;
    }
    if (!m_straightSearch) {
        // The distance is symmetric: with the targets as candidates the lists serve both ways.
        if (!m_candidatesAreTargets) m_reverse.BuildTransposed(m_cover, m_nbTargets);
        m_longestList = 0;
        for (int32_t c = 0; c < m_nbCandidates; ++c) m_longestList = std::max(m_longestList, m_cover.Size(c));
        // Past what the kept gains can hold, they are counted from the lists each time.
        if (m_longestList <= CGainLevels::kMaxGain)
            m_gains.Assign(static_cast<size_t>(m_nbCandidates), m_longestList);
        else
            m_gains.Clear();
    }
    return true;
}

namespace {
inline bool TestBit(const std::vector<uint64_t>& bits, int32_t t) {
    return (bits[static_cast<size_t>(t) >> 6] >> (t & 63)) & 1;
}
inline void PutBit(std::vector<uint64_t>& bits, int32_t t, bool on) {
    uint64_t& word = bits[static_cast<size_t>(t) >> 6];
    const uint64_t bit = uint64_t{1} << (t & 63);
    word = on ? word | bit : word & ~bit;
}
}  // namespace

void CReductorEngine::ClearCounts() {
    const size_t n = static_cast<size_t>(m_nbTargets);
    m_counts.assign(n, 0);
    m_countExcess.clear();
    m_zeroBits.assign((n + 63) / 64, ~uint64_t{0});
    if (n % 64) m_zeroBits.back() = (uint64_t{1} << (n % 64)) - 1;
    m_onceBits.assign((n + 63) / 64, 0);
    m_uncovered.resize(n);
    std::iota(m_uncovered.begin(), m_uncovered.end(), 0);
    m_uncoveredPos.resize(n);
    std::iota(m_uncoveredPos.begin(), m_uncoveredPos.end(), 0);
    m_coveredTwice = 0;
    if (m_gains.empty()) return;
    m_gains.Assign(static_cast<size_t>(m_nbCandidates), m_longestList);
    for (int32_t c = 0; c < m_nbCandidates; ++c) m_gains.Set(c, m_cover.Size(c));
}

void CReductorEngine::SetCounts(const std::vector<int32_t>& chosen) {
    // Counting first and working the gains out once is cheaper than following every
    // target through its neighbours' gains.
    CGainLevels gains;
    std::swap(gains, m_gains);
    ClearCounts();
    for (int32_t c : chosen) AddCandidate(c);
    std::swap(gains, m_gains);
    if (m_gains.empty()) return;
    m_gains.Assign(static_cast<size_t>(m_nbCandidates), m_longestList);
    for (int32_t c = 0; c < m_nbCandidates; ++c) m_gains.Set(c, GainFromList(c));
}

int32_t CReductorEngine::GainFromList(int32_t c) const {
    int32_t gain = 0;
    const TCount* counts = m_counts.data();
    for (int32_t t : m_cover.List(c)) gain += counts[t] == 0;
    return gain;
}

int32_t CReductorEngine::Loss(int32_t c) const {
    int32_t loss = 0;
    const TCount* counts = m_counts.data();
    for (int32_t t : m_cover.List(c)) loss += counts[t] == 1;
    return loss;
}

int32_t CReductorEngine::AddCandidate(int32_t c) {
    const bool shift = !m_gains.empty();
    m_changed.clear();
    int32_t gain = 0;
    for (int32_t t : m_cover.List(c)) {
        TCount& n = m_counts[static_cast<size_t>(t)];
        if (n == 0) {
            MarkCovered(t, false);
            if (shift) NoteChanged(m_changed, t);
            PutBit(m_onceBits, t, true);
            ++gain;
        } else if (n == 1) {
            ++m_coveredTwice;
            PutBit(m_onceBits, t, false);
        }
        if (n == kCountFull)
            ++m_countExcess[t];
        else
            ++n;
    }
    if (shift) ShiftGainsOf(m_gains, m_changed, -1);
    return gain;
}

int32_t CReductorEngine::RemoveCandidate(int32_t c) {
    const bool shift = !m_gains.empty();
    m_changed.clear();
    int32_t loss = 0;
    for (int32_t t : m_cover.List(c)) {
        TCount& n = m_counts[static_cast<size_t>(t)];
        if (n == kCountFull) {
            if (const auto it = m_countExcess.find(t); it != m_countExcess.end()) {
                if (--it->second == 0) m_countExcess.erase(it);
                continue;
            }
        }
        --n;
        if (n == 0) {
            MarkUncovered(t, false);
            if (shift) NoteChanged(m_changed, t);
            PutBit(m_onceBits, t, false);
            ++loss;
        } else if (n == 1) {
            --m_coveredTwice;
            PutBit(m_onceBits, t, true);
        }
    }
    if (shift) ShiftGainsOf(m_gains, m_changed, +1);
    return loss;
}

void CReductorEngine::MarkCovered(int32_t t, bool shift) {
    // Out of the uncovered targets: the last one takes its place.
    const int32_t pos = m_uncoveredPos[static_cast<size_t>(t)];
    const int32_t last = m_uncovered.back();
    m_uncovered[static_cast<size_t>(pos)] = last;
    m_uncoveredPos[static_cast<size_t>(last)] = pos;
    m_uncovered.pop_back();
    m_uncoveredPos[static_cast<size_t>(t)] = -1;
    PutBit(m_zeroBits, t, false);
    if (shift && !m_gains.empty()) ShiftGains(t, -1);
}

void CReductorEngine::MarkUncovered(int32_t t, bool shift) {
    m_uncoveredPos[static_cast<size_t>(t)] = static_cast<int32_t>(m_uncovered.size());
    m_uncovered.push_back(t);
    PutBit(m_zeroBits, t, true);
    if (shift && !m_gains.empty()) ShiftGains(t, +1);
}

void CReductorEngine::ShiftGains(int32_t t, int32_t delta) {
    for (int32_t c : ReverseLists().List(t)) m_gains.Shift(c, delta);
}

void CReductorEngine::NoteChanged(std::vector<int32_t>& changed, int32_t t) const {
    ReverseLists().PrefetchSlot(t);
    changed.push_back(t);
}

void CReductorEngine::ShiftGainsOf(CGainLevels& gains, const std::vector<int32_t>& changed, int32_t delta) const {
    // The lists of all the changed targets are fetched first, then the gains they name, so
    // that these reads overlap instead of each waiting for the one before. Fetching the level
    // bits ahead too was measured slower.
    const CCoverLists& reverse = ReverseLists();
    for (int32_t t : changed) reverse.PrefetchList(t);
    for (int32_t t : changed)
        for (int32_t c : reverse.List(t)) gains.Prefetch(c);
    for (int32_t t : changed)
        for (int32_t c : reverse.List(t)) gains.Shift(c, delta);
}

void CReductorEngine::TakeTrialState(CTrialState& state) const {
    state.gains.CopyHeld(m_gains);
    state.zeroBits = m_zeroBits;
    state.onceBits = m_onceBits;
    state.coveredTwice = m_coveredTwice;
}

void CReductorEngine::AddTrialPick(CTrialState& state, int32_t c, bool shift) const {
    // As AddCandidate, with count 0 and 1 read from the bits.
    state.changed.clear();
    for (int32_t t : m_cover.List(c)) {
        if (TestBit(state.zeroBits, t)) {
            PutBit(state.zeroBits, t, false);
            PutBit(state.onceBits, t, true);
            if (shift) NoteChanged(state.changed, t);
        } else if (TestBit(state.onceBits, t)) {
            PutBit(state.onceBits, t, false);
            ++state.coveredTwice;
        }
    }
    if (shift) ShiftGainsOf(state.gains, state.changed, -1);
}

void CReductorEngine::OrderGainOnePicks(const CTrialState& state, std::vector<int32_t>& picks) const {
    // The first candidate of gain 1 is the smallest first candidate of an uncovered target.
    picks.clear();
    const CCoverLists& reverse = ReverseLists();
    for (size_t w = 0; w < state.zeroBits.size(); ++w)
        for (uint64_t word = state.zeroBits[w]; word; word &= word - 1) {
            const int32_t t = static_cast<int32_t>(w * 64 + static_cast<size_t>(std::countr_zero(word)));
            const auto list = reverse.List(t);
            if (!list.empty()) picks.push_back(list.front());
        }
    std::sort(picks.begin(), picks.end());
}

void CReductorEngine::RetireCandidate(int32_t c) {
    m_cover.EmptyList(c);
    // Far below zero, so that the targets it still appears beside never lift it again.
    if (!m_gains.empty()) m_gains.Set(c, INT32_MIN / 2);
}

int32_t CReductorEngine::GetCount(int32_t t) const {
    const TCount n = m_counts[static_cast<size_t>(t)];
    if (n < kCountFull) return n;
    const auto it = m_countExcess.find(t);
    return n + (it != m_countExcess.end() ? it->second : 0);
}

void CReductorEngine::SetCount(int32_t t, int32_t value) {
    const int32_t n = GetCount(t);
    if (n == value) return;
    if (n >= 2) --m_coveredTwice;
    if (value >= 2) ++m_coveredTwice;
    PutBit(m_onceBits, t, value == 1);
    if (n == 0)
        MarkCovered(t);
    else if (value == 0)
        MarkUncovered(t);
    m_counts[static_cast<size_t>(t)] = static_cast<TCount>(std::min(value, kCountFull));
    if (value > kCountFull)
        m_countExcess[t] = value - kCountFull;
    else
        m_countExcess.erase(t);
}

int32_t CReductorEngine::GoalOfPercent() const {
    // Wide: targets x percent passes 32 bits above 21 million targets.
    const int64_t goal = (static_cast<int64_t>(m_nbTargets) * m_coveragePercent - 1) / 100 + 1;
    return static_cast<int32_t>(std::clamp<int64_t>(goal, 0, m_nbTargets));
}

float CReductorEngine::QualityOf(int32_t coveredTwice) const {
    return m_nbTargets > 0 ? static_cast<float>(100.0 - coveredTwice * 100.0 / m_nbTargets) : 0.0f;
}

float CReductorEngine::CoverRatioOf(int64_t countSum) const {
    if (m_best < 0 || m_nbTargets <= 0) return -1;
    if (m_k <= 0) return static_cast<float>(static_cast<double>(m_best) / m_nbTargets);
    return static_cast<float>(static_cast<double>(countSum) / m_nbTargets);
}

// Only a stop is written to m_stop, so a later go-on can't lift an earlier stop.
int32_t CReductorEngine::AskPoll() {
    if (!m_callback) return kReductorGoOn;
    const int32_t answer = m_callback->Poll(*this);
    if (answer != kReductorGoOn) m_stop = answer;
    return answer;
}

int32_t CReductorEngine::AskStability(int32_t lo, int32_t hi, int32_t value) {
    if (!m_callback) return kReductorGoOn;
    const int32_t answer = m_callback->OnStability(*this, lo, hi, value);
    if (answer != kReductorGoOn) m_stop = answer;
    return answer;
}

int32_t CReductorEngine::GreedyPick(CGreedyLoop& loop, int32_t& gain) const {
    if (!m_gains.empty()) return PickOfGains(m_gains, loop, gain);
    int32_t best = -1;
    int32_t bestGain = 0;
    for (int32_t c = 0; c < m_nbCandidates; ++c) {
        const int32_t g = Gain(c);
        if (g > bestGain) {
            bestGain = g;
            best = c;
            // None can beat the previous pick.
            if (g == loop.prevGain) break;
        }
    }
    loop.prevGain = bestGain;
    loop.from = std::max(best, 0);
    gain = bestGain;
    return best;
}

int32_t CReductorEngine::PickOfGains(const CGainLevels& gains, CGreedyLoop& loop, int32_t& gain) {
    // Gains only fall within a greedy loop, so the scan's pick, early take or not, is the
    // first candidate of greatest gain. While that stays the previous pick's gain, no
    // candidate before the previous pick can have it.
    const int32_t most = gains.Max(loop.prevGain > 0 ? loop.prevGain : INT32_MAX);
    const int32_t c = most > 0 ? gains.FirstOfGain(most, most == loop.prevGain ? loop.from : 0) : -1;
    gain = c >= 0 ? most : 0;
    loop.prevGain = gain;
    loop.from = std::max(c, 0);
    return c;
}

// ---- CReductorStabilisation ----


CReductorStabilisation::CReductorStabilisation() { CReductorStabilisation::Reset(); }

// The start solution is left alone: SetStartSolution stores it and then calls this.
int32_t CReductorStabilisation::Reset() {
    CReductorEngine::Reset();
    m_lo = m_hi = m_try = 0;
    m_iterationUncovered = m_recordUncovered = 0;
    m_quality = 0;
    m_coverRatio = -1;
    m_complete = 0;
    m_totalIterations = 1;
    m_levelIterations = 1;
    return 0;
}

bool CReductorStabilisation::IsEqual(const CReductorEngine& other) const { return CReductorEngine::IsEqual(other); }

void CReductorStabilisation::Copy(const CReductorEngine& other) {
    CReductorEngine::Copy(other);
    if (const auto* s = dynamic_cast<const CReductorStabilisation*>(&other); s && s != this) {
        m_startCount = s->m_startCount;
        m_startSolution = s->m_startSolution;
        m_workers = s->m_workers;
    }
}

std::unique_ptr<CReductorEngine> CReductorStabilisation::Clone() const {
    auto engine = std::make_unique<CReductorStabilisation>();
    engine->Copy(*this);
    return engine;
}

// Turns the grids into candidate indexes, so the candidates must be set first and stay the same
// afterwards. If none of the grids is a candidate, m_startCount stays -1 and the greedy starts
// from nothing.
void CReductorStabilisation::SetStartSolution(int32_t count, CPackedGrid* const* grids) {
    m_startSolution.clear();
    m_startCount = -1;
    if (count <= 0 || !grids) return;
    const uint64_t mask = PackedMatchMask(GetNbMatch());
    std::unordered_map<uint64_t, int32_t> first;
    first.reserve(static_cast<size_t>(m_nbCandidates));
    // emplace keeps the first index when two candidates hold the same grid. The mask limits the
    // comparison to the matches being played.
    for (int32_t c = 0; c < m_nbCandidates; ++c) first.emplace(m_candidates[c]->Word() & mask, c);
    for (int32_t i = 0; i < count; ++i) {
        // A grid that is no candidate can't be part of a result.
        const auto it = first.find(grids[i]->Word() & mask);
        if (it != first.end()) m_startSolution.push_back(it->second);
    }
    if (!m_startSolution.empty()) m_startCount = static_cast<int32_t>(m_startSolution.size());
    // An earlier result did not start from these grids, so the next Run has to search again.
    Reset();
}

void CReductorStabilisation::RunSearch() {
    if (IsWantedMode()) {
        RunFixed(m_wanted);
    } else {
        // The quick search's completions only; the straight one stays the plain reference.
        if (const int32_t workers = WorkersFor(); workers > 0 && !m_straightSearch && !m_gains.empty())
            m_queue = std::make_unique<CCompletionQueue>(*this, workers);
        SearchMin();
        m_queue.reset();
    }
    m_inlineCompletion.reset();
}

void CReductorStabilisation::SetResult(int32_t count, const std::vector<int32_t>& values) {
    int64_t sum = 0;
    for (TCount n : m_counts) sum += n;
    for (const auto& [t, excess] : m_countExcess) sum += excess;
    Record(count, values, CountUncovered(), sum, m_coveredTwice, 1);
}

void CReductorStabilisation::Record(int32_t count, const std::vector<int32_t>& values, int32_t uncovered,
                                    int64_t countSum, int32_t coveredTwice, int32_t levelIterations) {
    m_result.assign(values.begin(), values.begin() + count);
    m_best = count;
    m_hi = count;
    m_coverage =
        m_nbTargets > 0 ? static_cast<float>((m_nbTargets - uncovered) * 100.0 / m_nbTargets) : 0.0f;
    m_coverRatio = CoverRatioOf(countSum);
    m_complete = m_k <= 0 || coveredTwice == 0;
    m_levelIterations = levelIterations;
    m_recordUncovered = uncovered;
}

int32_t CReductorStabilisation::CompleteGreedy(int32_t from, std::vector<int32_t>& values) {
    std::vector<int32_t> grids(values.begin(), values.begin() + from);
    size_t added = grids.size();  // the grids before this index were counted by the caller
    int32_t covered = m_nbTargets - CountUncovered();
    const bool quick = !m_straightSearch && !m_gains.empty();
    // Nothing to record when even the best gain cannot finish below the best count.
    if (from > 0 && quick && CannotBeatBest(m_gains, m_best, from, covered, INT32_MAX)) return from;
    if (from == 0 && m_startCount > 0) {
        for (int32_t c : m_startSolution) {
            if (static_cast<int32_t>(grids.size()) >= m_hi) break;
            AddCandidate(c);
            grids.push_back(c);
        }
        added = 0;
        covered = m_nbTargets - CountUncovered();
        // A start that misses the goal is completed like any other.
        if (IsWantedMode() || covered >= m_goal) {
            const int32_t count = static_cast<int32_t>(grids.size());
            SetResult(count, grids);
            for (int32_t c : grids) RemoveCandidate(c);
            return count;
        }
    }
    int32_t count = 0;
    if (quick) {
        // The picks never reach the counts.
        if (!m_inlineCompletion) m_inlineCompletion = std::make_unique<CCompletion>();
        CCompletion& job = *m_inlineCompletion;
        StartCompletion(job, grids, static_cast<int32_t>(grids.size()));
        RunCompletion(job, [this](const CCompletion& j) {
            m_quality = j.quality;
            return AskStability(0, m_goal, j.covered) == kReductorGoOn;
        });
        count = static_cast<int32_t>(job.grids.size());
        FinishCompletion(job);
    } else {
        CGreedyLoop loop;
        while (covered < m_goal && static_cast<int32_t>(grids.size()) < m_hi) {
            RecomputeQuality();
            if (AskStability(0, m_goal, covered) != kReductorGoOn) break;
            int32_t gain = 0;
            const int32_t c = GreedyPick(loop, gain);
            if (c < 0) break;
            AddCandidate(c);
            grids.push_back(c);
            covered += gain;
        }
        count = static_cast<int32_t>(grids.size());
        if (Records(count, covered)) SetResult(count, grids);
    }
    for (size_t i = added; i < grids.size(); ++i) RemoveCandidate(grids[i]);
    return count;
}

void CReductorStabilisation::StartCompletion(CCompletion& job, const std::vector<int32_t>& grids, int32_t from) const {
    TakeTrialState(job.state);
    job.grids.assign(grids.begin(), grids.begin() + from);
    job.from = from;
    job.covered = job.covered0 = m_nbTargets - CountUncovered();
    job.best = m_best;
    job.hi = m_hi;
    job.startIterations = m_totalIterations;
    job.startReplacements = m_replacements;
    job.asked = false;
}

template <class GoOn>
void CReductorStabilisation::RunCompletion(CCompletion& job, GoOn goOn) const {
    CTrialState& state = job.state;
    CGreedyLoop loop;
    // Filled once the trial's greatest gain is 1, then picked in order.
    size_t nextOne = 0;
    bool lean = false;
    while (job.covered < m_goal && static_cast<int32_t>(job.grids.size()) < job.hi) {
        job.quality = QualityOf(state.coveredTwice);
        job.asked = true;
        if (!goOn(job)) break;
        if (!lean && state.gains.Max(loop.prevGain > 0 ? loop.prevGain : INT32_MAX) == 1) {
            lean = true;
            OrderGainOnePicks(state, state.ones);
        }
        int32_t gain = 1;
        const int32_t c = !lean                        ? PickOfGains(state.gains, loop, gain)
                          : nextOne < state.ones.size() ? state.ones[nextOne++]
                                                        : -1;
        if (c < 0) break;
        AddTrialPick(state, c, !lean);
        job.grids.push_back(c);
        job.covered += gain;
        // Past the switch the histogram is stale; at gain 1 its count of candidates of gain
        // 1 is never below the targets still needed that have a candidate.
        if (CannotBeatBest(state.gains, job.best, static_cast<int32_t>(job.grids.size()), job.covered, gain)) break;
    }
    // What the result's counts would add up to, read here rather than by the search.
    job.countSum = 0;
    if (IsWantedMode() || job.covered >= m_goal)
        for (int32_t c : job.grids) job.countSum += m_cover.Size(c);
}

void CReductorStabilisation::FinishCompletion(const CCompletion& job) {
    // The search shows the quality of its last replacement, or of the completion after it.
    // One that started with a higher best or hi than it would have in turn may have gone
    // on further; with no replacement since, the counts are still those it started from, so
    // it is run again as it would have run, for its quality alone.
    if (job.asked && job.startReplacements == m_replacements) {
        if (job.best == m_best && job.hi == m_hi) {
            m_quality = job.quality;
        } else if (&job != m_inlineCompletion.get() &&
                   !CannotBeatBest(m_gains, m_best, job.from, job.covered0, INT32_MAX)) {
            if (!m_inlineCompletion) m_inlineCompletion = std::make_unique<CCompletion>();
            CCompletion& again = *m_inlineCompletion;
            StartCompletion(again, job.grids, job.from);
            RunCompletion(again, [this](const CCompletion&) { return m_stop != kReductorCancel; });
            if (again.asked) m_quality = again.quality;
        }
    }
    const int32_t count = static_cast<int32_t>(job.grids.size());
    if (Records(count, job.covered)) {
        // As if recorded at its start: the level's iterations since then count.
        Record(count, job.grids, m_nbTargets - job.covered, job.countSum, job.state.coveredTwice,
               1 + m_totalIterations - job.startIterations);
    }
}

bool CReductorStabilisation::Records(int32_t count, int32_t covered) const {
    // In coverage mode only a result that reaches the goal counts.
    return m_stop != kReductorCancel && (m_best == -1 || count < m_best) && (IsWantedMode() || covered >= m_goal);
}

bool CReductorStabilisation::CannotBeatBest(const CGainLevels& gains, int32_t best, int32_t count, int32_t covered,
                                            int32_t gain) const {
    // Gains only fall within a greedy loop, so its next picks, all different candidates,
    // cover at most what the same number of today's greatest gains add up to: when the
    // picks left below the best cannot reach the goal that way, nothing is recorded.
    if (IsWantedMode() || best < 0 || covered >= m_goal) return false;
    const int64_t picks = static_cast<int64_t>(best) - 1 - count;
    return picks <= 0 || !gains.TopGainsReach(static_cast<int64_t>(m_goal) - covered, picks, gain);
}

// ---- Completions on worker threads ----

// Runs completions on its threads, hands them back in the order they started, and keeps
// their buffers for the next ones.
class CReductorStabilisation::CCompletionQueue {
public:
    CCompletionQueue(const CReductorStabilisation& engine, int32_t workers) : m_engine(engine) {
        for (int32_t i = 0; i < workers; ++i) {
            m_free.push_back(std::make_unique<CCompletion>());
            m_threads.emplace_back([this] { Work(); });
        }
    }
    ~CCompletionQueue() {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads) t.join();
    }
    CCompletionQueue(const CCompletionQueue&) = delete;
    CCompletionQueue& operator=(const CCompletionQueue&) = delete;

    bool Empty() const { return m_started.empty(); }
    bool Full() const { return m_free.empty(); }
    // A buffer for the next completion; only when not full.
    CCompletion& Free() { return *m_free.back(); }
    void Start() {
        CCompletion* job = m_free.back().get();
        {
            std::lock_guard lock(m_mutex);
            m_started.push_back({std::move(m_free.back()), false});
            m_todo.push_back(job);
        }
        m_free.pop_back();
        m_wake.notify_one();
    }
    // The oldest completion once it has ended (waiting for it), or null when it runs and
    // wait is false.
    const CCompletion* Oldest(bool wait) {
        std::unique_lock lock(m_mutex);
        if (wait) m_ended.wait(lock, [this] { return m_started.front().ended; });
        return m_started.front().ended ? m_started.front().job.get() : nullptr;
    }
    void PopOldest() {
        std::lock_guard lock(m_mutex);
        m_free.push_back(std::move(m_started.front().job));
        m_started.pop_front();
    }
    void Cancel() { m_cancel.store(true, std::memory_order_relaxed); }

private:
    struct CStarted {
        std::unique_ptr<CCompletion> job;
        bool ended;
    };
    void Work() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_quit || !m_todo.empty(); });
            if (m_todo.empty()) return;
            CCompletion* job = m_todo.front();
            m_todo.pop_front();
            lock.unlock();
            // The callback belongs to the search's thread: a cancel reaches the workers here.
            m_engine.RunCompletion(*job, [this](const CCompletion&) { return !m_cancel.load(std::memory_order_relaxed); });
            lock.lock();
            for (CStarted& s : m_started)
                if (s.job.get() == job) s.ended = true;
            m_ended.notify_all();
        }
    }

    const CReductorStabilisation& m_engine;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_ended;
    std::deque<CStarted> m_started;  // in the order they started; touched under the mutex
    std::deque<CCompletion*> m_todo;
    std::vector<std::unique_ptr<CCompletion>> m_free;  // the search's thread's own
    std::atomic<bool> m_cancel{false};
    bool m_quit = false;
};

CReductorStabilisation::~CReductorStabilisation() = default;

int32_t CReductorStabilisation::WorkersFor() const {
    // Below this many candidates a completion takes less than handing it over.
    constexpr int32_t kWorkersFrom = 100000;
    if (m_workers >= 0) return m_workers;
    if (m_nbCandidates < kWorkersFrom) return 0;
    // The search's own thread and at most seven more.
    const int32_t cores = static_cast<int32_t>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, 7);
}

void CReductorStabilisation::LaunchCompletion(int32_t count, std::vector<int32_t>& values) {
    if (!m_queue) {
        CompleteGreedy(count, values);
        return;
    }
    if (CannotBeatBest(m_gains, m_best, count, m_nbTargets - CountUncovered(), INT32_MAX)) return;
    // Those that have ended are finished now; when every worker is busy the search waits.
    while (!m_queue->Empty()) {
        const CCompletion* oldest = m_queue->Oldest(m_queue->Full());
        if (!oldest) break;
        FinishCompletion(*oldest);
        m_queue->PopOldest();
    }
    CCompletion& job = m_queue->Free();
    StartCompletion(job, values, count);
    m_queue->Start();
}

bool CReductorStabilisation::JoinCompletions() {
    if (!m_queue || m_queue->Empty()) return false;
    if (m_stop == kReductorCancel) m_queue->Cancel();
    while (!m_queue->Empty()) {
        FinishCompletion(*m_queue->Oldest(true));
        m_queue->PopOldest();
    }
    return true;
}

// For a set number of grids: the goal is every target, so the greedy stops at the size unless it
// covers all of them sooner. The swaps then lower what is left uncovered.
void CReductorStabilisation::RunFixed(int32_t count) {
    m_hi = count;
    m_goal = m_nbTargets;
    m_best = -1;
    m_lo = 1;
    std::vector<int32_t> values;
    CompleteGreedy(0, values);
    if (m_stop != kReductorGoOn || m_best < 0) return;
    // Fewer grids when the greedy covered everything.
    m_lo = m_hi = m_try = m_best;
    RunLevel(m_best, values);
}

void CReductorStabilisation::SearchMin() {
    m_best = -1;
    m_lo = 1;
    m_hi = m_nbTargets;
    m_goal = GoalOfPercent();
    std::vector<int32_t> values;
    CompleteGreedy(0, values);
    if (m_stop != kReductorGoOn || m_best < 0) return;
    m_hi = m_best;
    if (m_complete) return;
    CountBallSizes();
    m_try = m_best * 90 / 100 + 1;
    if (m_try == m_best) m_try = m_best * 90 / 100;
    SearchBounds();
    // The bisection again from 96 % of the best while that improves it: its levels below
    // best - 1 leave room for the greedy completions.
    int32_t previous;
    do {
        if (m_stop != kReductorGoOn || m_complete) break;
        previous = m_best;
        m_lo = m_try = previous * 96 / 100 + 1;
        if (m_try == previous) m_try = previous * 96 / 100;
        SearchBounds();
    } while (m_stop == kReductorGoOn && m_best < previous);
    // A failed level proves nothing: while iterations are left, one grid less is tried again
    // from the best result, each success going one lower.
    while (m_stop == kReductorGoOn && !m_complete && HasIterationsLeft() && m_best - 1 >= 1) {
        m_try = m_best - 1;
        if (!CanHold(m_try)) break;
        if (RunLevel(m_try, values) != m_try) m_lo = std::max(m_lo, m_try);
        m_hi = m_best;
    }
}

void CReductorStabilisation::SearchBounds() {
    std::vector<int32_t> values;
    while (m_stop == kReductorGoOn && m_lo < m_hi - 1 && HasIterationsLeft()) {
        if (RunLevel(m_try, values) == m_try) {
            m_hi = m_best;
            m_try = std::min((m_lo == 1 ? m_best * 95 / 100 : (m_best + m_lo) / 2) + 1, m_best - 1);
        } else {
            // Halfway up to the best; the next try is the lower bound.
            m_hi = m_best;
            m_try = m_try + (m_best - m_try) / 2;
            if (m_lo < m_try)
                m_lo = m_try;
            else
                m_try = m_lo + 1;
        }
    }
}

bool CReductorStabilisation::HasIterationsLeft() const { return m_totalIterations < GetMaxIteration(); }

void CReductorStabilisation::CountBallSizes() {
    m_ballSizes.clear();
    for (int32_t c = 0; c < m_nbCandidates; ++c) {
        const size_t size = static_cast<size_t>(m_cover.Size(c));
        if (size >= m_ballSizes.size()) m_ballSizes.resize(size + 1, 0);
        ++m_ballSizes[size];
    }
}

bool CReductorStabilisation::CanHold(int32_t count) const {
    // The largest count lists together must reach the goal.
    int64_t held = 0;
    int64_t left = count;
    for (size_t size = m_ballSizes.size(); size-- > 0 && left > 0;) {
        const int64_t n = std::min<int64_t>(left, m_ballSizes[size]);
        held += n * static_cast<int64_t>(size);
        left -= n;
    }
    return held >= m_goal;
}

int32_t CReductorStabilisation::FindReplacement(int32_t f, int32_t threshold, int32_t r) const {
    const int32_t n = m_nbCandidates;
    if (m_gains.empty()) {
        for (int32_t j = 0, c = r; j < n; ++j, c = c + 1 == n ? 0 : c + 1)
            if (c != f && GainFromList(c) >= threshold) return c;
        return f;
    }
    if (threshold <= 0) return r != f ? r : (r + 1) % n;
    // The candidates of gain at least the level are the set bits of that level.
    const int32_t level = std::min(threshold, kGainLevels);
    for (const auto& [from, to] : {std::pair{r, n}, std::pair{0, r}})
        for (int32_t c = m_gains.Next(level, from, to); c >= 0; c = m_gains.Next(level, c + 1, to))
            if (c != f && m_gains[c] >= threshold) return c;
    return f;
}

int32_t CReductorStabilisation::RunLevel(int32_t count, std::vector<int32_t>& values) {
    if (count <= 0 || count > static_cast<int32_t>(m_result.size())) return -1;
    values.assign(m_result.begin(), m_result.begin() + count);
    SetCounts(values);
    const bool wanted = IsWantedMode();
    const int32_t targets = m_nbTargets;
    int32_t uncovered = CountUncovered();
    // In wanted mode the level starts from a recorded result: only a better one is recorded.
    int32_t bestU = wanted ? uncovered : targets;
    int32_t runU = targets;
    int64_t stagnation = 0;
    int32_t tolerance = 3;
    const int32_t maxIteration = GetMaxIteration();
    const int32_t stepIteration = GetStepIteration();
    bool done = false;
    const auto goOn = [&] {
        return !done && m_stop == kReductorGoOn && uncovered > 0 && m_totalIterations < maxIteration &&
               m_levelIterations < stepIteration;
    };
    // A completion that records restarts the level's count: the level ends only once every
    // completion started has been finished.
    while (goOn() || (JoinCompletions() && goOn())) {
        ++m_totalIterations;
        ++m_levelIterations;
        m_iterationUncovered = uncovered;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t f = values[static_cast<size_t>(i)];
            if (AskPoll() != kReductorGoOn) {
                done = true;
                break;
            }
            // Its loss and the replacement's gain are counted as their lists are walked.
            const int32_t loss = RemoveCandidate(f);
            const int32_t r = RandBelow(m_nbCandidates);
            const int32_t m = FindReplacement(f, loss - tolerance, r);
            const int32_t gain = AddCandidate(m);
            values[static_cast<size_t>(i)] = m;
            RecomputeQuality();
            ++m_replacements;
            uncovered = uncovered + loss - gain;

            const int32_t answer = wanted ? AskStability(0, uncovered + targets + 1, targets + bestU)
                                          : AskStability(0, m_best + bestU, count + uncovered);
            if (answer != kReductorGoOn) {
                JoinCompletions();
                m_levelIterations = 0;
                if (uncovered == 0) SetResult(count, values);
                if (answer == kReductorAcceptBest) return m_best;
                return uncovered == 0 ? count : -1;
            }
            if (uncovered == 0) {
                done = true;
                break;
            }
            if (uncovered < runU) {
                runU = uncovered;
                stagnation = 0;
                tolerance = 0;
                if (uncovered <= bestU) {
                    if (!wanted) {
                        bestU = uncovered;
                        LaunchCompletion(count, values);
                    } else if (uncovered < bestU) {
                        bestU = uncovered;
                        SetResult(count, values);
                        if (m_coveredTwice == 0) {
                            uncovered = 0;
                            done = true;
                            break;
                        }
                    }
                }
            } else if (uncovered > 2 * bestU) {
                stagnation = 0;
                tolerance = std::max(0, tolerance - 1);
            } else if (uncovered > bestU + bestU / 2) {
                if (++stagnation >= 128LL * count && tolerance < 3) {
                    stagnation = 0;
                    ++tolerance;
                }
            } else if (++stagnation >= 64LL * count) {
                stagnation = 0;
                if (tolerance >= 2) {
                    tolerance = 3;
                    runU = uncovered;
                } else {
                    ++tolerance;
                }
            }
        }
    }
    m_levelIterations = 0;
    if (uncovered == 0) {
        SetResult(count, values);
        return count;
    }
    return m_stop == kReductorAcceptBest ? m_best : -1;
}

// Leaves each chosen grid counted once for its own target and frees its neighbours for the next
// layer. It needs candidate and target indexes to be the same, which Run arranges.
void CReductorStabilisation::FixLayer(const std::vector<int32_t>& layer) {
    // In passes, so that a grid's own target set to 1 is never taken down again by the
    // removal of a later grid of the same layer. The counts are set before the lists are
    // emptied, while the lists still tell whose gains change.
    for (int32_t c : layer) RemoveCandidate(c);
    for (int32_t c : layer) SetCount(c, 1);
    for (int32_t c : layer) RetireCandidate(c);
}

// Spreads the chosen grids over the targets in layers. Each layer picks greedily until all targets
// are covered, then FixLayer uncovers those not chosen and the next layer spreads over them, until
// the goal is met.
void CReductorStabilisation::RunLayers() {
    std::vector<int32_t> chosen;
    std::vector<int32_t> layer;
    bool ended = false;
    while (!ended && static_cast<int32_t>(chosen.size()) < m_goal) {
        int32_t covered = m_nbTargets - CountUncovered();
        // New for each layer: FixLayer has raised gains again, which GreedyPick's shortcut does
        // not allow for.
        CGreedyLoop loop;
        layer.clear();
        while (covered < m_nbTargets && static_cast<int32_t>(chosen.size()) < m_goal) {
            m_quality = 100;
            if (AskStability(0, m_nbTargets, covered) != kReductorGoOn) {
                ended = true;
                break;
            }
            int32_t gain = 0;
            const int32_t c = GreedyPick(loop, gain);
            if (c < 0) {
                ended = true;
                break;
            }
            AddCandidate(c);
            chosen.push_back(c);
            layer.push_back(c);
            covered += gain;
        }
        FixLayer(layer);
        // A layer without a pick changes nothing, so another turn would repeat it forever.
        if (layer.empty()) ended = true;
    }
    if (m_stop == kReductorCancel) return;
    if (chosen.empty() && m_stop != kReductorGoOn) {
        m_best = -1;
        return;
    }
    // After FixLayer only chosen targets still count as covered, so the coverage recorded is their
    // share: 40 of 200 gives 20 percent.
    SetResult(static_cast<int32_t>(chosen.size()), chosen);
}
