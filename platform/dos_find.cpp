// Directory search (4Eh / 4Fh).
//
// Plain files always match; hidden, system and directory entries only when their bits are in
// the mask; a mask with the volume bit returns only the label, which lives in the root. Entries
// come in name order, "." and ".." first in a subdirectory. Results: 0 found; 18 when an
// existing, readable directory holds no (further) match; 2 when FindFirst looks for a name
// without wildcards that is not there; 3 for a missing directory or a pattern ending in "\";
// 15 / 21 for a drive that is not there or holds no readable disk. A failed search leaves an
// empty name in the record.
#include <chrono>
#include <ctime>

#include "platform/detail/dos_attributes.h"
#include "platform/dos_drives.h"
#include "platform/dos_files.h"
#include "platform/dos_path.h"
#include "platform/machine.h"

namespace lb::platform::dos {

namespace fs = std::filesystem;

namespace {

struct Candidate {
  std::string name;
  std::uint8_t attributes = 0;
  std::uint32_t size = 0;
  fs::file_time_type mtime{};
};

void DosTime(fs::file_time_type t, std::uint16_t& time, std::uint16_t& date) {
  auto sys = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::file_clock::to_sys(t));
  std::time_t tt = std::chrono::system_clock::to_time_t(sys);
  std::tm tm{};
  localtime_r(&tt, &tm);
  if (tm.tm_year < 80) {  // before 1980 DOS has no date: the first day it has
    tm = std::tm{};
    tm.tm_year = 80;
    tm.tm_mday = 1;
  }
  time = std::uint16_t((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  date = std::uint16_t(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
}

bool HasWildcards(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}

bool MaskAdmits(std::uint8_t attributes, std::uint8_t mask) {
  constexpr std::uint8_t kSpecial = attr::kHidden | attr::kSystem | attr::kDirectory;
  return (attributes & kSpecial & ~mask) == 0;
}

// Everything a search of `dir` can return, in search order. 0, or the error of the directory.
ErrorCode Candidates(const DosPath& dir, std::uint8_t mask, std::vector<Candidate>& out) {
  out.clear();
  if (ErrorCode e = CheckDrive(dir.drive, false)) return e;
  DosPath phys = ToPhysical(dir);
  fs::path host;
  if (ErrorCode e = HostDirectory(phys.drive, phys.parts, host)) return e;
  if (mask & attr::kVolume) {
    // The label belongs to the disk, so a mapped letter shows its host drive's.
    const std::string& label = machine().config.drives[std::size_t(phys.drive - 'A')].label;
    if (dir.parts.empty() && !label.empty()) {
      out.push_back({LabelAs83(label), attr::kVolume, 0, {}});
    }
    return err::kNone;
  }
  if (!dir.parts.empty()) {
    std::error_code ec;
    auto t = fs::last_write_time(host, ec);
    out.push_back({".", attr::kDirectory, 0, t});
    out.push_back({"..", attr::kDirectory, 0, t});
  }
  for (const auto& e : ListHostDirectory(phys.drive, host)) {
    DosPath entry = phys;
    entry.parts.push_back(e.name);
    std::uint8_t a = detail::StoredAttributes(entry.Text(), e.directory);
    out.push_back({e.name, a, e.directory ? 0u : std::uint32_t(e.size), e.mtime});
  }
  return err::kNone;
}

// Looks for the next match from rec.next_index on.
ErrorCode Continue(FindRecord& rec, bool first) {
  DosPath dir;
  std::vector<Candidate> all;
  ErrorCode e = ParseDosPath(rec.pattern_dir, PathUse::Directory, dir);
  if (!e) e = Candidates(dir, rec.mask, all);
  if (!e) {
    e = err::kNoMoreFiles;
    for (std::size_t i = std::size_t(rec.next_index); i < all.size(); ++i) {
      const Candidate& c = all[i];
      if (!MatchesPattern(c.name, rec.pattern_name)) continue;
      if (!(rec.mask & attr::kVolume) && !MaskAdmits(c.attributes, rec.mask)) continue;
      rec.name = c.name;
      rec.attributes = c.attributes;
      rec.size = c.size;
      DosTime(c.mtime, rec.time, rec.date);
      rec.next_index = int(i + 1);
      return err::kNone;
    }
    rec.next_index = int(all.size());
    if (first && !HasWildcards(rec.pattern_name)) e = err::kFileNotFound;
  }
  rec.name.clear();
  return e;
}

}  // namespace

ErrorCode FindFirst(std::string_view pattern, std::uint8_t mask, FindRecord& rec) {
  rec.pattern_dir.clear();
  rec.pattern_name.clear();
  rec.mask = mask;
  rec.next_index = 0;
  DosPath p;
  if (ErrorCode e = ParseDosPath(pattern, PathUse::Pattern, p)) {
    rec.name.clear();
    return e;
  }
  rec.pattern_name = p.parts.back();
  rec.pattern_dir = p.Parent().Text();
  return Continue(rec, true);
}

ErrorCode FindNext(FindRecord& rec) {
  if (rec.pattern_dir.empty()) {
    rec.name.clear();
    return err::kNoMoreFiles;
  }
  return Continue(rec, false);
}

}  // namespace lb::platform::dos
