#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/condition_list.h"
#include "model/grid.h"

// One set of the grid-set condition: grids, bounds on how many signs a set grid shares with
// the tested grid, and how many of the set's grids must lie within those bounds.
class CGridSet {
public:
    enum Mode : int32_t {
        kAtLeastOne = 0,  // at least one grid within the bounds
        kEvery = 1,       // every grid within the bounds
        kBetween = 2,     // between min grids and max grids of them
    };

    int32_t GetGridCount() const { return static_cast<int32_t>(m_grids.size()); }
    const CGrid& GetGrid(int32_t i) const { return m_grids[static_cast<size_t>(i)]; }
    void SetGrid(int32_t i, const CGrid& grid);
    int32_t AddGrid(const CGrid& grid);
    void RemoveGrid(int32_t i);
    void RemoveAllGrids();

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    int32_t GetMinGood() const { return m_minGood; }
    void SetMinGood(int32_t v) { m_minGood = v; }
    int32_t GetMaxGood() const { return m_maxGood; }
    void SetMaxGood(int32_t v) { m_maxGood = v; }
    int32_t GetMode() const { return m_mode; }
    void SetMode(int32_t mode) { m_mode = mode; }
    int32_t GetMinGrids() const { return m_minGrids; }
    void SetMinGrids(int32_t v) { m_minGrids = v; }
    int32_t GetMaxGrids() const { return m_maxGrids; }
    void SetMaxGrids(int32_t v) { m_maxGrids = v; }
    bool IsActive() const { return m_active != 0; }
    void SetActive(bool on) { m_active = on ? 1 : 0; }

    // No grid, min good 0, max good the number of matches, mode 0, min and max grids 0,
    // active; the name stays.
    void Reset();
    // A grid given as its SingleSignNibbles within the game.
    bool IsAccepted(uint64_t singles) const;
    // Everything but the name.
    bool IsEqual(const CGridSet& other) const;
    void Serialize(CArchive& ar, int32_t version);
    // Grid count, empty name and six numbers.
    static size_t MinFileBytes(int32_t /*version*/) { return 4 + 1 + 6 * 4; }

private:
    bool IsWithinBounds(uint64_t sets, uint64_t singles) const {
        const int32_t good = CountCoveredSigns(sets, singles);
        return good >= m_minGood && good <= m_maxGood;
    }

    std::vector<CGrid> m_grids;
    std::vector<uint64_t> m_words;  // GetSignWord of each grid
    std::string m_name;
    int32_t m_minGood = 0;
    int32_t m_maxGood = 0;
    int32_t m_mode = kAtLeastOne;
    int32_t m_minGrids = 0;
    int32_t m_maxGrids = 0;
    int32_t m_active = 1;  // the file's flag as read
};

// A grid passes when every active set that holds grids accepts it.
class CConditionGridSets : public TListCondition<CConditionGridSets, CGridSet> {
public:
    bool IsAccepted(const CPackedGrid& grid) const override;
    void Reset() override;
    // Lowers every min good above the current number of matches to it.
    void AdaptToMatchCount(int32_t otherNbMatch) override;

    int32_t AddSet();
    void RemoveSet(int32_t index) { m_items.RemoveAt(index); }
    CGridSet& GetSet(int32_t index) { return m_items[index]; }
    const CGridSet& GetSet(int32_t index) const { return m_items[index]; }
};
