// Full DOS paths and the host files behind them, as the DOS layer resolves them.
#include "tools/lbdos_paths.h"

#include "platform/dos_path.h"

namespace lb::tools {

using namespace lb::platform;

// Turns a DOS path into its full text or into the host file behind it. Both functions start with
// ParseDosPath, but FullDosPath looks up no file, so its result may name one that doesn't exist.
std::optional<std::string> FullDosPath(std::string_view path, dos::ErrorCode* error) {
  dos::DosPath p;
  dos::ErrorCode e = dos::ParseDosPath(path, dos::PathUse::File, p);
  if (error) *error = e;
  if (e != dos::err::kNone) return std::nullopt;
  return p.Text();
}

std::optional<std::filesystem::path> HostFileOf(std::string_view path,
                                                dos::DirectorySearch* search) {
  dos::DosPath p;
  // The root has no parts and so can't be a file.
  if (dos::ParseDosPath(path, dos::PathUse::File, p) != dos::err::kNone || p.parts.empty() ||
      dos::CheckDrive(p.drive, false) != dos::err::kNone)
    return std::nullopt;
  std::string parent;
  std::optional<dos::HostEntry> found;
  // The lookup can succeed and still find nothing.
  if (dos::LocateEntry(dos::ToPhysical(p), parent, found, search) != dos::err::kNone || !found ||
      found->directory)
    return std::nullopt;
  return found->host;
}

}  // namespace lb::tools
