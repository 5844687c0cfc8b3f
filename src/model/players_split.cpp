/*
 * Ties each player's stake, counted in single grids, to a block of consecutive grids in the game.
 * One function checks that stored ranges agree with the stakes, the other deals the game out again
 * in table order and rewrites both the game and the ranges. Ranges start at 1 and include both
 * ends, while the code walks the game from index 0.
 */
#include "model/players_split.h"

#include <algorithm>

#include "model/finalise.h"
#include "model/grid_factory.h"

int64_t GetStakeSum(const CPlayersTable& players) {
    int64_t sum = 0;
    for (int32_t i = 0; i < players.GetCount(); ++i) sum += players.GetEntry(i).stake;
    return sum;
}

// Covers first up to but not including last, from index 0, cut to the list; a list that is not
// computed gives 0.
int64_t CountSingleGridsOfRange(const CGridList& grids, int32_t first, int32_t last) {
    int64_t singles = 0;
    for (int32_t i = std::max(first, 0); i < std::min(last, grids.size()); ++i) singles += CountSingleGrids(*grids[i]);
    return singles;
}

ESplitStatus CheckPlayersSplit(CPlayersTable& players, const CGridList& game, int64_t gameSingles) {
    const int64_t total = GetStakeSum(players);
    if (total == 0) {
        CPlayerEntry& first = players.GetEntry(0);
        first.stake = static_cast<int32_t>(std::min<int64_t>(gameSingles, INT32_MAX));
        first.first = 1;
        first.last = game.size();
        return ESplitStatus::kFilled;
    }
    if (total != gameSingles) return ESplitStatus::kTotalMismatch;
    // The ranges come from the file: walked in 64 bits, each block cut to the game.
    const auto inGame = [&game](int64_t i) { return static_cast<int32_t>(std::clamp<int64_t>(i, 0, game.size())); };
    // Blocks follow each other in table order and only the length of a range is used: 1..3 then
    // 4..10 are walked as indexes 0 to 2 and 3 to 9.
    int64_t next = 0;
    for (int32_t i = 0; i < players.GetCount(); ++i) {
        const CPlayerEntry& p = players.GetEntry(i);
        if (p.stake <= 0) continue;
        const int64_t size = int64_t{p.last} - p.first + 1;
        if (CountSingleGridsOfRange(game, inGame(next), inGame(next + size)) != p.stake)
            return ESplitStatus::kBlockMismatch;
        next += size;
    }
    return ESplitStatus::kOk;
}

ESplitStatus SplitGridsBetweenPlayers(CPlayersTable& players, CGridList& game, int64_t gameSingles, bool recompose,
                                      bool progress) {
    if (GetStakeSum(players) != gameSingles) return ESplitStatus::kTotalMismatch;
    const CPackedGridList singles = DevelopGridArray(game);
    // The work goes into copies, so a cancelled recomposition leaves players and game as they
    // were.
    CPlayersTable table(players);
    CGridList split = CGridList::MakeEmpty();
    int32_t next = 0;
    for (int32_t i = 0; i < table.GetCount(); ++i) {
        CPlayerEntry& p = table.GetEntry(i);
        if (p.stake < 1) {
            p.first = p.last = 0;
            continue;
        }
        CPackedGridList block = CPackedGridList::MakeEmpty();
        block.Reserve(p.stake);
        for (int32_t k = 0; k < p.stake && next < singles.size(); ++k) block.Add(*singles[next++]);
        CGridList grids;
        if (recompose) {
            grids = RecomposeGrids(block, progress, RecomposeLimit(GetNbMatch()));
            if (!grids.IsComputed()) return ESplitStatus::kCancelled;
            // Recomposition keeps each single grid once: a block with the same grid twice
            // would lose a paid grid, so it stays in single grids.
            if (CountSingleGridsOfArray(grids) != p.stake) grids = PackedArrayToGrids(block);
        } else {
            grids = PackedArrayToGrids(block);
        }
        // Taken before the block is added: with 5 grids in split and 3 to add, the range is 6..8.
        p.first = split.size() + 1;
        for (CGrid* g : grids) split.Add(*g);
        p.last = split.size();
    }
    players = table;
    game = std::move(split);
    return ESplitStatus::kOk;
}
