// The machine clock. Every wait a program makes goes through it: in real mode it sleeps, in instant
// mode (tests and scripts) time advances by the amount waited without any real waiting, so a long
// install runs in well under a second while the program still sees its waits take place.
#pragma once

#include <cstdint>

namespace vwin::clock {

enum class Mode { real, instant };

// Taken from VWIN_CLOCK ("real" or "instant") at start-up; real by default.
Mode mode();
void set_mode(Mode mode);

// Milliseconds since the process's clock started.
std::uint64_t now_ms();
void sleep_ms(std::uint64_t ms);

}  // namespace vwin::clock
