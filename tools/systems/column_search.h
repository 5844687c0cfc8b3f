#pragma once
// The matrix method with the check map itself searched: a few syndromes S and the columns of
// the map are changed one at a time (simulated annealing) until S plus every sum of at most r
// column steps reaches the whole group. The cover is then the fibres of S, |S| times the
// fibre size, where random maps stay far above.
#include <atomic>
#include <cstdint>
#include <vector>

#include "systems/cover_space.h"
#include "systems/syndromes.h"

namespace systems {

// Past this many syndromes, a map is judged by a greedy choice of them instead of annealing
// them with the columns.
constexpr int kGreedyFrom = 32;

struct CosetCover {
    CheckMap h;
    std::vector<uint32_t> syndromes;
};

// Searches an m x k check map of t trebles and d doubles and `count` syndromes that reach every
// syndrome within r steps; true when found within the time, with the result in `out`.
bool SearchCosetCover(int t, int d, int r, int m, int k, int count, uint64_t seed, double seconds, CosetCover& out,
                      const std::atomic<bool>* stop = nullptr);

// The smallest cover found with that shape: from `count` syndromes down while the search still
// succeeds. Empty when even `count` syndromes were not enough.
Code ColumnSearchCover(int t, int d, int r, int m, int k, int count, uint64_t seed, double seconds,
                       const std::atomic<bool>* stop = nullptr);

}  // namespace systems
