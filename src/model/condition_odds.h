#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "model/condition_list.h"
#include "model/grid.h"

// One row of the odds condition: a weight per match and sign, the matches that count, and
// bounds on the sum (or the product) of the weights of a grid's signs on those matches.
class COddsFilter {
public:
    std::string GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    bool IsEnabled() const { return m_enabled != 0; }
    void SetEnabled(bool on) { m_enabled = on ? 1 : 0; }
    // signIndex 0 = "1", 1 = draw, 2 = "2".
    double GetOdd(int m, int signIndex) const { return m_odds[m][signIndex]; }
    void SetOdd(int m, int signIndex, double v) { m_odds[m][signIndex] = v; }
    bool GetMatchFlag(int m) const { return m_flags[m] != 0; }
    void SetMatchFlag(int m, bool on);
    double GetMin() const { return m_min; }
    void SetMin(double v) { m_min = v; }
    double GetMax() const { return m_max; }
    void SetMax(double v) { m_max = v; }
    bool IsProductMode() const { return m_product != 0; }
    void SetProductMode(bool on) { m_product = on ? 1 : 0; }

    // Every weight 0, no match, min and max 0, sum mode, enabled; the name stays.
    void Reset();
    // Drops the flags of matches first..last-1.
    void ClearMatchFlags(int first, int last);
    // A grid given as its SingleSignNibbles within the game.
    bool IsAccepted(uint64_t singles) const;
    // Everything but the name.
    bool IsEqual(const COddsFilter& other) const;
    void Serialize(CArchive& ar, int32_t version);
    // Empty name, enabled, min, max, mode, then 16 times a flag and three weights.
    static size_t MinFileBytes(int32_t /*version*/) { return 1 + 4 + 8 + 8 + 4 + kMaxMatches * (4 + 3 * 8); }

private:
    void UpdateMatchNibbles();

    std::string m_name;
    int32_t m_enabled = 1;
    // Weight of sign set bit b of match m at [m][b], so that a single sign's bit position in
    // a packed word indexes its weight; column 3 stays 0.
    double m_odds[kMaxMatches][4] = {};
    int32_t m_flags[kMaxMatches] = {};  // the file's flags as read
    uint64_t m_matchNibbles = 0;        // 0xF at match m when m_flags[m] != 0
    double m_min = 0.0;
    double m_max = 0.0;
    int32_t m_product = 0;
};

// A grid passes when, for every enabled row, the sum or product of its weights lies within
// the row's bounds; a result that is not a number refuses the grid.
class CConditionOdds : public TListCondition<CConditionOdds, COddsFilter> {
public:
    bool IsAccepted(const CPackedGrid& grid) const override;
    void Reset() override;
    // Drops the match flags between the other and the current number of matches.
    void AdaptToMatchCount(int32_t otherNbMatch) override;

    // A row with an empty name, enabled; the caller sets the rest.
    int32_t AddRow() { return m_items.Add(std::make_unique<COddsFilter>()); }
    void RemoveRow(int32_t index) { m_items.RemoveAt(index); }
    COddsFilter& GetRow(int32_t index) { return m_items[index]; }
    const COddsFilter& GetRow(int32_t index) const { return m_items[index]; }
};

class CFile;

// What a conversion of percentages into odds did over the flagged matches of the game.
struct COddsConversion {
    int flagged = 0;
    int converted = 0;
};
// Reads the three values of each flagged match of the game as percentages of the players
// and replaces them by odds; a match whose total is not within 90..110 stays as it was.
COddsConversion ConvertPercentagesToOdds(COddsFilter& row, int nbMatch);
// The row's bounds from its odds over the flagged matches of the game: the sum (or the
// product) of each match's smallest odds, and of its largest.
void SetBoundsFromOdds(COddsFilter& row, int nbMatch, bool product);

// The odds file: one line "%i;%.2f;%.2f;%.2f;" per flagged match of the game, the match
// counted from 1, values in single precision.
void WriteOddsFile(CFile& file, const COddsFilter& row, int nbMatch);
// Reads the lines up to the first number that is not a match of the game; a later line of a
// match wins. The odds of every match of the game are replaced, by 0 where the file has none;
// nothing else of the row changes. A file error leaves the row as it was.
void ReadOddsFile(CFile& file, int nbMatch, COddsFilter& row);
