#pragma once
#include <cstdint>

namespace systems {

// The smallest cover of the full system that the public covering-code tables give (ternary
// and mixed binary/ternary codes), or 0 where they give none.
int64_t BestKnown(int t, int d, int r);

}  // namespace systems
