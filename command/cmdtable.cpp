/*
 * Maps command words to their handlers and holds the output helpers those handlers share. Lookups
 * return pointers into one constant table, so they stay valid for the whole run and nobody owns or
 * frees them. Normal text and complaints part here, going to separate output calls.
 */
#include "command/commands.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/parse.h"

namespace lb::command {

namespace {

// Aliases such as CD and CHDIR are separate rows with the same handler. The search compares whole
// names, so the order of rows does not matter.
constexpr InternalCommand kCommands[] = {
    {"CALL", CmdCall},   {"CD", CmdChdir},      {"CHDIR", CmdChdir}, {"CLS", CmdCls},
    {"DIR", CmdDir},     {"ECHO", CmdEcho},     {"EXIT", CmdExit},   {"GOTO", CmdGoto},
    {"IF", CmdIf},       {"MD", CmdMkdir},      {"MKDIR", CmdMkdir}, {"PATH", CmdPath},
    {"PAUSE", CmdPause}, {"PROMPT", CmdPrompt}, {"RD", CmdRmdir},    {"REM", CmdRem},
    {"RMDIR", CmdRmdir}, {"SET", CmdSet},       {"SHIFT", CmdShift}, {"TYPE", CmdType},
    {"VER", CmdVer},
};

}  // namespace

std::span<const InternalCommand> InternalCommands() {
  return kCommands;
}

const InternalCommand* FindInternal(std::string_view word) {
  for (const auto& c : kCommands)
    if (SameText(word, c.name)) return &c;
  return nullptr;
}

void Say(std::string_view message) {
  out::Line(message);
}

void SayError(std::string_view message) {
  out::ErrorLine(message);
}

std::string CriticalErrorText(platform::dos::ErrorCode e, bool writing, std::string_view where,
                              bool device) {
  namespace err = platform::dos::err;
  // An error code not named here reads as a general failure.
  const char* kind = e == err::kWriteProtect ? msg::kWriteProtect
                     : e == err::kNotReady   ? msg::kNotReady
                     : e == err::kOutOfPaper ? msg::kNoPaper
                     : e == err::kWriteFault ? msg::kWriteFault
                     : e == err::kReadFault  ? msg::kReadFault
                                             : msg::kGeneralFailure;
  // `device` outranks `writing`, so a device is reported as being written to whatever `writing`
  // says.
  const char* how = device    ? msg::kWritingDevice
                    : writing ? msg::kWritingDrive
                              : msg::kReadingDrive;
  return kind + (how + std::string(where));
}

}  // namespace lb::command
