#include "model/concours_players.h"

#include <algorithm>

#include "base/import_export.h"
#include "platform/archive.h"

namespace {

// Cuts a UTF-8 text to at most maxBytes without splitting a character.
void CutText(std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return;
    size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
}

}  // namespace

void CConcoursPlayers::RemoveAll() {
    m_ids.clear();
    m_names.clear();
    m_grids.clear();
    m_masks.clear();
}

void CConcoursPlayers::Add(int32_t id, const std::string& name, const CGrid& prediction) {
    m_ids.push_back(id);
    m_names.push_back(name);
    m_grids.push_back(prediction);
    m_masks.push_back(prediction.GetSignWord());
}

bool CConcoursPlayers::GetPlayer(int32_t index, int32_t& id, std::string& name, CGrid& prediction) const {
    if (index < 0 || index >= GetCount()) return false;
    const auto i = static_cast<size_t>(index);
    id = m_ids[i];
    name = m_names[i];
    prediction = m_grids[i];
    return true;
}

bool CConcoursPlayers::ReadServerText(std::string_view text, int nbMatch) {
    nbMatch = std::clamp(nbMatch, 0, kMaxMatches);
    CTagReader reader(text);
    std::string value;
    const int32_t count = reader.GetTagValue("nbPlayer", value) ? ParseInt32(value) : 0;
    if (count <= 0) return true;
    RemoveAll();
    // The count is the server's word: a player without an id ends the list, and the count is
    // capped, so a wrong count can neither allocate nor loop without end.
    const int32_t wanted = std::min(count, kMaxServerPlayers);
    for (int32_t i = 0; i < wanted; ++i) {
        if (!reader.GetTagValue("id", value)) break;
        const int32_t id = ParseInt32(value);
        std::string name;
        reader.GetTagValue("name", name);
        CutText(name, kMaxServerNameBytes);
        DecodeHtmlEntities(name);
        std::string_view tipso;
        reader.GetTagValue("tipso", tipso);
        // ParseText only adds signs: start from no sign at all, not from CGrid's "1" on the
        // matches beyond the game being edited, which may have fewer matches than the draw.
        CGrid prediction;
        for (int m = 0; m < kMaxMatches; ++m) prediction.SetSignSet(m, 0);
        prediction.ParseText(tipso, nbMatch);
        Add(id, name, prediction);
    }
    return true;
}

void CConcoursPlayers::Assign(const CConcoursPlayers& other) {
    if (this == &other) return;
    RemoveAll();
    m_ids = other.m_ids;
    m_names = other.m_names;
    m_grids = other.m_grids;
    m_masks = other.m_masks;
}

bool CConcoursPlayers::IsEqual(const CConcoursPlayers& other) const {
    if (GetCount() != other.GetCount()) return false;
    for (size_t i = 0; i < m_ids.size(); ++i) {
        if (m_ids[i] != other.m_ids[i] || m_names[i] != other.m_names[i]) return false;
        if (!m_grids[i].IsEqual(other.m_grids[i])) return false;
    }
    return true;
}

void CConcoursPlayers::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << GetCount();
        for (size_t i = 0; i < m_ids.size(); ++i) {
            ar << m_ids[i] << m_names[i];
            m_grids[i].Serialize(ar);
        }
        return;
    }
    int32_t count = 0;
    ar >> count;
    // id, a name of at least its length byte, and a 64-byte grid.
    ar.CheckCount(count, 4 + 1 + 64);
    // Read aside: a damaged file leaves the players as they were.
    CConcoursPlayers read;
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        std::string name;
        CGrid prediction;
        ar >> id >> name;
        prediction.Serialize(ar);
        read.Add(id, name, prediction);
    }
    Assign(read);
}

void CConcoursPlayers::ComputeRanking(const CGrid& result) {
    m_exact.fill(0);
    m_atLeast.fill(0);
    for (auto& list : m_lists) list.clear();
    m_mean = 0;

    const int n = GetNbMatch();
    int unplayed = 0;
    for (int m = 0; m < n; ++m)
        if (result.GetSignSet(m) == 0) ++unplayed;
    // A match not played yet has no common sign with anyone, so it is counted as a difference
    // and given back through unplayed: it counts as good.
    int64_t sum = 0;
    for (size_t p = 0; p < m_grids.size(); ++p) {
        const int good = n + unplayed - result.CountDifferences(m_grids[p]);
        ++m_exact[static_cast<size_t>(good)];
        m_lists[static_cast<size_t>(good)].push_back(static_cast<int32_t>(p));
        sum += good;
    }
    int32_t atLeast = 0;
    for (int k = kGoodCounts - 1; k >= 0; --k) {
        atLeast += m_exact[static_cast<size_t>(k)];
        m_atLeast[static_cast<size_t>(k)] = atLeast;
    }
    if (!m_grids.empty()) m_mean = static_cast<double>(sum) / static_cast<double>(m_grids.size());
}

void CConcoursPlayers::CountGoodResults(const CPackedGrid& result, int nbMatch, Counts& counts) const {
    nbMatch = std::clamp(nbMatch, 0, kMaxMatches);
    counts.exact.fill(0);
    // A set of several signs in the result is no result, as when it is made a CGrid.
    const uint64_t played = SingleSignNibbles(result.Word()) & PackedMatchMask(nbMatch);
    const int unplayed = nbMatch - CountNonZeroNibbles(played);
    int64_t sum = 0;
    for (const uint64_t mask : m_masks) {
        const int good = unplayed + CountCoveredSigns(mask, played);
        ++counts.exact[static_cast<size_t>(good)];
        sum += good;
    }
    int32_t atLeast = 0;
    for (int k = kGoodCounts - 1; k >= 0; --k) {
        atLeast += counts.exact[static_cast<size_t>(k)];
        counts.atLeast[static_cast<size_t>(k)] = atLeast;
    }
    counts.mean = m_masks.empty() ? 0 : static_cast<double>(sum) / static_cast<double>(m_masks.size());
}
