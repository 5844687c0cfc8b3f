/*
 * Searches for small covers with centres kept in numbered slots, listing balls through Universe as
 * they are needed instead of storing them. Improve first completes the start to a cover, then
 * alternates: Drop removes a slot when everything is covered, and Step swaps one centre when
 * something is not. Cover and Uncover maintain the counts and the per-slot losses that both
 * choices read. ImproveGridCover runs it on grids.
 */
#include "systems/local_search.h"

#include <algorithm>
#include <chrono>

namespace systems {

void GridUniverse::Ball(int32_t p, std::vector<int32_t>& out) const {
    out.clear();
    uint8_t digits[kMaxCoords];
    m_sp.Digits(p, digits);
    auto add = [&](int64_t i) { out.push_back(static_cast<int32_t>(i)); };
    ForBall(m_sp, digits, p, m_r, add);
}

std::vector<int32_t> GridUniverse::Points(const Code& code) const {
    std::vector<int32_t> points;
    for (uint32_t c : code) points.push_back(static_cast<int32_t>(m_sp.IndexOfCode(c)));
    return points;
}

Code GridUniverse::CodeOf(const std::vector<int32_t>& points) const {
    Code code;
    for (int32_t p : points) code.push_back(m_sp.CodeOfIndex(p));
    return code;
}

WeightedCoverSearch::WeightedCoverSearch(const Universe& u, uint64_t seed) : m_u(u), m_rng(seed) {
    const auto n = static_cast<size_t>(u.Size());
    m_points.Reset(n);
    m_droppedAt.assign(n, INT64_MIN / 2);
}

// The slot must exist already and hold no live centre: its old word is overwritten without being
// uncovered.
void WeightedCoverSearch::Add(size_t slot, int32_t p) {
    m_words[slot] = p;
    m_loss[slot] = 0;
    m_u.Ball(p, m_ball);
    for (int32_t q : m_ball) m_points.Cover(static_cast<size_t>(q), slot, m_loss);
}

// Leaves the word in the slot, which Drop still reads afterwards; the caller must refill the slot
// or delete it.
void WeightedCoverSearch::Remove(size_t slot) {
    m_u.Ball(m_words[slot], m_ball);
    for (int32_t q : m_ball) m_points.Uncover(static_cast<size_t>(q), slot, m_loss);
    m_loss[slot] = 0;
}

void WeightedCoverSearch::Drop(size_t slot) {
    Remove(slot);
    // Stamped 0 rather than the current step, so the tenure bars this centre only before step 7;
    // later it may come straight back.
    m_droppedAt[static_cast<size_t>(m_words[slot])] = 0;
    const size_t last = m_words.size() - 1;
    if (slot != last) {
        // The last slot moves into the freed one: its points change owner number.
        m_u.Ball(m_words[last], m_ball);
        // Owners are xors of slot numbers, so one xor renames a slot even where others cover the
        // point too. Moving slot 6 to 2 xors with 4: a point of slots 6 and 3 goes from 5 to 1,
        // which is 2 ^ 3.
        for (int32_t q : m_ball) m_points.owner[static_cast<size_t>(q)] ^= static_cast<uint32_t>(last ^ slot);
        m_words[slot] = m_words[last];
        m_loss[slot] = m_loss[last];
        m_addedAt[slot] = m_addedAt[last];
    }
    m_words.pop_back();
    m_loss.pop_back();
    m_addedAt.pop_back();
}

// Returns m_words.size() when tenure holds every slot, which Step must check before indexing. Ties
// go to the lowest slot.
size_t WeightedCoverSearch::WeakestSlot(int64_t iter, bool respectTabu) const {
    size_t best = m_words.size();
    int64_t fewest = INT64_MAX;
    for (size_t s = 0; s < m_words.size(); ++s) {
        if (respectTabu && m_addedAt[s] + kAddedTenure > iter) continue;
        if (m_loss[s] < fewest) {
            fewest = m_loss[s];
            best = s;
        }
    }
    return best;
}

void WeightedCoverSearch::Step(int64_t iter) {
    const int32_t u = m_points.uncovered[m_rng() % m_points.uncovered.size()];
    m_u.Ball(u, m_candidates);
    // Each candidate costs a ball: with large balls a random few of them are tried.
    const size_t most = std::clamp<size_t>(kCandidateWork / m_candidates.size(), 6, kMaxCandidates);
    if (m_candidates.size() > most) {
        // A shuffle stopped early: the first places become a random sample with no candidate
        // twice.
        for (size_t i = 0; i < most; ++i)
            std::swap(m_candidates[i], m_candidates[i + m_rng() % (m_candidates.size() - i)]);
        m_candidates.resize(most);
    }
    size_t weakest = WeakestSlot(iter, true);
    if (weakest == m_words.size()) weakest = m_rng() % m_words.size();
    int64_t bestScore = INT64_MIN;
    int32_t bestAdd = -1;
    size_t bestDrop = weakest, ties = 0;
    for (int32_t a : m_candidates) {
        // Here the test is a strict >, so a centre dropped at step 10 is barred through 16 and may
        // return at 17.
        if (m_droppedAt[static_cast<size_t>(a)] + kDroppedTenure > iter) continue;
        m_u.Ball(a, m_ball);
        int64_t gain = 0;
        m_touched.clear();
        for (int32_t q : m_ball) {
            const auto uq = static_cast<size_t>(q);
            if (m_points.count[uq] == 0) {
                gain += m_points.weight[uq];
            } else if (m_points.count[uq] == 1) {
                const uint32_t o = m_points.owner[uq];
                // A zero overlap marks a slot this candidate has not met yet; the loop over
                // m_touched puts the zeros back for the next candidate.
                if (m_overlap[o] == 0) m_touched.push_back(static_cast<int32_t>(o));
                m_overlap[o] += m_points.weight[uq];
            }
        }
        // Dropping slot s loses what only s covers, less what the new centre covers of it.
        size_t drop = weakest;
        int64_t value = m_overlap[weakest] - m_loss[weakest];
        for (int32_t o : m_touched) {
            const auto so = static_cast<size_t>(o);
            // Only a strictly better slot displaces the weakest one, and slots just filled are
            // passed over.
            if (m_addedAt[so] + kAddedTenure <= iter && m_overlap[so] - m_loss[so] > value) {
                value = m_overlap[so] - m_loss[so];
                drop = so;
            }
            m_overlap[so] = 0;
        }
        m_overlap[weakest] = 0;
        const int64_t score = gain + value;
        if (score > bestScore) {
            bestScore = score;
            bestAdd = a;
            bestDrop = drop;
            ties = 1;
        } else if (score == bestScore && m_rng() % ++ties == 0) {
            bestAdd = a;
            bestDrop = drop;
        }
    }
    // All candidates were barred by their tenure, so one is taken at random and the weakest slot
    // gives way.
    if (bestAdd < 0) bestAdd = m_candidates[m_rng() % m_candidates.size()];
    // Must come before Add, which overwrites the word that names the leaving centre.
    m_droppedAt[static_cast<size_t>(m_words[bestDrop])] = iter;
    Remove(bestDrop);
    Add(bestDrop, bestAdd);
    m_addedAt[bestDrop] = iter;
    // Points in this list have no owner, so raising their weights leaves every loss correct.
    for (int32_t q : m_points.uncovered) ++m_points.weight[static_cast<size_t>(q)];
}

std::vector<int32_t> WeightedCoverSearch::Improve(std::vector<int32_t> start, double seconds, int64_t target,
                                                  const std::atomic<bool>* stop) {
    const auto begin = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(); };
    // Repeats are removed because the same centre in two slots would make both look useless,
    // neither covering anything alone.
    std::sort(start.begin(), start.end());
    start.erase(std::unique(start.begin(), start.end()), start.end());
    // Indexed by slot. The completion below adds at most one centre per point, so this bounds the
    // number of slots.
    m_overlap.assign(static_cast<size_t>(m_u.Size()) + start.size() + 1, 0);
    for (int32_t p : start) {
        m_words.push_back(0);
        m_loss.push_back(0);
        m_addedAt.push_back(INT64_MIN / 2);
        Add(m_words.size() - 1, p);
    }
    // Completed greedily: each point still uncovered, in random order, becomes a centre.
    std::vector<int32_t> order = m_points.uncovered;
    std::shuffle(order.begin(), order.end(), m_rng);
    // Walks a copy, as Add changes the uncovered list; points covered meanwhile by an earlier
    // centre are skipped.
    for (int32_t p : order)
        if (m_points.count[static_cast<size_t>(p)] == 0) {
            m_words.push_back(0);
            m_loss.push_back(0);
            m_addedAt.push_back(INT64_MIN / 2);
            Add(m_words.size() - 1, p);
        }
    if (m_overlap.size() < m_words.size()) m_overlap.assign(m_words.size(), 0);
    // Already a full cover after the completion, so running out of time still returns one.
    std::vector<int32_t> best = m_words;
    for (int64_t iter = 1;; ++iter) {
        if (m_points.uncovered.empty()) {
            if (m_words.size() < best.size()) best = m_words;
            // The floor of 1 keeps Drop from emptying the set, which Step needs to hold at least
            // one centre.
            if (static_cast<int64_t>(m_words.size()) <= std::max<int64_t>(target, 1)) break;
            // Tenure is ignored here, so a slot is always found.
            Drop(WeakestSlot(iter, false));
            continue;
        }
        if ((iter & 127) == 0 && (elapsed() > seconds || (stop && stop->load()))) break;
        Step(iter);
        ++m_swaps;
    }
    return best;
}

// If start leaves grids uncovered, the result can be larger than start, as it is completed before
// it is reduced.
Code ImproveGridCover(int t, int d, int r, const Code& start, double seconds, int64_t target, uint64_t seed,
                      const std::atomic<bool>* stop) {
    const GridUniverse u(t, d, r);
    WeightedCoverSearch search(u, seed);
    return u.CodeOf(search.Improve(u.Points(start), seconds, target, stop));
}

}  // namespace systems
