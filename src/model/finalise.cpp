/*
 * Adds crosses to a grid, remaps its signs and reorders its matches, with checks that tell whether
 * a mapping or an order would change anything or is incomplete. The two rebuilding functions read
 * the old grid while filling a cleared one, then assign the result back, so no sign is moved
 * twice.
 */
#include "model/finalise.h"

#include <cctype>

void AddCrossesToGrid(CGrid& grid, const CGrid& crosses, int n) {
    for (int m = 0; m < n; ++m)
        for (int s = 0; s < 3; ++s)
            if (crosses.HasSign(m, s)) grid.SetSign(m, s, true);
}

bool HasCrossInGame(const CGrid& crosses, int n) {
    for (int m = 0; m < n; ++m)
        if (crosses.GetSignSet(m) != 0) return true;
    return false;
}

void PermuteGridSigns(CGrid& grid, const std::array<int, kMaxMatches>& mappings, int n) {
    CGrid rebuilt;
    for (int m = 0; m < n; ++m)
        for (int s = 0; s < 3; ++s)
            if (grid.HasSign(m, s)) {
                // Mapping 6 is {0, 1, 1}, so a match holding draw and "2" ends with draw alone. An
                // unknown mapping gives -1 and the sign is dropped.
                const int image = GetSignMapping(mappings[static_cast<size_t>(m)], s);
                if (image >= 0) rebuilt.SetSign(m, image, true);
            }
    grid.Assign(rebuilt);
}

bool IsIdentityMapping(const std::array<int, kMaxMatches>& mappings, int n) {
    // Mapping 0 sends every sign to itself.
    for (int m = 0; m < n; ++m)
        if (mappings[static_cast<size_t>(m)] != 0) return false;
    return true;
}

void ReorderGridMatches(CGrid& grid, const std::array<int, kMaxMatches>& positions, int n) {
    CGrid rebuilt;
    for (int j = 0; j < n; ++j) {
        const int p = positions[static_cast<size_t>(j)];
        // A match with an out-of-range position is left out of the result.
        if (p < 0 || p >= n) continue;
        for (int s = 0; s < 3; ++s) rebuilt.SetSign(p, s, grid.HasSign(j, s));
    }
    grid.Assign(rebuilt);
}

int FirstPositionWithoutMatch(const std::array<int, kMaxMatches>& positions, int n) {
    for (int p = 0; p < n; ++p) {
        bool taken = false;
        // For n = 3, positions {0, 2, 2} give 1. With n entries, a repeated position always leaves
        // another one free.
        for (int j = 0; j < n && !taken; ++j) taken = positions[static_cast<size_t>(j)] == p;
        if (!taken) return p;
    }
    return -1;
}

bool IsIdentityOrder(const std::array<int, kMaxMatches>& positions, int n) {
    for (int j = 0; j < n; ++j)
        if (positions[static_cast<size_t>(j)] != j) return false;
    return true;
}

int FindItemByPrefix(const std::vector<std::string>& items, const std::string& text) {
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& item = items[i];
        if (item.size() < text.size()) continue;
        bool same = true;
        // tolower is undefined for negative values, hence the casts to unsigned char. An empty
        // text matches the first item.
        for (size_t k = 0; k < text.size() && same; ++k)
            same = std::tolower(static_cast<unsigned char>(item[k])) == std::tolower(static_cast<unsigned char>(text[k]));
        if (same) return static_cast<int>(i);
    }
    return -1;
}

int32_t RecomposeLimit(int n) { return n == 7 ? 27 : 768; }
