#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "model/grid.h"
#include "model/team_names.h"
#include "platform/http_session.h"

// The live state of the current draw as the maker's server reports it: scores, states and
// red cards of up to 15 matches, estimated and official payouts per rank, and the server's
// settings for the LiveScore window. Every answer is folded into the record: a value that an
// answer does not carry keeps what an earlier answer gave.
class CLiveScoreClient {
public:
    static constexpr int kMatchSlots = 15;
    static constexpr int kPayoutRanks = 16;  // index = number of good results
    static constexpr int kAdLinks = 16;
    static constexpr int32_t kDefaultRefresh = 180;

    // Scores of a match not played yet, and of the special result written "G".
    static constexpr int kNotPlayed = -1;
    static constexpr int kSpecialResult = -9;

    static constexpr const char* kAgent = "LiveScore";
    static constexpr const char* kRequestPath = "/fr/lotofoot/mv_livescore.php?v=1&mode=krva";
    static constexpr const char* kFirstRequestParameter = "&info=all";
    static constexpr int32_t kConnectTimeoutMs = 15000;
    static constexpr int32_t kConnectRetries = 3;

    // The server's answer is small; anything above these is not ours to show.
    static constexpr size_t kMaxAnswerBytes = 1u << 20;
    static constexpr size_t kMaxFieldBytes = 100;     // team names, dates, status codes
    static constexpr size_t kMaxMessageBytes = 2000;  // the server's message
    static constexpr size_t kMaxLinkBytes = 1000;
    static constexpr int kMaxRedCards = 11;
    static constexpr int32_t kMaxRefresh = 86400;

    CLiveScoreClient();

    // One request to the LiveScore script, folded into the record: 0 when an answer was
    // received and read, -1 when none came (nothing changed). first asks the server for
    // everything (team names, dates), as the first request after each start does.
    int32_t Fetch(int32_t first);
    // The address that Fetch asks.
    std::string BuildUrl(int32_t first) const;
    // What Fetch does with an answer (UTF-8): -1, with nothing changed, for an empty answer or
    // one that holds none of the elements of a LiveScore answer.
    int32_t ReadAnswer(std::string_view answer);

    // The leading slots whose home name is set.
    int GetMatchCount() const;
    // The goals of the counted matches whose score is known.
    int GetGoalTotal() const;
    // -1, -9 or -8 when both scores are that value; else the sign index 0, 1 or 2.
    static int SignOfScore(int home, int away);
    // The live result: a sign on each counted match of the game whose score is known.
    CGrid GetLiveGrid() const;

    // slot 0..14; outside, the texts of a match not played yet.
    std::string GetScoreText(int slot) const;
    std::string GetSignText(int slot) const;
    int GetRedCards(int slot, int side) const;
    std::string GetMatchDate(int slot) const;
    std::string GetMinuteText(int slot) const;
    std::string GetMatchStatus(int slot) const;
    std::pair<int, int> GetScore(int slot) const;
    int GetMinute(int slot) const;
    // The millisecond clock when the score of the match last grew; 0 when it has not.
    uint32_t GetLastGoalTime(int slot) const;
    const CTeamNames& GetTeamNames() const { return m_teamNames; }

    bool HasOfficialLF7() const { return m_officialLF7 != 0; }
    bool HasOfficialLF15() const { return m_officialLF15 != 0; }
    // rank 0..15; 0 outside.
    double GetEstimatedPayout(int rank) const;
    double GetOfficialPayout(int rank) const;
    // The official amount where the server gave the official payouts of that rank's game, else
    // the estimate; "personne" for nobody (0 or less).
    std::string GetPayoutText(int rank) const;

    const std::string& GetStatusLine() const { return m_statusLine; }
    void SetStatusLine(const std::string& text) { m_statusLine = text; }

    // Seconds between two requests; 0 when the server has switched LiveScore off.
    int32_t GetRefresh() const { return m_refresh; }
    int32_t GetServerVersion() const { return m_serverVersion; }
    int32_t GetDataVersion() const { return m_dataVersion; }
    std::string GetServerMessage() const { return m_message; }
    // index 0..2: the banner links 1 to 3; "" outside.
    std::string GetAdLink(int index) const;

    // The agent, time-outs, retries and size bound of every request (tests shorten them).
    // While a request waits, the program's windows repaint through the progress interface.
    HttpRequest& GetRequestOptions() { return m_options; }

private:
    void ReadMatch(std::string_view element);
    void ReadPayouts(std::string_view element);
    void ReadConfig(std::string_view element);
    static bool ValidSlot(int slot) { return slot >= 0 && slot < kMatchSlots; }

    CTeamNames m_teamNames;
    std::array<std::string, kMatchSlots> m_dates;
    std::array<std::pair<int, int>, kMatchSlots> m_scores;
    std::array<std::pair<int, int>, kMatchSlots> m_redCards;
    std::array<std::string, kMatchSlots> m_statuses;
    std::array<int, kMatchSlots> m_minutes;
    std::array<uint32_t, kMatchSlots> m_lastGoalTimes;
    int32_t m_officialLF7 = 0;
    int32_t m_officialLF15 = 0;
    std::array<double, kPayoutRanks> m_estimated{};
    std::array<double, kPayoutRanks> m_official{};
    std::string m_statusLine;
    int32_t m_refresh = kDefaultRefresh;
    int32_t m_serverVersion = 0;
    int32_t m_dataVersion = 0;
    std::string m_message;
    std::array<std::string, kAdLinks> m_adLinks;
    HttpRequest m_options;
};
