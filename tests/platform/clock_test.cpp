/*
 * Checks the emulated clock: a fixed one moves only by PauseMs and Advance, while the host's only
 * has to look plausible. A TempMachine callback sets the configuration, then StartClock puts the
 * time at the configured start and clears the record of waits.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include "platform/guest.h"
#include "platform/machine.h"
#include "tests/support/temp_machine.h"

namespace lb::platform::clock {
namespace {

struct Moment {
  int year, month, day, weekday, hour, minute, second, hundredths;
};

void ExpectAt(const DateTime& t, const Moment& m) {
  EXPECT_EQ(t.year, m.year);
  EXPECT_EQ(t.month, m.month);
  EXPECT_EQ(t.day, m.day);
  EXPECT_EQ(t.weekday, m.weekday);
  EXPECT_EQ(t.hour, m.hour);
  EXPECT_EQ(t.minute, m.minute);
  EXPECT_EQ(t.second, m.second);
  EXPECT_EQ(t.hundredths, m.hundredths);
}

TEST(Clock, FixedClockShouldMoveOnlyWithWaits) {
  struct Case {
    const char* start;
    unsigned wait_ms;
    Moment before, after;  // weekday 0 = Sunday
  };
  // The waits cross a year's end, a leap day and a century. 1500 ms gives 1 second and 50
  // hundredths; 2028-02-28 goes on to the 29th, and the weekday from 1 to 2.
  const Case cases[] = {
      {"2026-12-31 08:00:00", 1500, {2026, 12, 31, 4, 8, 0, 0, 0}, {2026, 12, 31, 4, 8, 0, 1, 50}},
      {"2026-12-31 23:59:59", 1000, {2026, 12, 31, 4, 23, 59, 59, 0}, {2027, 1, 1, 5, 0, 0, 0, 0}},
      {"2028-02-28 23:59:59", 1000, {2028, 2, 28, 1, 23, 59, 59, 0}, {2028, 2, 29, 2, 0, 0, 0, 0}},
      {"2000-01-01 12:00:00",
       3'600'000,
       {2000, 1, 1, 6, 12, 0, 0, 0},
       {2000, 1, 1, 6, 13, 0, 0, 0}},
      {"1999-12-31 23:59:59", 1000, {1999, 12, 31, 5, 23, 59, 59, 0}, {2000, 1, 1, 6, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    lb::testing::TempMachine m([&](MachineConfig& cfg) {
      cfg.clock.fixed = true;
      cfg.clock.start = c.start;
    });
    StartClock();
    ExpectAt(Now(), c.before);
    PauseMs(c.wait_ms);
    ExpectAt(Now(), c.after);
    EXPECT_EQ(TotalPausedMs(), c.wait_ms);
  }
}

TEST(Clock, ShouldRecordEachWait) {
  lb::testing::TempMachine m([](MachineConfig& c) { c.clock.fixed = true; });
  StartClock();
  PauseMs(50);
  PauseMs(75);
  Advance(55);  // idle time is not a wait
  EXPECT_EQ(Pauses(), (std::vector<unsigned>{50, 75}));
  EXPECT_EQ(TotalPausedMs(), 125u);
  // 50 + 75 + 55 = 180 ms: Advance moves the time although the total leaves it out.
  EXPECT_EQ(Now().hundredths, 18);  // 180 ms past the start
  StartClock();
  EXPECT_EQ(TotalPausedMs(), 0u);
  EXPECT_EQ(Now().hundredths, 0);
}

TEST(Clock, TicksShouldCountAt18Point2HzSinceMidnight) {
  lb::testing::TempMachine m([](MachineConfig& c) {
    c.clock.fixed = true;
    c.clock.start = "2026-12-31 01:00:00";
  });
  StartClock();
  // 1193182 / 65536 Hz: 65543 ticks an hour.
  EXPECT_EQ(Ticks(), 65543u);
  // The counter in the BIOS data area has to agree with Ticks, for code that reads memory
  // directly.
  EXPECT_EQ(std::uint32_t(mem().At<BiosData>(kBiosDataSeg).timer_ticks), 65543u);
  PauseMs(3'600'000);
  // 7200 s at 18.2065 Hz is 131086.9, cut to a whole tick. No Ticks call comes between, so PauseMs
  // itself brings the memory counter up to date.
  EXPECT_EQ(std::uint32_t(mem().At<BiosData>(kBiosDataSeg).timer_ticks), 131086u);
}

TEST(Clock, ABadStartShouldBeRefusedNamingIt) {
  lb::testing::TempMachine m;
  // Changed after the machine is built, so the bad text is first met when Now needs it.
  machine().config.clock.start = "31.12.2026 8:00";  // a loaded machine.cfg has no such line
  try {
    Now();
    ADD_FAILURE() << "accepted";
  } catch (const MachineError& e) {
    EXPECT_NE(std::string(e.what()).find("31.12.2026 8:00"), std::string::npos);
  }
}

TEST(Clock, HostClockShouldGiveAPlausibleDate) {
  lb::testing::TempMachine m([](MachineConfig& c) { c.clock.fixed = false; });
  StartClock();
  DateTime t = Now();
  EXPECT_GE(t.year, 2024);
  EXPECT_GE(t.weekday, 0);
  EXPECT_LE(t.weekday, 6);
  PauseMs(1);  // a real, short sleep
  // With the host clock the total counts the milliseconds asked for, not the time really slept.
  EXPECT_EQ(TotalPausedMs(), 1u);
}

}  // namespace
}  // namespace lb::platform::clock
