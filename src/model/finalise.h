#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/grid.h"
#include "model/grid_list.h"

// The operations of the finalise step on one grid, over the first n matches of the game.
// Matches n..15 of a rebuilt grid come back as a cleared grid has them ("1").

// Sets every sign of crosses on the same match of grid; signs are only added.
void AddCrossesToGrid(CGrid& grid, const CGrid& crosses, int n);
// Whether crosses holds a sign on one of the first n matches.
bool HasCrossInGame(const CGrid& crosses, int n);

// Match i's signs go through sign mapping mappings[i] (GetSignMapping); two signs that map to
// the same one merge.
void PermuteGridSigns(CGrid& grid, const std::array<int, kMaxMatches>& mappings, int n);
bool IsIdentityMapping(const std::array<int, kMaxMatches>& mappings, int n);

// Match j's signs move to match positions[j]; the positions must be a permutation of 0..n-1.
void ReorderGridMatches(CGrid& grid, const std::array<int, kMaxMatches>& positions, int n);
// The first position 0..n-1 that no match takes, -1 when every one is taken (a permutation).
int FirstPositionWithoutMatch(const std::array<int, kMaxMatches>& positions, int n);
bool IsIdentityOrder(const std::array<int, kMaxMatches>& positions, int n);

// The index of the first item that begins with text, letter case aside; -1 when none does.
int FindItemByPrefix(const std::vector<std::string>& items, const std::string& text);

// The grid limit of a recomposed multiple grid: 27 singles for a 7-match game, else 768.
int32_t RecomposeLimit(int n);
