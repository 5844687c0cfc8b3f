#pragma once
// The smallest cover known of every system, and how to build it: an explicit code, or a sum
// or puncture of other cells. Offering a smaller code to one cell spreads to the others.
#include <cstdint>
#include <string>

#include "systems/cover_space.h"

namespace systems {

enum class Method { None, Full, One, Explicit, Sum, DropTreble, DropDouble, TrebleToDouble };

struct Cell {
    int64_t size = INT64_MAX;
    Method method = Method::None;
    std::string how;             // for the report
    Code code;                   // Explicit only
    int t1 = 0, d1 = 0, r1 = 0;  // Sum: the first part; the second is the rest
};

class CoverTable {
public:
    CoverTable();

    Cell& At(int t, int d, int r) { return m_cells[t][d][r]; }
    const Cell& At(int t, int d, int r) const { return m_cells[t][d][r]; }

    // Takes the code when it is smaller than the cell's and checks as a cover.
    bool Offer(int t, int d, int r, Code code, const std::string& how);
    // Spreads every size through sums and punctures until nothing improves.
    void Propagate();
    // The grids of a cell, built from its construction.
    Code Build(int t, int d, int r) const;

private:
    bool Take(Cell& c, int64_t size, Method m, const std::string& how, int t1 = 0, int d1 = 0, int r1 = 0);
    bool Improve(int t, int d, int r);

    Cell m_cells[kMaxCoords + 1][kMaxCoords + 1][kMaxLevel + 1];
};

std::string CellName(int t, int d);

}  // namespace systems
