#include "support/allocation_limit.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define KORVELLA_OWN_OPERATOR_NEW 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVELLA_OWN_OPERATOR_NEW 0
#endif
#endif
#ifndef KORVELLA_OWN_OPERATOR_NEW
#define KORVELLA_OWN_OPERATOR_NEW 1
#endif

namespace {
std::size_t g_maxBytes = 0;  // 0: no limit
int g_refused = 0;
}  // namespace

CAllocationLimit::CAllocationLimit(std::size_t maxBytes) {
    g_maxBytes = maxBytes;
    g_refused = 0;
}
CAllocationLimit::~CAllocationLimit() { g_maxBytes = 0; }
bool CAllocationLimit::IsAvailable() { return KORVELLA_OWN_OPERATOR_NEW != 0; }
int CAllocationLimit::Refused() const { return g_refused; }

#if KORVELLA_OWN_OPERATOR_NEW
// The array, nothrow and sized forms of the library go through these two.
void* operator new(std::size_t size) {
    if (g_maxBytes != 0 && size > g_maxBytes) {
        ++g_refused;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif
