// The machine's two state files, machine.cfg and memory.img, read and stored together: a save
// leaves the old state or the new one however the process dies or the power goes, and a save
// of a state that did not change writes nothing.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/memory.h"

namespace lb::platform::detail {

inline constexpr const char* kConfigFile = "machine.cfg";
inline constexpr const char* kMemoryFile = "memory.img";
inline constexpr const char* kCommitFile = "state.commit";

// A file of the machine folder by its name, as text: what a run opens on each load and save is
// not taken apart into a path's components.
inline std::string FileOf(const std::filesystem::path& folder, const char* name) {
  const std::string& text = folder.native();
  return text + (text.ends_with('/') ? "" : "/") + name;
}

// machine.cfg's text, nullopt when there is no such file. Throws MachineError naming the file
// (a folder, unreadable). `st` gets the status of the file read.
std::optional<std::string> ReadConfigText(const std::string& cfg, struct stat& st);
// memory.img opened for ReadImage: throws MachineError when it is missing; -1 with errno set
// when it can't be opened for another reason, which ReadImage then tells.
int OpenImage(const std::string& img);
// The image that OpenImage opened (`fd`, or -1 and the open's errno) as `into`, mapped
// copy-on-write: a page is read when the machine first uses it. `st` gets the status of the
// file mapped. Throws MachineError naming the file.
void ReadImage(const std::string& img, int fd, int open_error, Memory& into, struct stat& st);

// True when memory.img holds the memory already: only the pages written since it was mapped
// are compared. The BIOS timer count is left out: every run sets it from the clock when it
// starts. `mapped_is_stored`: the file the memory maps is memory.img as it stands (no save
// replaced it since), so the pages are compared with it without opening the file again.
bool ImageUnchanged(const std::filesystem::path& folder, const Memory& memory,
                    bool mapped_is_stored);

// Stores the files given (nullptr: the one in `folder` is kept as it is): each written beside
// its old one (*.new) and synced, then a commit marker that names their sizes and checksums,
// synced with the folder, then renamed into place and the folder synced again, then the marker
// removed. Nothing when neither is given.
void Store(const std::filesystem::path& folder, const std::string* config_text,
           const Memory* memory);

// Finishes a save that was stopped after its marker, when the files are what the marker
// promises; otherwise drops what it left, so the old state stays.
void Recover(const std::filesystem::path& folder);

// The marker a save writes for these files' contents.
std::string CommitMarker(std::string_view config_text, std::string_view image);

// A small file written whole and synced (nothing of it left on failure).
void WriteSmallFile(const std::filesystem::path& p, std::string_view text);

}  // namespace lb::platform::detail
