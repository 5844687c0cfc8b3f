#pragma once
#include "model/grid.h"
#include "model/grid_list.h"

namespace finaltest {

// count distinct single grids of the current game: grid g writes g in base 3 over the matches.
inline CPackedGridList MakeDistinctSingles(int count) {
    CPackedGridList list = CPackedGridList::MakeEmpty();
    for (int g = 0; g < count; ++g) {
        CPackedGrid p;
        int v = g;
        for (int m = 0; m < kMaxMatches; ++m, v /= 3)
            p.SetSign(m, m < GetNbMatch() ? static_cast<uint8_t>(1 << (v % 3)) : SIGN_1);
        list.Add(p);
    }
    return list;
}

}  // namespace finaltest
