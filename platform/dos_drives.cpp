// Current drive and directory, change, make and remove directory (19h, 0Eh, 47h, 3Bh, 39h,
// 3Ah).
//
// ChangeDirectory with a drive prefix selects that drive first, and the drive stays selected
// when the directory part then fails. A bare "X:" changes no directory: it selects the drive
// and answers whether that drive's current directory can be reached (21 without a readable
// disk, 3 when the directory is gone).
#include "platform/dos_drives.h"

#include <system_error>

#include "platform/detail/disk_usage.h"
#include "platform/detail/dos_attributes.h"
#include "platform/detail/dos_geometry.h"
#include "platform/detail/drive_journal.h"
#include "platform/dos_path.h"
#include "platform/machine.h"

namespace lb::platform::dos {

namespace fs = std::filesystem;
namespace journal = lb::platform::detail::journal;

namespace {

DriveConfig& Config(char letter) {
  return machine().config.drives[std::size_t(letter - 'A')];
}

std::string DirText(const std::vector<std::string>& parts) {
  std::string s;
  for (const auto& p : parts) s += "\\" + p;
  return s.empty() ? "\\" : s;
}

// Whether `inner` is `outer` or lies below it (physical paths).
bool IsWithin(const DosPath& inner, const DosPath& outer) {
  if (inner.drive != outer.drive || inner.parts.size() < outer.parts.size()) return false;
  return std::equal(outer.parts.begin(), outer.parts.end(), inner.parts.begin());
}

}  // namespace

char CurrentDrive() {
  return machine().config.current_drive;
}

ErrorCode SelectDrive(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
  if (!PhysicalDrive(letter)) return err::kInvalidDrive;
  machine().config.current_drive = letter;
  return err::kNone;
}

int LastDriveCount() {
  int last = 5;  // DOS has letters up to E: at least
  for (int i = 0; i < 26; ++i) {
    if (machine().config.drives[std::size_t(i)].kind != DriveKind::None)
      last = std::max(last, i + 1);
  }
  return last;
}

ErrorCode GetCurrentDirectory(int drive, std::string& dir) {
  dir.clear();
  char letter = drive == 0 ? CurrentDrive() : char('A' + drive - 1);
  if (drive < 0 || drive > 26 || !PhysicalDrive(letter)) return err::kInvalidDrive;
  DosPath p;
  std::string text = std::string{letter, ':'} + Config(letter).current_dir;
  if (ParseDosPath(text, PathUse::Directory, p) != err::kNone) return err::kNone;  // root
  for (std::size_t i = 0; i < p.parts.size(); ++i) dir += (i ? "\\" : "") + p.parts[i];
  return err::kNone;
}

ErrorCode ChangeDirectory(std::string_view path) {
  DosPath p;
  ErrorCode e = ParseDosPath(path, PathUse::Directory, p);
  if (e == err::kInvalidDrive) return e;
  if (path.size() >= 2 && path[1] == ':') SelectDrive(p.drive);
  if (e) return e;
  if (ErrorCode ready = CheckDrive(p.drive, false)) return ready;
  DosPath phys = ToPhysical(p);
  fs::path dir;
  if (ErrorCode found = HostDirectory(phys.drive, phys.parts, dir)) return found;
  if (!p.bare_drive) Config(p.drive).current_dir = DirText(p.parts);
  return err::kNone;
}

ErrorCode MakeDirectory(std::string_view path) {
  DosPath p;
  if (ErrorCode e = ParseDosPath(path, PathUse::Directory, p)) return e;
  if (ErrorCode e = CheckDrive(p.drive, true)) return e;
  DosPath phys = ToPhysical(p);
  if (p.parts.empty() || IsDeviceName(p.parts.back())) return err::kAccessDenied;
  fs::path parent;
  std::optional<HostEntry> found;
  if (ErrorCode e = LocateEntry(phys, parent, found)) return e;
  if (found) return err::kAccessDenied;
  if (phys.parts.size() == 1 && detail::RootDirectoryFull(phys.drive)) return err::kAccessDenied;
  const fs::path made = parent / phys.parts.back();
  if (!journal::BeforeCreate(made)) return err::kAccessDenied;
  std::error_code ec;
  fs::create_directories(parent, ec);
  if (ec || !fs::create_directory(made, ec) || ec) {
    journal::CreateRefused(made);
    return err::kAccessDenied;
  }
  detail::DropAttributes(phys.Text());  // a stale entry of an earlier directory or file
  detail::EntriesChanged(phys.drive, parent);
  return err::kNone;
}

ErrorCode RemoveDirectory(std::string_view path) {
  DosPath p;
  if (ErrorCode e = ParseDosPath(path, PathUse::Directory, p)) return e;
  if (ErrorCode e = CheckDrive(p.drive, true)) return e;
  DosPath phys = ToPhysical(p);
  if (p.parts.empty()) return err::kAccessDenied;
  fs::path parent;
  std::optional<HostEntry> found;
  if (ErrorCode e = LocateEntry(phys, parent, found)) return e;
  if (!found || !found->directory) return err::kPathNotFound;
  for (char l = 'A'; l <= 'Z'; ++l) {
    if (!PhysicalDrive(l)) continue;
    DosPath cur;
    if (ParseDosPath(std::string{l, ':'} + Config(l).current_dir, PathUse::Directory, cur)) {
      continue;
    }
    if (IsWithin(ToPhysical(cur), phys)) return err::kCurrentDirectory;
  }
  std::error_code ec;
  // Anything in the host folder, even an entry DOS cannot see, keeps the directory.
  if (!fs::is_empty(found->host, ec) || ec) return err::kAccessDenied;
  if (!journal::BeforeRemove(found->host) || !fs::remove(found->host, ec) || ec)
    return err::kAccessDenied;
  detail::DropAttributes(phys.Text());
  detail::EntriesChanged(phys.drive, parent);
  return err::kNone;
}

}  // namespace lb::platform::dos
