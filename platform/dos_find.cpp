// Directory search (4Eh / 4Fh).
//
// Plain files always match; hidden, system and directory entries only when their bits are in
// the mask; a mask with the volume bit returns only the label, which lives in the root. Entries
// come in name order, "." and ".." first in a subdirectory. Results: 0 found; 18 when an
// existing, readable directory holds no (further) match; 2 when FindFirst looks for a name
// without wildcards that is not there; 3 for a missing directory or a pattern ending in "\";
// 15 / 21 for a drive that is not there or holds no readable disk. A failed search leaves an
// empty name in the record.
//
// A search lists its directory once, at FindFirst, and FindNext goes on in that listing while
// nothing on the drives changed (no DOS change, the host folder as it was); otherwise it lists
// the directory again and goes on after the entry it found last. A name without wildcards is
// looked up by itself.
#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include "platform/detail/disk_usage.h"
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
  std::uint16_t time = 0, date = 0;
};

void DosTime(std::time_t t, std::uint16_t& time, std::uint16_t& date) {
  std::tm tm{};
  localtime_r(&t, &tm);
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

bool IsDotName(std::string_view s) {
  return s == "." || s == "..";
}

bool MaskAdmits(std::uint8_t attributes, std::uint8_t mask) {
  constexpr std::uint8_t kSpecial = attr::kHidden | attr::kSystem | attr::kDirectory;
  return (attributes & kSpecial & ~mask) == 0;
}

// Search order: "." and ".." first, then by name.
bool Before(std::string_view a, std::string_view b) {
  auto rank = [](std::string_view n) { return n == "." ? 0 : n == ".." ? 1 : 2; };
  if (rank(a) != rank(b)) return rank(a) < rank(b);
  return a < b;
}

// What a host folder's entries are as they stand, for a listing kept between calls.
struct FolderStamp {
  timespec mtime{}, ctime{};
  ino_t inode = 0;
  bool operator==(const FolderStamp& o) const {
    return mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
           ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec && inode == o.inode;
  }
};

FolderStamp StampOf(const struct stat& st) {
  return {st.st_mtim, st.st_ctim, st.st_ino};
}

// The directory of the last search that listed one.
struct Listing {
  std::uint64_t search = 0;
  std::uint64_t changes = 0;  // detail::DriveChanges() when it was listed
  fs::path host;
  FolderStamp stamp;
  std::vector<Candidate> entries;
};
Listing g_listing;
std::uint64_t g_searches = 0;

bool StillListed(const FindRecord& rec) {
  if (rec.search == 0 || g_listing.search != rec.search ||
      g_listing.changes != detail::DriveChanges())
    return false;
  struct stat st {};
  return ::stat(g_listing.host.c_str(), &st) == 0 && StampOf(st) == g_listing.stamp;
}

// The directory `dir` names, checked and found on its drive: its physical path and host folder.
ErrorCode FindDirectory(std::string_view dir_text, DosPath& dir, DosPath& phys, fs::path& host) {
  if (ErrorCode e = ParseDosPath(dir_text, PathUse::Directory, dir)) return e;
  if (ErrorCode e = CheckDrive(dir.drive, false)) return e;
  phys = ToPhysical(dir);
  return HostDirectory(phys.drive, phys.parts, host);
}

// Lists the directory of a search into g_listing, with one stat an entry.
ErrorCode List(const FindRecord& rec) {
  DosPath dir, phys;
  fs::path host;
  if (ErrorCode e = FindDirectory(rec.pattern_dir, dir, phys, host)) return e;
  Listing l;
  l.search = rec.search;
  l.changes = detail::DriveChanges();
  struct stat st {};
  if (::stat(host.c_str(), &st) == 0) l.stamp = StampOf(st);
  if (!dir.parts.empty()) {
    Candidate dot{".", attr::kDirectory};
    DosTime(st.st_mtime, dot.time, dot.date);
    l.entries.push_back(dot);
    dot.name = "..";
    l.entries.push_back(dot);
  }
  std::string key = phys.Text();
  if (!phys.parts.empty()) key += '\\';
  const std::size_t prefix = key.size();
  for (ListedEntry& e : ListDosEntries(phys.drive, host)) {
    key.resize(prefix);
    key += e.name;
    Candidate c;
    c.attributes = detail::StoredAttributes(key, e.directory);
    c.size = e.directory ? 0u : std::uint32_t(e.size);
    DosTime(e.mtime, c.time, c.date);
    c.name = std::move(e.name);
    l.entries.push_back(std::move(c));
  }
  l.host = std::move(host);
  g_listing = std::move(l);
  return err::kNone;
}

void Take(FindRecord& rec, const Candidate& c) {
  rec.name = c.name;
  rec.last_name = c.name;
  rec.attributes = c.attributes;
  rec.size = c.size;
  rec.time = c.time;
  rec.date = c.date;
}

// The volume label, the one entry of a search with the volume bit (root only).
ErrorCode FindLabel(FindRecord& rec, bool first) {
  DosPath dir, phys;
  fs::path host;
  if (ErrorCode e = FindDirectory(rec.pattern_dir, dir, phys, host)) return e;
  // The label belongs to the disk, so a mapped letter shows its host drive's.
  const std::string& label = machine().config.drives[std::size_t(phys.drive - 'A')].label;
  if (!first || !dir.parts.empty() || label.empty()) return err::kNoMoreFiles;
  Candidate c{LabelAs83(label), attr::kVolume};
  if (!MatchesPattern(c.name, rec.pattern_name)) return err::kNoMoreFiles;
  Take(rec, c);
  return err::kNone;
}

// A name without wildcards, looked up in its directory without listing it.
ErrorCode FindName(FindRecord& rec) {
  DosPath dir;
  if (ErrorCode e = ParseDosPath(rec.pattern_dir, PathUse::Directory, dir)) return e;
  if (ErrorCode e = CheckDrive(dir.drive, false)) return e;
  DosPath path = ToPhysical(dir);
  path.parts.push_back(rec.pattern_name);
  fs::path parent;
  std::optional<HostEntry> found;
  if (ErrorCode e = LocateEntry(path, parent, found)) return e;
  if (!found) return err::kFileNotFound;
  Candidate c;
  c.name = found->name;
  c.attributes = detail::StoredAttributes(path.Text(), found->directory);
  if (!MaskAdmits(c.attributes, rec.mask)) return err::kFileNotFound;
  c.size = found->directory ? 0u : std::uint32_t(found->size);
  DosTime(found->mtime, c.time, c.date);
  Take(rec, c);
  return err::kNone;
}

// Looks for the next match in the search's listing.
ErrorCode Continue(FindRecord& rec, bool first) {
  std::size_t from = std::size_t(rec.next_index);
  if (!StillListed(rec)) {
    if (ErrorCode e = List(rec)) return e;
    const auto& all = g_listing.entries;
    from = first ? 0
                 : std::size_t(std::upper_bound(all.begin(), all.end(), rec.last_name,
                                                [](const std::string& n, const Candidate& c) {
                                                  return Before(n, c.name);
                                                }) -
                               all.begin());
  }
  const auto& all = g_listing.entries;
  for (std::size_t i = from; i < all.size(); ++i) {
    const Candidate& c = all[i];
    if (!MatchesPattern(c.name, rec.pattern_name) || !MaskAdmits(c.attributes, rec.mask)) continue;
    Take(rec, c);
    rec.next_index = int(i + 1);
    return err::kNone;
  }
  rec.next_index = int(all.size());
  return err::kNoMoreFiles;
}

ErrorCode Search(FindRecord& rec, bool first) {
  ErrorCode e;
  if (rec.mask & attr::kVolume) {
    e = FindLabel(rec, first);
  } else if (!HasWildcards(rec.pattern_name) && !IsDotName(rec.pattern_name)) {
    e = first ? FindName(rec) : err::kNoMoreFiles;  // one name matches once
  } else {
    e = Continue(rec, first);
  }
  if (first && e == err::kNoMoreFiles && !HasWildcards(rec.pattern_name)) e = err::kFileNotFound;
  if (e) rec.name.clear();
  return e;
}

}  // namespace

ErrorCode FindFirst(std::string_view pattern, std::uint8_t mask, FindRecord& rec) {
  rec.pattern_dir.clear();
  rec.pattern_name.clear();
  rec.last_name.clear();
  rec.mask = mask;
  rec.next_index = 0;
  rec.search = ++g_searches;
  DosPath p;
  if (ErrorCode e = ParseDosPath(pattern, PathUse::Pattern, p)) {
    rec.name.clear();
    return e;
  }
  rec.pattern_name = p.parts.back();
  rec.pattern_dir = p.Parent().Text();
  return Search(rec, true);
}

ErrorCode FindNext(FindRecord& rec) {
  if (rec.pattern_dir.empty()) {
    rec.name.clear();
    return err::kNoMoreFiles;
  }
  return Search(rec, false);
}

}  // namespace lb::platform::dos
