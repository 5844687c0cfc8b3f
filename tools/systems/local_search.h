#pragma once
// A weighted local search for small covers of any space whose balls are symmetric (a point
// lies in the ball of another when that one lies in its ball): the full system's grids, or
// the syndromes of a check map.
#include <atomic>
#include <cstdint>
#include <random>
#include <vector>

#include "systems/cover_counts.h"
#include "systems/cover_space.h"

namespace systems {

class Universe {
public:
    virtual ~Universe() = default;
    virtual int64_t Size() const = 0;
    // The points within the radius of p, p among them.
    virtual void Ball(int32_t p, std::vector<int32_t>& out) const = 0;
};

// The grids of t trebles and d doubles, balls of radius r; points are Space indices.
class GridUniverse : public Universe {
public:
    GridUniverse(int t, int d, int r) : m_sp(t, d), m_r(r) {}
    int64_t Size() const override { return m_sp.size; }
    void Ball(int32_t p, std::vector<int32_t>& out) const override;
    const Space& GetSpace() const { return m_sp; }
    // A code's grids as points, and back.
    std::vector<int32_t> Points(const Code& code) const;
    Code CodeOf(const std::vector<int32_t>& points) const;

private:
    Space m_sp;
    int m_r;
};

// Keeps a set of centres and swaps one out for one in (the pair that leaves the least weight
// uncovered; neither a centre just added may leave nor one just dropped come back), raising
// the weight of every point left uncovered after each swap, and drops a centre each time the
// set covers. Returns the smallest cover seen; `start` need not cover (it is completed first).
class WeightedCoverSearch {
public:
    WeightedCoverSearch(const Universe& u, uint64_t seed);
    std::vector<int32_t> Improve(std::vector<int32_t> start, double seconds, int64_t target,
                                 const std::atomic<bool>* stop = nullptr);
    int64_t Swaps() const { return m_swaps; }

private:
    void Add(size_t slot, int32_t p);
    void Remove(size_t slot);
    void Drop(size_t slot);
    size_t WeakestSlot(int64_t iter, bool respectTabu) const;
    void Step(int64_t iter);

    static constexpr int64_t kAddedTenure = 2;
    static constexpr int64_t kDroppedTenure = 7;
    static constexpr size_t kMaxCandidates = 96;
    static constexpr size_t kCandidateWork = 30000;

    const Universe& m_u;
    std::mt19937_64 m_rng;
    int64_t m_swaps = 0;
    CoverCounts m_points;
    std::vector<int64_t> m_droppedAt;
    std::vector<int32_t> m_words;
    std::vector<int64_t> m_loss;  // weight that only this slot covers
    std::vector<int64_t> m_addedAt;
    std::vector<int32_t> m_ball, m_candidates, m_touched;
    std::vector<int64_t> m_overlap;
};

// The search on the full system, started from a code: the smallest cover it saw.
Code ImproveGridCover(int t, int d, int r, const Code& start, double seconds, int64_t target, uint64_t seed,
                      const std::atomic<bool>* stop = nullptr);

}  // namespace systems
