/*
 * Runs the main dialog against the fixture's in-memory settings and recorded message boxes. The
 * fixture tests call Open, which builds the application and then the dialog, drive it by command
 * numbers, menu actions or keys, and read back control texts, the menu resource and stored
 * settings. A test that does not call Close itself leaves that to TearDown. The command-line tests
 * at the top need no window.
 */
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

#include "app/main_menus.h"
#include "korvella_dlg_fixture.h"
#include "model/systems_library.h"

namespace {

// Shows the widget and lets pending layout and paint events run before grabbing it. The widget
// stays shown afterwards, and the extension in the name picks the image format.
void SaveScreenshot(QWidget& widget, const std::string& name) {
    widget.show();
    QApplication::processEvents();
    const std::string path = testing::TempDir() + name;
    EXPECT_TRUE(widget.grab().save(QString::fromStdString(path)));
}

// A leading quote ends the path at the next quote, or at the end of the text if none follows, so "
// extra" is dropped. Without quotes the whole line is the path, spaces included.
TEST(CommandLine, PathBareOrQuoted) {
    const struct {
        const char* line;
        const char* path;
    } cases[] = {
        {"", ""},
        {"/home/me/system.krva", "/home/me/system.krva"},
        {"/home/me/my system.krva", "/home/me/my system.krva"},
        {"\"/home/me/my system.krva\"", "/home/me/my system.krva"},
        {"\"/home/me/a.krva\" extra", "/home/me/a.krva"},
        {"\"/home/me/a.krva", "/home/me/a.krva"},
    };
    for (const auto& c : cases) EXPECT_EQ(PathFromCommandLine(c.line), c.path) << c.line;
}

TEST(CommandLine, ArgumentsJoined) {
    char prog[] = "korvella", a[] = "/tmp/my", b[] = "file.krva";
    char* argv[] = {prog, a, b};
    // The program name is skipped and the rest is joined by single spaces, which puts back
    // together an unquoted path that the shell split at its space.
    EXPECT_EQ(CKorvellaApp::JoinArguments(3, argv), "/tmp/my file.krva");
    EXPECT_EQ(CKorvellaApp::JoinArguments(1, argv), "");
}

TEST_F(KorvellaDlgTest, StartsOnANewSystem) {
    CKorvellaDlg& d = Open();
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(box.shown.empty()) << box.shown.front().text;
    EXPECT_EQ(d.windowTitle().toStdString(), "Korvella v3.21 - system.krva");
    EXPECT_EQ(d.GetFileName(), "system.krva");
    EXPECT_FALSE(d.IsModified());
    EXPECT_EQ(d.GetMenu()->GetResource(), kMenuEnglish);
    EXPECT_EQ(Text(1384), "COR.");
    EXPECT_EQ(Text(1374), "1__");
    EXPECT_EQ(Text(1379), "_N2");
    EXPECT_EQ(Text(1373), "Reset");
    EXPECT_EQ(Text(1206), "1. Edit the generator grid");
    EXPECT_EQ(d.GetControl<QComboBox>(1082)->currentText(), "15");
    // Rows count from 0: with 15 matches, row 14 is the last one in use and row 15 the first that
    // is disabled.
    EXPECT_TRUE(d.GetControl<QLineEdit>(CKorvellaDlg::HomeEditId(14))->isEnabled());
    EXPECT_FALSE(d.GetControl<QLineEdit>(CKorvellaDlg::AwayEditId(15))->isEnabled());
    // The shipped systems are read and their folder kept.
    EXPECT_FALSE(GetSystemsLibrary().GetStoredEntries().empty());
    EXPECT_EQ(d.GetInstallFolder(), std::string(KORVELLA_SOURCE_DIR) + "/data");
}

TEST_F(KorvellaDlgTest, AskedForALanguageWhenNoneIsStored) {
    // Clearing drops the language that SetUp stored, but the data file path as well, so that has
    // to be written again before Open.
    store.Clear();
    CRegistrySettings(kProgramKeyPath).WriteString("dat", std::string(KORVELLA_SOURCE_DIR) + "/data/Korvella.dat");
    // The timer must already be running when Open is called, because the language question is
    // answered while Open is still busy.
    CModalCloser closer;
    closer.onModal = [](QWidget* w) {
        if (auto* french = FindControl<QAbstractButton>(w, 1049)) french->click();
    };
    CKorvellaDlg& d = Open();
    ASSERT_FALSE(closer.titles.empty());
    EXPECT_EQ(closer.titles.front(), "Langue / Language");
    EXPECT_EQ(d.GetMenu()->GetResource(), kMenuFrench);
    EXPECT_EQ(d.GetFileName(), "tipso.krva");
}

TEST_F(KorvellaDlgTest, EnterAndEscapeLeaveTheWindowOpen) {
    CKorvellaDlg& d = Open();
    d.show();
    QTest::keyClick(&d, Qt::Key_Return);
    QTest::keyClick(&d, Qt::Key_Escape);
    QTest::keyClick(&d, Qt::Key_Enter);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(closingTitles.empty());
}

TEST_F(KorvellaDlgTest, LanguageSwitchesTextsAndMenus) {
    CKorvellaDlg& d = Open();
    ASSERT_TRUE(d.RunCommand(32848));
    EXPECT_EQ(d.GetMenu()->GetResource(), kMenuFrench);
    // Entry 32856 exists in the French menu only, so finding it or not shows whether the menu
    // itself was exchanged.
    EXPECT_NE(d.GetMenu()->FindAction(32856), nullptr);
    EXPECT_EQ(Text(1373), "RAZ");
    EXPECT_EQ(Text(1384), "COR.");
    EXPECT_EQ(CRegistrySettings(kProgramKeyPath).GetString("language", ""), "FR");
    ASSERT_TRUE(d.RunCommand(32827));
    SaveScreenshot(d, "korvella_main_fr.png");
    ASSERT_TRUE(d.RunCommand(32847));
    EXPECT_EQ(d.GetMenu()->GetResource(), kMenuEnglish);
    EXPECT_EQ(d.GetMenu()->FindAction(32856), nullptr);
    EXPECT_EQ(Text(1373), "Reset");
}

TEST_F(KorvellaDlgTest, MenuEntriesRunTheirCommands) {
    CKorvellaDlg& d = Open();
    QAction* french = d.GetMenu()->FindAction(32848);
    ASSERT_NE(french, nullptr);
    french->trigger();
    // Lets work queued by the trigger finish. The switch replaces the menu that owns the action,
    // so the pointer is not used again.
    QApplication::processEvents();
    EXPECT_EQ(d.GetMenu()->GetResource(), kMenuFrench);
    // Every command of the menus has a handler.
    std::function<void(const std::vector<MainMenuItem>&)> walk = [&](const std::vector<MainMenuItem>& items) {
        for (const MainMenuItem& item : items) {
            // An id of 0 carries no command to look up; such an entry is passed over but its
            // children are still walked.
            if (item.id) {
                EXPECT_TRUE(d.HasCommand(item.id)) << item.id << " " << item.english;
            }
            walk(item.children);
        }
    };
    walk(GetMainMenuTree());
}

TEST_F(KorvellaDlgTest, ClosingSavesSettingsAndShowsTheClosingWindow) {
    CKorvellaDlg& d = Open();
    // Set after Open, so the value found in the store later can only have been written while
    // closing.
    SetLastFolder("/tmp/systems/");
    (void)d;
    // Close destroys the dialog, so the reference d is dead from here on and TearDown finds
    // nothing left to close.
    Close();
    EXPECT_EQ(CRegistrySettings(kProgramKeyPath).GetString("FilePath", ""), "/tmp/systems/");
    ASSERT_EQ(closingTitles.size(), 1u);
    EXPECT_EQ(closingTitles[0], "Korvella - Marvessa");
    // Nothing changed: no question.
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(KorvellaDlgTest, Screenshot) {
    CKorvellaDlg& d = Open();
    SaveScreenshot(d, "korvella_main_combinations_en.png");
    ASSERT_TRUE(d.RunCommand(32827));
    EXPECT_TRUE(d.GetControl<QWidget>(1096)->isVisibleTo(&d));
    EXPECT_EQ(d.GetDocument().GetEngine().GetMode(), 0);
    SaveScreenshot(d, "korvella_main_en.png");
}

}  // namespace
