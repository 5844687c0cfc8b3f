#pragma once
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

// Per candidate its gain (the uncovered targets it would cover), how many candidates hold
// each gain, and per level 1 to kLevels one bit per candidate set when its gain reaches the
// level, with one summary bit per word of 64 so that a scan skips empty stretches. A gain
// change touches its own word and summary only; the scans go in candidate order.
class CGainLevels {
public:
    static constexpr int32_t kLevels = 16;
    // Gains are kept in 16 bits: half the bytes that every trial pick scatters its updates
    // over. A retired candidate sits at kRetired, which no list of at most kMaxGain targets
    // can lift to 0 nor push out of range.
    using TGain = int16_t;
    static constexpr int32_t kMaxGain = 16383;
    static constexpr int32_t kRetired = -16384;

    bool empty() const { return m_gains.empty(); }
    void Clear();
    // n candidates of gain 0; gains run from 0 to maxGain (below 0 for retired ones).
    void Assign(size_t n, int32_t maxGain);
    int32_t operator[](int32_t c) const { return m_gains[static_cast<size_t>(c)]; }
    void Prefetch(int32_t c) const { __builtin_prefetch(&m_gains[static_cast<size_t>(c)], 1); }
    bool Held() const { return m_held; }
    // Sets a gain and all its level bits.
    void Set(int32_t c, int32_t gain);

    void Shift(int32_t c, int32_t delta) {
        TGain& slot = m_gains[static_cast<size_t>(c)];
        const int32_t old = slot;
        const int32_t g = old + delta;
        slot = static_cast<TGain>(g);
        Count(old, -1);
        Count(g, +1);
        if (m_held) return;
        if (delta > 0) {
            if (g >= 1 && g <= kLevels) SetBit(g, c);
        } else if (old >= 1 && old <= kLevels) {
            ClearBit(old, c);
        }
    }

    // The greatest gain at most upTo that some candidate holds, 0 when none is above 0.
    int32_t Max(int32_t upTo) const {
        int32_t g = std::min(upTo, static_cast<int32_t>(m_counts.size()) - 1);
        while (g > 0 && m_counts[static_cast<size_t>(g)] == 0) --g;
        return std::max(g, 0);
    }
    // True when some picks candidates of the greatest gains, gains up to upTo, hold need
    // targets together.
    bool TopGainsReach(int64_t need, int64_t picks, int32_t upTo) const {
        for (int32_t g = Max(upTo); g > 0 && picks > 0; --g) {
            const int64_t n = std::min<int64_t>(picks, m_counts[static_cast<size_t>(g)]);
            need -= n * g;
            if (need <= 0) return true;
            picks -= n;
        }
        return need <= 0;
    }
    // The first candidate in from..to-1 whose bit of level (1..kLevels) is set, -1 when none.
    int32_t Next(int32_t level, int32_t from, int32_t to) const;
    // The first candidate in from..n-1 of gain exactly g (g > 0 and at most the greatest
    // gain); valid while the gains have only fallen since the bits were last exact.
    int32_t FirstOfGain(int32_t g, int32_t from) const;

    // A copy for a greedy trial: its bits stay as they were while its gains move (only
    // fall, in a greedy loop), and only the levels up to its greatest gain are kept. The
    // buffers are reused from one trial to the next.
    void CopyHeld(const CGainLevels& other);

    size_t MemoryBytes() const;

private:
    void Count(int32_t g, int32_t delta) {
        if (static_cast<uint32_t>(g) < m_counts.size()) m_counts[static_cast<size_t>(g)] += delta;
    }
    uint64_t* Level(int32_t level) { return m_bits.data() + static_cast<size_t>(level - 1) * m_words; }
    const uint64_t* Level(int32_t level) const { return m_bits.data() + static_cast<size_t>(level - 1) * m_words; }
    uint64_t* Summary(int32_t level) { return m_summary.data() + static_cast<size_t>(level - 1) * m_summaryWords; }
    const uint64_t* Summary(int32_t level) const {
        return m_summary.data() + static_cast<size_t>(level - 1) * m_summaryWords;
    }
    void SetBit(int32_t level, int32_t c) {
        const size_t w = static_cast<size_t>(c) >> 6;
        Level(level)[w] |= uint64_t{1} << (c & 63);
        Summary(level)[w >> 6] |= uint64_t{1} << (w & 63);
    }
    void ClearBit(int32_t level, int32_t c) {
        const size_t w = static_cast<size_t>(c) >> 6;
        uint64_t& word = Level(level)[w];
        word &= ~(uint64_t{1} << (c & 63));
        if (word == 0) Summary(level)[w >> 6] &= ~(uint64_t{1} << (w & 63));
    }

    std::vector<TGain> m_gains;
    std::vector<int32_t> m_counts;  // per gain 0..maxGain, the candidates that hold it
    std::vector<uint64_t> m_bits;
    std::vector<uint64_t> m_summary;
    size_t m_words = 0;
    size_t m_summaryWords = 0;
    int32_t m_size = 0;
    bool m_held = false;
};
