/*
 * Builds the print dialog in code and edits the caller's print settings through it. Values pass
 * from the controls to members and on to the settings, or back the same way, always through
 * SyncSettings. A handler first stores what the user has typed, then changes the settings, then
 * reloads the controls from them; in another order, typed text or the new value would be lost.
 * Handlers write to the caller's settings at once, not just when the user presses Print. Coupon
 * and grid numbers count from 1 in the dialog and from 0 in the settings.
 */
#include "coupons/print_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <limits>

#include "base/print_settings.h"
#include "coupons/cross_settings_dialog.h"
#include "platform/message_box.h"

namespace {

// The calibrations, in the order of the printer list; the first row is the generic printer,
// whose name comes from the texts.
struct PresetRow {
    // Null marks the generic printer; BuildPrinterPresets then takes the name from the texts.
    const char* name;
    // Rows are filled by position, so this order is part of the table. The Canon i250/350 row, for
    // instance, reads as margins -33 and -29, scales 100 and 100, vector mode, bold 1, and a cross
    // character of 50 by 70.
    int32_t mX, mY, sX, sY, driverMode, bold, charX, charY;
};

constexpr int32_t R = CPrintSettings::kDriverRaster;
constexpr int32_t V = CPrintSettings::kDriverVector;

// The row number is also the index in m_presets and in the combo box, so the three must keep the
// same order. Names are not used as keys: "HP PSC2110" and "HP 2110" have equal margins and differ
// in the driver mode.
constexpr PresetRow kPresetRows[] = {
    {nullptr, 0, 0, 100, 100, V, 0, 0, 0},
    {"Brother HL 1250", 180, -54, 100, 100, R, 0, 0, 0},
    {"Canon BJC 3000", -23, -35, 100, 100, V, 0, 0, 0},
    {"Canon BJC 4100", -30, -25, 100, 100, R, 0, 0, 0},
    {"Canon i250/350", -33, -29, 100, 100, V, 1, 50, 70},
    {"Canon i550/560", -35, -30, 100, 100, V, 0, 0, 0},
    {"Canon IP3000", -30, -28, 100, 100, V, 0, 0, 0},
    {"Canon IP4200", -28, -31, 100, 100, V, 0, 0, 0},
    {"Canon IP8500", -31, -27, 100, 100, V, 0, 0, 0},
    {"Canon i 850", -34, -30, 100, 100, V, 0, 0, 0},
    {"Canon LBP 660", 50, -40, 100, 100, V, 0, 0, 0},
    {"Canon LBP 800", 185, -50, 100, 100, R, 0, 0, 0},
    {"Canon LBP 810", 205, -50, 100, 100, R, 0, 0, 0},
    {"Canon Smartbase MP 730 Photo", -25, -20, 100, 100, R, 0, 0, 0},
    {"Dell 922", -40, -18, 100, 100, V, 0, 0, 0},
    {"Epson Stylus Photo 750", -45, -38, 100, 100, R, 0, 0, 0},
    {"Epson Stylus Photo 790", -42, -40, 100, 100, V, 1, 35, 80},
    {"Epson Stylus Photo 830", -40, -41, 100, 100, R, 0, 0, 0},
    {"Epson Stylus Photo 895", -38, -40, 100, 100, R, 0, 0, 0},
    {"Epson Stylus Photo 900", -35, -43, 100, 100, V, 1, 30, 70},
    {"Epson Stylus Color 440", -50, -12, 100, 100, V, 0, 0, 0},
    {"Epson Stylus Color 640", -35, -8, 100, 97, V, 0, 0, 0},
    {"Epson Stylus 3200", -38, -20, 100, 100, V, 0, 0, 0},
    {"Epson Stylus cx3200", -39, -21, 100, 100, R, 0, 0, 0},
    {"Epson Stylus 20UX", -44, -25, 100, 100, V, 0, 0, 0},
    {"Epson C40UX", -41, -26, 100, 100, R, 0, 0, 0},
    {"Epson C42UX", -43, -24, 100, 100, V, 0, 0, 0},
    {"Epson C62", -40, -30, 100, 100, R, 0, 0, 0},
    {"Epson C66", -37, -32, 100, 100, V, 0, 0, 0},
    {"HP Deskjet 600", -61, -5, 100, 100, V, 0, 0, 0},
    {"HP Deskjet 660C", -55, -3, 100, 100, V, 0, 0, 0},
    {"HP Deskjet 840C", -48, -10, 100, 100, V, 0, 0, 0},
    {"HP Deskjet 950C", -45, -12, 100, 100, V, 0, 0, 0},
    {"HP 990CXI", -42, -14, 100, 100, R, 0, 0, 0},
    {"HP Deskjet 3550", -47, -9, 100, 100, R, 0, 0, 0},
    {"HP Deskjet 1120C", -52, -6, 100, 100, R, 0, 0, 0},
    {"HP LaserJet 1100", 199, -72, 100, 100, R, 0, 0, 0},
    {"HP PSC750", -50, -15, 100, 100, V, 0, 0, 0},
    {"HP PSC1210", -44, -11, 100, 100, R, 0, 0, 0},
    {"HP PSC1350", -46, -13, 100, 100, V, 0, 0, 0},
    {"HP PSC2110", -43, -16, 100, 100, R, 0, 0, 0},
    {"HP 2110", -43, -16, 100, 100, V, 0, 0, 0},
    {"HP 2210", -46, -15, 100, 100, V, 1, 50, 135},
    {"HP 7350", -40, -18, 100, 100, R, 0, 0, 0},
    {"HP 920C", -20, 870, 100, 100, V, 0, 0, 0},
    {"Lexmark Z11", -20, 0, 100, 100, V, 0, 0, 0},
    {"Lexmark Z25", -25, -8, 100, 100, V, 0, 0, 0},
    {"Lexmark Z42", -45, -10, 100, 100, V, 1, 35, 90},
    {"Lexmark Z51", -30, -12, 100, 100, V, 0, 0, 0},
    {"Lexmark Z612", -32, -14, 100, 100, V, 0, 0, 0},
    {"Lexmark Z615", -30, -15, 100, 100, V, 0, 50, 120},
    {"Lexmark Z617", -42, -20, 100, 100, V, 0, 50, 65},
    {"Lexmark Z705", -40, -16, 100, 100, V, 1, 18, 50},
    {"Lexmark X5250", -28, -23, 100, 101, V, 1, 50, 120},
    {"Lexmark X6170", -26, -20, 100, 100, V, 0, 0, 0},
};
// Adding or removing a row stops the build until kPresetCount is changed with it.
static_assert(std::size(kPresetRows) == CDialogPrint::kPresetCount);

// These are also the limits for typed numbers, so an edit accepts the whole 32-bit range; only the
// arrows hold a number within the existing coupons or grids.
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// Between the 1-based values of the dialog and the 0-based ones of the settings, without
// overflowing at the ends of the range.
int32_t Shift(int32_t value, int32_t by) {
    // The sum is made in 64 bits and then clamped: 0 shifted by 1 gives 1, while the largest
    // int32_t shifted by 1 stays where it is instead of wrapping to a negative number.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{value} + by, kIntMin, kIntMax));
}

}  // namespace

// ---- CDialogPrint ----

CDialogPrint::CDialogPrint(QWidget* parent, CPrintSettings* settings) : CLocalisedDialog(parent), m_settings(settings) {
    SetTemplateSize(360, 196);

    // Group boxes first, so the controls drawn over them stay on top and in tab order.
    AddControl<QGroupBox>(IDC_STATIC_BULLETIN_TO_PRINT, 7, 7, 185, 86);
    AddControl<QGroupBox>(IDC_STATIC_OPTIONS, 198, 7, 155, 86);
    AddControl<QGroupBox>(IDC_GROUP_PARAMETER, 7, 98, 346, 73);

    // All the radios share one parent, and Qt would otherwise treat them as a single exclusive
    // set. Two groups let a range and a driver be chosen independently.
    m_rangeRadios = new QButtonGroup(this);
    m_driverRadios = new QButtonGroup(this);
    auto addRadio = [this](QButtonGroup* group, int id, int32_t mode, int x, int y, int cx) {
        auto* radio = AddControl<QRadioButton>(id, x, y, cx, 10);
        // The button id is the mode value itself. idClicked can therefore hand it straight to the
        // handlers, and ApplyEnableRules can find the radio by comparing ids with the settings.
        group->addButton(radio, mode);
        return radio;
    };
    auto addEdit = [this](int id, int x, int y) {
        auto* edit = AddControl<QLineEdit>(id, x, y, 30, 14);
        edit->setAlignment(Qt::AlignRight);
        return edit;
    };
    // value must be a member of the dialog, not a local: the lambda keeps a reference to it and
    // runs long after the constructor has returned.
    auto addSpin = [this](int id, int32_t& value, int x, int y) {
        auto* spin = AddControl<CSpinButtonCtrl>(id, x, y, 10, 14);
        connect(spin, &CSpinButtonCtrl::DeltaPos, this,
                [this, spin, &value](int delta) { OnDeltaposSpin(value, spin, delta); });
    };

    // Coupons or grids to print: the edits line up in two columns.
    addRadio(m_rangeRadios, IDC_RADIO_ALL, CPrintSettings::kPrintAllCoupons, 14, 21, 165);
    addRadio(m_rangeRadios, IDC_RADIO_CUSTOM, CPrintSettings::kPrintCouponRange, 14, 39, 72);
    // An edit is 30 units wide, so its arrows at 88 + 30 = 118 touch its right edge. The second
    // column does the same at 144 + 30 = 174.
    addEdit(IDC_EDIT_FROM, 88, 37);
    addSpin(IDC_SPIN_FROM, m_firstCoupon, 118, 37);
    AddControl<QLabel>(IDC_STATIC_A, 131, 40, 12, 8)->setAlignment(Qt::AlignHCenter);
    addEdit(IDC_EDIT_TO, 144, 37);
    addSpin(IDC_SPIN_TO, m_lastCoupon, 174, 37);
    addRadio(m_rangeRadios, IDC_RADIO_ONE, CPrintSettings::kPrintOneCoupon, 14, 57, 72);
    addEdit(IDC_EDIT_ONE, 88, 55);
    addSpin(IDC_SPIN_ONE, m_oneCoupon, 118, 55);
    addRadio(m_rangeRadios, IDC_RADIO_CUSTOM_GRID, CPrintSettings::kPrintGridRange, 14, 75, 72);
    addEdit(IDC_EDIT_GRID_FROM, 88, 73);
    addSpin(IDC_SPIN_GRID_FROM, m_firstGrid, 118, 73);
    AddControl<QLabel>(IDC_STATIC_A2, 131, 76, 12, 8)->setAlignment(Qt::AlignHCenter);
    addEdit(IDC_EDIT_GRID_TO, 144, 73);
    addSpin(IDC_SPIN_GRID_TO, m_lastGrid, 174, 73);

    // What to print, and how.
    AddControl<QCheckBox>(IDC_CHECK_PRINT_CROSS, 205, 20, 141, 10);
    AddControl<QCheckBox>(IDC_CHECK_PRINT_NAME, 205, 32, 141, 10);
    AddControl<QCheckBox>(IDC_CHECK_PRINT_NUM_BULLETIN, 205, 44, 141, 10);
    AddControl<QCheckBox>(IDC_CHECK_PRINT_PRICE, 205, 56, 141, 10);
    addRadio(m_driverRadios, IDC_RADIO_RASTER, CPrintSettings::kDriverRaster, 205, 68, 110);
    addRadio(m_driverRadios, IDC_RADIO_VECTOR, CPrintSettings::kDriverVector, 205, 79, 110);
    auto* cross = AddControl<QPushButton>(IDC_BUTTON_CROSS_SETTINGS, 322, 76, 24, 14);
    // Push buttons in a QDialog are auto-default, so on gaining focus this one would take the
    // Enter key from the Print button.
    cross->setAutoDefault(false);

    // The printer's calibration.
    m_combo = AddControl<QComboBox>(IDC_COMBO_PRINTER, 14, 111, 332, 14);
    m_combo->setMaxVisibleItems(20);
    AddControl<QGroupBox>(IDC_STATIC_MARGIN, 14, 130, 163, 34);
    AddControl<QGroupBox>(IDC_STATIC_SCALE, 183, 130, 163, 34);
    // x is where the label starts. It is 8 units wide and the edit begins 10 units after x, so the
    // first pair has its label at 22 and its edit from 32 to 76, clear of the next label at 98.
    const struct {
        int x;
        const char* label;
        int id;
    } calibration[] = {{22, "X", IDC_EDIT_MARGIN_X}, {98, "Y", IDC_EDIT_MARGIN_Y},
                       {191, "X", IDC_EDIT_SCALE_X}, {267, "Y", IDC_EDIT_SCALE_Y}};
    for (const auto& c : calibration) {
        auto* label = new QLabel(QString::fromLatin1(c.label), this);
        // These labels have no id and do not go through AddControl, so the template units must be
        // converted here. ApplyTexts leaves them alone, as X and Y read the same in both
        // languages.
        label->setGeometry(Units().Rect(c.x, 146, 8, 8));
        auto* edit = AddControl<QLineEdit>(c.id, c.x + 10, 144, 44, 14);
        edit->setAlignment(Qt::AlignRight);
    }

    auto* ok = AddControl<QPushButton>(IDOK, 247, 176, 50, 14);
    ok->setDefault(true);
    auto* cancel = AddControl<QPushButton>(IDCANCEL, 303, 176, 50, 14);
    cancel->setAutoDefault(false);

    // idClicked and activated come from user actions, not from setChecked or setCurrentIndex. The
    // reload inside a handler can therefore set radios without calling the handler again.
    connect(m_rangeRadios, &QButtonGroup::idClicked, this, &CDialogPrint::OnPrintMode);
    connect(m_driverRadios, &QButtonGroup::idClicked, this, &CDialogPrint::OnDriverMode);
    connect(m_combo, &QComboBox::activated, this, &CDialogPrint::OnSelchangeComboPrinter);
    connect(cross, &QPushButton::clicked, this, &CDialogPrint::OnCrossSettings);
    connect(ok, &QPushButton::clicked, this, &CDialogPrint::accept);
    connect(cancel, &QPushButton::clicked, this, &CDialogPrint::reject);

    // The texts must be registered before OnInitDialog, which reads them for the first preset name
    // and for the controls.
    FillTexts();
}

CDialogPrint::~CDialogPrint() = default;

// Each entry is a key, the English text and the French text. Keys are plain strings matched by
// ApplyTexts, so a misspelt one is not caught by the compiler.
void CDialogPrint::FillTexts() {
    AddText("DIALOG_TITLE", "Print grids on official coupons", "Impression des grilles sur bulletins officiels");
    AddText("IDC_STATIC_BULLETIN_TO_PRINT", "Coupons/Grids to print", "Bulletins/Grilles \u00e0 imprimer");
    AddText("IDC_STATIC_OPTIONS", "Print options", "Options d'impression");
    AddText("IDC_RADIO_ALL", "All coupons", "Tous les bulletins");
    AddText("IDC_RADIO_CUSTOM", "From", "De");
    AddText("IDC_RADIO_ONE", "One coupon", "Un seul bulletin");
    AddText("IDC_RADIO_CUSTOM_GRID", "Grids from", "Grilles de");
    AddText("IDC_STATIC_A", "to", "\u00e0");
    AddText("IDC_STATIC_A2", "to", "\u00e0");
    AddText("IDC_CHECK_PRINT_CROSS", "Print the crosses", "Imprimer les croix");
    AddText("IDC_CHECK_PRINT_NAME", "Print team names", "Imprimer le nom des \u00e9quipes");
    AddText("IDC_CHECK_PRINT_NUM_BULLETIN", "Print coupon's number", "Imprimer le num\u00e9ro du bulletin");
    AddText("IDC_RADIO_RASTER", "'raster' print mode", "impression 'raster'");
    AddText("IDC_RADIO_VECTOR", "'vector' print mode", "impression 'vecteur'");
    AddText("IDOK", "Print", "Imprimer");
    AddText("IDCANCEL", "Cancel", "Annuler");
    AddText("IDC_STATIC_MARGIN", "Margins", "Marge");
    AddText("IDC_STATIC_SCALE", "Scale", "Echelle");
    AddText("IDC_GROUP_PARAMETER", "Printer configuration", "Param\u00e8tres de l'imprimante");
    // Not a control's text: BuildPrinterPresets uses it as the name of the first preset.
    AddText("IDC_COMBO_DEFAULT", "Generic printer", "Imprimante g\u00e9n\u00e9rique");
}

// A new translated control needs a row here as well as its entry in FillTexts. The title and the
// generic printer's name are the two entries handled outside the table.
void CDialogPrint::ApplyTexts() {
    ApplyTitle();
    const struct {
        int id;
        const char* key;
    } items[] = {{IDC_STATIC_BULLETIN_TO_PRINT, "IDC_STATIC_BULLETIN_TO_PRINT"},
                 {IDC_STATIC_OPTIONS, "IDC_STATIC_OPTIONS"},
                 {IDC_RADIO_ALL, "IDC_RADIO_ALL"},
                 {IDC_RADIO_CUSTOM, "IDC_RADIO_CUSTOM"},
                 {IDC_RADIO_ONE, "IDC_RADIO_ONE"},
                 {IDC_RADIO_CUSTOM_GRID, "IDC_RADIO_CUSTOM_GRID"},
                 {IDC_STATIC_A, "IDC_STATIC_A"},
                 {IDC_STATIC_A2, "IDC_STATIC_A2"},
                 {IDC_CHECK_PRINT_CROSS, "IDC_CHECK_PRINT_CROSS"},
                 {IDC_CHECK_PRINT_NAME, "IDC_CHECK_PRINT_NAME"},
                 {IDC_CHECK_PRINT_NUM_BULLETIN, "IDC_CHECK_PRINT_NUM_BULLETIN"},
                 {IDC_RADIO_RASTER, "IDC_RADIO_RASTER"},
                 {IDC_RADIO_VECTOR, "IDC_RADIO_VECTOR"},
                 {IDOK, "IDOK"},
                 {IDCANCEL, "IDCANCEL"},
                 {IDC_STATIC_MARGIN, "IDC_STATIC_MARGIN"},
                 {IDC_STATIC_SCALE, "IDC_STATIC_SCALE"},
                 {IDC_GROUP_PARAMETER, "IDC_GROUP_PARAMETER"}};
    for (const auto& item : items) ApplyItemText(item.id, item.key);
    // These two have no key: the same text in every language.
    SetItemText(IDC_CHECK_PRINT_PRICE, "Imprimer le prix et cumul");
    SetItemText(IDC_BUTTON_CROSS_SETTINGS, "X");
}

void CDialogPrint::OnInitDialog() {
    // The presets come first because the combo box is filled from them.
    BuildPrinterPresets();
    ApplyTexts();
    m_combo->clear();
    for (const CPrinterPreset& preset : m_presets) m_combo->addItem(QString::fromStdString(preset.name));
    // Selecting the first row in code does not apply its calibration, so the stored margins and
    // scales survive opening the dialog. The combo box therefore starts on the generic printer
    // whatever the edits show.
    m_combo->setCurrentIndex(0);

    // With 12 grids the arrows run from 1 to 12. A count of 0 gives the range 1 to 0, which
    // OnDeltaposSpin takes as empty.
    const int32_t grids = m_settings ? m_settings->gridCount : 0;
    const int32_t coupons = m_settings ? m_settings->couponCount : 0;
    for (int id : {IDC_SPIN_GRID_FROM, IDC_SPIN_GRID_TO}) GetControl<CSpinButtonCtrl>(id)->SetRange(1, grids);
    for (int id : {IDC_SPIN_FROM, IDC_SPIN_TO, IDC_SPIN_ONE}) GetControl<CSpinButtonCtrl>(id)->SetRange(1, coupons);

    SyncSettings(false);
}

// Starts from an empty list, so a second call replaces the presets instead of doubling them.
void CDialogPrint::BuildPrinterPresets() {
    m_presets.clear();
    m_presets.reserve(kPresetCount);
    for (const PresetRow& row : kPresetRows) {
        CPrinterPreset preset;
        preset.mX = row.mX;
        preset.mY = row.mY;
        preset.sX = row.sX;
        preset.sY = row.sY;
        // A std::string must not be built from a null pointer, hence the test before the name is
        // used.
        preset.name = row.name ? row.name : GetText("IDC_COMBO_DEFAULT");
        preset.driverMode = row.driverMode;
        preset.printCrossBoldFont = row.bold;
        preset.printCrossCharX = row.charX;
        preset.printCrossCharY = row.charY;
        m_presets.push_back(preset);
    }
}

// Moves values both ways, with the members as the middle step. The result is false only when
// storing and a number was refused; without settings there is nothing to do and it is true. The
// print and driver modes are not stored here, since the radio handlers write them directly.
bool CDialogPrint::SyncSettings(bool toSettings) {
    if (!m_settings) return true;
    struct IntField {
        int id;
        int32_t* value;
    };
    // Both directions use this table, which keeps an edit and its member paired. Its order also
    // decides which bad field is reported first: margins, then scales, then the ranges.
    const IntField fields[] = {{IDC_EDIT_MARGIN_X, &m_mX},      {IDC_EDIT_MARGIN_Y, &m_mY},
                               {IDC_EDIT_SCALE_X, &m_sX},       {IDC_EDIT_SCALE_Y, &m_sY},
                               {IDC_EDIT_FROM, &m_firstCoupon}, {IDC_EDIT_TO, &m_lastCoupon},
                               {IDC_EDIT_ONE, &m_oneCoupon},    {IDC_EDIT_GRID_FROM, &m_firstGrid},
                               {IDC_EDIT_GRID_TO, &m_lastGrid}};
    const struct {
        int id;
        int32_t* value;
    } checks[] = {{IDC_CHECK_PRINT_NAME, &m_printName},
                  {IDC_CHECK_PRINT_CROSS, &m_printCross},
                  {IDC_CHECK_PRINT_NUM_BULLETIN, &m_printNumber},
                  {IDC_CHECK_PRINT_PRICE, &m_printPrice}};
    CPrintSettings& s = *m_settings;

    if (toSettings) {
        // The first refused text is reported; the others keep their values quietly.
        bool allTaken = true;
        // The loop goes on after a refusal so that good input is not lost. With a bad X margin and
        // 7 typed as the first coupon, the margin keeps its old value and 7 is still taken.
        for (const IntField& f : fields) {
            auto* edit = GetControl<QLineEdit>(f.id);
            if (allTaken)
                allTaken = ExchangeIntField(edit, kIntMin, kIntMax, *f.value);
            else
                ParseIntField(edit->text(), kIntMin, kIntMax, *f.value);
        }
        for (const auto& c : checks) *c.value = GetControl<QCheckBox>(c.id)->isChecked() ? 1 : 0;
        // The settings are written even when a field was refused; for that field the member still
        // holds the earlier value, so that is what gets stored.
        s.mX = m_mX;
        s.mY = m_mY;
        s.sX = m_sX;
        s.sY = m_sY;
        WriteRanges();
        s.printName = m_printName;
        s.printCross = m_printCross;
        s.printNumber = m_printNumber;
        s.printPrice = m_printPrice;
        // No control here shows printBet, and every store clears it.
        s.printBet = 0;
        return allTaken;
    }

    m_mX = s.mX;
    m_mY = s.mY;
    m_sX = s.sX;
    m_sY = s.sY;
    m_firstCoupon = Shift(s.firstCoupon, 1);
    m_lastCoupon = Shift(s.lastCoupon, 1);
    m_oneCoupon = Shift(s.oneCoupon, 1);
    m_firstGrid = Shift(s.firstGrid, 1);
    m_lastGrid = Shift(s.lastGrid, 1);
    m_printName = s.printName;
    m_printCross = s.printCross;
    m_printNumber = s.printNumber;
    m_printPrice = s.printPrice;
    // Rewriting the text from the members also replaces any refused text with the value that was
    // kept.
    for (const IntField& f : fields) GetControl<QLineEdit>(f.id)->setText(QString::number(*f.value));
    for (const auto& c : checks) GetControl<QCheckBox>(c.id)->setChecked(*c.value != 0);
    ApplyEnableRules();
    return true;
}

// The reverse of the shifts made when loading: coupon 1 on screen is stored as 0. It is separate
// from SyncSettings because the arrows change a member after the edits have been read.
void CDialogPrint::WriteRanges() {
    CPrintSettings& s = *m_settings;
    s.firstCoupon = Shift(m_firstCoupon, -1);
    s.lastCoupon = Shift(m_lastCoupon, -1);
    s.oneCoupon = Shift(m_oneCoupon, -1);
    s.firstGrid = Shift(m_firstGrid, -1);
    s.lastGrid = Shift(m_lastGrid, -1);
}

// Needs settings to be present; SyncSettings, its caller, has checked that. It derives the radios
// and the enabled states from the stored modes, so a mode must be written before this runs.
void CDialogPrint::ApplyEnableRules() {
    const int32_t m = m_settings->printMode;
    const int32_t d = m_settings->driverMode;

    // A mode with no radio (a damaged registry value) leaves every radio of its group clear.
    for (QButtonGroup* group : {m_rangeRadios, m_driverRadios}) {
        const int32_t mode = group == m_rangeRadios ? m : d;
        // An exclusive group does not let its checked button be cleared, so exclusivity is lifted
        // while the radios are set and restored afterwards.
        group->setExclusive(false);
        for (QAbstractButton* radio : group->buttons()) radio->setChecked(group->id(radio) == mode);
        group->setExclusive(true);
    }

    // Each listed control is switched on or off at every call, so leaving a mode disables its
    // fields without extra code. In coupon range mode the four From/To controls are on and the
    // single coupon and grid ones are off; printing all coupons leaves them all off.
    const struct {
        int id;
        bool enabled;
    } rules[] = {{IDC_EDIT_ONE, m == CPrintSettings::kPrintOneCoupon},
                 {IDC_SPIN_ONE, m == CPrintSettings::kPrintOneCoupon},
                 {IDC_EDIT_FROM, m == CPrintSettings::kPrintCouponRange},
                 {IDC_EDIT_TO, m == CPrintSettings::kPrintCouponRange},
                 {IDC_SPIN_FROM, m == CPrintSettings::kPrintCouponRange},
                 {IDC_SPIN_TO, m == CPrintSettings::kPrintCouponRange},
                 {IDC_EDIT_GRID_FROM, m == CPrintSettings::kPrintGridRange},
                 {IDC_EDIT_GRID_TO, m == CPrintSettings::kPrintGridRange},
                 {IDC_SPIN_GRID_FROM, m == CPrintSettings::kPrintGridRange},
                 {IDC_SPIN_GRID_TO, m == CPrintSettings::kPrintGridRange},
                 {IDC_BUTTON_CROSS_SETTINGS, d == CPrintSettings::kDriverVector && !m_locked}};
    for (const auto& rule : rules) GetControl<QWidget>(rule.id)->setEnabled(rule.enabled);

    // This only disables. Most of these controls are not in the rules above, so clearing m_locked
    // later would not enable them again. The range radios are not listed, so a locked dialog still
    // lets the user choose what to print.
    if (m_locked) {
        for (int id : {IDC_COMBO_PRINTER, IDC_EDIT_MARGIN_X, IDC_EDIT_MARGIN_Y, IDC_EDIT_SCALE_X, IDC_EDIT_SCALE_Y,
                       IDC_CHECK_PRINT_CROSS, IDC_CHECK_PRINT_NAME, IDC_CHECK_PRINT_NUM_BULLETIN, IDC_CHECK_PRINT_PRICE,
                       IDC_RADIO_RASTER, IDC_RADIO_VECTOR})
            GetControl<QWidget>(id)->setEnabled(false);
    }
}

void CDialogPrint::OnPrintMode(int32_t mode) {
    if (!m_settings) return;
    // Stores typed text before the reload below overwrites the edits. The result is ignored: a
    // refused number does not stop the change of mode, and the reload puts the kept value back.
    SyncSettings(true);
    m_settings->printMode = mode;
    SyncSettings(false);
}

void CDialogPrint::OnDriverMode(int32_t mode) {
    if (!m_settings) return;
    SyncSettings(true);
    m_settings->driverMode = mode;
    // The reload also updates the cross settings button, which is available in vector mode only.
    SyncSettings(false);
}

void CDialogPrint::OnSelchangeComboPrinter(int index) {
    // Rejects the -1 that Qt uses for no selection, and any index beyond the presets built so far.
    if (!m_settings || index < 0 || index >= static_cast<int>(m_presets.size())) return;
    // Must come before the preset is copied. Afterwards it would write the old margins and scales
    // from the edits over the new ones. The typed coupon and grid numbers are kept this way.
    SyncSettings(true);
    const CPrinterPreset& preset = m_presets[static_cast<size_t>(index)];
    CPrintSettings& s = *m_settings;
    // Choosing Epson Stylus Color 640 sets the margins to -35 and -8, the scales to 100 and 97,
    // and vector mode; the reload then shows them and moves the driver radio.
    s.mX = preset.mX;
    s.mY = preset.mY;
    s.sX = preset.sX;
    s.sY = preset.sY;
    s.driverMode = preset.driverMode;
    // The cross character is the user's own: a printer does not choose it.
    s.printCrossBoldFont = preset.printCrossBoldFont;
    s.printCrossCharX = preset.printCrossCharX;
    s.printCrossCharY = preset.printCrossCharY;
    SyncSettings(false);
}

void CDialogPrint::OnCrossSettings() {
    // Works on the same settings object and stores into it when destroyed, at the end of this
    // function. That is why the result of exec is not looked at. No reload follows, as this dialog
    // shows none of the cross's character, size or font.
    CDialogPrintCrossSettings dialog(this, m_settings);
    dialog.exec();
}

// value is one of the five range members, bound when its arrows were created. Reading the edits
// first makes the step start from what is typed, not from the last stored number.
void CDialogPrint::OnDeltaposSpin(int32_t& value, const CSpinButtonCtrl* spin, int delta) {
    if (!m_settings) return;
    SyncSettings(true);
    // std::clamp is undefined when the lower limit is above the upper, so an empty range must skip
    // it. With 12 typed, a range of 1 to 10 and one step up, 13 is clamped to 10.
    const int32_t lower = spin->GetLower(), upper = spin->GetUpper();
    // With nothing to print the range is empty and the arrows have nowhere to go.
    if (lower <= upper) value = static_cast<int32_t>(std::clamp<int64_t>(int64_t{value} + delta, lower, upper));
    // The reload takes the members from the settings, so without this write the step would be
    // undone at once. In the example 9 is stored and 10 is shown again.
    WriteRanges();
    SyncSettings(false);
}

void CDialogPrint::accept() {
    // A refused number keeps the dialog open for correction, though the accepted fields are
    // already in the settings by then.
    if (!SyncSettings(true)) return;
    CLocalisedDialog::accept();
}
