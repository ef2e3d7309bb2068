// DOS version, date and time, the break flag (30h, 2Ah, 2Ch, 33h).
#pragma once

#include <cstdint>

namespace lb::platform::dos {

struct Version {
  std::uint8_t major, minor;
};
Version GetVersion();

struct Date {
  int year, month, day, weekday;  // weekday 0 = Sunday
};
struct Time {
  int hour, minute, second, hundredths;
};
Date GetDate();
Time GetTime();

bool GetBreakFlag();         // 3300h
void SetBreakFlag(bool on);  // 3301h

}  // namespace lb::platform::dos
