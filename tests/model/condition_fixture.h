#pragma once
// Helpers shared by the condition tests: grids from letters and save layouts written by hand.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/condition.h"
#include "model/grid.h"
#include "platform/archive.h"

namespace condtest {

// Every condition test starts and ends with 15 matches.
class ConditionTest : public testing::Test {
protected:
    void SetUp() override { ResetGridSettings(); }
    void TearDown() override { ResetGridSettings(); }
};

// The bytes a condition writes into a version 7 file.
inline std::vector<uint8_t> Store(CCondition& c) {
    CArchive ar;
    c.Serialize(ar, 7);
    return ar.TakeBytes();
}

// One letter per match: 1, N, 2, D (1N), E (12), F (N2), T (treble), anything else no sign.
inline uint8_t SetOfLetter(char c) {
    switch (c) {
        case '1': return SIGN_1;
        case 'N': return SIGN_N;
        case '2': return SIGN_2;
        case 'D': return SIGN_1 | SIGN_N;
        case 'E': return SIGN_1 | SIGN_2;
        case 'F': return SIGN_N | SIGN_2;
        case 'T': return SIGN_ALL;
        default: return 0;
    }
}

// The letters replace the first matches; the rest keep what a cleared grid holds.
inline CGrid MakeGrid(const std::string& letters) {
    CGrid g;
    for (size_t m = 0; m < letters.size(); ++m) g.SetSignSet(static_cast<int>(m), SetOfLetter(letters[m]));
    return g;
}

inline CPackedGrid MakePacked(const std::string& letters) {
    CPackedGrid p;
    for (size_t m = 0; m < letters.size(); ++m) p.SetSign(static_cast<int>(m), SetOfLetter(letters[m]));
    return p;
}

// A save layout spelled out field by field.
class Layout {
public:
    Layout& I32(int32_t v) {
        for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Layout& F64(double v) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i) m_bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
        return *this;
    }
    // Short ASCII strings only: one length byte.
    Layout& Str(const std::string& s) {
        m_bytes.push_back(static_cast<uint8_t>(s.size()));
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    // 16 letters, each four bytes: flag "1", flag draw, flag "2", spare 0.
    Layout& Grid(const std::string& letters16) {
        for (char c : letters16) {
            const uint8_t set = SetOfLetter(c);
            m_bytes.push_back(set & SIGN_1 ? 1 : 0);
            m_bytes.push_back(set & SIGN_N ? 1 : 0);
            m_bytes.push_back(set & SIGN_2 ? 1 : 0);
            m_bytes.push_back(0);
        }
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// Every single grid of n matches, as packed grids, in base-3 order.
inline std::vector<CPackedGrid> AllSingleGrids(int n) {
    int total = 1;
    for (int m = 0; m < n; ++m) total *= 3;
    std::vector<CPackedGrid> grids(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) {
        int v = i;
        for (int m = 0; m < n; ++m, v /= 3) grids[static_cast<size_t>(i)].SetSign(m, static_cast<uint8_t>(1 << (v % 3)));
    }
    return grids;
}

}  // namespace condtest
