// Redirection and pipes as DOS has them: <, > and >> anywhere on a command line, each with the
// file or device name after it, are taken out of the command, which runs with its standard
// input or output there; | runs the commands one after another, each reading what the one
// before it wrote, through temporary files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"

namespace lb::command {

struct Redirection {
  std::string input;    // < name; empty when none
  std::string output;   // > or >> name; empty when none
  bool append = false;  // >>
  bool Any() const { return !input.empty() || !output.empty(); }
};

// One command of a line: its text without the redirections (the blanks around them stay, as
// ECHO shows), and where its standard input and output go.
struct PipeStage {
  std::string command;
  Redirection redirection;
};

// The commands of a line between its | characters, each with its redirections taken out.
// nullopt when a redirection names nothing or a | stands at an end or beside another one.
std::optional<std::vector<PipeStage>> ParsePipeline(std::string_view line);

// A standard handle (0 input, 1 output) pointed at a file or device while this lives; the
// handle it had before comes back after.
class StandardRedirect {
 public:
  StandardRedirect() = default;
  ~StandardRedirect() { Restore(); }
  StandardRedirect(const StandardRedirect&) = delete;
  StandardRedirect& operator=(const StandardRedirect&) = delete;

  // Opens `name`: for input as it is, for output created anew, or with `append` at its end
  // (made when there is none; a final Ctrl-Z is written over). The DOS error when it can't.
  platform::dos::ErrorCode Open(platform::dos::Handle which, std::string_view name, bool append);
  // Makes `which` a handle on the open `file` (the caller closes its own handle).
  platform::dos::ErrorCode Take(platform::dos::Handle which, platform::dos::Handle file);
  void Restore();

 private:
  platform::dos::Handle which_ = 0;
  platform::dos::Handle saved_ = 0;
  bool active_ = false;
};

// What the interpreter says when a redirection's file can't be opened (`output` for > and >>).
std::string RedirectionErrorText(platform::dos::ErrorCode e, std::string_view name, bool output);

}  // namespace lb::command
