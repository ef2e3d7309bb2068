// File handles and the file services by name (3Ch-46h, 56h, 5Ah, 4400h/4401h).
//
// Handles 0-4 are CON (0 in, 1 out, 2 error), AUX and PRN; files get the free ones up to
// 19. The device names CON, PRN, LPT1, NUL and AUX open devices in any existing directory and
// with any extension. A floppy without a readable diskette fails every call with 21 at once, a
// write-protected one fails every change with 19. A write that needs more clusters than the
// drive has free writes what fits (done < count); a new entry in a full root directory: 5.
#include "platform/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/detail/disk_usage.h"
#include "platform/detail/dos_attributes.h"
#include "platform/detail/dos_geometry.h"
#include "platform/detail/drive_journal.h"
#include "platform/dos_path.h"
#include "platform/machine.h"
#include "platform/printer.h"

namespace lb::platform::dos {

namespace fs = std::filesystem;
namespace journal = lb::platform::detail::journal;

namespace {

enum class Device : std::uint8_t { None, Con, Aux, Prn, Nul };

// An open file as DOS's file table holds it. The handles a duplicate made, and the ones a
// child run inherited, share it and its position, which is the host file's own offset: a
// child's writes through an inherited handle move it for the parent too.
struct FileEntry {
  Device device = Device::None;
  int fd = -1;
  OpenMode mode = OpenMode::Read;
  char letter = 0;    // as the program named it (device info)
  char physical = 0;  // where the file lies
  std::string key;    // attributes key
  std::string dir;    // the host folder it lies in
  std::string host;   // the host file, whose changes the journal keeps
  // The two as paths, made when the file is first written (a read needs neither).
  std::optional<fs::path> dir_path, host_path;
  bool raw = false;
  bool written = false;
  std::string input;  // CON: the rest of the line read last

  FileEntry() = default;
  FileEntry(const FileEntry&) = delete;
  FileEntry& operator=(const FileEntry&) = delete;
  ~FileEntry() {
    if (fd >= 0) ::close(fd);
  }
};

constexpr std::size_t kHandles = 20;
constexpr std::size_t kStandardHandles = 3;  // handed to a child run

struct HandleTable {
  std::array<std::shared_ptr<FileEntry>, kHandles> slots;
  bool ready = false;
  bool inherited_taken = false;  // a run takes its parent's handles once, at its start
};
HandleTable g_table;

std::shared_ptr<FileEntry> DeviceFile(Device d) {
  auto f = std::make_shared<FileEntry>();
  f->device = d;
  f->mode = OpenMode::ReadWrite;  // DOS opens CON read-write on all three
  return f;
}

void TakeInheritedHandles();

void StandardHandles() {
  const std::array<Device, 5> devices = {Device::Con, Device::Con, Device::Con, Device::Aux,
                                         Device::Prn};
  for (auto& s : g_table.slots) s.reset();
  for (std::size_t i = 0; i < devices.size(); ++i) g_table.slots[i] = DeviceFile(devices[i]);
  g_table.ready = true;
  if (!g_table.inherited_taken) {
    g_table.inherited_taken = true;
    TakeInheritedHandles();
  }
}

FileEntry* SlotOf(Handle h) {
  if (!g_table.ready) StandardHandles();
  if (h >= kHandles || !g_table.slots[h]) return nullptr;
  return g_table.slots[h].get();
}

ErrorCode FreeHandle(Handle& handle) {
  if (!g_table.ready) StandardHandles();
  for (Handle h = 0; h < kHandles; ++h) {
    if (!g_table.slots[h]) {
      handle = h;
      return err::kNone;
    }
  }
  return err::kTooManyOpenFiles;
}

ErrorCode NewHandle(std::shared_ptr<FileEntry> s, Handle& handle) {
  if (ErrorCode e = FreeHandle(handle)) return e;
  g_table.slots[handle] = std::move(s);
  return err::kNone;
}

Device DeviceNamed(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  if (base == "CON") return Device::Con;
  if (base == "AUX") return Device::Aux;
  if (base == "PRN" || base == "LPT1") return Device::Prn;
  if (base == "NUL") return Device::Nul;
  return Device::None;
}

bool HasDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':';
}

// A file path resolved for a service: the DOS path, its physical form and the host entry.
struct Target {
  DosPath path;
  DosPath phys;
  std::string parent;  // the host folder it lies in
  std::optional<HostEntry> entry;
  Device device = Device::None;
};

// Looks up the file path parsed into `t.path`. A device name needs only an existing directory,
// or none at all when the path named neither drive nor directory (`bare`).
ErrorCode Locate(Target& t, bool write, bool bare, DirectorySearch* search) {
  if (t.path.parts.empty()) return err::kPathNotFound;
  t.device = DeviceNamed(t.path.parts.back());
  if (bare && t.device != Device::None) return err::kNone;
  if (ErrorCode e = CheckDrive(t.path.drive, write && t.device == Device::None)) return e;
  t.phys = ToPhysical(t.path);
  return LocateEntry(t.phys, t.parent, t.entry, search);
}

// Parses and looks up a file path.
ErrorCode Resolve(std::string_view text, bool write, Target& t) {
  if (ErrorCode e = ParseDosPath(text, PathUse::File, t.path)) return e;
  return Locate(t, write, !HasDrive(text) && text.find_first_of("\\/") == std::string_view::npos,
                nullptr);
}

std::uint8_t AttributesOf(const Target& t) {
  return detail::StoredAttributes(t.phys.Text(), t.entry->directory);
}

int HostFlags(OpenMode m) {
  switch (m) {
    case OpenMode::Write:
      return O_WRONLY;
    case OpenMode::ReadWrite:
      return O_RDWR;
    default:
      return O_RDONLY;
  }
}

// `host` is the file to open: the entry's, or a new one's from NewEntryPath. A file that is
// written is never reached through a link: entries inside the drive are opened at their
// resolved place already.
ErrorCode OpenTarget(const Target& t, const std::string& host, OpenMode mode, int extra_flags,
                     Handle& handle) {
  auto f = std::make_shared<FileEntry>();
  f->mode = mode;
  f->letter = t.path.drive;
  if (t.device != Device::None) {
    f->device = t.device;
    return NewHandle(std::move(f), handle);
  }
  if (mode != OpenMode::Read) extra_flags |= O_NOFOLLOW;
  f->fd = ::open(host.c_str(), HostFlags(mode) | extra_flags | O_CLOEXEC, 0644);
  if (f->fd < 0) {
    if (extra_flags & O_EXCL) journal::CreateRefused(host);
    return err::kAccessDenied;
  }
  f->physical = t.phys.drive;
  f->key = t.phys.Text();
  f->dir = t.parent;
  f->host = host;
  return NewHandle(std::move(f), handle);  // a refused one closes its host file again
}

void MarkArchive(const std::string& key) {
  detail::StoreAttributes(key, std::uint8_t(detail::StoredAttributes(key, false) | attr::kArchive),
                          false);
}

const fs::path& AsPath(std::optional<fs::path>& made, const std::string& text) {
  if (!made) made.emplace(text);
  return *made;
}

// The file's position: its host file's offset.
std::uint32_t PositionOf(const FileEntry& s) {
  const off_t at = ::lseek(s.fd, 0, SEEK_CUR);
  return at < 0 ? 0 : std::uint32_t(at);
}

// How many of `count` bytes written at `pos` into a file of `old_size` bytes fit into the
// drive's free clusters.
std::uint32_t BytesThatFit(const FileEntry& s, std::uint64_t old_size, std::uint32_t pos,
                           std::uint32_t count) {
  const std::uint64_t end = std::uint64_t(pos) + count;
  const DriveConfig& d = machine().config.drives[std::size_t(s.physical - 'A')];
  const std::uint32_t cluster = detail::GeometryOf(d).ClusterBytes();
  const std::uint64_t have = (old_size + cluster - 1) / cluster;
  if (end <= have * cluster) return count;
  const std::uint64_t need = (end + cluster - 1) / cluster - have;
  const std::uint32_t free = detail::FreeClusters(s.physical);
  if (need <= free) return count;
  const std::uint64_t limit = (have + free) * cluster;
  return limit > pos ? std::uint32_t(limit - pos) : 0;
}

ErrorCode WriteDevice(FileEntry& s, const std::uint8_t* bytes, std::uint16_t count,
                      std::uint16_t& done) {
  switch (s.device) {
    case Device::Con:
      console::Write(std::string_view(reinterpret_cast<const char*>(bytes), count));
      break;
    case Device::Prn:
      for (done = 0; done < count; ++done) {
        if (ErrorCode e = printer::WriteByte(bytes[done])) return e;
      }
      break;
    default:
      break;
  }
  done = count;
  return err::kNone;
}

ErrorCode ReadDevice(FileEntry& s, std::uint8_t* bytes, std::uint16_t count, std::uint16_t& done) {
  if (s.device != Device::Con) return err::kNone;  // AUX, PRN and NUL give nothing
  if (s.input.empty()) s.input = console::ReadLine() + "\r\n";
  done = std::uint16_t(std::min<std::size_t>(count, s.input.size()));
  std::copy_n(s.input.begin(), done, bytes);
  s.input.erase(0, done);
  return err::kNone;
}

// A child run finds its standard handles described here: one field a handle, ';' between:
// "-" (closed), CON, AUX, PRN or NUL (with ",raw"), or FILE,fd,mode,letter,physical,raw,
// written,key for a file, whose host descriptor the child inherits. DOS names hold no ',' or ';'.
constexpr const char* kInheritVariable = "LB_STD_HANDLES";

constexpr std::pair<Device, const char*> kDeviceWords[] = {
    {Device::Con, "CON"}, {Device::Aux, "AUX"}, {Device::Prn, "PRN"}, {Device::Nul, "NUL"}};

std::string Describe(const FileEntry& f) {
  std::string raw = f.raw ? "1" : "0";
  for (const auto& [d, word] : kDeviceWords)
    if (f.device == d) return std::string(word) + "," + raw;
  return "FILE," + std::to_string(f.fd) + "," + std::to_string(int(f.mode)) + "," +
         std::string(1, f.letter) + "," + std::string(1, f.physical) + "," + raw + "," +
         (f.written ? "1" : "0") + "," + f.key;
}

std::vector<std::string> SplitAt(std::string_view text, char sep, std::size_t most) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (parts.size() + 1 < most) {
    std::size_t end = text.find(sep, at);
    if (end == std::string_view::npos) break;
    parts.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  parts.emplace_back(text.substr(at));
  return parts;
}

bool IsDriveLetter(const std::string& s) {
  return s.size() == 1 && s[0] >= 'A' && s[0] <= 'Z';
}

// A file handle as Describe wrote it, on a descriptor this process has; null otherwise.
std::shared_ptr<FileEntry> InheritedFile(const std::vector<std::string>& f,
                                         std::map<int, std::shared_ptr<FileEntry>>& by_fd) {
  if (f.size() != 8 || f[0] != "FILE" || !IsDriveLetter(f[3]) || !IsDriveLetter(f[4]) ||
      (f[2] != "0" && f[2] != "1" && f[2] != "2"))
    return nullptr;
  char* end = nullptr;
  const long fd = std::strtol(f[1].c_str(), &end, 10);
  if (f[1].empty() || *end != '\0' || fd <= 2 || ::fcntl(int(fd), F_GETFD) < 0) return nullptr;
  if (auto it = by_fd.find(int(fd)); it != by_fd.end()) return it->second;  // a duplicate
  ::fcntl(int(fd), F_SETFD, FD_CLOEXEC);  // this run's own children get theirs handed over
  auto file = std::make_shared<FileEntry>();
  file->fd = int(fd);
  file->mode = OpenMode(f[2][0] - '0');
  file->letter = f[3][0];
  file->physical = f[4][0];
  file->raw = f[5] == "1";
  file->written = f[6] == "1";
  file->key = f[7];
  Target t;  // its folder, for the count of what the drive holds
  if (MachineLoaded() && Resolve(file->key, false, t) == err::kNone) {
    file->dir = t.parent;
    if (t.entry) file->host = t.entry->host;
  }
  by_fd[int(fd)] = file;
  return file;
}

// The standard handles the parent run handed over; a field that can't be taken stays CON.
void TakeInheritedHandles() {
  const char* text = std::getenv(kInheritVariable);
  if (!text) return;
  std::map<int, std::shared_ptr<FileEntry>> by_fd;
  const auto fields = SplitAt(text, ';', kStandardHandles);
  for (std::size_t h = 0; h < fields.size() && h < kStandardHandles; ++h) {
    const auto f = SplitAt(fields[h], ',', 8);
    if (f[0] == "-") {
      g_table.slots[h].reset();
      continue;
    }
    for (const auto& [d, word] : kDeviceWords) {
      if (f.size() == 2 && f[0] == word) {
        g_table.slots[h] = DeviceFile(d);
        g_table.slots[h]->raw = f[1] == "1";
      }
    }
    if (auto file = InheritedFile(f, by_fd)) g_table.slots[h] = std::move(file);
  }
}

}  // namespace

ErrorCode CreateFile(std::string_view path, std::uint8_t attributes, Handle& handle) {
  Target t;
  if (ErrorCode e = Resolve(path, true, t)) return e;
  if (t.device != Device::None) return OpenTarget(t, {}, OpenMode::ReadWrite, 0, handle);
  fs::path host;
  int flags = O_TRUNC;
  if (t.entry) {
    if (t.entry->directory || t.entry->program_link) return err::kAccessDenied;
    if (AttributesOf(t) & (attr::kReadOnly | attr::kHidden | attr::kSystem)) {
      return err::kAccessDenied;
    }
    host = t.entry->host;
    if (!journal::BeforeWrite(host, 0)) return err::kAccessDenied;
  } else {
    if (ErrorCode e = NewEntryPath(t.parent, t.phys.parts.back(), host)) return e;
    if (t.phys.parts.size() == 1 && detail::RootDirectoryFull(t.phys.drive)) {
      return err::kAccessDenied;
    }
    if (!journal::BeforeCreate(host)) return err::kAccessDenied;
    std::error_code ec;
    fs::create_directories(t.parent, ec);  // a drive's root folder may not exist yet
    flags = O_CREAT | O_EXCL;
  }
  if (ErrorCode e = OpenTarget(t, host.native(), OpenMode::ReadWrite, flags, handle)) return e;
  if (t.entry) {
    detail::FileResized(t.phys.drive, t.parent, t.entry->size, 0);
  } else {
    detail::EntriesChanged(t.phys.drive, t.parent);
  }
  const std::uint8_t kept = attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kArchive;
  detail::StoreAttributes(t.phys.Text(), std::uint8_t(attr::kArchive | (attributes & kept)), false);
  return err::kNone;
}

ErrorCode OpenFile(std::string_view path, OpenMode mode, Handle& handle) {
  if (std::uint8_t(mode) > 2) return err::kInvalidAccessCode;
  Target t;
  if (ErrorCode e = Resolve(path, false, t)) return e;
  if (t.device != Device::None) return OpenTarget(t, {}, mode, 0, handle);
  if (!t.entry) return err::kFileNotFound;
  if (t.entry->directory) return err::kAccessDenied;
  const bool writes = mode != OpenMode::Read;
  if (writes && (t.entry->program_link || (AttributesOf(t) & attr::kReadOnly))) {
    return err::kAccessDenied;
  }
  return OpenTarget(t, t.entry->host, mode, 0, handle);
}

ErrorCode CloseFile(Handle handle) {
  if (!SlotOf(handle)) return err::kInvalidHandle;
  g_table.slots[handle].reset();  // the host file closes with its last handle
  return err::kNone;
}

ErrorCode DuplicateHandle(Handle handle, Handle& copy) {
  if (!SlotOf(handle)) return err::kInvalidHandle;
  if (ErrorCode e = FreeHandle(copy)) return e;
  g_table.slots[copy] = g_table.slots[handle];
  return err::kNone;
}

ErrorCode ForceDuplicateHandle(Handle handle, Handle target) {
  if (!SlotOf(handle) || target >= kHandles) return err::kInvalidHandle;
  g_table.slots[target] = g_table.slots[handle];  // what `target` had is closed
  return err::kNone;
}

ErrorCode ReadFile(Handle handle, void* buffer, std::uint16_t count, std::uint16_t& done) {
  done = 0;
  FileEntry* s = SlotOf(handle);
  if (!s) return err::kInvalidHandle;
  if (s->mode == OpenMode::Write) return err::kAccessDenied;
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  if (s->device != Device::None) return ReadDevice(*s, bytes, count, done);
  if (ErrorCode e = CheckDrive(s->physical, false)) return e;
  ssize_t n = ::read(s->fd, bytes, count);
  if (n < 0) return err::kReadFault;
  done = std::uint16_t(n);
  return err::kNone;
}

ErrorCode WriteFile(Handle handle, const void* buffer, std::uint16_t count, std::uint16_t& done) {
  done = 0;
  FileEntry* s = SlotOf(handle);
  if (!s) return err::kInvalidHandle;
  if (s->mode == OpenMode::Read) return err::kAccessDenied;
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  if (s->device != Device::None) return WriteDevice(*s, bytes, count, done);
  if (ErrorCode e = CheckDrive(s->physical, true)) return e;
  s->written = true;
  MarkArchive(s->key);
  struct stat st {};
  if (::fstat(s->fd, &st) != 0) return err::kWriteFault;
  const std::uint64_t old_size = std::uint64_t(st.st_size);
  const std::uint32_t position = PositionOf(*s);
  if (count == 0) {  // DOS: a write of nothing cuts the file at the position
    if (!journal::BeforeWriteTo(s->fd, AsPath(s->host_path, s->host), position) ||
        ::ftruncate(s->fd, off_t(position)) != 0)
      return err::kWriteFault;
    detail::FileResized(s->physical, AsPath(s->dir_path, s->dir), old_size, position);
    return err::kNone;
  }
  const std::uint32_t fits = BytesThatFit(*s, old_size, position, count);
  if (fits == 0) return err::kNone;
  if (!journal::BeforeWriteTo(s->fd, AsPath(s->host_path, s->host), position))
    return err::kWriteFault;
  ssize_t n = ::write(s->fd, bytes, fits);
  if (n < 0) return err::kWriteFault;
  done = std::uint16_t(n);
  detail::FileResized(s->physical, AsPath(s->dir_path, s->dir), old_size,
                      std::max<std::uint64_t>(old_size, std::uint64_t(position) + done));
  return err::kNone;
}

ErrorCode SeekFile(Handle handle, std::int32_t distance, SeekFrom from, std::uint32_t& position) {
  FileEntry* s = SlotOf(handle);
  if (!s) return err::kInvalidHandle;
  if (std::uint8_t(from) > 2) return err::kInvalidFunction;
  if (s->device != Device::None) {
    position = 0;
    return err::kNone;
  }
  std::int64_t base = 0;
  if (from == SeekFrom::Current) base = PositionOf(*s);
  if (from == SeekFrom::End) {
    struct stat st {};
    if (::fstat(s->fd, &st) != 0) return err::kReadFault;
    base = st.st_size;
  }
  // DOS keeps positions in 32 bits; one before the start wraps as it does there.
  position = std::uint32_t(base + distance);
  if (::lseek(s->fd, off_t(position), SEEK_SET) < 0) return err::kReadFault;
  return err::kNone;
}

ErrorCode DeleteFile(std::string_view path) {
  Target t;
  if (ErrorCode e = Resolve(path, true, t)) return e;
  if (t.device != Device::None) return err::kAccessDenied;
  if (!t.entry) return err::kFileNotFound;
  if (t.entry->directory || (AttributesOf(t) & attr::kReadOnly)) return err::kAccessDenied;
  std::error_code ec;
  // The entry's own host path: a program link goes, not the program it points at.
  if (!journal::BeforeRemove(t.entry->entry) || !fs::remove(t.entry->entry, ec) || ec) {
    return err::kAccessDenied;
  }
  detail::DropAttributes(t.phys.Text());
  detail::EntriesChanged(t.phys.drive, t.parent);
  return err::kNone;
}

namespace {
ErrorCode AttributesOfTarget(Target& t, ErrorCode located, std::uint8_t& attributes) {
  attributes = 0;
  if (located) return located;
  if (t.device != Device::None) return err::kNone;
  if (!t.entry) return err::kFileNotFound;
  attributes = AttributesOf(t);
  return err::kNone;
}
}  // namespace

ErrorCode GetFileAttributes(std::string_view path, std::uint8_t& attributes) {
  Target t;
  return AttributesOfTarget(t, Resolve(path, false, t), attributes);
}

ErrorCode GetFileAttributes(const DosPath& path, std::uint8_t& attributes,
                            DirectorySearch& search) {
  Target t;
  t.path = path;
  return AttributesOfTarget(t, Locate(t, false, false, &search), attributes);
}

ErrorCode SetFileAttributes(std::string_view path, std::uint8_t attributes) {
  Target t;
  if (ErrorCode e = Resolve(path, true, t)) return e;
  if (t.device != Device::None) return err::kAccessDenied;
  if (!t.entry) return err::kFileNotFound;
  const bool dir = t.entry->directory;
  if ((attributes & attr::kVolume) || (!dir && (attributes & attr::kDirectory))) {
    return err::kAccessDenied;
  }
  const std::uint8_t kept = attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kArchive;
  std::uint8_t value = std::uint8_t(attributes & kept);
  if (dir) value = std::uint8_t(value | attr::kDirectory);
  detail::StoreAttributes(t.phys.Text(), value, dir);
  detail::ListingsStale();
  return err::kNone;
}

ErrorCode RenameFile(std::string_view from, std::string_view to) {
  Target a, b;
  if (ErrorCode e = Resolve(from, true, a)) return e;
  if (a.device != Device::None) return err::kAccessDenied;
  if (!a.entry) return err::kFileNotFound;
  DosPath to_path;
  if (ErrorCode e = ParseDosPath(to, PathUse::File, to_path)) return e;
  if (PhysicalDrive(to_path.drive) != a.phys.drive) return err::kNotSameDevice;
  if (ErrorCode e = Resolve(to, true, b)) return e;
  if (b.device != Device::None || b.entry) return err::kAccessDenied;
  // A directory can change its name but not its place.
  if (a.entry->directory && a.parent != b.parent) return err::kAccessDenied;
  if (b.phys.parts.size() == 1 && a.phys.parts.size() != 1 &&
      detail::RootDirectoryFull(b.phys.drive)) {
    return err::kAccessDenied;
  }
  fs::path to_host;
  if (ErrorCode e = NewEntryPath(b.parent, b.phys.parts.back(), to_host)) return e;
  if (!journal::BeforeRename(a.entry->entry, to_host)) return err::kAccessDenied;
  std::error_code ec;
  fs::rename(a.entry->entry, to_host, ec);
  if (ec) return err::kAccessDenied;
  detail::MoveAttributes(a.phys.Text(), b.phys.Text());
  detail::EntriesChanged(a.phys.drive, a.parent);
  if (b.parent != a.parent) detail::EntriesChanged(b.phys.drive, b.parent);
  return err::kNone;
}

ErrorCode GetDeviceInfo(Handle handle, std::uint16_t& info) {
  FileEntry* s = SlotOf(handle);
  if (!s) return err::kInvalidHandle;
  constexpr std::uint16_t kDevice = 0x80, kRaw = 0x20, kNotEof = 0x40;
  switch (s->device) {
    case Device::None:
      info = std::uint16_t((s->letter - 'A') & 0x3F);
      if (!s->written) info = std::uint16_t(info | kNotEof);  // bit 6: not written yet
      return err::kNone;
    case Device::Con:
      info = kDevice | kNotEof | 0x10 | 0x03;
      break;  // console in and out
    case Device::Nul:
      info = kDevice | kNotEof | 0x04;
      break;
    default:
      info = kDevice | kNotEof;
      break;
  }
  if (s->raw) info = std::uint16_t(info | kRaw);
  return err::kNone;
}

ErrorCode SetDeviceInfo(Handle handle, std::uint16_t info) {
  FileEntry* s = SlotOf(handle);
  if (!s) return err::kInvalidHandle;
  if (s->device == Device::None || (info & 0xFF00)) return err::kInvalidFunction;
  s->raw = (info & 0x20) != 0;
  return err::kNone;
}

void HandStandardHandlesToChild(std::vector<std::string>& env, std::vector<int>& descriptors) {
  std::string text;
  for (Handle h = 0; h < kStandardHandles; ++h) {
    if (h) text += ';';
    const FileEntry* f = SlotOf(h);
    if (!f) {
      text += "-";
      continue;
    }
    text += Describe(*f);
    if (f->fd >= 0) descriptors.push_back(f->fd);
  }
  env.push_back(std::string(kInheritVariable) + "=" + text);
}

ErrorCode CreateTempFile(std::string_view dir, std::uint8_t attributes, Handle& handle,
                         std::string& path) {
  std::string base(dir);
  if (!base.empty() && base.back() != '\\' && base.back() != ':') base += '\\';
  // Eight hex digits from the clock, the next ones while a file has the name.
  const std::uint32_t start = clock::Ticks();
  for (std::uint32_t n = 0; n < 1000; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "%08X", unsigned(start + n));
    Target t;
    if (ErrorCode e = Resolve(base + name, true, t)) return e;
    if (t.entry) continue;
    if (ErrorCode e = CreateFile(base + name, attributes, handle)) return e;
    path = t.path.Text();
    return err::kNone;
  }
  return err::kAccessDenied;
}

void CloseAllFiles() {
  StandardHandles();
}

}  // namespace lb::platform::dos
