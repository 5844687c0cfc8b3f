/*
 * Checks the save format from both sides: documents are saved and compared with byte layouts
 * written by hand, and bytes, whether saved, hand-written for versions 2, 5 and 6, or damaged, are
 * loaded and inspected. The Layout helper builds the expected or old files field by field, while
 * the fixture's FillDocument produces a system with all its stages computed for the tests to save.
 * The number of matches and the kind of reduction are program-wide settings that a load also sets,
 * so several tests change them between saving and loading to see whether the file or a leftover
 * value wins. Byte forms of loading report CArchiveException and path forms CFileException.
 */
#include "model/save_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>

#include "document_fixture.h"
#include "model/grid_factory.h"

using doctest::Grid;
using doctest::SetLetters;

namespace {

// A layout spelled out field by field, in the archive's encoding.
class Layout {
public:
    // The writers return the layout itself, so a file reads as one chain in byte order. Nothing
    // marks the fields in the output: a call left out or swapped shifts all that follows.
    Layout& Bytes(const char* text, size_t n) {
        ar.WriteBytes(text, n);
        return *this;
    }
    Layout& I32(int32_t v) {
        ar << v;
        return *this;
    }
    // F32 and F64 fix the stored width through their parameter type. Writing a literal such as 0
    // straight to the archive would pick the integer form, and for a double that is four bytes
    // instead of eight.
    Layout& F32(float v) {
        ar << v;
        return *this;
    }
    Layout& F64(double v) {
        ar << v;
        return *this;
    }
    Layout& Str(const std::string& s) {
        ar.WriteString(s);
        return *this;
    }
    // 16 matches of four bytes: flag "1", flag draw, flag "2", spare.
    Layout& Grid(const CGrid& g) {
        // All 16 slots are written whatever the number of matches in play, so a grid takes 64
        // bytes even in a system of 12 matches.
        for (int m = 0; m < kMaxMatches; ++m) {
            const uint8_t b[4] = {g.HasSign(m, 0), g.HasSign(m, 1), g.HasSign(m, 2), 0};
            ar.WriteBytes(b, 4);
        }
        return *this;
    }
    // The 16 sign sets, two a byte, the even match low.
    Layout& Packed(const CPackedGrid& p) {
        // A packed grid takes 8 bytes. Each sign set has to fit in four bits, or the even match
        // would spill into the odd one beside it.
        for (int i = 0; i < 8; ++i) {
            const uint8_t b = static_cast<uint8_t>(p.GetSign(2 * i) | (p.GetSign(2 * i + 1) << 4));
            ar.WriteBytes(&b, 1);
        }
        return *this;
    }
    Layout& TeamNames(const CTeamNames& names) {
        // Writes 32 strings, home and away in turn for each match, then an empty string that
        // belongs to the block and must not be dropped.
        for (int m = 0; m < kMaxMatches; ++m) Str(names.GetHomeName(m)).Str(names.GetAwayName(m));
        return Str("");
    }
    Layout& Engine(int32_t mode, int32_t percent, int32_t wanted, int32_t k) {
        // Quality, cover ratio and coverage, goal, targets, candidates, best, k, covered twice
        // as a new engine has them.
        return I32(mode).I32(percent).I32(wanted).F32(0).F32(0).F32(0).I32(0).I32(0).I32(0).I32(-1).I32(k).I32(0);
    }
    // The 1X2 blocks of a condition at its defaults, stored stats per block.
    Layout& Condition1X2Defaults(int stored) {
        CCondition1X2 c;
        c.ResetToDefaults();
        // Blocks 0 and 2 hold minimums, 1 and 3 maximums. At the defaults the current limits equal
        // the default limits, so the same pair can stand for both halves. The old files store 9 or
        // 12 statistics per block.
        for (int block = 0; block < 4; ++block)
            for (int k = 0; k < stored; ++k) I32(block % 2 == 0 ? c.GetMin(k) : c.GetMax(k));
        return *this;
    }
    std::vector<uint8_t> Take() { return ar.TakeBytes(); }

private:
    CArchive ar;
};

// Where two byte strings first differ, to make a failing comparison readable.
size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // When one string is the beginning of the other the result is the shorter length, so equal
    // strings give their common size. A longer string with the same beginning gives that size too,
    // which is why callers compare the sizes as well.
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i;
}

// Supplies the filled document and the stage comparison shared by the tests; MakeRecord feeds
// FillDocument, which in turn feeds SavedFullDocument.
class SaveFileTest : public doctest::DocumentTest {
protected:
    // A record of the operator's game with a distribution, team names and two players.
    static CGridInfo MakeRecord() {
        CGridInfo record;
        std::string repartition;
        // One group of three percentages for each of the 15 matches; the estimation condition
        // later takes its distribution from this text.
        for (int m = 0; m < 15; ++m) repartition += "40;35;25-";
        record.SetAll(4321, 88, "LF15", "Tirage 9", 15, 2.0f, "LF", "2026-06-01", "20:45", repartition, 900000,
                      "2026-05-30 08:00");
        record.GetTeamNames().SetHomeName(0, "Nantes");
        record.GetTeamNames().SetAwayName(0, "Brest");
        record.GetPlayers().Add(7, "Zoé", Grid("111111111111111"));
        record.GetPlayers().Add(9, "Yann", Grid("N22222222222222"));
        return record;
    }

    // A system with every part filled and every stage computed.
    void FillDocument(CSystemDocument& d) {
        // This setting is global, not part of the document, and stays at 1 after the call. The
        // save writes it in the header, and tests that need another value must set it after
        // filling.
        SetMultipleReducedGrids(1);
        // One treble and two doubles develop into 3 x 2 x 2 = 12 grids, and the added grid below
        // into 2 more. The counts 12, 2 and 14 in the tests rest on these letters.
        SetLetters(d, "TDD111111111111");
        CGridList added = CGridList::MakeEmpty();
        added.Add(Grid("22222222222222E"));
        d.SetAddedGrids(std::move(added));

        d.GetCondition1X2().SetMax(CCondition1X2::STAT_NB_2, 1);
        d.GetConditionCombi1X2().SetAllowed(3, true);
        const int32_t p = d.GetConditionPrefered().AddItem();
        // 300 characters exceed what a single length byte can hold, which forces the long form of
        // the string prefix.
        d.GetConditionPrefered().GetItem(p).SetName(std::string(300, 'p'));
        d.GetConditionPrefered().GetItem(p).SetSign(0, 0, true);
        const int32_t o = d.GetConditionOdds().AddRow();
        d.GetConditionOdds().GetRow(o).SetName("cotes");
        // The odds row and the grid set are switched off yet filled, so the file has to keep the
        // contents of inactive parts along with their flag.
        d.GetConditionOdds().GetRow(o).SetEnabled(false);
        d.GetConditionOdds().GetRow(o).SetOdd(0, 1, 3.5);
        const int32_t s = d.GetConditionGridSets().AddSet();
        d.GetConditionGridSets().GetSet(s).SetName("set");
        d.GetConditionGridSets().GetSet(s).AddGrid(Grid("N11111111111111"));
        d.GetConditionGridSets().GetSet(s).SetActive(false);
        d.GetPlayersTable().GetEntry(0).name = "Ann";
        d.GetPlayersTable().GetEntry(0).stake = 3;
        // Loading the record also hands its distribution, date and amount to the estimation and
        // its players to the contest condition, so these values turn up more than once in the
        // saved file.
        d.LoadGridInfo(MakeRecord());
        d.GetConditionEstimation().SetMaxAmount(1, 40000);
        d.GetConditionConcours().SetBound(2, CConditionConcoursLF::AT_LEAST_MIN, 1);
        // Payouts and winners go on the document's own record, after the load above has filled it.
        d.GetGridInfo().SetPayout(0, 12345.5);
        d.GetGridInfo().SetWinners(0, 2);
        SetLetters(d.GetResultGrid(), "1N2");

        // Mode and guarantee have to be set before Reduce, which works with them. The stake table
        // comes after it, because it splits the multiple grids that Reduce produces.
        d.GetEngine().SetMode(CReductorEngine::MODE_COVERAGE);
        d.GetEngine().SetGuarantee(1);
        d.Reduce();
        d.GetCouponStakeTable().SplitGrids(d.GetMultipleList(), d.GetMultipleCount(), 8);
        // Only the first entry gets a number; the others keep -1, which the layout test expects.
        d.GetCouponStakeTable().GetEntry(0).stakeNumber = 5;
    }

    void ExpectSameStages(CSystemDocument& a, CSystemDocument& b) {
        // A failed ASSERT inside a lambda leaves only that lambda. Unequal counts thus skip the
        // grid by grid loop, which could run past the shorter list, while the remaining stages are
        // still compared.
        const auto samePacked = [](const CPackedGridList& x, const CPackedGridList& y) {
            ASSERT_EQ(x.GetCount(), y.GetCount());
            for (int32_t i = 0; i < x.size(); ++i) EXPECT_TRUE(x[i]->IsEqualPacked(*y[i])) << i;
        };
        const auto sameGrids = [](const CGridList& x, const CGridList& y) {
            ASSERT_EQ(x.GetCount(), y.GetCount());
            for (int32_t i = 0; i < x.size(); ++i) EXPECT_TRUE(x[i]->IsEqual(*y[i])) << i;
        };
        sameGrids(a.GetAddedGrids(), b.GetAddedGrids());
        samePacked(a.GetDevelopedGeneratorGrids(), b.GetDevelopedGeneratorGrids());
        samePacked(a.GetDevelopedAddedGrids(), b.GetDevelopedAddedGrids());
        samePacked(a.GetFilteredList(), b.GetFilteredList());
        samePacked(a.GetReducedList(), b.GetReducedList());
        sameGrids(a.GetMultipleList(), b.GetMultipleList());
        EXPECT_EQ(a.GetReducedMultipleCount(), b.GetReducedMultipleCount());
    }

    std::vector<uint8_t> SavedFullDocument() {
        CSystemDocument d;
        FillDocument(d);
        return SaveSystemDocument(d);
    }
};

// Values that FillDocument sets are spelled out as literals, so a wrong value cannot hide on both
// sides. Results of the computation, such as coverage or the stage grids, are read from the
// document, and there the test checks only place and encoding.
TEST_F(SaveFileTest, VersionSevenLayoutFieldByField) {
    CSystemDocument d;
    FillDocument(d);
    // Without grids in these two stages the loops at the end would add nothing to the layout and
    // their encoding would go unchecked.
    ASSERT_GT(d.GetReducedCount(), 0);
    ASSERT_GT(d.GetMultipleCount(), 0);
    const std::vector<uint8_t> bytes = SaveSystemDocument(d);

    Layout x;
    // The header is the four letters, the version, the kind of reduction and the number of
    // matches, at offsets 0, 4, 8 and 12. The generator grid follows, then the grid the reduction
    // was made from.
    x.Bytes("KRVA", 4).I32(7).I32(1).I32(15).Grid(d).Grid(d.GetReducedFromGrid());
    // 1X2: min, max, default min, default max, twelve statistics each.
    const CCondition1X2& c1 = d.GetCondition1X2();
    for (int k = 0; k < 12; ++k) x.I32(c1.GetMin(k));
    for (int k = 0; k < 12; ++k) x.I32(c1.GetMax(k));
    for (int k = 0; k < 12; ++k) x.I32(c1.GetDefaultMin(k));
    for (int k = 0; k < 12; ++k) x.I32(c1.GetDefaultMax(k));
    EXPECT_EQ(c1.GetMax(CCondition1X2::STAT_NB_2), 1);
    // Combinations.
    const CConditionCombi1X2& combi = d.GetConditionCombi1X2();
    x.I32(combi.GetCount()).I32(0);
    for (int32_t i = 0; i < combi.GetCount(); ++i) {
        const CCombi1X2& c = combi.GetCombination(i);
        // Only combination 3 was allowed in FillDocument, so its flag alone is 1.
        x.I32(c.ones).I32(c.draws).I32(c.twos).I32(i == 3 ? 1 : 0);
    }
    // Preferences.
    x.I32(1).Grid(d.GetConditionPrefered().GetItem(0).GetGrid()).Str(std::string(300, 'p')).I32(0).I32(15).I32(1);
    // Odds.
    x.I32(1).Str("cotes").I32(0).F64(0).F64(0).I32(0);
    // The odd was set for match 0 and sign 1, hence 3.5 in the middle of the first three doubles
    // and zeros in the other 15 slots.
    for (int m = 0; m < 16; ++m) x.I32(0).F64(0).F64(m == 0 ? 3.5 : 0).F64(0);
    // Grid sets, then the players table.
    x.I32(1).I32(1).Str("set").I32(0).I32(15).I32(0).I32(0).I32(0).I32(0).Grid(Grid("N11111111111111"));
    // The table has a fixed ten entries. Unused ones are stored with an empty name and zeros
    // rather than left out.
    x.I32(10).Str("Ann").I32(3).I32(0).I32(0);
    for (int i = 1; i < 10; ++i) x.Str("").I32(0).I32(0).I32(0);
    // Estimation: per rank its five values, the distribution, the date and the amount.
    const CRepartition distribution = d.GetGridInfo().GetRepartition(false);
    for (int r = 0; r < 4; ++r) {
        // Rank 1 shows the 40000 given by SetMaxAmount, the other ranks the default 100000.
        x.I32(1).I32(r == 1 ? 40000 : 100000).I32(0).I32(0).I32(0);
        for (int m = 0; m < 16; ++m)
            for (int s = 0; s < 3; ++s) x.F64(distribution.Get(m, s));
        x.Str("2026-05-30 08:00").I32(900000);
    }
    // Contest: per rank the four bounds and four switches; the mean bounds; the players.
    for (int r = 0; r < 4; ++r) x.I32(0).I32(2).I32(r == 2 ? 1 : 0).I32(2).I32(0).I32(0).I32(0).I32(0);
    x.F64(0.01).F64(14.99).I32(0).I32(0).Str("2026-05-30 08:00");
    x.I32(2).I32(7).Str("Zoé").Grid(Grid("111111111111111")).I32(9).Str("Yann").Grid(Grid("N22222222222222"));
    // Engine settings and figures.
    const CReductorStabilisation& e = d.GetEngine();
    // Coverage mode is stored as 0; the old files below use 1 for the wanted count mode. The three
    // floats are compared bit for bit, which works because both sides write the same value.
    x.I32(0).I32(100).I32(1).F32(e.GetQuality()).F32(e.GetCoverRatio()).F32(e.GetCoverage()).I32(e.GetGoal());
    // The literal 1 is the guarantee, standing between the best figure and the number covered
    // twice.
    x.I32(e.GetNbTargets()).I32(e.GetNbCandidates()).I32(e.GetBest()).I32(1).I32(e.GetCoveredTwice());
    EXPECT_EQ(e.GetNbTargets(), d.GetFilteredCount());
    // Draw record.
    x.I32(4321).Str("LF15").Str("Tirage 9").I32(15).F32(2.0f).Str("LF").Str("2026-06-01").Str("20:45").Str("");
    x.Str(d.GetGridInfo().GetRepartitionText()).I32(88).I32(900000).Str("2026-05-30 08:00").I32(0);
    x.F64(12345.5).I32(2);
    // The payout table has 17 places, each an amount as a double and a number of winners. Only
    // place 0 was filled.
    for (int i = 1; i < 17; ++i) x.F64(0).I32(0);
    x.I32(-1).Str("").TeamNames(d.GetGridInfo().GetTeamNames());
    // The players are written a second time here: the contest condition and the draw record each
    // store their own list.
    x.I32(2).I32(7).Str("Zoé").Grid(Grid("111111111111111")).I32(9).Str("Yann").Grid(Grid("N22222222222222"));
    x.Grid(d.GetResultGrid());
    // Stage counts, then the stages.
    x.I32(1).I32(12).I32(2).I32(d.GetFilteredCount()).I32(d.GetReducedCount()).I32(d.GetMultipleCount());
    // The seventh count has no list of its own in the file. The six before it are 1 added grid, 12
    // and 2 developed, then the filtered, reduced and multiple grids, and the lists follow in that
    // same order.
    x.I32(d.GetReducedMultipleCount());
    // Added and multiple grids are stored in the 64-byte form, the four lists between them packed
    // in 8 bytes per grid. Mixing up the two forms would shift the rest of the file.
    x.Grid(Grid("22222222222222E"));
    for (const CPackedGrid* g : d.GetDevelopedGeneratorGrids()) x.Packed(*g);
    for (const CPackedGrid* g : d.GetDevelopedAddedGrids()) x.Packed(*g);
    for (const CPackedGrid* g : d.GetFilteredList()) x.Packed(*g);
    for (const CPackedGrid* g : d.GetReducedList()) x.Packed(*g);
    for (const CGrid* g : d.GetMultipleList()) x.Grid(*g);
    const CCouponStakeTable& stakes = d.GetCouponStakeTable();
    x.I32(stakes.GetCount());
    for (int32_t i = 0; i < stakes.GetCount(); ++i) {
        const CCouponStake& c = stakes.GetEntry(i);
        // An entry is its first and last grid, its stake number and its count of single grids; -1
        // means that no number was given.
        x.I32(c.first).I32(c.last).I32(i == 0 ? 5 : -1).I32(c.singleGrids);
    }
    const std::vector<uint8_t> expected = x.Take();
    EXPECT_EQ(bytes.size(), expected.size());
    // On a mismatch the printed value is the offset of the first wrong byte, from which the faulty
    // field can be found.
    EXPECT_EQ(FirstDifference(bytes, expected), expected.size());

    // The 300-character name takes the long prefix.
    const std::string name(300, 'p');
    const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    // 300 is 0x012C, stored low byte first after the marker 0xFF: FF 2C 01.
    EXPECT_EQ(std::vector<uint8_t>(at - 3, at), (std::vector<uint8_t>{0xFF, 0x2C, 0x01}));
}

TEST_F(SaveFileTest, LoadRestoresEveryStageWithoutComputing) {
    CSystemDocument d;
    FillDocument(d);
    const std::vector<uint8_t> bytes = SaveSystemDocument(d);
    // Both globals are moved away from the saved values 1 and 15, so finding them again after the
    // load proves that they came from the file.
    SetMultipleReducedGrids(0);
    SetNbMatch(9);

    // The counter rises when a computation starts to report progress. If it is unchanged after the
    // load, the stages were read, not computed again.
    const int startsBefore = progressStarts;
    std::unique_ptr<CSystemDocument> loaded = LoadSystemDocument(bytes, ReadSaveFileVersion(bytes));
    EXPECT_EQ(progressStarts, startsBefore);
    EXPECT_EQ(GetNbMatch(), 15);
    EXPECT_EQ(GetMultipleReducedGrids(), 1);

    ExpectSameStages(d, *loaded);
    // The union list and the sign distribution are not stored. They stay uncomputed until
    // something asks for them.
    EXPECT_FALSE(loaded->GetUnionList().IsComputed());
    EXPECT_FALSE(loaded->HasSignDistribution());
    EXPECT_TRUE(loaded->IsEqual(d));
    EXPECT_TRUE(loaded->GetReducedFromGrid().IsEqual(d.GetReducedFromGrid()));
    EXPECT_TRUE(loaded->GetResultGrid().IsEqual(d.GetResultGrid()));
    for (int i = 0; i < CSystemDocument::kConditionCount; ++i)
        EXPECT_TRUE(loaded->GetConditions()[i]->IsEqual(*d.GetConditions()[i])) << i;
    EXPECT_EQ(loaded->GetConditionPrefered().GetItem(0).GetName(), std::string(300, 'p'));
    EXPECT_FALSE(loaded->GetGridInfo().IsDifferent(d.GetGridInfo()));
    EXPECT_DOUBLE_EQ(loaded->GetGridInfo().GetPayout(0), 12345.5);
    EXPECT_EQ(loaded->GetPlayersTable().GetEntry(0).name, "Ann");
    EXPECT_EQ(loaded->GetCouponStakeTable().GetCount(), d.GetCouponStakeTable().GetCount());
    EXPECT_EQ(loaded->GetCouponStakeTable().GetEntry(0).stakeNumber, 5);
    // The engine is given the restored grids.
    EXPECT_EQ(loaded->GetEngine().GetNbTargets(), d.GetFilteredCount());
    // Without the superset option the candidates are the filtered grids themselves, so both counts
    // agree.
    EXPECT_EQ(loaded->GetEngine().GetNbCandidates(), d.GetFilteredCount());
    EXPECT_EQ(loaded->GetEngine().GetGuarantee(), 1);
    EXPECT_EQ(loaded->GetEngine().GetMode(), CReductorEngine::MODE_COVERAGE);
    EXPECT_EQ(loaded->CountPlayedSingles(), d.CountPlayedSingles());

    // The figures of the reduction come back with it; the rest of the engine's result goes, as
    // with any new grids, so saved again it gives the file of the original given its grids.
    const float coverage = d.GetEngine().GetCoverage(), ratio = d.GetEngine().GetCoverRatio();
    EXPECT_GT(coverage, 0);
    EXPECT_EQ(loaded->GetEngine().GetCoverage(), coverage);
    EXPECT_EQ(loaded->GetEngine().GetCoverRatio(), ratio);
    // The two figures were read beforehand because giving the engine its grids discards them.
    // RestoreFigures therefore has to come second.
    d.GetEngine().SetGrids(d.GetFilteredList());
    d.GetEngine().RestoreFigures(coverage, ratio);
    EXPECT_EQ(SaveSystemDocument(*loaded), SaveSystemDocument(d));

    // A restored document goes on: nothing to reduce, the improvement works on its grids.
    EXPECT_TRUE(loaded->CanImproveReduction());
    const int32_t improved = loaded->ImproveReduction();
    EXPECT_GT(improved, 0);
    // Improving must not lose the guarantee: every filtered grid still needs a reduced grid at
    // most one match away.
    EXPECT_TRUE(doctest::Covers(loaded->GetReducedList(), loaded->GetFilteredList(), 1));
}

TEST_F(SaveFileTest, WholeRoadWithoutAWindow) {
    LoadThreeDoublesLibrary();
    SetMultipleReducedGrids(0);
    CSystemDocument d;
    SetLetters(d, "DDDDT1111111111");
    d.GetEngine().SetGuarantee(1);

    // Four doubles and a treble at N-1 are not in the library: the engine reduces them.
    d.Reduce();
    // Four doubles and a treble: 2 x 2 x 2 x 2 x 3 = 48.
    EXPECT_EQ(d.GetUnionList().GetCount(), 48);
    EXPECT_EQ(d.GetEngine().GetNbTargets(), 48);
    ASSERT_GT(d.GetReducedCount(), 0);
    EXPECT_GT(d.GetMultipleCount(), 0);

    // Down to four doubles the library's derived system serves.
    SetLetters(d, "DDDD11111111111");
    // The stages computed from the former letters are dropped here, before the next Reduce builds
    // on the new ones.
    d.InvalidateGenerator();
    d.Reduce();
    EXPECT_TRUE(d.LibraryUsed());
    // Three doubles at N-1 need 2 of their 8 grids. The fourth double repeats that system for both
    // its signs, giving 4 of 16.
    EXPECT_EQ(d.GetReducedCount(), 4);

    // A condition sends it back to the engine, with the developed grids kept.
    const CPackedGrid* const* developed = d.GetDevelopedGeneratorGrids().Data();
    d.GetCondition1X2().SetMax(CCondition1X2::STAT_NB_1, 14);
    // Drops the filtered grids and what follows from them, but not the developed grids, which do
    // not depend on the conditions.
    d.InvalidateFiltered();
    d.GetEngine().SetMode(CReductorEngine::MODE_COVERAGE);
    d.Reduce();
    // The same array address shows that the grids were kept, not developed again into equal ones.
    EXPECT_EQ(d.GetDevelopedGeneratorGrids().Data(), developed);
    // Of the 16 grids only the one with a 1 in all 15 matches exceeds the maximum of 14, leaving
    // 15.
    EXPECT_EQ(d.GetFilteredCount(), 15);
    ASSERT_GT(d.GetReducedCount(), 0);
    EXPECT_TRUE(doctest::Covers(d.GetReducedList(), d.GetFilteredList(), 1));
    const int32_t improved = d.ImproveReduction();
    EXPECT_GT(improved, 0);
    EXPECT_EQ(d.GetReducedCount(), improved);
    // Grouping into multiple grids may change how the singles are written but not how many there
    // are.
    EXPECT_EQ(CountSingleGridsOfArray(d.GetMultipleList()), improved);

    SaveSystemDocument(d, PathOf("road.krva"));
    const int startsBefore = progressStarts;
    std::unique_ptr<CSystemDocument> loaded = LoadSystemDocument(PathOf("road.krva"), 7);
    EXPECT_EQ(progressStarts, startsBefore);
    ExpectSameStages(d, *loaded);
    EXPECT_EQ(loaded->CountPlayedSingles(), improved);
    EXPECT_DOUBLE_EQ(loaded->GetSystemCost(), d.GetSystemCost());
}

TEST_F(SaveFileTest, SuperSetEngineGetsTheRestoredUnionAsCandidates) {
    SetUseSuperSet(true);
    CSystemDocument d;
    FillDocument(d);
    std::unique_ptr<CSystemDocument> loaded = LoadSystemDocument(SaveSystemDocument(d), 7);
    EXPECT_EQ(loaded->GetEngine().GetNbTargets(), d.GetFilteredCount());
    // With the superset option the candidates are the whole union, 12 developed grids plus 2 from
    // the added grid, while the targets stay the filtered ones.
    EXPECT_EQ(loaded->GetEngine().GetNbCandidates(), 14);
    // Shared from the restored developed lists.
    EXPECT_EQ(loaded->GetUnionList()[0], loaded->GetDevelopedGeneratorGrids()[0]);
    // The generator's grids come first, so index 12 is the first added one. Comparing addresses
    // shows that the union points into the developed lists instead of holding copies, so it
    // depends on their grids staying alive.
    EXPECT_EQ(loaded->GetUnionList()[12], loaded->GetDevelopedAddedGrids()[0]);
}

TEST_F(SaveFileTest, NoComputedStageSavesMinusOneAndNoGrid) {
    CSystemDocument d;
    const std::vector<uint8_t> bytes = SaveSystemDocument(d);
    // The counts sit before the empty stake table: seven times -1, then the count 0.
    Layout tail;
    for (int i = 0; i < 7; ++i) tail.I32(-1);
    tail.I32(0);
    const std::vector<uint8_t> end = tail.Take();
    ASSERT_GE(bytes.size(), end.size());
    // These eight numbers must be the last 32 bytes. A grid written for an uncomputed stage would
    // stand between the counts and the stake table and break the match.
    EXPECT_TRUE(std::equal(end.begin(), end.end(), bytes.end() - static_cast<ptrdiff_t>(end.size())));

    std::unique_ptr<CSystemDocument> loaded = LoadSystemDocument(bytes, 7);
    EXPECT_EQ(loaded->GetAddedCount(), -1);
    EXPECT_FALSE(loaded->GetDevelopedGeneratorGrids().IsComputed());
    EXPECT_FALSE(loaded->GetDevelopedAddedGrids().IsComputed());
    EXPECT_FALSE(loaded->GetFilteredList().IsComputed());
    EXPECT_FALSE(loaded->HasReducedGrids());
    EXPECT_EQ(loaded->GetReducedMultipleCount(), -1);
    EXPECT_EQ(loaded->GetMultipleCount(), -1);
}

// The parts common to the hand-written old files, from the engine to the counts.
void OldEngineAndRecord(Layout& x, int32_t version, const CTeamNames& names) {
    x.Engine(1, 80, 12, 2);
    // Version 6 stores the draw record ahead of the team names; earlier versions have the names
    // alone, and the record then keeps its defaults.
    if (version >= 6) {
        x.I32(555).Str("LF7").Str("Ancien").I32(7).F32(1.5f).Str("LF").Str("2010-01-02").Str("15:00").Str("ok");
        x.Str("").TeamNames(names);
    } else {
        x.TeamNames(names);
    }
}

TEST_F(SaveFileTest, VersionTwoFileLoadsWithTheDefaults) {
    CTeamNames names;
    names.SetHomeName(0, "Nice");
    Layout x;
    // A version 2 file has no letters, version or kind of reduction in front: its first number is
    // already the number of matches.
    x.I32(15).Grid(Grid("DD1111111111111")).Grid(Grid("DD1111111111111"));
    // Nine statistics per block instead of twelve; the loader has to leave the last three at their
    // defaults.
    x.Condition1X2Defaults(9);
    x.I32(0).I32(0);  // combinations
    x.I32(1).Grid(Grid("1")).Str("pref").I32(0).I32(5).I32(0);  // disabled
    x.I32(0);  // odds
    OldEngineAndRecord(x, 2, names);
    x.Grid(Grid("111111111111111"));
    // Six counts only, as this version lacks the one for reduced multiple grids: nothing added, 4
    // developed, nothing from added grids, 4 filtered, 2 reduced, 1 multiple.
    x.I32(-1).I32(4).I32(-1).I32(4).I32(2).I32(1);
    for (const char* letters : {"111111111111111", "N11111111111111", "1N1111111111111", "NN1111111111111"})
        x.Packed([&] {
            // The conversion fills a grid passed to it, so the lambda turns it into a value that
            // fits the chain. The four grids are the 2 x 2 developments of the two doubles.
            CPackedGrid p;
            GridToPackedGrid(Grid(letters), p);
            return p;
        }());
    // Blank grids are enough for the filtered and reduced stages: the loader restores them as
    // stored, and the test looks only at their counts.
    for (int i = 0; i < 4; ++i) x.Packed(CPackedGrid());
    x.Packed(CPackedGrid()).Packed(CPackedGrid());
    x.Grid(Grid("DD1111111111111"));
    const std::vector<uint8_t> bytes = x.Take();

    ASSERT_EQ(ReadSaveFileVersion(bytes), 2);
    // Starts from 2 so that the 0 expected after the load can only come from the loader, as the
    // file itself says nothing about it.
    SetMultipleReducedGrids(2);
    std::unique_ptr<CSystemDocument> d = LoadSystemDocument(bytes, 2);
    EXPECT_EQ(GetMultipleReducedGrids(), 0);
    EXPECT_TRUE(d->IsEqual(Grid("DD1111111111111")));
    EXPECT_EQ(d->GetConditionPrefered().GetCount(), 1);
    EXPECT_FALSE(d->GetConditionPrefered().GetItem(0).IsEnabled());
    EXPECT_EQ(d->GetConditionPrefered().GetItem(0).GetMaxGood(), 5);
    EXPECT_EQ(d->GetConditionGridSets().GetCount(), 0);
    EXPECT_FALSE(d->GetConditionConcours().IsActive());
    EXPECT_EQ(d->GetConditionEstimation().GetAmount(), -1);
    EXPECT_EQ(d->GetGridInfo().GetId(), -1);
    EXPECT_EQ(d->GetGridInfo().GetId715(), -1);
    EXPECT_FLOAT_EQ(d->GetGridInfo().GetPrice(), 1.0f);
    EXPECT_EQ(d->GetGridInfo().GetFirstRank(), 500000);
    EXPECT_EQ(d->GetGridInfo().GetMatchCount(), 15);
    EXPECT_EQ(d->GetGridInfo().GetTeamNames().GetHomeName(0), "Nice");
    EXPECT_EQ(d->GetEngine().GetMode(), CReductorEngine::MODE_WANTED);
    EXPECT_EQ(d->GetEngine().GetWantedCount(), 12);
    EXPECT_EQ(d->GetEngine().GetGuarantee(), 2);
    EXPECT_EQ(d->GetAddedCount(), -1);
    EXPECT_EQ(d->GetDevelopedGeneratorGrids().GetCount(), 4);
    EXPECT_FALSE(d->GetDevelopedAddedGrids().IsComputed());
    EXPECT_EQ(d->GetFilteredCount(), 4);
    EXPECT_EQ(d->GetReducedCount(), 2);
    EXPECT_EQ(d->GetMultipleCount(), 1);
    EXPECT_EQ(d->GetReducedMultipleCount(), 1);  // as many as the multiple grids
    EXPECT_EQ(d->GetCouponStakeTable().GetCount(), 0);
    EXPECT_EQ(d->GetPlayersTable().GetEntry(0).name, "");
    // The 1X2 statistics the file leaves out keep their defaults.
    CCondition1X2 fresh;
    fresh.ResetToDefaults();
    EXPECT_TRUE(d->GetCondition1X2().IsEqual(fresh));
}

// A file of version 5 or 6: header, twelve 1X2 statistics, grid sets and players, no
// estimation or contest, the payouts after the counts.
std::vector<uint8_t> OldFile(int32_t version, const CTeamNames& names) {
    Layout x;
    // Kind 2 and 12 matches both differ from the other tests' 1 and 15. The treble develops into 3
    // grids.
    x.Bytes("KRVA", 4).I32(version).I32(2).I32(12).Grid(Grid("T11111111111")).Grid(Grid("T11111111111"));
    x.Condition1X2Defaults(12);
    x.I32(0).I32(0).I32(0).I32(0).I32(0);  // combinations (count, active), preferences, odds, grid sets
    x.I32(10);
    for (int i = 0; i < 10; ++i) x.Str(i == 1 ? "Luc" : "").I32(i == 1 ? 4 : 0).I32(0).I32(0);
    OldEngineAndRecord(x, version, names);
    x.Grid(Grid("2"));
    // The added stage is computed but empty, count 0, whereas the reduced and multiple stages were
    // not computed, count -1. The loader must keep the two apart.
    x.I32(0).I32(3).I32(0).I32(3).I32(-1).I32(-1).I32(-1);
    // Payouts are floats here and doubles in version 7. The sample 250.5 is exact in both, so the
    // test can compare it without loss.
    for (int i = 0; i < 17; ++i) x.F32(i == 1 ? 250.5f : 0).I32(i == 1 ? 3 : 0);
    x.I32(-1);
    // Three developed grids and three filtered ones, all blank; stages with 0 or -1 add none.
    for (int i = 0; i < 6; ++i) x.Packed(CPackedGrid());
    // One stake entry: grids 0 to 2, stake number 11, 3 single grids.
    x.I32(1).I32(0).I32(2).I32(11).I32(3);
    return x.Take();
}

TEST_F(SaveFileTest, VersionFiveAndSixFilesCarryThePayoutsAfterTheCounts) {
    CTeamNames names;
    names.SetAwayName(2, "Metz");
    for (int32_t version : {5, 6}) {
        SCOPED_TRACE(version);
        const std::vector<uint8_t> bytes = OldFile(version, names);
        ASSERT_EQ(ReadSaveFileVersion(bytes), version);
        std::unique_ptr<CSystemDocument> d = LoadSystemDocument(bytes, version);
        EXPECT_EQ(GetNbMatch(), 12);
        EXPECT_EQ(GetMultipleReducedGrids(), 2);
        const CGridInfo& record = d->GetGridInfo();
        EXPECT_EQ(record.GetTeamNames().GetAwayName(2), "Metz");
        EXPECT_DOUBLE_EQ(record.GetPayout(1), 250.5);
        EXPECT_EQ(record.GetWinners(1), 3);
        EXPECT_EQ(record.GetFirstRank(), 500000);
        if (version == 6) {
            EXPECT_EQ(record.GetId(), 555);
            EXPECT_EQ(record.GetName(), "Ancien");
            // The record keeps its own 7 matches although the header says 12. In version 5, which
            // has no such field, it takes the number from the header.
            EXPECT_EQ(record.GetMatchCount(), 7);
        } else {
            EXPECT_EQ(record.GetId(), -1);
            EXPECT_EQ(record.GetMatchCount(), 12);
        }
        EXPECT_EQ(d->GetPlayersTable().GetEntry(1).name, "Luc");
        EXPECT_EQ(d->GetAddedCount(), 0);
        EXPECT_EQ(d->GetFilteredCount(), 3);
        EXPECT_FALSE(d->HasReducedGrids());
        EXPECT_EQ(d->GetReducedMultipleCount(), -1);
        ASSERT_EQ(d->GetCouponStakeTable().GetCount(), 1);
        EXPECT_EQ(d->GetCouponStakeTable().GetEntry(0).stakeNumber, 11);
        EXPECT_EQ(d->GetCouponStakeTable().GetEntry(0).singleGrids, 3);
        EXPECT_EQ(d->GetConditionEstimation().GetAmount(), -1);
        // Puts the shared state back before the next version, so that the second pass cannot
        // succeed on values left by the first.
        ResetAll();
    }
}

TEST_F(SaveFileTest, VersionProbe) {
    struct Case {
        std::vector<uint8_t> head;
        int32_t version;
    };
    // A version is returned only when the exact capital letters and all four version bytes are
    // present. Anything else counts as version 2, as do the values 1 and -1 after a good header.
    // Version 8 is returned as it stands, since refusing it is left to the load.
    const Case cases[] = {
        {{'K', 'R', 'V', 'A', 7, 0, 0, 0}, 7},
        {{'K', 'R', 'V', 'A', 8, 0, 0, 0}, 8},
        {{'K', 'R', 'V', 'A', 1, 0, 0, 0}, 2},
        {{'K', 'R', 'V', 'A', 0xFF, 0xFF, 0xFF, 0xFF}, 2},
        {{'K', 'R', 'V', 'A', 3, 0, 0}, 2},
        {{'k', 'r', 'v', 'a', 7, 0, 0, 0}, 2},
        {{15, 0, 0, 0, 1, 1, 0, 0}, 2},
        {{}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadSaveFileVersion(c.head), c.version);
        const std::string path = PathOf("probe.krva");
        CArchive::WriteFile(path, c.head);
        EXPECT_EQ(ReadSaveFileVersion(path), c.version);
    }
    EXPECT_TRUE(box.shown.empty());
    // A missing file also gives 2, but with one message that names the file. The short and empty
    // files above gave none.
    EXPECT_EQ(ReadSaveFileVersion(PathOf("missing.krva")), 2);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_NE(box.shown[0].text.find("missing.krva"), std::string::npos);
}

TEST_F(SaveFileTest, HugeCountIsAReadErrorNotAnAllocation) {
    std::vector<uint8_t> bytes = SaveSystemDocument(*std::make_unique<CSystemDocument>());
    // The developed generator count, the second of the seven counts: 2^31 - 1 grids in a
    // file of a few kilobytes.
    const size_t at = bytes.size() - 4 - 7 * 4 + 4;
    // Counted from the end: 4 bytes for the stake count, 28 for the seven counts, then 4 forward
    // past the added count. Low byte first, FF FF FF 7F is 2^31 - 1.
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = i == 3 ? 0x7F : 0xFF;
    EXPECT_THROW(LoadSystemDocument(bytes, 7), CArchiveException);
    bytes[at + 3] = 0x80;  // -2^31
    EXPECT_THROW(LoadSystemDocument(bytes, 7), CArchiveException);
}

TEST_F(SaveFileTest, DamagedHeaderValuesAreReadErrors) {
    const std::vector<uint8_t> good = SaveSystemDocument(*std::make_unique<CSystemDocument>());
    struct Case {
        const char* name;
        size_t offset;
        int32_t value;
    };
    const Case cases[] = {{"version above 7", 4, 9}, {"version 2 with a header", 4, 2}, {"reduction kind", 8, 3},
                          {"number of matches 2", 12, 2}, {"number of matches 17", 12, 17}};
    // Each case starts from an intact copy with one number replaced, so the error can only come
    // from that field. Version 7 is passed throughout, which shows that the load checks the
    // version in the file as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + c.offset, &c.value, 4);
        EXPECT_THROW(LoadSystemDocument(bytes, 7), CArchiveException);
    }
}

TEST_F(SaveFileTest, EveryCutOfTheFileIsAReadErrorAndChangesNothing) {
    const std::vector<uint8_t> bytes = SavedFullDocument();
    // The file holds 15 and kind 1. With 10 and 0 set here, a load that changed the globals before
    // it had read everything would be noticed at the cut where it failed.
    SetNbMatch(10);
    SetMultipleReducedGrids(0);
    // Every cut in the header and the records, then a stride through the grids.
    for (size_t n = 0; n < bytes.size(); n += n < 12000 ? 1 : 37) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(n));
        EXPECT_THROW(LoadSystemDocument(std::move(cut), 7), CArchiveException) << n;
        ASSERT_EQ(GetNbMatch(), 10) << n;
        ASSERT_EQ(GetMultipleReducedGrids(), 0) << n;
    }
    // The complete file loads, so the errors above come from the cuts and not from the content.
    EXPECT_NO_THROW(LoadSystemDocument(bytes, 7));
}

TEST_F(SaveFileTest, FlippedBytesLoadOrReportTheError) {
    // Filling the document leaves the globals at kind 1 and 15 matches, the values the catch block
    // expects after a failed load.
    const std::vector<uint8_t> bytes = SavedFullDocument();
    // The fixed seed repeats the same damage on every run, so a failing trial can be reproduced.
    std::mt19937 random(11);
    int failures = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        std::vector<uint8_t> damaged = bytes;
        const int flips = 1 + trial % 4;
        for (int f = 0; f < flips; ++f) {
            const size_t at = random() % damaged.size();
            // Every third trial overwrites bytes with 0xFF, which favours huge and negative
            // counts; the others turn over a single bit. A trial damages one to four places.
            damaged[at] = static_cast<uint8_t>(trial % 3 == 0 ? 0xFF : damaged[at] ^ (1u << (random() % 8)));
        }
        try {
            std::unique_ptr<CSystemDocument> d = LoadSystemDocument(std::move(damaged), 7);
            // What loads must be usable: save it again.
            SaveSystemDocument(*d);
            d->CountPlayedSingles();
            // Damage to the header can still give valid settings, which a successful load then
            // applies. They are put back so that the next failure is judged from a known state.
            SetNbMatch(15);
            SetMultipleReducedGrids(1);
        } catch (const CArchiveException&) {
            ++failures;
            EXPECT_EQ(GetNbMatch(), 15);
            EXPECT_EQ(GetMultipleReducedGrids(), 1);
        }
    }
    // If no trial failed, the error path would never have been exercised.
    EXPECT_GT(failures, 0);
}

TEST_F(SaveFileTest, PathFormsReportAClearError) {
    const std::string path = PathOf("system.krva");
    CSystemDocument d;
    FillDocument(d);
    SaveSystemDocument(d, path);
    std::unique_ptr<CSystemDocument> loaded = LoadSystemDocument(path, ReadSaveFileVersion(path));
    ExpectSameStages(d, *loaded);

    std::vector<uint8_t> bytes = CArchive::ReadFile(path);
    bytes.resize(bytes.size() / 2);
    CArchive::WriteFile(path, bytes);
    try {
        LoadSystemDocument(path, 7);
        ADD_FAILURE() << "a cut file loaded";
    } catch (const CFileException& e) {
        // The path form turns the archive's read error into a file error whose text says that the
        // file is damaged.
        EXPECT_NE(std::string(e.what()).find("damaged"), std::string::npos);
    }
    EXPECT_THROW(LoadSystemDocument(PathOf("missing.krva"), 7), CFileException);
    EXPECT_THROW(SaveSystemDocument(d, PathOf("no/such/folder/x.krva")), CFileException);
}

}  // namespace
