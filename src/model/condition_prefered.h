#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "model/condition_list.h"
#include "model/grid.h"

// One preference: the preferred signs per match and bounds on how many of a grid's signs
// are preferred. The grid is changed through the setters so its sign word stays in step.
class CPreference {
public:
    CPreference() : m_word(m_grid.GetSignWord()) {}

    const CGrid& GetGrid() const { return m_grid; }
    void SetGrid(const CGrid& grid) {
        m_grid = grid;
        m_word = m_grid.GetSignWord();
    }
    void SetSign(int m, int signIndex, bool on) {
        m_grid.SetSign(m, signIndex, on);
        m_word = m_grid.GetSignWord();
    }
    void ClearGrid() { SetGrid(CGrid()); }
    uint64_t GetSignWord() const { return m_word; }

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    int32_t GetMinGood() const { return m_minGood; }
    void SetMinGood(int32_t v) { m_minGood = v; }
    int32_t GetMaxGood() const { return m_maxGood; }
    void SetMaxGood(int32_t v) { m_maxGood = v; }
    bool IsEnabled() const { return m_enabled != 0; }
    void SetEnabled(bool on) { m_enabled = on ? 1 : 0; }

    // Everything but the name.
    bool IsEqual(const CPreference& other) const;
    void Serialize(CArchive& ar, int32_t version);
    // Grid, empty name, min, max and (from version 2) enabled.
    static size_t MinFileBytes(int32_t version) { return 64 + 1 + 4 + 4 + (version >= 2 ? 4 : 0); }

private:
    CGrid m_grid;
    uint64_t m_word;
    std::string m_name;
    int32_t m_minGood = 0;
    int32_t m_maxGood = 0;
    int32_t m_enabled = 1;  // the file's flag as read
};

// A grid passes when, for every enabled preference, the number of its first n matches whose
// sign the preference holds lies within the preference's bounds.
class CConditionPrefered : public TListCondition<CConditionPrefered, CPreference> {
public:
    bool IsAccepted(const CPackedGrid& grid) const override;
    void Reset() override;
    // Clears "1" on the matches between the other and the current number of matches.
    void AdaptToMatchCount(int32_t otherNbMatch) override;

    // A preference with no sign in the game, min 0, max the number of matches, enabled.
    int32_t AddItem();
    void RemoveItem(int32_t index) { m_items.RemoveAt(index); }
    CPreference& GetItem(int32_t index) { return m_items[index]; }
    const CPreference& GetItem(int32_t index) const { return m_items[index]; }
};
