/*
 * Builds the main window from controls known by number and sends its buttons and menu entries
 * through one map from id to handler. The document owns the grids, team names and engine, while
 * the dialog holds raw pointers into it, set by AttachDocument and cleared by DeleteDocument.
 * RefreshData(true) reads the edits into the document and RefreshData(false) redraws the window
 * from it, with m_refreshing raised so that the redraw isn't taken for user input. Start-up
 * settles the language, texts and settings before it creates the document, and closing runs
 * through ShutDown, which can refuse.
 */
#include "app/korvella_dlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "app/main_menus.h"
#include "base/display_scales.h"
#include "base/import_export.h"
#include "base/registry_settings.h"
#include "coupons/coupon_preview_dialog.h"
#include "final/livescore_dialog.h"
#include "infra/lotofoot_client.h"
#include "infra/team_names_download.h"
#include "model/grid.h"
#include "model/grid_factory.h"
#include "model/system_document.h"
#include "model/systems_library.h"
#include "platform/message_box.h"
#include "platform/random.h"
#include "ui/bitmap_controls.h"
#include "ui/bitmaps.h"
#include "ui/common_dialogs.h"
#include "ui/grid_display_dialog.h"
#include "ui/grid_sign_editor.h"

namespace {

// Controls of the combinations mode, and those of the expert modes.
constexpr int kCombinationControls[] = {1172, 1381, 1382, 1383};
// This list and the one above share no id. ShowModeControls shows one and hides the other, so an
// id in both would end up as the later loop left it.
constexpr int kExpertControls[] = {1173, 1181, 1103, 1182, 1102, 1174, 1183, 1096, 1184, 1097, 1185, 1098,
                                   1186, 1100, 1187, 1101, 1193, 1105, 1194, 1106, 1080, 1191, 1004, 1088,
                                   1111, 1090, 1085, 1123, 1122, 1089, 1086};

// The quick-entry buttons and their signs.
struct QuickEntryButton {
    // Names the button and also the command it runs. Its caption isn't stored here:
    // UpdateSignButtons builds it from the three flags.
    int id;
    bool sign1, signN, sign2;
};
// The order is the left-to-right order on screen. LayOutGridColumn walks the table by index with a
// literal 7, so a row added here needs that count and the widths after it changed too.
constexpr QuickEntryButton kQuickEntryButtons[] = {
    {1374, true, false, false}, {1375, false, true, false}, {1376, false, false, true}, {1377, true, true, false},
    {1378, true, false, true},  {1379, false, true, true},  {1380, true, true, true},
};

// Grids > Price: the five fixed prices.
constexpr std::pair<int, float> kPriceItems[] = {{32861, 0.1f}, {32878, 0.25f}, {32838, 0.5f}, {32839, 1.0f}, {32864, 2.5f}};

// The filter rows of step 3: button, its description, and where it stands.
struct FilterRow {
    int button, label;
};
// Listed from top to bottom as BuildTemplate stacks them. The same button ids stand in the filters
// table of RegisterFinalCommands, which gives them their handlers.
constexpr FilterRow kFilterRows[] = {{1096, 1183}, {1097, 1184}, {1098, 1185}, {1100, 1186},
                                     {1101, 1187}, {1105, 1193}, {1106, 1194}};

// Returns the label so that calls can be chained. The alignment set here is a default: 1004, 1005
// and 1390 are centred afterwards by their callers.
QLabel* MakeValue(QLabel* label) {
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

// A small sunken frame around a count, as the counts of steps 3 and 4 have.
QLabel* MakeCountFrame(QLabel* frame) {
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

}  // namespace


// A text without quotes is the path as it stands, spaces included. Otherwise the first character
// is taken as the opening quote and the last quote ends the path, so what follows it is dropped:
// "ab" has its last quote at index 3 and gives the two characters from index 1. With an opening
// quote alone, at index 0, the rest of the text is the path.
std::string PathFromCommandLine(const std::string& commandLine) {
    if (commandLine.empty()) return {};
    const size_t quote = commandLine.rfind('"');
    if (quote == std::string::npos) return commandLine;
    return quote == 0 ? commandLine.substr(1) : commandLine.substr(1, quote - 1);
}

// ---- About box ----

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("A propos de Korvella"));
    auto* icon = new QLabel(this);
    SetControlId(icon, IDC_ICON);
    icon->setPixmap(LoadIcon(icon_id::kProgram).pixmap(32, 32));
    auto* product = new QLabel(QStringLiteral("Korvella v3.21"), this);
    SetControlId(product, IDC_PRODUCT);
    QFont f = product->font();
    f.setBold(true);
    product->setFont(f);
    auto* maker = new QLabel(QStringLiteral("Marvessa, systèmes réduits pour les concours de pronostics"), this);
    SetControlId(maker, IDC_MAKER);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(ok, IDOK);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(product, 0, 1);
    layout->addWidget(maker, 1, 1);
    layout->addWidget(ok, 0, 2, Qt::AlignTop);
    layout->setHorizontalSpacing(16);
    // Ties the box to the size its contents ask for, so the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// ---- Construction ----

CKorvellaDlg::CKorvellaDlg(QWidget* parent)
    : CLocalisedDialog(parent), m_serverClient(std::make_unique<CLotoFootClient>(GetServerSite())) {
    setWindowIcon(LoadIcon(icon_id::kProgram));
    // The order matters: ConnectControls looks for buttons under m_client, which BuildTemplate
    // creates, and connects those whose id already has a command, so the map must be full by then.
    BuildTemplate();
    BuildCommandMap();
    ConnectControls();
}

CKorvellaDlg::~CKorvellaDlg() = default;

void CKorvellaDlg::RegisterTexts() { m_texts.FillTexts(); }

void CKorvellaDlg::BuildTemplate() {
    // Step 1 and the synthesis below it follow the grid's display size: LayOutGridColumn
    // places them, here and again whenever the display scales change.
    AddControl<QGroupBox>(1206, 0, 0, 0, 0);
    m_numbers = new CBitmapStatic(this, bitmap_id::kMatchNumbers);
    SetControlId(m_numbers, 1201);
    for (int m = 0; m < kMaxMatches; ++m) {
        for (int side = 0; side < 2; ++side) {
            auto* edit = new QLineEdit(this);
            SetControlId(edit, side == 0 ? HomeEditId(m) : AwayEditId(m));
            edit->setMaxLength(64);
            edit->setTextMargins(2, 0, 2, 0);
            edit->setStyleSheet(QStringLiteral("QLineEdit { padding: 0px; border: 1px solid palette(mid); }"
                                               "QLineEdit:disabled { background: palette(window); }"));
        }
    }
    auto* header = new QLabel(this);
    SetControlId(header, 1208);
    QFont headerFont = font();
    headerFont.setBold(true);
    header->setFont(headerFont);
    header->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    // Starts without a grid. AttachDocument hands it the document's generator grid, and
    // DeleteDocument takes that away before the document is freed.
    m_editor = new CGridSignEditor(nullptr, this);
    SetControlId(m_editor, 1000);

    AddControl<QPushButton>(1384, 0, 0, 0, 0, QStringLiteral("COR."));
    for (const QuickEntryButton& b : kQuickEntryButtons) AddControl<QPushButton>(b.id, 0, 0, 0, 0);
    AddControl<QPushButton>(1373, 0, 0, 0, 0);
    AddControl<QPushButton>(1565, 0, 0, 0, 0);
    AddControl<QPushButton>(1566, 0, 0, 0, 0);
    auto* drawName = AddControl<QLabel>(1516, 0, 0, 0, 0);
    auto* drawDate = AddControl<QLabel>(1517, 0, 0, 0, 0);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    drawName->setFont(headerFont);
    drawDate->setFont(small);

    AddControl<QGroupBox>(1176, 0, 0, 0, 0);
    for (int id : {1177, 1178, 1179, 1180}) AddControl<QLabel>(id, 0, 0, 0, 0);
    for (int id : {1093, 1094, 1092, 1003}) MakeValue(AddControl<QLabel>(id, 0, 0, 0, 0));
    m_matchCount = AddControl<QComboBox>(1082, 0, 0, 0, 0);
    // The list starts at 3, so index and match count differ by 3: 13 matches stand at index 10.
    // ConnectControls adds the 3 and RefreshData takes it off, so a new lower limit must change in
    // those places as well.
    for (int n = 3; n <= kMaxMatches; ++n) m_matchCount->addItem(QString::number(n));
    m_matchCount->setMaxVisibleItems(14);
    AddControl<QLabel>(1207, 0, 0, 0, 0);
    AddControl<QCheckBox>(1124, 0, 0, 0, 0);

    // Right column.
    constexpr int kRight = 294, kRightWidth = 300;
    const int rx = kRight + 8;
    AddControl<QGroupBox>(1173, kRight, 4, kRightWidth, 46);
    AddControl<QPushButton>(1103, rx, 16, 74, 14);
    AddControl<QLabel>(1181, rx + 80, 18, kRightWidth - 96, 10);
    AddControl<QPushButton>(1102, rx, 32, 74, 14);
    AddControl<QLabel>(1182, rx + 80, 34, kRightWidth - 96, 10);

    AddControl<QGroupBox>(1174, kRight, 54, kRightWidth, 158);
    // Seven rows of 17 units take fy from 66 to 185, so the apply button below starts at 188 and
    // ends at 204, inside the group box that ends at 212.
    int fy = 66;
    for (const FilterRow& row : kFilterRows) {
        AddControl<QPushButton>(row.button, rx, fy, 74, 14);
        AddControl<QLabel>(row.label, rx + 80, fy + 2, kRightWidth - 96, 10);
        fy += 17;
    }
    AddControl<QPushButton>(1080, rx, fy + 3, 130, 16);
    // The frame is created before the value it surrounds, because Qt stacks later siblings on top.
    // The move into m_client below walks the children in order and so keeps this stacking.
    MakeCountFrame(AddControl<QLabel>(1191, kRight + kRightWidth - 76, fy + 2, 68, 18));
    MakeValue(AddControl<QLabel>(1004, kRight + kRightWidth - 74, fy + 6, 62, 10))->setAlignment(Qt::AlignCenter);

    // The precomputed systems take the place of steps 2 and 3 in the combinations mode.
    m_systemsList = AddControl<QTreeWidget>(1172, kRight, 6, kRightWidth, 206);
    m_systemsList->setRootIsDecorated(false);
    m_systemsList->setAlternatingRowColors(true);
    m_systemsList->setUniformRowHeights(true);
    m_systemsList->setColumnCount(4);
    m_systemsList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_systemsList->header()->setStretchLastSection(true);

    const int g4 = 216;
    AddControl<QGroupBox>(1020, kRight, g4, kRightWidth, 92);
    // The id less 1016 is the guarantee level. RegisterFinalCommands and RefreshData count on the
    // same offset, so the four ids must stay consecutive.
    for (int level = 0; level < 4; ++level) AddControl<QRadioButton>(1016 + level, rx + level * 72, g4 + 13, 70, 12);
    const int gy = g4 + 30;
    AddControl<QRadioButton>(1088, rx, gy, 112, 12);
    auto* slider = AddControl<QSlider>(1085, rx + 114, gy - 1, 96, 14, Qt::Horizontal);
    slider->setRange(1, 100);
    MakeValue(AddControl<QLabel>(1111, rx + 212, gy + 1, 28, 10));
    AddControl<QLabel>(1090, rx + 242, gy + 1, 8, 10, QStringLiteral("%"));
    AddControl<QPushButton>(1123, rx + 252, gy - 1, 16, 13, QStringLiteral("-"));
    AddControl<QPushButton>(1122, rx + 270, gy - 1, 16, 13, QStringLiteral("+"));
    AddControl<QRadioButton>(1089, rx, gy + 16, 124, 12);
    auto* wanted = AddControl<QLineEdit>(1086, rx + 126, gy + 15, 44, 13);
    // The validator still lets the field be emptied while typing. RefreshData(true) then fails to
    // convert the text and takes the count as 0.
    wanted->setValidator(new QIntValidator(0, 999999, wanted));
    // These three radios cover the same area as the goal radios and the slider above. That works
    // because ShowModeControls shows one set or the other, depending on the mode.
    for (int kind = 0; kind < 3; ++kind) AddControl<QRadioButton>(1381 + kind, rx, gy + kind * 12, 200, 12);
    // Each set of radios is exclusive within itself only.
    for (const auto& [first, last] : {std::pair{1016, 1019}, std::pair{1088, 1089}, std::pair{1381, 1383}}) {
        // The radios share a parent, and without groups Qt would treat them as one exclusive set,
        // so picking a guarantee would uncheck the goal. The pairs give the first and last id,
        // both included.
        auto* group = new QButtonGroup(this);
        for (int id = first; id <= last; ++id) group->addButton(GetControl<QRadioButton>(id), id);
    }
    AddControl<QPushButton>(1001, rx, g4 + 68, 170, 17);
    MakeCountFrame(AddControl<QLabel>(1192, kRight + kRightWidth - 76, g4 + 67, 68, 19));
    MakeValue(AddControl<QLabel>(1005, kRight + kRightWidth - 74, g4 + 71, 62, 10))->setAlignment(Qt::AlignCenter);

    const int g5 = g4 + 96;
    constexpr int kPriceWidth = 66;
    // With the figures above this is 300 - 66 - 4 = 230 units, so the box ends at 524 and the
    // price box starts at 528.
    const int synthesisWidth = kRightWidth - kPriceWidth - 4;
    AddControl<QGroupBox>(1175, kRight, g5, synthesisWidth, 48);
    AddControl<QLabel>(1188, rx, g5 + 13, synthesisWidth - 60, 10);
    MakeValue(AddControl<QLabel>(1112, kRight + synthesisWidth - 46, g5 + 13, 30, 10));
    AddControl<QLabel>(1095, kRight + synthesisWidth - 14, g5 + 13, 8, 10, QStringLiteral("%"));
    AddControl<QLabel>(1189, rx, g5 + 24, synthesisWidth - 60, 10);
    MakeValue(AddControl<QLabel>(1114, kRight + synthesisWidth - 46, g5 + 24, 30, 10));
    AddControl<QLabel>(1104, kRight + synthesisWidth - 14, g5 + 24, 8, 10, QStringLiteral("%"));
    AddControl<QLabel>(1190, rx, g5 + 35, synthesisWidth - 60, 10);
    MakeValue(AddControl<QLabel>(1113, kRight + synthesisWidth - 46, g5 + 35, 30, 10));
    AddControl<QGroupBox>(1389, kRight + kRightWidth - kPriceWidth, g5, kPriceWidth, 48);
    auto* cost = MakeValue(AddControl<QLabel>(1390, kRight + kRightWidth - kPriceWidth + 4, g5 + 20, kPriceWidth - 8, 12));
    cost->setAlignment(Qt::AlignCenter);
    QFont costFont = cost->font();
    costFont.setPointSizeF(costFont.pointSizeF() * 1.2);
    cost->setFont(costFont);

    const int g6 = g5 + 52;
    AddControl<QPushButton>(1099, kRight, g6, kRightWidth / 2 - 2, 18);
    AddControl<QPushButton>(1021, kRight + kRightWidth / 2 + 2, g6, kRightWidth / 2 - 2, 18);
    const int rightBottom = g6 + 18;

    // Everything lives in one client widget under the menu bar.
    m_client = new QWidget(this);
    // A copy: moving a widget changes the list of children being walked.
    const QObjectList kids = children();
    for (QObject* child : kids) {
        auto* w = qobject_cast<QWidget*>(child);
        // m_client is itself among the dialog's children and must not become its own parent.
        // Children that aren't widgets, such as the button groups, stay with the dialog.
        if (w && w != m_client) w->setParent(m_client);
    }
    // Kept for LayOutGridColumn, which sizes the window by the taller column. Here the steps run
    // 216, 312, 364 and end at 382 units.
    m_rightBottom = rightBottom;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_client);
    // Makes the dialog follow the fixed size of m_client, so LayOutGridColumn can resize the
    // window by resizing the client alone.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_forwarder = new CMouseForwarder(m_client);
    m_forwarder->Add(
        m_editor, [this](int x, int y) { m_editor->TrackMouse(x, y); },
        [this](int x, int y) { OnGeneratorClick(x, y); });
    LayOutGridColumn();
}

// Works in two units: the rows of the grid come in pixels from the editor's cells, and the rest is
// placed in dialog units below the point where the grid ends. It can run again at any display
// scale, since it moves existing controls and creates none.
void CKorvellaDlg::LayOutGridColumn() {
    const CDialogUnits& du = Units();
    auto place = [&](int id, int x, int y, int cx, int cy) { FindControl(this, id)->setGeometry(du.Rect(x, y, cx, cy)); };
    // Turns pixels back into dialog units, 8 to the base height, and rounds up so that the next
    // row can't overlap the grid. With a base height of 16, 303 pixels give 2439 / 16 = 152 units,
    // which is 304 pixels.
    auto duY = [&](int pixels) { return (pixels * 8 + du.BaseY() - 1) / du.BaseY(); };
    m_editor->GetSurface().ResetTransform();
    m_numbers->GetSurface().ResetTransform();

    // The match numbers, the team names and the generator grid share the rows of the grid's
    // cells, so they are placed in pixels from the editor's own cells.
    constexpr int kLeft = 6, kLeftWidth = 282, kGridTopDu = 28;
    const QRect lastCell = m_editor->GetCellRect(kMaxMatches - 1, 2);
    // The scaled 44 by 303 is a minimum. When the last match's third cell reaches further right or
    // down, the editor grows to contain it.
    const int editorWidth = std::max(DisplayWidth(44), lastCell.x() + lastCell.width());
    const int editorHeight = std::max(DisplayHeight(303), lastCell.y() + lastCell.height());
    const int gridTop = du.Y(kGridTopDu);
    const int gridLeft = du.X(kLeft + 6);
    const int numbersWidth = DisplayWidth(20);
    const int editorLeft = du.X(kLeft + kLeftWidth - 6) - editorWidth;
    const int teamsLeft = gridLeft + numbersWidth + 4;
    // The two name columns share what is left between the numbers and the editor, less 4 pixels
    // between them and 6 before the editor. The editor is anchored on the right, so a larger grid
    // narrows the names.
    const int teamWidth = (editorLeft - 6 - teamsLeft - 4) / 2;

    m_numbers->setGeometry(gridLeft, gridTop, numbersWidth, editorHeight);
    const int smallestPitch = m_editor->GetCellRect(1, 0).y() - m_editor->GetCellRect(0, 0).y();
    QFont teamFont = font();
    // Leaves 7 pixels of the row for borders and spacing, with a floor of 9: a pitch of 20 gives a
    // 13-pixel font, and from 16 down it stays at 9.
    teamFont.setPixelSize(std::max(9, smallestPitch - 7));
    for (int m = 0; m < kMaxMatches; ++m) {
        // An edit's height comes from the top of the next row, so spacing between rows is followed
        // even when uneven. For the last match this asks GetCellRect for the row just past the
        // grid.
        const int top = m_editor->GetCellRect(m, 0).y(), next = m_editor->GetCellRect(m + 1, 0).y();
        for (int side = 0; side < 2; ++side) {
            auto* edit = GetControl<QLineEdit>(side == 0 ? HomeEditId(m) : AwayEditId(m));
            edit->setFont(teamFont);
            edit->setGeometry(teamsLeft + side * (teamWidth + 4), gridTop + top, teamWidth, next - top - 1);
        }
    }
    FindControl(this, 1208)->setGeometry(editorLeft - 8, gridTop - du.Y(11), editorWidth + 16, du.Y(10));
    m_editor->setGeometry(editorLeft, gridTop, editorWidth, editorHeight);

    // The rows below the grid, in dialog units again.
    int y = duY(gridTop + editorHeight) + 4;
    const int bx = kLeft + 6;
    place(1384, bx, y, 28, 14);
    for (int i = 0; i < 7; ++i) place(kQuickEntryButtons[i].id, bx + 30 + i * 30, y, 28, 14);
    // Fills the rest of the row: it starts 242 units in, and 282 - 12 - 242 leaves 28, the width
    // of the buttons before it.
    place(1373, bx + 30 + 7 * 30 + 2, y, kLeftWidth - 12 - (30 + 7 * 30 + 2), 14);
    y += 18;
    place(1565, bx, y, 58, 14);
    place(1566, bx + 60, y, 58, 14);
    place(1516, bx + 124, y - 1, kLeftWidth - 12 - 124, 8);
    place(1517, bx + 124, y + 7, kLeftWidth - 12 - 124, 8);
    y += 20;
    // The box comes after its contents because its height depends on the y they reached.
    place(1206, kLeft, 4, kLeftWidth, y - 4);

    // Generator grid synthesis.
    const int g2 = y + 2;
    place(1176, kLeft, g2, kLeftWidth, 40);
    // Each column is (282 - 12) / 3 = 90 units: 60 for the text, 24 for its value and 6 left as a
    // gap.
    const int col = (kLeftWidth - 12) / 3;
    place(1177, bx, g2 + 13, col - 30, 10);
    place(1093, bx + col - 30, g2 + 13, 24, 10);
    place(1178, bx + col, g2 + 13, col - 30, 10);
    place(1094, bx + 2 * col - 30, g2 + 13, 24, 10);
    place(1179, bx + 2 * col, g2 + 13, col - 30, 10);
    place(1092, bx + 3 * col - 30, g2 + 13, 24, 10);
    place(1180, bx, g2 + 26, kLeftWidth - 12 - 70, 10);
    place(1003, kLeft + kLeftWidth - 6 - 70, g2 + 26, 64, 10);

    const int g3 = g2 + 44;
    place(1082, kLeft, g3, 34, 14);
    place(1207, kLeft + 38, g3 + 2, 110, 10);
    place(1124, kLeft + kLeftWidth - 80, g3 + 1, 80, 12);
    const int leftBottom = g3 + 16;

    constexpr int kClientWidth = 600;
    m_client->setFixedSize(du.Size(kClientWidth, std::max(leftBottom, m_rightBottom) + 6));
}

// ---- Commands ----

void CKorvellaDlg::AddCommand(int id, std::function<void()> handler) { m_commands[id] = std::move(handler); }

// Buttons, menu entries and the slider come through here. An id without a handler does nothing and
// returns false.
bool CKorvellaDlg::RunCommand(int id) {
    auto it = m_commands.find(id);
    if (it == m_commands.end()) return false;
    // A copy: a command may rebuild the map's owner state (the menu) while it runs.
    const std::function<void()> handler = it->second;
    handler();
    return true;
}

// Control ids and menu ids share the map, so a button and its menu entry run the same handler:
// 1373 and 32780 both reset the generator. The handlers capture the dialog and not the document,
// so the map needn't be rebuilt when the document is replaced.
void CKorvellaDlg::BuildCommandMap() {
    for (const QuickEntryButton& b : kQuickEntryButtons)
        AddCommand(b.id, [this, b] { OnQuickEntry(b.sign1, b.signN, b.sign2); });
    AddCommand(1384, [this] { OnQuickEntryBack(); });
    AddCommand(1373, [this] { OnResetGenerator(); });
    AddCommand(32780, [this] { OnResetGenerator(); });
    AddCommand(32836, [this] { OnAddRandom(1); });
    AddCommand(32822, [this] { OnAddRandom(2); });
    AddCommand(32823, [this] { OnAddRandom(3); });
    AddCommand(32862, [this] { OnFillRandom(); });
    for (int n = 3; n <= kMaxMatches; ++n) AddCommand(MatchCountCommandId(n), [this, n] { ChangeMatchCount(n); });
    AddCommand(32817, [this] { OnEraseTeamNames(); });
    const std::pair<int, ETeamNamesPage> pages[] = {{32856, ETeamNamesPage::OperatorNext15},
                                                    {32857, ETeamNamesPage::OperatorLast15},
                                                    {32859, ETeamNamesPage::OperatorNext7},
                                                    {32858, ETeamNamesPage::OperatorLast7}};
    for (const auto& [id, page] : pages)
        AddCommand(id, [this, page] {
            const TeamNamesPageInfo& info = GetTeamNamesPageInfo(page);
            DownloadTeamNames(GetTeamNamesPageAddress(page), info.wanted, info.form);
        });
    AddCommand(32874, [this] { OnDownloadGrid(); });
    AddCommand(1565, [this] { OnDownloadGrid(); });
    AddCommand(1566, [this] { OnUpdateGrid(); });
    AddCommand(1124, [this] { OnExpertMode(); });
    AddCommand(32826, [this] { OnModeCombinations(); });
    AddCommand(32827, [this] { OnModeExpert(); });
    AddCommand(32847, [this] { OnLanguage(kLanguageEnglish); });
    AddCommand(32848, [this] { OnLanguage(kLanguageFrench); });

    AddCommand(32783, [this] { OnFileNew(); });
    AddCommand(32784, [this] { OnFileOpen(); });
    AddCommand(32785, [this] { OnFileSave(); });
    AddCommand(32870, [this] { OnFileSaveAs(); });
    AddCommand(32779, [this] { OnFileExit(); });

    RegisterFinalCommands();
}

void CKorvellaDlg::RegisterFinalCommands() {
    AddCommand(1102, [this] { OpenGridEditor(); });
    AddCommand(32851, [this] { OpenGridEditor(); });
    AddCommand(32801, [this] { OpenGridEditor(); });
    AddCommand(1103, [this] { OnPercentages(); });
    AddCommand(32855, [this] { OnPercentages(); });
    // Paired by position with filterHandlers below: entry 0 ties button 1096 and menu entry 32803
    // to OnFilterSigns. A new filter must take the same place in both arrays.
    const std::pair<int, int> filters[] = {{1096, 32803}, {1097, 32804}, {1098, 32805}, {1100, 32849},
                                           {1101, 32807}, {1105, 32875}, {1106, 32879}};
    const std::function<void(CKorvellaDlg*)> filterHandlers[] = {
        &CKorvellaDlg::OnFilterSigns, &CKorvellaDlg::OnFilterCombinations, &CKorvellaDlg::OnFilterPreferences,
        &CKorvellaDlg::OnFilterOdds,  &CKorvellaDlg::OnFilterGridSets,     &CKorvellaDlg::OnFilterEstimation,
        &CKorvellaDlg::OnFilterContest};
    for (size_t i = 0; i < std::size(filters); ++i) {
        // Copied out of the array so that the lambdas can hold it by value, as the array is gone
        // when this method returns.
        const auto handler = filterHandlers[i];
        AddCommand(filters[i].first, [this, handler] { handler(this); });
        AddCommand(filters[i].second, [this, handler] { handler(this); });
    }
    AddCommand(1080, [this] { OnApplyFilters(); });
    AddCommand(32811, [this] { OnApplyFilters(); });
    AddCommand(32812, [this] { OnResetFilters(); });
    for (int level = 0; level < 4; ++level) AddCommand(1016 + level, [this, level] { SetGuaranteeLevel(level); });
    for (int kind = 0; kind < 3; ++kind) AddCommand(1381 + kind, [this, kind] { SetReductionKind(kind); });
    AddCommand(1088, [this] { OnGoalCoverage(); });
    AddCommand(1089, [this] { OnGoalWanted(); });
    AddCommand(1086, [this] { OnWantedChanged(); });
    AddCommand(1085, [this] { OnHScroll(); });
    AddCommand(1122, [this] { OnCoveragePlus(); });
    AddCommand(1123, [this] { OnCoverageMinus(); });
    AddCommand(1001, [this] { OnButtonReduce(); });
    AddCommand(32808, [this] { OnButtonReduce(); });
    AddCommand(32832, [this] { OnReductionEnhance(); });
    AddCommand(32824, [this] { OnReductionParameters(); });
    for (int id : {1099, 32814, 32829}) AddCommand(id, [this] { OnFinalise(); });
    AddCommand(1021, [this] { ShowCoupons(0); });
    AddCommand(32781, [this] { ShowCoupons(0); });
    AddCommand(32860, [this] { ShowCoupons(1); });
    AddCommand(32813, [this] { OnRecombineMultiples(); });
    AddCommand(32818, [this] { OnTest(); });
    AddCommand(32869, [this] { OnMultiplePlayers(); });
    AddCommand(32852, [this] { OnEditFinalGrids(); });
    AddCommand(32867, [this] { OnSignDistribution(); });
    AddCommand(32876, [this] { OnWinningsDistribution(); });
    AddCommand(32809, [this] { OnExportCsv(); });
    AddCommand(32844, [this] { OnExportCoupons(); });
    AddCommand(32845, [this] { OnExportAdvanced(); });
    AddCommand(32871, [this] { OnLiveScore(); });
    AddCommand(32877, [this] { OnWinningsEstimation(); });
    AddCommand(32880, [this] { OnContestResults(); });
    for (const auto& [id, price] : kPriceItems) AddCommand(id, [this, price] { SetGridPrice(price); });
    AddCommand(32881, [this] { OnOtherPrice(); });
    AddCommand(32854, [this] { OnDisplaySettings(); });
    AddCommand(32873, [this] { OnMultipleImport(); });
    AddCommand(32882, [this] { OnFilterSynthesis(); });
    AddCommand(32840, [this] { OpenHelpPage(); });
    AddCommand(32841, [this] { OpenNewsPage(); });
    AddCommand(32834, [this] { OnAbout(); });
}

void CKorvellaDlg::ConnectControls() {
    for (QAbstractButton* button : m_client->findChildren<QAbstractButton*>()) {
        bool ok = false;
        const int id = button->objectName().toInt(&ok);
        // Buttons whose name isn't a number, or whose number has no command, stay unconnected. Qt
        // emits clicked for user clicks but not for setChecked, so the CheckControl calls of a
        // redraw run no commands.
        if (ok && HasCommand(id)) connect(button, &QAbstractButton::clicked, this, [this, id] { RunCommand(id); });
    }
    connect(m_matchCount, &QComboBox::activated, this, [this](int index) {
        if (!m_refreshing) ChangeMatchCount(index + 3);
    });
    // textEdited, unlike textChanged, stays silent when the program sets the text. A redraw can
    // therefore refill the names without sending them back to the document one edit at a time.
    for (int m = 0; m < kMaxMatches; ++m)
        for (int id : {HomeEditId(m), AwayEditId(m)})
            connect(GetControl<QLineEdit>(id), &QLineEdit::textEdited, this, [this] { RefreshData(true); });
    connect(GetControl<QLineEdit>(1086), &QLineEdit::textEdited, this, [this] { RunCommand(1086); });
    // valueChanged does fire when RefreshData sets the slider. Without the m_refreshing test, a
    // redraw would run the command as if the user had dragged it.
    connect(GetControl<QSlider>(1085), &QSlider::valueChanged, this, [this] {
        if (!m_refreshing) RunCommand(1085);
    });
}

void CKorvellaDlg::OnMenuTriggered(QAction* action) {
    bool ok = false;
    // An action without a commandId property fails the conversion and is ignored.
    const int id = action->property("commandId").toInt(&ok);
    // Run after the menu has closed: a command may rebuild the menu bar that emitted this.
    if (ok) QMetaObject::invokeMethod(this, [this, id] { RunCommand(id); }, Qt::QueuedConnection);
}

// QDialog sends both accept and reject through here, so the question about saving has one place,
// whichever way the dialog ends.
void CKorvellaDlg::done(int result) {
    // Back to the window when the save asked for did not happen.
    if (!ShutDown()) return;
    CLocalisedDialog::done(result);
}

// Enter and Escape never close the main window.
void CKorvellaDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: event->accept(); return;
    default: CLocalisedDialog::keyPressEvent(event);
    }
}

// The close box: the dialog's cancel ending.
void CKorvellaDlg::closeEvent(QCloseEvent* event) {
    // Qt must not close the window by itself, because the save may still be refused. reject leads
    // to done, and the window stays open if ShutDown returns false.
    event->ignore();
    reject();
}

// ---- Helpers ----

bool CKorvellaDlg::Ask(const std::string& key) {
    return AfxMessageBox(GetText(key), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CKorvellaDlg::Message(const std::string& text, unsigned type) { AfxMessageBox(text, type); }

void CKorvellaDlg::SetText(int id, const std::string& text) { SetItemText(id, text); }

// An id without a control is passed over, so callers can loop over lists of ids without testing
// them.
void CKorvellaDlg::EnableControl(int id, bool enable) {
    if (QWidget* w = FindControl(this, id)) w->setEnabled(enable);
}

void CKorvellaDlg::ShowControl(int id, bool show) {
    if (QWidget* w = FindControl(this, id)) w->setVisible(show);
}

void CKorvellaDlg::CheckControl(int id, bool check) {
    if (auto* b = GetControl<QAbstractButton>(id)) {
        // An exclusive group keeps one radio checked: lift it to set or clear any of them.
        QButtonGroup* group = b->group();
        // The flag is put back as it was, so user clicks stay exclusive. Lifting it is what lets
        // RefreshData clear both goal radios in mode 2, since Qt won't uncheck the checked button
        // of an exclusive group.
        const bool exclusive = group ? group->exclusive() : b->autoExclusive();
        if (group) group->setExclusive(false); else b->setAutoExclusive(false);
        b->setChecked(check);
        if (group) group->setExclusive(exclusive); else b->setAutoExclusive(exclusive);
    }
}

// ---- Texts, title, sign buttons, mode ----

void CKorvellaDlg::ApplyTexts() {
    ApplyMainTexts(this, m_texts, m_menu);
    // Must follow ApplyMainTexts, as the connection belongs to the menu bar that m_menu holds at
    // this moment.
    connect(m_menu->GetMenuBar(), &QMenuBar::triggered, this, &CKorvellaDlg::OnMenuTriggered);
    RefreshData(false);
}

void CKorvellaDlg::UpdateTitle() {
    std::string title = GetText("DIALOG_TITLE");
    const std::string product = "Korvella";
    // Each pass replaces the first %s still present, so the product takes the first and the file
    // name the second: "%s - %s" with a file "a" becomes "Korvella - a". A title with fewer
    // placeholders ends the loop early.
    for (const std::string* arg : {&product, static_cast<const std::string*>(&m_fileName)}) {
        const size_t at = title.find("%s");
        if (at == std::string::npos) break;
        title.replace(at, 2, *arg);
    }
    const QString text = QString::fromStdString(title);
    if (windowTitle() != text) setWindowTitle(text);
}

void CKorvellaDlg::UpdateSignButtons() {
    const std::string draw = GetDrawString();
    for (const QuickEntryButton& b : kQuickEntryButtons) {
        // An underscore holds the place of a sign the button doesn't enter: with "N" as the draw
        // text, 1377 reads "1N_".
        const std::string caption = std::string(b.sign1 ? "1" : "_") + (b.signN ? draw : "_") + (b.sign2 ? "2" : "_");
        SetText(b.id, caption);
    }
}

// Mode 2 shows the precomputed systems, the other modes the expert controls. The guarantee radios
// are in neither list and so stay visible in both.
void CKorvellaDlg::ShowModeControls(int mode) {
    const bool combinations = mode == 2;
    for (int id : kCombinationControls) ShowControl(id, combinations);
    for (int id : kExpertControls) ShowControl(id, !combinations);
}

// ---- Settings ----

void CKorvellaDlg::LoadAllSettings(const CRegistrySettings& settings) {
    // Each loader here has its counterpart in SaveAllSettings. A setting added to one method needs
    // the other too, or it won't last from one run to the next.
    LoadMultipleImport(settings);
    CSystemDocument::LoadSettings(settings);
    LoadDisplayOptions(settings);
    CDialogListGrid::LoadCouponType(settings);
    LoadGoalSound(settings);
    SetLastFolder(settings.GetString("FilePath", ""));
}

void CKorvellaDlg::SaveAllSettings(const CRegistrySettings& settings) {
    SaveMultipleImport(settings);
    CSystemDocument::SaveSettings(settings);
    SaveDisplayOptions(settings);
    CDialogListGrid::SaveCouponType(settings);
    SaveGoalSound(settings);
    settings.WriteString("FilePath", GetLastFolder());
}

void CKorvellaDlg::OnSysCommand(int id) {
    if (id == IDM_ABOUTBOX) {
        CAboutDlg about(this);
        about.exec();
    }
}

// ---- Start-up ----

void CKorvellaDlg::OnInitDialog() {
    // The system menu's About entry: the window's context menu of the title bar is the
    // platform's, so the entry lives in the Help menu's About and in OnSysCommand.
    setWindowIcon(LoadIcon(icon_id::kProgram));
    m_numbers->SetBitmapId(bitmap_id::kMatchNumbers);

    // Read before Init, so the answer reflects what was stored before this start. A negative value
    // brings up the language dialog, and the choice is then made before RegisterTexts fills the
    // texts.
    const bool noLanguage = CTextManager::ReadLanguage(kProgramKeyPath) < 0;
    CTextManager::Init(kProgramKeyPath);
    if (noLanguage) {
        CDialogLanguage language(nullptr);
        language.exec();
    }
    RegisterTexts();
    LoadAllSettings(GetProgramSettings());
    // The stored display scales size the grid's column.
    LayOutGridColumn();
    LoadSystemsLibrary();
    m_installFolder = GetSystemsLibrary().GetPath();
    // Cuts the file name off the library's path, so this must come after LoadSystemsLibrary:
    // "/opt/k/Korvella.dat" gives "/opt/k". A path without a slash is left whole.
    if (const size_t slash = m_installFolder.find_last_of("/\\"); slash != std::string::npos)
        m_installFolder.resize(slash);

    // Needed before ApplyTexts, whose RefreshData call returns at once when there is no document.
    NewDocument();
    FillSystemsList();
    ApplyTexts();
    m_fileName = GetText("DEFAULT_FILE_NAME");

    if (!m_commandLine.empty()) {
        LoadFile(PathFromCommandLine(m_commandLine));
    } else if (GetDownloadMatchAtStartup()) {
        // The refresh inside ApplyTexts has already raised the flag although the user has changed
        // nothing, so it is cleared before the download starts.
        m_modified = false;
        OnDownloadGrid();
    }
    SRand(static_cast<uint32_t>(std::time(nullptr)));
    RefreshData(false);
    // Has to come after the last RefreshData(false), which raises the flag itself.
    m_modified = false;
}

// A library that can't be found, is rejected by Load or throws while loading costs a message but
// doesn't stop the start-up.
void CKorvellaDlg::LoadSystemsLibrary() {
    CImportExport files;
    const std::string found = files.LocateFile("Korvella.dat", kProgramKeyPath, "dat");
    if (found.empty()) {
        Message(FormatText(GetText("ERROR_LOADING_SYSTEMS"), "Korvella.dat"), MB_ICONERROR);
        return;
    }
    const std::string path = std::filesystem::absolute(found).string();
    try {
        if (!GetSystemsLibrary().Load(path)) Message(FormatText(GetText("ERROR_DAT_FILE"), path), MB_ICONERROR);
    } catch (const std::exception& e) {
        Message(FormatText(GetText("ERROR_LOADING_SYSTEMS"), std::string(e.what()).substr(0, 255)), MB_ICONERROR);
    }
}

// Puts the value in place of the first %s by plain replacement, not printf, so percent signs
// inside the value are harmless text. A format without %s comes back unchanged.
std::string CKorvellaDlg::FormatText(const std::string& format, const std::string& value) {
    std::string text = format;
    if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

// ---- Shut-down ----

bool CKorvellaDlg::ShutDown() {
    if (m_shutDown) return true;
    SaveAllSettings(GetProgramSettings());
    // The one step that can refuse. Nothing has been torn down yet, so the window goes on with its
    // document and a later close asks again; the settings have merely been written early.
    if (!SaveBeforeLeaving()) return false;
    m_shutDown = true;
    DeleteDocument();
    CDialogMessage closing(bitmap_id::kClosingPicture, nullptr);
    closing.SetTitle(GetText("MESSAGE_MARVESSA_COPYRIGHT"));
    closing.SetText(GetText("MESSAGE_THANK_YOU"));
    closing.SetLink(GetText("URL_MARVESSA_HOME"));
    closing.SetLine1(GetText("MESSAGE_LINE_1"));
    closing.SetLine2(GetText("MESSAGE_LINE_2"));
    closing.SetLine3(GetText("MESSAGE_LINE_3"));
    closing.exec();
    m_menu.reset();
    return true;
}

// ---- The document ----

void CKorvellaDlg::NewDocument() {
    // Assigning frees the previous document, and with it the grids and engine the raw pointers
    // aimed at. AttachDocument must therefore follow at once.
    m_document = std::make_unique<CSystemDocument>();
    AttachDocument();
    ResetNewDocument();
}

void CKorvellaDlg::DeleteDocument() {
    // The editor lets go of the grid first, then the dialog's pointers are cleared, and the
    // document that owns their targets is freed last.
    m_editor->SetGrid(nullptr);
    m_generatorGrid = m_resultGrid = nullptr;
    m_teamNames = nullptr;
    m_engine = nullptr;
    m_document.reset();
}

void CKorvellaDlg::AttachDocument() {
    m_generatorGrid = &m_document->GetGeneratorGrid();
    m_resultGrid = &m_document->GetResultGrid();
    m_teamNames = &m_document->GetGridInfo().GetTeamNames();
    m_engine = &m_document->GetEngine();
    m_editor->SetGrid(m_generatorGrid);
}

void CKorvellaDlg::ResetNewDocument() {
    // One sign per match makes the generator grid worth a single grid. Matches beyond the current
    // game size aren't touched.
    for (int m = 0; m < GetNbMatch(); ++m) m_generatorGrid->SetSignSet(m, SIGN_1);
    m_editor->SetGrid(m_generatorGrid);
    for (int m = 0; m < GetNbMatch(); ++m) m_resultGrid->SetSignSet(m, SIGN_1);
    m_engine->SetGuarantee(1);
    // The guarantee was set directly on the engine, so the document has to be told that its
    // reduced grids no longer hold.
    m_document->InvalidateReduced();
    FillSystemsList();
    m_quickEntry = 0;
}

// All the conditions must hold: an LF15 record without a repartition text doesn't qualify. The
// answer enables the update button and the winnings and contest entries.
bool CKorvellaDlg::IsLotoFootRecord(const CGridInfo& record) {
    return !record.GetRepartitionText().empty() && record.GetId() != -1 &&
           (record.GetType() == "LF7" || record.GetType() == "LF15");
}

void CKorvellaDlg::OnGeneratorClick(int x, int y) {
    if (!m_document || !m_editor->ClickAt(x, y)) return;
    // Stores what has been typed before the redraw below rewrites the edits from the document. The
    // invalidation stands between the two so that the redraw shows the counts as they are after
    // the click.
    RefreshData(true);
    m_document->InvalidateGenerator();
    RefreshData(false);
}

// ---- Refresh ----

namespace {

// Takes a format with exactly one floating-point field. snprintf cuts the text to the 64-byte
// buffer instead of running over it.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A negative count stands for a result not computed yet and shows as dashes, whereas a true 0
// shows as "0".
std::string CountText(int64_t count) { return count < 0 ? "---" : std::to_string(count); }

}  // namespace

bool CKorvellaDlg::RefreshData(bool save) {
    if (!m_document) return false;
    if (save) {
        TransferTeamNames(true);
        bool ok = false;
        const int wanted = GetControl<QLineEdit>(1086)->text().toInt(&ok);
        m_wanted = ok ? wanted : 0;
        m_expertMode = GetControl<QAbstractButton>(1124)->isChecked();
        // Every edit of a team name also comes through here. Testing for a change keeps such
        // typing from discarding the reduced grids.
        if (m_wanted != m_engine->GetWantedCount()) {
            m_engine->SetWantedCount(m_wanted);
            m_document->InvalidateReduced();
        }
        return true;
    }
    // Stays raised until the end of the redraw. There is no return in between, and one added there
    // would leave the slider and the match count deaf to the user.
    m_refreshing = true;
    m_modified = true;
    m_editor->GetSurface().ResetTransform();
    m_numbers->GetSurface().ResetTransform();

    const CGridInfo& record = m_document->GetGridInfo();
    SetText(1516, record.GetName());
    SetText(1517, record.GetDownloadDate());
    const bool lotoFoot = IsLotoFootRecord(record);
    EnableControl(1566, lotoFoot);
    UpdateTitle();
    UpdateSignButtons();

    const int mode = m_engine->GetMode();
    const int64_t total = m_document->CountAddedSingles() + CountSingleGrids(*m_generatorGrid);
    const int32_t filtered = m_document->GetFilteredCount();
    // The count of multiple grids is shown in mode 2 with a multiple kind chosen, otherwise the
    // plain reduced count. The same figure then decides the reduce button and the menu states.
    const int32_t reduced = GetMultipleReducedGrids() != 0 && mode == 2 ? m_document->GetReducedMultipleCount()
                                                                        : m_document->GetReducedCount();
    SetText(1003, std::to_string(CountSingleGrids(*m_generatorGrid)));
    SetText(1004, CountText(filtered));
    SetText(1005, CountText(reduced));
    for (const FilterRow& row : kFilterRows) EnableControl(row.button, total > 0);
    // -1 means not filtered yet, so the button goes grey once a result exists and comes back when
    // that result is invalidated. The reduce button below follows the same rule.
    EnableControl(1080, total > 0 && filtered == -1);
    EnableControl(1001, total > 0 && reduced == -1);
    EnableControl(1099, total > 0);
    EnableControl(1021, total > 0);

    for (int level = 0; level < 4; ++level) CheckControl(1016 + level, level == m_engine->GetGuarantee());
    // The engine's mode is the reference here: it overrides what the check box last said, and the
    // box is set to match further down.
    m_expertMode = mode != 2;
    CheckControl(1088, mode == 0);
    CheckControl(1089, mode == 1);
    for (int kind = 0; kind < 3; ++kind) CheckControl(1381 + kind, kind == GetMultipleReducedGrids());

    const int coverage = m_engine->GetCoveragePercent();
    SetText(1111, Format("%3.2f", coverage));
    GetControl<QSlider>(1085)->setRange(1, 100);
    GetControl<QSlider>(1085)->setValue(coverage);
    for (int id : {1085, 1111, 1090, 1123, 1122}) EnableControl(id, mode == 0);
    m_wanted = m_engine->GetWantedCount();
    GetControl<QLineEdit>(1086)->setText(QString::number(m_wanted));
    EnableControl(1086, mode == 1);

    const int32_t best = m_engine->GetBest(), targets = m_engine->GetNbTargets();
    // Guards against a missing result and a division by zero. A best of 45 out of 60 targets shows
    // 75.00, and zero shows a dash.
    const double coverageN = best != -1 && targets > 0 ? best * 100.0 / targets : 0.0;
    SetText(1112, coverageN > 0 ? Format("%3.2f", coverageN) : "-");
    SetText(1114, m_engine->GetCoverage() > 0 ? Format("%3.2f", m_engine->GetCoverage()) : "-");
    SetText(1113, m_engine->GetCoverRatio() > 0 ? Format("%1.2f", m_engine->GetCoverRatio()) : "-");
    const double cost = m_document->GetSystemCost();
    SetText(1390, cost > 0 ? Format("%1.1f", cost) : "-----");

    m_matchCount->setCurrentIndex(GetNbMatch() - 3);
    ApplyMenuStates(total, reduced, lotoFoot);
    // Rows past the game size are greyed, not hidden: with 13 matches, those from index 13 on are
    // disabled but keep their names.
    for (int m = 0; m < kMaxMatches; ++m) {
        EnableControl(HomeEditId(m), m < GetNbMatch());
        EnableControl(AwayEditId(m), m < GetNbMatch());
    }
    TransferTeamNames(false);
    ShowModeControls(mode);
    CheckControl(1124, m_expertMode);
    m_editor->update();
    m_refreshing = false;
    return true;
}

void CKorvellaDlg::ApplyMenuStates(int64_t total, int32_t reduced, bool lotoFoot) {
    // ShutDown releases the menu, so there may be none to update.
    if (!m_menu) return;
    CMainMenu& menu = *m_menu;
    menu.CheckItem(32826, !m_expertMode);
    menu.CheckItem(32827, m_expertMode);
    for (int id : {32851, 32801, 32855}) menu.EnableItem(id, m_expertMode);
    bool fixed = false;
    for (const auto& [id, price] : kPriceItems) {
        // Exact comparison suits prices set from this same table. A price that equals none of the
        // five leaves them unchecked and checks 32881 instead.
        const bool same = GetGridPrice() == price;
        menu.CheckItem(id, same);
        fixed = fixed || same;
    }
    menu.CheckItem(32881, !fixed);
    for (int id : {32803, 32804, 32805, 32849, 32807, 32875, 32879, 32882, 32811, 32812})
        menu.EnableItem(id, m_expertMode && total > 0);
    menu.EnableItem(32808, reduced <= 0);
    menu.EnableItem(32832, m_document->CanImproveReduction());
    // Recombining takes at least two reduced grids, and the entry goes off once the document holds
    // multiples.
    menu.EnableItem(32813, reduced > 1 && m_document->GetMultipleCount() <= 0);
    for (int id : {32781, 32860, 32818, 32814, 32829, 32852, 32867, 32809, 32844}) menu.EnableItem(id, reduced >= 1);
    menu.EnableItem(32876, reduced >= 1 && lotoFoot);
    menu.EnableItem(32869, reduced > 1);
    menu.EnableItem(32877, lotoFoot);
    menu.EnableItem(32880, lotoFoot);
    menu.CheckItem(32873, GetMultipleImport() != 0);
}

// Walks every row up to kMaxMatches, whatever the game size, so names in greyed rows survive a
// transfer in either direction.
void CKorvellaDlg::TransferTeamNames(bool save) {
    if (!m_teamNames) return;
    for (int m = 0; m < kMaxMatches; ++m) {
        auto* home = GetControl<QLineEdit>(HomeEditId(m));
        auto* away = GetControl<QLineEdit>(AwayEditId(m));
        if (save) {
            m_teamNames->SetHomeName(m, home->text().toStdString());
            m_teamNames->SetAwayName(m, away->text().toStdString());
        } else {
            // Only a changed text is set, so the cursor of the edit being typed in stays put.
            const QString h = QString::fromStdString(m_teamNames->GetHomeName(m));
            const QString a = QString::fromStdString(m_teamNames->GetAwayName(m));
            if (home->text() != h) home->setText(h);
            if (away->text() != a) away->setText(a);
        }
    }
    if (!save) {
        // On screen these run from three signs down to one, as 1093, 1094, 1092: fifteen matches
        // with one sign each read 0, 0, 15.
        SetText(1092, std::to_string(m_generatorGrid->CountMatchesWithSigns(1)));
        SetText(1094, std::to_string(m_generatorGrid->CountMatchesWithSigns(2)));
        SetText(1093, std::to_string(m_generatorGrid->CountMatchesWithSigns(3)));
    }
}
