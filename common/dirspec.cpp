#include "common/dirspec.h"

#include "kit/drives.h"
#include "kit/filenames.h"
#include "kit/strings.h"
#include "platform/dos_drives.h"
#include "platform/dos_error.h"
#include "platform/dos_files.h"
#include "runtime/io.h"

namespace lb::common {

namespace {

namespace dos = platform::dos;

// Directory and attribute operations with the run-time's error conventions: directory
// changes leave their failure as the pending I/O result, searches and attribute calls in
// LastDosError. While an I/O result is pending they do nothing, as the run-time's do.

void LeaveIoResult(dos::ErrorCode e) {
  if (e != 0) runtime::SetIoResult(dos::CriticalToIoResult(e));
}

// "X:\PATH" of drive 0 (the default drive).
std::string CurrentDirectoryOf(int drive) {
  if (runtime::IoPending()) return {};
  std::string dir;
  dos::ErrorCode e = dos::GetCurrentDirectory(drive, dir);
  if (e != 0) {
    LeaveIoResult(e);
    return {};
  }
  char letter = drive == 0 ? dos::CurrentDrive() : char('A' + drive - 1);
  return std::string(1, letter) + ":\\" + dir;
}

// A leading "X:" selects that drive first. A bare drive is tested by asking for its current
// directory, so a drive without a readable disk fails here too.
void ChangeDirectory(std::string_view path) {
  if (runtime::IoPending()) return;
  std::string_view rest = path;
  if (path.size() >= 2 && path[1] == ':') {
    char letter = kit::UpperChar(path[0]);
    if (letter < 'A' || letter > 'Z' || dos::SelectDrive(letter) != 0 ||
        dos::CurrentDrive() != letter) {
      runtime::SetIoResult(dos::err::kInvalidDrive);
      return;
    }
    rest = path.substr(2);
    if (rest.empty()) {
      std::string dir;
      LeaveIoResult(dos::GetCurrentDirectory(0, dir));
      return;
    }
  }
  if (rest.empty()) {
    runtime::SetIoResult(dos::err::kPathNotFound);
    return;
  }
  LeaveIoResult(dos::ChangeDirectory(path));
}

void ClearIoResult() {
  (void)runtime::TakeIoResult();
}

bool InAllowedSet(std::uint8_t c) {
  return c == 0x21 || (c >= 0x23 && c <= 0x29) || c == 0x2D || (c >= 0x30 && c <= 0x39) ||
         (c >= 0x40 && c <= 0x5A) || c == 0x5C || (c >= 0x5F && c <= 0x7B) || c == 0x7D ||
         c == 0x7E;
}

}  // namespace

void StripPathEnd(std::string& s) {
  if (s.empty()) return;
  if (s.back() == ';') s.pop_back();
  if (!s.empty() && s.back() == '\\') s.pop_back();
}

bool IsValidDirSpec(std::string_view s) {
  if (s.empty()) return false;
  bool has_drive = false;
  char drive = 0;
  std::string rest;
  if (s.find(":\\") == 1) {
    has_drive = true;
    drive = s[0];
    rest = s.size() > 3 ? std::string(s.substr(3)) : std::string();
  } else if (s.find(':') == 1) {
    has_drive = true;
    drive = s[0];
    rest = std::string(s.substr(2));
  } else {
    rest = kit::StripBoth(s);
  }
  if (has_drive && drive == ' ') {  // a blank is no drive letter
    has_drive = false;
    rest = kit::StripBoth(s);
  }
  if (has_drive) {
    char d = kit::UpperChar(drive);
    if (d < 'A' || d > 'Z') return false;
    if (rest.empty()) return true;
  } else if (rest.empty()) {
    return false;
  }
  for (char c : kit::UpperString(rest))
    if (!InAllowedSet(std::uint8_t(c))) return false;
  return true;
}

void NormaliseDirSpec(std::string& s) {
  s = kit::ShortenPathTo83(s).substr(0, 255);
  if (!IsValidDirSpec(s)) {
    s.clear();
    return;
  }
  if (s.size() == 1) {
    s += ":\\";
  } else if (s.size() == 2 && s[1] == '\\') {
    s = std::string(1, s[0]) + ":\\";
  } else if (s.size() == 2) {
    s = kit::EnsureTrailingBackslash(s);
  }
}

bool DirAccessible(std::string& s) {
  NormaliseDirSpec(s);
  ClearIoResult();
  std::string saved = CurrentDirectoryOf(0);
  ClearIoResult();
  // A specification that normalises to nothing names no directory to change to.
  if (s.empty()) return false;
  ChangeDirectory(s);
  bool ok = runtime::TakeIoResult() == 0;
  ChangeDirectory(saved);
  ClearIoResult();
  return ok;
}

bool DirSpecExists(std::string& s) {
  kit::LastDosError = 0;
  ClearIoResult();
  NormaliseDirSpec(s);
  kit::LastDosError = 0;
  ClearIoResult();
  if (s.empty()) return false;
  std::string current = CurrentDirectoryOf(0);
  if (runtime::TakeIoResult() != 0) current.clear();
  kit::LastDosError = 0;
  if (!current.empty()) {
    std::string bare = kit::StripBoth(s);
    if (bare == current || bare == current + "\\") return true;
  }
  if (s.size() > 3) {
    std::string pattern = s.substr(0, 79);
    dos::FindRecord rec;
    kit::LastDosError = dos::FindFirst(pattern, dos::attr::kDirectory, rec);
    if (kit::LastDosError == 0) return true;
    rec = dos::FindRecord{};
    kit::LastDosError = dos::FindFirst(pattern, dos::attr::kDirectory | dos::attr::kHidden, rec);
    return kit::LastDosError == 0;
  }
  return DirAccessible(s);
}

void ClearFileAttr(std::string_view name, std::uint16_t mask) {
  std::uint8_t attr = 0;
  kit::LastDosError = dos::GetFileAttributes(name, attr);
  if (kit::LastDosError != 0) attr = 0;
  // Clearing the bits rather than subtracting keeps the other bits whatever the mask holds.
  if ((attr & mask) != 0) {
    kit::LastDosError = dos::SetFileAttributes(name, std::uint8_t(attr & ~mask));
  }
  std::uint8_t again = 0;
  kit::LastDosError = dos::GetFileAttributes(name, again);
}

}  // namespace lb::common
