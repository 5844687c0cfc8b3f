#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/grid.h"
#include "model/grid_list.h"

class CArchive;

// One precomputed system: the single grids that guarantee a level over some trebles and doubles.
struct CSystemEntry {
    int32_t level = 0;    // 1 = N-1, 2 = N-2, 3 = N-3
    int32_t trebles = 0;
    int32_t doubles = 0;
    int32_t grids = 0;
    int32_t offset = -1;  // of its grids in the file; -1 for a derived entry
    const CSystemEntry* base = nullptr;  // the stored entry a derived one develops
};

// The shipped file of precomputed reduced systems, read once at start. Each stored grid is a
// uint32 with two bits per multiple: the doubles in match order (0 = first sign, 1 = second),
// then the trebles (0 = "1", 1 = draw, 2 = "2", 3 = none). Systems of doubles that the file
// leaves out are derived by developing the extra doubles in full.
class CSystemsLibrary {
public:
    static constexpr int32_t kMaxEntries = 1000;
    static constexpr int32_t kMaxDataOffset = 2097152;
    static constexpr int kMaxLevel = 3;

    CSystemsLibrary() = default;
    CSystemsLibrary(const CSystemsLibrary&) = delete;
    CSystemsLibrary& operator=(const CSystemsLibrary&) = delete;
    virtual ~CSystemsLibrary() = default;

    // Reads the count and the entries (not their grids). Loading only.
    virtual void Serialize(CArchive& ar);

    // FALSE when the file's entries make no sense; a short or unreadable file raises
    // CArchiveException or CFileException. Either way the library is left empty.
    bool Load(const std::string& path);
    void Clear();

    const CSystemEntry* FindEntry(int32_t level, int32_t trebles, int32_t doubles, bool alsoDerived) const;
    // Grids of the system for a kind of reduction (0 single grids, 1 and 2 multiple grids);
    // -1 when there is none. singles: the single grids that those grids develop into.
    int32_t GetGridCount(int32_t kind, int32_t level, int32_t trebles, int32_t doubles, int32_t& singles) const;
    int32_t GetGridCountMultiple(int32_t kind, int32_t level, int32_t trebles, int32_t doubles,
                                 int32_t& singles) const;

    // The reduced single grids of a generator grid at the level (0: the whole development).
    // Not computed, count -1, when there is no system or its grids cannot be read.
    CPackedGridList Expand(const CGrid& grid, int32_t level, int32_t& count) const;
    CPackedGridList ExpandDerived(const CGrid& grid, int32_t level, int32_t& count) const;
    // The part of a multiple grid that is reduced; the rest stays whole in every output grid.
    CGrid Split(int32_t kind, const CGrid& grid, int32_t level) const;
    // Multiple grids: each reduced single of the split base joined with the kept multiples.
    CGridList ReduceMultiple(int32_t kind, const CGrid& grid, int32_t level, int32_t& count) const;

    // How many multiples stay whole in every output grid of a multiple-grid reduction.
    static int32_t KeptMultiples(int32_t level, int32_t trebles, int32_t doubles);
    // One stored grid laid onto a multiple grid's multiples.
    static void DecodeGrid(const CGrid& grid, uint32_t code, CPackedGrid& out);

    const std::string& GetPath() const { return m_path; }
    const std::vector<CSystemEntry>& GetStoredEntries() const { return m_stored; }
    const std::vector<CSystemEntry>& GetDerivedEntries() const { return m_derived; }

private:
    bool Validate() const;
    // Trebles and doubles of the base that Split keeps for reduction.
    static void SplitCounts(int32_t kind, int32_t level, int32_t trebles, int32_t doubles, int32_t& baseTrebles,
                            int32_t& baseDoubles);
    void BuildDerived();
    // Reads the entry's grids from the file; empty with a message when the file fails.
    bool ReadGrids(const CSystemEntry& entry, std::vector<uint32_t>& codes) const;

    int32_t m_fileCount = 0;  // as read, before validation
    std::vector<CSystemEntry> m_stored;
    std::vector<CSystemEntry> m_derived;  // their base points into m_stored
    std::string m_path;
};

// The process-wide library.
CSystemsLibrary& GetSystemsLibrary();
