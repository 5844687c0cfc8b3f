/*
 * Holds the process-wide game settings and the two grid forms: CGrid, with one flag byte per sign
 * so that a match can have several signs, and CPackedGrid, with four bits per match in eight
 * bytes. Much of the code reads the current number of matches at the time of the call, so changing
 * it alters what existing grids compare equal to without touching their contents. The overrides
 * that take a CGridBase cast it to their own class unchecked; both sides must be of the same form.
 * CountErrors, SetFromPacked and GetSignWord link the two forms.
 */
#include "model/grid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "base/registry_settings.h"
#include "platform/archive.h"
#include "platform/random.h"

namespace {

int32_t g_nbMatch = 15;
float g_gridPrice = 1.0f;
std::string g_drawString = "N";

// Row is the mapping, column the old sign index, value the new one. Row 3, {1, 2, 0}, turns "1"
// into the draw, the draw into "2" and "2" into "1"; its text with draw letter N is "N21".
constexpr int kMappings[kSignMappingCount][3] = {
    {0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0},
    {0, 1, 1}, {0, 2, 2}, {0, 1, 0}, {2, 1, 2}, {0, 0, 2}, {1, 1, 2},
    {0, 0, 0}, {1, 1, 1}, {2, 2, 2}};

}  // namespace

int32_t GetNbMatch() { return g_nbMatch; }
void SetNbMatch(int32_t n) { g_nbMatch = std::clamp(n, 3, 16); }
float GetGridPrice() { return g_gridPrice; }
void SetGridPrice(float price) { g_gridPrice = price; }
std::string GetDrawString() { return g_drawString; }
void SetDrawString(const std::string& text) { g_drawString = text; }

void LoadGridSettings(const CRegistrySettings& settings) {
    SetNbMatch(static_cast<int32_t>(settings.GetDword("NbMatchGrid", 15)));
    // A stored price beyond the float range would make every cost infinite.
    const double price = settings.GetFloat("GridPrice", 1.0);
    // The comparison is also false for a NaN, which therefore falls back to 1 as well.
    SetGridPrice(std::fabs(price) <= std::numeric_limits<float>::max() ? static_cast<float>(price) : 1.0f);
    SetDrawString(settings.GetString("DrawString", "N"));
}

void SaveGridSettings(const CRegistrySettings& settings) {
    settings.WriteDword("NbMatchGrid", static_cast<uint32_t>(g_nbMatch));
    settings.WriteFloat("GridPrice", g_gridPrice);
    settings.WriteString("DrawString", g_drawString);
}

void ResetGridSettings() {
    g_nbMatch = 15;
    g_gridPrice = 1.0f;
    g_drawString.assign(1, 'N');
}

std::string GetSignLetter(int signIndex) {
    switch (signIndex) {
        case 0: return "1";
        case 1: return g_drawString;
        case 2: return "2";
        default: return "-";
    }
}

std::string GetSignSetLetter(uint8_t signSet) {
    switch (signSet) {
        case SIGN_1: return "1";
        case SIGN_N: return g_drawString;
        case SIGN_2: return "2";
        default: return "-";
    }
}

int GetSignMapping(int mapping, int signIndex) {
    // GetSignLetter turns this -1 into "-", so the text of an unknown mapping is "---".
    if (mapping < 0 || mapping >= kSignMappingCount || signIndex < 0 || signIndex > 2) return -1;
    return kMappings[mapping][signIndex];
}

std::string GetSignMappingText(int mapping) {
    std::string text;
    for (int i = 0; i < 3; ++i) text.append(GetSignLetter(GetSignMapping(mapping, i)));
    return text;
}

// ---- CGrid ----

std::unique_ptr<CGridBase> CGrid::Clone() const {
    auto g = std::make_unique<CGrid>();
    g->Assign(*this);
    return g;
}

void CGrid::Assign(const CGridBase& other) {
    std::memcpy(m_entries, static_cast<const CGrid&>(other).m_entries, sizeof m_entries);
}

// Compares the raw flag bytes of all 16 matches, also those outside the game, and leaves spare
// out. Two non-zero flags of different value count as unequal although Set() gives the same sign
// for both.
bool CGrid::IsEqual(const CGridBase& other) const {
    const auto& g = static_cast<const CGrid&>(other);
    for (int m = 0; m < kMaxMatches; ++m) {
        const Entry& a = m_entries[m];
        const Entry& b = g.m_entries[m];
        if (a.sign1 != b.sign1 || a.signN != b.signN || a.sign2 != b.sign2) return false;
    }
    return true;
}

void CGrid::Serialize(CArchive& ar) {
    // The entries go to the archive as raw memory, spare byte included, so the layout of Entry is
    // the file format: 16 * 4 = 64 bytes.
    static_assert(sizeof(Entry) == 4);
    if (ar.IsStoring())
        ar.WriteBytes(m_entries, sizeof m_entries);
    else
        ar.ReadBytes(m_entries, sizeof m_entries);
}

void CGrid::Clear() {
    for (Entry& e : m_entries) e.sign1 = e.signN = e.sign2 = 0;
    FillUnusedMatches();
}

// Uses the number of matches at the time of the call; after a change of that number the grid keeps
// its old filling until this runs again.
void CGrid::FillUnusedMatches() {
    for (int m = g_nbMatch; m < kMaxMatches; ++m) {
        m_entries[m].sign1 = 1;
        m_entries[m].signN = 0;
        m_entries[m].sign2 = 0;
    }
}

void CGrid::Randomize() {
    const int n = g_nbMatch;
    for (int m = 0; m < kMaxMatches; ++m) {
        Entry& e = m_entries[m];
        e.sign1 = e.signN = e.sign2 = 0;
        // Matches outside the game stay empty here, whereas Clear gives them "1".
        if (m < n) (&e.sign1)[Rand() % 3] = 1;
    }
}

// A match differs when the two sets share no sign: {1, draw} against {draw, 2} does not count, but
// an empty set differs from everything, even from another empty one.
int CGrid::CountDifferences(const CGridBase& other) const {
    const auto& g = static_cast<const CGrid&>(other);
    int count = 0;
    for (int m = 0; m < g_nbMatch; ++m)
        if ((m_entries[m].Set() & g.m_entries[m].Set()) == 0) ++count;
    return count;
}

// Same test as CountDifferences, but stops at difference k + 1.
bool CGrid::IsWithin(const CGridBase& other, int k) const {
    const auto& g = static_cast<const CGrid&>(other);
    int count = 0;
    for (int m = 0; m < g_nbMatch; ++m)
        if ((m_entries[m].Set() & g.m_entries[m].Set()) == 0 && ++count > k) return false;
    return true;
}

int CGrid::GetSignCount(int m) const {
    const Entry& e = m_entries[m];
    return (e.sign1 ? 1 : 0) + (e.signN ? 1 : 0) + (e.sign2 ? 1 : 0);
}

int CGrid::CountMatchesWithSigns(int k) const {
    int count = 0;
    for (int m = 0; m < g_nbMatch; ++m)
        if (GetSignCount(m) == k) ++count;
    return count;
}

// Finds the sign with rank j among those set, counted from 0. Has is tested first, so j only drops
// on set signs: with {1, 2}, j = 1 skips the draw and returns 2, while j = 2 returns -1.
int CGrid::GetSignIndex(int m, int j) const {
    for (int s = 0; s < 3; ++s)
        if (m_entries[m].Has(s) && j-- == 0) return s;
    return -1;
}

// Here last is included, unlike a usual end bound, and the range is cut to 0..15.
void CGrid::CopyMatches(const CGrid& g, int first, int last) {
    for (int m = std::max(first, 0); m <= last && m < kMaxMatches; ++m) m_entries[m] = g.m_entries[m];
}

void CGrid::UnionWith(const CGrid& g) {
    for (int m = 0; m < kMaxMatches; ++m) {
        m_entries[m].sign1 |= g.m_entries[m].sign1;
        m_entries[m].signN |= g.m_entries[m].signN;
        m_entries[m].sign2 |= g.m_entries[m].sign2;
        m_entries[m].spare |= g.m_entries[m].spare;
    }
}

void CGrid::FillEmptyMatches(const CGrid& g) {
    for (int m = 0; m < kMaxMatches; ++m) {
        if (GetSignCount(m) != 0) continue;
        // Only the lowest sign of g is taken, so a double or triple there fills the match with a
        // single.
        const int s = g.GetSignIndex(m, 0);
        if (s >= 0) SetSign(m, s, true);
    }
}

// Copies the first d doubles and t triples of g, each kind with its own budget, replacing the
// whole entry. Other matches keep their signs, so the result depends on what the grid held before.
void CGrid::CopyFirstMultiples(const CGrid& g, int d, int t) {
    for (int m = 0; m < kMaxMatches; ++m) {
        const int c = g.GetSignCount(m);
        if (c == 2 && d > 0) {
            m_entries[m] = g.m_entries[m];
            --d;
        } else if (c == 3 && t > 0) {
            m_entries[m] = g.m_entries[m];
            --t;
        }
    }
}

// Counterpart of CopyFirstMultiples that spends both budgets from match 15 downwards.
void CGrid::CopyLastMultiples(const CGrid& g, int d, int t) {
    for (int m = kMaxMatches - 1; m >= 0; --m) {
        const int c = g.GetSignCount(m);
        if (c == 2 && d > 0) {
            m_entries[m] = g.m_entries[m];
            --d;
        } else if (c == 3 && t > 0) {
            m_entries[m] = g.m_entries[m];
            --t;
        }
    }
}

int CGrid::CountErrors(const CPackedGrid& p) const {
    int errors = 0;
    for (int m = 0; m < g_nbMatch; ++m) {
        const uint8_t s = p.GetSign(m);
        // An empty nibble or one with several signs is an error whatever this grid holds, even a
        // triple.
        const bool single = s == SIGN_1 || s == SIGN_N || s == SIGN_2;
        if (!single || (m_entries[m].Set() & s) == 0) ++errors;
    }
    return errors;
}

// Signs are only added, so the grid must have its game matches emptied first to become an exact
// copy; Clear leaves them empty. Nibbles that are not a single sign add nothing.
void CGrid::SetFromPacked(const CPackedGrid& p) {
    for (int m = 0; m < g_nbMatch; ++m) {
        switch (p.GetSign(m)) {
            case SIGN_1: m_entries[m].sign1 = 1; break;
            case SIGN_N: m_entries[m].signN = 1; break;
            case SIGN_2: m_entries[m].sign2 = 1; break;
            default: break;
        }
    }
}

// "1" on match 0 and a draw on match 1 give 0x21. Matches outside the game are included, so
// callers mask them when they matter.
uint64_t CGrid::GetSignWord() const {
    uint64_t w = 0;
    for (int m = 0; m < kMaxMatches; ++m) w |= static_cast<uint64_t>(m_entries[m].Set()) << (4 * m);
    return w;
}

void CGrid::SetSignSet(int m, uint8_t set) {
    m_entries[m].sign1 = (set & SIGN_1) ? 1 : 0;
    m_entries[m].signN = (set & SIGN_N) ? 1 : 0;
    m_entries[m].sign2 = (set & SIGN_2) ? 1 : 0;
}

// Adds the signs found to those already set. Each separator ends a token, so two in a row make an
// empty match: "1; N" puts "1" on match 0, nothing on match 1 and the draw on match 2. Once the
// text is used up, the remaining matches get nothing.
void CGrid::ParseText(std::string_view text, int n) {
    n = std::clamp(n, 0, kMaxMatches);
    for (int m = 0; m < n; ++m) {
        std::string_view token;
        const size_t sep = text.find_first_of(";, ");
        if (sep == std::string_view::npos) {
            token = text;
            text = {};
        } else {
            token = text.substr(0, sep);
            text = text.substr(sep + 1);
        }
        if (token.find('1') != std::string_view::npos) m_entries[m].sign1 = 1;
        // N, X and 0 are accepted whatever draw letter is set; lower case is not.
        if (token.find('N') != std::string_view::npos || token.find('X') != std::string_view::npos ||
            token.find('0') != std::string_view::npos)
            m_entries[m].signN = 1;
        if (token.find('2') != std::string_view::npos) m_entries[m].sign2 = 1;
    }
}

std::string CGrid::GetMatchText(int m) const {
    std::string text;
    for (int s = 0; s < 3; ++s) {
        if (m_entries[m].Has(s))
            text.append(GetSignLetter(s));
        else
            text.push_back('-');
    }
    return text;
}

// ---- CPackedGrid ----

std::unique_ptr<CGridBase> CPackedGrid::Clone() const {
    auto p = std::make_unique<CPackedGrid>();
    p->Assign(*this);
    return p;
}

void CPackedGrid::Assign(const CGridBase& other) {
    std::memcpy(m_signs, static_cast<const CPackedGrid&>(other).m_signs, sizeof m_signs);
}

bool CPackedGrid::IsEqual(const CGridBase& other) const { return IsEqualPacked(static_cast<const CPackedGrid&>(other)); }

bool CPackedGrid::IsEqualPacked(const CPackedGrid& p) const {
    // For 15 matches the mask keeps the low 60 bits, so signs left on match 15 do not matter.
    return ((Word() ^ p.Word()) & PackedMatchMask(g_nbMatch)) == 0;
}

void CPackedGrid::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar.WriteBytes(m_signs, sizeof m_signs);
    else
        ar.ReadBytes(m_signs, sizeof m_signs);
}

void CPackedGrid::Randomize() {
    // Fills all 16 matches, not just those of the game as CGrid does.
    for (int m = 0; m < kMaxMatches; ++m) SetSign(m, static_cast<uint8_t>(1 << (Rand() % 3)));
}

int CPackedGrid::CountDifferences(const CGridBase& other) const {
    const auto& p = static_cast<const CPackedGrid&>(other);
    int count = 0;
    for (int m = 0; m < g_nbMatch; ++m) {
        const uint8_t s = p.GetSign(m);
        // An empty match of the other grid is no difference, but an empty match here against a
        // sign there is one, so swapping the grids can change the count.
        if (s != 0 && s != GetSign(m)) ++count;
    }
    return count;
}

bool CPackedGrid::IsWithin(const CGridBase& other, int k) const {
    return IsWithinPacked(static_cast<const CPackedGrid&>(other), k);
}

bool CPackedGrid::IsWithinPacked(const CPackedGrid& p, int k) const {
    // XOR leaves a non-zero nibble where the matches differ. Unlike in CountDifferences, an empty
    // match against a sign counts on either side.
    return CountNonZeroNibbles((Word() ^ p.Word()) & PackedMatchMask(g_nbMatch)) <= k;
}

// Packs the first 8 matches into base 4 digits, match 0 lowest. "1", draw, "2" followed by empty
// matches give 1 + 2 * 4 + 3 * 16 = 57. The largest key is 65535, so a key is never negative and
// -1 can mean "not computed".
int32_t CPackedGrid::ComputeKey(const uint8_t* signs) {
    static constexpr int kDigit[8] = {0, 1, 2, 2, 3, 3, 3, 3};
    int32_t key = 0;
    for (int m = 7; m >= 0; --m) {
        const uint8_t s = (signs[m >> 1] >> ((m & 1) << 2)) & 0x07;
        key = key * 4 + kDigit[s];
    }
    return key;
}

int32_t CPackedGrid::GetKey() const {
    // Computed once and then kept. Changing the signs does not drop it, so ResetKey must follow a
    // change before the key is asked for again.
    if (m_key < 0) m_key = ComputeKey(m_signs);
    return m_key;
}
