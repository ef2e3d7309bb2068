#include "common/dirspec.h"

#include <gtest/gtest.h>

#include <string>

namespace lb::common {
namespace {

enum class Op { Valid, Normalise, StripEnd };

struct Case {
  Op op;
  std::string in;
  std::string out;  // Valid: "true" or "false"
};

TEST(DirSpec, TextExamples) {
  const Case cases[] = {
      {Op::Valid, "C:", "true"},
      {Op::Valid, "C:\\", "true"},
      {Op::Valid, "", "false"},
      {Op::Valid, ":\\", "false"},
      {Op::Valid, "1:\\DOS", "false"},
      {Op::Valid, "C:\\DOS.OLD", "false"},
      {Op::Valid, "c:\\util", "true"},
      {Op::Valid, "\\UTIL", "true"},
      {Op::Valid, "UTIL", "true"},
      {Op::Valid, "C:\\MY DIR", "false"},
      {Op::Valid, " :\\DOS", "false"},
      {Op::Valid, "C:\\!#$%&'()-@_`{}~", "true"},
      {Op::Valid, "C:\\A*B", "false"},
      {Op::Valid, "C:\\A+B", "false"},
      {Op::Valid, "C:\\A^B", "false"},
      {Op::Valid, "C:\\A|B", "false"},
      {Op::Valid, "C:\\A,B", "false"},
      {Op::Valid,
       "C:\\A"
       "\x81",
       "false"},  // a code-page small letter becomes a capital >= 80h
      {Op::Valid, "C:\\DOS:X", "false"},
      {Op::Normalise, "c", "c:\\"},
      {Op::Normalise, "C\\", "C:\\"},
      {Op::Normalise, "C:", "C:"},
      {Op::Normalise, "AB", "AB\\"},
      {Op::Normalise, "C:\\DIRECTORYNAME", "C:\\DIRECTOR"},
      {Op::Normalise, "C:\\A;B", ""},
      {Op::Normalise, "C:\\DOS\\\\UTIL", "C:\\DOS\\UTIL"},
      {Op::Normalise, "C:\\MY DIR", ""},
      {Op::StripEnd, "C:\\DOS\\", "C:\\DOS"},
      {Op::StripEnd, "C:\\DOS;", "C:\\DOS"},
      {Op::StripEnd, "C:\\DOS\\;", "C:\\DOS"},
      {Op::StripEnd, "C:\\DOS\\\\", "C:\\DOS\\"},
      {Op::StripEnd, "C:\\", "C:"},
      {Op::StripEnd, "", ""},
      {Op::StripEnd, ";;", ";"},
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    switch (c.op) {
      case Op::Valid:
        EXPECT_EQ(IsValidDirSpec(s) ? "true" : "false", c.out) << "valid: " << c.in;
        break;
      case Op::Normalise:
        NormaliseDirSpec(s);
        EXPECT_EQ(s, c.out) << "normalise: " << c.in;
        break;
      case Op::StripEnd:
        StripPathEnd(s);
        EXPECT_EQ(s, c.out) << "strip: " << c.in;
        break;
    }
  }
}

}  // namespace
}  // namespace lb::common
