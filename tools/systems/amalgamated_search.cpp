/*
 * Looks for a partner b to a given code a so that the two, joined on one shared coordinate, cover
 * the whole space within distance r in few words. Code a is first reduced to distance profiles,
 * and each profile paired with a point of b's space becomes a requirement that some word of b must
 * meet. A local search then drops and swaps words of b until the sum reaches the goal, time runs
 * out or a stop is asked for. The best b is joined with a and verified, and an empty result stands
 * for failure.
 */
#include "systems/amalgamated_search.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <random>
#include <set>
#include <vector>

#include "systems/cover_counts.h"
#include "systems/direct_sum.h"

namespace systems {

namespace {

// The point of `rest` that a code gives with one coordinate taken out (the others keep their
// order); the value taken out goes to `value`.
int64_t IndexWithout(const Space& rest, uint32_t code, int n, int skip, int& value) {
    // Each coordinate takes two bits, coordinate 0 lowest. Code 6 with n = 3 and skip = 1 has the
    // digits 2, 1, 0, so `value` becomes 1 and the index is that of 2, 0. `rest` must have exactly
    // n - 1 coordinates.
    uint8_t digits[kMaxCoords];
    int at = 0;
    for (int j = 0; j < n; ++j) {
        const auto v = static_cast<uint8_t>((code >> (2 * j)) & 3);
        if (j == skip)
            value = v;
        else
            digits[at++] = v;
    }
    return rest.IndexOfDigits(digits);
}

// Weighted local search for the words of b. A word is numbered c * rest.size + z and a requirement
// (profile * q + y) * rest.size + z. With q = 3 and rest.size = 9, word 14 is c = 1, z = 5, and
// requirement 68 is profile 2, y = 1, z = 5. Both numberings are taken apart by division in
// several methods, so they have to change together.
class PartnerSearch {
public:
    PartnerSearch(const Space& rest, int q, int r, std::vector<std::array<int, 3>> profiles,
                  const std::array<int64_t, 3>& cost, uint64_t seed)
        : m_rest(rest), m_q(q), m_r(r), m_profiles(std::move(profiles)), m_cost(cost), m_rng(seed) {
        m_c.Reset(m_profiles.size() * static_cast<size_t>(q) * static_cast<size_t>(rest.size));
        const auto cands = static_cast<size_t>(q * rest.size);
        m_in.assign(cands, 0);
        // A time far in the past leaves every word free to enter at once. With 0 here the tabu
        // test in BestAdd would bar all of them for the first six iterations.
        m_droppedAt.assign(cands, INT64_MIN / 2);
    }

    // Requirement (profile, value of the shared coordinate, rest of b's point) is met by a word
    // (c, z') of b when z' is within r - profile[c] - [value != c] of z.
    int Budget(size_t pi, int y, int c) const { return m_r - m_profiles[pi][static_cast<size_t>(c)] - (y != c); }

    // Calls f with each requirement the word meets. Add and Drop both walk this same set, which
    // keeps the counts balanced as long as the profiles and r stay fixed.
    template <class F>
    void ForCovered(int32_t cand, F&& f) const {
        const int c = static_cast<int>(cand / m_rest.size);
        const int64_t z = cand % m_rest.size;
        uint8_t digits[kMaxCoords];
        m_rest.Digits(z, digits);
        for (size_t pi = 0; pi < m_profiles.size(); ++pi)
            for (int y = 0; y < m_q; ++y) {
                const int b = Budget(pi, y, c);
                if (b < 0) continue;
                const int64_t base = (static_cast<int64_t>(pi) * m_q + y) * m_rest.size;
                auto g = [&](int64_t i) { f(static_cast<size_t>(base + i)); };
                ForBall(m_rest, digits, z, b, g);
            }
    }
    // The inverse of ForCovered: distance is symmetric, so the words meeting a requirement lie in
    // balls around its own z, one ball for each value c with a budget of at least 0. The result is
    // empty when no value has one. With q = 2, r = 1 and profile {2, 1}, y = 0 gives the budgets
    // -1 and -1.
    void Coverers(int32_t req, std::vector<int32_t>& out) const {
        out.clear();
        const int64_t z = req % m_rest.size, py = req / m_rest.size;
        const auto pi = static_cast<size_t>(py / m_q);
        const int y = static_cast<int>(py % m_q);
        uint8_t digits[kMaxCoords];
        m_rest.Digits(z, digits);
        for (int c = 0; c < m_q; ++c) {
            const int b = Budget(pi, y, c);
            if (b < 0) continue;
            auto g = [&](int64_t i) { out.push_back(static_cast<int32_t>(c * m_rest.size + i)); };
            ForBall(m_rest, digits, z, b, g);
        }
    }

    // Slots keep their numbers while in use (the requirements know their owner by it); a
    // freed one is taken by the next word added.
    void Add(int32_t cand) {
        size_t slot = m_words.size();
        if (m_free.empty()) {
            m_words.push_back(cand);
            m_loss.push_back(0);
            m_addedAt.push_back(m_iter);
        } else {
            slot = m_free.back();
            m_free.pop_back();
            m_words[slot] = cand;
            m_loss[slot] = 0;
            m_addedAt[slot] = m_iter;
        }
        ++m_used;
        m_in[static_cast<size_t>(cand)] = 1;
        // The slot's loss has to be zeroed before this, since Cover is handed the loss table to
        // update.
        ForCovered(cand, [&](size_t u) { m_c.Cover(u, slot, m_loss); });
    }
    void Drop(size_t slot) {
        const int32_t cand = m_words[slot];
        // The requirements are released while the slot still counts as in use; only then is it
        // marked -1 and offered for reuse.
        ForCovered(cand, [&](size_t u) { m_c.Uncover(u, slot, m_loss); });
        m_in[static_cast<size_t>(cand)] = 0;
        m_droppedAt[static_cast<size_t>(cand)] = m_iter;
        m_words[slot] = -1;
        m_free.push_back(slot);
        --m_used;
    }
    std::vector<int32_t> Words() const {
        std::vector<int32_t> out;
        for (int32_t w : m_words)
            if (w >= 0) out.push_back(w);
        return out;
    }
    int64_t Cost(int32_t cand) const { return m_cost[static_cast<size_t>(cand / m_rest.size)]; }
    // The slot whose loss is least; of equal ones, the one that weighs most in the sum.
    size_t Weakest(bool respectTabu) {
        size_t best = m_words.size(), ties = 0;
        int64_t fewest = INT64_MAX, heaviest = -1;
        for (size_t s = 0; s < m_words.size(); ++s) {
            // A word added at iteration 10 can't be dropped under tabu until iteration 12, so a
            // swap never takes out the word it has just put in.
            if (m_words[s] < 0 || (respectTabu && m_addedAt[s] + 2 > m_iter)) continue;
            const int64_t cost = Cost(m_words[s]);
            // Among equal losses the word joined with the most words of a goes first, because
            // dropping it shortens the sum most. Full ties are drawn evenly: the third equal slot
            // replaces the choice with chance 1/3.
            if (m_loss[s] < fewest || (m_loss[s] == fewest && cost > heaviest)) {
                fewest = m_loss[s];
                heaviest = cost;
                best = s;
                ties = 1;
            } else if (m_loss[s] == fewest && cost == heaviest && m_rng() % ++ties == 0) {
                best = s;
            }
        }
        return best;
    }
    int64_t SumSize() const {
        int64_t total = 0;
        for (int32_t w : m_words)
            if (w >= 0) total += Cost(w);
        return total;
    }
    int64_t Gain(int32_t cand) const {
        int64_t gain = 0;
        ForCovered(cand, [&](size_t u) {
            if (m_c.count[u] == 0) gain += m_c.weight[u];
        });
        return gain;
    }
    // The word that meets the most uncovered weight among those meeting a random uncovered
    // requirement (a sample of them when there are many).
    int32_t BestAdd(bool tabu) {
        // Needs at least one uncovered requirement, as the draw divides by their number.
        Coverers(m_c.uncovered[m_rng() % m_c.uncovered.size()], m_cands);
        std::shuffle(m_cands.begin(), m_cands.end(), m_rng);
        int32_t best = -1;
        int64_t most = -1;
        size_t tried = 0;
        for (int32_t c : m_cands) {
            // A word dropped at iteration 10 is barred under tabu through 16 and free again at 17.
            // Barred words don't count towards the 48 tried, and the shuffle makes those 48 a
            // random sample.
            if (m_in[static_cast<size_t>(c)] || (tabu && m_droppedAt[static_cast<size_t>(c)] + 7 > m_iter)) continue;
            const int64_t g = Gain(c);
            if (g > most) {
                most = g;
                best = c;
            }
            if (++tried >= 48) break;
        }
        return best;
    }

    // Until the sum, each word of b weighing a's words of its value, has at most `goal` grids.
    std::vector<int32_t> Run(const std::vector<int32_t>& start, int64_t goal, double seconds,
                             const std::atomic<bool>* stop) {
        // The clock is not read until the first cover is complete, so running out of time still
        // returns a full cover and not a partial one.
        const auto begin = std::chrono::steady_clock::now();
        auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(); };
        for (int32_t c : start)
            if (!m_in[static_cast<size_t>(c)]) Add(c);
        // A requirement no word meets: the kept part is too far from a cover for any partner.
        while (!m_c.uncovered.empty()) {
            const int32_t add = BestAdd(false);
            if (add < 0) return {};
            Add(add);
        }
        std::vector<int32_t> best = Words();
        int64_t bestSize = SumSize();
        // Each pass either records a cover and removes a word from it, or repairs the gaps by a
        // swap. The number of words thus tends to stay one below the last cover until the gaps
        // close.
        for (m_iter = 1;; ++m_iter) {
            if (m_c.uncovered.empty()) {
                const int64_t size = SumSize();
                if (size < bestSize) {
                    best = Words();
                    bestSize = size;
                }
                // Stopping at one word also guarantees that Weakest finds a slot in the next line.
                if (size <= goal || m_used <= 1) break;
                // If the dropped word was redundant, nothing becomes uncovered and the next pass
                // records the smaller cover straight away.
                Drop(Weakest(false));
                continue;
            }
            if ((m_iter & 63) == 0 && (elapsed() > seconds || (stop && stop->load()))) break;
            int32_t add = BestAdd(true);
            // When tabu bars every word for the drawn requirement, a second draw ignores it.
            if (add < 0) add = BestAdd(false);
            if (add < 0) continue;
            Add(add);
            size_t drop = Weakest(true);
            // Every word is too new to go, so b grows by one in this pass.
            if (drop == m_words.size()) continue;
            Drop(drop);
            // Requirements that stay unmet gain weight each time, which draws later choices
            // towards them and keeps the search from circling among the same few words.
            for (int32_t u : m_c.uncovered) ++m_c.weight[static_cast<size_t>(u)];
        }
        return best;
    }

private:
    // Held by reference, so the space must outlive the search.
    const Space& m_rest;
    int m_q, m_r;
    std::vector<std::array<int, 3>> m_profiles;
    std::array<int64_t, 3> m_cost;
    std::mt19937_64 m_rng;
    int64_t m_iter = 0;
    CoverCounts m_c;
    std::vector<uint8_t> m_in;
    std::vector<int64_t> m_droppedAt, m_addedAt, m_loss;
    std::vector<int32_t> m_words, m_cands;  // m_words: the word in each slot, -1 when free
    std::vector<size_t> m_free;
    size_t m_used = 0;
};

// Distances (capped at r + 1) from every point of a's system without the shared coordinate to
// a's words of each value of it; only the profiles no other one dominates matter.
std::vector<std::array<int, 3>> Profiles(const Code& a, const Space& rest, int na, int ja, int q, int r) {
    // A value that no word of a has keeps r + 1 everywhere. Its budget is then at most -1, so
    // words of b with that value meet nothing.
    std::vector<std::vector<uint8_t>> dist(static_cast<size_t>(q),
                                           std::vector<uint8_t>(static_cast<size_t>(rest.size), uint8_t(r + 1)));
    for (int c = 0; c < q; ++c) {
        auto& dc = dist[static_cast<size_t>(c)];
        std::vector<int64_t> layer, next;
        for (uint32_t w : a) {
            int v = 0;
            const int64_t i = IndexWithout(rest, w, na, ja, v);
            // The test for 0 lets a point enter the first layer once even if several words of a
            // land on it.
            if (v == c && dc[static_cast<size_t>(i)] != 0) {
                dc[static_cast<size_t>(i)] = 0;
                layer.push_back(i);
            }
        }
        uint8_t digits[kMaxCoords];
        // Breadth-first search: layer k holds the points at distance exactly k, and going past r
        // is needless because all larger distances are capped alike.
        for (int level = 1; level <= r && !layer.empty(); ++level) {
            next.clear();
            for (int64_t p : layer) {
                rest.Digits(p, digits);
                auto mark = [&](int64_t i) {
                    if (dc[static_cast<size_t>(i)] > level) {
                        dc[static_cast<size_t>(i)] = static_cast<uint8_t>(level);
                        next.push_back(i);
                    }
                };
                ForSphere(rest, digits, p, 0, 1, -1, mark);
            }
            layer.swap(next);
        }
    }
    std::set<std::array<int, 3>> seen;
    for (int64_t x = 0; x < rest.size; ++x) {
        // With q = 2 the third entry stays 0 in every profile and so has no say in the comparison
        // below.
        std::array<int, 3> p{0, 0, 0};
        for (int c = 0; c < q; ++c) p[static_cast<size_t>(c)] = dist[static_cast<size_t>(c)][static_cast<size_t>(x)];
        seen.insert(p);
    }
    std::vector<std::array<int, 3>> out;
    for (const auto& p : seen) {
        bool dominated = false;
        // Larger distances leave smaller budgets, so whatever meets the requirements of {1, 2, 0}
        // also meets those of {1, 1, 0}. The set holds no duplicates, so two profiles can't remove
        // each other.
        for (const auto& o : seen)
            if (o != p && o[0] >= p[0] && o[1] >= p[1] && o[2] >= p[2]) dominated = true;
        if (!dominated) out.push_back(p);
    }
    return out;
}

}  // namespace

// Returns the joined code, or an empty one if the arguments don't fit, the problem is too large,
// no partner exists or the check fails. The result may exceed `goal` when time runs out, so
// callers have to compare its size.
Code SearchAmalgamatedPartner(const Code& a, int ta, int da, int ja, int tb, int db, bool treble, int r,
                              const Code& start, int64_t goal, uint64_t seed, double seconds,
                              const std::atomic<bool>* stop) {
    const int q = treble ? 3 : 2;
    if (treble ? (ta < 1 || tb < 1) : (da < 1 || db < 1)) return {};
    // Two-valued coordinates come first in a word and three-valued ones after them, so a shared
    // treble must lie from da on and a shared double below da.
    if (treble ? (ja < da || ja >= da + ta) : (ja < 0 || ja >= da)) return {};
    // The shared coordinate counts once: a with 2 trebles and 3 doubles and b with 1 and 4,
    // sharing a treble, give t = 2 and d = 7.
    const int t = treble ? ta + tb - 1 : ta + tb, d = treble ? da + db : da + db - 1;
    if (t + d > kMaxCoords || a.empty()) return {};
    const Space restA = treble ? Space(ta - 1, da) : Space(ta, da - 1);
    const Space restB = treble ? Space(tb - 1, db) : Space(tb, db - 1);
    const int jb = treble ? db : 0;
    const auto profiles = Profiles(a, restA, ta + da, ja, q, r);
    // The limit also keeps requirement numbers within the int32_t that Coverers takes.
    if (profiles.size() * static_cast<size_t>(q * restB.size) > 12000000) return {};  // about 14 bytes each

    // A word of b of value c joins every word of a of that value.
    std::array<int64_t, 3> perValue{};
    // These are the costs in the search. If a has 5 words of value 0 and 3 of value 1, a b with 2
    // and 4 such words makes a sum of 2 * 5 + 4 * 3 = 22.
    for (uint32_t w : a) ++perValue[(w >> (2 * ja)) & 3];

    std::vector<int32_t> points;
    for (uint32_t w : start) {
        int v = 0;
        const int64_t z = IndexWithout(restB, w, tb + db, jb, v);
        if (v < q) points.push_back(static_cast<int32_t>(v * restB.size + z));
    }
    // Sorting makes the search independent of the order of the words in `start`.
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    PartnerSearch search(restB, q, r, profiles, perValue, seed);
    const std::vector<int32_t> best = search.Run(points, goal, seconds, stop);
    if (best.empty()) return {};

    Code b;
    for (int32_t cand : best) {
        const int c = static_cast<int>(cand / restB.size);
        uint8_t digits[kMaxCoords];
        restB.Digits(cand % restB.size, digits);
        uint32_t code = 0;
        // Reverses IndexWithout: the shared value goes back in at jb and the other digits fill the
        // remaining places in order.
        for (int j = 0, at = 0; j < tb + db; ++j) code |= uint32_t(j == jb ? c : digits[at++]) << (2 * j);
        b.push_back(code);
    }
    const int identity[3] = {0, 1, 2};
    Code sum = AmalgamatedSum(a, ta, da, ja, b, tb, db, jb, treble, identity);
    // The search works only on profiles, so the finished sum is checked once more in the full
    // space before it is handed out.
    if (!Verify(t, d, r, sum)) return {};
    return sum;
}

}  // namespace systems
