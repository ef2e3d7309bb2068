// TRAILMAP's persistent data: the path store TRAILMAP.DAT and the "TRAILMAP" section of
// LBCFG.DAT with its three options, and TRAILMAP's bodies of the two frame hooks that protect
// the path store when a run ends.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/display_setup.h"
#include "kit/module_state.h"
#include "platform/dos_files.h"
#include "runtime/shortstring.h"

namespace lb::pathman {

using PathText = runtime::ShortString<127>;
inline constexpr std::size_t kMaxPath = PathText::max_size();

// The module's state with its start values; `path_store_state = PathStoreState{}` puts them back.
struct PathStoreState {
  // SelectPath[1..7]; index 0 is unused so the numbers stay those of the store's lines.
  std::array<PathText, 8> SelectPath;
  PathText DefaultPath;
  bool PathStoreLoaded = false;

  // The options of the configuration section (ForceMonoColors, the third, is the display
  // set-up's).
  bool VerifyFloppies = false;
  bool FullProgramOnError = true;
  bool ConfigCorrupt = false;
  bool OptionsLoaded = false;
  bool SetupFromMenu = false;
};
inline kit::ModuleState<PathStoreState> path_store_state;

inline std::array<PathText, 8>& SelectPath = path_store_state.SelectPath;
inline PathText& DefaultPath = path_store_state.DefaultPath;
inline bool& PathStoreLoaded = path_store_state.PathStoreLoaded;
inline bool& VerifyFloppies = path_store_state.VerifyFloppies;
inline bool& FullProgramOnError = path_store_state.FullProgramOnError;
inline bool& OptionsLoaded = path_store_state.OptionsLoaded;
inline bool& SetupFromMenu = path_store_state.SetupFromMenu;

// Attributes of the path store between runs (read-only, hidden, system, archive), and while
// it is read or written (archive).
inline constexpr std::uint16_t kStoreProtected =
    platform::dos::attr::kReadOnly | platform::dos::attr::kHidden | platform::dos::attr::kSystem |
    platform::dos::attr::kArchive;
inline constexpr std::uint16_t kStoreOpen = platform::dos::attr::kArchive;
inline constexpr std::string_view kNoPath = "No Path";

// Text for a PathText: the blanks at its ends trimmed, then cut at `limit` (127) characters;
// when more would follow, only the whole sub-paths within them are kept, so a cut never leaves
// the beginning of one that names another directory or drive, and trailing blanks never cost
// a sub-path. Text without a ";" in its first `limit` characters is cut there.
std::string CutToWholeSubPaths(std::string_view text, std::size_t limit = kMaxPath);

// HomeDir + DataName set to 27h; a missing file only leaves LastDosError set.
void ProtectPathStore();
// HomeDir + DataName set to 20h when it exists.
void UnprotectPathStore();
// Writes the eight lines (select paths 1..7, the default path) in plain text, keeping the
// previous file as .OLD. File errors stay pending for the next CollectErrors.
void SavePathStore();
// Reads the eight lines; a missing or unreadable file leaves the paths as they are.
void LoadPathStore();
// Before the first read of a run: the store's protection off and its header stripped, without
// progress text.
void PrepareStoreRead();

// Rewrites LBCFG.DAT with the current options, keeping the other sections and LBCFG.OLD.
// False when the file was not rewritten (the warning was shown).
bool WritePathSection();
// Reads the options; a bad value line shows the warning and keeps what was read before it.
void ReadPathSection();

// Frame hooks: OnErrorExitEntry protects the store when it exists and hides the cursor;
// OnProgramExit protects it.
void OnErrorExitEntry();
void OnProgramExit();

}  // namespace lb::pathman
