// COMMAND.COM: the machine's command interpreter. Started from outside the machine it is the
// permanent one, on the PSP and master environment the machine keeps for it; started by a
// program it is a secondary one, on the environment copy it was given, and EXIT returns.
#include <string>

#include "command/shell.h"
#include "platform/dos_process.h"
#include "runtime/system.h"

namespace {

void Run() {
  lb::command::Shell shell;
  shell.resident = lb::platform::dos::CurrentRun().resident;
  const std::string tail = lb::platform::dos::CurrentRun().command_tail;
  lb::runtime::EndProgram(std::uint16_t(lb::command::RunInterpreter(shell, tail)));
}

}  // namespace

int main(int argc, char** argv) {
  return lb::runtime::RunProgram(argc, argv, "COMMAND.COM", &Run,
                                 lb::platform::RunKind::Interpreter);
}
