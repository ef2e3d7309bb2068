#include "kit/filenames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lb::kit {
namespace {

struct Case {
  std::string in;
  std::string want;
};

TEST(KitFileNames, ShortenPathTo83CutsEveryComponent) {
  const std::vector<Case> cases{
      {"C:\\UTILITIES\\PATHS", "C:\\UTILITIE\\PATHS"},
      {"C:\\PROGRAMFILES", "C:\\PROGRAMF"},
      {"LONGDIRECTORY", "LONGDIRE"},
      {"c:\\longdirectory\\x", "c:\\longdire\\x"},  // case kept
      {"C:\\\\DOS\\\\\\BIN", "C:\\DOS\\BIN"},       // doubled backslashes go
      {"C:\\AUTOEXEC.BATCH", "C:\\AUTOEXEC.BAT"},
      {"C:\\VERYLONGNAME.TEXT", "C:\\VERYLONG.TEX"},
      {"NAME.EXT", "NAME.EXT"},
      {"A.B.C", "A.B"},  // the first dot starts the extension
      // ";" is no delimiter: "LONGDIRECTORY;D" is one component
      {"C:\\LONGDIRECTORY;D:\\X", "C:\\LONGDIRE:\\X"},
      {"C:\\A;LONGDIRECTORY", "C:\\A;LONGDI"},
      {"..\\..\\DIRECTORYNAME", "..\\..\\DIRECTOR"},
      {"C:\\DOS\\", "C:\\DOS\\"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortenPathTo83(c.in), c.want) << c.in;
}

TEST(KitFileNames, DirectoryAndFileNameParts) {
  struct PartCase {
    std::string path, dir, name;
  };
  const std::vector<PartCase> cases{
      {"C:\\UTIL\\TRAILMAP.EXE", "C:\\UTIL", "TRAILMAP.EXE"},
      {"C:\\TRAILMAP.EXE", "C:\\", "TRAILMAP.EXE"},
      {"TRAILMAP.EXE", "", "TRAILMAP.EXE"},
      {"C:TRAILMAP.EXE", "C:", "TRAILMAP.EXE"},
      {"\\TRAILMAP.EXE", "\\", "TRAILMAP.EXE"},
      {"C:\\UTIL\\", "C:\\UTIL", ""},
      {"A\\B\\C", "A\\B", "C"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DirectoryPart(c.path), c.dir) << c.path;
    EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
  }
}

TEST(KitFileNames, TrailingBackslashAndExtensions) {
  const std::vector<Case> slash{
      {"C:\\UTIL", "C:\\UTIL\\"},
      {"C:\\UTIL\\", "C:\\UTIL\\"},
      {"C:", "C:"},
      {"AB", "AB\\"},
      {"", ""},
  };
  for (const auto& c : slash) EXPECT_EQ(EnsureTrailingBackslash(c.in), c.want) << c.in;
  const std::vector<Case> ext{
      {"C:\\CONFIG.SYS", "C:\\CONFIG.BAT"},
      {"C:\\AUTOEXEC", "C:\\AUTOEXEC.BAT"},
      {"C:\\DIR.X\\FILE", "C:\\DIR.X\\FILE.BAT"},
      {"LBCFG.DAT", "LBCFG.BAT"},
  };
  for (const auto& c : ext) EXPECT_EQ(ReplaceExtension(c.in, "BAT"), c.want) << c.in;
  EXPECT_EQ(ReplaceExtension("LBCFG.DAT", ".OLD"), "LBCFG.OLD");
}

}  // namespace
}  // namespace lb::kit
