/*
 * Lets the user edit three percentages per match, draws grids from them and keeps the grids for
 * the opener. The state lives in m_percentages, m_nbGrids, m_mode, m_status and m_grids, and
 * UpdateControls is the bridge between it and the controls in both directions. Generate and Export
 * first read the controls and stop if a field is refused; the imports go the other way, changing
 * the table and then displaying it. Generate fills m_grids, which in turn unlocks OK, and accept
 * stores the percentages and the mode for the next time the dialog opens.
 */
#include "dialogs/percentage_generator_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "base/import_export.h"
#include "dialogs/match_rows_layout.h"
#include "infra/text_exports.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "ui/match_list_panel.h"

CDialogGeneratorPercentage::CDialogGeneratorPercentage(const CGridInfo& info, QWidget* parent)
    : CLocalisedDialog(parent), m_info(info) {
    // The remembered table is only the starting point: when the record carries a distribution, its
    // percentages are written over it. The mode comes from the remembered values in either case.
    const CRememberedPercentages& remembered = RememberedPercentages();
    m_percentages = remembered.percentages;
    if (HasLotoFootDistribution(m_info)) PercentagesFromDistribution(m_info, kMaxMatches, m_percentages);
    m_mode = remembered.mode;
    // The texts first: the command column is as wide as its longest radio caption.
    FillTexts();
    // Must come after m_info is set, because the panel receives a pointer to its team names. The
    // controls get no captions here; ApplyTexts adds them by control id.
    BuildTemplate();
}

CDialogGeneratorPercentage::~CDialogGeneratorPercentage() = default;

// Positions build up from left to right: panel, three columns of edits, status column, right
// border of the group, then the command column. Widening one item therefore moves everything to
// its right, including the dialog's own width. Each control needs its id here, since ApplyTexts
// finds its targets by id.
void CDialogGeneratorPercentage::BuildTemplate() {
    const CDialogUnits& du = Units();
    // The edits share the rows of the team-name panel, so they are placed in its pixels.
    const CMatchRowsLayout rows(du);
    const int rowPitch = rows.rowPitch, panelWidth = rows.panelWidth, panelHeight = rows.panelHeight;
    const int groupLeft = rows.groupLeft, groupTop = rows.groupTop, panelLeft = rows.panelLeft;
    const int headerTop = rows.headerTop, rowsTop = rows.rowsTop;
    const int editWidth = du.X(22), editGap = du.X(3);
    const int editsLeft = panelLeft + panelWidth + du.X(6);
    const int statusLeft = editsLeft + 3 * (editWidth + editGap) + du.X(2);
    const int statusWidth = du.X(16);
    const int groupRight = statusLeft + statusWidth + du.X(5);
    const int groupBottom = rows.groupBottom;

    auto* group = new QGroupBox(this);
    SetControlId(group, IDC_GROUP_PERCENTAGE);
    group->setGeometry(groupLeft, groupTop, groupRight - groupLeft, groupBottom - groupTop);

    m_panel = new CMatchListPanel(this);
    SetControlId(m_panel, IDC_MATCH_LIST);
    m_panel->setGeometry(panelLeft, rowsTop, panelWidth, panelHeight);
    // The panel is handed the names inside the dialog's own copy of the record, not those of the
    // caller's object, so the caller's record need not outlive the constructor.
    m_panel->SetTeamNames(&m_info.GetTeamNames());

    const QFont rowFont = MatchRowFont(*this, rowPitch);
    AddSignHeaders(this, editsLeft, headerTop, editWidth, editGap, du.Y(9));
    // Rows are created for kMaxMatches, whatever the number of matches in play. UpdateControls can
    // then index every row without a null test, and it disables the edits beyond GetNbMatch.
    for (int m = 0; m < kMaxMatches; ++m) {
        const int y = rowsTop + m * rowPitch;
        for (int k = 0; k < 3; ++k) {
            auto* edit = new QLineEdit(this);
            // Ids run row by row: match 2, sign 1 gives 1268 + 3 * 2 + 1 = 1275. The status labels
            // have their own range starting at 1355, one per match.
            SetControlId(edit, PercentageEditId(m, k));
            StyleMatchRowEdit(edit, rowFont);
            edit->setMaxLength(11);
            // One pixel less than the pitch keeps a gap between the borders of neighbouring rows.
            edit->setGeometry(editsLeft + k * (editWidth + editGap), y, editWidth, rowPitch - 1);
            m_edits[static_cast<size_t>(m)][static_cast<size_t>(k)] = edit;
        }
        auto* status = new QLabel(this);
        SetControlId(status, StatusId(m));
        status->setFont(rowFont);
        status->setAlignment(Qt::AlignCenter);
        status->setGeometry(statusLeft, y, statusWidth, rowPitch - 1);
        m_statusLabels[static_cast<size_t>(m)] = status;
    }

    // The commands, in a column beside the percentages.
    const int right = groupRight + du.X(7);
    int columnWidth = du.X(206);
    for (const char* key : {"IDC_RADIO_PERCENTAGE_ALL", "IDC_RADIO_PERCENTAGE_SINGLE"})
        columnWidth = std::max(columnWidth, fontMetrics().horizontalAdvance(QString::fromStdString(GetText(key))) + du.X(16));
    // Gives a control its id and its place in the command column. The dx argument shifts it from
    // the left edge of the column, which is how two controls share a line.
    auto place = [&](QWidget* w, int id, int y, int cx, int cy, int dx = 0) {
        SetControlId(w, id);
        w->setGeometry(right + dx, y, cx, cy);
        return w;
    };
    int y = groupTop + du.Y(4);
    place(new QLabel(this), IDC_STATIC_NB_GRID_TO_GENERATE, y + du.Y(3), columnWidth - du.X(56), du.Y(8));
    m_nbGridsEdit = new QLineEdit(this);
    m_nbGridsEdit->setAlignment(Qt::AlignRight);
    // Shifted by the column width less its own 50 units, so the edit ends at the right edge of the
    // column while its caption starts at the left.
    place(m_nbGridsEdit, IDC_EDIT_NB_GRID_TO_GENERATE, y, du.X(50), du.Y(14), columnWidth - du.X(50));
    y += du.Y(22);
    m_wholeSetRadio = new QRadioButton(this);
    place(m_wholeSetRadio, IDC_RADIO_PERCENTAGE_ALL, y, columnWidth, du.Y(10));
    y += du.Y(14);
    m_gridPerGridRadio = new QRadioButton(this);
    place(m_gridPerGridRadio, IDC_RADIO_PERCENTAGE_SINGLE, y, columnWidth, du.Y(10));
    // The group makes the two radios exclusive; having the dialog as parent, it is destroyed with
    // it.
    auto* radios = new QButtonGroup(this);
    radios->addButton(m_wholeSetRadio);
    radios->addButton(m_gridPerGridRadio);
    // The clicked signal comes from the user's action and not from setChecked, so displaying the
    // state does not write back into m_mode. As m_mode follows each click at once, the reading
    // pass of UpdateControls has no need to look at the radios.
    connect(m_wholeSetRadio, &QRadioButton::clicked, this, [this] { m_mode = kModeWholeSet; });
    connect(m_gridPerGridRadio, &QRadioButton::clicked, this, [this] { m_mode = kModeGridPerGrid; });
    y += du.Y(20);
    auto* generate = new QPushButton(this);
    place(generate, IDC_BUTTON_GENERATE, y, columnWidth, du.Y(18));
    QFont bold = font();
    bold.setBold(true);
    generate->setFont(bold);

    y += du.Y(34);
    auto* marvessa = new QPushButton(this);
    place(marvessa, IDC_BUTTON_IMPORT_MARVESSA, y, columnWidth, du.Y(14));
    y += du.Y(18);
    // The division may drop a pixel, so the right-hand button takes what is left instead of a
    // second half. With a column of 413 and a gap of 8, the left one is 202 wide and the right one
    // 203, which together fill the 413 exactly.
    const int half = (columnWidth - du.X(4)) / 2;
    auto* import = new QPushButton(this);
    place(import, IDC_BUTTON_IMPORT_PERCENTAGE, y, half, du.Y(14));
    auto* exportButton = new QPushButton(this);
    place(exportButton, IDC_BUTTON_EXPORT_PERCENTAGE, y, columnWidth - half - du.X(4), du.Y(14), half + du.X(4));

    // OK and Cancel are placed upwards from the bottom of the group, independently of y, so their
    // lower edge lines up with the percentages.
    const int buttonsTop = groupBottom - du.Y(14);
    m_ok = new QPushButton(this);
    place(m_ok, IDOK, buttonsTop, half, du.Y(14));
    auto* cancel = new QPushButton(this);
    place(cancel, IDCANCEL, buttonsTop, columnWidth - half - du.X(4), du.Y(14), half + du.X(4));

    // Qt makes push buttons in a dialog auto-default, so Enter typed in an edit could otherwise
    // press one of them, for example Generate or an import.
    for (QPushButton* b : {generate, marvessa, import, exportButton, cancel}) b->setAutoDefault(false);
    m_ok->setAutoDefault(false);
    connect(generate, &QPushButton::clicked, this, &CDialogGeneratorPercentage::OnButtonGenerate);
    connect(import, &QPushButton::clicked, this, &CDialogGeneratorPercentage::OnButtonImportPercentage);
    connect(exportButton, &QPushButton::clicked, this, &CDialogGeneratorPercentage::OnButtonExportPercentage);
    connect(marvessa, &QPushButton::clicked, this, &CDialogGeneratorPercentage::OnButtonImportDistribution);
    connect(m_ok, &QPushButton::clicked, this, &CDialogGeneratorPercentage::accept);
    connect(cancel, &QPushButton::clicked, this, &CDialogGeneratorPercentage::reject);

    // All positions are absolute and nothing would follow a resize, hence the fixed size.
    setFixedSize(right + columnWidth + du.X(7), groupBottom + du.Y(7));
}

// Each entry is a key, the English text and the French text. The keys must match the strings used
// by ApplyTexts, GetText and the width measurement in BuildTemplate. The constructor calls this
// before building the controls, so it must not touch any of them.
void CDialogGeneratorPercentage::FillTexts() {
    AddText("DIALOG_TITLE", "Grid generation with percentages", "G\u00e9n\u00e9ration de grilles \u00e0 base de pourcentages");
    AddText("IDC_GROUP_PERCENTAGE", "Percentages", "Pourcentages");
    AddText("IDC_RADIO_PERCENTAGE_ALL", "Use percentage for the whole grids",
            "Respecter les pourcentages sur l'ensemble des grilles g\u00e9n\u00e9r\u00e9es");
    AddText("IDC_RADIO_PERCENTAGE_SINGLE", "Use percentage grid per grid",
            "Utiliser les pourcentages pour g\u00e9n\u00e9rer individuellement les grilles");
    AddText("IDC_STATIC_NB_GRID_TO_GENERATE", "Number of grids to generate", "Nombre de grilles simples \u00e0 g\u00e9n\u00e9rer");
    AddText("IDC_BUTTON_GENERATE", "Generate", "G\u00e9n\u00e9rer");
    AddText("IDC_BUTTON_IMPORT_MARVESSA", "Marvessa percentages", "R\u00e9partition Marvessa");
    AddText("IDC_BUTTON_IMPORT_PERCENTAGE", "Import File", "Importer Fichier");
    AddText("IDC_BUTTON_EXPORT_PERCENTAGE", "Export File", "Exporter Fichier");
    AddText("IDCANCEL", "Cancel", "Annuler");
    AddText("IDOK", "OK", "Valider");
    // The two %i are filled in this order: grids made, then grids requested. A translation has to
    // keep that order.
    AddText("MESSAGE_NOT_ALL_GRID_GENERATED", "Only %i have been generated on the %i requested.",
            "Seules %i grilles ont pu \u00eatre g\u00e9n\u00e9r\u00e9es sur les %i demand\u00e9es");
    AddText("MESSAGE_PERCENTAGE_SUM_SHOULD_BE_100", "The percentage total per match shall be equal to 100.",
            "Le total des pourcentages par match doit \u00eatre \u00e9gal \u00e0 100");
    AddText("ERROR_NOT_ENOUGH_PERCENTAGES", "The selected file does not contain enough percentages to import.",
            "Le fichier s\u00e9lectionn\u00e9 ne comporte pas assez de pourcentages \u00e0 importer.");
    AddText("ERROR_INVALIDE_PERCENTAGES", "The selected file contains percentages higher than 100.",
            "Le fichier s\u00e9lectionn\u00e9 comporte des pourcentages sup\u00e9rieurs \u00e0 100.");
    AddText("MESSAGE_REPARTITION_USAGE_CONDITION",
            "The percentages are only available for Loto Foot 7 et 15 that have been download fro the Marvessa "
            "website (using the 'Download' button in the main window)",
            "La r\u00e9partition n'est disponible que pour les grilles Loto Foot 7 et 15 t\u00e9l\u00e9charg\u00e9es "
            "depuis le site Marvessa\n(en utilisant le bouton 'T\u00e9l\u00e9charger' de la fen\u00eatre principale)");
    AddText("KRVA_PERCENTAGES", "KRV+ Percentages", "KRV+ Pourcentages");
    // The name proposed when the percentages are exported, not a caption.
    AddText("KRVA_PERCENTAGES_FILE_NAME", "percentages.txt", "pourcentages.txt");
}

void CDialogGeneratorPercentage::ApplyTexts() {
    ApplyTitle();
    ApplyItemText(IDC_GROUP_PERCENTAGE, "IDC_GROUP_PERCENTAGE");
    ApplyItemText(IDC_RADIO_PERCENTAGE_ALL, "IDC_RADIO_PERCENTAGE_ALL");
    ApplyItemText(IDC_RADIO_PERCENTAGE_SINGLE, "IDC_RADIO_PERCENTAGE_SINGLE");
    ApplyItemText(IDC_STATIC_NB_GRID_TO_GENERATE, "IDC_STATIC_NB_GRID_TO_GENERATE");
    ApplyItemText(IDC_BUTTON_GENERATE, "IDC_BUTTON_GENERATE");
    ApplyItemText(IDC_BUTTON_IMPORT_MARVESSA, "IDC_BUTTON_IMPORT_MARVESSA");
    ApplyItemText(IDC_BUTTON_IMPORT_PERCENTAGE, "IDC_BUTTON_IMPORT_PERCENTAGE");
    ApplyItemText(IDC_BUTTON_EXPORT_PERCENTAGE, "IDC_BUTTON_EXPORT_PERCENTAGE");
    ApplyItemText(IDCANCEL, "IDCANCEL");
    ApplyItemText(IDOK, "IDOK");
}

// Displays the initial state, so OK starts disabled: no grid has been generated yet.
void CDialogGeneratorPercentage::OnInitDialog() {
    ApplyTexts();
    UpdateControls(false);
}

// Reading checks each field on its own, 0 to 100 for a percentage; whether the three add up to 100
// is left to OnButtonGenerate. Only the rows in play are read, and later rows keep the values they
// had. Displaying refreshes every row and returns true.
bool CDialogGeneratorPercentage::UpdateControls(bool read) {
    const int n = GetNbMatch();
    if (read) {
        // Into a copy, so a refused field leaves the state as it was.
        CPercentageTable percentages = m_percentages;
        for (int m = 0; m < n; ++m)
            for (int k = 0; k < 3; ++k)
                if (!ExchangeIntField(m_edits[static_cast<size_t>(m)][static_cast<size_t>(k)], 0, 100,
                                      percentages[static_cast<size_t>(m)][static_cast<size_t>(k)]))
                    return false;
        int32_t nbGrids = m_nbGrids;
        if (!ExchangeIntField(m_nbGridsEdit, 0, kMaxGridsToGenerate, nbGrids)) return false;
        // Table and grid count are committed together, once the last field has passed. A bad grid
        // count therefore also discards the percentages read just before it.
        m_percentages = percentages;
        m_nbGrids = nbGrids;
        return true;
    }
    // Follows the list itself, so each display after a generation brings the button up to date,
    // including back to disabled if no grid was made.
    m_ok->setEnabled(m_grids.GetCount() > 0);
    for (int m = 0; m < kMaxMatches; ++m) {
        for (int k = 0; k < 3; ++k) {
            QLineEdit* edit = m_edits[static_cast<size_t>(m)][static_cast<size_t>(k)];
            edit->setEnabled(m < n);
            edit->setText(QString::number(m_percentages[static_cast<size_t>(m)][static_cast<size_t>(k)]));
        }
        QLabel* status = m_statusLabels[static_cast<size_t>(m)];
        const std::string& text = m_status[static_cast<size_t>(m)];
        status->setText(QString::fromStdString(text));
        // Anything other than "OK" is styled as an error; a row not checked yet has an empty text,
        // so its colour does not show.
        status->setStyleSheet(text == "OK" ? QStringLiteral("color: #1a7f37;") : QStringLiteral("color: #c62828; font-weight: bold;"));
    }
    m_wholeSetRadio->setChecked(m_mode == kModeWholeSet);
    m_gridPerGridRadio->setChecked(m_mode == kModeGridPerGrid);
    m_nbGridsEdit->setText(QString::number(m_nbGrids));
    return true;
}

// Reads the fields, checks the sums, marks each row, and only then replaces the grids. A refused
// field returns before the marks or the grids change.
void CDialogGeneratorPercentage::OnButtonGenerate() {
    if (!UpdateControls(true)) return;
    const int n = GetNbMatch();
    std::array<bool, kMaxMatches> ok{};
    const bool valid = CheckPercentages(m_percentages, n, ok);
    // CheckPercentages reports a result per match, so the user sees which rows are wrong: a match
    // at 50, 30 and 10 totals 90 and is marked "!!!".
    for (int m = 0; m < n; ++m) m_status[static_cast<size_t>(m)] = ok[static_cast<size_t>(m)] ? "OK" : "!!!";
    if (!valid) {
        // The marks are displayed before the message box opens, so they can be seen behind it.
        // This return comes before Free, which leaves the grids of an earlier successful run in
        // place and OK still available for them.
        UpdateControls(false);
        AfxMessageBox(GetText("MESSAGE_PERCENTAGE_SUM_SHOULD_BE_100"));
        return;
    }
    m_grids.Free();
    // Both generators fill m_grids and return how many grids they made, which may be fewer than
    // requested.
    const int32_t made = m_mode == kModeGridPerGrid ? GenerateGridPerGrid(m_percentages, n, m_nbGrids, m_grids)
                                                    : GenerateWholeSet(m_percentages, n, m_nbGrids, m_grids);
    m_grids.ShrinkToFit();
    UpdateControls(false);
    // A shortfall is reported, not treated as a failure: with 40 grids made out of 50, the 40 are
    // kept and OK is already enabled when the message appears.
    if (made < m_nbGrids) AfxMessageBox(FormatText(GetText("MESSAGE_NOT_ALL_GRID_GENERATED"), {made, m_nbGrids}));
}

void CDialogGeneratorPercentage::OnButtonImportPercentage() {
    CImportExport files;
    const std::string path = files.OpenFileDialog(GetText("KRVA_PERCENTAGES"), "txt", "");
    if (path.empty()) return;
    // Reads into a copy that starts from the current table. A file error, a short file or an
    // invalid value then leaves m_percentages and the display untouched.
    CPercentageTable read = m_percentages;
    EPercentageRead result;
    try {
        CDiskFile file;
        file.OpenOrThrow(path, CDiskFile::modeRead);
        result = ReadPercentages(file, GetNbMatch(), read);
    } catch (const CFileException& e) {
        // The return is required: result has no value if opening or reading threw.
        AfxMessageBox(e.what(), MB_OK | MB_ICONERROR);
        return;
    }
    if (result == EPercentageRead::NotEnough) {
        AfxMessageBox(GetText("ERROR_NOT_ENOUGH_PERCENTAGES"));
        return;
    }
    if (result == EPercentageRead::Invalid) {
        AfxMessageBox(GetText("ERROR_INVALIDE_PERCENTAGES"));
        return;
    }
    m_percentages = read;
    UpdateControls(false);
}

void CDialogGeneratorPercentage::OnButtonExportPercentage() {
    // The edits are read first, so the file receives what is on screen. Sums are not checked here,
    // so an unfinished table can be exported too.
    if (!UpdateControls(true)) return;
    CImportExport files;
    const std::string path = files.SaveFileDialog(GetText("KRVA_PERCENTAGES"), "txt",
                                                  GetText("KRVA_PERCENTAGES_FILE_NAME"), GetLastFolder());
    if (path.empty()) return;
    try {
        CDiskFile file;
        file.OpenOrThrow(path, CDiskFile::modeCreate);
        WritePercentages(file, m_percentages, GetNbMatch());
        // Closed inside the try, so that a CFileException raised while closing gets the same
        // message as one raised while writing.
        file.Close();
    } catch (const CFileException& e) {
        AfxMessageBox(e.what(), MB_OK | MB_ICONERROR);
    }
}

// Reloads the record's distribution on demand, for example after the user has edited the fields or
// imported a file. It applies the same test as the constructor, but explains the condition where
// the constructor silently keeps the remembered table.
void CDialogGeneratorPercentage::OnButtonImportDistribution() {
    if (!HasLotoFootDistribution(m_info)) {
        AfxMessageBox(GetText("MESSAGE_REPARTITION_USAGE_CONDITION"));
        return;
    }
    PercentagesFromDistribution(m_info, GetNbMatch(), m_percentages);
    UpdateControls(false);
}

void CDialogGeneratorPercentage::accept() {
    // The disabled button already blocks the click; this test covers any other route to accept, so
    // the dialog cannot end as accepted with an empty list.
    if (m_grids.GetCount() <= 0) return;
    CRememberedPercentages& remembered = RememberedPercentages();
    // Stores the table as last read or imported; the controls are not read again here. It happens
    // only on this path, so Cancel leaves the remembered values alone.
    remembered.percentages = m_percentages;
    remembered.mode = m_mode;
    CLocalisedDialog::accept();
}
