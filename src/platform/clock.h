#pragma once
#include <cstdint>

// Milliseconds of a monotonic clock. Tests install a fake to step time by hand.
class IClock {
public:
    virtual ~IClock() = default;
    virtual uint32_t TickMs() = 0;
};

uint32_t GetTickMs();
// Installs a clock (not owned); null restores the steady clock.
void SetClock(IClock* clock);

// A clock that moves only when told to.
class CFakeClock : public IClock {
public:
    uint32_t TickMs() override { return m_now; }
    void Advance(uint32_t ms) { m_now += ms; }
    void Set(uint32_t ms) { m_now = ms; }

private:
    uint32_t m_now = 1000;
};
