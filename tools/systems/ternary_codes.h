#pragma once
// Linear covers: the words of a code {x : Hx = 0}, with H given or searched for.
#include <cstdint>
#include <random>
#include <vector>

#include "systems/cover_space.h"
#include "systems/syndromes.h"

namespace systems {

// The words of the code with the check map (the fibre of the syndrome 0).
Code LinearCode(const CheckMap& h);

// The ternary Hamming code of m checks: (3^m - 1) / 2 trebles, radius 1.
CheckMap TernaryHamming(int m);
// The ternary Golay code [11,6], radius 2: the cyclic code whose generator is a degree-5
// factor of x^11 - 1, found by trying every monic quintic.
Code TernaryGolay();
// A ternary [11,5] code of radius 3, from the columns of one of its parity-check matrices.
CheckMap TernaryElevenFive();

// The largest linear code of t trebles and d doubles with covering radius r that a random
// search of `tries` check maps per size finds (projective checks for trebles at r = 1); empty
// when none.
Code BestLinear(int t, int d, int r, std::mt19937_64& rng, int tries);

}  // namespace systems
