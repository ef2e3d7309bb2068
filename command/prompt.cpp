/*
 * Builds the prompt in one pass over its text, asking DOS for the drive, directory, time, date or
 * version when a $ code needs it, so nothing is cached from one prompt to the next.
 */
#include "command/prompt.h"

#include <cctype>
#include <cstdio>

#include "command/messages.h"
#include "platform/dos_drives.h"
#include "platform/dos_system.h"

namespace lb::command {

namespace dos = platform::dos;

namespace {

constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string TimeText() {
  dos::Time t = dos::GetTime();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d:%02d:%02d.%02d", t.hour, t.minute, t.second, t.hundredths);
  return buf;
}

std::string DateText() {
  dos::Date d = dos::GetDate();
  char buf[24];
  // The remainder keeps the weekday index inside the seven names.
  std::snprintf(buf, sizeof buf, "%s %02d-%02d-%04d", kWeekdays[d.weekday % 7], d.month, d.day,
                d.year);
  return buf;
}

}  // namespace

std::string VersionText() {
  dos::Version v = dos::GetVersion();
  char buf[16];
  // The minor number takes two digits: 6 and 2 give 6.02, 6 and 22 give 6.22.
  std::snprintf(buf, sizeof buf, "%d.%02d", v.major, v.minor);
  return msg::kVersion + std::string(buf);
}

std::string CurrentDirectoryText() {
  std::string dir;
  dos::GetCurrentDirectory(0, dir);
  // The root's backslash is added here: on drive C, LB gives C:\LB and an empty dir gives C:\.
  return std::string(1, dos::CurrentDrive()) + ":\\" + dir;
}

std::string ExpandPrompt(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '$') {
      out += text[i];
      continue;
    }
    // Steps onto the code letter, so the loop does not copy it as text; a $ at the very end prints
    // nothing.
    if (++i >= text.size()) break;
    switch (std::toupper(static_cast<unsigned char>(text[i]))) {
      case 'P':
        out += CurrentDirectoryText();
        break;
      case 'N':
        out += dos::CurrentDrive();
        break;
      case 'G':
        out += '>';
        break;
      case 'L':
        out += '<';
        break;
      case 'B':
        out += '|';
        break;
      case 'Q':
        out += '=';
        break;
      case '$':
        out += '$';
        break;
      case 'T':
        out += TimeText();
        break;
      case 'D':
        out += DateText();
        break;
      case 'V':
        out += VersionText();
        break;
      case '_':
        out += "\r\n";
        break;
      case 'E':
        out += '\x1B';
        break;
      case 'H':
        // A backspace only moves the cursor, so a blank covers the character and a second
        // backspace returns to its place.
        out += "\b \b";
        break;
      default:
        break;
    }
  }
  return out;
}

}  // namespace lb::command
