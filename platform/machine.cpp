// The machine of this process: its folder, the lock on it (machine_lock.cpp), and its state
// read and stored (machine_store.cpp) together with the drives' journal (drive_journal.cpp). A
// load under the lock first finishes or drops a save that a killed process left behind, then
// puts back the file changes of a step that did not end.
#include "platform/machine.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/detail/disk_usage.h"
#include "platform/detail/drive_journal.h"
#include "platform/detail/host_file.h"
#include "platform/detail/machine_config.h"
#include "platform/detail/machine_layout.h"
#include "platform/detail/machine_lock.h"
#include "platform/detail/machine_store.h"

namespace lb::platform {

namespace fs = std::filesystem;

namespace {

// What tells a state file from a rewritten one (a save renames a new file into place).
struct FileStamp {
  dev_t device;
  ino_t inode;
  off_t size;
  timespec mtime;
  bool operator==(const FileStamp& o) const {
    return device == o.device && inode == o.inode && size == o.size &&
           mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
  }
};

FileStamp StampOf(const struct stat& st) {
  return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

std::optional<FileStamp> StampOf(const std::string& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return std::nullopt;
  return StampOf(st);
}

struct Held {
  Machine machine;
  std::string stored_text;  // machine.cfg as read or stored, so an unchanged state is not stored
  bool loaded = false;
  bool memory_read = false;  // LoadMachineSettings leaves memory.img for later
  // The two files as last read or stored: a child run that left them so stored nothing.
  std::optional<FileStamp> cfg_stamp, img_stamp;
  std::optional<FileStamp> mapped_stamp;  // the image file the memory maps
  bool config_new = true;                 // machine.config as MachineConfig{} made it
  int lock_fd = -1;
  int token_fd = -1;    // the hand-over's token, until the child has it
  bool handed = false;  // the lock was handed over by the run that held it
  std::string locked_folder;
};
// Never destroyed: a run's end has nothing of it to give back that the exit does not.
Held& held = *new Held;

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
  if (held.lock_fd >= 0 && held.locked_folder == folder.native()) return false;
  ReleaseLock();
  held.lock_fd = detail::LockFolder(folder, held.handed);
  held.locked_folder = folder.native();
  return true;
}

// New settings in place of those loaded, kept apart so that their room on the stack is taken
// only by a load that reads them (a first load reads into the settings as made).
[[gnu::noinline]] void ParseAnew(std::string_view text, std::string_view file, Machine& into) {
  into.config = detail::ParseConfig(text, file);
}

void MapImage(const std::string& img, int fd, int open_error, Machine& into) {
  struct stat st {};
  detail::ReadImage(img, fd, open_error, into.memory, st);
  if (!detail::HasBiosSignature(into.memory))
    throw MachineError(img +
                       ": not the memory of a Lanternbrook machine (no BIOS signature at "
                       "F000:E000)");
  held.memory_read = true;
  held.img_stamp = held.mapped_stamp = StampOf(st);
}

void ReadMemory(const fs::path& folder, Machine& into) {
  const std::string img = detail::FileOf(folder, detail::kMemoryFile);
  const int fd = detail::OpenImage(img);
  MapImage(img, fd, errno, into);
}

// The state read: machine.cfg, and memory.img with `memory` (else it is only seen to be there).
// False when the folder holds no machine (neither file is there).
bool ReadState(const fs::path& folder, Machine& into, std::string& stored_text, bool memory) {
  const std::string cfg = detail::FileOf(folder, detail::kConfigFile),
                    img = detail::FileOf(folder, detail::kMemoryFile);
  struct stat st {};
  std::optional<std::string> text = detail::ReadConfigText(cfg, st);
  // Opened before the settings are parsed, so that a missing image is said first.
  const int img_fd = memory ? ::open(img.c_str(), O_RDONLY | O_CLOEXEC) : -1;
  const int img_error = errno;
  struct stat img_st {};
  const bool no_image =
      memory ? img_fd < 0 && img_error == ENOENT : ::stat(img.c_str(), &img_st) != 0;
  if (!text && no_image) return false;
  if (!text) throw MachineError(cfg + " is missing");
  if (no_image) throw MachineError(img + " is missing");
  try {
    // The first load of a process reads into the settings as they were made, the others into
    // new ones, so that a damaged file leaves those loaded before as they are.
    if (held.config_new) {
      held.config_new = false;
      detail::ParseConfigInto(*text, cfg, into.config);
    } else {
      ParseAnew(*text, cfg, into);
    }
  } catch (...) {
    if (img_fd >= 0) ::close(img_fd);
    throw;
  }
  if (into.folder.native() != folder.native()) into.folder = folder;
  stored_text = std::move(*text);
  held.cfg_stamp = StampOf(st);
  held.memory_read = false;
  if (memory) MapImage(img, img_fd, img_error, into);
  return true;
}

void StampStored(const fs::path& folder) {
  held.cfg_stamp = StampOf(detail::FileOf(folder, detail::kConfigFile));
  held.img_stamp = StampOf(detail::FileOf(folder, detail::kMemoryFile));
}

fs::path Absolute(const fs::path& folder) {
  std::error_code ec;
  fs::path abs = fs::absolute(folder, ec);
  return (ec ? folder : abs).lexically_normal();
}

// Whether a path is absolute and in the form lexically_normal gives it already (the folder
// LB_MACHINE names, as a rule), which then need not be made again.
bool Plain(const fs::path& p) {
  const std::string& t = p.native();
  if (t.empty() || t[0] != '/' || t.find("//") != std::string::npos) return false;
  for (std::size_t at = t.find("/."); at != std::string::npos; at = t.find("/.", at + 1)) {
    const std::size_t after = at + 2 < t.size() && t[at + 2] == '.' ? at + 3 : at + 2;
    if (after == t.size() || t[after] == '/') return false;  // "." or ".."
  }
  return true;
}

// The machine folder as an absolute path in its plain form (the lock makes it when it is
// missing).
fs::path PlainFolder(const fs::path& folder_in) {
  return Plain(folder_in) ? folder_in : Absolute(folder_in);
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
  // "PATH=" is the form TRAILMAP's batch editing looks for.
  std::string text = "@ECHO OFF\r\nPROMPT $P$G\r\nPATH=" + path + "\r\n";
  detail::WriteSmallFile(drive_c / "AUTOEXEC.BAT", text);
}

// The home folder /etc/passwd gives the user (the programs are linked static, without the
// C library's user database modules).
std::string HomeOfUser(uid_t uid) {
  bool ok = false;
  const std::string users = detail::ReadToEnd("/etc/passwd", ok);
  const std::string id = std::to_string(uid);
  for (std::string_view line : detail::Fields(users, '\n')) {
    const auto fields = detail::Fields(line, ':');
    if (fields.size() >= 6 && fields[2] == id) return std::string(fields[5]);
  }
  return {};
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
  std::string home;
  if (const char* h = std::getenv("HOME")) home = h;
  if (home.empty()) home = HomeOfUser(::getuid());
  return fs::path(home.empty() ? "." : home) / ".local" / "share" / "lanternbrook" / "machine";
}

namespace {
// What a killed run left: its save finished or dropped, then the file changes of its step put
// back unless that save got through. True when files were put back.
bool Settle(const fs::path& folder) {
  detail::Recover(folder);
  return detail::journal::Settle(folder);
}

void Load(const fs::path& folder_in, bool memory) {
  const fs::path folder = PlainFolder(folder_in);
  bool took = Lock(folder);
  try {
    // A machine handed over is settled: its holder loaded or stored it just before.
    const bool put_back = !held.handed && Settle(folder);
    if (!ReadState(folder, held.machine, held.stored_text, memory))
      InitMachine(folder);
    else if (put_back)
      dos::detail::DrivesChangedOutside();
  } catch (...) {
    held.loaded = false;
    if (took) ReleaseLock();
    throw;
  }
  held.loaded = true;
}
}  // namespace

void LoadMachine(const fs::path& folder) {
  Load(folder, true);
}

void LoadMachineSettings(const fs::path& folder) {
  Load(folder, false);
}

void LoadMachineMemory() {
  if (!held.loaded) throw MachineError("no machine is loaded");
  if (!held.memory_read) ReadMemory(held.machine.folder, held.machine);
}

void ReloadMachine() {
  if (!held.loaded) throw MachineError("no machine is loaded");
  const fs::path& folder = held.machine.folder;
  const bool put_back = Settle(folder);
  dos::detail::ListingsStale();  // what a child run changed on the drives
  // A file the child stored nothing of is as this process saved it before (it saves before
  // the child starts); a screen the child changed leaves the settings to keep.
  const bool settings_kept =
      held.cfg_stamp && StampOf(detail::FileOf(folder, detail::kConfigFile)) == held.cfg_stamp;
  const bool image_kept = held.memory_read && held.img_stamp &&
                          StampOf(detail::FileOf(folder, detail::kMemoryFile)) == held.img_stamp;
  if (!settings_kept) {
    if (!ReadState(folder, held.machine, held.stored_text, !image_kept))
      throw MachineError(detail::FileOf(folder, detail::kConfigFile) + " is missing");
    held.memory_read = held.memory_read || image_kept;
  } else if (!image_kept) {
    ReadMemory(folder, held.machine);
  }
  if (put_back) dos::detail::DrivesChangedOutside();
}

void SaveMachine() {
  if (!held.loaded) throw MachineError("no machine is loaded");
  LoadMachineMemory();  // a save stores both files
  std::string text = detail::WriteConfig(held.machine.config);
  // The step's file changes reach the disk before the state that follows them.
  detail::journal::SyncChanges();
  // Only what changed is written, and a run that changed nothing writes nothing: no sync to
  // wait for. A screen that changed leaves machine.cfg as it was, a setting memory.img.
  const bool settings = text != held.stored_text;
  const bool image =
      !detail::ImageUnchanged(held.machine.folder, held.machine.memory,
                              held.mapped_stamp && held.mapped_stamp == held.img_stamp);
  const bool changed = settings || image;
  if (changed) {
    detail::Store(held.machine.folder, settings ? &text : nullptr,
                  image ? &held.machine.memory : nullptr);
    held.stored_text = std::move(text);
    StampStored(held.machine.folder);
  }
  detail::journal::Commit(changed);
}

void UnloadMachine() {
  // A state that is not stored takes the step's file changes with it.
  if (held.loaded && detail::journal::Pending()) {
    try {
      Settle(held.machine.folder);
    } catch (const MachineError&) {
      // The journal stays; the next load tries again.
    }
  }
  held.loaded = false;
  ReleaseLock();
}

int LockDescriptor() {
  return held.lock_fd;
}

std::vector<std::string> LockHandOver() {
  LockHandedOver();
  if (held.lock_fd < 0) return {};
  // An event counter of 1: the one run that reads it takes the lock.
  held.token_fd = ::eventfd(1, EFD_CLOEXEC | EFD_NONBLOCK);
  if (held.token_fd < 0)
    throw MachineError(std::string("can't hand the machine over: ") + std::strerror(errno));
  return {std::string(detail::kLockFdVariable) + "=" + std::to_string(held.lock_fd),
          std::string(detail::kLockTokenVariable) + "=" + std::to_string(held.token_fd) + ":" +
              std::to_string(::getpid())};
}

void KeepLockOpenAcrossExec() {
  if (held.lock_fd >= 0) ::fcntl(held.lock_fd, F_SETFD, 0);
  if (held.token_fd >= 0) ::fcntl(held.token_fd, F_SETFD, 0);
}

void LockHandedOver() {
  if (held.token_fd >= 0) ::close(held.token_fd);
  held.token_fd = -1;
}

std::optional<std::string> MissingDriveFolder() {
  const auto& drives = held.machine.config.drives;
  for (std::size_t i = 0; i < drives.size(); ++i) {
    const DriveConfig& d = drives[i];
    if (d.kind == DriveKind::None || d.kind == DriveKind::Mapped ||
        (d.kind == DriveKind::Floppy && d.diskette == DisketteState::None))
      continue;
    const std::string folder = d.host.is_absolute()
                                   ? d.host.native()
                                   : detail::FileOf(held.machine.folder, d.host.c_str());
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      return detail::FileOf(held.machine.folder, detail::kConfigFile) + ": drive " +
             std::string(1, char('A' + i)) + ": has no folder " + folder +
             " (host=" + d.host.string() + ")";
  }
  return std::nullopt;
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
  const fs::path folder = PlainFolder(folder_in);
  bool took = Lock(folder);
  try {
    Settle(folder);
    Machine& m = held.machine;
    m.folder = folder;
    m.config = DefaultConfig();
    held.config_new = false;
    if (setup) setup(m.config);
    detail::BuildMemory(m.memory, m.config);
    held.memory_read = true;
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
    held.stored_text = detail::WriteConfig(m.config);
    detail::Store(folder, &held.stored_text, &m.memory);
    StampStored(folder);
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
