#include "final/livescore_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

#include "base/display_scales.h"
#include "base/registry_settings.h"
#include "coupons/coupon_layouts.h"
#include "coupons/coupon_preview_dialog.h"
#include "dialogs/condition_concours_dialog.h"
#include "dialogs/estimator_dialog.h"
#include "final/scoreboard.h"
#include "final/test_dialog.h"
#include "infra/text_exports.h"
#include "model/grid.h"
#include "model/system_document.h"
#include "model/system_test.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/shell.h"
#include "ui/bitmaps.h"
#include "ui/drawing_surface.h"

namespace {

// Shared by the whole process, so the choice outlives a dialog. The constructor copies it into
// m_goalSound, and OnCheckGoalSound writes both.
bool g_goalSound = false;

constexpr const char* kCaption = "LotoFoot LiveScore - But par But en temps réél sur Marvessa";
constexpr const char* kStart = "Démarrer";
constexpr const char* kStop = "Arrêter";
constexpr const char* kEstimated = "Gains Estimés";
constexpr const char* kOfficial = "Gains Officiels";
constexpr const char* kNoEstimate = "Pas d'estimation";

// The images of both lists, by index.
constexpr int kImageIcons[] = {169, 167, 168, 170, 171, 172, 189, 191};

// Banners: control, picture when normal or disabled, picture when hovered or pressed, the
// ad link it opens.
struct BannerInfo {
    int id, normal, hovered, link;
};
// The picture numbers must agree with the pairs registered in RegisterLiveScorePictures. The last
// column is the index handed to GetAdLink when the banner is clicked.
constexpr BannerInfo kBanners[3] = {
    {CDialogLiveScore::IDC_BANNER_AD1, 248, 316, 0},
    {CDialogLiveScore::IDC_BANNER_AD2, 290, 296, 1},
    {CDialogLiveScore::IDC_BANNER_AD3, 294, 295, 2},
};
// PaintBanner places its text, circle and arrow at fixed coordinates for this size, so changing it
// means moving them too.
constexpr QSize kBannerSize(268, 56);

// Wrap-safe: the due time may lie past the clock's turn.
bool HasCome(uint32_t when, uint32_t now) { return static_cast<int32_t>(now - when) >= 0; }

// The size is in pixels, not points, so the text keeps fitting the fixed banner whatever the
// screen's resolution. Qt tries the families in order until one is available.
QFont BannerFont(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({"DejaVu Sans", "Noto Sans", "Liberation Sans", "Arial"});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A banner: a gradient card with a title, a line under it and a call to click.
void PaintBanner(QPainter& p, const QColor& from, const QColor& to, const QString& title, const QString& line,
                 bool hovered) {
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(QPoint(0, 0), kBannerSize), Qt::white);
    QLinearGradient gradient(0, 0, kBannerSize.width(), kBannerSize.height());
    gradient.setColorAt(0, hovered ? from.lighter(115) : from);
    gradient.setColorAt(1, hovered ? to.lighter(115) : to);
    p.setPen(hovered ? QPen(QColor(0xfa, 0xcc, 0x15), 2) : Qt::NoPen);
    p.setBrush(gradient);
    // The card is inset by 1 pixel because the hover outline is 2 pixels wide and centred on the
    // edge: it covers 0 to 2 and is not cut off by the picture's border. The white fill underneath
    // shows at the rounded corners.
    p.drawRoundedRect(QRectF(1, 1, kBannerSize.width() - 2, kBannerSize.height() - 2), 8, 8);
    p.setPen(Qt::white);
    p.setFont(BannerFont(18, true));
    p.drawText(QRect(14, 6, 200, 26), Qt::AlignLeft | Qt::AlignVCenter, title);
    p.setFont(BannerFont(11, false));
    p.setPen(QColor(255, 255, 255, 220));
    p.drawText(QRect(14, 31, 200, 18), Qt::AlignLeft | Qt::AlignVCenter, line);
    // The arrow in a circle that invites the click.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, hovered ? 90 : 55));
    // The centre is at half the banner's height (28 of 56). The circle starts at x = 223, clear of
    // the text rectangles, which end at 214.
    p.drawEllipse(QPointF(238, 28), 15, 15);
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF arrow[] = {{234, 21}, {242, 28}, {234, 35}};
    p.drawPolyline(arrow, 3);
}

}  // namespace

bool GetGoalSound() { return g_goalSound; }
void SetGoalSound(bool on) { g_goalSound = on; }
// A missing value counts as off, and any non-zero number as on.
void LoadGoalSound(const CRegistrySettings& settings) { g_goalSound = settings.GetDword("GoalSound", 0) != 0; }
void SaveGoalSound(const CRegistrySettings& settings) { settings.WriteDword("GoalSound", g_goalSound ? 1 : 0); }

void RegisterLiveScorePictures() {
    // The initialiser of a static local runs once, so later dialogs can call this freely without
    // registering the pictures again.
    static const bool registered = [] {
        struct Look {
            int normal, hovered;
            QColor from, to;
            const char* title;
            const char* line;
        };
        const Look looks[] = {
            {248, 316, QColor(0x1e, 0x3a, 0x6e), QColor(0x25, 0x63, 0xeb), "Korvella", "Le site de Marvessa"},
            {290, 296, QColor(0x06, 0x5f, 0x46), QColor(0x10, 0xb9, 0x81), "Partenaire", "Découvrez nos partenaires"},
            {294, 295, QColor(0x7c, 0x2d, 0x12), QColor(0xea, 0x58, 0x0c), "Partenaire", "Offres du moment"},
        };
        // Each look gives two pictures, plain and hovered. The painter captures the look by copy
        // because the table is local and gone by the time a picture may be painted; the text
        // pointers stay valid since they point to string literals.
        for (const Look& look : looks)
            for (const bool hovered : {false, true})
                RegisterPicture(PictureType::Bitmap, hovered ? look.hovered : look.normal, kBannerSize,
                                [look, hovered](QPainter& p) {
                                    PaintBanner(p, look.from, look.to, QString::fromUtf8(look.title),
                                                QString::fromUtf8(look.line), hovered);
                                });
        return true;
    }();
    (void)registered;
}

CDialogLiveScore::CDialogLiveScore(CSystemDocument& doc, const std::string& soundFolder, QWidget* parent)
    : CLocalisedDialog(parent), m_doc(&doc), m_soundFolder(soundFolder) {
    m_goalSound = GetGoalSound();
    BuildControls();
    // While a request waits the loop still pumps, so Stop and the close box are handled then
    // too; either abandons the request at once instead of waiting for a stalled server.
    HttpRequest& options = m_live.GetRequestOptions();
    const QPointer<CDialogLiveScore> self(this);
    options.pump = [self] {
        if (self) self->Pump();
    };
    options.abandon = [self] { return !self || self->m_running == 0; };
}

CDialogLiveScore::~CDialogLiveScore() = default;

// Creates and places everything from the board outwards: the board fixes the lists' height, the
// lists fix the window's width, and the button row and banners are then fitted into that width.
// Contents that depend on the document wait for OnInitDialog.
void CDialogLiveScore::BuildControls() {
    RegisterLiveScorePictures();
    setWindowTitle(QString::fromUtf8(kCaption));
    const CDialogUnits& du = Units();
    const int margin = du.X(7), gap = du.X(5);

    m_scoreboard = new CScoreboardCtrl(this);
    SetControlId(m_scoreboard, IDC_SCOREBOARD);
    const QSize board = CScoreboardCtrl::kBoardSize;
    m_scoreboard->move(margin, margin);

    // The lists beside the board: the grids per number of good results over the total won.
    const int frame = 2 * 2 + 20;  // borders and a vertical scroll bar
    m_ranksList = SetupReportList(new QTreeWidget(this), {{"rang", 36, Qt::AlignLeft}, {"grilles", 62, Qt::AlignRight}});
    SetControlId(m_ranksList, IDC_LIST_RANKS);
    m_payoutsList = SetupReportList(new QTreeWidget(this), {{kEstimated, 98, Qt::AlignRight}});
    SetControlId(m_payoutsList, IDC_LIST_PAYOUTS);
    m_payoutsList->setIconSize(QSize(16, 16));
    const int listsX = margin + board.width() + gap;
    // Both lists share one width. Their columns add up to 98 either way before scaling, but 36 and
    // 62 are scaled separately and may round differently, so the larger sum is taken.
    const int listsWidth = std::max(DisplayWidth(36) + DisplayWidth(62), DisplayWidth(98)) + frame;
    const int payoutsHeight = du.Y(30);
    // The two heights and the gap between them add up to the board's height, so the lower list
    // ends level with the board.
    m_ranksList->setGeometry(listsX, margin, listsWidth, board.height() - payoutsHeight - du.Y(4));
    m_payoutsList->setGeometry(listsX, margin + board.height() - payoutsHeight, listsWidth, payoutsHeight);
    const int width = listsX + listsWidth + margin;

    // The commands under the board, in one row.
    const int buttonsTop = margin + board.height() + du.Y(6), buttonHeight = du.Y(14);
    const QFontMetrics metrics(font());
    int x = margin;
    // Puts a control at x and moves x past it, so the order of the calls is the order on screen. A
    // caption wider than the minimum widens its control; extra leaves room for the button's border
    // or the check box's mark.
    const auto place = [&](QWidget* control, int id, const char* text, int extra) {
        SetControlId(control, id);
        SetControlText(control, QString::fromUtf8(text));
        const int w = std::max(du.X(50), metrics.horizontalAdvance(QString::fromUtf8(text)) + du.X(extra));
        control->setGeometry(x, buttonsTop, w, buttonHeight);
        x += w + du.X(4);
    };
    m_startButton = new QPushButton(this);
    place(m_startButton, IDC_BUTTON_START, kStop, 10);  // as wide as its longer caption
    // The width was measured with the other caption, so switching captions later needs no new
    // layout.
    m_startButton->setText(QString::fromUtf8(kStart));
    m_refreshButton = new QPushButton(this);
    place(m_refreshButton, IDC_BUTTON_REFRESH, "Rafraîchir", 10);
    m_refreshButton->setEnabled(false);
    m_goalSoundBox = new QCheckBox(this);
    place(m_goalSoundBox, IDC_CHECK_GOAL_SOUND, "Activer le son 'Goal'", 14);
    // The windows on the live result stay to the right.
    const char* const windows[] = {"Tester", "Estimateur de Rapports", "Résultats du Concours"};
    const int windowIds[] = {IDC_BUTTON_TEST, IDC_BUTTON_ESTIMATOR, IDC_BUTTON_CONCOURS};
    int windowsWidth = 0;
    for (const char* text : windows)
        windowsWidth += std::max(du.X(50), metrics.horizontalAdvance(QString::fromUtf8(text)) + du.X(10)) + du.X(4);
    // The loop above repeats the width formula of place and must stay in step with it. It counts a
    // gap after the last button as well, which is added back here so that the row ends on the
    // right margin. The max keeps these buttons from sliding over the commands on the left.
    x = std::max(x, width - margin - windowsWidth + du.X(4));
    for (int i = 0; i < 3; ++i) place(new QPushButton(this), windowIds[i], windows[i], 10);
    // QDialog gives Enter to an auto-default button; with this off, Enter does not start, stop or
    // open something by accident.
    for (auto* button : findChildren<QPushButton*>()) button->setAutoDefault(false);

    // The banners share the width under the commands.
    const int bannersTop = buttonsTop + buttonHeight + du.Y(6);
    // What three banners leave of the width is split into two gaps. With 834 pixels between the
    // margins, 834 - 804 = 30 gives 15 each.
    const int bannerGap = (width - 2 * margin - 3 * kBannerSize.width()) / 2;
    m_forwarder = new CMouseForwarder(this);
    for (int i = 0; i < 3; ++i) {
        auto* banner = new CBitmapStateControl(this);
        SetControlId(banner, kBanners[i].id);
        banner->setGeometry(margin + i * (kBannerSize.width() + bannerGap), bannersTop, kBannerSize.width(),
                            kBannerSize.height());
        banner->setCursor(Qt::PointingHandCursor);
        m_banners[i] = banner;
        // The handlers capture the pointer by value because banner is a new variable on each turn
        // of the loop.
        m_forwarder->Add(
            banner, [banner](int bx, int by) { banner->TrackMouse(bx, by); },
            [banner](int bx, int by) { banner->ButtonDown(bx, by); },
            [banner](int bx, int by) { banner->ButtonUp(bx, by); });
    }
    setFixedSize(width, bannersTop + kBannerSize.height() + margin);

    connect(m_startButton, &QPushButton::clicked, this, &CDialogLiveScore::OnButtonStartStop);
    connect(m_refreshButton, &QPushButton::clicked, this, &CDialogLiveScore::OnButtonRefresh);
    connect(m_goalSoundBox, &QCheckBox::clicked, this, &CDialogLiveScore::OnCheckGoalSound);
    connect(GetControl<QPushButton>(IDC_BUTTON_TEST), &QPushButton::clicked, this, &CDialogLiveScore::OnButtonTest);
    connect(GetControl<QPushButton>(IDC_BUTTON_ESTIMATOR), &QPushButton::clicked, this,
            &CDialogLiveScore::OnButtonEstimator);
    connect(GetControl<QPushButton>(IDC_BUTTON_CONCOURS), &QPushButton::clicked, this,
            &CDialogLiveScore::OnButtonConcours);
}

void CDialogLiveScore::OnInitDialog() {
    // The board gets a pointer to the same object that Update refills, so after a request a
    // repaint is enough to show new scores.
    m_scoreboard->SetLiveData(&m_live);
    for (int i = 0; i < 3; ++i) {
        m_banners[i]->SetBitmaps(kBanners[i].normal, kBanners[i].normal, kBanners[i].hovered, kBanners[i].hovered);
        m_banners[i]->SetClickHandler(this);
    }
    m_images.clear();
    // Must come before SetPayoutsColumn, which indexes m_images directly. The order of kImageIcons
    // therefore fixes the meaning of kImageOfficial and kImageEstimated.
    for (int id : kImageIcons) m_images.push_back(LoadIcon(id));

    const int n = GetNbMatch();
    m_ranksList->clear();
    // One row per possible number of good results, best first: with 15 matches row 0 reads 15 and
    // row 15 reads 0. UpdateLiveRanks relies on the same row n - k.
    for (int k = n; k >= 0; --k) SetReportText(m_ranksList, n - k, 0, FormatText("%i", {k}));
    const bool lotoFoot = CanEstimatePayouts(m_doc->GetGridInfo());
    m_payoutsList->clear();
    SetPayoutsColumn(lotoFoot ? kEstimated : kNoEstimate, kImageEstimated);

    m_goalSoundBox->setChecked(m_goalSound);
    GetControl<QPushButton>(IDC_BUTTON_TEST)->setEnabled(m_doc->GetReducedCount() > 0);
    GetControl<QPushButton>(IDC_BUTTON_ESTIMATOR)->setEnabled(lotoFoot);
    GetControl<QPushButton>(IDC_BUTTON_CONCOURS)->setEnabled(lotoFoot);
}

void CDialogLiveScore::SetPayoutsColumn(const std::string& title, int image) {
    m_payoutsList->headerItem()->setText(0, QString::fromStdString(title));
    m_payoutsList->headerItem()->setIcon(0, m_images[static_cast<size_t>(image)]);
    m_payoutsList->setColumnWidth(0, DisplayWidth(98));
    // The first call after the list is cleared creates the single row; later calls keep its amount
    // and change just the icon.
    if (m_payoutsList->topLevelItemCount() == 0) SetReportText(m_payoutsList, 0, 0, "");
    m_payoutsList->topLevelItem(0)->setIcon(0, m_images[static_cast<size_t>(image)]);
}

void CDialogLiveScore::SetRefreshEnabled(bool enabled) {
    if (m_refreshButton->isEnabled() != enabled) m_refreshButton->setEnabled(enabled);
}

// ---- Commands

void CDialogLiveScore::OnButtonStartStop() {
    // While running, this click arrives through the loop's own Pump. Clearing the flag is enough:
    // the loop sees it at its next test and ends.
    if (m_running) {
        m_running = 0;
        m_startButton->setText(QString::fromUtf8(kStart));
        SetRefreshEnabled(false);
        return;
    }
    m_startButton->setText(QString::fromUtf8(kStop));
    // Zero means that no request was ever scheduled, so the first one is due at once. After a stop
    // the earlier due time is kept, so stopping and starting again does not bring the next request
    // forward.
    if (m_nextUpdateTime == 0) m_nextUpdateTime = GetTickMs();
    // Does not return until the loop ends, unless a loop is already active further up the call
    // stack.
    RefreshLoop(1);
}

void CDialogLiveScore::OnButtonRefresh() {
    const uint32_t now = GetTickMs();
    const uint32_t earliest = m_lastUpdateTime + kRefreshGapMs;
    // Only moves the due time; the loop makes the request. With the last request at 50000, a click
    // at 53000 schedules 60000, while a click at 61000 is served on the next pass.
    m_nextUpdateTime = HasCome(earliest, now) ? now : earliest;
}

void CDialogLiveScore::OnCheckGoalSound() {
    m_goalSound = m_goalSoundBox->isChecked();
    SetGoalSound(m_goalSound);
}

// Runs a modal window with the loop held back. When the click came through Pump, the outer loop is
// waiting on the stack, so RefreshLoop merely sets the flags again and the outer loop carries on.
// A dialog that was stopped stays stopped.
template <class Run>
void CDialogLiveScore::Paused(Run run) {
    const bool wasRunning = m_running != 0;
    m_running = 0;
    run();
    // A request that the server has not answered yet still asks for everything.
    if (wasRunning) RefreshLoop(m_first);
}

void CDialogLiveScore::OnButtonTest() {
    Paused([this] { RunTestDialog(); });
}

void CDialogLiveScore::OnButtonEstimator() {
    Paused([this] { RunEstimatorDialog(); });
}

void CDialogLiveScore::OnButtonConcours() {
    Paused([this] { RunConcoursDialog(); });
}

// The result grid is handed over by address. Update cannot rewrite it meanwhile, since Paused
// keeps the loop from running while the window is open.
void CDialogLiveScore::RunTestDialog() {
    CDialogTestGrid dialog(*m_doc, GetTestedGrids(*m_doc), CreateCouponLayout(GetCouponType())->GetColumnCount(),
                           this);
    dialog.SetResultGrid(&m_doc->GetResultGrid());
    dialog.exec();
}

void CDialogLiveScore::RunEstimatorDialog() {
    CDialogWinningsEstimator dialog(m_doc->GetGridInfo(), m_doc->GetResultGrid(), this);
    dialog.exec();
}

void CDialogLiveScore::RunConcoursDialog() {
    CDialogTestConcoursLF dialog(m_doc->GetGridInfo(), m_doc->GetResultGrid(), this);
    dialog.exec();
}

void CDialogLiveScore::OnBannerClick(CBitmapStateControl* banner) {
    for (const BannerInfo& info : kBanners) {
        // The click handler receives just the control, so it is matched against the control found
        // under each banner's identifier to learn which link to open.
        if (FindControl(this, info.id) != banner) continue;
        ShellOpen(m_live.GetAdLink(info.link), true);
    }
}

void CDialogLiveScore::done(int result) {
    // Closing by a button, Escape or the window frame ends up here. Without this the loop would go
    // on requesting scores for a closed dialog.
    m_running = 0;
    CLocalisedDialog::done(result);
}

// ---- The loop

void CDialogLiveScore::Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void CDialogLiveScore::RefreshLoop(int first) {
    m_first = first;
    m_running = 1;
    // Resumed from a command handled by the loop's own pump: the running loop goes on.
    if (m_inLoop) return;
    m_inLoop = true;
    // Events handled in Pump may delete the dialog. The guarded pointer then becomes null, and the
    // method must return without touching a member, not even m_inLoop.
    const QPointer<CDialogLiveScore> self(this);
    while (m_running) {
        // The comparison is made on the signed difference, so it survives the clock's wrap: due at
        // 0xFFFFFFF0 and now 0x10 gives 32, which has come. It holds for times less than 2^31 ms
        // apart.
        if (HasCome(m_nextUpdateTime, GetTickMs())) {
            Update();
            if (!self) return;
            if (!m_running) break;
        }
        // A period of zero is the server's way to switch the service off. It is tested after
        // Update so that a fresh answer takes effect before another wait begins.
        if (m_live.GetRefresh() == 0) {
            m_running = 0;
            m_scoreboard->SetStatusText("LiveScore désactivé");
            SetRefreshEnabled(false);
            m_startButton->setText(QString::fromUtf8(kStart));
            break;
        }
        SetRefreshEnabled(true);
        const uint32_t now = GetTickMs();
        const int32_t left = static_cast<int32_t>(m_nextUpdateTime - now);
        // Rounds up to whole seconds: 1001 ms and 2000 ms both show 2, and 2001 ms shows 3. From
        // 1000 ms down, overdue times included, the singular text is used.
        m_scoreboard->SetStatusText(left <= 1000 ? std::string("MAJ dans 1 seconde")
                                                 : FormatText("MAJ dans %i secondes", {(left - 1) / 1000 + 1}));
        m_scoreboard->UpdateFlashes();
        Pump();
        if (!self) return;
        // Keeps the loop from taking a whole processor core while staying short enough for clicks
        // and flashes to feel immediate.
        SleepMs(kPassMs);
    }
    m_inLoop = false;
}

void CDialogLiveScore::Update() {
    const int goalsBefore = m_live.GetGoalTotal();
    const std::string messageBefore = m_live.GetServerMessage();
    m_scoreboard->SetStatusText("MAJ en cours...");
    const QPointer<CDialogLiveScore> self(this);
    Pump();
    // Stopped or closed just now: no request any more.
    if (!self || !m_running) return;

    const int32_t result = m_live.Fetch(m_first);
    // Stopped or closed while it waited: the request was abandoned, nothing to tell.
    if (!self || !m_running) return;
    const uint32_t now = GetTickMs();
    m_nextUpdateTime = now + static_cast<uint32_t>(m_live.GetRefresh()) * 1000u;
    m_lastUpdateTime = now;
    if (result == -1) {
        AfxMessageBox("Les informations du Livescore n'ont pu être récupérées du serveur Marvessa", MB_ICONWARNING);
        return;
    }
    if (m_first && m_live.GetServerVersion() > 1)
        AfxMessageBox(
            "Vous devriez mettre à jour votre version de Korvella\nafin d'être sûr de profiter au mieux du LotoFoot "
            "LiveScore.",
            MB_ICONINFORMATION);
    const std::string message = m_live.GetServerMessage();
    if (!message.empty() && message != messageBefore) AfxMessageBox(message, MB_ICONINFORMATION);
    const int goals = m_live.GetGoalTotal();
    if (m_goalSound && (goals > goalsBefore || (m_first && goals > 0))) {
        ShellOpen(m_soundFolder + "/" + kSoundFile, false);
        Pump();
        if (!self) return;
    }
    m_first = 0;

    m_doc->GetResultGrid() = m_live.GetLiveGrid();
    CopyOfficialPayouts();
    if (CanEstimatePayouts(m_doc->GetGridInfo())) UpdateLiveRanks();
    m_scoreboard->update();
}

void CDialogLiveScore::CopyOfficialPayouts() {
    CGridInfo& record = m_doc->GetGridInfo();
    bool official = false;
    if (GetNbMatch() == 7) {
        if (m_live.HasOfficialLF7()) {
            // This game has two paid ranks, 7 and 6 good results. The remaining three slots are
            // zeroed so that no amount from earlier stays in the table.
            record.SetPayout(0, m_live.GetOfficialPayout(7));
            record.SetPayout(1, m_live.GetOfficialPayout(6));
            for (int i = 2; i <= 4; ++i) record.SetPayout(i, 0);
            official = true;
        }
    } else if (m_live.HasOfficialLF15()) {
        const int w = m_live.GetMatchCount();
        for (int i = 0; i <= 4; ++i) {
            // Slot i holds the payout for i errors: with 15 matches, slots 0 to 4 take ranks 15 to
            // 11. With 3 matches slot 4 would be rank -1 and gets 0. Negative amounts are stored
            // as 0 too.
            const int rank = w - i;
            const double amount = rank >= 0 ? m_live.GetOfficialPayout(rank) : 0;
            record.SetPayout(i, std::max(0.0, amount));
        }
        official = true;
    }
    SetPayoutsColumn(official ? kOfficial : kEstimated, official ? kImageOfficial : kImageEstimated);
}

bool CDialogLiveScore::HasOfficialPayouts() const {
    return GetNbMatch() == 7 ? m_live.HasOfficialLF7() : m_live.HasOfficialLF15();
}

void CDialogLiveScore::UpdateLiveRanks() {
    const CGrid result = m_live.GetLiveGrid();
    double total = 0;
    CTestCounts counts{};
    CTestLists lists;
    // Fills the total and the number of grids per count of good results. The flag is true as long
    // as no official payouts have arrived for this type of game.
    TestSystem(*m_doc, result, !HasOfficialPayouts(), total, counts, lists);
    const int n = GetNbMatch();
    CGridInfo& record = m_doc->GetGridInfo();
    for (int k = 0; k <= n; ++k) {
        const int32_t count = counts[static_cast<size_t>(k)];
        SetReportText(m_ranksList, n - k, 1, count == 0 ? std::string("-") : FormatText("%i", {count}));
        // The list row and the record's slot are both indexed by errors: with 15 matches, 13 good
        // results go to index 2. A zero appears as a dash in the list but is still stored,
        // replacing the previous answer's count.
        record.SetWinners(n - k, count);
    }
    SetReportText(m_payoutsList, 0, 0, FormatText("%.1f", {total}));
}
