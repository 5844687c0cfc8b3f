#pragma once
#include <cstdint>

// The process-wide pseudo-random generator: integers 0..32767, the classic linear
// congruential sequence, so a seed always gives the same draws.
int Rand();
void SRand(uint32_t seed);
// A draw uniform over 0..n-1 for any n up to 2^30 (two draws combined when n > 32768).
int32_t RandBelow(int32_t n);
