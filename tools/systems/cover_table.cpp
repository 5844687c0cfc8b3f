/*
 * Keeps the smallest known size for each system and radius along with a recipe for it. Offer puts
 * in verified codes, Propagate carries their sizes through sums and punctures, and Build follows
 * the recipes back to actual grids. Offer does not spread anything itself, so Propagate has to run
 * after it for other cells to gain.
 */
#include "systems/cover_table.h"

#include <cstdio>

#include "systems/direct_sum.h"
#include "systems/puncture.h"

namespace systems {

std::string CellName(int t, int d) { return std::to_string(t) + "T " + std::to_string(d) + "D"; }

CoverTable::CoverTable() {
    for (int t = 0; t <= kMaxCoords; ++t)
        for (int d = 0; t + d <= kMaxCoords; ++d)
            for (int r = 0; r <= kMaxLevel; ++r) {
                Cell& c = At(t, d, r);
                // With r at least the number of coordinates, one grid reaches every point. Cells
                // past kMaxCoords keep INT64_MAX and no method.
                if (r >= t + d) {
                    c.size = 1;
                    c.method = Method::One;
                    c.how = "one grid";
                } else if (r == 0) {
                    c.size = Space(t, d).size;
                    c.method = Method::Full;
                    c.how = "full";
                }
            }
}

bool CoverTable::Offer(int t, int d, int r, Code code, const std::string& how) {
    // Duplicates go first so that the size compared is the true one; the costly check comes after
    // the cheap one.
    Dedupe(code);
    Cell& c = At(t, d, r);
    if (code.empty() || static_cast<int64_t>(code.size()) >= c.size) return false;
    if (!Verify(t, d, r, code)) {
        std::fprintf(stderr, "rejected %s for (%d, %d, N-%d): not a cover\n", how.c_str(), t, d, r);
        return false;
    }
    c.size = static_cast<int64_t>(code.size());
    c.method = Method::Explicit;
    c.how = how;
    c.code = std::move(code);
    return true;
}

void CoverTable::Propagate() {
    // Small systems come first, so sums see this sweep's gains, while punctures of larger systems
    // may need another sweep. It ends because a cell changes only by shrinking.
    for (bool changed = true; changed;) {
        changed = false;
        for (int n = 1; n <= kMaxCoords; ++n)
            for (int t = 0; t <= n; ++t)
                for (int r = 1; r <= kMaxLevel; ++r) changed |= Improve(t, n - t, r);
    }
}

Code CoverTable::Build(int t, int d, int r) const {
    const Cell& c = At(t, d, r);
    switch (c.method) {
        case Method::One:
            return {0};
        case Method::Full: {
            const Space sp(t, d);
            Code all;
            for (int64_t i = 0; i < sp.size; ++i) all.push_back(sp.CodeOfIndex(i));
            return all;
        }
        case Method::Explicit:
            return c.code;
        case Method::Sum:
            // Only the split is stored, and both parts are built from their cells as they stand
            // now.
            return DirectSum(Build(c.t1, c.d1, c.r1), c.t1, c.d1, Build(t - c.t1, d - c.d1, r - c.r1), t - c.t1,
                             d - c.d1);
        case Method::DropTreble:
            return systems::DropTreble(Build(t + 1, d, r), t + 1, d);
        case Method::DropDouble:
            return systems::DropDouble(Build(t, d + 1, r), t, d + 1);
        case Method::TrebleToDouble:
            return systems::TrebleToDouble(Build(t + 1, d - 1, r), t + 1, d - 1);
        case Method::None:
            break;
    }
    return {};
}

bool CoverTable::Take(Cell& c, int64_t size, Method m, const std::string& how, int t1, int d1, int r1) {
    // Ties keep the present recipe; accepting them would let Propagate run forever.
    if (size >= c.size) return false;
    c.size = size;
    c.method = m;
    c.how = how;
    c.code.clear();
    c.t1 = t1;
    c.d1 = d1;
    c.r1 = r1;
    return true;
}

bool CoverTable::Improve(int t, int d, int r) {
    Cell& c = At(t, d, r);
    bool changed = false;
    const int n = t + d;
    // The larger cells exist only below kMaxCoords.
    if (n < kMaxCoords) {
        changed |= Take(c, At(t + 1, d, r).size, Method::DropTreble, "drop a treble of (" + CellName(t + 1, d) + ")");
        changed |= Take(c, At(t, d + 1, r).size, Method::DropDouble, "drop a double of (" + CellName(t, d + 1) + ")");
    }
    if (d >= 1)
        changed |= Take(c, At(t + 1, d - 1, r).size, Method::TrebleToDouble,
                        "treble to double of (" + CellName(t + 1, d - 1) + ")");
    for (int t1 = 0; t1 <= t; ++t1)
        for (int d1 = 0; d1 <= d; ++d1) {
            // With one part empty, the other would be this very cell.
            if (t1 + d1 == 0 || t1 + d1 == n) continue;
            for (int r1 = 0; r1 <= r; ++r1) {
                const int64_t a = At(t1, d1, r1).size, b = At(t - t1, d - d1, r - r1).size;
                // An unknown part cannot be used, and the division tests for overflow before a * b
                // is formed.
                if (a == INT64_MAX || b == INT64_MAX || a > INT64_MAX / b) continue;
                // Tested here as well as in Take, so that the text is put together only for a real
                // gain.
                if (a * b < c.size)
                    changed |= Take(c, a * b, Method::Sum,
                                    "(" + CellName(t1, d1) + " N-" + std::to_string(r1) + ") + (" +
                                        CellName(t - t1, d - d1) + " N-" + std::to_string(r - r1) + ")",
                                    t1, d1, r1);
            }
        }
    return changed;
}

}  // namespace systems
