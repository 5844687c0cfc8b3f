/*
 * Looks for a check map and a set of syndromes whose balls fill the syndrome group, then lifts
 * them to a cover. ColumnAnnealer holds one candidate; its ball, its counts per group element and
 * the number of elements left at zero all follow from the map and the syndromes, so a move must
 * update or restore them together. Up to kGreedyFrom syndromes, Run changes both columns and
 * syndromes, and DropOne then asks for one fewer. Past that, RunGreedy changes the columns alone.
 * ColumnSearchCover spends the time left on a weighted search over the final map and returns the
 * fibres.
 */
#include "systems/column_search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "systems/local_search.h"
#include "systems/matrix_method.h"

namespace systems {

namespace {

using Clock = std::chrono::steady_clock;

class ColumnAnnealer {
public:
    // m_count and m_seen take their size from m_g, so m_g has to stay declared before them. The
    // heat is 8, 12 or 16 by seed % 3.
    ColumnAnnealer(int t, int d, int r, int m, int k, int count, uint64_t seed)
        : m_g(m, k), m_t(t), m_d(d), m_r(r), m_rng(seed), m_count(m_g.Size()), m_seen(m_g.Size(), 0),
          m_heat(8.0 + 4.0 * double(seed % 3)) {
        m_h.m = m;
        m_h.k = k;
        for (int j = 0; j < t; ++j) m_h.trebleColumns.push_back(RandomTernary());
        for (int j = 0; j < d; ++j) m_h.doubleColumns.push_back(RandomBits());
        // Coset 0 may always be one of them: a translate of a cover is a cover.
        m_syndromes.push_back(0);
        for (int i = 1; i < count; ++i) m_syndromes.push_back(static_cast<uint32_t>(m_rng() % m_g.Size()));
        Rebuild();
    }

    // True once no group element is left uncovered, which holds at once, even with no time left,
    // if the candidate already covers. On false the candidate stays as the last move left it, not
    // at its best.
    bool Run(double seconds, const std::atomic<bool>* stop) {
        const auto begun = Clock::now();
        // Hot enough to leave a map whose last few syndromes stay out; each seed its own heat.
        const double t0 = m_heat * std::clamp(double(m_ball.size()) / 1000.0, 0.05, 1.0);
        m_least = m_uncovered;
        for (int64_t iter = 0; m_uncovered > 0; ++iter) {
            // Iteration 0 passes this test too, so the temperature is set before the first move.
            // After that the clock is read once in 64 moves.
            if ((iter & 63) == 0) {
                const double used = std::chrono::duration<double>(Clock::now() - begun).count();
                if (used >= seconds || (stop && *stop)) break;
                // Cooling in cycles, so that a stuck map gets shaken again.
                const double phase = std::fmod(used / std::max(0.5, seconds / 4), 1.0);
                // With heat 8 and a ball of 250, t0 is 2, so each cycle falls from 2.05 to about
                // 0.05. A budget of 8 seconds makes four cycles of 2 seconds.
                m_temperature = t0 * (1 - phase) + 0.05;
            }
            if (m_syndromes.size() > 1 && m_rng() % 2) MoveSyndrome();
            else MoveColumn();
            m_least = std::min(m_least, m_uncovered);
            ++m_moves;
        }
        if (std::getenv("KORVELLA_SYSTEMS_TRACE"))
            std::fprintf(stderr, "column search %d+%d, %zu syndromes: least %lld left, %lld moves\n", m_h.m, m_h.k,
                         m_syndromes.size(), static_cast<long long>(m_least), static_cast<long long>(m_moves));
        return m_uncovered == 0;
    }

    // A cover only after Run has returned true or RunGreedy has ended.
    CosetCover Result() const { return {m_h, m_syndromes}; }

    // For many syndromes: the map alone is annealed, each judged by the size of a greedy
    // choice of syndromes for it; the best map's greedy syndromes are kept.
    void RunGreedy(double seconds, const std::atomic<bool>* stop) {
        const auto begun = Clock::now();
        std::vector<uint32_t> chosen;
        int64_t size = Greedy(chosen), bestSize = size;
        CosetCover best{m_h, chosen};
        for (int64_t iter = 0;; ++iter) {
            if ((iter & 15) == 0) {
                const double used = std::chrono::duration<double>(Clock::now() - begun).count();
                if (used >= seconds || (stop && *stop)) break;
                const double phase = std::fmod(used / std::max(0.5, seconds / 4), 1.0);
                // Differences here are counted in syndromes, not in points left out, so the heat
                // is low and does not depend on the ball.
                m_temperature = 1.5 * (1 - phase) + 0.05;
            }
            const int j = static_cast<int>(m_rng() % static_cast<uint64_t>(m_t + m_d));
            uint32_t& col =
                j < m_t ? m_h.trebleColumns[static_cast<size_t>(j)] : m_h.doubleColumns[static_cast<size_t>(j - m_t)];
            const uint32_t old = col;
            col = j < m_t ? RandomTernary() : RandomBits();
            const int64_t now = Greedy(chosen);
            if (now < bestSize) {
                bestSize = now;
                best = {m_h, chosen};
            }
            // size belongs to the map now held, which may be worse than the best one. A refusal
            // needs only the column put back, since Greedy recomputes everything else from the
            // map.
            if (Accept(now - size)) size = now;
            else col = old;
            ++m_moves;
        }
        if (std::getenv("KORVELLA_SYSTEMS_TRACE"))
            std::fprintf(stderr, "greedy column search %d+%d: %lld syndromes, %lld maps\n", m_h.m, m_h.k,
                         static_cast<long long>(bestSize), static_cast<long long>(m_moves));
        m_h = best.h;
        m_syndromes = best.syndromes;
        // Greedy left the ball and the counts of the last map tried, so they are made anew for the
        // best one.
        Rebuild();
    }

    // The syndrome whose loss uncovers the least, dropped; the search goes on from there.
    void DropOne() {
        // Slot 0 is never dropped, so there must be at least two syndromes; the caller checks
        // Count() first.
        size_t best = 1;
        int64_t bestLoss = -1;
        for (size_t i = 1; i < m_syndromes.size(); ++i) {
            int64_t loss = 0;
            // A count of 1 means that this syndrome alone reaches the element, so dropping it
            // would uncover that element.
            for (uint32_t b : m_ball) loss += m_count[m_g.Add(m_syndromes[i], b)] == 1;
            if (bestLoss < 0 || loss < bestLoss) {
                bestLoss = loss;
                best = i;
            }
        }
        m_syndromes.erase(m_syndromes.begin() + static_cast<std::ptrdiff_t>(best));
        Rebuild();
    }
    size_t Count() const { return m_syndromes.size(); }

private:
    // Never the zero column unless it is the only one, as a step along zero leads nowhere. The
    // shift takes the k binary digits out of the group's size.
    uint32_t RandomTernary() {
        const uint32_t n = m_g.Size() >> m_h.k;
        return n > 1 ? 1 + static_cast<uint32_t>(m_rng() % (n - 1)) : 0;
    }
    uint32_t RandomBits() {
        const uint32_t n = 1u << m_h.k;
        return n > 1 ? 1 + static_cast<uint32_t>(m_rng() % (n - 1)) : 0;
    }
    // Moves that are no worse always pass. One that is worse by 2 passes with chance exp(-2),
    // about 0.14, at temperature 1, and practically never at 0.05.
    bool Accept(int64_t delta) {
        if (delta <= 0) return true;
        return std::uniform_real_distribution<double>(0, 1)(m_rng) < std::exp(-double(delta) / m_temperature);
    }

    // Every sum of at most r steps of distinct coordinates, once each.
    void Steps(int from, int left, uint32_t at) {
        // The stamp keeps a sum reached in two ways from entering the ball twice. The walk still
        // goes on from it, because other coordinates may remain to be changed.
        if (m_seen[at] != m_stamp) {
            m_seen[at] = m_stamp;
            m_ball.push_back(at);
        }
        if (left == 0) return;
        for (int j = from; j < m_t + m_d; ++j) {
            if (j < m_t) {
                const uint32_t c = m_g.Ternary(m_h.trebleColumns[static_cast<size_t>(j)]);
                Steps(j + 1, left - 1, m_g.Add(at, c));
                Steps(j + 1, left - 1, m_g.Add(at, m_g.Neg(c)));
            } else {
                Steps(j + 1, left - 1, m_g.Add(at, m_g.Binary(m_h.doubleColumns[static_cast<size_t>(j - m_t)])));
            }
        }
    }
    // Syndromes taken one by one, each reaching the most of those left; how many it took.
    int64_t Greedy(std::vector<uint32_t>& chosen) {
        // The new stamp makes all older marks in m_seen stale without clearing them; with the old
        // one, elements already marked would be missing from the ball.
        ++m_stamp;
        m_ball.clear();
        Steps(0, m_r, 0);
        const uint32_t n = m_g.Size();
        std::vector<int32_t>& gain = m_gain;
        // gain[s] is how many elements still left out s would reach. At first that is the whole
        // ball for every s, so the first choice is always 0, which keeps slot 0 at zero.
        gain.assign(n, static_cast<int32_t>(m_ball.size()));
        std::fill(m_count.begin(), m_count.end(), 0);
        std::vector<uint32_t> negBall;
        for (uint32_t b : m_ball) negBall.push_back(m_g.Neg(b));
        chosen.clear();
        for (uint32_t left = n; left > 0;) {
            // The ball contains 0, so an element left out has a gain of at least 1 itself. Each
            // choice therefore covers something new and the loop ends.
            const uint32_t s = static_cast<uint32_t>(std::max_element(gain.begin(), gain.end()) - gain.begin());
            chosen.push_back(s);
            for (uint32_t b : m_ball) {
                const uint32_t q = m_g.Add(s, b);
                if (m_count[q]++) continue;
                --left;
                // q is reached from q - b for every b in the ball, so exactly those candidates
                // lose one when q is first covered.
                for (uint32_t nb : negBall) --gain[m_g.Add(q, nb)];
            }
        }
        return static_cast<int64_t>(chosen.size());
    }
    void Rebuild() {
        ++m_stamp;
        m_ball.clear();
        Steps(0, m_r, 0);
        std::fill(m_count.begin(), m_count.end(), 0);
        for (uint32_t s : m_syndromes)
            for (uint32_t b : m_ball) ++m_count[m_g.Add(s, b)];
        m_uncovered = std::count(m_count.begin(), m_count.end(), 0);
    }
    // Adds or removes one syndrome in the counts and returns the change in uncovered elements; the
    // caller must add it to m_uncovered itself.
    int64_t Shift(uint32_t s, int by) {
        int64_t change = 0;
        for (uint32_t b : m_ball) {
            uint16_t& c = m_count[m_g.Add(s, b)];
            if (by < 0 && --c == 0) ++change;
            if (by > 0 && c++ == 0) --change;
        }
        return change;
    }
    uint32_t SomeUncovered() {
        const uint32_t n = m_g.Size();
        // Walks on from a random element, round the end, to the first with count 0. It would never
        // stop if all were covered; Run moves only while m_uncovered is above 0.
        uint32_t p = static_cast<uint32_t>(m_rng() % n);
        while (m_count[p]) p = p + 1 == n ? 0 : p + 1;
        return p;
    }
    void MoveSyndrome() {
        const size_t i = 1 + m_rng() % (m_syndromes.size() - 1);
        // A new syndrome that reaches one of the points left out.
        const uint32_t u = SomeUncovered();
        // Since s = u - b for some b of the ball, s + b is u, and the new syndrome is sure to
        // reach it.
        const uint32_t s = m_g.Add(u, m_g.Neg(m_ball[m_rng() % m_ball.size()]));
        const uint32_t old = m_syndromes[i];
        // The old syndrome is taken out before the new one goes in, so an element that both reach
        // adds 1 and then -1, and the sum is the true change.
        const int64_t delta = Shift(old, -1) + Shift(s, +1);
        if (Accept(delta)) {
            m_syndromes[i] = s;
            m_uncovered += delta;
        } else {
            Shift(s, -1);
            Shift(old, +1);
        }
    }
    void MoveColumn() {
        const int j = static_cast<int>(m_rng() % static_cast<uint64_t>(m_t + m_d));
        uint32_t& col = j < m_t ? m_h.trebleColumns[static_cast<size_t>(j)] : m_h.doubleColumns[static_cast<size_t>(j - m_t)];
        const uint32_t old = col;
        col = j < m_t ? RandomTernary() : RandomBits();
        const int64_t before = m_uncovered;
        m_savedCount = m_count;
        // A column can change the entire ball, so everything is rebuilt. The copies let a refused
        // move be undone by swaps instead of a second rebuild.
        m_savedBall = m_ball;
        Rebuild();
        if (!Accept(m_uncovered - before)) {
            col = old;
            m_count.swap(m_savedCount);
            m_ball.swap(m_savedBall);
            m_uncovered = before;
        }
    }

    SyndromeGroup m_g;
    int m_t, m_d, m_r;
    std::mt19937_64 m_rng;
    CheckMap m_h;
    // Slot 0 of m_syndromes holds 0 throughout. m_ball has no duplicates, so a syndrome counts at
    // most once for each element.
    std::vector<uint32_t> m_syndromes, m_ball, m_savedBall;
    std::vector<uint16_t> m_count, m_savedCount;
    std::vector<int32_t> m_gain;
    std::vector<uint32_t> m_seen;
    uint32_t m_stamp = 0;
    int64_t m_uncovered = 0, m_least = INT64_MAX, m_moves = 0;
    double m_heat, m_temperature = 1;
};

}  // namespace

bool SearchCosetCover(int t, int d, int r, int m, int k, int count, uint64_t seed, double seconds, CosetCover& out,
                      const std::atomic<bool>* stop) {
    if (count < 1 || m > t || k > d) return false;
    ColumnAnnealer a(t, d, r, m, k, count, seed);
    if (!a.Run(seconds, stop)) return false;
    out = a.Result();
    return true;
}

Code ColumnSearchCover(int t, int d, int r, int m, int k, int count, uint64_t seed, double seconds,
                       const std::atomic<bool>* stop) {
    if (count < 1 || m > t || k > d) return {};
    const auto begun = Clock::now();
    // Time left until that share of the whole budget, measured from the start and not from the
    // last step. With 10 seconds, left(0.7) after 4 seconds is 3.
    auto left = [&](double share) {
        return seconds * share - std::chrono::duration<double>(Clock::now() - begun).count();
    };
    ColumnAnnealer a(t, d, r, m, k, count, seed);
    const bool many = count > kGreedyFrom;
    CosetCover best;
    if (many) {
        a.RunGreedy(left(0.6), stop);
        best = a.Result();
    } else {
        if (!a.Run(left(0.7), stop)) return {};
        best = a.Result();
        while (a.Count() > 1 && left(0.7) > 0 && !(stop && *stop)) {
            a.DropOne();
            // best is replaced only after a success, so a failed try leaves the last full cover in
            // place.
            if (!a.Run(left(0.7), stop)) break;
            best = a.Result();
        }
    }
    // The map stays; the weighted search may still find fewer syndromes for it.
    const SyndromeUniverse u(best.h, r);
    WeightedCoverSearch search(u, seed);
    const std::vector<int32_t> start(best.syndromes.begin(), best.syndromes.end());
    const std::vector<int32_t> fewer = search.Improve(start, std::max(0.0, left(1.0)), many ? count : 1, stop);
    if (fewer.size() < best.syndromes.size()) best.syndromes.assign(fewer.begin(), fewer.end());
    return FibreUnion(best.h, best.syndromes);
}

}  // namespace systems
