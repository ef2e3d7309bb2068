// Child-command execution: the memory above the heap goes back to DOS while the child runs,
// and the program's stage procedure is told where the launch stands.
#pragma once

#include <cstdint>
#include <string_view>

namespace lb::kit {

// Where a launch stands when the program's stage procedure is called.
enum class ChildStage : std::uint8_t {
  BeforeStart = 0,
  BeforeShell = 1,          // an interactive shell is about to start
  AfterShellOrFailure = 2,  // after a shell, or after a failed start (value: the DOS error)
  AfterChild = 3,           // the child has ended, or failed to start
};
using ChildStageProc = void (*)(ChildStage stage, std::uint16_t value);

inline constexpr int kChildNoRoomToSave = -1;     // no heap room to keep the free list
inline constexpr int kChildReleaseFailed = -2;    // DOS refused to shrink the program block
inline constexpr int kChildNotReacquired = -3;    // the block could not grow back after it
inline constexpr int kChildTooLittleMemory = -4;  // under 20000 bytes could be given back
inline constexpr std::uint32_t kChildLeastReleasable = 20000;

// Runs `command`: with `use_shell` through the interpreter that COMSPEC of the own environment
// names, with "/C " + command as its tail, or an interactive shell for an empty command;
// without it, the command's first word is the program and the rest its tail. The child gets a
// copy of the environment that word 2Ch of the own PSP names. Result: 0 when the child ran
// (its exit code is not examined), a DOS exec error, or -1 to -4 above. `stage` may be null.
int RunChildCommand(std::string_view command, bool use_shell, ChildStageProc stage);

}  // namespace lb::kit
