// A fresh machine for the scenario tests of SLOTSPY, NAMEPEEK and PageKick: the programs run
// through lbdos as a batch file would run them, with the bells of each run counted (LB_BELLS)
// and the drives set up with lbdos drive and lbdos floppy.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/scenario/trailmap_scenario.h"
#include "tests/support/scenario.h"

namespace lb::scenario {

class DriveMachine : public TrailmapMachine {
 protected:
  // lbdos run C:\LB\<exe> with the arguments (keys when given); the bells it rang are
  // Bells() until the next run.
  ProcessResult RunProgram(const std::string& exe, const std::vector<std::string>& args,
                           const std::string& keys = "") {
    std::vector<std::string> argv{BinPath("lbdos").string(), "--machine", m.folder().string(),
                                  "run"};
    if (!keys.empty()) argv.insert(argv.end(), {"--keys", keys});
    argv.push_back("C:\\LB\\" + exe);
    argv.insert(argv.end(), args.begin(), args.end());
    std::filesystem::remove(BellFile());
    return RunProcess(argv, {{"LB_BELLS", BellFile().string()}});
  }
  int Bells() const {
    return std::filesystem::exists(BellFile()) ? int(std::filesystem::file_size(BellFile())) : 0;
  }

  // lbdos with the arguments, which must succeed.
  void Machine(const std::vector<std::string>& args) const {
    ProcessResult r = m.Lbdos(args);
    ASSERT_EQ(r.status, 0) << r.err;
  }

  std::filesystem::path HomeFile(const std::string& name) const {
    return m.Drive('C') / "LB" / name;
  }

  // How often `line` stands among the printed lines.
  static int Count(const std::string& out, const std::string& line) {
    std::vector<std::string> lines = Lines(out);
    return int(std::count(lines.begin(), lines.end(), line));
  }

 private:
  std::filesystem::path BellFile() const { return m.folder().parent_path() / "bells"; }
};

}  // namespace lb::scenario
