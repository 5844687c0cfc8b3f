/*
 * Builds and runs the dialog that sets the size of the sign editor, the number of matches, the
 * draw letter and two registry options. The constructor lays out the controls, and OnInitDialog
 * later records the current settings and fills the fields. Changes to the size, match count and
 * letter go straight into program-wide settings, which the preview reads when it paints, so reject
 * puts the recorded values back. The size buttons all end in OnUpdatePreview, which turns pixels
 * into display scales. The check boxes are different: they count only once accept has read them.
 */
#include "ui/grid_display_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <limits>

#include "base/display_scales.h"
#include "base/registry_settings.h"
#include "ui/grid_sign_editor.h"

namespace {

// Working copies of the two registry values: the getters answer from here, and only the load and
// save functions touch the registry.
bool g_disallowPrintEdit = false;
bool g_downloadMatchAtStartup = false;

// A letter's position here is its index in the draw letter combo box, so OnInitDialog can turn a
// search result straight into a selection.
constexpr const char* kDrawLetters[] = {kLetterN, kLetterX, kLetter0};
constexpr int kRulerRows = 16;
constexpr int kRulerPitch = 11;  // dialog units per match row

// A whole number is taken even outside min..max (the caller clamps it), and then refused;
// a text that is no number leaves value as it was.
bool ReadClampedField(QLineEdit* edit, int32_t min, int32_t max, int32_t& value) {
    // The first parse accepts the full int32 range and stores the number; the second applies the
    // real limits and reports a refusal. A typed 0 under a minimum of 10 therefore leaves value at
    // 0 and returns false, while "12a" returns false with value unchanged.
    int32_t typed = value;
    if (ParseIntField(edit->text(), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), typed))
        value = typed;
    return ExchangeIntField(edit, min, max, value);
}

}  // namespace

bool GetDisallowPrintEdit() { return g_disallowPrintEdit; }
void SetDisallowPrintEdit(bool on) { g_disallowPrintEdit = on; }
bool GetDownloadMatchAtStartup() { return g_downloadMatchAtStartup; }
void SetDownloadMatchAtStartup(bool on) { g_downloadMatchAtStartup = on; }

// Overwrites both flags, so a change made through the setters and not yet saved is lost.
void LoadDisplayOptions(const CRegistrySettings& settings) {
    g_disallowPrintEdit = settings.GetDword("DisallowPrintEdit", 0) != 0;
    g_downloadMatchAtStartup = settings.GetDword("DownloadMatchAtStartup", 0) != 0;
}

void SaveDisplayOptions(const CRegistrySettings& settings) {
    settings.WriteDword("DisallowPrintEdit", g_disallowPrintEdit ? 1 : 0);
    settings.WriteDword("DownloadMatchAtStartup", g_downloadMatchAtStartup ? 1 : 0);
}

// Leaves the registry alone; the next LoadDisplayOptions brings the stored values back.
void ResetDisplayOptions() {
    g_disallowPrintEdit = false;
    g_downloadMatchAtStartup = false;
}

CDialogGridCustomView::CDialogGridCustomView(QWidget* parent) : CLocalisedDialog(parent) {
    // The preview group holds the editor at its largest, whatever the font makes of units.
    const int previewUnits = (kMaxHeight * 8 + Units().BaseY() - 1) / Units().BaseY();
    // The division above rounds up so that the tallest editor is not cut by a fraction of a unit.
    // The 20 units added cover the 13 between the top of the group (7) and the editor (20), and
    // leave 7 below it.
    const int groupHeight = std::max(265, previewUnits + 20);
    const int bottom = 7 + groupHeight;
    SetTemplateSize(316, bottom + 7);

    // The preview: a ruler of one disabled box per match row, and the editor beside it.
    AddControl<QGroupBox>(IDC_STATIC_GRID_PREVIEW, 7, 7, 88, groupHeight);
    for (int row = 0; row < kRulerRows; ++row) {
        // Ids go up in threes, from 1268 for row 0 to 1268 + 3 * 15 = 1313 for row 15.
        // OnComputeAutomatically finds the first and last box by these ids, so kRulerRows and
        // IDC_RULER_LAST must change together.
        auto* box = AddControl<QLineEdit>(IDC_RULER_FIRST + 3 * row, 14, 20 + kRulerPitch * row, 24, kRulerPitch,
                                          QString::number(row + 1));
        box->setEnabled(false);
        box->setAlignment(Qt::AlignCenter);
    }
    // The editor keeps a pointer to m_previewGrid, a member of this dialog, and does not own it.
    m_preview = new CGridSignEditor(&m_previewGrid, this);
    SetControlId(m_preview, IDC_GRID_PREVIEW);
    m_preview->move(Units().X(41), Units().Y(20));
    m_preview->resize(m_preview->sizeHint());

    AddControl<QGroupBox>(IDC_GROUP_DISPLAY_GRID, 102, 7, 207, 104);
    AddControl<QLabel>(IDC_STATIC_WIDTH, 110, 22, 130, 8);
    m_widthEdit = AddControl<QLineEdit>(IDC_EDIT_WIDTH, 251, 19, 50, 14);
    AddControl<QLabel>(IDC_STATIC_HEIGHT, 110, 40, 130, 8);
    m_heightEdit = AddControl<QLineEdit>(IDC_EDIT_HEIGHT, 251, 37, 50, 14);
    for (QLineEdit* edit : {m_widthEdit, m_heightEdit}) edit->setAlignment(Qt::AlignRight);
    const struct {
        int id, y;
        void (CDialogGridCustomView::*handler)();
    } buttons[] = {{IDC_BUTTON_UPDATE_VIEW, 56, &CDialogGridCustomView::OnUpdatePreview},
                   {IDC_BUTTON_COMPUTE, 73, &CDialogGridCustomView::OnComputeAutomatically},
                   {IDC_BUTTON_DEFAULT_VALUE, 90, &CDialogGridCustomView::OnDefaultValues}};
    for (const auto& b : buttons) {
        auto* button = AddControl<QPushButton>(b.id, 110, b.y, 191, 14);
        // An auto-default button becomes the default one when it has the focus, and Enter would
        // then press it instead of OK.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.handler);
    }

    AddControl<QGroupBox>(IDC_GROUP_SETTINGS, 102, 117, 207, 52);
    AddControl<QLabel>(IDC_STATIC_NB_MATCHES_IN_GRID, 110, 133, 136, 8);
    m_matchCount = AddControl<QComboBox>(IDC_COMBO_NB_MATCHES, 251, 130, 50, 14);
    // The list starts at 3, so an index is the number of matches minus 3: 7 matches sit at index
    // 4. OnInitDialog and OnMatchCountChanged both rely on this offset.
    for (int n = 3; n <= kMaxMatches; ++n) m_matchCount->addItem(QString::number(n));
    AddControl<QLabel>(IDC_STATIC_DRAW_CHAR, 110, 151, 136, 8);
    m_drawLetter = AddControl<QComboBox>(IDC_COMBO_DRAW_CHAR, 251, 148, 50, 14);
    for (const char* letter : kDrawLetters) m_drawLetter->addItem(QString::fromLatin1(letter));

    AddControl<QGroupBox>(IDC_GROUP_PRINT_OPTION, 102, 175, 207, 46);
    m_disallowCheck = AddControl<QCheckBox>(IDC_CHECK_DISALLOW_PRINT_CONFIGURATION, 110, 189, 195, 10);
    AddControl<QLabel>(IDC_STATIC_PRINT_CONFIG_HELP, 122, 203, 183, 14)->setWordWrap(true);
    m_downloadCheck = AddControl<QCheckBox>(IDC_CHECK_DOWNLOAD_MATCH_AT_STARTUP, 104, 229, 205, 10);

    // The buttons are 14 units high, so they end level with the bottom of the preview group.
    AddOkCancel(205, 259, bottom - 14);

    FillTexts();
}

CDialogGridCustomView::~CDialogGridCustomView() = default;

namespace {

using D = CDialogGridCustomView;

// Each row ties a control id to a text key and its English and French wording. The ruler boxes
// have no row because they keep the numbers given to them at creation.
const CControlText kControlTexts[] = {
    {D::IDC_STATIC_GRID_PREVIEW, "IDC_STATIC_GRID_PREVIEW", "Grid preview", "Aperçu de la grille"},
    {D::IDC_GROUP_DISPLAY_GRID, "IDC_GROUP_DISPLAY_GRID", "Grid display settings",
     "Paramètres de l'affichage de la grille"},
    {D::IDC_STATIC_WIDTH, "IDC_STATIC_WIDTH", "Width in pixels", "Largeur en pixels"},
    {D::IDC_STATIC_HEIGHT, "IDC_STATIC_HEIGHT", "Height in pixels", "Hauteur en pixels"},
    {D::IDC_BUTTON_UPDATE_VIEW, "IDC_BUTTON_UPDATE_VIEW", "Update the grid preview",
     "Mettre a jour l'aperçu de la grille"},
    {D::IDC_BUTTON_COMPUTE, "IDC_BUTTON_COMPUTE", "Automatically compute", "Calculer automatiquement"},
    {D::IDC_BUTTON_DEFAULT_VALUE, "IDC_BUTTON_DEFAULT_VALUE", "Default values", "Valeurs par défaut"},
    {D::IDC_GROUP_SETTINGS, "IDC_GROUP_SETTINGS", "Grid settings", "Caractéristiques de la grille"},
    {D::IDC_STATIC_NB_MATCHES_IN_GRID, "IDC_STATIC_NB_MATCHES_IN_GRID", "Number of match in a grid",
     "Nombre de matches dans la grille"},
    {D::IDC_STATIC_DRAW_CHAR, "IDC_STATIC_DRAW_CHAR", "Character to use for draw", "Lettre correspondant au match nul"},
    {D::IDC_GROUP_PRINT_OPTION, "IDC_GROUP_PRINT_OPTION", "Print configuration for the grid",
     "Configuration impression de la grille"},
    {D::IDC_CHECK_DISALLOW_PRINT_CONFIGURATION, "IDC_CHECK_DISALLOW_PRINT_CONFIGURATION",
     "Disable print configuration edition", "Figer la configuration d'impression actuelle"},
    {D::IDC_STATIC_PRINT_CONFIG_HELP, "IDC_STATIC_PRINT_CONFIG_HELP", "(prevent the parameters to be edited by mistake)",
     "(empêche de modifier par erreur les paramètres)"},
    {D::IDC_CHECK_DOWNLOAD_MATCH_AT_STARTUP, "IDC_CHECK_DOWNLOAD_MATCH_AT_STARTUP", "Download match list at start-up",
     "Télécharger la liste des grilles au démarrage"},
    {D::IDC_CANCEL, "IDCANCEL", "Cancel", "Annuler"},
    {D::IDC_OK, "IDOK", "OK", "Valider"},
};

}  // namespace

void CDialogGridCustomView::FillTexts() {
    AddText("DIALOG_TITLE", "Customization of grid display settings", "Paramètres d'affichage de la grille");
    AddControlTexts(kControlTexts);
}

void CDialogGridCustomView::ApplyTexts() {
    ApplyTitle();
    ApplyControlTexts(kControlTexts);
}

// Runs once, through InitDialog. The opening values are recorded before the handlers are
// connected, so reject has the state from before the user's first change.
void CDialogGridCustomView::OnInitDialog() {
    ApplyTexts();
    m_openNbMatch = GetNbMatch();
    m_openDrawString = GetDrawString();
    m_openScaleX = scaleX;
    m_openScaleY = scaleY;

    // Reads the registry again, so the check boxes show the stored options.
    LoadDisplayOptions(GetProgramSettings());
    m_disallowPrintEdit = GetDisallowPrintEdit() ? 1 : 0;
    m_downloadAtStartup = GetDownloadMatchAtStartup() ? 1 : 0;
    // The inverse of the conversion in OnUpdatePreview: a scale of 4.0 gives 4.0 * 44 / 4.0 = 44
    // pixels. The cast drops any fraction.
    m_width = static_cast<int32_t>(scaleX * kDefaultWidth / kReferenceScale);
    m_height = static_cast<int32_t>(scaleY * kDefaultHeight / kReferenceScale);

    // Filled before the handlers are connected: opening changes nothing.
    m_matchCount->setCurrentIndex(m_openNbMatch - 3);
    // A draw string that is not in the list selects nothing (-1), and the setting stays as it is
    // until the user picks a letter.
    const auto letter = std::find(std::begin(kDrawLetters), std::end(kDrawLetters), m_openDrawString);
    m_drawLetter->setCurrentIndex(letter == std::end(kDrawLetters) ? -1
                                                                    : static_cast<int>(letter - std::begin(kDrawLetters)));
    connect(m_matchCount, &QComboBox::currentIndexChanged, this, &CDialogGridCustomView::OnMatchCountChanged);
    connect(m_drawLetter, &QComboBox::currentIndexChanged, this, &CDialogGridCustomView::OnDrawLetterChanged);

    m_disallowCheck->setChecked(m_disallowPrintEdit != 0);
    m_downloadCheck->setChecked(m_downloadAtStartup != 0);
    ShowSize();
}

void CDialogGridCustomView::OnMatchCountChanged(int index) {
    if (index < 0) return;
    // The count is set before the grid is cleared, because clearing gives the matches past the
    // count a "1".
    SetNbMatch(index + 3);
    m_preview->ClearGrid();
    m_preview->update();
}

void CDialogGridCustomView::OnDrawLetterChanged(int index) {
    if (index < 0) return;
    SetDrawString(m_drawLetter->itemText(index).toStdString());
    // A repaint is enough, since the editor chooses its pictures by draw letter each time it
    // paints.
    m_preview->update();
}

void CDialogGridCustomView::ShowSize() {
    m_widthEdit->setText(QString::number(m_width));
    m_heightEdit->setText(QString::number(m_height));
}

bool CDialogGridCustomView::ReadSize() {
    // A refused height stops the reading there: the user gets one message and m_width keeps its
    // earlier value.
    return ReadClampedField(m_heightEdit, kMinHeight, kMaxHeight, m_height) &&
           ReadClampedField(m_widthEdit, kMinWidth, kMaxWidth, m_width);
}

void CDialogGridCustomView::OnUpdatePreview() {
    // The result is ignored because a number outside the limits has still been stored, and the
    // clamps below bring it to the nearest limit.
    ReadSize();
    m_width = std::clamp(m_width, kMinWidth, kMaxWidth);
    m_height = std::clamp(m_height, kMinHeight, kMaxHeight);
    // 44 x 303 pixels, the editor's picture at 100 %, gives 4.0 and 4.0.
    scaleX = m_width / kPixelsPerScaleX;
    scaleY = m_height / kPixelsPerScaleY;
    m_preview->GetSurface().ResetTransform();
    m_preview->resize(m_preview->sizeHint());
    update();
    // Shows the values really applied, which may differ from the typed ones after clamping.
    ShowSize();
}

void CDialogGridCustomView::OnDefaultValues() {
    m_width = kDefaultWidth;
    m_height = kDefaultHeight;
    // The fields must be filled first: OnUpdatePreview reads them again, and the old text would
    // replace the defaults.
    ShowSize();
    OnUpdatePreview();
}

void CDialogGridCustomView::OnComputeAutomatically() {
    const QWidget* first = FindControl(this, IDC_RULER_FIRST);
    const QWidget* last = FindControl(this, IDC_RULER_LAST);
    // QRect::bottom() is the last row inside the box, so + 1 gives the edge below it, and the
    // final - 1 makes the height one pixel less than the ruler. With the first top at 40 and the
    // last bottom at 361, the height is 361 + 1 - 40 - 1 = 321.
    m_height = last->geometry().bottom() + 1 - first->geometry().top() - 1;
    m_width = first->width();
    ShowSize();
    OnUpdatePreview();
}

void CDialogGridCustomView::accept() {
    // Accepting a dialog that was never shown would otherwise find empty size fields and no
    // recorded settings.
    InitDialog();
    const int32_t width = m_width, height = m_height;
    if (!ReadSize()) {
        // A refused number may already be in the members, so they are put back to match the scales
        // in force, and the dialog stays open.
        m_width = width;
        m_height = height;
        return;
    }
    // A size typed without pressing the update button counts too.
    if (m_width != width || m_height != height) OnUpdatePreview();
    m_disallowPrintEdit = m_disallowCheck->isChecked() ? 1 : 0;
    m_downloadAtStartup = m_downloadCheck->isChecked() ? 1 : 0;
    SetDisallowPrintEdit(m_disallowPrintEdit != 0);
    SetDownloadMatchAtStartup(m_downloadAtStartup != 0);
    SaveDisplayOptions(GetProgramSettings());
    QDialog::accept();
}

void CDialogGridCustomView::reject() {
    // Zero means OnInitDialog has not run, so there are no recorded values to put back.
    if (m_openNbMatch > 0) {
        SetNbMatch(m_openNbMatch);
        SetDrawString(m_openDrawString);
        scaleX = m_openScaleX;
        scaleY = m_openScaleY;
    }
    QDialog::reject();
}
