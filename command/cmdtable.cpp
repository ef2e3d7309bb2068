#include "command/commands.h"
#include "command/parse.h"
#include "runtime/textfile.h"

namespace lb::command {

namespace {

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
  runtime::WriteLn(message);
}

}  // namespace lb::command
