#pragma once
#include <cstdint>

// Milliseconds of a monotonic clock. Tests install a fake to step time by hand.
class IClock {
public:
    virtual ~IClock() = default;
    virtual uint32_t TickMs() = 0;
    // Waits; a fake clock moves instead, so code that waits for time to pass ends in tests.
    virtual void Sleep(uint32_t ms);
};

uint32_t GetTickMs();
// Sleeps through the installed clock.
void SleepMs(uint32_t ms);
// Installs a clock (not owned); null restores the steady clock.
void SetClock(IClock* clock);

// A clock that moves only when told to.
class CFakeClock : public IClock {
public:
    uint32_t TickMs() override { return m_now; }
    void Sleep(uint32_t ms) override { Advance(ms); }
    void Advance(uint32_t ms) { m_now += ms; }
    void Set(uint32_t ms) { m_now = ms; }

private:
    uint32_t m_now = 1000;
};
