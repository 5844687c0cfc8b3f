/*
 * Draws a random check map, covers its syndromes with the weighted search, and returns the grids
 * whose syndromes were chosen. SyndromeUniverse gives that search its points and balls; a map that
 * does not reach every syndrome is given up before any search.
 */
#include "systems/matrix_method.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace systems {

SyndromeUniverse::SyndromeUniverse(const CheckMap& h, int r) : m_g(h.m, h.k) {
    const std::vector<uint8_t> dist = SyndromeDistances(m_g, h);
    for (uint32_t s = 0; s < dist.size(); ++s) {
        if (dist[s] <= r) m_offsets.push_back(s);
        // A distance of 255 marks a syndrome that no sum of columns reaches.
        if (dist[s] == 255) m_spans = false;
    }
}

// Each ball is the same list of offsets shifted by p, so all balls have one size, as
// ExchangeSearch requires.
void SyndromeUniverse::Ball(int32_t p, std::vector<int32_t>& out) const {
    out.clear();
    for (uint32_t b : m_offsets) out.push_back(static_cast<int32_t>(m_g.Add(static_cast<uint32_t>(p), b)));
}

CheckMap RandomCheckMap(int t, int d, int m, int k, std::mt19937_64& rng) {
    CheckMap h;
    h.m = m;
    h.k = k;
    uint32_t p3 = 1;
    for (int i = 0; i < m; ++i) p3 *= 3;
    // Columns that are multiples of one another act alike; prefer one of each line.
    std::vector<uint32_t> lines;
    for (uint32_t v = 1; v < p3; ++v) {
        uint32_t x = v, lead = 0;
        for (int i = 0; i < m; ++i, x /= 3)
            if (x % 3) lead = x % 3;
        // After the loop, lead is the highest nonzero base-3 digit, and doubling v swaps 1 and 2
        // there, so one of each pair stays. For m = 2 that keeps 1, 3, 4 and 5 out of 1 to 8.
        if (lead == 1) lines.push_back(v);
    }
    std::shuffle(lines.begin(), lines.end(), rng);
    // Columns repeat only once the lines run out: six trebles over four lines use the first two
    // twice. With m = 0 every column is 0.
    for (int j = 0; j < t; ++j)
        h.trebleColumns.push_back(lines.empty() ? 0 : lines[static_cast<size_t>(j) % lines.size()]);
    std::vector<uint32_t> bits;
    for (uint32_t v = 1; v < (1u << k); ++v) bits.push_back(v);
    std::shuffle(bits.begin(), bits.end(), rng);
    for (int j = 0; j < d; ++j) h.doubleColumns.push_back(bits.empty() ? 0 : bits[static_cast<size_t>(j) % bits.size()]);
    return h;
}

Code MatrixCover(int t, int d, int r, int m, int k, uint64_t seed, double seconds, const std::atomic<bool>* stop) {
    std::mt19937_64 rng(seed);
    const CheckMap h = RandomCheckMap(t, d, m, k, rng);
    const SyndromeUniverse u(h, r);
    if (!u.Spans()) return {};
    std::vector<int32_t> ball;
    u.Ball(0, ball);
    // No cover can have fewer centres than this, so reaching it ends the search: 27 syndromes with
    // balls of 7 need at least 4.
    const int64_t bound = (u.Size() + static_cast<int64_t>(ball.size()) - 1) / static_cast<int64_t>(ball.size());
    WeightedCoverSearch search(u, rng());
    const std::vector<int32_t> centres = search.Improve({}, seconds, bound, stop);
    if (std::getenv("KORVELLA_SYSTEMS_TRACE"))
        std::fprintf(stderr, "matrix %d+%d: %zu centres, %lld swaps, ball %zu\n", m, k, centres.size(),
                     static_cast<long long>(search.Swaps()), ball.size());
    std::vector<uint32_t> syndromes(centres.begin(), centres.end());
    return FibreUnion(h, syndromes);
}

}  // namespace systems
