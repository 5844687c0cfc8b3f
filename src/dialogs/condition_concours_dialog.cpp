/*
 * Edits the bounds on the number of winners at each score and on the mean, and tries results
 * against the players' predictions. In the first dialog ExchangeData moves values between the rows
 * and the condition, using BoundsOf for the count rows and separate calls for the mean. The second
 * dialog works on the same record: clicks or buttons fill the result grid, UpdateRanking has the
 * players ranked against it and fills both lists, and SelectPlayer shows one prediction. Its
 * OnInitDialog must attach the grids before the editors are used.
 */
#include "dialogs/condition_concours_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <limits>

#include "base/display_scales.h"
#include "dialogs/estimator_dialog.h"
#include "infra/lotofoot_client.h"
#include "infra/text_exports.h"
#include "model/grid_factory.h"
#include "model/grid_info.h"
#include "platform/message_box.h"
#include "ui/drawing_surface.h"
#include "ui/grid_sign_editor.h"
#include "ui/match_list_panel.h"

namespace {

using Row = CDialogConditionConcoursLF;

struct RowIds {
    int label, minCheck, minEdit, maxCheck, maxEdit;
};
// One entry per row, in screen order. The ids follow no regular step from row to row, so they are
// looked up and not computed.
constexpr RowIds kRowIds[Row::kRows] = {
    {1482, 1579, 1574, 1580, 1575}, {1484, 1581, 1576, 1582, 1577}, {1486, 1528, 1578, 1527, 1524},
    {1488, 1532, 1529, 1531, 1530}, {1588, 1586, 1583, 1585, 1584}, {1589, 1534, 1587, 1533, 1525},
    {1590, 1538, 1535, 1537, 1536}, {1591, 1542, 1539, 1541, 1540}};

// The condition's rank and bounds behind a count row: exactly N .. N-3, then at least N-1 .. N-3.
struct RowBounds {
    int rank;
    CConditionConcoursLF::Bound min, max;
};
// Rows 0 to 3 map to ranks 0 to 3, and rows 4 to 6 to ranks 1 to 3, so row 5 is "at least N-2",
// rank 2. The mean row has no rank and must not be passed.
RowBounds BoundsOf(int row) {
    if (row < 4) return {row, CConditionConcoursLF::EXACT_MIN, CConditionConcoursLF::EXACT_MAX};
    return {row - 3, CConditionConcoursLF::AT_LEAST_MIN, CConditionConcoursLF::AT_LEAST_MAX};
}

// With 14 matches, row 2 reads 12 out of 14, and row 5 reads 14 - (5 - 3) = 12 or more.
std::string RowLabel(int row) {
    const int n = GetNbMatch();
    if (row < 4) return FormatText("Nombre de gagnants à %i sur %i", {n - row, n});
    if (row < Row::kMeanRow) return FormatText("Nombre de gagnants à %i ou plus", {n - (row - 3)});
    return "Moyenne de tous les pronostics";
}

}  // namespace

// This and the four lookups below index the table without a check: row must be from 0 to kRows -
// 1.
int CDialogConditionConcoursLF::LabelId(int row) { return kRowIds[row].label; }
int CDialogConditionConcoursLF::MinCheckId(int row) { return kRowIds[row].minCheck; }
int CDialogConditionConcoursLF::MinEditId(int row) { return kRowIds[row].minEdit; }
int CDialogConditionConcoursLF::MaxCheckId(int row) { return kRowIds[row].maxCheck; }
int CDialogConditionConcoursLF::MaxEditId(int row) { return kRowIds[row].maxEdit; }

// The client and the record are kept as plain pointers, so they must live as long as the dialog
// uses them. Either may be null: the update then does nothing, and without a record the view does
// nothing either.
CDialogConditionConcoursLF::CDialogConditionConcoursLF(const CLotoFootClient* client, CConditionConcoursLF* clone,
                                                       const CPackedGridList* unionGrids, int32_t unionCount,
                                                       CGridInfo* record, int enabled, QWidget* parent)
    : CConditionDialogBase(clone, unionGrids, unionCount, parent),
      m_client(client),
      m_record(record),
      m_enabled(enabled) {
    setWindowTitle(QStringLiteral("Filtres sur le nombre de gagnants au Concours"));

    constexpr int rowPitch = 16;
    for (int r = 0; r < kRows; ++r) {
        // Extra gaps of 6 units set off the "or more" rows and the mean: row 3 is at 9 + 48 = 57,
        // row 4 at 9 + 64 + 6 = 79.
        const int y = 9 + r * rowPitch + (r >= 4 ? 6 : 0) + (r == kMeanRow ? 6 : 0);
        auto* label = AddControl<QLabel>(kRowIds[r].label, 7, y + 2, 142, 8);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        m_minChecks[r] = AddControl<QCheckBox>(kRowIds[r].minCheck, 152, y, 46, 12, QStringLiteral("Minimum"));
        m_minEdits[r] = AddControl<QLineEdit>(kRowIds[r].minEdit, 200, y, 40, 12);
        m_maxChecks[r] = AddControl<QCheckBox>(kRowIds[r].maxCheck, 252, y, 48, 12, QStringLiteral("Maximum"));
        m_maxEdits[r] = AddControl<QLineEdit>(kRowIds[r].maxEdit, 302, y, 40, 12);
        for (QLineEdit* edit : {m_minEdits[r], m_maxEdits[r]}) {
            edit->setAlignment(Qt::AlignRight);
            // Sends the edit's key presses through eventFilter, which turns a comma into a point.
            edit->installEventFilter(this);
        }
        // setChecked does not emit clicked, so ExchangeData(false) can set the boxes without
        // starting OnSwitchClicked again.
        for (QCheckBox* box : {m_minChecks[r], m_maxChecks[r]})
            connect(box, &QCheckBox::clicked, this, &CDialogConditionConcoursLF::OnSwitchClicked);
    }

    // The commands, in a column right of the rows.
    constexpr int columnX = 356, columnWidth = 110;
    const auto button = [this](int id, int y, const char* text) {
        auto* b = AddControl<QPushButton>(id, columnX, y, columnWidth, 14, QString::fromUtf8(text));
        b->setAutoDefault(false);
        return b;
    };
    button(IDC_BUTTON_FILTER_GRID, 9, "Appliquer les filtres");
    AddCountControl(columnX, 26, columnWidth);
    button(IDC_BUTTON_RESET_CONDITIONS, 52, "Remise à zéro des conditions");
    button(IDC_BUTTON_VIEW, 78, "Voir les pronostics");
    button(IDC_BUTTON_UPDATE, 95, "Mettre à jour");
    AddControl<QLabel>(IDC_STATIC_DATE, columnX, 111, columnWidth, 10)->setAlignment(Qt::AlignCenter);

    AddOkCancel(columnX + columnWidth - 106, columnX + columnWidth - 50, 149);
    SetItemText(IDOK, "OK");
    SetItemText(IDCANCEL, "Annuler");
    SetTemplateSize(columnX + columnWidth + 7, 170);

    const std::pair<int, void (CDialogConditionConcoursLF::*)()> commands[] = {
        {IDC_BUTTON_FILTER_GRID, &CDialogConditionConcoursLF::OnButtonFilterGrid},
        {IDC_BUTTON_RESET_CONDITIONS, &CDialogConditionConcoursLF::OnButtonResetConditions},
        {IDC_BUTTON_VIEW, &CDialogConditionConcoursLF::OnButtonView},
        {IDC_BUTTON_UPDATE, &CDialogConditionConcoursLF::OnButtonUpdate}};
    for (const auto& [id, handler] : commands)
        connect(GetControl<QPushButton>(id), &QPushButton::clicked, this, handler);
}

void CDialogConditionConcoursLF::OnInitDialog() {
    for (int r = 0; r < kRows; ++r) SetItemText(kRowIds[r].label, RowLabel(r));
    // With m_enabled at 0 the rows, the view of the predictions and Cancel still work, but nothing
    // can be confirmed, counted, reset or downloaded from here.
    if (!m_enabled)
        for (int id : {int(IDOK), int(IDC_BUTTON_UPDATE), int(IDC_BUTTON_FILTER_GRID), int(IDC_BUTTON_RESET_CONDITIONS)})
            GetControl<QWidget>(id)->setEnabled(false);
    SetLastCount(-1);
    ExchangeData(false);
}

// Lets a decimal comma be typed on any keyboard: the comma is swallowed and a point is sent in its
// place, with the same modifiers and repeat state. The new event passes through this filter again,
// but as Key_Period it falls to the last line and reaches the edit. sendEvent returns after
// delivery, so the event can live on the stack.
bool CDialogConditionConcoursLF::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Comma) {
        const auto* key = static_cast<QKeyEvent*>(event);
        QKeyEvent point(QEvent::KeyPress, Qt::Key_Period, key->modifiers(), QStringLiteral("."),
                        key->isAutoRepeat(), static_cast<ushort>(key->count()));
        QCoreApplication::sendEvent(watched, &point);
        return true;
    }
    return CConditionDialogBase::eventFilter(watched, event);
}

// Storing is not all or nothing: the switches are written before any number is read, and numbers
// accepted before a refused one remain in the condition. After a false result, callers must not
// load the condition again, or the refused text would be overwritten.
bool CDialogConditionConcoursLF::ExchangeData(bool store) {
    CConditionConcoursLF* condition = Condition();
    if (!condition) return false;
    if (store) {
        for (int r = 0; r < kMeanRow; ++r) {
            const RowBounds b = BoundsOf(r);
            condition->SetSwitch(b.rank, b.min, m_minChecks[r]->isChecked());
            condition->SetSwitch(b.rank, b.max, m_maxChecks[r]->isChecked());
        }
        condition->SetMeanMinSwitch(m_minChecks[kMeanRow]->isChecked());
        condition->SetMeanMaxSwitch(m_maxChecks[kMeanRow]->isChecked());
        // Runs once all the switches are in, and before the number fields, where the method may
        // return early.
        condition->UpdateActive();

        // Read in order up to the first refused field, whose message is shown.
        constexpr int32_t hi = std::numeric_limits<int32_t>::max();
        for (int r = 0; r < kMeanRow; ++r) {
            const RowBounds b = BoundsOf(r);
            for (auto [edit, bound] : {std::pair{m_minEdits[r], b.min}, std::pair{m_maxEdits[r], b.max}}) {
                int32_t value = condition->GetBound(b.rank, bound);
                // Fields whose box is off are exchanged as well, so a number typed earlier is
                // still there when the box is ticked again.
                if (!ExchangeIntField(edit, 0, hi, value)) return false;
                condition->SetBound(b.rank, bound, value);
            }
        }
        double mean = condition->GetMeanMin();
        if (!ExchangeDoubleField(m_minEdits[kMeanRow], mean)) return false;
        condition->SetMeanMin(mean);
        mean = condition->GetMeanMax();
        if (!ExchangeDoubleField(m_maxEdits[kMeanRow], mean)) return false;
        condition->SetMeanMax(mean);
        return true;
    }

    SetItemText(IDC_STATIC_DATE, condition->GetDownloadDate());
    for (int r = 0; r < kMeanRow; ++r) {
        const RowBounds b = BoundsOf(r);
        m_minChecks[r]->setChecked(condition->GetSwitch(b.rank, b.min));
        m_maxChecks[r]->setChecked(condition->GetSwitch(b.rank, b.max));
        m_minEdits[r]->setText(QString::number(condition->GetBound(b.rank, b.min)));
        m_maxEdits[r]->setText(QString::number(condition->GetBound(b.rank, b.max)));
    }
    m_minChecks[kMeanRow]->setChecked(condition->GetMeanMinSwitch());
    m_maxChecks[kMeanRow]->setChecked(condition->GetMeanMaxSwitch());
    m_minEdits[kMeanRow]->setText(FormatDoubleField(condition->GetMeanMin()));
    m_maxEdits[kMeanRow]->setText(FormatDoubleField(condition->GetMeanMax()));
    ShowCount();
    UpdateEnabling();
    return true;
}

// Goes by the boxes and not by the condition, so it can also run after a refused exchange.
void CDialogConditionConcoursLF::UpdateEnabling() {
    for (int r = 0; r < kRows; ++r) {
        m_minEdits[r]->setEnabled(m_minChecks[r]->isChecked());
        m_maxEdits[r]->setEnabled(m_maxChecks[r]->isChecked());
    }
}

void CDialogConditionConcoursLF::OnSwitchClicked() {
    // A refused number stays on screen to be corrected; the edits are still enabled or greyed to
    // match the box just clicked.
    if (!ExchangeData(true)) {
        UpdateEnabling();
        return;
    }
    SetLastCount(-1);
    ExchangeData(false);
}

void CDialogConditionConcoursLF::OnButtonFilterGrid() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CConditionDialogBase::OnButtonFilterGrid();
    QApplication::restoreOverrideCursor();
}

// The count of the last Apply stays on screen.
void CDialogConditionConcoursLF::OnButtonResetConditions() {
    if (CConditionConcoursLF* condition = Condition()) condition->ResetAll();
    ExchangeData(false);
}

void CDialogConditionConcoursLF::OnButtonView() {
    if (!m_record) return;
    // The dialog gets the record itself, not a copy, so its rankings are computed in the players
    // of that same record.
    CDialogTestConcoursLF dialog(*m_record, this);
    dialog.exec();
}

void CDialogConditionConcoursLF::OnButtonUpdate() {
    CConditionConcoursLF* condition = Condition();
    if (!condition || !m_client || !m_record) return;
    // What was typed goes into the condition first, so that the show below keeps it.
    if (!ExchangeData(true)) return;
    // The date in the last text is formatted before the call, so it is that of the previous
    // download. A false result leaves the condition's players and the screen as they were.
    if (!DownloadRecordAgain(
            *m_client, *m_record,
            "Erreur lors de la mise à jour des pronostics. Il est probable qu'il s'agisse d'un "
            "problème de connection internet",
            "Les pronostics du concours ont été mis à jour avec succès",
            FormatText("Les pronostics du concours n'ont pas été modifiés depuis le dernier téléchargement du %s",
                       {condition->GetDownloadDate()})))
        return;
    // Must come before ExchangeData(false), so that the download date and the bounds are shown as
    // the condition holds them after the update.
    condition->UpdatePlayers(*m_record);
    ExchangeData(false);
}

// ---- CDialogTestConcoursLF ----

CDialogTestConcoursLF::CDialogTestConcoursLF(CGridInfo& record, QWidget* parent)
    : CLocalisedDialog(parent), m_record(&record) {
    BuildControls();
}

// Starts from a result the caller already has. The dialog edits its own copy of the grid, while
// the record is shared.
CDialogTestConcoursLF::CDialogTestConcoursLF(CGridInfo& record, const CGrid& grid, QWidget* parent)
    : CLocalisedDialog(parent), m_record(&record), m_grid(grid) {
    BuildControls();
}

// Lays the controls out from left to right, each block placed by the edge and size of the one
// before, because the pictures' sizes come from their sizeHint. The order of the steps therefore
// matters: a block made wider moves all that stands to its right, and the dialog's own size is
// computed after the last block.
void CDialogTestConcoursLF::BuildControls() {
    setWindowTitle(QStringLiteral("Testez les résultats du Concours LotoFoot "));
    const CDialogUnits& du = Units();

    // The names and the result grid are pictures in pixels, side by side.
    const int outer = du.X(7), top = du.Y(7);
    m_matchList = new CMatchListPanel(this);
    SetControlId(m_matchList, IDC_MATCH_LIST);
    // No grid yet: OnInitDialog attaches one to each editor.
    m_editor = new CGridSignEditor(nullptr, this);
    SetControlId(m_editor, IDC_GRID_RESULT);
    const QSize panel = m_matchList->sizeHint(), editor = m_editor->sizeHint();
    const int pictureHeight = std::max(panel.height(), editor.height());
    m_matchList->setGeometry(outer, top, panel.width(), panel.height());
    m_editor->setGeometry(outer + panel.width() + du.X(2), top, editor.width(), editor.height());
    const int gridWidth = panel.width() + du.X(2) + editor.width();

    // The fill buttons under the pictures, the ranking button under them.
    const int buttonsTop = top + pictureHeight + du.Y(6), buttonHeight = du.Y(14);
    const struct {
        int id;
        const char* text;
    } buttons[] = {{IDC_BUTTON_LOGICAL, "Logique"},
                   {IDC_BUTTON_SURPRISES, "Surprises"},
                   {IDC_BUTTON_RANDOM, "Aléatoire"},
                   {IDC_BUTTON_CLEAR, "Effacer"}};
    // Four buttons and three gaps share the width, and the division drops the rest. With 405
    // pixels and gaps of 5, each button is 390 / 4 = 97 wide, which leaves 2 pixels free at the
    // right.
    const int gap = du.X(3), buttonWidth = (gridWidth - 3 * gap) / 4;
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(buttons[i].text), this);
        SetControlId(button, buttons[i].id);
        button->setAutoDefault(false);
        button->setGeometry(outer + i * (buttonWidth + gap), buttonsTop, buttonWidth, buttonHeight);
    }
    auto* rank = new QPushButton(QStringLiteral("Mettre à jour le classement"), this);
    SetControlId(rank, IDC_BUTTON_UPDATE_RANKING);
    rank->setAutoDefault(false);
    const int rankTop = buttonsTop + buttonHeight + du.Y(4);
    rank->setGeometry(outer, rankTop, gridWidth, buttonHeight);
    const int bottom = rankTop + buttonHeight;

    // The two lists beside the grid, as tall as the left column.
    const int frame = 2 * 2 + 20;  // borders and a vertical scroll bar
    m_countList = SetupReportList(new QTreeWidget(this), {{"rang", 50, Qt::AlignLeft}, {"grilles", 50, Qt::AlignRight}});
    SetControlId(m_countList, IDC_LIST_COUNTS);
    // The row labels are never cut, whatever the font.
    const int labelWidth = m_countList->fontMetrics().horizontalAdvance(QStringLiteral("Moyenne")) + 12;
    // Done before countWidth adds up the columns; done later, the list would be too narrow for
    // them.
    m_countList->setColumnWidth(0, std::max(m_countList->columnWidth(0), labelWidth));
    const int countX = outer + gridWidth + du.X(8);
    const int countWidth = m_countList->columnWidth(0) + m_countList->columnWidth(1) + frame;
    m_countList->setGeometry(countX, top, countWidth, bottom - top);

    m_playerList = SetupReportList(new QTreeWidget(this), {{"Joueur", 124, Qt::AlignLeft}, {"Rés.", 36, Qt::AlignRight}});
    SetControlId(m_playerList, IDC_LIST_PLAYERS);
    m_playerList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_playerList->setFocusPolicy(Qt::StrongFocus);
    const int playersX = countX + countWidth + du.X(6), playersWidth = DisplayWidth(124) + DisplayWidth(36) + frame;
    m_playerList->setGeometry(playersX, top, playersWidth, bottom - top);

    // The selected player's name over the prediction.
    const int playerX = playersX + playersWidth + du.X(8);
    auto* name = new QLabel(this);
    SetControlId(name, IDC_STATIC_PLAYER);
    m_playerEditor = new CGridSignEditor(nullptr, this);
    SetControlId(m_playerEditor, IDC_GRID_PLAYER);
    const QSize playerEditor = m_playerEditor->sizeHint();
    const int nameWidth = std::max(playerEditor.width(), du.X(70));
    name->setGeometry(playerX, top, nameWidth, du.Y(10));
    m_playerEditor->setGeometry(playerX, top + du.Y(12), playerEditor.width(), playerEditor.height());

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(ok, IDOK);
    ok->setDefault(true);
    const QSize okSize = du.Size(50, 14);
    const int right = playerX + nameWidth;
    ok->setGeometry(right - okSize.width(), bottom - okSize.height(), okSize.width(), okSize.height());
    setFixedSize(right + outer, bottom + du.Y(7));

    connect(ok, &QPushButton::clicked, this, &CDialogTestConcoursLF::accept);
    const std::pair<int, void (CDialogTestConcoursLF::*)()> commands[] = {
        {IDC_BUTTON_LOGICAL, &CDialogTestConcoursLF::OnButtonLogical},
        {IDC_BUTTON_SURPRISES, &CDialogTestConcoursLF::OnButtonSurprises},
        {IDC_BUTTON_RANDOM, &CDialogTestConcoursLF::OnButtonRandom},
        {IDC_BUTTON_CLEAR, &CDialogTestConcoursLF::OnButtonClear},
        {IDC_BUTTON_UPDATE_RANKING, &CDialogTestConcoursLF::UpdateRanking}};
    for (const auto& [id, handler] : commands)
        connect(GetControl<QPushButton>(id), &QPushButton::clicked, this, handler);
    // setCurrentItem does not emit itemClicked, so SelectPlayer can move the selection without
    // being called back.
    connect(m_playerList, &QTreeWidget::itemClicked, this, &CDialogTestConcoursLF::OnPlayerClicked);

    // The editors take no mouse of their own: presses and moves come through the dialog.
    auto* forwarder = new CMouseForwarder(this);
    // The first function follows the moves, the second takes the presses. m_playerEditor is not
    // registered, since it just shows a prediction and is not to be edited.
    forwarder->Add(
        m_editor, [this](int x, int y) { m_editor->TrackMouse(x, y); },
        [this](int x, int y) { OnLeftButtonDown(x, y); });
}

void CDialogTestConcoursLF::OnInitDialog() {
    // The editor gets the address of m_grid, the same grid that UpdateRanking ranks, so its
    // changes need no copying back.
    m_editor->SetGrid(&m_grid);
    m_editor->SetMultipleSignsAllowed(false);
    m_playerEditor->SetGrid(&m_playerGrid);
    // A prediction may hold several signs for a match, whereas the result above takes one.
    m_playerEditor->SetMultipleSignsAllowed(true);
    m_matchList->SetTeamNames(&m_record->GetTeamNames());

    const int n = GetNbMatch();
    m_countList->clear();
    // Row r stands for the score n - r; an empty row, the total and the mean follow. With 14
    // matches, score 12 is in row 2, the total in row 16 and the mean in row 17. UpdateRanking
    // writes its figures by the same places.
    for (int row = 0; row <= n; ++row)
        SetReportText(m_countList, row, 0, FormatText("%i................................................", {n - row}));
    SetReportText(m_countList, n + 1, 0, "");
    SetReportText(m_countList, n + 2, 0, "Total");
    SetReportText(m_countList, n + 2, 1, FormatText("%i", {m_record->GetPlayers().GetCount()}));
    SetReportText(m_countList, n + 3, 0, "Moyenne");
    UpdateRanking();
}

void CDialogTestConcoursLF::UpdateRanking() {
    CConcoursPlayers& players = m_record->GetPlayers();
    // Comes first: the mean, the counts and the players per score read below are those of this
    // ranking.
    players.ComputeRanking(m_grid);
    const int n = GetNbMatch();
    SetReportText(m_countList, n + 3, 1, FormatText("%.3f", {players.GetMean()}));
    for (int c = n; c >= 0; --c) SetReportText(m_countList, n - c, 1, FormatText("%i", {players.GetExactCount(c)}));

    int row = 0;
    // Goes from the best score to the worst with one running number: two players at 14 and one at
    // 13 get 1, 2 and 3, so equal scores do not share a place. Rows are overwritten and not
    // cleared, which relies on the same number of players at each ranking.
    for (int c = n; c >= 0; --c) {
        for (const int32_t player : players.GetPlayersWith(c)) {
            QString text = QString::fromStdString(FormatText("%i. %s", {row + 1, players.GetName(player)}));
            // The width covers the place number as well as the name; a longer text is left uncut.
            if (text.size() < kNameWidth) text += QString(kNameWidth - text.size(), QLatin1Char('.'));
            SetReportText(m_playerList, row, 0, text.toStdString());
            SetReportText(m_playerList, row, 1, FormatText("%i", {c}));
            // A row's place no longer tells which player it holds, so the item carries the
            // player's index for OnPlayerClicked.
            m_playerList->topLevelItem(row)->setData(0, Qt::UserRole, player);
            ++row;
        }
    }

    // The row selected before may now hold another player, so the selection starts over at the
    // top. Without players it stays at -1.
    m_selectedRow = -1;
    if (row > 0) SelectPlayer(0, m_playerList->topLevelItem(0)->data(0, Qt::UserRole).toInt());
    m_outOfDate = 0;
    GetControl<QWidget>(IDC_BUTTON_UPDATE_RANKING)->setEnabled(false);
}

// m_playerEditor holds the address of m_playerGrid, so assigning the prediction and invalidating
// the surface is enough to show it. An index out of range leaves the earlier selection untouched.
void CDialogTestConcoursLF::SelectPlayer(int row, int32_t player) {
    const CConcoursPlayers& players = m_record->GetPlayers();
    if (player < 0 || player >= players.GetCount()) return;
    m_selectedRow = row;
    m_playerName = players.GetName(player);
    m_playerGrid = players.GetPrediction(player);
    SetItemText(IDC_STATIC_PLAYER, m_playerName);
    m_playerList->setCurrentItem(m_playerList->topLevelItem(row));
    m_playerEditor->GetSurface().Invalidate(true);
}

void CDialogTestConcoursLF::OnPlayerClicked(QTreeWidgetItem* item) {
    const int row = m_playerList->indexOfTopLevelItem(item);
    if (row < 0 || row == m_selectedRow) return;
    SelectPlayer(row, item->data(0, Qt::UserRole).toInt());
}

// A click never ranks by itself: several signs are usually changed before asking.
void CDialogTestConcoursLF::OnLeftButtonDown(int x, int y) {
    // When ClickAt answers false, the ranking on screen still stands and the button keeps its
    // state.
    if (!m_editor->ClickAt(x, y)) return;
    m_outOfDate = 1;
    GetControl<QWidget>(IDC_BUTTON_UPDATE_RANKING)->setEnabled(true);
}

// Replaces the whole result and, unlike a click, ranks at once. The grid is emptied first, so that
// no earlier sign can remain beside the new ones.
void CDialogTestConcoursLF::FillGrid(const CPackedGrid& single) {
    m_grid.Clear();
    PackedGridToGrid(&single, m_grid);
    m_editor->GetSurface().Invalidate(true);
    UpdateRanking();
}

void CDialogTestConcoursLF::OnButtonLogical() { FillGrid(m_record->GetMostPlayedGrid()); }

void CDialogTestConcoursLF::OnButtonSurprises() { FillGrid(m_record->GetLeastPlayedGrid()); }

void CDialogTestConcoursLF::OnButtonRandom() {
    CPackedGrid single;
    single.Randomize();
    FillGrid(single);
}

void CDialogTestConcoursLF::OnButtonClear() {
    // The editor works on m_grid itself, so the ranking that follows is that of the cleared
    // result.
    m_editor->ClearGrid();
    UpdateRanking();
}
