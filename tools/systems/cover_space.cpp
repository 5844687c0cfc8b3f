/*
 * Numbers the points of a mixed binary and ternary space and checks covers over it. An index is a
 * mixed-radix number with the doubles as its lowest digits, while a stored grid has two bits per
 * digit. Verify decodes each grid and marks its ball by index.
 */
#include "systems/cover_space.h"

#include <algorithm>

namespace systems {

Space::Space(int trebles, int doubles) : t(trebles), d(doubles), n(trebles + doubles) {
    for (int j = 0; j < n; ++j) {
        // One treble and two doubles give weights 1, 2, 4 and size 12.
        radix[j] = j < d ? 2 : 3;
        weight[j] = size;
        size *= radix[j];
    }
}

void Space::Digits(int64_t index, uint8_t* digits) const {
    for (int j = 0; j < n; ++j) {
        digits[j] = static_cast<uint8_t>(index % radix[j]);
        index /= radix[j];
    }
}

int64_t Space::IndexOfDigits(const uint8_t* digits) const {
    int64_t index = 0;
    for (int j = 0; j < n; ++j) index += digits[j] * weight[j];
    return index;
}

uint32_t Space::CodeOfIndex(int64_t index) const {
    uint8_t digits[kMaxCoords];
    Digits(index, digits);
    uint32_t code = 0;
    for (int j = 0; j < n; ++j) code |= uint32_t(digits[j]) << (2 * j);
    return code;
}

int64_t Space::IndexOfCode(uint32_t code) const {
    uint8_t digits[kMaxCoords];
    for (int j = 0; j < n; ++j) digits[j] = (code >> (2 * j)) & 3;
    return IndexOfDigits(digits);
}

int64_t Binomial(int n, int k) {
    if (k < 0 || k > n) return 0;
    int64_t r = 1;
    // The division is exact, as r is a binomial after each step: C(5, 2) goes 1, 4, 10.
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

int64_t BallSize(int t, int d, int r) {
    int64_t total = 0;
    // A changed treble has two other values, a changed double one. For t = 2, d = 1, r = 1 that is
    // 1 + 1 + 4 = 6.
    for (int i = 0; i <= r; ++i)
        for (int j = 0; i + j <= r; ++j) total += Binomial(t, i) * (int64_t(1) << i) * Binomial(d, j);
    return total;
}

int64_t SphereBound(int t, int d, int r) {
    const Space sp(t, d);
    const int64_t ball = BallSize(t, d, r);
    return (sp.size + ball - 1) / ball;
}

void Dedupe(Code& code) {
    std::sort(code.begin(), code.end());
    code.erase(std::unique(code.begin(), code.end()), code.end());
}

bool Verify(int t, int d, int r, const Code& code) {
    if (t < 0 || d < 0 || t + d > kMaxCoords || r < 0) return false;
    const Space sp(t, d);
    std::vector<bool> covered(static_cast<size_t>(sp.size));
    uint8_t digits[kMaxCoords];
    auto mark = [&](int64_t i) { covered[static_cast<size_t>(i)] = true; };
    for (uint32_t c : code) {
        // With 16 coordinates all 32 bits are in use, and a shift by 32 would be undefined.
        if (sp.n < kMaxCoords && (c >> (2 * sp.n)) != 0) return false;
        for (int j = 0; j < sp.n; ++j) {
            digits[j] = (c >> (2 * j)) & 3;
            // A digit beyond its radix would give a wrong index.
            if (digits[j] >= sp.radix[j]) return false;
        }
        ForBall(sp, digits, sp.IndexOfDigits(digits), r, mark);
    }
    return std::find(covered.begin(), covered.end(), false) == covered.end();
}

}  // namespace systems
