#include "driveutil/commandline.h"

#include "kit/filenames.h"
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

}  // namespace lb::driveutil
