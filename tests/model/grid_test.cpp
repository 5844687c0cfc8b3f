/*
 * Checks the two grid types and the sign helpers they share: CGrid keeps separate flags for the
 * signs of a match, CPackedGrid keeps a sign set in four bits per match and caches a key. MakeGrid
 * and MakePacked turn a string of letters into either type, so that cases read as short patterns.
 * Results depend on the global number of matches and draw letter, which the fixture resets around
 * each test. Some operations look at the matches of the game alone and others at all 16, and the
 * cases pin down which.
 */
#include "model/grid.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/archive.h"
#include "platform/random.h"

namespace {

class GridTest : public testing::Test {
protected:
    void SetUp() override { ResetGridSettings(); }
    void TearDown() override { ResetGridSettings(); }
};

// "1N2-..." one letter per match: 1, N, 2, D (1N), E (12), F (N2), T (treble), - (none).
CGrid MakeGrid(const std::string& letters) {
    CGrid g;
    for (size_t m = 0; m < letters.size(); ++m) {
        uint8_t set = 0;
        switch (letters[m]) {
            case '1': set = SIGN_1; break;
            case 'N': set = SIGN_N; break;
            case '2': set = SIGN_2; break;
            case 'D': set = SIGN_1 | SIGN_N; break;
            case 'E': set = SIGN_1 | SIGN_2; break;
            case 'F': set = SIGN_N | SIGN_2; break;
            case 'T': set = SIGN_ALL; break;
            default: break;
        }
        g.SetSignSet(static_cast<int>(m), set);
    }
    return g;
}

// Matches after the last letter stay empty here even outside the game, where MakeGrid leaves the
// {1} of a new CGrid.
CPackedGrid MakePacked(const std::string& letters) {
    const CGrid g = MakeGrid(letters);
    CPackedGrid p;
    for (size_t m = 0; m < letters.size(); ++m) p.SetSign(static_cast<int>(m), g.GetSignSet(static_cast<int>(m)));
    return p;
}

TEST_F(GridTest, NewGridHasOneOutsideTheGame) {
    CGrid g;
    for (int m = 0; m < 15; ++m) EXPECT_EQ(g.GetSignCount(m), 0) << m;
    EXPECT_EQ(g.GetSignSet(15), SIGN_1);
    SRand(3);
    g.Randomize();
    for (int m = 0; m < 15; ++m) EXPECT_EQ(g.GetSignCount(m), 1) << m;
    EXPECT_EQ(g.GetSignCount(15), 0);

    SetNbMatch(7);
    CGrid seven;
    for (int m = 7; m < 16; ++m) EXPECT_EQ(seven.GetSignSet(m), SIGN_1);
}

TEST_F(GridTest, SignIndexAndCounts) {
    CGrid g = MakeGrid("-F1TDE");
    EXPECT_EQ(g.GetSignIndex(0, 0), -1);
    EXPECT_EQ(g.GetSignIndex(1, 0), 1);
    EXPECT_EQ(g.GetSignIndex(1, 1), 2);
    EXPECT_EQ(g.GetSignIndex(1, 2), -1);
    EXPECT_EQ(g.GetSignIndex(3, 2), 2);
    EXPECT_EQ(g.CountMatchesWithSigns(2), 3);
    EXPECT_EQ(g.CountMatchesWithSigns(3), 1);
    // The 1 is the first match, the 9 are matches 6 to 14, which the string leaves out; match 15
    // is outside the game and holds {1}.
    EXPECT_EQ(g.CountMatchesWithSigns(0), 1 + 9);
    EXPECT_EQ(g.GetMatchText(4), "1N-");
    EXPECT_EQ(g.GetMatchText(5), "1-2");
    EXPECT_EQ(g.GetMatchText(0), "---");
    SetDrawString("X");
    EXPECT_EQ(MakeGrid("N").GetMatchText(0), "-X-");
}

TEST_F(GridTest, EqualityIgnoresTheSpareByte) {
    CGrid a = MakeGrid("12N"), b = MakeGrid("12N");
    b.GetEntry(0).spare = 9;
    EXPECT_TRUE(a.IsEqual(b));
    b.SetSign(15, 2, true);  // all 16 matches count for CGrid
    EXPECT_FALSE(a.IsEqual(b));
    a.Assign(b);
    EXPECT_EQ(a.GetEntry(0).spare, 9);
}

TEST_F(GridTest, SerializeIs64RawBytes) {
    CGrid g = MakeGrid("1D");
    g.GetEntry(1).spare = 0xAB;
    CArchive out;
    g.Serialize(out);
    // Each match takes 4 bytes: the flags of 1, N and 2, then the spare byte, which is saved
    // although IsEqual ignores it.
    ASSERT_EQ(out.Bytes().size(), 64u);
    EXPECT_EQ(std::vector<uint8_t>(out.Bytes().begin(), out.Bytes().begin() + 8),
              (std::vector<uint8_t>{1, 0, 0, 0, 1, 1, 0, 0xAB}));
    CArchive in(out.Bytes());
    CGrid back;
    back.Serialize(in);
    EXPECT_TRUE(back.IsEqual(g));
    EXPECT_EQ(back.GetEntry(1).spare, 0xAB);

    CPackedGrid p = MakePacked("1N2T");
    CArchive pout;
    p.Serialize(pout);
    // Two matches share a byte, the earlier one in the low half: 1 and N give 0x21, 2 and a treble
    // give 0x74.
    EXPECT_EQ(pout.Bytes(), (std::vector<uint8_t>{0x21, 0x74, 0, 0, 0, 0, 0, 0}));
}

TEST_F(GridTest, DifferencesAndWithin) {
    SetNbMatch(4);
    const CGrid a = MakeGrid("DT12"), b = MakeGrid("2N1N");
    EXPECT_EQ(a.CountDifferences(b), 2);  // match 0 and match 3 have nothing in common
    EXPECT_TRUE(a.IsWithin(b, 2));
    EXPECT_FALSE(a.IsWithin(b, 1));
}

TEST_F(GridTest, CopyMultiplesWalkFromEitherEnd) {
    const CGrid src = MakeGrid("D1TEF1T1D");
    // The numbers say how many doubles and trebles to take. From the start, 2 and 1 take D at 0, T
    // at 2 and E at 3; F at 4 would be a third double and T at 6 a second treble, so both are
    // passed over.
    CGrid first = MakeGrid("111111111");
    first.CopyFirstMultiples(src, 2, 1);
    EXPECT_EQ(first.GetSignSet(0), SIGN_1 | SIGN_N);
    EXPECT_EQ(first.GetSignSet(2), SIGN_ALL);
    EXPECT_EQ(first.GetSignSet(3), SIGN_1 | SIGN_2);
    EXPECT_EQ(first.GetSignSet(4), SIGN_1);
    EXPECT_EQ(first.GetSignSet(6), SIGN_1);
    CGrid last = MakeGrid("111111111");
    last.CopyLastMultiples(src, 1, 1);
    EXPECT_EQ(last.GetSignSet(8), SIGN_1 | SIGN_N);
    EXPECT_EQ(last.GetSignSet(6), SIGN_ALL);
    EXPECT_EQ(last.GetSignSet(4), SIGN_1);
    EXPECT_EQ(last.GetSignSet(2), SIGN_1);

    CGrid part = MakeGrid("1111");
    part.CopyMatches(src, 2, 3);
    EXPECT_EQ(part.GetSignSet(2), SIGN_ALL);
    EXPECT_EQ(part.GetSignSet(3), SIGN_1 | SIGN_2);
    part.CopyMatches(src, 1, 0);  // nothing when last < first
    EXPECT_EQ(part.GetSignSet(0), SIGN_1);
}

TEST_F(GridTest, UnionAndFill) {
    CGrid a = MakeGrid("1-2-");
    a.UnionWith(MakeGrid("N1--"));
    EXPECT_EQ(a.GetSignSet(0), SIGN_1 | SIGN_N);
    EXPECT_EQ(a.GetSignSet(1), SIGN_1);
    a.FillEmptyMatches(MakeGrid("TTTF"));
    // F offers N and 2, but an empty match receives just the first sign; matches that already have
    // one are not changed.
    EXPECT_EQ(a.GetSignSet(3), SIGN_N);
    EXPECT_EQ(a.GetSignSet(2), SIGN_2);
}

TEST_F(GridTest, CountErrorsAndSetFromPacked) {
    SetNbMatch(4);
    const CPackedGrid p = MakePacked("1N2D");
    EXPECT_EQ(MakeGrid("1N21").CountErrors(p), 1);  // match 3 of p is not a single
    EXPECT_EQ(MakeGrid("TN2T").CountErrors(p), 1);
    EXPECT_EQ(MakeGrid("-N2T").CountErrors(p), 2);  // an empty match is always an error
    EXPECT_EQ(MakeGrid("2122").CountErrors(p), 3);  // match 2 agrees

    CGrid g = MakeGrid("2---");
    // Adds the packed sign to those already there instead of replacing them: 2 and 1 make {12} on
    // match 0.
    g.SetFromPacked(p);
    EXPECT_EQ(g.GetSignSet(0), SIGN_1 | SIGN_2);
    EXPECT_EQ(g.GetSignSet(1), SIGN_N);
    EXPECT_EQ(g.GetSignSet(3), 0);  // not a single: left alone
}

// The vector sets needs at least n entries, since the test reads one for each match of the game.
struct ParseCase {
    int n;
    const char* text;
    std::vector<uint8_t> sets;
};
class GridParseText : public GridTest, public testing::WithParamInterface<ParseCase> {};

TEST_P(GridParseText, SetsFlagsPerToken) {
    const auto& c = GetParam();
    SetNbMatch(c.n);
    CGrid g;
    g.ParseText(c.text);
    for (int m = 0; m < c.n; ++m) EXPECT_EQ(g.GetSignSet(m), c.sets[m]) << "match " << m;
}

// A semicolon, a comma and a space each end a token, so two in a row leave a match empty. X and 0
// count as the draw, like N.
INSTANTIATE_TEST_SUITE_P(
    Texts, GridParseText,
    testing::Values(ParseCase{4, "1;N,2 1X2", {SIGN_1, SIGN_N, SIGN_2, SIGN_ALL}},
                    ParseCase{4, "1;;2", {SIGN_1, 0, SIGN_2, 0}},
                    ParseCase{3, "0 x 21", {SIGN_N, 0, SIGN_1 | SIGN_2}},   // lower-case x is no sign
                    ParseCase{3, "1X", {SIGN_1 | SIGN_N, 0, 0}},            // no separator: one token
                    ParseCase{3, " 1,2", {0, SIGN_1, SIGN_2}}));            // tokens are not trimmed

TEST_F(GridTest, ParseTextNeverWritesPastTheGrid) {
    CGrid g;
    // Both the limit of 40 and the number of tokens exceed the 16 slots, so the parser has to stop
    // at the grid's own size.
    g.ParseText("1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1", 40);
    EXPECT_EQ(g.CountMatchesWithSigns(1), 15);
}

TEST_F(GridTest, PackedKey) {
    EXPECT_EQ(CPackedGrid().GetKey(), 0);
    CPackedGrid all2;
    for (int m = 0; m < 16; ++m) all2.SetSign(m, SIGN_2);
    // 65535 is 4^8 - 1, eight digits of 3: matches 8 to 15 do not enter the key, which is why
    // other has the same one below. Equal keys therefore do not prove equal grids.
    EXPECT_EQ(all2.GetKey(), 65535);
    CPackedGrid other = all2;
    other.ResetKey();
    for (int m = 8; m < 16; ++m) other.SetSign(m, SIGN_1);
    EXPECT_EQ(other.GetKey(), 65535);
    // Digits: empty 0, {1} 1, {N} and {1N} 2, any set with 2 gives 3; match 0 least significant.
    EXPECT_EQ(MakePacked("1").GetKey(), 1);
    EXPECT_EQ(MakePacked("N").GetKey(), 2);
    EXPECT_EQ(MakePacked("D").GetKey(), 2);
    EXPECT_EQ(MakePacked("F").GetKey(), 3);
    EXPECT_EQ(MakePacked("-1").GetKey(), 4);
    EXPECT_EQ(MakePacked("12N").GetKey(), 1 + 3 * 4 + 2 * 16);
    // The key is a cache: SetSign does not touch it.
    CPackedGrid p = MakePacked("1");
    EXPECT_EQ(p.GetKey(), 1);
    p.SetSign(0, SIGN_2);
    EXPECT_EQ(p.GetKey(), 1);
    p.ResetKey();
    EXPECT_EQ(p.GetKey(), 3);
}

TEST_F(GridTest, PackedEqualityOnlyInsideTheGame) {
    CPackedGrid a = MakePacked("111111111111111"), b = a;
    b.SetSign(15, SIGN_2);
    EXPECT_TRUE(a.IsEqual(b));
    SetNbMatch(16);
    EXPECT_FALSE(a.IsEqual(b));
}

TEST_F(GridTest, PackedFastPathsMatchTheMatchByMatchResult) {
    SRand(11);
    for (int n = 3; n <= 16; ++n) {
        SetNbMatch(n);
        for (int trial = 0; trial < 300; ++trial) {
            CPackedGrid a, b;
            a.Randomize();
            b = a;
            // A change may fall outside the game, hit a match twice or write the sign already
            // there, so the true distance is counted below rather than taken from flips. Rand() %
            // 8 also gives empty and multiple sets.
            for (int flips = Rand() % 5; flips > 0; --flips) b.SetSign(Rand() % 16, static_cast<uint8_t>(Rand() % 8));
            int diff = 0;
            for (int m = 0; m < n; ++m) diff += a.GetSign(m) != b.GetSign(m);
            EXPECT_EQ(a.IsEqual(b), diff == 0);
            for (int k = 0; k <= 4; ++k) EXPECT_EQ(a.IsWithin(b, k), diff <= k) << n << " " << k;
        }
    }
}

TEST_F(GridTest, PackedCountDifferencesSkipsItsEmptyMatches) {
    SetNbMatch(4);
    // The empty matches skipped are those of the argument: b has no sign on match 1, so a against
    // b counts matches 0 and 3, while b against a counts match 1 as well.
    const CPackedGrid a = MakePacked("1N21"), b = MakePacked("2-2N");
    EXPECT_EQ(a.CountDifferences(b), 2);
    EXPECT_EQ(b.CountDifferences(a), 3);
    EXPECT_FALSE(a.IsWithin(b, 2));  // here the empty match counts
}

TEST_F(GridTest, PackedRandomizeFillsAllSixteen) {
    SetNbMatch(5);
    CPackedGrid p;
    // Unlike CGrid, whose Randomize clears the match outside the game, this fills all 16 whatever
    // the number of matches.
    p.Randomize();
    for (int m = 0; m < 16; ++m) {
        const uint8_t s = p.GetSign(m);
        EXPECT_TRUE(s == SIGN_1 || s == SIGN_N || s == SIGN_2);
    }
    EXPECT_EQ(p.GetSignText(20 % 16), GetSignSetLetter(p.GetSign(4)));
    EXPECT_EQ(MakePacked("T").GetSignText(0), "-");
}

TEST_F(GridTest, SignMappings) {
    // The text lists the images of 1, N and 2 in that order: mapping 1, shown as 12N, keeps 1 and
    // swaps N and 2.
    EXPECT_EQ(GetSignMappingText(0), "1N2");
    EXPECT_EQ(GetSignMappingText(1), "12N");
    EXPECT_EQ(GetSignMappingText(5), "2N1");
    EXPECT_EQ(GetSignMappingText(9), "2N2");
    EXPECT_EQ(GetSignMappingText(14), "222");
    SetDrawString("X");
    EXPECT_EQ(GetSignMappingText(13), "XXX");
    // The first six are permutations, the rest merge.
    for (int map = 0; map < kSignMappingCount; ++map) {
        std::set<int> images;
        for (int s = 0; s < 3; ++s) images.insert(GetSignMapping(map, s));
        EXPECT_EQ(images.size() == 3, map < 6) << map;
    }
    EXPECT_EQ(GetSignLetter(3), "-");
    EXPECT_EQ(GetSignLetter(-1), "-");
}

}  // namespace
