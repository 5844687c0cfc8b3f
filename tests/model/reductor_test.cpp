/*
 * Runs the grid reduction engine on small systems and recounts what it claims to cover, then
 * compares its quick and threaded searches with the plain one. Targets are made by setting the
 * number of matches, developing a full treble system and filtering it with the seeded generator.
 * An engine gets its goal and guarantee, its grids, then perhaps a start solution and a callback,
 * before it runs; a helper turns the chosen indices back into grids. Match count, iteration limits
 * and random seed are shared by the whole process, so the fixture resets them and some tests
 * reseed before each run.
 */
#include "model/reductor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "base/registry_settings.h"
#include "model/grid_factory.h"
#include "platform/archive.h"
#include "platform/random.h"
#include "platform/settings_store.h"

namespace {

// Answers the engine as told, and counts what it was asked.
class CFakeCallback : public CReductorCallback {
public:
    // The counter goes up before the comparison, so the answer positions count from 1: a position
    // of 500 means the 500th call.
    int32_t Poll(const CReductorEngine&) override { return Answer(++polls, pollAnswerAt, pollAnswer); }
    int32_t OnPreparationProgress(const CReductorEngine&, int32_t lo, int32_t hi, int32_t position) override {
        // Only the latest report is kept, so after a run this holds the final one.
        lastPreparation = {lo, hi, position};
        return Answer(++preparations, preparationAnswerAt, preparationAnswer);
    }
    int32_t OnStability(const CReductorEngine& engine, int32_t, int32_t, int32_t) override {
        if (engine.GetBest() > 0) ++stabilitiesWithResult;
        return Answer(++stabilities, stabilityAnswerAt, stabilityAnswer);
    }

    int polls = 0, preparations = 0, stabilities = 0, stabilitiesWithResult = 0;
    // -1 leaves a question unanswered for good, meaning the engine is told to go on each time it
    // asks.
    int pollAnswerAt = -1, preparationAnswerAt = -1, stabilityAnswerAt = -1;
    int32_t pollAnswer = kReductorGoOn, preparationAnswer = kReductorGoOn, stabilityAnswer = kReductorGoOn;
    std::vector<int32_t> lastPreparation;

private:
    // The answer is repeated from its position onwards: with at = 5, calls 1 to 4 go on, and call
    // 5 and later ones return the answer. An engine that asked again after being stopped would
    // raise the call counter, which a test can then see.
    static int32_t Answer(int call, int at, int32_t answer) { return at >= 0 && call >= at ? answer : kReductorGoOn; }
};

// Developed on n matches, this grid gives 3^n singles: 27 for 3, 81 for 4, 243 for 5 and 729 for
// 6. The expected counts in the tests rest on these numbers.
CGrid Trebles(int n) {
    CGrid g;
    for (int m = 0; m < n; ++m) g.SetSignSet(m, SIGN_ALL);
    return g;
}

// A random subset of the full treble system, about percent of it.
CPackedGridList Filtered(const CPackedGridList& all, int percent) {
    // One random number is drawn for each grid whatever the percentage, so even 100 percent, which
    // keeps them all, moves the generator on.
    CPackedGridList l = CPackedGridList::MakeEmpty();
    for (CPackedGrid* g : all)
        if (Rand() % 100 < percent) l.Add(*g);
    // A low percentage could leave nothing, and an empty target list is a case of its own, so one
    // grid is put back.
    if (l.empty()) l.Add(*all[0]);
    return l;
}

// Single grids written one letter a match ("1", "N", "2").
CPackedGridList Singles(std::initializer_list<const char*> texts) {
    CPackedGridList l = CPackedGridList::MakeEmpty();
    for (const char* t : texts) {
        CPackedGrid p;
        // Letters other than 1 and 2 count as N. The callers set the number of matches to the
        // length of the texts beforehand.
        for (int m = 0; t[m]; ++m) p.SetSign(m, t[m] == '1' ? SIGN_1 : t[m] == '2' ? SIGN_2 : SIGN_N);
        l.Add(p);
    }
    return l;
}

// How many targets lie within k of one of the chosen grids.
int32_t CountCovered(const CPackedGridList& targets, const CPackedGridList& chosen, int k) {
    // A plain double loop that uses none of the engine's cover lists, so it can contradict the
    // engine's own figures. The break counts a target once however many chosen grids reach it, and
    // a full cover therefore gives exactly targets.size().
    int32_t covered = 0;
    for (CPackedGrid* t : targets)
        for (CPackedGrid* c : chosen)
            if (c->IsWithinPacked(*t, k)) {
                ++covered;
                break;
            }
    return covered;
}

// Sets an engine to a goal mode and guarantee on the targets as candidates.
void Configure(CReductorEngine& engine, int32_t mode, int32_t k, const CPackedGridList& targets) {
    // The coverage percentage and the wanted count keep their initial values here; the percentage
    // starts at 100, as the saving test shows.
    engine.SetMode(mode);
    engine.SetGuarantee(k);
    engine.SetGrids(targets);
}

class ReductorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGridSettings();
        ResetReductorSettings();
        // Makes the subsets picked by Filtered the same from one run to the next, whichever tests
        // ran before.
        SRand(12345);
    }
    void TearDown() override {
        ResetGridSettings();
        ResetReductorSettings();
    }
    CPackedGridList Full(int n) {
        // The match count has to be set before developing, and it stays set for the rest of the
        // test, so packed grids made later have the same number of matches.
        SetNbMatch(n);
        return DevelopGrid(Trebles(n), false);
    }
};

// ---- Cover lists ----

TEST_F(ReductorTest, NeighbourListsEqualTheStraightScan) {
    struct Case {
        // k is the number of matches on which a grid may differ from a target and still cover it.
        int matches, k, targetPercent, candidatePercent;  // candidatePercent 0: the targets
    };
    // 8 matches at k 3: lists of one length over several chunks, found from their number.
    const Case cases[] = {{4, 0, 100, 0}, {5, 1, 100, 0},  {6, 1, 40, 0}, {6, 2, 30, 0},   {7, 2, 20, 60},
                          {7, 3, 15, 0},  {5, 3, 50, 100}, {8, 1, 5, 30}, {16, 2, 100, 0}, {8, 3, 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.matches << " matches, k " << c.k);
        CPackedGridList all;
        // The full system of 16 matches would hold 3^16, about 43 million grids, so random ones
        // are used instead.
        if (c.matches == 16) {
            // Few grids on many matches, with a repeated target.
            SetNbMatch(16);
            all = CPackedGridList::MakeEmpty();
            for (int i = 0; i < 300; ++i) {
                CPackedGrid p;
                p.Randomize();
                all.Add(p);
            }
            // Two targets with equal signs have different numbers, and both numbers must appear in
            // the list of a candidate that covers them.
            all.Add(*all[7]);
        } else {
            all = Full(c.matches);
        }
        const CPackedGridList targets = Filtered(all, c.targetPercent);
        const CPackedGridList candidates = c.candidatePercent ? Filtered(all, c.candidatePercent) : targets.Clone();
        CCoverLists scan, walk;
        ASSERT_TRUE(scan.Build(candidates.Data(), candidates.size(), targets.Data(), targets.size(), c.k,
                               CCoverLists::EMethod::Scan));
        ASSERT_TRUE(walk.Build(candidates.Data(), candidates.size(), targets.Data(), targets.size(), c.k,
                               CCoverLists::EMethod::Neighbours));
        ASSERT_EQ(scan.GetListCount(), candidates.size());
        ASSERT_EQ(walk.GetListCount(), candidates.size());
        // List i holds the numbers of the targets that candidate i covers. Comparing whole vectors
        // also demands the same order from both methods, not just the same members.
        for (int32_t i = 0; i < candidates.size(); ++i) {
            const auto a = scan.List(i), b = walk.List(i);
            ASSERT_EQ(std::vector<int32_t>(a.begin(), a.end()), std::vector<int32_t>(b.begin(), b.end())) << i;
        }
    }
}

TEST_F(ReductorTest, TransposedListsNameTheCoveringCandidates) {
    const CPackedGridList all = Full(5);
    const CPackedGridList targets = Filtered(all, 50);
    CCoverLists lists, reverse;
    ASSERT_TRUE(lists.Build(all.Data(), all.size(), targets.Data(), targets.size(), 1));
    // Turns the lists round: list t now names the candidates that cover target t. They must come
    // in rising order, because the expected list is filled with c going up.
    reverse.BuildTransposed(lists, targets.size());
    for (int32_t t = 0; t < targets.size(); ++t) {
        std::vector<int32_t> expected;
        for (int32_t c = 0; c < all.size(); ++c)
            if (all[c]->IsWithinPacked(*targets[t], 1)) expected.push_back(c);
        const auto got = reverse.List(t);
        EXPECT_EQ(std::vector<int32_t>(got.begin(), got.end()), expected);
    }
}

// ---- Goals and edge cases ----

TEST_F(ReductorTest, GuaranteeNChoosesEveryTargetAtFullCoverage) {
    const CPackedGridList targets = Full(4);
    CReductorStabilisation engine;
    // No guarantee is set, and the engine starts at k 0, where a grid covers only itself. Full
    // coverage of 81 distinct targets then needs all 81.
    engine.SetMode(CReductorEngine::MODE_COVERAGE);
    engine.SetGrids(targets);
    EXPECT_EQ(engine.Run(), 81);
    EXPECT_EQ(engine.GetBest(), 81);
    EXPECT_FLOAT_EQ(engine.GetCoverage(), 100.0f);
    EXPECT_FLOAT_EQ(engine.GetCoverRatio(), 1.0f);
    std::vector<int32_t> all(81);
    for (int i = 0; i < 81; ++i) all[static_cast<size_t>(i)] = i;
    EXPECT_EQ(engine.GetResult(), all);
}

TEST_F(ReductorTest, GuaranteeNSpreadsAShareInLayers) {
    struct Case {
        // The mode decides which setting counts. A percentage is rounded up to whole grids: 60 %
        // of 81 is 48.6, so 49. A wanted count is cut down to the number of targets: 50 wanted out
        // of 10 gives 10.
        int32_t mode, percent, wanted, targets, expected;
    };
    const Case cases[] = {
        {CReductorEngine::MODE_COVERAGE, 50, 1, 10, 5},
        {CReductorEngine::MODE_LIBRARY, 50, 1, 10, 5},   // combinations mode counts as coverage
        {CReductorEngine::MODE_COVERAGE, 1, 1, 10, 1},   // the ceiling of 0.1 grid
        {CReductorEngine::MODE_WANTED, 100, 50, 10, 10},  // more wanted than there are
        {CReductorEngine::MODE_WANTED, 100, 7, 81, 7},
        {CReductorEngine::MODE_COVERAGE, 60, 1, 81, 49},  // several layers
    };
    const CPackedGridList all = Full(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " percent " << c.percent << " wanted " << c.wanted);
        CPackedGridList targets = CPackedGridList::MakeEmpty();
        // Takes grids at even steps through the system: for 10 targets the step is 81 / 10 = 8,
        // giving grids 0, 8, 16 and so on up to 72. For 81 targets the step is 1 and all are
        // taken.
        for (int32_t i = 0; i < c.targets; ++i) targets.Add(*all[i * (81 / c.targets)]);
        CReductorStabilisation engine;
        engine.SetMode(c.mode);
        engine.SetCoveragePercent(c.percent);
        engine.SetWantedCount(c.wanted);
        engine.SetGrids(targets);
        ASSERT_EQ(engine.Run(), c.expected);
        const std::vector<int32_t>& r = engine.GetResult();
        // A set drops repeats, so equal sizes mean that no index was chosen twice.
        EXPECT_EQ(std::set<int32_t>(r.begin(), r.end()).size(), r.size()) << "a grid chosen twice";
        if (c.expected < c.targets) {  // else nothing was counted
            for (int32_t t = 0; t < c.targets; ++t) EXPECT_GE(engine.GetCount(t), 0);
        }
        // At k 0 each chosen grid covers one target, so the coverage is simply the share chosen: 5
        // of 10 gives 50 %.
        EXPECT_FLOAT_EQ(engine.GetCoverage(), c.expected * 100.0f / c.targets);
        EXPECT_FLOAT_EQ(engine.GetCoverRatio(), static_cast<float>(c.expected) / c.targets);
    }
}

TEST_F(ReductorTest, FirstLayerIsAGreedyCoverAtDistanceOne) {
    // 27 targets of 3 matches: the first pick covers its 6 neighbours, and the next ones
    // lie away from what is covered.
    const CPackedGridList targets = Full(3);
    CReductorStabilisation engine;
    engine.SetMode(CReductorEngine::MODE_WANTED);
    engine.SetWantedCount(27);
    engine.SetGrids(targets);
    ASSERT_EQ(engine.Run(), 27);  // all of them, no preparation

    // The same engine is used again with a smaller wish; giving it the grids again starts a new
    // computation.
    engine.SetWantedCount(3);
    engine.SetGrids(targets);
    ASSERT_EQ(engine.Run(), 3);
    const std::vector<int32_t>& r = engine.GetResult();
    // The first grid of greatest gain first; the chosen grids are then far apart.
    EXPECT_EQ(r[0], 0);
    // Each pair must differ on two matches or more. A grid of 3 matches has 3 x 2 = 6 neighbours
    // at distance one, so a pick covers 7 of the 27 targets, and a later pick inside that ball
    // would waste its own place.
    for (size_t i = 0; i < r.size(); ++i)
        for (size_t j = i + 1; j < r.size(); ++j) EXPECT_FALSE(targets[r[i]]->IsWithinPacked(*targets[r[j]], 1));
}

TEST_F(ReductorTest, TwoGridsOneMatchApartNeedOne) {
    SetNbMatch(4);
    const CPackedGridList targets = Singles({"1111", "1112"});
    CReductorStabilisation engine;
    // The two grids differ on the last match only, so at k 1 either one covers both.
    Configure(engine, CReductorEngine::MODE_COVERAGE, 1, targets);
    EXPECT_EQ(engine.Run(), 1);
    EXPECT_FLOAT_EQ(engine.GetCoverage(), 100.0f);
    EXPECT_FLOAT_EQ(engine.GetCoverRatio(), 1.0f);
    EXPECT_TRUE(engine.IsComplete());
}

// The counts of a prepared engine, open to a test.
class CCountsProbe : public CReductorStabilisation {
public:
    using CReductorEngine::ClearCounts;
    using CReductorEngine::Prepare;
};

TEST_F(ReductorTest, CountsPastAByteStayExact) {
    // A grid chosen 300 times: its targets' counts pass what a byte holds and come back.
    const CPackedGridList targets = Full(3);
    CCountsProbe engine;
    engine.SetGuarantee(1);
    engine.SetGrids(targets);
    // Run is not used here, so the test does by hand what must come before adding candidates:
    // building the cover lists, then setting the counts to zero.
    ASSERT_TRUE(engine.Prepare(1));
    engine.ClearCounts();
    const auto list = engine.GetCoverLists().List(0);
    const int32_t size = static_cast<int32_t>(list.size());
    // AddCandidate returns how many targets were uncovered until now: the whole list the first
    // time, then 0 for the 299 repeats.
    EXPECT_EQ(engine.AddCandidate(0), size);
    for (int i = 1; i < 300; ++i) EXPECT_EQ(engine.AddCandidate(0), 0);
    for (int32_t t : list) EXPECT_EQ(engine.GetCount(t), 300);
    EXPECT_EQ(engine.CountUncovered(), targets.size() - size);
    // This figure counts targets, not covers: a target covered 300 times adds one to it, the same
    // as a target covered twice.
    EXPECT_EQ(engine.GetCoveredTwice(), size);
    // 299 removals bring each count from 300 down to 1. RemoveCandidate returns how many targets
    // lose their last cover, so it has to stay at 0 until the final removal.
    for (int i = 1; i < 300; ++i) EXPECT_EQ(engine.RemoveCandidate(0), 0);
    for (int32_t t : list) EXPECT_EQ(engine.GetCount(t), 1);
    EXPECT_EQ(engine.GetCoveredTwice(), 0);
    // Loss tells what a removal would uncover without doing it: the removal on the next line still
    // finds the same number of targets to uncover.
    EXPECT_EQ(engine.Loss(0), size);
    EXPECT_EQ(engine.RemoveCandidate(0), size);
    for (int32_t t : list) EXPECT_EQ(engine.GetCount(t), 0);
    EXPECT_EQ(engine.CountUncovered(), targets.size());
}

TEST_F(ReductorTest, NoTargetsGiveNoWork) {
    CPackedGridList none = CPackedGridList::MakeEmpty();
    CReductorStabilisation engine;
    engine.SetGuarantee(1);
    engine.SetGrids(none);
    CFakeCallback callback;
    engine.SetCallback(&callback);
    // 0 means a result with no grid in it, unlike the -1 that stands for no result. The lack of
    // preparation reports shows that no cover list was worked on.
    EXPECT_EQ(engine.Run(), 0);
    EXPECT_EQ(callback.preparations, 0);
}

TEST_F(ReductorTest, GoalOfManyTargetsDoesNotOverflow) {
    // Thirty million targets at 100 % pass 32 bits once multiplied by the percentage.
    struct CProbe : CReductorStabilisation {
        int32_t Goal(int32_t targets, int32_t percent) {
            // The fields are written directly, so no grid of the thirty million has to exist.
            m_nbTargets = targets;
            m_coveragePercent = percent;
            return GoalOfPercent();
        }
    } probe;
    // 30,000,000 x 100 is 3,000,000,000, above the 2,147,483,647 that a signed 32-bit number can
    // hold.
    EXPECT_EQ(probe.Goal(30'000'000, 100), 30'000'000);
    EXPECT_EQ(probe.Goal(30'000'000, 99), 29'700'000);
    EXPECT_EQ(probe.Goal(10, 50), 5);
    // 51 % of 10 is 5.1, and the goal is rounded up, since 5 grids would fall short of the
    // percentage. The exact 50 % above stays at 5.
    EXPECT_EQ(probe.Goal(10, 51), 6);
}

// ---- Every result is a true cover ----

TEST_F(ReductorTest, ResultsCoverWhatTheirFiguresSay) {
    struct Case {
        int matches, k, targetPercent, candidatePercent;
        int32_t mode, percent, wanted;
    };
    const Case cases[] = {
        {5, 1, 100, 0, CReductorEngine::MODE_COVERAGE, 100, 1},
        {6, 1, 40, 0, CReductorEngine::MODE_COVERAGE, 100, 1},
        {6, 2, 50, 0, CReductorEngine::MODE_COVERAGE, 100, 1},
        {6, 1, 50, 100, CReductorEngine::MODE_COVERAGE, 100, 1},  // neighbours of the conditions allowed
        {6, 1, 60, 0, CReductorEngine::MODE_COVERAGE, 80, 1},
        {7, 3, 30, 0, CReductorEngine::MODE_LIBRARY, 100, 1},
        {6, 1, 70, 0, CReductorEngine::MODE_WANTED, 100, 20},
        {5, 2, 100, 0, CReductorEngine::MODE_WANTED, 100, 4},
    };
    SetMaxIteration(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.matches << " matches, k " << c.k << ", mode " << c.mode);
        const CPackedGridList all = Full(c.matches);
        const CPackedGridList targets = Filtered(all, c.targetPercent);
        // Any value other than 0 means the whole system as candidates here; the number is not used
        // as a percentage. The list is declared before the engine and so outlives it, which
        // matters because the engine is given its address.
        const CPackedGridList candidates = c.candidatePercent ? all.Clone() : CPackedGridList{};
        CReductorStabilisation engine;
        engine.SetMode(c.mode);
        engine.SetGuarantee(c.k);
        engine.SetCoveragePercent(c.percent);
        engine.SetWantedCount(c.wanted);
        engine.SetGrids(targets, c.candidatePercent ? &candidates : nullptr);
        int32_t count = 0;
        const CPackedGridList chosen = ReduceWithEngine(engine, count);
        ASSERT_GT(count, 0);
        ASSERT_EQ(chosen.GetCount(), count);
        const int32_t covered = CountCovered(targets, chosen, c.k);
        // The coverage reported by the engine is held against a separate recount of the grids
        // actually handed back.
        EXPECT_NEAR(engine.GetCoverage(), covered * 100.0 / targets.size(), 1e-3);
        if (c.mode == CReductorEngine::MODE_WANTED) {
            // In this mode the count is a ceiling and no coverage is promised, so only the number
            // of grids is checked here.
            EXPECT_LE(count, c.wanted);
        } else {
            // Both sides are kept multiplied by 100 so that no division rounds: with 400 targets
            // at 80 %, 320 covered give 32,000 on each side and pass, while 319 give 31,900 and
            // fail.
            EXPECT_GE(covered * 100, static_cast<int64_t>(targets.size()) * c.percent);
            EXPECT_LT(count, targets.size());
        }
        // Without a separate candidate list the engine may choose only among the targets. With
        // one, a chosen grid may lie outside them, so the check is left out.
        if (c.candidatePercent == 0)
            for (CPackedGrid* g : chosen) {
                bool isTarget = false;
                for (CPackedGrid* t : targets) isTarget |= t->IsEqualPacked(*g);
                EXPECT_TRUE(isTarget);
            }
    }
}

TEST_F(ReductorTest, WantedModeNeverEndsBelowItsGreedyStart) {
    const CPackedGridList targets = Full(6);
    CReductorStabilisation greedyOnly, searched;
    for (CReductorStabilisation* e : {&greedyOnly, &searched}) {
        e->SetMode(CReductorEngine::MODE_WANTED);
        e->SetGuarantee(1);
        e->SetWantedCount(30);
        e->SetGrids(targets);
    }
    // The limit is read when an engine runs, not when it is set up, so two engines with equal
    // settings can differ in it alone. A limit of 1 leaves the greedy start, and the later limit
    // of 50 allows a search from there.
    SetMaxIteration(1);
    ASSERT_EQ(greedyOnly.Run(), 30);
    SetMaxIteration(50);
    ASSERT_EQ(searched.Run(), 30);
    EXPECT_GE(searched.GetCoverage(), greedyOnly.GetCoverage());
}

// ---- The quick searches against the plain ones ----

// Goes on, and keeps how many targets were covered twice at every replacement.
class CCoveredTwiceTrace : public CReductorCallback {
public:
    int32_t Poll(const CReductorEngine& engine) override {
        // Recorded during the search, so two runs that part ways and meet again at the end still
        // give different traces.
        trace.push_back(engine.GetCoveredTwice());
        return kReductorGoOn;
    }
    int32_t OnPreparationProgress(const CReductorEngine&, int32_t, int32_t, int32_t) override { return kReductorGoOn; }
    int32_t OnStability(const CReductorEngine&, int32_t, int32_t, int32_t) override { return kReductorGoOn; }
    std::vector<int32_t> trace;
};

TEST_F(ReductorTest, QuickSearchesGiveThePlainResults) {
    struct Case {
        int matches, k, targetPercent, candidatePercent;
        int32_t mode, wanted;
    };
    const Case cases[] = {
        {6, 1, 100, 0, CReductorEngine::MODE_COVERAGE, 0}, {6, 2, 60, 0, CReductorEngine::MODE_COVERAGE, 0},
        {6, 1, 40, 100, CReductorEngine::MODE_COVERAGE, 0}, {6, 1, 100, 0, CReductorEngine::MODE_WANTED, 40},
        {7, 2, 100, 0, CReductorEngine::MODE_COVERAGE, 0}, {6, 0, 100, 0, CReductorEngine::MODE_WANTED, 300},
    };
    SetMaxIteration(200);
    SetStepIteration(40);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.matches << " matches, k " << c.k << ", mode " << c.mode);
        const CPackedGridList all = Full(c.matches);
        const CPackedGridList targets = Filtered(all, c.targetPercent);
        std::vector<int32_t> results[2];
        int32_t iterations[2] = {0, 0};
        // The greedy trials of the quick search leave the counts as they found them.
        CCoveredTwiceTrace traces[2];
        for (int straight = 0; straight < 2; ++straight) {
            CReductorStabilisation engine;
            // Index 0 holds the quick search and index 1 the plain one, in the results, the
            // iterations and the traces.
            engine.SetStraightSearch(straight == 1);
            engine.SetMode(c.mode);
            engine.SetGuarantee(c.k);
            engine.SetWantedCount(c.wanted);
            engine.SetGrids(targets, c.candidatePercent ? &all : nullptr);
            engine.SetCallback(&traces[straight]);
            // Both searches must draw the same random numbers. Without the new seed the second
            // would carry on where the first left the generator, and equal results could not be
            // expected.
            SRand(777);
            ASSERT_GT(engine.Run(), 0);
            results[straight] = engine.GetResult();
            iterations[straight] = engine.GetTotalIterations();
        }
        EXPECT_EQ(results[0], results[1]);
        EXPECT_EQ(iterations[0], iterations[1]);
        // Equal traces mean as many replacements in both runs and the same counts at each one. A
        // trial that forgot to undo its changes would show here even if the final grids happened
        // to agree.
        EXPECT_EQ(traces[0].trace, traces[1].trace);
    }
}

TEST_F(ReductorTest, SameSeedSameResult) {
    const CPackedGridList targets = Filtered(Full(7), 50);
    std::vector<int32_t> results[3];
    for (int i = 0; i < 3; ++i) {
        CReductorStabilisation engine;
        Configure(engine, CReductorEngine::MODE_COVERAGE, 2, targets);
        // The first two runs share a seed and must agree. The third has another one and only needs
        // to give some result, since different seeds may or may not lead to the same grids.
        SRand(i == 2 ? 99 : 4242);
        ASSERT_GT(engine.Run(), 0);
        results[i] = engine.GetResult();
    }
    EXPECT_EQ(results[0], results[1]);
}

// ---- The callback's answers ----

struct AnswerCase {
    const char* what;
    // The call, counted from 1, at which each kind of question gets the answer; -1 for never. A
    // case sets just one of the three.
    int pollAt, preparationAt, stabilityAt;
    int32_t answer;
    bool expectResult;
};

class ReductorAnswerTest : public ReductorTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ReductorAnswerTest, StopsAsAnswered) {
    const AnswerCase& c = GetParam();
    const CPackedGridList targets = Full(6);
    CReductorStabilisation engine;
    Configure(engine, CReductorEngine::MODE_COVERAGE, 1, targets);
    CFakeCallback callback;
    callback.pollAnswerAt = c.pollAt;
    callback.preparationAnswerAt = c.preparationAt;
    callback.stabilityAnswerAt = c.stabilityAt;
    // All three questions hold the same answer, but only the one with a position of 0 or more ever
    // gives it.
    callback.pollAnswer = callback.preparationAnswer = callback.stabilityAnswer = c.answer;
    engine.SetCallback(&callback);
    int32_t count = 0;
    const CPackedGridList chosen = ReduceWithEngine(engine, count);
    EXPECT_EQ(engine.GetStop(), c.answer);
    // Accepting during preparation also ends here, because there is no cover yet to accept. A
    // missing result shows in four ways: a count of -1, a list that is not computed, a best of -1
    // and an empty index list.
    if (!c.expectResult) {
        EXPECT_EQ(count, -1);
        EXPECT_FALSE(chosen.IsComputed());
        EXPECT_EQ(engine.GetBest(), -1);
        EXPECT_TRUE(engine.GetResult().empty());
        return;
    }
    ASSERT_GT(count, 0);
    EXPECT_EQ(CountCovered(targets, chosen, 1), targets.size());
    EXPECT_FLOAT_EQ(engine.GetCoverage(), 100.0f);
}

// Full(6) has 729 candidates, so the 100th preparation report falls well inside the preparation.
// Stability is asked during the greedy start and Poll during the local search, when a complete
// cover already exists; that is why accepting there yields a result.
INSTANTIATE_TEST_SUITE_P(
    Answers, ReductorAnswerTest,
    ::testing::Values(AnswerCase{"CancelWhilePreparing", -1, 100, -1, kReductorCancel, false},
                      AnswerCase{"AcceptWhilePreparing", -1, 100, -1, kReductorAcceptBest, false},
                      AnswerCase{"CancelInGreedyStart", -1, -1, 20, kReductorCancel, false},
                      AnswerCase{"CancelInLocalSearch", 500, -1, -1, kReductorCancel, false},
                      AnswerCase{"AcceptInLocalSearch", 500, -1, -1, kReductorAcceptBest, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ReductorTest, AcceptBeforeAnyResultMeetingTheGoalGivesNone) {
    const CPackedGridList targets = Full(5);
    CReductorStabilisation engine;
    Configure(engine, CReductorEngine::MODE_COVERAGE, 1, targets);
    CFakeCallback callback;
    callback.stabilityAnswerAt = 3;  // in the middle of the first greedy cover
    callback.stabilityAnswer = kReductorAcceptBest;
    engine.SetCallback(&callback);
    // A cover broken off part way does not reach 100 %, so accepting has nothing to keep and the
    // run gives -1 as a cancelled one does.
    EXPECT_EQ(engine.Run(), -1);
}

TEST_F(ReductorTest, CancelInTheSpreadGivesNoResult) {
    const CPackedGridList targets = Full(4);
    CReductorStabilisation engine;
    engine.SetMode(CReductorEngine::MODE_COVERAGE);
    engine.SetCoveragePercent(50);
    engine.SetGrids(targets);
    CFakeCallback callback;
    callback.stabilityAnswerAt = 5;
    callback.stabilityAnswer = kReductorCancel;
    engine.SetCallback(&callback);
    EXPECT_EQ(engine.Run(), -1);
    // The fifth call gave the answer and there was no sixth: the engine stops asking once it is
    // cancelled.
    EXPECT_EQ(callback.stabilities, 5);

    // Accepting keeps the grids chosen so far.
    CFakeCallback accepting;
    accepting.stabilityAnswerAt = 5;
    accepting.stabilityAnswer = kReductorAcceptBest;
    engine.SetGrids(targets);
    engine.SetCallback(&accepting);
    // The fifth question comes before the fifth grid is kept, so four remain. The goal is 41
    // grids, 50 % of 81 rounded up, yet at k 0 a share below the goal is still handed back, unlike
    // the unfinished greedy cover at k 1.
    EXPECT_EQ(engine.Run(), 4);
}

TEST_F(ReductorTest, TheBaseCallbackCancels) {
    const CPackedGridList targets = Full(4);
    CReductorStabilisation engine;
    Configure(engine, CReductorEngine::MODE_COVERAGE, 1, targets);
    // The base class can be used as it is and stops the engine. A callback meant to let the search
    // go on has to override the questions it is asked, as the others in these tests do.
    CReductorCallback base;
    engine.SetCallback(&base);
    EXPECT_EQ(engine.Run(), -1);
    EXPECT_EQ(engine.GetStop(), kReductorCancel);
}

TEST_F(ReductorTest, PreparationReportsEveryCandidate) {
    const CPackedGridList targets = Full(4);
    CReductorStabilisation engine;
    Configure(engine, CReductorEngine::MODE_COVERAGE, 1, targets);
    CFakeCallback callback;
    engine.SetCallback(&callback);
    ASSERT_GT(engine.Run(), 0);
    EXPECT_EQ(callback.preparations, 81);
    // The three numbers are the lowest position, the highest and the current one, counted from 0
    // with both ends included: 81 candidates run from 0 to 80.
    EXPECT_EQ(callback.lastPreparation, (std::vector<int32_t>{0, 80, 80}));
}

TEST_F(ReductorTest, OneIterationAllowedLeavesTheGreedyResult) {
    SetMaxIteration(1);
    const CPackedGridList targets = Full(6);
    CReductorStabilisation engine;
    Configure(engine, CReductorEngine::MODE_COVERAGE, 1, targets);
    CFakeCallback callback;
    engine.SetCallback(&callback);
    const int32_t greedy = engine.Run();
    EXPECT_GT(greedy, 0);
    // The greedy start asks no Poll, so a count of 0 proves that the local search never began. The
    // start itself counts as the one iteration checked next.
    EXPECT_EQ(callback.polls, 0);
    EXPECT_EQ(engine.GetTotalIterations(), 1);
    EXPECT_FLOAT_EQ(engine.GetCoverage(), 100.0f);

    SetMaxIteration(1000);
    // The engine keeps a result it has computed, so the grids are given again to make it compute
    // anew under the higher limit.
    engine.SetGrids(targets);
    EXPECT_LT(engine.Run(), greedy);
}

TEST_F(ReductorTest, AComputedResultIsReturnedUnchanged) {
    const CPackedGridList targets = Full(5);
    CReductorStabilisation engine;
    Configure(engine, CReductorEngine::MODE_COVERAGE, 1, targets);
    const int32_t first = engine.Run();
    const std::vector<int32_t> result = engine.GetResult();
    CFakeCallback callback;
    engine.SetCallback(&callback);
    // The second Run hands back the stored result: the same count, the same indices and no
    // preparation report to the new callback.
    EXPECT_EQ(engine.Run(), first);
    EXPECT_EQ(engine.GetResult(), result);
    EXPECT_EQ(callback.preparations, 0);
    // The stored result holds for its own guarantee only, so changing k drops it and the best goes
    // back to -1.
    engine.SetGuarantee(2);
    EXPECT_EQ(engine.GetBest(), -1);
}

// ---- Start solution, copies ----

TEST_F(ReductorTest, StartSolutionKeepsOnlyCandidates) {
    SetNbMatch(4);
    const CPackedGridList targets = Singles({"1111", "1112", "1121", "2222"});
    const CPackedGridList start = Singles({"2222", "1211", "1112"});  // "1211" is no candidate
    CReductorStabilisation engine;
    Configure(engine, CReductorEngine::MODE_COVERAGE, 1, targets);
    engine.SetStartSolution(start);
    // The start is stored as candidate numbers in the order given: "2222" is candidate 3 and
    // "1112" is candidate 1, while the grid in between is left out.
    EXPECT_EQ(engine.GetStartSolution(), (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(engine.GetStartSolutionCount(), 2);
    // "1112" covers "1111" but not "1121" at N-1: the start is completed, never taken short.
    EXPECT_EQ(engine.Run(), 2);
    EXPECT_FLOAT_EQ(engine.GetCoverage(), 100.0f);

    // An empty start removes the one set before. -1 then says there is none, rather than a start
    // of 0 grids.
    engine.SetStartSolution(0, nullptr);
    EXPECT_EQ(engine.GetStartSolutionCount(), -1);
}

TEST_F(ReductorTest, ImprovingFromAStartNeverGetsWorse) {
    SetMaxIteration(100);
    const CPackedGridList targets = Full(6);
    CReductorStabilisation engine;
    Configure(engine, CReductorEngine::MODE_COVERAGE, 1, targets);
    int32_t count = 0;
    const CPackedGridList first = ReduceWithEngine(engine, count);
    ASSERT_GT(count, 0);
    // The reduced grids go back in as the start, so the second run begins from a cover of the
    // known size and may only match it or do better.
    engine.SetStartSolution(first);
    int32_t improved = 0;
    const CPackedGridList second = ReduceWithEngine(engine, improved);
    EXPECT_GT(improved, 0);
    EXPECT_LE(improved, count);
    EXPECT_EQ(CountCovered(targets, second, 1), targets.size());
}

TEST_F(ReductorTest, CloneCarriesResultAndStartButEqualityIsTheGuarantee) {
    const CPackedGridList targets = Full(5);
    CReductorStabilisation engine;
    engine.SetMode(CReductorEngine::MODE_COVERAGE);
    engine.SetGuarantee(1);
    engine.SetCoveragePercent(90);
    engine.SetGrids(targets);
    ASSERT_GT(engine.Run(), 0);
    const CPackedGridList start = Singles({"11111"});
    engine.SetStartSolution(start);  // resets the result
    ASSERT_GT(engine.Run(), 0);

    const std::unique_ptr<CReductorEngine> clone = engine.Clone();
    // Clone returns a pointer to the base class; the cast shows that the copy is still of the
    // derived type.
    const auto* copy = dynamic_cast<const CReductorStabilisation*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetResult(), engine.GetResult());
    EXPECT_EQ(copy->GetBest(), engine.GetBest());
    EXPECT_EQ(copy->GetStartSolution(), engine.GetStartSolution());
    EXPECT_EQ(copy->GetCoveragePercent(), 90);
    EXPECT_FLOAT_EQ(copy->GetCoverage(), engine.GetCoverage());
    EXPECT_TRUE(copy->IsEqual(engine));

    CReductorStabilisation other;
    other.SetGuarantee(1);
    other.SetCoveragePercent(10);
    // Coverage of 10 % against 90 %, and one engine without grids or result: they are equal all
    // the same, because only the guarantee is compared.
    EXPECT_TRUE(other.IsEqual(engine));
    other.SetGuarantee(2);
    EXPECT_FALSE(other.IsEqual(engine));
    // Copy overwrites the guarantee along with the result, so the 2 set just before becomes 1
    // again.
    other.Copy(*clone);
    EXPECT_EQ(other.GetResult(), engine.GetResult());
    EXPECT_EQ(other.GetGuarantee(), 1);
}

// ---- The grids handed back ----

TEST_F(ReductorTest, ReducedGridsHoldEachGridOnce) {
    SetNbMatch(4);
    const CPackedGridList targets = Singles({"1111", "1111", "2222"});
    CReductorStabilisation engine;
    engine.SetMode(CReductorEngine::MODE_COVERAGE);
    engine.SetGrids(targets);
    int32_t count = 0;
    const CPackedGridList chosen = ReduceWithEngine(engine, count);
    // Three targets but two different grids: the count matches the list handed back, where the
    // repeated grid stands once and the order of the targets is kept.
    EXPECT_EQ(count, 2);
    ASSERT_EQ(chosen.GetCount(), 2);
    EXPECT_TRUE(chosen[0]->IsEqualPacked(*targets[0]));
    EXPECT_TRUE(chosen[1]->IsEqualPacked(*targets[2]));
}

// ---- Saving ----

TEST_F(ReductorTest, SavesSettingsAndFiguresOnly) {
    const CPackedGridList targets = Full(5);
    CReductorStabilisation engine;
    engine.SetMode(CReductorEngine::MODE_WANTED);
    engine.SetGuarantee(1);
    engine.SetWantedCount(12);
    engine.SetGrids(targets);
    ASSERT_EQ(engine.Run(), 12);

    CArchive out;
    engine.Serialize(out);
    // Twelve values of 4 bytes each, read back one by one below. Their order is the file layout,
    // so moving or adding a field breaks files already saved.
    ASSERT_EQ(out.Bytes().size(), 48u);
    CArchive in(out.Bytes());
    EXPECT_EQ(in.ReadInt32(), 1);    // mode
    EXPECT_EQ(in.ReadInt32(), 100);  // coverage percentage
    EXPECT_EQ(in.ReadInt32(), 12);   // wanted
    EXPECT_FLOAT_EQ(in.ReadFloat(), engine.GetQuality());
    EXPECT_FLOAT_EQ(in.ReadFloat(), engine.GetCoverRatio());
    EXPECT_FLOAT_EQ(in.ReadFloat(), engine.GetCoverage());
    EXPECT_EQ(in.ReadInt32(), 243);  // goal: every target
    EXPECT_EQ(in.ReadInt32(), 243);  // targets
    EXPECT_EQ(in.ReadInt32(), 243);  // candidates
    EXPECT_EQ(in.ReadInt32(), 12);   // best
    EXPECT_EQ(in.ReadInt32(), 1);    // k
    EXPECT_EQ(in.ReadInt32(), engine.GetCoveredTwice());

    // Loading restores the settings and the figures, but the archive holds neither grids nor
    // chosen indices. The loaded engine therefore reports a best of 12 with an empty result.
    CReductorStabilisation loaded;
    CArchive back(out.Bytes());
    loaded.Serialize(back);
    EXPECT_EQ(loaded.GetMode(), 1);
    EXPECT_EQ(loaded.GetWantedCount(), 12);
    EXPECT_EQ(loaded.GetBest(), 12);
    EXPECT_EQ(loaded.GetNbTargets(), 243);
    EXPECT_FLOAT_EQ(loaded.GetCoverage(), engine.GetCoverage());
    EXPECT_TRUE(loaded.GetResult().empty());
    // Without its grids it computes nothing.
    int32_t count = 0;
    EXPECT_FALSE(ReduceWithEngine(loaded, count).IsComputed());
    EXPECT_EQ(count, -1);
}

TEST_F(ReductorTest, DamagedSettingsAreRefused) {
    for (const int32_t field : {0, 10}) {  // mode, then k
        CReductorStabilisation engine;
        CArchive out;
        engine.Serialize(out);
        std::vector<uint8_t> bytes = out.Bytes();
        // Each value takes 4 bytes with the low byte first, so value 0 starts at byte 0 and value
        // 10 at byte 40. Writing 9 to the low byte gives a mode or a k out of range.
        bytes[static_cast<size_t>(field) * 4] = 9;
        CArchive in(bytes);
        EXPECT_THROW(engine.Serialize(in), CArchiveException);
    }
    // 20 bytes hold five of the twelve values, so loading has to stop before the end of the
    // layout.
    CArchive shortFile(std::vector<uint8_t>(20, 0));
    CReductorStabilisation engine;
    EXPECT_THROW(engine.Serialize(shortFile), CArchiveException);
}

TEST_F(ReductorTest, IterationLimitsLiveInTheRegistry) {
    CMemorySettingsStore store;
    SetSettingsStore(&store);
    const CRegistrySettings settings(kProgramKeyPath);
    // The store is still empty, so loading gives the default limits.
    LoadReductorSettings(settings);
    EXPECT_EQ(GetMaxIteration(), 1000);
    EXPECT_EQ(GetStepIteration(), 100);
    SetMaxIteration(10000);
    SetStepIteration(1000);
    SaveReductorSettings(settings);
    // Without this reset the values set above would still be in place, and the checks would pass
    // even if loading did nothing.
    ResetReductorSettings();
    LoadReductorSettings(settings);
    EXPECT_EQ(GetMaxIteration(), 10000);
    EXPECT_EQ(GetStepIteration(), 1000);
    // The store is a local variable behind a process-wide pointer, so the pointer is cleared
    // before the store goes away.
    SetSettingsStore(nullptr);
}

}  // namespace

// ---- The bounds search spends its budget ----

TEST_F(ReductorTest, SearchSpendsItsIterationsUnlessNoSmallerCoverCanExist) {
    struct Case {
        const char* what;
        bool farApart;  // three grids no two of which one grid can cover
        int32_t expectedIterations;
    };
    // On the full system the search uses all 600 iterations. The three far grids differ on all six
    // matches, and one grid at k 1 can reach two others only if they differ on two matches at
    // most. Three grids are thus the minimum, and the engine stops after its start.
    const Case cases[] = {{"full system", false, 600}, {"balls too small", true, 1}};
    SetMaxIteration(600);
    SetStepIteration(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The comma runs SetNbMatch before the texts are packed; Full sets the same match count
        // for itself.
        const CPackedGridList targets =
            c.farApart ? (SetNbMatch(6), Singles({"111111", "NNNNNN", "222222"})) : Full(6);
        CReductorStabilisation greedy, searched;
        // A limit of 1 gives the size of the greedy cover, which the full search below has to
        // beat. The limit is raised again before the second engine runs.
        SetMaxIteration(1);
        Configure(greedy, CReductorEngine::MODE_COVERAGE, c.farApart ? 1 : 2, targets);
        const int32_t start = greedy.Run();
        SetMaxIteration(600);
        Configure(searched, CReductorEngine::MODE_COVERAGE, c.farApart ? 1 : 2, targets);
        int32_t count = 0;
        const CPackedGridList chosen = ReduceWithEngine(searched, count);
        EXPECT_EQ(searched.GetTotalIterations(), c.expectedIterations);
        if (c.farApart) {
            EXPECT_EQ(count, 3);
        } else {
            EXPECT_LT(count, start);
            EXPECT_EQ(CountCovered(targets, chosen, 2), targets.size());
        }
    }
}

// Answers once the search has left its bisection for the one-grid-less levels.
class CLateAnswer : public CReductorCallback {
public:
    explicit CLateAnswer(int32_t answer) : m_answer(answer) {}
    int32_t Poll(const CReductorEngine& engine) override {
        const auto& s = static_cast<const CReductorStabilisation&>(engine);
        // The conditions are tested in order, so late goes up only when the search is trying one
        // grid fewer than its best and the bisection bounds have met. The answer is given once, at
        // exactly 50: a further question at this stage would take late to 51, which the test would
        // notice.
        if (s.GetTry() == s.GetBest() - 1 && s.GetLo() >= s.GetHi() - 1 && ++late == 50) {
            // Kept so that the test can tell whether accepting returns the best known at that
            // moment.
            bestWhenAnswered = engine.GetBest();
            return m_answer;
        }
        return kReductorGoOn;
    }
    int32_t OnPreparationProgress(const CReductorEngine&, int32_t, int32_t, int32_t) override { return kReductorGoOn; }
    int32_t OnStability(const CReductorEngine&, int32_t, int32_t, int32_t) override { return kReductorGoOn; }
    int late = 0;
    int32_t bestWhenAnswered = -1;

private:
    int32_t m_answer;
};

TEST_F(ReductorTest, AnswersLateInTheSearchStopAtOnce) {
    SetMaxIteration(2000);
    SetStepIteration(100);
    const CPackedGridList targets = Full(6);
    for (const int32_t answer : {kReductorCancel, kReductorAcceptBest}) {
        SCOPED_TRACE(answer);
        CReductorStabilisation engine;
        Configure(engine, CReductorEngine::MODE_COVERAGE, 2, targets);
        CLateAnswer callback(answer);
        engine.SetCallback(&callback);
        int32_t count = 0;
        const CPackedGridList chosen = ReduceWithEngine(engine, count);
        // If the search never got to this stage, the callback never answered and the checks below
        // would say nothing about late answers.
        ASSERT_GT(callback.bestWhenAnswered, 0) << "never reached the one-less levels";
        EXPECT_EQ(callback.late, 50) << "asked again after the answer";
        // Stopping short of the limit shows that the answer ended the search, not the end of its
        // iterations.
        EXPECT_LT(engine.GetTotalIterations(), 2000);
        if (answer == kReductorCancel) {
            EXPECT_EQ(count, -1);
            EXPECT_FALSE(chosen.IsComputed());
            EXPECT_EQ(engine.GetBest(), -1);
        } else {
            EXPECT_EQ(count, callback.bestWhenAnswered);
            EXPECT_EQ(CountCovered(targets, chosen, 2), targets.size());
        }
    }
}

// ---- Completions on worker threads ----

// Answers at the first replacement once the search has run a number of iterations.
class CAnswerAtIteration : public CReductorCallback {
public:
    CAnswerAtIteration(int32_t at, int32_t answer) : m_at(at), m_answer(answer) {}
    int32_t Poll(const CReductorEngine& engine) override {
        // An answer position of 0 means never. Tying the answer to the number of iterations, not
        // of calls, places it at the same point of the search with and without workers.
        return m_at > 0 && engine.GetTotalIterations() >= m_at ? m_answer : kReductorGoOn;
    }
    int32_t OnPreparationProgress(const CReductorEngine&, int32_t, int32_t, int32_t) override { return kReductorGoOn; }
    int32_t OnStability(const CReductorEngine&, int32_t, int32_t, int32_t) override { return kReductorGoOn; }

private:
    int32_t m_at, m_answer;
};

TEST_F(ReductorTest, CompletionsOnWorkersGiveTheSameResults) {
    struct Case {
        const char* what;
        int matches, k, targetPercent, candidatePercent;
        int32_t answerAt, answer;
    };
    const Case cases[] = {
        {"full system", 7, 1, 100, 0, 0, kReductorGoOn},
        {"filtered, N-2", 7, 2, 70, 0, 0, kReductorGoOn},
        {"union candidates", 7, 1, 50, 100, 0, kReductorGoOn},
        {"accept late", 7, 1, 100, 0, 250, kReductorAcceptBest},
        {"cancel late", 7, 1, 100, 0, 250, kReductorCancel},
    };
    SetMaxIteration(300);
    SetStepIteration(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CPackedGridList all = Full(c.matches);
        const CPackedGridList targets = Filtered(all, c.targetPercent);
        struct Figures {
            int32_t count, best, iterations, complete;
            float coverage, ratio, quality;
            std::vector<int32_t> result;
            // Compares all the fields, the floats exactly: runs with and without workers must
            // agree to the last bit, not just closely.
            bool operator==(const Figures&) const = default;
        };
        Figures figures[2];
        for (const int32_t workers : {0, 3}) {
            CReductorStabilisation engine;
            engine.SetCompletionWorkers(workers);
            engine.SetMode(CReductorEngine::MODE_COVERAGE);
            engine.SetGuarantee(c.k);
            engine.SetGrids(targets, c.candidatePercent ? &all : nullptr);
            CAnswerAtIteration callback(c.answerAt, c.answer);
            engine.SetCallback(&callback);
            // Seeded again for each worker count, so that any difference between the two runs
            // comes from the threads and not from the random numbers.
            SRand(777);
            int32_t count = 0;
            const CPackedGridList chosen = ReduceWithEngine(engine, count);
            if (c.answer == kReductorCancel) {
                EXPECT_EQ(count, -1);
                EXPECT_FALSE(chosen.IsComputed());
            } else {
                ASSERT_GT(count, 0);
                EXPECT_EQ(CountCovered(targets, chosen, c.k), targets.size());
            }
            // Index 0 is the run without workers, index 1 the run with three. Cancelled runs are
            // stored too, so they must also agree on the iteration at which they stopped.
            figures[workers != 0] = {count,
                                     engine.GetBest(),
                                     engine.GetTotalIterations(),
                                     engine.IsComplete(),
                                     engine.GetCoverage(),
                                     engine.GetCoverRatio(),
                                     engine.GetQuality(),
                                     engine.GetResult()};
        }
        EXPECT_TRUE(figures[0] == figures[1]) << figures[0].count << " grids in " << figures[0].iterations
                                              << " iterations against " << figures[1].count << " in "
                                              << figures[1].iterations;
        if (c.answer == kReductorAcceptBest) {
            // The answer is due from iteration 250 on; reaching 300 would mean that it was never
            // given or not obeyed.
            EXPECT_LT(figures[1].iterations, 300);
        }
    }
}
