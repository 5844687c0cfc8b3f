#include "systems/orbit_search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <numeric>
#include <random>
#include <set>

namespace systems {

PointMap MapOf(const Space& sp, const Generator& g) {
    PointMap map(static_cast<size_t>(sp.size));
    uint8_t digits[kMaxCoords], moved[kMaxCoords];
    for (int64_t i = 0; i < sp.size; ++i) {
        sp.Digits(i, digits);
        for (int j = 0; j < sp.n; ++j) {
            const auto to = static_cast<size_t>(g.perm[static_cast<size_t>(j)]);
            const int v = !g.negate.empty() && g.negate[to] ? (sp.radix[to] - digits[j]) % sp.radix[to] : digits[j];
            moved[to] = static_cast<uint8_t>((v + g.shift[to]) % sp.radix[to]);
        }
        map[static_cast<size_t>(i)] = static_cast<int32_t>(sp.IndexOfDigits(moved));
    }
    return map;
}

namespace {

std::vector<int> Identity(const Space& sp) {
    std::vector<int> perm(static_cast<size_t>(sp.n));
    for (int j = 0; j < sp.n; ++j) perm[static_cast<size_t>(j)] = j;
    return perm;
}

// Dense orbit numbers of every grid under the generators.
std::vector<int32_t> OrbitNumbers(const Space& sp, const Group& group, int64_t& orbits) {
    const auto n = static_cast<size_t>(sp.size);
    std::vector<int32_t> parent(n);
    for (size_t i = 0; i < n; ++i) parent[i] = static_cast<int32_t>(i);
    auto find = [&](int32_t x) {
        while (parent[static_cast<size_t>(x)] != x) {
            parent[static_cast<size_t>(x)] = parent[static_cast<size_t>(parent[static_cast<size_t>(x)])];
            x = parent[static_cast<size_t>(x)];
        }
        return x;
    };
    for (const Generator& gen : group.generators) {
        const PointMap g = MapOf(sp, gen);
        for (size_t i = 0; i < n; ++i) {
            const int32_t a = find(static_cast<int32_t>(i)), b = find(g[i]);
            if (a != b) parent[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
        }
    }
    std::vector<int32_t> number(n, -1);
    orbits = 0;
    for (size_t i = 0; i < n; ++i) {
        const auto root = static_cast<size_t>(find(static_cast<int32_t>(i)));
        if (number[root] < 0) number[root] = static_cast<int32_t>(orbits++);
        number[i] = number[root];
    }
    return number;
}

std::string Sizes(const std::vector<int>& parts) {
    std::string s;
    for (int p : parts) s += (s.empty() ? "" : "+") + std::to_string(p);
    return s.empty() ? "0" : s;
}

// Burnside's count for the group of one permutation with these cycles, its trebles negated or
// not: the grids each of its powers leaves in place, averaged. A power splits a cycle of
// length l into gcd(l, k) cycles, each of them constant; negated at every step, a treble comes
// back to its value round an odd cycle only at 0.
int64_t CycleOrbitCount(const std::vector<int>& trebleCycles, const std::vector<int>& doubleCycles, bool negated) {
    int64_t order = negated ? 2 : 1;
    for (int l : trebleCycles) order = std::lcm(order, int64_t{l});
    for (int l : doubleCycles) order = std::lcm(order, int64_t{l});
    int64_t total = 0;
    for (int64_t k = 0; k < order; ++k) {
        const bool negates = negated && k % 2 == 1;
        int64_t fixed = 1;
        for (int l : trebleCycles) {
            const int64_t parts = std::gcd(int64_t{l}, k);
            const int64_t choices = negates && (l / parts) % 2 == 1 ? 1 : 3;
            for (int64_t i = 0; i < parts; ++i) fixed *= choices;
        }
        for (int l : doubleCycles) fixed <<= std::gcd(int64_t{l}, k);
        total += fixed;
    }
    return total / order;
}

// What fixes the orbits of a listed group, so that a group with the orbits of one listed
// before is left out. A block of coordinates is named with what acts on it: all its
// permutations, or only its rotations, which have the same orbits on up to two trebles or
// three doubles. Blocks of one coordinate do nothing.
std::string BlockKey(bool treble, int size, bool permuted) {
    if (size < 2) return {};
    const bool all = permuted || size <= (treble ? 2 : 3);
    return std::string(treble ? "t" : "d") + (all ? "S" : "C") + std::to_string(size);
}

std::string GroupKey(std::vector<std::string> blocks, bool addOne, bool change) {
    blocks.erase(std::remove(blocks.begin(), blocks.end(), std::string()), blocks.end());
    std::sort(blocks.begin(), blocks.end());
    std::string key;
    for (const std::string& b : blocks) key += b + ",";
    return key + (addOne ? "+1" : "") + (change ? "~" : "");
}

// One permutation of these cycles acts as the rotations of each cycle taken apart when no
// two lengths share a factor; otherwise, or with its trebles negated, its orbits are its own.
std::string PermutationKey(const std::vector<int>& trebleCycles, const std::vector<int>& doubleCycles, bool negated,
                           bool addOne) {
    std::vector<int> lengths;
    for (int l : trebleCycles)
        if (l > 1) lengths.push_back(l);
    for (int l : doubleCycles)
        if (l > 1) lengths.push_back(l);
    bool apart = !negated;
    for (size_t i = 0; i < lengths.size(); ++i)
        for (size_t j = i + 1; j < lengths.size(); ++j) apart = apart && std::gcd(lengths[i], lengths[j]) == 1;
    if (!apart)
        return std::string(negated ? "negated " : "one ") + Sizes(trebleCycles) + " | " + Sizes(doubleCycles) +
               (addOne ? "+1" : "");
    std::vector<std::string> blocks;
    for (int l : trebleCycles) blocks.push_back(BlockKey(true, l, false));
    for (int l : doubleCycles) blocks.push_back(BlockKey(false, l, false));
    return GroupKey(std::move(blocks), addOne, false);
}

}  // namespace

Generator CoordinatePermutation(const Space& sp, const std::vector<int>& perm) {
    return {perm, std::vector<int>(static_cast<size_t>(sp.n), 0), {}};
}

Generator Translation(const Space& sp, const std::vector<int>& shift) { return {Identity(sp), shift, {}}; }

Group BlockPermutations(const Space& sp, const std::vector<int>& trebleBlocks, const std::vector<int>& doubleBlocks) {
    Group g;
    g.name = "blocks " + Sizes(trebleBlocks) + " | " + Sizes(doubleBlocks);
    // Neighbouring coordinates of a block swapped: together they permute the block.
    auto swaps = [&](const std::vector<int>& blocks, int first) {
        int at = first;
        for (int size : blocks) {
            for (int i = 0; i + 1 < size; ++i) {
                std::vector<int> perm = Identity(sp);
                std::swap(perm[static_cast<size_t>(at + i)], perm[static_cast<size_t>(at + i + 1)]);
                g.generators.push_back(CoordinatePermutation(sp, perm));
            }
            at += size;
        }
    };
    swaps(doubleBlocks, 0);
    swaps(trebleBlocks, sp.d);
    return g;
}

Group RandomGroup(const Space& sp, std::mt19937_64& rng) {
    Group g;
    const int maps = 1 + static_cast<int>(rng() % 2);
    g.name = maps == 1 ? "a random map" : "two random maps";
    for (int q = 0; q < maps; ++q) {
        Generator x{Identity(sp), std::vector<int>(static_cast<size_t>(sp.n), 0), {}};
        // Doubles are coordinates 0..d-1, trebles d..n-1: each kind stays among its own.
        if (rng() % 4) std::shuffle(x.perm.begin(), x.perm.begin() + sp.d, rng);
        if (rng() % 4) std::shuffle(x.perm.begin() + sp.d, x.perm.end(), rng);
        // Swapping the values 1 and 2 of a treble keeps distances too, and makes maps of order 2.
        if (sp.t > 0 && rng() % 3 == 0) {
            x.negate.assign(static_cast<size_t>(sp.n), 0);
            const bool all = rng() % 2;
            for (int j = sp.d; j < sp.n; ++j) x.negate[static_cast<size_t>(j)] = all || rng() % 2;
        }
        const int added = static_cast<int>(rng() % 3);  // to every coordinate, to some, to none
        for (int j = 0; j < sp.n; ++j)
            if (added == 0 || (added == 1 && rng() % 2))
                x.shift[static_cast<size_t>(j)] = static_cast<int>(rng() % static_cast<uint64_t>(sp.radix[j]));
        g.generators.push_back(std::move(x));
    }
    return g;
}

int64_t OrbitCount(const Space& sp, const Group& group) {
    int64_t orbits = 0;
    OrbitNumbers(sp, group, orbits);
    return orbits;
}

std::vector<Group> OrbitGroups(int t, int d, int64_t fewest, int64_t most) {
    const Space sp(t, d);
    std::vector<std::pair<int64_t, Group>> groups;
    std::set<std::string> keys;
    auto consider = [&](Group g, int64_t count, const std::string& key) {
        if (!keys.insert(key).second) return;
        if (count < 0) count = OrbitCount(sp, g);
        if (count >= fewest && count <= most) groups.emplace_back(count, std::move(g));
    };
    // Piecewise constant codes: every split of the trebles and of the doubles into blocks.
    std::vector<std::vector<int>> trebleParts, doubleParts;
    std::function<void(int, int, std::vector<int>&, std::vector<std::vector<int>>&)> parts =
        [&](int left, int cap, std::vector<int>& cur, std::vector<std::vector<int>>& out) {
            if (left == 0) {
                out.push_back(cur);
                return;
            }
            for (int s = std::min(left, cap); s >= 1; --s) {
                cur.push_back(s);
                parts(left - s, s, cur, out);
                cur.pop_back();
            }
        };
    std::vector<int> cur;
    parts(t, t, cur, trebleParts);
    parts(d, d, cur, doubleParts);
    std::vector<int> ones(static_cast<size_t>(sp.n), 0), flip(static_cast<size_t>(sp.n), 0);
    for (int j = d; j < sp.n; ++j) ones[static_cast<size_t>(j)] = 1;
    for (int j = 0; j < d; ++j) flip[static_cast<size_t>(j)] = 1;
    for (const auto& tp : trebleParts)
        for (const auto& dp : doubleParts) {
            // Value counts per block; those that adding one to every treble (a rotation of a
            // block's counts) or changing every double leaves alone, for Burnside's count.
            int64_t c = 1, f = 1, e = 1, g = 1;
            for (int s : tp) {
                c *= (s + 1) * (s + 2) / 2;
                f *= s % 3 == 0;
            }
            for (int s : dp) {
                e *= s + 1;
                g *= s % 2 == 0;
            }
            const int64_t counts[4] = {c * e, (c * e + 2 * f * e) / 3, (c * e + c * g) / 2,
                                       (c * e + 2 * f * e + c * g + 2 * f * g) / 6};
            for (int variant = 0; variant < 4; ++variant) {
                const bool addOne = variant & 1, change = variant & 2;
                if ((addOne && t == 0) || (change && d == 0)) continue;
                if (counts[variant] < fewest || counts[variant] > most) continue;
                Group group = BlockPermutations(sp, tp, dp);
                if (addOne) {
                    group.generators.push_back(Translation(sp, ones));
                    group.name += " and +1";
                }
                if (change) {
                    group.generators.push_back(Translation(sp, flip));
                    group.name += " and doubles changed";
                }
                std::vector<std::string> blocks;
                for (int size : tp) blocks.push_back(BlockKey(true, size, true));
                // With the doubles changed, swapping the only two adds nothing.
                if (!(change && d == 2))
                    for (int size : dp) blocks.push_back(BlockKey(false, size, true));
                consider(std::move(group), counts[variant], GroupKey(std::move(blocks), addOne, change));
            }
        }
    // Cyclic codes: the trebles shifted round, the doubles too, together or apart, with or
    // without one added to every treble.
    std::vector<int> shiftT = Identity(sp), shiftD = Identity(sp);
    for (int j = 0; j < t; ++j) shiftT[static_cast<size_t>(d + j)] = d + (j + 1) % t;
    for (int j = 0; j < d; ++j) shiftD[static_cast<size_t>(j)] = (j + 1) % d;
    std::vector<int> both = shiftT;
    for (int j = 0; j < d; ++j) both[static_cast<size_t>(j)] = shiftD[static_cast<size_t>(j)];
    for (int withOnes = 0; withOnes < 2; ++withOnes) {
        const std::string plus = withOnes ? " and +1" : "";
        auto group = [&](const std::string& name, std::vector<std::vector<int>> perms, const std::string& key) {
            Group g;
            g.name = name + plus;
            for (const auto& p : perms) g.generators.push_back(CoordinatePermutation(sp, p));
            if (withOnes && t > 0) g.generators.push_back(Translation(sp, ones));
            consider(std::move(g), -1, key);
        };
        const bool addOne = withOnes && t > 0;
        const std::vector<int> fixedT(static_cast<size_t>(t), 1), fixedD(static_cast<size_t>(d), 1);
        if (t > 1 && d > 1) group("cyclic trebles and doubles together", {both}, PermutationKey({t}, {d}, false, addOne));
        if (t > 1 && d > 1)
            group("cyclic trebles, cyclic doubles", {shiftT, shiftD},
                  GroupKey({BlockKey(true, t, false), BlockKey(false, d, false)}, addOne, false));
        if (t > 1) group("cyclic trebles", {shiftT}, PermutationKey({t}, fixedD, false, addOne));
        if (d > 1) group("cyclic doubles", {shiftD}, PermutationKey(fixedT, {d}, false, addOne));
    }
    // One permutation of the trebles and the doubles, of every cycle type (consecutive
    // coordinates in each cycle), alone or with its trebles negated: codes fixed by a single
    // permutation hold some of the best covers at N-3.
    for (const auto& tp : trebleParts)
        for (const auto& dp : doubleParts) {
            if (std::count(tp.begin(), tp.end(), 1) == t && std::count(dp.begin(), dp.end(), 1) == d) continue;
            std::vector<int> perm = Identity(sp);
            auto cycles = [&](const std::vector<int>& parts, int first) {
                for (int size : parts) {
                    for (int i = 0; i < size; ++i) perm[static_cast<size_t>(first + i)] = first + (i + 1) % size;
                    first += size;
                }
            };
            cycles(dp, 0);
            cycles(tp, d);
            for (int negated = 0; negated < (t > 0 ? 2 : 1); ++negated) {
                Group g;
                g.name = "cycles " + Sizes(tp) + " | " + Sizes(dp) + (negated ? ", trebles negated" : "");
                g.generators.push_back(CoordinatePermutation(sp, perm));
                if (negated) g.generators.back().negate = ones;
                consider(std::move(g), CycleOrbitCount(tp, dp, negated), PermutationKey(tp, dp, negated, false));
            }
        }
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Group> out;
    for (auto& [n, g] : groups) out.push_back(std::move(g));
    return out;
}

OrbitProblem::OrbitProblem(int t, int d, int r, const Group& group) : m_sp(t, d) {
    int64_t orbits = 0;
    m_orbit = OrbitNumbers(m_sp, group, orbits);
    m_size.assign(static_cast<size_t>(orbits), 0);
    std::vector<int64_t> first(static_cast<size_t>(orbits), -1);
    for (int64_t i = 0; i < m_sp.size; ++i) {
        const auto o = static_cast<size_t>(m_orbit[static_cast<size_t>(i)]);
        if (m_size[o]++ == 0) first[o] = i;
    }
    m_near.resize(m_size.size());
    uint8_t digits[kMaxCoords];
    // Each orbit once in a ball: marked with the orbit whose ball is being walked.
    std::vector<int32_t> seenFrom(m_size.size(), -1);
    for (size_t o = 0; o < m_size.size(); ++o) {
        std::vector<int32_t>& near = m_near[o];
        auto add = [&](int64_t index) {
            const int32_t x = m_orbit[static_cast<size_t>(index)];
            if (seenFrom[static_cast<size_t>(x)] == static_cast<int32_t>(o)) return;
            seenFrom[static_cast<size_t>(x)] = static_cast<int32_t>(o);
            near.push_back(x);
        };
        m_sp.Digits(first[o], digits);
        ForBall(m_sp, digits, first[o], r, add);
    }
}

Code OrbitProblem::Expand(const std::vector<int32_t>& orbits) const {
    std::vector<bool> chosen(m_size.size(), false);
    for (int32_t o : orbits) chosen[static_cast<size_t>(o)] = true;
    Code code;
    for (int64_t i = 0; i < m_sp.size; ++i)
        if (chosen[static_cast<size_t>(m_orbit[static_cast<size_t>(i)])]) code.push_back(m_sp.CodeOfIndex(i));
    return code;
}

namespace {

// Weighted set cover over the orbits: each orbit must have a chosen orbit near it.
class OrbitCoverSearch {
public:
    OrbitCoverSearch(const OrbitProblem& p, uint64_t seed)
        : m_p(p), m_rng(seed), m_count(p.Orbits(), 0), m_in(p.Orbits(), 0), m_gain(p.Orbits(), 0),
          m_at(p.Orbits(), -1) {
        for (size_t o = 0; o < p.Orbits(); ++o)
            for (int32_t x : p.Near(o)) m_gain[o] += p.OrbitSize(static_cast<size_t>(x));
    }

    std::vector<int32_t> Run(double seconds, int64_t target, const std::atomic<bool>* stop) {
        const auto begin = std::chrono::steady_clock::now();
        auto elapsed = [&] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        };
        std::vector<int32_t> all(m_p.Orbits());
        for (size_t o = 0; o < all.size(); ++o) all[o] = static_cast<int32_t>(o);
        Recreate(all);
        Prune();
        int64_t bestCost = m_cost;
        std::vector<int32_t> best = Chosen();
        double mean = 0;
        for (size_t o = 0; o < m_p.Orbits(); ++o) mean += double(m_p.OrbitSize(o));
        mean /= double(std::max<size_t>(1, m_p.Orbits()));
        for (int64_t iter = 0;; ++iter) {
            if ((iter & 15) == 0) {
                const double used = elapsed();
                if (used >= seconds || bestCost <= target || (stop && stop->load())) break;
                // Cooling in cycles: a few orbits' worth of grids at the start of each.
                const double phase = std::fmod(used / std::max(0.25, seconds / 6), 1.0);
                m_temperature = mean * 0.3 * (1 - phase) + 1e-9;
            }
            const int64_t before = m_cost;
            m_log.clear();
            Ruin();
            std::vector<int32_t> open;
            for (const auto& [o, added] : m_log)
                if (!added)
                    for (int32_t e : m_p.Near(static_cast<size_t>(o)))
                        if (m_count[static_cast<size_t>(e)] == 0) open.push_back(e);
            Recreate(open);
            Prune();
            const double delta = double(m_cost - before);
            if (delta <= 0 || std::uniform_real_distribution<double>(0, 1)(m_rng) < std::exp(-delta / m_temperature)) {
                if (m_cost < bestCost) {
                    bestCost = m_cost;
                    best = Chosen();
                }
            } else {
                for (auto it = m_log.rbegin(); it != m_log.rend(); ++it) Set(it->first, !it->second, false);
            }
        }
        return best;
    }

private:
    // What each orbit would newly cover is kept as counts go from 0 to 1 and back.
    void Set(int32_t o, bool on, bool log = true) {
        const auto uo = static_cast<size_t>(o);
        m_in[uo] = on;
        m_cost += on ? m_p.OrbitSize(uo) : -m_p.OrbitSize(uo);
        if (on) {
            m_at[uo] = static_cast<int32_t>(m_chosen.size());
            m_chosen.push_back(o);
        } else {
            const int32_t last = m_chosen.back();
            m_chosen[static_cast<size_t>(m_at[uo])] = last;
            m_at[static_cast<size_t>(last)] = m_at[uo];
            m_chosen.pop_back();
            m_at[uo] = -1;
        }
        for (int32_t e : m_p.Near(uo)) {
            const auto ue = static_cast<size_t>(e);
            const int32_t before = m_count[ue];
            m_count[ue] += on ? 1 : -1;
            if ((before == 0) != (m_count[ue] == 0)) {
                const int64_t change = on ? -m_p.OrbitSize(ue) : m_p.OrbitSize(ue);
                for (int32_t x : m_p.Near(ue)) m_gain[static_cast<size_t>(x)] += change;
            }
        }
        if (log) m_log.emplace_back(o, on);
    }
    std::vector<int32_t> Chosen() const { return m_chosen; }
    // Each uncovered orbit, in random order, gets the orbit near it that covers the most
    // uncovered grids per grid it costs (a little noise, so that runs differ).
    void Recreate(std::vector<int32_t> open) {
        std::shuffle(open.begin(), open.end(), m_rng);
        std::uniform_real_distribution<double> noise(0.85, 1.0);
        for (int32_t e : open) {
            if (m_count[static_cast<size_t>(e)] > 0) continue;
            int32_t pick = -1;
            double bestValue = -1;
            for (int32_t o : m_p.Near(static_cast<size_t>(e))) {
                const double value = double(m_gain[static_cast<size_t>(o)]) /
                                     double(m_p.OrbitSize(static_cast<size_t>(o))) * noise(m_rng);
                if (value > bestValue) {
                    bestValue = value;
                    pick = o;
                }
            }
            Set(pick, true);
        }
    }
    // Chosen orbits that nothing needs, the largest first.
    void Prune() {
        std::vector<int32_t> chosen = Chosen();
        std::shuffle(chosen.begin(), chosen.end(), m_rng);
        std::stable_sort(chosen.begin(), chosen.end(), [&](int32_t a, int32_t b) {
            return m_p.OrbitSize(static_cast<size_t>(a)) > m_p.OrbitSize(static_cast<size_t>(b));
        });
        for (int32_t o : chosen) {
            bool needed = false;
            for (int32_t e : m_p.Near(static_cast<size_t>(o)))
                if (m_count[static_cast<size_t>(e)] == 1) {
                    needed = true;
                    break;
                }
            if (!needed) Set(o, false);
        }
    }
    // One to three chosen orbits taken out, with chosen orbits near them now and then.
    void Ruin() {
        std::vector<int32_t> chosen = Chosen();
        if (chosen.empty()) return;
        const int k = 1 + static_cast<int>(m_rng() % 3);
        for (int i = 0; i < k && !chosen.empty(); ++i) {
            const size_t at = m_rng() % chosen.size();
            const int32_t o = chosen[at];
            chosen[at] = chosen.back();
            chosen.pop_back();
            if (m_in[static_cast<size_t>(o)]) Set(o, false);
            if (m_rng() % 4 == 0)
                for (int32_t e : m_p.Near(static_cast<size_t>(o)))
                    if (m_in[static_cast<size_t>(e)] && m_rng() % 2) Set(e, false);
        }
    }

    const OrbitProblem& m_p;
    std::mt19937_64 m_rng;
    std::vector<int32_t> m_count;
    std::vector<char> m_in;
    std::vector<int64_t> m_gain;  // grids of uncovered orbits near the orbit
    std::vector<int32_t> m_chosen, m_at;
    int64_t m_cost = 0;
    double m_temperature = 1;
    std::vector<std::pair<int32_t, bool>> m_log;
};

}  // namespace

std::vector<int32_t> SearchOrbitCover(const OrbitProblem& p, uint64_t seed, double seconds, int64_t target,
                                      const std::atomic<bool>* stop) {
    if (p.Orbits() == 0) return {};
    OrbitCoverSearch search(p, seed);
    return search.Run(seconds, target, stop);
}

Code OrbitCover(int t, int d, int r, const Group& group, uint64_t seed, double seconds, int64_t target,
                const std::atomic<bool>* stop) {
    const OrbitProblem p(t, d, r, group);
    const std::vector<int32_t> orbits = SearchOrbitCover(p, seed, seconds, target, stop);
    return orbits.empty() ? Code{} : p.Expand(orbits);
}

}  // namespace systems
