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
        SetNbMatch(4);
        doc = std::make_unique<CSystemDocument>();
    }
    void TearDown() override {
        doc.reset();
        DocumentTest::TearDown();
    }
    void SetGenerator(const std::string& letters) {
        doctest::SetLetters(doc->GetGeneratorGrid(), letters);
        doc->InvalidateGenerator();
        doc->GetUnionGrids();
        doc->GetReducedFromGrid() = doc->GetGeneratorGrid();
    }
    const CErrorAnalysis& Analyse(const std::string& result) {
        analysis.emplace(*doc, Grid(result));
        analysis->Run();
        return *analysis;
    }
    // The value of the row whose name, without its dotted leader, is name.
    std::optional<int32_t> Value(const std::string& name) const {
        for (const CErrorAnalysis::Row& row : analysis->GetRows()) {
            std::string bare = row.name;
            while (!bare.empty() && bare.back() == '.') bare.pop_back();
            if (bare == name) return row.hasValue ? std::optional(row.value) : std::nullopt;
        }
        return std::nullopt;
    }
    bool HasRow(const std::string& name) const {
        for (const CErrorAnalysis::Row& row : analysis->GetRows())
            if (row.name.rfind(name, 0) == 0) return true;
        return false;
    }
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        SetGenerator(c.generator);
        Analyse(c.result);
        EXPECT_EQ(Value("Pronostic finalisé"), c.finalised);
        for (int m = 0; m < 4; ++m) EXPECT_EQ(Value(FormatText("   Pronostic match n'%02i", {m + 1})), c.matches[m]);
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
    EXPECT_EQ(analysis->GetUnsetCount(), 0);
}

TEST_F(ErrorAnalysisTest, ValueRowsArePaddedWithDotsAndHeadersAreNot) {
    SetGenerator("DD12");
    doc->GetCondition1X2().SetMax(CCondition1X2::STAT_NB_N, 0);
    Analyse("1N12");
    for (const CErrorAnalysis::Row& row : analysis->GetRows()) {
        if (row.hasValue) {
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
    EXPECT_FALSE(HasRow("   Entre  0 et  4 signes N"));
    EXPECT_EQ(Value("Nombre minimum d'erreurs"), 3);
    EXPECT_EQ(Value("Nombre maximum d'erreurs"), 3);
}

TEST_F(ErrorAnalysisTest, ACombinationNoBestGridPassesShowsNAndRaisesTheBounds) {
    SetGenerator("DD12");
    AllowCombinations(false);
    Analyse("1N12");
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
    EXPECT_EQ(Value("Nombre minimum d'erreurs"), 3);
    EXPECT_EQ(Value("Nombre maximum d'erreurs"), 4);
}

TEST_F(ErrorAnalysisTest, TheAddedGridsGiveTheirBestCount) {
    SetGenerator("DD12");
    CGridList added = CGridList::MakeEmpty();
    added.Add(Grid("2222"));
    added.Add(Grid("1N22"));
    doc->SetAddedGrids(std::move(added));
    doc->DevelopAddedGrids();
    Analyse("1N12");
    EXPECT_EQ(Value("Grilles ajoutées manuellement"), 1);
}

}  // namespace
