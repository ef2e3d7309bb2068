#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/detail/disk_usage.h"
#include "platform/dos_drives.h"
#include "platform/dos_files.h"
#include "tests/platform/dos_fixture.h"

namespace lb::platform::dos {
namespace {

namespace fs = std::filesystem;
using lb::platform::testing::DosTest;

TEST(DosNames, CanonicalFormOrRefusal) {
  struct Case {
    const char* in;
    const char* out;  // nullptr: refused
  } cases[] = {
      {"readme.txt", "README.TXT"},
      {"NAME.", "NAME"},
      {"a", "A"},
      {"ABCDEFGH.IJK", "ABCDEFGH.IJK"},
      {"{}~!#$%&.'()", "{}~!#$%&.'()"},
      {"-@^_`", "-@^_`"},
      {"\x80\xFF", "\x80\xFF"},
      {"ABCDEFGHI", nullptr},  // name over 8
      {"A.BCDE", nullptr},     // extension over 3
      {"", nullptr},
      {".", nullptr},
      {"..", nullptr},
      {".TXT", nullptr},
      {"A.B.C", nullptr},
      {"A B", nullptr},
      {" A", nullptr},
      {"A\"B", nullptr},
      {"A*", nullptr},
      {"A?", nullptr},
      {"A|B", nullptr},
      {"A<B", nullptr},
      {"A>B", nullptr},
      {"A+B", nullptr},
      {"A=B", nullptr},
      {"A;B", nullptr},
      {"A,B", nullptr},
      {"A[B", nullptr},
      {"A]B", nullptr},
      {"A:B", nullptr},
      {"A/B", nullptr},
      {"A\\B", nullptr},
      {"A\x01", nullptr},
  };
  for (const auto& c : cases) {
    auto got = CanonicalName(c.in);
    if (c.out) {
      ASSERT_TRUE(got) << c.in;
      EXPECT_EQ(*got, c.out) << c.in;
    } else {
      EXPECT_FALSE(got) << c.in;
    }
  }
  EXPECT_EQ(CanonicalName("*.t?t", true), "*.T?T");
  EXPECT_FALSE(CanonicalName("A B*", true));
}

TEST(DosNames, WildcardsMatchInHalves) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"README.TXT", "*.*", true},
      {"README", "*.*", true},
      {"README", "*", true},
      {"README.TXT", "*", false},
      {"README.TXT", "*.TXT", true},
      {"README.DOC", "*.TXT", false},
      {"README.TXT", "R?ADME.*", true},
      {"README.TXT", "R??.*", false},
      {"RE.TXT", "R??.*", true},
      {"README.TXT", "READ*ME.TXT", true},  // after * ignored
      {"A.B", "A.?", true},
      {"A", "A.?", true},
      {"A.BC", "A.?", false},
      {"README.TXT", "README.TXT", true},
      {"README.TX", "README.TXT", false},
      {".", "*.*", true},
      {"..", "*.*", true},
      {"..", ".", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
  }
}

TEST(DosNames, VolumeLabelIn83Form) {
  EXPECT_EQ(LabelAs83("DATADISK001"), "DATADISK.001");
  EXPECT_EQ(LabelAs83("DATADISK"), "DATADISK");
  EXPECT_EQ(LabelAs83("ABCDEFGHI"), "ABCDEFGH.I");
  EXPECT_EQ(LabelAs83("MY DISK"), "MY DISK");
  EXPECT_EQ(LabelAs83("DATA DISK 1"), "DATA DIS.K 1");
  EXPECT_EQ(LabelAs83("WORK    X"), "WORK.X");
}

TEST(DosNames, DeviceNames) {
  for (const char* n : {"CON", "PRN", "LPT1", "NUL", "AUX", "NUL.TXT", "LPT1.DAT"}) {
    EXPECT_TRUE(IsDeviceName(n)) << n;
  }
  for (const char* n : {"CONS", "LPT2", "NULL", "X.NUL"}) EXPECT_FALSE(IsDeviceName(n)) << n;
}

using DosPathTest = DosTest;

TEST_F(DosPathTest, ResolvesAgainstTheDrivesCurrentDirectory) {
  Drive('C').current_dir = "\\LB\\SUB";
  Insert('A');
  Drive('A').current_dir = "\\DATA";
  struct Case {
    const char* in;
    PathUse use;
    ErrorCode err;
    const char* text;
  } cases[] = {
      {"x.dat", PathUse::File, 0, "C:\\LB\\SUB\\X.DAT"},
      {"..\\x.dat", PathUse::File, 0, "C:\\LB\\X.DAT"},
      {"..\\..\\..\\..\\etc\\passwd", PathUse::File, 0, "C:\\ETC\\PASSWD"},
      {"C:\\..\\..", PathUse::Directory, 0, "C:\\"},
      {"\\", PathUse::Directory, 0, "C:\\"},
      {"C:/lb/./sub/", PathUse::Directory, 0, "C:\\LB\\SUB"},
      {"c:\\lb\\", PathUse::Directory, 0, "C:\\LB"},
      {"a:f.txt", PathUse::File, 0, "A:\\DATA\\F.TXT"},
      {"A:\\f.txt", PathUse::File, 0, "A:\\F.TXT"},
      {"C:", PathUse::Directory, 0, "C:\\LB\\SUB"},
      {"C:\\*.*", PathUse::Pattern, 0, "C:\\*.*"},
      {"..", PathUse::Pattern, 0, "C:\\LB\\SUB\\.."},
      {"", PathUse::File, err::kFileNotFound, nullptr},
      {"", PathUse::Directory, err::kPathNotFound, nullptr},
      {"D:\\X", PathUse::File, err::kInvalidDrive, nullptr},
      {"1:\\X", PathUse::File, err::kInvalidDrive, nullptr},
      {"C:\\MY DIR\\X", PathUse::File, err::kPathNotFound, nullptr},
      {"C:\\DIR\\MY FILE", PathUse::File, err::kFileNotFound, nullptr},
      {"C:\\DIR\\MY DIR", PathUse::Directory, err::kPathNotFound, nullptr},
      {"C:\\A\\\\B", PathUse::File, err::kPathNotFound, nullptr},
      {"C:\\LB\\", PathUse::File, err::kPathNotFound, nullptr},
      {"C:\\DIRECTORYNAME\\X", PathUse::File, err::kPathNotFound, nullptr},
      {"C:\\X.ABCD", PathUse::File, err::kFileNotFound, nullptr},
      {"C:\\A*\\X", PathUse::Pattern, err::kPathNotFound, nullptr},
      {"C:\\A*", PathUse::File, err::kFileNotFound, nullptr},
      {"C:\\A:B", PathUse::File, err::kFileNotFound, nullptr},
      {"C:\\A|B\\C", PathUse::Directory, err::kPathNotFound, nullptr},
      {"C:\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFG.I",
       PathUse::Directory, 0,
       "C:\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFG.I"},
      {"C:\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH.I",
       PathUse::Directory, err::kPathNotFound, nullptr},  // 65 characters after "C:"
  };
  for (const auto& c : cases) {
    DosPath p;
    EXPECT_EQ(ParseDosPath(c.in, c.use, p), c.err) << c.in;
    if (c.text && c.err == 0) {
      EXPECT_EQ(p.Text(), c.text) << c.in;
    }
  }
}

// Files outside a drive's host folder, and what a program can reach of them.
TEST_F(DosPathTest, NoPathReachesOutsideTheDrive) {
  std::ofstream(Folder() / "SECRET.TXT") << "secret";
  fs::create_directories(Folder() / "outside");
  std::ofstream(Folder() / "outside" / "SECRET.TXT") << "secret";
  fs::create_symlink(Folder() / "outside", Root('C') / "OUT");
  fs::create_symlink(Folder() / "SECRET.TXT", Root('C') / "LINK.TXT");
  fs::create_symlink("../../SECRET.TXT", Root('C') / "REL.TXT");
  Dir('C', "LB");
  Drive('C').current_dir = "\\LB";
  Handle h = 0;
  struct Case {
    const char* path;
    ErrorCode err;
  } cases[] = {
      {"..\\..\\..\\SECRET.TXT", err::kFileNotFound},
      {"C:\\..\\..\\SECRET.TXT", err::kFileNotFound},
      {"..\\..\\..\\etc\\passwd", err::kPathNotFound},
      {"C:\\OUT\\SECRET.TXT", err::kPathNotFound},
      {"C:\\LINK.TXT", err::kFileNotFound},
      {"C:\\REL.TXT", err::kFileNotFound},
      {"C:\\..%2F..\\SECRET.TXT", err::kPathNotFound},
      {"C:\\LB\\..\\..\\..\\..\\..\\..\\..\\..\\SECRET.TXT", err::kFileNotFound},
      {"C:/../../SECRET.TXT", err::kFileNotFound},
      {"C:\\\\..\\SECRET.TXT", err::kPathNotFound},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OpenFile(c.path, OpenMode::Read, h), c.err) << c.path;
  }
  // Creating through the same paths lands inside the drive, if anywhere.
  ASSERT_EQ(CreateFile("..\\..\\..\\SECRET.TXT", 0, h), 0);
  CloseFile(h);
  EXPECT_TRUE(fs::exists(Root('C') / "SECRET.TXT"));
  EXPECT_EQ(HostText(Folder() / "SECRET.TXT"), "secret");
  EXPECT_EQ(MakeDirectory("C:\\OUT"), err::kAccessDenied);  // the host name is taken
  EXPECT_EQ(ChangeDirectory("C:\\OUT"), err::kPathNotFound);
}

// A link that DOS does not see is not there for the services that write either: none of them
// follows it out of the drive, replaces it or removes it.
TEST_F(DosPathTest, WritesGoThroughNoLinkThatReadsDoNotSee) {
  std::ofstream(Folder() / "SECRET.TXT") << "secret";
  fs::create_directories(Folder() / "outside");
  fs::create_symlink(Folder() / "SECRET.TXT", Root('C') / "LINK.TXT");
  fs::create_symlink("../../SECRET.TXT", Root('C') / "REL.TXT");
  fs::create_symlink(Folder() / "made.txt", Root('C') / "GONE.TXT");  // a link to nothing
  fs::create_symlink(Folder() / "outside", Root('C') / "OUT");
  Put('C', "MINE.TXT", "mine");
  Handle h = 0;
  struct Case {
    const char* path;
    ErrorCode missing;  // what a read gets
  } cases[] = {{"C:\\LINK.TXT", err::kFileNotFound},
               {"C:\\REL.TXT", err::kFileNotFound},
               {"C:\\GONE.TXT", err::kFileNotFound},
               {"C:\\OUT\\NEW.TXT", err::kPathNotFound}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(CreateFile(c.path, 0, h), err::kPathNotFound);
    EXPECT_EQ(OpenFile(c.path, OpenMode::ReadWrite, h), c.missing);
    EXPECT_EQ(RenameFile("C:\\MINE.TXT", c.path), err::kPathNotFound);
    EXPECT_EQ(DeleteFile(c.path), c.missing);
    EXPECT_EQ(SetFileAttributes(c.path, attr::kReadOnly), c.missing);
  }
  EXPECT_EQ(MakeDirectory("C:\\OUT\\SUB"), err::kPathNotFound);
  EXPECT_EQ(HostText(Folder() / "SECRET.TXT"), "secret");
  EXPECT_FALSE(fs::exists(Folder() / "made.txt"));
  EXPECT_TRUE(fs::is_empty(Folder() / "outside"));
  for (const char* link : {"LINK.TXT", "REL.TXT", "GONE.TXT", "OUT"})
    EXPECT_TRUE(fs::is_symlink(Root('C') / link)) << link;
  EXPECT_EQ(HostText(Root('C') / "MINE.TXT"), "mine");
  EXPECT_TRUE(machine().config.attributes.empty());
}

// Whatever a program passes: every service on thousands of odd paths changes nothing outside
// the drives' folders.
TEST_F(DosPathTest, OddPathsStayInsideTheirDrive) {
  Insert('A');
  Drive('D').kind = DriveKind::Mapped;
  Drive('D').mapped_to = 'C';
  Drive('D').mapped_dir = "\\M";
  Dir('C', "M");
  const std::string pieces[] = {
      "..",   ".",  "\\", "/",  "A",         "b.c",   ":",   "*",  "?",  " ",
      "\x80", "C:", "D:", "A:", "LONGNAME9", "X.YZW", "NUL", "\"", "%2e"};
  std::uint32_t seed = 12345;
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int i = 0; i < 3000; ++i) {
    std::string path;
    for (std::uint32_t n = next() % 7; n > 0; --n) path += pieces[next() % std::size(pieces)];
    Handle h = 0;
    if (CreateFile(path, 0, h) == 0) CloseFile(h);
    MakeDirectory(path);
    std::uint8_t a = 0;
    GetFileAttributes(path, a);
    FindRecord rec;
    FindFirst(path, 0x16, rec);
    ChangeDirectory(path);
    RenameFile(path, "..\\..\\R");
  }
  for (const auto& e : fs::directory_iterator(Folder())) {
    if (e.path().filename() == platform::detail::journal::kJournalFile)
      continue;  // what undoes them
    EXPECT_EQ(e.path().filename(), "drives") << e.path();
  }
  for (const auto& e : fs::directory_iterator(Folder() / "drives")) {
    EXPECT_TRUE(e.path().filename() == "C" || e.path().filename() == "A") << e.path();
  }
  // What was made carries upper-case 8.3 names.
  int made = 0;
  for (const auto& e : fs::recursive_directory_iterator(Folder() / "drives")) {
    std::string name = e.path().filename().string();
    if (name == "C" || name == "A") continue;
    ++made;
    EXPECT_EQ(CanonicalName(name).value_or(""), name) << e.path();
  }
  EXPECT_GT(made, 10);
}

TEST_F(DosPathTest, LinksInsideTheDriveAndProgramLinksAreFollowed) {
  Dir('C', "REAL");
  Put('C', "REAL/IN.TXT", "inside");
  fs::create_symlink(Root('C') / "REAL", Root('C') / "ALIAS");
  auto program = Folder() / "tool";
  std::ofstream(program) << "program";
  fs::permissions(program, fs::perms::owner_all);
  Dir('C', "LB");
  fs::create_symlink(program, Root('C') / "LB" / "TOOL.EXE");

  Handle h = 0;
  ASSERT_EQ(OpenFile("C:\\ALIAS\\IN.TXT", OpenMode::Read, h), 0);
  CloseFile(h);
  ASSERT_EQ(OpenFile("C:\\LB\\TOOL.EXE", OpenMode::Read, h), 0);
  char buf[16] = {};
  std::uint16_t done = 0;
  EXPECT_EQ(ReadFile(h, buf, sizeof buf, done), 0);
  EXPECT_EQ(std::string(buf, done), "program");
  CloseFile(h);
  // A program link may be read, not changed.
  EXPECT_EQ(OpenFile("C:\\LB\\TOOL.EXE", OpenMode::ReadWrite, h), err::kAccessDenied);
  EXPECT_EQ(CreateFile("C:\\LB\\TOOL.EXE", 0, h), err::kAccessDenied);
  EXPECT_EQ(DeleteFile("C:\\LB\\TOOL.EXE"), 0);
  EXPECT_TRUE(fs::exists(program));
}

TEST_F(DosPathTest, HostNamesAreFoundInAnyCaseAndOnlyDosNamesAreSeen) {
  Put('C', "autoexec.bat", "@echo off");
  Put('C', "my file.txt");
  Put('C', "toolongname.txt");
  Handle h = 0;
  ASSERT_EQ(OpenFile("C:\\AUTOEXEC.BAT", OpenMode::Read, h), 0);
  CloseFile(h);
  EXPECT_EQ(OpenFile("C:\\toolongn.txt", OpenMode::Read, h), err::kFileNotFound);
  FindRecord rec;
  std::vector<std::string> names;
  for (ErrorCode e = FindFirst("C:\\*.*", 0x16, rec); e == 0; e = FindNext(rec)) {
    names.push_back(rec.name);
  }
  EXPECT_EQ(names, std::vector<std::string>{"AUTOEXEC.BAT"});
  ASSERT_EQ(CreateFile("c:\\new.txt", 0, h), 0);
  CloseFile(h);
  EXPECT_TRUE(fs::exists(Root('C') / "NEW.TXT"));
  EXPECT_EQ(MakeDirectory("c:\\newdir"), 0);
  EXPECT_TRUE(fs::is_directory(Root('C') / "NEWDIR"));
}

// Host names that fold to one DOS name: the upper-case one when it can be used, else the first
// by host name, the same for a lookup as for a listing.
TEST_F(DosPathTest, OfHostNamesThatFoldTogetherOneIsTheFile) {
  Put('C', "BOTH.TXT", "upper");
  Put('C', "both.txt", "lower");
  Put('C', "mixed.txt", "second");
  Put('C', "Mixed.txt", "first");
  Put('C', "linked.txt", "file");
  fs::create_symlink(Folder() / "gone", Root('C') / "LINKED.TXT");  // a link to nothing
  struct Case {
    const char* dos;
    const char* content;
  } cases[] = {{"C:\\BOTH.TXT", "upper"}, {"c:\\mixed.txt", "first"}, {"C:\\LINKED.TXT", "file"}};
  for (const auto& c : cases) {
    Handle h = 0;
    ASSERT_EQ(OpenFile(c.dos, OpenMode::Read, h), 0) << c.dos;
    char buf[16] = {};
    std::uint16_t done = 0;
    ASSERT_EQ(ReadFile(h, buf, sizeof buf, done), 0);
    EXPECT_EQ(std::string(buf, done), c.content) << c.dos;
    CloseFile(h);
    FindRecord rec;
    ASSERT_EQ(FindFirst(c.dos, 0, rec), 0) << c.dos;
    EXPECT_EQ(rec.size, std::string(c.content).size()) << c.dos;
  }
  std::vector<std::string> names;
  FindRecord rec;
  for (ErrorCode e = FindFirst("C:\\*.TXT", 0, rec); e == 0; e = FindNext(rec))
    names.push_back(rec.name);
  EXPECT_EQ(names, (std::vector<std::string>{"BOTH.TXT", "LINKED.TXT", "MIXED.TXT"}));
}

// The folders a lookup indexed (for names not there in upper case) are kept while several are
// searched in turn, as a PATH search does, and a name made on the host later is still found:
// in a folder changed just before (whose time stamp the next change may repeat) once a child
// run has ended, and in one that had been still for a while as soon as it changes.
TEST_F(DosPathTest, NamesMadeAfterAFolderWasSearchedAreFound) {
  Put('C', "QUIET/old.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));  // QUIET's stamp is settled
  Put('C', "BUSY/old.txt");
  Handle h = 0;
  for (int round = 0; round < 2; ++round)
    for (const char* dos : {"C:\\QUIET\\NEW.TXT", "C:\\BUSY\\NEW.TXT"})
      EXPECT_EQ(OpenFile(dos, OpenMode::Read, h), err::kFileNotFound) << dos;
  Put('C', "QUIET/new.txt", "quiet");
  Put('C', "BUSY/new.txt", "busy");
  detail::ListingsStale();  // what the end of a child run tells
  for (const char* dos : {"C:\\QUIET\\NEW.TXT", "C:\\BUSY\\NEW.TXT"}) {
    ASSERT_EQ(OpenFile(dos, OpenMode::Read, h), 0) << dos;
    CloseFile(h);
  }
}

// What a file path leads to, in a word: its content, "missing" (2) or "no path" (3).
std::string Looked(const char* dos) {
  Handle h = 0;
  if (ErrorCode e = OpenFile(dos, OpenMode::Read, h))
    return e == err::kFileNotFound ? "missing" : e == err::kPathNotFound ? "no path" : "error";
  char buf[32] = {};
  std::uint16_t done = 0;
  ReadFile(h, buf, sizeof buf, done);
  CloseFile(h);
  return std::string(buf, done);
}

// A change to the machine or its drives, and what two paths lead to after it (Looked).
struct Step {
  const char* what;
  std::function<void()> change;
  const char* first;
  const char* second;
};

// The folder behind a letter is kept between lookups, and looked at afresh as soon as the
// machine's settings name another one: the drive given another folder (lbdos drive), another
// machine loaded, a mapped letter mapped elsewhere.
TEST_F(DosPathTest, ADriveGivenAnotherFolderIsLookedUpThere) {
  Put('C', "X.TXT", "first");
  Put('C', "SUB/X.TXT", "sub");
  fs::create_directories(Folder() / "other");
  std::ofstream(Folder() / "other" / "x.txt") << "other";
  const fs::path second = Folder() / "second";
  fs::create_directories(second / "drives" / "C");
  std::ofstream(second / "drives" / "C" / "X.TXT") << "second";
  Drive('D').kind = DriveKind::Mapped;
  Drive('D').mapped_to = 'C';
  Drive('D').mapped_dir = "\\";
  const Step steps[] = {
      {"as set up", [] {}, "first", "first"},
      {"D: mapped to C:\\SUB", [] { Drive('D').mapped_dir = "\\SUB"; }, "first", "sub"},
      {"C: given another folder", [&] { Drive('C').host = Folder() / "other"; }, "other",
       "no path"},
      {"another machine",
       [&] {
         Drive('C').host = "drives/C";
         machine().folder = second;
       },
       "second", "no path"},
  };
  for (const auto& step : steps) {
    step.change();
    EXPECT_EQ(Looked("C:\\X.TXT"), step.first) << step.what;
    EXPECT_EQ(Looked("D:\\X.TXT"), step.second) << step.what;
  }
  EXPECT_EQ(DriveRootFolder('C'), second / "drives/C");
}

// A folder removed from the host and made again, another spelling of it, a file or a link
// that leaves the drive in its place: each lookup sees the folder as it is, also a search
// that tries several names in it and one that resolved it just before.
TEST_F(DosPathTest, AFolderRemovedAndMadeAgainFromTheHostIsLookedUpAfresh) {
  const fs::path work = Root('C') / "WORK";
  Put('C', "WORK/a.txt", "a");
  fs::create_directories(Folder() / "outside");
  std::ofstream(Folder() / "outside" / "B.TXT") << "outside";
  // WORK made anew from the host (what was in its place gone), holding b.txt.
  auto made_with_b = [&](const char* text) {
    return [&work, text] {
      fs::remove_all(work);
      fs::create_directories(work);
      std::ofstream(work / "b.txt") << text;
    };
  };
  const Step steps[] = {
      {"as made", [] {}, "a", "missing"},
      {"made again with b.txt", made_with_b("b"), "missing", "b"},
      {"made again as work with both",
       [&] {
         fs::remove_all(work);
         fs::create_directories(Root('C') / "work");
         std::ofstream(Root('C') / "work" / "a.txt") << "a2";
         std::ofstream(Root('C') / "work" / "B.txt") << "b2";
       },
       "a2", "b2"},
      {"a file in its place",
       [&] {
         fs::remove_all(Root('C') / "work");
         std::ofstream(work) << "file";
       },
       "no path", "no path"},
      {"a link out of the drive in its place",
       [&] {
         fs::remove(work);
         fs::create_directory_symlink(Folder() / "outside", work);
       },
       "no path", "no path"},
      {"a folder again", made_with_b("b3"), "missing", "b3"},
  };
  for (const auto& step : steps) {
    step.change();
    EXPECT_EQ(Looked("C:\\WORK\\A.TXT"), step.first) << step.what;
    EXPECT_EQ(Looked("C:\\WORK\\B.TXT"), step.second) << step.what;
    // A search that tries both names there resolves the folder once and sees the same.
    DirectorySearch search;
    for (const auto& [dos, seen] :
         {std::pair{"C:\\WORK\\A.TXT", step.first}, std::pair{"C:\\WORK\\B.TXT", step.second}}) {
      DosPath p;
      ASSERT_EQ(ParseDosPath(dos, PathUse::File, p), 0);
      std::uint8_t attributes = 0;
      const bool there = std::string_view(seen) != "missing" && std::string_view(seen) != "no path";
      EXPECT_EQ(GetFileAttributes(p, attributes, search) == err::kNone, there)
          << step.what << ": " << dos;
    }
  }
}

TEST_F(DosPathTest, MappedLetterShowsItsDirectoryAsRoot) {
  Drive('D').kind = DriveKind::Mapped;
  Drive('D').mapped_to = 'C';
  Drive('D').mapped_dir = "\\GAMES";
  Put('C', "GAMES/X.DAT", "game");
  Put('C', "TOP.DAT");
  Handle h = 0;
  ASSERT_EQ(OpenFile("D:\\X.DAT", OpenMode::Read, h), 0);
  CloseFile(h);
  EXPECT_EQ(OpenFile("D:\\..\\TOP.DAT", OpenMode::Read, h), err::kFileNotFound);
  ASSERT_EQ(SetFileAttributes("D:\\X.DAT", 0x21), 0);
  EXPECT_EQ(machine().config.attributes.at("C:\\GAMES\\X.DAT"), 0x21);
  std::uint8_t a = 0;
  EXPECT_EQ(GetFileAttributes("C:\\GAMES\\X.DAT", a), 0);
  EXPECT_EQ(a, 0x21);
  EXPECT_EQ(ChangeDirectory("D:\\"), 0);
  EXPECT_EQ(CurrentDrive(), 'D');
  EXPECT_EQ(Drive('C').current_dir, "\\");
  DriveParams dp;
  ASSERT_TRUE(GetDriveParams(4, dp));
  EXPECT_EQ(dp.drive_number, 2);  // C:
  FindRecord rec;
  ASSERT_EQ(FindFirst("D:\\*.*", 0, rec), 0);
  EXPECT_EQ(rec.name, "X.DAT");
  EXPECT_EQ(FindNext(rec), err::kNoMoreFiles);
  EXPECT_EQ(RenameFile("D:\\X.DAT", "C:\\X.DAT"), 0);  // one disk behind both letters
  EXPECT_TRUE(fs::exists(Root('C') / "X.DAT"));
}

}  // namespace
}  // namespace lb::platform::dos
