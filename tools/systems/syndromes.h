#pragma once
// The group Z3^m x Z2^k of syndromes: a ternary coordinate moves a syndrome by a multiple of its
// column in Z3^m, a binary one by its column in Z2^k. Elements are dense indices: the ternary
// part in base 3 (digit i is (v / 3^i) % 3), plus 3^m times the binary part's bits.
#include <cstdint>
#include <vector>

#include "systems/cover_space.h"

namespace systems {

class SyndromeGroup {
public:
    SyndromeGroup(int m, int k);
    int M() const { return m_m; }
    int K() const { return m_k; }
    uint32_t Size() const { return m_p3 << m_k; }
    uint32_t Add(uint32_t a, uint32_t b) const {
        const uint32_t a3 = a % m_p3, b3 = b % m_p3, a2 = a / m_p3, b2 = b / m_p3;
        return AddTernary(a3, b3) + m_p3 * (a2 ^ b2);
    }
    uint32_t Neg(uint32_t a) const {
        const uint32_t a3 = a % m_p3, pl = m_planes[a3];
        return m_fromPlanes[(pl >> m_m) | ((pl & m_mask) << m_m)] + (a - a3);
    }
    uint32_t Ternary(uint32_t base3) const { return base3; }
    uint32_t Binary(uint32_t bits) const { return m_p3 * bits; }

private:
    uint32_t AddTernary(uint32_t a, uint32_t b) const {
        // Two bit planes per digit (digit 1, digit 2), added with a few bit operations.
        const uint32_t pa = m_planes[a], pb = m_planes[b];
        const uint32_t a1 = pa & m_mask, a2 = pa >> m_m, b1 = pb & m_mask, b2 = pb >> m_m;
        const uint32_t t = (a1 | b2) ^ (a2 | b1);
        return m_fromPlanes[(((a2 | b2) ^ t) & m_mask) | ((((a1 | b1) ^ t) & m_mask) << m_m)];
    }

    int m_m, m_k;
    uint32_t m_p3 = 1, m_mask;
    std::vector<uint32_t> m_planes, m_fromPlanes;
};

// A parity-check map of a space of trebles and doubles: one column per coordinate.
struct CheckMap {
    int m = 0, k = 0;
    std::vector<uint32_t> trebleColumns;  // base-3 values in Z3^m, one per treble
    std::vector<uint32_t> doubleColumns;  // bits in Z2^k, one per double
};

// The fewest coordinates whose changes move the syndrome 0 to each syndrome; 255 when none do.
std::vector<uint8_t> SyndromeDistances(const SyndromeGroup& g, const CheckMap& h);
// The largest of those distances, or -1 when some syndrome cannot be reached.
int CoveringRadius(const CheckMap& h);
// Every grid of the full system whose syndrome is one of the given ones.
Code FibreUnion(const CheckMap& h, const std::vector<uint32_t>& syndromes);

}  // namespace systems
