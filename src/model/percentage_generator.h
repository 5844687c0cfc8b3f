#pragma once
#include <array>
#include <cstdint>

#include "model/grid.h"
#include "model/grid_list.h"

class CFile;
class CGridInfo;

// The percent of "1", draw and "2" of each of the 16 matches.
using CPercentageRow = std::array<int32_t, 3>;
using CPercentageTable = std::array<CPercentageRow, kMaxMatches>;

// 100, 0, 0 on every match.
CPercentageTable DefaultPercentages();

// For each of the first n matches, whether its three percentages add up to exactly 100
// (the other entries false); true when every one does.
bool CheckPercentages(const CPercentageTable& percentages, int n, std::array<bool, kMaxMatches>& matchOk);

// Up to `asked` distinct single grids drawn from the percentages with the process-wide
// generator, appended to out (made computed); matches n to 15 hold "1". A run stops after
// 1000 duplicates drawn, or at the first duplicate when one grid remained to be made.
// Returns the number of grids made.
// Each grid drawn on its own.
int32_t GenerateGridPerGrid(const CPercentageTable& percentages, int n, int32_t asked, CPackedGridList& out);
// The percentages met as exact counts over the whole set, each sign drawn in proportion to
// how many of the remaining grids must still carry it.
int32_t GenerateWholeSet(const CPercentageTable& percentages, int n, int32_t asked, CPackedGridList& out);
// How many of `asked` grids carry each sign of a match in a whole set: the truncated shares,
// the shortfall handed out one unit at a time to random signs with a percentage above 0.
CPercentageRow WholeSetCounts(const CPercentageRow& percentages, int32_t asked);

// The percentages file: one line "%03i,%03i,%03i" per match of the game.
void WritePercentages(CFile& file, const CPercentageTable& percentages, int n);
enum class EPercentageRead { Ok, NotEnough, Invalid };
// Reads 3 x n integers; only on Ok are rows 0..n-1 replaced, the rest stays.
EPercentageRead ReadPercentages(CFile& file, int n, CPercentageTable& percentages);

// A LotoFoot 7 or 15 draw downloaded with its distribution of predictions.
bool HasLotoFootDistribution(const CGridInfo& info);
// Rows 0..rows-1 from the record's distribution, rounded to whole percentages.
void PercentagesFromDistribution(const CGridInfo& info, int rows, CPercentageTable& percentages);

// What the percentage generator dialog remembers for the rest of the run: its percentages
// and its mode (0 = whole set, 1 = grid per grid). Never saved.
struct CRememberedPercentages {
    CPercentageTable percentages = DefaultPercentages();
    int32_t mode = 0;
};
CRememberedPercentages& RememberedPercentages();
// Back to the start values (tests).
void ResetRememberedPercentages();
