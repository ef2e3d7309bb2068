// ECHO, TYPE, CLS, VER, REM, PAUSE and EXIT.
#include "command/commands.h"
#include "command/lineinput.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"
#include "command/prompt.h"
#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/video.h"
#include "runtime/textfile.h"

namespace lb::command {

namespace dos = platform::dos;
namespace video = platform::video;

void CmdEcho(Shell& shell, std::string_view args) {
  std::string_view word = Trim(args);
  if (word.empty() && (args.empty() || args.front() != '.')) {
    Say(shell.echo ? msg::kEchoOn : msg::kEchoOff);
    return;
  }
  if (SameText(word, "ON") || SameText(word, "OFF")) {
    shell.echo = SameText(word, "ON");
    return;
  }
  // The separator that ended the word ("." for an empty line) is not echoed.
  bool separated = IsSeparator(args.front()) || args.front() == '.';
  // Past the first test `args` has at least one character, so front() is valid. Only one separator
  // goes: "." prints an empty line, and two blanks before a word leave one.
  Say(separated ? args.substr(1) : args);
}

void CmdType(Shell&, std::string_view args) {
  std::string name = FirstArgument(args);
  if (name.empty()) {
    SayError(msg::kParameterMissing);
    return;
  }
  dos::Handle h = 0;
  // Wildcards are refused before the open, so no handle is left to close on this return.
  if (name.find_first_of("*?") != std::string::npos ||
      dos::OpenFile(name, dos::OpenMode::Read, h) != dos::err::kNone) {
    SayError(msg::kFileNotFoundNamed + Upper(name));
    return;
  }
  char buf[512];
  for (;;) {
    std::uint16_t got = 0;
    // A read error ends the output just as the end of the file does, without a message.
    if (dos::ReadFile(h, buf, sizeof buf, got) != dos::err::kNone || got == 0) break;
    std::string_view chunk(buf, got);
    std::size_t ctrl_z = chunk.find(kCtrlZ);
    // Without a Ctrl-Z the position is npos and substr gives the whole chunk; with one, only the
    // text before it is written. Both ways out of the loop lead to the close below.
    out::Write(chunk.substr(0, ctrl_z));
    if (ctrl_z != std::string_view::npos) break;
  }
  dos::CloseFile(h);
}

// Writes the screen cells directly, not through standard output, so a redirected CLS puts nothing
// in the file.
void CmdCls(Shell& shell, std::string_view) {
  const int rows = video::Rows(), cols = video::Columns();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) video::PutCell(r, c, video::Cell{' ', 0x07});
  video::SetCursor(0, 0);
  platform::console::ForgetPendingRows();
  shell.prompt_shown = false;  // the next prompt goes on the top row
}

void CmdVer(Shell&, std::string_view) {
  Say("");
  Say(VersionText());
}

void CmdRem(Shell&, std::string_view) {}

void CmdPause(Shell& shell, std::string_view) {
  out::Write(msg::kPressAnyKey);
  // WaitForKey gives true for Ctrl-Break or Ctrl-C; any other key just ends the line.
  if (!input::WaitForKey()) {
    Say("");
    return;
  }
  runtime::WriteLn(msg::kBreak);
  // The question comes only while a batch file runs, and a yes ends the nested ones as well.
  if (!shell.batches.empty() && input::AskTerminateBatch()) EndAllBatches(shell);
}

void CmdExit(Shell& shell, std::string_view) {
  // Only sets the flag; the handler itself stops nothing.
  shell.exit_requested = true;
}

}  // namespace lb::command
