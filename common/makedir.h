// The make-directory command of TRAILMAP's menu: asks for a drive and directory and creates
// every missing level of it, from the root down, then changes into it and back to where the
// user started.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/entry.h"
#include "kit/module_state.h"
#include "kit/window.h"
#include "runtime/shortstring.h"

namespace lb::common {

// The module's state with its start values; `make_dir_state = MakeDirState{}` puts them back.
struct MakeDirState {
  // Change back to the start directory after a success (the menu sets it before each call);
  // the prompt was left with Esc (the menu then shows no failure box).
  bool RestoreDirAfterMake = false;
  bool MakeDirAbandoned = false;
  // The default drive's directory when the command started, the directory to create, its
  // drive, and the level being examined or created (kept from one call to the next).
  runtime::ShortString<79> StartDir;
  runtime::ShortString<79> MakeTarget;
  runtime::ShortString<79> MakeDrive;
  runtime::ShortString<79> MakeLevel;
  std::uint16_t MakeLevelIndex = 0;
  // The prompt window and its entry screen, reused on every call.
  kit::WindowHandle MakeDirWindow;
  kit::EntryScreen DirEntryScreen;
};
inline kit::ModuleState<MakeDirState> make_dir_state;

inline bool& RestoreDirAfterMake = make_dir_state.RestoreDirAfterMake;
inline bool& MakeDirAbandoned = make_dir_state.MakeDirAbandoned;

// True when the directory exists or was created; an empty path asks for it.
bool MakeDirectoryPath(std::string_view path);
// The framed prompt: the cleaned, upper-cased and valid answer in dir; false when nothing
// usable was entered.
bool MakeDirPrompt(std::string& dir);
// Runs the entry screen; dir receives the field's value (empty after Esc).
bool AskDirectoryToCreate(std::string& dir);
void SetUpDirEntryScreen();
// The field's check: refuses an untouched field (10), invalid characters (9) and a drive that
// cannot be made current (14).
bool ValidateDirEntry(const kit::EntryField& field, std::uint8_t& code, std::string& message);
// The entry screen's error hook: the message and a key prompt below the field, then a key.
void ShowEntryError(kit::EntryScreen& screen, std::uint8_t code, std::string_view message);

}  // namespace lb::common
