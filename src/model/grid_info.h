#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/concours_players.h"
#include "model/grid.h"
#include "model/repartition.h"
#include "model/team_names.h"
#include "model/winnings_estimator.h"

class CArchive;

// The distribution text "p1;pN;p2-p1;pN;p2-...", read over the first nbMatch matches (taken
// into 0..16). Every match starts at 100/0/0; FALSE for an empty text, or when the text ends
// within the first three matches. With rounding, each match gets whole percentages whose
// fractions are carried from sign to sign, and a match that adds up to 99 gives its third 1.
bool ParseRepartition(std::string_view text, CRepartition& out, bool rounding, int nbMatch);
// Over the process-wide number of matches.
bool ParseRepartition(std::string_view text, CRepartition& out, bool rounding);

// The draw (the operator's game) a system is built for, as the maker's server describes it;
// id -1 is a grid typed by the user. The embedded estimator always follows the distribution
// text and the first-rank amount.
class CGridInfo {
public:
    // Prize ranks of the official payouts and winners: index 0 = every match right.
    static constexpr int kPayoutRanks = 17;
    // A grid element longer than this is not read.
    static constexpr size_t kMaxServerTextBytes = 8u << 20;
    static constexpr int32_t kDefaultFirstRank = 500000;

    CGridInfo();
    CGridInfo(const CGridInfo&) = default;
    CGridInfo& operator=(const CGridInfo&) = default;
    virtual ~CGridInfo() = default;

    // v >= 6 layout; the players and the fields after the distribution text from v 7 on.
    virtual void Serialize(CArchive& ar, int32_t version);

    // A grid of the user's own: id -1, no distribution, the name in the current language.
    void SetDefaultName();
    void SetAll(int32_t id, int32_t id715, const std::string& type, const std::string& name, int32_t nbMatch,
                float price, const std::string& eventType, const std::string& date, const std::string& hour,
                const std::string& repartition, int32_t firstRank, const std::string& downloadDate);
    void SetRepartition(const std::string& repartition);
    void SetFirstRank(int32_t firstRank);
    void SetDownloadDate(const std::string& downloadDate) { m_downloadDate = downloadDate; }

    // Reads the content of one "grid" element of the download centre's answer. A reading that
    // fails keeps the main fields; the download date, status, team names and contest players
    // that were read stay. The result is whether every field was there.
    bool ReadServerText(std::string_view text);

    // Every field but the status and the results of the last test (payouts, winners, drawn
    // stake number); a record of another draw brings those back to none.
    void Assign(const CGridInfo& other);
    // The fields that make another draw or a changed one; id715, price, status, download
    // date and time stamp do not count.
    bool IsDifferent(const CGridInfo& other) const;

    // The distribution over the record's own matches.
    CRepartition GetRepartition(bool rounding) const;
    // The most (least) played sign of each of the game's matches; without a usable distribution
    // of a LotoFoot draw, all "1" (all "2").
    CPackedGrid GetMostPlayedGrid() const;
    CPackedGrid GetLeastPlayedGrid() const;

    // A LotoFoot draw of the server with its players' distribution.
    bool IsLotoFootRecord() const {
        return m_id != -1 && !m_repartition.empty() && (m_type == "LF7" || m_type == "LF15");
    }

    int32_t GetId() const { return m_id; }
    void SetId(int32_t id) { m_id = id; }
    int32_t GetId715() const { return m_id715; }
    std::string GetType() const { return m_type; }
    std::string GetName() const { return m_name; }
    // The record's own number of matches (0 for a new record); not the process-wide one.
    int32_t GetMatchCount() const { return m_nbMatch; }
    float GetPrice() const { return m_price; }
    std::string GetEventType() const { return m_eventType; }
    std::string GetDate() const { return m_date; }
    std::string GetHour() const { return m_hour; }
    std::string GetStatus() const { return m_status; }
    void SetStatus(const std::string& status) { m_status = status; }
    std::string GetRepartitionText() const { return m_repartition; }
    std::string GetDownloadDate() const { return m_downloadDate; }
    int32_t GetFirstRank() const { return m_firstRank; }
    int32_t GetTimestamp() const { return m_timestamp; }
    void SetTimestamp(int32_t timestamp) { m_timestamp = timestamp; }

    const CTeamNames& GetTeamNames() const { return m_teamNames; }
    CTeamNames& GetTeamNames() { return m_teamNames; }
    const CConcoursPlayers& GetPlayers() const { return m_players; }
    CConcoursPlayers& GetPlayers() { return m_players; }
    const CWinningsEstimator& GetEstimator() const { return m_estimator; }
    // For the statistics that the document gathers over its final grids; the distribution
    // and the amount are set through the record.
    CWinningsEstimator& GetEstimator() { return m_estimator; }

    // rank 0..16; outside that range the getters give 0 and the setters do nothing.
    double GetPayout(int rank) const;
    void SetPayout(int rank, double amount);
    int32_t GetWinners(int rank) const;
    void SetWinners(int rank, int32_t count);
    // Payouts and winners 0, no stake number drawn.
    void ResetPayouts();

    // -1 for no stake number drawn.
    int32_t GetStakeNumber() const { return m_stakeNumber; }
    void SetStakeNumber(int32_t stake) { m_stakeNumber = stake; }

private:
    void UpdateEstimator();

    int32_t m_id = -1;
    int32_t m_id715 = -1;
    std::string m_type;
    std::string m_name;
    int32_t m_nbMatch = 0;
    float m_price = 0;
    std::string m_eventType;
    std::string m_date;
    std::string m_hour;
    std::string m_status;
    std::string m_repartition;
    std::string m_downloadDate;
    CTeamNames m_teamNames;
    int32_t m_firstRank = kDefaultFirstRank;
    int32_t m_timestamp = 0;
    std::array<double, kPayoutRanks> m_payouts{};
    std::array<int32_t, kPayoutRanks> m_winners{};
    // The save file keeps a place for the drawn stake number (written -1, never read back)
    // and a reserved text.
    int32_t m_stakeNumber = -1;
    std::string m_reservedText;
    CConcoursPlayers m_players;
    CWinningsEstimator m_estimator;
};
