#include "common/dirspec.h"

#include "kit/filenames.h"
#include "kit/strings.h"
#include "platform/dos_files.h"
#include "runtime/dos_unit.h"
#include "runtime/io.h"

namespace lb::common {

namespace {

namespace attr = platform::dos::attr;

// Search masks: directories, then directories and hidden ones.
constexpr std::uint8_t kDirectoryMask = attr::kDirectory;
constexpr std::uint8_t kDirectoryHiddenMask = attr::kDirectory | attr::kHidden;
// Only this much of a specification goes to the search.
constexpr std::size_t kMaxSearchPattern = 79;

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
  std::string saved = runtime::CurrentDirectoryOf(0);
  ClearIoResult();
  // A specification that normalises to nothing names no directory to change to.
  if (s.empty()) return false;
  // The change moves the current directory of the drive it names, which need not be the
  // default drive: that drive's directory is put back as well, before the default drive's.
  std::string saved_there;
  const char drive = kit::UpperChar(s[0]);
  if (s.size() >= 2 && s[1] == ':' && (saved.empty() || drive != saved[0])) {
    saved_there = runtime::CurrentDirectoryOf(drive - 'A' + 1);
    if (runtime::TakeIoResult() != 0) saved_there.clear();
  }
  runtime::ChangeDirectory(s);
  bool ok = runtime::TakeIoResult() == 0;
  if (ok && !saved_there.empty()) {
    runtime::ChangeDirectory(saved_there);
    ClearIoResult();
  }
  runtime::ChangeDirectory(saved);
  ClearIoResult();
  return ok;
}

bool DirSpecExists(std::string& s) {
  runtime::LastDosError = 0;
  ClearIoResult();
  NormaliseDirSpec(s);
  runtime::LastDosError = 0;
  ClearIoResult();
  if (s.empty()) return false;
  std::string current = runtime::CurrentDirectoryOf(0);
  if (runtime::TakeIoResult() != 0) current.clear();
  runtime::LastDosError = 0;
  if (!current.empty()) {
    std::string bare = kit::StripBoth(s);
    if (bare == current || bare == current + "\\") return true;
  }
  if (s.size() > 3) {
    std::string pattern = s.substr(0, kMaxSearchPattern);
    runtime::DirEntry entry;
    runtime::FindFirstDirEntry(pattern, kDirectoryMask, entry);
    if (runtime::LastDosError == 0) return true;
    runtime::FindFirstDirEntry(pattern, kDirectoryHiddenMask, entry);
    return runtime::LastDosError == 0;
  }
  return DirAccessible(s);
}

void ClearFileAttr(std::string_view name, std::uint16_t mask) {
  std::uint16_t attributes = 0;
  runtime::ReadFileAttributes(name, attributes);
  // Clearing the bits rather than subtracting keeps the other bits whatever the mask holds.
  if ((attributes & mask) != 0)
    runtime::WriteFileAttributes(name, std::uint16_t(attributes & ~mask));
  runtime::ReadFileAttributes(name, attributes);
}

void ClearProtection(std::string_view name) {
  ClearFileAttr(name, attr::kHidden);
  ClearFileAttr(name, attr::kSystem);
  ClearFileAttr(name, attr::kReadOnly);
}

}  // namespace lb::common
