// The program of the crash and concurrency tests: each run adds one to LBCOUNT in the master
// environment, so a lost update or a torn state shows in the count.
#include <string>

#include "platform/dos_environment.h"
#include "runtime/system.h"

int main(int argc, char** argv) {
  return lb::runtime::RunProgram(argc, argv, "BENCHCNT.EXE", [] {
    namespace dos = lb::platform::dos;
    dos::EnvView env = dos::MasterEnvironment();
    const std::string now = env.Value("LBCOUNT").value_or("0");
    env.Set("LBCOUNT=", std::to_string(std::stoll(now) + 1));
  });
}
