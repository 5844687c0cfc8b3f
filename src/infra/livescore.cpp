#include "infra/livescore.h"

#include <cmath>
#include <limits>

#include "base/import_export.h"
#include "base/registry_settings.h"
#include "infra/lotofoot_client.h"
#include "infra/text_exports.h"
#include "platform/clock.h"

namespace {

// The leading decimal digits of a field (blanks before them skipped); no digit reads 0 and a
// long run stops at limit, so a hostile figure cannot overflow what is added up from it.
int ReadDigits(std::string_view text, int limit) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    int value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value >= limit) return limit;
    }
    return value;
}

// Splits off the text before the next comma; the last field takes the rest.
std::string_view NextField(std::string_view& rest) {
    const size_t comma = rest.find(',');
    const std::string_view field = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    return field;
}

// A text of the answer is taken only within its bound; a longer one keeps the old value.
bool TakeText(CTagReader& reader, const std::string& tag, size_t maxBytes, std::string& target) {
    std::string value;
    if (!reader.GetTagValue(tag, value) || value.size() > maxBytes) return false;
    target = std::move(value);
    return true;
}

bool HasElement(std::string_view answer, const std::string& tag) {
    std::string_view value;
    return CTagReader(answer).GetTagValue(tag, value);
}

// Scores and minutes beyond this are not football.
constexpr int kMaxFigure = 999;

}  // namespace

CLiveScoreClient::CLiveScoreClient() {
    m_dates.fill("-");
    m_scores.fill({kNotPlayed, kNotPlayed});
    m_redCards.fill({0, 0});
    m_statuses.fill("ny");
    m_minutes.fill(0);
    m_lastGoalTimes.fill(0);
    const CRegistrySettings& settings = GetProgramSettings();
    for (int i = 0; i < 3; ++i) {
        static const char* const kNames[3] = {"UrlHomeFr", "LiveScoreAdLink2", "LiveScoreAdLink3"};
        m_adLinks[static_cast<size_t>(i)] = settings.GetString(kNames[i], FindRegistryValue(kNames[i])->textDefault);
    }
    m_options.agent = kAgent;
    m_options.connectTimeoutMs = kConnectTimeoutMs;
    m_options.connectRetries = kConnectRetries;
    m_options.maxBytes = kMaxAnswerBytes;
}

std::string CLiveScoreClient::BuildUrl(int32_t first) const {
    std::string url = GetServerSite() + kRequestPath;
    if (first) url += kFirstRequestParameter;
    return url;
}

int32_t CLiveScoreClient::Fetch(int32_t first) {
    // A new session for every request, like the other downloads: our client with the
    // LiveScore agent, limits and pump.
    CLotoFootClient session(GetServerSite());
    session.GetRequestOptions() = m_options;
    std::string answer;
    if (!session.ReadUrlContent(BuildUrl(first), answer)) return -1;
    return ReadAnswer(answer);
}

int32_t CLiveScoreClient::ReadAnswer(std::string_view answer) {
    if (answer.empty()) return -1;
    // An error page or junk holds none of our elements: it is no answer, and must not clear
    // the official payouts that an earlier answer gave.
    if (!HasElement(answer, "match") && !HasElement(answer, "rapports") && !HasElement(answer, "config")) return -1;

    CTagReader reader(answer);
    std::string_view element;
    while (reader.GetTagValue("match", element)) ReadMatch(element);

    m_officialLF7 = 0;
    m_officialLF15 = 0;
    if (reader.GetTagValue("rapports", element)) ReadPayouts(element);
    if (reader.GetTagValue("config", element)) ReadConfig(element);
    return 0;
}

void CLiveScoreClient::ReadMatch(std::string_view element) {
    CTagReader reader(element);
    std::string_view info;
    if (!reader.GetTagValue("info", info)) return;

    std::string_view rest = info;
    const int number = ReadDigits(NextField(rest), kMaxFigure);
    const std::string_view status = NextField(rest);
    const int minute = ReadDigits(NextField(rest), kMaxFigure);
    const std::string_view homeField = NextField(rest);
    int home = ReadDigits(homeField, kMaxFigure);
    int away = ReadDigits(NextField(rest), kMaxFigure);
    const int homeCards = ReadDigits(NextField(rest), kMaxRedCards);
    const int awayCards = ReadDigits(rest, kMaxRedCards);
    if (status == "ny") {
        home = away = kNotPlayed;
    } else if (homeField == "G") {
        home = away = kSpecialResult;
    }

    const int slot = number - 1;
    if (!ValidSlot(slot) || status.size() > kMaxFieldBytes) return;
    const auto s = static_cast<size_t>(slot);
    const std::pair<int, int> old = m_scores[s];
    m_scores[s] = {home, away};
    m_redCards[s] = {homeCards, awayCards};
    m_statuses[s] = std::string(status);
    m_minutes[s] = minute;
    if (old.first >= 0 && old.second >= 0 && (home > old.first || away > old.second)) {
        // 0 means "no goal yet", so a clock that reads 0 is taken one tick on.
        const uint32_t now = GetTickMs();
        m_lastGoalTimes[s] = now == 0 ? 1 : now;
    }

    TakeText(reader, "date", kMaxFieldBytes, m_dates[s]);
    std::string name;
    if (TakeText(reader, "team1", kMaxFieldBytes, name)) m_teamNames.SetHomeName(slot, name);
    if (TakeText(reader, "team2", kMaxFieldBytes, name)) m_teamNames.SetAwayName(slot, name);
}

void CLiveScoreClient::ReadPayouts(std::string_view element) {
    CTagReader reader(element);
    // "rank,value"; a rank outside the table or a value that is not a finite number is ignored.
    auto read = [&reader](const std::string& tag, auto&& store) {
        std::string_view item;
        while (reader.GetTagValue(tag, item)) {
            const size_t comma = item.find(',');
            const std::string_view rankText = item.substr(0, comma);
            if (rankText.find_first_of("0123456789") == std::string_view::npos) continue;
            const int rank = ReadDigits(rankText, kPayoutRanks);
            const std::string valueText =
                comma == std::string_view::npos ? std::string() : std::string(item.substr(comma + 1));
            double parsed = 0;
            if (rank < 0 || rank >= kPayoutRanks || !ParseFiniteDouble(valueText, parsed) ||
                std::fabs(parsed) > std::numeric_limits<float>::max())
                continue;
            // Read in single precision, as the payouts always were.
            const double value = static_cast<float>(parsed);
            store(rank, value);
        }
    };
    read("estim", [this](int rank, double value) { m_estimated[static_cast<size_t>(rank)] = value; });
    read("fdjeux", [this](int rank, double value) {
        m_official[static_cast<size_t>(rank)] = value;
        (rank >= 8 ? m_officialLF15 : m_officialLF7) = 1;
    });
}

void CLiveScoreClient::ReadConfig(std::string_view element) {
    CTagReader reader(element);
    // Every round reads what follows the previous message, so it ends with the element.
    for (;;) {
        std::string_view value;
        if (reader.GetTagValue("serverv", value)) m_serverVersion = ParseInt32(value);
        if (reader.GetTagValue("datav", value)) m_dataVersion = ParseInt32(value);
        if (reader.GetTagValue("refresh", value)) {
            // A period the loop cannot wait for (negative, or past a day) keeps the one in force.
            const int32_t refresh = ParseInt32(value);
            if (refresh >= 0 && refresh <= kMaxRefresh) m_refresh = refresh;
        }
        for (int i = 0; i < kAdLinks; ++i) {
            std::string link;
            if (!reader.GetTagValue(FormatText("adlink%i", {i + 1}), link)) continue;
            // The banners open these in the browser: only web addresses are kept.
            if (link.size() <= kMaxLinkBytes && IsHttpAddress(link)) m_adLinks[static_cast<size_t>(i)] = link;
        }
        std::string message;
        if (!reader.GetTagValue("msg", message)) break;
        // Bounded before decoding, which costs more on a longer text.
        if (message.size() > kMaxMessageBytes) continue;
        DecodeHtmlEntities(message);
        m_message = message;
    }
}

int CLiveScoreClient::GetMatchCount() const {
    int count = 0;
    while (count < kMatchSlots && !m_teamNames.GetHomeName(count).empty()) ++count;
    return count;
}

int CLiveScoreClient::GetGoalTotal() const {
    int total = 0;
    for (int i = 0, n = GetMatchCount(); i < n; ++i) {
        const auto& [home, away] = m_scores[static_cast<size_t>(i)];
        if (home >= 0 && away >= 0) total += home + away;
    }
    return total;
}

int CLiveScoreClient::SignOfScore(int home, int away) {
    if (home == away && (home == -1 || home == -9 || home == -8)) return home;
    if (home > away) return 0;
    return home == away ? 1 : 2;
}

CGrid CLiveScoreClient::GetLiveGrid() const {
    CGrid grid;
    const int n = std::min(GetMatchCount(), static_cast<int>(GetNbMatch()));
    for (int i = 0; i < n; ++i) {
        const auto& [home, away] = m_scores[static_cast<size_t>(i)];
        const int sign = SignOfScore(home, away);
        if (sign >= 0 && sign <= 2) grid.SetSign(i, sign, true);
    }
    return grid;
}

std::pair<int, int> CLiveScoreClient::GetScore(int slot) const {
    return ValidSlot(slot) ? m_scores[static_cast<size_t>(slot)] : std::pair{kNotPlayed, kNotPlayed};
}

std::string CLiveScoreClient::GetScoreText(int slot) const {
    const auto [home, away] = GetScore(slot);
    if (home == kNotPlayed || away == kNotPlayed) return "?:?";
    if (home == kSpecialResult || away == kSpecialResult) return "G:G";
    return FormatText("%i:%i", {home, away});
}

std::string CLiveScoreClient::GetSignText(int slot) const {
    const auto [home, away] = GetScore(slot);
    if (home == kNotPlayed || away == kNotPlayed) return "?";
    if (home == kSpecialResult || away == kSpecialResult) return "G";
    // The letter "N" whatever the draw letter of the program.
    static const char* const kSigns[3] = {"1", "N", "2"};
    const int sign = SignOfScore(home, away);
    return sign >= 0 && sign <= 2 ? kSigns[sign] : "?";
}

int CLiveScoreClient::GetRedCards(int slot, int side) const {
    if (!ValidSlot(slot)) return 0;
    const auto& cards = m_redCards[static_cast<size_t>(slot)];
    return side == 0 ? cards.first : side == 1 ? cards.second : 0;
}

std::string CLiveScoreClient::GetMatchDate(int slot) const {
    return ValidSlot(slot) ? m_dates[static_cast<size_t>(slot)] : "-";
}

int CLiveScoreClient::GetMinute(int slot) const { return ValidSlot(slot) ? m_minutes[static_cast<size_t>(slot)] : 0; }

std::string CLiveScoreClient::GetMinuteText(int slot) const { return FormatText("- %i'", {GetMinute(slot)}); }

std::string CLiveScoreClient::GetMatchStatus(int slot) const {
    return ValidSlot(slot) ? m_statuses[static_cast<size_t>(slot)] : "ny";
}

uint32_t CLiveScoreClient::GetLastGoalTime(int slot) const {
    return ValidSlot(slot) ? m_lastGoalTimes[static_cast<size_t>(slot)] : 0;
}

double CLiveScoreClient::GetEstimatedPayout(int rank) const {
    return rank >= 0 && rank < kPayoutRanks ? m_estimated[static_cast<size_t>(rank)] : 0;
}

double CLiveScoreClient::GetOfficialPayout(int rank) const {
    return rank >= 0 && rank < kPayoutRanks ? m_official[static_cast<size_t>(rank)] : 0;
}

std::string CLiveScoreClient::GetPayoutText(int rank) const {
    const bool official = rank > 7 ? HasOfficialLF15() : HasOfficialLF7();
    const double value = official ? GetOfficialPayout(rank) : GetEstimatedPayout(rank);
    if (value <= 0) return "personne";
    return FormatText("%.1f", {value});
}

std::string CLiveScoreClient::GetAdLink(int index) const {
    return index >= 0 && index < 3 ? m_adLinks[static_cast<size_t>(index)] : std::string();
}
