// The interpreter's state and its command loop: lines read at the prompt or from batch
// files, each run as an internal command, a drive change, a batch file or a program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lb::command {

// One batch file being run. Its file is opened anew for every line, so a batch file that
// changes on the disk is read as it stands (and one that is gone says so).
struct BatchContext {
  std::string path;                 // full DOS path of the file
  std::uint32_t next_line_pos = 0;  // byte offset of the line to read next
  std::vector<std::string> params;  // %0 (the name as given) and the parameters
  std::size_t shift = 0;            // SHIFTs done: %n is params[shift + n]
};

struct Shell {
  bool resident = false;  // the permanent interpreter, owner of the master environment
  bool echo = true;
  bool prompt_echo = true;  // ECHO at the prompt, put back when the last batch file ends
  std::uint16_t error_level = 0;
  bool exit_requested = false;
  bool prompt_shown = false;          // a prompt was shown this run (the next gets a line end)
  std::vector<BatchContext> batches;  // CALL stacks them; the back one runs
};

// Runs one command line (already %-expanded when it comes from a batch file). With `call`, a
// batch file it starts runs on top of the one running (CALL) instead of in its place.
void RunLine(Shell& shell, std::string_view line, bool call = false);

// Starts the batch file `path` as the command `name` with `args`: on top of the running ones
// with `call`, else in place of the one running (as DOS chains batch files).
void StartBatch(Shell& shell, const std::string& path, std::string_view name, std::string_view args,
                bool call);
// Runs batch lines until no batch file is left or EXIT.
void RunBatches(Shell& shell);
// Ends every batch file (Ctrl-Break answered Y, a missing label, a missing file).
void EndAllBatches(Shell& shell);

// The prompt loop: shows the prompt, reads a line, runs it, until EXIT or the end of input.
void PromptLoop(Shell& shell);

// The interpreter's command tail: /C line runs one line and ends; /P (the permanent
// interpreter only) runs C:\AUTOEXEC.BAT first unless /D is given too. Returns the exit code.
int RunInterpreter(Shell& shell, std::string_view tail);

}  // namespace lb::command
