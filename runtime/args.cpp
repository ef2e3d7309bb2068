#include "runtime/args.h"

#include "platform/dos_environment.h"
#include "platform/dos_process.h"
#include "platform/dos_system.h"
#include "platform/guest.h"
#include "platform/machine.h"

namespace lb::runtime {

namespace {

namespace dos = platform::dos;

std::string CommandTail() {
  const auto& psp = platform::mem().At<platform::Psp>(dos::CurrentPsp());
  std::size_t n = std::min<std::size_t>(psp.tail_length, sizeof psp.tail);
  std::string tail(psp.tail, n);
  if (auto cr = tail.find('\r'); cr != std::string::npos) tail.resize(cr);
  return tail;
}

// The path after the environment's strings: the empty string, the count word, the path.
std::string ProgramPath() {
  if (dos::GetVersion().major < 3) return {};
  platform::Segment env = platform::mem().At<platform::Psp>(dos::CurrentPsp()).env_seg;
  return dos::EnvironmentAt(env).ProgramPath(128);
}

}  // namespace

std::vector<std::string> SplitCommandTail(std::string_view tail) {
  std::vector<std::string> args;
  std::size_t i = 0;
  while (i < tail.size()) {
    if (static_cast<unsigned char>(tail[i]) <= 0x20) {
      ++i;
      continue;
    }
    std::size_t start = i;
    while (i < tail.size() && static_cast<unsigned char>(tail[i]) > 0x20) ++i;
    args.emplace_back(tail.substr(start, i - start));
  }
  return args;
}

int CommandLineArgumentCount() {
  return int(SplitCommandTail(CommandTail()).size());
}

std::string CommandLineArgument(int n) {
  if (n == 0) return ProgramPath();
  if (n < 0) return {};
  std::vector<std::string> args = SplitCommandTail(CommandTail());
  return std::size_t(n) <= args.size() ? args[std::size_t(n) - 1] : std::string();
}

}  // namespace lb::runtime
