#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "base/text_manager.h"
#include "model/grid.h"
#include "model/grid_list.h"
#include "model/repartition.h"

class CCondition;
class CReductorEngine;

// The factory's texts (progress captions and its one error message).
class CLotoFootGridFactory : public CLocalisedObject {
public:
    CLotoFootGridFactory() { FillTexts(); }
    std::string GetSectionName() const override { return "LotoFootGridFactory"; }
    void FillTexts() override;
};
// The process-wide text object, registered before the program starts.
const CLotoFootGridFactory& GetGridFactoryTexts();

// Told of every grid that the filter keeps (the estimation dialog gathers payouts this way).
class CGridFilterSink {
public:
    virtual ~CGridFilterSink() = default;
    virtual void OnGridAccepted(const CPackedGrid& /*grid*/, int32_t /*index*/) {}
};

// ---- List utilities ----

// Deletes the grids (owned lists) and marks the list not computed.
template <class T>
void FreeObjectArray(TGridList<T>& list) {
    list.Free();
}
// The same, with the progress window when asked.
void FreeGridArray(CPackedGridList& list, bool progress);
void FreeGridArray(CGridList& list, bool progress);

// A list that shares the grids of a then b (not computed counts as empty); it must not
// outlive them.
template <class T>
TGridList<T> ConcatGridArrays(const TGridList<T>& a, const TGridList<T>& b) {
    TGridList<T> l = TGridList<T>::MakeEmpty();
    for (T* g : a) l.AddShared(g);
    for (T* g : b) l.AddShared(g);
    return l;
}

// Copies of every grid, in order (a not computed list stays not computed).
template <class T>
TGridList<T> CloneGridArray(const TGridList<T>& list) {
    return list.Clone();
}

// A copy of each grid not equal (IsEqual) to one taken before, in input order.
CGridList RemoveDuplicateGrids(const CGridList& list);
CPackedGridList RemoveDuplicateGrids(const CPackedGridList& list);

// n cleared grids ("1" on the matches outside the game).
CGridList NewEmptyGrids(int32_t n);
// One cleared CGrid per packed grid, given its signs.
CGridList PackedArrayToGrids(const CPackedGridList& packed);
// The first sign of each match as a single, or empty when the match has none.
void GridToPackedGrid(const CGrid& grid, CPackedGrid& packed);
// Sets the flag of every single sign of the packed grid (none cleared); nothing for null.
void PackedGridToGrid(const CPackedGrid* packed, CGrid& grid);
// A cleared grid with every flag that any grid of the list has.
CGrid UnionOfGrids(const CGridList& list);

// ---- Counting ----

// 3^trebles x 2^doubles over the game's matches; 0 when one of them has no sign.
int32_t CountSingleGrids(const CGrid& grid);
// Wider than a list count: many big multiple grids can add up past 2^31.
int64_t CountSingleGridsOfArray(const CGridList& list);

// ---- Development ----

// The single grids of a multiple grid in odometer order: match 0 changes fastest, each
// match runs through "1", draw, "2". Not computed when a match has no sign, or when the
// development fails (reported with ERROR_GRID_GENERATION).
CPackedGridList DevelopGrid(const CGrid& grid, bool progress);
// The message of a development or reduction that failed, out of memory among others.
void ReportGenerationError();
// Every grid's singles, grid after grid; grids with an empty match add nothing.
CPackedGridList DevelopGridArray(const CGridList& list);

// ---- Filtering ----

// How many grids every condition accepts (asked in order, the first refusal ends the
// questions), each kept grid handed to the sink; -1 when the user cancelled.
int32_t FilterGrids(const CPackedGridList& grids, std::span<CCondition* const> conditions, CGridFilterSink* sink);
// Copies of the accepted grids in input order; not computed when the user cancelled.
CPackedGridList FilterGridArray(const CPackedGridList& grids, std::span<CCondition* const> conditions);

// ---- Recomposition ----

// Multiple grids that together develop into exactly the (distinct single) input grids,
// each into at most limit singles, merging neighbours greedily in input order; not
// computed when the user cancelled.
CGridList RecomposeGrids(const CPackedGridList& singles, bool progress, int32_t limit);

// ---- Reduction ----

// Runs the engine; count := its result (-1 when there is none). The chosen candidates as
// copies in the engine's order, each grid once; not computed when the user cancelled or
// there is no result.
CPackedGridList ReduceWithEngine(CReductorEngine& engine, int32_t& count);

// ---- Statistics ----

// Percentages of "1", draw and "2" per match; only the game's matches are filled, and a
// list without singles gives zeros.
// Over the single grids that the multiple grids develop into.
CRepartition SignDistributionOfGrids(const CGridList& grids);
CRepartition SignDistributionOfPackedGrids(const CPackedGridList& grids);

// table[errors of the result against the grid]; 0 when the table is too short.
double ValueByErrors(const CPackedGrid& grid, const CGrid& result, std::span<const double> table);
// Sum over the grid's singles of table[errors - matches without a result sign].
double SumValueByErrors(const CGrid& grid, const CGrid& result, std::span<const double> table);
