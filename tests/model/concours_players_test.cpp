/*
 * Checks the player list of a contest: how it is filled from server text or by hand, compared,
 * stored in an archive and ranked against a result. ReadServerText is told the draw's match count,
 * while ComputeRanking takes none and follows the global count that SetNbMatch sets. Ranking fills
 * counters inside the list for the getters to read, whereas CountGoodResults writes to a Counts
 * the caller owns; the last test holds the two to the same answers.
 */
#include "model/concours_players.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/grid_factory.h"
#include "platform/archive.h"
#include "platform/random.h"

namespace {

// A prediction as the server's text gives it: no sign beyond its n matches.
CGrid GridOf(const std::string& text, int n) {
    CGrid g;
    // Every match is cleared first because ParseText is told of only n of them; the rest then
    // compare as 0 whatever a new CGrid holds.
    for (int m = 0; m < kMaxMatches; ++m) g.SetSignSet(m, 0);
    g.ParseText(text, n);
    return g;
}

std::string Player(int id, const std::string& name, const std::string& tipso) {
    return "<player><id>" + std::to_string(id) + "</id><name>" + name + "</name><tipso>" + tipso +
           "</tipso></player>";
}

// The match count is global and several tests change it, so it is reset on both sides of a test; a
// 4 or 7 left behind would change what the next one ranks.
class ConcoursPlayers : public ::testing::Test {
protected:
    void SetUp() override { ResetGridSettings(); }
    void TearDown() override { ResetGridSettings(); }
};

TEST_F(ConcoursPlayers, ReadsPlayersWithEntitiesAndMultiSignPredictions) {
    CConcoursPlayers players;
    const std::string text = "<nbPlayer>2</nbPlayer>" + Player(11, "Ren&eacute; &amp; fils", "1;N2;2;1N2;1;X;2") +
                             Player(12, "Zo&euml;", "2,2,2,2,2,2,2,1");
    EXPECT_TRUE(players.ReadServerText(text, 7));
    ASSERT_EQ(players.GetCount(), 2);
    int32_t id = 0;
    std::string name;
    CGrid prediction;
    ASSERT_TRUE(players.GetPlayer(0, id, name, prediction));
    EXPECT_EQ(id, 11);
    EXPECT_EQ(name, "René & fils");
    // The text has X for the sixth match and the expected grid has N, so both letters must give
    // the same sign.
    EXPECT_TRUE(prediction.IsEqual(GridOf("1;N2;2;1N2;1;N;2", 7)));
    EXPECT_EQ(prediction.GetSignSet(1), SIGN_N | SIGN_2);
    EXPECT_EQ(prediction.GetSignSet(3), SIGN_ALL);
    // Read over the draw's 7 matches: the eighth sign is not taken.
    EXPECT_EQ(players.GetPrediction(1).GetSignSet(7), 0);
    EXPECT_EQ(players.GetName(1), "Zoë");
    EXPECT_EQ(GetNbMatch(), 15);
    EXPECT_FALSE(players.GetPlayer(2, id, name, prediction));
}

TEST_F(ConcoursPlayers, ACountOfNoneOrZeroKeepsThePlayersHeld) {
    CConcoursPlayers players;
    players.Add(1, "a", CGrid());
    // No tag, zero and a negative count behave alike. The second text does carry player 5, so a
    // reader that ignored the count would change the list.
    for (const std::string& text :
         std::vector<std::string>{"", "<nbPlayer>0</nbPlayer>" + Player(5, "b", "1"), "<nbPlayer>-3</nbPlayer>"}) {
        players.ReadServerText(text, 15);
        ASSERT_EQ(players.GetCount(), 1) << text;
        EXPECT_EQ(players.GetId(0), 1);
    }
}

TEST_F(ConcoursPlayers, MissingNameOrPredictionStillAddsThePlayer) {
    CConcoursPlayers players;
    players.ReadServerText("<nbPlayer>1</nbPlayer><id>7</id>", 15);
    ASSERT_EQ(players.GetCount(), 1);
    EXPECT_EQ(players.GetId(0), 7);
    EXPECT_EQ(players.GetName(0), "");
    for (int m = 0; m < kMaxMatches; ++m) EXPECT_EQ(players.GetPrediction(0).GetSignSet(m), 0) << m;
}

TEST_F(ConcoursPlayers, PredictionsOfALongerDrawHoldOnlyTheirOwnSigns) {
    // Read while the game being edited has 7 matches, then the game takes the draw's 15.
    SetNbMatch(7);
    CConcoursPlayers players;
    // The 15 passed here decides how many signs are taken. If the global 7 did, matches 8 to 15
    // would be left without their sign once the game grows.
    players.ReadServerText("<nbPlayer>1</nbPlayer>" + Player(3, "a", "2;2;2;2;2;2;2;2;2;2;2;2;2;2;2"), 15);
    SetNbMatch(15);
    ASSERT_EQ(players.GetCount(), 1);
    for (int m = 0; m < 15; ++m) EXPECT_EQ(players.GetPrediction(0).GetSignSet(m), SIGN_2) << m;
    EXPECT_EQ(players.GetPrediction(0).GetSignSet(15), 0);

    CPackedGrid allHome;
    for (int m = 0; m < 15; ++m) allHome.SetSign(m, SIGN_1);
    CConcoursPlayers::Counts counts;
    players.CountGoodResults(allHome, 15, counts);
    EXPECT_EQ(counts.exact[0], 1);
    EXPECT_DOUBLE_EQ(counts.mean, 0);
}

TEST_F(ConcoursPlayers, AWrongCountStopsAtTheFirstPlayerWithoutAnId) {
    CConcoursPlayers players;
    // The announced count is only an upper limit: after players 1 and 2 the text has a name but no
    // id, which ends the read.
    players.ReadServerText("<nbPlayer>2000000000</nbPlayer>" + Player(1, "a", "1") + Player(2, "b", "2") +
                               "<name>c</name>",
                           15);
    EXPECT_EQ(players.GetCount(), 2);
}

TEST_F(ConcoursPlayers, TheServerCountIsCapped) {
    std::string text = "<nbPlayer>2000000000</nbPlayer>";
    // A bare id is enough to add a player, so the text really holds ten more than the cap and only
    // the cap can end the read there.
    for (int i = 0; i < CConcoursPlayers::kMaxServerPlayers + 10; ++i) text += "<id>" + std::to_string(i) + "</id>";
    CConcoursPlayers players;
    players.ReadServerText(text, 15);
    EXPECT_EQ(players.GetCount(), CConcoursPlayers::kMaxServerPlayers);
}

TEST_F(ConcoursPlayers, ALongNameIsCutWithoutSplittingACharacter) {
    // In UTF-8 é takes two bytes, here the last one allowed and the first one beyond. A cut at the
    // limit would keep half of it, so the name ends one byte earlier.
    const std::string name = std::string(CConcoursPlayers::kMaxServerNameBytes - 1, 'a') + "é" + "zzz";
    CConcoursPlayers players;
    players.ReadServerText("<nbPlayer>1</nbPlayer>" + Player(1, name, "1"), 15);
    EXPECT_EQ(players.GetName(0), std::string(CConcoursPlayers::kMaxServerNameBytes - 1, 'a'));
}

TEST_F(ConcoursPlayers, IsEqualComparesIdsNamesAndPredictionsInOrder) {
    CConcoursPlayers a;
    a.Add(1, "x", GridOf("1;2;N", 3));
    a.Add(2, "y", GridOf("2;2;2", 3));
    CConcoursPlayers b;
    b.Assign(a);
    EXPECT_TRUE(b.IsEqual(a));
    struct Case {
        const char* what;
        int32_t id;
        const char* name;
        const char* tipso;
    } cases[] = {{"id", 3, "y", "2;2;2"}, {"name", 2, "Y", "2;2;2"}, {"prediction", 2, "y", "2;2;1"}};
    for (const Case& c : cases) {
        CConcoursPlayers other;
        other.Add(1, "x", GridOf("1;2;N", 3));
        other.Add(c.id, c.name, GridOf(c.tipso, 3));
        EXPECT_FALSE(other.IsEqual(a)) << c.what;
    }
    // This list is an exact prefix of a, so only the number of players tells them apart.
    CConcoursPlayers shorter;
    shorter.Add(1, "x", GridOf("1;2;N", 3));
    EXPECT_FALSE(shorter.IsEqual(a));
}

TEST_F(ConcoursPlayers, SerializeRoundTripsAndADamagedCountLeavesThePlayers) {
    CConcoursPlayers a;
    a.Add(-5, "Ré", GridOf("1N;2;N", 3));
    a.Add(9, "", GridOf("2", 1));
    CArchive out;
    a.Serialize(out);
    // count, then per player id, name length + text (2 bytes in code page 1252), grid.
    EXPECT_EQ(out.Bytes().size(), 4u + (4 + 1 + 2 + 64) + (4 + 1 + 0 + 64));
    CArchive in(out.TakeBytes());
    CConcoursPlayers b;
    b.Serialize(in);
    EXPECT_TRUE(b.IsEqual(a));

    // The archive announces a million players but holds only four more bytes. The error must leave
    // the held list alone, which is why b still equals a.
    CArchive huge;
    huge << int32_t{1000000};
    huge << int32_t{1};
    CArchive hugeIn(huge.TakeBytes());
    EXPECT_THROW(b.Serialize(hugeIn), CArchiveException);
    EXPECT_TRUE(b.IsEqual(a));
}

TEST_F(ConcoursPlayers, RankingCountsUnplayedMatchesAsGood) {
    SetNbMatch(4);
    CConcoursPlayers players;
    players.Add(1, "all right", GridOf("1;N;2;1", 4));
    players.Add(2, "two wrong", GridOf("2;N;1;2", 4));
    players.Add(3, "double", GridOf("12;2;2;N", 4));
    players.Add(4, "no tip", CGrid());
    // The last match is not played yet.
    const CGrid result = GridOf("1;N;2;-", 4);
    players.ComputeRanking(result);
    // Good results: 4, 2 (match 2 and the unplayed one), 3 (match 1, 3 and the unplayed one), 1.
    EXPECT_EQ(players.GetExactCount(4), 1);
    EXPECT_EQ(players.GetExactCount(3), 1);
    EXPECT_EQ(players.GetExactCount(2), 1);
    EXPECT_EQ(players.GetExactCount(1), 1);
    EXPECT_EQ(players.GetExactCount(0), 0);
    EXPECT_EQ(players.GetAtLeastCount(0), 4);
    EXPECT_EQ(players.GetAtLeastCount(3), 2);
    EXPECT_EQ(players.GetAtLeastCount(5), 0);
    // GetPlayersWith gives positions in the list, not ids: the player with 2 good results has id 2
    // but index 1.
    EXPECT_EQ(players.GetPlayersWith(2), std::vector<int32_t>{1});
    EXPECT_EQ(players.GetPlayersWith(3), std::vector<int32_t>{2});
    EXPECT_DOUBLE_EQ(players.GetMean(), 10.0 / 4);

    // A second ranking starts afresh.
    players.ComputeRanking(GridOf("1;N;2;1", 4));
    // The results are now 4, 1, 2 and 0. Counters kept from the first ranking would make the
    // at-least-0 count 8 instead of 4.
    EXPECT_EQ(players.GetPlayersWith(4), std::vector<int32_t>{0});
    EXPECT_EQ(players.GetAtLeastCount(0), 4);

    CConcoursPlayers none;
    none.ComputeRanking(result);
    EXPECT_EQ(none.GetMean(), 0);
    EXPECT_EQ(none.GetAtLeastCount(0), 0);
}

TEST_F(ConcoursPlayers, CountGoodResultsAgreesWithTheRanking) {
    SRand(7);
    for (const int n : {3, 7, 15, 16}) {
        // ComputeRanking gets its match count from the global and CountGoodResults from n, so the
        // two must agree before the answers can be compared.
        SetNbMatch(n);
        CConcoursPlayers players;
        for (int p = 0; p < 200; ++p) {
            CGrid g;
            // Masks 0 to 7 give every mix of the three signs, none included. Matches beyond n are
            // filled too, so one side counting past the game would show as a difference.
            for (int m = 0; m < kMaxMatches; ++m) g.SetSignSet(m, static_cast<uint8_t>(RandBelow(8)));
            players.Add(p, "", g);
        }
        for (int trial = 0; trial < 50; ++trial) {
            CPackedGrid result;
            // Mostly single signs, with some unplayed and some multiple nibbles.
            for (int m = 0; m < kMaxMatches; ++m) {
                // Six of the nine entries are single signs, 0 is an unplayed match, and 3 and 7
                // hold several signs. RandBelow(9) has to follow the length of this table.
                static constexpr uint8_t kSets[] = {1, 2, 4, 1, 2, 4, 0, 3, 7};
                result.SetSign(m, kSets[RandBelow(9)]);
            }
            CGrid asGrid;
            PackedGridToGrid(&result, asGrid);
            players.ComputeRanking(asGrid);
            CConcoursPlayers::Counts counts;
            players.CountGoodResults(result, n, counts);
            for (int k = 0; k < CConcoursPlayers::kGoodCounts; ++k) {
                ASSERT_EQ(counts.exact[k], players.GetExactCount(k)) << n << " " << k;
                ASSERT_EQ(counts.atLeast[k], players.GetAtLeastCount(k)) << n << " " << k;
            }
            ASSERT_DOUBLE_EQ(counts.mean, players.GetMean());
        }
    }
}

}  // namespace
