/*
 * Sends time queries and sleeps through one replaceable global clock, and uses the steady clock
 * when none is installed.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace {
IClock* g_clock = nullptr;
}

uint32_t GetTickMs() {
    if (g_clock) return g_clock->TickMs();
    using namespace std::chrono;
    // Keeps the low 32 bits, so the count wraps about every 49.7 days.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetClock(IClock* clock) { g_clock = clock; }

void IClock::Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void SleepMs(uint32_t ms) {
    if (g_clock)
        g_clock->Sleep(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
