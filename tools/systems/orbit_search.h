#pragma once
// Covers that are unions of orbits of a group of maps that keep distances: permutations of
// the trebles among themselves and of the doubles, a value added to some coordinates. A
// cover of one point of each orbit is then a cover of the whole system, so the search runs
// over the orbits, each costing its size, instead of over the grids. Splitting the trebles
// and the doubles into blocks whose coordinates may be permuted gives the piecewise constant
// codes (an orbit is the number of each value in each block); cyclic shifts give codes with
// a cyclic structure.
#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "systems/cover_space.h"

namespace systems {

// A map of the grids that keeps distances: coordinate j moves to perm[j] (doubles to doubles,
// trebles to trebles), is negated there when negate[perm[j]] is set (only trebles have a value
// to negate; empty means none), then shift[perm[j]] is added modulo its radix.
struct Generator {
    std::vector<int> perm, shift, negate;
};
Generator CoordinatePermutation(const Space& sp, const std::vector<int>& perm);
Generator Translation(const Space& sp, const std::vector<int>& shift);

// The image of each Space index.
using PointMap = std::vector<int32_t>;
PointMap MapOf(const Space& sp, const Generator& g);

struct Group {
    std::string name;  // for the report
    std::vector<Generator> generators;
};

// Trebles and doubles split into blocks (sizes in order) whose coordinates may be permuted.
Group BlockPermutations(const Space& sp, const std::vector<int>& trebleBlocks, const std::vector<int>& doubleBlocks);
// One or two maps drawn at random: the trebles permuted among themselves and the doubles too
// (either sometimes left in place), some trebles sometimes negated, then a value added to
// every coordinate, to some or to none. Their orbits have no pattern chosen in advance, and
// some of them hold covers that no block or cyclic group does.
Group RandomGroup(const Space& sp, std::mt19937_64& rng);
// Groups worth a search for a cell, about `fewest` to `most` orbits each, the most orbits first:
// permutations of blocks, cyclic shifts, and one permutation of each cycle type. A group with
// the orbits of one listed before it is left out.
std::vector<Group> OrbitGroups(int t, int d, int64_t fewest, int64_t most);

// The orbits of a group and which orbits reach which within r: a weighted set-cover problem.
class OrbitProblem {
public:
    OrbitProblem(int t, int d, int r, const Group& group);
    size_t Orbits() const { return m_size.size(); }
    int64_t OrbitSize(size_t o) const { return m_size[o]; }
    // The orbits with a point within r of the orbit's first point (it among them), each once.
    const std::vector<int32_t>& Near(size_t o) const { return m_near[o]; }
    // Every grid of the chosen orbits.
    Code Expand(const std::vector<int32_t>& orbits) const;

private:
    Space m_sp;
    std::vector<int32_t> m_orbit;  // per grid
    std::vector<int64_t> m_size;
    std::vector<std::vector<int32_t>> m_near;
};

// How many orbits a group has (without their balls).
int64_t OrbitCount(const Space& sp, const Group& group);

// The cheapest union of orbits found within the time that covers every orbit (randomised
// greedy, then a few chosen orbits taken out and the gap covered again, annealed on the
// cost), as the orbits chosen; it stops early at `target` grids. Empty when there are none.
std::vector<int32_t> SearchOrbitCover(const OrbitProblem& p, uint64_t seed, double seconds, int64_t target,
                                      const std::atomic<bool>* stop = nullptr);

// The grids of the best orbit cover of t trebles and d doubles at radius r under a group.
Code OrbitCover(int t, int d, int r, const Group& group, uint64_t seed, double seconds, int64_t target,
                const std::atomic<bool>* stop = nullptr);

}  // namespace systems
