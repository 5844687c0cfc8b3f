/*
 * Turns a plain struct of draw values into the text of a "grid" element, so a test sets only the
 * fields it cares about and keeps the defaults for the rest. FakeGridElement wraps what
 * FakeGridFields writes. Values go in without escaping, so names and teams must already be valid
 * element content.
 */
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One draw as the maker's download centre describes it (texts in UTF-8).
struct CFakeDraw {
    int32_t id = 1;
    int32_t id715 = 0;
    std::string type = "LF15";
    std::string name;
    std::string price = "1.00";
    std::string eventType = "Football";
    std::string date = "12/01/2027";
    std::string hour = "15:00";
    int32_t firstRank = 500000;
    std::string status = "open";
    std::string repartition;
    std::string downloadDate = "10/01/2027 09:30";
    uint32_t timestamp = 1;
    std::vector<std::pair<std::string, std::string>> teams;
};

// The content of the draw's "grid" element, its fields in the order the record reads them.
inline std::string FakeGridFields(const CFakeDraw& d) {
    // The value may itself be tags, which is how each match nests its num, team1 and team2.
    const auto tag = [](const char* key, const std::string& value) {
        return std::string("<") + key + ">" + value + "</" + key + ">";
    };
    std::string text = tag("timestamp", std::to_string(d.timestamp)) + tag("downloadDate", d.downloadDate) +
                       tag("id", std::to_string(d.id)) + tag("type", d.type) + tag("price", d.price) +
                       tag("name", d.name) + tag("eventType", d.eventType) + tag("date", d.date) +
                       tag("hour", d.hour);
    // Other types leave the element out altogether, whatever id715 holds.
    if (d.type == "LF7" || d.type == "LF15") text += tag("id715", std::to_string(d.id715));
    text += tag("firstRank", std::to_string(d.firstRank)) + tag("status", d.status) +
            tag("repartition", d.repartition);
    // Match numbers start at 1 and follow the order of teams; an empty list writes no match.
    for (size_t i = 0; i < d.teams.size(); ++i)
        text += tag("match", tag("num", std::to_string(i + 1)) + tag("team1", d.teams[i].first) +
                                 tag("team2", d.teams[i].second));
    return text;
}

inline std::string FakeGridElement(const CFakeDraw& d) { return "<grid>" + FakeGridFields(d) + "</grid>"; }
