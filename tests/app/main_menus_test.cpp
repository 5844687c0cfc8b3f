/*
 * Builds CMainMenu for the English and French resources on a bare QWidget and compares the menus
 * with literal titles and command ids. Two helpers turn Qt's action lists into something
 * comparable: one flattens a menu into its titles, the other steps down into a submenu by its
 * visible text. GetSubMenu takes a position in the menu bar and FindAction a command id, so the
 * tests pin both the order of the menus and the ids behind them.
 */
#include "app/main_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <gtest/gtest.h>

#include "base/text_manager.h"

namespace {

// Separators become a dash, so a comparison of two lists also fixes where the separators stand.
QStringList Titles(const QList<QAction*>& actions) {
    QStringList titles;
    for (QAction* a : actions)
        titles << (a->isSeparator() ? QStringLiteral("—") : a->text());
    return titles;
}

// Looks only at the direct entries of the menu. A plain action with the same text is passed over,
// and nullptr comes back when no submenu matches, so callers assert on the result before using it.
QMenu* SubMenuNamed(QMenu* menu, const QString& title) {
    for (QAction* a : menu->actions())
        if (a->menu() && a->text() == title) return a->menu();
    return nullptr;
}

TEST(MainMenus, EnglishMenuBarTopLevelInOrder) {
    QWidget window;
    CMainMenu menu(kMenuEnglish, &window);
    EXPECT_EQ(Titles(menu.GetMenuBar()->actions()),
              (QStringList{"File", "Matches", "Grids", "Filters", "Reduction", "Final System", "Options", "Help",
                           "LiveScore/Server"}));
    // Import and Percentages are greyed until a refresh in expert mode enables them.
    ASSERT_NE(menu.FindAction(32801), nullptr);
    EXPECT_FALSE(menu.FindAction(32801)->isEnabled());
    EXPECT_TRUE(menu.FindAction(32851)->isEnabled());
    // The id also travels with the action, as its dynamic property "commandId".
    EXPECT_EQ(menu.FindAction(32808)->property("commandId").toInt(), 32808);
}

TEST(MainMenus, FrenchFiltersMenu) {
    QWidget window;
    CMainMenu menu(kMenuFrench, &window);
    // Positions count from 0: File, Matches, Grids, then Filters at 3.
    EXPECT_EQ(Titles(menu.GetSubMenu(3)->actions()),
              (QStringList{"Signes 1N2", "Combis 1N2", "Préférences", "Probabilités", "Ensembles", "—",
                           "Estim. Rapports", "Concours LF", "—", "Appliquer", "—", "Remise à zéro", "—",
                           "Voir la synthèse"}));
}

TEST(MainMenus, MatchesNumberSubmenuIds) {
    QWidget window;
    CMainMenu menu(kMenuEnglish, &window);
    QMenu* numbers = SubMenuNamed(menu.GetSubMenu(1), "Matches number");
    ASSERT_NE(numbers, nullptr);
    const QList<QAction*> entries = numbers->actions();
    ASSERT_EQ(entries.size(), 14);
    // The ids don't follow the match count: 3 to 9 run down from 32800 to 32794, while 10 to 16
    // run up from 32786 to 32792. No single offset can replace MatchCountCommandId.
    const int ids[14] = {32800, 32799, 32798, 32797, 32796, 32795, 32794,
                         32786, 32787, 32788, 32789, 32790, 32791, 32792};
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(entries[i]->text(), QString::number(i + 3));
        EXPECT_EQ(entries[i]->property("commandId").toInt(), ids[i]);
        EXPECT_EQ(menu.FindAction(ids[i]), entries[i]);
        EXPECT_EQ(MatchCountCommandId(i + 3), ids[i]);
    }
    // A count below the smallest entry, 3, gives 0 instead of an id.
    EXPECT_EQ(MatchCountCommandId(2), 0);
}

TEST(MainMenus, OnlyTheFrenchDownloadMenuHasTheOperatorPages) {
    QWidget window;
    CMainMenu french(kMenuFrench, &window);
    QMenu* download = SubMenuNamed(french.GetSubMenu(1), "Télécharger");
    ASSERT_NE(download, nullptr);
    // Asserted, not just expected, because the entries at 0 and 1 are read next.
    ASSERT_EQ(download->actions().size(), 2);
    EXPECT_EQ(download->actions()[0]->text(), "Grilles korvella.example");
    QMenu* pages = download->actions()[1]->menu();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(Titles(pages->actions()),
              (QStringList{"Lotofoot 15 (proch. valid. operator.example)", "Lotofoot 15 (derniers rés. operator.example)",
                           "Lotofoot 7 (proch. valid. operator.example)", "Lotofoot 7 (derniers rés. operator.example)"}));
    EXPECT_NE(french.FindAction(32858), nullptr);

    CMainMenu english(kMenuEnglish, &window);
    QMenu* enDownload = SubMenuNamed(english.GetSubMenu(1), "Download");
    ASSERT_NE(enDownload, nullptr);
    EXPECT_EQ(Titles(enDownload->actions()), QStringList{"korvella.example"});
    EXPECT_EQ(english.FindAction(32856), nullptr);
}

TEST(MainMenus, ResourceByLanguageAndItemStates) {
    EXPECT_EQ(MenuResourceForLanguage(0), kMenuEnglish);
    EXPECT_EQ(MenuResourceForLanguage(1), kMenuFrench);
    // A language number without its own menu falls back to English.
    EXPECT_EQ(MenuResourceForLanguage(3), kMenuEnglish);
    QWidget window;
    CMainMenu menu(kMenuEnglish, &window);
    menu.CheckItem(32873, true);
    EXPECT_TRUE(menu.FindAction(32873)->isChecked());
    menu.EnableItem(32801, true);
    EXPECT_TRUE(menu.FindAction(32801)->isEnabled());
    menu.EnableItem(99999, true);  // unknown ids are ignored
}

}  // namespace
