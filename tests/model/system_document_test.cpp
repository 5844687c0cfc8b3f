/*
 * Exercises CSystemDocument, which turns a generator grid and optional added grids into reduced
 * and multiple grids through stages computed on demand. The two sources are developed separately
 * and joined in a union, which is filtered and then reduced by the engine or by a precomputed
 * system. Multiple grids, sign distribution and cost come last. A count of -1 marks a stage that
 * is not computed, and dropping one stage drops those that depend on it. Settings such as the
 * number of matches live outside the document, and the tests set them through free functions
 * before computing.
 */
#include "model/system_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "base/registry_settings.h"
#include "document_fixture.h"
#include "model/grid_factory.h"
#include "platform/file.h"
#include "platform/random.h"
#include "platform/settings_store.h"
#include "support/allocation_limit.h"

using doctest::Covers;
using doctest::Grid;
using doctest::SetLetters;

namespace {

// Gives each test a fresh document on top of the shared fixture, whose cancelProgress,
// progressStarts and box members let a test cancel the filtering, count progress runs and read the
// messages shown.
class SystemDocumentTest : public doctest::DocumentTest {
protected:
    // Guarantee N-1 over the whole system, as the combinations mode leaves the engine.
    void SetLibraryGoal(int32_t k) {
        // All three engine parameters are set because they decide the goal together. A guarantee
        // of k allows k wrong matches, so 1 stands for N-1 and 0 for N.
        doc.GetEngine().SetMode(CReductorEngine::MODE_LIBRARY);
        doc.GetEngine().SetCoveragePercent(100);
        doc.GetEngine().SetGuarantee(k);
    }
    // Refuses the one grid with a draw on each of the first three matches.
    void FilterOutAllDraws() {
        // With three doubles "1N" and the rest fixed on "1", only NNN has more than two draws, so
        // 7 of the 8 grids pass. The filtered stage is dropped after the bound is set, so that no
        // grids filtered under the old bound survive.
        doc.GetCondition1X2().SetMax(CCondition1X2::STAT_NB_N, 2);
        doc.InvalidateFiltered();
    }

    CSystemDocument doc;
};

TEST_F(SystemDocumentTest, NewDocumentHasNoStage) {
    // Here -1 means that nothing was given or computed, which differs from a computed but empty
    // stage, whose count is 0. Reading these counts must not start any computation.
    EXPECT_EQ(doc.GetAddedCount(), -1);
    EXPECT_EQ(doc.GetDevelopedGeneratorGrids().GetCount(), -1);
    EXPECT_EQ(doc.GetDevelopedAddedGrids().GetCount(), -1);
    EXPECT_EQ(doc.GetUnionList().GetCount(), -1);
    EXPECT_EQ(doc.GetFilteredCount(), -1);
    EXPECT_EQ(doc.GetReducedCount(), -1);
    EXPECT_EQ(doc.GetReducedMultipleCount(), -1);
    EXPECT_EQ(doc.GetMultipleCount(), -1);
    EXPECT_FALSE(doc.HasReducedGrids());
    EXPECT_FALSE(doc.HasSignDistribution());
    EXPECT_EQ(doc.CountPlayedSingles(), -1);
    EXPECT_LT(doc.GetSystemCost(), 0);
    EXPECT_EQ(doc.GetEngine().GetMode(), CReductorEngine::MODE_LIBRARY);
    EXPECT_EQ(doc.GetEngine().GetCoveragePercent(), 100);
    EXPECT_EQ(doc.GetEngine().GetGuarantee(), 0);
}

TEST_F(SystemDocumentTest, UnionHoldsGeneratorThenAddedGridsAndSharesThem) {
    SetLetters(doc, "D11111111111111");
    CGridList added = CGridList::MakeEmpty();
    added.Add(Grid("22222222222222E"));
    added.Add(Grid("222222222222222"));
    doc.SetAddedGrids(std::move(added));
    // The first added grid has one double and develops into two single grids, the second is a
    // single grid: 2 + 1 = 3.
    EXPECT_EQ(doc.CountAddedSingles(), 3);

    const CPackedGridList& all = doc.GetUnionGrids();
    ASSERT_EQ(all.GetCount(), 5);
    const CPackedGridList& gen = doc.GetDevelopedGeneratorGrids();
    const CPackedGridList& add = doc.GetDevelopedAddedGrids();
    ASSERT_EQ(gen.GetCount(), 2);
    ASSERT_EQ(add.GetCount(), 3);
    // These compare pointers, not signs: the union refers to the very grids held by the two
    // developed lists. It must therefore be dropped whenever one of these lists goes. The order
    // also counts, generator grids at 0 and 1, added grids from 2 to 4.
    EXPECT_EQ(all[0], gen[0]);
    EXPECT_EQ(all[1], gen[1]);
    EXPECT_EQ(all[2], add[0]);
    EXPECT_EQ(all[4], add[2]);
    EXPECT_EQ(doc.GetFilteredGrids(), 5);

    // Nothing filtered out, but grids were added: no precomputed system.
    SetLibraryGoal(1);
    // A precomputed system covers the full development of a generator grid, so it says nothing
    // about grids that come from elsewhere.
    EXPECT_FALSE(doc.LibraryApplicable());
}

TEST_F(SystemDocumentTest, ConditionChangeKeepsDevelopedAndUnionStages) {
    SetLetters(doc, "DDD111111111111");
    ASSERT_EQ(doc.GetFilteredGrids(), 8);
    doc.Reduce();
    ASSERT_TRUE(doc.HasReducedGrids());
    // Addresses are kept rather than contents: the same address later shows that the stage was
    // left alone, where equal contents could also come from computing it again.
    const CPackedGrid* const* unionData = doc.GetUnionList().Data();
    const CPackedGrid* firstDeveloped = doc.GetDevelopedGeneratorGrids()[0];

    FilterOutAllDraws();
    EXPECT_EQ(doc.GetUnionList().Data(), unionData);
    EXPECT_EQ(doc.GetDevelopedGeneratorGrids()[0], firstDeveloped);
    EXPECT_EQ(doc.GetFilteredCount(), -1);
    EXPECT_FALSE(doc.HasReducedGrids());
    EXPECT_EQ(doc.GetMultipleCount(), -1);

    // The counter is read just before the filtering, since the earlier filtering and reduction may
    // have raised it too.
    const int startsBefore = progressStarts;
    EXPECT_EQ(doc.GetFilteredGrids(), 7);
    EXPECT_EQ(doc.GetUnionList().Data(), unionData);
    EXPECT_EQ(progressStarts, startsBefore + 1);  // the filtering alone
}

// Runs each way of dropping results on a fully computed document and checks which stages survive.
// The two developed lists are independent branches, so dropping one leaves the other, but both
// lead to the union. Resetting or adapting the filters acts like dropping the filtered stage.
TEST_F(SystemDocumentTest, EachInvalidationDropsItsStageAndTheLaterOnes) {
    struct Case {
        const char* name;
        std::function<void(CSystemDocument&)> invalidate;
        bool developedGenerator, developedAdded, unionStage, filtered;
    };
    const Case cases[] = {
        {"generator", [](CSystemDocument& d) { d.InvalidateGenerator(); }, false, true, false, false},
        {"added", [](CSystemDocument& d) { d.InvalidateAddedGrids(); }, true, false, false, false},
        {"filtered", [](CSystemDocument& d) { d.InvalidateFiltered(); }, true, true, true, false},
        {"reduced", [](CSystemDocument& d) { d.InvalidateReduced(); }, true, true, true, true},
        {"reset filters", [](CSystemDocument& d) { d.ResetFilters(); }, true, true, true, false},
        {"adapt filters", [](CSystemDocument& d) { d.AdaptFilters(15); }, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, so that what one case drops cannot hide what the next one
        // fails to drop.
        CSystemDocument d;
        SetLetters(d, "DD1111111111111");
        CGridList added = CGridList::MakeEmpty();
        added.Add(Grid("222222222222222"));
        d.SetAddedGrids(std::move(added));
        d.Reduce();
        d.GetSignDistribution();
        // The stake table and the sign distribution are filled too, since they depend on the
        // multiple grids and must go with them. The assertions below make sure there is something
        // to drop.
        d.GetCouponStakeTable().SplitGrids(d.GetMultipleList(), d.GetMultipleCount(), 8);
        ASSERT_TRUE(d.HasReducedGrids());
        ASSERT_GT(d.GetMultipleCount(), 0);
        ASSERT_TRUE(d.HasSignDistribution());

        c.invalidate(d);
        EXPECT_EQ(d.GetDevelopedGeneratorGrids().IsComputed(), c.developedGenerator);
        EXPECT_EQ(d.GetDevelopedAddedGrids().IsComputed(), c.developedAdded);
        EXPECT_EQ(d.GetUnionList().IsComputed(), c.unionStage);
        EXPECT_EQ(d.GetFilteredList().IsComputed(), c.filtered);
        EXPECT_FALSE(d.HasReducedGrids());
        EXPECT_EQ(d.GetReducedMultipleCount(), -1);
        EXPECT_EQ(d.GetMultipleCount(), -1);
        EXPECT_FALSE(d.HasSignDistribution());
        EXPECT_EQ(d.GetCouponStakeTable().GetCount(), 0);
        // Even the "added" case drops only what was developed from the added grids. The grids
        // themselves are input and stay, here one.
        EXPECT_EQ(d.GetAddedCount(), 1);
    }
}

TEST_F(SystemDocumentTest, SetAddedGridsDropsWhatTheOldOnesGave) {
    SetLetters(doc, "D11111111111111");
    doc.Reduce();
    ASSERT_EQ(doc.GetUnionList().GetCount(), 2);
    CGridList added = CGridList::MakeEmpty();
    added.Add(Grid("222222222222222"));
    doc.SetAddedGrids(std::move(added));
    // New added grids invalidate the union and all that follows, while the developed generator
    // grids do not depend on them and are kept. The union then grows from 2 to 3 grids, and falls
    // back to 2 once the added grids are freed.
    EXPECT_FALSE(doc.GetUnionList().IsComputed());
    EXPECT_FALSE(doc.HasReducedGrids());
    EXPECT_TRUE(doc.GetDevelopedGeneratorGrids().IsComputed());
    EXPECT_EQ(doc.GetUnionGrids().GetCount(), 3);
    doc.FreeAddedGrids();
    EXPECT_EQ(doc.GetAddedCount(), -1);
    EXPECT_EQ(doc.GetUnionGrids().GetCount(), 2);
}

TEST_F(SystemDocumentTest, ThreeDoublesAtNMinusOneTakeThePrecomputedSystem) {
    LoadThreeDoublesLibrary();
    // Kind 0 asks for single grids and recomposition is off, so the reduced grids can be compared
    // directly with the stored system.
    SetMultipleReducedGrids(0);
    SetRecomposeMultipleGrids(false);
    SetLetters(doc, "DDD111111111111");
    SetLibraryGoal(1);
    doc.Reduce();
    ASSERT_EQ(doc.GetReducedCount(), 2);
    EXPECT_TRUE(doc.LibraryUsed());
    EXPECT_FALSE(doc.CanImproveReduction());
    // Two grids cover the eight only when they are opposite on all three doubles, 111 and NNN. Any
    // other grid, such as 11N, is then one match away from one of them.
    EXPECT_EQ(doc.GetReducedList()[0]->GetSign(0), SIGN_1);
    EXPECT_EQ(doc.GetReducedList()[1]->GetSign(0), SIGN_N);
    EXPECT_EQ(doc.GetReducedMultipleCount(), 2);
    // The document is itself the generator grid, so it can be passed where a grid is expected. The
    // reduction remembers the grid it started from.
    EXPECT_TRUE(doc.GetReducedFromGrid().IsEqual(doc));
    EXPECT_EQ(doc.CountPlayedSingles(), 2);
    EXPECT_EQ(doc.GetEngine().GetNbTargets(), 0);  // the engine was not asked
}

TEST_F(SystemDocumentTest, OneGridFilteredOutRunsTheEngine) {
    LoadThreeDoublesLibrary();
    SetMultipleReducedGrids(0);
    SetLetters(doc, "DDD111111111111");
    SetLibraryGoal(1);
    FilterOutAllDraws();
    doc.Reduce();
    EXPECT_FALSE(doc.LibraryApplicable());
    // Eight grids less NNN. A nonzero number of targets shows that the engine ran, where the
    // precomputed system leaves it at 0.
    EXPECT_EQ(doc.GetEngine().GetNbTargets(), 7);
    ASSERT_GT(doc.GetReducedCount(), 0);
    EXPECT_TRUE(Covers(doc.GetReducedList(), doc.GetFilteredList(), 1));
}

TEST_F(SystemDocumentTest, SystemMissingFromTheLibraryFallsBackOnTheEngine) {
    SetMultipleReducedGrids(0);
    SetLetters(doc, "DDT111111111111");  // no system with a treble in the library
    SetLibraryGoal(1);
    doc.Reduce();
    // LibraryUsed stays true although the engine did the work, so it does not tell the two paths
    // apart. The 12 targets do: 2 x 2 x 3 single grids.
    EXPECT_TRUE(doc.LibraryUsed());
    EXPECT_EQ(doc.GetEngine().GetNbTargets(), 12);
    ASSERT_GT(doc.GetReducedCount(), 0);
    EXPECT_TRUE(Covers(doc.GetReducedList(), doc.GetFilteredList(), 1));
}

TEST_F(SystemDocumentTest, LibraryMultipleGridsHoldEverySingleGridInTheReducedStage) {
    LoadThreeDoublesLibrary();
    // Nine doubles: 512 single grids, one double kept whole in each output grid and the
    // eight others reduced by the derived system (2 x 2^5 = 64 grids).
    SetLetters(doc, "DDDDDDDDD111111");
    SetLibraryGoal(1);
    SetMultipleReducedGrids(1);
    doc.Reduce();
    // Each of the 64 multiple grids holds one double, hence 128 single grids. At a price of 1 per
    // single grid the system costs 128.
    ASSERT_EQ(doc.GetMultipleCount(), 64);
    EXPECT_EQ(doc.GetReducedMultipleCount(), 64);
    ASSERT_EQ(doc.GetReducedCount(), 128);
    EXPECT_EQ(doc.CountPlayedSingles(), 128);
    EXPECT_DOUBLE_EQ(doc.GetSystemCost(), 128.0);
    // The reduced stage is exactly the development of the multiple grids.
    const CPackedGridList developed = DevelopGridArray(doc.GetMultipleList());
    // The count is asserted first because the loop reads both lists by index up to 128. The grids
    // must also come in the same order in both.
    ASSERT_EQ(developed.GetCount(), 128);
    for (int32_t i = 0; i < 128; ++i) EXPECT_TRUE(developed[i]->IsEqualPacked(*doc.GetReducedList()[i]));
    EXPECT_TRUE(Covers(doc.GetReducedList(), doc.GetFilteredList(), 1));
    // The recomposition has nothing to do: the library gave multiple grids.
    EXPECT_EQ(doc.RecomposeReducedGrids(), 64);
}

TEST_F(SystemDocumentTest, AReductionOutOfMemoryShowsTheErrorAndKeepsTheSystem) {
    // The test needs its own operator new to refuse memory, so it is skipped where that operator
    // is not available.
    if (!CAllocationLimit::IsAvailable()) GTEST_SKIP() << "operator new belongs to the sanitizer";
    LoadThreeDoublesLibrary();
    SetMultipleReducedGrids(0);
    SetRecomposeMultipleGrids(false);
    // Thirteen doubles at N-1: the derived system of 2048 grids around the stored one.
    SetLetters(doc, "DDDDDDDDDDDDD11");
    SetLibraryGoal(1);
    // Filtering is done before the limit is set, so that only the reduction has to allocate under
    // it. Thirteen doubles give 2^13 = 8192 grids.
    ASSERT_EQ(doc.GetFilteredGrids(), 8192);
    const CGrid generator = doc.GetGeneratorGrid();
    {
        // Enough for the 1024 developed doubles, not for the 2048 reduced grids.
        const CAllocationLimit limit(30 * 1024);
        // The inner block bounds the limit's life, so the checks and the second reduction below
        // run with normal memory. Refused() proves that the failure really came from an
        // allocation.
        doc.Reduce();
        EXPECT_GT(limit.Refused(), 0);
    }
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Grid generation: an internal error has occured");
    // A failed reduction must leave no partial result, yet it must not cost the user the filtered
    // grids or the generator grid either.
    EXPECT_FALSE(doc.HasReducedGrids());
    EXPECT_EQ(doc.GetMultipleCount(), -1);
    EXPECT_EQ(doc.GetFilteredCount(), 8192);
    EXPECT_TRUE(doc.GetGeneratorGrid().IsEqual(generator));
    // With memory back, the same command reduces.
    doc.Reduce();
    EXPECT_EQ(doc.GetReducedCount(), 2048);
}

TEST_F(SystemDocumentTest, GuaranteeNInAMultipleKindWritesTheWholeSystem) {
    SetLetters(doc, "DDT111111111111");
    SetLibraryGoal(0);
    // At guarantee N nothing can be left out, so the three multiples stay together in a single
    // grid even though the kind asked for is 2. That grid develops into 2 x 2 x 3 = 12 single
    // grids.
    SetMultipleReducedGrids(2);
    doc.Reduce();
    ASSERT_EQ(doc.GetMultipleCount(), 1);  // three multiples, all kept whole
    EXPECT_TRUE(doc.GetMultipleList()[0]->IsEqual(doc));
    EXPECT_EQ(doc.GetReducedCount(), 12);
    EXPECT_EQ(doc.GetReducedMultipleCount(), 1);
    EXPECT_EQ(doc.CountPlayedSingles(), 12);
    EXPECT_FALSE(doc.CanImproveReduction());
}

TEST_F(SystemDocumentTest, EngineReductionIsRecomposedIntoMultipleGrids) {
    SetLetters(doc, "TTTDD1111111111");
    doc.GetEngine().SetMode(CReductorEngine::MODE_COVERAGE);
    doc.GetEngine().SetGuarantee(1);
    // Only the three trebles can give a "2", so the bound refuses the 1 x 4 grids with "2" on all
    // three and leaves 104 of 108. With grids missing, the reduction has to come from the engine.
    doc.GetCondition1X2().SetMax(CCondition1X2::STAT_NB_2, 2);
    doc.InvalidateFiltered();
    doc.Reduce();
    ASSERT_GT(doc.GetReducedCount(), 0);
    // The engine gives single grids, so this count equals the reduced count. It is not the number
    // of recomposed grids, which GetMultipleCount gives.
    EXPECT_EQ(doc.GetReducedMultipleCount(), doc.GetReducedCount());
    ASSERT_GT(doc.GetMultipleCount(), 0);
    // The multiple grids develop into the reduced grids, none more.
    EXPECT_EQ(CountSingleGridsOfArray(doc.GetMultipleList()), doc.GetReducedCount());
    EXPECT_EQ(doc.CountPlayedSingles(), doc.GetReducedCount());
    std::set<uint64_t> reduced;
    for (const CPackedGrid* g : doc.GetReducedList()) reduced.insert(g->Word());
    // Grids are compared by their packed word, since the development builds new objects with other
    // addresses. The equal totals above keep this one-way check from passing with too few grids.
    for (const CPackedGrid* g : DevelopGridArray(doc.GetMultipleList())) EXPECT_TRUE(reduced.count(g->Word()));
}

TEST_F(SystemDocumentTest, WantedCountWithSuperSetPicksAmongTheUnion) {
    SetUseSuperSet(true);
    SetLetters(doc, "TTT111111111111");
    doc.GetEngine().SetMode(CReductorEngine::MODE_WANTED);
    doc.GetEngine().SetWantedCount(3);
    doc.GetEngine().SetGuarantee(1);
    // The bound of 14 refuses only the grid of fifteen "1", leaving 26 of 27.
    doc.GetCondition1X2().SetMax(CCondition1X2::STAT_NB_1, 14);
    doc.InvalidateFiltered();
    ASSERT_EQ(doc.GetFilteredGrids(), 26);
    doc.Reduce();
    // With the super set on, the targets are the 26 filtered grids while the candidates are the
    // whole union of 27. A refused grid may thus be chosen to cover accepted ones.
    EXPECT_EQ(doc.GetEngine().GetNbTargets(), 26);
    EXPECT_EQ(doc.GetEngine().GetNbCandidates(), 27);
    EXPECT_LE(doc.GetReducedCount(), 3);
    EXPECT_GT(doc.GetReducedCount(), 0);
}

TEST_F(SystemDocumentTest, ImproveReductionKeepsTheResultWhenCancelled) {
    SetRecomposeMultipleGrids(false);
    SetLetters(doc, "TTTT11111111111");
    doc.GetEngine().SetMode(CReductorEngine::MODE_COVERAGE);
    doc.GetEngine().SetGuarantee(1);
    // On four trebles this refuses 8 grids with three draws and 1 with four, so 72 of 81 remain.
    FilterOutAllDraws();
    doc.Reduce();
    const int32_t count = doc.GetReducedCount();
    ASSERT_GE(count, 2);
    ASSERT_TRUE(doc.CanImproveReduction());
    // The address of the list shows later whether the cancelled run replaced the result, which an
    // equal count alone would not.
    const CPackedGrid* const* before = doc.GetReducedList().Data();
    const int32_t best = doc.GetEngine().GetBest();

    CReductorCallback cancel;  // answers cancel to everything
    doc.GetEngine().SetCallback(&cancel);
    EXPECT_EQ(doc.ImproveReduction(), count);
    // The engine keeps a pointer to a local object, so it is detached before that object goes out
    // of scope.
    doc.GetEngine().SetCallback(nullptr);
    EXPECT_EQ(doc.GetReducedList().Data(), before);
    EXPECT_EQ(doc.GetEngine().GetBest(), best);
    // The improvement starts from the current solution. Whether it is cancelled or completed, that
    // starting solution must be cleared from the engine, or it could weigh on a later reduction.
    EXPECT_EQ(doc.GetEngine().GetStartSolutionCount(), -1);

    // Without a callback the run goes to its end and gives a result at least as small.
    const int32_t improved = doc.ImproveReduction();
    EXPECT_GT(improved, 0);
    EXPECT_LE(improved, count);
    EXPECT_TRUE(Covers(doc.GetReducedList(), doc.GetFilteredList(), 1));
    EXPECT_EQ(doc.GetReducedMultipleCount(), improved);
    EXPECT_EQ(doc.GetEngine().GetStartSolutionCount(), -1);
}

TEST_F(SystemDocumentTest, CanImproveReductionCases) {
    SetLetters(doc, "TTT111111111111");
    EXPECT_FALSE(doc.CanImproveReduction());  // nothing reduced
    doc.GetEngine().SetMode(CReductorEngine::MODE_COVERAGE);
    doc.Reduce();  // k = 0 at 100 %: every grid
    EXPECT_EQ(doc.GetReducedCount(), 27);
    EXPECT_FALSE(doc.CanImproveReduction());
    // At k = 0 a grid covers only itself, so half of 27 is 13.5 and needs 14 grids. At 100 % all
    // 27 are needed and no search can do better, which is why improvement is refused there.
    doc.GetEngine().SetCoveragePercent(50);
    doc.InvalidateReduced();
    doc.Reduce();
    EXPECT_EQ(doc.GetReducedCount(), 14);
    EXPECT_TRUE(doc.CanImproveReduction());
}

TEST_F(SystemDocumentTest, CancelledFilteringOrReductionLeavesTheStageNotComputed) {
    SetLetters(doc, "DDD111111111111");
    cancelProgress = true;
    EXPECT_EQ(doc.GetFilteredGrids(), -1);
    // Reduce needs the filtered grids and tries to compute them again. That filtering is cancelled
    // as well, so the reduction has nothing to start from.
    doc.Reduce();
    EXPECT_FALSE(doc.HasReducedGrids());
    cancelProgress = false;

    doc.GetEngine().SetMode(CReductorEngine::MODE_COVERAGE);
    doc.GetEngine().SetGuarantee(1);
    CReductorCallback cancel;
    doc.GetEngine().SetCallback(&cancel);
    doc.Reduce();
    doc.GetEngine().SetCallback(nullptr);
    // This time the cancel comes from the engine's callback: the filtering before it succeeds and
    // is kept, and only the reduction and what follows stay at -1.
    EXPECT_EQ(doc.GetFilteredCount(), 8);
    EXPECT_FALSE(doc.HasReducedGrids());
    EXPECT_EQ(doc.GetReducedMultipleCount(), -1);
    EXPECT_EQ(doc.GetMultipleCount(), -1);
}

TEST_F(SystemDocumentTest, NothingLeftAfterFilteringLeavesNothingToReduce) {
    SetLetters(doc, "DDD111111111111");
    // Twelve matches are fixed on "1", so each of the eight grids breaks a maximum of 0.
    doc.GetCondition1X2().SetMax(CCondition1X2::STAT_NB_1, 0);
    doc.InvalidateFiltered();
    // Zero here means filtered with nothing left. The later stages stay at -1, because an empty
    // filtering gives nothing to reduce.
    EXPECT_EQ(doc.GetFilteredGrids(), 0);
    doc.Reduce();
    EXPECT_FALSE(doc.HasReducedGrids());
    EXPECT_EQ(doc.GetMultipleGrids(), -1);
    EXPECT_EQ(doc.RecomposeReducedGrids(), -1);
}

TEST_F(SystemDocumentTest, HasReducedGridsAlsoWithOneGrid) {
    SetLetters(doc, "111111111111111");
    EXPECT_FALSE(doc.HasReducedGrids());
    doc.GetEngine().SetMode(CReductorEngine::MODE_COVERAGE);
    doc.Reduce();
    EXPECT_TRUE(doc.HasReducedGrids());
    EXPECT_EQ(doc.GetReducedCount(), 1);
}

TEST_F(SystemDocumentTest, MultipleGridsWithoutRecompositionAreTheReducedGrids) {
    SetRecomposeMultipleGrids(false);
    SetMultipleReducedGrids(0);
    SetLetters(doc, "DD1111111111111");
    doc.GetEngine().SetMode(CReductorEngine::MODE_COVERAGE);
    // No Reduce call is needed before this: asking for the multiple grids runs the missing stages.
    // With recomposition off, each of the four is the unpacked form of a reduced grid.
    EXPECT_EQ(doc.GetMultipleGrids(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        CGrid expected;
        expected.SetFromPacked(*doc.GetReducedList()[i]);
        EXPECT_TRUE(doc.GetMultipleList()[i]->IsEqual(expected));
    }
    EXPECT_EQ(doc.RecomposeReducedGrids(), 4);  // there are multiple grids already

    doc.InvalidateReduced();
    // Once the reduced stage is dropped, so are the multiple grids, and the recomposition is
    // really done. It folds the four grids back into the two doubles of the generator.
    EXPECT_EQ(doc.RecomposeReducedGrids(), 1);
    EXPECT_TRUE(doc.GetMultipleList()[0]->IsEqual(doc));
}

TEST_F(SystemDocumentTest, RecompositionLimitFollowsTheNumberOfMatches) {
    SetNbMatch(7);
    SetRecomposeMultipleGrids(false);
    CSystemDocument seven;
    SetLetters(seven, "TTTT111");  // 81 single grids, more than 27 in one multiple grid
    seven.GetEngine().SetMode(CReductorEngine::MODE_COVERAGE);
    ASSERT_GT(seven.RecomposeReducedGrids(), 1);
    // With at most 27 single grids in each, the 81 need several multiple grids. The total of 81
    // then checks that the split neither loses a grid nor plays one twice.
    for (const CGrid* g : seven.GetMultipleList()) EXPECT_LE(CountSingleGrids(*g), 27);
    EXPECT_EQ(CountSingleGridsOfArray(seven.GetMultipleList()), 81);
}

TEST_F(SystemDocumentTest, FinalGridsReplaceTheMultipleGridsAndTheDistribution) {
    SetLetters(doc, "D11111111111111");
    doc.GetEngine().SetMode(CReductorEngine::MODE_COVERAGE);
    doc.Reduce();
    const CRepartition& before = doc.GetSignDistribution();
    // Get takes the match and then the sign, 0 for "1", 1 for "N" and 2 for "2", and gives a
    // percentage. The double is split evenly, and a fixed match has 100.
    EXPECT_DOUBLE_EQ(before.Get(0, 0), 50.0);
    EXPECT_DOUBLE_EQ(before.Get(0, 1), 50.0);
    EXPECT_DOUBLE_EQ(before.Get(1, 0), 100.0);

    CGridList final = CGridList::MakeEmpty();
    final.Add(Grid("T11111111111111"));
    final.Add(Grid("211111111111111"));
    doc.SetFinalGrids(std::move(final));
    EXPECT_FALSE(doc.HasSignDistribution());
    // The treble counts for 3 single grids and the other grid for 1. Percentages are weighted by
    // single grids: on the first match "2" is in 2 of 4, thus 50, and "1" in 1 of 4, thus 25.
    EXPECT_EQ(doc.CountPlayedSingles(), 4);
    const CRepartition& after = doc.GetSignDistribution();
    EXPECT_DOUBLE_EQ(after.Get(0, 2), 50.0);
    EXPECT_DOUBLE_EQ(after.Get(0, 0), 25.0);
}

TEST_F(SystemDocumentTest, SignDistributionWithoutGridsIsAllZero) {
    const CRepartition& table = doc.GetSignDistribution();
    for (int m = 0; m < kMaxMatches; ++m)
        for (int s = 0; s < 3; ++s) EXPECT_EQ(table.Get(m, s), 0.0);
}

TEST_F(SystemDocumentTest, PlayedSinglesWithoutMultipleGridsAreTheReducedGrids) {
    SetRecomposeMultipleGrids(false);
    SetLetters(doc, "DDD111111111111");
    SetLibraryGoal(0);
    SetMultipleReducedGrids(0);
    doc.Reduce();
    EXPECT_EQ(doc.CountPlayedSingles(), 8);
    // A library reduction into one multiple grid whose multiple grids are then dropped
    // still plays its eight single grids, not its one multiple grid.
    doc.InvalidateReduced();
    SetMultipleReducedGrids(1);
    doc.Reduce();
    ASSERT_EQ(doc.GetReducedMultipleCount(), 1);
    // Only the multiple grids are freed and the reduced stage stays, so the count has to fall back
    // on the 8 reduced grids.
    doc.FreeMultipleGrids();
    EXPECT_EQ(doc.CountPlayedSingles(), 8);
}

TEST_F(SystemDocumentTest, AddRandomSignChangesOnlyMatchesWithFewerSigns) {
    // A fixed seed keeps the random choices the same from run to run.
    SRand(7);
    SetLetters(doc, "DDDDDDDTTTTTTTT");
    const CGrid before = doc;
    // The argument is the number of signs to reach. Every match already has at least two, so
    // nothing is changed and the call returns false.
    EXPECT_FALSE(doc.AddRandomSign(2));
    EXPECT_TRUE(doc.IsEqual(before));
    EXPECT_FALSE(doc.AddRandomSign(1));

    SetLetters(doc, "DDDDDDD 1111111");
    EXPECT_TRUE(doc.AddRandomSign(1));
    EXPECT_EQ(doc.GetSignCount(7), 1);
    EXPECT_FALSE(doc.AddRandomSign(1));

    SetLetters(doc, "TTTTTTT 2TTTTTT");
    // One call completes one match up to the number asked. Two calls suffice here for three signs:
    // the empty match gets two, and the one holding "2" gets one and keeps its own. The order in
    // which the two matches are picked is left open.
    EXPECT_TRUE(doc.AddRandomSign(2));
    EXPECT_TRUE(doc.AddRandomSign(2));
    EXPECT_EQ(doc.GetSignCount(7), 2);
    EXPECT_EQ(doc.GetSignCount(8), 2);
    EXPECT_TRUE(doc.HasSign(8, 2));
    EXPECT_FALSE(doc.AddRandomSign(2));

    EXPECT_TRUE(doc.AddRandomSign(3));
    EXPECT_TRUE(doc.AddRandomSign(3));
    EXPECT_FALSE(doc.AddRandomSign(3));
    EXPECT_EQ(doc.CountMatchesWithSigns(3), 15);
}

TEST_F(SystemDocumentTest, RandomSinglesFavourTheHomeWin) {
    SRand(1);
    int counts[3] = {};
    for (int i = 0; i < 400; ++i) {
        doc.Clear();
        ASSERT_TRUE(doc.AddRandomSign(1));
        for (int m = 0; m < 15; ++m)
            for (int s = 0; s < 3; ++s)
                if (doc.HasSign(m, s)) ++counts[s];
    }
    // Each round starts from a cleared grid and adds one sign, so the total must be the number of
    // rounds. The order "1", "N", "2" is a tendency, checked over 400 draws.
    EXPECT_EQ(counts[0] + counts[1] + counts[2], 400);
    EXPECT_GT(counts[0], counts[1]);
    EXPECT_GT(counts[1], counts[2]);
}

TEST_F(SystemDocumentTest, FillRandomlyCompletesOrRedrawsTheGame) {
    SRand(3);
    SetLetters(doc, "T  T");
    doc.Reduce();
    doc.FillRandomly();
    EXPECT_EQ(doc.GetSignCount(0), 3);
    EXPECT_EQ(doc.GetSignCount(3), 3);
    // The two trebles are not empty and stay as they are, and the other 13 of the 15 matches get
    // one sign each.
    EXPECT_EQ(doc.CountMatchesWithSigns(1), 13);
    EXPECT_FALSE(doc.GetDevelopedGeneratorGrids().IsComputed());
    EXPECT_FALSE(doc.HasReducedGrids());

    // Nothing empty: the grid is drawn again as singles.
    doc.FillRandomly();
    EXPECT_EQ(doc.CountMatchesWithSigns(1), 15);
    EXPECT_TRUE(doc.HasSign(15, 0));  // outside the game stays "1"
}

// Notes the name of each value written, in order, and passes the value on to the memory store so
// that it can be read back.
class RecordingStore : public CMemorySettingsStore {
public:
    bool Set(const std::string& keyPath, const std::string& name, const Value& value) override {
        names.push_back(name);
        return CMemorySettingsStore::Set(keyPath, name, value);
    }
    std::vector<std::string> names;
};

TEST_F(SystemDocumentTest, SettingsAreWrittenInOrderAndReadBack) {
    RecordingStore store;
    SetSettingsStore(&store);
    CRegistrySettings reg(kProgramKeyPath);
    SetMaxIteration(500);
    SetNbMatch(12);
    SetUseSuperSet(true);
    SetMultipleReducedGrids(2);
    SetRecomposeMultipleGrids(false);
    CSystemDocument::SaveSettings(reg);
    const std::vector<std::string> expected = {"MaxIteration", "StepIteration", "NbMatchGrid", "GridPrice",
                                               "DrawString", "scaleX", "scaleY", "UseSuperSet",
                                               "MultipleReducedGrids", "RecomposeMultipleGrids"};
    EXPECT_EQ(store.names, expected);

    // Settings go back to their defaults first, so the values read below can only come from the
    // store.
    ResetAll();
    CSystemDocument::LoadSettings(reg);
    EXPECT_EQ(GetMaxIteration(), 500);
    EXPECT_EQ(GetNbMatch(), 12);
    EXPECT_TRUE(GetUseSuperSet());
    EXPECT_EQ(GetMultipleReducedGrids(), 2);
    EXPECT_FALSE(GetRecomposeMultipleGrids());

    // A kind that no version writes reads as the default.
    reg.WriteDword("MultipleReducedGrids", 9);
    CSystemDocument::LoadSettings(reg);
    EXPECT_EQ(GetMultipleReducedGrids(), 1);
    // The store is a local object behind a global pointer, so it is detached before the test ends.
    SetSettingsStore(nullptr);
}

TEST_F(SystemDocumentTest, SettingsDefaultsOnAnEmptyStore) {
    CMemorySettingsStore store;
    SetSettingsStore(&store);
    // The three settings are moved away from their defaults first, so that loading from an empty
    // store has to put the defaults back rather than leave them alone.
    SetUseSuperSet(true);
    SetMultipleReducedGrids(0);
    SetRecomposeMultipleGrids(false);
    CSystemDocument::LoadSettings(CRegistrySettings(kProgramKeyPath));
    EXPECT_FALSE(GetUseSuperSet());
    EXPECT_EQ(GetMultipleReducedGrids(), 1);
    EXPECT_TRUE(GetRecomposeMultipleGrids());
    EXPECT_EQ(GetMaxIteration(), 1000);
    EXPECT_EQ(GetStepIteration(), 100);
    SetSettingsStore(nullptr);
}

}  // namespace

namespace {

// A LotoFoot draw of n matches with a distribution and two contest players.
CGridInfo MakeRecord(const std::string& type, int32_t nbMatch, float price) {
    CGridInfo record;
    std::string repartition;
    // One group of three percentages for each match, so the text always fits the number of
    // matches.
    for (int m = 0; m < nbMatch; ++m) repartition += "50;30;20-";
    record.SetAll(1234, 77, type, "Draw 12", nbMatch, price, "LF", "2026-05-02", "14:00", repartition, 800000,
                  "2026-05-01 10:00");
    record.GetPlayers().Add(1, "Ann", Grid("111111111111111"));
    record.GetPlayers().Add(2, "Bob", Grid("222222222222222"));
    record.GetTeamNames().SetHomeName(0, "Lyon");
    return record;
}

TEST_F(SystemDocumentTest, RecordFiltersAreTheEstimationBoundsOrAnActiveContest) {
    EXPECT_FALSE(doc.HasRecordFilters());
    doc.GetConditionEstimation().SetMinSwitch(0, true);
    EXPECT_TRUE(doc.HasRecordFilters());
    doc.GetConditionEstimation().SetMinSwitch(0, false);
    // A bound that differs from its default counts as a filter even with its switch off.
    doc.GetConditionEstimation().SetMaxAmount(2, 5000);  // a bound moved, switch off
    EXPECT_TRUE(doc.HasRecordFilters());
    // The estimation is reset so that the contest alone can make the next answer true.
    doc.GetConditionEstimation().ResetAll();
    doc.GetConditionConcours().SetSwitch(0, CConditionConcoursLF::EXACT_MAX, true);
    doc.GetConditionConcours().UpdateActive();
    EXPECT_TRUE(doc.HasRecordFilters());
}

TEST_F(SystemDocumentTest, NewRecordDropsTheFilteredGridsOnlyWhenItsFiltersAreInUse) {
    SetLetters(doc, "DDD111111111111");
    ASSERT_EQ(doc.GetFilteredGrids(), 8);
    doc.LoadGridInfo(MakeRecord("LF15", 15, 2.0f));
    // The record has the same 15 matches as the document and no filter relies on it, so the
    // filtered grids remain valid although the players and the amount were replaced.
    EXPECT_EQ(doc.GetFilteredCount(), 8);  // nothing filtered on the record
    EXPECT_EQ(doc.GetConditionConcours().GetPlayers().GetCount(), 2);
    EXPECT_EQ(doc.GetConditionEstimation().GetAmount(), 800000);

    // The contest players decide: Ann predicted all "1", and no grid may match her fully.
    doc.GetConditionConcours().SetSwitch(0, CConditionConcoursLF::EXACT_MAX, true);
    doc.GetConditionConcours().SetBound(0, CConditionConcoursLF::EXACT_MAX, 0);
    doc.InvalidateFiltered();
    // The grid of all "1" is refused because it equals the first player's forecast. The second
    // player's forecast is not among the eight grids and costs nothing.
    EXPECT_EQ(doc.GetFilteredGrids(), 7);
    EXPECT_TRUE(doc.GetConditionConcours().IsActive());

    CGridInfo other = MakeRecord("LF15", 15, 2.0f);
    other.GetPlayers().Add(3, "Cid", Grid("NNN111111111111"));
    doc.LoadGridInfo(other);
    // The contest filter is now active, so new players can change the outcome and the filtered
    // stage is dropped. The third player's NNN forecast refuses one more grid, leaving 6.
    EXPECT_EQ(doc.GetFilteredCount(), -1);
    EXPECT_EQ(doc.GetFilteredGrids(), 6);
}

TEST_F(SystemDocumentTest, LoadGridInfoTakesMatchesPriceAndDrawLetter) {
    SetLetters(doc, "DDD111111111111");
    doc.Reduce();
    doc.LoadGridInfo(MakeRecord("Stoto", 13, 0.0f));
    EXPECT_EQ(GetNbMatch(), 13);
    EXPECT_EQ(GetDrawString(), "X");
    EXPECT_FLOAT_EQ(GetGridPrice(), 1.0f);  // price 0 keeps the price
    // Going from 15 to 13 matches changes the generator grid itself, so everything down from its
    // development is dropped, unlike a record with the same number of matches.
    EXPECT_FALSE(doc.GetDevelopedGeneratorGrids().IsComputed());
    EXPECT_FALSE(doc.HasReducedGrids());
    EXPECT_TRUE(doc.HasSign(13, 0));  // outside the game now
    EXPECT_TRUE(doc.HasSign(14, 0));
    EXPECT_EQ(doc.GetGridInfo().GetName(), "Draw 12");
    EXPECT_EQ(doc.GetGridInfo().GetTeamNames().GetHomeName(0), "Lyon");

    doc.LoadGridInfo(MakeRecord("LF7", 13, 1.5f));
    EXPECT_EQ(GetDrawString(), "N");
    EXPECT_FLOAT_EQ(GetGridPrice(), 1.5f);
}

TEST_F(SystemDocumentTest, SignDistributionGathersTheEstimatorStatisticsOfALotoFootDraw) {
    SetLetters(doc, "DD1111111111111");
    doc.LoadGridInfo(MakeRecord("LF15", 15, 1.0f));
    doc.GetEngine().SetMode(CReductorEngine::MODE_COVERAGE);
    doc.Reduce();
    // Called for its side effect: for this type of draw, computing the distribution also feeds the
    // estimator of the record with the 4 single grids.
    doc.GetSignDistribution();
    EXPECT_EQ(doc.GetGridInfo().GetEstimator().GetGridCount(), 4);

    CSystemDocument user;
    SetLetters(user, "DD1111111111111");
    user.LoadGridInfo(MakeRecord("Stoto", 15, 1.0f));
    user.GetEngine().SetMode(CReductorEngine::MODE_COVERAGE);
    user.Reduce();
    user.GetSignDistribution();
    // Same grids and same steps, but with another draw type the estimator is not fed.
    EXPECT_EQ(user.GetGridInfo().GetEstimator().GetGridCount(), 0);
}

}  // namespace
