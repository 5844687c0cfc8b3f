#pragma once
#include <array>
#include <string>

#include "model/grid.h"

class CArchive;

// The home and away team names of the 16 match slots (index 0 = match 1).
class CTeamNames {
public:
    CTeamNames() = default;

    void RemoveAll();
    // Copies the 32 names; the reserved text stays.
    void Assign(const CTeamNames& other);
    // All 32 names equal, exactly.
    bool IsEqual(const CTeamNames& other) const;
    // 16 times home then away name, then the reserved text.
    void Serialize(CArchive& ar);

    const std::string& GetHomeName(int match) const { return m_home[static_cast<size_t>(match)]; }
    const std::string& GetAwayName(int match) const { return m_away[static_cast<size_t>(match)]; }
    void SetHomeName(int match, const std::string& name) { m_home[static_cast<size_t>(match)] = name; }
    void SetAwayName(int match, const std::string& name) { m_away[static_cast<size_t>(match)] = name; }

private:
    std::array<std::string, kMaxMatches> m_home;
    std::array<std::string, kMaxMatches> m_away;
    // Kept in the save file, used nowhere else.
    std::string m_reserved;
};
