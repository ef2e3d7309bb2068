// The drives' undo journal (detail/drive_journal.h). What a run that changes no file does not
// call is marked cold, which keeps it out of the pages such a run goes through.
//
// The file is made once, written whole, and kept: a step overwrites blocks the file has, so
// that its syncs carry data only and no change of the file's size or place. It holds a head
// that names the step and the state files it began on, then one record a change, each with the
// step's number and closed by a checksum, so that a record cut short by a kill or a power cut,
// or one left from an earlier step, counts as none (a change waits for its record). A step ends
// when its head is wiped. Playback undoes the last record first and wipes each record once its
// undo is synced, so a playback cut short goes on where it stopped.
#include "platform/detail/drive_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/detail/host_file.h"
#include "platform/detail/machine_store.h"
#include "platform/machine.h"

namespace lb::platform::detail::journal {

namespace fs = std::filesystem;

namespace {

// What a record puts back.
enum class Kind : std::uint32_t {
  Content = 1,     // a file's bytes and time from before its first change or its removal
  Size = 2,        // a file only added to: cut back to its old size
  Created = 3,     // an entry the step made: removed
  Renamed = 4,     // renamed from `path` to `aux`: renamed back
  Link = 5,        // a removed link: made again, to `aux`
  RemovedDir = 6,  // a removed empty folder: made again
};

constexpr char kMagic[8] = {'L', 'B', 'U', 'N', 'D', 'O', '0', '2'};
constexpr std::uint32_t kRecordMagic = 0x5245434Bu;
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::uint32_t kMaxName = 4096;
constexpr off_t kArea = 64 * 1024;  // what the file is made with; a larger step grows it

// A state file as it stands: a save puts a new file in its place.
struct Stamp {
  std::uint64_t dev, ino;
  std::int64_t mtime_sec, mtime_nsec;
};

struct Head {
  char magic[8];
  std::uint64_t step;  // carried by the step's records
  Stamp cfg, img;      // the state files the step began on
  std::uint64_t sum;
};

// Followed by the names (path, then aux), `data_len` bytes and the record's checksum.
struct RecordHead {
  std::uint32_t magic;
  Kind kind;
  std::uint32_t path_len, aux_len;
  std::uint64_t step;
  std::uint64_t data_len;  // Content: the file's bytes
  std::uint64_t size;      // Size: what the file is cut back to
  std::int64_t mtime_sec, mtime_nsec;
};
static_assert(sizeof(Head) == 88 && sizeof(RecordHead) == 56);

[[gnu::cold]] std::uint64_t HeadSum(const Head& h) {
  Checksum sum;
  sum.Block(0, &h, offsetof(Head, sum));
  return sum.Value();
}

[[gnu::cold]] Stamp StampOf(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return {};
  return {st.st_dev, st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

[[gnu::cold]] Head StateHead(const fs::path& folder) {
  Head h{};
  std::memcpy(h.magic, kMagic, sizeof h.magic);
  h.cfg = StampOf(folder / kConfigFile);
  h.img = StampOf(folder / kMemoryFile);
  return h;
}

// A save renames new state files into place, so other files (a number of a file since gone
// can come back, not with the same time) tell that one got through.
[[gnu::cold]] bool SameState(const Head& a, const Head& b) {
  auto same = [](const Stamp& x, const Stamp& y) {
    return x.dev == y.dev && x.ino == y.ino && x.mtime_sec == y.mtime_sec &&
           x.mtime_nsec == y.mtime_nsec;
  };
  return same(a.cfg, b.cfg) && same(a.img, b.img);
}

// Wipes the head or a record: what follows it no longer counts.
[[gnu::cold]] bool Wipe(int fd, off_t at, std::size_t n, bool sync) {
  const Head none{};
  return WriteAt(fd, &none, std::min(n, sizeof none), at) && (!sync || ::fdatasync(fd) == 0);
}

[[noreturn]] void Fail(const fs::path& p, const char* what, int e) {
  throw MachineError(p.string() + ": " + what + ": " + std::strerror(e));
}

// How far the journal puts an entry back already.
enum class Cover : std::uint8_t {
  Created,  // the step made it: removed, whatever it holds now
  Content,  // its bytes are kept
  Size,     // its old size is kept: only what lies beyond may change
};
struct Covered {
  Cover how;
  std::uint64_t size = 0;
};

struct Step {
  int fd = -1;  // the journal, open while the step has records
  fs::path folder;
  std::uint64_t id = 0;
  off_t end = 0;
  off_t last_start = -1;    // where the last record began
  std::string last_create;  // the entry that record makes, when it makes one
  std::map<std::string, Covered> covered;
  std::set<std::string> files, folders;  // synced at the commit
};
// Made with a step's first record: a run that changes no file makes none of it.
Step* current = nullptr;

Step& St() {
  if (!current) current = new Step;
  return *current;
}

void Forget() {
  if (!current) return;
  if (current->fd >= 0) ::close(current->fd);
  delete current;
  current = nullptr;
}

// Paths inside the machine folder are kept relative to it, so a moved machine plays back in
// its new place.
[[gnu::cold]] std::string Stored(const fs::path& p) {
  const std::string& folder = machine().folder.native();
  const std::string& text = p.native();
  if (text.size() > folder.size() + 1 && text.starts_with(folder) && text[folder.size()] == '/')
    return text.substr(folder.size() + 1);
  return text;
}

[[gnu::cold]] fs::path HostOf(const fs::path& folder, const std::string& stored) {
  return !stored.empty() && stored.front() == '/' ? fs::path(stored) : folder / stored;
}

// The journal made the first time (written whole and synced with its name), and the step's
// head written, to be synced with its first record.
[[gnu::cold]] bool Open() {
  if (St().fd >= 0) return true;
  const fs::path folder = machine().folder;
  const fs::path p = folder / kJournalFile;
  int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (ok && st.st_size < kArea) {
    const std::vector<char> zeros(std::size_t(kArea), '\0');
    ok = WriteAt(fd, zeros.data(), zeros.size(), 0) && ::fdatasync(fd) == 0 && SyncEntry(folder);
  }
  Head head = StateHead(folder);
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  head.step = (std::uint64_t(now.tv_sec) * 1000000000u + std::uint64_t(now.tv_nsec)) ^
              (std::uint64_t(::getpid()) << 48);
  head.sum = HeadSum(head);
  ok = ok && WriteAt(fd, &head, sizeof head, 0);
  if (!ok) {
    const int e = errno;
    ::close(fd);
    errno = e;
    return false;
  }
  St().fd = fd;
  St().folder = folder;
  St().id = head.step;
  St().end = off_t(sizeof head);
  return true;
}

// Appends a record, with `r.data_len` bytes read from `data_fd` after its names, and syncs it.
[[gnu::cold]] bool Append(RecordHead r, const std::string& path, const std::string& aux,
                          int data_fd = -1) {
  if (!Open()) return false;
  r.magic = kRecordMagic;
  r.step = St().id;
  r.path_len = std::uint32_t(path.size());
  r.aux_len = std::uint32_t(aux.size());
  const std::string names = path + aux;
  const off_t start = St().end;
  Checksum sum;
  sum.Block(0, &r, sizeof r);
  sum.Block(1, names.data(), names.size());
  off_t at = start + off_t(sizeof r);
  bool ok =
      WriteAt(St().fd, &r, sizeof r, start) && WriteAt(St().fd, names.data(), names.size(), at);
  at += off_t(names.size());
  std::vector<char> buf;
  for (std::uint64_t done = 0, i = 2; ok && done < r.data_len; ++i) {
    const std::size_t n = std::size_t(std::min<std::uint64_t>(kChunk, r.data_len - done));
    buf.resize(n);
    ok = ReadAt(data_fd, buf.data(), n, off_t(done)) && WriteAt(St().fd, buf.data(), n, at);
    sum.Block(i, buf.data(), n);
    done += n;
    at += off_t(n);
  }
  const std::uint64_t value = sum.Value();
  ok = ok && WriteAt(St().fd, &value, sizeof value, at) && ::fdatasync(St().fd) == 0;
  if (!ok) {
    const int e = errno ? errno : EIO;
    // Wiped, the part written can't be taken for a record; the next one goes in its place.
    Wipe(St().fd, start, sizeof r, false);
    errno = e;
    return false;
  }
  St().last_start = start;
  St().last_create.clear();
  St().end = at + off_t(sizeof value);
  return true;
}

[[gnu::cold]] RecordHead Record(Kind kind, const struct stat* st = nullptr) {
  RecordHead r{};
  r.kind = kind;
  if (st) {
    r.mtime_sec = st->st_mtim.tv_sec;
    r.mtime_nsec = st->st_mtim.tv_nsec;
  }
  return r;
}

[[gnu::cold]] bool KeepContent(const fs::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (ok) {
    RecordHead r = Record(Kind::Content, &st);
    r.data_len = std::uint64_t(st.st_size);
    ok = Append(r, Stored(file), "", fd);
  }
  const int e = errno;
  ::close(fd);
  errno = e;
  if (ok) St().covered[file.native()] = {Cover::Content};
  return ok;
}

// --- Playback ------------------------------------------------------------------------------

struct Found {
  RecordHead head;
  std::string path, aux;
  off_t start = 0, data_at = 0;
};

// The records of step `step`, up to the first one that is cut short, damaged or another's.
[[gnu::cold]] std::vector<Found> ReadRecords(int fd, off_t size, std::uint64_t step) {
  std::vector<Found> out;
  std::vector<char> buf;
  for (off_t at = off_t(sizeof(Head));;) {
    Found f;
    f.start = at;
    RecordHead& r = f.head;
    if (size - at < off_t(sizeof r) || !ReadAt(fd, &r, sizeof r, at) || r.magic != kRecordMagic ||
        r.step != step || r.path_len > kMaxName || r.aux_len > kMaxName)
      break;
    std::string names(std::size_t(r.path_len) + r.aux_len, '\0');
    f.data_at = at + off_t(sizeof r + names.size());
    if (size < f.data_at || std::uint64_t(size - f.data_at) < r.data_len + 8 ||
        !ReadAt(fd, names.data(), names.size(), at + off_t(sizeof r)))
      break;
    Checksum sum;
    sum.Block(0, &r, sizeof r);
    sum.Block(1, names.data(), names.size());
    bool ok = true;
    for (std::uint64_t done = 0, i = 2; ok && done < r.data_len; ++i) {
      const std::size_t n = std::size_t(std::min<std::uint64_t>(kChunk, r.data_len - done));
      buf.resize(n);
      ok = ReadAt(fd, buf.data(), n, f.data_at + off_t(done));
      sum.Block(i, buf.data(), n);
      done += n;
    }
    std::uint64_t value = 0;
    const off_t end = f.data_at + off_t(r.data_len);
    if (!ok || !ReadAt(fd, &value, sizeof value, end) || value != sum.Value()) break;
    f.path = names.substr(0, r.path_len);
    f.aux = names.substr(r.path_len);
    out.push_back(std::move(f));
    at = end + off_t(sizeof value);
  }
  return out;
}

[[gnu::cold]] bool CopyBack(int journal, const Found& f, int fd) {
  std::vector<char> buf;
  for (std::uint64_t done = 0; done < f.head.data_len;) {
    const std::size_t n = std::size_t(std::min<std::uint64_t>(kChunk, f.head.data_len - done));
    buf.resize(n);
    if (!ReadAt(journal, buf.data(), n, f.data_at + off_t(done)) ||
        !WriteAt(fd, buf.data(), n, off_t(done)))
      return false;
    done += n;
  }
  return true;
}

// Puts back what one record names; false with errno set. Done again after it already was (a
// playback cut short), each leaves the entry as it is.
[[gnu::cold]] bool Undo(int journal, const Found& f, const fs::path& path, const fs::path& aux) {
  const RecordHead& r = f.head;
  const timespec times[2] = {{0, UTIME_OMIT}, {r.mtime_sec, long(r.mtime_nsec)}};
  struct stat st {};
  const bool there = ::lstat(path.c_str(), &st) == 0;
  switch (r.kind) {
    case Kind::Content:
    case Kind::Size: {
      if (r.kind == Kind::Size && !there) return true;
      const int flags = r.kind == Kind::Content ? O_CREAT | O_TRUNC : 0;
      int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | flags, 0644);
      if (fd < 0) return false;
      bool ok =
          r.kind == Kind::Content ? CopyBack(journal, f, fd) : ::ftruncate(fd, off_t(r.size)) == 0;
      ok = ok && ::futimens(fd, times) == 0 && ::fsync(fd) == 0;
      const int e = errno;
      ::close(fd);
      errno = e;
      return ok;
    }
    case Kind::Created:
      if (!there) return true;
      // A folder that holds what the step did not make keeps it.
      if (S_ISDIR(st.st_mode))
        return ::rmdir(path.c_str()) == 0 || errno == ENOTEMPTY || errno == EEXIST;
      return ::unlink(path.c_str()) == 0;
    case Kind::Renamed: {
      struct stat to {};
      if (there || ::lstat(aux.c_str(), &to) != 0) return true;
      return ::rename(aux.c_str(), path.c_str()) == 0;
    }
    case Kind::Link:
      return there || ::symlink(f.aux.c_str(), path.c_str()) == 0;
    case Kind::RemovedDir:
      return there || ::mkdir(path.c_str(), 0755) == 0;
  }
  return true;
}

// Plays step `step` of the journal `fd` back; "" or what could not be put back. `any`: a record
// was found.
[[gnu::cold]] std::string PlayBack(int fd, off_t size, std::uint64_t step, const fs::path& folder,
                                   bool& any) {
  const std::vector<Found> records = ReadRecords(fd, size, step);
  any = !records.empty();
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    const fs::path path = HostOf(folder, it->path);
    const fs::path aux = it->head.kind == Kind::Renamed ? HostOf(folder, it->aux) : fs::path{};
    bool ok = Undo(fd, *it, path, aux);
    if (ok && !SyncEntry(path.parent_path()) && errno != ENOENT) ok = false;
    if (ok && !aux.empty() && !SyncEntry(aux.parent_path()) && errno != ENOENT) ok = false;
    if (!ok) return path.string() + ": " + std::strerror(errno);
    if (!Wipe(fd, it->start, sizeof(RecordHead), true))
      return (folder / kJournalFile).string() + ": " + std::strerror(errno);
  }
  return {};
}

}  // namespace

[[gnu::cold]] bool BeforeWrite(const fs::path& file, std::uint64_t from) {
  auto c = St().covered.find(file.native());
  if (c == St().covered.end()) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return false;
    if (from >= std::uint64_t(st.st_size)) {
      RecordHead r = Record(Kind::Size, &st);
      r.size = std::uint64_t(st.st_size);
      if (!Append(r, Stored(file), "")) return false;
      St().covered[file.native()] = {Cover::Size, r.size};
    } else if (!KeepContent(file)) {
      return false;
    }
  } else if (c->second.how == Cover::Size && from < c->second.size && !KeepContent(file)) {
    return false;
  }
  St().files.insert(file.native());
  return true;
}

[[gnu::cold]] bool BeforeWriteTo(int fd, const fs::path& known, std::uint64_t from) {
  char link[48];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char name[4096];
  const ssize_t n = ::readlink(link, name, sizeof name - 1);
  if (n <= 0) return BeforeWrite(known, from);
  const std::string_view now(name, std::size_t(n));
  // DOS names hold no blank, so the mark of a removed file can't be part of one.
  if (now.ends_with(" (deleted)")) return true;
  return BeforeWrite(fs::path(now), from);
}

[[gnu::cold]] bool BeforeCreate(const fs::path& entry) {
  std::vector<fs::path> made{entry};  // the entry and the folders it needs
  for (fs::path p = entry.parent_path(); p.has_relative_path(); p = p.parent_path()) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) == 0) break;
    made.push_back(p);
  }
  for (auto it = made.rbegin(); it != made.rend(); ++it) {
    St().folders.insert(it->parent_path().native());
    auto c = St().covered.find(it->native());
    if (c != St().covered.end() && c->second.how == Cover::Created) continue;
    if (!Append(Record(Kind::Created), Stored(*it), "")) return false;
    St().covered[it->native()] = {Cover::Created};
    if (*it == entry) St().last_create = entry.native();
  }
  return true;
}

[[gnu::cold]] void CreateRefused(const fs::path& entry) {
  struct stat st {};
  if (St().fd < 0 || St().last_create != entry.native() || ::lstat(entry.c_str(), &st) != 0) return;
  // Someone else's entry took the name: the record that would remove it goes.
  if (Wipe(St().fd, St().last_start, sizeof(RecordHead), true)) {
    St().end = St().last_start;
    St().covered.erase(entry.native());
  }
  St().last_create.clear();
}

[[gnu::cold]] bool BeforeRemove(const fs::path& entry) {
  St().folders.insert(entry.parent_path().native());
  auto c = St().covered.find(entry.native());
  if (c != St().covered.end() && c->second.how != Cover::Size) return true;
  struct stat st {};
  if (::lstat(entry.c_str(), &st) != 0) return true;  // the removal fails by itself
  if (S_ISLNK(st.st_mode)) {
    std::error_code ec;
    const fs::path target = fs::read_symlink(entry, ec);
    if (ec) {
      errno = ec.value();
      return false;
    }
    return Append(Record(Kind::Link), Stored(entry), target.native());
  }
  if (S_ISDIR(st.st_mode)) return Append(Record(Kind::RemovedDir), Stored(entry), "");
  return KeepContent(entry);
}

[[gnu::cold]] bool BeforeRename(const fs::path& from, const fs::path& to) {
  if (!Append(Record(Kind::Renamed), Stored(from), Stored(to))) return false;
  St().folders.insert(from.parent_path().native());
  St().folders.insert(to.parent_path().native());
  // What puts the entry (and what lies in it) back goes with it; its old name is free.
  const std::string& f = from.native();
  const std::string& t = to.native();
  auto below = [](const std::string& key, const std::string& p) {
    return key == p || (key.starts_with(p) && key.size() > p.size() && key[p.size()] == '/');
  };
  std::map<std::string, Covered> moved;
  for (auto it = St().covered.begin(); it != St().covered.end();) {
    if (below(it->first, f)) moved[t + it->first.substr(f.size())] = it->second;
    it = below(it->first, f) || below(it->first, t) ? St().covered.erase(it) : std::next(it);
  }
  St().covered.insert(moved.begin(), moved.end());
  std::set<std::string> files;
  for (const auto& file : St().files)
    files.insert(below(file, f) ? t + file.substr(f.size()) : file);
  St().files = std::move(files);
  return true;
}

bool Pending() {
  return current && current->fd >= 0;
}

void SyncChanges() {
  if (!current) return;
  for (const auto& file : St().files) {
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;  // removed since
    const bool ok = ::fsync(fd) == 0;
    const int e = errno;
    ::close(fd);
    if (!ok) Fail(file, "can't sync", e);
  }
  for (const auto& folder : St().folders)
    if (!SyncEntry(folder) && errno != ENOENT) Fail(folder, "can't sync", errno);
}

void Commit(bool state_stored) {
  if (!Pending()) return;
  const fs::path p = St().folder / kJournalFile;
  // Replaced state files mark the step done by themselves; otherwise the wiped head must be on
  // the disk before anything else happens.
  const bool ok = Wipe(St().fd, 0, sizeof(Head), !state_stored);
  const int e = errno;
  Forget();
  if (!ok) Fail(p, "can't end the step", e);
}

namespace {

// A journal found at a load, played back or dropped; closes `fd`.
// A step the journal holds played back or dropped; closes `fd`.
[[gnu::cold]] bool SettleStep(int fd, const Head& head, off_t size, const fs::path& folder,
                              const fs::path& p) {
  bool put_back = false;
  std::string failed;
  if (SameState(head, StateHead(folder))) failed = PlayBack(fd, size, head.step, folder, put_back);
  const bool ok = failed.empty() && Wipe(fd, 0, sizeof head, true);
  const int e = errno;
  ::close(fd);
  if (!failed.empty())
    throw MachineError(failed + ": can't put back what a run that did not end changed (" +
                       p.string() + " keeps it for the next try)");
  if (!ok) Fail(p, "can't end the step", e);
  return put_back;
}

}  // namespace

bool Settle(const fs::path& folder) {
  Forget();
  const std::string p = FileOf(folder, kJournalFile);
  int fd = ::open(p.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) Fail(p, "can't read", errno);
    return false;
  }
  // A head that is wiped, or not whole, holds no step: its first record was not synced yet.
  Head head{};
  struct stat st {};
  if (!ReadAt(fd, &head, sizeof head, 0) || std::memcmp(head.magic, kMagic, sizeof kMagic) != 0 ||
      ::fstat(fd, &st) != 0 || head.sum != HeadSum(head)) {
    ::close(fd);
    return false;
  }
  return SettleStep(fd, head, st.st_size, folder, p);
}

}  // namespace lb::platform::detail::journal
