#include "runtime/blockfile.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "runtime/io.h"
#include "runtime/system.h"
#include "tests/platform/dos_fixture.h"

namespace lb::runtime {
namespace {

class RecordFileTest : public platform::testing::DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    IoChecking = false;
    (void)TakeIoResult();
  }
  void TearDown() override {
    (void)TakeIoResult();
    DosTest::TearDown();
  }
};

TEST_F(RecordFileTest, RecordsRoundTripWithSizeAndPosition) {
  RecordFile f;
  Assign(f, "C:\\DATA.DAT");
  Rewrite(f, 10);
  const std::string three = "0123456789abcdefghijABCDEFGHIJ";
  std::uint16_t done = 0;
  BlockWrite(f, three.data(), 3, done);
  EXPECT_EQ(done, 3);
  EXPECT_EQ(FileSize(f), 3u);
  EXPECT_EQ(FilePos(f), 3u);
  Seek(f, 1);
  std::array<char, 50> buf{};
  BlockRead(f, buf.data(), 5, done);  // a short file fills only what it holds
  EXPECT_EQ(done, 2);
  EXPECT_EQ(std::string(buf.data(), 20), three.substr(10));
  EXPECT_EQ(FilePos(f), 3u);
  Close(f);
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_EQ(HostText(Root('C') / "DATA.DAT"), three);

  ResetReadOnly(f, 15);
  EXPECT_EQ(FileSize(f), 2u);
  BlockWrite(f, three.data(), 1, done);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(TakeIoResult(), 5);  // opened for reading only
  Close(f);
}

TEST_F(RecordFileTest, PartialRecordAtTheEndIsNotCounted) {
  Put('C', "ODD.DAT", std::string(25, 'x'));
  RecordFile f;
  Assign(f, "ODD.DAT");
  Reset(f, 10);
  EXPECT_EQ(FileSize(f), 2u);
  std::array<char, 40> buf{};
  std::uint16_t done = 9;
  BlockRead(f, buf.data(), 4, done);
  EXPECT_EQ(done, 2);
  Close(f);
  EXPECT_EQ(TakeIoResult(), 0);
}

TEST_F(RecordFileTest, FailuresFollowTheIoResultRules) {
  RecordFile f;
  Assign(f, "C:\\NONE.DAT");
  std::uint16_t done = 7;
  char b[4];
  BlockRead(f, b, 1, done);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(TakeIoResult(), rte::kFileNotOpen);
  Reset(f, 1);
  EXPECT_FALSE(f.open);
  Rewrite(f, 1);  // nothing happens while the 2 is pending
  EXPECT_FALSE(f.open);
  EXPECT_EQ(TakeIoResult(), 2);
  Erase(f);
  EXPECT_EQ(TakeIoResult(), 2);
  Put('C', "OLD.DAT");
  Assign(f, "OLD.DAT");
  Rename(f, "NEW.DAT");
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_EQ(f.name, "NEW.DAT");
  EXPECT_TRUE(std::filesystem::exists(Root('C') / "NEW.DAT"));
}

}  // namespace
}  // namespace lb::runtime
