/*
 * Shrinks a cover one centre at a time: whenever nothing is uncovered, Improve records the code
 * and removes the centre with the least loss, then Step swaps centres at that size until the code
 * covers again or time runs out. Add and Remove change counts, owners, losses and the uncovered
 * list together, so a swap is one Remove and one Add. Halve scales the weights down and rebuilds
 * the losses from them. ExchangeGridCover wraps the search for grids, turning codes into points
 * and back.
 */
#include "systems/exchange_search.h"

#include <algorithm>
#include <chrono>

namespace systems {

namespace {

// A centre just added stays a few steps, one just dropped stays out a few more.
constexpr int64_t kAddedTenure = 1;
// Step tests with >=, so a centre dropped at step 10 is refused at 11, 12 and 13 and may return at
// 14; one added at 10 is held through 11.
constexpr int64_t kDroppedTenure = 3;
// Centres looked at for the one to drop: a random few, not all of a large code.
constexpr int kDropSample = 48;
// Each candidate costs a ball: with large balls a random few of them are tried.
constexpr size_t kCandidateWork = 30000;
// Weights are halved once they have grown by this much on average, so that the sums stay in range.
constexpr int64_t kHalveAt = 64;

}  // namespace

ExchangeSearch::ExchangeSearch(const Universe& u, uint64_t seed, int64_t maxEntries) : m_rng(seed) {
    const int64_t n = u.Size();
    std::vector<int32_t> ball;
    u.Ball(0, ball);
    if (ball.empty() || n * static_cast<int64_t>(ball.size()) > maxEntries) return;
    const size_t size = ball.size();
    m_balls.resize(static_cast<size_t>(n) * size);
    for (int32_t p = 0; p < n; ++p) {
        u.Ball(p, ball);
        if (ball.size() != size) {
            m_balls.clear();
            return;
        }
        std::copy(ball.begin(), ball.end(), m_balls.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(p) * size));
    }
    // Set only once every ball is listed: each early return above leaves it 0, which is what
    // Ready() reports as failure.
    m_ballSize = size;
    const auto un = static_cast<size_t>(n);
    m_count.assign(un, 0);
    m_owner.assign(un, 0);
    m_weight.assign(un, 1);
    m_overlap.assign(un, 0);
    m_loss.assign(un, 0);
    m_wordAt.assign(un, -1);
    m_uncovered.resize(un);
    m_uncoveredAt.resize(un);
    for (size_t p = 0; p < un; ++p) m_uncovered[p] = m_uncoveredAt[p] = static_cast<int32_t>(p);
    // Far enough back that no centre starts out barred, yet adding a tenure cannot overflow.
    m_addedAt.assign(un, INT64_MIN / 2);
    m_droppedAt.assign(un, INT64_MIN / 2);
}

void ExchangeSearch::Add(int32_t p) {
    m_wordAt[static_cast<size_t>(p)] = static_cast<int32_t>(m_words.size());
    m_words.push_back(p);
    const int32_t* ball = BallOf(p);
    for (size_t i = 0; i < m_ballSize; ++i) {
        const auto q = static_cast<size_t>(ball[i]);
        const int64_t w = m_weight[q];
        const uint16_t c = m_count[q]++;
        m_owner[q] ^= p;
        if (c == 0) {
            const int32_t at = m_uncoveredAt[q], last = m_uncovered.back();
            m_uncovered[static_cast<size_t>(at)] = last;
            m_uncoveredAt[static_cast<size_t>(last)] = at;
            m_uncovered.pop_back();
            // Written after the swap with the last entry, because q may itself be that last entry
            // and would otherwise keep a position.
            m_uncoveredAt[q] = -1;
            m_loss[static_cast<size_t>(p)] += w;
        } else if (c == 1) {
            // The point had one owner until now. With old owner 5 and p 9, m_owner has just become
            // 12, and 12 ^ 9 gives 5 back: that centre no longer covers q alone.
            m_loss[static_cast<size_t>(m_owner[q] ^ p)] -= w;
        }
    }
}

void ExchangeSearch::Remove(int32_t p) {
    const int32_t at = m_wordAt[static_cast<size_t>(p)], last = m_words.back();
    m_words[static_cast<size_t>(at)] = last;
    m_wordAt[static_cast<size_t>(last)] = at;
    m_words.pop_back();
    m_wordAt[static_cast<size_t>(p)] = -1;
    const int32_t* ball = BallOf(p);
    for (size_t i = 0; i < m_ballSize; ++i) {
        const auto q = static_cast<size_t>(ball[i]);
        const int64_t w = m_weight[q];
        const uint16_t c = --m_count[q];
        m_owner[q] ^= p;
        if (c == 0) {
            m_uncoveredAt[q] = static_cast<int32_t>(m_uncovered.size());
            m_uncovered.push_back(ball[i]);
        } else if (c == 1) {
            // With p xored out, what is left in m_owner is the one centre still covering q.
            m_loss[static_cast<size_t>(m_owner[q])] += w;
        }
    }
    // The loop does not subtract the points that p alone covered, so its loss is cleared here in
    // one go.
    m_loss[static_cast<size_t>(p)] = 0;
}

// Sampling draws with repeats and skips centres just added; if it finds none, a random centre is
// returned regardless of tenure. The full scan ignores tenure. The code must not be empty, as its
// size is used as a modulus.
int32_t ExchangeSearch::LeastUseful(bool sample, int64_t iter) {
    const size_t n = m_words.size();
    const size_t looks = sample ? std::min<size_t>(n, kDropSample) : n;
    int32_t best = -1;
    int64_t fewest = INT64_MAX;
    size_t ties = 0;
    for (size_t i = 0; i < looks; ++i) {
        const int32_t p = m_words[sample ? m_rng() % n : i];
        if (sample && m_addedAt[static_cast<size_t>(p)] + kAddedTenure >= iter) continue;
        const int64_t loss = m_loss[static_cast<size_t>(p)];
        if (loss < fewest) {
            fewest = loss;
            best = p;
            ties = 1;
        } else if (loss == fewest && m_rng() % ++ties == 0) {
            best = p;
        }
    }
    return best >= 0 ? best : m_words[m_rng() % n];
}

void ExchangeSearch::Step(int64_t iter) {
    // The centre that comes in covers a random uncovered grid; it and the centre that leaves
    // are the pair that leaves the least weight uncovered. The one to leave is either a centre
    // whose only-covered grids the newcomer covers too, or the weakest of a random few.
    const int32_t u = m_uncovered[m_rng() % m_uncovered.size()];
    // Balls are symmetric, so the ball of u is exactly the set of centres that would cover u. None
    // is in the code yet, since u is uncovered, so Add never gets a centre twice.
    const int32_t* candidates = BallOf(u);
    // A ball of 100 is tried whole, one of 1000 gives 30 candidates, and one of 10000 gives 6
    // rather than 3. The tries are a consecutive run of the ball from a random offset, wrapping
    // round.
    const size_t tries = std::min(m_ballSize, std::max<size_t>(6, kCandidateWork / m_ballSize));
    const size_t offset = tries < m_ballSize ? m_rng() % m_ballSize : 0;
    const int32_t weakest = LeastUseful(true, iter);
    int64_t bestScore = INT64_MIN;
    int32_t in = -1, out = weakest;
    size_t ties = 0;
    for (size_t c = 0; c < tries; ++c) {
        const int32_t a = candidates[(offset + c) % m_ballSize];
        if (m_droppedAt[static_cast<size_t>(a)] + kDroppedTenure >= iter) continue;
        const int32_t* ball = BallOf(a);
        int64_t gain = 0;
        m_touched.clear();
        for (size_t i = 0; i < m_ballSize; ++i) {
            const auto q = static_cast<size_t>(ball[i]);
            const uint16_t n = m_count[q];
            if (n == 0) {
                gain += m_weight[q];
            } else if (n == 1) {
                const auto o = static_cast<size_t>(m_owner[q]);
                // An overlap of 0 means not touched yet, which holds only because weights never
                // fall below 1.
                if (m_overlap[o] == 0) m_touched.push_back(m_owner[q]);
                m_overlap[o] += m_weight[q];
            }
        }
        int32_t drop = weakest;
        // The change from dropping a centre, never above 0. With a loss of 10, of which the
        // newcomer covers 4, the value is -6; a gain of 9 then makes a score of 3.
        int64_t value = m_overlap[static_cast<size_t>(weakest)] - m_loss[static_cast<size_t>(weakest)];
        for (int32_t o : m_touched) {
            const auto so = static_cast<size_t>(o);
            if (m_addedAt[so] + kAddedTenure < iter && m_overlap[so] - m_loss[so] > value) {
                value = m_overlap[so] - m_loss[so];
                drop = o;
            }
            m_overlap[so] = 0;
        }
        m_overlap[static_cast<size_t>(weakest)] = 0;
        const int64_t score = gain + value;
        if (score > bestScore) {
            bestScore = score;
            in = a;
            out = drop;
            ties = 1;
        } else if (score == bestScore && m_rng() % ++ties == 0) {
            in = a;
            out = drop;
        }
    }
    // Every candidate tried was barred by its tenure: take any point of the ball, with the sampled
    // weakest centre leaving.
    if (in < 0) in = candidates[m_rng() % m_ballSize];
    Remove(out);
    m_droppedAt[static_cast<size_t>(out)] = iter;
    Add(in);
    m_addedAt[static_cast<size_t>(in)] = iter;
    // The losses need no update: they sum only points covered exactly once, and these are covered
    // by none.
    for (int32_t q : m_uncovered) ++m_weight[static_cast<size_t>(q)];
    m_weightAdded += static_cast<int64_t>(m_uncovered.size());
    if (m_weightAdded > kHalveAt * static_cast<int64_t>(m_count.size())) Halve();
}

void ExchangeSearch::Halve() {
    m_weightAdded = 0;
    // Rounding up keeps a weight of 1 at 1. It also means losses cannot simply be halved: two
    // weights of 3 become 2 + 2 = 4, not 3, so they are summed again below.
    for (uint32_t& w : m_weight) w = (w + 1) / 2;
    std::fill(m_loss.begin(), m_loss.end(), 0);
    for (size_t q = 0; q < m_count.size(); ++q)
        if (m_count[q] == 1) m_loss[static_cast<size_t>(m_owner[q])] += m_weight[q];
}

std::vector<int32_t> ExchangeSearch::Improve(const std::vector<int32_t>& start, double seconds, int64_t target,
                                             const std::atomic<bool>* stop) {
    if (!Ready()) return {};
    const auto begin = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(); };
    // Points out of range and repeats are skipped; a repeated Add would count its ball twice.
    for (int32_t p : start)
        if (p >= 0 && static_cast<size_t>(p) < m_count.size() && m_wordAt[static_cast<size_t>(p)] < 0) Add(p);
    // An empty start gets one centre: the size to keep must be at least one.
    if (m_words.empty()) Add(0);
    std::vector<int32_t> best;
    for (int64_t iter = 1;; ++iter) {
        if (m_uncovered.empty()) {
            // No size comparison is needed: swaps keep the size and each cover is followed by a
            // removal, so each cover found is one centre smaller than the one before.
            best = m_words;
            if (static_cast<int64_t>(m_words.size()) <= std::max<int64_t>(target, 1)) break;
            Remove(LeastUseful(false, iter));
            continue;
        }
        // The clock is read on one turn in 256, and a turn that finds a cover skips this test.
        if ((iter & 255) == 0 && (elapsed() > seconds || (stop && stop->load()))) break;
        Step(iter);
        ++m_swaps;
    }
    return best;
}

Code ExchangeGridCover(int t, int d, int r, const Code& start, double seconds, int64_t target, uint64_t seed,
                       const std::atomic<bool>* stop) {
    const GridUniverse u(t, d, r);
    ExchangeSearch search(u, seed);
    const std::vector<int32_t> best = search.Improve(u.Points(start), seconds, target, stop);
    // An empty result means the balls could not be listed or no cover was seen; either way the
    // caller gets its own code back.
    if (best.empty() || best.size() >= start.size()) return start;
    return u.CodeOf(best);
}

}  // namespace systems
