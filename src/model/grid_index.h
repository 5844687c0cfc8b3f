#pragma once
#include <cstdint>
#include <vector>

#include "model/grid.h"
#include "model/grid_list.h"

// The most indices one lookup writes; further results are dropped.
inline constexpr int32_t kMaxFindResults = 1024;

// Finds grids of a fixed list of packed single grids by their signs.
class CGridIndexBase {
public:
    virtual void Build(CPackedGrid* const* grids, int32_t count, bool withActiveFlags);
    virtual ~CGridIndexBase() = default;
    // The indexed grids that differ from grid on exactly d matches, written to out (room for
    // kMaxFindResults); returns how many were written, -1 when d is not supported.
    virtual int32_t Find(const CPackedGrid& grid, int d, int32_t* out) const;
    virtual void Release() {}
};

// Buckets on a hash of every match of the game, so that a lookup costs one short bucket
// scan whatever the system looks like (a system whose first matches are singles would
// otherwise put every grid in one bucket). Each bucket keeps its grids in list order, so
// equal grids come out in list order. The grids must not change while they are indexed;
// the number of matches is the one current at Build.
class CGridIndex : public CGridIndexBase {
public:
    CGridIndex() = default;
    CGridIndex(CPackedGrid* const* grids, int32_t count, bool withActiveFlags);
    CGridIndex(const CPackedGridList& grids, bool withActiveFlags);
    CGridIndex(const CGridIndex&) = delete;
    CGridIndex& operator=(const CGridIndex&) = delete;
    ~CGridIndex() override;

    void Build(CPackedGrid* const* grids, int32_t count, bool withActiveFlags) override;
    void Build(const CPackedGridList& grids, bool withActiveFlags) { Build(grids.Data(), grids.size(), withActiveFlags); }
    // d = 0: the FindExact result, if any; d = 1..3: the active grids at distance d.
    int32_t Find(const CPackedGrid& grid, int d, int32_t* out) const override;
    void Release() override;

    // The first active grid equal to grid on the game's matches, -1 when none.
    int32_t FindExact(const CPackedGrid& grid) const;
    // Every active grid equal to grid, in list order; writes at most capacity of them and
    // returns how many were written.
    int32_t FindEqual(const CPackedGrid& grid, int32_t* out, int32_t capacity = kMaxFindResults) const;

    // One flag per grid, 1 active, 0 used; null when built without flags. The owner clears
    // the flag of a grid that it has used.
    int32_t* GetActiveFlags() { return m_active.empty() ? nullptr : m_active.data(); }
    const int32_t* GetActiveFlags() const { return m_active.empty() ? nullptr : m_active.data(); }
    bool IsActive(int32_t i) const { return m_active.empty() || m_active[static_cast<size_t>(i)] != 0; }
    void SetActive(int32_t i, bool active) { m_active[static_cast<size_t>(i)] = active ? 1 : 0; }

    // Every single sign that an indexed grid has on each match of the game ("1" outside it).
    const CGrid& GetUnionGrid() const { return m_union; }
    int32_t GetCount() const { return m_count; }
    CPackedGrid* GetGrid(int32_t i) const { return m_grids[i]; }

private:
    uint32_t BucketOf(uint64_t word) const {
        return static_cast<uint32_t>((word * 0x9E3779B97F4A7C15ULL) >> m_shift);
    }
    // Appends the active grids equal to each of the words, in order, up to kMaxFindResults.
    // The buckets of the whole batch are fetched from memory together.
    void AppendEqualBatch(const uint64_t* words, int count, int32_t* out, int32_t& found) const;

    struct Entry {
        uint64_t word;  // the grid's signs on the game's matches
        int32_t index;  // its place in the list
    };

    CPackedGrid* const* m_grids = nullptr;
    int32_t m_count = 0;
    int m_nbMatch = 0;
    uint64_t m_mask = 0;
    int m_shift = 63;
    // Bucket b holds the entries m_bucketStart[b] .. m_bucketStart[b + 1] - 1.
    std::vector<uint32_t> m_bucketStart;
    std::vector<Entry> m_entries;
    std::vector<int32_t> m_active;
    CGrid m_union;
    // Per match, the union's single signs as a sign set.
    uint8_t m_unionSigns[kMaxMatches] = {};
};
