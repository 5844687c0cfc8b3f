#pragma once
#include <cstddef>

// While one lives, every single allocation through operator new above maxBytes throws
// std::bad_alloc, as on a machine that has run out of memory. Qt's containers allocate with
// malloc, so windows keep working. Not available under AddressSanitizer, which owns
// operator new: tests then skip.
class CAllocationLimit {
public:
    explicit CAllocationLimit(std::size_t maxBytes);
    CAllocationLimit(const CAllocationLimit&) = delete;
    CAllocationLimit& operator=(const CAllocationLimit&) = delete;
    ~CAllocationLimit();

    static bool IsAvailable();
    // How many allocations were refused while it lived.
    int Refused() const;
};
