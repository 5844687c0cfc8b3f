#pragma once

// Hints that the line holding p is read soon. g++ 12 drops a __builtin_prefetch that sits
// under a condition, so on x86 the instruction is written out.
inline void PrefetchLine(const void* p) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
    __builtin_prefetch(p);
#endif
}
