#pragma once
// Covers of a system made from a cover of a larger one.
#include "systems/cover_space.h"

namespace systems {

// A cover of (t, d) with one coordinate left out: a cover of (t - 1, d) or of (t, d - 1) at the
// same radius (each point extends to one of the larger system, whose cover point is as close
// once the coordinate is left out).
Code DropTreble(const Code& code, int t, int d);
Code DropDouble(const Code& code, int t, int d);
// A cover of (t, d) with its last treble read as a double: a cover of (t - 1, d + 1). A
// treble's third value becomes the double's first, never farther from any double value.
Code TrebleToDouble(const Code& code, int t, int d);

}  // namespace systems
