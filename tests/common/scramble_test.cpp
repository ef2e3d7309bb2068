/*
 * Checks the scrambling of texts, which moves each character code by 128, and the decoding of hex
 * digits into text. The first, middle and last characters decide whether a text counts as plain or
 * scrambled, so scrambling leaves a scrambled text alone and unscrambling leaves a plain one
 * alone. ForceScramble in scramble_state overrides that judgement for one call, which clears it
 * again.
 */
#include "common/scramble.h"

#include <gtest/gtest.h>

#include <string>

namespace lb::common {
namespace {

std::string Codes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s.push_back(char(c));
  return s;
}

// Both ends are included. The counter is an int, so the loop would also end with a last code of
// 255, where a char would wrap.
std::string CodeRange(int first, int last) {
  std::string s;
  for (int c = first; c <= last; ++c) s.push_back(char(c));
  return s;
}

// ForcedScramble calls the same function as Scramble, with ForceScramble set beforehand.
enum class Op { Scramble, Unscramble, ForcedScramble, HexText };

struct Case {
  const char* what;
  Op op;
  std::string in;
  std::string out;
};

TEST(Scramble, Examples) {
  // The middle is position length div 2, counted from 1. In 200 201 65 66 202 it is 201, so all
  // three deciding codes are scrambled and the text stays. In 200 65 66 201 it is 65, and one
  // plain code is enough to transform everything: 200 becomes 72 and 65 becomes 193.
  const Case cases[] = {
      {"scramble empty", Op::Scramble, "", ""},
      {"unscramble empty", Op::Unscramble, "", ""},
      {"one plain char scrambles", Op::Scramble, "A", Codes({193})},
      {"one scrambled char unscrambles", Op::Unscramble, Codes({193}), "A"},
      {"128 alone counts as plain", Op::Unscramble, Codes({128}), Codes({128})},
      {"129 alone is transformed", Op::Unscramble, Codes({129}), Codes({1})},
      {"one scrambled char still scrambles", Op::Scramble, Codes({193}), "A"},
      {"first, middle, last decide", Op::Scramble, Codes({200, 201, 65, 66, 202}),
       Codes({200, 201, 65, 66, 202})},
      {"middle plain makes it transform", Op::Scramble, Codes({200, 65, 66, 201}),
       Codes({72, 193, 194, 73})},
      {"plain text unchanged", Op::Unscramble, "Hello, World ~!", "Hello, World ~!"},
      {"codes 32 to 126 unchanged", Op::Unscramble, CodeRange(32, 126), CodeRange(32, 126)},
      {"middle 132 counts as plain", Op::Unscramble, Codes({65, 132, 66, 67}),
       Codes({65, 132, 66, 67})},
      {"middle 137 counts as plain", Op::Unscramble, Codes({65, 137, 66, 67}),
       Codes({65, 137, 66, 67})},
      {"middle 225 counts as plain", Op::Unscramble, Codes({65, 225, 66, 67}),
       Codes({65, 225, 66, 67})},
      {"middle 231 counts as plain", Op::Unscramble, Codes({65, 231, 66, 67}),
       Codes({65, 231, 66, 67})},
      {"middle 133 transforms", Op::Unscramble, Codes({65, 133, 66, 67}),
       Codes({193, 5, 194, 195})},
      {"forced scramble of scrambled", Op::ForcedScramble, Codes({193, 194, 195}), "ABC"},
      {"hex 41", Op::HexText, "41", "A"},
      {"hex odd tail dropped", Op::HexText, "414", "A"},
      {"hex one digit", Op::HexText, "4", ""},
      {"hex empty", Op::HexText, "", ""},
      {"hex 2A is a blank", Op::HexText, "2A", " "},
      {"hex 0C is a blank", Op::HexText, "0C", " "},
      {"hex 2a is an asterisk", Op::HexText, "2a", "*"},
      {"hex 0c is a form feed", Op::HexText, "0c", "\f"},
      {"hex G1 invalid", Op::HexText, "G1", " "},
      {"hex digit and blank invalid", Op::HexText, "4 ", " "},
      {"hex 00", Op::HexText, "00", std::string(1, '\0')},
      {"hex words", Op::HexText, "4C616E7465726E", "Lantern"},
  };
  for (const Case& c : cases) {
    // The flag is set anew for each case and before the call, because the call that uses it also
    // resets it.
    scramble_state.ForceScramble = c.op == Op::ForcedScramble;
    std::string got;
    switch (c.op) {
      case Op::Scramble:
      case Op::ForcedScramble:
        got = ScrambleText(c.in);
        break;
      case Op::Unscramble:
        got = UnscrambleText(c.in);
        break;
      case Op::HexText:
        // Digits are taken in pairs and an odd last one is dropped. An invalid pair gives a blank,
        // and so do 2A and 0C in capitals, although 2a and 0c are decoded.
        got = HexToText(c.in);
        break;
    }
    EXPECT_EQ(got, c.out) << c.what;
    EXPECT_FALSE(scramble_state.ForceScramble) << c.what;
  }
}

TEST(Scramble, RoundTripOfPlainTexts) {
  for (int len = 1; len <= 255; len += 7) {
    std::string s;
    // The codes run from 1 to 127, so each character is plain and none is zero. The first is
    // always 1, which scrambles to 129, a code that unscrambling recognises.
    for (int i = 0; i < len; ++i) s.push_back(char(1 + (i * 37) % 127));
    EXPECT_EQ(UnscrambleText(ScrambleText(s)), s) << len;
  }
}

TEST(Scramble, HexByteEdges) {
  // Empty and signed input give a blank. 141 in hex is 321, and taking off 256 leaves 65, the
  // letter A.
  EXPECT_EQ(HexByte(""), ' ');
  EXPECT_EQ(HexByte("fF"), char(0xFF));
  EXPECT_EQ(HexByte("141"), 'A');  // low 8 bits
  EXPECT_EQ(HexByte("-1"), ' ');
}

}  // namespace
}  // namespace lb::common
