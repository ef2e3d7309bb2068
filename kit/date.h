// The kit's date unit: weekday names and dates and times through pictures.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"

namespace lb::kit {

using DateTime = platform::clock::DateTime;

// "Sunday" .. "Saturday" for weekday 0 .. 6; "" for any other number.
std::string WeekdayName(int weekday);

// A date picture: runs of "m" the month, "d" the day, "y" the year (two letters the last two
// digits, more the whole year), each with leading zeros to the run's length; other characters
// are copied. "mm/dd/yyyy" gives "12/31/2026".
std::string DateToPicture(const DateTime& t, std::string_view picture);
// A time picture: runs of "h" hours (24-hour), "m" minutes, "s" seconds, "t" hundredths,
// with leading zeros to the run's length; other characters are copied. "hh:mm:ss".
std::string TimeToPicture(const DateTime& t, std::string_view picture);

// The same for the machine's clock now.
std::string TodayWeekdayName();
std::string TodayInPicture(std::string_view picture);
std::string TimeNowInPicture(std::string_view picture);

}  // namespace lb::kit
