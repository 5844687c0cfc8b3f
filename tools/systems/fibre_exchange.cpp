/*
 * Picks check-map shapes with few grids per syndrome, then searches for a small set of syndromes
 * whose balls cover all syndromes. SmallFibreShapes ranks the shapes; SmallFibreCover takes one,
 * draws a map, and expands the syndromes found into grids.
 */
#include "systems/fibre_exchange.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>

#include "systems/exchange_search.h"
#include "systems/matrix_method.h"
#include "systems/syndromes.h"

namespace systems {

namespace {

// The exchange search lists every syndrome's ball: at most this many entries.
constexpr double kMostListed = double(int64_t(1) << 25);

}  // namespace

std::vector<std::pair<int, int>> SmallFibreShapes(int t, int d, int r, int64_t best) {
    const double space = double(Space(t, d).size), ball = double(BallSize(t, d, r));
    std::vector<std::tuple<double, int, int>> shapes;
    for (int m = 1; m <= t; ++m)
        for (int k = 0; k <= d; ++k) {
            const double g = std::pow(3.0, m) * std::pow(2.0, k), fibre = space / g;
            // A syndrome ball cannot hold more than all g syndromes, hence the smaller of the two
            // as its size.
            if (fibre < 2 || fibre > 30 || g * std::min(ball, g) > kMostListed) continue;
            // The syndromes' balls are no larger than the grids': the sphere bound holds there.
            if (std::ceil(g / ball) * fibre >= double(best)) continue;
            // Distance from six is measured as a ratio, so fibres of 3 and 12 rank alike; ties go
            // to the smaller m, then k.
            shapes.emplace_back(std::fabs(std::log(fibre / 6.0)), m, k);
        }
    std::sort(shapes.begin(), shapes.end());
    std::vector<std::pair<int, int>> out;
    for (const auto& [score, m, k] : shapes) out.emplace_back(m, k);
    return out;
}

Code SmallFibreCover(int t, int d, int r, int m, int k, uint64_t seed, double seconds, int64_t goal,
                     const std::atomic<bool>* stop) {
    std::mt19937_64 rng(seed);
    const CheckMap h = RandomCheckMap(t, d, m, k, rng);
    const SyndromeUniverse u(h, r);
    if (!u.Spans()) return {};
    const int64_t fibre = Space(t, d).size / u.Size();
    std::vector<int32_t> all(static_cast<size_t>(u.Size()));
    for (size_t s = 0; s < all.size(); ++s) all[s] = static_cast<int32_t>(s);
    ExchangeSearch search(u, rng());
    if (!search.Ready()) return {};
    // The goal is turned from grids into syndromes, rounding up: a goal of 100 with fibres of 12
    // gives 9 syndromes, which is 108 grids.
    const std::vector<int32_t> found = search.Improve(all, seconds, (goal + fibre - 1) / fibre, stop);
    if (found.empty()) return {};
    return FibreUnion(h, std::vector<uint32_t>(found.begin(), found.end()));
}

}  // namespace systems
