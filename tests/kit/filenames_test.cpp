/*
 * Checks path handling in two parts. The first tests pass strings through functions that only
 * rearrange text, so they need no machine. The KitFileLookups tests run on the emulated machine,
 * where MakeFile puts real host files behind drive C: and the lookups depend on the current
 * directory and on PATH.
 */
#include "kit/filenames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/filelookup.h"
#include "platform/dos_drives.h"
#include "platform/dos_files.h"
#include "tests/kit/kit_fixture.h"

namespace lb::kit {
namespace {

struct Case {
  std::string in;
  std::string want;
};

TEST(KitFileNames, ShortenPathTo83CutsEveryComponent) {
  // A colon does end a component, so "LONGDIRECTORY;D" is cut to "LONGDIRE" and the colon after it
  // stays. In "A.B.C" the extension begins at the first dot and the second dot ends it, which
  // leaves "A.B". The ".." components pass through unchanged.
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

// The directory loses its closing backslash except at the root. "C:\" has to keep it, because "C:"
// alone means the current directory of drive C in DOS.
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
  // "C:" stays as it is, since a backslash would turn the drive's current directory into its root.
  // The two-letter name "AB" shows that the colon decides this and not the length. Empty input
  // stays empty.
  const std::vector<Case> slash{
      {"C:\\UTIL", "C:\\UTIL\\"},
      {"C:\\UTIL\\", "C:\\UTIL\\"},
      {"C:", "C:"},
      {"AB", "AB\\"},
      {"", ""},
  };
  for (const auto& c : slash) EXPECT_EQ(EnsureTrailingBackslash(c.in), c.want) << c.in;
  // Only a dot after the last backslash starts an extension: in "C:\DIR.X\FILE" the dot belongs to
  // the directory, so ".BAT" is appended.
  const std::vector<Case> ext{
      {"C:\\CONFIG.SYS", "C:\\CONFIG.BAT"},
      {"C:\\AUTOEXEC", "C:\\AUTOEXEC.BAT"},
      {"C:\\DIR.X\\FILE", "C:\\DIR.X\\FILE.BAT"},
      {"LBCFG.DAT", "LBCFG.BAT"},
  };
  for (const auto& c : ext) EXPECT_EQ(ReplaceExtension(c.in, "BAT"), c.want) << c.in;
  // The new extension may come with its own dot, which is not doubled.
  EXPECT_EQ(ReplaceExtension("LBCFG.DAT", ".OLD"), "LBCFG.OLD");
}

}  // namespace
}  // namespace lb::kit

namespace lb::kit::testing {
namespace {

struct Case {
  std::string in;
  std::string want;
};
namespace dos = platform::dos;

class KitFileLookups : public KitTest {
 protected:
  // A host file on drive C: at DOS path `dos_path` ("DOS\\FINDME.EXE").
  static void MakeFile(const std::string& dos_path) {
    // Works on a copy in which DOS separators become host separators, then places it under the
    // folder that serves as drive C:.
    std::string rel = dos_path;
    for (char& c : rel) c = c == '\\' ? '/' : c;
    const auto host = platform::machine().folder / "drives/C" / rel;
    // The parent directories are made as well. Tests rely on this when they change to C:\LB after
    // creating only a file in it.
    std::filesystem::create_directories(host.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // lookup runs.
    std::ofstream(host) << "x";
  }
};

TEST_F(KitFileLookups, PlainFileExistsWhateverTheAttributeBits) {
  MakeFile("LB\\LBCFG.DAT");
  EXPECT_TRUE(PlainFileExists("C:\\LB\\LBCFG.DAT"));
  ASSERT_EQ(dos::SetFileAttributes("C:\\LB\\LBCFG.DAT", 0x27), dos::err::kNone);
  EXPECT_TRUE(PlainFileExists("C:\\LB\\LBCFG.DAT"));  // read-only, hidden, system, archive
  ASSERT_EQ(dos::ChangeDirectory("C:\\LB"), dos::err::kNone);
  EXPECT_TRUE(PlainFileExists("LBCFG.DAT"));  // against the current directory
  EXPECT_FALSE(PlainFileExists("C:\\LB"));    // a directory
  EXPECT_FALSE(PlainFileExists("C:\\LB\\NONE.DAT"));
  EXPECT_FALSE(PlainFileExists("A:\\LBCFG.DAT"));  // an empty floppy drive
  EXPECT_FALSE(PlainFileExists("Q:\\LBCFG.DAT"));  // no such drive
  EXPECT_FALSE(PlainFileExists(""));
}

// Expansion gives an upper-cased path without dot components or a closing backslash, except at the
// root. Most of the names do not exist, so the result does not depend on finding a file.
TEST_F(KitFileLookups, ExpandToFullPathResolvesAgainstTheCurrentDirectory) {
  MakeFile("LB\\SUB\\X");
  // Going up from the root stays at the root, so "..\.." gives "C:\". A bare "c:" stands for that
  // drive's current directory, here also the root.
  const std::vector<Case> at_root{
      {"x.dat", "C:\\X.DAT"},
      {"lb\\..\\dos", "C:\\DOS"},
      {"\\a\\.\\b\\", "C:\\A\\B"},
      {"..\\..", "C:\\"},
      {"c:", "C:\\"},
      {"a:\\x", "A:\\X"},
  };
  for (const auto& c : at_root) EXPECT_EQ(ExpandToFullPath(c.in), c.want) << c.in;
  ASSERT_EQ(dos::ChangeDirectory("C:\\LB"), dos::err::kNone);
  // The current directory now matters: "c:sub" names a drive but no root, so it becomes
  // "C:\LB\SUB", while a path that is already full comes back unchanged.
  const std::vector<Case> in_lb{
      {"TRAILMAP.EXE", "C:\\LB\\TRAILMAP.EXE"},
      {"sub\\..\\y", "C:\\LB\\Y"},
      {"c:sub", "C:\\LB\\SUB"},
      {"..", "C:\\"},
      {"C:\\LB\\TRAILMAP.EXE", "C:\\LB\\TRAILMAP.EXE"},
  };
  for (const auto& c : in_lb) EXPECT_EQ(ExpandToFullPath(c.in), c.want) << c.in;
}

TEST_F(KitFileLookups, LocateFileAlongPathTriesTheCurrentDirectoryThenPath) {
  // The own environment is a copy of the master environment: PATH=C:\LB;C:\DOS.
  EXPECT_EQ(OwnEnvironmentValue("COMSPEC"), "C:\\COMMAND.COM");
  EXPECT_EQ(OwnEnvironmentValue("NOSUCH"), "");
  // An assertion that stops the test, because the search results below depend on this very order
  // of directories.
  ASSERT_EQ(OwnEnvironmentValue("PATH"), "C:\\LB;C:\\DOS");
  EXPECT_EQ(LocateFileAlongPath("FINDME.EXE"), "");
  // The files are created from the lowest priority to the highest, so each new one must win over
  // those already there. \DOS is last in PATH, \LB comes before it, and the current directory
  // beats both.
  MakeFile("DOS\\FINDME.EXE");
  EXPECT_EQ(LocateFileAlongPath("FINDME.EXE"), "C:\\DOS\\FINDME.EXE");
  MakeFile("LB\\FINDME.EXE");
  EXPECT_EQ(LocateFileAlongPath("FINDME.EXE"), "C:\\LB\\FINDME.EXE");
  MakeFile("FINDME.EXE");
  // A hit in the current directory returns the name as it was given, without a directory in front.
  EXPECT_EQ(LocateFileAlongPath("FINDME.EXE"), "FINDME.EXE");
}

}  // namespace
}  // namespace lb::kit::testing
