/*
 * Paints the live score board from a CLiveScoreClient and animates the marker at the end of each
 * row. Pictures are registered once under bitmap ids, and the drawing code refers to them by id
 * only. UpdateFlashes has to be called repeatedly: it picks each row's marker from the time of its
 * last goal, steps the frames and asks for a repaint where a frame changed. Painting goes through
 * Draw, which builds the whole board in an image, rows first and payouts after, and then copies it
 * out. The text boxes share m_background and one scratch image, so the colour has to be set before
 * a box is drawn.
 */
#include "final/scoreboard.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "base/display_scales.h"
#include "infra/livescore.h"
#include "platform/clock.h"
#include "ui/bitmaps.h"

namespace {

const QColor kNumberBackground(153, 204, 255);
const QColor kEvenRow(166, 202, 240);
const QColor kOddRow(241, 241, 241);
const QColor kPanelBackground(241, 241, 241);
const QColor kBoardBlue(0x1e, 0x3a, 0x6e);
const QColor kEstimatedTitle(0x5b, 0x4b, 0xa8);
const QColor kOfficialTitle(0x1b, 0x7a, 0x43);

// Row backgrounds alternate; the pictures drawn on a row share its colour.
const QColor& RowColour(int row) { return row % 2 == 0 ? kEvenRow : kOddRow; }
// Rows are 24 pixels apart and this is the top of the text, not of the band, which starts 4 pixels
// higher. Row 0 gives 6 and a band from 2 to 26, row 1 gives 30 and a band from 26 to 50.
int RowTop(int row) { return 6 + 24 * row; }

// The normal markers of even and odd rows (each on its row's colour), in the order they play.
constexpr int kNormalFrames[2][8] = {{281, 282, 288, 287, 286, 285, 284, 283}, {230, 274, 275, 276, 277, 278, 279, 280}};
constexpr uint32_t kNormalFrameMs = 1000;
// The flash ids run downwards, from 315 to 299, which makes 17 frames; the pause picture follows
// them. Loops over them must count down to play in order.
constexpr int kFlashFirst = 315, kFlashLast = 299, kFlashPause = 293;
constexpr uint32_t kFlashFrameMs = 50, kFlashPauseMs = 500;

constexpr QSize kMarkerSize(58, 22);
constexpr QSize kSmallPanel(161, 75);
constexpr QSize kLargePanel(161, 136);

// The families are tried in order, with any sans serif as the last resort. The size is held at 1
// or more because Qt rejects a pixel size of zero or less.
QFont BoardFont(int pixelSize, bool bold = true) {
    QFont font;
    font.setFamilies({"DejaVu Sans", "Noto Sans", "Liberation Sans", "Arial"});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, pixelSize));
    font.setBold(bold);
    return font;
}

// The board: row bands in the rows' colours with the number chips, and the blue side panel
// with the game's name, the LotoFoot 7 estimate panel and the status strip.
void PaintCanvas(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRect all(QPoint(0, 0), CScoreboardCtrl::kBoardSize);
    p.fillRect(all, kBoardBlue);
    p.fillRect(QRect(2, 2, 500, 360), Qt::white);
    for (int row = 0; row < CScoreboardCtrl::kRows; ++row) {
        const int y = RowTop(row);
        p.fillRect(QRect(2, y - 4, 500, 24), RowColour(row));
        p.setPen(Qt::NoPen);
        p.setBrush(kNumberBackground);
        p.drawRoundedRect(QRectF(3.5, y - 2.5, 25, 21), 4, 4);
        // The score sits in a white slot between the teams.
        p.setBrush(QColor(255, 255, 255, 170));
        // The slot is translucent white, so the row's colour still shows through it.
        p.drawRoundedRect(QRectF(265.5, y - 2.5, 38, 21), 4, 4);
    }
    p.setPen(QColor(255, 255, 255, 60));
    p.drawLine(504, 8, 504, 354);

    p.setPen(Qt::white);
    p.setFont(BoardFont(22));
    p.drawText(QRect(508, 14, 161, 34), Qt::AlignCenter, "LotoFoot");
    p.setFont(BoardFont(13, false));
    p.setPen(QColor(0xbf, 0xdb, 0xfe));
    p.drawText(QRect(508, 48, 161, 20), Qt::AlignCenter, QString::fromUtf8("LiveScore · But par But"));
    p.setPen(QColor(255, 255, 255, 90));
    p.drawLine(530, 82, 647, 82);

    p.setPen(Qt::NoPen);
    p.setBrush(kPanelBackground);
    p.drawRoundedRect(QRectF(510.5, 334.5, 172, 24), 5, 5);
}

// A panel of payouts: a title bar, then a label per rank beside the places of the amounts.
void PaintPanel(QPainter& p, QSize size, const QString& game, bool official, const int* rowsY, int rows) {
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(QPoint(0, 0), size), kBoardBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(kPanelBackground);
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 6, 6);
    const QColor bar = official ? kOfficialTitle : kEstimatedTitle;
    p.setBrush(bar);
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, 26), 6, 6);
    // Squares off the lower half of the title bar, so that only its top corners stay rounded.
    p.fillRect(QRectF(0.5, 14, size.width() - 1, 13), bar);
    p.setPen(Qt::white);
    p.setFont(BoardFont(11));
    p.drawText(QRect(6, 1, size.width() - 12, 13), Qt::AlignLeft | Qt::AlignVCenter, game);
    p.setFont(BoardFont(10, false));
    p.drawText(QRect(6, 13, size.width() - 12, 13), Qt::AlignLeft | Qt::AlignVCenter,
               official ? QString::fromUtf8("rapports officiels") : QString::fromUtf8("rapports estimés"));
    p.setFont(BoardFont(11, false));
    for (int i = 0; i < rows; ++i) {
        const int y = rowsY[i];
        p.setPen(QColor(0x33, 0x41, 0x55));
        p.drawText(QRect(6, y - 1, 70, 14), Qt::AlignLeft | Qt::AlignBottom,
                   i == 0 ? QString::fromUtf8("1er rang") : QString::fromUtf8("%1e rang").arg(i + 1));
        p.setPen(QColor(0xcb, 0xd5, 0xe1));
        p.drawLine(QPointF(78, y + 13.5), QPointF(size.width() - 8, y + 13.5));
    }
}

void PaintRedCard(QPainter& p) {
    p.fillRect(QRect(0, 0, 6, 10), QColor(0x9b, 0x1c, 0x1c));
    p.fillRect(QRect(1, 1, 4, 8), QColor(0xe1, 0x1d, 0x48));
}

// The in-play marker: a green pill, "live", and a dot that swells and fades over 8 frames.
void PaintNormalMarker(QPainter& p, const QColor& row, int phase) {
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(QPoint(0, 0), kMarkerSize), row);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x15, 0x80, 0x3d));
    p.drawRoundedRect(QRectF(2.5, 3.5, 53, 15), 7.5, 7.5);
    p.setPen(Qt::white);
    p.setFont(BoardFont(10));
    p.drawText(QRect(8, 3, 32, 16), Qt::AlignLeft | Qt::AlignVCenter, "live");
    // Phase 0 gives 0, phase 4 gives 1 and phase 7 gives 0.25, so the step back to phase 0 is as
    // small as the others. The radius runs from 2.5 to 4.5 and the opacity from 110 to 255 with
    // it.
    const double level = 1 - std::abs(phase - 4) / 4.0;  // 0 .. 1 .. 0
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xfa, 0xcc, 0x15, static_cast<int>(110 + 145 * level)));
    const double r = 2.5 + 2 * level;
    p.drawEllipse(QPointF(46, 11), r, r);
}

// The goal flash: "BUT !" on a pill that runs from yellow to red, then holds in red.
void PaintFlashMarker(QPainter& p, int phase, bool pause) {
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(QPoint(0, 0), kMarkerSize), Qt::transparent);
    // Phases 0 to 16 map to 0 to 1. The pause picture ignores its phase and takes the end colour,
    // so it continues the last frame without a jump.
    const double t = pause ? 1.0 : phase / 16.0;
    // The hue falls from 55 degrees (yellow) to 0 (red) while the brightness drops from 1.0 to
    // 0.85.
    const QColor fill = QColor::fromHsvF((55 - 55 * t) / 360.0, 0.9, 1.0 - 0.15 * t);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // One sine wave over the run: the pill is widest at a quarter of it, back to its size at half
    // and narrowest at three quarters. It starts and ends at its plain size, which is also the
    // size of the pause picture.
    const double grow = pause ? 0 : 1.5 * std::sin(t * 3.14159 * 2);
    p.drawRoundedRect(QRectF(1.5 - grow, 2.5 - grow / 2, 55 + 2 * grow, 17 + grow), 8.5, 8.5);
    // Dark text on the yellow half, white on the red half; phase 8 gives exactly 0.5 and is still
    // dark, phase 9 is the first white one.
    p.setPen(t > 0.5 ? Qt::white : QColor(0x45, 0x1a, 0x03));
    p.setFont(BoardFont(12));
    p.drawText(QRect(0, 2, 58, 18), Qt::AlignCenter, "BUT !");
}

// Qt's alignment of the board's text format flags.
Qt::Alignment Alignment(int align) {
    // Bit 1 centres and wins over bit 2, which aligns right; with neither the text is on the left.
    // Bit 8 puts it at the bottom instead of the top, so 2 | 8 means bottom right.
    Qt::Alignment a = (align & 1) ? Qt::AlignHCenter : (align & 2) ? Qt::AlignRight : Qt::AlignLeft;
    return a | ((align & 8) ? Qt::AlignBottom : Qt::AlignTop);
}

}  // namespace

void RegisterScoreboardPictures() {
    // The initialiser of a function's static runs once, so each further board that calls this
    // registers nothing again.
    static const bool registered = [] {
        using T = PictureType;
        RegisterPicture(T::Bitmap, CScoreboardCtrl::kRedCardBitmap, QSize(6, 10), PaintRedCard);
        for (int parity = 0; parity < 2; ++parity)
            for (int phase = 0; phase < 8; ++phase) {
                // The marker picture is filled with this colour, so it has to match the parity of
                // the row it is drawn on; kNormalFrames is indexed by the same parity.
                const QColor row = parity == 0 ? kEvenRow : kOddRow;
                RegisterPicture(T::Bitmap, kNormalFrames[parity][phase], kMarkerSize,
                                [row, phase](QPainter& p) { PaintNormalMarker(p, row, phase); });
            }
        // The phase is counted back from the highest id: 315 is phase 0 and 299 is phase 16, the
        // order in which SetRowFlash plays them.
        for (int id = kFlashLast; id <= kFlashFirst; ++id)
            RegisterPicture(T::Bitmap, id, kMarkerSize,
                            [phase = kFlashFirst - id](QPainter& p) { PaintFlashMarker(p, phase, false); });
        RegisterPicture(T::Bitmap, kFlashPause, kMarkerSize, [](QPainter& p) { PaintFlashMarker(p, 0, true); });

        // Rows of the panels, in the panels' own pixels (the board places the amounts there).
        static const int kSmallRows[] = {32, 55};
        // The fifth line is only 15 pixels below the fourth. At the usual step of 23 it would
        // start at 124 and its rule would fall at 137.5, outside the panel's height of 136. Panels
        // with four ranks use the first four entries.
        static const int kLargeRows[] = {32, 55, 78, 101, 116};
        const QString lf7 = QString::fromUtf8("LotoFoot 7"), lf15 = QString::fromUtf8("LotoFoot 15");
        RegisterPicture(T::Bitmap, 321, kSmallPanel,
                        [=](QPainter& p) { PaintPanel(p, kSmallPanel, lf7, true, kSmallRows, 2); });
        RegisterPicture(T::Bitmap, 317, kLargePanel,
                        [=](QPainter& p) { PaintPanel(p, kLargePanel, lf15, false, kLargeRows, 4); });
        RegisterPicture(T::Bitmap, 323, kLargePanel,
                        [=](QPainter& p) { PaintPanel(p, kLargePanel, lf15, true, kLargeRows, 4); });
        RegisterPicture(T::Bitmap, 318, kLargePanel,
                        [=](QPainter& p) { PaintPanel(p, kLargePanel, lf15, false, kLargeRows, 5); });
        RegisterPicture(T::Bitmap, 322, kLargePanel,
                        [=](QPainter& p) { PaintPanel(p, kLargePanel, lf15, true, kLargeRows, 5); });
        // The estimate panels belong to the board itself: the LotoFoot 15 one shows, empty,
        // while the draw has no more than 7 matches.
        RegisterPicture(T::Bitmap, CScoreboardCtrl::kCanvasBitmap, CScoreboardCtrl::kBoardSize, [=](QPainter& p) {
            PaintCanvas(p);
            p.save();
            // The same corners, (508, 99) and (508, 191), are used in DrawPayouts to lay other
            // panels over these two, so both places must change together.
            p.translate(508, 99);
            PaintPanel(p, kSmallPanel, lf7, false, kSmallRows, 2);
            p.translate(0, 191 - 99);
            PaintPanel(p, kLargePanel, lf15, false, kLargeRows, 4);
            p.restore();
        });
        return true;
    }();
    (void)registered;
}

// ---- CAnimatedBitmap

CAnimatedBitmap::CAnimatedBitmap() = default;

// An index out of range is ignored. A bitmap id of -1 ends the list and must follow the last
// frame, since Advance relies on it to wrap. Each call also clears the due time, which makes the
// next Advance start again at frame 0.
void CAnimatedBitmap::SetFrame(int index, int bitmapId, uint32_t durationMs) {
    if (index < 0 || index >= kMaxFrames) return;
    m_frames[static_cast<size_t>(index)] = {bitmapId, durationMs};
    m_nextFrameTime = 0;
}

int CAnimatedBitmap::GetCurrentBitmap() const { return m_frames[static_cast<size_t>(m_currentFrame)].bitmapId; }

// Returns 1 when the frame changed and 0 otherwise. A due time of 0 means not started. A call
// moves on by one frame at most and counts the next due time from now, so late calls slow the
// animation down instead of skipping frames.
int CAnimatedBitmap::Advance() {
    const uint32_t now = GetTickMs();
    if (m_nextFrameTime == 0) {
        m_currentFrame = 0;
        m_nextFrameTime = now + m_frames[0].durationMs;
    }
    // Wrap-safe: the due time may lie past the clock's turn.
    if (static_cast<int32_t>(now - m_nextFrameTime) < 0) return 0;
    ++m_currentFrame;
    if (m_frames[static_cast<size_t>(m_currentFrame)].bitmapId == -1) m_currentFrame = 0;
    m_nextFrameTime = now + m_frames[static_cast<size_t>(m_currentFrame)].durationMs;
    return 1;
}

// Takes over the due time as well as the frame, so that both markers change on the same pass.
void CAnimatedBitmap::CopyPhase(const CAnimatedBitmap& other) {
    m_currentFrame = other.m_currentFrame;
    // The other's list may be longer than this one.
    for (int i = 0; i < m_currentFrame; ++i)
        if (m_frames[static_cast<size_t>(i)].bitmapId == -1) m_currentFrame = 0;
    m_nextFrameTime = other.m_nextFrameTime;
}

void CAnimatedBitmap::Draw(QPainter& dc) {
    const int id = GetCurrentBitmap();
    if (id == -1) return;
    const QImage picture = LoadBitmap(id);
    if (picture.isNull()) return;
    // The size is taken from the first picture drawn and then kept; until then UpdateFlashes falls
    // back on kMarkerSize.
    if (m_size.isEmpty()) m_size = picture.size();
    dc.drawImage(m_position, picture);
}

// ---- CScoreboardCtrl

CScoreboardCtrl::CScoreboardCtrl(QWidget* parent) : CSurfaceControl(parent, 0) {
    RegisterScoreboardPictures();
    m_canvas = LoadBitmap(kCanvasBitmap);
    // The states must be filled before the loop, because SetRowNormal compares the row with the
    // states of all the others.
    m_rowStates.fill(kRowNormal);
    for (int row = 0; row < kRows; ++row) SetRowNormal(row);
    setFixedSize(kBoardSize);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Only the pointer is kept, so the object must live as long as it is set here. With null the board
// shows its empty canvas.
void CScoreboardCtrl::SetLiveData(CLiveScoreClient* live) {
    m_live = live;
    update();
}

void CScoreboardCtrl::SetRowNormal(int row) {
    if (row < 0 || row >= kRows) return;
    const auto r = static_cast<size_t>(row);
    m_rowStates[r] = kRowNormal;
    CAnimatedBitmap& marker = m_markers[r];
    for (int i = 0; i < 8; ++i) marker.SetFrame(i, kNormalFrames[row % 2][i], kNormalFrameMs);
    marker.SetFrame(8, -1, 0);
    // Joins the first other row that is in the normal state, so that the in-play markers pulse
    // together. This has to come after the SetFrame calls, which reset the due time and would undo
    // the copied phase.
    for (int other = 0; other < kRows; ++other)
        if (other != row && m_rowStates[static_cast<size_t>(other)] == m_rowStates[r]) {
            marker.CopyPhase(m_markers[static_cast<size_t>(other)]);
            break;
        }
}

// Fills 17 frames of 50 ms, the pause of 500 ms and the end mark, 19 entries in all, for a cycle
// of 1350 ms. The phase is not copied from other rows, so each flash starts at its first frame.
void CScoreboardCtrl::SetRowFlash(int row) {
    if (row < 0 || row >= kRows) return;
    const auto r = static_cast<size_t>(row);
    m_rowStates[r] = kRowFlashing;
    CAnimatedBitmap& marker = m_markers[r];
    int frame = 0;
    for (int id = kFlashFirst; id >= kFlashLast; --id) marker.SetFrame(frame++, id, kFlashFrameMs);
    marker.SetFrame(frame++, kFlashPause, kFlashPauseMs);
    marker.SetFrame(frame, -1, 0);
}

void CScoreboardCtrl::UpdateFlashes() {
    const uint32_t now = GetTickMs();
    for (int row = 0; row < kRows; ++row) {
        const auto r = static_cast<size_t>(row);
        const uint32_t t = m_live ? m_live->GetLastGoalTime(row) : 0;
        if (t != 0) {
            // The unsigned difference stays right when the clock turns over. Whole seconds are
            // compared: with a duration of 10, a goal 9999 ms old counts as 9 and flashes, one
            // 10000 ms old does not.
            if ((now - t) / 1000 < static_cast<uint32_t>(m_flashDuration)) {
                // The state is checked first because setting the frames again on each pass would
                // restart the flash before it got past its first frame.
                if (m_rowStates[r] != kRowFlashing) SetRowFlash(row);
            } else if (m_rowStates[r] != kRowNormal) {
                SetRowNormal(row);
            }
        }
        CAnimatedBitmap& marker = m_markers[r];
        // Markers advance even on rows that show a sign instead, which keeps the normal ones in
        // step for when they appear.
        if (marker.Advance()) {
            const QSize size = marker.GetSize().isEmpty() ? kMarkerSize : marker.GetSize();
            update(QRect(marker.GetPosition(), size));
        }
    }
}

// The text is stored in the live data, not in the control, so without live data it is dropped. An
// unchanged text causes no repaint.
void CScoreboardCtrl::SetStatusText(const std::string& text) {
    if (!m_live || m_live->GetStatusLine() == text) return;
    m_live->SetStatusLine(text);
    update(StatusRect());
}

QFont CScoreboardCtrl::TextBoxFont(const QString& text, int width) {
    QFont font = BoardFont(DisplayHeight(12));
    // A text wider than its box is written smaller, so that it shows whole.
    while (font.pixelSize() > 1 && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

void CScoreboardCtrl::DrawTextBox(QPainter& dc, const std::string& text, int x, int y, int w, int h, int align,
                                  double factor) {
    // Written at the display scale, then fitted to the board's own pixels.
    const QSize box(std::max(1, DisplayWidth(w)), std::max(1, DisplayHeight(h)));
    // The scratch image is reused from box to box and made anew only when the size differs. It is
    // filled completely, so a box hides whatever was under it.
    if (m_canvas.size() != box) m_canvas = QImage(box, QImage::Format_ARGB32_Premultiplied);
    m_canvas.fill(m_background);
    {
        QPainter p(&m_canvas);
        const QString shown = QString::fromStdString(text);
        p.setFont(TextBoxFont(shown, box.width()));
        p.setPen(Qt::black);
        p.drawText(QRect(QPoint(0, 0), box), static_cast<int>(Alignment(align)), shown);
    }
    // The factor shrinks the finished box, not the font, and the result is cut to whole pixels:
    // the date box of 78 by 16 at 0.75 lands as 58 by 12.
    const QRect target(x, y, static_cast<int>(w * factor), static_cast<int>(h * factor));
    dc.save();
    dc.setRenderHint(QPainter::SmoothPixmapTransform);
    dc.drawImage(target, m_canvas);
    dc.restore();
}

void CScoreboardCtrl::DrawPicture(QPainter& dc, int bitmapId, int x, int y) { dc.drawImage(x, y, LoadBitmap(bitmapId)); }

void CScoreboardCtrl::DrawMarker(QPainter& dc, int row, int x, int y) {
    CAnimatedBitmap& marker = m_markers[static_cast<size_t>(row)];
    // The position is stored here and read by UpdateFlashes, which repaints only that rectangle.
    marker.SetPosition(x, y);
    marker.Draw(dc);
}

// Codes that are not in the table, such as "fh" and "sh", show the minute text instead.
std::string GetStatusDisplay(const std::string& status, const std::string& minuteText) {
    static const struct {
        const char* code;
        const char* shown;
    } kShown[] = {{"ny", "-"},      {"ht", "mt"},   {"ft", "fin"},   {"canc", "Ann"},
                  {"susp", "Susp."}, {"rep", "Rep."}, {"et", "Prol."}, {"fton", "?"}};
    for (const auto& s : kShown)
        if (status == s.code) return s.shown;
    return minuteText;
}

void CScoreboardCtrl::DrawRow(QPainter& dc, int row) {
    const CLiveScoreClient& live = *m_live;
    const int y = RowTop(row);
    m_background = kNumberBackground;
    DrawTextBox(dc, std::to_string(row + 1), 6, y, 20, 16, 1, 1.0);
    m_background = RowColour(row);
    DrawTextBox(dc, live.GetTeamNames().GetHomeName(row), 140, y, 120, 16, 2, 1.0);
    // A few cards fit before the name's end; more than that is no football.
    const int homeCards = std::clamp(live.GetRedCards(row, 0), 0, CLiveScoreClient::kMaxRedCards);
    // Cards go on after the name because its text box is opaque and would cover them. Home cards
    // run right from 140 and away cards left from 420, each starting at the end of the box away
    // from the score, where the aligned name reaches last.
    for (int k = 0; k < homeCards; ++k) DrawPicture(dc, kRedCardBitmap, 140 + 8 * k, y + 4);
    DrawTextBox(dc, live.GetTeamNames().GetAwayName(row), 308, y, 120, 16, 0, 1.0);
    const int awayCards = std::clamp(live.GetRedCards(row, 1), 0, CLiveScoreClient::kMaxRedCards);
    for (int k = 0; k < awayCards; ++k) DrawPicture(dc, kRedCardBitmap, 420 - 8 * k, y + 4);
    DrawTextBox(dc, live.GetScoreText(row), 268, y, 32, 16, 1, 1.0);
    const std::string status = live.GetMatchStatus(row);
    // The marker replaces the sign during both halves and at half-time; in any other status the
    // sign is shown.
    if (status == "fh" || status == "ht" || status == "sh")
        DrawMarker(dc, row, 432, y - 4);
    else
        DrawTextBox(dc, live.GetSignText(row), 445, y, 32, 16, 1, 1.0);
    DrawTextBox(dc, live.GetMatchDate(row), 36, y + 2, 78, 16, 8, 0.75);
    DrawTextBox(dc, GetStatusDisplay(status, live.GetMinuteText(row)), 100, y, 32, 14, 2 | 8, 1.0);
}

void CScoreboardCtrl::DrawPayouts(QPainter& dc) {
    const CLiveScoreClient& live = *m_live;
    m_background = kPanelBackground;
    // The canvas already holds the estimate panel, so only the official one needs drawing. It must
    // come before the amounts, which it would cover.
    if (live.HasOfficialLF7()) DrawPicture(dc, 321, 508, 99);
    // The places follow from the panel's corner and its row list: 508 + 78 = 586 across, 99 + 32 =
    // 131 and 99 + 55 = 154 down.
    DrawTextBox(dc, live.GetPayoutText(7), 586, 131, 76, 14, 2 | 8, 0.9);
    DrawTextBox(dc, live.GetPayoutText(6), 586, 154, 76, 14, 2 | 8, 0.9);

    const int w = live.GetMatchCount();
    std::string texts[4];
    const bool official = live.HasOfficialLF15();
    if (w > 7) {
        // The payouts are looked up downwards from the match count: with 15 matches the four lines
        // take 15, 14, 13 and 12, and the fifth line, if there is one, takes 11.
        for (int i = 0; i < 4; ++i) texts[i] = live.GetPayoutText(w - i);
        // The estimated payout decides whether there is a fifth rank, even when the official panel
        // is shown.
        if (live.GetEstimatedPayout(w - 4) > 0) {
            DrawPicture(dc, official ? 322 : 318, 508, 191);
            DrawTextBox(dc, live.GetPayoutText(w - 4), 586, 307, 76, 14, 2 | 8, 0.9);
        } else {
            DrawPicture(dc, official ? 323 : 317, 508, 191);
        }
    }
    static const int kRowsY[4] = {223, 246, 269, 292};
    // Runs for 7 matches or fewer too: the texts are then empty and the amounts stay blank. The
    // heights are the panel's top, 191, plus the first four entries of kLargeRows.
    for (int i = 0; i < 4; ++i) DrawTextBox(dc, texts[i], 586, kRowsY[i], 76, 14, 2 | 8, 0.9);
    DrawTextBox(dc, live.GetStatusLine(), 514, 340, 166, 14, 1 | 8, 0.9);
}

// The control is marked as painting all its pixels, so Qt does not clear it first. The canvas
// therefore goes down on every call, with or without live data.
void CScoreboardCtrl::Draw(QPainter& dc) {
    QImage board(kBoardSize, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter memory(&board);
        memory.drawImage(0, 0, LoadBitmap(kCanvasBitmap));
        if (m_live) {
            for (int row = 0; row < kRows; ++row) DrawRow(memory, row);
            DrawPayouts(memory);
        }
    }
    dc.drawImage(0, 0, board);
}
