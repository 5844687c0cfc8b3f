/*
 * Runs CErrorAnalysis on small four-match documents and checks the rows and error bounds it
 * reports for a given result. A test prepares the generator grid and the conditions, then calls
 * Analyse, which rebuilds the analysis member; Value and HasRow read the rows of that latest run.
 * The analysis settles the best grid, which is the generator grid narrowed to the result's signs
 * where they fit, and measures the active filters against it. The row values feed a minimum and a
 * maximum number of errors.
 */
#include "infra/error_analysis.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

#include "infra/text_exports.h"
#include "model/document_fixture.h"
#include "platform/cp1252.h"

namespace {

using doctest::Grid;

// A four-match system whose generator grid and finalised grid are given by letters.
class ErrorAnalysisTest : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // The match count comes before the document, so that the document is built for a game of
        // four matches.
        SetNbMatch(4);
        doc = std::make_unique<CSystemDocument>();
    }
    void TearDown() override {
        doc.reset();
        DocumentTest::TearDown();
    }
    void SetGenerator(const std::string& letters) {
        doctest::SetLetters(doc->GetGeneratorGrid(), letters);
        // The grid was changed in place, so the document has to be told before the union grids are
        // asked for again. The reduced-from grid then gets the same signs, which makes the
        // finalised prediction equal to the generator grid in these tests.
        doc->InvalidateGenerator();
        doc->GetUnionGrids();
        doc->GetReducedFromGrid() = doc->GetGeneratorGrid();
    }
    // emplace destroys the previous analysis, so a reference returned by an earlier call is no
    // longer valid. The result has one letter per match, with "-" for a match without a sign.
    const CErrorAnalysis& Analyse(const std::string& result) {
        analysis.emplace(*doc, Grid(result));
        analysis->Run();
        return *analysis;
    }
    // The value of the row whose name, without its dotted leader, is name.
    std::optional<int32_t> Value(const std::string& name) const {
        // The first row whose bare name fits decides. A header and an absent row both give
        // nullopt, so a check against a number fails for either.
        for (const CErrorAnalysis::Row& row : analysis->GetRows()) {
            std::string bare = row.name;
            while (!bare.empty() && bare.back() == '.') bare.pop_back();
            if (bare == name) return row.hasValue ? std::optional(row.value) : std::nullopt;
        }
        return std::nullopt;
    }
    bool HasRow(const std::string& name) const {
        // A prefix test, so a caller need not spell out the dotted leader; rfind with position 0
        // can match at the start alone.
        for (const CErrorAnalysis::Row& row : analysis->GetRows())
            if (row.name.rfind(name, 0) == 0) return true;
        return false;
    }
    // With true the filter lets the grids through yet still counts as an active filter, which the
    // test on contradictions relies on.
    void AllowCombinations(bool allowed) {
        CConditionCombi1X2& combi = doc->GetConditionCombi1X2();
        combi.SetActive(true);
        for (int32_t i = 0; i < combi.GetCount(); ++i) combi.SetAllowed(i, allowed);
        doc->InvalidateFiltered();
    }

    std::unique_ptr<CSystemDocument> doc;
    std::optional<CErrorAnalysis> analysis;
};

TEST_F(ErrorAnalysisTest, TheFinalisedPredictionCountsTheResultSignsItMisses) {
    struct Case {
        const char* generator;
        const char* result;
        int32_t finalised;
        int32_t matches[4];
    };
    const Case cases[] = {
        {"DD12", "1N12", 0, {0, 0, 0, 0}},
        {"1111", "2N21", 3, {1, 1, 1, 0}},
        {"TTTT", "2N21", 0, {0, 0, 0, 0}},
    };
    // With "1111" against "2N21" the first three matches differ and the fourth agrees, so the
    // prediction costs 3 and the match rows read 1, 1, 1, 0. "DD12" holds "1N12" and the triples
    // hold any result, so both cost 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        SetGenerator(c.generator);
        Analyse(c.result);
        EXPECT_EQ(Value("Pronostic finalisé"), c.finalised);
        // The row names number the matches from 1, while m and the table count from 0.
        for (int m = 0; m < 4; ++m) EXPECT_EQ(Value(FormatText("   Pronostic match n'%02i", {m + 1})), c.matches[m]);
        // No condition is set, so both bounds equal the misses of the prediction.
        EXPECT_EQ(Value("Nombre minimum d'erreurs"), c.finalised);
        EXPECT_EQ(Value("Nombre maximum d'erreurs"), c.finalised);
        EXPECT_FALSE(HasRow("Conditions sur les signes 1N2"));
    }
}

TEST_F(ErrorAnalysisTest, AResultWithoutSignsTakesTheGeneratorsAndCountsThemUnset) {
    SetGenerator("DD12");
    Analyse("-N12");
    EXPECT_EQ(analysis->GetUnsetCount(), 1);
    EXPECT_EQ(analysis->GetBestGrid().GetSignSet(0), SIGN_1 | SIGN_N);
    // The open first match keeps the double "1N", which develops into two single grids, "1N12" and
    // "NN12".
    EXPECT_EQ(analysis->GetBestGrids().size(), 2);
    EXPECT_EQ(Value("Pronostic finalisé"), 0);
    EXPECT_FALSE(HasRow("   Pronostic match n'01"));
    // No filter row: the doubles of the best grid are no risk.
    EXPECT_FALSE(HasRow("Risque de conditions contradictoires"));

    Analyse("----");
    EXPECT_EQ(analysis->GetUnsetCount(), 4);
    EXPECT_TRUE(analysis->GetBestGrid().IsEqual(doc->GetGeneratorGrid()));

    // A result sign outside the generator grid gives way to the generator's signs.
    Analyse("2N12");
    EXPECT_EQ(analysis->GetBestGrid().GetSignSet(0), SIGN_1 | SIGN_N);
    // The result did have a sign for this match, so it is not counted as unset although it ends up
    // with the generator's double.
    EXPECT_EQ(analysis->GetUnsetCount(), 0);
}

TEST_F(ErrorAnalysisTest, ValueRowsArePaddedWithDotsAndHeadersAreNot) {
    SetGenerator("DD12");
    // The best grid "1N12" has one N, over this maximum of 0, so the run produces a header with a
    // value row below it.
    doc->GetCondition1X2().SetMax(CCondition1X2::STAT_NB_N, 0);
    Analyse("1N12");
    for (const CErrorAnalysis::Row& row : analysis->GetRows()) {
        if (row.hasValue) {
            // Counted in characters, since an accented letter takes two bytes in UTF-8 and size()
            // would give too much. A long name may exceed the width.
            EXPECT_GE(cp1252::Length(row.name), CErrorAnalysis::kNameWidth) << row.name;
            EXPECT_EQ(row.name.back(), '.');
        } else {
            EXPECT_TRUE(row.name.empty() || row.name.back() != '.') << row.name;
        }
    }
    EXPECT_TRUE(HasRow("Conditions sur les signes 1N2"));
}

TEST_F(ErrorAnalysisTest, A1X2BoundThatTheBestGridMissesCostsTheDistance) {
    SetGenerator("DD12");
    doc->GetCondition1X2().SetMax(CCondition1X2::STAT_NB_1, 0);
    Analyse("1112");  // best grid "1112": three 1 signs
    EXPECT_EQ(Value("   Entre  0 et  0 signes 1"), 3);
    // The bounds on N still span 0 to 4, which no four-match grid can miss, and such a row is left
    // out.
    EXPECT_FALSE(HasRow("   Entre  0 et  4 signes N"));
    EXPECT_EQ(Value("Nombre minimum d'erreurs"), 3);
    EXPECT_EQ(Value("Nombre maximum d'erreurs"), 3);
}

TEST_F(ErrorAnalysisTest, ACombinationNoBestGridPassesShowsNAndRaisesTheBounds) {
    SetGenerator("DD12");
    AllowCombinations(false);
    Analyse("1N12");
    // A combination passes or fails and has no distance, so a failure reads 4, the number of
    // matches. It adds just 1 to the minimum but the full 4 to the maximum.
    EXPECT_EQ(Value("Filtres sur les Combinaisons 1N2"), 4);
    EXPECT_EQ(Value("Nombre minimum d'erreurs"), 1);
    EXPECT_EQ(Value("Nombre maximum d'erreurs"), 4);

    // Passed, it costs nothing.
    AllowCombinations(true);
    Analyse("1N12");
    EXPECT_EQ(Value("Filtres sur les Combinaisons 1N2"), 0);
    EXPECT_EQ(Value("Nombre minimum d'erreurs"), 0);
    EXPECT_EQ(Value("Nombre maximum d'erreurs"), 0);
}

TEST_F(ErrorAnalysisTest, FiltersOnSeveralBestGridsRiskContradictions) {
    SetGenerator("DD12");
    AllowCombinations(true);
    Analyse("-N12");
    // Two best grids, "1N12" and "NN12", together with an active filter bring up this row:
    // different filters could be passed by different grids, with no single grid passing them all.
    // The risk raises the maximum by 1 and leaves the minimum at 0.
    EXPECT_EQ(Value("Risque de conditions contradictoires"), 1);
    EXPECT_EQ(Value("Nombre minimum d'erreurs"), 0);
    EXPECT_EQ(Value("Nombre maximum d'erreurs"), 1);
}

TEST_F(ErrorAnalysisTest, PreferencesAndGridSetsAgainstTheBestGrids) {
    SetGenerator("DD12");
    CConditionPrefered& prefered = doc->GetConditionPrefered();
    CPreference& preference = prefered.GetItem(prefered.AddItem());
    preference.SetName("Favoris");
    for (int m = 0; m < 4; ++m) preference.SetSign(m, 0, true);  // "1" everywhere
    preference.SetMinGood(4);
    preference.SetMaxGood(4);
    CConditionGridSets& sets = doc->GetConditionGridSets();
    CGridSet& set = sets.GetSet(sets.AddSet());
    set.SetName("A");
    // Shares just the last sign with the best grid "1N12": one good result where at least 3 are
    // asked, so the set fails.
    set.AddGrid(Grid("2222"));
    set.SetMinGood(3);
    set.SetMaxGood(4);
    set.SetMode(CGridSet::kAtLeastOne);
    doc->InvalidateFiltered();

    Analyse("1N12");  // best grid "1N12": two 1 signs, two short
    EXPECT_EQ(Value("   Favoris, entre  4 et  4 bonnes préférences"), 2);
    EXPECT_EQ(Value("   Ensemble A"), 4);
    EXPECT_TRUE(HasRow("Préférences sur les résultats"));
    EXPECT_TRUE(HasRow("Conditions sur les ensembles de grilles"));
    // The preference's distance of 2 counts in full and the failed set adds 1: 2 + 1 = 3. For the
    // maximum the rows would give 2 + 4 = 6, but the figure stops at 4, the number of matches.
    EXPECT_EQ(Value("Nombre minimum d'erreurs"), 3);
    EXPECT_EQ(Value("Nombre maximum d'erreurs"), 4);
}

TEST_F(ErrorAnalysisTest, TheAddedGridsGiveTheirBestCount) {
    SetGenerator("DD12");
    CGridList added = CGridList::MakeEmpty();
    added.Add(Grid("2222"));
    added.Add(Grid("1N22"));
    doc->SetAddedGrids(std::move(added));
    // The added grids have to be developed before the analysis can compare them with the best
    // grid.
    doc->DevelopAddedGrids();
    Analyse("1N12");
    // Against "1N12" the grid "2222" misses three signs and "1N22" misses one, the third; the
    // closest grid gives the value.
    EXPECT_EQ(Value("Grilles ajoutées manuellement"), 1);
}

TEST_F(ErrorAnalysisTest, AnOddsRowPassesWhenSomeBestGridsSumLiesWithinItsBounds) {
    struct Case {
        bool product;
        double min, max;
        int32_t value, maxErrors;
    };
    // Best grids "1N12" and "NN12"; odds 2.0 for "1", 3.0 for "N", 5.0 for "2", matches 0 and 1
    // flagged: sums 5 and 6, products 6 and 9.
    const Case cases[] = {
        {false, 6.0, 6.0, 0, 0},
        {false, 7.0, 9.0, 1, 2},
        {true, 9.0, 9.0, 0, 0},
        {true, 1.0, 5.0, 1, 2},
    };
    SetGenerator("DD12");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.min);
        CConditionOdds& odds = doc->GetConditionOdds();
        // The document lives through the whole loop, so the row of the case before is cleared;
        // otherwise Value would find the old "Cotes" row first.
        odds.ResetAll();
        COddsFilter& row = odds.GetRow(odds.AddRow());
        row.SetName("Cotes");
        for (int m = 0; m < 4; ++m) {
            row.SetOdd(m, 0, 2.0);
            row.SetOdd(m, 1, 3.0);
            row.SetOdd(m, 2, 5.0);
        }
        row.SetMatchFlag(0, true);
        row.SetMatchFlag(1, true);
        row.SetProductMode(c.product);
        row.SetMin(c.min);
        row.SetMax(c.max);
        Analyse("-N12");
        // Bounds 7 to 9 lie above both sums, 5 and 6, and the row shows 1. Bounds 6 to 6 take the
        // sum of "NN12", and one passing grid is enough for 0. A failing row shows 1 but adds 2 to
        // the maximum, which is why the table holds both figures.
        EXPECT_EQ(Value("   Cotes"), c.value);
        EXPECT_TRUE(HasRow("Conditions sur les probabilités"));
        // The doubles of the best grid add one possible error.
        EXPECT_EQ(Value("Nombre maximum d'erreurs"), c.maxErrors + 1);
    }
}

TEST_F(ErrorAnalysisTest, EstimationCriteriaAgainstTheBestGridsEstimates) {
    CGridInfo record;
    record.SetAll(12, 3, "LF15", "Test", 4, 1.0f, "Football", "12/01/2027", "15:00",
                  "61.6;22.1;16.3-20.4;25.2;54.4-61.6;22.1;16.3-20.4;25.2;54.4", 800000, "10/01/2027 09:30");
    CConditionEstimation& estimation = doc->GetConditionEstimation();
    // Comes before the estimator is used below, so that its estimates rest on the record's
    // figures.
    estimation.UpdateDistribution(record);
    SetGenerator("1112");
    CPackedGrid best;
    GridToPackedGrid(Grid("1112"), best);
    CWinningsEstimator::CEstimates e;
    estimation.GetEstimator().Estimate(best, e);
    // A negative estimate, such as the -1.0 compared with further down, could not be converted to
    // uint32_t, so the test stops here.
    ASSERT_GE(e[0], 0.0);

    // Truncating and adding 1 gives the first whole amount above the estimate: for 12.7 it is 13.
    // The estimate then misses the minimum and meets the maximum, although both bounds are the
    // same number.
    const auto min = static_cast<uint32_t>(e[0]) + 1;
    const auto max = static_cast<uint32_t>(e[0]) + 1;
    estimation.SetMinSwitch(0, true);
    estimation.SetMinAmount(0, min);
    estimation.SetMaxSwitch(0, true);
    estimation.SetMaxAmount(0, max);
    doc->InvalidateFiltered();
    Analyse("1112");
    EXPECT_TRUE(HasRow("Filtres sur les Estimations de rapports"));
    EXPECT_EQ(Value(FormatText("\t4 sur 4 : Minimum %i €", {min})), 4);
    EXPECT_EQ(Value(FormatText("\t4 sur 4 : Maximum %i €", {max})), 0);
    EXPECT_EQ(Value("Nombre minimum d'erreurs"), 1);
    EXPECT_EQ(Value("Nombre maximum d'erreurs"), 4);

    // With its none switch on, a rank's min and max are not evaluated: they fail.
    estimation.SetNoneSwitch(0, true);
    Analyse("1112");
    // e[0] was asserted to be zero or more, so the expected value is 4: there is an estimate where
    // no winner is asked for.
    EXPECT_EQ(Value("\t4 sur 4 : Pas de gagnant"), e[0] == -1.0 ? 0 : 4);
    EXPECT_EQ(Value(FormatText("\t4 sur 4 : Maximum %i €", {max})), 4);
}

TEST_F(ErrorAnalysisTest, ContestCriteriaRankThePlayersAgainstTheBestGrids) {
    CGridInfo record;
    record.GetPlayers().Add(1, "Ann", Grid("1112"));
    record.GetPlayers().Add(2, "Bob", Grid("2222"));
    CConditionConcoursLF& contest = doc->GetConditionConcours();
    contest.UpdatePlayers(record);
    using B = CConditionConcoursLF;
    // Against the best grid "1112": Ann has 4 good results, Bob 1, a mean of 2.5.
    contest.SetSwitch(0, B::EXACT_MIN, true);
    contest.SetBound(0, B::EXACT_MIN, 1);
    contest.SetSwitch(1, B::AT_LEAST_MAX, true);
    contest.SetBound(1, B::AT_LEAST_MAX, 0);
    contest.SetMeanMaxSwitch(true);
    contest.SetMeanMax(2.0);
    contest.UpdateActive();
    SetGenerator("1112");
    Analyse("1112");
    EXPECT_TRUE(HasRow("Filtres sur les résultats du Concours Marvessa"));
    // Index 0 is about exactly 4 good results, index 1 about 3 or more. Ann's 4 satisfies the
    // minimum of one player, but she breaks the maximum of no player at 3 or more, and the mean of
    // 2.5 exceeds 2.0.
    EXPECT_EQ(Value("\tNombre de gagnants minimum à 4: 1"), 0);
    EXPECT_EQ(Value("\tNombre de gagnants maximum à 3 ou plus: 0"), 4);
    EXPECT_EQ(Value("\tMoyenne des résultats, maximum: 2.00"), 4);
    EXPECT_FALSE(HasRow("\tMoyenne des résultats, minimum"));
    // Two criteria of this one condition fail, yet the minimum rises by 1 and not by 2, and the
    // maximum stays at the 4 matches.
    EXPECT_EQ(Value("Nombre minimum d'erreurs"), 1);
    EXPECT_EQ(Value("Nombre maximum d'erreurs"), 4);
}

}  // namespace
