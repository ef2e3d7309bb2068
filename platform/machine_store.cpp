// The state files read and stored. Old-or-new for both files together rests on the order of
// the syncs: the new files are on the disk before the marker that promises them, the marker
// and their names before either replaces an old file, and the renames before the marker goes.
// A load finishes a save only when the files are what its marker promises.
#include "platform/detail/machine_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/detail/host_file.h"
#include "platform/guest.h"
#include "platform/machine.h"

namespace lb::platform::detail {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMarkerHeader = "lanternbrook state";
constexpr const char* kMarkerEnd = "end";  // the marker's last line: one cut short has none

std::string NewOf(const std::string& p) {
  return p + ".new";
}

bool AllZero(const std::uint8_t* p, std::size_t n) {
  return n == 0 || (p[0] == 0 && std::memcmp(p, p + 1, n - 1) == 0);
}

// Summed from the pages that hold data, so that an image is summed without looking at the
// others.
std::uint64_t ChecksumOf(std::string_view bytes) {
  Checksum sum;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  for (std::size_t at = 0, i = 0; at < bytes.size(); at += kPageBytes, ++i) {
    std::size_t n = std::min(kPageBytes, bytes.size() - at);
    if (!AllZero(p + at, n)) sum.Block(i, p + at, n);
  }
  return sum.Value();
}

// The marker's line for one file a save replaces.
std::string MarkerLine(const char* file, std::size_t size, std::uint64_t sum) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s %zu %016" PRIx64 "\n", file, size, sum);
  return buf;
}

[[noreturn]] void Fail(const std::string& p, const char* what, int e) {
  throw MachineError(p + ": " + what + ": " + std::strerror(e));
}

// A new file written by `fill`, synced and closed; removed again when any step fails.
template <typename Fill>
void WriteSynced(const std::string& p, Fill fill) {
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail(p, "can't write", errno);
  bool ok = fill(fd) && ::fdatasync(fd) == 0;
  int e = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (!ok) {
    ::unlink(p.c_str());
    Fail(p, "can't write", e);
  }
}

void SyncFolder(const fs::path& folder) {
  if (!SyncEntry(folder)) Fail(folder.native(), "can't store the state", errno);
}

bool Exists(const std::string& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0;
}

std::string ReadAll(const std::string& p, bool& ok) {
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  ok = false;
  if (fd < 0) return {};
  std::string text;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= off_t(2 * kMemoryBytes)) {
    text.resize(std::size_t(st.st_size));
    ok = ReadAt(fd, text.data(), text.size(), 0);
  }
  ::close(fd);
  return text;
}

// Whether `p` holds `size` bytes with checksum `sum`.
bool Holds(const std::string& p, std::size_t size, std::uint64_t sum) {
  bool ok = false;
  std::string bytes = ReadAll(p, ok);
  return ok && bytes.size() == size && ChecksumOf(bytes) == sum;
}

// Compares bytes [from, to) of a page with what the file holds there (nullptr: zeroes).
bool SameBytes(const std::uint8_t* now, const std::uint8_t* was, std::size_t from, std::size_t to) {
  return was ? std::memcmp(now + from, was + from, to - from) == 0 : AllZero(now + from, to - from);
}

// A state file opened for reading, `st` its status, from what its open gave (`fd`, or -1 and
// the open's errno). Throws for one that is missing, can't be read or is no plain file (saying
// it is not `what`).
int CheckedStateFile(const std::string& p, int fd, int open_error, const char* what,
                     struct stat& st) {
  if (fd < 0) {
    if (open_error == ENOENT) throw MachineError(p + " is missing");
    Fail(p, "can't read", open_error);
  }
  if (::fstat(fd, &st) != 0) {
    int e = errno;
    ::close(fd);
    Fail(p, "can't read", e);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw MachineError(p + " is " + (S_ISDIR(st.st_mode) ? "a folder" : "not a plain file") +
                       ", not " + what);
  }
  return fd;
}

}  // namespace

std::optional<std::string> ReadConfigText(const std::string& cfg, struct stat& st) {
  int fd = ::open(cfg.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return std::nullopt;
  fd = CheckedStateFile(cfg, fd, errno, "the machine's settings file", st);
  std::string text(std::size_t(st.st_size), '\0');
  bool ok = ReadAt(fd, text.data(), text.size(), 0);
  int e = errno;
  ::close(fd);
  if (!ok) Fail(cfg, "can't read", e ? e : EIO);
  return text;
}

int OpenImage(const std::string& img) {
  const int fd = ::open(img.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) throw MachineError(img + " is missing");
  return fd;
}

void ReadImage(const std::string& img, int fd, int open_error, Memory& into, struct stat& st) {
  fd = CheckedStateFile(img, fd, open_error, "a machine's memory image", st);
  if (st.st_size != off_t(kMemoryBytes)) {
    ::close(fd);
    throw MachineError(img + ": " + std::to_string(st.st_size) + " bytes, a machine's memory is " +
                       std::to_string(kMemoryBytes));
  }
  try {
    into.MapFile(fd);  // the memory keeps the descriptor
  } catch (const std::bad_alloc&) {
    throw MachineError(img + ": can't map it into memory");
  }
}

bool ImageUnchanged(const fs::path& folder, const Memory& memory, bool mapped_is_stored) {
  constexpr std::size_t kTicks = Memory::Lin(kBiosDataSeg, offsetof(BiosData, timer_ticks));
  static_assert(kTicks + 4 <= kPageBytes);
  const std::bitset<kPages> written = memory.PagesWritten();
  if (written.none()) return true;
  const bool own = !mapped_is_stored || memory.MappedFile() < 0;
  const int fd =
      own ? ::open(FileOf(folder, kMemoryFile).c_str(), O_RDONLY | O_CLOEXEC) : memory.MappedFile();
  if (fd < 0) return false;
  bool same = true;
  std::uint8_t was[kPageBytes];
  // A run writes a few pages at the bottom of the memory, and the screen's.
  for (std::size_t i = 0, left = written.count(); same && left > 0; ++i) {
    if (!written[i]) continue;  // still the file's page
    --left;
    const std::uint8_t* now = memory.Data() + i * kPageBytes;
    same = ReadAt(fd, was, kPageBytes, off_t(i * kPageBytes)) &&
           (i == 0 ? SameBytes(now, was, 0, kTicks) && SameBytes(now, was, kTicks + 4, kPageBytes)
                   : SameBytes(now, was, 0, kPageBytes));
  }
  if (own) ::close(fd);
  return same;
}

void Store(const fs::path& folder, const std::string* config_text, const Memory* memory) {
  if (!config_text && !memory) return;
  const std::string cfg = FileOf(folder, kConfigFile), img = FileOf(folder, kMemoryFile);
  std::string marker = std::string(kMarkerHeader) + "\n";
  if (config_text) {
    WriteSynced(NewOf(cfg),
                [&](int fd) { return WriteAt(fd, config_text->data(), config_text->size(), 0); });
    marker += MarkerLine(kConfigFile, config_text->size(), ChecksumOf(*config_text));
  }

  // Pages of zeroes are left as holes, which read back as zeroes: most of a machine's memory
  // is unused.
  if (memory) {
    Checksum image_sum;
    const std::bitset<kPages> in_use = memory->PagesInUse();
    WriteSynced(NewOf(img), [&](int fd) {
      const std::uint8_t* bytes = memory->Data();
      std::size_t run = 0, run_pages = 0;  // data pages waiting to be written in one piece
      auto flush = [&] {
        bool ok = run_pages == 0 || WriteAt(fd, bytes + run * kPageBytes, run_pages * kPageBytes,
                                            off_t(run * kPageBytes));
        run_pages = 0;
        return ok;
      };
      for (std::size_t i = 0; i < kPages; ++i) {
        const std::uint8_t* page = bytes + i * kPageBytes;
        if (!in_use[i] || AllZero(page, kPageBytes)) {
          if (!flush()) return false;
          continue;
        }
        if (run_pages == 0) run = i;
        ++run_pages;
        image_sum.Block(i, page, kPageBytes);
      }
      return flush() && ::ftruncate(fd, off_t(kMemoryBytes)) == 0;
    });
    marker += MarkerLine(kMemoryFile, kMemoryBytes, image_sum.Value());
  }

  marker += std::string(kMarkerEnd) + "\n";
  const std::string commit = FileOf(folder, kCommitFile);
  WriteSynced(commit, [&](int fd) { return WriteAt(fd, marker.data(), marker.size(), 0); });
  SyncFolder(folder);
  bool ok = !config_text || ::rename(NewOf(cfg).c_str(), cfg.c_str()) == 0;
  ok = ok && (!memory || ::rename(NewOf(img).c_str(), img.c_str()) == 0);
  if (!ok) Fail(cfg, "can't store", errno);
  SyncFolder(folder);
  std::remove(commit.c_str());
}

void Recover(const fs::path& folder) {
  const char* const names[] = {kConfigFile, kMemoryFile};
  const std::string commit = FileOf(folder, kCommitFile);
  struct stat st {};
  if (::lstat(commit.c_str(), &st) != 0) {
    // No save got as far as its marker: what one cut short before it left goes. (Each name in
    // turn takes the marker's place after the folder's.)
    std::string left = commit;
    const std::size_t name_at = left.size() - std::strlen(kCommitFile);
    for (const char* name : names) {
      left.replace(name_at, std::string::npos, name).append(".new");
      std::remove(left.c_str());
    }
    return;
  }
  const std::string files[] = {FileOf(folder, kConfigFile), FileOf(folder, kMemoryFile)};
  // What the marker promises: a line for each file the save replaces, in the files' order,
  // checked on the new file, or on the old name once renamed.
  bool ok = false;
  const std::string text = ReadAll(commit, ok);
  const auto lines = Fields(text, '\n');
  ok = ok && lines[0] == kMarkerHeader;
  bool promised[2] = {false, false}, ended = false;
  std::size_t next = 0;
  for (std::size_t l = 1; ok && !ended && l < lines.size(); ++l) {
    ended = lines[l] == kMarkerEnd;
    if (ended) break;
    // "<name> <size> <hex sum>"
    const auto fields = Words(lines[l]);
    std::size_t size = 0;
    std::uint64_t sum = 0;
    ok = fields.size() == 3 && WholeNumber(fields[1], size) && WholeNumber(fields[2], sum, 16);
    const std::string_view name = ok ? fields[0] : std::string_view();
    while (ok && next < 2 && name != names[next]) ++next;
    ok = ok && next < 2 &&
         Holds(Exists(NewOf(files[next])) ? NewOf(files[next]) : files[next], size, sum);
    if (ok) promised[next++] = true;
  }
  ok = ok && ended && (promised[0] || promised[1]);
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string& f = files[i];
    if (ok && promised[i] && Exists(NewOf(f))) {
      if (::rename(NewOf(f).c_str(), f.c_str()) != 0) Fail(f, "can't finish a save", errno);
    } else {
      std::remove(NewOf(f).c_str());  // not promised: a leftover of a save cut short earlier
    }
  }
  if (ok) SyncFolder(folder);
  std::remove(commit.c_str());
}

std::string CommitMarker(std::string_view config_text, std::string_view image) {
  return std::string(kMarkerHeader) + "\n" +
         MarkerLine(kConfigFile, config_text.size(), ChecksumOf(config_text)) +
         MarkerLine(kMemoryFile, image.size(), ChecksumOf(image)) + kMarkerEnd + "\n";
}

void WriteSmallFile(const fs::path& p, std::string_view text) {
  WriteSynced(p.native(), [&](int fd) { return WriteAt(fd, text.data(), text.size(), 0); });
}

}  // namespace lb::platform::detail
