/*
 * Checks the text exports of grids, coupons, filters and whole predictions by comparing the bytes
 * they write to a memory file. The first fixture calls single writers with small hand-made grids,
 * the second builds a document, reduces it and exports it section by section or as a whole. File
 * output is expected in code page 1252 with CRLF line ends, while the functions that fill a
 * std::string leave it in UTF-8. The number of matches, the draw letter and the grid price are
 * global settings read by the writers, so a test sets them before it builds its grids.
 */
#include "infra/text_exports.h"

#include <gtest/gtest.h>

#include "model/condition_1x2.h"
#include "model/condition_combi.h"
#include "model/condition_concours.h"
#include "model/condition_estimation.h"
#include "model/condition_gridsets.h"
#include "model/condition_odds.h"
#include "model/condition_prefered.h"
#include "model/coupon_stake.h"
#include "model/document_fixture.h"
#include "model/grid_info.h"
#include "model/reductor.h"
#include "model/repartition.h"
#include "model/system_document.h"
#include "model/team_names.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "support/fake_draw.h"

namespace {

// A grid from one sign-set text per match, "1", "N", "2" or any mix ("1N", "1N2").
CGrid Multiple(std::initializer_list<const char*> matches) {
    CGrid g;
    int m = 0;
    for (const char* text : matches) {
        uint8_t set = 0;
        for (const char* c = text; *c; ++c) set |= *c == '1' ? SIGN_1 : *c == 'N' ? SIGN_N : SIGN_2;
        g.SetSignSet(m++, set);
    }
    return g;
}

// Takes raw sign sets instead of letters, so a test can also store what a single grid normally
// lacks: two signs at once or none.
CPackedGrid Single(std::initializer_list<uint8_t> sets) {
    CPackedGrid p;
    int m = 0;
    for (uint8_t s : sets) p.SetSign(m++, s);
    return p;
}

// Resets the global grid settings before and after each test, so a draw letter or a price set by
// one test does not reach the next.
class TextExportsTest : public testing::Test {
protected:
    void SetUp() override { ResetGridSettings(); }
    void TearDown() override { ResetGridSettings(); }

    // Names longer than 13 characters, accented ones, short ones and none.
    static CTeamNames FrenchNames() {
        CTeamNames names;
        names.SetHomeName(0, "Olympique Lyonnais");
        names.SetAwayName(0, "Saint-Étienne");
        names.SetHomeName(1, "Nîmes");
        names.SetAwayName(1, "Paris Saint-Germain");
        names.SetHomeName(2, "Lens");
        names.SetAwayName(2, "Metz");
        return names;
    }
};

TEST_F(TextExportsTest, CsvOfSingleAndMultipleGridsWithTheDrawLetterX) {
    SetNbMatch(3);
    SetDrawString(kLetterX);
    CPackedGridList singles = CPackedGridList::MakeEmpty();
    singles.Add(Single({SIGN_1, SIGN_N, SIGN_2}));
    // A single grid has room for one sign per match: both the double and the empty match come out
    // as a dash.
    singles.Add(Single({SIGN_2, SIGN_1 | SIGN_2, 0}));
    CMemFile singleFile;
    WritePackedGridsCsv(singleFile, singles, singles.GetCount());
    EXPECT_EQ(singleFile.GetBytes(), "1,X,2,\r\n2,-,-,\r\n");

    CGridList multiples = CGridList::MakeEmpty();
    multiples.Add(Multiple({"12", "N", "1N2"}));
    multiples.Add(Multiple({"1", "N2", "2"}));
    CMemFile multipleFile;
    // A multiple grid uses three places per match, with a dash for an absent sign, so "12" becomes
    // "1-2" and "N" becomes "-X-". The last argument is put in front of every line.
    WriteGridsCsv(multipleFile, multiples, multiples.GetCount(), "\t");
    EXPECT_EQ(multipleFile.GetBytes(), "\t1-2,-X-,1X2,\r\n\t1--,-X2,--2,\r\n");
}

TEST_F(TextExportsTest, CouponsTextWithNamesCutAndPaddedAndTheStakeLines) {
    SetNbMatch(4);
    CGridList grids = CGridList::MakeEmpty();
    grids.Add(Multiple({"1", "1N", "2", "1N2"}));
    grids.Add(Multiple({"N", "2", "12", "1"}));
    grids.Add(Multiple({"2", "N", "1", "N2"}));
    CCouponStakeTable stakes;
    stakes.Add(0, 1, 4, 7);
    stakes.Add(2, 2, 2, -1);

    CMemFile file;
    // With two grids per coupon, three grids make one full coupon and one with a single column.
    // Column numbers run on, so the second coupon starts at 3. The dashed rule is 31 wide plus 4
    // for each column: 39, then 35.
    WriteCouponsText(file, FrenchNames(), 2, grids, grids.GetCount(), &stakes);
    const std::string expected =
        "Bulletins export\xe9s par Korvella\r\n"
        "  - bulletin n' -   1         -  1-  2-\r\n"
        "---------------------------------------\r\n"
        " 1-Olympique Lyo-Saint-\xc9tienne 1-- -N- \r\n"
        " 2-        N\xeemes-Paris Saint-G 1N- --2 \r\n"
        " 3-         Lens-Metz          --2 1-2 \r\n"
        " 4-             -              1N2 1-- \r\n"
        "\r\n"
        "  Co\xfbt du bulletin n'  1 : 4.0 - Num\xe9ro Mise :07\r\n"
        "  - bulletin n' -   2         -  3-\r\n"
        "-----------------------------------\r\n"
        " 1-Olympique Lyo-Saint-\xc9tienne --2 \r\n"
        " 2-        N\xeemes-Paris Saint-G -N- \r\n"
        " 3-         Lens-Metz          1-- \r\n"
        " 4-             -              -N2 \r\n"
        "\r\n"
        "  Co\xfbt du bulletin n'  2 : 2.0 - Num\xe9ro Mise :??\r\n";
    EXPECT_EQ(file.GetBytes(), expected);
}

TEST_F(TextExportsTest, SeventeenSingleGridsMakeCouponsOfEightEightAndOne) {
    SetNbMatch(3);
    CPackedGridList grids = CPackedGridList::MakeEmpty();
    // 17 grids at 8 per coupon leave one over, which must get a coupon of its own.
    for (int i = 0; i < 17; ++i) grids.Add(Single({SIGN_1, SIGN_N, SIGN_2}));
    CMemFile file;
    WriteCouponsText(file, CTeamNames(), 8, grids, 17, nullptr);
    const std::string& text = file.GetBytes();

    const std::string rule = std::string(31, '-');
    EXPECT_NE(text.find("  - bulletin n' -   1         -  1-  2-  3-  4-  5-  6-  7-  8-\r\n"), std::string::npos);
    EXPECT_NE(text.find("  - bulletin n' -   2         -  9- 10- 11- 12- 13- 14- 15- 16-\r\n"), std::string::npos);
    // The line end is part of the search, so the rule must stop after 31 + 4 dashes: the last
    // coupon is as wide as its one column, not as eight.
    EXPECT_NE(text.find("  - bulletin n' -   3         - 17-\r\n" + rule + "----\r\n"), std::string::npos);
    EXPECT_EQ(text.find("bulletin n' -   4"), std::string::npos);
    // The last coupon's one column, each single grid as its sign in its place; a blank
    // line after each coupon, and no stake line without a table.
    const std::string lastCoupon = " 1-             -              1-- \r\n"
                                   " 2-             -              -N- \r\n"
                                   " 3-             -              --2 \r\n"
                                   "\r\n";
    ASSERT_GE(text.size(), lastCoupon.size());
    EXPECT_EQ(text.substr(text.size() - lastCoupon.size()), lastCoupon);
    EXPECT_EQ(text.find("Co\xfbt"), std::string::npos);
}

// The title is written before any coupon, so zero grids still leave that one line, with no empty
// coupon after it.
TEST_F(TextExportsTest, NoGridWritesOnlyTheTitle) {
    CPackedGridList none = CPackedGridList::MakeEmpty();
    CMemFile file;
    WriteCouponsText(file, CTeamNames(), 8, none, 0, nullptr);
    EXPECT_EQ(file.GetBytes(), "Bulletins export\xe9s par Korvella\r\n");
}

TEST_F(TextExportsTest, ACouponBlockHoldsAtMostTwentyColumnsAndShowsItsTitle) {
    SetNbMatch(3);
    CGridList grids = CGridList::MakeEmpty();
    for (int i = 0; i < 25; ++i) grids.Add(Multiple({"1", "N", "2"}));
    std::string text;
    // Asks for grids 2 to 24 counted from 0, which is 23 grids, three more than a block holds. The
    // surplus is left out from the end.
    WriteCouponBlock(CTeamNames(), 0, 2, 24, grids, "La grille testée", text);
    // Columns 3 to 22: the first twenty from the first grid asked for.
    std::string header = "  -          La grille testée -";
    for (int c = 3; c <= 22; ++c) header += FormatText("%3i-", {c});
    const std::string firstLine = text.substr(0, text.find("\r\n"));
    EXPECT_EQ(firstLine, header);
    // The header holds a two-byte é, so the start of the second line is taken from its size in
    // bytes and not from the 111 characters it shows. The length covers 31 + 20 * 4 dashes and the
    // line end.
    EXPECT_EQ(text.substr(firstLine.size() + 2, 31 + 80 + 2), std::string(111, '-') + "\r\n");
}

TEST_F(TextExportsTest, MatchLinesSkipMatchesWithoutSign) {
    SetNbMatch(4);
    CMemFile file;
    // The second match has no sign and gets no line, but the numbering keeps its place: 1 is
    // followed by 3.
    WriteMatchLines(file, FrenchNames(), Multiple({"1", "", "N2", "1N2"}), "\t");
    EXPECT_EQ(file.GetBytes(),
              "\t 1:Olympique Lyo-Saint-\xc9tienne 1--\r\n"
              "\t 3:         Lens-Metz          -N2\r\n"
              "\t 4:             -              1N2\r\n");
}

TEST_F(TextExportsTest, SignDistributionTruncatesThePercentagesAndEndsWithAnEmptyLine) {
    SetNbMatch(3);
    CRepartition r;
    r.SetAll(100, 0, 0);
    // Only the first match gets its own shares; the other two keep the 100, 0, 0 set above.
    // Cutting off the decimals turns 45.9, 33.3 and 20.8 into 45, 33 and 20, so a line need not
    // add up to 100.
    r.Set(0, 0, 45.9);
    r.Set(0, 1, 33.3);
    r.Set(0, 2, 20.8);
    std::string text;
    // This function fills a string instead of a file, which is why the expected text below has
    // plain UTF-8 letters and no 1252 bytes.
    FormatSignDistribution(FrenchNames(), r, text);
    EXPECT_EQ(text,
              "\t 1:Olympique Lyo-Saint-Étienne  45% - 33% - 20%\r\n"
              "\t 2:        Nîmes-Paris Saint-G 100% -  0% -  0%\r\n"
              "\t 3:         Lens-Metz          100% -  0% -  0%\r\n"
              "\r\n");
}

TEST_F(TextExportsTest, AGridSetPreviewLeavesOutTheGridsPastNineHundredNinetyNine) {
    SetNbMatch(3);
    CConditionGridSets sets;
    for (int s = 0; s < 2; ++s) {
        CGridSet& set = sets.GetSet(sets.AddSet());
        set.SetName(s == 0 ? "petit" : "grand");
        // Two grids and then 998 bring the running count to exactly 1000, one past the limit.
        // Either set alone would stay below it, so this also shows that the count runs across the
        // sets.
        for (int g = 0; g < (s == 0 ? 2 : 998); ++g) set.AddGrid(Multiple({"1", "N", "2"}));
    }
    // The literals are split after \xe9 because a hex escape takes every hex digit that follows,
    // and the e of "es" would be read as part of it.
    const std::string notice =
        "\tLes grilles de l'ensemble ne sont pas pr\xe9visualis\xe9" "es mais seront export\xe9" "es dans le fichier "
        "texte.\r\n";
    CMemFile preview;
    WriteFilterGridSets(preview, sets, true);
    // 2 grids listed, then 1000 counted: the second set's grids are left out.
    EXPECT_NE(preview.GetBytes().find("\t1--,-N-,--2,\r\n\t1--,-N-,--2,\r\n\r\ngrand"), std::string::npos);
    EXPECT_NE(preview.GetBytes().find(notice), std::string::npos);

    // The same sets without the preview flag: the limit no longer applies, so the notice must be
    // missing and the grids of both sets must be there.
    CMemFile saved;
    WriteFilterGridSets(saved, sets, false);
    EXPECT_EQ(saved.GetBytes().find(notice), std::string::npos);
    size_t lines = 0;
    // Counts the grid lines by their text. Each starts with a tab and holds no other, so searching
    // on from p + 1 cannot count one twice.
    for (size_t p = saved.GetBytes().find("\t1--,-N-,--2,"); p != std::string::npos;
         p = saved.GetBytes().find("\t1--,-N-,--2,", p + 1))
        ++lines;
    EXPECT_EQ(lines, 1000u);
}

// One file collects the output of the five writers, so a title or blank line from any of them
// would show up. A filter at its defaults must leave no trace in an export.
TEST_F(TextExportsTest, FiltersAtTheirDefaultsWriteNothing) {
    CMemFile file;
    CCondition1X2 signs;
    WriteFilter1X2(file, signs);
    WriteFilterCombi(file, CConditionCombi1X2());
    WriteFilterPrefered(file, CConditionPrefered(), CTeamNames());
    WriteFilterOdds(file, CConditionOdds());
    WriteFilterGridSets(file, CConditionGridSets(), false);
    EXPECT_EQ(file.GetBytes(), "");
}

TEST_F(TextExportsTest, StakeSummaryListsThirtyNumbersOnceEntered) {
    CCouponStakeTable stakes;
    CMemFile none;
    // With no stake entered the summary is one sentence instead of thirty lines of zeros.
    WriteStakeSummary(none, stakes);
    EXPECT_EQ(none.GetBytes(), "\r\nLes Num\xe9ros Mise n'ont pas \xe9t\xe9 saisis\r\n");

    SetGridPrice(0.5f);
    // Stakes on the same number add up even when their grid ranges differ: number 3 gets 8 + 3 =
    // 11 stakes, which at 0.5 each is 5.5. Number 30 gets one, 0.5, and the others are listed as
    // 0.0.
    stakes.Add(0, 7, 8, 3);
    stakes.Add(8, 9, 3, 3);
    stakes.Add(10, 10, 1, 30);
    CMemFile file;
    WriteStakeSummary(file, stakes);
    std::string expected = "\r\nSynth\xe8se des Num\xe9ros Mise\r\n";
    for (int k = 1; k <= 30; ++k)
        expected += "\t" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ": " +
                    (k == 3 ? "5.5" : k == 30 ? "0.5" : "0.0") + "\r\n";
    EXPECT_EQ(file.GetBytes(), expected);
}

// A document of seven matches on a downloaded LotoFoot 7 draw, with every kind of filter
// set, that keeps the grids all "1" and all "2" of its generator grid of doubles.
class FullPredictionTest : public doctest::DocumentTest {
protected:
    // The base class goes first and the document is made once seven matches are in force. TearDown
    // runs the other way round, so the document is gone before the base class cleans up.
    void SetUp() override {
        DocumentTest::SetUp();
        SetNbMatch(7);
        doc = std::make_unique<CSystemDocument>();
    }
    void TearDown() override {
        doc.reset();
        DocumentTest::TearDown();
    }

    // Builds the record through the server text, so the export sees a draw that was read the same
    // way as a downloaded one. Each match has the shares 50, 30 and 20.
    static CGridInfo Draw() {
        CFakeDraw d;
        d.id = 301;
        d.id715 = 77;
        d.type = "LF7";
        d.name = "LotoFoot 7";
        d.firstRank = 100000;
        d.timestamp = 12;
        for (int m = 0; m < 7; ++m) d.repartition += "50;30;20-";
        d.teams = {{"Olympique Lyonnais", "Saint-Étienne"}, {"Nîmes", "Paris Saint-Germain"}, {"Lens", "Metz"},
                   {"Stade Rennais", "Brest"},            {"Nice", "Monaco"},                 {"Lille", "Reims"},
                   {"Nantes", "Lorient"}};
        // One player has all "1" and the other all "2", like the two grids the filters keep.
        // Either grid agrees with one player seven times and with the other not at all, 3.5 on
        // average, which lies between the mean bounds 0.5 and 6.99 set below.
        const std::string players = "<concours><nbPlayer>2</nbPlayer>"
                                    "<id>1</id><name>Ann</name><tipso>1;1;1;1;1;1;1</tipso>"
                                    "<id>2</id><name>Bob</name><tipso>2;2;2;2;2;2;2</tipso></concours>";
        CGridInfo record;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return a record.
        EXPECT_TRUE(record.ReadServerText(FakeGridFields(d) + players));
        return record;
    }

    // Gives each kind of filter at least one setting to print, while together they still let the
    // all "1" and the all "2" grid through. Some entries are switched off on purpose, so that the
    // export has disabled ones to handle.
    void SetEveryFilter() {
        doc->GetCondition1X2().SetMax(CCondition1X2::STAT_NB_N, 0);

        CConditionCombi1X2& combi = doc->GetConditionCombi1X2();
        combi.SetActive(true);
        // These two distributions are the only ones allowed, and they do most of the filtering: of
        // the 2^7 = 128 grids made from seven doubles, only all "1" and all "2" pass.
        combi.SetAllowed(CConditionCombi1X2::GetIndex(0, 0, 7), true);
        combi.SetAllowed(CConditionCombi1X2::GetIndex(7, 0, 7), true);

        CConditionPrefered& prefs = doc->GetConditionPrefered();
        CPreference& favourites = prefs.GetItem(prefs.AddItem());
        favourites.SetName("Favoris");
        // The first match may be 1 or 2 and exactly one of these must come true, which holds for
        // every grid of the generator, so this filter is printed without removing anything.
        favourites.SetSign(0, 0, true);
        favourites.SetSign(0, 2, true);
        favourites.SetMinGood(1);
        favourites.SetMaxGood(1);
        CPreference& draws = prefs.GetItem(prefs.AddItem());
        draws.SetName("Nuls");
        draws.SetSign(2, 1, true);
        draws.SetMinGood(1);
        // This preference asks for a draw in the third match, which no generated grid has.
        // Switched on it would reject everything, so it has to be off.
        draws.SetEnabled(false);

        CConditionOdds& odds = doc->GetConditionOdds();
        COddsFilter& sum = odds.GetRow(odds.AddRow());
        sum.SetName("Cotes");
        // Over these two matches the all "1" grid sums to 1.5 + 2.05 = 3.55 and the all "2" grid
        // to 4.0 + 3.75 = 7.75, both under the maximum of 10.
        const double weights[2][3] = {{1.5, 3.2, 4.0}, {2.05, 3.1, 3.75}};
        for (int m = 0; m < 2; ++m) {
            sum.SetMatchFlag(m, true);
            for (int s = 0; s < 3; ++s) sum.SetOdd(m, s, weights[m][s]);
        }
        sum.SetMax(10);
        COddsFilter& product = odds.GetRow(odds.AddRow());
        product.SetName("Produit");
        product.SetEnabled(false);
        product.SetProductMode(true);
        product.SetMin(1);
        product.SetMax(100);
        product.SetMatchFlag(6, true);
        product.SetOdd(6, 0, 1.25);
        product.SetOdd(6, 1, 3.5);
        product.SetOdd(6, 2, 6.0);

        CConditionGridSets& sets = doc->GetConditionGridSets();
        CGridSet& set = sets.GetSet(sets.AddSet());
        set.SetName("Ensemble");
        set.AddGrid(Multiple({"1", "1", "1", "1", "1", "1", "1"}));
        set.AddGrid(Multiple({"2", "2", "2", "2", "2", "2", "2"}));
        set.SetMode(CGridSet::kBetween);
        set.SetMinGrids(1);
        set.SetMaxGrids(2);

        CConditionEstimation& estimation = doc->GetConditionEstimation();
        estimation.SetMaxSwitch(0, true);
        estimation.SetMinSwitch(1, true);
        estimation.SetNoneSwitch(2, true);

        using B = CConditionConcoursLF;
        CConditionConcoursLF& contest = doc->GetConditionConcours();
        contest.SetBound(0, B::EXACT_MAX, 1);
        contest.SetSwitch(0, B::EXACT_MAX, true);
        contest.SetSwitch(1, B::EXACT_MIN, true);  // at 0: not worth a line
        contest.SetBound(0, B::AT_LEAST_MIN, 1);
        contest.SetSwitch(0, B::AT_LEAST_MIN, true);
        contest.SetMeanMin(0.5);
        contest.SetMeanMinSwitch(true);
        contest.SetMeanMax(6.99);
        contest.SetMeanMaxSwitch(true);
        // Called after the last switch of the contest filter, and the filtered grids are declared
        // stale after the last filter of all, so that the Reduce that follows works with these
        // settings.
        contest.UpdateActive();
        doc->InvalidateFiltered();
    }

    // Reads the expected text as raw bytes, since it holds 1252 letters and CRLF line ends that
    // must match exactly. The path starts at the source directory, so the test does not depend on
    // where it is run.
    static std::string Golden(const char* name) {
        const std::vector<uint8_t> bytes =
            CArchive::ReadFile(std::string(KORVELLA_SOURCE_DIR) + "/tests/infra/golden/" + name);
        return std::string(bytes.begin(), bytes.end());
    }

    std::unique_ptr<CSystemDocument> doc;
};

TEST_F(FullPredictionTest, EverySectionOfADocumentWithEveryFilter) {
    doc->LoadGridInfo(Draw());
    for (int m = 0; m < 7; ++m) doc->SetSignSet(m, SIGN_1 | SIGN_2);
    // The signs were changed directly in the document, so the generated grids are marked stale
    // before the filters are set and Reduce runs.
    doc->InvalidateGenerator();
    SetEveryFilter();
    doc->Reduce();
    // The two grids differ in every match and cannot be merged into one multiple grid. Their order
    // is checked as well, because the golden text lists the all "1" grid first.
    ASSERT_EQ(doc->GetMultipleCount(), 2);
    ASSERT_EQ(doc->GetMultipleList()[0]->GetSignSet(0), SIGN_1);
    doc->GetCouponStakeTable().Add(0, 1, 2, 5);

    CMemFile file;
    // After the document come the preview flag, then the switches for general information,
    // generator prediction, filters, finalised prediction and the two distributions. All but the
    // preview are on here; the number after them is not 0, so grids are written as well.
    ExportFullPrediction(file, *doc, false, true, true, true, true, true, true, 2, true, true);
    EXPECT_EQ(file.GetBytes(), Golden("full_prediction.txt"));
}

TEST_F(FullPredictionTest, APreviewLeavesOutMoreThanAThousandGridsThatTheFileHolds) {
    CGridList grids = CGridList::MakeEmpty();
    // 1001 is the smallest number that is more than the thousand named in the notice.
    for (int i = 0; i < 1001; ++i) grids.Add(Multiple({"1", "N", "2", "1", "N", "2", "1"}));
    doc->SetFinalGrids(std::move(grids));
    const std::string notice =
        "Les grilles \xe0 valider ne sont pas pr\xe9visualis\xe9" "es car il y en a plus de 1000.\r\n"
        "Elles seront par contre bien enregistr\xe9" "es dans le fichier texte export\xe9.\r\n\r\n";
    const std::string line = "1--,-N-,--2,1--,-N-,--2,1--,\r\n";

    CMemFile preview;
    // Every section but the grids is off, so the notice must be the whole output: no title and no
    // first thousand lines.
    ExportFullPrediction(preview, *doc, true, false, false, false, false, false, false, 1, false, false);
    EXPECT_EQ(preview.GetBytes(), notice);

    CMemFile saved;
    ExportFullPrediction(saved, *doc, false, false, false, false, false, false, false, 1, false, false);
    std::string expected;
    for (int i = 0; i < 1001; ++i) expected += line;
    EXPECT_EQ(saved.GetBytes(), expected);
}

TEST_F(FullPredictionTest, TheFinalisedPredictionHasItsOwnSectionOnceItDiffers) {
    for (int m = 0; m < 7; ++m) doc->SetSignSet(m, SIGN_1);
    // The document itself serves as a grid here: its signs are copied into the grid the reduction
    // started from, so the two begin equal.
    doc->GetReducedFromGrid() = *doc;
    // Exports with the two prediction switches and returns only the section titles, each followed
    // by "|". A title is a line that starts with the nine letters of "Pronostic"; the match lines
    // are passed over.
    const auto text = [this](bool generator, bool finalised) {
        CMemFile file;
        ExportFullPrediction(file, *doc, false, false, generator, false, finalised, false, false, 0, false, false);
        const std::string& bytes = file.GetBytes();
        std::string titles;
        for (size_t p = 0; p < bytes.size();) {
            const size_t end = bytes.find("\r\n", p);
            // Compares at the start of a line only, then p moves two past its end to step over the
            // CRLF.
            if (bytes.compare(p, 9, "Pronostic") == 0) titles += bytes.substr(p, end - p) + "|";
            p = end + 2;
        }
        return titles;
    };
    // While both grids are equal, one section stands for both, and its title says so even with the
    // generator switch off.
    EXPECT_EQ(text(false, true), "Pronostic de la 'grille g\xe9n\xe9ratrice' et finalis\xe9|");
    EXPECT_EQ(text(false, false), "");

    // One match now has an extra sign, which is enough to make the predictions differ. Each switch
    // then controls a section of its own.
    doc->GetReducedFromGrid().SetSignSet(3, SIGN_1 | SIGN_N);
    EXPECT_EQ(text(true, true),
              "Pronostic de la 'grille g\xe9n\xe9ratrice'|Pronostic finalis\xe9 (ajout de multiples et permutations)|");
    EXPECT_EQ(text(false, true), "Pronostic finalis\xe9 (ajout de multiples et permutations)|");
}

TEST_F(FullPredictionTest, WithoutReductionOrDrawTheSectionsSayItOrStayOut) {
    // The filter synthesis of a document without filters is empty.
    CMemFile filters;
    ExportFullPrediction(filters, *doc, true, false, false, true, false, false, false, 0, false, false);
    EXPECT_EQ(filters.GetBytes(), "");

    // No reduction: no distribution sections, and a cost not finalised.
    CMemFile all;
    // Both distribution switches are on but nothing has been reduced, so they add neither a title
    // nor a blank line. The general part is still written, with words in place of the cost.
    ExportFullPrediction(all, *doc, false, true, false, false, false, true, true, 0, false, false);
    EXPECT_EQ(all.GetBytes(), "Informations G\xe9n\xe9rales du jeu\r\n\tCo\xfbt total du jeu: non finalis\xe9\r\n"
                              "\tGarantie N \xe0 100%\r\n\r\n");

    // A grid of the user's own has no payout estimates.
    CMemFile user;
    WriteEstimationDistribution(user, CGridInfo(), 10);
    EXPECT_EQ(user.GetBytes(), "Pas d'estimation de rapports disponible\r\n\r\n");
}

// With k = 0 the guarantee is plain "N", otherwise "N-k". The wanted mode ends the line with the
// number of grids asked for, 25, and ignores the 100 percent that is also set; the other two modes
// end it with the percentage.
TEST_F(FullPredictionTest, TheGuaranteeLineFollowsTheGoal) {
    struct Case {
        int32_t mode, k, coverage, wanted;
        const char* line;
    };
    const Case cases[] = {
        {CReductorEngine::MODE_LIBRARY, 2, 100, 0, "\tGarantie N-2 \xe0 100%"},
        {CReductorEngine::MODE_WANTED, 0, 100, 25, "\tGarantie N : 25 grilles demand\xe9" "es"},
        {CReductorEngine::MODE_WANTED, 1, 100, 25, "\tGarantie N-1 : 25 grilles demand\xe9" "es"},
        {CReductorEngine::MODE_COVERAGE, 0, 80, 0, "\tGarantie N \xe0 80%"},
        {CReductorEngine::MODE_COVERAGE, 3, 95, 0, "\tGarantie N-3 \xe0 95%"},
    };
    for (const Case& c : cases) {
        CReductorEngine& engine = doc->GetEngine();
        // All four values are set in each pass, because the engine is the same throughout and
        // would otherwise keep those of the case before.
        engine.SetMode(c.mode);
        engine.SetGuarantee(c.k);
        engine.SetCoveragePercent(c.coverage);
        engine.SetWantedCount(c.wanted);
        CMemFile file;
        // The cost is shown with one decimal; 12.25 lies exactly halfway and is expected as 12.2,
        // not 12.3.
        WriteGeneralInformation(file, 12.25, engine);
        EXPECT_EQ(file.GetBytes(), "Informations G\xe9n\xe9rales du jeu\r\n\tCo\xfbt total du jeu: 12.2\r\n" +
                                       std::string(c.line) + "\r\n\r\n");
    }
}

TEST_F(FullPredictionTest, TheDocumentExportsItsReducedSingleGridsWithoutMultipleOnes) {
    SetMultipleReducedGrids(0);
    SetRecomposeMultipleGrids(false);
    // Six matches are fixed and only the last is a double, so exactly two single grids can come
    // out.
    for (int m = 0; m < 7; ++m) doc->SetSignSet(m, m == 6 ? SIGN_1 | SIGN_2 : SIGN_1);
    doc->InvalidateGenerator();
    doc->Reduce();
    ASSERT_EQ(doc->GetReducedCount(), 2);
    // -1 and not 0 means that no multiple grids were made, and it is the case in which the exports
    // fall back on the reduced single grids.
    ASSERT_EQ(doc->GetMultipleCount(), -1);
    // The order of the two grids is not part of what is tested. It is read from the result, and
    // the expected CSV lines and coupon columns follow it.
    const bool twoFirst = doc->GetReducedList()[0]->GetSign(6) == SIGN_2;

    CMemFile csv;
    ExportGridsCsv(csv, *doc);
    const std::string one = "1,1,1,1,1,1,1,\r\n", two = "1,1,1,1,1,1,2,\r\n";
    EXPECT_EQ(csv.GetBytes(), twoFirst ? two + one : one + two);

    CMemFile coupons;
    ExportCouponsText(coupons, *doc);
    EXPECT_NE(coupons.GetBytes().find(" 7-             -              " + std::string(twoFirst ? "--2 1-- " : "1-- --2 ")),
              std::string::npos);
}

TEST_F(FullPredictionTest, ExportsWriteTheMultipleGridsOrElseTheReducedGrids) {
    SetNbMatch(3);
    // Made after the switch to three matches; the fixture's own document was built for seven and
    // is not used here.
    CSystemDocument three;
    doctest::SetLetters(three, "D12");
    three.GetGridInfo().GetTeamNames().SetHomeName(0, "Lens");
    three.GetEngine().SetMode(CReductorEngine::MODE_COVERAGE);
    SetRecomposeMultipleGrids(false);
    SetMultipleReducedGrids(0);
    three.Reduce();
    ASSERT_EQ(three.GetReducedCount(), 2);
    CMemFile singles;
    ExportGridsCsv(singles, three);
    // The first match has the signs 1 and N and the others are fixed, so the reduction gives two
    // single grids that differ in one place.
    EXPECT_EQ(singles.GetBytes(), "1,1,2,\r\nN,1,2,\r\n");

    // Recomposing joins the two into one multiple grid, "1N" then 1 then 2. The same export call
    // on the same document now writes that grid in place of the two single ones.
    ASSERT_EQ(three.RecomposeReducedGrids(), 1);
    CMemFile multiple;
    ExportGridsCsv(multiple, three);
    EXPECT_EQ(multiple.GetBytes(), "1N-,1--,--2,\r\n");

    CMemFile coupons;
    ExportCouponsText(coupons, three);
    // rfind with position 0 looks only at the start of the text, so this checks that the file
    // begins with the title.
    EXPECT_EQ(coupons.GetBytes().rfind("Bulletins export", 0), 0u);
    EXPECT_NE(coupons.GetBytes().find("Lens"), std::string::npos);
    EXPECT_NE(coupons.GetBytes().find("1N-"), std::string::npos);
}

}  // namespace

