// The run-time's start section: needs a started program on the machine.
#include "platform/dos_process.h"
#include "runtime/heap.h"
#include "runtime/io.h"
#include "runtime/system.h"
#include "runtime/textfile.h"

namespace lb::runtime {

void StartRunTime() {
  ProgramExitCode = 0;
  RunErrorAddress = {};
  ExitChain = nullptr;
  RunErrorHook = nullptr;
  IoChecking = false;
  (void)TakeIoResult();
  const platform::dos::RunInfo& run = platform::dos::CurrentRun();
  InitHeap(run.heap_start, run.heap_paras);
  InitStandardFiles();
}

}  // namespace lb::runtime
