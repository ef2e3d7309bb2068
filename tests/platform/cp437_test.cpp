/*
 * Checks the conversion between code page 437 bytes, Unicode and UTF-8, with picked glyphs and
 * then a round trip over the byte range.
 */
#include "platform/detail/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace lb::platform::cp437 {
namespace {

TEST(Cp437, ShouldShowBoxShadeAndArrowGlyphs) {
  struct Case {
    std::uint8_t b;
    char32_t cp;
  };
  const Case cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x19, U'\u2193'}, {0x1A, U'\u2192'}, {0x41, U'A'},
      {0x7F, U'\u2302'}, {0x82, U'\u00E9'}, {0xB0, U'\u2591'}, {0xB1, U'\u2592'}, {0xB2, U'\u2593'},
      {0xB3, U'\u2502'}, {0xBA, U'\u2551'}, {0xBB, U'\u2557'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'},
      {0xCD, U'\u2550'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xF4, U'\u2320'}, {0xFE, U'\u25A0'},
      {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases) EXPECT_EQ(ToUnicode(c.b), c.cp) << int(c.b);
}

TEST(Cp437, ShouldEncodeUtf8AndMapBack) {
  EXPECT_EQ(ToUtf8(0xCD), "\xE2\x95\x90");
  EXPECT_EQ(ToUtf8(0x82), "\xC3\xA9");
  EXPECT_EQ(ToUtf8('x'), "x");
  EXPECT_EQ(StringToUtf8("\xC9\xCD\xBB"), "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97");
  // Characters of one, two and three bytes mixed, each in its place.
  std::string all, each;
  // Goes down to 0 inclusive, so the string also holds a NUL byte, which must not cut the
  // conversion short.
  for (int b = 255; b >= 0; --b) {
    all.push_back(char(b));
    each += ToUtf8(std::uint8_t(b));
  }
  EXPECT_EQ(StringToUtf8(all), each);
  EXPECT_EQ(StringToUtf8(""), "");
  // Starts at 1 because byte 0 is shown as a blank, the same character as 20h, and so cannot map
  // back to itself.
  for (int b = 1; b < 256; ++b) {
    auto back = FromUnicode(ToUnicode(std::uint8_t(b)));
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, b);
  }
  // The euro sign is not in the code page, so there is no byte to give.
  EXPECT_FALSE(FromUnicode(U'\u20AC').has_value());
}

}  // namespace
}  // namespace lb::platform::cp437
