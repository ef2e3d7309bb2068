// Scenario tests: a machine in a temporary folder, and lbdos and the built programs run on it
// as real processes with their output and status captured.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace lb::scenario {

struct ProcessResult {
  int status = -1;  // exit status, or 128 + signal
  bool signalled = false;
  std::string out, err;
};

// The built executable `name` in the build's bin/ folder.
std::filesystem::path BinPath(const std::string& name);

// A process started with pipes on stdout and stderr and /dev/null as stdin (or, with `input`,
// a pipe that Send writes to), so it never sees a terminal. `env` entries are set (an empty
// value unsets); LB_* of the test's own environment are dropped first, and LB_NOTERM is set.
class Process {
 public:
  Process(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
          bool input = false);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }
  void Kill(int sig);  // the process and what it started
  void Send(const std::string& text);
  // Reads on until standard output or error holds `text` (false after timeout_s); what was
  // read is part of Wait's result.
  bool WaitForOutput(const std::string& text, int timeout_s = 30);
  // Collects the output and waits; a run still going after timeout_s is killed and the
  // result says so in `err`.
  ProcessResult Wait(int timeout_s = 60);

 private:
  // Reads what is there on stdout and stderr into `r`, waiting at most `ms`; false when both
  // are closed.
  bool ReadSome(ProcessResult& r, int ms);

  pid_t pid_ = -1;
  int out_fd_ = -1, err_fd_ = -1, in_fd_ = -1;
  bool done_ = false;
  ProcessResult read_;  // what WaitForOutput read so far
};

ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env = {}, int timeout_s = 60);

// Splits output into lines (a final line without a line end counts, CRs dropped).
std::vector<std::string> Lines(const std::string& text);
bool HasLine(const std::string& text, const std::string& line);
bool Contains(const std::string& text, const std::string& part);

std::string ReadFile(const std::filesystem::path& p);
void WriteFile(const std::filesystem::path& p, const std::string& content);

// A machine folder in a fresh temporary directory, removed at the end.
class ScenarioMachine {
 public:
  ScenarioMachine();
  ~ScenarioMachine();
  ScenarioMachine(const ScenarioMachine&) = delete;
  ScenarioMachine& operator=(const ScenarioMachine&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  // The host folder behind drive `letter` as a new machine lays it out.
  std::filesystem::path Drive(char letter) const;

  // lbdos --machine <folder> args...
  ProcessResult Lbdos(const std::vector<std::string>& args, int timeout_s = 60) const;
  // A built program from bin/ run directly with LB_MACHINE set (and `env` added).
  ProcessResult RunBin(const std::string& name, const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& env = {}) const;
  std::map<std::string, std::string> Env() const;  // LB_MACHINE=<folder>

 private:
  std::filesystem::path root_, folder_;
};

}  // namespace lb::scenario
