// Full DOS paths and the host files behind them, as the DOS layer resolves them.
#include "tools/lbdos_paths.h"

#include <unistd.h>

#include "platform/dos_path.h"

namespace lb::tools {

using namespace lb::platform;

std::optional<std::string> FullDosPath(std::string_view path, dos::ErrorCode* error) {
  dos::DosPath p;
  dos::ErrorCode e = dos::ParseDosPath(path, dos::PathUse::File, p);
  if (error) *error = e;
  if (e != dos::err::kNone) return std::nullopt;
  return p.Text();
}

std::optional<std::filesystem::path> HostFileOf(std::string_view path) {
  dos::DosPath p;
  if (dos::ParseDosPath(path, dos::PathUse::File, p) != dos::err::kNone || p.parts.empty() ||
      dos::CheckDrive(p.drive, false) != dos::err::kNone)
    return std::nullopt;
  std::filesystem::path parent;
  std::optional<dos::HostEntry> found;
  if (dos::LocateEntry(dos::ToPhysical(p), parent, found) != dos::err::kNone || !found ||
      found->directory)
    return std::nullopt;
  return found->host;
}

std::optional<std::filesystem::path> GoneProgramOf(std::string_view path) {
  namespace fs = std::filesystem;
  dos::DosPath p;
  if (dos::ParseDosPath(path, dos::PathUse::File, p) != dos::err::kNone || p.parts.empty())
    return std::nullopt;
  dos::DosPath phys = dos::ToPhysical(p);
  fs::path dir;
  if (dos::HostDirectory(phys.drive, phys.Parent().parts, dir) != dos::err::kNone)
    return std::nullopt;
  const fs::path link = dir / phys.parts.back();
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(link, ec))) return std::nullopt;
  fs::file_status target = fs::status(link, ec);
  if (fs::is_regular_file(target) && ::access(link.c_str(), X_OK) == 0) return std::nullopt;
  return fs::read_symlink(link, ec);
}

}  // namespace lb::tools
