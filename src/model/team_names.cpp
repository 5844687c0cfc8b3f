/*
 * Clears, copies, compares and saves the team names; storing and loading must keep the same order,
 * as no slot numbers are written.
 */
#include "model/team_names.h"

#include "platform/archive.h"

// The reserved text is left alone, so it is still saved after the names are cleared.
void CTeamNames::RemoveAll() {
    for (auto& n : m_home) n.clear();
    for (auto& n : m_away) n.clear();
}

void CTeamNames::Assign(const CTeamNames& other) {
    m_home = other.m_home;
    m_away = other.m_away;
}

bool CTeamNames::IsEqual(const CTeamNames& other) const {
    return m_home == other.m_home && m_away == other.m_away;
}

void CTeamNames::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        for (int i = 0; i < kMaxMatches; ++i) ar << m_home[i] << m_away[i];
        ar << m_reserved;
    } else {
        // Read into a copy: a damaged file leaves the names as they were.
        CTeamNames read;
        for (int i = 0; i < kMaxMatches; ++i) ar >> read.m_home[i] >> read.m_away[i];
        ar >> read.m_reserved;
        *this = read;
    }
}
