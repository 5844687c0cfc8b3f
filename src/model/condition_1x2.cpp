#include "model/condition_1x2.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "model/grid.h"
#include "platform/archive.h"

namespace {

constexpr int kNone = 3;

// Sign index of a nibble: 0 "1", 1 draw, 2 "2", kNone for anything but a single sign.
constexpr int kSignIndex[16] = {kNone, 0, 1, kNone, 2, kNone, kNone, kNone,
                                kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};

constexpr uint64_t kLow = 0x1111111111111111ULL;

// The nibbles of a packed word in reverse order: nibble m becomes nibble 15 - m.
inline uint64_t ReverseNibbles(uint64_t x) {
    x = __builtin_bswap64(x);
    return ((x >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((x & 0x0F0F0F0F0F0F0F0FULL) << 4);
}

// One low bit per non-zero nibble.
inline uint64_t NonZeroNibbles(uint64_t x) { return (x | (x >> 1) | (x >> 2) | (x >> 3)) & kLow; }

// The default target has no popcount instruction, and the library call that replaces it
// would cost more than the rest of the test.
inline int BitCount(uint64_t x) {
#if defined(__POPCNT__)
    return std::popcount(x);
#else
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
#endif
}

// True when x (one low bit per nibble) holds a run of at least k such bits. The loop runs
// a number of times fixed by the bounds, not by the grid, so it costs no misprediction.
inline bool HasRun(uint64_t x, int k) {
    if (k > kMaxMatches) return false;
    for (int i = 1; i < k; ++i) x &= x >> 4;
    return x != 0;
}

// The longest run of the sign whose matches are the nibbles of x, at least 1, within lo..hi.
inline bool RunWithin(uint64_t x, int32_t lo, int32_t hi, int n) {
    if (hi < 1 || hi < lo) return false;
    if (lo > 1 && !HasRun(x, lo)) return false;
    return hi >= n || !HasRun(x, hi + 1);
}

inline bool Within(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

}  // namespace

CCondition1X2::CCondition1X2() { ResetToDefaults(); }

void CCondition1X2::ComputeStatistics(const CPackedGrid& grid, int32_t out[kStatCount]) {
    ComputeStatistics(grid, GetNbMatch(), out);
}

void CCondition1X2::ComputeStatistics(const CPackedGrid& grid, int nbMatch, int32_t out[kStatCount]) {
    const int n = std::clamp(nbMatch, 0, kMaxMatches);
    int s[kMaxMatches];
    for (int m = 0; m < n; ++m) s[m] = kSignIndex[grid.GetSign(m)];

    int count[3] = {0, 0, 0};
    int run[3] = {0, 0, 0};
    int longest[3] = {1, 1, 1};
    int alternations = 0, symmetrical = 0, diagonals = 0;
    for (int m = 0; m < n; ++m) {
        const int sign = s[m];
        if (m > 0 && sign != s[m - 1]) {
            ++alternations;
            if (m >= 2 && s[m - 1] == 1 && ((s[m - 2] == 0 && sign == 2) || (s[m - 2] == 2 && sign == 0))) ++diagonals;
        }
        for (int k = 0; k < 3; ++k) run[k] = (k == sign) ? run[k] + 1 : 0;
        if (sign != kNone) {
            ++count[sign];
            longest[sign] = std::max(longest[sign], run[sign]);
        }
        if (m < n / 2 && sign == s[n - 1 - m]) ++symmetrical;
    }

    // Windows of 2, 3 and 4 signs as base-3 numbers; a window with a non-single sign is skipped.
    bool seen2[9] = {}, seen3[27] = {}, seen4[81] = {};
    int distinct[3] = {0, 0, 0};
    for (int m = 0; m < n; ++m) {
        int code = 0;
        for (int len = 1; len <= 4 && m + len <= n; ++len) {
            const int sign = s[m + len - 1];
            if (sign == kNone) break;
            code = code * 3 + sign;
            bool* seen = len == 2 ? seen2 : len == 3 ? seen3 : len == 4 ? seen4 : nullptr;
            if (seen != nullptr && !seen[code]) {
                seen[code] = true;
                ++distinct[len - 2];
            }
        }
    }

    out[STAT_NB_1] = count[0];
    out[STAT_NB_N] = count[1];
    out[STAT_NB_2] = count[2];
    out[STAT_RUN_1] = longest[0];
    out[STAT_RUN_N] = longest[1];
    out[STAT_RUN_2] = longest[2];
    out[STAT_ALTERNATIONS] = alternations;
    out[STAT_SYMMETRICAL] = symmetrical;
    out[STAT_DIAGONALS] = diagonals;
    out[STAT_PAIRS] = distinct[0];
    out[STAT_TRIPLES] = distinct[1];
    out[STAT_QUADRUPLES] = distinct[2];
}

bool CCondition1X2::IsWithinBounds(const int32_t stats[kStatCount]) const {
    for (int k = 0; k < kStatCount; ++k)
        if (!Within(stats[k], m_min[k], m_max[k])) return false;
    return true;
}

// The same statistics from the packed word, one nibble per match, cheapest tests first.
bool CCondition1X2::IsAccepted(const CPackedGrid& grid) const {
    const int n = GetNbMatch();
    const uint64_t game = PackedMatchMask(n);
    const uint64_t w = grid.Word() & game;
    // One low bit per match that holds that sign.
    const uint64_t low1 = w & kLow, lowN = (w >> 1) & kLow, low2 = (w >> 2) & kLow;
    if (low1 + lowN + low2 != (kLow & game) || (w & (kLow << 3)) != 0) {
        // Not a single grid: rare enough for the plain walk.
        int32_t stats[kStatCount];
        ComputeStatistics(grid, n, stats);
        return IsWithinBounds(stats);
    }
    if (!Within(CountMatchBits(low1), m_min[STAT_NB_1], m_max[STAT_NB_1]) ||
        !Within(CountMatchBits(lowN), m_min[STAT_NB_N], m_max[STAT_NB_N]) ||
        !Within(CountMatchBits(low2), m_min[STAT_NB_2], m_max[STAT_NB_2]))
        return false;

    if (!RunWithin(low1, m_min[STAT_RUN_1], m_max[STAT_RUN_1], n) ||
        !RunWithin(lowN, m_min[STAT_RUN_N], m_max[STAT_RUN_N], n) ||
        !RunWithin(low2, m_min[STAT_RUN_2], m_max[STAT_RUN_2], n))
        return false;

    // Nibble m: match m + 1 differs from match m.
    const uint64_t changes = NonZeroNibbles(w ^ (w >> 4)) & PackedMatchMask(n - 1);
    if (!Within(CountMatchBits(changes), m_min[STAT_ALTERNATIONS], m_max[STAT_ALTERNATIONS])) return false;

    // Nibble m of the mirror is match n - 1 - m.
    const uint64_t mirror = ReverseNibbles(w) >> (4 * (kMaxMatches - n));
    const int half = n / 2;
    const int symmetrical = half - CountMatchBits(NonZeroNibbles(w ^ mirror) & PackedMatchMask(half));
    if (!Within(symmetrical, m_min[STAT_SYMMETRICAL], m_max[STAT_SYMMETRICAL])) return false;

    const uint64_t diagonals = (low1 & (lowN >> 4) & (low2 >> 8)) | (low2 & (lowN >> 4) & (low1 >> 8));
    if (!Within(CountMatchBits(diagonals), m_min[STAT_DIAGONALS], m_max[STAT_DIAGONALS])) return false;

    // The windows, skipped when their bounds hold for every single grid.
    const bool pairsFree = m_min[STAT_PAIRS] <= 1 && m_max[STAT_PAIRS] >= std::min(n - 1, 9);
    const bool triplesFree = m_min[STAT_TRIPLES] <= 1 && m_max[STAT_TRIPLES] >= n - 2;
    const bool quadsFree = m_min[STAT_QUADRUPLES] <= (n > 3 ? 1 : 0) && m_max[STAT_QUADRUPLES] >= n - 3;
    if (pairsFree && triplesFree && quadsFree) return true;

    // Two bits per match, the sign index, so that a window is a shift away; as base-4
    // numbers with digits 0..2, pairs fit 16 flags, triples 64 and quadruples 3 x 64.
    uint64_t x = (w >> 1) & 0x3333333333333333ULL;
    x = (x | (x >> 2)) & 0x0F0F0F0F0F0F0F0FULL;
    x = (x | (x >> 4)) & 0x00FF00FF00FF00FFULL;
    x = (x | (x >> 8)) & 0x0000FFFF0000FFFFULL;
    const uint32_t codes = static_cast<uint32_t>(x | (x >> 16));

    if (!pairsFree) {
        uint32_t seen = 0;
        for (int m = 0; m + 2 <= n; ++m) seen |= 1u << ((codes >> (2 * m)) & 0xF);
        if (!Within(BitCount(seen), m_min[STAT_PAIRS], m_max[STAT_PAIRS])) return false;
    }
    if (!triplesFree) {
        uint64_t seen = 0;
        for (int m = 0; m + 3 <= n; ++m) seen |= uint64_t{1} << ((codes >> (2 * m)) & 0x3F);
        if (!Within(BitCount(seen), m_min[STAT_TRIPLES], m_max[STAT_TRIPLES])) return false;
    }
    if (!quadsFree) {
        // Kept in registers: the last sign picks the word.
        uint64_t seen0 = 0, seen1 = 0, seen2 = 0;
        for (int m = 0; m + 4 <= n; ++m) {
            const uint32_t code = codes >> (2 * m);
            const uint64_t bit = uint64_t{1} << (code & 0x3F);
            const uint32_t last = (code >> 6) & 3;
            seen0 |= last == 0 ? bit : 0;
            seen1 |= last == 1 ? bit : 0;
            seen2 |= last == 2 ? bit : 0;
        }
        if (!Within(BitCount(seen0) + BitCount(seen1) + BitCount(seen2), m_min[STAT_QUADRUPLES], m_max[STAT_QUADRUPLES]))
            return false;
    }
    return true;
}

void CCondition1X2::ComputeDefaults(int n, int32_t min[kStatCount], int32_t max[kStatCount]) {
    const int32_t mins[kStatCount] = {0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, n > 3 ? 1 : 0};
    const int32_t maxs[kStatCount] = {n, n, n, n, n, n, n - 1, n / 2, (n - 1) / 2, std::min(n - 1, 9), n - 2, n - 3};
    std::memcpy(min, mins, sizeof mins);
    std::memcpy(max, maxs, sizeof maxs);
}

void CCondition1X2::Reset() { ComputeDefaults(GetNbMatch(), m_defaultMin, m_defaultMax); }

// The defaults of the new game; the current bounds stay as the user set them.
void CCondition1X2::AdaptToMatchCount(int32_t /*otherNbMatch*/) { Reset(); }

void CCondition1X2::ResetToDefaults() {
    Reset();
    std::memcpy(m_min, m_defaultMin, sizeof m_min);
    std::memcpy(m_max, m_defaultMax, sizeof m_max);
}

int CCondition1X2::StoredStatCount(int32_t version) { return version <= 1 ? 8 : version == 2 ? 9 : kStatCount; }

void CCondition1X2::Serialize(CArchive& ar, int32_t version) {
    const int stored = StoredStatCount(version);
    int32_t* blocks[4] = {m_min, m_max, m_defaultMin, m_defaultMax};
    if (ar.IsStoring()) {
        for (int32_t* block : blocks)
            for (int k = 0; k < stored; ++k) ar << block[k];
        return;
    }
    // Read everything before changing anything, so a short file leaves the bounds as they were.
    int32_t read[4][kStatCount];
    for (auto& block : read)
        for (int k = 0; k < stored; ++k) ar >> block[k];
    ResetToDefaults();
    for (int b = 0; b < 4; ++b) std::memcpy(blocks[b], read[b], sizeof(int32_t) * static_cast<size_t>(stored));
}

void CCondition1X2::Assign(const CCondition& other) {
    const auto* o = dynamic_cast<const CCondition1X2*>(&other);
    if (o == nullptr || o == this) return;
    std::memcpy(m_min, o->m_min, sizeof m_min);
    std::memcpy(m_max, o->m_max, sizeof m_max);
    std::memcpy(m_defaultMin, o->m_defaultMin, sizeof m_defaultMin);
    std::memcpy(m_defaultMax, o->m_defaultMax, sizeof m_defaultMax);
}

std::unique_ptr<CCondition> CCondition1X2::Clone() const {
    auto c = std::make_unique<CCondition1X2>();
    c->Assign(*this);
    return c;
}

bool CCondition1X2::IsEqual(const CCondition& other) const {
    const auto* o = dynamic_cast<const CCondition1X2*>(&other);
    return o != nullptr && std::memcmp(m_min, o->m_min, sizeof m_min) == 0 &&
           std::memcmp(m_max, o->m_max, sizeof m_max) == 0 &&
           std::memcmp(m_defaultMin, o->m_defaultMin, sizeof m_defaultMin) == 0 &&
           std::memcmp(m_defaultMax, o->m_defaultMax, sizeof m_defaultMax) == 0;
}
