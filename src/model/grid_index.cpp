/*
 * Finds grids of a list by their signs, either equal to a query or differing from it on one to
 * three matches. Build sorts the grids' words, masked to the game's matches, into hash buckets
 * laid end to end in one array, and also gathers the signs met on each match. A distance lookup
 * doesn't scan the list: it makes every word at that distance from those signs and looks each one
 * up. Lookups compare the words copied by Build, so a later change to a grid's signs needs a new
 * Build.
 */
#include "model/grid_index.h"


namespace {

// Lookups made together by Find, so that their memory reads overlap.
constexpr int kFindBatch = 32;

}  // namespace

void CGridIndexBase::Build(CPackedGrid* const*, int32_t, bool) {}

// -1 means the search isn't supported, unlike 0, which means nothing was found.
int32_t CGridIndexBase::Find(const CPackedGrid&, int, int32_t*) const { return -1; }

CGridIndex::CGridIndex(CPackedGrid* const* grids, int32_t count, bool withActiveFlags) {
    Build(grids, count, withActiveFlags);
}

CGridIndex::CGridIndex(const CPackedGridList& grids, bool withActiveFlags) { Build(grids, withActiveFlags); }

CGridIndex::~CGridIndex() { Release(); }

// The empty m_bucketStart left here is what the lookups test before they read a bucket.
void CGridIndex::Release() {
    m_grids = nullptr;
    m_count = 0;
    m_bucketStart.clear();
    m_bucketStart.shrink_to_fit();
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_active.clear();
    m_active.shrink_to_fit();
}

void CGridIndex::Build(CPackedGrid* const* grids, int32_t count, bool withActiveFlags) {
    Release();
    // Null or negative input still builds 16 empty buckets, so lookups run and find nothing.
    if (grids == nullptr || count < 0) count = 0;
    m_grids = grids;
    m_count = count;
    m_nbMatch = GetNbMatch();
    m_mask = PackedMatchMask(m_nbMatch);

    // About one grid per bucket.
    int bits = 4;
    while (bits < 31 && (int64_t{1} << bits) < count) ++bits;
    // For 1000 grids, bits stops at 10: 1024 buckets and a shift of 54.
    m_shift = 64 - bits;
    const size_t buckets = size_t{1} << bits;

    // A stable counting sort by bucket keeps list order inside each bucket.
    std::vector<uint32_t> bucketOf(static_cast<size_t>(count));
    // The extra slot lets bucket b end where b + 1 starts, the last one included.
    m_bucketStart.assign(buckets + 1, 0);
    uint64_t singles = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint64_t word = grids[i]->Word() & m_mask;
        singles |= SingleSignNibbles(word);
        const uint32_t b = BucketOf(word);
        bucketOf[static_cast<size_t>(i)] = b;
        ++m_bucketStart[b + 1];
    }
    // Turns counts into starts: bucket sizes 2, 0, 3 are stored as 0, 2, 0, 3 and become 0, 2, 2,
    // 5, so the third bucket holds entries 2 to 4.
    for (size_t b = 0; b < buckets; ++b) m_bucketStart[b + 1] += m_bucketStart[b];
    m_entries.resize(static_cast<size_t>(count));
    // A separate write cursor per bucket, because m_bucketStart must keep the starts for the
    // lookups.
    std::vector<uint32_t> next(m_bucketStart.begin(), m_bucketStart.end() - 1);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t pos = next[bucketOf[static_cast<size_t>(i)]]++;
        m_entries[pos] = Entry{grids[i]->Word() & m_mask, i};
    }

    m_union.Clear();
    for (int m = 0; m < kMaxMatches; ++m) {
        m_unionSigns[m] = m < m_nbMatch ? static_cast<uint8_t>((singles >> (4 * m)) & SIGN_ALL) : 0;
        if (m < m_nbMatch) m_union.SetSignSet(m, m_unionSigns[m]);
    }
    if (withActiveFlags) m_active.assign(static_cast<size_t>(count), 1);
}

// Takes at most kFindBatch words and must be entered with found below kMaxFindResults, since the
// limit is tested only after a store.
void CGridIndex::AppendEqualBatch(const uint64_t* words, int count, int32_t* out, int32_t& found) const {
    uint32_t bucket[kFindBatch];
    for (int j = 0; j < count; ++j) {
        bucket[j] = BucketOf(words[j]);
        __builtin_prefetch(&m_bucketStart[bucket[j]]);
    }
    uint32_t begin[kFindBatch], end[kFindBatch];
    for (int j = 0; j < count; ++j) {
        begin[j] = m_bucketStart[bucket[j]];
        end[j] = m_bucketStart[bucket[j] + 1];
        if (begin[j] < end[j]) __builtin_prefetch(&m_entries[begin[j]]);
    }
    for (int j = 0; j < count; ++j)
        for (uint32_t e = begin[j]; e < end[j]; ++e) {
            const Entry& entry = m_entries[e];
            if (entry.word != words[j] || !IsActive(entry.index)) continue;
            out[found++] = entry.index;
            if (found >= kMaxFindResults) return;
        }
}

// Among equal grids, returns the first active one in list order; RecomposeGrids relies on this to
// pass over grids already covered.
int32_t CGridIndex::FindExact(const CPackedGrid& grid) const {
    if (m_bucketStart.empty()) return -1;
    const uint64_t word = grid.Word() & m_mask;
    const uint32_t b = BucketOf(word);
    const uint32_t end = m_bucketStart[b + 1];
    for (uint32_t e = m_bucketStart[b]; e < end; ++e)
        if (m_entries[e].word == word && IsActive(m_entries[e].index)) return m_entries[e].index;
    return -1;
}

int32_t CGridIndex::FindEqual(const CPackedGrid& grid, int32_t* out, int32_t capacity) const {
    if (m_bucketStart.empty()) return 0;
    const uint64_t word = grid.Word() & m_mask;
    const uint32_t b = BucketOf(word);
    const uint32_t end = m_bucketStart[b + 1];
    int32_t found = 0;
    for (uint32_t e = m_bucketStart[b]; e < end && found < capacity; ++e)
        if (m_entries[e].word == word && IsActive(m_entries[e].index)) out[found++] = m_entries[e].index;
    return found;
}

// Distance 0 gives at most one index, even with duplicates; distances 1 to 3 give every active
// duplicate, up to kMaxFindResults, which out must have room for. With 10 open matches of two
// other signs each, it tries 20, 180 or 960 words.
int32_t CGridIndex::Find(const CPackedGrid& grid, int d, int32_t* out) const {
    if (d == 0) {
        const int32_t i = FindExact(grid);
        if (i < 0) return 0;
        out[0] = i;
        return 1;
    }
    if (d < 1 || d > 3) return -1;
    if (m_bucketStart.empty()) return 0;

    // Per match of the game that can change: the union's signs other than the query's, as
    // nibble values in the order "1", draw, "2". A query match that is not a single sign
    // differs from every union sign.
    const uint64_t word = grid.Word() & m_mask;
    int open[kMaxMatches];
    uint8_t alts[kMaxMatches][3];
    int altCount[kMaxMatches];
    int nOpen = 0;
    for (int m = 0; m < m_nbMatch; ++m) {
        const uint8_t q = static_cast<uint8_t>((word >> (4 * m)) & 0xF);
        int c = 0;
        for (uint8_t s = SIGN_1; s <= SIGN_2; s = static_cast<uint8_t>(s << 1))
            if ((m_unionSigns[m] & s) && s != q) alts[nOpen][c++] = s;
        // A match with no other sign isn't opened, and its alts row is reused by the next one.
        if (c > 0) {
            open[nOpen] = m;
            altCount[nOpen] = c;
            ++nOpen;
        }
    }

    // Replaces one nibble: 0x124 with sign 1 on match 1 becomes 0x114.
    auto with = [](uint64_t w, int m, uint8_t sign) {
        return (w & ~(uint64_t{0xF} << (4 * m))) | (uint64_t{sign} << (4 * m));
    };
    // Candidates go out in batches, in the order they are made.
    uint64_t batch[kFindBatch];
    int inBatch = 0;
    int32_t found = 0;
    // True tells the loops to stop because out is full.
    auto add = [&](uint64_t candidate) {
        batch[inBatch++] = candidate;
        if (inBatch < kFindBatch) return false;
        AppendEqualBatch(batch, inBatch, out, found);
        inBatch = 0;
        return found >= kMaxFindResults;
    };

    for (int a = 0; a < nOpen; ++a) {
        const int i = open[a];
        if (d == 1) {
            for (int x = 0; x < altCount[a]; ++x)
                if (add(with(word, i, alts[a][x]))) return found;
            continue;
        }
        // Taking matches in rising order makes each combination once, so no index is reported
        // twice.
        for (int b = a + 1; b < nOpen; ++b) {
            const int j = open[b];
            if (d == 2) {
                for (int x = 0; x < altCount[a]; ++x)
                    for (int y = 0; y < altCount[b]; ++y)
                        if (add(with(with(word, i, alts[a][x]), j, alts[b][y]))) return found;
                continue;
            }
            for (int c = b + 1; c < nOpen; ++c) {
                const int k = open[c];
                for (int x = 0; x < altCount[a]; ++x)
                    for (int y = 0; y < altCount[b]; ++y) {
                        const uint64_t ij = with(with(word, i, alts[a][x]), j, alts[b][y]);
                        for (int z = 0; z < altCount[c]; ++z)
                            if (add(with(ij, k, alts[c][z]))) return found;
                    }
            }
        }
    }
    // Looks up the last words, which didn't fill a batch.
    if (inBatch > 0 && found < kMaxFindResults) AppendEqualBatch(batch, inBatch, out, found);
    return found;
}
