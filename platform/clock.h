// The clock: date and time of day, timer ticks, millisecond waits. With a fixed clock a run
// starts at the configured moment and time moves only with waits and idle calls.
#pragma once

#include <cstdint>
#include <vector>

namespace lb::platform::clock {

struct DateTime {
  int year, month, day, weekday;  // weekday 0 = Sunday
  int hour, minute, second, hundredths;
};

DateTime Now();
std::uint32_t Ticks();                  // 18.2 Hz since midnight, as in the BIOS data area
void PauseMs(unsigned ms);              // fixed clock: time moves on at once; else a real sleep
void StartClock();                      // at the start of a run
unsigned long TotalPausedMs();          // for tests: waits of this run
const std::vector<unsigned>& Pauses();  // for tests: each wait of this run, in order
// Time that passes while the program idles (not a wait of its own): a fixed clock moves on;
// the host clock moves by itself.
void Advance(unsigned ms);

}  // namespace lb::platform::clock
