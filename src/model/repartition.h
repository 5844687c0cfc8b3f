#pragma once
#include <array>

#include "model/grid.h"

class CArchive;

// The percentages of "1", draw and "2" of each of the 16 matches.
class CRepartition {
public:
    CRepartition() { SetAll(0, 0, 0); }

    void SetAll(float p1, float pN, float p2);
    bool IsEqual(const CRepartition& other) const { return m_values == other.m_values; }
    // The 48 values in match order, "1", draw, "2" within a match, as raw doubles.
    void Serialize(CArchive& ar);

    double Get(int match, int signIndex) const { return m_values[static_cast<size_t>(match)][static_cast<size_t>(signIndex)]; }
    void Set(int match, int signIndex, double percent) {
        m_values[static_cast<size_t>(match)][static_cast<size_t>(signIndex)] = percent;
    }
    const std::array<double, 3>& GetMatch(int match) const { return m_values[static_cast<size_t>(match)]; }

private:
    std::array<std::array<double, 3>, kMaxMatches> m_values;
};
