#pragma once
// What a cover search keeps per point: how many chosen centres cover it, which one when only
// one does (the xor of their slots), its weight, and the list of points no centre covers.
// loss[s] is the weight that only slot s covers.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace systems {

struct CoverCounts {
    std::vector<uint16_t> count;
    std::vector<uint32_t> owner, weight;
    std::vector<int32_t> uncovered, uncoveredAt;

    // n points, every one uncovered, weight 1.
    void Reset(size_t n) {
        count.assign(n, 0);
        owner.assign(n, 0);
        weight.assign(n, 1);
        uncovered.clear();
        uncoveredAt.resize(n);
        for (size_t p = 0; p < n; ++p) {
            uncoveredAt[p] = static_cast<int32_t>(p);
            uncovered.push_back(static_cast<int32_t>(p));
        }
    }
    void Cover(size_t u, size_t slot, std::vector<int64_t>& loss) {
        if (count[u] == 0) {
            // Out of the uncovered list: the last one takes its place.
            const int32_t at = uncoveredAt[u], last = uncovered.back();
            uncovered[static_cast<size_t>(at)] = last;
            uncoveredAt[static_cast<size_t>(last)] = at;
            uncovered.pop_back();
            uncoveredAt[u] = -1;
            loss[slot] += weight[u];
        } else if (count[u] == 1) {
            loss[owner[u]] -= weight[u];
        }
        ++count[u];
        owner[u] ^= static_cast<uint32_t>(slot);
    }
    void Uncover(size_t u, size_t slot, std::vector<int64_t>& loss) {
        owner[u] ^= static_cast<uint32_t>(slot);
        if (--count[u] == 0) {
            uncoveredAt[u] = static_cast<int32_t>(uncovered.size());
            uncovered.push_back(static_cast<int32_t>(u));
        } else if (count[u] == 1) {
            loss[owner[u]] += weight[u];
        }
    }
};

}  // namespace systems
