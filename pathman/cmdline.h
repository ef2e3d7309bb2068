// TRAILMAP's command-line mode: one option from a batch file activates a stored path, adds or
// removes sub-paths, opens the set-up screen or shows the usage, with a few plain lines and
// the ErrorLevel as the result. TMX runs the same actions behind its own checks.
#pragma once

#include <string_view>

#include "kit/module_state.h"
#include "runtime/shortstring.h"

namespace lb::pathman {

// The module's state with its start values; `cmd_line_state = CmdLineState{}` puts them back.
struct CmdLineState {
  // The option as parsed: argument 1, with argument 2 appended when argument 1 is one
  // character, upper-cased; the actions take its first character off and keep the rest.
  runtime::ShortString<127> CmdArg;
  // The reason ShowInvalidSyntax reports; empty when none.
  runtime::ShortString<127> CmdError;
  // Cleared by every failure that is reported as an error.
  bool CmdOK = true;
};
inline kit::ModuleState<CmdLineState> cmd_line_state;

inline runtime::ShortString<127>& CmdArg = cmd_line_state.CmdArg;
inline runtime::ShortString<127>& CmdError = cmd_line_state.CmdError;
inline bool& CmdOK = cmd_line_state.CmdOK;

inline constexpr std::string_view kInvalidOption = "No Option  or  Invalid Option  specified";
// The usage lines of the options TMX shares, after each program's own first lines.
inline constexpr std::string_view kSharedUsageLines[] = {
    " c         -Configuration - TRAILMAP (TM) setup",
    " p0..8     -change Path to requested saved selectable PATH",
    "            0 or 8 - TrailMap (TM) will set Path to Default Path value",
    "            1 .. 7 - TrailMap (TM) will set Path matching Select Path value",
    " +Pathname -TRAILMAP (TM) will add Sub-Path(s) to Current Path",
    " -Pathname -TRAILMAP (TM) will remove Sub-Path from Current Path",
};

// Builds CmdArg from the command line and resets CmdError and CmdOK.
void BuildCmdArg();
// True when c may begin an option: + - ? C H P.
bool IsOptionLetter(char c);

// The early check, before the program identity is set: usage for "?" and "H"; an invalid
// first character is reported and ends the run unless FullProgramOnError is on.
void CheckPathOption();
// Runs the option and ends the run; returns only after a failure with FullProgramOnError on,
// when the menus follow.
void RunPathOption();

// The usage lines, then the end of the run as UsageShown.
[[noreturn]] void ShowSyntax();
// The error lines for CmdError and the command line, then "...Program Aborted!" unless the
// menus follow (FullProgramOnError); TMX, which has no menus, says which.
void ShowInvalidSyntax();
void ShowInvalidSyntax(bool program_aborted_line);

void SelectPathCommand();     // P0 .. P8
void AddSubPathCommand();     // +Pathname[;Pathname...]
void RemoveSubPathCommand();  // -Pathname

// Reads TRAILMAP.DAT once per run, with a progress notice that is erased afterwards.
void LoadPathStoreWithNotice();
// Reads the configuration section from a protected or header-carrying LBCFG.DAT as well.
void ReadOptions();
// Reads the configuration section unless that happened, then reads and cleans PATH.
void LoadOptionsAndPath();

}  // namespace lb::pathman
