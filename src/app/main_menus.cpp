#include "app/main_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/maker_site.h"
#include "base/registry_settings.h"

namespace {

MainMenuItem Item(const char* en, const char* fr, int id, bool greyed = false) {
    MainMenuItem i;
    i.english = en;
    i.french = fr;
    i.id = id;
    i.greyed = greyed;
    return i;
}

MainMenuItem Separator() {
    MainMenuItem i;
    i.separator = true;
    return i;
}

// The id stays 0. AddItems knows a submenu by its children alone, so a Sub left empty would be
// added as a plain command with id 0.
MainMenuItem Sub(const char* en, const char* fr, std::vector<MainMenuItem> children) {
    MainMenuItem i;
    i.english = en;
    i.french = fr;
    i.children = std::move(children);
    return i;
}

// Both site names are read from the settings here and become part of the captions.
std::vector<MainMenuItem> BuildTree() {
    const std::string site = GetMakerSiteName();
    const std::string operatorSite = GetProgramSettings().GetString("OperatorSiteName", "operator.example");

    MainMenuItem download = Sub("Download", "Télécharger", {});
    {
        MainMenuItem maker;
        maker.english = site;
        maker.french = "Grilles " + site;
        maker.id = 32874;
        download.children.push_back(maker);
        MainMenuItem pages = Sub("", "", {});
        pages.english = pages.french = operatorSite;
        // The flag on the parent is enough to hide the whole submenu in English, since AddItems
        // skips an entry before looking at its children.
        pages.frenchOnly = true;
        const std::pair<const char*, int> entries[] = {{"Lotofoot 15 (proch. valid. ", 32856},
                                                       {"Lotofoot 15 (derniers rés. ", 32857},
                                                       {"Lotofoot 7 (proch. valid. ", 32859},
                                                       {"Lotofoot 7 (derniers rés. ", 32858}};
        for (const auto& [caption, id] : entries) {
            MainMenuItem e;
            // The captions in the table end inside an open bracket, closed here: with the default
            // site the first reads "Lotofoot 15 (proch. valid. operator.example)".
            e.english = e.french = caption + operatorSite + ")";
            e.id = id;
            e.frenchOnly = true;
            pages.children.push_back(e);
        }
        download.children.push_back(pages);
    }

    MainMenuItem matches = Sub("Matches number", "Nombre de matches", {});
    for (int n = 3; n <= 16; ++n) {
        const std::string label = std::to_string(n);
        MainMenuItem e;
        e.english = e.french = label;
        // The id comes from the lookup because the command ids do not rise with n.
        e.id = MatchCountCommandId(n);
        matches.children.push_back(e);
    }

    // The order of the top-level entries matters to GetSubMenu, which finds them by position. The
    // download and matches submenus are copied into this list, so they have to be complete by now.
    return {
        Sub("File", "Fichier",
            {Item("New", "Nouveau", 32783), Item("Open", "Ouvrir", 32784), Separator(),
             Item("Save", "Enregistrer", 32785), Item("Save as...", "Enregistrer sous...", 32870), Separator(),
             Sub("Mode", "Mode", {Item("Combinations", "Combinaisons", 32826), Item("Expert", "Expert", 32827)}),
             Separator(), Item("Exit", "Quitter", 32779)}),
        Sub("Matches", "Matches", {download, Separator(), matches, Separator(), Item("Erase", "Effacer", 32817)}),
        Sub("Grids", "Grilles",
            {Sub("Generator", "Génératrice",
                 {Item("Add random single", "Ajout simple aléatoire", 32836),
                  Item("Add random double", "Ajout double aléatoire", 32822),
                  Item("Add random treble", "Ajout triple aléatoire", 32823),
                  Item("Fill-in random singles", "Remplir simples aléatoires", 32862)}),
             Separator(), Item("Edition", "Edition manuelle", 32851), Item("Import...", "Importer...", 32801, true),
             Item("Percentages", "Pourcentages", 32855, true), Separator(),
             Sub("Price", "Prix",
                 {Item("0,1", "0,1", 32861), Item("0,25", "0,25", 32878), Item("0,5", "0,5", 32838),
                  Item("1,0", "1,0", 32839), Item("2,5", "2,5", 32864), Item("Other...", "Autre...", 32881)}),
             Separator(), Item("Erase", "Effacer", 32780)}),
        Sub("Filters", "Filtres",
            {Item("Signs 1X2", "Signes 1N2", 32803), Item("Combi 1X2", "Combis 1N2", 32804),
             Item("Preferences", "Préférences", 32805), Item("Probabilities", "Probabilités", 32849),
             Item("Grids sets", "Ensembles", 32807), Separator(), Item("Winnings Estim.", "Estim. Rapports", 32875),
             Item("LF Contest", "Concours LF", 32879), Separator(), Item("Apply all", "Appliquer", 32811), Separator(),
             Item("Reset all", "Remise à zéro", 32812), Separator(), Item("Synthesis", "Voir la synthèse", 32882)}),
        Sub("Reduction", "Réduction",
            {Item("Generate", "Générer", 32808), Item("Enhance reduction", "Améliorer réduction", 32832), Separator(),
             Item("Parameters...", "Paramètres...", 32824)}),
        Sub("Final System", "Jeu final",
            {Item("View coupons", "Visualiser les bulletins", 32781),
             Item("Print coupons", "Imprimer les bulletins...", 32860), Item("Test", "Tester", 32818), Separator(),
             Item("Recombine multiples", "Reconstitution de multiples", 32813),
             Item("Multiple Players game", "Jeu à plusieurs Joueurs", 32869), Separator(),
             Item("Add multiple", "Ajout de multiples", 32814),
             Item("Permute signs et matches", "Permuter signes et matches", 32829), Separator(),
             Item("Edition manuelle", "Edition manuelle", 32852), Separator(),
             Item("System statistics", "Répartition signes", 32867),
             Item("Winnings distribution", "Distribution des Rapports", 32876), Separator(),
             Sub("Export", "Exporter",
                 {Item("ASCII (grids CSV)", "ASCII (grilles CSV)", 32809),
                  Item("ASCII (coupons)", "ASCII (bulletins)", 32844), Item("Advanced...", "Avancé...", 32845)})}),
        Sub("Options", "Options",
            {Sub("Language", "Langue", {Item("English", "Anglais", 32847), Item("French", "Français", 32848)}),
             Item("Display Grid", "Affichage grille", 32854), Item("Multiple Import", "Import Multiples", 32873)}),
        Sub("Help", "Aide",
            {Item("About...", "A propos...", 32834), Separator(),
             Item("Documentation (web)", "Documentation (web)", 32840),
             Item("News (web)", "Nouveautés (web)", 32841)}),
        Sub("LiveScore/Server", "LiveScore/Serveur",
            {Item("LiveScore LotoFoot", "LiveScore LotoFoot", 32871), Separator(),
             Item("Winnings Estimation", "Estimateur de Rapports", 32877),
             Item("Contest Results", "Résultats du Concours", 32880)}),
    };
}

}  // namespace

int MatchCountCommandId(int matches) {
    // The ids are not in order: 10 to 16 were added after 3 to 9.
    static const int kIds[14] = {32800, 32799, 32798, 32797, 32796, 32795, 32794,
                                 32786, 32787, 32788, 32789, 32790, 32791, 32792};
    // The index is matches - 3: 3 gives kIds[0] = 32800, 10 gives kIds[7] = 32786 and 16 gives
    // kIds[13] = 32792. The range test comes first, so no other count reads outside the table.
    return matches >= 3 && matches <= 16 ? kIds[matches - 3] : 0;
}

const std::vector<MainMenuItem>& GetMainMenuTree() {
    // Built on the first call and kept until the program ends, so a site name changed later does
    // not reach the menus in the same run. Callers may hold the reference.
    static const std::vector<MainMenuItem> tree = BuildTree();
    return tree;
}

int MenuResourceForLanguage(int language) { return language == 1 ? kMenuFrench : kMenuEnglish; }

CMainMenu::CMainMenu(int menuResource, QWidget* parent) : m_resource(menuResource), m_bar(new QMenuBar(parent)) {
    const bool french = menuResource == kMenuFrench;
    for (const MainMenuItem& top : GetMainMenuTree()) {
        QMenu* menu = m_bar->addMenu(QString::fromStdString(french ? top.french : top.english));
        AddItems(menu, top.children, french);
    }
}

// The bar also has a Qt parent that may delete it first. m_bar is a QPointer and turns null in
// that case, which makes this delete harmless.
CMainMenu::~CMainMenu() { delete m_bar; }

void CMainMenu::AddItems(QMenu* menu, const std::vector<MainMenuItem>& items, bool french) {
    for (const MainMenuItem& item : items) {
        // This test precedes the others, so a French-only submenu leaves neither a caption nor
        // actions in an English bar.
        if (item.frenchOnly && !french) continue;
        if (item.separator) {
            menu->addSeparator();
            continue;
        }
        const QString caption = QString::fromStdString(french ? item.french : item.english);
        if (!item.children.empty()) {
            AddItems(menu->addMenu(caption), item.children, french);
            continue;
        }
        QAction* action = menu->addAction(caption);
        action->setProperty("commandId", item.id);
        action->setObjectName(QString::number(item.id));
        action->setEnabled(!item.greyed);
        // QHash::insert replaces the value of an existing key, so command ids have to stay unique
        // in the tree; of two entries with one id only the later could be found. Submenus and
        // separators never get here and cannot be reached by id.
        m_actions.insert(item.id, action);
    }
}

// Positions count from 0 and are the same in both languages, because the constructor adds every
// top-level entry. A position outside the bar gives null.
QMenu* CMainMenu::GetSubMenu(int position) const {
    const auto actions = m_bar->actions();
    if (position < 0 || position >= actions.size()) return nullptr;
    return actions[position]->menu();
}

void CMainMenu::EnableItem(int id, bool enable) {
    // An id without an action, such as a French-only command in the English bar, is passed over
    // silently.
    if (QAction* a = FindAction(id)) a->setEnabled(enable);
}

void CMainMenu::CheckItem(int id, bool check) {
    if (QAction* a = FindAction(id)) {
        // AddItems creates plain actions; one must be checkable before it can show a tick, so that
        // is switched on at first use.
        a->setCheckable(true);
        a->setChecked(check);
    }
}
