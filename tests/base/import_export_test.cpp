#include "base/import_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "base/registry_settings.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"

namespace fs = std::filesystem;

namespace {

// Collects lines up to and including the end marker. ReadLine returns that marker when the data
// runs out, which is what ends the loop.
std::vector<std::string> LinesOf(const std::string& bytes) {
    CMemFile f(bytes);
    std::vector<std::string> lines;
    for (;;) {
        lines.push_back(ReadLine(f));
        if (lines.back() == kEndOfFileMarker) return lines;
    }
}

TEST(ReadLine, KeepsTheCarriageReturnAndEndsWithTheMarker) {
    using V = std::vector<std::string>;
    // Only the line feed splits lines, so callers see a trailing carriage return in files with
    // CRLF ends.
    EXPECT_EQ(LinesOf("a\r\nb"), (V{"a\r", "b", "EOF"}));
    EXPECT_EQ(LinesOf(""), (V{"EOF"}));
    EXPECT_EQ(LinesOf("\n"), (V{"", "EOF"}));
    // The byte E9 is é in code page 1252 and comes back as UTF-8.
    EXPECT_EQ(LinesOf("caf\xE9\r\n"), (V{"caf\u00e9\r", "EOF"}));
}

TEST(WriteLine, WritesCodePage1252WithCrLf) {
    CMemFile f;
    WriteLine(f, "th\u00e9 \u20ac");
    WriteCRLF(f);
    // WriteLine ends the line itself, so the WriteCRLF after it adds an empty line. The euro sign
    // becomes the single byte 80.
    EXPECT_EQ(f.GetBytes(), "th\xE9 \x80\r\n\r\n");
}

TEST(ReadAllLines, StopsAtTheMarkerAndCountsWithoutIt) {
    // A data line that reads "EOF" ends the reading just as the real end does, so "after" is not
    // read. The old text is replaced, and each line keeps the line end it had.
    CMemFile f("one\r\ntwo\nEOF\nafter\n");
    std::string text = "old";
    EXPECT_EQ(ReadAllLines(f, text), 2);
    EXPECT_EQ(text, "one\r\ntwo\n");
}

TEST(ReadWholeFile, AppendsEveryBlock) {
    std::string bytes(40000, 'x');
    bytes[20000] = '\xE9';
    CMemFile f(bytes);
    // Unlike ReadAllLines, this keeps what the string already holds and adds to it.
    std::string text = ">";
    ReadWholeFile(f, text);
    EXPECT_EQ(text.size(), 1 + 40000 + 1u);  // the é takes two bytes in UTF-8
    // One position for ">" and 20000 for the x's before it put the é at 20001.
    EXPECT_EQ(text.substr(20001, 2), "\u00e9");
}

TEST(ReadInteger, SkipsNonDigitsAndConsumesTheDelimiter) {
    CMemFile f("x12;-7");
    EXPECT_EQ(ReadInteger(f), 12);
    // The minus sign is skipped like any other non-digit, so "-7" reads as 7. That leaves -1 free
    // to mean that no number was found.
    EXPECT_EQ(ReadInteger(f), 7);
    EXPECT_EQ(ReadInteger(f), -1);

    CMemFile g("3\r\nrest\r\n");
    EXPECT_EQ(ReadInteger(g), 3);
    EXPECT_EQ(ReadLine(g), "");  // the CR went with the number
    EXPECT_EQ(ReadLine(g), "rest\r");

    CMemFile big("99999999999999 5");
    // Too large a number stops at the maximum, but its remaining digits are still consumed;
    // otherwise the next read would return them instead of 5.
    EXPECT_EQ(ReadInteger(big), INT32_MAX);
    EXPECT_EQ(ReadInteger(big), 5);
}

TEST(GetTagValue, WalksForwardThroughTheSource) {
    // The source is cut after the closing tag on success, so a caller reads keys in document
    // order. On failure both the source and the value stay as they were.
    std::string source = "<id>5</id><name>Nantes</name>";
    std::string value;
    ASSERT_TRUE(GetTagValue("id", source, value));
    EXPECT_EQ(value, "5");
    EXPECT_EQ(source, "<name>Nantes</name>");
    value = "kept";
    EXPECT_FALSE(GetTagValue("id", source, value));
    EXPECT_EQ(source, "<name>Nantes</name>");
    EXPECT_EQ(value, "kept");

    // Each read of a repeated key takes the next element.
    source = "<match>a</match><match>b</match>";
    ASSERT_TRUE(GetTagValue("match", source, value));
    EXPECT_EQ(value, "a");
    ASSERT_TRUE(GetTagValue("match", source, value));
    EXPECT_EQ(value, "b");
    EXPECT_FALSE(GetTagValue("match", source, value));
}

TEST(GetTagValue, OutOfOrderReadsDiscardOrFail) {
    std::string source = "<a>1</a><b>2</b><c>3</c>";
    std::string value;
    // Finding c drops a and b along with it, so a later read of a fails even though it was in the
    // text.
    ASSERT_TRUE(GetTagValue("c", source, value));
    EXPECT_EQ(value, "3");
    EXPECT_FALSE(GetTagValue("a", source, value));  // it stood before
    EXPECT_EQ(source, "");

    // The first closing tag decides where the source is cut, even with no opening tag before it:
    // the read succeeds with an empty value and leaves "y<k>z".
    source = "x</k>y<k>z";  // closing tag before the opening tag
    ASSERT_TRUE(GetTagValue("k", source, value));
    EXPECT_EQ(value, "");
    EXPECT_EQ(source, "y<k>z");

    source = "<K>1</K>";  // exact case
    EXPECT_FALSE(GetTagValue("k", source, value));
    source = "<k>open only";
    EXPECT_FALSE(GetTagValue("k", source, value));
    EXPECT_EQ(source, "<k>open only");
}

TEST(DecodeHtmlEntities, FollowsThePassRule) {
    // The number of passes depends on the length of the text. "&amp;amp;" has 9 characters and is
    // decoded once, to "&amp;"; the 13 characters of "a &amp;amp; b" get a second pass and end as
    // "a & b". Entities outside the known set, such as &nbsp; or the capital &Eacute;, stay as
    // written.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"caf&eacute; &amp; th&eacute;", "caf\u00e9 & th\u00e9"},
        {"&amp;amp;", "&amp;"},
        {"&amp;eacute;", "&eacute;"},
        {"&Eacute;", "&Eacute;"},
        {"", ""},
        {"&agrave;&aacute;&acirc;&ccedil;&egrave;&ecirc;&euml;&iuml;", "\u00e0\u00e1\u00e2\u00e7\u00e8\u00ea\u00eb\u00ef"},
        {"&nbsp;x", "&nbsp;x"},
        {"a &amp;amp; b", "a & b"},  // long enough for a second pass
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        DecodeHtmlEntities(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

TEST(ParseDouble, TakesTheFirstCommaAsThePoint) {
    // Only the first comma becomes a point: "1,2,3" turns into "1.2,3" and parses as 1.2. Text
    // after the number is ignored, and input that gives no finite number yields 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {{"12,5", 12.5}, {"1,2,3", 1.2}, {"  3.75kg", 3.75}, {"-0,25", -0.25}, {"abc", 0}, {"", 0},
                 {"nan", 0}, {"-inf", 0}, {"1e999", 0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ParseDouble(c.text), c.value) << c.text;
        EXPECT_FLOAT_EQ(ParseFloat(c.text), static_cast<float>(c.value)) << c.text;
    }
    // Finite as a double but not as a float.
    EXPECT_DOUBLE_EQ(ParseDouble("1e300"), 1e300);
    EXPECT_FLOAT_EQ(ParseFloat("1e300"), 0);
}

class ImportExportTest : public testing::Test {
protected:
    void SetUp() override {
        SetSettingsStore(&store);
        SetMessageBox(&box);
        SetFileDialogs(&dialogs);
        CTextManager::DeleteInstance();
        // The process id and test name keep runs at the same time out of each other's folders.
        dir = fs::temp_directory_path() / ("korvella_ie_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        oldCwd = fs::current_path();
    }
    void TearDown() override {
        // Some tests move into this folder or below it, so the process goes back to its old folder
        // before the tree is removed.
        fs::current_path(oldCwd);
        fs::remove_all(dir);
        // The globals point at members of this fixture and must be cleared before those are
        // destroyed.
        SetFileDialogs(nullptr);
        SetMessageBox(nullptr);
        SetSettingsStore(nullptr);
        CTextManager::DeleteInstance();
    }
    // The temporary stream closes at the end of its statement, so the file is complete on disk
    // when its path is returned.
    std::string MakeFile(const std::string& name) {
        const fs::path p = dir / name;
        std::ofstream(p) << "data";
        return p.string();
    }
    CMemorySettingsStore store;
    CRecordingMessageBox box;
    CRecordingFileDialogs dialogs;
    fs::path dir, oldCwd;
};

TEST_F(ImportExportTest, MultipleImportReadsOnlyZeroOrOne) {
    const CRegistrySettings reg(kProgramKeyPath);
    for (uint32_t stored : {0u, 1u, 2u, 0xFFFFFFFFu}) {
        reg.WriteDword("MultipleImport", stored);
        LoadMultipleImport(reg);
        // Only a stored 1 switches the option on; 2 or FFFFFFFF does not count as true.
        EXPECT_EQ(GetMultipleImport(), stored == 1 ? 1 : 0) << stored;
    }
    SetMultipleImport(1);
    SaveMultipleImport(reg);
    // The default of 9 would show up here if nothing had been saved.
    EXPECT_EQ(reg.GetDword("MultipleImport", 9), 1u);
}

TEST_F(ImportExportTest, OpenDialogGetsTheFilterAndInitialName) {
    dialogs.answers = {"/some/where/grids.txt"};
    CImportExport ie;
    EXPECT_EQ(ie.OpenFileDialog("Odds filter", "txt", "filtre"), "/some/where/grids.txt");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_FALSE(dialogs.shown[0].save);
    EXPECT_EQ(dialogs.shown[0].filter, "Odds filter (*.txt)|*.txt||");
    EXPECT_EQ(dialogs.shown[0].defaultExt, "txt");
    EXPECT_EQ(dialogs.shown[0].initialName, "filtre.txt");
    // The one queued answer is used up, and the recording dialog then acts as cancelled, which
    // gives an empty path.
    EXPECT_EQ(ie.OpenFileDialog("Odds filter", "txt", ""), "");  // cancelled
}

TEST_F(ImportExportTest, SaveDialogAsksBeforeReplacingAndReopensOnNo) {
    const std::string existing = MakeFile("old.krva");
    const std::string fresh = (dir / "new.krva").string();
    CImportExport ie;

    // No on the existing file reopens the dialog; a new file is taken without a question.
    dialogs.answers = {existing, fresh};
    box.answers = {IDNO};
    EXPECT_EQ(ie.SaveFileDialog("Korvella system", "krva", "system.krva", "/home/me/"), fresh);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    for (const auto& s : dialogs.shown) {
        EXPECT_TRUE(s.save);
        EXPECT_EQ(s.filter, "Korvella system (*.krva)|*.krva||");
        EXPECT_EQ(s.defaultExt, "krva");
        EXPECT_EQ(s.initialName, "/home/me/system.krva");
    }
    // Two dialogs but one question: the second choice did not exist yet, so it was accepted at
    // once.
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Are you sure you want to replace the file <" + existing + "> ?");
    // The low four bits hold the kind of buttons; the mask leaves other flags, such as an icon,
    // out of the comparison.
    EXPECT_EQ(box.shown[0].type & 0xF, unsigned(MB_YESNO));

    // Yes accepts the existing file.
    dialogs.answers = {existing};
    box.answers = {IDYES};
    EXPECT_EQ(ie.SaveFileDialog("Korvella system", "krva", "system.krva", ""), existing);

    // Cancel after a No gives nothing.
    dialogs.answers = {existing};
    box.answers = {IDNO};
    EXPECT_EQ(ie.SaveFileDialog("Korvella system", "krva", "system.krva", ""), "");

    CTextManager::SetLanguage(kLanguageFrench);
    dialogs.answers = {existing};
    box.answers = {IDYES};
    ie.SaveFileDialog("Syst\u00e8me", "krva", "s.krva", "");
    // The box keeps every message since the test began, so the latest is the last one.
    EXPECT_EQ(box.shown.back().text,
              "Etes-vous s\u00fbr de vouloir \u00e9craser le fichier <" + existing + "> ?");
}

TEST_F(ImportExportTest, FindFileLooksInTheCurrentFolderThenAtTheStoredPath) {
    const std::string elsewhere = MakeFile("elsewhere.dat");
    fs::create_directories(dir / "cwd" / "Korvella.dat");  // a folder of that name is no file
    fs::current_path(dir / "cwd");
    EXPECT_EQ(CImportExport::FindFile("Korvella.dat", elsewhere), elsewhere);
    EXPECT_EQ(CImportExport::FindFile("Korvella.dat", (dir / "missing").string()), "");
    EXPECT_EQ(CImportExport::FindFile("Korvella.dat", ""), "");

    fs::current_path(dir);
    const std::string here = MakeFile("Korvella.dat");
    // Both files exist now, and the one in the current folder wins over the stored path.
    EXPECT_EQ(CImportExport::FindFile("Korvella.dat", elsewhere), here);
}

TEST_F(ImportExportTest, LocateFileKeepsTheFoundPathInTheRegistry) {
    const CRegistrySettings reg(kProgramKeyPath);
    fs::current_path(dir);
    const std::string here = MakeFile("Korvella.dat");
    CImportExport ie;
    // Found without asking, and the full path is written to the named value, so a later search can
    // find it from another folder.
    EXPECT_EQ(ie.LocateFile("Korvella.dat", kProgramKeyPath, "dat"), here);
    EXPECT_EQ(reg.GetString("dat", ""), here);
    EXPECT_TRUE(box.shown.empty());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ImportExportTest, LocateFileAsksWhenNothingIsFound) {
    const CRegistrySettings reg(kProgramKeyPath);
    fs::current_path(dir);
    // A stored path to a file that doesn't exist counts as not found, so the user is asked.
    reg.WriteString("dat", (dir / "gone.dat").string());
    CImportExport ie;

    // Cancelled: nothing found, the stored value stays.
    EXPECT_EQ(ie.LocateFile("Korvella.dat", kProgramKeyPath, "dat"), "");
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "Please specify the path of file <Korvella.dat>");
    EXPECT_EQ(box.shown[0].type, unsigned(MB_OK));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_FALSE(dialogs.shown[0].save);
    EXPECT_EQ(dialogs.shown[0].filter, "Korvella.dat (*.dat)|*.dat||");
    EXPECT_EQ(dialogs.shown[0].defaultExt, "dat");
    // Cancelling must not erase or replace the old value.
    EXPECT_EQ(reg.GetString("dat", ""), (dir / "gone.dat").string());

    // Chosen: written to the value.
    dialogs.answers = {"/opt/korvella/Korvella.dat"};
    EXPECT_EQ(ie.LocateFile("Korvella.dat", kProgramKeyPath, "dat"), "/opt/korvella/Korvella.dat");
    EXPECT_EQ(reg.GetString("dat", ""), "/opt/korvella/Korvella.dat");
}

}  // namespace
