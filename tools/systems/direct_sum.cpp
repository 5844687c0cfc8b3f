/*
 * Joins covers of two systems into covers of a larger one by copying two-bit digits into the
 * doubles-first layout. The plain sum pairs all grids, while the amalgamated one pairs those that
 * agree on a shared coordinate. BestAmalgamatedSum ranks the ways to share by size, which it can
 * count without building, and verifies the smallest few.
 */
#include "systems/direct_sum.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace systems {

namespace {

uint32_t Digit(uint32_t code, int j) { return (code >> (2 * j)) & 3; }

// Appends `count` digits of src from `from` at out's position `at`.
void Put(uint32_t& out, int& at, uint32_t src, int from, int count, int skip = -1) {
    // skip is a position in src, and at does not advance for it, so no gap is left: digits 0 to 2
    // without 1 fill two places.
    for (int j = from; j < from + count; ++j)
        if (j != skip) out |= Digit(src, j) << (2 * at++);
}

}  // namespace

Code DirectSum(const Code& a, int ta, int da, const Code& b, int tb, int db) {
    Code out;
    out.reserve(a.size() * b.size());
    for (uint32_t x : a)
        for (uint32_t y : b) {
            uint32_t code = 0;
            int at = 0;
            Put(code, at, x, 0, da);
            Put(code, at, y, 0, db);
            Put(code, at, x, da, ta);
            Put(code, at, y, db, tb);
            out.push_back(code);
        }
    return out;
}

Code AmalgamatedSum(const Code& a, int ta, int da, int ja, const Code& b, int tb, int db, int jb, bool treble,
                    const int perm[3]) {
    // ja and jb are positions in the codes' own layouts (doubles first).
    Code out;
    for (uint32_t x : a)
        for (uint32_t y : b) {
            // perm turns b's value into a's: with {1, 2, 0}, a 0 in b joins a 1 in a. The result
            // keeps a's digit and leaves b's out.
            if (Digit(x, ja) != static_cast<uint32_t>(perm[Digit(y, jb)])) continue;
            uint32_t code = 0;
            int at = 0;
            Put(code, at, x, 0, da);
            Put(code, at, y, 0, db, treble ? -1 : jb);
            Put(code, at, x, da, ta);
            Put(code, at, y, db, tb, treble ? jb : -1);
            out.push_back(code);
        }
    Dedupe(out);
    return out;
}

Code BestAmalgamatedSum(const Code& a, int ta, int da, const Code& b, int tb, int db, int r, bool treble) {
    if (treble ? (ta == 0 || tb == 0) : (da == 0 || db == 0)) return {};
    const int q = treble ? 3 : 2;
    const int t = treble ? ta + tb - 1 : ta + tb, d = treble ? da + db : da + db - 1;
    if (t + d > kMaxCoords) return {};
    auto counts = [&](const Code& c, int j) {
        std::array<int64_t, 3> n{};
        for (uint32_t x : c) ++n[Digit(x, j)];
        return n;
    };
    // Every pair of shared coordinates and value order, smallest sum first.
    std::vector<std::tuple<int64_t, int, int, std::array<int, 3>>> tries;
    const int firstA = treble ? da : 0, lastA = treble ? da + ta : da;
    const int firstB = treble ? db : 0, lastB = treble ? db + tb : db;
    std::array<int, 3> perm{0, 1, 2};
    for (int ja = firstA; ja < lastA; ++ja)
        for (int jb = firstB; jb < lastB; ++jb) {
            const auto na = counts(a, ja), nb = counts(b, jb);
            std::array<int, 3> p = perm;
            // p starts sorted, so all q! orders are visited. For a double only the first two
            // entries move.
            do {
                int64_t size = 0;
                // With counts 3, 2, 1 in a and 1, 2, 3 in b, the plain order gives 3 + 4 + 3 = 10
                // and the reversed one 1 + 4 + 9 = 14.
                for (int v = 0; v < q; ++v) size += na[static_cast<size_t>(p[static_cast<size_t>(v)])] * nb[static_cast<size_t>(v)];
                tries.emplace_back(size, ja, jb, p);
            } while (std::next_permutation(p.begin(), p.begin() + q));
        }
    std::sort(tries.begin(), tries.end());
    const int64_t plain = static_cast<int64_t>(a.size() * b.size());
    // A few of the smallest are enough: most pairs give the same size.
    for (size_t i = 0; i < tries.size() && i < 12; ++i) {
        const auto& [size, ja, jb, p] = tries[i];
        // The tries are sorted, so no later one beats the direct sum either.
        if (size >= plain) break;
        Code code = AmalgamatedSum(a, ta, da, ja, b, tb, db, jb, treble, p.data());
        if (Verify(t, d, r, code)) return code;
    }
    return {};
}

}  // namespace systems
