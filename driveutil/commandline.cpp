#include "driveutil/commandline.h"

#include "kit/filenames.h"
#include "kit/screen.h"
#include "runtime/args.h"

namespace lb::driveutil {

namespace {
constexpr std::size_t kMaxLine = 255;
}  // namespace

std::string JoinCommandLine() {
  std::string line = kit::FileNamePart(runtime::CommandLineArgument(0)).substr(0, 64);
  for (int i = 1; i <= runtime::CommandLineArgumentCount(); ++i) {
    const std::string arg = runtime::CommandLineArgument(i);
    if (arg.empty()) continue;
    line = (line + " " + arg).substr(0, kMaxLine);
  }
  return line;
}

bool WriteParameterError(bool first_bad, bool second_bad, bool quiet_without_parameters) {
  const int count = runtime::CommandLineArgumentCount();
  if (first_bad || second_bad) {
    const int n = first_bad ? 1 : 2;
    kit::ConsoleWriteLn(std::string(first_bad ? "Error In First" : "Error In Second") +
                        " Parameter... (" + runtime::CommandLineArgument(n) + ")");
    return false;
  }
  if (count == 0 && quiet_without_parameters) return false;
  if (count > 2) {
    kit::ConsoleWriteLn("Too Many CommandLine Parameters provided or Undetermined Error");
    return false;
  }
  kit::ConsoleWriteLn("No CommandLine Parameters provided or Undetermined Error");
  return true;
}

}  // namespace lb::driveutil
