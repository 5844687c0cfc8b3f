#pragma once
// The full system of t trebles and d doubles as a space of points, and the covers over it.
#include <cstdint>
#include <vector>

namespace systems {

constexpr int kMaxCoords = 16;
constexpr int kMaxLevel = 3;

// A cover: its grids as the file stores them, two bits per coordinate.
using Code = std::vector<uint32_t>;

// A point of the full system: coordinates 0..d-1 are the doubles (radix 2), d..d+t-1 the
// trebles (radix 3), so a stored grid is the digits two bits each, in that order.
struct Space {
    int t = 0, d = 0, n = 0;
    int radix[kMaxCoords] = {};
    int64_t weight[kMaxCoords] = {};
    int64_t size = 1;

    Space(int trebles, int doubles);
    void Digits(int64_t index, uint8_t* digits) const;
    int64_t IndexOfDigits(const uint8_t* digits) const;
    uint32_t CodeOfIndex(int64_t index) const;
    int64_t IndexOfCode(uint32_t code) const;
};

// Calls f(index) for every point at exactly `left` changes from the centre, changing only
// coordinates from `start` on and never `exclude`.
template <class F>
void ForSphere(const Space& sp, const uint8_t* centre, int64_t index, int start, int left, int exclude, F& f) {
    if (left == 0) {
        f(index);
        return;
    }
    for (int j = start; j < sp.n; ++j) {
        if (j == exclude) continue;
        for (int v = 0; v < sp.radix[j]; ++v)
            if (v != centre[j])
                ForSphere(sp, centre, index + (v - centre[j]) * sp.weight[j], j + 1, left - 1, exclude, f);
    }
}

template <class F>
void ForBall(const Space& sp, const uint8_t* centre, int64_t index, int r, F& f) {
    for (int s = 0; s <= r; ++s) ForSphere(sp, centre, index, 0, s, -1, f);
}

int64_t Binomial(int n, int k);
// Points within r of one point.
int64_t BallSize(int t, int d, int r);
// No cover can have fewer grids than the points over the ball.
int64_t SphereBound(int t, int d, int r);

void Dedupe(Code& code);
// Every point of the space lies within r of a grid of the code, checked point by point.
bool Verify(int t, int d, int r, const Code& code);

}  // namespace systems
