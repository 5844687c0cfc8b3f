// Makes data/Korvella.dat, the shipped precomputed systems: for each guarantee N-1 to N-3 and
// each number of trebles and doubles, a small set of single grids such that every single grid
// of the full system lies within the level of one of them (a covering code over a space of
// ternary and binary coordinates).
//
// The sizes come from a table of constructions that feed each other: linear codes (Hamming,
// Golay, and short codes found by random search), a tabu search of our own on spaces small
// enough to hold, direct sums (sizes multiply, levels add), dropping a coordinate, and turning
// a treble into a double. Every stored system is checked point by point before it is written,
// and the written file is read back through CSystemsLibrary and checked again.
//
// Run by hand:  make_systems [output path] [--seconds S] [--threads N] [--quick] [--seed N]
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "model/grid.h"
#include "model/grid_factory.h"
#include "model/reductor.h"
#include "model/systems_library.h"
#include "platform/archive.h"

namespace {

constexpr int kMaxCoords = 16;
constexpr int kMaxLevel = 3;
// The file's limits: 1000 entries and grids starting within 2 MiB.
constexpr int64_t kGridBudget = 520000;
constexpr int64_t kMaxEntryGrids = 200000;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// A point of the full system: coordinates 0..d-1 are the doubles (radix 2), d..d+t-1 the
// trebles (radix 3), so a stored grid is the digits two bits each, in that order.
struct Space {
    int t = 0, d = 0, n = 0;
    int radix[kMaxCoords] = {};
    int64_t weight[kMaxCoords] = {};
    int64_t size = 1;

    Space(int trebles, int doubles) : t(trebles), d(doubles), n(trebles + doubles) {
        for (int j = 0; j < n; ++j) {
            radix[j] = j < d ? 2 : 3;
            weight[j] = size;
            size *= radix[j];
        }
    }
    void Digits(int64_t index, uint8_t* digits) const {
        for (int j = 0; j < n; ++j) {
            digits[j] = static_cast<uint8_t>(index % radix[j]);
            index /= radix[j];
        }
    }
    int64_t IndexOfDigits(const uint8_t* digits) const {
        int64_t index = 0;
        for (int j = 0; j < n; ++j) index += digits[j] * weight[j];
        return index;
    }
    uint32_t CodeOfIndex(int64_t index) const {
        uint8_t digits[kMaxCoords];
        Digits(index, digits);
        uint32_t code = 0;
        for (int j = 0; j < n; ++j) code |= uint32_t(digits[j]) << (2 * j);
        return code;
    }
    int64_t IndexOfCode(uint32_t code) const {
        uint8_t digits[kMaxCoords];
        for (int j = 0; j < n; ++j) digits[j] = (code >> (2 * j)) & 3;
        return IndexOfDigits(digits);
    }
};

int64_t Binomial(int n, int k) {
    if (k < 0 || k > n) return 0;
    int64_t r = 1;
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

int64_t BallSize(int t, int d, int r) {
    int64_t total = 0;
    for (int i = 0; i <= r; ++i)
        for (int j = 0; i + j <= r; ++j) total += Binomial(t, i) * (int64_t(1) << i) * Binomial(d, j);
    return total;
}

int64_t SphereBound(int t, int d, int r) {
    const Space sp(t, d);
    const int64_t ball = BallSize(t, d, r);
    return (sp.size + ball - 1) / ball;
}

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
            if (v != centre[j]) ForSphere(sp, centre, index + (v - centre[j]) * sp.weight[j], j + 1, left - 1, exclude, f);
    }
}

template <class F>
void ForBall(const Space& sp, const uint8_t* centre, int64_t index, int r, F& f) {
    for (int s = 0; s <= r; ++s) ForSphere(sp, centre, index, 0, s, -1, f);
}

using Code = std::vector<uint32_t>;

// Every point of the space lies within r of a stored grid.
bool Verify(int t, int d, int r, const Code& code) {
    const Space sp(t, d);
    std::vector<bool> covered(static_cast<size_t>(sp.size));
    uint8_t digits[kMaxCoords];
    auto mark = [&](int64_t i) { covered[static_cast<size_t>(i)] = true; };
    for (uint32_t c : code) {
        for (int j = 0; j < sp.n; ++j) {
            digits[j] = (c >> (2 * j)) & 3;
            if (digits[j] >= sp.radix[j]) return false;
        }
        ForBall(sp, digits, sp.IndexOfDigits(digits), r, mark);
    }
    return std::find(covered.begin(), covered.end(), false) == covered.end();
}

void Dedupe(Code& code) {
    std::sort(code.begin(), code.end());
    code.erase(std::unique(code.begin(), code.end()), code.end());
}

// ---- Linear codes ----

// The code {x : Hx = 0} over GF(q) as points of a space of one radix; H is m rows of n columns.
Code LinearCodeWords(int q, int n, const std::vector<std::vector<int>>& h) {
    const int t = q == 3 ? n : 0, d = q == 2 ? n : 0;
    const Space sp(t, d);
    Code words;
    uint8_t digits[kMaxCoords];
    for (int64_t i = 0; i < sp.size; ++i) {
        sp.Digits(i, digits);
        bool zero = true;
        for (const auto& row : h) {
            int s = 0;
            for (int j = 0; j < n; ++j) s += row[j] * digits[j];
            if (s % q != 0) {
                zero = false;
                break;
            }
        }
        if (zero) words.push_back(sp.CodeOfIndex(i));
    }
    return words;
}

// Covering radius of the code with parity-check matrix H: the largest distance of a syndrome
// from zero when each step adds a multiple of one column.
int CoveringRadius(int q, int n, const std::vector<std::vector<int>>& h) {
    const int m = static_cast<int>(h.size());
    int syndromes = 1;
    for (int i = 0; i < m; ++i) syndromes *= q;
    std::vector<int> columns;  // each column's syndrome times each non-zero multiplier
    for (int j = 0; j < n; ++j)
        for (int a = 1; a < q; ++a) {
            int s = 0;
            for (int i = m - 1; i >= 0; --i) s = s * q + (a * h[i][j]) % q;
            columns.push_back(s);
        }
    auto add = [&](int x, int y) {
        int r = 0, mul = 1;
        for (int i = 0; i < m; ++i) {
            r += ((x % q + y % q) % q) * mul;
            x /= q;
            y /= q;
            mul *= q;
        }
        return r;
    };
    std::vector<int> dist(static_cast<size_t>(syndromes), -1);
    std::vector<int> frontier{0};
    dist[0] = 0;
    int radius = 0;
    while (!frontier.empty()) {
        std::vector<int> next;
        for (int s : frontier)
            for (int c : columns) {
                const int u = add(s, c);
                if (dist[static_cast<size_t>(u)] < 0) {
                    dist[static_cast<size_t>(u)] = dist[static_cast<size_t>(s)] + 1;
                    next.push_back(u);
                }
            }
        if (!next.empty()) ++radius;
        frontier = std::move(next);
    }
    return std::find(dist.begin(), dist.end(), -1) != dist.end() ? 1000 : radius;
}

// Hamming-style parity checks: every projective point of GF(q)^m once, then repeats.
std::vector<std::vector<int>> ProjectiveCheck(int q, int m, int n) {
    std::vector<std::vector<int>> cols;
    int total = 1;
    for (int i = 0; i < m; ++i) total *= q;
    for (int v = 1; v < total; ++v) {
        std::vector<int> col(static_cast<size_t>(m));
        int x = v, lead = 0;
        for (int i = 0; i < m; ++i) {
            col[static_cast<size_t>(i)] = x % q;
            x /= q;
        }
        for (int i = m - 1; i >= 0; --i)
            if (col[static_cast<size_t>(i)]) {
                lead = col[static_cast<size_t>(i)];
                break;
            }
        if (lead == 1) cols.push_back(col);
    }
    std::vector<std::vector<int>> h(static_cast<size_t>(m), std::vector<int>(static_cast<size_t>(n)));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) h[static_cast<size_t>(i)][static_cast<size_t>(j)] = cols[static_cast<size_t>(j) % cols.size()][static_cast<size_t>(i)];
    return h;
}

// The ternary Golay code: the cyclic code of length 11 whose generator is a degree-5 factor
// of x^11 - 1; found by trying every monic quintic.
Code TernaryGolay() {
    auto mulmod = [](std::vector<int> a) {
        // a(x) mod (x^11 - 1) over GF(3), as 11 coefficients
        std::vector<int> r(11, 0);
        for (size_t i = 0; i < a.size(); ++i) r[i % 11] = (r[i % 11] + a[i]) % 3;
        return r;
    };
    for (int v = 0; v < 243; ++v) {
        std::vector<int> g(6);
        int x = v;
        for (int i = 0; i < 5; ++i) {
            g[static_cast<size_t>(i)] = x % 3;
            x /= 3;
        }
        g[5] = 1;
        if (g[0] == 0) continue;
        // g divides x^11 - 1 when long division leaves no remainder.
        std::vector<int> rem(12, 0);
        rem[0] = 2;  // -1
        rem[11] = 1;
        for (int i = 11; i >= 5; --i) {
            const int c = rem[static_cast<size_t>(i)];
            if (!c) continue;
            for (int k = 0; k <= 5; ++k) rem[static_cast<size_t>(i - 5 + k)] = (rem[static_cast<size_t>(i - 5 + k)] + 3 * 3 - c * g[static_cast<size_t>(k)]) % 3;
        }
        if (std::any_of(rem.begin(), rem.begin() + 5, [](int c) { return c != 0; })) continue;
        Code words;
        for (int msg = 0; msg < 729; ++msg) {
            std::vector<int> prod(16, 0);
            int y = msg;
            for (int i = 0; i < 6; ++i) {
                const int mi = y % 3;
                y /= 3;
                for (int k = 0; k <= 5; ++k) prod[static_cast<size_t>(i + k)] = (prod[static_cast<size_t>(i + k)] + mi * g[static_cast<size_t>(k)]) % 3;
            }
            const std::vector<int> w = mulmod(prod);
            uint32_t code = 0;
            for (int j = 0; j < 11; ++j) code |= uint32_t(w[static_cast<size_t>(j)]) << (2 * j);
            words.push_back(code);
        }
        Dedupe(words);
        if (words.size() == 729 && Verify(11, 0, 2, words)) return words;
    }
    return {};
}

// The smallest linear code of one radix with covering radius r that the search finds:
// projective checks for r = 1, random parity-check matrices otherwise.
Code BestLinear(int q, int n, int r, std::mt19937& rng, int tries) {
    const int t = q == 3 ? n : 0, d = q == 2 ? n : 0;
    const int64_t ball = BallSize(t, d, r);
    int mMax = 0;
    for (int64_t p = q; p <= ball && mMax < n; p *= q) ++mMax;
    for (int m = mMax; m >= 1; --m) {
        if (r == 1) {
            int points = 1;
            for (int i = 0; i < m; ++i) points *= q;
            if ((points - 1) / (q - 1) > n) continue;
            const auto h = ProjectiveCheck(q, m, n);
            if (CoveringRadius(q, n, h) <= r) return LinearCodeWords(q, n, h);
            continue;
        }
        std::uniform_int_distribution<int> digit(0, q - 1);
        for (int attempt = 0; attempt < tries; ++attempt) {
            std::vector<std::vector<int>> h(static_cast<size_t>(m), std::vector<int>(static_cast<size_t>(n)));
            for (auto& row : h)
                for (int& x : row) x = digit(rng);
            if (CoveringRadius(q, n, h) <= r) return LinearCodeWords(q, n, h);
        }
    }
    return {};
}

// The points not covered yet: adding, removing and a random pick in constant time.
class PointSet {
public:
    explicit PointSet(size_t universe = 0) : m_at(universe, -1) {}
    void Add(int64_t p) {
        m_at[static_cast<size_t>(p)] = static_cast<int32_t>(m_items.size());
        m_items.push_back(p);
    }
    void Remove(int64_t p) {
        const int32_t at = m_at[static_cast<size_t>(p)];
        if (at < 0) return;
        const int64_t last = m_items.back();
        m_items[static_cast<size_t>(at)] = last;
        m_at[static_cast<size_t>(last)] = at;
        m_items.pop_back();
        m_at[static_cast<size_t>(p)] = -1;
    }
    void Clear() {
        for (int64_t p : m_items) m_at[static_cast<size_t>(p)] = -1;
        m_items.clear();
    }
    bool Empty() const { return m_items.empty(); }
    int64_t Size() const { return static_cast<int64_t>(m_items.size()); }
    template <class R>
    int64_t Pick(R& rng) const {
        return m_items[rng() % m_items.size()];
    }

private:
    std::vector<int64_t> m_items;
    std::vector<int32_t> m_at;
};

// ---- Tabu search ----

// Looks for a cover with one grid fewer at a time, by moving one coordinate of one grid so that
// it covers a randomly chosen uncovered point (the best such move that is not tabu).
class CoverSearch {
public:
    CoverSearch(int t, int d, int r, uint64_t seed) : m_sp(t, d), m_r(r), m_rng(seed) {
        m_count.assign(static_cast<size_t>(m_sp.size), 0);
        m_uncovered = PointSet(static_cast<size_t>(m_sp.size));
        m_head.assign(static_cast<size_t>(m_sp.size), -1);
    }

    // Starts from the given cover and keeps dropping a grid while a cover of the smaller size is
    // found within the time given to each size. Returns the smallest cover found (maybe none).
    Code Improve(const Code& start, double stepSeconds, double totalSeconds) {
        Load(start);
        Code best;
        const auto begin = Clock::now();
        while (m_words.size() > 1 && Seconds(begin) < totalSeconds) {
            RemoveWeakest();
            bool found = Run(std::min(stepSeconds, totalSeconds - Seconds(begin)));
            // A structured start is often a trap: try again from random grids of the same number.
            for (int attempt = 0; !found && attempt < kRestarts && Seconds(begin) < totalSeconds; ++attempt) {
                LoadRandom(m_words.size());
                found = Run(std::min(stepSeconds, totalSeconds - Seconds(begin)));
            }
            if (!found) break;
            best = Current();
        }
        return best;
    }

private:
    struct Word {
        std::array<uint8_t, kMaxCoords> digits;
        int64_t index;
    };

    void LoadRandom(size_t size) {
        Code code;
        for (size_t k = 0; k < size; ++k) code.push_back(m_sp.CodeOfIndex(static_cast<int64_t>(m_rng() % static_cast<uint64_t>(m_sp.size))));
        for (const Word& w : m_words) m_head[static_cast<size_t>(w.index)] = -1;
        Load(code);
    }

    void Load(const Code& code) {
        std::fill(m_count.begin(), m_count.end(), 0);
        m_words.clear();
        for (uint32_t c : code) {
            Word w{};
            for (int j = 0; j < m_sp.n; ++j) w.digits[static_cast<size_t>(j)] = (c >> (2 * j)) & 3;
            w.index = m_sp.IndexOfDigits(w.digits.data());
            m_words.push_back(w);
        }
        for (const Word& w : m_words) {
            auto inc = [&](int64_t i) { ++m_count[static_cast<size_t>(i)]; };
            ForBall(m_sp, w.digits.data(), w.index, m_r, inc);
        }
        m_uncovered.Clear();
        for (int64_t i = 0; i < m_sp.size; ++i)
            if (m_count[static_cast<size_t>(i)] == 0) m_uncovered.Add(i);
        RebuildOwners();
    }

    Code Current() const {
        Code code;
        for (const Word& w : m_words) code.push_back(m_sp.CodeOfIndex(w.index));
        return code;
    }

    void RebuildOwners() {
        for (const Word& w : m_words) m_head[static_cast<size_t>(w.index)] = -1;
        m_next.assign(m_words.size(), -1);
        for (size_t k = 0; k < m_words.size(); ++k) {
            const auto at = static_cast<size_t>(m_words[k].index);
            m_next[k] = m_head[at];
            m_head[at] = static_cast<int32_t>(k);
        }
        m_tabuUntil.assign(m_words.size() * static_cast<size_t>(m_sp.n), 0);
    }

    // Drops the grid that alone covers the fewest points.
    void RemoveWeakest() {
        size_t weakest = 0;
        int64_t fewest = INT64_MAX;
        for (size_t k = 0; k < m_words.size(); ++k) {
            int64_t alone = 0;
            auto count = [&](int64_t i) { alone += m_count[static_cast<size_t>(i)] == 1; };
            ForBall(m_sp, m_words[k].digits.data(), m_words[k].index, m_r, count);
            if (alone < fewest || (alone == fewest && m_rng() % 2)) {
                fewest = alone;
                weakest = k;
            }
        }
        const Word w = m_words[weakest];
        auto dec = [&](int64_t i) {
            if (--m_count[static_cast<size_t>(i)] == 0) m_uncovered.Add(i);
        };
        ForBall(m_sp, w.digits.data(), w.index, m_r, dec);
        m_head[static_cast<size_t>(w.index)] = -1;
        m_words[weakest] = m_words.back();
        m_words.pop_back();
        RebuildOwners();
    }

    // Change in uncovered points when coordinate i of grid k takes value b.
    int64_t Delta(const Word& w, int i, int b) const {
        const int a = w.digits[static_cast<size_t>(i)];
        int64_t delta = 0;
        auto lost = [&](int64_t y) { delta += m_count[static_cast<size_t>(y)] == 1; };
        auto gained = [&](int64_t y) { delta -= m_count[static_cast<size_t>(y)] == 0; };
        ForSphere(m_sp, w.digits.data(), w.index, 0, m_r, i, lost);
        ForSphere(m_sp, w.digits.data(), w.index + (b - a) * m_sp.weight[i], 0, m_r, i, gained);
        return delta;
    }

    void Move(size_t k, int i, int b) {
        Word& w = m_words[k];
        const int a = w.digits[static_cast<size_t>(i)];
        auto lost = [&](int64_t y) {
            if (--m_count[static_cast<size_t>(y)] == 0) m_uncovered.Add(y);
        };
        auto gained = [&](int64_t y) {
            if (m_count[static_cast<size_t>(y)]++ == 0) m_uncovered.Remove(y);
        };
        ForSphere(m_sp, w.digits.data(), w.index, 0, m_r, i, lost);
        const int64_t to = w.index + (b - a) * m_sp.weight[i];
        ForSphere(m_sp, w.digits.data(), to, 0, m_r, i, gained);
        // Out of the old point's owner list, into the new one's.
        int32_t* link = &m_head[static_cast<size_t>(w.index)];
        while (*link != static_cast<int32_t>(k)) link = &m_next[static_cast<size_t>(*link)];
        *link = m_next[k];
        w.index = to;
        w.digits[static_cast<size_t>(i)] = static_cast<uint8_t>(b);
        m_next[k] = m_head[static_cast<size_t>(to)];
        m_head[static_cast<size_t>(to)] = static_cast<int32_t>(k);
    }

    bool Run(double seconds) {
        const auto begin = Clock::now();
        struct Candidate {
            size_t k;
            int i, b;
        };
        std::vector<Candidate> moves, best;
        uint8_t x[kMaxCoords];
        for (int64_t iter = 1;; ++iter) {
            if (m_uncovered.Empty()) return true;
            if ((iter & 255) == 0 && Seconds(begin) > seconds) return false;
            const int64_t target = m_uncovered.Pick(m_rng);
            m_sp.Digits(target, x);
            moves.clear();
            auto near = [&](int64_t y) {
                for (int32_t k = m_head[static_cast<size_t>(y)]; k >= 0; k = m_next[static_cast<size_t>(k)])
                    for (int i = 0; i < m_sp.n; ++i)
                        if (m_words[static_cast<size_t>(k)].digits[static_cast<size_t>(i)] != x[i])
                            moves.push_back({static_cast<size_t>(k), i, x[i]});
            };
            ForSphere(m_sp, x, target, 0, m_r + 1, -1, near);
            if (moves.empty()) {
                // Nothing is one step away: bring a random grid one coordinate closer.
                const size_t k = m_rng() % m_words.size();
                std::vector<int> differ;
                for (int i = 0; i < m_sp.n; ++i)
                    if (m_words[k].digits[static_cast<size_t>(i)] != x[i]) differ.push_back(i);
                const int i = differ[m_rng() % differ.size()];
                Move(k, i, x[i]);
                continue;
            }
            int64_t bestDelta = INT64_MAX;
            best.clear();
            const int64_t uncovered = m_uncovered.Size();
            for (const Candidate& c : moves) {
                const int64_t delta = Delta(m_words[c.k], c.i, c.b);
                const bool tabu = m_tabuUntil[c.k * static_cast<size_t>(m_sp.n) + static_cast<size_t>(c.i)] > iter;
                if (tabu && uncovered + delta > 0) continue;
                if (delta < bestDelta) {
                    bestDelta = delta;
                    best.clear();
                }
                if (delta == bestDelta) best.push_back(c);
            }
            const Candidate c = best.empty() ? moves[m_rng() % moves.size()] : best[m_rng() % best.size()];
            Move(c.k, c.i, c.b);
            m_tabuUntil[c.k * static_cast<size_t>(m_sp.n) + static_cast<size_t>(c.i)] = iter + kTabuTenure;
        }
    }

    static constexpr int64_t kTabuTenure = 3;
    static constexpr int kRestarts = 2;

    Space m_sp;
    int m_r;
    std::mt19937_64 m_rng;
    std::vector<Word> m_words;
    std::vector<uint16_t> m_count;
    PointSet m_uncovered;
    std::vector<int32_t> m_head, m_next;
    std::vector<int64_t> m_tabuUntil;
};

// ---- Unions of cosets of a ternary linear code ----

// The syndromes of GF(3)^m as two bit planes (bit i of the low plane: digit i is 1; of the
// high plane: digit i is 2), so that adding two is a few bit operations.
class SyndromeGroup {
public:
    explicit SyndromeGroup(int m) : m_m(m), m_mask((1u << m) - 1) {}
    uint32_t Add(uint32_t a, uint32_t b) const {
        const uint32_t a1 = a & m_mask, a2 = a >> m_m, b1 = b & m_mask, b2 = b >> m_m;
        const uint32_t t = (a1 | b2) ^ (a2 | b1);
        return (((a2 | b2) ^ t) & m_mask) | ((((a1 | b1) ^ t) & m_mask) << m_m);
    }
    uint32_t Neg(uint32_t a) const { return (a >> m_m) | ((a & m_mask) << m_m); }
    uint32_t FromDigits(const std::vector<int>& digits) const {
        uint32_t key = 0;
        for (int i = 0; i < m_m; ++i) key |= digits[static_cast<size_t>(i)] == 1 ? 1u << i : digits[static_cast<size_t>(i)] == 2 ? 1u << (i + m_m) : 0;
        return key;
    }
    size_t KeySpace() const { return size_t(1) << (2 * m_m); }
    int M() const { return m_m; }

private:
    int m_m;
    uint32_t m_mask;
};

// Looks for few syndromes whose balls (sums of at most r column multiples) cover every
// syndrome; the union of their cosets is then a cover of radius r with |S| x 3^(n-m) grids.
class CosetSearch {
public:
    CosetSearch(int m, const std::vector<uint32_t>& columns, int r, uint64_t seed)
        : m_g(m), m_r(r), m_rng(seed) {
        for (uint32_t c : columns) {
            m_gens.push_back(c);
            m_gens.push_back(m_g.Add(c, c));
        }
        m_dist.assign(m_g.KeySpace(), 255);
        m_dist[0] = 0;
        std::vector<uint32_t> frontier{0};
        m_all.push_back(0);
        for (uint8_t level = 1; !frontier.empty(); ++level) {
            std::vector<uint32_t> next;
            for (uint32_t s : frontier)
                for (uint32_t g : m_gens) {
                    const uint32_t u = m_g.Add(s, g);
                    if (m_dist[u] == 255) {
                        m_dist[u] = level;
                        next.push_back(u);
                        m_all.push_back(u);
                    }
                }
            frontier = std::move(next);
        }
        for (uint32_t s : m_all)
            if (m_dist[s] <= r) m_ball.push_back(s);
        // For each step g: the ball offsets that leave the ball when its centre moves by g,
        // and those that join it.
        for (uint32_t g : m_gens) {
            std::vector<uint32_t> leave, join;
            for (uint32_t b : m_ball) {
                if (m_dist[m_g.Add(b, m_g.Neg(g))] > r) leave.push_back(b);
                if (m_dist[m_g.Add(b, g)] > r) join.push_back(b);
            }
            m_leave.push_back(std::move(leave));
            m_join.push_back(std::move(join));
        }
        m_count.assign(m_g.KeySpace(), 0);
        m_uncovered = PointSet(m_g.KeySpace());
    }

    // Every syndrome reachable (the columns span the space).
    bool Spans() const { return m_all.size() == Power3(m_g.M()); }

    std::vector<uint32_t> Find(double stepSeconds, double totalSeconds) {
        // A first cover: each still uncovered syndrome, in random order, becomes a centre.
        std::vector<uint32_t> order = m_all;
        std::shuffle(order.begin(), order.end(), m_rng);
        for (uint32_t s : order)
            if (m_count[s] == 0) AddCentre(s);
        std::vector<uint32_t> best = m_centres;
        const auto begin = Clock::now();
        while (m_centres.size() > 1 && Seconds(begin) < totalSeconds) {
            RemoveWeakest();
            if (!Run(std::min(stepSeconds, totalSeconds - Seconds(begin)))) break;
            best = m_centres;
        }
        return best;
    }

    static size_t Power3(int m) {
        size_t p = 1;
        for (int i = 0; i < m; ++i) p *= 3;
        return p;
    }

private:
    void Cover(uint32_t centre, int by) {
        for (uint32_t b : m_ball) Bump(m_g.Add(centre, b), by);
    }
    void Bump(uint32_t y, int by) {
        if (by > 0) {
            if (m_count[y]++ == 0) m_uncovered.Remove(y);
        } else if (--m_count[y] == 0) {
            m_uncovered.Add(y);
        }
    }
    void AddCentre(uint32_t s) {
        m_centres.push_back(s);
        Cover(s, +1);
    }
    void RemoveWeakest() {
        size_t weakest = 0;
        int64_t fewest = INT64_MAX;
        for (size_t k = 0; k < m_centres.size(); ++k) {
            int64_t alone = 0;
            for (uint32_t b : m_ball) alone += m_count[m_g.Add(m_centres[k], b)] == 1;
            if (alone < fewest || (alone == fewest && m_rng() % 2)) {
                fewest = alone;
                weakest = k;
            }
        }
        Cover(m_centres[weakest], -1);
        m_centres[weakest] = m_centres.back();
        m_centres.pop_back();
        m_tabuUntil.assign(m_centres.size() * m_gens.size(), 0);
    }
    int64_t Delta(uint32_t c, size_t gi) const {
        const uint32_t to = m_g.Add(c, m_gens[gi]);
        int64_t delta = 0;
        for (uint32_t b : m_leave[gi]) delta += m_count[m_g.Add(c, b)] == 1;
        for (uint32_t b : m_join[gi]) delta -= m_count[m_g.Add(to, b)] == 0;
        return delta;
    }
    void Move(size_t k, size_t gi) {
        const uint32_t c = m_centres[k], to = m_g.Add(c, m_gens[gi]);
        for (uint32_t b : m_join[gi]) Bump(m_g.Add(to, b), +1);
        for (uint32_t b : m_leave[gi]) Bump(m_g.Add(c, b), -1);
        m_centres[k] = to;
    }
    bool Run(double seconds) {
        const auto begin = Clock::now();
        struct Candidate {
            size_t k, gi;
        };
        std::vector<Candidate> moves, best;
        const size_t gens = m_gens.size();
        for (int64_t iter = 1;; ++iter) {
            if (m_uncovered.Empty()) return true;
            if ((iter & 255) == 0 && Seconds(begin) > seconds) return false;
            const auto y = static_cast<uint32_t>(m_uncovered.Pick(m_rng));
            moves.clear();
            for (size_t k = 0; k < m_centres.size(); ++k) {
                const uint32_t diff = m_g.Add(y, m_g.Neg(m_centres[k]));
                if (m_dist[diff] != m_r + 1) continue;
                for (size_t gi = 0; gi < gens; ++gi)
                    if (m_dist[m_g.Add(diff, m_g.Neg(m_gens[gi]))] == m_r) moves.push_back({k, gi});
            }
            if (moves.empty()) {
                const size_t k = m_rng() % m_centres.size();
                const uint32_t diff = m_g.Add(y, m_g.Neg(m_centres[k]));
                for (size_t gi = 0; gi < gens; ++gi)
                    if (m_dist[m_g.Add(diff, m_g.Neg(m_gens[gi]))] < m_dist[diff]) {
                        Move(k, gi);
                        break;
                    }
                continue;
            }
            int64_t bestDelta = INT64_MAX;
            best.clear();
            const int64_t uncovered = m_uncovered.Size();
            for (const Candidate& c : moves) {
                const int64_t delta = Delta(m_centres[c.k], c.gi);
                if (m_tabuUntil[c.k * gens + c.gi] > iter && uncovered + delta > 0) continue;
                if (delta < bestDelta) {
                    bestDelta = delta;
                    best.clear();
                }
                if (delta == bestDelta) best.push_back(c);
            }
            const Candidate c = best.empty() ? moves[m_rng() % moves.size()] : best[m_rng() % best.size()];
            Move(c.k, c.gi);
            // Stepping straight back (by the opposite multiple) waits a few turns.
            const size_t back = c.gi ^ 1;
            m_tabuUntil[c.k * gens + back] = iter + 3;
        }
    }

    SyndromeGroup m_g;
    int m_r;
    std::mt19937_64 m_rng;
    std::vector<uint32_t> m_gens, m_all, m_ball, m_centres;
    PointSet m_uncovered;
    std::vector<std::vector<uint32_t>> m_leave, m_join;
    std::vector<uint8_t> m_dist;
    std::vector<uint16_t> m_count;
    std::vector<int64_t> m_tabuUntil;
};

// A cover of n trebles at radius r as the union of cosets of a random [n, n-m] ternary code.
Code CosetCover(int n, int m, int r, uint64_t seed, double stepSeconds, double totalSeconds) {
    std::mt19937_64 rng(seed);
    const SyndromeGroup g(m);
    // Distinct projective columns when there are enough of them.
    std::vector<std::vector<int>> points;
    const size_t total = CosetSearch::Power3(m);
    for (size_t v = 1; v < total; ++v) {
        std::vector<int> col(static_cast<size_t>(m));
        size_t x = v;
        for (int i = 0; i < m; ++i) {
            col[static_cast<size_t>(i)] = static_cast<int>(x % 3);
            x /= 3;
        }
        int lead = 0;
        for (int i = m - 1; i >= 0 && !lead; --i) lead = col[static_cast<size_t>(i)];
        if (lead == 1) points.push_back(col);
    }
    std::shuffle(points.begin(), points.end(), rng);
    std::vector<uint32_t> columns;
    for (int j = 0; j < n; ++j) columns.push_back(g.FromDigits(points[static_cast<size_t>(j) % points.size()]));
    CosetSearch search(m, columns, r, rng());
    if (!search.Spans()) return {};
    const std::vector<uint32_t> centres = search.Find(stepSeconds, totalSeconds);
    std::vector<bool> wanted(g.KeySpace());
    for (uint32_t s : centres) wanted[s] = true;
    // Every word whose syndrome is a centre; syndromes follow the odometer of the digits.
    const Space sp(n, 0);
    Code code;
    std::vector<int> digits(static_cast<size_t>(n), 0);
    uint32_t syndrome = 0;
    for (int64_t i = 0; i < sp.size; ++i) {
        if (wanted[syndrome]) {
            uint32_t c = 0;
            for (int j = 0; j < n; ++j) c |= uint32_t(digits[static_cast<size_t>(j)]) << (2 * j);
            code.push_back(c);
        }
        for (int j = 0; j < n; ++j) {
            syndrome = g.Add(syndrome, columns[static_cast<size_t>(j)]);
            if (++digits[static_cast<size_t>(j)] < 3) break;
            digits[static_cast<size_t>(j)] = 0;  // three additions brought this digit's part back to zero
        }
    }
    return code;
}

// ---- The table of constructions ----

enum class Method { None, Full, One, Explicit, Sum, DropTreble, DropDouble, TrebleToDouble };

struct Cell {
    int64_t size = INT64_MAX;
    Method method = Method::None;
    std::string how;         // for the report
    Code code;               // Explicit only
    int t1 = 0, d1 = 0, r1 = 0;  // Sum: the first part; the second is the rest
};

class Table {
public:
    Table() {
        for (int t = 0; t <= kMaxCoords; ++t)
            for (int d = 0; t + d <= kMaxCoords; ++d)
                for (int r = 0; r <= kMaxLevel; ++r) {
                    Cell& c = At(t, d, r);
                    if (r >= t + d) {
                        c.size = 1;
                        c.method = Method::One;
                        c.how = "one grid";
                    } else if (r == 0) {
                        c.size = Space(t, d).size;
                        c.method = Method::Full;
                        c.how = "full";
                    }
                }
    }

    Cell& At(int t, int d, int r) { return m_cells[t][d][r]; }
    const Cell& At(int t, int d, int r) const { return m_cells[t][d][r]; }

    bool Offer(int t, int d, int r, Code code, const std::string& how) {
        Dedupe(code);
        Cell& c = At(t, d, r);
        if (code.empty() || static_cast<int64_t>(code.size()) >= c.size) return false;
        if (!Verify(t, d, r, code)) {
            std::fprintf(stderr, "rejected %s for (%d, %d, N-%d): not a cover\n", how.c_str(), t, d, r);
            return false;
        }
        c.size = static_cast<int64_t>(code.size());
        c.method = Method::Explicit;
        c.how = how;
        c.code = std::move(code);
        return true;
    }

    // Spreads every size through the constructions until nothing improves.
    void Propagate() {
        for (bool changed = true; changed;) {
            changed = false;
            for (int n = 1; n <= kMaxCoords; ++n)
                for (int t = 0; t <= n; ++t)
                    for (int r = 1; r <= kMaxLevel; ++r) changed |= Improve(t, n - t, r);
        }
    }

    // The grids of a cell, built from its construction.
    Code Build(int t, int d, int r) const {
        const Cell& c = At(t, d, r);
        switch (c.method) {
            case Method::One:
                return {0};
            case Method::Full: {
                const Space sp(t, d);
                Code all;
                for (int64_t i = 0; i < sp.size; ++i) all.push_back(sp.CodeOfIndex(i));
                return all;
            }
            case Method::Explicit:
                return c.code;
            case Method::Sum: {
                const Code a = Build(c.t1, c.d1, c.r1), b = Build(t - c.t1, d - c.d1, r - c.r1);
                const int d1 = c.d1, t1 = c.t1, d2 = d - c.d1, t2 = t - c.t1;
                Code out;
                out.reserve(a.size() * b.size());
                for (uint32_t x : a)
                    for (uint32_t y : b) {
                        // doubles of a, doubles of b, trebles of a, trebles of b
                        uint32_t code = 0;
                        int at = 0;
                        auto put = [&](uint32_t src, int from, int count) {
                            for (int j = 0; j < count; ++j) code |= ((src >> (2 * (from + j))) & 3) << (2 * at++);
                        };
                        put(x, 0, d1);
                        put(y, 0, d2);
                        put(x, d1, t1);
                        put(y, d2, t2);
                        out.push_back(code);
                    }
                return out;
            }
            case Method::DropTreble:
            case Method::DropDouble:
            case Method::TrebleToDouble: {
                int st = t, sd = d;
                if (c.method == Method::DropTreble) {
                    st = t + 1;
                } else if (c.method == Method::DropDouble) {
                    sd = d + 1;
                } else {
                    st = t + 1;
                    sd = d - 1;
                }
                Code out;
                for (uint32_t x : Build(st, sd, r)) {
                    std::vector<uint8_t> doubles, trebles;
                    for (int j = 0; j < sd; ++j) doubles.push_back((x >> (2 * j)) & 3);
                    for (int j = sd; j < sd + st; ++j) trebles.push_back((x >> (2 * j)) & 3);
                    if (c.method == Method::DropDouble) {
                        doubles.pop_back();
                    } else {
                        const uint8_t last = trebles.back();
                        trebles.pop_back();
                        // A treble's "2" is as far from a double's first sign as from its second.
                        if (c.method == Method::TrebleToDouble) doubles.push_back(last == 2 ? 0 : last);
                    }
                    uint32_t code = 0;
                    int at = 0;
                    for (uint8_t v : doubles) code |= uint32_t(v) << (2 * at++);
                    for (uint8_t v : trebles) code |= uint32_t(v) << (2 * at++);
                    out.push_back(code);
                }
                Dedupe(out);
                return out;
            }
            case Method::None:
                break;
        }
        return {};
    }

private:
    bool Take(Cell& c, int64_t size, Method m, const std::string& how, int t1 = 0, int d1 = 0, int r1 = 0) {
        if (size >= c.size) return false;
        c.size = size;
        c.method = m;
        c.how = how;
        c.code.clear();
        c.t1 = t1;
        c.d1 = d1;
        c.r1 = r1;
        return true;
    }

    bool Improve(int t, int d, int r) {
        Cell& c = At(t, d, r);
        bool changed = false;
        const int n = t + d;
        if (n < kMaxCoords) {
            changed |= Take(c, At(t + 1, d, r).size, Method::DropTreble, "drop a treble of (" + Name(t + 1, d) + ")");
            changed |= Take(c, At(t, d + 1, r).size, Method::DropDouble, "drop a double of (" + Name(t, d + 1) + ")");
        }
        if (d >= 1)
            changed |= Take(c, At(t + 1, d - 1, r).size, Method::TrebleToDouble,
                            "treble to double of (" + Name(t + 1, d - 1) + ")");
        for (int t1 = 0; t1 <= t; ++t1)
            for (int d1 = 0; d1 <= d; ++d1) {
                if (t1 + d1 == 0 || t1 + d1 == n) continue;
                for (int r1 = 0; r1 <= r; ++r1) {
                    const int64_t a = At(t1, d1, r1).size, b = At(t - t1, d - d1, r - r1).size;
                    if (a == INT64_MAX || b == INT64_MAX || a > INT64_MAX / b) continue;
                    if (a * b < c.size)
                        changed |= Take(c, a * b, Method::Sum,
                                        "(" + Name(t1, d1) + " N-" + std::to_string(r1) + ") + (" +
                                            Name(t - t1, d - d1) + " N-" + std::to_string(r - r1) + ")",
                                        t1, d1, r1);
                }
            }
        return changed;
    }

    static std::string Name(int t, int d) { return std::to_string(t) + "T " + std::to_string(d) + "D"; }

    Cell m_cells[kMaxCoords + 1][kMaxCoords + 1][kMaxLevel + 1];
};

// Best sizes known from the public tables, where we were given one.
int64_t BestKnown(int t, int d, int r) {
    static const std::map<std::array<int, 3>, int64_t> known = {
        {{4, 0, 1}, 9},    {{5, 0, 1}, 27},   {{6, 0, 1}, 73},   {{7, 0, 1}, 186},  {{8, 0, 1}, 486},
        {{9, 0, 1}, 1269}, {{13, 0, 1}, 59049}, {{5, 0, 2}, 8},  {{6, 0, 2}, 17},   {{7, 0, 2}, 34},
        {{8, 0, 2}, 81},   {{9, 0, 2}, 219},  {{10, 0, 2}, 555}, {{11, 0, 2}, 729}, {{6, 0, 3}, 6},
        {{7, 0, 3}, 12},   {{8, 0, 3}, 27},   {{9, 0, 3}, 54},   {{10, 0, 3}, 105}, {{0, 7, 1}, 16},
        {{3, 3, 1}, 24},   {{2, 6, 1}, 64},   {{4, 4, 1}, 128},  {{4, 5, 2}, 48},
    };
    const auto it = known.find({t, d, r});
    return it == known.end() ? 0 : it->second;
}

// ---- The program's reduction engine ----

class CGoOnCallback : public CReductorCallback {
public:
    int32_t Poll(const CReductorEngine&) override { return kReductorGoOn; }
    int32_t OnPreparationProgress(const CReductorEngine&, int32_t, int32_t, int32_t) override { return kReductorGoOn; }
    int32_t OnStability(const CReductorEngine&, int32_t, int32_t, int32_t) override { return kReductorGoOn; }
};

// The grid of a system: trebles on the first matches, then the doubles "1" and draw.
CGrid SystemGrid(int t, int d) {
    CGrid grid;
    grid.Clear();
    for (int m = 0; m < kMaxMatches; ++m) grid.SetSignSet(m, m < t ? SIGN_ALL : m < t + d ? (SIGN_1 | SIGN_N) : SIGN_1);
    return grid;
}

uint32_t CodeOfGrid(const CPackedGrid& p, int t, int d) {
    uint32_t code = 0;
    for (int j = 0; j < d; ++j) code |= uint32_t(p.GetSign(t + j) == SIGN_N) << (2 * j);
    for (int j = 0; j < t; ++j) {
        const uint8_t s = p.GetSign(j);
        code |= uint32_t(s == SIGN_1 ? 0 : s == SIGN_N ? 1 : 2) << (2 * (d + j));
    }
    return code;
}

// The engine's smallest cover of the full system, started from the given one; empty when
// it found none.
Code ReduceWithEngine(int t, int d, int r, const Code& start, int32_t iterations) {
    SetNbMatch(kMaxMatches);
    SetMaxIteration(iterations);
    SetStepIteration(std::max(100, iterations / 10));
    const CPackedGridList targets = DevelopGrid(SystemGrid(t, d), false);
    // The development runs match 0 fastest: the trebles, then the doubles.
    CPackedGridList first = CPackedGridList::MakeEmpty();
    for (uint32_t c : start) {
        int64_t index = 0, weight = 1;
        for (int j = 0; j < t; ++j, weight *= 3) index += ((c >> (2 * (d + j))) & 3) * weight;
        for (int j = 0; j < d; ++j, weight *= 2) index += ((c >> (2 * j)) & 3) * weight;
        first.Add(*targets[static_cast<int32_t>(index)]);
    }
    CReductorStabilisation engine;
    CGoOnCallback callback;
    engine.SetCallback(&callback);
    engine.SetGrids(targets);
    engine.SetMode(CReductorEngine::MODE_COVERAGE);
    engine.SetCoveragePercent(100);
    engine.SetGuarantee(r);
    engine.SetStartSolution(first);
    const int32_t best = engine.Run();
    Code code;
    for (int32_t i = 0; i < best; ++i) code.push_back(CodeOfGrid(*engine.GetCandidate(engine.GetResult()[static_cast<size_t>(i)]), t, d));
    return code;
}

struct Options {
    std::string output = "data/Korvella.dat";
    double stepSeconds = 3.0;    // at most, per size tried in the search
    double entrySeconds = 90.0;  // at most, per entry
    int threads = 6;
    // Many checks with a short search each find more than a few with a long one.
    int cosetAttempts = 30;
    double cosetStepSeconds = 0.05;
    double cosetSeconds = 0.3;
    int64_t engineLimit = 2500;  // points of the largest space given to the reduction engine
    int32_t engineIterations = 20000;
    int64_t searchLimit = 200000;  // points of the largest space searched
    int linearTries = 3000;
    uint64_t seed = 20240611;
};

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--quick") {
            o.stepSeconds = 0.1;
            o.entrySeconds = 0.5;
            o.searchLimit = 20000;
            o.linearTries = 200;
            o.cosetAttempts = 2;
            o.engineLimit = 300;
            o.engineIterations = 1000;
        } else if (a == "--seconds" && i + 1 < argc) {
            o.stepSeconds = std::atof(argv[++i]);
            o.entrySeconds = 30 * o.stepSeconds;
        } else if (a == "--threads" && i + 1 < argc) {
            o.threads = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--seed" && i + 1 < argc) {
            o.seed = std::strtoull(argv[++i], nullptr, 10);
        } else {
            o.output = a;
        }
    }
    return o;
}

// The file as CSystemsLibrary reads it: count, the entries, then their grids.
void WriteFile(const std::string& path, const std::vector<std::array<int, 3>>& keys, const std::vector<Code>& codes) {
    CArchive ar;
    ar << static_cast<int32_t>(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        ar << int32_t{keys[i][2]} << int32_t{keys[i][0]} << int32_t{keys[i][1]} << static_cast<int32_t>(codes[i].size());
    for (const Code& code : codes)
        for (uint32_t c : code) ar << c;
    CArchive::WriteFile(path, ar.Bytes());
}

// The systems of an existing file, by (trebles, doubles, level); none when it does not load.
std::map<std::array<int, 3>, Code> ReadSystems(const std::string& path) {
    std::map<std::array<int, 3>, Code> systems;
    CSystemsLibrary lib;
    try {
        if (!lib.Load(path)) return systems;
    } catch (const std::exception&) {
        return systems;
    }
    SetNbMatch(kMaxMatches);
    for (const CSystemEntry& e : lib.GetStoredEntries()) {
        if (e.trebles < 0 || e.level < 1 || e.level > kMaxLevel) continue;
        int32_t count;
        const CPackedGridList list = lib.Expand(SystemGrid(e.trebles, e.doubles), e.level, count);
        Code& code = systems[{e.trebles, e.doubles, e.level}];
        for (const CPackedGrid* p : list) code.push_back(CodeOfGrid(*p, e.trebles, e.doubles));
    }
    ResetGridSettings();
    return systems;
}

// Reads the file back and checks every stored system through the library's own expansion.
bool CheckThroughLibrary(const std::string& path) {
    CSystemsLibrary lib;
    if (!lib.Load(path)) return false;
    SetNbMatch(16);
    bool ok = true;
    for (const CSystemEntry& e : lib.GetStoredEntries()) {
        // Trebles first, then the doubles "N2", so the file's order (doubles first) is exercised.
        CGrid grid;
        grid.Clear();
        for (int m = 0; m < 16; ++m) grid.SetSignSet(m, SIGN_1);
        for (int m = 0; m < e.trebles; ++m) grid.SetSignSet(m, SIGN_ALL);
        for (int m = e.trebles; m < e.trebles + e.doubles; ++m) grid.SetSignSet(m, SIGN_N | SIGN_2);
        int32_t count;
        const CPackedGridList list = lib.Expand(grid, e.level, count);
        if (count != e.grids) {
            ok = false;
            continue;
        }
        Code code;
        for (const CPackedGrid* p : list) {
            uint32_t c = 0;
            for (int j = 0; j < e.doubles; ++j) c |= uint32_t(p->GetSign(e.trebles + j) == SIGN_2) << (2 * j);
            for (int j = 0; j < e.trebles; ++j) {
                const uint8_t s = p->GetSign(j);
                c |= uint32_t(s == SIGN_1 ? 0 : s == SIGN_N ? 1 : 2) << (2 * (e.doubles + j));
            }
            code.push_back(c);
        }
        if (!Verify(e.trebles, e.doubles, e.level, code)) {
            std::fprintf(stderr, "(%d, %d, N-%d) does not cover through the library\n", e.trebles, e.doubles, e.level);
            ok = false;
        }
    }
    ResetGridSettings();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const Options opt = ParseOptions(argc, argv);
    const auto begin = Clock::now();
    std::mt19937 rng(static_cast<uint32_t>(opt.seed));
    Table table;

    // Linear codes of one radix.
    for (int q : {2, 3})
        for (int n = 2; n <= kMaxCoords; ++n)
            for (int r = 1; r <= kMaxLevel && r < n; ++r) {
                const int t = q == 3 ? n : 0, d = q == 2 ? n : 0;
                if (Space(t, d).size > 3 * 1594323) continue;  // 3^14: enumerating the words gets slow
                Code code = BestLinear(q, n, r, rng, opt.linearTries);
                if (code.empty()) continue;
                const int k = static_cast<int>(std::lround(std::log(double(code.size())) / std::log(double(q))));
                const std::string name = std::string(q == 3 ? "ternary" : "binary") + " linear [" +
                                         std::to_string(n) + "," + std::to_string(k) + "]";
                table.Offer(t, d, r, std::move(code), name);
            }
    table.Offer(11, 0, 2, TernaryGolay(), "ternary Golay [11,6]");
    // The file being replaced: the searches are random, so a new run never loses what an
    // earlier one found.
    for (auto& [key, code] : ReadSystems(opt.output)) table.Offer(key[0], key[1], key[2], std::move(code), "earlier file");
    table.Propagate();
    std::printf("constructions ready after %.1f s\n", Seconds(begin));

    // Unions of cosets of ternary codes, for trebles only, over several check sizes.
    {
        struct Job {
            int n, m, r, attempt;
        };
        std::vector<Job> jobs;
        for (int n = 5; n <= 13; ++n)
            for (int r = 1; r <= kMaxLevel && r < n - 1; ++r)
                for (int m = 3; m <= std::min(n, 9); ++m)
                    for (int attempt = 0; attempt < opt.cosetAttempts; ++attempt) jobs.push_back({n, m, r, attempt});
        std::mutex tableMutex;
        std::atomic<size_t> nextJob{0};
        auto worker = [&] {
            for (size_t i = nextJob++; i < jobs.size(); i = nextJob++) {
                const Job j = jobs[i];
                {
                    std::lock_guard<std::mutex> lock(tableMutex);
                    const int64_t best = table.At(j.n, 0, j.r).size;
                    // Even one coset would not beat what we have, or nothing can.
                    if (best <= SphereBound(j.n, 0, j.r) || Space(j.n - j.m, 0).size >= best) continue;
                }
                Code code = CosetCover(j.n, j.m, j.r, opt.seed * 31 + static_cast<uint64_t>(i), opt.cosetStepSeconds,
                                       opt.cosetSeconds);
                const int64_t words = static_cast<int64_t>(code.size());
                std::lock_guard<std::mutex> lock(tableMutex);
                const int64_t before = table.At(j.n, 0, j.r).size;
                const std::string how = std::to_string(words / Space(j.n - j.m, 0).size) + " cosets of a [" +
                                        std::to_string(j.n) + "," + std::to_string(j.n - j.m) + "] code";
                if (table.Offer(j.n, 0, j.r, std::move(code), how)) {
                    std::printf("cosets (%2d, 0, N-%d): %lld -> %lld\n", j.n, j.r, static_cast<long long>(before),
                                static_cast<long long>(words));
                    std::fflush(stdout);
                }
            }
        };
        std::vector<std::thread> workers;
        for (int i = 0; i < opt.threads; ++i) workers.emplace_back(worker);
        for (std::thread& w : workers) w.join();
        table.Propagate();
        std::printf("coset covers ready after %.1f s\n", Seconds(begin));
    }

    // Tabu search on every space small enough, smallest first, so sums of the results help later ones.
    std::vector<std::array<int, 3>> searchOrder;
    for (int r = 1; r <= kMaxLevel; ++r)
        for (int t = 0; t <= kMaxCoords; ++t)
            for (int d = 0; t + d <= kMaxCoords; ++d)
                if (t + d > r && Space(t, d).size <= opt.searchLimit) searchOrder.push_back({t, d, r});
    std::sort(searchOrder.begin(), searchOrder.end(), [](const auto& a, const auto& b) {
        return Space(a[0], a[1]).size < Space(b[0], b[1]).size;
    });
    // Several searches at once; each starts from the best construction known when it starts,
    // and its result feeds the table (and the sums built on it) as soon as it ends.
    std::mutex tableMutex;
    std::atomic<size_t> nextJob{0};
    auto worker = [&] {
        for (size_t job = nextJob++; job < searchOrder.size(); job = nextJob++) {
            const auto [t, d, r] = searchOrder[job];
            Code start;
            int64_t before;
            {
                std::lock_guard<std::mutex> lock(tableMutex);
                before = table.At(t, d, r).size;
                if (before <= SphereBound(t, d, r) || before > 20000) continue;
                start = table.Build(t, d, r);
            }
            const auto begun = Clock::now();
            // Small spaces settle quickly; the time per size grows with the space.
            const double size = double(Space(t, d).size);
            const double step = std::min(opt.stepSeconds, std::max(0.3, size * 3e-5));
            CoverSearch search(t, d, r, opt.seed + static_cast<uint64_t>(t * 1000 + d * 10 + r));
            Code found = search.Improve(start, step, std::min(opt.entrySeconds, 30 * step));
            std::lock_guard<std::mutex> lock(tableMutex);
            if (!found.empty() && table.Offer(t, d, r, std::move(found), "tabu search")) {
                std::printf("search (%2d, %2d, N-%d): %lld -> %lld in %.1f s\n", t, d, r, static_cast<long long>(before),
                            static_cast<long long>(table.At(t, d, r).size), Seconds(begun));
                std::fflush(stdout);
                table.Propagate();
            }
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < std::max(1, opt.threads - 1); ++i) workers.emplace_back(worker);
    // The program's own reduction engine beside them, on one thread: it works on the
    // process-wide number of matches and random generator.
    workers.emplace_back([&] {
        for (const auto& [t, d, r] : searchOrder) {
            if (Space(t, d).size > opt.engineLimit) continue;
            Code start;
            {
                std::lock_guard<std::mutex> lock(tableMutex);
                if (table.At(t, d, r).size <= SphereBound(t, d, r)) continue;
                start = table.Build(t, d, r);
            }
            const auto begun = Clock::now();
            Code found = ReduceWithEngine(t, d, r, start, opt.engineIterations);
            std::lock_guard<std::mutex> lock(tableMutex);
            const int64_t before = table.At(t, d, r).size;
            if (!found.empty() && table.Offer(t, d, r, std::move(found), "reduction engine")) {
                std::printf("engine (%2d, %2d, N-%d): %lld -> %lld in %.1f s\n", t, d, r, static_cast<long long>(before),
                            static_cast<long long>(table.At(t, d, r).size), Seconds(begun));
                std::fflush(stdout);
                table.Propagate();
            }
        }
    });
    for (std::thread& w : workers) w.join();
    std::printf("search done after %.1f s\n", Seconds(begin));

    // What goes into the file: every system within the limits, smallest first, leaving out
    // doubles-only systems that the library derives at no extra cost.
    struct Choice {
        int t, d, r;
        int64_t size;
    };
    std::vector<Choice> candidates;
    for (int r = 1; r <= kMaxLevel; ++r)
        for (int t = 0; t <= kMaxCoords; ++t)
            for (int d = 0; t + d <= kMaxCoords; ++d)
                if (t + d >= 1) candidates.push_back({t, d, r, table.At(t, d, r).size});
    // The systems of the public tables first, then the smallest.
    std::sort(candidates.begin(), candidates.end(), [](const Choice& a, const Choice& b) {
        const bool ka = BestKnown(a.t, a.d, a.r) > 0, kb = BestKnown(b.t, b.d, b.r) > 0;
        if (ka != kb) return ka;
        return a.size != b.size ? a.size < b.size : std::tie(a.r, a.t, a.d) < std::tie(b.r, b.t, b.d);
    });
    std::map<std::array<int, 3>, Code> chosen;
    std::vector<Choice> tooLarge;
    int64_t used = 0;
    for (const Choice& c : candidates) {
        if (c.size > kMaxEntryGrids || used + c.size > kGridBudget) {
            tooLarge.push_back(c);
            continue;
        }
        chosen[{c.t, c.d, c.r}] = {};
        used += c.size;
    }
    // Doubles-only systems: derived from the largest stored one below, times 2 per extra double.
    int derivedLeftOut = 0;
    for (int r = 1; r <= kMaxLevel; ++r) {
        int64_t below = -1;
        int belowDoubles = 0;
        for (int n = 0; n <= kMaxCoords; ++n) {
            const auto key = std::array<int, 3>{0, n, r};
            if (!chosen.count(key)) continue;
            const int64_t own = table.At(0, n, r).size;
            if (below > 0 && below << (n - belowDoubles) <= own) {
                chosen.erase(key);
                ++derivedLeftOut;
                continue;
            }
            below = own;
            belowDoubles = n;
        }
    }

    std::vector<std::array<int, 3>> keys;  // {t, d, r}, in the file's order
    std::vector<Code> codes;
    for (int r = 1; r <= kMaxLevel; ++r)
        for (int t = 0; t <= kMaxCoords; ++t)
            for (int d = 0; t + d <= kMaxCoords; ++d) {
                if (!chosen.count({t, d, r})) continue;
                Code code = table.Build(t, d, r);
                Dedupe(code);
                if (static_cast<int64_t>(code.size()) != table.At(t, d, r).size || !Verify(t, d, r, code)) {
                    std::fprintf(stderr, "(%d, %d, N-%d): construction gave no cover; left out\n", t, d, r);
                    continue;
                }
                keys.push_back({t, d, r});
                codes.push_back(std::move(code));
            }

    // The quality table.
    std::printf("\n%-6s %-3s %-3s %9s %9s %9s %7s %7s  %s\n", "level", "T", "D", "grids", "known", "sphere", "/known",
                "/sphere", "construction");
    struct Ratio {
        double value;
        std::array<int, 3> key;
        int64_t grids, reference;
    };
    std::vector<Ratio> toKnown, toSphere;
    int64_t total = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto [t, d, r] = keys[i];
        const int64_t grids = static_cast<int64_t>(codes[i].size());
        const int64_t known = BestKnown(t, d, r), sphere = SphereBound(t, d, r);
        total += grids;
        char knownText[16] = "-", knownRatio[16] = "-";
        if (known) {
            std::snprintf(knownText, sizeof knownText, "%lld", static_cast<long long>(known));
            std::snprintf(knownRatio, sizeof knownRatio, "%.3f", double(grids) / double(known));
            toKnown.push_back({double(grids) / double(known), keys[i], grids, known});
        }
        toSphere.push_back({double(grids) / double(sphere), keys[i], grids, sphere});
        std::printf("N-%-4d %-3d %-3d %9lld %9s %9lld %7s %7.3f  %s\n", r, t, d, static_cast<long long>(grids), knownText,
                    static_cast<long long>(sphere), knownRatio, double(grids) / double(sphere), table.At(t, d, r).how.c_str());
    }
    auto worst = [](std::vector<Ratio>& v, const char* title) {
        std::sort(v.begin(), v.end(), [](const Ratio& a, const Ratio& b) { return a.value > b.value; });
        std::printf("\nworst ratios to the %s:\n", title);
        for (size_t i = 0; i < v.size() && i < 10; ++i)
            std::printf("  N-%d %2dT %2dD: %lld grids for %lld (%.3f)\n", v[i].key[2], v[i].key[0], v[i].key[1],
                        static_cast<long long>(v[i].grids), static_cast<long long>(v[i].reference), v[i].value);
    };
    worst(toKnown, "best known sizes");
    worst(toSphere, "sphere-covering bound");
    std::printf("\n%zu systems stored, %lld grids; %d doubles-only systems left to the derivation; %zu too large:\n",
                keys.size(), static_cast<long long>(total), derivedLeftOut, tooLarge.size());
    std::sort(tooLarge.begin(), tooLarge.end(), [](const Choice& a, const Choice& b) {
        return std::tie(a.r, a.t, a.d) < std::tie(b.r, b.t, b.d);
    });
    for (const Choice& c : tooLarge)
        std::printf("  N-%d %2dT %2dD (%lld grids)\n", c.r, c.t, c.d, static_cast<long long>(c.size));

    WriteFile(opt.output, keys, codes);
    if (!CheckThroughLibrary(opt.output)) {
        std::fprintf(stderr, "the written file does not read back as covers\n");
        return 1;
    }
    std::printf("wrote %s, checked through the library, in %.1f s\n", opt.output.c_str(), Seconds(begin));
    return 0;
}
