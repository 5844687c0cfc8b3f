#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// What every long operation of the core reports to. The program plugs in the progress
// window; tests plug a recorder. Calling order of a task: Start, SetTitle, SetText,
// ShowCancel, SetRange, SetPos, PumpMessages; then per step SetPos, SetCounter,
// SetProgress, PumpMessages, IsCancelled; at the end End.
class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void Start() = 0;
    virtual void SetTitle(const std::string& text) = 0;
    // Also clears the cancel flag: each phase starts uncancelled.
    virtual void SetText(const std::string& text) = 0;
    virtual void ShowCancel(bool show) = 0;
    virtual void SetRange(int32_t low, int32_t high) = 0;
    virtual void SetPos(int32_t pos) = 0;
    virtual void SetCounter(int32_t n) = 0;
    virtual void SetProgress(float fraction) = 0;
    // Lets the window system breathe; throttled to once every 250 ms by the window.
    virtual void PumpMessages() = 0;
    virtual bool IsCancelled() const = 0;
    // Shows the window now instead of after the first 250 ms (a task that waits on the
    // network shows itself at once).
    virtual void ShowNow() {}
    // DestroyWindow: keeps a shown window up until one second after Start.
    virtual void End() = 0;
};

// Does nothing and is never cancelled.
class CNullProgress : public IProgress {
public:
    void Start() override {}
    void SetTitle(const std::string&) override {}
    void SetText(const std::string&) override {}
    void ShowCancel(bool) override {}
    void SetRange(int32_t, int32_t) override {}
    void SetPos(int32_t) override {}
    void SetCounter(int32_t) override {}
    void SetProgress(float) override {}
    void PumpMessages() override {}
    bool IsCancelled() const override { return false; }
    void End() override {}
};

// The shared progress window is made anew for each task through this factory.
using ProgressFactory = std::function<std::unique_ptr<IProgress>()>;
std::unique_ptr<IProgress> CreateProgress();
// Null restores the default, which makes CNullProgress.
void SetProgressFactory(ProgressFactory factory);
