/*
 * Saves and restores the players' names, stakes and grid ranges; a load fills a scratch table that
 * replaces this one only after its entries pass the checks.
 */
#include "model/players_table.h"

#include "platform/archive.h"

// All ten entries exist from the start, so GetEntry can index any of them whatever m_count says.
CPlayersTable::CPlayersTable() : m_entries(kPlayerCount) {}

void CPlayersTable::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_count;
        for (int32_t i = 0; i < m_count; ++i) {
            const CPlayerEntry& e = GetEntry(i);
            ar << e.name << e.stake << e.first << e.last;
        }
        return;
    }
    const int32_t count = ar.ReadInt32();
    // Each entry takes at least its name's length byte and three int32.
    ar.CheckCount(count, 13, kPlayerCount);
    CPlayersTable read;
    read.m_count = count;
    for (int32_t i = 0; i < count; ++i) {
        CPlayerEntry& e = read.GetEntry(i);
        ar >> e.name >> e.stake >> e.first >> e.last;
        // Stakes and grid numbers are counts: the program never writes them negative.
        if (e.stake < 0 || e.first < 0 || e.last < 0) throw CArchiveException("damaged players table");
    }
    CopyFrom(read);
}

std::unique_ptr<CPlayersTable> CPlayersTable::Clone() const {
    auto copy = std::make_unique<CPlayersTable>();
    copy->CopyFrom(*this);
    return copy;
}

// Entries from m_count on keep their earlier contents.
void CPlayersTable::CopyFrom(const CPlayersTable& other) {
    m_count = other.m_count;
    for (int32_t i = 0; i < m_count; ++i) GetEntry(i) = other.GetEntry(i);
}

// Leftovers past m_count stay out: with a count of 2 and stakes 3, 4, 5 the total is 7.
int32_t CPlayersTable::GetTotalStake() const {
    int32_t total = 0;
    for (int32_t i = 0; i < m_count; ++i) total += GetEntry(i).stake;
    return total;
}
