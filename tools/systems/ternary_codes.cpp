/*
 * Builds linear covering codes, some from fixed constructions and some by search. Apart from the
 * Golay code, each is described by a check map with one column per coordinate, and LinearCode
 * turns that map into words. TernaryGolay lists and verifies its words directly, while BestLinear
 * tries maps until CoveringRadius accepts one. Both return an empty code when nothing passes, so
 * callers must test for that.
 */
#include "systems/ternary_codes.h"

#include <algorithm>

namespace systems {

namespace {

// Exact up to m = 20; 3^21 no longer fits in 32 bits.
uint32_t Power3(int m) {
    uint32_t p = 1;
    for (int i = 0; i < m; ++i) p *= 3;
    return p;
}

// The projective points of GF(3)^m: non-zero vectors whose last non-zero digit is 1.
std::vector<uint32_t> ProjectivePoints(int m) {
    std::vector<uint32_t> points;
    for (uint32_t v = 1; v < Power3(m); ++v) {
        uint32_t x = v, lead = 0;
        for (int i = 0; i < m; ++i, x /= 3)
            if (x % 3) lead = x % 3;
        // Exactly one of a vector and its double passes. For m = 2 the points are 1, 3, 4 and 5,
        // which is (9 - 1) / 2.
        if (lead == 1) points.push_back(v);
    }
    return points;
}

}  // namespace

Code LinearCode(const CheckMap& h) { return FibreUnion(h, {0}); }

CheckMap TernaryHamming(int m) {
    CheckMap h;
    h.m = m;
    h.trebleColumns = ProjectivePoints(m);
    return h;
}

Code TernaryGolay() {
    for (int v = 0; v < 243; ++v) {
        int g[6];
        for (int i = 0, x = v; i < 5; ++i, x /= 3) g[i] = x % 3;
        g[5] = 1;
        // x does not divide x^11 - 1, so neither does a g without a constant term.
        if (g[0] == 0) continue;
        // g divides x^11 - 1 when long division leaves no remainder.
        int rem[12] = {};
        // The constant term -1 is 2 modulo 3.
        rem[0] = 2;
        rem[11] = 1;
        for (int i = 11; i >= 5; --i) {
            const int c = rem[i];
            // The 9 keeps the left side of % non-negative, as c * g[k] is at most 4. The step k =
            // 5 clears rem[i] itself, hence the copy in c.
            for (int k = 0; k <= 5 && c; ++k) rem[i - 5 + k] = (rem[i - 5 + k] + 9 - c * g[k]) % 3;
        }
        if (std::any_of(rem, rem + 5, [](int c) { return c != 0; })) continue;
        Code words;
        for (int msg = 0; msg < 729; ++msg) {
            int w[11] = {};
            for (int i = 0, y = msg; i < 6; ++i, y /= 3)
                for (int k = 0; k <= 5; ++k) w[(i + k) % 11] = (w[(i + k) % 11] + (y % 3) * g[k]) % 3;
            uint32_t code = 0;
            // Two bits per treble, the first in the lowest bits.
            for (int j = 0; j < 11; ++j) code |= uint32_t(w[j]) << (2 * j);
            words.push_back(code);
        }
        Dedupe(words);
        if (words.size() == 729 && Verify(11, 0, 2, words)) return words;
    }
    return {};
}

CheckMap TernaryElevenFive() {
    // Six checks: the columns are values below 3^6 (the largest is 725).
    CheckMap h;
    h.m = 6;
    h.trebleColumns = {197, 715, 221, 249, 725, 280, 201, 30, 207, 361, 695};
    return h;
}

Code BestLinear(int t, int d, int r, std::mt19937_64& rng, int tries) {
    const int64_t ball = BallSize(t, d, r);
    // Checks of m ternary and k binary rows; the fewer words (the more checks) the better.
    struct Shape {
        int m, k;
        double words;
    };
    std::vector<Shape> shapes;
    for (int m = 0; m <= std::min(t, 10); ++m)
        for (int k = 0; k <= std::min(d, 10); ++k) {
            const double syndromes = double(Power3(m)) * double(1u << k);
            // Each syndrome needs its own point of the ball, so a shape with more syndromes than
            // that cannot reach radius r.
            if (syndromes > double(ball) || m + k == 0) continue;
            shapes.push_back({m, k, double(Space(t, d).size) / syndromes});
        }
    // Fewest words first, so the first map accepted below ends the search.
    std::sort(shapes.begin(), shapes.end(), [](const Shape& a, const Shape& b) { return a.words < b.words; });
    for (const Shape& s : shapes) {
        const std::vector<uint32_t> points = ProjectivePoints(s.m);
        // Hamming-like: every projective point once, when there are as many as trebles.
        if (r == 1 && d == 0 && s.k == 0 && points.size() <= static_cast<size_t>(t)) {
            CheckMap h;
            h.m = s.m;
            // Spare trebles repeat points from the start. The list is never empty here, since m +
            // k == 0 was skipped and k is 0.
            for (int j = 0; j < t; ++j) h.trebleColumns.push_back(points[static_cast<size_t>(j) % points.size()]);
            if (CoveringRadius(h) >= 0 && CoveringRadius(h) <= r) return LinearCode(h);
            continue;
        }
        for (int attempt = 0; attempt < tries; ++attempt) {
            CheckMap h;
            h.m = s.m;
            h.k = s.k;
            std::uniform_int_distribution<uint32_t> ternary(0, Power3(s.m) - 1), binary(0, (1u << s.k) - 1);
            for (int j = 0; j < t; ++j) h.trebleColumns.push_back(ternary(rng));
            for (int j = 0; j < d; ++j) h.doubleColumns.push_back(binary(rng));
            const int radius = CoveringRadius(h);
            // A negative radius counts as a failed attempt.
            if (radius >= 0 && radius <= r) return LinearCode(h);
        }
    }
    return {};
}

}  // namespace systems
