// DIR: the entries of a directory that match a pattern, one a line or five a line (/W).
//
//    Volume in drive C has no label
//    Directory of C:\LB
//
//   TRAILMAP EXE        123,456 12-31-26   8:00a
//   DOCS         <DIR>          12-31-26   8:00a
//           2 file(s)        123,456 bytes
//                         10,485,760 bytes free
#include <cstdio>
#include <vector>

#include "command/commands.h"
#include "command/messages.h"
#include "command/parse.h"
#include "platform/dos_drives.h"
#include "platform/dos_files.h"
#include "platform/dos_path.h"
#include "runtime/textfile.h"

namespace lb::command {

namespace dos = platform::dos;

namespace {

constexpr int kWideColumns = 5;
// Five columns of 16 make 80 characters. The longest 8.3 name in brackets takes 14, so two blanks
// still part the columns.
constexpr std::size_t kWideWidth = 16;

struct Entry {
  std::string name, ext;
  bool directory = false;
  std::uint32_t size = 0;
  std::uint16_t date = 0, time = 0;
};

std::string Grouped(std::uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: for 1234567 at i = 1 and i =
    // 4, giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Text at or over the width comes back uncut; the test also keeps the unsigned subtraction from
// wrapping.
std::string PadLeft(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}
std::string PadRight(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

// A packed DOS date has the years since 1980 from bit 9 up, the month in bits 5 to 8 and the day
// in the low five. 0x5D9F holds 46, 12 and 31 and prints as 12-31-26.
std::string DateText(std::uint16_t date) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u-%02u-%02u", unsigned((date >> 5) & 0x0F),
                unsigned(date & 0x1F), unsigned(((date >> 9) + 1980) % 100));
  return buf;
}

// The hour starts at bit 11 and the minute at bit 5; the seconds below them are not shown. Hours 0
// and 12 both print as 12, told apart by "a" and "p", and 13 prints as 1 with "p".
std::string TimeText(std::uint16_t time) {
  unsigned hour = time >> 11, minute = (time >> 5) & 0x3F;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2u:%02u%c", hour % 12 == 0 ? 12 : hour % 12, minute,
                hour < 12 ? 'a' : 'p');
  return buf;
}

std::string LongLine(const Entry& e) {
  // The largest 32-bit size, 4,294,967,295, takes 13 characters, so a field of 14 leaves a blank
  // after the extension.
  std::string size =
      e.directory ? "    " + std::string(msg::kDirMark) + "     " : PadLeft(Grouped(e.size), 14);
  return PadRight(e.name, 8) + " " + PadRight(e.ext, 3) + size + " " + DateText(e.date) + "  " +
         TimeText(e.time);
}

std::string WideName(const Entry& e) {
  std::string n = e.ext.empty() ? e.name : e.name + "." + e.ext;
  return e.directory ? "[" + n + "]" : n;
}

void SayVolume(char drive) {
  dos::FindRecord rec;
  std::string label;
  if (dos::FindFirst(std::string{drive, ':', '\\', '*', '.', '*'}, dos::attr::kVolume, rec) ==
      dos::err::kNone) {
    // A label is found as a directory entry, split by a dot after eight characters. Padding the
    // first part to 8 before joining keeps blanks that belong at the split: "TRAIL.ONE" becomes
    // "TRAIL   ONE".
    std::size_t dot = rec.name.find('.');
    label = dot == std::string::npos
                ? rec.name
                : PadRight(rec.name.substr(0, dot), 8) + rec.name.substr(dot + 1);
  }
  std::string head = msg::kVolumeIs + std::string(1, drive);
  Say(label.empty() ? head + msg::kNoLabel : head + " is " + label);
}

// The pattern DIR lists: a directory stands for all its entries, a name without an
// extension for the name with any.
std::string PatternOf(std::string spec) {
  if (spec.empty()) return "*.*";
  if (spec.ends_with('\\') || spec.ends_with(':')) return spec + "*.*";
  if (spec.find_first_of("*?") == std::string::npos) {
    std::uint8_t a = 0;
    dos::DosPath p;
    // A path that parses to no parts is a root; it counts as a directory whatever the attribute
    // call says.
    bool root =
        dos::ParseDosPath(spec, dos::PathUse::Directory, p) == dos::err::kNone && p.parts.empty();
    if (root || (dos::GetFileAttributes(spec, a) == dos::err::kNone && (a & dos::attr::kDirectory)))
      return spec + "\\*.*";
  }
  // The dot is looked for in the last part only, so "A.B\C" still becomes "A.B\C.*".
  std::size_t name_at = spec.find_last_of("\\:");
  name_at = name_at == std::string::npos ? 0 : name_at + 1;
  if (spec.find('.', name_at) == std::string::npos) spec += ".*";
  return spec;
}

}  // namespace

void CmdDir(Shell&, std::string_view args) {
  bool wide = false;
  std::string spec;
  std::size_t i = 0;
  while (i < args.size()) {
    while (i < args.size() && IsSeparator(args[i])) ++i;
    // Starting one past `i` keeps a leading "/" in its word and makes each round advance. The next
    // "/" ends the word, so "SUB/W" gives "SUB" and "/W".
    std::size_t j = i + 1;
    while (j < args.size() && !IsSeparator(args[j]) && args[j] != '/') ++j;
    if (i >= args.size()) break;
    std::string word(args.substr(i, j - i));
    if (word.front() == '/') {
      if (!SameText(word, "/W")) {
        SayError(msg::kInvalidSwitch + Upper(word));
        return;
      }
      wide = true;
    } else if (spec.empty()) {
      spec = word;
    }
    i = j;
  }

  std::string pattern = PatternOf(spec);
  dos::DosPath where;
  // An invalid drive stops here, but other parse errors stay in `e` until the volume line is out.
  dos::ErrorCode e = dos::ParseDosPath(pattern, dos::PathUse::Pattern, where);
  if (e == dos::err::kInvalidDrive) {
    SayError(msg::kInvalidDrive);
    return;
  }
  const char drive =
      pattern.size() > 1 && pattern[1] == ':' ? Upper(pattern)[0] : dos::CurrentDrive();
  // Checked before the first output, so a drive that fails critically gets its message without a
  // heading.
  if (dos::ErrorCode not_ready = dos::CheckDrive(drive, false); dos::IsCritical(not_ready)) {
    SayError(CriticalErrorText(not_ready, false, std::string(1, drive)));
    return;
  }
  Say("");
  SayVolume(drive);
  if (e != dos::err::kNone) {
    SayError(msg::kFileNotFound);
    return;
  }
  Say(msg::kDirectoryOf + where.Parent().Text());
  Say("");

  std::vector<Entry> entries;
  dos::FindRecord rec;
  // The directory attribute adds directories to the ordinary files found. FindNext goes on from
  // what FindFirst left in `rec`, so the same record must serve the whole loop.
  for (e = dos::FindFirst(pattern, dos::attr::kDirectory, rec); e == dos::err::kNone;
       e = dos::FindNext(rec)) {
    Entry en;
    // "." and ".." stay whole as names; split at the dot, they would lose it.
    std::size_t dot = rec.name == "." || rec.name == ".." ? std::string::npos : rec.name.find('.');
    en.name = rec.name.substr(0, dot);
    en.ext = dot == std::string::npos ? "" : rec.name.substr(dot + 1);
    en.directory = rec.attributes & dos::attr::kDirectory;
    en.size = rec.size;
    en.date = rec.date;
    en.time = rec.time;
    entries.push_back(en);
  }
  if (entries.empty()) {
    SayError(msg::kFileNotFound);
    return;
  }
  std::uint64_t bytes = 0;
  std::string row;
  int in_row = 0;
  for (const Entry& en : entries) {
    if (!en.directory) bytes += en.size;
    if (!wide) {
      Say(LongLine(en));
      continue;
    }
    row += PadRight(WideName(en), kWideWidth);
    if (++in_row == kWideColumns) {
      Say(Trim(row));  // a full row would wrap onto the next one
      row.clear();
      in_row = 0;
    }
  }
  if (in_row > 0) Say(Trim(row));
  // The count takes in directories, the byte total only files.
  Say(PadLeft(std::to_string(entries.size()), 9) + msg::kFiles + PadLeft(Grouped(bytes), 15) +
      msg::kBytes);
  dos::DiskFree free;
  std::uint64_t free_bytes = 0;
  // Drives count from 1 for A. If the call fails, the free space shows as 0. The cast comes first
  // so that the product is worked out in 64 bits.
  if (dos::GetDiskFree(drive - 'A' + 1, free))
    free_bytes =
        std::uint64_t(free.free_clusters) * free.sectors_per_cluster * free.bytes_per_sector;
  Say(std::string(17, ' ') + PadLeft(Grouped(free_bytes), 15) + msg::kBytesFree);
}

}  // namespace lb::command
