/*
 * Tests the grid factory: counting and developing multiple grids into singles, filtering singles
 * through conditions, merging singles back into multiple grids, and the list, conversion and
 * statistics helpers around these. Grids are written as digit strings, one sign set per match, and
 * read back with SetsOf or as packed words. Development and recomposition are also compared with
 * plain reference versions kept here. The fixture installs a recording progress window and message
 * box, so tests can check what the user is shown and cancel at a chosen check. The match count is
 * process-wide and must be set before grids are counted or developed.
 */
#include "model/grid_factory.h"

#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <vector>

#include "base/progress.h"
#include "model/condition.h"
#include "model/grid_index.h"
#include "platform/message_box.h"
#include "platform/random.h"

namespace {

// What the progress window was told, one line per call.
struct ProgressLog {
    std::vector<std::string> calls;
    int cancelAtCheck = -1;  // answers cancelled from this IsCancelled call on
    // Numbers the IsCancelled calls from 0, so cancelAtCheck = 1 lets the first check pass and
    // cancels at the second.
    int checks = 0;
};

class CRecordingProgress : public IProgress {
public:
    // The factory gives each window away, so the window only refers to the fixture's log, which is
    // still there to be read after the window is gone.
    explicit CRecordingProgress(ProgressLog& log) : m_log(log) {}
    void Start() override { m_log.calls.push_back("Start"); }
    void SetTitle(const std::string& t) override { m_log.calls.push_back("Title " + t); }
    void SetText(const std::string& t) override { m_log.calls.push_back("Text " + t); }
    void ShowCancel(bool show) override { m_log.calls.push_back(show ? "Cancel shown" : "Cancel hidden"); }
    void SetRange(int32_t lo, int32_t hi) override {
        m_log.calls.push_back("Range " + std::to_string(lo) + " " + std::to_string(hi));
    }
    void SetPos(int32_t pos) override { m_log.calls.push_back("Pos " + std::to_string(pos)); }
    void SetCounter(int32_t n) override { m_log.calls.push_back("Counter " + std::to_string(n)); }
    // The value is left out: no test depends on the fraction.
    void SetProgress(float) override { m_log.calls.push_back("Progress"); }
    void PumpMessages() override { m_log.calls.push_back("Pump"); }
    bool IsCancelled() const override {
        // Counting works in a const method because the log is held by reference.
        const int check = m_log.checks++;
        return m_log.cancelAtCheck >= 0 && check >= m_log.cancelAtCheck;
    }
    void End() override { m_log.calls.push_back("End"); }

private:
    ProgressLog& m_log;
};

class GridFactoryTest : public testing::Test {
protected:
    void SetUp() override {
        ResetGridSettings();
        // The language is process-wide too, and one test switches it to French, so each test sets
        // it anew.
        CTextManager::SetLanguage(kLanguageEnglish);
        CLotoFootGridFactory texts;  // another test may have dropped the text table
        SetMessageBox(&messages);
        SetProgressFactory([this] { return std::make_unique<CRecordingProgress>(log); });
    }
    void TearDown() override {
        // The factory captures this fixture and the message box pointer leads to one of its
        // members, so both must be detached before the fixture is destroyed.
        SetProgressFactory(nullptr);
        SetMessageBox(nullptr);
        ResetGridSettings();
    }
    // Calls of the given kind ("Pos", "Counter"...) in order.
    std::vector<std::string> Calls(const std::string& kind) const {
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        std::vector<std::string> out;
        for (const std::string& c : log.calls)
            if (c.rfind(kind, 0) == 0) out.push_back(c);
        return out;
    }

    ProgressLog log;
    CRecordingMessageBox messages;
};

// One digit per match, the sign set 0..7 (1 = "1", 2 = draw, 4 = "2"); later matches empty.
CGrid MakeGrid(const std::string& sets) {
    CGrid g;
    // A new grid is not blank: outside the game it holds "1", as on match 15 of a 15-match game.
    // Clearing all 16 makes the digits the whole content.
    for (int m = 0; m < kMaxMatches; ++m) g.SetSignSet(m, 0);
    for (size_t m = 0; m < sets.size(); ++m) g.SetSignSet(static_cast<int>(m), static_cast<uint8_t>(sets[m] - '0'));
    return g;
}

CPackedGrid MakePacked(const std::string& sets) {
    CPackedGrid p;
    for (size_t m = 0; m < sets.size(); ++m) p.SetSign(static_cast<int>(m), static_cast<uint8_t>(sets[m] - '0'));
    return p;
}

// The reverse of MakePacked: "124" goes in and comes out for n = 3. An empty match reads as 0.
std::string SetsOf(const CPackedGrid& p, int n) {
    std::string s;
    for (int m = 0; m < n; ++m) s.push_back(static_cast<char>('0' + p.GetSign(m)));
    return s;
}

// The straight development: single i reads its digits in mixed radix, match 0 lowest.
std::vector<uint64_t> ReferenceDevelopment(const CGrid& g) {
    const int n = GetNbMatch();
    const int32_t count = CountSingleGrids(g);
    std::vector<uint64_t> words;
    // With 2, 2 and 3 signs on three matches, single 7 reads 7 % 2 = 1, then 3 % 2 = 1, then 1 % 3
    // = 1: the second sign on each. An empty match makes the count 0, so the loop never runs and c
    // is never 0 in the remainder.
    for (int32_t i = 0; i < count; ++i) {
        CPackedGrid p;
        int32_t rest = i;
        for (int m = 0; m < n; ++m) {
            const int c = g.GetSignCount(m);
            // GetSignIndex turns the digit into one of the signs held, and the shift turns that
            // into a sign set. For set 5, digit 1 is sign index 2, hence set 4.
            p.SetSign(m, static_cast<uint8_t>(1 << g.GetSignIndex(m, rest % c)));
            rest /= c;
        }
        words.push_back(p.Word());
    }
    return words;
}

// Takes the whole word, matches outside the game included, so stray bits there would also fail a
// comparison.
std::vector<uint64_t> Words(const CPackedGridList& l) {
    std::vector<uint64_t> words;
    for (const CPackedGrid* p : l) words.push_back(p->Word());
    return words;
}

CGrid RandomMultiple(int maxSingles) {
    const int n = GetNbMatch();
    CGrid g = MakeGrid("");
    int32_t count = 1;
    for (int m = 0; m < n; ++m) {
        // 1 to 7 leaves no match empty, so at least one single always exists.
        uint8_t set = static_cast<uint8_t>(1 + Rand() % 7);
        const int c = std::popcount(set);
        // Falls back to one sign when the drawn set would pass the limit, which keeps the product
        // at or below maxSingles. With 900 singles and a limit of 2000, a treble would give 2700
        // and is replaced.
        if (count * c > maxSingles) set = static_cast<uint8_t>(1 << (Rand() % 3));
        count *= std::popcount(set);
        g.SetSignSet(m, set);
    }
    return g;
}

TEST_F(GridFactoryTest, CountSingleGrids) {
    struct Case {
        int n;
        std::string sets;
        int32_t count;
    } cases[] = {
        {15, "111111111111111", 1},
        {15, "337111111111111", 12},        // 2 doubles and a treble
        {15, "777777777777707", 0},         // one empty match
        {5, "12477", 9},                    // matches outside the game are not looked at
        {5, "1247", 0},                     // ...but the game's empty ones are
        {16, "7777777777777777", 43046721},
    };
    // The game size changes from case to case, and CountSingleGrids looks only at the game's
    // matches: with 5 matches "12477" gives 1 * 1 * 1 * 3 * 3 = 9, while "1247" leaves match 4
    // empty and gives 0.
    for (const Case& c : cases) {
        SetNbMatch(c.n);
        EXPECT_EQ(CountSingleGrids(MakeGrid(c.sets)), c.count) << c.sets;
    }
    // The last case left 16 matches, where these 15-digit grids would have an empty match and
    // count as 0.
    SetNbMatch(15);
    CGridList list = CGridList::MakeEmpty();
    list.Add(MakeGrid("337111111111111"));
    list.Add(MakeGrid("777777777777707"));
    list.Add(MakeGrid("777111111111111"));
    EXPECT_EQ(CountSingleGridsOfArray(list), 12 + 0 + 27);
}

TEST_F(GridFactoryTest, DevelopsInOdometerOrder) {
    // 2 doubles and a treble on 15 matches: 12 singles; the first two differ only on the
    // first multiple match, first sign then second.
    const CPackedGridList singles = DevelopGrid(MakeGrid("1513111111171111"), false);
    ASSERT_EQ(singles.GetCount(), 12);
    // The pointer array ends with a null entry after the last grid.
    EXPECT_EQ(singles.Data()[12], nullptr);
    EXPECT_EQ(SetsOf(*singles[0], 16), "1111111111111110");
    EXPECT_EQ(SetsOf(*singles[1], 16), "1411111111111110");
    EXPECT_EQ(SetsOf(*singles[2], 16), "1112111111111110");
    // Single 11 is 1 + 1 * 2 + 2 * 4: the second sign on matches 1 and 3 and the third on match
    // 11. Match 15 stays 0, being outside the game.
    EXPECT_EQ(SetsOf(*singles[11], 16), "1412111111141110");
    EXPECT_EQ(singles[0]->CountDifferences(*singles[1]), 1);
    EXPECT_TRUE(messages.shown.empty());

    // A fixed seed gives the same random grids on each run.
    SRand(7);
    for (int n : {3, 7, 15, 16}) {
        SetNbMatch(n);
        for (int i = 0; i < 20; ++i) {
            const CGrid g = RandomMultiple(2000);
            EXPECT_EQ(Words(DevelopGrid(g, false)), ReferenceDevelopment(g)) << n;
        }
    }
}

TEST_F(GridFactoryTest, EmptyMatchDevelopsIntoNothing) {
    const CPackedGridList none = DevelopGrid(MakeGrid("777077777777777"), false);
    // An empty match gives a list that is not computed, with count -1, rather than a computed list
    // of length 0. It counts as no error, so no message appears.
    EXPECT_FALSE(none.IsComputed());
    EXPECT_EQ(none.GetCount(), -1);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(log.calls.empty());

    CGridList list = CGridList::MakeEmpty();
    list.Add(MakeGrid("311111111111111"));
    list.Add(MakeGrid("777077777777777"));
    list.Add(MakeGrid("141111111111111"));
    // Inside a list the grid with an empty match is passed over, and the others follow one another
    // in list order: 2 singles, none, then 1.
    const CPackedGridList all = DevelopGridArray(list);
    ASSERT_EQ(all.GetCount(), 3);
    EXPECT_EQ(SetsOf(*all[0], 2), "11");
    EXPECT_EQ(SetsOf(*all[1], 2), "21");
    EXPECT_EQ(SetsOf(*all[2], 2), "14");
    // A list that was never computed still develops into a computed, empty one.
    EXPECT_EQ(DevelopGridArray(CGridList()).GetCount(), 0);
}

TEST_F(GridFactoryTest, DevelopmentTooBigToHoldFailsWithAMessage) {
    // 50 grids of 16 trebles: more singles than a list can count.
    SetNbMatch(16);
    CGridList list = CGridList::MakeEmpty();
    // 50 * 3^16 is 2152336050, just above the largest int32_t, 2147483647; 49 such grids would
    // still fit.
    for (int i = 0; i < 50; ++i) list.Add(MakeGrid("7777777777777777"));
    const CPackedGridList all = DevelopGridArray(list);
    EXPECT_EQ(all.GetCount(), -1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Grid generation: an internal error has occured");
    EXPECT_EQ(messages.shown[0].type, static_cast<unsigned>(MB_OK));

    // The message text is looked up at the time of the failure, so changing the language between
    // two calls is enough.
    CTextManager::SetLanguage(kLanguageFrench);
    DevelopGridArray(list);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text, "Génération des grilles: une erreur interne s'est produite");
}

TEST_F(GridFactoryTest, DevelopmentShowsProgressEvery128Grids) {
    const CPackedGridList singles = DevelopGrid(MakeGrid("777777711111111"), true);  // 2187
    ASSERT_EQ(singles.GetCount(), 2187);
    const std::vector<std::string> head(log.calls.begin(), log.calls.begin() + 7);
    // The window texts expected here and in the other progress tests are French even though the
    // fixture selects English. The order matters as well: the range and position are set before
    // messages are first pumped.
    EXPECT_EQ(head, (std::vector<std::string>{
                        "Start", "Title Génération des grilles simples à partir de votre grille multiple",
                        "Text Nombre de grilles simples", "Cancel hidden", "Range 0 2187", "Pos 0", "Pump"}));
    const std::vector<std::string> counters = Calls("Counter");
    // 2187 / 128 rounds down to 17 updates. The last falls at 17 * 128 = 2176, and the remaining
    // 11 singles get none.
    ASSERT_EQ(counters.size(), 2187u / 128);
    EXPECT_EQ(counters.front(), "Counter 128");
    EXPECT_EQ(counters.back(), "Counter 2176");
    EXPECT_EQ(log.calls.back(), "End");
    EXPECT_EQ(log.checks, 0);  // a development cannot be cancelled
}

TEST_F(GridFactoryTest, ListUtilities) {
    CPackedGridList a = CPackedGridList::MakeEmpty();
    a.Add(MakePacked("124"));
    a.Add(MakePacked("421"));
    const CPackedGridList notComputed;
    // A list that is not computed adds nothing on either side, and two of them still give a
    // computed list of length 0.
    CPackedGridList both = ConcatGridArrays(a, notComputed);
    ASSERT_EQ(both.GetCount(), 2);
    EXPECT_EQ(both[1], a[1]);  // shared, not copied
    both = ConcatGridArrays(notComputed, a);
    EXPECT_EQ(both.GetCount(), 2);
    EXPECT_EQ(ConcatGridArrays(notComputed, notComputed).GetCount(), 0);
    both = ConcatGridArrays(a, a);
    EXPECT_EQ(both.GetCount(), 4);
    // Joining a list to itself repeats its pointers: four entries, but only two grids.
    EXPECT_EQ(both[2], a[0]);

    const CPackedGridList copy = CloneGridArray(both);
    ASSERT_EQ(copy.GetCount(), 4);
    // Cloning makes new grids, so a change to the copy cannot reach the source.
    EXPECT_NE(copy[0], a[0]);
    EXPECT_TRUE(copy[3]->IsEqual(*a[1]));
    // Unlike joining, cloning keeps the state of a list that is not computed.
    EXPECT_FALSE(CloneGridArray(notComputed).IsComputed());

    // Packed grids are equal on the game's matches only: the last one is a duplicate.
    CPackedGridList packed = CPackedGridList::MakeEmpty();
    for (const char* s : {"1111111111111111", "2111111111111111", "1111111111111111", "2111111111111114"})
        packed.Add(MakePacked(s));
    const CPackedGridList unique = RemoveDuplicateGrids(packed);
    ASSERT_EQ(unique.GetCount(), 2);
    EXPECT_EQ(SetsOf(*unique[0], 1), "1");
    EXPECT_EQ(SetsOf(*unique[1], 16), "2111111111111111");  // the first of its kind kept

    // Multiple grids compare on all 16 matches.
    CGridList grids = CGridList::MakeEmpty();
    for (const char* s : {"3711", "7311", "3711", "3711000000000001", "7311"}) grids.Add(MakeGrid(s));
    const CGridList uniqueGrids = RemoveDuplicateGrids(grids);
    // The grid with "1" on match 15 differs from "3711" there alone and is kept, so entries 0, 1
    // and 3 remain. Packed grids would count those two as equal in this game.
    ASSERT_EQ(uniqueGrids.GetCount(), 3);
    EXPECT_TRUE(uniqueGrids[0]->IsEqual(*grids[0]));
    EXPECT_TRUE(uniqueGrids[1]->IsEqual(*grids[1]));
    EXPECT_TRUE(uniqueGrids[2]->IsEqual(*grids[3]));
    EXPECT_EQ(RemoveDuplicateGrids(CGridList()).GetCount(), 0);

    const CGridList empty = NewEmptyGrids(3);
    ASSERT_EQ(empty.GetCount(), 3);
    EXPECT_EQ(empty.Data()[3], nullptr);
    // New grids are cleared, not blank throughout: the game's matches are empty, but match 15
    // outside it holds "1".
    EXPECT_EQ(empty[2]->GetSignCount(0), 0);
    EXPECT_EQ(empty[2]->GetSignSet(15), SIGN_1);
    EXPECT_EQ(NewEmptyGrids(0).GetCount(), 0);

    const CGridList fromPacked = PackedArrayToGrids(packed);
    ASSERT_EQ(fromPacked.GetCount(), 4);
    EXPECT_EQ(fromPacked[1]->GetSignSet(0), SIGN_N);
    EXPECT_EQ(fromPacked[3]->GetSignSet(15), SIGN_1);  // outside the game: cleared grid's "1"
}

TEST_F(GridFactoryTest, GridConversions) {
    // Starts with "2" everywhere so that each overwritten match shows. The key is asked for before
    // the conversion to fill its cache; a stale cache would then fail the comparison with a
    // freshly computed key.
    CPackedGrid p = MakePacked("4444444444444444");
    (void)p.GetKey();
    GridToPackedGrid(MakeGrid("3647010000000007"), p);
    // A match with several signs keeps its lowest: 3 becomes 1, 6 becomes 2 and 7 becomes 1. An
    // empty match is written as 0 over the old sign.
    EXPECT_EQ(SetsOf(p, 16), "1241010000000004");  // match 15 outside the game untouched
    EXPECT_EQ(p.GetKey(), CPackedGrid::ComputeKey(p.Bytes()));  // cache was reset

    CGrid g = MakeGrid("1000000000000000");
    // A null source leaves the target as it was.
    PackedGridToGrid(nullptr, g);
    EXPECT_EQ(g.GetSignSet(0), SIGN_1);
    PackedGridToGrid(&p, g);
    EXPECT_EQ(g.GetSignSet(0), SIGN_1);
    EXPECT_EQ(g.GetSignSet(1), SIGN_N);
    EXPECT_EQ(g.GetSignSet(2), SIGN_2);
    EXPECT_EQ(g.GetSignSet(3), SIGN_1);
    EXPECT_EQ(g.GetSignSet(15), SIGN_2);  // all 16 matches
    const CPackedGrid draw = MakePacked("2");
    PackedGridToGrid(&draw, g);
    EXPECT_EQ(g.GetSignSet(0), SIGN_1 | SIGN_N);  // flags are added, never cleared

    CGridList list = CGridList::MakeEmpty();
    list.Add(MakeGrid("1200000000000004"));
    list.Add(MakeGrid("4100000000000002"));
    const CGrid u = UnionOfGrids(list);
    // Each match collects the flags of all listed grids: 1 and 4 on match 0, 2 and 1 on match 1.
    EXPECT_EQ(u.GetSignSet(0), SIGN_1 | SIGN_2);
    EXPECT_EQ(u.GetSignSet(1), SIGN_1 | SIGN_N);
    EXPECT_EQ(u.GetSignSet(2), 0);
    EXPECT_EQ(u.GetSignSet(15), SIGN_ALL);  // "1" of the cleared grid plus the list's flags
    // Without grids, what remains is the cleared grid the union starts from.
    EXPECT_EQ(UnionOfGrids(CGridList()).GetSignSet(15), SIGN_1);
}

TEST_F(GridFactoryTest, FreeGridArrayWithProgress) {
    CPackedGridList singles = DevelopGrid(MakeGrid("777111111111111"), false);
    FreeGridArray(singles, true);
    // After the release the list is back to not computed, with no array, rather than a computed
    // list of length 0.
    EXPECT_EQ(singles.GetCount(), -1);
    EXPECT_EQ(singles.Data(), nullptr);
    ASSERT_GE(log.calls.size(), 3u);
    EXPECT_EQ(log.calls[1], "Title Libération des resources mémoire");
    EXPECT_EQ(log.calls[2], "Text Nombre de resources libérées");
    EXPECT_EQ(log.calls.back(), "End");
    // The final count is shown although 27 is no round step.
    EXPECT_EQ(Calls("Counter").back(), "Counter 27");

    log.calls.clear();
    CGridList grids = NewEmptyGrids(2);
    FreeGridArray(grids, false);
    // The list was already released in the line above; releasing it again changes nothing and
    // shows no window.
    FreeObjectArray(grids);
    EXPECT_EQ(grids.GetCount(), -1);
    EXPECT_TRUE(log.calls.empty());
}

// Keeps the grids whose given match holds the given set; counts the questions.
class CMatchCondition : public CCondition {
public:
    CMatchCondition(int match, uint8_t set) : m_match(match), m_set(set) {}
    bool IsAccepted(const CPackedGrid& grid) const override {
        ++asked;
        return grid.GetSign(m_match) == m_set;
    }
    // Mutable because IsAccepted is const. It is never reset, so it adds up over several filter
    // runs in one test.
    mutable int asked = 0;

private:
    int m_match;
    uint8_t m_set;
};

class CRecordingSink : public CGridFilterSink {
public:
    void OnGridAccepted(const CPackedGrid& grid, int32_t index) override {
        // The index is the position in the unfiltered list, not among the accepted grids.
        indices.push_back(index);
        sets.push_back(SetsOf(grid, 2));
    }
    std::vector<int32_t> indices;
    std::vector<std::string> sets;
};

TEST_F(GridFactoryTest, FiltersInOrderAndAsksUntilTheFirstRefusal) {
    const CPackedGridList singles = DevelopGrid(MakeGrid("777777111111111"), false);  // 729
    CMatchCondition drawFirst(0, SIGN_N), twoSecond(1, SIGN_2);
    CCondition* both[] = {&drawFirst, &twoSecond};
    CRecordingSink sink;
    EXPECT_EQ(FilterGrids(singles, both, &sink), 81);
    // The conditions are asked in array order and the first refusal ends the questions for that
    // grid. The first one therefore sees all 729 grids, and the second only the 729 / 3 = 243 with
    // a draw on match 0.
    EXPECT_EQ(drawFirst.asked, 729);
    EXPECT_EQ(twoSecond.asked, 243);  // only the grids the first one kept
    ASSERT_EQ(sink.indices.size(), 81u);
    EXPECT_EQ(sink.indices[0], 7);  // draw, then "2": digits 1 and 2
    // Match 0 counts 1 and match 1 counts 3, so draw then "2" is 1 + 2 * 3 = 7. The next sign on
    // match 2 adds 9.
    EXPECT_EQ(sink.indices[1], 16);
    EXPECT_EQ(sink.sets[0], "24");

    const CPackedGridList kept = FilterGridArray(singles, both);
    ASSERT_EQ(kept.GetCount(), 81);
    EXPECT_EQ(kept.Data()[81], nullptr);
    // The kept grids are independent copies and do not rely on the input list staying alive.
    EXPECT_NE(kept[0], singles[7]);  // copies
    EXPECT_TRUE(kept[1]->IsEqual(*singles[16]));

    // Without conditions each grid is kept, and the sink may be null when only the number is
    // wanted.
    EXPECT_EQ(FilterGrids(singles, {}, nullptr), 729);
    EXPECT_EQ(FilterGridArray(singles, {}).GetCount(), 729);
    EXPECT_EQ(FilterGrids(CPackedGridList::MakeEmpty(), both, nullptr), 0);
    EXPECT_EQ(FilterGridArray(CPackedGridList::MakeEmpty(), both).GetCount(), 0);
}

TEST_F(GridFactoryTest, FilteringShowsProgressEvery32GridsAndCancels) {
    const CPackedGridList singles = DevelopGrid(MakeGrid("777711111111111"), false);  // 81
    CMatchCondition drawFirst(0, SIGN_N);
    CCondition* one[] = {&drawFirst};
    EXPECT_EQ(FilterGrids(singles, one, nullptr), 27);
    const std::vector<std::string> head(log.calls.begin(), log.calls.begin() + 7);
    EXPECT_EQ(head, (std::vector<std::string>{"Start", "Title Filtrage des grilles simples à partir de vos conditions",
                                              "Text Nombre de grilles simples filtrées", "Cancel shown",
                                              "Range 0 81", "Pos 0", "Pump"}));
    // After grids 0, 32 and 64, with the number kept so far.
    EXPECT_EQ(Calls("Pos"), (std::vector<std::string>{"Pos 0", "Pos 0", "Pos 32", "Pos 64"}));
    // The draw on match 0 falls on indices 1, 4, 7 and so on: none up to grid 0, 11 up to grid 32
    // and 22 up to grid 64.
    EXPECT_EQ(Calls("Counter"), (std::vector<std::string>{"Counter 0", "Counter 11", "Counter 22"}));
    EXPECT_EQ(log.calls.back(), "End");
    EXPECT_EQ(log.checks, 3);

    // Cancelled at the second check: the loop ends after grid 32.
    log = ProgressLog{};
    log.cancelAtCheck = 1;
    CRecordingSink sink;
    EXPECT_EQ(FilterGrids(singles, one, &sink), -1);
    // The first run asked 81 times and the counter went on. The second check comes after grid 32,
    // so grids 0 to 32 make 33 more.
    EXPECT_EQ(drawFirst.asked, 81 + 33);
    // The sink has already received the grids accepted before the cancel, so a caller that gets -1
    // must discard them itself.
    EXPECT_EQ(sink.indices.back(), 31);
    EXPECT_EQ(log.calls.back(), "End");

    log = ProgressLog{};
    log.cancelAtCheck = 2;
    const CPackedGridList kept = FilterGridArray(singles, one);
    // A cancelled filter returns a list that is not computed, which sets it apart from a completed
    // run that kept nothing.
    EXPECT_FALSE(kept.IsComputed());
    EXPECT_EQ(kept.Data(), nullptr);
}

// The greedy merge as first written: every trial is developed in full and each of its
// singles looked up.
CGridList ReferenceRecompose(const CPackedGridList& singles, int32_t limit) {
    CGridIndex index(singles, true);
    CGridList result = CGridList::MakeEmpty();
    std::vector<int32_t> neighbours(kMaxFindResults);
    for (int32_t s = 0; s < singles.size(); ++s) {
        // This single already belongs to an earlier multiple grid and must not start another.
        if (!index.IsActive(s)) continue;
        CGrid multiple;
        multiple.SetFromPacked(*singles[s]);
        // The seed covers itself, so a single that merges with nothing still yields a grid of its
        // own and is marked as used.
        std::vector<int32_t> covered = {s};
        // Distance 1 finds the singles that differ from the seed on one match, the smallest step
        // by which a multiple grid can grow.
        const int32_t found = index.Find(*singles[s], 1, neighbours.data());
        for (int32_t k = 0; k < found; ++k) {
            CGrid trial = multiple;
            // Adds the neighbour's signs to those already merged. Merging "11" and "21" gives a
            // double on match 0; adding "12" makes two doubles, which also need "22" among the
            // singles.
            trial.SetFromPacked(*singles[neighbours[k]]);
            // Tested before developing, so a trial is never developed beyond the limit.
            if (CountSingleGrids(trial) > limit) continue;
            std::vector<int32_t> members;
            for (const CPackedGrid* single : DevelopGrid(trial, false)) {
                const int32_t i = index.FindExact(*single);
                // A single that cannot be found makes the trial cover something outside the input.
                // Stopping here leaves members short, and the size test below then rejects the
                // trial.
                if (i < 0) break;
                members.push_back(i);
            }
            if (static_cast<int32_t>(members.size()) != CountSingleGrids(trial)) continue;
            multiple = trial;
            covered = members;
            // The smallest growth is from a double to a treble, a factor of 3/2. With a limit of
            // 768, a grid of 512 may still reach 768, but one of 576 would need 864 and stops.
            if (3 * CountSingleGrids(multiple) / 2 > limit) break;
        }
        result.Add(multiple);
        // Marked only once the grid is final, so a single taken by one grid is not taken by a
        // later one.
        for (int32_t c : covered) index.SetActive(c, false);
    }
    return result;
}

std::multiset<uint64_t> GameWords(const CPackedGridList& l) {
    std::multiset<uint64_t> words;
    // The mask drops the matches outside the game, which recomposition fills on its own. A
    // multiset also shows a single that is covered twice, which a plain set would hide.
    for (const CPackedGrid* p : l) words.insert(p->Word() & PackedMatchMask(GetNbMatch()));
    return words;
}

TEST_F(GridFactoryTest, RecomposesThreeDoublesWithinTheLimit) {
    const CGrid system = MakeGrid("333111111111111");
    const CPackedGridList singles = DevelopGrid(system, false);
    ASSERT_EQ(singles.GetCount(), 8);

    const CGridList whole = RecomposeGrids(singles, false, 768);
    ASSERT_EQ(whole.GetCount(), 1);
    EXPECT_EQ(whole.Data()[1], nullptr);
    CGrid expected;
    expected.Assign(system);
    // Recomposed grids come with their unused matches filled, and IsEqual on multiple grids looks
    // at all 16, so the expected grid needs the same filling.
    expected.FillUnusedMatches();
    EXPECT_TRUE(whole[0]->IsEqual(expected));

    // The 8 singles do not fit in one grid of at most 4, so two grids share them without overlap.
    const CGridList halves = RecomposeGrids(singles, false, 4);
    ASSERT_EQ(halves.GetCount(), 2);
    EXPECT_EQ(CountSingleGrids(*halves[0]), 4);
    EXPECT_EQ(CountSingleGrids(*halves[1]), 4);
    EXPECT_EQ(GameWords(DevelopGridArray(halves)), GameWords(singles));
    EXPECT_TRUE(log.calls.empty());  // no progress asked

    EXPECT_EQ(RecomposeGrids(CPackedGridList::MakeEmpty(), false, 768).GetCount(), 0);
}

TEST_F(GridFactoryTest, GridsWithoutNeighboursStayAlone) {
    CPackedGridList singles = CPackedGridList::MakeEmpty();
    // Any two of these differ on at least two matches, so no single has a neighbour at distance 1
    // to merge with.
    for (const char* sets : {"111111111111111", "221111111111111", "442111111111111", "111111111111244"})
        singles.Add(MakePacked(sets));
    const CGridList multiples = RecomposeGrids(singles, false, 768);
    ASSERT_EQ(multiples.GetCount(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(CountSingleGrids(*multiples[i]), 1);
        CPackedGrid back;
        // Each match holds one sign, so converting back loses nothing, and packed equality ignores
        // the filled match outside the game.
        GridToPackedGrid(*multiples[i], back);
        EXPECT_TRUE(back.IsEqual(*singles[i])) << i;
    }
}

TEST_F(GridFactoryTest, RecompositionShowsEverySeedAndCancels) {
    const CPackedGridList singles = DevelopGrid(MakeGrid("333111111111111"), false);
    EXPECT_EQ(RecomposeGrids(singles, true, 4).GetCount(), 2);
    const std::vector<std::string> head(log.calls.begin(), log.calls.begin() + 7);
    EXPECT_EQ(head, (std::vector<std::string>{
                        "Start", "Title Reconstruction de grilles multiples à partir des grilles simples",
                        "Text Nombre de grilles multiples créées", "Cancel shown", "Range 0 8", "Pos 0", "Pump"}));
    // One position from the setup and one for each of the 8 seeds, including those already covered
    // by an earlier grid.
    EXPECT_EQ(Calls("Pos").size(), 1u + 8);
    // Seed 0 makes the first grid of 4; the first still active seed after it makes the second.
    const std::vector<std::string> counters = Calls("Counter");
    EXPECT_EQ(counters.front(), "Counter 0");
    EXPECT_EQ(counters.back(), "Counter 2");
    EXPECT_EQ(log.calls.back(), "End");

    log = ProgressLog{};
    // The fourth check answers yes. Grids built before it are dropped and the result is not
    // computed, so a partial merge cannot pass for a complete one.
    log.cancelAtCheck = 3;
    const CGridList cancelled = RecomposeGrids(singles, true, 4);
    EXPECT_FALSE(cancelled.IsComputed());
    EXPECT_EQ(cancelled.Data(), nullptr);
    EXPECT_EQ(log.calls.back(), "End");
}

TEST_F(GridFactoryTest, RecompositionIsExact) {
    // Random subsets of treble systems: the multiple grids develop into exactly the input,
    // each within the limit, and the fast merge gives what the straight one gives.
    SRand(11);
    struct Case {
        int n;
        std::string system;
        int keepPercent;
        int32_t limit;
    } cases[] = {
        {7, "7777777", 50, 27},
        {7, "7777777", 90, 27},
        {15, "777777711111111", 70, 768},
        {15, "777777337111111", 95, 768},
        {15, "777777111111111", 100, 768},
        {15, "777777111111111", 100, 20},
        {15, "777777777111111", 30, 768},
    };
    for (const Case& c : cases) {
        SetNbMatch(c.n);
        const CPackedGridList all = DevelopGrid(MakeGrid(c.system), false);
        CPackedGridList subset = CPackedGridList::MakeEmpty();
        // Each single is kept with the given chance. At 100 percent the system stays whole; lower
        // values leave gaps that stop many merges.
        for (const CPackedGrid* p : all)
            if (Rand() % 100 < c.keepPercent) subset.Add(*p);
        const CGridList multiples = RecomposeGrids(subset, false, c.limit);
        ASSERT_TRUE(multiples.IsComputed());
        for (const CGrid* g : multiples) {
            EXPECT_GE(CountSingleGrids(*g), 1);
            EXPECT_LE(CountSingleGrids(*g), c.limit);
        }
        // Equal multisets mean that nothing is lost, invented or covered twice.
        EXPECT_EQ(GameWords(DevelopGridArray(multiples)), GameWords(subset)) << c.system << " " << c.keepPercent;

        const CGridList reference = ReferenceRecompose(subset, c.limit);
        ASSERT_EQ(multiples.GetCount(), reference.GetCount()) << c.system << " " << c.keepPercent;
        // The grids are compared position by position, so the order of the result has to agree as
        // well as its content.
        for (int32_t i = 0; i < reference.GetCount(); ++i) EXPECT_TRUE(multiples[i]->IsEqual(*reference[i])) << i;
    }
}

TEST_F(GridFactoryTest, SignDistributions) {
    SetNbMatch(4);
    CGridList grids = CGridList::MakeEmpty();
    grids.Add(MakeGrid("3711"));   // 6 singles
    grids.Add(MakeGrid("4421"));   // 1 single
    grids.Add(MakeGrid("7701"));   // none: adds nothing
    const CRepartition d = SignDistributionOfGrids(grids);
    // Each grid weighs as many singles as it holds, 6 + 1 = 7 in all. On match 0 the first grid
    // gives 3 singles to "1" and 3 to the draw, and the second gives its one to "2".
    EXPECT_DOUBLE_EQ(d.Get(0, 0), 300.0 / 7);
    EXPECT_DOUBLE_EQ(d.Get(0, 1), 300.0 / 7);
    EXPECT_DOUBLE_EQ(d.Get(0, 2), 100.0 / 7);
    // The treble gives "2" two of its 6 singles and the second grid adds one, hence 3 of 7.
    EXPECT_DOUBLE_EQ(d.Get(1, 2), 300.0 / 7);
    EXPECT_DOUBLE_EQ(d.Get(3, 0), 100.0);
    EXPECT_EQ(d.Get(4, 0), 0.0);  // outside the game

    // The same over the developed singles.
    const CRepartition p = SignDistributionOfPackedGrids(DevelopGridArray(grids));
    for (int m = 0; m < kMaxMatches; ++m)
        for (int s = 0; s < 3; ++s) EXPECT_NEAR(p.Get(m, s), d.Get(m, s), 1e-9) << m << " " << s;

    // No grid: zeros rather than a division by zero.
    const CRepartition zero;
    EXPECT_TRUE(SignDistributionOfGrids(CGridList()).IsEqual(zero));
    EXPECT_TRUE(SignDistributionOfGrids(NewEmptyGrids(2)).IsEqual(zero));
    EXPECT_TRUE(SignDistributionOfPackedGrids(CPackedGridList::MakeEmpty()).IsEqual(zero));
}

TEST_F(GridFactoryTest, ValuesByErrors) {
    SetNbMatch(4);
    const std::vector<double> table = {1000, 100, 10, 1, 0.5};
    const CGrid result = MakeGrid("1240");  // the last match has no result
    // The table is indexed by the number of errors. Only the match without a result is wrong here,
    // so entry 1 applies.
    EXPECT_EQ(ValueByErrors(MakePacked("1241"), result, table), 100);  // the unset match is an error
    EXPECT_EQ(ValueByErrors(MakePacked("2221"), result, table), 1);
    // Three errors lie beyond a table of two entries, and the value is then 0.
    EXPECT_EQ(ValueByErrors(MakePacked("2221"), result, std::span<const double>(table).first(2)), 0);

    // Errors less the unset match: 0 for "1" on match 0, 1 for the draw and for "2".
    const CGrid multiple = MakeGrid("7241");
    EXPECT_EQ(SumValueByErrors(multiple, result, table), 1000 + 100 + 100);
    double expected = 0;
    const CGrid wide = MakeGrid("7773");
    // CountErrors counts the match without a result for each single, while SumValueByErrors leaves
    // it out. That makes the count at least 1, so the index stays within 0 to 3.
    for (const CPackedGrid* s : DevelopGrid(wide, false)) expected += table[result.CountErrors(*s) - 1];
    EXPECT_EQ(SumValueByErrors(wide, result, table), expected);
    // An empty match leaves no single grid to add up.
    EXPECT_EQ(SumValueByErrors(MakeGrid("7770"), result, table), 0);
}

}  // namespace
