// TRAILMAP's main block: start-up of the frame, identity and program directory, the
// configuration section and colours, then the command-line option or the menu cycles.
#pragma once

#include "kit/keys.h"
#include "kit/module_state.h"
#include "runtime/shortstring.h"

namespace lb::pathman {

// The module's state with its start values; `main_block_state = MainBlockState{}` puts them back.
struct MainBlockState {
  // Initial picture of the add screen's sub-path field: "A:\" and 59 "!".
  runtime::ShortString<255> SubPathPicture;
};
inline kit::ModuleState<MainBlockState> main_block_state;

// What TRAILMAP's and TMX's start-up differ in.
struct PathProgramStart {
  void (*CheckOption)();         // the early option check, before the identity is set
  kit::KeyReader StatusClock;    // the screens' key reader, also behind the select menu's
  bool MeasureShellHeap = true;  // TMX has no shell
};
// The start of a run of either program, up to its option: the exit handler, the key readers,
// the master environment, the early option check, identity and program directory, the
// configuration section and the colours.
void StartPathProgram(const PathProgramStart& start);

// The program body, after the start sections.
[[noreturn]] void TrailmapMainBlock();

}  // namespace lb::pathman
