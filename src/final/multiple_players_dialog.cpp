/*
 * Lets several players share the grids of one game in proportion to the stakes typed for them, and
 * shows or prints each player's part. The constructor picks the grids and counts them as singles;
 * DistributeGrids reads the fields into m_players, has the grids split and shows the resulting
 * ranges. Each player owns one run of consecutive entries in m_grids, kept as 1-based first and
 * last numbers. Edits stay in the dialog's own copy of the table, and typed values reach it
 * through StoreData, which stores all rows or none.
 */
#include "final/multiple_players_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <climits>

#include "coupons/coupon_preview_dialog.h"
#include "infra/text_exports.h"
#include "model/grid_factory.h"
#include "model/players_split.h"
#include "platform/message_box.h"
#include "ui/grid_display_dialog.h"

CDialogMultiplePlayer::CDialogMultiplePlayer(const CPlayersTable& players, const CTeamNames& teamNames,
                                             const CPackedGridList& reducedGrids, int32_t /*reducedCount*/,
                                             const CGridList* finalGrids, int32_t finalCount, QWidget* parent)
    : CLocalisedDialog(parent), m_players(players), m_teamNames(teamNames) {
    // The reduced list carries its own count; the one given is only its played form.
    if (finalGrids && finalCount > 0 && finalGrids->GetCount() > 0)
        m_grids = CloneGridArray(*finalGrids);
    else
        m_grids = PackedArrayToGrids(reducedGrids);
    // A list that is not computed is turned into an empty one, so the count below and the later
    // checks work on a defined state.
    if (!m_grids.IsComputed()) m_grids.SetEmpty();
    // The stakes are compared with this number of single grids, not with the number of entries in
    // the list, since one multiple grid stands for several singles.
    m_totalSingles = CountSingleGridsOfArray(m_grids);
    BuildTemplate();
    FillTexts();
}

CDialogMultiplePlayer::~CDialogMultiplePlayer() = default;

// Columns are placed from left to right, each starting where the previous one ends, and the last
// one gives the width of the group and of the dialog. Heights follow the same way from top to
// bottom, so changing one size moves everything after it.
void CDialogMultiplePlayer::BuildTemplate() {
    const CDialogUnits& du = Units();
    const int margin = du.X(7), rowHeight = du.Y(12), rowPitch = du.Y(15);
    const int nameWidth = du.X(100), numberWidth = du.X(40), buttonWidth = du.X(72);
    auto* size = new QLabel(this);
    SetControlId(size, IDC_STATIC_NB_GRID_IN_GAME);
    size->setWordWrap(true);

    const int groupTop = du.Y(26);
    const int nameX = margin + du.X(7);
    const int stakeX = nameX + nameWidth + du.X(6);
    const int totalX = stakeX + numberWidth + du.X(4);
    const int firstX = totalX + numberWidth + du.X(10);
    const int lastX = firstX + numberWidth + du.X(4);
    const int viewX = lastX + numberWidth + du.X(8);
    const int groupRight = viewX + buttonWidth + du.X(7);
    size->setGeometry(margin, du.Y(7), groupRight - margin, du.Y(16));

    const int labelsTop = groupTop + du.Y(12);
    const struct {
        int id, x, width;
    } columns[] = {
        {IDC_STATIC_PLAYER_NAME, nameX, nameWidth},
        {IDC_STATIC_AMOUNT, stakeX, numberWidth},
        {IDC_STATIC_TOTAL, totalX, numberWidth},
        {IDC_STATIC_GRIDS_TO_PLAY, firstX, lastX + numberWidth - firstX},
    };
    // The last heading covers both range columns, from the left edge of the first to the right
    // edge of the second.
    for (const auto& c : columns) {
        auto* label = new QLabel(this);
        SetControlId(label, c.id);
        label->setAlignment(c.id == IDC_STATIC_PLAYER_NAME ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        label->setGeometry(c.x, labelsTop, c.width, du.Y(10));
    }

    const int rowsTop = labelsTop + du.Y(13);
    for (int i = 0; i < kPlayers; ++i) {
        const int y = rowsTop + i * rowPitch;
        auto* name = new QLineEdit(this);
        SetControlId(name, NameId(i));
        name->setGeometry(nameX, y, nameWidth, rowHeight);
        const struct {
            int id, x;
            bool readOnly;
        } numbers[] = {{StakeId(i), stakeX, false}, {TotalId(i), totalX, true}, {FirstId(i), firstX, true}, {LastId(i), lastX, true}};
        for (const auto& n : numbers) {
            auto* edit = new QLineEdit(this);
            SetControlId(edit, n.id);
            edit->setGeometry(n.x, y, numberWidth, rowHeight);
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            edit->setReadOnly(n.readOnly);
            // Running totals and ranges are results, not input. Without focus they are skipped by
            // Tab, which goes from the name to the stake and on to the button.
            if (n.readOnly) edit->setFocusPolicy(Qt::NoFocus);
        }
        auto* dash = new QLabel(QStringLiteral("-"), this);
        dash->setAlignment(Qt::AlignCenter);
        // The dash fills exactly the gap between the two range fields, so the row reads as a
        // range.
        dash->setGeometry(firstX + numberWidth, y, lastX - firstX - numberWidth, rowHeight);
        auto* view = new QPushButton(this);
        SetControlId(view, ViewId(i));
        // The button is 14 units high beside fields of 12; starting 1 unit higher centres it on
        // the row.
        view->setGeometry(viewX, y - du.Y(1), buttonWidth, rowHeight + du.Y(2));
        view->setAutoDefault(false);
        // The row number is captured by value, as the loop variable no longer exists when the
        // button is clicked.
        connect(view, &QPushButton::clicked, this, [this, i] { ViewAndPrint(i); });
    }

    const int commandsTop = rowsTop + kPlayers * rowPitch + du.Y(4);
    auto* recompose = new QCheckBox(this);
    SetControlId(recompose, IDC_CHECK_MULTIPLE_GRID);
    recompose->setGeometry(nameX, commandsTop + du.Y(2), stakeX + 2 * numberWidth - nameX, du.Y(10));
    auto* split = new QPushButton(this);
    SetControlId(split, IDC_BUTTON_DISTRIBUTE_GRID);
    split->setGeometry(firstX, commandsTop, viewX + buttonWidth - firstX, du.Y(14));
    split->setAutoDefault(false);
    connect(split, &QPushButton::clicked, this, &CDialogMultiplePlayer::DistributeGrids);
    const int groupBottom = commandsTop + du.Y(14) + du.Y(7);
    auto* group = new QGroupBox(this);
    SetControlId(group, IDC_GROUP_SPLIT);
    group->setGeometry(margin, groupTop, groupRight - margin, groupBottom - groupTop);
    // The group box is created after the controls it surrounds and would lie on top of them,
    // taking their mouse clicks. Sending it to the back leaves them usable.
    group->lower();

    const int okTop = groupBottom + du.Y(7);
    const int okWidth = du.X(54);
    auto* ok = new QPushButton(this);
    SetControlId(ok, IDOK);
    ok->setGeometry(groupRight - 2 * okWidth - du.X(4), okTop, okWidth, du.Y(14));
    ok->setDefault(true);
    auto* cancel = new QPushButton(this);
    SetControlId(cancel, IDCANCEL);
    cancel->setGeometry(groupRight - okWidth, okTop, okWidth, du.Y(14));
    cancel->setAutoDefault(false);
    // Goes through the overridden accept, which can refuse to close; the cancel button goes
    // straight to reject and stores nothing.
    connect(ok, &QPushButton::clicked, this, &CDialogMultiplePlayer::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(groupRight + margin, okTop + du.Y(14) + du.Y(7));
}

// Each entry is a key with its English and French text. The keys are looked up again in
// ApplyTexts, ShowData and the error messages, so a key must be changed in all places together.
void CDialogMultiplePlayer::FillTexts() {
    AddText("DIALOG_TITLE", "Split the game between several players",
            "R\u00e9partition des mises entre plusieurs joueurs");
    AddText("IDC_STATIC_NB_GRID_IN_GAME", "Your game contains %i grids that you can distribute over the players",
            "Votre jeu comporte %i grilles \u00e0 r\u00e9partir entre les diff\u00e9rents joueurs");
    AddText("IDC_STATIC_PLAYER_NAME", "Player's name", "Nom du Joueur");
    AddText("IDC_STATIC_AMOUNT", "Amount", "Mise");
    AddText("IDC_STATIC_TOTAL", "Total", "Total");
    AddText("IDC_STATIC_GRIDS_TO_PLAY", "Grids to play", "Grilles \u00e0 valider");
    AddText("IDC_GROUP_SPLIT", "Generate and split grids between players", "G\u00e9n\u00e9ration et r\u00e9partition des grilles");
    AddText("IDC_CHECK_MULTIPLE_GRID", "Recompose multiple grids", "Reconstituer des grilles multiples");
    AddText("IDC_BUTTON_DISTRIBUTE_GRID", "Split the grids between players", "Attribuer les grilles \u00e0 chaque joueur");
    AddText("IDC_BUTTON_VIEW_AND_PRINT", "View and Print", "Visualiser/Imprimer");
    AddText("IDCANCEL", "Cancel", "Annuler");
    AddText("IDOK", "OK", "Valider");
    // The order of the two numbers matters: first the sum of the stakes, then the total of the
    // game, as both callers pass them. Both languages must keep that order.
    AddText("ERROR_TOTAL_GRID", "The number of requested grids (%i) does not match your game total (%i)",
            "Le total des grilles r\u00e9parties (%i) ne correspond pas \u00e0 votre jeu (%i)");
    AddText("ERROR_SPLIT_GRID", "The split of grids between players is not correct. Please redo the split.",
            "La distribution des grilles entre joueurs n'est pas correcte. Merci de relancer la distribution.");
}

void CDialogMultiplePlayer::ApplyTexts() {
    ApplyTitle();
    // The label with the number of grids is left out because its text contains a placeholder,
    // which ShowData fills in.
    static const std::pair<int, const char*> items[] = {
        {IDC_STATIC_PLAYER_NAME, "IDC_STATIC_PLAYER_NAME"},
        {IDC_STATIC_AMOUNT, "IDC_STATIC_AMOUNT"},
        {IDC_STATIC_TOTAL, "IDC_STATIC_TOTAL"},
        {IDC_STATIC_GRIDS_TO_PLAY, "IDC_STATIC_GRIDS_TO_PLAY"},
        {IDC_GROUP_SPLIT, "IDC_GROUP_SPLIT"},
        {IDC_CHECK_MULTIPLE_GRID, "IDC_CHECK_MULTIPLE_GRID"},
        {IDC_BUTTON_DISTRIBUTE_GRID, "IDC_BUTTON_DISTRIBUTE_GRID"},
        {IDCANCEL, "IDCANCEL"},
        {IDOK, "IDOK"},
    };
    for (const auto& [id, key] : items) ApplyItemText(id, key);
    for (int i = 0; i < kPlayers; ++i) ApplyItemText(ViewId(i), "IDC_BUTTON_VIEW_AND_PRINT");
}

void CDialogMultiplePlayer::OnInitDialog() {
    ApplyTexts();
    // The check comes before the display, so a table passed in with an outdated split is reported
    // on opening and the fields then show the table as the check leaves it.
    CheckSplit();
    ShowData();
}

void CDialogMultiplePlayer::ShowData() {
    SetItemText(IDC_STATIC_NB_GRID_IN_GAME, FormatText(GetText("IDC_STATIC_NB_GRID_IN_GAME"), {m_totalSingles}));
    // Stakes may each reach INT32_MAX, so the running total is kept in 64 bits. Stakes of 10, 5
    // and 0 show totals of 10, 15 and 15.
    int64_t running = 0;
    for (int i = 0; i < kPlayers; ++i) {
        const CPlayerEntry& p = m_players.GetEntry(i);
        running += p.stake;
        GetControl<QLineEdit>(NameId(i))->setText(QString::fromStdString(p.name));
        GetControl<QLineEdit>(StakeId(i))->setText(QString::number(p.stake));
        GetControl<QLineEdit>(TotalId(i))->setText(QString::number(running));
        GetControl<QLineEdit>(FirstId(i))->setText(QString::number(p.first));
        GetControl<QLineEdit>(LastId(i))->setText(QString::number(p.last));
        // A first number of 0 means that the player has no grids, so there is nothing to view.
        FindControl(this, ViewId(i))->setEnabled(p.first != 0);
    }
}

bool CDialogMultiplePlayer::StoreData() {
    // The fields are read into a copy, so a bad stake in a later row leaves m_players untouched.
    // Starting from the current table also keeps the ranges, which are not read back from their
    // read-only fields.
    CPlayersTable read(m_players);
    for (int i = 0; i < kPlayers; ++i) {
        CPlayerEntry& p = read.GetEntry(i);
        p.name = GetControl<QLineEdit>(NameId(i))->text().toStdString();
        // Accepts 0 to INT32_MAX. A refused value ends the reading, and the caller must then give
        // up its action.
        if (!ExchangeIntField(GetControl<QLineEdit>(StakeId(i)), 0, INT32_MAX, p.stake)) return false;
    }
    m_players = read;
    return true;
}

// Reports a split that no longer fits the game. Stakes that do not add up are shown with both
// numbers, while ranges that do not fit get a general request to split again; other states stay
// silent.
void CDialogMultiplePlayer::CheckSplit() {
    switch (CheckPlayersSplit(m_players, m_grids, m_totalSingles)) {
    case ESplitStatus::kTotalMismatch:
        AfxMessageBox(FormatText(GetText("ERROR_TOTAL_GRID"), {GetStakeSum(m_players), m_totalSingles}),
                      MB_OK | MB_ICONERROR);
        break;
    case ESplitStatus::kBlockMismatch:
        AfxMessageBox(GetText("ERROR_SPLIT_GRID"), MB_OK | MB_ICONERROR);
        break;
    default:
        break;
    }
}

void CDialogMultiplePlayer::DistributeGrids() {
    // The split works on stored stakes, so the typed ones must be taken over first.
    if (!StoreData()) return;
    const bool recompose = GetControl<QCheckBox>(IDC_CHECK_MULTIPLE_GRID)->isChecked();
    if (SplitGridsBetweenPlayers(m_players, m_grids, m_totalSingles, recompose, true) == ESplitStatus::kTotalMismatch)
        AfxMessageBox(FormatText(GetText("ERROR_TOTAL_GRID"), {GetStakeSum(m_players), m_totalSingles}),
                      MB_OK | MB_ICONERROR);
    // Runs after a mismatch as well, so the fields show what the table really holds and the view
    // buttons follow the ranges.
    ShowData();
}

// Works on the stored table, not on text still being typed; ShowData first brings the fields in
// line with it, so the screen matches the grids about to be shown.
void CDialogMultiplePlayer::ViewAndPrint(int player) {
    CheckSplit();
    ShowData();
    const CPlayerEntry& p = m_players.GetEntry(player);
    // Turns the 1-based inclusive range into a 0-based one with an exclusive end: 4 to 9 becomes 3
    // to 9, which is 6 grids. The max avoids an index of -1 for a player without grids.
    const int32_t first = std::max(p.first, 1) - 1;
    // The end is cut to the list's size: with 8 entries, the range 4 to 9 shows 5 grids. If
    // nothing remains, the next line returns without opening a window.
    const int32_t end = std::min(p.last, m_grids.size());
    if (p.first < 1 || end <= first) return;
    // The window gets a pointer into m_grids rather than a list of its own, so m_grids must stay
    // unchanged until exec returns.
    CDialogListGrid dlg(m_grids.Data() + first, end - first, &m_teamNames, this);
    dlg.SetPrintOnFirstPaint(false);
    dlg.SetPrintSettingsLocked(GetDisallowPrintEdit());
    dlg.exec();
}

void CDialogMultiplePlayer::accept() {
    // With an invalid stake the dialog stays open and the stored table is unchanged.
    if (StoreData()) QDialog::accept();
}
