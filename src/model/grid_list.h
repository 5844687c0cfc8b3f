#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "model/grid.h"

// A counted, null-terminated array of grid pointers; count -1 means "not computed".
// The grids live in chunks owned by the list (one allocation per chunk, not per grid),
// so a list of packed grids costs about 32 bytes a grid. A sharing list (the union of
// two lists) holds pointers into other lists and owns nothing; it must not outlive them.
template <class T>
class TGridList {
public:
    TGridList() = default;
    TGridList(const TGridList&) = delete;
    TGridList& operator=(const TGridList&) = delete;
    TGridList(TGridList&& o) noexcept { *this = std::move(o); }
    TGridList& operator=(TGridList&& o) noexcept {
        if (this != &o) {
            m_ptrs = std::move(o.m_ptrs);
            m_chunks = std::move(o.m_chunks);
            m_count = o.m_count;
            m_chunkUsed = o.m_chunkUsed;
            m_chunkSize = o.m_chunkSize;
            o.m_ptrs.clear();
            o.m_chunks.clear();
            o.m_count = -1;
            o.m_chunkUsed = o.m_chunkSize = 0;
        }
        return *this;
    }

    // A computed list with no grid.
    static TGridList MakeEmpty() {
        TGridList l;
        l.SetEmpty();
        return l;
    }

    bool IsComputed() const { return m_count >= 0; }
    // -1 when not computed.
    int32_t GetCount() const { return m_count; }
    int32_t size() const { return m_count < 0 ? 0 : m_count; }
    bool empty() const { return m_count <= 0; }

    T* operator[](int32_t i) const { return m_ptrs[static_cast<size_t>(i)]; }
    // The null-terminated pointer array (null when not computed).
    T* const* Data() const { return m_count < 0 ? nullptr : m_ptrs.data(); }
    T* const* begin() const { return m_ptrs.data(); }
    T* const* end() const { return m_ptrs.data() + size(); }

    // Empties the list and marks it computed.
    void SetEmpty() {
        Free();
        m_ptrs.assign(1, nullptr);
        m_count = 0;
    }
    // Frees every grid and marks the list not computed.
    void Free() {
        m_ptrs.clear();
        m_ptrs.shrink_to_fit();
        m_chunks.clear();
        m_chunkUsed = m_chunkSize = 0;
        m_count = -1;
    }
    void Reserve(int32_t n) {
        if (m_count < 0) SetEmpty();
        if (n > 0) {
            m_ptrs.reserve(static_cast<size_t>(n) + 1);
            if (m_chunkUsed == m_chunkSize && n > m_count) NewChunk(static_cast<size_t>(n - m_count));
        }
    }

    // Copies a grid into the list's own storage.
    T* Add(const T& grid) {
        if (m_count < 0) SetEmpty();
        if (m_chunkUsed == m_chunkSize) NewChunk(0);
        T* p = &m_chunks.back()[m_chunkUsed++];
        *p = grid;
        Append(p);
        return p;
    }
    // Adds a pointer to a grid owned elsewhere (sharing lists only).
    void AddShared(T* grid) {
        if (m_count < 0) SetEmpty();
        Append(grid);
    }
    bool OwnsGrids() const { return !m_chunks.empty() || m_count <= 0; }

    // A list of copies of every grid, in order.
    TGridList Clone() const {
        TGridList l;
        if (m_count < 0) return l;
        l.Reserve(m_count);
        for (T* g : *this) l.Add(*g);
        return l;
    }

    // Drops the pointer at i (the grid's storage stays until the list is freed).
    void RemoveAt(int32_t i) {
        m_ptrs.erase(m_ptrs.begin() + i);
        --m_count;
    }
    // Gives back the pointer array's spare room (a list that grew grid by grid).
    void ShrinkToFit() { m_ptrs.shrink_to_fit(); }
    // Keeps only the first n grids' pointers.
    void Truncate(int32_t n) {
        if (n < 0 || n >= m_count) return;
        m_ptrs.resize(static_cast<size_t>(n));
        m_ptrs.push_back(nullptr);
        m_count = n;
    }

private:
    void Append(T* p) {
        m_ptrs.back() = p;
        m_ptrs.push_back(nullptr);
        ++m_count;
    }
    void NewChunk(size_t hint) {
        size_t n = m_chunkSize == 0 ? 64 : m_chunkSize * 2;
        if (n > (1u << 20)) n = 1u << 20;
        if (hint > n) n = hint;
        m_chunks.push_back(std::make_unique<T[]>(n));
        m_chunkSize = n;
        m_chunkUsed = 0;
    }

    std::vector<T*> m_ptrs;
    std::vector<std::unique_ptr<T[]>> m_chunks;
    int32_t m_count = -1;
    size_t m_chunkUsed = 0;
    size_t m_chunkSize = 0;
};

using CPackedGridList = TGridList<CPackedGrid>;
using CGridList = TGridList<CGrid>;
