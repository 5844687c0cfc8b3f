#pragma once
// The second part of an amalgamated sum searched for the first: given a cover a and the
// coordinate it shares, a cover b is sought such that their sum covers at radius r, whether or
// not either is normal. What b must do depends on a only through each point's distances to
// a's words of every value of the shared coordinate, so the search is a set cover over those
// few distance profiles times b's points.
#include <atomic>
#include <cstdint>

#include "systems/cover_space.h"

namespace systems {

// a covers ta trebles and da doubles; ja is its shared coordinate in its own layout (a treble
// when `treble`, else a double). b has tb trebles and db doubles and shares its first treble
// (or first double). Returns the smallest amalgamated sum found that covers the sum's system
// (ta + tb - 1 trebles or da + db - 1 doubles) at radius r, checked point by point; it stops
// once the sum has at most `goal` grids. `start` is a code of b's system to begin from (it
// need not fit). Empty when no sum was found.
Code SearchAmalgamatedPartner(const Code& a, int ta, int da, int ja, int tb, int db, bool treble, int r,
                              const Code& start, int64_t goal, uint64_t seed, double seconds,
                              const std::atomic<bool>* stop = nullptr);

}  // namespace systems
