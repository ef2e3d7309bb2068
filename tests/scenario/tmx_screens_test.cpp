// TMX's maintenance options on TRAILMAP's data: the select-path and default-path editors opened
// straight from the command line, TMX and TRAILMAP seeing each other's stored paths, the
// environment-room test before an option, and the pause a mouse driver adds after each
// message box.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/scenario/tmx_scenario.h"

namespace lb::scenario {
namespace {

// The stored line n (from 1) of TRAILMAP.DAT.
std::string StoreLine(const std::string& store, int n) {
  std::vector<std::string> lines = Lines(store);
  return std::size_t(n) <= lines.size() ? lines[std::size_t(n - 1)] : "";
}

class TmxScreens : public TmxMachine {
 protected:
  void SetUp() override {
    TmxMachine::SetUp();
    for (const char* dir : {"UTIL", "BIN"}) MakeDir(dir);
    WriteFile(Home("TRAILMAP.DAT"), kStore);
    ASSERT_EQ(m.Lbdos({"env", "set", "TRAILMAP", "C:\\LB\\"}).status, 0);
  }
  std::string Store() const { return ReadFile(Home("TRAILMAP.DAT")); }
};

TEST_F(TmxScreens, SelectOpensTheEditorOnTrailmapsStoredPaths) {
  ProcessResult r = RunTmx({"s"}, "\"3\" Esc");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  ASSERT_EQ(Shots(), 2);

  // The select menu on TMX's backdrop, the stored values level with their items.
  const Snapshot menu = Shot(1);
  EXPECT_TRUE(Contains(menu.rows[0], kTmxTitle)) << menu.rows[0];
  EXPECT_TRUE(Contains(menu.rows[1], " Hit <ESC> to Exit ")) << menu.rows[1];
  EXPECT_TRUE(Contains(menu.rows[1], " Current Values ")) << menu.rows[1];
  for (int n = 1; n <= 7; ++n) {
    const std::string& row = menu.rows[std::size_t(3 * n)];
    EXPECT_TRUE(Contains(row, "Select Path " + std::to_string(n))) << row;
    const std::string value = n == 1   ? "C:\\GONE;C:\\LOST"
                              : n == 3 ? "C:\\DOS;C:\\UTIL"
                                       : "No Path";
    EXPECT_TRUE(Contains(row, value)) << n << ": " << row;
  }

  // The editor on select path 3, with the active path under it.
  const Snapshot editor = Shot(2);
  EXPECT_GE(editor.RowWith(" Hit ESC to Exit without changes "), 0);
  EXPECT_GE(editor.RowWith("Editing Select Path 3."), 0);
  EXPECT_TRUE(Contains(editor.rows[10], "C:\\DOS;C:\\UTIL")) << editor.rows[10];
  EXPECT_GE(editor.RowWith("C:\\LB;C:\\DOS"), 0);

  // Esc leaves without change, and the screen as it was.
  EXPECT_EQ(Store(), kStore);
  EXPECT_EQ(MasterPath(), kPath);
  EXPECT_FALSE(Contains(m.Lbdos({"screen"}).out, "Select Path")) << m.Lbdos({"screen"}).out;
}

TEST_F(TmxScreens, EscInTheSelectMenuEndsWithZero) {
  ProcessResult r = RunTmx({"S"}, "Esc");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(Shots(), 1);
  EXPECT_EQ(Store(), kStore);
  EXPECT_TRUE(Contains(r.out, "Thank You for using...")) << r.out;
}

// Monochrome from TRAILMAP's section: the backdrop and the select menu in greys.
TEST_F(TmxScreens, MonochromeOptionDrawsInGreys) {
  for (bool mono : {false, true}) {
    SCOPED_TRACE(mono ? "mono" : "colour");
    WriteFile(Home("LBCFG.DAT"), std::string("TRAILMAP\r\nFALSE\r\nTRUE\r\n") +
                                     (mono ? "TRUE" : "FALSE") + "\r\nEND\r\n");
    ProcessResult r = RunTmx({"S"}, "Esc");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    ASSERT_EQ(Shots(), 1);
    const Snapshot menu = Shot(1);
    // The backdrop's frame, and a select menu item that is not highlighted.
    EXPECT_EQ(menu.Attr(0, 1) == 0x07, mono) << menu.Attr(0, 1);
    EXPECT_EQ(menu.Attr(6, 8) == 0x0F, mono) << menu.Attr(6, 8);
  }
}

// A path stored by TMX's editor is activated by TRAILMAP P2.
TEST_F(TmxScreens, SelectPathStoredByTmxIsActivatedByTrailmap) {
  ProcessResult r = RunTmx({"S"}, "\"2\" \"c:\\\\util;c:\\\\bin\" Enter \"Y\" \"N\"");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(StoreLine(Store(), 2), "C:\\UTIL;C:\\BIN");
  EXPECT_EQ(ReadFile(Home("TRAILMAP.OLD")), kStore);
  EXPECT_EQ(MasterPath(), kPath) << "not made active";

  ProcessResult t = RunTrailmap({"P2"});
  EXPECT_EQ(t.status, 0) << t.out << t.err;
  EXPECT_EQ(MasterPath(), "C:\\UTIL;C:\\BIN");
}

// And the other way round: a path stored by TRAILMAP's editor is activated by TMX P4.
TEST_F(TmxScreens, SelectPathStoredByTrailmapIsActivatedByTmx) {
  ProcessResult t = RunTrailmap({}, "\"M\" \"4\" \"C:\\\\BIN\" Enter \"Y\" \"N\" Esc");
  EXPECT_EQ(t.status, 0) << t.out << t.err;
  EXPECT_EQ(StoreLine(Store(), 4), "C:\\BIN");

  ProcessResult r = RunTmx({"P4"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(HasLinesInOrder(r.out, {"Path succssfully restored to...", "C:\\BIN"})) << r.out;
  EXPECT_EQ(MasterPath(), "C:\\BIN");
}

TEST_F(TmxScreens, DefaultOpensTheEditorOnTheStoredDefaultPath) {
  // The stored default path extended, accepted, not made active; TRAILMAP P0 activates it.
  ProcessResult r = RunTmx({"d"}, "End \";c:\\\\util\" Enter \"Y\" \"N\"");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  ASSERT_GE(Shots(), 1);
  const Snapshot editor = Shot(1);
  EXPECT_TRUE(Contains(editor.rows[0], " Hit <ESC> to Exit without changes ")) << editor.rows[0];
  EXPECT_GE(editor.RowWith("Editing Default Path."), 0);
  EXPECT_TRUE(Contains(editor.rows[10], "C:\\LB;C:\\BIN")) << editor.rows[10];
  EXPECT_EQ(StoreLine(Store(), 8), "C:\\LB;C:\\BIN;C:\\UTIL");
  EXPECT_EQ(MasterPath(), kPath);

  ProcessResult t = RunTrailmap({"P0"});
  EXPECT_EQ(t.status, 0) << t.out << t.err;
  EXPECT_EQ(MasterPath(), "C:\\LB;C:\\BIN;C:\\UTIL");
}

TEST_F(TmxScreens, DefaultAcceptedAndMadeActive) {
  ProcessResult r = RunTmx({"D"}, "F2 Enter \"Y\"");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // F2 took the current PATH; it is the PATH already, so it is not offered as active.
  EXPECT_EQ(StoreLine(Store(), 8), kPath);
  EXPECT_EQ(MasterPath(), kPath);
  r = RunTmx({"D"}, "F3 Enter \"Y\" \"Y\"");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(StoreLine(Store(), 8), "No Path");
  EXPECT_EQ(MasterPath(), std::nullopt);
}

// Before the option runs: the master environment must have room for the longest stored path
// in place of PATH. A select path too long for it stops P, S and D with the advice box and
// ErrorLevel 20; the options that use no stored path are not held up by it.
TEST_F(TmxScreens, StoredPathTooLongForTheEnvironmentEndsWithTwenty) {
  ASSERT_EQ(m.Lbdos({"set", "envsize", "160"}).status, 0);
  ASSERT_EQ(m.Lbdos({"env", "set", "PATH", kPath}).status, 0);
  const std::string longer = "C:\\UTIL;C:\\BIN;" + std::string(100, 'X');
  WriteFile(Home("TRAILMAP.DAT"), longer + "\r\n");

  for (const char* option : {"P2", "S", "D"}) {
    SCOPED_TRACE(option);
    ProcessResult r = RunTmx({option}, "Enter");
    EXPECT_EQ(r.status, 20) << r.out << r.err;
    EXPECT_TRUE(HasLine(r.out, "ERROR: 20 ... Insufficient (Or Allocation Of) Memory Error..."))
        << r.out;
    ASSERT_EQ(Shots(), 1);
    EXPECT_GE(Shot(1).RowWith("Insufficient Operating System Environment Space available!"), 0);
    EXPECT_TRUE(Contains(Shot(1).rows[0], kTmxTitle)) << Shot(1).rows[0];
    EXPECT_EQ(MasterPath(), kPath);
  }
  ProcessResult r = RunTmx({"+C:\\UTIL"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(MasterPath(), "C:\\LB;C:\\DOS;C:\\UTIL");
}

// With a mouse driver each message box pauses 150 ms once it is open; without one it does
// not. TMX's other waits (the directory lookup, the option's start, the thank-you lines) are
// the same either way.
struct BoxCase {
  std::string name;
  std::vector<std::string> args;
  std::string keys;
  int status;
  std::string box_line;  // a line of the box
};
void PrintTo(const BoxCase& c, std::ostream* os) {
  *os << c.name;
}

class TmxMessageBox : public TmxScreens, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(TmxMessageBox, PausesAfterItOpensOnlyWithAMouse) {
  const BoxCase& c = GetParam();
  if (c.name == "config_corrupted") {
    WriteFile(Home("LBCFG.DAT"), "TRAILMAP\r\nMAYBE\r\nTRUE\r\nFALSE\r\nEND\r\n");
  } else {
    ASSERT_EQ(m.Lbdos({"set", "screen", "100x25"}).status, 0);
  }

  std::vector<std::vector<unsigned>> pauses;
  for (bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "no mouse");
    ASSERT_EQ(m.Lbdos({"set", "mouse", mouse ? "on" : "off"}).status, 0);
    ProcessResult r = RunTmx(c.args, c.keys);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    bool box_seen = false;
    for (int n = 1; n <= Shots(); ++n) {
      if (Shot(n).RowWith(c.box_line) >= 0) box_seen = true;
    }
    EXPECT_TRUE(box_seen) << c.box_line;
    pauses.push_back(Pauses());
  }
  const std::vector<unsigned> three(3, 150);
  EXPECT_EQ(pauses[0], three);
  EXPECT_EQ(pauses[1], std::vector<unsigned>(4, 150));
}

// Without a box the mouse adds no wait.
TEST_F(TmxScreens, MouseAloneAddsNoWait) {
  ASSERT_EQ(m.Lbdos({"set", "mouse", "on"}).status, 0);
  ProcessResult r = RunTmx({"+C:\\UTIL"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(Pauses(), std::vector<unsigned>(3, 150));
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, TmxMessageBox,
    ::testing::Values(
        BoxCase{"config_corrupted",
                {"+C:\\UTIL"},
                "Enter",
                0,
                " has been  corrupted.  However,  operation  will "},
        BoxCase{
            "unsupported_width", {"D"}, "Enter", 0, " Unsupported or Indeterminate Screen Width "}),
    [](const auto& p) { return p.param.name; });

}  // namespace
}  // namespace lb::scenario
