/*
 * Explains the errors of a system against a result as text rows with a cost, and brackets the
 * total between a minimum and a maximum. Run first builds the best grids, which the filter steps
 * all test. The finalised prediction then sets both bounds, the added grids can only lower them,
 * and the filters can only keep or raise them. The steps share m_rows, m_min and m_max, so their
 * order decides both the layout of the report and the final bounds.
 */
#include "infra/error_analysis.h"

#include <algorithm>

#include "infra/text_exports.h"
#include "model/grid_factory.h"
#include "model/system_document.h"
#include "model/winnings_estimator.h"
#include "platform/cp1252.h"

namespace {

// The index (0 "1", 1 draw, 2 "2") of a single grid's sign on a match, -1 for none.
int SignIndexOf(const CPackedGrid& grid, int m) {
    switch (grid.GetSign(m)) {
    case SIGN_1: return 0;
    case SIGN_N: return 1;
    case SIGN_2: return 2;
    // AnalyseOdds takes an odd of 0 for this case, which adds nothing to a sum but brings a
    // product to 0.
    default: return -1;
    }
}

// Analyse1X2 uses one index for the label, the bounds and the statistic, so the order here must
// follow that of CCondition1X2. Each text takes two integers, the lower and the upper bound.
const char* const k1X2Labels[CCondition1X2::kStatCount] = {
    "   Entre %2i et %2i signes 1",
    "   Entre %2i et %2i signes N",
    "   Entre %2i et %2i signes 2",
    "   Entre %2i et %2i signes 1 consécutifs",
    "   Entre %2i et %2i signes N consécutifs",
    "   Entre %2i et %2i signes 2 consécutifs",
    "   Entre %2i et %2i alternances",
    "   Entre %2i et %2i signes symétriques",
    "   Entre %2i et %2i diagonales",
    "   Entre %2i et %2i paires différentes",
    "   Entre %2i et %2i tiercés différents",
    "   Entre %2i et %2i quartés différents",
};

}  // namespace

CErrorAnalysis::CErrorAnalysis(CSystemDocument& doc, const CGrid& result) : m_doc(doc), m_result(result) {}

void CErrorAnalysis::AddRow(const std::string& name, int32_t value) {
    std::string padded = name;
    // The length is counted in characters, not in UTF-8 bytes; otherwise each accented letter
    // would cost the name a dot. A name of 20 characters gets 236 dots, and one of 256 or more is
    // kept whole without dots.
    if (const size_t length = cp1252::Length(name); length < kNameWidth) padded.append(kNameWidth - length, '.');
    m_rows.push_back({std::move(padded), true, value});
}

void CErrorAnalysis::AddTextRow(const std::string& name) { m_rows.push_back({name, false, 0}); }

void CErrorAnalysis::AddCriterionRow(const std::string& name, bool passed, bool& failed) {
    AddRow(name, passed ? 0 : GetNbMatch());
    // Once set, failed stays set over the following criteria, so the caller can adjust the bounds
    // once after its last row.
    failed = failed || !passed;
}

void CErrorAnalysis::BuildBestGrids() {
    const int n = GetNbMatch();
    const CGrid& generator = m_doc.GetGeneratorGrid();
    m_bestGrid = m_result;
    m_unset = 0;
    // The loop covers all kMaxMatches positions so that the whole grid is defined, but only unset
    // matches among the n in play are counted.
    for (int m = 0; m < kMaxMatches; ++m) {
        // A match without a result takes the generator's signs. m_unset is later subtracted from
        // the error counts, so that such a match is not charged as an error.
        if (m_result.GetSignSet(m) == 0) {
            m_bestGrid.CopyMatches(generator, m, m);
            if (m < n) ++m_unset;
        } else if (!generator.HasSign(m, m_result.GetSignIndex(m, 0))) {
            // The result's sign is out of the generator's reach here, so the match is lost
            // whatever is played. With result 1 and generator N2, the best grid takes N2 and both
            // signs are tried against the filters.
            m_bestGrid.CopyMatches(generator, m, m);
        }
    }
    // A match with several signs multiplies the single grids: one double and one triple give 2 * 3
    // = 6 of them.
    m_bestGrids = DevelopGrid(m_bestGrid, false);
}

void CErrorAnalysis::Run() {
    m_rows.clear();
    BuildBestGrids();
    const int n = GetNbMatch();
    const int32_t d = AnalyseFinalisedPrediction();
    // Both bounds start from the errors of the finalised prediction, or from 0 when there is none;
    // every later step adjusts them.
    m_min = d;
    m_max = d;
    AnalyseAddedGrids();

    // The row count taken here shows afterwards whether any filter wrote a row. The contradiction
    // row is pointless when none did.
    const size_t beforeFilters = m_rows.size();
    Analyse1X2();
    AnalyseCombinations();
    AnalysePreferences();
    AnalyseOdds();
    AnalyseGridSets();
    AnalyseEstimation();
    AnalyseContest();

    // Filters that each pass on a different best grid may not pass on the same one: every
    // multiple match of the best grid is a possible error.
    if (m_rows.size() > beforeFilters && m_bestGrids.size() > 1) {
        // With two doubles and one triple r is 3: the maximum grows by 3, and the minimum is
        // brought down to 3 if it was higher.
        const int32_t r = m_bestGrid.CountMatchesWithSigns(2) + m_bestGrid.CountMatchesWithSigns(3);
        AddRow("Risque de conditions contradictoires", r);
        AddTextRow("");
        m_min = std::min(m_min, r);
        m_max += r;
    }
    // The limits are applied to the displayed values only: the minimum is at least d and the
    // maximum at most n. A summed maximum of 17 over 14 matches is shown as 14.
    AddRow("Nombre minimum d'erreurs", std::max(m_min, d));
    AddRow("Nombre maximum d'erreurs", std::min(m_max, n));
}

int32_t CErrorAnalysis::AnalyseFinalisedPrediction() {
    // With no developed generator grids there is no prediction to compare, so no row is written
    // and the bounds start at 0.
    if (m_doc.GetDevelopedGeneratorGrids().size() < 1) return 0;
    const CGrid& finalised = m_doc.GetReducedFromGrid();
    const int32_t d = finalised.CountDifferences(m_result) - m_unset;
    AddRow("Pronostic finalisé", d);
    for (int m = 0; m < GetNbMatch(); ++m) {
        // Unset matches get no row, in line with the subtraction of m_unset in the total above.
        if (m_result.GetSignSet(m) == 0) continue;
        const bool held = finalised.HasSign(m, m_result.GetSignIndex(m, 0));
        AddRow(FormatText("   Pronostic match n'%02i", {m + 1}), held ? 0 : 1);
    }
    AddTextRow("");
    return d;
}

void CErrorAnalysis::AnalyseAddedGrids() {
    const CPackedGridList& added = m_doc.GetDevelopedAddedGrids();
    if (added.size() < 1) return;
    int32_t best = kMaxMatches;
    // Only the added grid with the fewest errors counts, since one good grid is enough. The search
    // starts from kMaxMatches so that any lower count replaces it.
    for (const CPackedGrid* grid : added) best = std::min(best, m_result.CountErrors(*grid) - m_unset);
    AddRow("Grilles ajoutées manuellement", best);
    AddTextRow("");
    m_min = std::min(m_min, best);
    m_max = std::min(m_max, best);
}

void CErrorAnalysis::Analyse1X2() {
    const CCondition1X2& condition = m_doc.GetCondition1X2();
    constexpr int kCount = CCondition1X2::kStatCount;
    bool atDefaults = true;
    int32_t smallest[kCount], largest[kCount];
    for (int k = 0; k < kCount; ++k) {
        atDefaults = atDefaults && condition.GetMin(k) == condition.GetDefaultMin(k) &&
                     condition.GetMax(k) == condition.GetDefaultMax(k);
        // The range starts inside out, with the smallest at the default maximum and the largest at
        // the default minimum, so that the best grids' own values set it.
        smallest[k] = condition.GetDefaultMax(k);
        largest[k] = condition.GetDefaultMin(k);
    }
    // When no bound differs from its default the filter is inactive, so neither a header nor a row
    // is written.
    if (atDefaults) return;
    for (const CPackedGrid* grid : m_bestGrids) {
        int32_t stats[kCount];
        CCondition1X2::ComputeStatistics(*grid, stats);
        for (int k = 0; k < kCount; ++k) {
            smallest[k] = std::min(smallest[k], stats[k]);
            largest[k] = std::max(largest[k], stats[k]);
        }
    }
    AddTextRow("Conditions sur les signes 1N2");
    for (int k = 0; k < kCount; ++k) {
        const int32_t lo = condition.GetMin(k), hi = condition.GetMax(k);
        if (lo == condition.GetDefaultMin(k) && hi == condition.GetDefaultMax(k)) continue;
        // The cost is the gap between the range reached by the best grids and the allowed range.
        // With bounds 5 to 8, a largest value of 3 costs 2, a smallest value of 10 costs 2, and
        // ranges that overlap cost 0.
        const int32_t e = std::max(largest[k] < lo ? lo - largest[k] : 0, smallest[k] > hi ? smallest[k] - hi : 0);
        AddRow(FormatText(k1X2Labels[k], {lo, hi}), e);
        // The minimum keeps the dearest filter while the maximum adds them all up. Starting from
        // 0, costs of 2 and 3 give a minimum of 3 and a maximum of 5.
        m_min = std::max(m_min, e);
        m_max += e;
    }
    AddTextRow("");
}

void CErrorAnalysis::AnalyseCombinations() {
    const CConditionCombi1X2& condition = m_doc.GetConditionCombi1X2();
    if (!condition.IsActive()) return;
    const int n = GetNbMatch();
    bool passed = false;
    for (const CPackedGrid* grid : m_bestGrids) {
        int32_t ones = 0, draws = 0;
        for (int m = 0; m < n; ++m) {
            ones += grid->GetSign(m) == SIGN_1;
            draws += grid->GetSign(m) == SIGN_N;
        }
        const int32_t index = CConditionCombi1X2::GetIndex(ones, draws, n);
        // The range test has to come before IsAllowed, which takes the index as given. An index
        // outside the range counts as a combination that is not allowed.
        if (index >= 0 && index < condition.GetCount() && condition.IsAllowed(index)) {
            passed = true;
            break;
        }
    }
    AddRow("Filtres sur les Combinaisons 1N2", passed ? 0 : n);
    AddTextRow("");
    // A filter that some best grid passes costs no error.
    if (!passed) {
        // A failed combination filter costs at least one error more, and possibly every match, so
        // the maximum rises to n at least.
        m_min += 1;
        m_max = std::max(m_max, n);
    }
}

void CErrorAnalysis::AnalysePreferences() {
    const CConditionPrefered& condition = m_doc.GetConditionPrefered();
    if (condition.GetCount() < 1) return;
    const int n = GetNbMatch();
    AddTextRow("Préférences sur les résultats");
    for (int32_t i = 0; i < condition.GetCount(); ++i) {
        const CPreference& preference = condition.GetItem(i);
        if (!preference.IsEnabled()) continue;
        // The best grid closest to the preference decides the cost, so the search starts from
        // kMaxMatches and keeps the smallest distance.
        int32_t e = kMaxMatches;
        for (const CPackedGrid* grid : m_bestGrids) {
            // With 14 matches and 5 errors there are 9 good preferences. A minimum of 10 then
            // gives a distance of 1, and a count within both bounds gives 0.
            const int32_t good = n - preference.GetGrid().CountErrors(*grid);
            int32_t distance = good < preference.GetMinGood() ? preference.GetMinGood() - good : 0;
            if (good > preference.GetMaxGood()) distance = good - preference.GetMaxGood();
            e = std::min(e, distance);
        }
        AddRow(FormatText("   %s, entre %2i et %2i bonnes préférences",
                          {preference.GetName(), preference.GetMinGood(), preference.GetMaxGood()}),
               e);
        m_min = std::max(m_min, e);
        m_max += e;
    }
    AddTextRow("");
}

void CErrorAnalysis::AnalyseOdds() {
    const CConditionOdds& condition = m_doc.GetConditionOdds();
    if (condition.GetCount() < 1) return;
    const int n = GetNbMatch();
    AddTextRow("Conditions sur les probabilités");
    for (int32_t i = 0; i < condition.GetCount(); ++i) {
        const COddsFilter& row = condition.GetRow(i);
        if (!row.IsEnabled()) continue;
        // The number of matches this filter looks at is the most errors it is charged with when it
        // fails.
        int32_t flagged = 0;
        for (int m = 0; m < n; ++m) flagged += row.GetMatchFlag(m);
        bool passed = false;
        for (const CPackedGrid* grid : m_bestGrids) {
            // The total starts at the neutral value of its operation: 1 for a product, 0 for a
            // sum. Starting a product at 0 would keep it at 0.
            double total = row.IsProductMode() ? 1.0 : 0.0;
            for (int m = 0; m < n; ++m) {
                if (!row.GetMatchFlag(m)) continue;
                const int sign = SignIndexOf(*grid, m);
                const double odd = sign < 0 ? 0.0 : row.GetOdd(m, sign);
                total = row.IsProductMode() ? total * odd : total + odd;
            }
            // Both bounds are inclusive, and the first best grid that falls within them settles
            // the filter.
            if (total >= row.GetMin() && total <= row.GetMax()) {
                passed = true;
                break;
            }
        }
        AddRow(FormatText("   %s", {row.GetName()}), passed ? 0 : 1);
        m_min = std::max(m_min, passed ? 0 : 1);
        // The maximum is raised to the number of flagged matches rather than increased by it, so
        // several failed filters do not add up here.
        m_max = std::max(m_max, passed ? 0 : flagged);
    }
    AddTextRow("");
}

void CErrorAnalysis::AnalyseGridSets() {
    const CConditionGridSets& condition = m_doc.GetConditionGridSets();
    if (condition.GetCount() < 1) return;
    const int n = GetNbMatch();
    AddTextRow("Conditions sur les ensembles de grilles");
    for (int32_t i = 0; i < condition.GetCount(); ++i) {
        const CGridSet& set = condition.GetSet(i);
        if (!set.IsActive()) continue;
        bool passed = false;
        for (const CPackedGrid* grid : m_bestGrids) {
            int32_t j = 0;
            for (int32_t g = 0; g < set.GetGridCount(); ++g) {
                const int32_t good = n - set.GetGrid(g).CountErrors(*grid);
                // j counts the grids of the set whose number of good results against this best
                // grid lies within the bounds, ends included.
                j += good >= set.GetMinGood() && good <= set.GetMaxGood();
            }
            // With three grids in the set and j = 2, the mode kAtLeastOne passes and kEvery does
            // not. The remaining mode passes if 2 lies between the minimum and maximum number of
            // grids.
            switch (set.GetMode()) {
            case CGridSet::kAtLeastOne: passed = j >= 1; break;
            case CGridSet::kEvery: passed = j == set.GetGridCount(); break;
            default: passed = j >= set.GetMinGrids() && j <= set.GetMaxGrids(); break;
            }
            if (passed) break;
        }
        AddRow(FormatText("   Ensemble %s", {set.GetName()}), passed ? 0 : n);
        AddTextRow("");
        // A set that some best grid passes costs no error.
        if (!passed) {
            // Each failed set adds one to the minimum, so two failed sets add 2, whereas the
            // maximum is only raised to n.
            m_min += 1;
            m_max = std::max(m_max, n);
        }
    }
}

void CErrorAnalysis::AnalyseEstimation() {
    const CConditionEstimation& condition = m_doc.GetConditionEstimation();
    if (!condition.IsActive()) return;
    const int n = GetNbMatch();
    AddTextRow("Filtres sur les Estimations de rapports");
    const CWinningsEstimator estimator(condition.GetRepartition(), condition.GetAmount());
    constexpr int kRanks = 4;
    // Each criterion is tracked on its own over all the best grids, so the minimum may be met by
    // one grid and the maximum by another. The contradiction row in Run accounts for that.
    bool none[kRanks] = {}, atLeast[kRanks] = {}, atMost[kRanks] = {};
    for (const CPackedGrid* grid : m_bestGrids) {
        CWinningsEstimator::CEstimates e;
        estimator.Estimate(*grid, e);
        for (int k = 0; k < kRanks; ++k) {
            const double minAmount = condition.GetMinAmount(k), maxAmount = condition.GetMaxAmount(k);
            if (k < 2) {
                if (condition.GetNoneSwitch(k)) {
                    none[k] = none[k] || e[k] == -1.0;
                } else {
                    // An estimate of -1.0 means that nobody wins at this rank. It satisfies any
                    // minimum but no maximum, so it needs a test of its own: as a plain number it
                    // would do the reverse.
                    atLeast[k] = atLeast[k] || e[k] == -1.0 || e[k] >= minAmount;
                    atMost[k] = atMost[k] || (e[k] != -1.0 && e[k] <= maxAmount);
                }
            } else if (n != 7) {
                // The two lower ranks are compared as plain amounts, without the -1.0 case, and
                // are left out with 7 matches.
                atLeast[k] = atLeast[k] || e[k] >= minAmount;
                atMost[k] = atMost[k] || e[k] <= maxAmount;
            }
        }
    }
    bool failed = false;
    const auto row = [&](const std::string& name, bool passed) { AddCriterionRow(name, passed, failed); };
    for (int k = 0; k < kRanks; ++k) {
        const std::string label = FormatText("%i sur %i", {n - k, n});
        if (condition.GetNoneSwitch(k)) row(FormatText("\t%s : Pas de gagnant", {label}), none[k]);
        if (condition.GetMinSwitch(k))
            row(FormatText("\t%s : Minimum %i %s", {label, condition.GetMinAmount(k), "€"}), atLeast[k]);
        if (condition.GetMaxSwitch(k))
            row(FormatText("\t%s : Maximum %i %s", {label, condition.GetMaxAmount(k), "€"}), atMost[k]);
    }
    // The bounds move once for the whole filter, however many of its criteria failed.
    if (failed) {
        m_min = std::max(m_min, 1);
        m_max = std::max(m_max, GetNbMatch());
    }
    AddTextRow("");
}

void CErrorAnalysis::AnalyseContest() {
    const CConditionConcoursLF& condition = m_doc.GetConditionConcours();
    if (!condition.IsActive()) return;
    const int n = GetNbMatch();
    using B = CConditionConcoursLF;
    AddTextRow("Filtres sur les résultats du Concours Marvessa");
    constexpr int kRanks = 4;
    bool passed[kRanks][B::kBounds] = {};
    bool meanMin = false, meanMax = false;
    for (const CPackedGrid* grid : m_bestGrids) {
        CConcoursPlayers::Counts counts;
        condition.GetPlayers().CountGoodResults(*grid, n, counts);
        // The test on n - k keeps the index from going negative, which the conversion to size_t
        // would turn into a huge number.
        for (int k = 0; k < kRanks && n - k >= 0; ++k) {
            // The counts are indexed by number of good results: with 14 matches, ranks 0 to 3 read
            // entries 14 to 11.
            const size_t q = static_cast<size_t>(n - k);
            // The |= keeps a bound passed once any best grid has met it, so different grids may
            // satisfy different bounds.
            passed[k][B::EXACT_MIN] |= counts.exact[q] >= condition.GetBound(k, B::EXACT_MIN);
            passed[k][B::EXACT_MAX] |= counts.exact[q] <= condition.GetBound(k, B::EXACT_MAX);
            passed[k][B::AT_LEAST_MIN] |= counts.atLeast[q] >= condition.GetBound(k, B::AT_LEAST_MIN);
            passed[k][B::AT_LEAST_MAX] |= counts.atLeast[q] <= condition.GetBound(k, B::AT_LEAST_MAX);
        }
        meanMin = meanMin || counts.mean >= condition.GetMeanMin();
        meanMax = meanMax || counts.mean <= condition.GetMeanMax();
    }
    bool failed = false;
    const auto row = [&](const std::string& name, bool passed) { AddCriterionRow(name, passed, failed); };
    // The texts are picked by B::Bound, so their order must match that enumeration.
    static const char* const kLabels[B::kBounds] = {
        "\tNombre de gagnants minimum à %i: %i",
        "\tNombre de gagnants maximum à %i: %i",
        "\tNombre de gagnants minimum à %i ou plus: %i",
        "\tNombre de gagnants maximum à %i ou plus: %i",
    };
    for (int k = 0; k < kRanks; ++k)
        for (int b = 0; b < B::kBounds; ++b) {
            const auto bound = static_cast<B::Bound>(b);
            // The flags above are computed for every bound, but only a bound that is switched on
            // gets a row and can make the filter fail.
            if (condition.GetSwitch(k, bound))
                row(FormatText(kLabels[b], {n - k, condition.GetBound(k, bound)}), passed[k][b]);
        }
    if (condition.GetMeanMinSwitch())
        row(FormatText("\tMoyenne des résultats, minimum: %.2f", {condition.GetMeanMin()}), meanMin);
    if (condition.GetMeanMaxSwitch())
        row(FormatText("\tMoyenne des résultats, maximum: %.2f", {condition.GetMeanMax()}), meanMax);
    if (failed) {
        m_min = std::max(m_min, 1);
        m_max = std::max(m_max, GetNbMatch());
    }
    AddTextRow("");
}
