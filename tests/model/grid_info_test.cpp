/*
 * Builds tagged text answers, feeds them to CGridInfo::ReadServerText and checks what the record
 * then holds. Answer makes the text, so a test changes one property or appends elements and looks
 * at what was taken, refused or kept. Further tests call ParseRepartition directly, or use a
 * record filled from an answer to check the most and least played grids, Assign, IsDifferent and
 * Serialize. Grid settings and the text manager are shared by the whole process, so the fixture
 * resets both around the tests.
 */
#include "model/grid_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_manager.h"
#include "platform/archive.h"

namespace {

// The value goes in as it is, without escaping, which is what lets the result of one Tag call be
// nested in another.
std::string Tag(const std::string& key, const std::string& value) { return "<" + key + ">" + value + "</" + key + ">"; }

// Numbers in the text start at 1 while the record's slots start at 0: Match(7, ...) is read back
// with GetHomeName(6).
std::string Match(int num, const std::string& home, const std::string& away) {
    return Tag("match", Tag("num", std::to_string(num)) + Tag("team1", home) + Tag("team2", away));
}

// One group per match, closed by '-', with three values split by ';' in the order 1, N, 2. Comma
// and point decimals are mixed on purpose, so 45,6 must read as 45.6. The ties in matches 4 to 7
// serve the most and least played test.
const char* const kSevenMatches = "50;30;20-45,6;30,6;23,8-10;10;80-33.3;33.3;33.3-0.4;0.4;99.2-60;20;20-20;60;20-";

// The defaults give an answer that is taken in full. timestamp and downloadDate hold a whole
// element, so an empty string removes it from the text, whereas type holds only the value.
// Designated initializers follow the declaration order, so matches has to stay ahead of
// withConcours.
struct Answer {
    std::string timestamp = Tag("timestamp", "1700000000");
    std::string downloadDate = Tag("downloadDate", "2024-03-01 10:00:00");
    std::string type = "LF7";
    bool withId715 = true;
    int matches = 7;
    bool withConcours = true;

    std::string Text() const {
        std::string t = timestamp + downloadDate + Tag("id", "4242") + Tag("type", type) + Tag("price", "1.5") +
                        Tag("name", "LotoFoot 7 n°12") + Tag("eventType", "L1") + Tag("date", "02/03/2024") +
                        Tag("hour", "20h00");
        if (withId715) t += Tag("id715", "715");
        t += Tag("firstRank", "120000") + Tag("status", "open") + Tag("repartition", kSevenMatches);
        for (int m = 1; m <= matches; ++m) t += Match(m, "Home " + std::to_string(m), "Away " + std::to_string(m));
        // Players are not wrapped one by one: id, name and tipso simply repeat after nbPlayer.
        // Their id tag is the same as the record's own, which comes earlier in the text. The seven
        // signs include a set, N2, and an X that is expected to read as SIGN_N.
        if (withConcours)
            t += Tag("concours", Tag("nbPlayer", "2") + Tag("id", "11") + Tag("name", "Ren&eacute;") +
                                     Tag("tipso", "1;N2;2;1N2;1;1;X") + Tag("id", "12") + Tag("name", "Bob") +
                                     Tag("tipso", "2;2;2;2;2;2;2"));
        return t;
    }
};

class GridInfo : public ::testing::Test {
protected:
    // Some tests switch the language or the number of matches. Without this reset, the default
    // name and the expected 15 matches would depend on which test ran before.
    void SetUp() override {
        ResetGridSettings();
        CTextManager::DeleteInstance();
    }
    void TearDown() override {
        ResetGridSettings();
        CTextManager::DeleteInstance();
    }
};

TEST_F(GridInfo, ANewRecordIsAUserGrid) {
    const CGridInfo r;
    EXPECT_EQ(r.GetId(), -1);
    EXPECT_EQ(r.GetId715(), -1);
    EXPECT_EQ(r.GetName(), "Grid created by yourself");
    EXPECT_EQ(r.GetMatchCount(), 0);
    EXPECT_EQ(r.GetFirstRank(), 500000);
    EXPECT_EQ(r.GetEstimator().GetAmount(), 500000);
    EXPECT_EQ(r.GetTimestamp(), 0);
    EXPECT_EQ(r.GetStakeNumber(), -1);
    EXPECT_EQ(r.GetPayout(0), 0);
    // The name follows the language in force, so a second record is constructed after the switch
    // instead of asking the first one again.
    CTextManager::SetLanguage(kLanguageFrench);
    CGridInfo french;
    EXPECT_EQ(french.GetName(), "Grille éditée manuellement");
}

TEST_F(GridInfo, AFullElementFillsEveryField) {
    CGridInfo r;
    EXPECT_TRUE(r.ReadServerText(Answer().Text()));
    EXPECT_EQ(r.GetId(), 4242);
    EXPECT_EQ(r.GetId715(), 715);
    EXPECT_EQ(r.GetType(), "LF7");
    EXPECT_EQ(r.GetName(), "LotoFoot 7 n°12");
    EXPECT_EQ(r.GetMatchCount(), 7);
    EXPECT_FLOAT_EQ(r.GetPrice(), 1.5f);
    EXPECT_EQ(r.GetEventType(), "L1");
    EXPECT_EQ(r.GetDate(), "02/03/2024");
    EXPECT_EQ(r.GetHour(), "20h00");
    EXPECT_EQ(r.GetStatus(), "open");
    EXPECT_EQ(r.GetRepartitionText(), kSevenMatches);
    EXPECT_EQ(r.GetDownloadDate(), "2024-03-01 10:00:00");
    EXPECT_EQ(r.GetFirstRank(), 120000);
    EXPECT_EQ(r.GetTimestamp(), 1700000000);
    EXPECT_EQ(r.GetTeamNames().GetHomeName(6), "Home 7");
    EXPECT_EQ(r.GetTeamNames().GetAwayName(0), "Away 1");
    // Slot 7 is the first one past the seven matches, and it stays empty.
    EXPECT_EQ(r.GetTeamNames().GetHomeName(7), "");

    const CConcoursPlayers& p = r.GetPlayers();
    ASSERT_EQ(p.GetCount(), 2);
    EXPECT_EQ(p.GetId(0), 11);
    EXPECT_EQ(p.GetName(0), "René");
    // A prediction is a set of signs held as bits: "N2" gives two of them and "1N2" gives
    // SIGN_ALL.
    EXPECT_EQ(p.GetPrediction(0).GetSignSet(1), SIGN_N | SIGN_2);
    EXPECT_EQ(p.GetPrediction(0).GetSignSet(3), SIGN_ALL);
    EXPECT_EQ(p.GetPrediction(0).GetSignSet(6), SIGN_N);
    EXPECT_EQ(p.GetId(1), 12);

    // The estimator follows the distribution and the amount.
    EXPECT_EQ(r.GetEstimator().GetAmount(), 120000);
    EXPECT_DOUBLE_EQ(r.GetEstimator().GetRepartition().Get(1, 0), 45.6);
    // Past the record's last match the distribution holds 100 on the first sign, not zeros.
    EXPECT_DOUBLE_EQ(r.GetEstimator().GetRepartition().Get(7, 0), 100);
    // The game being edited keeps its number of matches.
    EXPECT_EQ(GetNbMatch(), 15);
}

// An LF type needs id715, and without it the record is not taken and both ids stay at -1. A Stoto
// record is taken without it and gets 0, so -1 and 0 mean different things here.
TEST_F(GridInfo, Id715IsReadForLotoFootTypesOnly) {
    struct Case {
        const char* type;
        bool withId715;
        bool taken;
        int32_t id715;
    } cases[] = {
        {"LF15", false, false, -1},
        {"LF15", true, true, 715},
        {"Stoto", false, true, 0},
        // Another type does not look for the key, so a stray one is ignored.
        {"Stoto", true, true, 0},
    };
    for (const Case& c : cases) {
        Answer a;
        a.type = c.type;
        a.withId715 = c.withId715;
        CGridInfo r;
        EXPECT_EQ(r.ReadServerText(a.Text()), c.taken) << c.type;
        EXPECT_EQ(r.GetId(), c.taken ? 4242 : -1) << c.type;
        EXPECT_EQ(r.GetId715(), c.id715) << c.type;
        // Names, status, players and download date are kept even when the record is not taken.
        EXPECT_EQ(r.GetTeamNames().GetHomeName(0), "Home 1");
        EXPECT_EQ(r.GetStatus(), "open");
        EXPECT_EQ(r.GetPlayers().GetCount(), 2);
        EXPECT_EQ(r.GetDownloadDate(), "2024-03-01 10:00:00");
    }
}

TEST_F(GridInfo, AnAnswerWithoutTimestampOrWithTimestampZeroStoresOnlyTheDownloadDate) {
    for (const std::string& timestamp : std::vector<std::string>{"", Tag("timestamp", "0")}) {
        Answer a;
        a.timestamp = timestamp;
        CGridInfo r;
        // The result is not checked here; the test is about which fields change.
        r.ReadServerText(a.Text());
        EXPECT_EQ(r.GetDownloadDate(), "2024-03-01 10:00:00");
        EXPECT_EQ(r.GetId(), -1);
        EXPECT_EQ(r.GetStatus(), "");
        EXPECT_EQ(r.GetTeamNames().GetHomeName(0), "");
        EXPECT_EQ(r.GetPlayers().GetCount(), 0);
    }
    // The timestamp is present this time and only the download date is missing. The old date is
    // replaced by an empty one, not kept, and the call returns false.
    CGridInfo r;
    r.SetDownloadDate("old");
    Answer a;
    a.downloadDate.clear();
    EXPECT_FALSE(r.ReadServerText(a.Text()));
    EXPECT_EQ(r.GetDownloadDate(), "");
}

TEST_F(GridInfo, TwoNamedMatchesAreNotTakenButTheirNamesAre) {
    Answer a;
    a.matches = 2;
    CGridInfo r;
    EXPECT_FALSE(r.ReadServerText(a.Text()));
    EXPECT_EQ(r.GetId(), -1);
    EXPECT_EQ(r.GetTeamNames().GetAwayName(1), "Away 2");
    // The predictions are still read over at least 3 matches.
    EXPECT_EQ(r.GetPlayers().GetPrediction(0).GetSignSet(2), SIGN_2);
    // The text has 1N2 for the fourth match, but reading stops after three, so the slot is empty.
    EXPECT_EQ(r.GetPlayers().GetPrediction(0).GetSignSet(3), 0);
}

TEST_F(GridInfo, FortyMatchElementsStayWithinSixteenMatches) {
    std::string text = Answer{.matches = 0, .withConcours = false}.Text();
    for (int m = 1; m <= 40; ++m) text += Match(m, "H", "A");
    text += Tag("concours", Tag("nbPlayer", "1") + Tag("id", "1") +
                                Tag("tipso", "1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1"));
    CGridInfo r;
    // The type is still LF7, so the count of 16 comes from the named matches and not from the
    // type. The player has no name element and more signs than there are slots.
    EXPECT_TRUE(r.ReadServerText(text));
    EXPECT_EQ(r.GetMatchCount(), 16);
    EXPECT_EQ(r.GetTeamNames().GetHomeName(15), "H");
    EXPECT_EQ(r.GetPlayers().GetPrediction(0).GetSignSet(15), SIGN_1);
    EXPECT_EQ(GetNbMatch(), 15);

    // A repeated element names its match once: 40 times match 1 is one named match.
    std::string repeated = Answer{.matches = 0}.Text();
    for (int m = 0; m < 40; ++m) repeated += Match(1, "H", "A");
    CGridInfo s;
    EXPECT_FALSE(s.ReadServerText(repeated));
    EXPECT_EQ(s.GetMatchCount(), 0);

    // A 15-match draw whose last match comes twice stays a 15-match draw.
    std::string twice = Answer{.matches = 15, .withConcours = false}.Text() + Match(15, "Home 15", "Away 15");
    CGridInfo t;
    EXPECT_TRUE(t.ReadServerText(twice));
    EXPECT_EQ(t.GetMatchCount(), 15);
}

TEST_F(GridInfo, MatchNumbersOutsideTheSlotsAndHalfNamedMatchesDoNotCount) {
    std::string text = Answer{.matches = 0, .withConcours = false}.Text();
    // Valid numbers run from 1 to 16. Matches 2 and 3 are the only ones with both names, which
    // makes two, one short of the three a record needs. Counting 0, 17, -1 or the half-named match
    // 1 would get the record taken.
    text += Match(0, "A", "B") + Match(17, "A", "B") + Match(-1, "A", "B") + Match(1, "A", "") + Match(2, "C", "D") +
            Match(3, "E", "F");
    CGridInfo r;
    EXPECT_FALSE(r.ReadServerText(text));
    // The half-named match still stores the name it has.
    EXPECT_EQ(r.GetTeamNames().GetHomeName(0), "A");
    EXPECT_EQ(r.GetTeamNames().GetAwayName(0), "");
    EXPECT_EQ(r.GetId(), -1);
}

TEST_F(GridInfo, HostileAnswersAreHandled) {
    CGridInfo r;
    r.ReadServerText(Answer().Text());

    // Too long: not read at all.
    std::string junk(10u << 20, 'x');
    // At 10 MiB the text is refused before any field changes, so the earlier record survives
    // whole, download date included. The next text, a little over 6 MiB, is within the bound.
    EXPECT_FALSE(r.ReadServerText(junk));
    EXPECT_EQ(r.GetId(), 4242);
    EXPECT_EQ(r.GetDownloadDate(), "2024-03-01 10:00:00");

    // Within the bound, tags that never close and repeated openings cost one pass.
    std::string opens = Answer().Text().substr(0, 200);
    while (opens.size() < (6u << 20)) opens += "<match><num><id></name>";
    CGridInfo s;
    // The first 200 bytes still hold the timestamp and the id 4242, but no match gets named, so
    // the id must stay at -1.
    s.ReadServerText(opens);
    EXPECT_EQ(s.GetId(), -1);

    // Every closing tag missing.
    std::string unclosed = Answer().Text();
    // Dropping just the two characters turns <id>4242</id> into <id>4242id>, leaving the opening
    // tags and values in place.
    for (size_t pos; (pos = unclosed.find("</")) != std::string::npos;) unclosed.erase(pos, 2);
    CGridInfo t;
    EXPECT_FALSE(t.ReadServerText(unclosed));
    EXPECT_EQ(t.GetId(), -1);

    // A huge player count with few players.
    std::string huge = Answer{.withConcours = false}.Text() +
                       Tag("concours", Tag("nbPlayer", "2000000000") + Tag("id", "1") + Tag("id", "2"));
    // The count comes from the players found, so the announced two billion must not drive a loop
    // or an allocation.
    CGridInfo u;
    EXPECT_TRUE(u.ReadServerText(huge));
    EXPECT_EQ(u.GetPlayers().GetCount(), 2);

    // Numbers out of every range.
    std::string numbers = Answer().Text();
    // find returns the first 4242, which is the record's id. It is far too large for 32 bits and
    // is expected to stop at INT32_MAX.
    numbers.replace(numbers.find("4242"), 4, "99999999999999999999999");
    numbers.replace(numbers.find("1700000000"), 10, "4000000000");
    CGridInfo v;
    EXPECT_TRUE(v.ReadServerText(numbers));
    EXPECT_EQ(v.GetId(), INT32_MAX);
    // 4000000000 is above INT32_MAX (2147483647) but fits in 32 unsigned bits, hence the cast
    // before comparing.
    EXPECT_EQ(static_cast<uint32_t>(v.GetTimestamp()), 4000000000u);
}

TEST_F(GridInfo, RoundedDistribution) {
    // Rounding works on the three values together, to reach 100. Taken singly, 45,6 30,6 23,8
    // would give 46, 31, 24, or 101, so the second becomes 30. Three times 33.3 would give 99, so
    // the third becomes 34. The last case, 34;34;33, adds up to 101 and is left as it is.
    struct Case {
        const char* text;
        double expected[3];
    } cases[] = {
        {"33.3;33.3;33.3-", {33, 33, 34}},
        {"33.4;33.3;33.3-", {33, 33, 34}},
        {"0.4;0.4;99.2-", {0, 0, 100}},
        {"45,6;30,6;23,8-", {46, 30, 24}},
        {"50.5;49.5;0-", {51, 49, 0}},
        {"33;33;33-", {33, 33, 34}},
        {"34;34;33-", {34, 34, 33}},
    };
    for (const Case& c : cases) {
        // The first match of a longer text, so the 3-match rule does not end the reading.
        const std::string text = std::string(c.text) + "1;1;1-1;1;1-1;1;1-";
        // The third argument asks for rounding and the fourth is the number of matches to read.
        CRepartition r;
        EXPECT_TRUE(ParseRepartition(text, r, true, 4)) << c.text;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(r.Get(0, k), c.expected[k]) << c.text << " " << k;
    }
    CRepartition raw;
    ParseRepartition("45,6;30,6;23,8-1;1;1-1;1;1-", raw, false, 3);
    EXPECT_DOUBLE_EQ(raw.Get(0, 0), 45.6);
    EXPECT_DOUBLE_EQ(raw.Get(0, 2), 23.8);
}

TEST_F(GridInfo, ShortDistributions) {
    CRepartition r;
    EXPECT_FALSE(ParseRepartition("", r, false, 15));
    EXPECT_EQ(r.Get(0, 0), 100);

    // Two groups are too few, hence false, yet both are stored. The third match, where the text
    // ran out, becomes 0/0/0, and the slots after it hold 100 on the first sign.
    EXPECT_FALSE(ParseRepartition("50;30;20-40;40;20-", r, false, 15));
    EXPECT_EQ(r.Get(1, 1), 40);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(r.Get(2, k), 0);
    EXPECT_EQ(r.Get(3, 0), 100);

    const std::string seven = kSevenMatches;
    // From three matches on, a short text is accepted. Matches 8 to 15 are asked for but absent
    // and become zeros, while slot 15 lies beyond the 15 requested and keeps 100 on the first
    // sign.
    EXPECT_TRUE(ParseRepartition(seven, r, false, 15));
    EXPECT_EQ(r.Get(6, 1), 60);
    for (int m = 7; m < 15; ++m)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(r.Get(m, k), 0) << m;
    EXPECT_EQ(r.Get(15, 0), 100);

    // A text that stops within a match after the third: the rest of it is the value.
    EXPECT_TRUE(ParseRepartition("1;1;1-1;1;1-1;1;1-50;25", r, false, 4));
    EXPECT_EQ(r.Get(3, 0), 50);
    EXPECT_EQ(r.Get(3, 1), 25);
    EXPECT_EQ(r.Get(3, 2), 0);

    // Numbers that are no percentage count as 0.
    EXPECT_TRUE(ParseRepartition("nan;inf;1e999-1;1;1-1;1;1-", r, false, 3));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(r.Get(0, k), 0);
}

TEST_F(GridInfo, TheDistributionIsReadOverTheRecordsOwnMatches) {
    CGridInfo r;
    r.ReadServerText(Answer().Text());
    // Set after reading, so that GetRepartition itself is tested: with the global count at 3,
    // match 7 must still come out as 60 on N.
    SetNbMatch(3);
    const CRepartition d = r.GetRepartition(true);
    EXPECT_EQ(d.Get(6, 1), 60);
    EXPECT_EQ(d.Get(7, 0), 100);
    // 45.6 comes back as 46 because true asks for rounded values.
    EXPECT_EQ(d.Get(1, 0), 46);
}

TEST_F(GridInfo, MostAndLeastPlayedGrids) {
    CGridInfo r;
    r.ReadServerText(Answer().Text());
    const CPackedGrid most = r.GetMostPlayedGrid();
    const CPackedGrid least = r.GetLeastPlayedGrid();
    // Per match: 50/30/20, 45.6/30.6/23.8, 10/10/80, 33.3 x3, 0.4/0.4/99.2, 60/20/20, 20/60/20.
    const uint8_t expectedMost[] = {SIGN_1, SIGN_1, SIGN_2, SIGN_1, SIGN_2, SIGN_1, SIGN_N};
    // On a tie the earliest sign wins, for least as for most: 60/20/20 gives N and 20/60/20 gives
    // 1. Match 4 also shows that unrounded values are compared, since 33/33/34 would make 2 the
    // most played.
    const uint8_t expectedLeast[] = {SIGN_2, SIGN_2, SIGN_1, SIGN_1, SIGN_1, SIGN_N, SIGN_1};
    for (int m = 0; m < 7; ++m) {
        EXPECT_EQ(most.GetSign(m), expectedMost[m]) << m;
        EXPECT_EQ(least.GetSign(m), expectedLeast[m]) << m;
    }
    for (int m = 7; m < kMaxMatches; ++m) {
        EXPECT_EQ(most.GetSign(m), 0);
        EXPECT_EQ(least.GetSign(m), 0);
    }

    Answer other;
    other.type = "Stoto";
    CGridInfo stoto;
    stoto.ReadServerText(other.Text());
    CGridInfo user;
    // Neither grid uses a distribution. The Stoto answer carries the same text, where match 3 has
    // 80 on sign 2, and still gets sign 1 as most played in all slots.
    for (const CGridInfo* g : {&stoto, &user}) {
        for (int m = 0; m < kMaxMatches; ++m) {
            EXPECT_EQ(g->GetMostPlayedGrid().GetSign(m), SIGN_1);
            EXPECT_EQ(g->GetLeastPlayedGrid().GetSign(m), SIGN_2);
        }
    }
}

TEST_F(GridInfo, AssignKeepsStatusAndResetsLastTestOnlyForAnotherDraw) {
    CGridInfo source;
    source.ReadServerText(Answer().Text());
    source.SetStatus("closed");

    CGridInfo same;
    same.ReadServerText(Answer().Text());
    same.SetStatus("mine");
    same.SetPayout(0, 1234.5);
    same.SetWinners(16, 3);
    same.SetStakeNumber(7);
    // Both records have id 4242, so this is the same draw and its payouts, winners and stake
    // number are kept.
    same.Assign(source);
    EXPECT_EQ(same.GetStatus(), "mine");
    EXPECT_EQ(same.GetPayout(0), 1234.5);
    EXPECT_EQ(same.GetWinners(16), 3);
    EXPECT_EQ(same.GetStakeNumber(), 7);
    EXPECT_FALSE(same.IsDifferent(source));

    // A new record has id -1, so assigning 4242 makes it another draw and the values set here must
    // be cleared.
    CGridInfo user;
    user.SetPayout(0, 99);
    user.SetWinners(0, 1);
    user.SetStakeNumber(4);
    user.Assign(source);
    EXPECT_EQ(user.GetPayout(0), 0);
    EXPECT_EQ(user.GetWinners(0), 0);
    EXPECT_EQ(user.GetStakeNumber(), -1);
    EXPECT_EQ(user.GetId715(), 715);
    EXPECT_EQ(user.GetDownloadDate(), source.GetDownloadDate());
    EXPECT_EQ(user.GetTimestamp(), 1700000000);
    EXPECT_TRUE(user.GetPlayers().IsEqual(source.GetPlayers()));
    EXPECT_EQ(user.GetEstimator().GetAmount(), 120000);
    EXPECT_DOUBLE_EQ(user.GetEstimator().GetRepartition().Get(0, 0), 50);
    EXPECT_FALSE(user.IsDifferent(source));
}

TEST_F(GridInfo, IsDifferentLooksAtTheDrawNotAtItsBookkeeping) {
    CGridInfo base;
    base.ReadServerText(Answer().Text());
    // Captureless lambdas convert to plain function pointers, which lets the table hold one change
    // per row.
    struct Case {
        const char* what;
        void (*change)(CGridInfo&);
        bool different;
    } cases[] = {
        {"first rank", [](CGridInfo& r) { r.SetFirstRank(1); }, true},
        {"distribution", [](CGridInfo& r) { r.SetRepartition("1;1;98-"); }, true},
        {"team", [](CGridInfo& r) { r.GetTeamNames().SetHomeName(3, "x"); }, true},
        {"players", [](CGridInfo& r) { r.GetPlayers().Add(1, "x", CGrid()); }, true},
        {"user grid", [](CGridInfo& r) { r.SetDefaultName(); }, true},
        {"download date", [](CGridInfo& r) { r.SetDownloadDate("later"); }, false},
        {"status", [](CGridInfo& r) { r.SetStatus("closed"); }, false},
        {"timestamp", [](CGridInfo& r) { r.SetTimestamp(5); }, false},
        {"payout", [](CGridInfo& r) { r.SetPayout(1, 5); }, false},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row keeps one change from hiding the effect of the next.
        CGridInfo changed = base;
        c.change(changed);
        EXPECT_EQ(changed.IsDifferent(base), c.different) << c.what;
    }
}

TEST_F(GridInfo, SerializeVersion7RoundTripsEveryStoredField) {
    CGridInfo a;
    a.ReadServerText(Answer().Text());
    a.SetPayout(0, 1234.5);
    a.SetWinners(2, 17);
    // Set to something other than -1, so that the -1 read back shows the value was not stored.
    a.SetStakeNumber(5);
    CArchive out;
    a.Serialize(out, 7);
    // An archive built empty is written to and one built from bytes is read from; Serialize
    // handles both directions.
    CArchive in(out.TakeBytes());
    CGridInfo b;
    b.Serialize(in, 7);
    EXPECT_EQ(in.Remaining(), 0u);
    // IsDifferent ignores status, timestamp, download date and payouts, so these are compared one
    // by one below.
    EXPECT_FALSE(b.IsDifferent(a));
    EXPECT_EQ(b.GetStatus(), "open");
    EXPECT_EQ(b.GetId715(), 715);
    EXPECT_EQ(b.GetTimestamp(), 1700000000);
    EXPECT_EQ(b.GetDownloadDate(), a.GetDownloadDate());
    EXPECT_FLOAT_EQ(b.GetPrice(), 1.5f);
    EXPECT_EQ(b.GetPayout(0), 1234.5);
    EXPECT_EQ(b.GetWinners(2), 17);
    // The drawn stake number has a place in the file but is written -1 and not read.
    EXPECT_EQ(b.GetStakeNumber(), -1);
    EXPECT_EQ(b.GetEstimator().GetAmount(), 120000);
    EXPECT_DOUBLE_EQ(b.GetEstimator().GetRepartition().Get(2, 2), 80);
}

TEST_F(GridInfo, SerializeVersion6HasNoContestAndTheDefaultFirstRank) {
    CGridInfo a;
    a.ReadServerText(Answer().Text());
    CArchive out;
    a.Serialize(out, 6);
    // Fields up to the distribution, then the 33 strings of the team names.
    CArchive in(out.TakeBytes());
    CGridInfo b;
    b.Serialize(in, 6);
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(b.GetId(), 4242);
    // The source had 120000, which version 6 does not carry. The reader falls back to 500000, and
    // the estimator has to follow.
    EXPECT_EQ(b.GetFirstRank(), 500000);
    EXPECT_EQ(b.GetEstimator().GetAmount(), 500000);
    EXPECT_EQ(b.GetPlayers().GetCount(), 0);
    EXPECT_EQ(b.GetTeamNames().GetHomeName(6), "Home 7");
}

TEST_F(GridInfo, ADamagedFileLeavesTheRecord) {
    CGridInfo a;
    a.ReadServerText(Answer().Text());
    CArchive out;
    a.Serialize(out, 7);
    std::vector<uint8_t> bytes = out.TakeBytes();
    // Only the tail is cut, so the id and other early fields are still readable. The record must
    // nevertheless stay as new, which means Serialize may change it only once the whole input has
    // been read.
    bytes.resize(bytes.size() - 10);
    CArchive in(bytes);
    CGridInfo b;
    EXPECT_THROW(b.Serialize(in, 7), CArchiveException);
    EXPECT_EQ(b.GetId(), -1);
    EXPECT_EQ(b.GetPlayers().GetCount(), 0);
}

}  // namespace
