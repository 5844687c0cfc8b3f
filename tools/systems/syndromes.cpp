/*
 * Computes how far each syndrome lies from zero and lists the grids that fall on chosen syndromes.
 * The constructor builds the two tables with which Add and Neg work on base-3 digits.
 * SyndromeDistances walks the group breadth-first through Add, CoveringRadius takes the farthest
 * distance, and FibreUnion steps through the whole space with a running syndrome.
 */
#include "systems/syndromes.h"

#include <algorithm>

namespace systems {

SyndromeGroup::SyndromeGroup(int m, int k) : m_m(m), m_k(k), m_mask((1u << m) - 1) {
    for (int i = 0; i < m; ++i) m_p3 *= 3;
    m_planes.resize(m_p3);
    m_fromPlanes.assign(size_t(1) << (2 * m), 0);
    // The two tables are inverses. With m = 2, v = 5 has digits 2 and 1 from the lowest, which set
    // bits 2 and 1, so pl is 6 and m_fromPlanes[6] is 5.
    for (uint32_t v = 0; v < m_p3; ++v) {
        uint32_t x = v, pl = 0;
        for (int i = 0; i < m; ++i, x /= 3) {
            if (x % 3 == 1) pl |= 1u << i;
            if (x % 3 == 2) pl |= 1u << (i + m);
        }
        m_planes[v] = pl;
        m_fromPlanes[pl] = v;
    }
}

std::vector<uint8_t> SyndromeDistances(const SyndromeGroup& g, const CheckMap& h) {
    std::vector<uint32_t> steps;
    for (uint32_t c : h.trebleColumns) {
        steps.push_back(g.Ternary(c));
        // A treble can change by 1 or by 2, and twice a column is its negative, so both steps cost
        // one coordinate.
        steps.push_back(g.Neg(g.Ternary(c)));
    }
    for (uint32_t c : h.doubleColumns) steps.push_back(g.Binary(c));
    // A shortest path never changes one coordinate twice: two changes of it make one or none.
    std::vector<uint8_t> dist(g.Size(), 255);
    dist[0] = 0;
    std::vector<uint32_t> frontier{0}, next;
    // Levels stop short of 255, which marks a syndrome not yet reached.
    for (uint8_t level = 1; !frontier.empty() && level < 255; ++level) {
        next.clear();
        for (uint32_t s : frontier)
            for (uint32_t step : steps) {
                const uint32_t u = g.Add(s, step);
                // The first visit comes at the lowest level, so a distance is never lowered later.
                if (dist[u] == 255) {
                    dist[u] = level;
                    next.push_back(u);
                }
            }
        frontier.swap(next);
    }
    return dist;
}

int CoveringRadius(const CheckMap& h) {
    const SyndromeGroup g(h.m, h.k);
    const std::vector<uint8_t> dist = SyndromeDistances(g, h);
    const uint8_t worst = *std::max_element(dist.begin(), dist.end());
    return worst == 255 ? -1 : worst;
}

Code FibreUnion(const CheckMap& h, const std::vector<uint32_t>& syndromes) {
    const SyndromeGroup g(h.m, h.k);
    const int t = static_cast<int>(h.trebleColumns.size()), d = static_cast<int>(h.doubleColumns.size());
    const Space sp(t, d);
    std::vector<bool> wanted(g.Size());
    // Each syndrome must be below g.Size(); a repeated one changes nothing.
    for (uint32_t s : syndromes) wanted[s] = true;
    std::vector<uint32_t> columns;  // in the space's coordinate order: doubles, then trebles
    for (uint32_t c : h.doubleColumns) columns.push_back(g.Binary(c));
    for (uint32_t c : h.trebleColumns) columns.push_back(g.Ternary(c));
    Code code;
    uint8_t digits[kMaxCoords] = {};
    uint32_t syndrome = 0;
    for (int64_t i = 0; i < sp.size; ++i) {
        if (wanted[syndrome]) {
            uint32_t c = 0;
            for (int j = 0; j < sp.n; ++j) c |= uint32_t(digits[j]) << (2 * j);
            code.push_back(c);
        }
        // The odometer: a digit that wraps has had its column added radix times, which is zero.
        for (int j = 0; j < sp.n; ++j) {
            // With a double and then a treble, digits (1, 0) step to (0, 1): both columns are
            // added, the double's for the second time, so it cancels.
            syndrome = g.Add(syndrome, columns[static_cast<size_t>(j)]);
            if (++digits[j] < sp.radix[j]) break;
            digits[j] = 0;
        }
    }
    return code;
}

}  // namespace systems
