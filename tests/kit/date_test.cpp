/*
 * Checks date and time formatting against fixed times, then against the test machine's clock,
 * which starts at 08:00:00 on 12/31/2026 and moves on with PauseMs.
 */
#include "kit/date.h"

#include <gtest/gtest.h>

#include "tests/kit/kit_fixture.h"

namespace lb::kit {
namespace {

DateTime At(int y, int mo, int d, int wd, int h, int mi, int s, int hs = 0) {
  return DateTime{y, mo, d, wd, h, mi, s, hs};
}

TEST(DatePictures, GiveLeadingZerosAndCopyOtherCharacters) {
  struct Case {
    DateTime t;
    const char* date_picture;
    const char* date;
    const char* time_picture;
    const char* time;
  };
  // Doubled letters pad to two digits while single ones don't, so 13:01:02 gives "13:1:2" for
  // h:m:s; yy keeps the last two digits, 2000 giving "00".
  const Case cases[] = {
      {At(2026, 12, 31, 4, 8, 0, 0), "mm/dd/yyyy", "12/31/2026", "hh:mm:ss", "08:00:00"},
      {At(1999, 1, 2, 6, 23, 59, 7), "mm/dd/yyyy", "01/02/1999", "hh:mm:ss", "23:59:07"},
      {At(2000, 3, 9, 4, 0, 5, 30, 42), "dd.mm.yy", "09.03.00", "hh:mm:ss.tt", "00:05:30.42"},
      {At(1987, 10, 20, 2, 13, 1, 2), "yyyy-mm-dd", "1987-10-20", "h:m:s", "13:1:2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateToPicture(c.t, c.date_picture), c.date) << c.date_picture;
    EXPECT_EQ(TimeToPicture(c.t, c.time_picture), c.time) << c.time_picture;
  }
}

TEST(DatePictures, WeekdayNamesSundayToSaturday) {
  const char* names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                         "Thursday", "Friday", "Saturday"};
  for (int d = 0; d < 7; ++d) EXPECT_EQ(WeekdayName(d), names[d]);
  // Numbers on either side of 0 to 6 give an empty name.
  EXPECT_EQ(WeekdayName(7), "");
  EXPECT_EQ(WeekdayName(-1), "");
}

class DateOnMachine : public testing::KitTest {};

TEST_F(DateOnMachine, ReadsTheMachineClock) {
  EXPECT_EQ(TodayInPicture("mm/dd/yyyy"), "12/31/2026");
  EXPECT_EQ(TimeNowInPicture("hh:mm:ss"), "08:00:00");
  EXPECT_EQ(TodayWeekdayName(), "Thursday");
  // 61.5 seconds after 08:00:00 is 08:01:01.5, and the picture drops the fraction.
  PauseMs(61500);
  EXPECT_EQ(TimeNowInPicture("hh:mm:ss"), "08:01:01");
}

}  // namespace
}  // namespace lb::kit
