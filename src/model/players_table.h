#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CArchive;

// One player of a shared system: how many single grids he takes and which ones
// (positions in the final grids, set by the multiple players dialog).
struct CPlayerEntry {
    std::string name;
    int32_t stake = 0;
    int32_t first = 0;
    int32_t last = 0;
};

// The players among whom a system is split; always ten entries.
class CPlayersTable {
public:
    static constexpr int32_t kPlayerCount = 10;

    CPlayersTable();
    virtual ~CPlayersTable() = default;
    CPlayersTable(const CPlayersTable&) = default;
    CPlayersTable& operator=(const CPlayersTable&) = default;

    // Count, then per entry name, stake, first, last. A saved count outside 0..10 is a
    // damaged file (raised as a read error); the table is left as it was.
    virtual void Serialize(CArchive& ar);
    virtual std::unique_ptr<CPlayersTable> Clone() const;
    virtual void CopyFrom(const CPlayersTable& other);

    int32_t GetTotalStake() const;
    int32_t GetCount() const { return m_count; }
    CPlayerEntry& GetEntry(int32_t i) { return m_entries[static_cast<size_t>(i)]; }
    const CPlayerEntry& GetEntry(int32_t i) const { return m_entries[static_cast<size_t>(i)]; }

private:
    std::vector<CPlayerEntry> m_entries;
    int32_t m_count = kPlayerCount;
};
