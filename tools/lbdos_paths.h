// DOS paths as lbdos needs them: made full from the machine's current drive and directories,
// and the host file behind one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_error.h"

namespace lb::platform::dos {
struct DirectorySearch;
}

namespace lb::tools {

// "x.exe" -> "C:\DIR\X.EXE": drive and current directory filled in, "." and ".." folded,
// canonical 8.3 names; nullopt (and the DOS error in `error`) when it is not a DOS path.
std::optional<std::string> FullDosPath(std::string_view path,
                                       platform::dos::ErrorCode* error = nullptr);
// The host file behind a full DOS path of a file, following mapped letters; nullopt when the
// drive can't be read or no file is there. A search of several names hands its `search`, so
// that each directory is resolved once (platform/dos_path.h).
std::optional<std::filesystem::path> HostFileOf(std::string_view path,
                                                platform::dos::DirectorySearch* search = nullptr);

}  // namespace lb::tools
