// A user's batch file run by the machine's command interpreter: SLOTSPY finds out whether A:
// holds a readable diskette, NAMEPEEK whether it is the one labelled BACKUP (waiting for it),
// and the file branches on their ErrorLevels, ending with PageKick's form feed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/scenario/command_scenario.h"

namespace lb::scenario {
namespace {

constexpr const char* kBackupBat =
    "@ECHO OFF\r\n"
    "SLOTSPY\r\n"
    "IF ERRORLEVEL 201 GOTO READY\r\n"
    "ECHO No diskette in A:\r\n"
    "GOTO END\r\n"
    ":READY\r\n"
    "NAMEPEEK A: BACKUP W\r\n"
    "IF ERRORLEVEL 101 GOTO GOOD\r\n"
    "IF ERRORLEVEL 100 GOTO WRONG\r\n"
    "ECHO NAMEPEEK gave up\r\n"
    "GOTO END\r\n"
    ":WRONG\r\n"
    "ECHO Not the backup diskette\r\n"
    "GOTO END\r\n"
    ":GOOD\r\n"
    "ECHO Backing up onto BACKUP\r\n"
    "PAGEKICK\r\n"
    ":END\r\n";

class DriveBatch : public CommandMachine {
 protected:
  void SetUp() override {
    CommandMachine::SetUp();
    ASSERT_EQ(m.Lbdos({"set", "clock", "fixed", "2026-12-31 08:00:00"}).status, 0);  // no waits
    WriteDosFile("C:\\BACKUP.BAT", kBackupBat);
    WriteDosFile("C:\\LB\\LBCFG.DAT", "SLOTSPY\r\nTRUE\r\nFALSE\r\nEND\r\n");
  }
  ProcessResult RunBatch(const std::string& keys) const {
    std::vector<std::string> args{"shell"};
    if (!keys.empty()) args.insert(args.end(), {"--keys", keys});
    args.insert(args.end(), {"-c", "BACKUP"});
    return m.Lbdos(args);
  }
  std::filesystem::path PrinterOut() const { return m.folder() / "lpt1.out"; }
};

TEST_F(DriveBatch, BranchesOnWhatSlotspyAndNamepeekFind) {
  const struct {
    std::string name;
    std::string diskette;  // "" none in A:
    std::string keys;
    std::string echoed;
    bool printed;
    int left;  // the ErrorLevel the last program left
  } cases[] = {
      {"no diskette", "", "", "No diskette in A:", false, 200},
      {"the backup diskette", "BACKUP", "", "Backing up onto BACKUP", true, 0},
      {"inserted while NAMEPEEK waits", "OTHER", "Insert(A:,BACKUP) Enter",
       "Backing up onto BACKUP", true, 0},
      {"the wait cancelled", "OTHER", "\"c\"", "Not the backup diskette", false, 100},
      {"taken out, then given up", "OTHER", "Eject(A:) Enter \"n\"", "NAMEPEEK gave up", false, 70},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.diskette.empty()) {
      ASSERT_EQ(m.Lbdos({"floppy", "A:", "eject"}).status, 0);
    } else {
      ASSERT_EQ(m.Lbdos({"floppy", "A:", "insert", "--label", c.diskette}).status, 0);
    }
    std::filesystem::remove(PrinterOut());
    ProcessResult r = RunBatch(c.keys);
    EXPECT_EQ(r.status, c.left) << r.err;
    EXPECT_TRUE(HasLine(r.out, c.echoed)) << r.out;
    EXPECT_EQ(std::filesystem::exists(PrinterOut()), c.printed);
    if (c.printed) {
      EXPECT_EQ(ReadFile(PrinterOut()), "\x0C");
    }
  }
}

}  // namespace
}  // namespace lb::scenario
