// FOLDBACK's command line: the operation of the run (ReturnState), the early option check,
// the option parser and the usage text.
#pragma once

#include <cstdint>

#include "kit/module_state.h"
#include "runtime/shortstring.h"

namespace lb::dirstack {

// The values of ReturnState.
namespace state {
enum : std::uint8_t {
  Save = 0,
  Restore = 1,
  Delete = 2,
  View = 3,
  Original = 4,
  Prompt = 5,
  Specific = 6,
  Help = 7,
  Invalid = 8,
};
}  // namespace state

// The module's state with its start values; `cmdline_state = CmdLineState{}` puts them back.
struct CmdLineState {
  std::uint8_t ReturnState = state::Save;
  runtime::ShortString<255> ReturnOptionWord;
};
inline kit::ModuleState<CmdLineState> cmdline_state;

inline std::uint8_t& ReturnState = cmdline_state.ReturnState;

// Returns only when the command line may be parsed; otherwise shows the usage.
void PrecheckReturnOption();
// The first parameter as a ReturnState; sets SpecificLevel for a level digit.
std::uint8_t ParseReturnOption();
// The usage text, then the run ends with ErrorLevel 60.
[[noreturn]] void ShowReturnSyntax();

}  // namespace lb::dirstack
