/*
 * Feeds terminal byte sequences to Decode and checks the outcome, the key word and the number of
 * bytes consumed. Decode looks at the front of its input, and the consumed count tells the caller
 * where the next key starts. The second argument is true while more bytes may still follow; with
 * false a lone Esc counts as a key.
 */
#include "platform/detail/term_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace lb::platform::term_input {
namespace {

// Makes a failed comparison show the key in hex, such as 011Bh, instead of decimal.
std::string Hex(std::uint16_t k) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04Xh", k);
  return buf;
}

std::string Printable(std::string_view bytes) {
  std::string s;
  for (char c : bytes) {
    // Where char is signed, 0xC3 would be negative, pass the test for control characters and print
    // with too many digits.
    auto u = static_cast<unsigned char>(c);
    if (u == 0x1B) {
      s += "\\e";
    } else if (u < 0x20 || u >= 0x7F) {
      char buf[6];
      std::snprintf(buf, sizeof buf, "\\x%02X", u);
      s += buf;
    } else {
      s += c;
    }
  }
  return s;
}

// The key holds the scan code in the high byte and the character in the low one: 0x1E61 is scan
// code 1E with 'a' (61). Keys without a character, such as the arrows, have a low byte of 0.
struct Case {
  std::string_view bytes;
  std::uint16_t key;
};

// Whole sequences as xterm and the Linux console send them.
const Case kKeys[] = {
    {"a", 0x1E61},
    {"A", 0x1E41},
    {"1", 0x0231},
    {" ", 0x3920},
    {"\r", 0x1C0D},
    {"\x7F", 0x0E08},
    {"\b", 0x0E08},
    {"\t", 0x0F09},
    {"\x01", 0x1E01},
    {"\x18", 0x2D18},
    {"\x03", 0x2E03},  // Ctrl-C is DOS's Ctrl-C
    {"\x1C", 0x0000},  // Ctrl-\ is the break key
    {"\x1B[Z", 0x0F00},
    {"\x1B[A", 0x4800},
    {"\x1B[B", 0x5000},
    {"\x1B[C", 0x4D00},
    {"\x1B[D", 0x4B00},
    {"\x1BOA", 0x4800},
    {"\x1B[H", 0x4700},
    {"\x1B[F", 0x4F00},
    {"\x1BOH", 0x4700},
    {"\x1BOF", 0x4F00},
    {"\x1B[1~", 0x4700},
    {"\x1B[4~", 0x4F00},
    {"\x1B[2~", 0x5200},
    {"\x1B[3~", 0x5300},
    {"\x1B[5~", 0x4900},
    {"\x1B[6~", 0x5100},
    {"\x1BOP", 0x3B00},
    {"\x1BOQ", 0x3C00},
    {"\x1BOR", 0x3D00},
    {"\x1BOS", 0x3E00},
    {"\x1B[11~", 0x3B00},
    {"\x1B[15~", 0x3F00},
    {"\x1B[17~", 0x4000},
    {"\x1B[21~", 0x4400},
    {"\x1B[23~", 0x8500},
    {"\x1B[24~", 0x8600},
    {"\x1B[[A", 0x3B00},
    {"\x1B[[E", 0x3F00},
    {"\x1Bx", 0x2D00},
    {"\x1BX", 0x2D00},
    {"\x1B"
     "1",
     0x7800},
    {"\x1B[1;2P", 0x5400},
    {"\x1B[15;2~", 0x5800},
    {"\x1B[1;5P", 0x5E00},
    {"\x1B[1;3P", 0x6800},
    {"\x1B[1;5D", 0x7300},
    {"\x1B[1;5C", 0x7400},
    {"\x1B[1;3A", 0x9800},
    {"\x1B[5;5~", 0x8400},
    {"\x1B[1;2A", 0x4800},
    {"\x1B\x1B[A", 0x9800},
    {"\xC3\xA9", 0x0082},
    {"\xE2\x95\x90", 0x00CD},
};

TEST(TermInput, ShouldDecodeKeys) {
  for (const auto& c : kKeys) {
    Decoded d = Decode(c.bytes, true);
    EXPECT_EQ(d.outcome, Outcome::Key) << Printable(c.bytes);
    EXPECT_EQ(Hex(d.key), Hex(c.key)) << Printable(c.bytes);
    // Bytes left over from a sequence would be taken for further keys.
    EXPECT_EQ(d.consumed, c.bytes.size()) << Printable(c.bytes);
  }
}

TEST(TermInput, ShouldTakeOnlyTheFirstKey) {
  Decoded d = Decode("\x1B[Ax", true);
  EXPECT_EQ(d.key, 0x4800);
  EXPECT_EQ(d.consumed, 3u);
  d = Decode("ab", true);
  EXPECT_EQ(d.key, 0x1E61);
  EXPECT_EQ(d.consumed, 1u);
}

TEST(TermInput, ShouldWaitForTheRestOfASequence) {
  // Each start could still grow into a longer sequence; the last is two bytes of a three-byte
  // UTF-8 character.
  for (std::string_view start :
       {"\x1B", "\x1B[", "\x1B[1", "\x1B[1;5", "\x1BO", "\x1B\x1B", "\xE2\x95"})
    EXPECT_EQ(Decode(start, true).outcome, Outcome::NeedMore) << Printable(start);
  // Empty input holds no key, even when the wait is over.
  EXPECT_EQ(Decode("", false).outcome, Outcome::NeedMore);
}

TEST(TermInput, ShouldTakeALoneEscAfterTheWait) {
  Decoded d = Decode("\x1B", false);
  EXPECT_EQ(d.outcome, Outcome::Key);
  EXPECT_EQ(Hex(d.key), Hex(0x011B));
  EXPECT_EQ(d.consumed, 1u);
  d = Decode("\x1B\x1B", false);  // Esc pressed with Alt
  // Both bytes make one key, with scan code 01 as for plain Esc but no character.
  EXPECT_EQ(Hex(d.key), Hex(0x0100));
  EXPECT_EQ(d.consumed, 2u);
}

TEST(TermInput, ShouldIgnoreSequencesThatAreNoKeys) {
  for (std::string_view seq : {"\x1B[12;40R", "\x1B[I", "\x1B[?1;2c", "\x1B[99~", "\x1BOz"}) {
    Decoded d = Decode(seq, true);
    EXPECT_EQ(d.outcome, Outcome::Ignored) << Printable(seq);
    // An ignored sequence is still consumed whole, or its tail would show up as typed text.
    EXPECT_EQ(d.consumed, seq.size()) << Printable(seq);
  }
  // A character the code page lacks (the euro sign).
  Decoded d = Decode("\xE2\x82\xAC", true);
  EXPECT_EQ(d.outcome, Outcome::Ignored);
  EXPECT_EQ(d.consumed, 3u);
}

}  // namespace
}  // namespace lb::platform::term_input
