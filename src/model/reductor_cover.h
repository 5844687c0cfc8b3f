#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "model/grid.h"
#include "model/prefetch.h"

// Per candidate, the indices (in target order) of the targets that lie within distance k
// of it on the game's matches. The lists live in large shared chunks, so a system of
// hundreds of thousands of candidates costs one allocation per million entries.
class CCoverLists {
public:
    // Scan tests every candidate against every target (the reference); Neighbours looks
    // each candidate's neighbours up in a hash of the targets; Auto takes the cheaper.
    enum class EMethod { Auto, Scan, Neighbours };
    // Told of each candidate before its list is built; false stops the build.
    using CandidateHook = std::function<bool(int32_t candidate)>;

    CCoverLists() = default;
    CCoverLists(const CCoverLists&) = delete;
    CCoverLists& operator=(const CCoverLists&) = delete;

    void Clear();
    bool IsBuilt() const { return m_count > 0; }

    // False when the hook stopped the build (the lists are then cleared).
    bool Build(CPackedGrid* const* candidates, int32_t candidateCount, CPackedGrid* const* targets,
               int32_t targetCount, int k, EMethod method = EMethod::Auto, const CandidateHook& hook = {});
    // The transposed relation of lists: per target, the candidates that cover it, in order.
    void BuildTransposed(const CCoverLists& lists, int32_t targetCount);

    int32_t GetListCount() const { return m_count; }
    int32_t Size(int32_t i) const { return Entry(i)[0]; }
    std::span<const int32_t> List(int32_t i) const {
        const int32_t* p = Entry(i);
        return {p + 1, static_cast<size_t>(p[0])};
    }
    void EmptyList(int32_t i) { Entry(i)[0] = 0; }
    // Hints that list i is read soon: first its place in the index, then its first entries;
    // with lists of one length, all its lines at the first hint.
    void PrefetchSlot(int32_t i) const {
        if (m_stride)
            PrefetchStrided(i);
        else
            PrefetchLine(&m_lists[static_cast<size_t>(i)]);
    }
    void PrefetchList(int32_t i) const {
        if (!m_stride) PrefetchLine(m_lists[static_cast<size_t>(i)]);
    }

    // Heap bytes held by the lists.
    size_t MemoryBytes() const;
    // The method Auto takes for these grids.
    static EMethod ChooseMethod(CPackedGrid* const* targets, int32_t targetCount, int k);

private:
    int32_t* Allocate(size_t entries);
    void Append(int32_t i, const int32_t* indices, size_t n);
    // When every list has the same length, as in a full system, each one's place follows
    // from its number, and the index (a read that waits on memory before the list's own)
    // is dropped.
    void FindStride();
    int32_t* Entry(int32_t i) const {
        if (!m_stride) return m_lists[static_cast<size_t>(i)];
        // n / perChunk by one multiplication, exact for every 32-bit n.
        const uint64_t n = static_cast<uint32_t>(i);
        const uint64_t chunk = static_cast<uint64_t>((static_cast<unsigned __int128>(m_perChunkInverse) * n) >> 64);
        return m_chunkStarts[chunk] + (n - chunk * m_perChunk) * m_stride;
    }
    void PrefetchStrided(int32_t i) const {
        // A list of up to 32 entries spans at most three lines.
        const int32_t* p = Entry(i);
        PrefetchLine(p);
        PrefetchLine(p + std::min<size_t>(m_stride - 1, 16));
        PrefetchLine(p + m_stride - 1);
    }

    int32_t m_count = 0;
    std::vector<int32_t*> m_lists;  // each points at [n, index...]; empty with a stride
    size_t m_stride = 0;            // the entries of one list with its length, 0 when they vary
    size_t m_perChunk = 0;
    uint64_t m_perChunkInverse = 0;  // 2^64 / perChunk, rounded up
    std::vector<int32_t*> m_chunkStarts;
    std::vector<std::unique_ptr<int32_t[]>> m_chunks;
    size_t m_chunkUsed = 0;
    size_t m_chunkSize = 0;
    size_t m_chunkBytes = 0;
};
