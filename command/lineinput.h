// What the interpreter reads: command lines at the prompt, the key of PAUSE, the answer to
// "Terminate batch job", and Ctrl-Break (or Ctrl-C) typed ahead while a batch file runs.
#pragma once

#include <string>

namespace lb::command::input {

enum class LineEnd {
  Entered,     // Enter
  Broken,      // Ctrl-Break or Ctrl-C: the line is dropped
  EndOfInput,  // no key or line can come any more
};
struct TypedLine {
  std::string text;
  LineEnd end = LineEnd::Entered;
};

// The most a command line holds, as DOS's buffered input keeps 127 characters.
inline constexpr std::size_t kMaxLine = 127;

// A command line, echoed at the cursor: typed (BkSp erases, Esc starts the line anew on the
// next row), or, without a key script or a drawn terminal, a line of standard input.
TypedLine ReadCommandLine();

// Between batch lines: true when Ctrl-Break or Ctrl-C waits in the keyboard buffer (it is
// taken); another key waiting stays for whoever reads next. A script's keys are pressed only
// when something waits for one, which a batch file that loops never does: with `looping` (the
// file came round to a line it ran since the last key was read) a script's next key counts as
// typed by now when it is one of the two.
bool TakeBreak(bool looping);
// PAUSE: waits for a key; true when it was Ctrl-Break or Ctrl-C.
bool WaitForKey();
// "Terminate batch job (Y/N)? " until Y or N; true for Y.
bool AskTerminateBatch();

}  // namespace lb::command::input
