#pragma once
// The matrix method with small fibres: a random check map whose fibres hold a few grids each
// (thousands of syndromes), and the exchange search over its syndromes, started from all of
// them. Where the fibres are large the search has little to choose from; where they are small
// the syndromes are nearly the grids but keep the map's structure, which a search over the
// grids alone loses.
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "systems/cover_space.h"

namespace systems {

// Check-map shapes (ternary rows, binary rows) for a cell whose fibres hold 2 to 30 grids,
// whose syndromes' balls can all be listed and which could still beat `best`; fibres of
// about six grids first.
std::vector<std::pair<int, int>> SmallFibreShapes(int t, int d, int r, int64_t best);

// The union of the fibres of the fewest syndromes found for a random m x k map within the
// time (stopping at `goal` grids); empty when the map leaves syndromes out of reach.
Code SmallFibreCover(int t, int d, int r, int m, int k, uint64_t seed, double seconds, int64_t goal,
                     const std::atomic<bool>* stop = nullptr);

}  // namespace systems
