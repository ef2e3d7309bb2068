#include "kit/filelookup.h"

#include <vector>

#include "kit/filenames.h"
#include "kit/strings.h"
#include "platform/dos_drives.h"
#include "platform/dos_environment.h"
#include "platform/dos_files.h"
#include "platform/dos_process.h"
#include "platform/guest.h"
#include "platform/machine.h"

namespace lb::kit {

std::string ExpandToFullPath(std::string_view path) {
  std::string p = UpperString(StripBoth(path));
  char drive = platform::dos::CurrentDrive();
  if (p.size() >= 2 && p[1] == ':') {
    drive = p[0];
    p.erase(0, 2);
  }
  std::string full;
  if (p.empty() || p[0] != '\\') {
    std::string cwd;
    if (drive >= 'A' && drive <= 'Z' &&
        platform::dos::GetCurrentDirectory(drive - 'A' + 1, cwd) == platform::dos::err::kNone) {
      full = "\\" + UpperString(cwd);
    }
    full += "\\" + p;
  } else {
    full = p;
  }
  std::vector<std::string> parts;
  for (int n = 1, count = CountWords(full, "\\"); n <= count; ++n) {
    std::string comp = NthWord(n, full, "\\");
    if (comp == ".") continue;
    if (comp == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(comp);
  }
  std::string out{drive, ':'};
  if (parts.empty()) return out + "\\";
  for (const auto& comp : parts) out += "\\" + comp;
  return out;
}

bool PlainFileExists(std::string_view name) {
  if (StripBoth(name).empty()) return false;
  std::uint8_t attributes = 0;
  if (platform::dos::GetFileAttributes(name, attributes) != platform::dos::err::kNone) return false;
  return (attributes & (platform::dos::attr::kDirectory | platform::dos::attr::kVolume)) == 0;
}

std::string OwnEnvironmentValue(std::string_view name) {
  const platform::Segment psp = platform::dos::CurrentPsp();
  const platform::Segment env = platform::mem().At<platform::Psp>(psp).env_seg;
  return platform::dos::EnvironmentAt(env).Value(name).value_or("");
}

std::string LocateFileAlongPath(std::string_view name) {
  if (PlainFileExists(name)) return std::string(name);
  const std::string path = OwnEnvironmentValue("PATH");
  for (int n = 1, count = CountWords(path, ";"); n <= count; ++n) {
    const std::string entry = StripBoth(NthWord(n, path, ";"));
    if (entry.empty()) continue;
    std::string candidate = EnsureTrailingBackslash(entry) + std::string(name);
    if (PlainFileExists(candidate)) return candidate;
  }
  return {};
}

}  // namespace lb::kit
