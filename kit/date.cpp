/*
 * Formats dates and times through pictures. Fill cuts a picture into runs of one repeated
 * character and asks a callback for the text of each run; DateToPicture and TimeToPicture differ
 * only in the callback they supply. The functions for the current moment read the clock and pass
 * the result on.
 */
#include "kit/date.h"

#include <algorithm>
#include <array>
#include <optional>

namespace lb::kit {

namespace {

constexpr std::array<const char*, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

// Decimal with leading zeros to `width` digits.
std::string Digits(int value, std::size_t width) {
  // The width is a minimum: 7 at width 2 gives "07", but 12 at width 1 stays "12". A negative
  // value loses its sign.
  std::string s = std::to_string(value < 0 ? -value : value);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s;
}

// Replaces each run of a picture letter with the value the letter stands for.
template <typename ValueOf>
std::string Fill(std::string_view picture, ValueOf value_of) {
  std::string out;
  std::size_t i = 0;
  while (i < picture.size()) {
    const char letter = picture[i];
    std::size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == letter) ++run;
    // No value means the run is literal text. Runs are case-sensitive, so "mM" is two runs of one
    // letter and gives the number twice.
    if (auto text = value_of(letter, run)) {
      out += *text;
    } else {
      out.append(picture.substr(i, run));
    }
    i += run;
  }
  return out;
}

}  // namespace

std::string WeekdayName(int weekday) {
  if (weekday < 0 || weekday >= int(kWeekdays.size())) return {};
  return kWeekdays[std::size_t(weekday)];
}

std::string DateToPicture(const DateTime& t, std::string_view picture) {
  return Fill(picture, [&t](char letter, std::size_t run) -> std::optional<std::string> {
    switch (letter) {
      case 'm':
      case 'M':
        return Digits(t.month, run);
      case 'd':
      case 'D':
        return Digits(t.day, run);
      case 'y':
      case 'Y':
        // For 2005 "yy" gives "05" and "y" gives "5"; "yyy" already gives "2005", as the width
        // never cuts digits off.
        if (run <= 2) return Digits(t.year % 100, run);
        return Digits(t.year, run);
      default:
        return std::nullopt;
    }
  });
}

// Here "m" is the minute, in a date picture the month, so a combined stamp needs both functions.
std::string TimeToPicture(const DateTime& t, std::string_view picture) {
  return Fill(picture, [&t](char letter, std::size_t run) -> std::optional<std::string> {
    switch (letter) {
      case 'h':
      case 'H':
        return Digits(t.hour, run);
      case 'm':
      case 'M':
        return Digits(t.minute, run);
      case 's':
      case 'S':
        return Digits(t.second, run);
      case 't':
      case 'T':
        return Digits(t.hundredths, run);
      default:
        return std::nullopt;
    }
  });
}

std::string TodayWeekdayName() {
  return WeekdayName(platform::clock::Now().weekday);
}

std::string TodayInPicture(std::string_view picture) {
  return DateToPicture(platform::clock::Now(), picture);
}

// Reads the clock anew, so a date fetched by a separate call around midnight may belong to the
// other day.
std::string TimeNowInPicture(std::string_view picture) {
  return TimeToPicture(platform::clock::Now(), picture);
}

}  // namespace lb::kit
