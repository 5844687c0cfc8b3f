/*
 * Drives the main window by command numbers and button ids, then checks the document, labels,
 * message boxes and saved files. Open() makes the window, RunCommand or Press acts on it, and box,
 * files and CModalCloser stand in for the user. Answers are queued before the command that needs
 * them; a file dialog that finds none counts as cancelled. The fixture makes a private folder the
 * current directory, because a first Save writes to a relative name. Several tests copy the
 * generator grid and compare it after a refused or cancelled command.
 */
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/main_menus.h"
#include "korvella_dlg_fixture.h"
#include "model/save_file.h"
#include "model/system_document.h"
#include "platform/cp1252.h"
#include "platform/http_session.h"
#include "support/fake_draw.h"
#include "support/file_size_limit.h"
#include "ui/grid_sign_editor.h"

namespace {

namespace fs = std::filesystem;

class KorvellaCommandsTest : public KorvellaDlgTest {
protected:
    // The process id in the name keeps parallel test processes apart, and remove_all clears what
    // an aborted run with the same id may have left. The old directory is read before it is
    // changed, as TearDown goes back to it.
    void SetUp() override {
        KorvellaDlgTest::SetUp();
        folder = fs::path(testing::TempDir()) / ("korvella_dlg_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        previous = fs::current_path();
        fs::current_path(folder);
    }
    // The process has to leave the folder before it is removed: with its current directory gone,
    // fs::current_path() would throw in the next SetUp.
    void TearDown() override {
        KorvellaDlgTest::TearDown();
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    // A reference into the open document, so a test that needs the earlier grid must copy it.
    CGrid& Generator() { return dlg->GetDocument().GetGeneratorGrid(); }
    void Press(int id) { dlg->GetControl<QAbstractButton>(id)->click(); }
    std::string Path(const std::string& name) const { return (folder / name).string(); }

    fs::path folder, previous;
};

// A quick entry button writes to the match at the current position and moves one on; the
// correction button moves one back. The test tries both ends of the range, 0 and 15.
TEST_F(KorvellaCommandsTest, QuickEntryFillsMatchByMatch) {
    Open();
    Press(1373);  // reset: no sign on the game's matches
    EXPECT_EQ(Generator().CountMatchesWithSigns(0), 15);
    // One press more than there are matches: the sixteenth finds position 15 and changes nothing.
    for (int i = 0; i < 16; ++i) Press(1380);
    EXPECT_EQ(Generator().CountMatchesWithSigns(3), 15);
    EXPECT_EQ(dlg->GetQuickEntryPosition(), 15);
    EXPECT_EQ(Text(1093), "15");
    // Fifteen trebles give 3^15 = 14348907 single grids.
    EXPECT_EQ(Text(1003), "14348907");

    Press(1373);
    // Written straight into the document, so the position stays at 0 and the next press meets a
    // match that already holds a sign.
    Generator().SetSignSet(0, SIGN_N);
    Press(1374);  // "1__" adds to what the match holds
    EXPECT_EQ(Generator().GetSignSet(0), SIGN_1 | SIGN_N);
    // The press before moved to position 1, so these four fill matches 1 to 4 and end at 1 + 4 =
    // 5.
    for (int i = 0; i < 4; ++i) Press(1376);
    EXPECT_EQ(dlg->GetQuickEntryPosition(), 5);
    Press(1384);  // "COR." goes back one and empties from there on
    EXPECT_EQ(dlg->GetQuickEntryPosition(), 4);
    EXPECT_EQ(Generator().GetSignSet(3), SIGN_2);
    EXPECT_EQ(Generator().GetSignSet(4), 0);
    // Four presses lead from 4 to 0; the fifth shows that the position does not go below 0.
    for (int i = 0; i < 5; ++i) Press(1384);
    EXPECT_EQ(dlg->GetQuickEntryPosition(), 0);
    EXPECT_EQ(Generator().CountMatchesWithSigns(0), 15);
}

// With trebles on the fifteen matches there is no room for another sign, so each of the three
// commands refuses with its own text and leaves the grid alone. After the reset the treble command
// finds a match.
TEST_F(KorvellaCommandsTest, RandomSignsAndTheirLimits) {
    Open();
    for (int i = 0; i < 15; ++i) Press(1380);  // already all trebles after the fresh "1"s
    const CGrid before = Generator();
    const struct {
        int command;
        const char* text;
    } cases[] = {{32836, "Can not add a single result to the generator grid"},
                 {32822, "Can not add a double result to the generator grid"},
                 {32823, "Can not add a treble result to the generator grid"}};
    for (const auto& c : cases) {
        box.shown.clear();
        // RunCommand returns true even when the command refuses: the result says that the number
        // was handled, the message box how it ended.
        ASSERT_TRUE(dlg->RunCommand(c.command));
        ASSERT_EQ(box.shown.size(), 1u) << c.command;
        EXPECT_EQ(box.shown[0].text, c.text);
        EXPECT_TRUE(Generator().IsEqual(before));
    }
    Press(1373);
    box.shown.clear();
    ASSERT_TRUE(dlg->RunCommand(32862));
    EXPECT_EQ(Generator().CountMatchesWithSigns(1), 15);
    ASSERT_TRUE(dlg->RunCommand(32823));
    EXPECT_EQ(Generator().CountMatchesWithSigns(3), 1);
    EXPECT_TRUE(box.shown.empty());
}

// Matches beyond the new number go back to a single "1", so they no longer multiply the number of
// grids. Whether to keep the filters is asked in expert mode and not in combinations mode.
TEST_F(KorvellaCommandsTest, NumberOfMatches) {
    CKorvellaDlg& d = Open();
    dlg->SetModified(false);
    d.ChangeMatchCount(15);  // the same number: nothing at all
    EXPECT_FALSE(d.IsModified());

    // Combinations mode: the conditions are reset without a question.
    ASSERT_TRUE(d.RunCommand(MatchCountCommandId(7)));
    EXPECT_EQ(GetNbMatch(), 7);
    EXPECT_TRUE(box.shown.empty());
    for (int m = 7; m < 16; ++m) EXPECT_EQ(Generator().GetSignSet(m), SIGN_1) << m;
    // The list starts at 3 matches: index 4 stands for 3 + 4 = 7, and index 0 below for 3.
    EXPECT_EQ(d.GetControl<QComboBox>(1082)->currentIndex(), 4);
    EXPECT_TRUE(d.GetControl<QLineEdit>(CKorvellaDlg::AwayEditId(6))->isEnabled());
    EXPECT_FALSE(d.GetControl<QLineEdit>(CKorvellaDlg::HomeEditId(7))->isEnabled());

    // Expert mode asks whether to keep the filters.
    ASSERT_TRUE(d.RunCommand(32827));
    box.answers = {IDNO};
    auto* combo = d.GetControl<QComboBox>(1082);
    // Setting the index in code does not emit activated, which Qt sends for a user's choice, so
    // the test emits it itself.
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    EXPECT_EQ(GetNbMatch(), 3);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text,
              "Do you want to try to keep the defined filters even if the number fo match have changed?");
    EXPECT_TRUE(d.GetControl<QLineEdit>(CKorvellaDlg::HomeEditId(2))->isEnabled());
    EXPECT_FALSE(d.GetControl<QLineEdit>(CKorvellaDlg::HomeEditId(3))->isEnabled());
}

// Keeping the filters fits the default bounds to ten matches and leaves the bounds the user set,
// even the 12 that is above the new default of 10.
TEST_F(KorvellaCommandsTest, KeptFiltersTakeTheDefaultsOfTheNewNumberOfMatches) {
    CKorvellaDlg& d = Open();
    ASSERT_TRUE(d.RunCommand(32827));  // expert mode: the filters may be kept
    CCondition1X2& signs = d.GetDocument().GetCondition1X2();
    signs.SetMax(CCondition1X2::STAT_NB_1, 12);
    box.answers = {IDYES};
    ASSERT_TRUE(d.RunCommand(MatchCountCommandId(10)));
    ASSERT_EQ(GetNbMatch(), 10);
    ASSERT_EQ(box.shown.size(), 1u);

    // The defaults follow the number of matches: 10, 10 - 1 = 9 and 10 - 3 = 7.
    EXPECT_EQ(signs.GetDefaultMax(CCondition1X2::STAT_NB_1), 10);
    EXPECT_EQ(signs.GetDefaultMax(CCondition1X2::STAT_ALTERNATIONS), 9);
    EXPECT_EQ(signs.GetDefaultMax(CCondition1X2::STAT_QUADRUPLES), 7);
    EXPECT_EQ(signs.GetMax(CCondition1X2::STAT_NB_1), 12);  // what the user set stays
    EXPECT_DOUBLE_EQ(d.GetDocument().GetConditionConcours().GetMeanMax(), 9.99);
}

// Answering No clears the modified flag and sets mode 2 with a coverage of 100. Going back to
// expert and closing then raise no question, so the count of messages stays at 1 to the end.
TEST_F(KorvellaCommandsTest, ExpertCheckBoxAsksOnceWhenLeaving) {
    CKorvellaDlg& d = Open();
    ASSERT_TRUE(d.RunCommand(32827));  // File > Mode > Expert
    EXPECT_TRUE(d.GetControl<QAbstractButton>(1124)->isChecked());
    EXPECT_TRUE(d.GetControl<QWidget>(1096)->isVisibleTo(&d));
    EXPECT_FALSE(d.GetControl<QWidget>(1172)->isVisibleTo(&d));
    EXPECT_TRUE(d.IsModified());
    box.answers = {IDNO};
    Press(1124);  // leaving the expert mode
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Do you want to save your changes before quitting?");
    EXPECT_FALSE(d.IsModified());
    EXPECT_EQ(d.GetDocument().GetEngine().GetMode(), 2);
    EXPECT_EQ(d.GetDocument().GetEngine().GetCoveragePercent(), 100);
    EXPECT_TRUE(d.GetControl<QWidget>(1172)->isVisibleTo(&d));
    Press(1124);  // back to expert: no question
    EXPECT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(d.GetDocument().GetEngine().GetMode(), 0);
    Close();
    EXPECT_EQ(box.shown.size(), 1u);  // nothing else changed: not asked again at exit
}

TEST_F(KorvellaCommandsTest, TypedTeamNamesGoIntoTheDocument) {
    CKorvellaDlg& d = Open();
    auto* home = d.GetControl<QLineEdit>(CKorvellaDlg::HomeEditId(1));
    home->setFocus();
    QTest::keyClicks(home, "Nantes");
    EXPECT_EQ(d.GetDocument().GetGridInfo().GetTeamNames().GetHomeName(1), "Nantes");
    ASSERT_TRUE(d.RunCommand(32817));
    EXPECT_EQ(home->text(), "");
}

// The match held "1" and gains a second sign: one double among singles, hence 2 grids.
TEST_F(KorvellaCommandsTest, ClickOnTheGeneratorGrid) {
    CKorvellaDlg& d = Open();
    d.show();
    CGridSignEditor* editor = d.GetGridEditor();
    const QRect cell = editor->GetCellRect(2, 2);
    QTest::mouseClick(editor, Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(Generator().HasSign(2, 2));
    EXPECT_EQ(Text(1094), "1");
    EXPECT_EQ(Text(1003), "2");
}

// A price with an item of its own ticks that item, as 0.25 does; 0.3 has none and ticks the item
// for another price. The old tick must go when the price changes.
TEST_F(KorvellaCommandsTest, PriceMenuChecks) {
    CKorvellaDlg& d = Open();
    SetGridPrice(0.3f);
    d.RefreshData(false);
    EXPECT_TRUE(d.GetMenu()->FindAction(32881)->isChecked());
    for (int id : {32861, 32878, 32838, 32839, 32864}) EXPECT_FALSE(d.GetMenu()->FindAction(id)->isChecked()) << id;
    SetGridPrice(0.25f);
    d.RefreshData(false);
    EXPECT_TRUE(d.GetMenu()->FindAction(32878)->isChecked());
    EXPECT_FALSE(d.GetMenu()->FindAction(32881)->isChecked());
}

// No answer is queued, so a file dialog would have cancelled the save: the file exists because a
// new system already has the name system.krva.
TEST_F(KorvellaCommandsTest, SaveRightAfterStartWritesTheDefaultName) {
    CKorvellaDlg& d = Open();
    ASSERT_TRUE(d.RunCommand(32785));
    EXPECT_TRUE(fs::exists(folder / "system.krva"));
    EXPECT_FALSE(d.IsModified());
    EXPECT_EQ(ReadSaveFileVersion(Path("system.krva")), 7);
    EXPECT_TRUE(box.shown.empty());
}

// Expert mode and the signs on match 0 go out with Save As and must come back with Open. New in
// between proves that the signs come from the file and not from memory.
TEST_F(KorvellaCommandsTest, SaveAsThenOpenBringsTheSystemBack) {
    CKorvellaDlg& d = Open();
    ASSERT_TRUE(d.RunCommand(32827));
    Press(1373);
    Press(1379);
    files.answers = {Path("mine.krva")};
    ASSERT_TRUE(d.RunCommand(32870));
    EXPECT_EQ(d.windowTitle().toStdString(), "Korvella v3.21 - mine.krva");
    EXPECT_EQ(GetLastFolder(), folder.string() + "/");
    EXPECT_FALSE(d.IsModified());

    ASSERT_TRUE(d.RunCommand(32783));  // New: nothing to ask
    EXPECT_TRUE(box.shown.empty());
    EXPECT_EQ(Generator().GetSignSet(0), SIGN_1);
    EXPECT_EQ(d.GetFileName(), "mine.krva");  // what a later Save proposes

    files.answers = {Path("mine.krva")};
    ASSERT_TRUE(d.RunCommand(32784));
    // The streamed front() is evaluated only when the check fails, and then the list is not empty.
    EXPECT_TRUE(box.shown.empty()) << box.shown.front().text;
    EXPECT_EQ(Generator().GetSignSet(0), SIGN_N | SIGN_2);
    EXPECT_EQ(d.GetDocument().GetEngine().GetMode(), 0);
    EXPECT_FALSE(d.IsModified());
    EXPECT_EQ(files.shown.back().initialName.rfind(folder.string() + "/", 0), 0u);
    Close();
    EXPECT_TRUE(box.shown.empty());  // just opened: nothing to ask at exit
}

// After each refused file the grid, the file name and the modified flag must be as before. The
// files differ in how far a load gets: a version above the 7 written now, a cut, a missing mark, a
// bad payout.
TEST_F(KorvellaCommandsTest, OpenRefusesNewerAndDamagedFiles) {
    CKorvellaDlg& d = Open();
    Press(1373);
    Press(1380);
    const CGrid before = Generator();
    // A system whose first-rank payout is no number.
    std::string notANumber;
    {
        CSystemDocument doc;
        doc.GetGridInfo().SetPayout(0, 12345.5);
        const std::vector<uint8_t> saved = SaveSystemDocument(doc);
        notANumber.assign(saved.begin(), saved.end());
        // The saved bytes hold the payout as it is in memory, so its eight bytes can be found and
        // replaced by a NaN. The other bytes stay as saved.
        const double payout = 12345.5, nan = std::nan("");
        const size_t at = notANumber.find(std::string(reinterpret_cast<const char*>(&payout), 8));
        ASSERT_NE(at, std::string::npos);
        notANumber.replace(at, 8, std::string(reinterpret_cast<const char*>(&nan), 8));
    }
    const struct {
        const char* name;
        // The length is given where a text contains zero bytes, at which a plain conversion would
        // stop.
        std::string bytes;
        // Null when the wording is not checked.
        const char* message;
    } cases[] = {
        {"newer.krva", std::string("KRVA\x08\0\0\0", 8) + std::string(64, '\0'),
         "The file can not be loaded as it has been generated with a newer version of Korvella.\n"
         "Please check that you have the latest version of the software."},
        {"cut.krva", std::string("KRVA\x07\0\0\0\0\0", 10), nullptr},
        {"old.krva", std::string("not a system"), nullptr},
        {"nan.krva", notANumber, nullptr},
    };
    for (const auto& c : cases) {
        std::ofstream(Path(c.name), std::ios::binary) << c.bytes;
        box.shown.clear();
        // Modified, so Open first asks about saving and takes the No; the refusal is then the
        // second message.
        d.SetModified(true);
        box.answers = {IDNO};
        files.answers = {Path(c.name)};
        ASSERT_TRUE(d.RunCommand(32784));
        ASSERT_EQ(box.shown.size(), 2u) << c.name;
        if (c.message) {
            EXPECT_EQ(box.shown[1].text, c.message);
        }
        EXPECT_TRUE(Generator().IsEqual(before)) << c.name;
        EXPECT_TRUE(d.IsModified()) << c.name;  // still unsaved: leaving asks again
        EXPECT_EQ(d.GetFileName(), "system.krva");
    }
}

// The modified flag is cleared before Open, so no save question comes up and both messages are
// about the read.
TEST_F(KorvellaCommandsTest, OpeningAFolderSaysItCannotBeReadAndKeepsTheSystem) {
    CKorvellaDlg& d = Open();
    Press(1373);
    Press(1380);
    const CGrid before = Generator();
    fs::create_directories(folder / "folder.krva");
    d.SetModified(false);
    files.answers = {Path("folder.krva")};
    ASSERT_TRUE(d.RunCommand(32784));
    // Reported by the version probe and by the load, as any file that cannot be read.
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[0].text, "Cannot read the file " + Path("folder.krva") + ".");
    EXPECT_EQ(box.shown[1].text, "Cannot read the file " + Path("folder.krva") + ": Is a directory");
    EXPECT_TRUE(Generator().IsEqual(before));
    EXPECT_EQ(d.GetFileName(), "system.krva");
}

// A failed save must cost neither the old file nor the changes: the file keeps its bytes, the
// system stays modified and no half-written file is left beside it.
TEST_F(KorvellaCommandsTest, AFailedSaveShowsWhyAndKeepsTheOldFile) {
    CKorvellaDlg& d = Open();
    ASSERT_TRUE(d.RunCommand(32785));
    std::ifstream oldFile(Path("system.krva"), std::ios::binary);
    const std::string old{std::istreambuf_iterator<char>(oldFile), {}};
    Press(1373);
    Press(1379);
    d.SetModified(true);
    {
        // The disk refuses the new file part-way.
        const CFileSizeLimit limit(64);
        // Without the limit the save would succeed and the test would prove nothing. The block
        // ends it before the files are read back.
        ASSERT_TRUE(limit.IsSet());
        d.RunCommand(32785);
    }
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Cannot write the file system.krva: File too large");
    EXPECT_TRUE(d.IsModified());
    std::ifstream kept(Path("system.krva"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), old);
    // The one entry is system.krva itself, so a temporary file left behind would make it 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// No means that the changes may be dropped, but that happens only once a file is loaded:
// cancelling the file dialog keeps the grid and the modified flag.
TEST_F(KorvellaCommandsTest, OpenAnsweredNoThenCancelledKeepsTheSystem) {
    CKorvellaDlg& d = Open();
    Press(1373);
    const CGrid before = Generator();
    box.answers = {IDNO};
    ASSERT_TRUE(d.RunCommand(32784));  // the file dialog answers cancel
    EXPECT_EQ(box.shown.size(), 1u);
    EXPECT_TRUE(Generator().IsEqual(before));
    EXPECT_TRUE(d.IsModified());
}

TEST_F(KorvellaCommandsTest, CommandLineOpensTheFile) {
    {
        CSystemDocument doc;
        doc.GetGeneratorGrid().SetSignSet(3, SIGN_ALL);
        SaveSystemDocument(doc, Path("my system.krva"));
    }
    // The quotes keep a path with a space together as one argument.
    CKorvellaDlg& d = Open("\"" + Path("my system.krva") + "\"");
    EXPECT_EQ(Generator().GetSignSet(3), SIGN_ALL);
    EXPECT_EQ(d.GetFileName(), "my system.krva");
    EXPECT_FALSE(d.IsModified());
    EXPECT_EQ(GetLastFolder(), folder.string() + "/");
}

// The question is answered Yes, but no file is queued, so Save as is cancelled. The command behind
// it must then stop: a changed grid, a cleared flag or a further window would mean that it went
// on.
TEST_F(KorvellaCommandsTest, ACancelledSaveAsAfterTheSaveQuestionStaysInTheWindow) {
    const int commands[] = {32779, 32783, 32784};  // Exit, New, Open
    CKorvellaDlg& d = Open();
    Press(1373);
    const CGrid before = Generator();
    for (const int command : commands) {
        box.shown.clear();
        files.shown.clear();
        box.answers = {IDYES};
        CModalCloser closer;
        ASSERT_TRUE(d.RunCommand(command));
        EXPECT_TRUE(closer.titles.empty()) << command;
        EXPECT_EQ(box.shown.size(), 1u) << command;
        ASSERT_EQ(files.shown.size(), 1u) << command;  // only the Save as dialog
        EXPECT_TRUE(files.shown[0].save) << command;
        EXPECT_TRUE(Generator().IsEqual(before)) << command;
        EXPECT_TRUE(d.IsModified()) << command;
    }
    EXPECT_TRUE(fs::is_empty(folder));

    // Leaving the expert mode drops the filters: a cancelled save keeps the mode too.
    ASSERT_TRUE(d.RunCommand(32827));
    box.shown.clear();
    files.shown.clear();
    box.answers = {IDYES};
    // The press itself unticks the box, so a cancelled save has to tick it again.
    Press(1124);
    ASSERT_EQ(files.shown.size(), 1u);
    EXPECT_TRUE(d.GetControl<QAbstractButton>(1124)->isChecked());
    EXPECT_EQ(d.GetDocument().GetEngine().GetMode(), 0);
    EXPECT_TRUE(d.IsModified());

    // So does the grid download, which replaces the draw.
    files.shown.clear();
    box.answers = {IDYES};
    {
        CModalCloser closer;
        ASSERT_TRUE(d.RunCommand(32874));
        EXPECT_TRUE(closer.titles.empty());
    }
    ASSERT_EQ(files.shown.size(), 1u);
    EXPECT_TRUE(d.IsModified());

    // Saved this time, the program ends.
    box.answers = {IDYES};
    files.answers = {Path("kept.krva")};
    CModalCloser closer;
    ASSERT_TRUE(d.RunCommand(32779));
    EXPECT_EQ(closer.titles, std::vector<std::string>{"Korvella - Marvessa"});
    EXPECT_TRUE(fs::exists(folder / "kept.krva"));
    dlg.reset();
}

// After New the old name is a mere proposal. Save has to ask, as writing at once would replace
// mine.krva with a different system.
TEST_F(KorvellaCommandsTest, SaveAfterNewAsksForTheFile) {
    CKorvellaDlg& d = Open();
    Press(1373);
    files.answers = {Path("mine.krva")};
    ASSERT_TRUE(d.RunCommand(32870));
    const auto written = fs::last_write_time(folder / "mine.krva");
    const auto size = fs::file_size(folder / "mine.krva");

    ASSERT_TRUE(d.RunCommand(32783));
    Press(1380);
    files.shown.clear();
    ASSERT_TRUE(d.RunCommand(32785));  // cancelled: nothing written
    ASSERT_EQ(files.shown.size(), 1u);
    EXPECT_TRUE(files.shown[0].save);
    EXPECT_NE(files.shown[0].initialName.find("mine.krva"), std::string::npos);
    EXPECT_EQ(fs::last_write_time(folder / "mine.krva"), written);
    EXPECT_EQ(fs::file_size(folder / "mine.krva"), size);
    EXPECT_TRUE(d.IsModified());

    files.answers = {Path("new.krva")};
    ASSERT_TRUE(d.RunCommand(32785));
    EXPECT_TRUE(fs::exists(folder / "new.krva"));
    EXPECT_EQ(d.GetFileName(), "new.krva");
    EXPECT_FALSE(d.IsModified());

    // Named now: Save writes there without asking.
    files.shown.clear();
    Press(1373);
    ASSERT_TRUE(d.RunCommand(32785));
    EXPECT_TRUE(files.shown.empty());
    EXPECT_FALSE(d.IsModified());
}

// Answers every request with the one response it holds.
class CCannedSession : public IHttpSession {
public:
    HttpResponse Get(const HttpRequest&) override { return response; }
    HttpResponse response;
};

// A download can fail without a connection, by its status, or with a status of 200 and a draw that
// is refused while being read. In each case the record must keep both the server's values and
// those typed by hand.
TEST_F(KorvellaCommandsTest, FailedDrawUpdateKeepsTheRecordAsItWas) {
    CFakeDraw draw;
    draw.id = 812;
    draw.name = "LotoFoot 15 n°812";
    draw.repartition = "45;30;25";
    for (int i = 0; i < 15; ++i) draw.teams.push_back({"Home" + std::to_string(i), "Away" + std::to_string(i)});
    // Two named matches only: the record reads the date, status and names, then refuses it.
    CFakeDraw damaged = draw;
    // These would show in the record if the answer were read straight into it before being
    // checked.
    damaged.status = "closed";
    damaged.downloadDate = "11/01/2027 08:00";
    damaged.teams = {{"Lens", "Lille"}, {"Nice", "Brest"}};

    const auto answer = [](HttpResponse::Error error, int32_t status, const std::string& body) {
        HttpResponse r;
        r.error = error;
        r.status = status;
        r.body = cp1252::FromUtf8(body);
        return r;
    };
    // The 500 answer carries a good draw, so its status alone must make the update fail.
    const struct {
        const char* what;
        HttpResponse response;
    } cases[] = {
        {"server unreachable", answer(HttpResponse::Error::Connect, 0, "")},
        {"error status", answer(HttpResponse::Error::None, 500, FakeGridElement(draw))},
        {"damaged draw", answer(HttpResponse::Error::None, 200, FakeGridElement(damaged))},
    };
    CCannedSession session;
    SetHttpSession(&session);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CKorvellaDlg& d = Open();
        CGridInfo& record = d.GetDocument().GetGridInfo();
        ASSERT_TRUE(record.ReadServerText(FakeGridFields(draw)));
        record.SetPayout(0, 125000.5);
        record.SetWinners(0, 3);
        record.SetWinners(2, 410);
        record.SetStakeNumber(7);
        const CGridInfo typed = record;
        session.response = c.response;
        box.shown.clear();

        d.OnUpdateGrid();

        ASSERT_EQ(box.shown.size(), 1u);
        EXPECT_EQ(box.shown[0].text, "Could not update the grid information because of a download error.");
        EXPECT_FALSE(record.IsDifferent(typed));
        EXPECT_EQ(record.GetId(), 812);
        EXPECT_EQ(record.GetTimestamp(), typed.GetTimestamp());
        EXPECT_EQ(record.GetStatus(), "open");
        EXPECT_EQ(record.GetDownloadDate(), typed.GetDownloadDate());
        EXPECT_EQ(record.GetTeamNames().GetHomeName(0), "Home0");
        EXPECT_EQ(record.GetPayout(0), 125000.5);
        EXPECT_EQ(record.GetWinners(0), 3);
        EXPECT_EQ(record.GetWinners(2), 410);
        EXPECT_EQ(record.GetStakeNumber(), 7);
        Close();
    }
    SetHttpSession(nullptr);
}

}  // namespace
