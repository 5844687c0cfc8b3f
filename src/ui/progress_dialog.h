#pragma once
#include <QProgressBar>
#include <cstdint>

#include "base/progress.h"
#include "ui/localised_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

// A progress bar that takes ranges beyond the 16-bit limit of the control by halving
// them, and shifts positions by the same count.
class CScaledProgressCtrl : public QProgressBar {
    Q_OBJECT
public:
    explicit CScaledProgressCtrl(QWidget* parent = nullptr);

    // Only the high end is shifted; every caller starts at 0.
    void SetRange(int32_t low, int32_t high);
    // Returns the previous position, in the control's shifted units.
    int32_t SetPos(int32_t position);
    int GetShift() const { return m_shift; }

private:
    int m_shift = 0;
};

// The window of long work. It shows itself only once the work has lasted 250 ms, stays at
// least one second once shown, and is application-modal while up so that pumping repaints
// every window but lets input reach only this one. Cancel raises a flag and never closes.
class CProgressDialog : public CLocalisedDialog, public IProgress {
    Q_OBJECT
public:
    enum : int {
        IDD = 133,
        IDC_CANCEL = 2,
        IDC_PROGRESS = 1113,
        IDC_PROGRESS2 = 1114,
        IDC_COUNTER = 1115,
        IDC_TEXT = 1116,
        IDC_TIME_LEFT = 1121,
    };
    static constexpr uint32_t kShowDelayMs = 250;
    static constexpr uint32_t kPumpIntervalMs = 250;
    static constexpr uint32_t kMinShownMs = 1000;

    explicit CProgressDialog(QWidget* parent = nullptr);
    ~CProgressDialog() override;

    std::string GetSectionName() const override { return "TestGrid"; }
    void FillTexts() override;
    void ApplyTexts() override;

    void Start() override;
    void SetTitle(const std::string& text) override;
    void SetText(const std::string& text) override;
    void ShowCancel(bool show) override;
    void SetRange(int32_t low, int32_t high) override { m_bar->SetRange(low, high); }
    void SetPos(int32_t position) override { m_bar->SetPos(position); }
    void SetCounter(int32_t n) override;
    void SetProgress(float fraction) override;
    void PumpMessages() override;
    bool IsCancelled() const override { return m_cancel; }
    void ShowNow() override { show(); }
    void End() override { DestroyWindow(); }

    // Hides the window, not before one second after Start when it was shown.
    void DestroyWindow();

    CScaledProgressCtrl& GetMainBar() { return *m_bar; }
    CScaledProgressCtrl& GetSecondBar() { return *m_bar2; }

protected:
    // Escape and the window's close button land here: they cancel, they never close.
    void reject() override { m_cancel = true; }

private:
    QPushButton* m_cancelButton;
    QLabel* m_timeLeft;
    QLineEdit* m_counter;
    QLabel* m_text;
    CScaledProgressCtrl* m_bar;
    CScaledProgressCtrl* m_bar2;
    bool m_cancel = false;
    uint32_t m_startTick = 0;
    int32_t m_lastTimeLeftSecond = -1;
    uint32_t m_lastPumpTick = 0;
};

// Makes every progress of the core a fresh progress window; the program's start calls it.
void InstallProgressWindow();
