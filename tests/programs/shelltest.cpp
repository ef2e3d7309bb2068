// SHELLTST: the temporary command shell's road for the scenario tests, as TRAILMAP's shell
// item takes it: the interpreter named by COMSPEC run through the kit's RunChildCommand, in a
// copy of the environment whose PROMPT is
//
//   "Approximately " K "K available" CR LF "Type EXIT to return to system" CR LF "<HatchOut><$p>"
//
// with K the free heap div 1024 * 96 div 100. Afterwards it prints
//
//   RESULT=<RunPromptedShell's result>  DIR=<current drive and directory>  PROMPT=<own PROMPT>
//
// one a line, and ends with 0.
#include <string>

#include "common/masterenv.h"
#include "common/tempshell.h"
#include "platform/dos_drives.h"
#include "runtime/heap.h"
#include "runtime/system.h"
#include "runtime/textfile.h"

namespace {

namespace common = lb::common;
namespace runtime = lb::runtime;

void MainBlock() {
  const std::uint32_t k = runtime::TotalFreeHeap() / 1024 * 96 / 100;
  const std::string prompt = "Approximately " + std::to_string(k) + "K available\r\n" +
                             "Type EXIT to return to system\r\n<HatchOut><$p>";
  const int result = int(common::RunPromptedShell(prompt));
  std::string dir;
  lb::platform::dos::GetCurrentDirectory(0, dir);
  common::EnvBlock own;
  common::FindOwnEnvironment(own);
  runtime::WriteLn("RESULT=" + std::to_string(result));
  runtime::WriteLn("DIR=" + std::string(1, lb::platform::dos::CurrentDrive()) + ":\\" + dir);
  runtime::WriteLn("PROMPT=" + common::GetEnvVariable(own, "PROMPT"));
}

}  // namespace

int main(int argc, char** argv) {
  return runtime::RunProgram(argc, argv, "SHELLTST.EXE", MainBlock);
}
