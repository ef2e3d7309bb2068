/*
 * Builds a machine in the host's temporary directory, loads it into the calling process and runs a
 * program on it in the test's name. Construction creates, loads, installs and starts, in that
 * order; destruction ends the run, unloads and deletes. The loaded machine is process-wide state
 * reached through machine() and mem(), not a member.
 */
#include "tests/support/temp_machine.h"

#include <unistd.h>

#include <atomic>
#include <stdexcept>

#include "platform/clock.h"
#include "platform/dos_process.h"
#include "platform/guest.h"

namespace lb::testing {

namespace fs = std::filesystem;
using namespace lb::platform;

namespace {

constexpr const char* kTestProgram = "C:\\LB\\TEST.EXE";

// The segment word of interrupt vector 2Eh is taken as the parent's PSP: the new program starts as
// its child and with its environment.
void StartTestProgram(const std::string& tail) {
  Segment psp = mem().Word(kIvtSeg, VectorSegmentOffset(0x2E));
  Segment env = mem().At<Psp>(psp).env_seg;
  if (auto e = dos::StartProgram(kTestProgram, tail, env, psp); e != 0)
    throw std::runtime_error("TempMachine: the test program can't start (DOS error " +
                             std::to_string(e) + ")");
  clock::StartClock();
}

}  // namespace

TempMachine::TempMachine(const std::function<void(MachineConfig&)>& setup, std::string_view t)
    : tail(t) {
  static std::atomic<int> serial{0};
  // The process id keeps parallel test processes apart, the counter several machines within one
  // process.
  folder = fs::temp_directory_path() /
           ("lb_machine_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
  fs::remove_all(folder);
  InitMachine(folder, folder / "no-programs", [&](MachineConfig& c) {
    c.clock.fixed = true;
    c.clock.start = "2026-12-31 08:00:00";
    if (setup) setup(c);
  });
  LoadMachine(folder);
  InstallProgram("/proc/self/exe", kTestProgram);
  StartTestProgram(tail);
}

TempMachine::~TempMachine() {
  try {
    dos::EndProgramRun();
  } catch (...) {
  }
  UnloadMachine();
  std::error_code ec;
  fs::remove_all(folder, ec);
}

fs::path TempMachine::HostPath(std::string_view dos_path) const {
  std::string p(dos_path);
  for (char& c : p)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  const DriveConfig& d = machine().config.drives[std::size_t(p.at(0) - 'A')];
  fs::path host = d.host.is_absolute() ? d.host : folder / d.host;
  // Index 3 skips "C:\", so C:\LB\TEST.EXE appends LB, then TEST.EXE.
  std::size_t i = 3;
  while (i < p.size()) {
    std::size_t j = p.find('\\', i);
    if (j == std::string::npos) j = p.size();
    if (j > i) host /= p.substr(i, j - i);
    i = j + 1;
  }
  return host;
}

void TempMachine::Reload() {
  dos::EndProgramRun();
  SaveMachine();
  UnloadMachine();
  LoadMachine(folder);
  StartTestProgram(tail);
}

}  // namespace lb::testing
