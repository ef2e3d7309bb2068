// The internal commands, one table; the handlers live one file per family (cmd_*.cpp). A
// handler gets the text after the command word, from the character that ended the word.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "command/shell.h"
#include "platform/dos_error.h"

namespace lb::command {

using CommandHandler = void (*)(Shell& shell, std::string_view args);

struct InternalCommand {
  const char* name;
  CommandHandler run;
};

std::span<const InternalCommand> InternalCommands();
// The command whose name the word is (letter case ignored), or null.
const InternalCommand* FindInternal(std::string_view word);

// Writes the text as a line of its own through the standard output: what a command prints.
void Say(std::string_view message);
// Writes a complaint as a line through the standard error, which no redirection takes away
// from the console.
void SayError(std::string_view message);
// What DOS says of a drive or device that failed with a critical error (`e` 19 to 31):
// "Not ready reading drive A", "No paper writing device PRN".
std::string CriticalErrorText(platform::dos::ErrorCode e, bool writing, std::string_view where,
                              bool device = false);

// cmd_dirs.cpp
void CmdChdir(Shell& shell, std::string_view args);
void CmdMkdir(Shell& shell, std::string_view args);
void CmdRmdir(Shell& shell, std::string_view args);
// A word "X:": makes X: the current drive.
void ChangeDrive(char letter);
// cmd_dir.cpp
void CmdDir(Shell& shell, std::string_view args);
// cmd_env.cpp
void CmdSet(Shell& shell, std::string_view args);
void CmdPath(Shell& shell, std::string_view args);
void CmdPrompt(Shell& shell, std::string_view args);
// cmd_text.cpp
void CmdEcho(Shell& shell, std::string_view args);
void CmdType(Shell& shell, std::string_view args);
void CmdCls(Shell& shell, std::string_view args);
void CmdVer(Shell& shell, std::string_view args);
void CmdRem(Shell& shell, std::string_view args);
void CmdPause(Shell& shell, std::string_view args);
void CmdExit(Shell& shell, std::string_view args);
// cmd_batch.cpp
void CmdGoto(Shell& shell, std::string_view args);
void CmdShift(Shell& shell, std::string_view args);
void CmdIf(Shell& shell, std::string_view args);
void CmdCall(Shell& shell, std::string_view args);

}  // namespace lb::command
