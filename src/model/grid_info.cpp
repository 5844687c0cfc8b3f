/*
 * Keeps the record of one football grid, filled from defaults, server text, an archive or another
 * record, and answers questions about its sign percentages. The percentages are held as text,
 * which GetRepartition parses anew at each call. The estimator is derived from that text, the
 * match count and the first-rank amount, so the paths here that change them end in
 * UpdateEstimator. Server text is applied in stages, the main fields only once everything required
 * was found, while an archive is read into a copy that replaces the record at the end.
 */
#include "model/grid_info.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "base/import_export.h"
#include "base/registry_settings.h"
#include "base/text_manager.h"
#include "platform/archive.h"

namespace {

// Keeps a count that came from a text or an archive from driving a loop past the fixed match
// slots.
int ClampMatches(int32_t n) { return std::clamp<int32_t>(n, 0, kMaxMatches); }

bool IsLotoFoot(const std::string& type) { return type == "LF7" || type == "LF15"; }

// The server sends the time stamp as an unsigned number and gets it back the same way.
int32_t ParseTimestamp(std::string_view text) {
    const int64_t v = ParseInteger(text);
    // Values above INT32_MAX wrap to negative ones, so 4294967295 is kept as -1 and the same 32
    // bits can be sent back. Only values outside the unsigned range are clamped.
    if (v >= 0 && v <= static_cast<int64_t>(UINT32_MAX)) return static_cast<int32_t>(static_cast<uint32_t>(v));
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The distribution's sign of each of the game's matches: the best by the comparison, ties
// to the earlier sign.
template <class Better>
CPackedGrid PickedGrid(const CRepartition& r, int nbMatch, Better better) {
    CPackedGrid grid;
    for (int m = 0; m < nbMatch; ++m) {
        int pick = 0;
        if (better(r.Get(m, 1), r.Get(m, 0))) pick = 1;
        // The "2" meets the winner of the first comparison, not the "1". With 30, 40, 40 and a >
        // b, the draw beats the "1" and then keeps the tie, so the pick is 1 and the stored set is
        // 1 << 1.
        if (better(r.Get(m, 2), r.Get(m, pick))) pick = 2;
        grid.SetSign(m, static_cast<uint8_t>(1 << pick));
    }
    grid.ResetKey();
    return grid;
}

// Fills all kMaxMatches slots, whereas PickedGrid writes only the matches of the game.
CPackedGrid UniformGrid(uint8_t sign) {
    CPackedGrid grid;
    for (int m = 0; m < kMaxMatches; ++m) grid.SetSign(m, sign);
    grid.ResetKey();
    return grid;
}

}  // namespace

// Reads "a;b;c-a;b;c-..." with one triple per match. False means an empty text or a separator
// missing within the first three matches; out then holds what was read up to there and the preset
// for the rest.
bool ParseRepartition(std::string_view text, CRepartition& out, bool rounding, int nbMatch) {
    // Every slot is preset to a certain "1", so the matches beyond nbMatch, and all of them for an
    // empty text, still hold a full 100 percent.
    for (int m = 0; m < kMaxMatches; ++m) {
        out.Set(m, 0, 100);
        out.Set(m, 1, 0);
        out.Set(m, 2, 0);
    }
    if (text.empty()) return false;
    nbMatch = ClampMatches(nbMatch);
    bool failed = false;
    for (int m = 0; m < nbMatch && !failed; ++m) {
        double carry = 0;
        double sum = 0;
        for (int k = 0; k < 3; ++k) {
            const size_t sep = text.find(k == 2 ? '-' : ';');
            std::string_view value;
            if (sep != std::string_view::npos) {
                value = text.substr(0, sep);
                text.remove_prefix(sep + 1);
            } else if (m >= 3) {
                // A text that stops after three matches or more leaves the rest at 0.
                value = text;
                // Emptying the text makes each later search fail as well, so the remaining values
                // parse as empty text without counting as a failure.
                text = {};
            } else {
                failed = true;
            }
            // "nan" or "inf" from the server count as 0, as any text that is no number.
            double v = ParseDouble(std::string(value));
            // Rounds to whole percentages and carries the rounding error from sign to sign, so
            // that the three still add up to 100. 45.6, 30.6, 23.8 gives 46 (carry -0.4), then 30
            // because 0.6 - 0.4 is below 0.5 (carry 0.2), then 24.
            if (rounding) {
                double whole = std::trunc(v);
                const double f = v - whole;
                if (f >= 0.5) {
                    if (f + carry < 0.5) {
                        carry += f;
                    } else {
                        whole += 1;
                        carry -= 1 - f;
                    }
                } else {
                    carry += f;
                    // The limit is 0.9 rather than 1 because sums of decimal fractions can fall
                    // just short: 33.3, 33.3, 33.4 carries 0.3, 0.6, then about 1, and the last
                    // value becomes 34.
                    if (carry >= 0.9) {
                        whole += 1;
                        carry -= 1;
                    }
                }
                v = whole;
                sum += v;
                // Makes up a last missing point: 33.3, 33.3, 33.2 ends with a carry of 0.8 and a
                // sum of 99, so the third value becomes 34. Other sums are left alone.
                if (k == 2 && sum == 99) v += 1;
            }
            out.Set(m, k, v);
            if (failed) break;
        }
    }
    return !failed;
}

// Uses the match count of the current game, while GetRepartition passes the record's own.
bool ParseRepartition(std::string_view text, CRepartition& out, bool rounding) {
    return ParseRepartition(text, out, rounding, GetNbMatch());
}

CGridInfo::CGridInfo() {
    // Runs before SetDefaultName, since it would otherwise blank the name and leave the record
    // unnamed.
    SetAll(-1, -1, "", "", 0, 0, "", "", "", "", kDefaultFirstRank, "");
    SetDefaultName();
}

// The id -1 marks a grid that did not come from the server; the two played-grid getters test for
// it.
void CGridInfo::SetDefaultName() {
    m_id = -1;
    SetRepartition("");
    m_name = CTextManager::GetLanguage() == kLanguageFrench ? "Grille éditée manuellement" : "Grid created by yourself";
}

void CGridInfo::SetAll(int32_t id, int32_t id715, const std::string& type, const std::string& name, int32_t nbMatch,
                       float price, const std::string& eventType, const std::string& date, const std::string& hour,
                       const std::string& repartition, int32_t firstRank, const std::string& downloadDate) {
    m_id = id;
    m_id715 = id715;
    m_type = type;
    m_name = name;
    m_nbMatch = nbMatch;
    m_price = price;
    m_eventType = eventType;
    m_date = date;
    m_hour = hour;
    m_repartition = repartition;
    m_firstRank = firstRank;
    m_downloadDate = downloadDate;
    // Comes last because the estimator is computed from the match count, percentages and first
    // rank set above.
    UpdateEstimator();
}

void CGridInfo::SetRepartition(const std::string& repartition) {
    m_repartition = repartition;
    UpdateEstimator();
}

void CGridInfo::SetFirstRank(int32_t firstRank) {
    m_firstRank = firstRank;
    UpdateEstimator();
}

// Feeds the unrounded percentages, so rounding for display never reaches the estimate. Call it
// after any change to m_repartition, m_nbMatch or m_firstRank, or the estimator keeps answering
// for the old values.
void CGridInfo::UpdateEstimator() {
    m_estimator.SetRepartition(GetRepartition(false));
    m_estimator.SetAmount(m_firstRank);
}

// Returns true when every required tag was found and, past the time stamp check, at least three
// matches have both team names.
bool CGridInfo::ReadServerText(std::string_view text) {
    if (text.size() > kMaxServerTextBytes) return false;
    CTagReader reader(text);
    bool ok = true;
    auto read = [&](const char* key, std::string& value) {
        const bool found = reader.GetTagValue(key, value);
        ok = ok && found;
        return found;
    };

    std::string timestampText, downloadDate;
    const bool hasTimestamp = read("timestamp", timestampText);
    const bool hasDownloadDate = read("downloadDate", downloadDate);
    const int32_t timestamp = ParseTimestamp(timestampText);
    m_downloadDate = downloadDate;
    // Without a usable time stamp nothing but the download date changes. A stamp of 0 with both
    // tags present still returns true.
    if (!hasTimestamp || !hasDownloadDate || timestamp == 0) return ok;

    std::string idText, type, priceText, name, eventType, date, hour, id715Text, firstRankText, status, repartition;
    read("id", idText);
    read("type", type);
    read("price", priceText);
    read("name", name);
    read("eventType", eventType);
    read("date", date);
    read("hour", hour);
    // The type is tested first, so other types are not failed for lacking this tag; they get 0
    // instead.
    const bool hasId715 = IsLotoFoot(type) && read("id715", id715Text);
    read("firstRank", firstRankText);
    if (read("status", status)) m_status = status;
    read("repartition", repartition);

    // A match is named once, however often its element comes: the count is of distinct numbers.
    uint32_t namedSlots = 0;
    std::string_view match;
    while (reader.GetTagValue("match", match)) {
        CTagReader fields(match);
        std::string num, team1, team2;
        ok = fields.GetTagValue("num", num) && ok;
        ok = fields.GetTagValue("team1", team1) && ok;
        ok = fields.GetTagValue("team2", team2) && ok;
        const int32_t slot = ParseInt32(num);
        // A number outside the slots is passed over without failing the text.
        if (slot < 1 || slot > kMaxMatches) continue;
        m_teamNames.SetHomeName(slot - 1, team1);
        m_teamNames.SetAwayName(slot - 1, team2);
        const uint32_t bit = uint32_t{1} << (slot - 1);
        // The last element for a slot decides. If matches 1, 2 and 3 are named and 3 comes again
        // with an empty team, its bit is cleared, two remain and the text is refused.
        namedSlots = !team1.empty() && !team2.empty() ? namedSlots | bit : namedSlots & ~bit;
    }
    const int32_t named = std::popcount(namedSlots);
    ok = ok && named >= 3;

    if (ok) {
        float price = static_cast<float>(CRegistrySettings::ParseFloatText(priceText));
        if (!std::isfinite(price)) price = 0;
        SetAll(ParseInt32(idText), hasId715 ? ParseInt32(id715Text) : 0, type, name,
               std::min<int32_t>(named, kMaxMatches), price, eventType, date, hour, repartition,
               ParseInt32(firstRankText), downloadDate);
    }

    std::string_view concours;
    // This element is optional: its absence does not change the result, but the stored time stamp
    // then stays as it was.
    if (reader.GetTagValue("concours", concours)) {
        // The predictions are read over the draw's own matches; the game being edited keeps its count.
        m_players.ReadServerText(concours, std::clamp<int32_t>(named, 3, kMaxMatches));
        m_timestamp = timestamp;
    }
    return ok;
}

void CGridInfo::Assign(const CGridInfo& other) {
    if (this == &other) return;
    // Must precede the copy of m_id, which would make the ids equal. Payouts are not copied: they
    // survive an update of the same grid and are cleared for another one.
    if (other.m_id != m_id) ResetPayouts();
    m_id = other.m_id;
    m_id715 = other.m_id715;
    m_type = other.m_type;
    m_name = other.m_name;
    m_nbMatch = other.m_nbMatch;
    m_price = other.m_price;
    m_eventType = other.m_eventType;
    m_date = other.m_date;
    m_hour = other.m_hour;
    m_downloadDate = other.m_downloadDate;
    m_teamNames.Assign(other.m_teamNames);
    m_timestamp = other.m_timestamp;
    m_reservedText = other.m_reservedText;
    m_players.Assign(other.m_players);
    m_repartition = other.m_repartition;
    m_firstRank = other.m_firstRank;
    UpdateEstimator();
}

// A change of price, download date, time stamp, status or payouts alone does not count as a
// difference.
bool CGridInfo::IsDifferent(const CGridInfo& other) const {
    return m_id != other.m_id || m_type != other.m_type || m_name != other.m_name || m_nbMatch != other.m_nbMatch ||
           m_eventType != other.m_eventType || m_date != other.m_date || m_hour != other.m_hour ||
           m_repartition != other.m_repartition || m_firstRank != other.m_firstRank ||
           !m_teamNames.IsEqual(other.m_teamNames) || !m_players.IsEqual(other.m_players);
}

CRepartition CGridInfo::GetRepartition(bool rounding) const {
    CRepartition r;
    ParseRepartition(m_repartition, r, rounding, m_nbMatch);
    return r;
}

CPackedGrid CGridInfo::GetMostPlayedGrid() const {
    if (m_repartition.empty() || m_id == -1 || !IsLotoFoot(m_type)) return UniformGrid(SIGN_1);
    return PickedGrid(GetRepartition(false), ClampMatches(m_nbMatch), [](double a, double b) { return a > b; });
}

CPackedGrid CGridInfo::GetLeastPlayedGrid() const {
    // The fallback is set apart from the parsed preset: picking the least played sign from 100, 0,
    // 0 would give the draw, not "2".
    if (m_repartition.empty() || m_id == -1 || !IsLotoFoot(m_type)) return UniformGrid(SIGN_2);
    return PickedGrid(GetRepartition(false), ClampMatches(m_nbMatch), [](double a, double b) { return a < b; });
}

// Ranks are zero-based; one outside the table reads as 0, and the setters ignore it.
double CGridInfo::GetPayout(int rank) const {
    return rank >= 0 && rank < kPayoutRanks ? m_payouts[static_cast<size_t>(rank)] : 0;
}

void CGridInfo::SetPayout(int rank, double amount) {
    if (rank >= 0 && rank < kPayoutRanks) m_payouts[static_cast<size_t>(rank)] = amount;
}

int32_t CGridInfo::GetWinners(int rank) const {
    return rank >= 0 && rank < kPayoutRanks ? m_winners[static_cast<size_t>(rank)] : 0;
}

void CGridInfo::SetWinners(int rank, int32_t count) {
    if (rank >= 0 && rank < kPayoutRanks) m_winners[static_cast<size_t>(rank)] = count;
}

void CGridInfo::ResetPayouts() {
    m_payouts.fill(0);
    m_winners.fill(0);
    m_stakeNumber = -1;
}

// Both branches must handle the same fields in the same order under the same version tests, since
// nothing in the stream names them.
void CGridInfo::Serialize(CArchive& ar, int32_t version) {
    if (ar.IsStoring()) {
        ar << m_id << m_type << m_name << m_nbMatch << m_price << m_eventType << m_date << m_hour << m_status
           << m_repartition;
        if (version >= 7) {
            ar << m_id715 << m_firstRank << m_downloadDate << m_timestamp;
            for (int i = 0; i < kPayoutRanks; ++i) ar << m_payouts[static_cast<size_t>(i)] << m_winners[static_cast<size_t>(i)];
            ar << int32_t{-1} << m_reservedText;
        }
        m_teamNames.Serialize(ar);
        if (version >= 7) m_players.Serialize(ar);
        return;
    }
    // Read aside: a damaged file leaves the record as it was.
    CGridInfo read(*this);
    ar >> read.m_id >> read.m_type >> read.m_name >> read.m_nbMatch >> read.m_price >> read.m_eventType >>
        read.m_date >> read.m_hour >> read.m_status >> read.m_repartition;
    // Older archives hold no first rank, so the default replaces the value copied from this
    // record.
    read.m_firstRank = kDefaultFirstRank;
    if (version >= 7) {
        ar >> read.m_id715 >> read.m_firstRank >> read.m_downloadDate >> read.m_timestamp;
        for (int i = 0; i < kPayoutRanks; ++i)
            ar >> read.m_payouts[static_cast<size_t>(i)] >> read.m_winners[static_cast<size_t>(i)];
        int32_t reservedInt = 0;
        std::string reservedText;
        // Read only to move past them; otherwise the team names would start at the wrong place.
        ar >> reservedInt >> reservedText;
    }
    read.m_teamNames.Serialize(ar);
    if (version >= 7) read.m_players.Serialize(ar);
    // The estimator is not in the archive and is rebuilt before the copy takes over.
    read.UpdateEstimator();
    *this = read;
}
