/*
 * Keeps the gains of candidates so that a greedy loop can find the greatest gain and the first
 * candidate holding it without reading them all. Three views normally change together: the gains,
 * the count per gain, and the level bits with their summary. A held copy lets its bits go stale,
 * so FirstOfGain checks each hit against m_gains.
 */
#include "model/reductor_gains.h"

void CGainLevels::Clear() {
    m_gains.clear();
    m_gains.shrink_to_fit();
    m_counts.clear();
    m_counts.shrink_to_fit();
    m_held = false;
    m_bits.clear();
    m_bits.shrink_to_fit();
    m_summary.clear();
    m_summary.shrink_to_fit();
    m_words = m_summaryWords = 0;
    m_size = 0;
}

// All candidates start at gain 0, which has a count but no level bit. For n = 100 each level takes
// 2 words and 1 summary word.
void CGainLevels::Assign(size_t n, int32_t maxGain) {
    m_size = static_cast<int32_t>(n);
    m_gains.assign(n, 0);
    m_counts.assign(static_cast<size_t>(std::max(maxGain, 0)) + 1, 0);
    m_counts[0] = static_cast<int32_t>(n);
    m_words = (n + 63) / 64;
    m_summaryWords = (m_words + 63) / 64;
    m_bits.assign(m_words * kLevels, 0);
    m_summary.assign(m_summaryWords * kLevels, 0);
    m_held = false;
}

// Count ignores negative gains, so a retired candidate is in no count. Not for a held copy, whose
// m_bits may hold fewer than kLevels levels while this writes them all.
void CGainLevels::Set(int32_t c, int32_t gain) {
    TGain& g = m_gains[static_cast<size_t>(c)];
    Count(g, -1);
    g = static_cast<TGain>(std::clamp(gain, kRetired, kMaxGain));
    Count(g, +1);
    for (int32_t level = 1; level <= kLevels; ++level)
        if (gain >= level)
            SetBit(level, c);
        else
            ClearBit(level, c);
}

int32_t CGainLevels::Next(int32_t level, int32_t from, int32_t to) const {
    if (from >= to) return -1;
    const uint64_t* bits = Level(level);
    const size_t last = static_cast<size_t>(to - 1) >> 6;
    size_t w = static_cast<size_t>(from) >> 6;
    uint64_t word = bits[w] & (~uint64_t{0} << (from & 63));
    if (word == 0) {
        // A summary bit is set exactly where its word is not empty.
        const uint64_t* summary = Summary(level);
        const size_t next = w + 1;
        if (next > last) return -1;
        size_t s = next >> 6;
        uint64_t sword = summary[s] & (~uint64_t{0} << (next & 63));
        while (sword == 0) {
            if (++s > (last >> 6)) return -1;
            sword = summary[s];
        }
        w = s * 64 + static_cast<size_t>(std::countr_zero(sword));
        if (w > last) return -1;
        word = bits[w];
    }
    const int32_t c = static_cast<int32_t>(w * 64 + static_cast<size_t>(std::countr_zero(word)));
    // The last word may have bits at or past to: with to = 130, a first hit at 135 gives -1.
    return c < to ? c : -1;
}

int32_t CGainLevels::FirstOfGain(int32_t g, int32_t from) const {
    // Every candidate of gain g had at least that gain when the bits were exact.
    const int32_t level = std::min(g, kLevels);
    // For g = 20 the scan follows level 16 and passes over gains such as 17.
    for (int32_t c = Next(level, from, m_size); c >= 0; c = Next(level, c + 1, m_size))
        if (m_gains[static_cast<size_t>(c)] == g) return c;
    return -1;
}

void CGainLevels::CopyHeld(const CGainLevels& other) {
    // The vectors keep their buffers when those are large enough. Gains only fall while
    // held, so the levels above the greatest gain are never read.
    m_gains = other.m_gains;
    m_counts = other.m_counts;
    // With a greatest gain of 5, only 5 levels are copied.
    const size_t levels = static_cast<size_t>(std::min(other.Max(INT32_MAX), kLevels));
    m_bits.assign(other.m_bits.begin(), other.m_bits.begin() + static_cast<ptrdiff_t>(levels * other.m_words));
    m_summary = other.m_summary;
    m_words = other.m_words;
    m_summaryWords = other.m_summaryWords;
    m_size = other.m_size;
    m_held = true;
}

size_t CGainLevels::MemoryBytes() const {
    return m_gains.capacity() * sizeof(TGain) + m_counts.capacity() * sizeof(int32_t) +
           (m_bits.capacity() + m_summary.capacity()) * sizeof(uint64_t);
}
