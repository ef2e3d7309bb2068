/*
 * Supplies the date, the time of day and the BIOS tick count, either from the host or from a
 * configured start moment that moves on only through PauseMs and Advance. Both sources end in
 * FromMs, and the ticks are derived from its result. StartClock resets the shared state and
 * already reads the configuration and writes guest memory, so the machine must exist before it is
 * called.
 */
#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "platform/display.h"
#include "platform/guest.h"
#include "platform/machine.h"

namespace lb::platform::clock {
namespace {

struct State {
  unsigned long long virtual_ms = 0;  // fixed clock: time passed in this run
  unsigned long paused_ms = 0;
  std::vector<unsigned> pauses;
};
State state;

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
constexpr long long DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  // Days since 1 March: for 1 April the month term is (153 * 1 + 2) / 5 = 31.
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}
static_assert(DaysFromCivil(1970, 1, 1) == 0);
static_assert(DaysFromCivil(2000, 3, 1) == 11017);

// Day 0 traced: z = 719468 gives era 4, doe 135080, yoe 369, doy 306 and mp 10, hence day 1, month
// 1 and year 369 + 1600 + 1 = 1970.
void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yoe + era * 400 + (m <= 2));
}

// 1970-01-01 was a Thursday.
int WeekdayOf(long long days) {
  // The remainder is negative before 1970, and adding 11 keeps the sum positive: day 0 gives 4,
  // day -1 gives 3, a Wednesday.
  return int(((days % 7) + 11) % 7);
}
static_assert(((DaysFromCivil(2026, 12, 31) % 7) + 11) % 7 == 4);  // a Thursday

DateTime FromMs(long long days, long long ms_of_day) {
  // On the fixed clock the passed time can run over midnight: 23:59:59 plus 2000 ms is 86,401,000
  // ms, which becomes 00:00:01 of the next day.
  days += ms_of_day / 86'400'000;
  ms_of_day %= 86'400'000;
  DateTime t{};
  CivilFromDays(days, t.year, t.month, t.day);
  t.weekday = WeekdayOf(days);
  t.hour = int(ms_of_day / 3'600'000);
  t.minute = int(ms_of_day / 60'000 % 60);
  t.second = int(ms_of_day / 1000 % 60);
  t.hundredths = int(ms_of_day / 10 % 100);
  return t;
}

DateTime FixedNow() {
  const std::string& start = machine().config.clock.start;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (std::sscanf(start.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6 || mo < 1 ||
      mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59)
    throw MachineError("machine.cfg: clock start \"" + start +
                       "\" is not a moment written YYYY-MM-DD HH:MM:SS");
  long long ms = ((h * 60LL + mi) * 60 + s) * 1000 + (long long)state.virtual_ms;
  return FromMs(DaysFromCivil(y, mo, d), ms);
}

DateTime HostNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t tt = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&tt, &tm);
  // std::tm stops at whole seconds, so the fraction is taken from the same reading of the clock.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  long long ms_of_day = ((tm.tm_hour * 60LL + tm.tm_min) * 60 + tm.tm_sec) * 1000 + ms.count();
  return FromMs(DaysFromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), ms_of_day);
}

// The BIOS timer runs at 1193182 / 65536 Hz, 1573040 ticks a day.
std::uint32_t TicksOf(const DateTime& t) {
  long long ms = ((t.hour * 60LL + t.minute) * 60 + t.second) * 1000 + t.hundredths * 10;
  // Multiplied before dividing to keep the fraction; noon gives 786521. The count starts again
  // from 0 at midnight.
  return std::uint32_t(ms * 1193182 / 65536 / 1000);
}

// The counter in guest memory does not run by itself; it is brought up to date on each PauseMs,
// Advance and StartClock.
void UpdateBiosTicks() {
  mem().At<BiosData>(kBiosDataSeg).timer_ticks = Ticks();
}

}  // namespace

DateTime Now() {
  return machine().config.clock.fixed ? FixedNow() : HostNow();
}

std::uint32_t Ticks() {
  return TicksOf(Now());
}

// The length is recorded on either clock, but only the host clock really sleeps.
void PauseMs(unsigned ms) {
  state.paused_ms += ms;
  state.pauses.push_back(ms);
  // A wait is seen by no one on a fixed clock: LB_PAUSES=FILE appends each one's length in ms
  // as a line to FILE, for tests to read.
  if (const char* file = std::getenv("LB_PAUSES"); file && *file) {
    if (std::FILE* f = std::fopen(file, "a")) {
      std::fprintf(f, "%u\n", ms);
      std::fclose(f);
    }
  }
  // What the program wrote before it waits is on the screen while it waits.
  display::Present();
  if (machine().config.clock.fixed)
    state.virtual_ms += ms;
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  UpdateBiosTicks();
}

// Lets fixed time pass without counting it as a pause; on the host clock only the tick counter is
// refreshed.
void Advance(unsigned ms) {
  if (machine().config.clock.fixed) state.virtual_ms += ms;
  UpdateBiosTicks();
}

void StartClock() {
  state = State{};
  UpdateBiosTicks();
}

unsigned long TotalPausedMs() {
  return state.paused_ms;
}
// Refers to the live list: a later PauseMs adds to it and StartClock empties it.
const std::vector<unsigned>& Pauses() {
  return state.pauses;
}

}  // namespace lb::platform::clock
