/*
 * All draws advance one shared seed, so each call shifts what later callers get.
 */
#include "platform/random.h"

namespace {
uint32_t g_seed = 1;
}

int Rand() {
    g_seed = g_seed * 214013u + 2531011u;
    return static_cast<int>((g_seed >> 16) & 0x7FFF);
}

void SRand(uint32_t seed) { g_seed = seed; }

int32_t RandBelow(int32_t n) {
    // Takes no draw, so the sequence stays where it was.
    if (n <= 1) return 0;
    if (n <= 32768) return Rand() % n;
    const uint32_t wide = (static_cast<uint32_t>(Rand()) << 15) | static_cast<uint32_t>(Rand());
    return static_cast<int32_t>(wide % static_cast<uint32_t>(n));
}
