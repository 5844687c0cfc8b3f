#pragma once
// The matrix method: a cover that is a union of fibres of a random check map, found by a
// search over the syndromes only (a much smaller space than the grids).
#include <atomic>
#include <cstdint>
#include <random>

#include "systems/cover_space.h"
#include "systems/local_search.h"
#include "systems/syndromes.h"

namespace systems {

// The syndromes, each ball the sums of at most r column steps of distinct coordinates.
class SyndromeUniverse : public Universe {
public:
    SyndromeUniverse(const CheckMap& h, int r);
    int64_t Size() const override { return m_g.Size(); }
    void Ball(int32_t p, std::vector<int32_t>& out) const override;
    bool Spans() const { return m_spans; }

private:
    SyndromeGroup m_g;
    std::vector<uint32_t> m_offsets;
    bool m_spans = true;
};

// A random check map of m ternary and k binary rows for t trebles and d doubles: distinct
// columns while there are enough of them.
CheckMap RandomCheckMap(int t, int d, int m, int k, std::mt19937_64& rng);

// The union of the fibres of a random m x k check map at radius r after `seconds` of search;
// empty when the map leaves syndromes unreachable.
Code MatrixCover(int t, int d, int r, int m, int k, uint64_t seed, double seconds,
                 const std::atomic<bool>* stop = nullptr);

}  // namespace systems
