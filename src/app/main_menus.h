#pragma once
#include <QHash>
#include <QPointer>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// One entry of the main dialog's menus; both languages share the tree and the command ids.
struct MainMenuItem {
    std::string english;
    std::string french;
    int id = 0;                // command id; 0 for a submenu or a separator
    bool separator = false;
    bool frenchOnly = false;   // the operator's team-name pages
    bool greyed = false;       // as the resource has it, before the first refresh
    std::vector<MainMenuItem> children;
};

// The menu tree, top-level entries in their positions (0 File ... 8 LiveScore/Server).
const std::vector<MainMenuItem>& GetMainMenuTree();

// The command of Matches > Matches number for 3..16 matches; 0 outside.
int MatchCountCommandId(int matches);

// Menu resource ids: 134 English, 133 French.
inline constexpr int kMenuEnglish = 134;
inline constexpr int kMenuFrench = 133;
// 133 for French (1), 134 for English and for any other language index.
int MenuResourceForLanguage(int language);

// A built menu bar with a map from command id to action, so a refresh can enable, grey and
// check entries by id. Each action carries its id in the "commandId" property.
class CMainMenu {
public:
    // Builds the bar of a menu resource (133 or 134).
    CMainMenu(int menuResource, QWidget* parent);
    ~CMainMenu();
    CMainMenu(const CMainMenu&) = delete;
    CMainMenu& operator=(const CMainMenu&) = delete;

    QMenuBar* GetMenuBar() const { return m_bar; }
    int GetResource() const { return m_resource; }
    QAction* FindAction(int id) const { return m_actions.value(id, nullptr); }
    QMenu* GetSubMenu(int position) const;
    void EnableItem(int id, bool enable);
    void CheckItem(int id, bool check);

private:
    void AddItems(QMenu* menu, const std::vector<MainMenuItem>& items, bool french);

    int m_resource;
    QPointer<QMenuBar> m_bar;
    QHash<int, QAction*> m_actions;
};
