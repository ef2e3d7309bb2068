// FOLDBACK's stack of saved drives and directories: the record of FOLDBACK.DAT, the stack in
// memory with its working values, and the file's handling between and during runs (read at
// start, rewritten after each change, erased when empty, protected between runs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/module_state.h"
#include "runtime/blockfile.h"
#include "runtime/shortstring.h"

namespace lb::dirstack {

inline constexpr std::uint8_t MaxDirLevels = 9;
inline constexpr std::size_t kLevelTextSize = 74;

// One level as FOLDBACK.DAT holds it: the length, then the scrambled text.
struct DirStackLevel {
  std::uint8_t Length;
  char Text[kLevelTextSize];
};
// The file's only record. Level 1 is the oldest, level Count the newest.
struct DirStackRecord {
  std::uint8_t Count;
  DirStackLevel Levels[MaxDirLevels];
};
static_assert(sizeof(DirStackLevel) == 75);
static_assert(sizeof(DirStackRecord) == 676);
static_assert(offsetof(DirStackRecord, Levels) == 1);
static_assert(offsetof(DirStackRecord, Levels) + 8 * sizeof(DirStackLevel) == 601);

using LevelText = runtime::ShortString<kLevelTextSize>;

// The module's state with its start values; `stack_state = StackState{}` puts them back.
struct StackState {
  DirStackRecord DirStack{};
  runtime::RecordFile StackFile;
  // Follows Count through every operation; the prompt menu is enabled by it.
  std::uint8_t WorkLevel = 0;
  // The current directory, then during a restore the target level's plain text.
  LevelText DirWorkText;
  LevelText StartDirText;  // the current directory when a restore began
  std::uint8_t SpecificLevel = 0;
};
inline kit::ModuleState<StackState> stack_state;

inline DirStackRecord& DirStack = stack_state.DirStack;
inline std::uint8_t& WorkLevel = stack_state.WorkLevel;
inline LevelText& DirWorkText = stack_state.DirWorkText;
inline LevelText& StartDirText = stack_state.StartDirText;
inline std::uint8_t& SpecificLevel = stack_state.SpecificLevel;

// HomeDir + DataName.
std::string StackFileName();
bool StackFileExists();

// The stored (scrambled) text of level n; level 0 and levels beyond the record are empty.
std::string LevelStored(int n);
// The plain text of level n, cut to 74 characters.
std::string LevelPlain(int n);
// Level n := text (cut to 74 characters); the bytes after it are zeros.
void SetLevelStored(int n, std::string_view text);
// Level n emptied.
void ClearLevel(int n);
// Count := 0 and every level empty.
void ClearDirStack();

// DirWorkText := the current drive and directory of the default drive.
void ReadCurrentDir();
// Binds StackFile to the file and, when it is there, leaves it only the archive bit.
void UnprotectStackFile();
// Loads DirStack from the file when it is there; WorkLevel := Count. Levels above the count
// read as empty. A file whose count is beyond MaxDirLevels ends the run as a corrupted file.
void ReadDirStack();
// Rewrites the file with DirStack; false when the record could not be written whole.
bool WriteDirStack();
// UnprotectStackFile, then the file deleted; false when it could not be deleted.
bool EraseStackFile();
void SetFileAttrBit(std::string_view name, std::uint16_t bit);

// The start of a run: the stack cleared, the file's system, hidden and read-only bits taken
// off, the stack read.
void StartDirStack();
// FOLDBACK's body of the frame's OnProgramExit: the file protected (27h) when it is there.
void OnProgramExit();

}  // namespace lb::dirstack
