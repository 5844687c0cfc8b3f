/*
 * Shows a system's grids on paper coupons, one coupon at a time, with costs, highlighting and
 * printing. Constructors only store borrowed grid arrays and build one layout per coupon type;
 * OnInitDialog fills the texts, picks the type and binds its layout to the preview. Paging runs
 * through SelectCouponGrids, which loads one coupon's grids into the bound layout, then
 * UpdateCounters and UpdateButtons refresh the panel. The coupon type is a file-wide value shared
 * by all instances, and printing takes its pages from the dialog itself.
 */
#include "coupons/coupon_preview_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>

#include "base/print_settings.h"
#include "base/registry_settings.h"
#include "coupons/coupon.h"
#include "coupons/coupon_layouts.h"
#include "coupons/preview_control.h"
#include "coupons/print_dialog.h"
#include "infra/text_exports.h"
#include "model/grid.h"
#include "model/grid_factory.h"
#include "platform/message_box.h"

namespace {

// Stored as given, without a range check. Code that picks a layout from it maps a value outside
// the list to kDefaultCouponType.
int g_couponType = 0;

// Where the panel of controls starts, right of the preview, and its width (dialog units).
constexpr int kMargin = 7;
constexpr int kPanelWidth = 150;
// The least height of the panel. The controls end at unit 205 and the Print and OK buttons sit
// below them, so moving controls down may require raising it.
constexpr int kPanelHeight = 236;

}  // namespace

int GetCouponType() { return g_couponType; }
void SetCouponType(int type) { g_couponType = type; }

// The cast can turn a large stored DWORD into a negative type; the range tests in GetCouponLayout
// and OnSelchangeComboCouponType cover both ends.
void CDialogListGrid::LoadCouponType(const CRegistrySettings& registry) {
    g_couponType = static_cast<int>(registry.GetDword("CouponType", kDefaultCouponType));
}

void CDialogListGrid::SaveCouponType(const CRegistrySettings& registry) {
    registry.WriteDword("CouponType", static_cast<uint32_t>(g_couponType));
}

// FillTexts is virtual, but during construction the call reaches this class's version. It only
// registers the texts; they reach the controls in OnInitDialog. The delegating constructors set
// the grid pointers after this body, so nothing here may use them.
CDialogListGrid::CDialogListGrid(QWidget* parent) : CLocalisedDialog(parent) {
    BuildLayouts();
    BuildControls();
    FillTexts();
}

CDialogListGrid::CDialogListGrid(CPackedGrid* const* singleGrids, int32_t count, const CTeamNames* names,
                                 QWidget* parent)
    : CDialogListGrid(parent) {
    m_singleGrids = singleGrids;
    // A null array or a negative count becomes 0 grids, so a positive count implies an array that
    // can be indexed.
    m_singleCount = singleGrids ? std::max(count, 0) : 0;
    m_teamNames = names;
}

CDialogListGrid::CDialogListGrid(CGrid* const* multipleGrids, int32_t count, const CTeamNames* names,
                                 QWidget* parent)
    : CDialogListGrid(parent) {
    m_multipleGrids = multipleGrids;
    // A positive m_multipleCount is what the count, cost and page methods test to choose multiple
    // over single grids.
    m_multipleCount = multipleGrids ? std::max(count, 0) : 0;
    m_teamNames = names;
}

// m_layouts is destroyed right after this body, while the preview, a child widget, lives until the
// QObject base deletes its children.
CDialogListGrid::~CDialogListGrid() {
    // The layouts go before the preview window, which must not paint them any more.
    if (m_preview) m_preview->BindLayout(nullptr);
}

// The layouts are built once and kept for the dialog's life, so a change of type only rebinds a
// pointer. kCouponTypeCount must not exceed the 32 entries of m_layouts, as operator[] does not
// check.
void CDialogListGrid::BuildLayouts() {
    for (int type = 0; type < kCouponTypeCount; ++type) m_layouts[static_cast<size_t>(type)] = CreateCouponLayout(type);
}

void CDialogListGrid::BuildControls() {
    m_preview = new CCouponPreviewCtrl(this);
    SetControlId(m_preview, IDC_STATIC_PREVIEW);
    const QSize previewSize = m_preview->sizeHint();
    // The preview is placed in pixels because its size comes from its layout hint, while the other
    // controls are placed in dialog units.
    m_preview->setGeometry(QRect(QPoint(Units().X(kMargin), Units().Y(kMargin)), previewSize));
    // The preview's size in dialog units, rounded up, so the panel never overlaps it.
    const int previewCx = (previewSize.width() * 4 + Units().BaseX() - 1) / Units().BaseX();
    // A vertical dialog unit is an eighth of the base height, a horizontal one a quarter of the
    // base width. With a base height of 13, 420 pixels give (3360 + 12) / 13 = 259 units.
    const int previewCy = (previewSize.height() * 8 + Units().BaseY() - 1) / Units().BaseY();
    const int x = kMargin + previewCx + kMargin;
    SetTemplateSize(x + kPanelWidth + kMargin, std::max(previewCy, kPanelHeight) + 2 * kMargin);

    auto button = [this](int id, int bx, int by, int cx, const char* text = "") {
        auto* b = AddControl<QPushButton>(id, bx, by, cx, 14);
        b->setText(QString::fromUtf8(text));
        // Otherwise a focused button would become the dialog's default and take the Enter key from
        // OK.
        b->setAutoDefault(false);
        return b;
    };
    auto counter = [&](int id, int bx, int by, int cx) {
        QPushButton* b = button(id, bx, by, cx);
        // Shows a count; pressing it does nothing.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };

    m_combo = AddControl<QComboBox>(IDC_COMBO_COUPON_TYPE, x, kMargin, kPanelWidth, 14);
    m_combo->setMaxVisibleItems(16);
    const int navY = kMargin + 20;
    button(IDC_BUTTON_PREVIOUS_10, x, navY, 22, "<<");
    button(IDC_BUTTON_PREVIOUS, x + 24, navY, 22, "<");
    counter(IDC_BUTTON_COUPON_COUNTER, x + 48, navY, 54);
    button(IDC_BUTTON_NEXT, x + 104, navY, 22, ">");
    button(IDC_BUTTON_NEXT_10, x + 128, navY, 22, ">>");

    const int modeY = navY + 22;
    AddControl<QGroupBox>(IDC_GROUP_DRAW_MODE, x, modeY, kPanelWidth, 96);
    const int inner = x + 8;
    AddControl<QRadioButton>(IDC_RADIO_DRAW_6_GRID, inner, modeY + 13, kPanelWidth - 16, 10);
    AddControl<QRadioButton>(IDC_RADIO_DRAW_1_GRID, inner, modeY + 29, kPanelWidth - 16, 10);
    button(IDC_BUTTON_PREVIOUS_GRID, inner + 12, modeY + 42, 22, "<");
    counter(IDC_BUTTON_GRID_COUNTER, inner + 36, modeY + 42, 40);
    button(IDC_BUTTON_NEXT_GRID, inner + 78, modeY + 42, 22, ">");
    AddControl<QRadioButton>(IDC_RADIO_DRAW_1_LINE, inner, modeY + 62, kPanelWidth - 16, 10);
    button(IDC_BUTTON_PREVIOUS_LINE, inner + 12, modeY + 75, 22, "<");
    counter(IDC_BUTTON_LINE_COUNTER, inner + 36, modeY + 75, 40);
    button(IDC_BUTTON_NEXT_LINE, inner + 78, modeY + 75, 22, ">");

    const int sumY = modeY + 104;
    AddControl<QGroupBox>(IDC_STATIC_REMINDER, x, sumY, kPanelWidth, 52);
    AddControl<QLabel>(IDC_STATIC_TOTAL_COST, inner, sumY + 13, kPanelWidth - 16, 9);
    AddControl<QLabel>(IDC_STATIC_CURRENT_COUPON_COST, inner, sumY + 25, kPanelWidth - 16, 9);
    AddControl<QLabel>(IDC_STATIC_NB_COUPON, inner, sumY + 37, kPanelWidth - 16, 9);

    // Aligns the 14-unit buttons with the lower margin: with a height of 236 they start at 229 and
    // end at 243, 7 units above the template's bottom at 250.
    const int bottom = std::max(previewCy, kPanelHeight) + kMargin - 14;
    QPushButton* print = button(IDC_BUTTON_PRINT, x, bottom, 72);
    QPushButton* ok = button(IDOK, x + kPanelWidth - 72, bottom, 72);
    ok->setDefault(true);

    for (int id : {IDC_RADIO_DRAW_6_GRID, IDC_RADIO_DRAW_1_GRID, IDC_RADIO_DRAW_1_LINE})
        // The marks follow the coupon's highlight, set by UpdateButtons alone.
        GetControl<QRadioButton>(id)->setAutoExclusive(false);

    auto onClick = [this](int id, auto handler) {
        connect(GetControl<QPushButton>(id), &QAbstractButton::clicked, this, handler);
    };
    // Single steps are not clamped here: SelectCouponGrids refuses a coupon out of range, and
    // UpdateButtons disables the button at either end. The steps of ten are clamped, so from
    // coupon index 5 of 8 the next one is min(15, 7) = 7.
    onClick(IDC_BUTTON_NEXT, [this] { GoToCoupon(m_currentCoupon + 1); });
    onClick(IDC_BUTTON_PREVIOUS, [this] { GoToCoupon(m_currentCoupon - 1); });
    onClick(IDC_BUTTON_PREVIOUS_10, [this] { GoToCoupon(std::max(m_currentCoupon - 10, 0)); });
    onClick(IDC_BUTTON_NEXT_10, [this] { GoToCoupon(std::min(m_currentCoupon + 10, GetCouponCount() - 1)); });
    onClick(IDC_BUTTON_PREVIOUS_GRID, [this] { OnColumn(-1); });
    onClick(IDC_BUTTON_NEXT_GRID, [this] { OnColumn(+1); });
    onClick(IDC_BUTTON_PREVIOUS_LINE, [this] { OnRow(-1); });
    onClick(IDC_BUTTON_NEXT_LINE, [this] { OnRow(+1); });
    // The position in this array is the highlight mode handed to the preview, so the order must
    // agree with the constants UpdateButtons compares against.
    const int radios[] = {IDC_RADIO_DRAW_6_GRID, IDC_RADIO_DRAW_1_GRID, IDC_RADIO_DRAW_1_LINE};
    for (int mode = 0; mode < 3; ++mode)
        connect(GetControl<QRadioButton>(radios[mode]), &QAbstractButton::clicked, this,
                [this, mode] { OnHighlightMode(mode); });
    // activated is emitted for a user's choice only, not for setCurrentIndex, which is why
    // OnInitDialog calls the handler itself.
    connect(m_combo, &QComboBox::activated, this, [this] { OnSelchangeComboCouponType(); });
    connect(print, &QPushButton::clicked, this, &CDialogListGrid::OnButtonPrint);
    connect(ok, &QPushButton::clicked, this, &CDialogListGrid::accept);
}

// Each key gets its English text, then its French one. FormatText fills the placeholders from a
// list of values, so both languages must keep the same placeholders in the same order.
void CDialogListGrid::FillTexts() {
    AddText("DIALOG_TITLE", "Preview of coupons", "Visualisation des bulletins");
    AddText("IDC_GROUP_DRAW_MODE", "Viewing mode", "M\u00e9thode d'affichage");
    AddText("IDC_RADIO_DRAW_6_GRID", "Whole coupon", "Tout le bulletin");
    AddText("IDC_RADIO_DRAW_1_GRID", "Grid per grid", "Grille par grille");
    AddText("IDC_RADIO_DRAW_1_LINE", "Line per line", "Ligne par ligne");
    AddText("IDC_STATIC_REMINDER", "Summary", "R\u00e9capitulatif");
    AddText("IDC_BUTTON_PRINT", "Print...", "Impression...");
    AddText("IDC_STATIC_TOTAL_COST", "System cost: %6.1f", "Co\u00fbt total du jeu: %6.1f");
    AddText("IDC_STATIC_CURRENT_COUPON_COST", "Current coupon cost: %6.1f", "Co\u00fbt du bulletin courant: %6.1f");
    AddText("IDC_STATIC_NB_COUPON", "Number of coupons: %i", "Nombre de bulletins: %i");
    AddText("IDOK", "OK", "OK");
    AddText("WARNING_INCOMPATIBLE_NB_MATCH",
            "The selected coupon is meant for %i matches but your system is composed of %i matches.",
            "Le bulletin selectionn\u00e9 est pr\u00e9vu pour %i matches alors que le jeu est construit avec %i matches.");
    for (int type = 0; type < kCouponTypeCount; ++type) {
        const CCouponTypeInfo& info = GetCouponTypeInfo(type);
        AddText(info.key, info.englishLabel, info.frenchLabel);
    }
}

void CDialogListGrid::ApplyTexts() {
    ApplyTitle();
    ApplyItemText(IDC_GROUP_DRAW_MODE, "IDC_GROUP_DRAW_MODE");
    ApplyItemText(IDC_RADIO_DRAW_6_GRID, "IDC_RADIO_DRAW_6_GRID");
    ApplyItemText(IDC_RADIO_DRAW_1_GRID, "IDC_RADIO_DRAW_1_GRID");
    ApplyItemText(IDC_RADIO_DRAW_1_LINE, "IDC_RADIO_DRAW_1_LINE");
    ApplyItemText(IDC_STATIC_REMINDER, "IDC_STATIC_REMINDER");
    ApplyItemText(IDC_BUTTON_PRINT, "IDC_BUTTON_PRINT");
    ApplyItemText(IDOK, "IDOK");
    // Items are added in type order, so the combo index is the coupon type. Refilling also moves
    // the selection, so OnInitDialog selects the type after this has run.
    m_combo->clear();
    for (int type = 0; type < kCouponTypeCount; ++type)
        m_combo->addItem(QString::fromStdString(GetText(GetCouponTypeInfo(type).key)));
}

// The value is passed as a double, so the text under the key needs a single floating-point
// placeholder.
QString CDialogListGrid::Format(const std::string& key, double value) const {
    return QString::fromStdString(FormatText(GetText(key), {value}));
}

CCouponBase* CDialogListGrid::GetCouponLayout(int type) const {
    if (type < 0 || type >= kCouponTypeCount) type = kDefaultCouponType;
    return m_layouts[static_cast<size_t>(type)].get();
}

// The layout bound to the preview wins. Until OnSelchangeComboCouponType binds one, the stored
// type decides.
CCouponBase* CDialogListGrid::CurrentLayout() const {
    return m_preview->GetLayout() ? m_preview->GetLayout() : GetCouponLayout(g_couponType);
}

int CDialogListGrid::GetGridsPerCoupon() const { return GetCouponLayout(g_couponType)->GetColumnCount(); }

int CDialogListGrid::GetGridCount() const { return m_multipleCount > 0 ? m_multipleCount : m_singleCount; }

// Rounds up: 13 grids at 6 per coupon give 12 / 6 + 1 = 3, and 12 grids give 11 / 6 + 1 = 2. The
// lower bound of 1 keeps a layout without columns from dividing by zero.
int CDialogListGrid::GetCouponCount() const {
    const int n = std::max(1, CurrentLayout()->GetColumnCount());
    return (GetGridCount() - 1) / n + 1;
}

// Both ends are inclusive and are clamped to the existing grids. A multiple grid costs the price
// of all the single grids it stands for.
float CDialogListGrid::GetGridsCost(int first, int last) const {
    float cost = 0;
    if (last < first) return cost;
    first = std::max(first, 0);
    last = std::min(last, GetGridCount() - 1);
    for (int i = first; i <= last; ++i)
        cost += m_multipleCount > 0 ? static_cast<float>(CountSingleGrids(*m_multipleGrids[i])) * GetGridPrice()
                                    : GetGridPrice();
    return cost;
}

// The last coupon may be partly filled: with 13 grids at 6 per coupon, coupon 2 covers grids 12 to
// min(17, 12), a single grid.
float CDialogListGrid::GetCouponCost(int coupon) const {
    const int n = CurrentLayout()->GetColumnCount();
    return GetGridsCost(coupon * n, std::min((coupon + 1) * n - 1, GetGridCount() - 1));
}

float CDialogListGrid::GetCumulativeCost(int coupon) const {
    float cost = 0;
    for (int i = 0; i <= coupon; ++i) cost += GetCouponCost(i);
    return cost;
}

// Multiple grids are counted in 64-bit integers and multiplied by the price once, in double, so no
// rounding builds up from grid to grid.
float CDialogListGrid::GetTotalCost() const {
    if (m_multipleCount <= 0) return static_cast<float>(static_cast<double>(m_singleCount) * GetGridPrice());
    int64_t singles = 0;
    for (int i = 0; i < m_multipleCount; ++i) singles += CountSingleGrids(*m_multipleGrids[i]);
    return static_cast<float>(static_cast<double>(singles) * GetGridPrice());
}

bool CDialogListGrid::SelectCoupon(int coupon) { return SelectCouponGrids(coupon, -1, -1); }

// Loads one coupon into the current layout. A coupon out of range returns false before any state
// changes. Grids outside firstShown..lastShown are left off the paper, but m_firstGrid and
// m_lastGrid still describe the whole coupon.
bool CDialogListGrid::SelectCouponGrids(int coupon, int firstShown, int lastShown) {
    if (coupon < 0 || coupon >= GetCouponCount()) return false;
    CCouponBase* layout = CurrentLayout();
    const int total = GetGridCount();
    const int n = layout->GetColumnCount();
    m_currentCoupon = coupon;
    m_firstGrid = coupon * n;
    m_lastGrid = std::min(n * (coupon + 1) - 1, total - 1);
    // Two negative bounds, as SelectCoupon passes, mean no filter.
    if (firstShown < 0 && lastShown < 0) {
        firstShown = 0;
        lastShown = total - 1;
    }

    layout->ClearColumns();
    float couponCost = 0;
    for (int i = 0; i < std::min(n, CCouponBase::kMaxColumns); ++i) {
        const int index = m_firstGrid + i;
        // Skips rather than stops or shifts, because the column is the grid's place on the paper:
        // a hidden grid leaves its column blank and those after it stay in position.
        if (index > m_lastGrid || index < firstShown || index > lastShown) continue;
        if (m_multipleCount > 0)
            layout->SetColumn(i, *m_multipleGrids[index]);
        else
            layout->SetColumn(i, *m_singleGrids[index]);
        // Only the grids shown are added, so the coupon cost in the caption and the label follows
        // the filter, unlike the cumulative cost.
        couponCost += GetGridsCost(index, index);
    }
    // Reads as cost so far, total, and this coupon's cost, each cut to a whole number. With 13
    // single grids at a price of 1 and 6 per coupon, the second coupon gives "12e/13e (6e)".
    layout->SetCaption(FormatText("%ie/%ie (%ie)", {static_cast<int>(GetCumulativeCost(coupon)),
                                                     static_cast<int>(GetTotalCost()), static_cast<int>(couponCost)}));
    layout->SetCurrentPage(coupon);
    SetControlText(GetControl<QWidget>(IDC_STATIC_CURRENT_COUPON_COST),
                   Format("IDC_STATIC_CURRENT_COUPON_COST", couponCost));
    return true;
}

// The counters come last, since they read the grid range set by SelectCoupon and the column and
// row just reset in the preview.
void CDialogListGrid::GoToCoupon(int coupon) {
    SelectCoupon(coupon);
    m_preview->SetCurrentColumn(0);
    m_preview->SetCurrentRow(0);
    UpdateCounters();
}

// Both branches end in UpdateButtons. It has to run even if the mode is refused, because the click
// has already toggled the radio button's own mark and the three marks are not exclusive.
void CDialogListGrid::OnHighlightMode(int mode) {
    if (m_preview->SetHighlightMode(mode))
        UpdateCounters();
    else
        UpdateButtons();
}

// A step past either edge of the coupon is ignored; it does not move on to the next coupon.
void CDialogListGrid::OnColumn(int delta) {
    const int column = m_preview->GetCurrentColumn() + delta;
    if (column < 0 || column >= GetGridsPerCoupon()) return;
    if (m_preview->SetCurrentColumn(column)) UpdateCounters();
}

void CDialogListGrid::OnRow(int delta) {
    const int row = m_preview->GetCurrentRow() + delta;
    if (row < 0 || row > CurrentLayout()->GetRows() - 1) return;
    if (m_preview->SetCurrentRow(row)) UpdateCounters();
}

// Indexes are zero-based inside and shown from one: the third coupon of 13 grids at 6 per coupon
// reads "3 (13-13)". The names and page count are handed over again each time because the bound
// layout may have changed.
void CDialogListGrid::UpdateCounters() {
    SetControlText(GetControl<QWidget>(IDC_BUTTON_COUPON_COUNTER),
                   QString::fromStdString(
                       FormatText("%i (%i-%i)", {m_currentCoupon + 1, m_firstGrid + 1, m_lastGrid + 1})));
    SetControlText(GetControl<QWidget>(IDC_BUTTON_GRID_COUNTER), QString::number(m_preview->GetCurrentColumn() + 1));
    SetControlText(GetControl<QWidget>(IDC_BUTTON_LINE_COUNTER), QString::number(m_preview->GetCurrentRow() + 1));
    CCouponBase* layout = CurrentLayout();
    layout->SetTeamNames(m_teamNames);
    layout->SetPageCount(GetCouponCount());
    UpdateButtons();
}

void CDialogListGrid::UpdateButtons() {
    const int c = m_currentCoupon, n = GetCouponCount();
    const int mode = m_preview->GetHighlightMode();
    const int d = m_preview->GetCurrentColumn(), row = m_preview->GetCurrentRow();
    const int rows = CurrentLayout()->GetRows();
    // The next-grid rule has two limits, the coupon's last column and the system's last grid. With
    // 13 grids at 6 per coupon, the third coupon starts at grid 12, so at column 0 the test 0 + 12
    // < 12 fails and the button stays off over the empty columns.
    const struct {
        int id;
        bool enabled;
    } rules[] = {
        {IDC_BUTTON_NEXT, c < n - 1},
        {IDC_BUTTON_NEXT_10, c < n - 1},
        {IDC_BUTTON_PREVIOUS, c > 0},
        {IDC_BUTTON_PREVIOUS_10, c > 0},
        {IDC_BUTTON_NEXT_GRID, mode == CDrawingSurface::kHighlightColumn && d < GetGridsPerCoupon() - 1 &&
                                   d + m_firstGrid < GetGridCount() - 1},
        {IDC_BUTTON_PREVIOUS_GRID, mode == CDrawingSurface::kHighlightColumn && d > 0},
        {IDC_BUTTON_NEXT_LINE, mode == CDrawingSurface::kHighlightRow && row < rows - 1},
        {IDC_BUTTON_PREVIOUS_LINE, mode == CDrawingSurface::kHighlightRow && row > 0},
    };
    for (const auto& rule : rules) GetControl<QWidget>(rule.id)->setEnabled(rule.enabled);
    GetControl<QRadioButton>(IDC_RADIO_DRAW_6_GRID)->setChecked(mode == 0);
    GetControl<QRadioButton>(IDC_RADIO_DRAW_1_GRID)->setChecked(mode == CDrawingSurface::kHighlightColumn);
    GetControl<QRadioButton>(IDC_RADIO_DRAW_1_LINE)->setChecked(mode == CDrawingSurface::kHighlightRow);
}

void CDialogListGrid::OnInitDialog() {
    ApplyTexts();
    GetControl<QRadioButton>(IDC_RADIO_DRAW_6_GRID)->setChecked(true);
    // Set once, as the total does not depend on the coupon type. The current coupon's cost and the
    // coupon count do, and are refreshed on each change of type.
    SetControlText(GetControl<QWidget>(IDC_STATIC_TOTAL_COST), Format("IDC_STATIC_TOTAL_COST", GetTotalCost()));
    m_combo->setCurrentIndex(g_couponType >= 0 && g_couponType < kCouponTypeCount ? g_couponType : -1);
    OnSelchangeComboCouponType();
    UpdateCounters();
    m_combo->setEnabled(!m_printLocked);
}

void CDialogListGrid::OnSelchangeComboCouponType() {
    // With no selection (a stored type outside the list) the stored type stays.
    if (m_combo->currentIndex() >= 0) g_couponType = m_combo->currentIndex();
    // An unlisted type falls back to the default for display only; g_couponType keeps the stored
    // value.
    const int type = g_couponType >= 0 && g_couponType < kCouponTypeCount ? g_couponType : kDefaultCouponType;
    CCouponBase* layout = GetCouponLayout(type);
    layout->SetTeamNames(m_teamNames);
    // Must come before SelectCoupon, which works out the page and fills the columns on whichever
    // layout is bound.
    m_preview->BindLayout(layout);

    // Grids per coupon vary by type, so the old page number has no meaning now; clearing it first
    // keeps it from surviving if SelectCoupon refuses.
    m_currentCoupon = -1;
    SelectCoupon(0);
    m_preview->RepaintTarget();

    SetControlText(GetControl<QWidget>(IDC_STATIC_NB_COUPON),
                   QString::fromStdString(FormatText(GetText("IDC_STATIC_NB_COUPON"), {GetCouponCount()})));
    UpdateButtons();
    UpdateCounters();

    // The default type and type 29 give no warning, and neither does an unlisted type, which was
    // mapped to the default above. The coupon's row count comes before the system's match count,
    // as the text expects.
    if (GetNbMatch() != layout->GetRows() && type != kDefaultCouponType && type != 29)
        AfxMessageBox(FormatText(GetText("WARNING_INCOMPATIBLE_NB_MATCH"), {layout->GetRows(), GetNbMatch()}), MB_OK);
}

void CDialogListGrid::paintEvent(QPaintEvent* event) {
    CLocalisedDialog::paintEvent(event);
    if (m_printOnFirstPaint) {
        // Cleared before the call is queued, so that further repaints cannot open a second print
        // dialog.
        m_printOnFirstPaint = false;
        // After this paint, so the preview shows behind the print dialog.
        QTimer::singleShot(0, this, &CDialogListGrid::OnButtonPrint);
    }
}

void CDialogListGrid::OnButtonPrint() {
    const CRegistrySettings& registry = GetProgramSettings();
    CPrintSettings settings;
    settings.LoadFromRegistry(registry);
    const int coupons = GetCouponCount();
    // The ranges loaded from the registry are replaced, as they must fit the present system. They
    // are zero-based and inclusive: 13 grids at 6 per coupon give coupons 0 to 2 and grids 0 to
    // 12.
    settings.firstCoupon = 0;
    settings.lastCoupon = coupons - 1;
    settings.oneCoupon = m_currentCoupon;
    settings.firstGrid = 0;
    settings.lastGrid = GetGridCount() - 1;
    settings.gridsPerCoupon = CurrentLayout()->GetColumnCount();
    settings.gridCount = GetGridCount();
    settings.couponCount = coupons;

    CDialogPrint dialog(this, &settings);
    dialog.SetLocked(m_printLocked);
    if (dialog.exec() != QDialog::Accepted) return;
    // The dialog is also the page source: selecting a page through that interface changes the same
    // m_currentCoupon and layout as paging by hand. The settings are saved after this call, and a
    // cancelled print dialog saves nothing.
    PrintCoupons(settings, *m_preview, *this, "Korvella", -1, this);
    settings.SaveToRegistry(registry);
}

// The lists are borrowed, not copied, which works because exec blocks until the dialog closes. A
// playedCount above the number of single grids is cut to that number.
bool ShowCouponPreview(const CGridList& multipleGrids, const CPackedGridList& singleGrids, int32_t playedCount,
                       const CTeamNames* names, bool print, bool printLocked, QWidget* parent) {
    std::unique_ptr<CDialogListGrid> dialog;
    if (multipleGrids.GetCount() > 0)
        dialog = std::make_unique<CDialogListGrid>(multipleGrids.Data(), multipleGrids.GetCount(), names, parent);
    else if (playedCount >= 1 && singleGrids.GetCount() > 0)
        dialog = std::make_unique<CDialogListGrid>(singleGrids.Data(), std::min(playedCount, singleGrids.GetCount()),
                                                   names, parent);
    else
        return false;
    // Both flags must be set before exec: OnInitDialog reads the lock for the combo, and the first
    // paint reads the print flag.
    dialog->SetPrintOnFirstPaint(print);
    dialog->SetPrintSettingsLocked(printLocked);
    dialog->exec();
    return true;
}
