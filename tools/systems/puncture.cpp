/*
 * Makes a cover of another system by editing each grid of a given cover. The public functions pass
 * Rewrite a small edit, and it unpacks a grid, edits it, packs it again and finally drops the
 * grids that have become equal.
 */
#include "systems/puncture.h"

namespace systems {

namespace {

// Rebuilds each grid from its doubles and trebles after `edit` has changed them.
template <class Edit>
Code Rewrite(const Code& code, int t, int d, Edit edit) {
    Code out;
    out.reserve(code.size());
    for (uint32_t x : code) {
        std::vector<uint8_t> doubles, trebles;
        for (int j = 0; j < d; ++j) doubles.push_back((x >> (2 * j)) & 3);
        for (int j = d; j < d + t; ++j) trebles.push_back((x >> (2 * j)) & 3);
        edit(doubles, trebles);
        uint32_t c = 0;
        // Places are counted afresh, so the trebles move down when a double has gone.
        int at = 0;
        for (uint8_t v : doubles) c |= uint32_t(v) << (2 * at++);
        for (uint8_t v : trebles) c |= uint32_t(v) << (2 * at++);
        out.push_back(c);
    }
    Dedupe(out);
    return out;
}

}  // namespace

Code DropTreble(const Code& code, int t, int d) {
    return Rewrite(code, t, d, [](auto&, auto& trebles) { trebles.pop_back(); });
}

Code DropDouble(const Code& code, int t, int d) {
    return Rewrite(code, t, d, [](auto& doubles, auto&) { doubles.pop_back(); });
}

Code TrebleToDouble(const Code& code, int t, int d) {
    return Rewrite(code, t, d, [](auto& doubles, auto& trebles) {
        const uint8_t last = trebles.back();
        trebles.pop_back();
        // The new double takes coordinate d: with t = 2 and d = 1, coordinate 2 becomes 1 and
        // coordinate 1 becomes 2.
        doubles.push_back(last == 2 ? 0 : last);
    });
}

}  // namespace systems
