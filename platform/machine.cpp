// The machine of this process: its folder, the lock on it, and its state read and stored.
//
// A save must leave the old state or the new one however the process dies, for both files
// together: the new files are written beside the old ones (*.new), then a commit marker
// appears, then both are renamed into place and the marker goes. A load under the lock first
// finishes a committed save (renames what is left) or drops an uncommitted one.
#include "platform/machine.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/detail/machine_config.h"
#include "platform/detail/machine_layout.h"
#include "platform/detail/machine_lock.h"

namespace lb::platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kConfigFile = "machine.cfg";
constexpr const char* kMemoryFile = "memory.img";
constexpr const char* kCommitFile = "state.commit";

struct Held {
  Machine machine;
  bool loaded = false;
  int lock_fd = -1;
  fs::path locked_folder;
};
Held held;

void ReleaseLock() {
  if (held.lock_fd >= 0) {
    ::close(held.lock_fd);  // the lock goes with the descriptor
    held.lock_fd = -1;
  }
  held.locked_folder.clear();
}

// Takes the folder's lock, waiting while another run holds it. Returns true when this call
// took it (false: this process holds it already).
bool Lock(const fs::path& folder) {
  if (held.lock_fd >= 0 && held.locked_folder == folder) return false;
  ReleaseLock();
  held.lock_fd = detail::LockFolder(folder);
  held.locked_folder = folder;
  return true;
}

std::string ReadWhole(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw MachineError(p.string() + ": can't read: " + std::strerror(errno));
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool WriteAt(int fd, const char* at, std::size_t n, off_t off) {
  while (n > 0) {
    ssize_t w = ::pwrite(fd, at, n, off);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = EIO;
      return false;
    }
    at += w;
    off += w;
    n -= std::size_t(w);
  }
  return true;
}

bool AllZero(const char* p, std::size_t n) {
  return n == 0 || (p[0] == 0 && std::memcmp(p, p + 1, n - 1) == 0);
}

// With `sparse`, pages of zeroes are left as holes, which read back as zeroes: most of a
// machine's memory is unused, and every run stores it.
void WriteWhole(const fs::path& p, const void* data, std::size_t n, bool sparse = false) {
  constexpr std::size_t kPage = 4096;
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  const char* bytes = static_cast<const char*>(data);
  if (ok && !sparse) {
    ok = WriteAt(fd, bytes, n, 0);
  } else if (ok) {
    auto page_end = [&](std::size_t at) { return std::min(n, at + kPage); };
    auto zero = [&](std::size_t at) { return AllZero(bytes + at, page_end(at) - at); };
    for (std::size_t pos = 0; ok && pos < n;) {
      std::size_t end = page_end(pos);
      if (!zero(pos)) {
        while (end < n && !zero(end)) end = page_end(end);
        ok = WriteAt(fd, bytes + pos, end - pos, off_t(pos));
      }
      pos = end;
    }
    ok = ok && ::ftruncate(fd, off_t(n)) == 0;
  }
  int e = ok ? 0 : errno;
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (!ok) {
    std::error_code ec;
    fs::remove(p, ec);
    throw MachineError(p.string() + ": can't write: " + std::strerror(e));
  }
}

fs::path NewOf(const fs::path& p) {
  return fs::path(p.string() + ".new");
}

// Finishes or drops a save that a killed process left behind.
void Recover(const fs::path& folder) {
  std::error_code ec;
  const fs::path files[] = {folder / kConfigFile, folder / kMemoryFile};
  if (fs::exists(folder / kCommitFile, ec)) {
    for (const auto& f : files)
      if (fs::exists(NewOf(f), ec)) fs::rename(NewOf(f), f);
    fs::remove(folder / kCommitFile);
  } else {
    for (const auto& f : files) fs::remove(NewOf(f), ec);
  }
}

void Store(const fs::path& folder, const MachineConfig& config, const Memory& memory) {
  const fs::path cfg = folder / kConfigFile, img = folder / kMemoryFile;
  std::string text = detail::WriteConfig(config);
  WriteWhole(NewOf(cfg), text.data(), text.size());
  WriteWhole(NewOf(img), memory.Data(), kMemoryBytes, true);
  WriteWhole(folder / kCommitFile, "", 0);
  std::error_code ec;
  fs::rename(NewOf(cfg), cfg, ec);
  if (!ec) fs::rename(NewOf(img), img, ec);
  if (ec) throw MachineError((folder / kConfigFile).string() + ": can't store: " + ec.message());
  fs::remove(folder / kCommitFile, ec);
}

// False with errno set (0: the file ended early).
bool ReadAt(int fd, std::uint8_t* at, std::size_t n, off_t off) {
  while (n > 0) {
    ssize_t r = ::pread(fd, at, n, off);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      if (r == 0) errno = 0;
      return false;
    }
    at += r;
    off += r;
    n -= std::size_t(r);
  }
  return true;
}

// Every run loads the image: only its data is read, into fresh zero pages, so the holes a
// save leaves cost nothing (see WriteWhole).
void ReadImage(const fs::path& img, Memory& into) {
  int fd = ::open(img.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw MachineError(img.string() + ": can't read: " + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int e = errno;
    ::close(fd);
    throw MachineError(img.string() + ": can't read: " + std::strerror(e));
  }
  if (st.st_size != off_t(kMemoryBytes)) {
    ::close(fd);
    throw MachineError(img.string() + ": " + std::to_string(st.st_size) +
                       " bytes, a machine's memory is " + std::to_string(kMemoryBytes));
  }
  into.Clear();
  const off_t size = off_t(kMemoryBytes);
  for (off_t pos = 0; pos < size;) {
    off_t data = ::lseek(fd, pos, SEEK_DATA);
    off_t end = size;
    if (data < 0 && errno == ENXIO) break;  // a hole to the end
    if (data < 0) {
      data = pos;  // a file system without holes: read the rest
    } else {
      end = ::lseek(fd, data, SEEK_HOLE);
      if (end <= data || end > size) end = size;
    }
    if (!ReadAt(fd, into.Data() + data, std::size_t(end - data), data)) {
      int e = errno;
      ::close(fd);
      throw MachineError(img.string() + ": can't read: " +
                         (e ? std::strerror(e) : "the file got shorter while it was read"));
    }
    pos = end;
  }
  ::close(fd);
}

void Read(const fs::path& folder, Machine& into) {
  const fs::path cfg = folder / kConfigFile, img = folder / kMemoryFile;
  std::error_code ec;
  if (!fs::exists(cfg, ec)) throw MachineError(cfg.string() + " is missing");
  if (!fs::exists(img, ec)) throw MachineError(img.string() + " is missing");
  MachineConfig config = detail::ParseConfig(ReadWhole(cfg), cfg.string());
  ReadImage(img, into.memory);
  into.folder = folder;
  into.config = std::move(config);
  if (!detail::HasBiosSignature(into.memory))
    throw MachineError(img.string() +
                       ": not the memory of a Lanternbrook machine (no BIOS signature at "
                       "F000:E000)");
}

fs::path Absolute(const fs::path& folder) {
  std::error_code ec;
  fs::path abs = fs::absolute(folder, ec);
  return (ec ? folder : abs).lexically_normal();
}

// The machine folder as an absolute path, made when it is missing.
fs::path PresentFolder(const fs::path& folder_in) {
  const fs::path folder = Absolute(folder_in);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw MachineError(folder.string() + ": can't make the machine folder: " + ec.message());
  return folder;
}

fs::path SelfDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path{} : exe.parent_path();
}

void WriteAutoexec(const fs::path& drive_c) {
  std::string path;
  for (const auto& s : detail::DefaultEnvironment())
    if (s.starts_with("PATH=")) path = s.substr(5);
  std::string text = "@ECHO OFF\r\nPROMPT $P$G\r\nPATH " + path + "\r\n";
  WriteWhole(drive_c / "AUTOEXEC.BAT", text.data(), text.size());
}

}  // namespace

Machine& machine() {
  return held.machine;
}

bool MachineLoaded() {
  return held.loaded;
}

fs::path DefaultMachineFolder() {
  if (const char* m = std::getenv("LB_MACHINE"); m && *m) return m;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
  }
  return fs::path(home ? home : ".") / ".local" / "share" / "lanternbrook" / "machine";
}

void LoadMachine(const fs::path& folder_in) {
  const fs::path folder = PresentFolder(folder_in);
  std::error_code ec;
  bool took = Lock(folder);
  try {
    Recover(folder);
    if (!fs::exists(folder / kConfigFile, ec) && !fs::exists(folder / kMemoryFile, ec)) {
      InitMachine(folder);
    } else {
      Read(folder, held.machine);
    }
  } catch (...) {
    held.loaded = false;
    if (took) ReleaseLock();
    throw;
  }
  held.loaded = true;
}

void ReloadMachine() {
  if (!held.loaded) throw MachineError("no machine is loaded");
  Recover(held.machine.folder);
  Read(held.machine.folder, held.machine);
}

void SaveMachine() {
  if (!held.loaded) throw MachineError("no machine is loaded");
  Store(held.machine.folder, held.machine.config, held.machine.memory);
}

void UnloadMachine() {
  held.loaded = false;
  ReleaseLock();
}

int LockDescriptor() {
  return held.lock_fd;
}

void KeepLockOpenAcrossExec() {
  if (held.lock_fd >= 0) ::fcntl(held.lock_fd, F_SETFD, 0);
}

MachineConfig DefaultConfig() {
  MachineConfig c;
  auto drive = [&](char l) -> DriveConfig& { return c.drives[std::size_t(l - 'A')]; };
  drive('C').kind = DriveKind::Fixed;
  drive('C').host = "drives/C";
  drive('A').kind = DriveKind::Floppy;
  drive('A').host = "drives/A";
  drive('A').format = FloppyFormat::F1440K;
  drive('B').kind = DriveKind::Floppy;
  drive('B').host = "drives/B";
  drive('B').format = FloppyFormat::F1200K;
  c.current_drive = 'C';
  return c;
}

void InitMachine(const fs::path& folder_in, const fs::path& install_from,
                 const std::function<void(MachineConfig&)>& setup) {
  const fs::path folder = PresentFolder(folder_in);
  bool took = Lock(folder);
  try {
    Recover(folder);
    Machine& m = held.machine;
    m.folder = folder;
    m.config = DefaultConfig();
    if (setup) setup(m.config);
    detail::BuildMemory(m.memory, m.config);
    for (std::size_t i = 0; i < m.config.drives.size(); ++i) {
      const DriveConfig& d = m.config.drives[i];
      if (d.kind == DriveKind::None || d.kind == DriveKind::Mapped) continue;
      fs::create_directories(d.host.is_absolute() ? d.host : folder / d.host);
    }
    const DriveConfig& c = m.config.drives[2];
    if (c.kind != DriveKind::None && c.kind != DriveKind::Mapped) {
      fs::path root = c.host.is_absolute() ? c.host : folder / c.host;
      fs::create_directories(root / "LB");
      fs::create_directories(root / "DOS");
      WriteAutoexec(root);
    }
    held.loaded = true;
    InstallPrograms(install_from.empty() ? SelfDir() : install_from);
    Store(folder, m.config, m.memory);
  } catch (const fs::filesystem_error& e) {
    held.loaded = false;
    if (took) ReleaseLock();
    throw MachineError(folder.string() + ": can't make the machine: " + e.what());
  } catch (...) {
    held.loaded = false;
    if (took) ReleaseLock();
    throw;
  }
  if (took) ReleaseLock();
}

}  // namespace lb::platform
