// DOS version, date and time, and the break flag.
#include "platform/dos_system.h"

#include "platform/clock.h"
#include "platform/machine.h"

namespace lb::platform::dos {

// Answers from two sources: the machine's config for the version and break flag, and a new
// clock::Now() call for each date or time.
Version GetVersion() {
  return {machine().config.dos_major, machine().config.dos_minor};
}

Date GetDate() {
  clock::DateTime t = clock::Now();
  return {t.year, t.month, t.day, t.weekday};
}

Time GetTime() {
  clock::DateTime t = clock::Now();
  return {t.hour, t.minute, t.second, t.hundredths};
}

bool GetBreakFlag() {
  return machine().config.break_check;
}

void SetBreakFlag(bool on) {
  // Stored in the machine's config itself, so the next GetBreakFlag returns it.
  machine().config.break_check = on;
}

}  // namespace lb::platform::dos
