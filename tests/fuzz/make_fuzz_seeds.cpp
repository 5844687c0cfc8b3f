// Writes the seed corpus of every fuzz target with the program's own writers (save file,
// odds and percentages files) and the answers our fake servers send:
// make_fuzz_seeds <folder> makes <folder>/<target>/<name> files.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "model/condition_odds.h"
#include "model/grid_info.h"
#include "model/save_file.h"
#include "platform/archive.h"
#include "platform/cp1252.h"
#include "platform/file.h"
#include "support/fake_draw.h"

namespace fs = std::filesystem;

namespace {

// Set from the command line in main before the first writer runs; both Write overloads build their
// paths under it.
fs::path g_root;

void Write(const std::string& target, const std::string& name, const std::string& bytes) {
    const fs::path dir = g_root / target;
    // An existing folder is accepted here, so one target can receive several seeds and the tool
    // can run again over an old corpus.
    fs::create_directories(dir);
    // Binary mode keeps the bytes exact: the answers hold "\r\n" and single code page 1252 bytes,
    // and the save file is not text. Truncation lets a later run replace a longer seed without
    // leaving its tail.
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Write(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
    Write(target, name, std::string(bytes.begin(), bytes.end()));
}

// The parameter byte of the targets that take a number of matches first.
std::string MatchByte(int n, int low, int high) { return std::string(1, static_cast<char>((n - low) % (high - low + 1))); }

std::string Tag(const std::string& key, const std::string& value) { return "<" + key + ">" + value + "</" + key + ">"; }

// 1, N, 2; D = 1N, E = 12, T = 1N2.
CGrid Letters(const std::string& letters) {
    CGrid g;
    g.Clear();
    for (size_t m = 0; m < letters.size(); ++m) {
        const char c = letters[m];
        // Each letter becomes a set of sign bits. Any character not tested here ends up as the
        // treble, so a typing slip widens the grid instead of failing.
        const uint8_t set = c == '1' ? SIGN_1 : c == 'N' ? SIGN_N : c == '2' ? SIGN_2 : c == 'D' ? SIGN_1 | SIGN_N
                          : c == 'E' ? SIGN_1 | SIGN_2 : SIGN_1 | SIGN_N | SIGN_2;
        g.SetSignSet(static_cast<int>(m), set);
    }
    return g;
}

// Gives the loader both ends of the format: a document nobody touched, and one with a little in
// many of its sections, so that mutations start from bytes that reach those readers.
void SaveFiles() {
    fuzz::ResetProcess();
    {
        // The inner block destroys the empty document before the filled one is built.
        CSystemDocument empty;
        Write("save_file", "empty.krva", SaveSystemDocument(empty));
    }
    CSystemDocument d;
    // One treble and two doubles: 3 x 2 x 2 = 12 simple grids, enough for a reduction to work on
    // while the seed stays small.
    d.GetGeneratorGrid() = Letters("TDD111111111111");
    CGridList added = CGridList::MakeEmpty();
    added.Add(Letters("22222222222222E"));
    d.SetAddedGrids(std::move(added));
    d.GetCondition1X2().SetMax(CCondition1X2::STAT_NB_2, 1);
    const int32_t o = d.GetConditionOdds().AddRow();
    d.GetConditionOdds().GetRow(o).SetName("cotes");
    d.GetConditionOdds().GetRow(o).SetOdd(0, 1, 3.5);
    const int32_t s = d.GetConditionGridSets().AddSet();
    d.GetConditionGridSets().GetSet(s).AddGrid(Letters("N11111111111111"));
    const int32_t p = d.GetConditionPrefered().AddItem();
    d.GetConditionPrefered().GetItem(p).SetSign(0, 0, true);
    CGridInfo record;
    std::string repartition;
    // One group for each of 15 matches, the three figures adding up to 100 and a dash closing each
    // group, the last one included.
    for (int m = 0; m < 15; ++m) repartition += "40;35;25-";
    record.SetAll(4321, 88, "LF15", "Tirage", 15, 2.0f, "LF", "2026-06-01", "20:45", repartition, 900000,
                  "2026-05-30 08:00");
    record.GetTeamNames().SetHomeName(0, "Nantes");
    record.GetPlayers().Add(7, "Zoé", Letters("111111111111111"));
    d.LoadGridInfo(record);
    d.GetPlayersTable().GetEntry(0).name = "Ann";
    d.GetEngine().SetGuarantee(1);
    // Reduce comes after the grids, conditions and guarantee are filled in, and before the stakes
    // are split, because SplitGrids takes the multiple list and count that the document holds at
    // that moment.
    d.Reduce();
    d.GetCouponStakeTable().SplitGrids(d.GetMultipleList(), d.GetMultipleCount(), 8);
    Write("save_file", "reduced.krva", SaveSystemDocument(d));
    fuzz::ResetProcess();
}

// The layout make_systems writes: count, entries (level, trebles, doubles, grids), codes.
void SystemsFiles() {
    struct Stored {
        int32_t level, trebles, doubles;
        std::vector<uint32_t> codes;
    };
    const std::vector<Stored> systems = {
        {1, 0, 3, {0, 0b010101}},
        {1, 1, 0, {0}},
        {1, 1, 2, {0b0000, 0b0101, 0b010000}},
        {2, 0, 5, {0, 0b1111111111}},
    };
    CArchive ar;
    // The casts fix the width at 32 bits; writing size() directly would put a size_t in the file
    // and shift everything behind it.
    ar << static_cast<int32_t>(systems.size());
    // All entries come first and then all codes in one flat run, so the grid count in an entry is
    // what tells where its codes end. Here the counts are 2, 1, 3 and 2: one leading count, 16
    // entry values and 8 codes make 25 values.
    for (const Stored& s : systems) ar << s.level << s.trebles << s.doubles << static_cast<int32_t>(s.codes.size());
    for (const Stored& s : systems)
        for (uint32_t c : s.codes) ar << c;
    Write("systems_file", "small.dat", ar.TakeBytes());
}

void DrawAnswers() {
    CFakeDraw a;
    a.id = 12;
    a.name = "Loto Foot 15 n°12";
    for (int m = 0; m < 15; ++m) a.repartition += "45;30;25-";
    a.teams = {{"Lens", "Metz"}, {"Brest", "Nice"}};
    CFakeDraw b;
    b.id = 13;
    b.type = "LF7";
    b.name = "Loto Foot 7";
    // Here the players follow one another as flat id, name and tipso fields, without an element
    // around each, unlike in ContestPlayers. The first tipso has seven fields for the seven
    // matches, and its last one, X, is none of 1, N and 2.
    const std::string contest = Tag("concours", Tag("nbPlayer", "2") + Tag("id", "11") + Tag("name", "Ren&eacute;") +
                                                    Tag("tipso", "1;N2;2;1N2;1;1;X") + Tag("id", "12") +
                                                    Tag("name", "Bob") + Tag("tipso", "2;2;2;2;2;2;2"));
    // The first draw uses the complete element helper; the second is wrapped by hand so that the
    // contest can sit inside its grid element. The text in front gives the reader something to
    // skip.
    const std::string answer = "Download centre\r\n" + FakeGridElement(a) + "\r\n<grid>" + FakeGridFields(b) +
                               contest + "</grid>\r\n";
    Write("draw_answer", "list.txt", cp1252::FromUtf8(answer));
}

void ContestPlayers() {
    const auto player = [](int id, const std::string& name, const std::string& tipso) {
        return Tag("player", Tag("id", std::to_string(id)) + Tag("name", name) + Tag("tipso", tipso));
    };
    // The low bound is 0 here, so the parameter byte is the match count itself, 7, and the tipso
    // lists have seven fields to agree with it. The accents are entities, so the text is plain
    // ASCII and needs no conversion.
    Write("contest_players", "seven.txt",
          MatchByte(7, 0, kMaxMatches) + Tag("nbPlayer", "2") + player(11, "Ren&eacute; &amp; fils", "1;N2;2;1N2;1;X;2") +
              player(12, "Bob", "2;2;2;2;2;2;2"));
    Write("contest_players", "fifteen.txt",
          MatchByte(15, 0, kMaxMatches) + Tag("nbPlayer", "1") + player(3, "Zo&eacute;", "1;1;1;1;1;1;1;1;1;1;1;1;1;1;1"));
}

void LiveScoreAnswers() {
    std::string answer;
    // Odd matches carry a 2:1 score with one away red card, even ones are not yet played, so both
    // states appear in one answer.
    for (int i = 1; i <= 15; ++i)
        answer += Tag("match", Tag("info", std::to_string(i) + (i % 2 ? ",sh,67,2,1,0,1" : ",ny,0,0,0,0,0")) +
                                   Tag("date", "sam. 20h") + Tag("team1", "H" + std::to_string(i)) +
                                   Tag("team2", "A" + std::to_string(i)));
    // The first comma ends the rank and the second is a decimal comma: "15,1200,5" is rank 15
    // paying 1200.5.
    answer += Tag("rapports", Tag("estim", "15,1200,5") + Tag("estim", "7,80") + Tag("fdjeux", "7,65,5"));
    answer += Tag("config", Tag("serverv", "2") + Tag("datav", "7") + Tag("refresh", "60") +
                                Tag("adlink1", "https://ads.example/a") + Tag("msg", "Bient&ocirc;t d&eacute;j&agrave;"));
    Write("livescore_answer", "answer.txt", cp1252::FromUtf8(answer));
}

void TeamNamesPages() {
    std::string maker, operatorPage;
    // Fourteen rows, to agree with the parameter byte of 14 written in front of this page; the
    // other page has fifteen rows and a byte of 15.
    for (int i = 1; i <= 14; ++i)
        maker += "<td><font color=\"#FFFFFF\">" + std::to_string(i) + "</font></td>\r\n  <td><font class=\"Bold\">Home" +
                 std::to_string(i) + "</font></td>\r\n  <td><font class=\"Bold\">Away" + std::to_string(i) +
                 "</font></td>\r\n";
    for (int i = 1; i <= 15; ++i)
        operatorPage += "<tr><td align=\"center\">" + std::to_string(i) + "</td>\r\n<td align=\"right\">Équipe" +
                        std::to_string(i) + "</td>\r\n<td>-</td>\r\n<td align=\"left\">Visiteur" + std::to_string(i) +
                        "</td></tr>\r\n";
    // The bounds 3 and kMaxMatches are those the target hands to TakeMatchCount, so 14 is stored
    // as 14 - 3 = 11. The byte is a raw number and is added outside the text conversion.
    Write("team_names_page", "maker.htm", MatchByte(14, 3, kMaxMatches) + cp1252::FromUtf8(maker));
    Write("team_names_page", "operator.htm", MatchByte(15, 3, kMaxMatches) + cp1252::FromUtf8(operatorPage));
}

void OddsAndPercentagesFiles() {
    COddsFilter row;
    row.Reset();
    for (int m = 0; m < 15; ++m) {
        // Matches 2, 5, 8, 11 and 14 get a false flag and the ten others a true one, so the file
        // shows both.
        row.SetMatchFlag(m, m % 3 != 2);
        // Match 0 gets 1.25, 2.25 and 3.25, match 14 gets 8.25, 9.25 and 10.25: all 45 odds have a
        // fractional part.
        for (int k = 0; k < 3; ++k) row.SetOdd(m, k, 1.25 + m * 0.5 + k);
    }
    CMemFile odds;
    WriteOddsFile(odds, row, 15);
    Write("odds_file", "fifteen.txt", MatchByte(15, 3, kMaxMatches) + odds.GetBytes());

    CPercentageTable table = DefaultPercentages();
    // Each row adds up to 100 whatever the match: 50, 30, 20 for the first and 36, 30, 34 for the
    // last.
    for (int m = 0; m < 15; ++m) table[static_cast<size_t>(m)] = {50 - m, 30, 20 + m};
    CMemFile percentages;
    WritePercentages(percentages, table, 15);
    Write("percentages_file", "fifteen.txt", MatchByte(15, 3, kMaxMatches) + percentages.GetBytes());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <folder>\n");
        return 2;
    }
    // Has to precede the writers, which would otherwise create their folders relative to the
    // current directory.
    g_root = argv[1];
    SaveFiles();
    SystemsFiles();
    DrawAnswers();
    ContestPlayers();
    LiveScoreAnswers();
    TeamNamesPages();
    OddsAndPercentagesFiles();
    return 0;
}
