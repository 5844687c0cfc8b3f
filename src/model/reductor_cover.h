#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "model/grid.h"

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
    bool IsBuilt() const { return !m_lists.empty(); }

    // False when the hook stopped the build (the lists are then cleared).
    bool Build(CPackedGrid* const* candidates, int32_t candidateCount, CPackedGrid* const* targets,
               int32_t targetCount, int k, EMethod method = EMethod::Auto, const CandidateHook& hook = {});
    // The transposed relation of lists: per target, the candidates that cover it, in order.
    void BuildTransposed(const CCoverLists& lists, int32_t targetCount);

    int32_t GetListCount() const { return static_cast<int32_t>(m_lists.size()); }
    int32_t Size(int32_t i) const { return m_lists[static_cast<size_t>(i)][0]; }
    std::span<const int32_t> List(int32_t i) const {
        const int32_t* p = m_lists[static_cast<size_t>(i)];
        return {p + 1, static_cast<size_t>(p[0])};
    }
    void EmptyList(int32_t i) { m_lists[static_cast<size_t>(i)][0] = 0; }
    // Hints that list i is read soon: its place in the index, or its first entries.
    void PrefetchSlot(int32_t i) const { __builtin_prefetch(&m_lists[static_cast<size_t>(i)]); }
    void PrefetchList(int32_t i) const { __builtin_prefetch(m_lists[static_cast<size_t>(i)]); }

    // Heap bytes held by the lists.
    size_t MemoryBytes() const;
    // The method Auto takes for these grids.
    static EMethod ChooseMethod(CPackedGrid* const* targets, int32_t targetCount, int k);

private:
    int32_t* Allocate(size_t entries);
    void Append(int32_t i, const int32_t* indices, size_t n);

    std::vector<int32_t*> m_lists;  // each points at [n, index...]
    std::vector<std::unique_ptr<int32_t[]>> m_chunks;
    size_t m_chunkUsed = 0;
    size_t m_chunkSize = 0;
    size_t m_chunkBytes = 0;
};
