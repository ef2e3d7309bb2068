// Finding the program directory HomeDir: from the program's own master-environment variable,
// from LBCFG, or by searching for the EXE file (then recorded in the master environment), with
// the checks that the running copy is the one there and that its drive has room.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lb::common {

// Switches the free-space test on.
inline constexpr bool CheckDiskSpace = true;
// Space that must be free without a configuration file to measure.
inline constexpr std::int32_t kDefaultConfigNeed = 5120;

// ProgName, ExeName, DataName and HomeDir trimmed of codes <= 32, upper-cased and cut to
// 8, 12, 12 and 79 characters.
void NormalizeIdentity();
// A variable's value as a directory candidate: trimmed, upper-cased, cut to 8.3 form, and
// reduced to its directory part when `exe_name` occurs in it.
std::string DirectoryCandidate(std::string_view value, std::string_view exe_name);
// Free bytes of the drive of `dir` (its first letter), -1 when DOS rejects the drive.
std::int32_t DriveFreeBytes(std::string_view dir);
// The size of `file` when it is a non-empty plain file, else kDefaultConfigNeed.
std::int32_t ConfigSpaceNeed(std::string_view file);

// HomeDir + name: a file in the program directory.
std::string HomeFile(std::string_view name);

// Returns only when the directory is found and acceptable; otherwise ends the run through
// ErrorExit with ProgramVariable, NotOnPath, EnvTooSmall, NoDiskSpace, EnvReadFailed or Fatal.
void LocateProgramDir();
// The same, with `before_recording` run before a directory found by searching is recorded in
// the program's variable (a program that asks the user first ends the run there on a no).
void LocateProgramDirWith(void (*before_recording)());

}  // namespace lb::common
