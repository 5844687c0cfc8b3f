/*
 * Works out which targets differ from each candidate grid on at most k matches, and stores the
 * answers as runs of a length followed by indices inside large chunks. Grids are first cut to
 * words of four bits per match. Build compares every pair, or looks the words near each candidate
 * up in a hash of the targets; both ways give the same ascending lists. FindStride then replaces
 * the index of pointers by arithmetic where equal lengths allow it. Spans and pointers into the
 * chunks end with Clear, which both builds call first.
 */
#include "model/reductor_cover.h"

#include <algorithm>
#include <bit>

namespace {

constexpr size_t kChunkEntries = size_t{1} << 20;

// Folds the four bits of each match onto its lowest bit and counts those bits, so a match counts
// once however many of its signs differ. For x = 0x0A01 the fold leaves 0x0101, which gives 2.
int DifferingMatches(uint64_t x) {
    x = (x | (x >> 1) | (x >> 2) | (x >> 3)) & 0x1111111111111111ULL;
    return std::popcount(x);
}

// The targets' signs by their game matches, with equal grids chained in target order.
class CTargetHash {
public:
    CTargetHash(const std::vector<uint64_t>& words) : m_next(words.size(), -1) {
        // A power of two lets Slot wrap with a mask, and having twice as many slots as targets
        // keeps some empty, without which its probe loop would not end on an unknown word. For 100
        // targets the size becomes 256 and the shift 56.
        size_t size = 16;
        while (size < words.size() * 2) size <<= 1;
        m_shift = 64 - std::countr_zero(size);
        m_keys.assign(size, 0);
        m_heads.assign(size, -1);
        std::vector<int32_t> tails(size, -1);
        for (size_t t = 0; t < words.size(); ++t) {
            const size_t slot = Slot(words[t]);
            if (m_heads[slot] < 0) {
                m_keys[slot] = words[t];
                m_heads[slot] = static_cast<int32_t>(t);
            } else {
                m_next[static_cast<size_t>(tails[slot])] = static_cast<int32_t>(t);
            }
            tails[slot] = static_cast<int32_t>(t);
        }
    }

    // The first target with these signs, -1 when none.
    int32_t Find(uint64_t word) const {
        const size_t slot = Slot(word);
        // An empty slot holds key 0, so a search for word 0 may match it, but its head is then -1
        // and the answer is still none.
        return m_keys[slot] == word ? m_heads[slot] : -1;
    }
    int32_t Next(int32_t t) const { return m_next[static_cast<size_t>(t)]; }

private:
    // The slot holding word, or the empty slot where it would go.
    size_t Slot(uint64_t word) const {
        const size_t mask = m_keys.size() - 1;
        size_t slot = static_cast<size_t>((word * 0x9E3779B97F4A7C15ULL) >> m_shift);
        while (m_heads[slot] >= 0 && m_keys[slot] != word) slot = (slot + 1) & mask;
        return slot;
    }

    std::vector<uint64_t> m_keys;
    std::vector<int32_t> m_heads;
    std::vector<int32_t> m_next;
    int m_shift = 60;
};

std::vector<uint64_t> MaskedWords(CPackedGrid* const* grids, int32_t count) {
    const uint64_t mask = PackedMatchMask(GetNbMatch());
    std::vector<uint64_t> words(static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < words.size(); ++i) words[i] = grids[i]->Word() & mask;
    return words;
}

// Per match, every sign set that some target holds there.
std::vector<std::vector<uint8_t>> ValuesByMatch(const std::vector<uint64_t>& words) {
    const int n = GetNbMatch();
    std::vector<uint32_t> seen(static_cast<size_t>(n), 0);
    for (uint64_t w : words)
        for (int m = 0; m < n; ++m) seen[static_cast<size_t>(m)] |= 1u << ((w >> (4 * m)) & 0xF);
    std::vector<std::vector<uint8_t>> values(static_cast<size_t>(n));
    for (int m = 0; m < n; ++m)
        for (uint8_t v = 0; v < 16; ++v)
            if (seen[static_cast<size_t>(m)] & (1u << v)) values[static_cast<size_t>(m)].push_back(v);
    return values;
}

// Walks every word that differs from a start word on at most k matches, changing each
// chosen match to a sign set that some target holds there, and collects the targets found.
class CNeighbourWalk {
public:
    CNeighbourWalk(const CTargetHash& hash, const std::vector<std::vector<uint8_t>>& values)
        : m_hash(hash), m_values(values) {}

    void Collect(uint64_t word, int k, std::vector<int32_t>& out) {
        m_out = &out;
        Walk(word, 0, k);
    }

private:
    // The changed matches have rising numbers and each takes a value other than its own, so a word
    // is reached by one path and no target is pushed twice. Targets come out in walk order, which
    // is why Build sorts them.
    void Walk(uint64_t word, int from, int left) {
        for (int32_t t = m_hash.Find(word); t >= 0; t = m_hash.Next(t)) m_out->push_back(t);
        if (left == 0) return;
        const int n = static_cast<int>(m_values.size());
        for (int m = from; m < n; ++m) {
            const int shift = 4 * m;
            const uint64_t own = (word >> shift) & 0xF;
            const uint64_t rest = word & ~(uint64_t{0xF} << shift);
            for (uint8_t v : m_values[static_cast<size_t>(m)])
                if (v != own) Walk(rest | (uint64_t{v} << shift), m + 1, left - 1);
        }
    }

    const CTargetHash& m_hash;
    const std::vector<std::vector<uint8_t>>& m_values;
    std::vector<int32_t>* m_out = nullptr;
};

// How many words lie within k changes of a word, at most.
double BallSize(const std::vector<std::vector<uint8_t>>& values, int k) {
    // Elementary symmetric sums of the per-match choices, up to degree k.
    std::vector<double> e(static_cast<size_t>(k) + 1, 0.0);
    e[0] = 1.0;
    for (const auto& v : values) {
        const double a = v.empty() ? 0.0 : static_cast<double>(v.size() - 1);
        // Going down from k, e[j - 1] still excludes this match, so no match is changed twice.
        // With two matches of three values each and k = 2, e goes from 1, 0, 0 to 1, 2, 0 and then
        // 1, 4, 4, a sum of 9.
        for (int j = k; j >= 1; --j) e[static_cast<size_t>(j)] += e[static_cast<size_t>(j) - 1] * a;
    }
    double sum = 0;
    for (double x : e) sum += x;
    return sum;
}

// A negative k is answered before BallSize, whose array of k + 1 sums needs at least one element.
// A ball of 9 words is weighed as 36, so Neighbours is taken from 37 targets on.
CCoverLists::EMethod Choose(const std::vector<uint64_t>& words, int k) {
    // A hash probe costs a few distance tests; the walk wins when the ball is small against
    // the targets.
    if (k < 0) return CCoverLists::EMethod::Scan;
    return BallSize(ValuesByMatch(words), k) * 4 < static_cast<double>(words.size()) ? CCoverLists::EMethod::Neighbours
                                                                                      : CCoverLists::EMethod::Scan;
}

}  // namespace

void CCoverLists::Clear() {
    m_lists.clear();
    m_lists.shrink_to_fit();
    m_count = 0;
    m_stride = m_perChunk = 0;
    m_perChunkInverse = 0;
    m_chunkStarts.clear();
    m_chunks.clear();
    m_chunkUsed = m_chunkSize = m_chunkBytes = 0;
}

// Returns uninitialised room for at least one entry. A run never straddles two chunks: when it
// does not fit, the rest of the current chunk stays unused, and a run longer than kChunkEntries
// gets a chunk of its own size.
int32_t* CCoverLists::Allocate(size_t entries) {
    if (m_chunkSize - m_chunkUsed < entries) {
        const size_t size = std::max(kChunkEntries, entries);
        m_chunks.push_back(std::make_unique_for_overwrite<int32_t[]>(size));
        m_chunkSize = size;
        m_chunkUsed = 0;
        m_chunkBytes += size * sizeof(int32_t);
    }
    int32_t* p = m_chunks.back().get() + m_chunkUsed;
    m_chunkUsed += entries;
    return p;
}

void CCoverLists::Append(int32_t i, const int32_t* indices, size_t n) {
    int32_t* p = Allocate(n + 1);
    p[0] = static_cast<int32_t>(n);
    std::copy(indices, indices + n, p + 1);
    m_lists[static_cast<size_t>(i)] = p;
}

void CCoverLists::FindStride() {
    // Kept apart from m_lists, because GetListCount must still answer once the index is emptied
    // below.
    m_count = static_cast<int32_t>(m_lists.size());
    if (m_lists.empty()) return;
    const size_t stride = static_cast<size_t>(m_lists[0][0]) + 1;
    // Six indices per list give a stride of 7 and 149796 lists per chunk, so list 149796 starts
    // chunk 1 and the last 4 entries of chunk 0 stay unused.
    const size_t perChunk = kChunkEntries / stride;
    if (perChunk == 0) return;
    for (int32_t* list : m_lists)
        if (static_cast<size_t>(list[0]) + 1 != stride) return;
    if (m_lists.size() > (m_chunks.size() * perChunk)) return;
    m_chunkStarts.clear();
    for (const auto& chunk : m_chunks) m_chunkStarts.push_back(chunk.get());
    m_perChunk = perChunk;
    m_perChunkInverse = ~uint64_t{0} / perChunk + 1;
    m_stride = stride;
    // Each list must sit where its number puts it, chunk after chunk.
    for (size_t i = 0; i < m_lists.size(); ++i)
        if (Entry(static_cast<int32_t>(i)) != m_lists[i]) {
            // A stride of 0 sends Entry back to m_lists, which is still complete here.
            m_stride = m_perChunk = 0;
            m_chunkStarts.clear();
            return;
        }
    m_lists.clear();
    m_lists.shrink_to_fit();
}

CCoverLists::EMethod CCoverLists::ChooseMethod(CPackedGrid* const* targets, int32_t targetCount, int k) {
    return Choose(MaskedWords(targets, targetCount), k);
}

bool CCoverLists::Build(CPackedGrid* const* candidates, int32_t candidateCount, CPackedGrid* const* targets,
                        int32_t targetCount, int k, EMethod method, const CandidateHook& hook) {
    Clear();
    const std::vector<uint64_t> targetWords = MaskedWords(targets, targetCount);
    const std::vector<uint64_t> candidateWords = MaskedWords(candidates, candidateCount);
    if (method == EMethod::Auto) method = Choose(targetWords, k);
    m_lists.assign(candidateWords.size(), nullptr);

    std::vector<int32_t> found;
    if (method == EMethod::Scan) {
        for (size_t c = 0; c < candidateWords.size(); ++c) {
            if (hook && !hook(static_cast<int32_t>(c))) {
                Clear();
                return false;
            }
            found.clear();
            const uint64_t w = candidateWords[c];
            for (size_t t = 0; t < targetWords.size(); ++t)
                if (DifferingMatches(w ^ targetWords[t]) <= k) found.push_back(static_cast<int32_t>(t));
            Append(static_cast<int32_t>(c), found.data(), found.size());
        }
        FindStride();
        return true;
    }

    const CTargetHash hash(targetWords);
    const auto values = ValuesByMatch(targetWords);
    CNeighbourWalk walk(hash, values);
    for (size_t c = 0; c < candidateWords.size(); ++c) {
        if (hook && !hook(static_cast<int32_t>(c))) {
            Clear();
            return false;
        }
        found.clear();
        // Walk stops when left equals 0, so a negative k would run on to the last match; skipping
        // it leaves an empty list, as Scan does.
        if (k >= 0) walk.Collect(candidateWords[c], k, found);
        std::sort(found.begin(), found.end());
        Append(static_cast<int32_t>(c), found.data(), found.size());
    }
    FindStride();
    return true;
}

// The first pass counts the entries per target so that each run is allocated once at full size;
// the second fills them in candidate order. The argument must be another object, since Clear
// empties this one first, and its indices must be below targetCount. Lists {0, 2} and {2} over
// three targets become {0}, {} and {0, 1}.
void CCoverLists::BuildTransposed(const CCoverLists& lists, int32_t targetCount) {
    Clear();
    const size_t n = static_cast<size_t>(std::max(targetCount, 0));
    std::vector<int32_t> sizes(n, 0);
    for (int32_t c = 0; c < lists.GetListCount(); ++c)
        for (int32_t t : lists.List(c)) ++sizes[static_cast<size_t>(t)];
    m_lists.assign(n, nullptr);
    for (size_t t = 0; t < n; ++t) {
        m_lists[t] = Allocate(static_cast<size_t>(sizes[t]) + 1);
        m_lists[t][0] = 0;
    }
    for (int32_t c = 0; c < lists.GetListCount(); ++c)
        for (int32_t t : lists.List(c)) {
            int32_t* p = m_lists[static_cast<size_t>(t)];
            // The length doubles as the fill position: at 0 the candidate goes to p[1] and the
            // length becomes 1.
            p[1 + p[0]++] = c;
        }
    FindStride();
}

size_t CCoverLists::MemoryBytes() const { return m_chunkBytes + m_lists.capacity() * sizeof(int32_t*); }
