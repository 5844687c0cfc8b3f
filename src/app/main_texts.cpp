#include "app/main_texts.h"

#include <QLayout>
#include <QMenuBar>
#include <QWidget>

#include "app/main_menus.h"
#include "base/registry_settings.h"
#include "ui/localised_dialog.h"

// Each row ties a control id to a text key and its two captions. The table is read twice, by
// FillTexts for key and words and by ApplyMainTexts for id and key, so a new row both registers a
// caption and applies it. Captions that are alike in both languages, such as "Edition", still need
// both columns filled.
const MainCaption kMainCaptions[] = {
    {1124, "IDC_CHECK_EXPERT_MODE", "Expert Mode", "Mode Expert"},
    {1206, "IDC_GROUP_GENERATOR_GRID", "1. Edit the generator grid", "1. Edition de votre grille génératrice"},
    {1207, "IDC_STATIC_NB_MATCHES_IN_GRID", "matches in your grid", "matches dans votre grille"},
    {1176, "IDC_GROUP_MULTIPLE_GRID_SYNTHESIS", "Generator grid synthesis", "Synthèse de votre grille génératrice"},
    {1177, "IDC_STATIC_TREBLE", "Treble:", "Triples:"},
    {1178, "IDC_STATIC_DOUBLE", "Double:", "Doubles:"},
    {1179, "IDC_STATIC_SINGLE", "Single:", "Simples:"},
    {1180, "IDC_STATIC_NB_GENERATED_GRID", "Number of single grid generated:", "Nombre de grilles simples générées:"},
    {1173, "IDC_GROUP_ADD_SINGLE_GRIDS", "2. Add single grids to your system", "2. Ajout de grilles simples à votre jeu"},
    {1103, "IDC_BUTTON_PERCENTAGE_GENERATION", "Percentages", "Pourcentages"},
    {1102, "IDC_BUTTON_FILE_GRIDS", "Edition", "Edition"},
    {1181, "IDC_STATIC_PERCENTAGE_GENERATION", "Percentage based generator grid", "Grille génératrice à base de pourcentages"},
    {1182, "IDC_STATIC_FILE_GRIDS", "Grid editing and file import", "Edition manuelle et importation de grilles"},
    {1096, "IDC_BUTTON_CONDITION_SIGN_1X2", "Signs 1X2", "Signes 1N2"},
    {1097, "IDC_BUTTON_CONDITION_COMBI_1X2", "Combis 1X2", "Combis 1N2"},
    {1098, "IDC_BUTTON_CONDITION_PREFERED", "Preferences", "Préférences"},
    {1100, "IDC_BUTTON_CONDITION_PROBABILITY", "Probabilities", "Probabilités"},
    {1101, "IDC_BUTTON_CONDITION_FILES", "Single grids", "Ensembles"},
    {1105, "IDC_BUTTON_CONDITION_ESTIMATOR", "Estimator", "Estimateur R."},
    {1106, "IDC_BUTTON_CONDITION_CONCOURS_LF", "LF Contest", "Concours LF"},
    {1183, "IDC_STATIC_FILTER_SIGN_1X2", "Filters on 1X2 signs (nb., sym., alt., consec.)", "Filtres sur les signes 1N2 (nb., sym., alt., conséc.)"},
    {1184, "IDC_STATIC_FILTER_COMBI_1X2", "Filters on 1X2 combinations (7-3-3, 6-4-3...)", "Filtres sur les combinaisons 1N2 (7-3-3, 6-4-3...)"},
    {1185, "IDC_STATIC_FILTER_PREFERED", "Filters on favorites' results and matches groups", "Filtres sur les préférences par groupe de matches"},
    {1186, "IDC_STATIC_FILTER_PROBABILITY", "Filters on results odds/probabilities", "Filtres sur les cotes/probabilités des résultats"},
    {1187, "IDC_STATIC_FILTER_FILES", "Filters on grid sets' files", "Filtres sur des ensembles de grilles"},
    {1193, "IDC_STATIC_FILTER_ESTIMATOR", "Filters using winnings estimations", "Filtres sur les estimations de rapports"},
    {1194, "IDC_STATIC_FILTER_CONCOURS_LF", "Filters using the LF Contest", "Filtres sur les pronostics du concours"},
    {1174, "IDC_GROUP_FILTER_GRIDS", "3. Grids filtering", "3. Filtrage de vos grilles"},
    {1080, "IDC_BUTTON_APPLY_ALL_FILTERS", "Apply all the filters", "Appliquer l'ensemble des filtres"},
    {1020, "IDC_GROUP_GUARANTEE", "4. Reduce your system", "4. Réduction de vos grilles"},
    {1016, "IDC_RADIO_GUARANTEE_N", "Guarantee N", "Garantie N"},
    {1017, "IDC_RADIO_GUARANTEE_N_MINUS_1", "Guarantee N-1", "Garantie N-1"},
    {1018, "IDC_RADIO_GUARANTEE_N_MINUS_2", "Guarantee N-2", "Garantie N-2"},
    {1019, "IDC_RADIO_GUARANTEE_N_MINUS_3", "Guarantee N-3", "Garantie N-3"},
    {1381, "IDC_RADIO_USE_SINGLE_GRIDS", "Single grids reduction", "Réduire avec des grilles simples"},
    {1382, "IDC_RADIO_USE_MULTIPLE_GRIDS", "Multiple grids (doubles)", "Réduction multiples (doubles puis triples)"},
    {1383, "IDC_RADIO_USE_MULTIPLE_GRIDS_TREBLE", "Multiple grids (trebles)", "Réduction multiples (triples puis doubles)"},
    {1088, "IDC_RADIO_PERCENTAGE_MODE", "Coverage of the Guarantee:", "Couverture de la Garantie à:"},
    {1089, "IDC_RADIO_NB_GRID_MODE", "Number of wanted grids:", "Nombre de grilles souhaitées:"},
    {1001, "IDC_BUTTON_REDUCE_GRID", "Compute reduced grids number", "Calculer le nombre réduit de grilles"},
    {1099, "IDC_BUTTON_FINALISE_GRID", "Finalise your reduced system", "Finition du jeu réduit"},
    {1021, "IDC_BUTTON_VIEW_COUPONS", "View the coupons", "Visualisation des bulletins"},
    {1208, "IDC_STATIC_1_X_2_GRID_HEADER", "1   X   2", "1   N   2"},
    {1175, "IDC_GROUP_REDUCED_SYNTHESIS", "Reduced system synthesis", "Synthèse de votre jeu réduit"},
    {1188, "IDC_STATIC_GARANTEE_N_COVERAGE", "Coverage of Guarantee N:", "Taux de couverture de la Garantie N:"},
    {1190, "IDC_STATIC_NB_AVERAGE_GRID", "Average number of grids for wanted Guarantee:", "Nbre moyen de grilles à la Garantie demandée:"},
    {1189, "IDC_STATIC_GARANTEE_COVERAGE", "Coverage of wanted Guarantee:", "Taux de couverture de la Garantie demandée:"},
    {1373, "IDC_BUTTON_RESET_GRID", "Reset", "RAZ"},
    {1565, "IDC_BUTTON_DOWNLOAD_GRID", "Download", "Télécharger"},
    {1566, "IDC_BUTTON_UPDATE_GRID", "Update", "Mettre à jour"},
    {1389, "IDC_GROUP_PRICE", "Price", "Prix"},
};
// The header declares the array without a size, so sizeof works only here, where the rows are
// known; other files need this count to walk the table.
const int kMainCaptionCount = static_cast<int>(sizeof kMainCaptions / sizeof kMainCaptions[0]);

// Registers the table's captions first and then the texts that belong to no control. Values read
// from the settings are fixed at this point, so a later change in the settings shows only after
// another fill.
void CKorvellaTexts::FillTexts() {
    for (const MainCaption& c : kMainCaptions) AddText(c.key, c.english, c.french);

    const std::string site = GetMakerSiteName();
    // Two string arguments are filled in later, in this order; both languages must keep the same
    // placeholders because one call serves either text.
    AddText("DIALOG_TITLE", "%s v3.21 - %s", "%s v3.21 - %s");
    AddText("DEFAULT_FILE_NAME", "system.krva", "tipso.krva");
    AddText("LIST_COLUMN_NB_TREBLE", "Nbr treble", "Nbre triples");
    AddText("LIST_COLUMN_NB_DOUBLE", "Nbr double", "Nbre doubles");
    AddText("LIST_COLUMN_NB_GRIDS", "Nbr grids", "Nbre grilles");
    AddText("LIST_COLUMN_SYSTEM_COST", "System cost", "Coût système");
    AddText("DIALOG_TITLE_FILTER_PREVIEW", "Filters synthesis", "Synthèse des filtres");
    AddText("WARNING_NO_FILTER_DEFINED", "No filter defined", "Aucun filtre n'a été défini.");
    AddText("MESSAGE_THANK_YOU", "Thank you for your usage of Korvella", "Merci d'avoir utilisé le logiciel Korvella");
    AddText("MESSAGE_LINE_1", "For any information and update", "Pour toutes les mises à jours et informations");
    AddText("MESSAGE_LINE_2", "do not hesitate to visit " + site, "n'hésitez pas à consulter le site " + site);
    AddText("MESSAGE_LINE_3", "by clicking on the above link", "en cliquant sur l'image ci-dessus");
    AddText("MESSAGE_MARVESSA_COPYRIGHT", "Korvella - Marvessa", "Korvella - Marvessa");
    // The address is a text like the others, with its own registry value per language, so
    // switching the language also switches the page that is opened.
    AddText("URL_MARVESSA_HOME", GetMakerUrl("UrlHome"), GetMakerUrl("UrlHomeFr"));
    AddText("URL_MARVESSA_KRVA_NEWS", GetMakerUrl("UrlNews"), GetMakerUrl("UrlNewsFr"));
    AddText("URL_MARVESSA_KRVA_HELP", GetMakerUrl("UrlHelp"), GetMakerUrl("UrlHelpFr"));

    AddText("WARNING_LOAD_NEWER_VERSION",
            "The file can not be loaded as it has been generated with a newer version of Korvella.\n"
            "Please check that you have the latest version of the software.",
            "Le fichier ne peut être chargé car il a été généré avec une version plus récente de Korvella.\n"
            "Merci de vérifier que vous disposez de la version la plus à jour du logiciel.");
    // The %s stays open for whoever shows the message, while the site name is already joined in
    // here. Both languages need exactly one placeholder.
    AddText("ERROR_LOADING_SYSTEMS",
            "Error when loading precomputed systems.\n%s\nThe precomputed systems are included in the installation setup on " + site,
            "Erreur de chargement des systèmes précalculés.\n%s\nLes systèmes précalculés figurent dans le fichier "
            "d'installation téléchargeable à partir du site " + site);
    AddText("ERROR_DAT_FILE", "The file <%s> does not contain valid systems. Please reinstall the software.",
            "Le fichier <%s> ne contient pas des systèmes valides. Merci de ré-installer le logiciel.");
    AddText("WARNING_FILTER_ZERO", "The filters that have been defined have removed all the grids of your system",
            "Les filtres que vous avez définis ont éliminé toutes les grilles de votre jeu.");
    AddText("WARNING_NO_MULTIPLE_GRID", "No multiple grid can be reconstituted in your system",
            "Aucune grille multiple n'a pu être reconstituée");
    // The new number of grids comes first and the number of single grids second: 12 and 40 read
    // "contains 12 grids instead of 40 single grids". A translation that swapped the two %i would
    // swap the numbers, as the arguments go by position.
    AddText("MESSAGE_MULTIPLE_GRID", "Your system know contains %i grids instead of %i single grids",
            "Votre jeu final contient désormais %i grille(s) au lieu de %i grilles simples");
    // This key and the next two are picked by OnAddRandom from its argument, 1 for single, 2 for
    // double and 3 for treble, when AddRandomSign fails. Renaming one means changing the array
    // there as well.
    AddText("ERROR_CANNOT_ADD_SINGLE", "Can not add a single result to the generator grid",
            "La grille génératrice ne comporte plus de match sans résultat. Il n'est pas possible de rajouter un simple aléatoire.");
    AddText("ERROR_CANNOT_ADD_DOUBLE", "Can not add a double result to the generator grid",
            "La grille génératrice ne comporte que des multiples. Il n'est pas possible de rajouter un double aléatoire.");
    AddText("ERROR_CANNOT_ADD_TREBLE", "Can not add a treble result to the generator grid",
            "La grille génératrice ne comporte que des triples. Il n'est pas possible de rajouter un triple aléatoire.");
    AddText("WARNING_NO_GRID_TO_EXPORT", "There is no reduced grid to export", "Il n'y aucune grille réduite à exporter");
    // Asked by SetMatchCount after the count has changed: yes leads to AdaptFilters with the old
    // count, no to ResetFilters.
    AddText("MESSAGE_KEEP_FILTERS",
            "Do you want to try to keep the defined filters even if the number fo match have changed?",
            "Voulez-vous essayer de conserver les filtres définis malgré le changement du nombre de match?");
    // OnDownloadGrid asks this before another grid is fetched, and OnExpertMode before expert mode
    // is left, so new wording has to suit those moments too.
    AddText("MESSAGE_SAVE_BEFORE_EXIT", "Do you want to save your changes before quitting?",
            "Voulez-vous sauvegarder vos dernières modifications pour ne pas les perdre?");
    AddText("MESSAGE_MULTIPLE_IMPORT_ENABLED", "Importing a multiple file selection has been enabled.",
            "L'importation d'une sélection multiple de fichiers vient d'être activée.");
    AddText("MESSAGE_MULTIPLE_IMPORT_DISABLED", "Importing a multiple file selection has been disabled.",
            "L'importation d'une sélection multiple de fichiers vient d'être désativée.");
    AddText("MESSAGE_FILTER_USAGE_CONDITION",
            "This filter needs a draw downloaded from the Korvella server.\nUntil then it is shown disabled.",
            "Ce filtre nécessite une grille téléchargée depuis le serveur Korvella.\nEn attendant, il est affiché désactivé.");
    AddText("MESSAGE_FILTER_ONLY_LOTOFOOT", "The filter on Winings Estimation is only available for French Loto Foot game.",
            "Le filtre sur les estimations de rapports n'est disponible que pour les grilles de type Loto Foot 7 ou Loto Foot 15.");
    // OnUpdateGrid shows this after it has put the previous record back, so the user still has the
    // grid from before the attempt.
    AddText("ERROR_UPDATING_GRID", "Could not update the grid information because of a download error.",
            "La grille n'a pu être mise à jour à cause d'une erreur lors du téléchargement probablement dû à un problème de connection internet.");
    // Shown when the record changed and no filter depends on it; the document is then told of the
    // change without a question.
    AddText("MESSAGE_UPDATE_GRID_SUCCESS", "The update was successfull.", "La mise à jour s'est faite avec succès.");
    AddText("MESSAGE_UPDATE_GRID_NO_CHANGE", "The update was successfull however no change has been noticed.",
            "La mise à jour s'est faite avec succès cependant aucune modification n'a été notée.");
    // Takes the place of the plain success message when the document has filters that use the
    // record, which is why it reports the success and asks in one text. A refusal keeps the new
    // record but skips OnGridInfoChanged.
    AddText("MESSAGE_UPDATE_GRID_SYNCHRONIZE_FILTERS",
            "The update was successfull. Would you like to update your Filters on Estimations?\n"
            "(Warning: this can change the behaviour of these filters).",
            "La mise à jour s'est fait avec succès. Souhaitez-vous également mettre à jour les filtres Estimations et Concours?\n"
            "(attention, celà risque de modifier le comportement de ces filtres).");
}

// Puts the current language on the dialog. Controls are relabelled in place, whereas the menu is
// replaced as a whole, because CMainMenu fixes its captions in its constructor. Ticks and enabled
// states set on the old menu are lost, and QAction pointers taken from it are no longer valid,
// hence the refresh that has to follow.
void ApplyMainTexts(QWidget* dialog, const CKorvellaTexts& texts, std::unique_ptr<CMainMenu>& menu) {
    for (const MainCaption& c : kMainCaptions) CLocalisedDialog::SetItemText(dialog, c.id, texts.GetText(c.key));
    // Dropping the old menu first matters: assigning the new one directly would build it while the
    // old bar was still a child of the dialog. A null pointer, as on a first call, is fine here.
    menu.reset();
    menu = std::make_unique<CMainMenu>(MenuResourceForLanguage(CTextManager::GetLanguage()), dialog);
    // A layout takes the bar in and reserves room for it. Without one the bar is just a child
    // widget, and Qt keeps a child hidden when it is added to a window already on view, so it must
    // be shown explicitly.
    if (dialog->layout())
        dialog->layout()->setMenuBar(menu->GetMenuBar());
    else
        menu->GetMenuBar()->show();
}
