// The master environment as the frame sees it on a real machine: the XE switch, and
// SetEnvVariable's room rule and layout, lasting into the next run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/scenario/frame_skeleton.h"
#include "tests/support/env_layout.h"

namespace lb::scenario {
namespace {

class FrameEnv : public SkeletonMachine {
 protected:
  // PATH=C:\DOS and X=1 alone in a block of 160 bytes: 16 bytes used.
  void SmallBlock() const {
    ASSERT_EQ(m.Lbdos({"set", "envsize", "160"}).status, 0);
    for (const std::string& line : Lines(m.Lbdos({"env"}).out)) {
      std::string name = line.substr(0, line.find('='));
      ASSERT_EQ(m.Lbdos({"env", "unset", name}).status, 0) << name;
    }
    ASSERT_EQ(m.Lbdos({"env", "set", "PATH", "C:\\DOS"}).status, 0);
    ASSERT_EQ(m.Lbdos({"env", "set", "X", "1"}).status, 0);
    ASSERT_EQ(Lines(m.Lbdos({"env"}).out), (std::vector<std::string>{"PATH=C:\\DOS", "X=1"}));
  }
  std::vector<std::string> Env() const { return Lines(m.Lbdos({"env"}).out); }
  // The whole block, byte for byte, from the machine's hex dump.
  std::string Raw() const {
    std::string bytes;
    for (const std::string& line : Lines(m.Lbdos({"env", "raw"}).out)) {
      for (std::size_t at = 6; at + 2 <= line.size() && at < 6 + 16 * 3; at += 3) {
        if (line[at] == ' ') break;
        bytes.push_back(char(std::stoi(line.substr(at, 2), nullptr, 16)));
      }
    }
    return bytes;
  }
};

TEST_F(FrameEnv, XeListsTheMasterEnvironmentAndEndsBeforeTheMainBlock) {
  std::vector<std::string> env = Env();
  for (const char* xe : {"XE", "xe", "Xe"}) {
    SCOPED_TRACE(xe);
    ProcessResult r = Run({xe});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    auto header = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("Master environment 512 bytes with ") != std::string::npos;
    });
    ASSERT_NE(header, lines.end()) << r.out;
    EXPECT_TRUE(header->ends_with(" bytes free") ||
                header->find(" bytes free ") != std::string::npos)
        << *header;
    ASSERT_GE(lines.end() - header, std::ptrdiff_t(env.size() + 1)) << r.out;
    EXPECT_EQ(std::vector<std::string>(header + 1, header + 1 + std::ptrdiff_t(env.size())), env)
        << r.out;
    EXPECT_FALSE(Contains(r.out, "MAIN ")) << r.out;
    EXPECT_FALSE(Contains(r.out, "Thank You")) << r.out;
    // Ended in a start section: no exit handler, so no rule and no log entry.
    EXPECT_FALSE(Contains(r.out, "\u2500")) << r.out;
    EXPECT_FALSE(std::filesystem::exists(m.Drive('C') / "LBERRORS.LOG"));
  }
}

TEST_F(FrameEnv, XeHeaderIsCentredInTheScreenWidthLessOne) {
  SmallBlock();
  ProcessResult r = Run({"XE"});
  std::string text = "Master environment 160 bytes with 143 bytes free";
  std::string centred = std::string((79 - text.size()) / 2, ' ') + text;
  std::vector<std::string> lines = Lines(r.out);
  auto header = std::find_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.starts_with(centred); });
  ASSERT_NE(header, lines.end()) << r.out;
  ASSERT_LT(header + 2, lines.end());
  EXPECT_EQ(*(header + 1), "PATH=C:\\DOS");
  EXPECT_EQ(*(header + 2), "X=1");
}

TEST_F(FrameEnv, XeOnlyAsTheFirstArgument) {
  ProcessResult r = Run({"0", "XE"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(HasLine(r.out, "MAIN SKELETON.EXE")) << r.out;
  EXPECT_FALSE(Contains(r.out, "Master environment")) << r.out;
}

TEST_F(FrameEnv, RoomRuleOnA160ByteBlock) {
  SmallBlock();
  const std::string before = Raw();
  ASSERT_EQ(before, lb::testing::EnvironmentLayout({"PATH=C:\\DOS", "X=1"}, 160));
  // 16 used + 147 >= 160 + 3: refused, and nothing changes.
  ProcessResult refused = Run({"SETENV", "X", "*145"});
  EXPECT_TRUE(HasLine(refused.out, "SET FALSE")) << refused.out;
  EXPECT_EQ(Raw(), before);

  // 144 fills the block: the new string's zero and the final zero are its last two bytes.
  ProcessResult accepted = Run({"SETENV", "X", "*144"});
  EXPECT_TRUE(HasLine(accepted.out, "SET TRUE")) << accepted.out;
  std::string after = Raw();
  EXPECT_EQ(after,
            lb::testing::EnvironmentLayout({"PATH=C:\\DOS", "X=" + std::string(144, 'v')}, 160));
  ASSERT_EQ(after.size(), 160u);
  EXPECT_EQ(after.substr(157), std::string("v\0\0", 3));

  // The next run finds the change.
  ProcessResult next = Run({"GETENV", "x"});
  EXPECT_TRUE(HasLine(next.out, "LEN 144")) << next.out;

  // A new variable needs used + length + 1 < size: with 158 used there is no room.
  ProcessResult full = Run({"SETENV", "Y", "1"});
  EXPECT_TRUE(HasLine(full.out, "SET FALSE")) << full.out;
}

TEST_F(FrameEnv, ChangedVariableMovesToTheEnd) {
  SmallBlock();
  ProcessResult r = Run({"SETENV", "path", "C:\\UTIL"});
  EXPECT_TRUE(HasLine(r.out, "SET TRUE")) << r.out;
  EXPECT_EQ(Env(), (std::vector<std::string>{"X=1", "PATH=C:\\UTIL"}));
  ProcessResult removed = Run({"SETENV", "X"});
  EXPECT_TRUE(HasLine(removed.out, "SET TRUE")) << removed.out;
  EXPECT_EQ(Env(), (std::vector<std::string>{"PATH=C:\\UTIL"}));
  ProcessResult absent = Run({"SETENV", "NOPE"});
  EXPECT_TRUE(HasLine(absent.out, "SET TRUE")) << absent.out;
  EXPECT_EQ(Env(), (std::vector<std::string>{"PATH=C:\\UTIL"}));
}

TEST_F(FrameEnv, RemovingAnAbsentVariableZeroFillsTheBlock) {
  SmallBlock();
  ProcessResult litter = Run({"LITTER"});
  ASSERT_EQ(litter.status, 0) << litter.out << litter.err;
  std::string littered = Raw();
  ASSERT_EQ(littered.substr(0, 17), lb::testing::EnvironmentLayout({"PATH=C:\\DOS", "X=1"}, 17));
  ASSERT_EQ(littered.substr(17), std::string(143, '\xEE'));

  ProcessResult r = Run({"SETENV", "NOPE"});
  EXPECT_TRUE(HasLine(r.out, "SET TRUE")) << r.out;
  EXPECT_EQ(Raw(), lb::testing::EnvironmentLayout({"PATH=C:\\DOS", "X=1"}, 160));
}

}  // namespace
}  // namespace lb::scenario
