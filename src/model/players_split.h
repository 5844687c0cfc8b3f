#pragma once
#include <cstdint>

#include "model/grid_list.h"
#include "model/players_table.h"

// How a split of the game's single grids between the players stands.
enum class ESplitStatus {
    kOk,
    kFilled,          // nothing was split: the first player took the whole game
    kTotalMismatch,   // the stakes do not add up to the game's single grids
    kBlockMismatch,   // a player's block does not hold his stake in single grids
    kCancelled,       // the user cancelled a recomposition; nothing changed
};

// The sum of the stakes, wide enough for any ten of them.
int64_t GetStakeSum(const CPlayersTable& players);

// The single grids of grids first..last-1 of the list (cut at its end).
int64_t CountSingleGridsOfRange(const CGridList& grids, int32_t first, int32_t last);

// Checks a stored split against the game: with no stake at all, the first player takes the
// whole game; otherwise the stakes must add up to the game's singles and each player's
// block, walked from the start of the list, must hold his stake.
ESplitStatus CheckPlayersSplit(CPlayersTable& players, const CGridList& game, int64_t gameSingles);

// Gives each player, in turn, the next stake of the game's single grids, each as one grid or
// recomposed into multiple grids, and replaces the game by the blocks one after the other.
// Refused (kTotalMismatch) when the stakes do not add up; nothing changes unless kOk.
ESplitStatus SplitGridsBetweenPlayers(CPlayersTable& players, CGridList& game, int64_t gameSingles, bool recompose,
                                      bool progress);
