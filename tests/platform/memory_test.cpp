// The 1 MiB address space: segment:offset arithmetic, wrap at 20 bits, typed views.
#include "platform/memory.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/guest.h"

namespace lb::platform {
namespace {

struct Address {
  Segment seg;
  Offset off;
  Linear lin;
};

const Address kAddresses[] = {
    {0x0000, 0x0000, 0x00000}, {0x0040, 0x0049, 0x00449}, {0x1234, 0x5678, 0x179B8},
    {0xB800, 0x0F9E, 0xB8F9E}, {0xFFFF, 0x000F, 0xFFFFF}, {0xFFFF, 0x0010, 0x00000},
    {0xFFFF, 0xFFFF, 0x0FFEF},
};

TEST(Memory, SegmentOffsetGivesTheLinearAddressWrappingAt1MiB) {
  for (const Address& a : kAddresses) {
    EXPECT_EQ(Memory::Lin(a.seg, a.off), a.lin) << FormatFarPtr({a.seg, a.off});
  }
  EXPECT_EQ(FormatFarPtr({0xB800, 0x0A}), "B800:000A");
  EXPECT_EQ(Normalize(0x179B8), (FarPtr{0x179B, 0x8}));
}

TEST(Memory, WordsAreLittleEndianAndWrap) {
  auto m = std::make_unique<Memory>();
  m->SetWord(0x1000, 0x0010, 0xBEEF);
  EXPECT_EQ(m->Byte(0x10010), 0xEF);
  EXPECT_EQ(m->Byte(0x10011), 0xBE);
  EXPECT_EQ(m->Word(0x1001, 0x0000), 0xBEEF);
  m->SetWord(0xFFFFF, 0x1234);  // the high byte lands at 0
  EXPECT_EQ(m->Byte(0xFFFFF), 0x34);
  EXPECT_EQ(m->Byte(0), 0x12);
}

// A range is copied, filled or read as single bytes would be, also where it crosses the top of
// the megabyte and goes on at 0.
TEST(Memory, RangesAndStringsWrapAt1MiB) {
  struct Range {
    Linear at;
    std::size_t n;
  };
  const Range ranges[] = {{0x500, 7}, {0xFFFF0, 16}, {0xFFFFD, 7}, {0xFFFFF, 1}, {0, 0}};
  for (const Range& r : ranges) {
    SCOPED_TRACE(r.at);
    auto m = std::make_unique<Memory>();
    const std::string text = "ABCDEFGHIJKLMNOP";
    m->Write(r.at, text.data(), r.n);
    for (std::size_t i = 0; i < r.n; ++i) EXPECT_EQ(m->Byte(Linear(r.at + i)), text[i]) << i;
    std::string back(r.n, '?');
    m->Read(r.at, back.data(), r.n);
    EXPECT_EQ(back, text.substr(0, r.n));
    EXPECT_EQ(m->ReadAsciiz(r.at, r.n), text.substr(0, r.n));
    m->Fill(r.at, r.n, 'z');
    for (std::size_t i = 0; i < r.n; ++i) EXPECT_EQ(m->Byte(Linear(r.at + i)), 'z') << i;
    EXPECT_EQ(m->Byte(Linear(r.at + r.n)), 0);  // nothing beyond
  }
  auto m = std::make_unique<Memory>();
  m->Write(0xFFFFE, "AB\0", 3);  // the zero lands at 0
  m->SetByte(1, 'X');
  EXPECT_EQ(m->ReadAsciiz(0xFFFFE), "AB");
}

TEST(Memory, StringsAndTypedViews) {
  auto m = std::make_unique<Memory>();
  m->Write(0x500, "ABC\0DEF", 7);
  EXPECT_EQ(m->ReadAsciiz(0x500), "ABC");
  EXPECT_EQ(m->ReadAsciiz(0x504, 2), "DE");
  Mcb& mcb = m->At<Mcb>(0x0700);
  mcb.signature = 'Z';
  mcb.size_paras = 0x1234;
  EXPECT_EQ(m->Byte(0x7000), 'Z');
  EXPECT_EQ(m->Word(0x7003), 0x1234);
  EXPECT_THROW(m->At<Psp>(0xFFFF, 0x0000), std::out_of_range);
}

}  // namespace
}  // namespace lb::platform
