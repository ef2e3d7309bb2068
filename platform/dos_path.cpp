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
#include <span>
#include <system_error>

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
  parts.reserve(4);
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

// Host paths are put together as text: a std::filesystem::path splits itself into its
// components whenever it is made or copied, and a lookup would make many.
std::string Join(std::string_view dir, std::string_view name) {
  std::string out;
  out.reserve(dir.size() + 1 + name.size());
  out += dir;
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  return out;
}

// Whether resolved host path `p` is `root` or lies below it.
bool IsInside(std::string_view p, std::string_view root) {
  while (root.size() > 1 && root.back() == '/') root.remove_suffix(1);
  if (!p.starts_with(root)) return false;
  return p.size() == root.size() || root.back() == '/' || p[root.size()] == '/';
}

// Where a link leads, resolved whole; empty when it leads nowhere. The answers are kept for
// the run, by the link's identity: resolving takes a system call for each component.
std::string LinkTarget(const std::string& link, const struct stat& st) {
  struct Known {
    ino_t inode;
    timespec ctime;
    std::string target;
  };
  static std::map<std::string, Known, std::less<>> known;
  if (auto it = known.find(link); it != known.end() && it->second.inode == st.st_ino &&
                                  it->second.ctime.tv_sec == st.st_ctim.tv_sec &&
                                  it->second.ctime.tv_nsec == st.st_ctim.tv_nsec)
    return it->second.target;
  std::error_code ec;
  fs::path target = platform::detail::ResolvedPath(link, ec);
  if (ec) return {};
  known[link] = Known{st.st_ino, st.st_ctim, target.native()};
  return target.native();
}

// An entry as a lookup sees it, its host paths as text.
struct Seen {
  std::string name;       // canonical DOS name
  std::string host_name;  // its name in the host folder
  std::string target;     // a link: where it leads, resolved
  bool directory = false;
  bool program_link = false;
  std::uintmax_t size = 0;
  std::time_t mtime = 0;
};

// What a lookup learnt of the host name it tried: whether it looked, and found a link.
struct Tried {
  bool looked = false;
  bool link = false;
};

// The entry at host path `full`, of host name `host_name`, which folds to DOS name `name`, on
// drive `physical`, as its lstat `st` shows it: a second stat for a link.
std::optional<Seen> EntryAt(std::string name, const std::string& full, const std::string& host_name,
                            char physical, struct stat st) {
  Seen e;
  if (S_ISLNK(st.st_mode)) {
    e.target = LinkTarget(full, st);
    // The place it leads to, stated: what a stat through the link gives.
    if (e.target.empty() || ::stat(e.target.c_str(), &st) != 0) return std::nullopt;
    if (!IsInside(e.target, CanonicalRoot(physical).native())) {
      if (!S_ISREG(st.st_mode) || !(st.st_mode & S_IXUSR)) return std::nullopt;
      e.program_link = true;
    }
  }
  if (S_ISDIR(st.st_mode)) {
    e.directory = true;
  } else if (S_ISREG(st.st_mode)) {
    e.size = std::uintmax_t(st.st_size);
  } else {
    return std::nullopt;
  }
  e.name = std::move(name);
  e.host_name = host_name;
  e.mtime = st.st_mtime;
  return e;
}

// The entry of host name `host_name`, which folds to DOS name `name`, in folder `dir` of drive
// `physical` (open as `dir_fd`, or AT_FDCWD): one stat, two for a link.
std::optional<Seen> EntryNamed(std::string name, std::string_view dir, int dir_fd,
                               const std::string& host_name, char physical, Tried* tried) {
  // A listing names its entries by the open folder, and needs the full path of a link only.
  std::string full;
  if (dir_fd == AT_FDCWD) full = Join(dir, host_name);
  const char* at = dir_fd == AT_FDCWD ? full.c_str() : host_name.c_str();
  struct stat st {};
  const bool there = ::fstatat(dir_fd, at, &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (tried) *tried = Tried{true, there && S_ISLNK(st.st_mode)};
  if (!there) return std::nullopt;
  if (full.empty() && S_ISLNK(st.st_mode)) full = Join(dir, host_name);
  return EntryAt(std::move(name), full, host_name, physical, st);
}

// The same for a host name DOS may see, as it folds to a DOS name that is no device.
std::optional<Seen> EntryOf(std::string_view dir, int dir_fd, const std::string& host_name,
                            char physical, Tried* tried = nullptr) {
  auto name = CanonicalName(host_name);
  if (!name || IsDeviceName(*name)) return std::nullopt;
  return EntryNamed(std::move(*name), dir, dir_fd, host_name, physical, tried);
}

HostEntry HostEntryOf(std::string_view dir, Seen&& s) {
  HostEntry e;
  e.entry = Join(dir, s.host_name);
  if (s.program_link) {
    e.program = std::move(s.target);
    e.host = e.entry;
  } else {
    e.host = s.target.empty() ? e.entry : std::move(s.target);
  }
  e.name = std::move(s.name);
  e.directory = s.directory;
  e.program_link = s.program_link;
  e.size = s.size;
  e.mtime = s.mtime;
  return e;
}

// An open host folder, closed when it goes.
struct Folder {
  explicit Folder(const char* dir) : d(::opendir(dir)) {}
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

// The bytes a DOS name may hold, by value: every name a lookup meets is checked byte by byte.
constexpr std::array<bool, 256> kNameChars = [] {
  std::array<bool, 256> ok{};
  for (std::size_t c = 0x80; c < ok.size(); ++c) ok[c] = true;
  for (unsigned char c = 'A'; c <= 'Z'; ++c) ok[c] = ok[c - 'A' + 'a'] = true;
  for (unsigned char c = '0'; c <= '9'; ++c) ok[c] = true;
  for (char c : std::string_view("!#$%&'()-@^_`{}~")) ok[static_cast<unsigned char>(c)] = true;
  return ok;
}();
}  // namespace

bool IsDosNameChar(char ch) {
  return kNameChars[static_cast<unsigned char>(ch)];
}

std::optional<std::string> CanonicalName(std::string_view name, bool wildcards) {
  const std::size_t dot = name.find('.');
  const std::size_t base = std::min(dot, name.size());
  const std::size_t ext = dot == std::string_view::npos ? 0 : name.size() - dot - 1;
  if (base == 0 || base > 8 || ext > 3) return std::nullopt;
  char out[12];  // "NAME1234.EXT"
  std::size_t at = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (i == dot) {
      if (ext) out[at++] = '.';
      continue;
    }
    // A second dot is no name character either.
    if (!kNameChars[static_cast<unsigned char>(c)] && !(wildcards && (c == '*' || c == '?')))
      return std::nullopt;
    out[at++] = Upper(c);
  }
  return std::string(out, at);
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
    out.parts = std::move(*cur);
  }
  if (out.bare_drive) return use == PathUse::Directory ? err::kNone : err::kPathNotFound;

  // The components in turn; the leading separator (absolute path) starts at the root. An
  // empty component is refused ("A\\B"), but for a trailing separator, which only a
  // directory may have.
  std::size_t i = IsSeparator(text.front()) ? 1 : 0;
  out.parts.reserve(out.parts.size() + 4);
  for (bool first = true;; first = false) {
    std::size_t j = i;
    while (j < text.size() && !IsSeparator(text[j])) ++j;
    const std::string_view c = text.substr(i, j - i);
    const bool last = j == text.size();
    if (c.empty()) {
      if (!last) return err::kPathNotFound;
      if ((!first || i > 0) && use != PathUse::Directory) return err::kPathNotFound;
      break;
    }
    if (last && use == PathUse::Pattern && (c == "." || c == "..")) {
      out.parts.emplace_back(c);
    } else if (c == "..") {
      if (!out.parts.empty()) out.parts.pop_back();
    } else if (c != ".") {
      auto name = CanonicalName(c, last && use == PathUse::Pattern);
      if (!name) return last ? bad_last : err::kPathNotFound;
      out.parts.push_back(std::move(*name));
    }
    if (last) break;
    i = j + 1;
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

namespace {
// The host folder of each drive letter's root, worked out from the machine's folder and the
// drive's host setting and kept with them: a slot is worked out again when either differs from
// what it was worked out from (another machine loaded, a drive given another folder, a state
// read again whose settings differ). Its resolved form is kept as long: a link on the way to a
// drive's folder that the host points elsewhere while a process runs is not followed anew.
struct DriveRoot {
  bool known = false;
  std::string machine_folder;  // what it was worked out from
  std::string host_setting;
  fs::path folder;  // DriveRootFolder
  bool resolved = false;
  fs::path canonical;  // CanonicalRoot
};

DriveRoot& RootSlot(char physical) {
  static std::array<DriveRoot, 27> roots;  // A: to Z:, and one for a letter that is none
  const char letter = Upper(physical);
  const bool lettered = letter >= 'A' && letter <= 'Z';
  DriveRoot& r = roots[lettered ? std::size_t(letter - 'A') : 26];
  const Machine& m = machine();
  const DriveConfig* d = DriveOf(letter);
  static const fs::path kNoHost;
  const fs::path& host = d ? d->host : kNoHost;
  if (lettered && r.known && r.machine_folder == m.folder.native() &&
      r.host_setting == host.native())
    return r;
  r = DriveRoot{};
  r.known = true;
  r.machine_folder = m.folder.native();
  r.host_setting = host.native();
  const std::string folder = host.empty() ? std::string("drives/") + letter : host.native();
  r.folder = folder.starts_with('/') ? folder : Join(m.folder.native(), folder);
  return r;
}

// Every lookup starts from it and resolving it takes system calls, so it is resolved once for
// its slot.
const DriveRoot& ResolvedRoot(char physical) {
  DriveRoot& r = RootSlot(physical);
  if (!r.resolved) {
    std::error_code ec;
    fs::path root = platform::detail::ResolvedFolder(r.folder, ec);
    if (ec) {
      r.canonical = r.folder;  // tried again next time
    } else {
      r.canonical = std::move(root);
      r.resolved = true;
    }
  }
  return r;
}
}  // namespace

const fs::path& DriveRootFolder(char physical) {
  return RootSlot(physical).folder;
}

// --- Host entries --------------------------------------------------------------------------

const fs::path& CanonicalRoot(char physical) {
  return ResolvedRoot(physical).canonical;
}

namespace {
// The DOS-visible entries of a host folder, one per DOS name.
std::vector<Seen> ListSeen(char physical, const fs::path& dir) {
  std::vector<Seen> out;
  Folder folder(dir.c_str());
  if (!folder.d) return out;
  const int fd = ::dirfd(folder.d);
  while (const dirent* de = ::readdir(folder.d)) {
    if (IsDotName(de->d_name)) continue;
    if (auto e = EntryOf(dir.native(), fd, de->d_name, physical)) out.push_back(std::move(*e));
  }
  // Several host names can fold to one DOS name: the one already in upper case wins, then the
  // first by host name, so the choice does not depend on the host's listing order.
  std::sort(out.begin(), out.end(), [](const Seen& a, const Seen& b) {
    if (a.name != b.name) return a.name < b.name;
    bool au = a.host_name == a.name, bu = b.host_name == b.name;
    if (au != bu) return au;
    return a.host_name < b.host_name;
  });
  out.erase(std::unique(out.begin(), out.end(),
                        [](const Seen& a, const Seen& b) { return a.name == b.name; }),
            out.end());
  return out;
}
}  // namespace

std::vector<ListedEntry> ListDosEntries(char physical, const fs::path& dir) {
  std::vector<ListedEntry> out;
  for (Seen& e : ListSeen(physical, dir)) {
    ListedEntry l;
    l.name = std::move(e.name);
    l.host_name = std::move(e.host_name);
    if (!e.program_link) l.target = std::move(e.target);
    l.directory = e.directory;
    l.program_link = e.program_link;
    l.size = e.size;
    l.mtime = e.mtime;
    out.push_back(std::move(l));
  }
  return out;
}

std::vector<HostEntry> ListHostDirectory(char physical, const fs::path& dir) {
  std::vector<HostEntry> out;
  for (Seen& e : ListSeen(physical, dir)) out.push_back(HostEntryOf(dir.native(), std::move(e)));
  return out;
}

namespace {
// The host names of one folder by the DOS name each folds to, for lookups of a name that is
// not there in upper case. A folder's entries can't change without a new change time, so an
// index stays good while the folder's stamp does, once the stamp is older than a tick of the
// host's file times: a change made later, by this run, a child or another process on the
// host, gets a newer time. A listing within a tick of the folder's last change could see a
// stamp that the next change repeats, so it serves the lookup (or search) that made it only.
struct NameIndex {
  std::string dir;
  std::uint64_t serial = 0;  // which listing it holds, for a search that keeps it
  timespec mtime{}, ctime{};
  ino_t inode = 0;
  bool settled = false;  // the stamp was older than a tick when the folder was listed
  std::map<std::string, std::vector<std::string>> names;  // host names in their order
};

// A tick of file times: a tenth of a second where they have a fraction (the kernel's clock
// tick is far shorter), two seconds where they come in whole seconds (the coarsest hosts).
constexpr std::int64_t kFineTickNs = 100'000'000;
constexpr std::int64_t kCoarseTickNs = 2'000'000'000;
// A PATH search goes through a few folders again and again.
constexpr std::size_t kIndexes = 8;

std::int64_t Ns(const timespec& t) {
  return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

bool Settled(const struct stat& st) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const bool fine = st.st_mtim.tv_nsec != 0 || st.st_ctim.tv_nsec != 0;
  return Ns(now) - std::max(Ns(st.st_mtim), Ns(st.st_ctim)) > (fine ? kFineTickNs : kCoarseTickNs);
}

std::array<NameIndex, kIndexes> g_indexes;

const NameIndex* IndexOf(const std::string& dir) {
  static std::size_t next = 0;  // the slot a new folder takes, in turn
  static std::uint64_t listings = 0;
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return nullptr;
  NameIndex* slot = nullptr;
  for (NameIndex& index : g_indexes)
    if (index.dir == dir) slot = &index;
  if (slot && slot->settled && slot->inode == st.st_ino && Ns(slot->mtime) == Ns(st.st_mtim) &&
      Ns(slot->ctime) == Ns(st.st_ctim))
    return slot;
  Folder folder(dir.c_str());
  if (!folder.d) return nullptr;
  NameIndex fresh;
  fresh.dir = dir;
  fresh.serial = ++listings;
  fresh.mtime = st.st_mtim;
  fresh.ctime = st.st_ctim;
  fresh.inode = st.st_ino;
  fresh.settled = Settled(st);
  while (const dirent* de = ::readdir(folder.d)) {
    if (IsDotName(de->d_name)) continue;
    if (auto name = CanonicalName(de->d_name)) fresh.names[*name].emplace_back(de->d_name);
  }
  for (auto& [name, hosts] : fresh.names) std::sort(hosts.begin(), hosts.end());
  if (!slot) {
    slot = &g_indexes[next];
    next = (next + 1) % kIndexes;
  }
  *slot = std::move(fresh);
  return slot;
}

// The index of `dir` kept from an earlier lookup, if its folder is still as it was listed.
const NameIndex* KeptIndex(const std::string& dir) {
  for (const NameIndex& index : g_indexes) {
    if (index.dir != dir || !index.settled) continue;
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || index.inode != st.st_ino ||
        Ns(index.mtime) != Ns(st.st_mtim) || Ns(index.ctime) != Ns(st.st_ctim))
      return nullptr;
    return &index;
  }
  return nullptr;
}

// The index a search holds of its folder `dir`: one kept from before, looked at once in the
// search, or one the search listed; it lasts the search, whatever the index's own rules.
const NameIndex* SearchIndex(const std::string& dir, DirectorySearch& search) {
  if (search.host != dir) return nullptr;
  if (!search.index_looked) {
    search.index_looked = true;
    if (const NameIndex* kept = KeptIndex(dir)) search.index = kept->serial;
  }
  if (!search.index) return nullptr;
  for (const NameIndex& index : g_indexes)
    if (index.serial == search.index) return &index;
  return nullptr;
}

// IndexOf, noted in the search of that folder.
const NameIndex* IndexFor(const std::string& dir, DirectorySearch* search) {
  const NameIndex* index = IndexOf(dir);
  if (search && search->host == dir) search->index = index ? index->serial : 0;
  return index;
}

void NoteTried(DirectorySearch* search, const std::string& dir, const std::string& name,
               Tried tried) {
  if (!search || search->host != dir) return;
  if (!tried.looked) {
    search->tried.clear();
    return;
  }
  search->tried = name;
  search->tried_link = tried.link;
}

// The entry of another host spelling of canonical DOS name `name` in folder `dir` than the name
// itself, the first by host name, from the folder's index (the host names that fold to it, when
// the caller has them).
std::optional<Seen> OtherSpelling(const std::string& dir, const std::string& name, char physical,
                                  DirectorySearch* search,
                                  const std::vector<std::string>* hosts = nullptr) {
  if (!hosts) {
    const NameIndex* index = IndexFor(dir, search);
    if (!index) return std::nullopt;
    auto it = index->names.find(name);
    if (it == index->names.end()) return std::nullopt;
    hosts = &it->second;
  }
  for (const std::string& host : *hosts) {
    if (host == name) continue;
    if (auto other = EntryOf(dir, AT_FDCWD, host, physical)) return other;
  }
  return std::nullopt;
}

// The entry ListHostDirectory would give for canonical DOS name `name`, without making entries
// of the others: the host name in upper case when it makes one, else the first other spelling
// by host name. A search that holds an index of the folder takes what is there from it, and
// looks at no name that is not.
std::optional<Seen> FindIn(const std::string& dir, const std::string& name, char physical,
                           DirectorySearch* search = nullptr) {
  const NameIndex* index = search ? SearchIndex(dir, *search) : nullptr;
  const std::vector<std::string>* hosts = nullptr;
  if (index) {
    auto it = index->names.find(name);
    if (it == index->names.end()) {
      NoteTried(search, dir, name, Tried{true, false});
      return std::nullopt;
    }
    hosts = &it->second;
  }
  if (!hosts || std::find(hosts->begin(), hosts->end(), name) != hosts->end()) {
    Tried tried;
    auto e =
        IsDeviceName(name) ? std::nullopt : EntryNamed(name, dir, AT_FDCWD, name, physical, &tried);
    NoteTried(search, dir, name, tried);
    if (e) return e;
  } else {
    NoteTried(search, dir, name, Tried{true, false});
  }
  return OtherSpelling(dir, name, physical, search, hosts);
}

// HostDirectory with the folder as text.
ErrorCode HostFolder(char physical, std::span<const std::string> parts, std::string& dir) {
  const std::string& root = CanonicalRoot(physical).native();
  dir.reserve(root.size() + 13 * parts.size() + 1);
  dir = root;
  for (const auto& p : parts) {
    const std::size_t at = dir.size();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    dir += p;
    // A folder under its own DOS name, as DOS makes them: one stat, nothing else to decide.
    struct stat st {};
    const bool there = !IsDeviceName(p) && ::lstat(dir.c_str(), &st) == 0;
    if (there && S_ISDIR(st.st_mode)) continue;
    std::optional<Seen> e;
    if (there) e = EntryAt(p, dir, p, physical, st);
    dir.resize(at);
    if (!e) e = OtherSpelling(dir, p, physical, nullptr);
    if (!e || !e->directory) return err::kPathNotFound;
    if (!e->target.empty()) {
      dir = std::move(e->target);
      continue;
    }
    if (!dir.empty() && dir.back() != '/') dir += '/';
    dir += e->host_name;
  }
  return err::kNone;
}

// HostFolder, once for each directory of a search, into `search.host`.
ErrorCode SearchFolder(char physical, std::span<const std::string> parts, DirectorySearch& search) {
  if (!search.resolved || search.drive != physical ||
      !std::equal(parts.begin(), parts.end(), search.parts.begin(), search.parts.end())) {
    search.drive = physical;
    search.parts.assign(parts.begin(), parts.end());
    search.error = HostFolder(physical, parts, search.host);
    search.resolved = true;
    search.index_looked = false;
    search.index = 0;
    search.tried.clear();
  }
  return search.error;
}

std::span<const std::string> DirectoryParts(const DosPath& path) {
  return {path.parts.data(), path.parts.empty() ? 0 : path.parts.size() - 1};
}
}  // namespace

ErrorCode HostDirectory(char physical, const std::vector<std::string>& parts, fs::path& dir) {
  std::string folder;
  const ErrorCode e = HostFolder(physical, parts, folder);
  dir = std::move(folder);
  return e;
}

ErrorCode LocateEntry(const DosPath& path, std::string& parent_dir, std::optional<HostEntry>& found,
                      DirectorySearch* search) {
  found.reset();
  if (path.parts.empty()) {
    parent_dir = CanonicalRoot(path.drive).native();
    HostEntry entry;
    entry.host = parent_dir;
    entry.directory = true;
    found = std::move(entry);
    return err::kNone;
  }
  ErrorCode e;
  if (search) {
    e = SearchFolder(path.drive, DirectoryParts(path), *search);
    parent_dir = search->host;
  } else {
    e = HostFolder(path.drive, DirectoryParts(path), parent_dir);
  }
  if (e == err::kNone)
    if (auto s = FindIn(parent_dir, path.parts.back(), path.drive, search))
      found = HostEntryOf(parent_dir, std::move(*s));
  return e;
}

ErrorCode LocateEntry(const DosPath& path, fs::path& parent_dir, std::optional<HostEntry>& found,
                      DirectorySearch* search) {
  std::string parent;
  const ErrorCode e = LocateEntry(path, parent, found, search);
  parent_dir = std::move(parent);
  return e;
}

ErrorCode NewEntryPath(const fs::path& dir, const std::string& name, fs::path& host) {
  host = dir / name;
  std::error_code ec;
  fs::file_status st = fs::symlink_status(host, ec);
  return fs::exists(st) ? err::kPathNotFound : err::kNone;
}

ErrorCode MakeHostDirectory(char physical, const std::vector<std::string>& parts, fs::path& dir) {
  std::string folder = CanonicalRoot(physical).native();
  std::error_code ec;
  fs::create_directories(folder, ec);  // a drive's root folder may not exist yet
  for (const auto& p : parts) {
    if (auto e = FindIn(folder, p, physical)) {
      if (!e->directory) return err::kPathNotFound;
      folder = e->target.empty() ? Join(folder, e->host_name) : std::move(e->target);
      continue;
    }
    fs::path next;
    if (ErrorCode e = NewEntryPath(folder, p, next)) return e;
    if (!fs::create_directory(next, ec) || ec) return err::kPathNotFound;
    folder = next.native();
  }
  dir = std::move(folder);
  return err::kNone;
}

std::optional<std::filesystem::path> GoneProgramOf(const DosPath& path, DirectorySearch* search) {
  if (path.parts.empty()) return std::nullopt;
  const DosPath phys = ToPhysical(path);
  std::string own;
  const std::string* dir = &own;
  if (search) {
    if (SearchFolder(phys.drive, DirectoryParts(phys), *search) != err::kNone) return std::nullopt;
    dir = &search->host;
    // The search's lookup of this name looked at it a moment ago.
    if (search->tried == phys.parts.back() && !search->tried_link) return std::nullopt;
  } else if (HostFolder(phys.drive, DirectoryParts(phys), own) != err::kNone) {
    return std::nullopt;
  }
  const std::string link = Join(*dir, phys.parts.back());
  struct stat st {};
  if (::lstat(link.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
  if (::stat(link.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(link.c_str(), X_OK) == 0)
    return std::nullopt;
  std::error_code ec;
  return fs::read_symlink(link, ec);
}

std::optional<std::filesystem::path> GoneProgramOf(std::string_view path, DirectorySearch* search) {
  DosPath p;
  if (ParseDosPath(path, PathUse::File, p) != err::kNone) return std::nullopt;
  return GoneProgramOf(p, search);
}

}  // namespace lb::platform::dos
