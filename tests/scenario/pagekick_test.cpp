// PageKick run as a user or a batch file runs it: one form feed reaches LPT1 (the machine's
// printer output file) and the banner is printed; a printer that fails ends the run with the
// run-time error line and the error's number as the ErrorLevel, before any banner.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/scenario/trailmap_scenario.h"

namespace lb::scenario {
namespace {

class PageKickRun : public TrailmapMachine {
 protected:
  ProcessResult RunPageKick(const std::vector<std::string>& args = {}) {
    std::vector<std::string> a{"run", "C:\\LB\\PAGEKICK.EXE"};
    a.insert(a.end(), args.begin(), args.end());
    return m.Lbdos(a);
  }
  std::filesystem::path PrinterOut() const { return m.folder() / "lpt1.out"; }
  static std::vector<std::string> Banner(int columns) {
    const std::string lead(std::size_t(columns == 80 ? 21 : 47), ' ');
    return {Rule(columns), lead + "Thank You for using...",
            lead + "Lanternbrook PageKick (TM) Form Feeder", Rule(columns)};
  }
};

TEST_F(PageKickRun, OneFormFeedReachesThePrinterAndTheBannerFollows) {
  for (int columns : {80, 132}) {
    SCOPED_TRACE(columns);
    ASSERT_EQ(m.Lbdos({"set", "screen", std::to_string(columns) + "x25"}).status, 0);
    std::filesystem::remove(PrinterOut());
    ProcessResult r = RunPageKick();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(PrinterOut()), "\x0C");
    EXPECT_EQ(Lines(r.out), Banner(columns)) << r.out;
  }
}

TEST_F(PageKickRun, ParametersAreIgnored) {
  ProcessResult r = RunPageKick({"/?", "XE", "-E"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(PrinterOut()), "\x0C");
  EXPECT_EQ(Lines(r.out), Banner(80)) << r.out;
}

TEST_F(PageKickRun, AFailingPrinterEndsWithItsRunTimeErrorAndNoBanner) {
  const struct {
    std::string state;
    int error;
  } cases[] = {{"offline", 152}, {"nopaper", 159}, {"unplugged", 160}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    ASSERT_EQ(m.Lbdos({"set", "lpt1", c.state}).status, 0);
    ProcessResult r = RunPageKick();
    EXPECT_EQ(r.status, c.error) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_TRUE(lines[0].starts_with("Runtime error " + std::to_string(c.error) + " at "))
        << lines[0];
    EXPECT_TRUE(lines[0].ends_with(".")) << lines[0];
    EXPECT_FALSE(std::filesystem::exists(PrinterOut()));
  }
  // Back on line, the next run prints.
  ASSERT_EQ(m.Lbdos({"set", "lpt1", "ready"}).status, 0);
  EXPECT_EQ(RunPageKick().status, 0);
  EXPECT_EQ(ReadFile(PrinterOut()), "\x0C");
}

}  // namespace
}  // namespace lb::scenario
