// FOLDBACK's start: the offer to set FOLDBACK= when the program was found along PATH, the
// short display diagnostic twice at start with TERMMODE, and MONITOR's monochrome colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/scenario/foldback_scenario.h"
#include "tests/scenario/snapshot.h"

namespace lb::scenario {
namespace {

// SetUp leaves FOLDBACK= unset for this fixture, so a run starts with the offer screen unless
// LBCFG names the directory.
class FoldbackOffer : public FoldbackMachine {
 protected:
  bool SetVariable() const override { return false; }
  std::filesystem::path Snaps() const { return m.folder() / "snaps"; }
  ProcessResult RunWithSnapshots(const std::vector<std::string>& args,
                                 const std::string& keys) const {
    // LB_SNAPSHOTS tells the run where to write its screens; the tests take a missing 0001.txt to
    // mean that no screen was shown.
    return Run(args, keys, {{"LB_SNAPSHOTS", Snaps().string()}});
  }
};

// The offer's lines, rows from 1 (R is 25 div 2 - 8 = 4), each starting where a centred
// 56-character line starts.
const std::vector<std::pair<int, std::string>> kOfferLines = {
    {4, "The  Environment  Variables"},
    {6, "have not been previously set. It is recommended that all"},
    {7, "Lanternbrook (TM) program files be contained  within one"},
    {8, "Drive and Directory,  and that Path be contained on your"},
    {9, "DOS Path."},
    {11, "If at this time you would like for us to set . . ."},
    {13, ". . . it will allow this program to run  independent  of"},
    {14, "other Lanternbrook programs."},
    {16, "After execution,  however,  you should  add  the  clause"},
    {17, "SET LBCFG=Drive\\Pathname in your AUTOEXEC.BAT file."},
    {19, "See program Documentation for further information."},
};

TEST_F(FoldbackOffer, EnterSetsTheVariableAndTheNextRunAsksNothing) {
  // With the variable already in the master environment there would be no offer to answer.
  ASSERT_FALSE(MasterValue("FOLDBACK").has_value());
  ProcessResult r = RunWithSnapshots({"S"}, "Enter");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(HasLine(r.out, "FOLDBACK -Save  Okay!  Drive and <DIR> Info Saved.")) << r.out;
  EXPECT_EQ(MasterValue("FOLDBACK"), "C:\\LB\\");
  EXPECT_EQ(Levels(), (std::vector<std::string>{"C:\\"}));

  const Snapshot s = ReadSnapshot(Snaps(), 1);
  EXPECT_TRUE(Contains(s.rows[0], "\u2554")) << s.rows[0];
  EXPECT_TRUE(Contains(s.rows[0], " Lanternbrook FoldBack (TM) Directory Return ")) << s.rows[0];
  for (const auto& [row, text] : kOfferLines) {
    const std::string& shown = s.rows[std::size_t(row - 1)];
    // find counts bytes: the frame character takes 3 in UTF-8, then come 11 blanks, since (78 -
    // 56) / 2 = 11 inside the frame of an 80-column screen. So each text must start at byte 14.
    EXPECT_EQ(shown.find(text), std::string("\u2551").size() + 11) << row << ": " << shown;
  }
  // Rows 5, 12 and 21, counted from 1, hold the variable names, the directory and the question.
  // They are not in kOfferLines and are checked for their content, not their position.
  EXPECT_TRUE(Contains(s.rows[4], "LBCFG or FOLDBACK")) << s.rows[4];
  EXPECT_TRUE(Contains(s.rows[11], "FOLDBACK to C:\\LB\\")) << s.rows[11];
  EXPECT_TRUE(Contains(s.rows[20], "Do you wish to set FOLDBACK value now? [Y]")) << s.rows[20];

  // The next run finds the variable: no screen, no key needed.
  std::filesystem::remove_all(Snaps());
  // The snapshot folder was just removed, so a 0001.txt found below could come only from this run.
  ProcessResult again = RunWithSnapshots({"S"}, "");
  EXPECT_EQ(again.status, 0) << again.out << again.err;
  EXPECT_FALSE(std::filesystem::exists(Snaps() / "0001.txt"));
  EXPECT_EQ(Levels(), (std::vector<std::string>{"C:\\", "C:\\"}));
}

TEST_F(FoldbackOffer, NoLeavesTheEnvironmentAndEndsWithOne) {
  // The quoted form types the letter itself, where Enter takes the default [Y]; the last run of
  // this test types the capital.
  ProcessResult r = Run({"S"}, "\"n\"");
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_TRUE(
      HasLine(r.out, "ERROR: 1 ... DOS Environment Variable. Check FOLDBACK Or LBCFG Value..."))
      << r.out;
  EXPECT_FALSE(MasterValue("FOLDBACK").has_value());
  EXPECT_FALSE(HasStack());
  // So the next run asks again.
  EXPECT_EQ(Run({"S"}, "\"N\"").status, 1);
}

TEST_F(FoldbackOffer, LbcfgNamesTheDirectory) {
  // No trailing backslash here, unlike the value the offer stores; the run must accept this form
  // too.
  Lbdos({"env", "set", "LBCFG", "C:\\LB"});
  ProcessResult r = RunWithSnapshots({"S"}, "");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(std::filesystem::exists(Snaps() / "0001.txt"));
  EXPECT_FALSE(MasterValue("FOLDBACK").has_value());
}

using FoldbackDisplay = FoldbackMachine;

TEST_F(FoldbackDisplay, TermmodeShowsTheShortDiagnosticTwiceAtStart) {
  Lbdos({"env", "set", "TERMMODE", "1"});
  Lbdos({"env", "set", "MONITOR", "CGA"});
  // One Enter for each of the two diagnostics. This fixture sets FOLDBACK=, so no offer screen
  // takes one of them; with a single Enter the run ends with 124, as the last check shows.
  ProcessResult r = Run({"S"}, "Enter Enter");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(
      HasLinesInOrder(r.out, {"CurrentDisplay (MonoHerc,CGA,MCGA,EGA,VGA,PGC): 4",
                              "Override Display value (-1 default): -1 Strike any key...", "",
                              "CurrentDisplay (MonoHerc,CGA,MCGA,EGA,VGA,PGC): 1",
                              "Override Display value (-1 default): 1 Strike any key...", ""}))
      << r.out;
  // Nothing of it at the end of the run.
  const std::vector<std::string> lines = Lines(r.out);
  // Index 0 stands for not found, which works because the diagnostic's lines come before the
  // result line.
  std::size_t saved = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == "FOLDBACK -Save  Okay!  Drive and <DIR> Info Saved.") saved = i;
  ASSERT_GT(saved, 0u) << r.out;
  for (std::size_t i = saved; i < lines.size(); ++i)
    EXPECT_FALSE(Contains(lines[i], "CurrentDisplay")) << lines[i];

  // Each one waits for its Enter.
  EXPECT_EQ(Run({"S"}, "Enter").status, 124);
}

TEST_F(FoldbackDisplay, MonitorMonoSelectsTheMonochromeMenu) {
  Lbdos({"env", "set", "MONITOR", "MONO"});
  const std::filesystem::path snaps = m.folder() / "snaps";
  // A run without arguments opens the menu, and Esc leaves it with status 0.
  ProcessResult r = Run({}, "Esc", {{"LB_SNAPSHOTS", snaps.string()}});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const Snapshot s = ReadSnapshot(snaps, 1);
  // The menu of an empty stack: Save highlighted, the rest disabled; the frame bright.
  const int save = s.RowWith("Save current drive:\\path");
  const int help = s.RowWith("Help - display command syntax");
  // Both rows must be found before they are used to look up attributes.
  ASSERT_GE(save, 0);
  ASSERT_GE(help, 0);
  // These are PC text attributes, background in the high digit and foreground in the low: 0x70 is
  // black on light grey, 0x07 the reverse, 0x0F bright white on black.
  EXPECT_EQ(s.Attr(save, 28), 0x70);
  EXPECT_EQ(s.Attr(help, 28), 0x07);
  EXPECT_EQ(s.Attr(6, 24), 0x0F);
}

}  // namespace
}  // namespace lb::scenario
