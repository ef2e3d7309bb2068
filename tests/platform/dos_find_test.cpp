/*
 * Runs FindFirst and FindNext over host files laid out in temporary drives and compares names,
 * sizes, attributes and error codes. FindFirst starts a search in a FindRecord and FindNext
 * carries it on from the same record, so each search needs a record of its own. FindAll drains a
 * search into a list for tests of whole listings; other tests step a record by hand to change the
 * folder between calls. Special attributes and diskette states are set in the machine's
 * configuration, which the fixture resets before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos_drives.h"
#include "platform/dos_files.h"
#include "tests/platform/dos_fixture.h"

namespace lb::platform::dos {
namespace {

using DosFindTest = lb::platform::testing::DosTest;

// Every name a search returns, or the error of the first call.
std::vector<std::string> FindAll(const char* pattern, std::uint8_t mask,
                                 ErrorCode* first = nullptr) {
  std::vector<std::string> names;
  FindRecord rec;
  ErrorCode e = FindFirst(pattern, mask, rec);
  if (first) *first = e;
  for (; e == 0; e = FindNext(rec)) names.push_back(rec.name);
  // The loop leaves e at the error that ended it. After at least one name it has to be
  // kNoMoreFiles; with no names e is compared with itself, so the caller has to check the error
  // through first.
  EXPECT_EQ(e, names.empty() ? e : err::kNoMoreFiles);
  EXPECT_EQ(rec.name, "");
  return names;
}

using Names = std::vector<std::string>;

TEST_F(DosFindTest, MaskDecidesWhichEntriesMatch) {
  Put('C', "PLAIN.TXT");
  Put('C', "HIDFILE.TXT");
  Put('C', "SYSFILE");
  Put('C', "ROFILE");
  Dir('C', "DIR");
  Dir('C', "HIDDEN");
  Dir('C', "SYSDIR");
  auto& a = machine().config.attributes;
  // Keys are full upper-case DOS paths. The bits are 0x01 read-only, 0x02 hidden, 0x04 system,
  // 0x10 directory and 0x20 archive, so 0x22 is a hidden file and 0x14 a system directory.
  a["C:\\HIDFILE.TXT"] = 0x22;
  a["C:\\SYSFILE"] = 0x24;
  a["C:\\ROFILE"] = 0x21;
  a["C:\\HIDDEN"] = 0x12;
  a["C:\\SYSDIR"] = 0x14;
  // An entry matches when its hidden, system and directory bits are all in the mask; read-only and
  // archive do not keep it out. With mask 0x12, HIDDEN (0x12) is listed but SYSDIR (0x14) lacks
  // 0x04 in the mask and is left out. The names are expected in sorted order.
  struct Case {
    const char* pattern;
    std::uint8_t mask;
    Names names;
  } cases[] = {
      {"C:\\*.*", 0x00, {"PLAIN.TXT", "ROFILE"}},
      {"C:\\*.*", 0x10, {"DIR", "PLAIN.TXT", "ROFILE"}},
      {"C:\\*.*", 0x12, {"DIR", "HIDDEN", "HIDFILE.TXT", "PLAIN.TXT", "ROFILE"}},
      {"C:\\*.*",
       0x16,
       {"DIR", "HIDDEN", "HIDFILE.TXT", "PLAIN.TXT", "ROFILE", "SYSDIR", "SYSFILE"}},
      {"C:\\*", 0x16, {"DIR", "HIDDEN", "ROFILE", "SYSDIR", "SYSFILE"}},
      {"C:\\*.TXT", 0x12, {"HIDFILE.TXT", "PLAIN.TXT"}},
      {"C:\\DIR", 0x10, {"DIR"}},
      {"c:\\hidden", 0x12, {"HIDDEN"}},
      {"C:\\PLAIN.TXT", 0x10, {"PLAIN.TXT"}},  // a plain file satisfies a directory search
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindAll(c.pattern, c.mask), c.names) << c.pattern << " " << int(c.mask);
  }
  // A single name that is absent or masked out gives kFileNotFound, while a wildcard without a
  // match gives kNoMoreFiles. A trailing backslash leaves no name to look for and gives
  // kPathNotFound, as does a missing folder or a file used as one.
  struct Fail {
    const char* pattern;
    std::uint8_t mask;
    ErrorCode err;
  } fails[] = {
      {"C:\\SYSDIR", 0x10, err::kFileNotFound},  // a system directory is not found
      {"C:\\SYSDIR", 0x12, err::kFileNotFound},
      {"C:\\HIDDEN", 0x10, err::kFileNotFound},
      {"C:\\NONE.TXT", 0x16, err::kFileNotFound},
      {"C:\\*.DOC", 0x16, err::kNoMoreFiles},
      {"C:\\NODIR\\*.*", 0x16, err::kPathNotFound},
      {"C:\\PLAIN.TXT\\*.*", 0x16, err::kPathNotFound},
      {"C:\\", 0x10, err::kPathNotFound},
      {"C:\\DIR\\", 0x10, err::kPathNotFound},
      {"C:\\A B", 0x10, err::kFileNotFound},
      {"Q:\\*.*", 0x10, err::kInvalidDrive},
  };
  for (const auto& f : fails) {
    ErrorCode e = 0;
    EXPECT_EQ(FindAll(f.pattern, f.mask, &e), Names{}) << f.pattern;
    EXPECT_EQ(e, f.err) << f.pattern << " " << int(f.mask);
  }
}

TEST_F(DosFindTest, SubdirectoriesListDotEntriesAndRecordsCarrySizes) {
  Put('C', "SUB/DATA.BIN", std::string(1234, 'd'));
  Dir('C', "SUB/INNER");
  EXPECT_EQ(FindAll("C:\\SUB\\*.*", 0x10), (Names{".", "..", "DATA.BIN", "INNER"}));
  // The dot entries and INNER are directories, so a mask without 0x10 leaves just the file.
  EXPECT_EQ(FindAll("C:\\SUB\\*.*", 0x00), (Names{"DATA.BIN"}));
  // As the last part of a pattern, ".." is matched as an entry and not resolved to the parent.
  EXPECT_EQ(FindAll("C:\\SUB\\..", 0x10), (Names{".."}));
  EXPECT_EQ(FindAll("C:\\*.*", 0x10), (Names{"SUB"}));  // the root has no dot entries
  FindRecord rec;
  ASSERT_EQ(FindFirst("C:\\SUB\\DATA.BIN", 0, rec), 0);
  EXPECT_EQ(rec.size, 1234u);
  // No attribute was configured for this file, so it shows the archive bit alone.
  EXPECT_EQ(rec.attributes, 0x20);
  EXPECT_NE(rec.date, 0);
  ASSERT_EQ(FindFirst("C:\\SUB\\INNER", 0x10, rec), 0);
  EXPECT_EQ(rec.attributes, 0x10);
  ASSERT_EQ(ChangeDirectory("C:\\SUB"), 0);
  EXPECT_EQ(FindAll("*.BIN", 0), (Names{"DATA.BIN"}));
  // A record that no FindFirst has filled answers like a finished search.
  FindRecord idle;
  EXPECT_EQ(FindNext(idle), err::kNoMoreFiles);
}

// A search lists its directory once; what changes between its calls, through DOS or on the
// host, is seen, and the search goes on after the entry it found last.
TEST_F(DosFindTest, ASearchGoesOnAfterChangesBetweenItsCalls) {
  for (const char* n : {"A.TXT", "B.TXT", "D.TXT", "E.TXT", "F.TXT"})
    Put('C', std::string("SUB/") + n);
  FindRecord rec;
  ASSERT_EQ(FindFirst("C:\\SUB\\*.TXT", 0, rec), 0);
  EXPECT_EQ(rec.name, "A.TXT");
  ASSERT_EQ(FindNext(rec), 0);
  EXPECT_EQ(rec.name, "B.TXT");
  Put('C', "SUB/c.txt", "host");  // made on the host: DOS shows it upper case
  // C.TXT sorts after B.TXT, the name returned last, so the search reaches it although it did not
  // exist at FindFirst.
  ASSERT_EQ(FindNext(rec), 0);
  EXPECT_EQ(rec.name, "C.TXT");
  EXPECT_EQ(rec.size, 4u);
  ASSERT_EQ(DeleteFile("C:\\SUB\\C.TXT"), 0);  // the entry found last goes: nothing is skipped
  ASSERT_EQ(FindNext(rec), 0);
  EXPECT_EQ(rec.name, "D.TXT");
  ASSERT_EQ(SetFileAttributes("C:\\SUB\\E.TXT", 0x02), 0);  // hidden now: mask 0 skips it
  ASSERT_EQ(FindNext(rec), 0);
  EXPECT_EQ(rec.name, "F.TXT");
  EXPECT_EQ(FindNext(rec), err::kNoMoreFiles);

  // Two searches at once each go on in their own listing.
  FindRecord a, b;
  ASSERT_EQ(FindFirst("C:\\SUB\\*.TXT", 0, a), 0);
  ASSERT_EQ(FindFirst("C:\\*.*", 0x10, b), 0);
  EXPECT_EQ(b.name, "SUB");
  ASSERT_EQ(FindNext(a), 0);
  EXPECT_EQ(a.name, "B.TXT");
  EXPECT_EQ(FindNext(b), err::kNoMoreFiles);
  // C.TXT is deleted by now, so D.TXT follows B.TXT, and the calls on b have not moved a's place.
  ASSERT_EQ(FindNext(a), 0);
  EXPECT_EQ(a.name, "D.TXT");
}

// A name without wildcards is looked up by itself, in whatever letter case the host has it.
TEST_F(DosFindTest, ANameIsFoundInAnyHostSpelling) {
  Put('C', "Mixed.Txt", "12345");
  Dir('C', "lower");
  FindRecord rec;
  ASSERT_EQ(FindFirst("C:\\MIXED.TXT", 0, rec), 0);
  EXPECT_EQ(rec.name, "MIXED.TXT");
  EXPECT_EQ(rec.size, 5u);
  EXPECT_EQ(FindNext(rec), err::kNoMoreFiles);
  // Only the letter case changes, so a lookup that held on to the old host spelling would fail on
  // a case-sensitive host.
  std::filesystem::rename(Root('C') / "Mixed.Txt", Root('C') / "mIxEd.txt");  // on the host
  ASSERT_EQ(FindFirst("C:\\MIXED.TXT", 0, rec), 0);
  EXPECT_EQ(rec.size, 5u);
  std::filesystem::remove(Root('C') / "mIxEd.txt");
  EXPECT_EQ(FindFirst("C:\\MIXED.TXT", 0, rec), err::kFileNotFound);
  ASSERT_EQ(FindFirst("C:\\LOWER", 0x10, rec), 0);
  EXPECT_EQ(rec.attributes, 0x10);
  // The directory exists, but a mask without 0x10 makes it count as missing.
  EXPECT_EQ(FindFirst("C:\\LOWER", 0x00, rec), err::kFileNotFound);
  EXPECT_EQ(FindFirst("C:\\NUL", 0x16, rec), err::kFileNotFound);  // a device is no entry
}

TEST_F(DosFindTest, VolumeLabelSearch) {
  Insert('A', DisketteState::Readable, "DATADISK001");
  Put('A', "FILE.TXT");
  FindRecord rec;
  // Mask 0x08 asks for the volume label: FILE.TXT matches the pattern too but is not returned. The
  // eleven characters come back split after the eighth, as DATADISK.001.
  ASSERT_EQ(FindFirst("A:\\*.*", 0x08, rec), 0);
  EXPECT_EQ(rec.name, "DATADISK.001");
  EXPECT_EQ(rec.attributes, 0x08);
  EXPECT_EQ(FindNext(rec), err::kNoMoreFiles);
  EXPECT_EQ(rec.name, "");
  Insert('B', DisketteState::WriteProtected, "WORK");
  EXPECT_EQ(FindAll("B:\\*.*", 0x08), (Names{"WORK"}));

  struct Case {
    const char* what;
    DisketteState state;
    const char* label;
    ErrorCode err;
  } cases[] = {
      {"readable, no label", DisketteState::Readable, "", err::kNoMoreFiles},
      {"no diskette", DisketteState::None, "DISK", err::kNotReady},
      {"unreadable", DisketteState::Unreadable, "DISK", err::kNotReady},
  };
  for (const auto& c : cases) {
    Drive('A').diskette = c.state;
    Drive('A').label = c.label;
    // The stale name shows that a failing FindFirst clears it; an empty record would pass even if
    // the call left it untouched.
    rec = FindRecord{};
    rec.name = "stale";
    EXPECT_EQ(FindFirst("A:\\*.*", 0x08, rec), c.err) << c.what;
    EXPECT_EQ(rec.name, "") << c.what;
  }
  // The label WORK does not show up without 0x08 in the mask, and the diskette holds no files.
  EXPECT_EQ(FindFirst("B:\\*.*", 0x10, rec), err::kNoMoreFiles);  // write-protected: readable
}

}  // namespace
}  // namespace lb::platform::dos
