#include "platform/dos_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ctime>
#include <map>
#include <system_error>

#include "platform/detail/disk_usage.h"
#include "platform/detail/host_file.h"
#include "platform/machine.h"

namespace lb::platform::dos {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxDirText = 64;

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

const DriveConfig* DriveOf(char letter) {
  letter = Upper(letter);
  if (letter < 'A' || letter > 'Z') return nullptr;
  const DriveConfig& d = machine().config.drives[std::size_t(letter - 'A')];
  return d.kind == DriveKind::None ? nullptr : &d;
}

// Components of a "\DIR\SUB" text, canonical; nullopt when one is not a DOS name.
std::optional<std::vector<std::string>> SplitDirText(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSeparator(text[i])) ++i;
    std::size_t j = i;
    while (j < text.size() && !IsSeparator(text[j])) ++j;
    if (j > i) {
      auto name = CanonicalName(text.substr(i, j - i));
      if (!name) return std::nullopt;
      parts.push_back(*name);
    }
    i = j;
  }
  return parts;
}

std::size_t DirTextLength(const std::vector<std::string>& parts, std::size_t count) {
  std::size_t n = 1;  // the leading "\"
  for (std::size_t i = 0; i < count; ++i) n += parts[i].size() + (i ? 1 : 0);
  return n;
}

bool IsInside(const fs::path& p, const fs::path& root) {
  auto r = root.begin();
  auto q = p.begin();
  for (; r != root.end(); ++r, ++q) {
    if (r->empty()) continue;  // a trailing separator of the root
    if (q == p.end() || *q != *r) return false;
  }
  return true;
}

bool IsExecutableFile(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR);
}

// Where a link leads, resolved whole; empty when it leads nowhere. The answers are kept for
// the run, by the link's identity: resolving takes a system call for each component.
fs::path LinkTarget(const fs::path& link, const struct stat& st) {
  struct Known {
    ino_t inode;
    timespec ctime;
    fs::path target;
  };
  static std::map<fs::path, Known> known;
  if (auto it = known.find(link); it != known.end() && it->second.inode == st.st_ino &&
                                  it->second.ctime.tv_sec == st.st_ctim.tv_sec &&
                                  it->second.ctime.tv_nsec == st.st_ctim.tv_nsec)
    return it->second.target;
  std::error_code ec;
  fs::path target = platform::detail::ResolvedPath(link, ec);
  if (ec) return {};
  known[link] = Known{st.st_ino, st.st_ctim, target};
  return target;
}

// The entry of host name `host_name` in folder `dir` (open as `dir_fd`, or AT_FDCWD): one stat,
// two for a link.
std::optional<ListedEntry> EntryOf(const fs::path& dir, int dir_fd, const std::string& host_name,
                                   const fs::path& root) {
  auto name = CanonicalName(host_name);
  if (!name || IsDeviceName(*name)) return std::nullopt;
  ListedEntry e;
  e.name = std::move(*name);
  e.host_name = host_name;
  const std::string at = dir_fd == AT_FDCWD ? (dir / host_name).string() : host_name;
  struct stat st {};
  if (::fstatat(dir_fd, at.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  if (S_ISLNK(st.st_mode)) {
    fs::path target = LinkTarget(dir / host_name, st);
    if (target.empty()) return std::nullopt;
    if (IsInside(target, root)) {
      e.target = std::move(target);
    } else if (IsExecutableFile(target)) {
      e.program_link = true;
    } else {
      return std::nullopt;
    }
    if (::fstatat(dir_fd, at.c_str(), &st, 0) != 0) return std::nullopt;
  }
  if (S_ISDIR(st.st_mode)) {
    e.directory = true;
  } else if (S_ISREG(st.st_mode)) {
    e.size = std::uintmax_t(st.st_size);
  } else {
    return std::nullopt;
  }
  e.mtime = st.st_mtime;
  return e;
}

HostEntry HostEntryOf(const fs::path& dir, ListedEntry&& l) {
  HostEntry e;
  e.entry = dir / l.host_name;
  e.host = l.target.empty() ? e.entry : std::move(l.target);
  e.name = std::move(l.name);
  e.directory = l.directory;
  e.program_link = l.program_link;
  e.size = l.size;
  e.mtime = l.mtime;
  return e;
}

// An open host folder, closed when it goes.
struct Folder {
  explicit Folder(const fs::path& dir) : d(::opendir(dir.c_str())) {}
  ~Folder() {
    if (d) ::closedir(d);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  DIR* d;
};

bool IsDotName(const char* n) {
  return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0));
}

}  // namespace

bool IsDosNameChar(char ch) {
  auto c = static_cast<unsigned char>(ch);
  if (c >= 0x80) return true;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  constexpr std::string_view kPunct = "!#$%&'()-@^_`{}~";
  return kPunct.find(ch) != std::string_view::npos;
}

std::optional<std::string> CanonicalName(std::string_view name, bool wildcards) {
  auto ok = [&](char c) { return IsDosNameChar(c) || (wildcards && (c == '*' || c == '?')); };
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return std::nullopt;
  if (!std::all_of(base.begin(), base.end(), ok) || !std::all_of(ext.begin(), ext.end(), ok)) {
    return std::nullopt;  // also refuses a second dot
  }
  std::string out;
  for (char c : base) out += Upper(c);
  if (!ext.empty()) {
    out += '.';
    for (char c : ext) out += Upper(c);
  }
  return out;
}

bool IsDeviceName(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  constexpr std::array<std::string_view, 5> kDevices = {"CON", "PRN", "LPT1", "NUL", "AUX"};
  return std::find(kDevices.begin(), kDevices.end(), base) != kDevices.end();
}

namespace {
// The 11-character FCB form of a canonical name or pattern.
std::array<char, 11> FcbForm(std::string_view name) {
  std::array<char, 11> out;
  out.fill(' ');
  if (name == "." || name == "..") {
    for (std::size_t i = 0; i < name.size(); ++i) out[i] = '.';
    return out;
  }
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  auto fill = [&](std::string_view half, std::size_t at, std::size_t len) {
    for (std::size_t i = 0; i < half.size() && i < len; ++i) {
      if (half[i] == '*') {
        for (std::size_t k = i; k < len; ++k) out[at + k] = '?';
        return;
      }
      out[at + i] = half[i];
    }
  };
  fill(base, 0, 8);
  fill(ext, 8, 3);
  return out;
}
}  // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  auto n = FcbForm(name);
  auto p = FcbForm(pattern);
  for (std::size_t i = 0; i < 11; ++i) {
    if (p[i] != '?' && p[i] != n[i]) return false;
  }
  return true;
}

std::string LabelAs83(std::string_view label) {
  auto trim = [](std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  std::string base = trim(std::string(label.substr(0, 8)));
  std::string ext = label.size() > 8 ? trim(std::string(label.substr(8, 3))) : std::string{};
  return ext.empty() ? base : base + "." + ext;
}

std::string DosPath::Text() const {
  std::string s{drive, ':'};
  if (parts.empty()) return s + "\\";
  for (const auto& p : parts) s += "\\" + p;
  return s;
}

DosPath DosPath::Parent() const {
  DosPath p = *this;
  if (!p.parts.empty()) p.parts.pop_back();
  p.bare_drive = false;
  return p;
}

ErrorCode ParseDosPath(std::string_view text, PathUse use, DosPath& out) {
  out = DosPath{};
  const ErrorCode bad_last = use == PathUse::Directory ? err::kPathNotFound : err::kFileNotFound;
  if (text.empty()) return bad_last;
  char letter = machine().config.current_drive;
  if (text.size() >= 2 && text[1] == ':') {
    letter = Upper(text[0]);
    text.remove_prefix(2);
  }
  if (!DriveOf(letter)) return err::kInvalidDrive;
  out.drive = Upper(letter);
  const DriveConfig& drive = *DriveOf(letter);
  out.bare_drive = text.empty();  // "X:" alone: the drive's current directory
  if (text.empty() || !IsSeparator(text.front())) {
    auto cur = SplitDirText(drive.current_dir);
    if (!cur) return err::kPathNotFound;  // a damaged current directory: start nowhere
    out.parts = *cur;
  }
  if (out.bare_drive) return use == PathUse::Directory ? err::kNone : err::kPathNotFound;

  // Split into components; the leading separator (absolute path) gives an empty first one.
  std::vector<std::string_view> comps;
  std::size_t i = 0;
  if (IsSeparator(text.front())) i = 1;
  bool trailing = false;
  while (i <= text.size()) {
    std::size_t j = i;
    while (j < text.size() && !IsSeparator(text[j])) ++j;
    std::string_view c = text.substr(i, j - i);
    if (c.empty()) {
      if (j == text.size()) {
        trailing = !comps.empty() || i > 0;
        break;
      }
      return err::kPathNotFound;  // "A\\B"
    }
    comps.push_back(c);
    if (j == text.size()) break;
    i = j + 1;
  }
  if (trailing && use != PathUse::Directory) return err::kPathNotFound;

  for (std::size_t k = 0; k < comps.size(); ++k) {
    const bool last = k + 1 == comps.size();
    std::string_view c = comps[k];
    if (last && use == PathUse::Pattern && (c == "." || c == "..")) {
      out.parts.emplace_back(c);
      break;
    }
    if (c == ".") continue;
    if (c == "..") {
      if (!out.parts.empty()) out.parts.pop_back();
      continue;
    }
    auto name = CanonicalName(c, last && use == PathUse::Pattern);
    if (!name) return last ? bad_last : err::kPathNotFound;
    out.parts.push_back(*name);
  }
  std::size_t dir_count = out.parts.size();
  if (use != PathUse::Directory && dir_count > 0) --dir_count;
  if (DirTextLength(out.parts, dir_count) > kMaxDirText) return err::kPathNotFound;
  return err::kNone;
}

// --- Drives -------------------------------------------------------------------------------

char PhysicalDrive(char letter) {
  const DriveConfig* d = DriveOf(letter);
  if (!d) return 0;
  if (d->kind != DriveKind::Mapped) return Upper(letter);
  const DriveConfig* host = DriveOf(d->mapped_to);
  if (!host || host->kind == DriveKind::Mapped) return 0;
  return Upper(d->mapped_to);
}

ErrorCode CheckDrive(char letter, bool write) {
  if (!DriveOf(letter)) return err::kInvalidDrive;
  char physical = PhysicalDrive(letter);
  if (!physical) return err::kInvalidDrive;
  const DriveConfig& d = *DriveOf(physical);
  if (d.kind == DriveKind::Floppy) {
    switch (d.diskette) {
      case DisketteState::None:
      case DisketteState::Unreadable:
        return err::kNotReady;
      case DisketteState::WriteProtected:
        if (write) return err::kWriteProtect;
        break;
      case DisketteState::Readable:
        break;
    }
  }
  return err::kNone;
}

DosPath ToPhysical(const DosPath& path) {
  const DriveConfig* d = DriveOf(path.drive);
  if (!d || d->kind != DriveKind::Mapped) return path;
  DosPath out = path;
  out.drive = PhysicalDrive(path.drive);
  auto base = SplitDirText(d->mapped_dir);
  out.parts = base ? *base : std::vector<std::string>{};
  out.parts.insert(out.parts.end(), path.parts.begin(), path.parts.end());
  return out;
}

fs::path DriveRootFolder(char physical) {
  const Machine& m = machine();
  const DriveConfig* d = DriveOf(physical);
  fs::path host = d ? d->host : fs::path{};
  if (host.empty()) host = fs::path("drives") / std::string(1, Upper(physical));
  return host.is_absolute() ? host : m.folder / host;
}

// --- Host entries --------------------------------------------------------------------------

// Every lookup needs it and resolving it takes a system call per component, so the answers
// are kept for the run.
fs::path CanonicalRoot(char physical) {
  static std::map<fs::path, fs::path> known;
  fs::path folder = DriveRootFolder(physical);
  if (auto it = known.find(folder); it != known.end()) return it->second;
  std::error_code ec;
  fs::path root = platform::detail::ResolvedFolder(folder, ec);
  if (ec) return folder;
  return known.emplace(folder, root).first->second;
}

std::vector<ListedEntry> ListDosEntries(char physical, const fs::path& dir) {
  std::vector<ListedEntry> out;
  Folder folder(dir);
  if (!folder.d) return out;
  const fs::path root = CanonicalRoot(physical);
  const int fd = ::dirfd(folder.d);
  while (const dirent* de = ::readdir(folder.d)) {
    if (IsDotName(de->d_name)) continue;
    if (auto e = EntryOf(dir, fd, de->d_name, root)) out.push_back(std::move(*e));
  }
  // Several host names can fold to one DOS name: the one already in upper case wins, then the
  // first by host name, so the choice does not depend on the host's listing order.
  std::sort(out.begin(), out.end(), [](const ListedEntry& a, const ListedEntry& b) {
    if (a.name != b.name) return a.name < b.name;
    bool au = a.host_name == a.name, bu = b.host_name == b.name;
    if (au != bu) return au;
    return a.host_name < b.host_name;
  });
  out.erase(
      std::unique(out.begin(), out.end(),
                  [](const ListedEntry& a, const ListedEntry& b) { return a.name == b.name; }),
      out.end());
  return out;
}

std::vector<HostEntry> ListHostDirectory(char physical, const fs::path& dir) {
  std::vector<HostEntry> out;
  for (auto& e : ListDosEntries(physical, dir)) out.push_back(HostEntryOf(dir, std::move(e)));
  return out;
}

namespace {
// The host names of one folder by the DOS name each folds to, for lookups of a name that is
// not there in upper case. A folder's entries can't change without a new change time, so an
// index stays good while the folder's stamp does. A stamp taken within kSettled of a change
// may be one that the next change (by this run, or a child) gets too, on a host whose file
// times are coarse; such an index is kept only while this run sees no change on the drives.
struct NameIndex {
  fs::path dir;
  timespec mtime{}, ctime{};
  ino_t inode = 0;
  bool settled = false;       // the stamp was older than kSettled when the folder was listed
  std::uint64_t changes = 0;  // detail::DriveChanges() when it was listed
  std::map<std::string, std::vector<std::string>> names;  // host names in their order
};

constexpr std::int64_t kSettledNs = 2'000'000'000;
// A PATH search goes through a few folders again and again.
constexpr std::size_t kIndexes = 8;

std::int64_t Ns(const timespec& t) {
  return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

const NameIndex* IndexOf(const fs::path& dir) {
  static std::array<NameIndex, kIndexes> indexes;
  static std::size_t next = 0;  // the slot a new folder takes, in turn
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return nullptr;
  NameIndex* slot = nullptr;
  for (NameIndex& index : indexes)
    if (index.dir == dir) slot = &index;
  if (slot && slot->inode == st.st_ino && Ns(slot->mtime) == Ns(st.st_mtim) &&
      Ns(slot->ctime) == Ns(st.st_ctim) &&
      (slot->settled || slot->changes == detail::DriveChanges()))
    return slot;
  Folder folder(dir);
  if (!folder.d) return nullptr;
  NameIndex fresh;
  fresh.dir = dir;
  fresh.mtime = st.st_mtim;
  fresh.ctime = st.st_ctim;
  fresh.inode = st.st_ino;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  fresh.settled = Ns(now) - std::max(Ns(st.st_mtim), Ns(st.st_ctim)) > kSettledNs;
  fresh.changes = detail::DriveChanges();
  while (const dirent* de = ::readdir(folder.d)) {
    if (IsDotName(de->d_name)) continue;
    if (auto name = CanonicalName(de->d_name)) fresh.names[*name].emplace_back(de->d_name);
  }
  for (auto& [name, hosts] : fresh.names) std::sort(hosts.begin(), hosts.end());
  if (!slot) {
    slot = &indexes[next];
    next = (next + 1) % kIndexes;
  }
  *slot = std::move(fresh);
  return slot;
}

// The entry ListHostDirectory would give for `name`, without making entries of the others:
// the host name in upper case when it makes one, else the first other spelling by host name.
std::optional<HostEntry> FindIn(char physical, const fs::path& dir, const std::string& name) {
  const fs::path root = CanonicalRoot(physical);
  if (auto e = EntryOf(dir, AT_FDCWD, name, root)) return HostEntryOf(dir, std::move(*e));
  const NameIndex* index = IndexOf(dir);
  if (!index) return std::nullopt;
  auto it = index->names.find(name);
  if (it == index->names.end()) return std::nullopt;
  for (const std::string& host : it->second) {
    if (host == name) continue;
    if (auto e = EntryOf(dir, AT_FDCWD, host, root)) return HostEntryOf(dir, std::move(*e));
  }
  return std::nullopt;
}
}  // namespace

ErrorCode HostDirectory(char physical, const std::vector<std::string>& parts, fs::path& dir) {
  dir = CanonicalRoot(physical);
  for (const auto& p : parts) {
    auto e = FindIn(physical, dir, p);
    if (!e || !e->directory) return err::kPathNotFound;
    dir = e->host;
  }
  return err::kNone;
}

ErrorCode LocateEntry(const DosPath& path, fs::path& parent_dir, std::optional<HostEntry>& found) {
  found.reset();
  if (path.parts.empty()) {
    parent_dir = CanonicalRoot(path.drive);
    HostEntry root;
    root.host = parent_dir;
    root.directory = true;
    found = root;
    return err::kNone;
  }
  std::vector<std::string> dirs(path.parts.begin(), path.parts.end() - 1);
  if (ErrorCode e = HostDirectory(path.drive, dirs, parent_dir)) return e;
  found = FindIn(path.drive, parent_dir, path.parts.back());
  return err::kNone;
}

ErrorCode NewEntryPath(const fs::path& dir, const std::string& name, fs::path& host) {
  host = dir / name;
  std::error_code ec;
  fs::file_status st = fs::symlink_status(host, ec);
  return fs::exists(st) ? err::kPathNotFound : err::kNone;
}

ErrorCode MakeHostDirectory(char physical, const std::vector<std::string>& parts, fs::path& dir) {
  dir = CanonicalRoot(physical);
  std::error_code ec;
  fs::create_directories(dir, ec);  // a drive's root folder may not exist yet
  for (const auto& p : parts) {
    if (auto e = FindIn(physical, dir, p)) {
      if (!e->directory) return err::kPathNotFound;
      dir = e->host;
      continue;
    }
    fs::path next;
    if (ErrorCode e = NewEntryPath(dir, p, next)) return e;
    if (!fs::create_directory(next, ec) || ec) return err::kPathNotFound;
    dir = next;
  }
  return err::kNone;
}

std::optional<std::filesystem::path> GoneProgramOf(std::string_view path) {
  DosPath p;
  if (ParseDosPath(path, PathUse::File, p) != err::kNone || p.parts.empty()) return std::nullopt;
  DosPath phys = ToPhysical(p);
  fs::path dir;
  if (HostDirectory(phys.drive, phys.Parent().parts, dir) != err::kNone) return std::nullopt;
  const fs::path link = dir / phys.parts.back();
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(link, ec))) return std::nullopt;
  fs::file_status target = fs::status(link, ec);
  if (fs::is_regular_file(target) && ::access(link.c_str(), X_OK) == 0) return std::nullopt;
  return fs::read_symlink(link, ec);
}

}  // namespace lb::platform::dos
