/*
 * Writes a system's grids, filters, payout estimates and coupons as text or CSV lines to a CFile.
 * ExportFullPrediction assembles the whole report by calling the section writers in a fixed order,
 * while ExportGridsCsv and ExportCouponsText write just the final grids. The final grids are the
 * document's multiple list when it has entries, otherwise its packed reduced list; that is why the
 * grid writers come in pairs. Filter sections leave themselves out when their condition is empty,
 * inactive or at its defaults.
 */
#include "infra/text_exports.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "base/import_export.h"
#include "base/registry_settings.h"
#include "model/condition_1x2.h"
#include "model/condition_combi.h"
#include "model/condition_concours.h"
#include "model/condition_estimation.h"
#include "model/condition_gridsets.h"
#include "model/condition_odds.h"
#include "model/condition_prefered.h"
#include "model/coupon_stake.h"
#include "model/grid_info.h"
#include "model/reductor.h"
#include "model/repartition.h"
#include "model/system_document.h"
#include "model/team_names.h"
#include "platform/cp1252.h"
#include "platform/file.h"

namespace {

// The home name cut to 13 characters and right-aligned, and the away name cut and padded.
std::string HomeName(const CTeamNames& names, int m) { return FormatText("%13.13s", {names.GetHomeName(m)}); }
std::string AwayName(const CTeamNames& names, int m) { return FormatText("%-13.13s", {names.GetAwayName(m)}); }

std::string CouponMatchText(const CGrid& grid, int m) { return grid.GetMatchText(m); }
// Lets CouponBlock treat both list types alike: the packed grid is unpacked into a CGrid for each
// cell, because the text of a match comes from there.
std::string CouponMatchText(const CPackedGrid& grid, int m) {
    CGrid g;
    g.SetFromPacked(grid);
    return g.GetMatchText(m);
}

// Appends one table to text: a row per match, a column per grid, for the zero-based grids first to
// last inclusive. A couponNumber above 0 gives the numbered heading and ignores title; otherwise
// title is the heading.
template <class List>
void CouponBlock(const CTeamNames& names, int32_t couponNumber, int32_t first, int32_t last, const List& grids,
                 const std::string& title, std::string& text) {
    std::string header = couponNumber > 0 ? FormatText("  - bulletin n' - %3i         -", {couponNumber})
                                          : FormatText("  - %25s -", {title});
    // Both headings, this rule and the start of each match row are 31 characters wide
    // (2+1+13+1+13+1 for a row), and each grid adds 4 to all of them. Change one width and the
    // columns no longer line up.
    std::string rule(31, '-');
    first = std::max(first, 0);
    // At most 20 columns, and none beyond the list: first 0 and last 49 on a list of 8 grids end
    // at 7. An empty list gives last = -1, so the rows hold the names alone.
    last = std::min({last, first + 19, grids.size() - 1});
    for (int32_t c = first; c <= last; ++c) {
        // Columns carry the grid's position in the whole list, counted from 1, so with 8 grids per
        // coupon the second coupon starts at 9.
        header += FormatText("%3i-", {c + 1});
        rule += "----";
    }
    text += header;
    text += "\r\n";
    text += rule;
    text += "\r\n";
    const int n = GetNbMatch();
    for (int m = 0; m < n; ++m) {
        text += FormatText("%2i-%13s-%13s ", {m + 1, HomeName(names, m), AwayName(names, m)});
        for (int32_t c = first; c <= last; ++c) text += FormatText("%3s ", {CouponMatchText(*grids[c], m)});
        text += "\r\n";
    }
}

// Splits the first count grids into coupons of gridsPerCoupon and writes a block for each, with
// its cost when a stake table is given. CouponBlock shows 20 columns at most, so gridsPerCoupon
// must not exceed 20 if every grid is to appear.
template <class List>
void CouponsText(CFile& file, const CTeamNames& names, int32_t gridsPerCoupon, const List& grids, int32_t count,
                 const CCouponStakeTable* stakes) {
    WriteLine(file, "Bulletins exportés par Korvella");
    count = std::min(count, grids.size());
    // No grid makes no coupon (the division below would make one empty coupon of it).
    if (count <= 0 || gridsPerCoupon < 1) return;
    // The last coupon may be short: 17 grids by 8 give i = 0 to 2, and the third coupon runs from
    // 16 to min(24, 17) - 1 = 16.
    for (int32_t i = 0; i <= (count - 1) / gridsPerCoupon; ++i) {
        std::string block;
        CouponBlock(names, i + 1, i * gridsPerCoupon, std::min((i + 1) * gridsPerCoupon, count) - 1, grids, "",
                    block);
        WriteLine(file, block);
        // The table may be null or shorter than the list of coupons; a coupon without an entry
        // gets no cost line.
        if (stakes && i < stakes->GetCount()) {
            const CCouponStake& entry = stakes->GetEntry(i);
            const std::string stake = entry.stakeNumber > 0 ? FormatText("%02i", {entry.stakeNumber}) : "??";
            WriteLine(file, FormatText("  Coût du bulletin n'%3i : %.1f - Numéro Mise :%s",
                                 {i + 1, static_cast<float>(entry.singleGrids) * GetGridPrice(), stake}));
        }
    }
}

// A comma follows every match, the last one included, so a line holds as many commas as there are
// matches. The prefix is put in front without a comma of its own.
std::string GridCsvLine(const CGrid& grid, const std::string& prefix) {
    std::string line = prefix;
    const int n = GetNbMatch();
    for (int m = 0; m < n; ++m) {
        line += grid.GetMatchText(m);
        line += ',';
    }
    return line;
}

// Indexed by the statistic number k of CCondition1X2, so the order must follow that class. Each
// text takes exactly two integers, the minimum and then the maximum; a missing entry would be a
// null pointer.
const char* const k1X2Lines[CCondition1X2::kStatCount] = {
    "\tEntre %2i et %2i signes 1",
    "\tEntre %2i et %2i signes N",
    "\tEntre %2i et %2i signes 2",
    "\tEntre %2i et %2i signes 1 consécutifs",
    "\tEntre %2i et %2i signes N consécutifs",
    "\tEntre %2i et %2i signes 2 consécutifs",
    "\tEntre %2i et %2i alternances",
    "\tEntre %2i et %2i signes symétriques",
    "\tEntre %2i et %2i diagonales",
    "\tEntre %2i et %2i paires différentes",
    "\tEntre %2i et %2i tiercés différents",
    "\tEntre %2i et %2i quartés différents",
};

// Code page 1252 has it as the single byte 0x80.
constexpr const char* kEuro = "€";

// The comparison is exact: another case, or an empty type, gives false.
bool IsLotoFootType(const std::string& type) { return type == "LF7" || type == "LF15"; }

// "%16s" then " %8s" per column.
std::string EstimationRow(const std::string& label, const std::vector<std::string>& cells) {
    // A row of five ranks takes 16 + 5 * 9 = 61 characters as long as the label and cells fit
    // their widths.
    std::string line = FormatText("%16s", {label});
    for (const std::string& cell : cells) line += FormatText(" %8s", {cell});
    return line;
}

// The sets' grids listed in a preview before the rest are left out.
constexpr int32_t kPreviewedSetGrids = 999;
// A preview lists the final grids only up to this many.
constexpr int64_t kPreviewedGrids = 1000;

// The reduced grids as the main window counts the played grids: in multiple form after a
// reduction into multiple grids over the whole system.
int32_t ReducedCountAsPlayed(const CSystemDocument& doc) {
    // Both tests must hold; a library reduction with the multiple form switched off still gives
    // the plain reduced count.
    return GetMultipleReducedGrids() != 0 && doc.GetEngine().GetMode() == CReductorEngine::MODE_LIBRARY
               ? doc.GetReducedMultipleCount()
               : doc.GetReducedCount();
}


}  // namespace

// Reads the signs straight from the packed grids, without unpacking them as the coupons do. A
// count above the list's size is cut to it, and a count of zero or less writes nothing.
void WritePackedGridsCsv(CFile& file, const CPackedGridList& grids, int32_t count) {
    count = std::min(count, grids.size());
    const int n = GetNbMatch();
    std::string line;
    for (int32_t i = 0; i < count; ++i) {
        line.clear();
        for (int m = 0; m < n; ++m) {
            line += grids[i]->GetSignText(m);
            line += ',';
        }
        WriteLine(file, line);
    }
}

void WriteGridsCsv(CFile& file, const CGridList& grids, int32_t count, const std::string& prefix) {
    count = std::min(count, grids.size());
    for (int32_t i = 0; i < count; ++i) WriteLine(file, GridCsvLine(*grids[i], prefix));
}

// The four public coupon functions pin the templates above to the two list types, so the template
// bodies can stay in this source file.
void WriteCouponBlock(const CTeamNames& names, int32_t couponNumber, int32_t first, int32_t last,
                      const CPackedGridList& grids, const std::string& title, std::string& text) {
    CouponBlock(names, couponNumber, first, last, grids, title, text);
}

void WriteCouponBlock(const CTeamNames& names, int32_t couponNumber, int32_t first, int32_t last,
                      const CGridList& grids, const std::string& title, std::string& text) {
    CouponBlock(names, couponNumber, first, last, grids, title, text);
}

void WriteCouponsText(CFile& file, const CTeamNames& names, int32_t gridsPerCoupon, const CPackedGridList& grids,
                      int32_t count, const CCouponStakeTable* stakes) {
    CouponsText(file, names, gridsPerCoupon, grids, count, stakes);
}

void WriteCouponsText(CFile& file, const CTeamNames& names, int32_t gridsPerCoupon, const CGridList& grids,
                      int32_t count, const CCouponStakeTable* stakes) {
    CouponsText(file, names, gridsPerCoupon, grids, count, stakes);
}

void WriteMatchLines(CFile& file, const CTeamNames& names, const CGrid& grid, const std::string& prefix) {
    const int n = GetNbMatch();
    for (int m = 0; m < n; ++m) {
        if (grid.GetSignSet(m) == 0) continue;
        WriteLine(file, FormatText("%s%2i:%13s-%13s %3s",
                             {prefix, m + 1, HomeName(names, m), AwayName(names, m), grid.GetMatchText(m)}));
    }
}

// Appends to text and closes it with an empty line; the caller writes it out. The casts drop any
// fraction, so three shares of 33.3 print as 33 each and add up to 99.
void FormatSignDistribution(const CTeamNames& names, const CRepartition& percentages, std::string& text) {
    const int n = GetNbMatch();
    for (int m = 0; m < n; ++m) {
        text += FormatText("\t%2i:%13s-%13s %3i%% -%3i%% -%3i%%",
                     {m + 1, HomeName(names, m), AwayName(names, m), static_cast<int>(percentages.Get(m, 0)),
                      static_cast<int>(percentages.Get(m, 1)), static_cast<int>(percentages.Get(m, 2))});
        text += "\r\n";
    }
    text += "\r\n";
}

void WriteFilter1X2(CFile& file, const CCondition1X2& condition) {
    bool any = false;
    for (int k = 0; k < CCondition1X2::kStatCount; ++k) {
        // One changed bound is enough for a line, which then shows both. With defaults of 0 and
        // 14, a minimum raised to 3 prints "Entre  3 et 14".
        if (condition.GetMin(k) == condition.GetDefaultMin(k) && condition.GetMax(k) == condition.GetDefaultMax(k))
            continue;
        // The heading waits for the first changed statistic, so a condition left at its defaults
        // writes nothing, not even the empty line at the end.
        if (!any) WriteLine(file, "Conditions sur les signes 1N2");
        any = true;
        WriteLine(file, FormatText(k1X2Lines[k], {condition.GetMin(k), condition.GetMax(k)}));
    }
    if (any) WriteCRLF(file);
}

void WriteFilterCombi(CFile& file, const CConditionCombi1X2& condition) {
    if (!condition.IsActive()) return;
    WriteLine(file, "Conditions sur les combinaisons 1N2");
    // Numbers the allowed combinations among themselves, not by index: if indexes 0 and 5 are
    // allowed, they print as 1 and 2.
    int number = 0;
    for (int32_t i = 0; i < condition.GetCount(); ++i)
        if (condition.IsAllowed(i))
            WriteLine(file,
                      FormatText("\tCombinaison n'%2i : %s", {++number, condition.GetCombination(i).GetText()}));
    WriteCRLF(file);
}

// A disabled preference is still listed, with a mark at the end of its line, so the report shows
// all that the user entered. Each one is followed by the matches it has signs for.
void WriteFilterPrefered(CFile& file, const CConditionPrefered& condition, const CTeamNames& names) {
    if (condition.GetCount() == 0) return;
    WriteLine(file, "Préférences sur les résultats");
    for (int32_t i = 0; i < condition.GetCount(); ++i) {
        const CPreference& p = condition.GetItem(i);
        WriteLine(file, FormatText("\t%s, entre %2i et %2i bonnes préférences %s",
                             {p.GetName(), p.GetMinGood(), p.GetMaxGood(), p.IsEnabled() ? "" : "(désactivée)"}));
        WriteMatchLines(file, names, p.GetGrid(), "\t\t");
        WriteCRLF(file);
    }
}

void WriteFilterOdds(CFile& file, const CConditionOdds& condition) {
    if (condition.GetCount() == 0) return;
    WriteLine(file, "Filtres sur les cotes des résultats");
    const int n = GetNbMatch();
    for (int32_t i = 0; i < condition.GetCount(); ++i) {
        const COddsFilter& row = condition.GetRow(i);
        WriteLine(file, "\tFiltre sur les cotes \"" + row.GetName() + "\"");
        // Both texts take the same two bounds; the mode decides whether they apply to the product
        // or to the sum of the odds.
        WriteLine(file, FormatText(row.IsProductMode() ? "\t\tProduit des cotes compris entre %.2f et %.2f"
                                                 : "\t\tSomme des cotes comprise entre %.2f et %.2f",
                             {row.GetMin(), row.GetMax()}));
        // Lists the three odds of the flagged matches only, under the match's number in the grid.
        for (int m = 0; m < n; ++m)
            if (row.GetMatchFlag(m))
                WriteLine(file, FormatText("\t\t %2i. %3.2f %3.2f %3.2f",
                                     {m + 1, row.GetOdd(m, 0), row.GetOdd(m, 1), row.GetOdd(m, 2)}));
        WriteCRLF(file);
    }
}

void WriteFilterGridSets(CFile& file, const CConditionGridSets& condition, bool preview) {
    if (condition.GetCount() == 0) return;
    WriteLine(file, "Filtres sur les ensembles de grilles");
    // Runs over all the sets, not per set. In a preview, sets of 600 and 500 grids show the first
    // and replace the second by a notice, since 1100 is above 999; later sets are replaced too,
    // however small, because the total never goes down.
    int64_t listed = 0;
    for (int32_t i = 0; i < condition.GetCount(); ++i) {
        const CGridSet& set = condition.GetSet(i);
        const char* inactive = set.IsActive() ? "" : "(désactivée)";
        WriteLine(file, FormatText("%s, entre %2i et %2i bons résultats %s",
                                   {set.GetName(), set.GetMinGood(), set.GetMaxGood(), inactive}));
        // The two named modes have a fixed sentence; any other mode is described by its minimum
        // and maximum number of grids.
        switch (set.GetMode()) {
            case CGridSet::kAtLeastOne:
                WriteLine(file, "\tAu moins une grille du filtre dont la condition est respectée.");
                break;
            case CGridSet::kEvery:
                WriteLine(file, "\tToutes les grilles du filtre doivent être respectées.");
                break;
            default:
                WriteLine(file, FormatText("\tEntre %2i et %2i grilles qui sont respectées.",
                                     {set.GetMinGrids(), set.GetMaxGrids()}));
                break;
        }
        WriteCRLF(file);
        WriteLine(file, "\tL'ensemble est composé des grilles suivantes:");
        listed += set.GetGridCount();
        if (preview && listed > kPreviewedSetGrids) {
            WriteLine(file,
                      "\tLes grilles de l'ensemble ne sont pas prévisualisées mais seront exportées dans le "
                      "fichier texte.");
        } else {
            // The tab is the prefix of GridCsvLine and indents the grid under its set.
            for (int32_t g = 0; g < set.GetGridCount(); ++g) WriteLine(file, GridCsvLine(set.GetGrid(g), "\t"));
        }
        WriteCRLF(file);
    }
}

// Rank 1 means all matches right and each further rank one fewer: with 14 matches, r = 1 is "14
// sur 14" and r = 2 is "13 sur 14". The three switches of a rank are independent, so a rank can
// give from none to three lines.
void WriteFilterEstimation(CFile& file, const CConditionEstimation& condition) {
    if (!condition.IsActive()) return;
    WriteLine(file, "Filtres sur les estimations de rapports");
    const int n = GetNbMatch();
    for (int r = 1; r <= CConditionEstimation::kRanks; ++r) {
        const int i = r - 1;
        const std::string label = FormatText("%i sur %i", {n - r + 1, n});
        if (condition.GetNoneSwitch(i)) WriteLine(file, FormatText("\t%s : Pas de gagnant", {label}));
        if (condition.GetMinSwitch(i))
            WriteLine(file, FormatText("\t%s : Minimum %i %s", {label, condition.GetMinAmount(i), kEuro}));
        if (condition.GetMaxSwitch(i))
            WriteLine(file, FormatText("\t%s : Maximum %i %s", {label, condition.GetMaxAmount(i), kEuro}));
    }
    WriteCRLF(file);
}

// Writes the bounds that can exclude something. Each rank has one pair for exactly k right results
// and one for k or more, where k is 14 for r = 1 in a grid of 14 matches.
void WriteFilterConcours(CFile& file, const CConditionConcoursLF& condition) {
    if (!condition.IsActive()) return;
    using B = CConditionConcoursLF;
    WriteLine(file, "Filtres sur les résultats du Concours Marvessa");
    const int n = GetNbMatch();
    for (int r = 1; r <= B::kRanks; ++r) {
        const int i = r - 1, k = n - r + 1;
        // A minimum of 0 winners is met by any grid and is left out. A maximum of 0 does restrict,
        // so the maximum lines have no such test.
        if (condition.GetSwitch(i, B::EXACT_MIN) && condition.GetBound(i, B::EXACT_MIN) != 0)
            WriteLine(file,
                      FormatText("\tNombre de gagnants minimum à %i: %i", {k, condition.GetBound(i, B::EXACT_MIN)}));
        if (condition.GetSwitch(i, B::EXACT_MAX))
            WriteLine(file,
                      FormatText("\tNombre de gagnants maximum à %i: %i", {k, condition.GetBound(i, B::EXACT_MAX)}));
        if (condition.GetSwitch(i, B::AT_LEAST_MIN) && condition.GetBound(i, B::AT_LEAST_MIN) != 0)
            WriteLine(file, FormatText("\tNombre de gagnants minimum à %i ou plus: %i",
                                 {k, condition.GetBound(i, B::AT_LEAST_MIN)}));
        if (condition.GetSwitch(i, B::AT_LEAST_MAX))
            WriteLine(file, FormatText("\tNombre de gagnants maximum à %i ou plus: %i",
                                 {k, condition.GetBound(i, B::AT_LEAST_MAX)}));
    }
    // The same idea for the mean: a minimum of 0 or a maximum equal to the number of matches
    // restricts nothing.
    if (condition.GetMeanMinSwitch() && condition.GetMeanMin() > 0)
        WriteLine(file, FormatText("\tMoyenne des résultats, minimum: %.2f", {condition.GetMeanMin()}));
    if (condition.GetMeanMaxSwitch() && condition.GetMeanMax() < n)
        WriteLine(file, FormatText("\tMoyenne des résultats, maximum: %.2f", {condition.GetMeanMax()}));
    WriteCRLF(file);
}

void WriteGeneralInformation(CFile& file, double cost, const CReductorEngine& engine) {
    WriteLine(file, "Informations Générales du jeu");
    // A negative cost is the sign of a system not yet finalised; a cost of 0 is printed as 0.0.
    WriteLine(file, cost < 0 ? std::string("\tCoût total du jeu: non finalisé")
                             : FormatText("\tCoût total du jeu: %.1f", {cost}));
    const int32_t k = engine.GetGuarantee(), wanted = engine.GetWantedCount(),
                  coverage = engine.GetCoveragePercent();
    std::string line;
    // The mode decides which figure goes with the guarantee: a fixed 100% for the library, the
    // number of grids asked for, or the coverage percentage. A guarantee of 0 reads "N" instead of
    // "N-0".
    switch (engine.GetMode()) {
        case CReductorEngine::MODE_LIBRARY:
            // Goes through FormatText even without arguments, so that "%%" comes out as one
            // percent sign.
            line = k == 0 ? FormatText("\tGarantie N à 100%%", {}) : FormatText("\tGarantie N-%i à 100%%", {k});
            break;
        case CReductorEngine::MODE_WANTED:
            line = k == 0 ? FormatText("\tGarantie N : %i grilles demandées", {wanted})
                          : FormatText("\tGarantie N-%i : %i grilles demandées", {k, wanted});
            break;
        default:
            line = k == 0 ? FormatText("\tGarantie N à %i%%", {coverage})
                          : FormatText("\tGarantie N-%i à %i%%", {k, coverage});
            break;
    }
    WriteLine(file, line);
    WriteCRLF(file);
}

// Needs a record with a distribution text, a server id and one of the two LotoFoot types;
// otherwise a single sentence stands in for the table. playedSingles is the total that the class
// percentages are taken of.
void WriteEstimationDistribution(CFile& file, const CGridInfo& record, int64_t playedSingles) {
    if (record.GetRepartitionText().empty() || record.GetId() == -1 || !IsLotoFootType(record.GetType())) {
        WriteLine(file, "Pas d'estimation de rapports disponible");
        WriteCRLF(file);
        return;
    }
    const CWinningsEstimator& estimator = record.GetEstimator();
    const int n = GetNbMatch();
    // Seven matches give the columns 7/7 and 6/7; any other size gives five, for example 15/15
    // down to 11/15.
    const int ranks = n == 7 ? 2 : 5;
    // One buffer for all rows. Each row must fill every rank before it is written, or cells of the
    // row before would remain.
    std::vector<std::string> cells(static_cast<size_t>(ranks));
    for (int r = 0; r < ranks; ++r) cells[static_cast<size_t>(r)] = FormatText("%i/%i", {n - r, n});
    WriteLine(file, EstimationRow("Estim. Rapports ", cells));

    for (int c = 0; c < CWinningsEstimator::kClasses; ++c) {
        // Class c runs from limit c to limit c + 1. The last class has no upper limit and uses a
        // fixed text, which does not follow a change of GetLimit.
        const std::string label =
            c < CWinningsEstimator::kClasses - 1
                ? FormatText("%i à %i %s", {estimator.GetLimit(c), estimator.GetLimit(c + 1), kEuro})
                : FormatText("%s %s", {"Plus de 100000", kEuro});
        for (int r = 0; r < ranks; ++r) {
            const int32_t count = estimator.GetClassCount(c, r);
            // The test for zero singles also prevents a division by zero. A class with 25 of 200
            // singles shows 12.5%; the conversion to double comes first, so the product cannot
            // overflow 32 bits.
            cells[static_cast<size_t>(r)] =
                count == 0 || playedSingles == 0
                    ? std::string("-")
                    : FormatText("%.1f%%", {static_cast<double>(count) * 100 / static_cast<double>(playedSingles)});
        }
        WriteLine(file, EstimationRow(label, cells));
    }
    WriteCRLF(file);

    // Pairs each label with the estimator method that supplies its row, so one loop writes all
    // three. A further row needs a const method that takes the rank and returns a double.
    const struct {
        const char* label;
        double (CWinningsEstimator::*value)(int) const;
    } figures[] = {
        {"Minimum  ", &CWinningsEstimator::GetMinimum},
        {"Maximum  ", &CWinningsEstimator::GetMaximum},
        {"Moyenne  ", &CWinningsEstimator::GetMean},
    };
    for (const auto& f : figures) {
        for (int r = 0; r < ranks; ++r)
            cells[static_cast<size_t>(r)] = CWinningsEstimator::FormatEstimate(r, (estimator.*f.value)(r));
        WriteLine(file, EstimationRow(f.label, cells));
    }
    WriteCRLF(file);
}

// The call for the sign distribution is made for its effect on the estimator, so it must come
// before the table is written; its result is not used here.
void WriteEstimationDistribution(CFile& file, CSystemDocument& doc) {
    // Gathers the estimator's statistics over the final grids when they are missing.
    doc.GetSignDistribution();
    WriteEstimationDistribution(file, doc.GetGridInfo(), doc.CountPlayedSingles());
}

// The packed reduced list is written only when there are no multiple grids, so the same system is
// not exported in both forms.
void ExportGridsCsv(CFile& file, CSystemDocument& doc) {
    const CGridList& multiple = doc.GetMultipleList();
    if (multiple.GetCount() > 0)
        WriteGridsCsv(file, multiple, multiple.GetCount(), "");
    else
        WritePackedGridsCsv(file, doc.GetReducedList(), doc.GetReducedList().size());
}

// Chooses the list as ExportGridsCsv does and adds the document's stake table, which gives each
// coupon its cost line.
void ExportCouponsText(CFile& file, CSystemDocument& doc) {
    const CTeamNames& names = doc.GetGridInfo().GetTeamNames();
    const CGridList& multiple = doc.GetMultipleList();
    if (multiple.GetCount() > 0)
        WriteCouponsText(file, names, CSystemDocument::kGridsPerCoupon, multiple, multiple.GetCount(),
                         &doc.GetCouponStakeTable());
    else
        WriteCouponsText(file, names, CSystemDocument::kGridsPerCoupon, doc.GetReducedList(),
                         doc.GetReducedList().size(), &doc.GetCouponStakeTable());
}

// Each flag switches one section, and the order of the sections is that of the code. preview
// shortens just the grid sets and the final grids; gridsMode 1 writes CSV lines, 2 writes coupons,
// and any other value writes no grids.
void ExportFullPrediction(CFile& file, CSystemDocument& doc, bool preview, bool generalInformation,
                          bool generatorPrediction, bool filters, bool finalisedPrediction, bool signDistribution,
                          bool payoutDistribution, int32_t gridsMode, bool stakeNumbers, bool forumTags) {
    const CTeamNames& names = doc.GetGridInfo().GetTeamNames();
    if (forumTags) WriteForumHeader(file);
    if (generalInformation) WriteGeneralInformation(file, doc.GetSystemCost(), doc.GetEngine());

    const CGrid& generator = doc.GetGeneratorGrid();
    const CGrid& finalised = doc.GetReducedFromGrid();
    // When the two predictions are equal, asking for either one writes a single section under the
    // joint title, and the separate finalised section further down is skipped.
    const bool same = finalised.IsEqual(generator);
    if (generatorPrediction || (same && finalisedPrediction)) {
        WriteLine(file, same ? "Pronostic de la 'grille génératrice' et finalisé"
                             : "Pronostic de la 'grille génératrice'");
        WriteMatchLines(file, names, generator, "\t");
        WriteCRLF(file);
    }

    if (filters) {
        WriteFilter1X2(file, doc.GetCondition1X2());
        WriteFilterCombi(file, doc.GetConditionCombi1X2());
        WriteFilterPrefered(file, doc.GetConditionPrefered(), names);
        WriteFilterOdds(file, doc.GetConditionOdds());
        WriteFilterGridSets(file, doc.GetConditionGridSets(), preview);
        WriteFilterEstimation(file, doc.GetConditionEstimation());
        WriteFilterConcours(file, doc.GetConditionConcours());
    }

    if (!same && finalisedPrediction) {
        WriteLine(file, "Pronostic finalisé (ajout de multiples et permutations)");
        WriteMatchLines(file, names, finalised, "\t");
        WriteCRLF(file);
    }

    // Below 1 there are no reduced grids, and both distribution sections are left out, headings
    // included.
    const int32_t reduced = ReducedCountAsPlayed(doc);
    if (signDistribution && reduced >= 1) {
        WriteLine(file, "Répartition des signes");
        std::string table;
        FormatSignDistribution(names, doc.GetSignDistribution(), table);
        WriteLine(file, table);
    }
    if (payoutDistribution && reduced >= 1) {
        WriteLine(file, "Distribution des estimations de rapports");
        WriteEstimationDistribution(file, doc);
    }

    if (gridsMode == 1 || gridsMode == 2) {
        // Counts the multiple grids when there are any, in line with the list the two export
        // functions choose.
        const int64_t finalGrids = doc.GetMultipleCount() > 0 ? doc.GetMultipleCount() : reduced;
        // Exactly 1000 grids are still listed; 1001 give the notice. The number in the notice is
        // fixed text and must be changed together with kPreviewedGrids.
        if (preview && finalGrids > kPreviewedGrids) {
            WriteLine(file, "Les grilles à valider ne sont pas prévisualisées car il y en a plus de 1000.");
            WriteLine(file, "Elles seront par contre bien enregistrées dans le fichier texte exporté.");
            WriteCRLF(file);
        } else if (gridsMode == 1) {
            ExportGridsCsv(file, doc);
        } else {
            ExportCouponsText(file, doc);
        }
    }

    if (stakeNumbers) WriteStakeSummary(file, doc.GetCouponStakeTable());
    // Closes the code block that WriteForumHeader opened. Both depend on the same flag, and
    // everything else has to be written between them.
    if (forumTags) WriteForumFooter(file);
}

// Starts with an empty line to stand apart from the grids. With at least one entry in the table,
// all stake numbers from 1 to 30 get a line, whatever their cost.
void WriteStakeSummary(CFile& file, const CCouponStakeTable& stakes) {
    WriteCRLF(file);
    if (stakes.GetCount() == 0) {
        WriteLine(file, "Les Numéros Mise n'ont pas été saisis");
        return;
    }
    WriteLine(file, "Synthèse des Numéros Mise");
    for (int32_t k = 1; k <= 30; ++k) WriteLine(file, FormatText("\t%02i: %.1f", {k, stakes.GetStakeCost(k)}));
}

// The scheme is added here, so the registry value must be a bare host name, unlike the server
// address, which carries its own.
std::string GetProductPageUrl() {
    const char* name = "MakerSiteName";
    const std::string site = GetProgramSettings().GetString(name, FindRegistryValue(name)->textDefault);
    return "https://" + site + "/fr/soft/krva.htm";
}

void WriteForumHeader(CFile& file) {
    // The link line and the opening of the code block go out in one call, with the line break
    // inside the string.
    WriteLine(file, "Exporté avec le logiciel [url=" + GetProductPageUrl() + "][b]Korvella[/b][/url]\r\n[code]");
}

void WriteForumFooter(CFile& file) { WriteLine(file, "[/code]\r\n"); }
