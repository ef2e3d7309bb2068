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
#include <charconv>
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

fs::path NewOf(const fs::path& p) {
  return fs::path(p.string() + ".new");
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

[[noreturn]] void Fail(const fs::path& p, const char* what, int e) {
  throw MachineError(p.string() + ": " + what + ": " + std::strerror(e));
}

// A new file written by `fill`, synced and closed; removed again when any step fails.
template <typename Fill>
void WriteSynced(const fs::path& p, Fill fill) {
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail(p, "can't write", errno);
  bool ok = fill(fd) && ::fdatasync(fd) == 0;
  int e = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (!ok) {
    std::error_code ec;
    fs::remove(p, ec);
    Fail(p, "can't write", e);
  }
}

void SyncFolder(const fs::path& folder) {
  if (!SyncEntry(folder)) Fail(folder, "can't store the state", errno);
}

std::string ReadAll(const fs::path& p, bool& ok) {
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

// A number of the marker in base `base`, and nothing after it.
template <typename N>
bool Parsed(std::string_view text, N& n, int base) {
  const auto [end, e] = std::from_chars(text.data(), text.data() + text.size(), n, base);
  return e == std::errc() && end == text.data() + text.size();
}

// Whether `p` holds `size` bytes with checksum `sum`.
bool Holds(const fs::path& p, std::size_t size, std::uint64_t sum) {
  bool ok = false;
  std::string bytes = ReadAll(p, ok);
  return ok && bytes.size() == size && ChecksumOf(bytes) == sum;
}

// Compares bytes [from, to) of a page with what the file holds there (nullptr: zeroes).
bool SameBytes(const std::uint8_t* now, const std::uint8_t* was, std::size_t from, std::size_t to) {
  return was ? std::memcmp(now + from, was + from, to - from) == 0 : AllZero(now + from, to - from);
}

// A state file opened for reading, `st` its status. Throws for one that is missing, can't be
// read or is no plain file (saying it is not `what`).
int OpenStateFile(const fs::path& p, const char* what, struct stat& st) {
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) throw MachineError(p.string() + " is missing");
    Fail(p, "can't read", errno);
  }
  if (::fstat(fd, &st) != 0) {
    int e = errno;
    ::close(fd);
    Fail(p, "can't read", e);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw MachineError(p.string() + " is " +
                       (S_ISDIR(st.st_mode) ? "a folder" : "not a plain file") + ", not " + what);
  }
  return fd;
}

}  // namespace

std::string ReadConfigText(const fs::path& cfg, struct stat& st) {
  int fd = OpenStateFile(cfg, "the machine's settings file", st);
  std::string text(std::size_t(st.st_size), '\0');
  bool ok = ReadAt(fd, text.data(), text.size(), 0);
  int e = errno;
  ::close(fd);
  if (!ok) Fail(cfg, "can't read", e ? e : EIO);
  return text;
}

void ReadImage(const fs::path& img, Memory& into, struct stat& st) {
  int fd = OpenStateFile(img, "a machine's memory image", st);
  if (st.st_size != off_t(kMemoryBytes)) {
    ::close(fd);
    throw MachineError(img.string() + ": " + std::to_string(st.st_size) +
                       " bytes, a machine's memory is " + std::to_string(kMemoryBytes));
  }
  try {
    into.MapFile(fd);
  } catch (const std::bad_alloc&) {
    ::close(fd);
    throw MachineError(img.string() + ": can't map it into memory");
  }
  ::close(fd);
}

bool ImageUnchanged(const fs::path& folder, const Memory& memory) {
  constexpr std::size_t kTicks = Memory::Lin(kBiosDataSeg, offsetof(BiosData, timer_ticks));
  static_assert(kTicks + 4 <= kPageBytes);
  const std::bitset<kPages> written = memory.PagesWritten();
  const fs::path img = folder / kMemoryFile;
  int fd = ::open(img.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool same = true;
  std::uint8_t was[kPageBytes];
  for (std::size_t i = 0; same && i < kPages; ++i) {
    if (!written[i]) continue;  // still the file's page
    const std::uint8_t* now = memory.Data() + i * kPageBytes;
    same = ReadAt(fd, was, kPageBytes, off_t(i * kPageBytes)) &&
           (i == 0 ? SameBytes(now, was, 0, kTicks) && SameBytes(now, was, kTicks + 4, kPageBytes)
                   : SameBytes(now, was, 0, kPageBytes));
  }
  ::close(fd);
  return same;
}

void Store(const fs::path& folder, const std::string* config_text, const Memory* memory) {
  if (!config_text && !memory) return;
  const fs::path cfg = folder / kConfigFile, img = folder / kMemoryFile;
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
  WriteSynced(folder / kCommitFile,
              [&](int fd) { return WriteAt(fd, marker.data(), marker.size(), 0); });
  SyncFolder(folder);
  std::error_code ec;
  if (config_text) fs::rename(NewOf(cfg), cfg, ec);
  if (!ec && memory) fs::rename(NewOf(img), img, ec);
  if (ec) throw MachineError(cfg.string() + ": can't store: " + ec.message());
  SyncFolder(folder);
  fs::remove(folder / kCommitFile, ec);
}

void Recover(const fs::path& folder) {
  std::error_code ec;
  const fs::path files[] = {folder / kConfigFile, folder / kMemoryFile};
  const fs::path commit = folder / kCommitFile;
  if (!fs::exists(fs::symlink_status(commit, ec))) {
    for (const auto& f : files) fs::remove(NewOf(f), ec);
    return;
  }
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
    ok = fields.size() == 3 && Parsed(fields[1], size, 10) && Parsed(fields[2], sum, 16);
    const std::string_view name = ok ? fields[0] : std::string_view();
    while (ok && next < 2 && name != files[next].filename().string()) ++next;
    ok = ok && next < 2 &&
         Holds(fs::exists(NewOf(files[next]), ec) ? NewOf(files[next]) : files[next], size, sum);
    if (ok) promised[next++] = true;
  }
  ok = ok && ended && (promised[0] || promised[1]);
  for (std::size_t i = 0; i < 2; ++i) {
    const fs::path& f = files[i];
    if (ok && promised[i] && fs::exists(NewOf(f), ec)) {
      fs::rename(NewOf(f), f, ec);
      if (ec) throw MachineError(f.string() + ": can't finish a save: " + ec.message());
    } else {
      fs::remove(NewOf(f), ec);  // not promised: a leftover of a save cut short earlier
    }
  }
  if (ok) SyncFolder(folder);
  fs::remove(commit, ec);
}

std::string CommitMarker(std::string_view config_text, std::string_view image) {
  return std::string(kMarkerHeader) + "\n" +
         MarkerLine(kConfigFile, config_text.size(), ChecksumOf(config_text)) +
         MarkerLine(kMemoryFile, image.size(), ChecksumOf(image)) + kMarkerEnd + "\n";
}

void WriteSmallFile(const fs::path& p, std::string_view text) {
  WriteSynced(p, [&](int fd) { return WriteAt(fd, text.data(), text.size(), 0); });
}

}  // namespace lb::platform::detail
