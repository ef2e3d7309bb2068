/*
 * Handles the XE command-line switch: when the first argument is XE in either case, the master
 * environment is listed and the run ends with code 0; otherwise control returns and the program
 * goes on.
 */
#include "common/exitframe.h"
#include "common/masterenv.h"
#include "kit/screen.h"
#include "kit/strings.h"
#include "kit/window.h"
#include "runtime/args.h"
#include "runtime/system.h"

namespace lb::common {

void ShowMasterEnvironment() {
  int right = kit::WindowBottomRight().col;
  std::string header = "Master environment " + std::to_string(MasterEnvBlock.Size) + " bytes" +
                       " with " + std::to_string(EnvironmentFreeBytes(MasterEnvBlock)) +
                       " bytes free";
  kit::ConsoleWrite(kit::CenterInField(header, right));
  Hooks.PrintEnvironment(MasterEnvBlock);
  // Clears the row the prompt comes back on of what an earlier program left there.
  if (right > 5) {
    // A right edge of 80 gives 75 blanks. The test above keeps the count positive, since a
    // negative one would turn into a huge size.
    kit::PutTextAt(std::string(std::size_t(right - 5), ' '), kit::CursorRowOnScreen(),
                   kit::WindowTopLeft().col + 1, kit::ActiveTextAttribute);
  }
}

void CheckEnvironmentSwitch() {
  if (runtime::CommandLineArgumentCount() == 0) return;
  if (kit::UpperString(runtime::CommandLineArgument(1)) != "XE") return;
  FindMasterEnvironment(MasterEnvBlock);
  // Segment 0 means no block was found; the run still ends with code 0.
  if (MasterEnvBlock.Segment == 0) {
    kit::ConsoleWriteLn("Environment retrieve error!");
  } else {
    ShowMasterEnvironment();
  }
  runtime::EndProgram(0);
}

void EnvironmentSwitchStart() {
  CheckEnvironmentSwitch();
}

}  // namespace lb::common
