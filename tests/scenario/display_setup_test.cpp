// The display set-up at the start and the end of a real run: SKELETON
// (tests/programs/skeleton.cpp) starts in TRAILMAP's order, so its display detection and
// screen-width check run before its main block, and its exit handler repeats the display
// diagnostics.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/scenario/frame_skeleton.h"
#include "tests/support/scenario.h"

namespace lb::scenario {
namespace {

class DisplaySetupRun : public SkeletonMachine {
 protected:
  void Lbdos(const std::vector<std::string>& args) const {
    auto r = m.Lbdos(args);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  ProcessResult Run(const std::vector<std::string>& args, const std::string& keys,
                    const std::filesystem::path& snapshots = {}) const {
    std::map<std::string, std::string> env{{"LB_KEYS", keys}};
    if (!snapshots.empty()) env["LB_SNAPSHOTS"] = snapshots.string();
    return m.RunBin("skeleton", args, env);
  }
};

// The listing as the diagnostics print it, with the empty line that the read Enter leaves.
std::vector<std::string> Diagnostics(int kind, int forced, bool herc, bool mono,
                                     const std::string& monitor) {
  return {
      "CurrentDisplay (MonoHerc,CGA,MCGA,EGA,VGA,PGC): " + std::to_string(kind),
      "Override Display value (-1 default): " + std::to_string(forced),
      herc ? "UseHercColors True" : "UseHerceColors False",
      std::string("ForceMonoColors ") + (mono ? "True" : "False"),
      "Monitor = " + monitor,
      " Strike any key...",
      "",
  };
}

std::vector<std::string> Slice(const std::vector<std::string>& v, std::size_t from,
                               std::size_t count) {
  if (from + count > v.size()) return {};
  return {v.begin() + long(from), v.begin() + long(from + count)};
}

TEST_F(DisplaySetupRun, FortyColumnScreenEndsWithTheWidthWindowAnd255) {
  Lbdos({"set", "screen", "40x25"});
  const std::filesystem::path snaps = m.folder() / "snaps";
  std::filesystem::create_directories(snaps);
  ProcessResult r = Run({"0"}, "Space", snaps);
  EXPECT_EQ(r.status, 255) << r.out << r.err;
  EXPECT_FALSE(Contains(r.out, "MAIN ")) << "the main block never ran: " << r.out;
  EXPECT_FALSE(std::filesystem::exists(m.Drive('C') / "LBERRORS.LOG")) << "nothing logged";

  // The one wait of the run: the error window with its lines and the key prompt.
  std::vector<std::filesystem::path> taken;
  for (const auto& e : std::filesystem::directory_iterator(snaps)) taken.push_back(e.path());
  ASSERT_EQ(taken.size(), 1u);
  std::vector<std::string> rows = Lines(ReadFile(taken[0]));
  ASSERT_GE(rows.size(), 25u);
  EXPECT_TRUE(Contains(rows[0], " Lanternbrook (TM) Program Error ")) << rows[0];
  EXPECT_TRUE(Contains(rows[11], "Unsupported or Indeterminate")) << rows[11];
  EXPECT_TRUE(Contains(rows[12], "Screen Width")) << rows[12];
  EXPECT_TRUE(Contains(rows[13], "ERROR")) << rows[13];
  EXPECT_TRUE(Contains(rows[14], "Program Aborted!")) << rows[14];
  EXPECT_TRUE(Contains(rows[24], " Strike any key ")) << rows[24];
}

TEST_F(DisplaySetupRun, WidthWindowWaitsForAKey) {
  Lbdos({"set", "screen", "40x25"});
  ProcessResult r = Run({"0"}, "");
  EXPECT_NE(r.status, 255) << r.out << r.err;
  EXPECT_TRUE(Contains(r.err, "no key script and no terminal")) << r.err;
}

TEST_F(DisplaySetupRun, EightyAndWiderScreensPass) {
  for (const char* size : {"80x25", "132x50"}) {
    SCOPED_TRACE(size);
    Lbdos({"set", "screen", size});
    ProcessResult r = Run({"0"}, "");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(HasLine(r.out, "MAIN SKELETON.EXE")) << r.out;
  }
}

TEST_F(DisplaySetupRun, TermModeShowsTheDiagnosticsTwiceAtStartAndOnceAtTheEnd) {
  Lbdos({"env", "set", "TERMMODE", "yes"});
  Lbdos({"env", "set", "MONITOR", "mcga"});
  ProcessResult r = Run({"3"}, "Enter Enter Enter");
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  std::vector<std::string> lines = Lines(r.out);
  const std::vector<std::string> first = Diagnostics(4, -1, false, false, "MCGA");
  const std::vector<std::string> second = Diagnostics(2, 2, false, false, "MCGA");
  EXPECT_EQ(Slice(lines, 0, 7), first) << r.out;
  EXPECT_EQ(Slice(lines, 7, 7), second) << r.out;
  EXPECT_EQ(Slice(lines, 14, 1), std::vector<std::string>{"MAIN SKELETON.EXE"}) << r.out;
  // The end of the run: the closing line, the exit handler's rule and empty line, then the
  // listing once more (its last empty line is a row the run never wrote to after the read).
  auto closing = std::find(lines.begin(), lines.end(), "ERROR: 3 ... Command Line Option Error...");
  ASSERT_NE(closing, lines.end()) << r.out;
  std::vector<std::string> tail(closing + 3, lines.end());
  std::vector<std::string> last = second;
  last.resize(tail.size());
  EXPECT_GE(tail.size(), 6u) << r.out;
  EXPECT_EQ(tail, last) << r.out;
}

TEST_F(DisplaySetupRun, TermModeListingAtTheEndWaitsForEnter) {
  Lbdos({"env", "set", "TERMMODE", "yes"});
  ProcessResult r = Run({"0"}, "Enter Enter");
  EXPECT_NE(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Contains(r.err, "key script is used up")) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), " Strike any key..."), 3) << r.out;
}

TEST_F(DisplaySetupRun, BlankTermModeShowsNothing) {
  Lbdos({"env", "set", "TERMMODE", "   "});
  ProcessResult r = Run({"0"}, "");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Contains(r.out, "CurrentDisplay")) << r.out;
}

TEST_F(DisplaySetupRun, HerculesCardAndMonitorChoiceInTheListing) {
  Lbdos({"set", "adapter", "herc"});
  Lbdos({"env", "set", "TERMMODE", "1"});
  Lbdos({"env", "set", "MONITOR", "Mono"});
  ProcessResult r = Run({"0"}, "Enter Enter Enter");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  std::vector<std::string> lines = Lines(r.out);
  EXPECT_EQ(Slice(lines, 0, 7), Diagnostics(0, -1, false, false, "MONO")) << r.out;
  EXPECT_EQ(Slice(lines, 7, 1), std::vector<std::string>{"Pos(MONO)"}) << r.out;
  EXPECT_EQ(Slice(lines, 8, 7), Diagnostics(0, 0, true, true, "MONO")) << r.out;
}

}  // namespace
}  // namespace lb::scenario
