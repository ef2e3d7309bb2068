// PageKick run as a user or a batch file runs it: one form feed reaches LPT1 (the machine's
// printer output file) and the banner is printed; a printer that fails ends the run with the
// run-time error line and the error's number as the ErrorLevel, before any banner.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

// LPT1 sent to a named pipe: a reader gets the form feed; with no reader, or one that takes
// nothing more, the printer times out like one that is not connected, and the run ends.
TEST_F(PageKickRun, APipeThatTakesNothingTimesOutAsAPrinterNotConnected) {
  ASSERT_EQ(::mkfifo(PrinterOut().c_str(), 0644), 0);
  auto expect_not_connected = [](const ProcessResult& r) {
    EXPECT_EQ(r.status, 160) << r.out << r.err;
    EXPECT_FALSE(r.signalled);
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_TRUE(lines[0].starts_with("Runtime error 160 at ")) << lines[0];
  };
  expect_not_connected(RunPageKick());

  // A reader that reads.
  const int reader = ::open(PrinterOut().c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ProcessResult r = RunPageKick();
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(Lines(r.out), Banner(80)) << r.out;
  char got[8] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 1);
  EXPECT_EQ(got[0], '\x0C');

  // A reader that has stopped reading, the pipe full.
  const int writer = ::open(PrinterOut().c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  const std::string block(4096, 'x');
  std::size_t filled = 0;
  for (ssize_t n; (n = ::write(writer, block.data(), block.size())) > 0;) filled += std::size_t(n);
  expect_not_connected(RunPageKick());
  std::string drained;
  for (ssize_t n; (n = ::read(reader, got, sizeof got)) > 0;) drained.append(got, std::size_t(n));
  EXPECT_EQ(drained, std::string(filled, 'x')) << "nothing reached the pipe after it was full";
  ::close(writer);
  ::close(reader);
}

}  // namespace
}  // namespace lb::scenario
