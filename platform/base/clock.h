// The machine clock. Every wait a program makes goes through it: in real mode it sleeps; in instant
// mode (tests and scripts) the clock is purely the machine's own count. It moves only when a program
// waits (Sleep, a wait with a timeout, an idle message loop moving on to its next timer) or when the
// clock is stepped, never with real time, so a long install runs in well under a second, the program
// still sees its waits take place, and what a test measures on the clock is exact.
#pragma once

#include <chrono>
#include <cstdint>

namespace vwin::clock {

enum class Mode { real, instant };

// Taken from VWIN_CLOCK ("real" or "instant") at start-up; real by default. Switching keeps the clock
// where it is: it never goes back.
Mode mode();
void set_mode(Mode mode);

// Milliseconds since the process's clock started.
std::uint64_t now_ms();
// Waits `ms`: in real mode by sleeping, in instant mode by moving the clock on at once.
void sleep_ms(std::uint64_t ms);

// How long a wait for another thread or process, which the clock cannot foresee, looks away before it
// looks again. In instant mode each such look that finds nothing moves the clock on by this much (the
// wait's own step), so a timeout on such a wait still comes.
inline constexpr std::uint64_t kLookAgainMs = 20;

// The calendar time: in instant mode the real time when the clock started plus the machine time since.
std::chrono::system_clock::time_point calendar_now();

}  // namespace vwin::clock
