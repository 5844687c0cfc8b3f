#pragma once
// A fixed-size exchange search for covers: the code keeps its size, one centre leaves and one
// comes in at each step (the pair that leaves the least weight uncovered), points left
// uncovered gain weight, and each time the code covers it loses its least useful centre.
// Every ball is listed once, in one array, and what each centre alone covers is kept up to
// date as counts change, so that scoring a candidate is one pass over its listed ball; the
// weighted search of local_search.h walks every ball anew.
#include <atomic>
#include <cstdint>
#include <random>
#include <vector>

#include "systems/cover_space.h"
#include "systems/local_search.h"

namespace systems {

class ExchangeSearch {
public:
    // Lists every ball of the universe; all balls must have the same size (true of the grids
    // and of the syndromes, both groups). Fails (Ready() false) past `maxEntries` listed points.
    ExchangeSearch(const Universe& u, uint64_t seed, int64_t maxEntries = int64_t(1) << 26);
    bool Ready() const { return m_ballSize > 0; }

    // The smallest cover seen from `start` (which need not cover: it keeps its size until it
    // does), stopping at `target` centres, after `seconds` or when `stop` is set. Empty when
    // no cover was seen.
    std::vector<int32_t> Improve(const std::vector<int32_t>& start, double seconds, int64_t target,
                                 const std::atomic<bool>* stop = nullptr);
    int64_t Swaps() const { return m_swaps; }

private:
    const int32_t* BallOf(int32_t p) const { return &m_balls[static_cast<size_t>(p) * m_ballSize]; }
    void Add(int32_t p);
    void Remove(int32_t p);
    int32_t LeastUseful(bool sample, int64_t iter);
    void Step(int64_t iter);
    void Halve();

    size_t m_ballSize = 0;
    std::vector<int32_t> m_balls;
    std::mt19937_64 m_rng;
    int64_t m_swaps = 0;
    std::vector<uint16_t> m_count;
    std::vector<int32_t> m_owner;  // xor of the centres covering the point: the centre when only one does
    std::vector<uint32_t> m_weight;
    std::vector<int64_t> m_loss;  // for a centre: weight that only it covers
    std::vector<int32_t> m_words, m_wordAt;
    std::vector<int32_t> m_uncovered, m_uncoveredAt;
    std::vector<int64_t> m_addedAt, m_droppedAt;
    std::vector<int64_t> m_overlap;  // per centre, while a candidate is scored
    std::vector<int32_t> m_touched;
    int64_t m_weightAdded = 0;
};

// The search on the full system from a code: the smallest cover seen, or `start` when none was
// smaller (or the balls do not fit in memory).
Code ExchangeGridCover(int t, int d, int r, const Code& start, double seconds, int64_t target, uint64_t seed,
                       const std::atomic<bool>* stop = nullptr);

}  // namespace systems
