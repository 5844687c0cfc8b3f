#include "ui/progress_dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "platform/clock.h"

namespace {

constexpr int32_t kBarLimit = 32767;
constexpr uint32_t kWaitStepMs = 10;
// Far beyond what the text can show; keeps a tiny fraction from overflowing the conversion.
constexpr double kMaxTimeLeft = 1e9;

QString FormatTimeLeft(int32_t t) {
    return QString::asprintf("%.2i : %.2i : %.2i", t / 3600, (t / 60) % 60, t % 60);
}

}  // namespace

CScaledProgressCtrl::CScaledProgressCtrl(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
    QProgressBar::setRange(0, 100);
    setValue(0);
}

void CScaledProgressCtrl::SetRange(int32_t low, int32_t high) {
    m_shift = 0;
    while (high > kBarLimit) {
        ++m_shift;
        high /= 2;
    }
    QProgressBar::setRange(low, high);
}

int32_t CScaledProgressCtrl::SetPos(int32_t position) {
    const int32_t previous = value();
    // The control clamps to its range where a plain bar would ignore the value.
    setValue(std::clamp(position >> m_shift, minimum(), maximum()));
    return previous;
}

CProgressDialog::CProgressDialog(QWidget* parent) : CLocalisedDialog(parent) {
    SetTemplateSize(456, 95);
    setWindowModality(Qt::ApplicationModal);

    m_cancelButton = AddControl<QPushButton>(IDC_CANCEL, 399, 74, 50, 14);
    m_cancelButton->setAutoDefault(false);
    m_cancelButton->hide();
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { m_cancel = true; });

    m_timeLeft = AddControl<QLabel>(IDC_TIME_LEFT, 136, 64, 184, 8);
    m_timeLeft->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_counter = AddControl<QLineEdit>(IDC_COUNTER, 209, 21, 40, 14);
    m_counter->setReadOnly(true);
    m_counter->setEnabled(false);

    m_text = AddControl<QLabel>(IDC_TEXT, 7, 9, 442, 8);
    m_text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_bar = AddControl<CScaledProgressCtrl>(IDC_PROGRESS, 7, 47, 442, 14);
    m_bar2 = AddControl<CScaledProgressCtrl>(IDC_PROGRESS2, 54, 75, 337, 9);
    m_bar2->hide();

    FillTexts();
    InitDialog();
}

CProgressDialog::~CProgressDialog() = default;

void CProgressDialog::FillTexts() { AddText("CANCEL", "Cancel", "Annuler"); }

void CProgressDialog::ApplyTexts() { ApplyItemText(IDC_CANCEL, "CANCEL"); }

void CProgressDialog::Start() {
    m_startTick = GetTickMs();
    m_lastPumpTick = m_startTick;
    m_lastTimeLeftSecond = -1;
    m_timeLeft->clear();
}

void CProgressDialog::SetTitle(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }

void CProgressDialog::SetText(const std::string& text) {
    m_text->setText(QString::fromStdString(text));
    m_cancel = false;
}

void CProgressDialog::ShowCancel(bool show) { m_cancelButton->setVisible(show); }

void CProgressDialog::SetCounter(int32_t n) {
    const QString text = QString::number(n);
    if (m_counter->text() != text) m_counter->setText(text);
}

void CProgressDialog::SetProgress(float fraction) {
    const uint32_t elapsedMs = GetTickMs() - m_startTick;
    // Whole seconds since Start; the time left counts the running second as elapsed.
    const int32_t second = static_cast<int32_t>(elapsedMs / 1000);
    double t = 0;
    if (fraction != 0) t = (second + 1) / static_cast<double>(fraction) * (1 - static_cast<double>(fraction));
    // A fraction outside 0..1 (or not a number) shows no time rather than a negative one.
    if (!(t >= 0)) t = 0;
    t = std::min(t, kMaxTimeLeft);

    if (!isVisible() && elapsedMs >= kShowDelayMs) show();

    if (second < m_lastTimeLeftSecond + 1) return;
    m_lastTimeLeftSecond = second;
    m_timeLeft->setText(FormatTimeLeft(static_cast<int32_t>(t)));
}

void CProgressDialog::PumpMessages() {
    const uint32_t now = GetTickMs();
    if (now - m_lastPumpTick <= kPumpIntervalMs) return;
    m_lastPumpTick = now;
    // Shown, the window is modal and input reaches only it; hidden, input waits for the end
    // of the work instead of reaching windows that must not react now.
    QCoreApplication::processEvents(isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

void CProgressDialog::DestroyWindow() {
    if (isVisible()) {
        while (GetTickMs() - m_startTick <= kMinShownMs) {
            QCoreApplication::processEvents();
            SleepMs(kWaitStepMs);
        }
    }
    hide();
}

void InstallProgressWindow() {
    SetProgressFactory([] { return std::make_unique<CProgressDialog>(); });
}
