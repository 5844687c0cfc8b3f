#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/grid.h"

class CArchive;

// The players of the maker's prediction contest that come with a draw record, each with the
// prediction grid they sent, and the ranking of the last result they were measured against.
class CConcoursPlayers {
public:
    // The server decides how many players it sends; more than this are not read.
    static constexpr int32_t kMaxServerPlayers = 20000;
    // A longer player name from the server is cut before its entities are decoded.
    static constexpr size_t kMaxServerNameBytes = 100;
    // Good results run from 0 to 16.
    static constexpr int kGoodCounts = kMaxMatches + 1;

    // What the contest condition needs of a ranking, filled without allocating.
    struct Counts {
        std::array<int32_t, kGoodCounts> exact{};
        std::array<int32_t, kGoodCounts> atLeast{};
        double mean = 0;
    };

    CConcoursPlayers() = default;
    virtual ~CConcoursPlayers() = default;

    // int32 count, then per player int32 id, string name, grid.
    virtual void Serialize(CArchive& ar);

    void RemoveAll();
    void Add(int32_t id, const std::string& name, const CGrid& prediction);
    int32_t GetCount() const { return static_cast<int32_t>(m_ids.size()); }
    // False, and nothing written, for an index outside the list.
    bool GetPlayer(int32_t index, int32_t& id, std::string& name, CGrid& prediction) const;
    int32_t GetId(int32_t index) const { return m_ids[static_cast<size_t>(index)]; }
    const std::string& GetName(int32_t index) const { return m_names[static_cast<size_t>(index)]; }
    const CGrid& GetPrediction(int32_t index) const { return m_grids[static_cast<size_t>(index)]; }

    // Reads a contest element's content: "nbPlayer", then per player "id", "name", "tipso".
    // A count of 0 or none keeps the players held. Predictions are read over nbMatch matches
    // (taken into 0..16); the process-wide number is left alone.
    bool ReadServerText(std::string_view text, int nbMatch);
    bool ReadServerText(std::string_view text) { return ReadServerText(text, GetNbMatch()); }

    void Assign(const CConcoursPlayers& other);
    // Same players in the same order: ids, names and predictions.
    bool IsEqual(const CConcoursPlayers& other) const;

    // Ranks every player against the result over the process-wide number of matches; a
    // match of the result without a sign is not played yet and counts as good for everyone.
    void ComputeRanking(const CGrid& result);
    int32_t GetExactCount(int good) const { return m_exact[static_cast<size_t>(good)]; }
    int32_t GetAtLeastCount(int good) const { return m_atLeast[static_cast<size_t>(good)]; }
    // The indexes of the players with exactly that many good results, in list order.
    const std::vector<int32_t>& GetPlayersWith(int good) const { return m_lists[static_cast<size_t>(good)]; }
    double GetMean() const { return m_mean; }

    // The counts of ComputeRanking for a single grid taken as the result, over nbMatch
    // matches, without touching the lists: the contest condition calls it for every grid.
    void CountGoodResults(const CPackedGrid& result, int nbMatch, Counts& counts) const;

private:
    std::vector<int32_t> m_ids;
    std::vector<std::string> m_names;
    std::vector<CGrid> m_grids;
    // The predictions packed as sign sets, four bits a match, for CountGoodResults.
    std::vector<uint64_t> m_masks;

    std::array<int32_t, kGoodCounts> m_exact{};
    std::array<int32_t, kGoodCounts> m_atLeast{};
    std::array<std::vector<int32_t>, kGoodCounts> m_lists;
    double m_mean = 0;
};
