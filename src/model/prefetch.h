#pragma once

// Hints that the line holding p is read soon. g++ 12 at -O2 left out the __builtin_prefetch
// hints of the cover lists (taken under a condition, at addresses read from memory), so on
// x86 the instruction is written out.
inline void PrefetchLine(const void* p) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
    __builtin_prefetch(p);
#endif
}
