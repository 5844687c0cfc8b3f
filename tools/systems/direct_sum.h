#pragma once
// Covers of a system made from covers of two smaller ones.
#include "systems/cover_space.h"

namespace systems {

// Every grid of a beside every grid of b: radii add, sizes multiply. The result is laid out
// as the file wants: the doubles of a, of b, then the trebles of a, of b.
Code DirectSum(const Code& a, int ta, int da, const Code& b, int tb, int db);

// The amalgamated direct sum: a and b share one coordinate (a treble, or a double when
// `treble` is false), and a grid of a joins a grid of b when they agree on it, the values of b's
// taken through perm. About |a| |b| / radix grids; its radius is ra + rb when both codes are
// normal on the shared coordinate, which the caller checks. Shared trebles: (ta + tb - 1)
// trebles, da + db doubles; shared doubles: ta + tb trebles, (da + db - 1) doubles.
Code AmalgamatedSum(const Code& a, int ta, int da, int ja, const Code& b, int tb, int db, int jb, bool treble,
                    const int perm[3]);

// The smallest amalgamated sum of a (radius ra) and b (radius rb) over the coordinates and
// value orders tried that covers at radius ra + rb; empty when none does.
Code BestAmalgamatedSum(const Code& a, int ta, int da, const Code& b, int tb, int db, int r, bool treble);

}  // namespace systems
