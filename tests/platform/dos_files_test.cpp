/*
 * Checks the handle-based file services and those that work by path: reading and writing,
 * attributes, renaming and deleting, devices, duplicated handles, temporary files, and full or
 * missing disks. The tests put files in the host folders behind the drives, act on them through
 * DOS calls, and compare error codes, file positions and the bytes that reach the host. Attributes
 * live in a map in the machine's configuration, which the tests both fill and inspect directly.
 * Handles 0 to 4 are the standard devices, so files normally start at 5.
 */
#include "platform/dos_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/dos_drives.h"
#include "tests/platform/dos_fixture.h"

namespace lb::platform::dos {
namespace {

namespace fs = std::filesystem;
using DosFilesTest = lb::platform::testing::DosTest;

// Expects success but returns the count, because a full disk gives a short write and not an error.
// The size is cast to 16 bits, so a string must stay below 65536 bytes.
std::uint16_t Write(Handle h, const std::string& s) {
  std::uint16_t done = 0;
  EXPECT_EQ(WriteFile(h, s.data(), std::uint16_t(s.size()), done), 0);
  return done;
}

// Makes a single read of at most 512 bytes from the current position and moves that position on,
// so a second call on a short file gives an empty string.
std::string ReadAll(Handle h) {
  char buf[512];
  std::uint16_t done = 0;
  EXPECT_EQ(ReadFile(h, buf, sizeof buf, done), 0);
  return std::string(buf, done);
}

TEST_F(DosFilesTest, CreateWriteSeekReadAndTruncate) {
  Handle h = 0;
  ASSERT_EQ(CreateFile("C:\\LOG.TXT", 0, h), 0);
  EXPECT_GE(h, 5);
  EXPECT_EQ(Write(h, "hello world"), 11);
  std::uint32_t pos = 0;
  ASSERT_EQ(SeekFile(h, 6, SeekFrom::Start, pos), 0);
  EXPECT_EQ(pos, 6u);
  std::uint16_t done = 0;
  // The position is 6, so "world" is cut off and "hello " stays. The end is then at 6, and going
  // back 6 from there lands on the first byte.
  ASSERT_EQ(WriteFile(h, "", 0, done), 0);  // a write of nothing cuts the file here
  ASSERT_EQ(SeekFile(h, 0, SeekFrom::End, pos), 0);
  EXPECT_EQ(pos, 6u);
  ASSERT_EQ(SeekFile(h, -6, SeekFrom::Current, pos), 0);
  EXPECT_EQ(ReadAll(h), "hello ");
  EXPECT_EQ(ReadAll(h), "");  // at the end
  ASSERT_EQ(CloseFile(h), 0);
  EXPECT_EQ(CloseFile(h), err::kInvalidHandle);
  EXPECT_EQ(HostText(Root('C') / "LOG.TXT"), "hello ");

  // Create again truncates; the new file carries the archive bit and the given bits.
  ASSERT_EQ(CreateFile("C:\\LOG.TXT", attr::kHidden, h), 0);
  CloseFile(h);
  EXPECT_EQ(fs::file_size(Root('C') / "LOG.TXT"), 0u);
  std::uint8_t a = 0;
  ASSERT_EQ(GetFileAttributes("C:\\LOG.TXT", a), 0);
  // 22h is the archive bit 20h, added by the create, with the hidden bit 02h that was asked for.
  EXPECT_EQ(a, 0x22);
}

TEST_F(DosFilesTest, OpenAndCreateRefusals) {
  Put('C', "RO.DAT");
  Put('C', "HID.DAT", "hidden");
  Put('C', "SYS.DAT");
  Dir('C', "SUB");
  // The map is keyed by the full path in capitals. Each value is the archive bit 20h plus one
  // more: 01h read-only, 02h hidden, 04h system.
  machine().config.attributes["C:\\RO.DAT"] = 0x21;
  machine().config.attributes["C:\\HID.DAT"] = 0x22;
  machine().config.attributes["C:\\SYS.DAT"] = 0x24;
  Handle h = 0;
  // Each call runs as its row is built and all are meant to be refused, so no handle is left to
  // close.
  struct Case {
    const char* what;
    ErrorCode got, want;
  } cases[] = {
      {"open missing file", OpenFile("C:\\NONE.DAT", OpenMode::Read, h), err::kFileNotFound},
      {"open in missing dir", OpenFile("C:\\NODIR\\X.DAT", OpenMode::Read, h), err::kPathNotFound},
      {"open read-only for writing", OpenFile("C:\\RO.DAT", OpenMode::Write, h),
       err::kAccessDenied},
      {"open read-only read-write", OpenFile("C:\\RO.DAT", OpenMode::ReadWrite, h),
       err::kAccessDenied},
      {"open a directory", OpenFile("C:\\SUB", OpenMode::Read, h), err::kAccessDenied},
      {"create over read-only", CreateFile("C:\\RO.DAT", 0, h), err::kAccessDenied},
      {"create over hidden", CreateFile("C:\\HID.DAT", 0, h), err::kAccessDenied},
      {"create over system", CreateFile("C:\\SYS.DAT", 0, h), err::kAccessDenied},
      {"create over a directory", CreateFile("C:\\SUB", 0, h), err::kAccessDenied},
      {"create in missing dir", CreateFile("C:\\NODIR\\X.DAT", 0, h), err::kPathNotFound},
      {"create a bad name", CreateFile("C:\\A+B.DAT", 0, h), err::kFileNotFound},
      {"open on no drive", OpenFile("Q:\\X.DAT", OpenMode::Read, h), err::kInvalidDrive},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // Hidden, system and read-only files open for reading.
  for (const char* name : {"C:\\RO.DAT", "C:\\HID.DAT", "C:\\SYS.DAT"}) {
    ASSERT_EQ(OpenFile(name, OpenMode::Read, h), 0) << name;
    std::uint16_t done = 0;
    // HID.DAT and SYS.DAT have no read-only bit, so it is the read mode of the handle that refuses
    // the write.
    EXPECT_EQ(WriteFile(h, "x", 1, done), err::kAccessDenied) << name;
    CloseFile(h);
  }
}

TEST_F(DosFilesTest, AttributesRoundTrip) {
  Put('C', "LB/TRAILMAP.DAT");
  Dir('C', "LB/SUB");
  auto& map = machine().config.attributes;
  std::uint8_t a = 0;
  ASSERT_EQ(GetFileAttributes("C:\\LB\\TRAILMAP.DAT", a), 0);
  EXPECT_EQ(a, 0x20);
  // Set through a lower-case path and read back through capitals, so both spellings must reach the
  // same entry. 20h comes last because the check after the loop needs the default value in place.
  for (int v : {0x27, 0x26, 0x22, 0x01, 0x00, 0x20}) {
    ASSERT_EQ(SetFileAttributes("c:\\lb\\trailmap.dat", std::uint8_t(v)), 0);
    ASSERT_EQ(GetFileAttributes("C:\\LB\\TRAILMAP.DAT", a), 0);
    EXPECT_EQ(a, v);
  }
  EXPECT_FALSE(map.count("C:\\LB\\TRAILMAP.DAT"));  // 20h is the default: no entry
  ASSERT_EQ(SetFileAttributes("C:\\LB\\TRAILMAP.DAT", 0x27), 0);
  EXPECT_EQ(map.at("C:\\LB\\TRAILMAP.DAT"), 0x27);

  // 10h marks a directory and 08h a volume label; neither can be given to a file.
  EXPECT_EQ(SetFileAttributes("C:\\LB\\TRAILMAP.DAT", 0x30), err::kAccessDenied);
  EXPECT_EQ(SetFileAttributes("C:\\LB\\TRAILMAP.DAT", 0x08), err::kAccessDenied);
  EXPECT_EQ(SetFileAttributes("C:\\LB\\NONE.DAT", 0x20), err::kFileNotFound);
  EXPECT_EQ(GetFileAttributes("C:\\LB\\NONE.DAT", a), err::kFileNotFound);
  // The failed query clears the output, which still held 20h from the loop.
  EXPECT_EQ(a, 0);
  EXPECT_EQ(GetFileAttributes("C:\\NODIR\\X.DAT", a), err::kPathNotFound);

  ASSERT_EQ(GetFileAttributes("C:\\LB\\SUB", a), 0);
  EXPECT_EQ(a, 0x10);
  ASSERT_EQ(SetFileAttributes("C:\\LB\\SUB", 0x02), 0);
  ASSERT_EQ(GetFileAttributes("C:\\LB\\SUB", a), 0);
  // Only the hidden bit was set, but the directory bit is part of each answer for a directory: 02h
  // reads back as 12h. A plain 10h is a directory's default, so setting it drops the entry from
  // the map.
  EXPECT_EQ(a, 0x12);
  ASSERT_EQ(SetFileAttributes("C:\\LB\\SUB", 0x10), 0);
  EXPECT_FALSE(map.count("C:\\LB\\SUB"));

  // Writing sets the archive bit again.
  ASSERT_EQ(SetFileAttributes("C:\\LB\\TRAILMAP.DAT", 0x00), 0);
  Handle h = 0;
  // The attributes were set to 00h just before, so the 20h read back at the end can only come from
  // the write.
  ASSERT_EQ(OpenFile("C:\\LB\\TRAILMAP.DAT", OpenMode::Write, h), 0);
  Write(h, "y");
  CloseFile(h);
  ASSERT_EQ(GetFileAttributes("C:\\LB\\TRAILMAP.DAT", a), 0);
  EXPECT_EQ(a, 0x20);
}

TEST_F(DosFilesTest, DeleteAndRenameFailuresAndEffects) {
  Put('C', "A.DAT", "a");
  Put('C', "B.DAT", "b");
  Put('C', "RO.DAT");
  Dir('C', "SUB");
  Dir('C', "OTHER");
  // With a diskette in A: the refused rename to that drive can't be put down to an empty drive.
  Insert('A');
  machine().config.attributes["C:\\RO.DAT"] = 0x21;
  // The calls run in row order as the table is built. A.DAT has to survive its four refused
  // renames, since it is moved for real further down.
  struct Case {
    const char* what;
    ErrorCode got, want;
  } cases[] = {
      {"delete missing", DeleteFile("C:\\NONE.DAT"), err::kFileNotFound},
      {"delete in missing dir", DeleteFile("C:\\NODIR\\A.DAT"), err::kPathNotFound},
      {"delete read-only", DeleteFile("C:\\RO.DAT"), err::kAccessDenied},
      {"delete a directory", DeleteFile("C:\\SUB"), err::kAccessDenied},
      {"delete a device", DeleteFile("C:\\NUL"), err::kAccessDenied},
      {"rename onto existing", RenameFile("C:\\A.DAT", "C:\\B.DAT"), err::kAccessDenied},
      {"rename missing", RenameFile("C:\\NONE.DAT", "C:\\C.DAT"), err::kFileNotFound},
      {"rename to other drive", RenameFile("C:\\A.DAT", "A:\\A.DAT"), err::kNotSameDevice},
      {"rename into missing dir", RenameFile("C:\\A.DAT", "C:\\NODIR\\A.DAT"), err::kPathNotFound},
      {"rename to a bad name", RenameFile("C:\\A.DAT", "C:\\A B.DAT"), err::kFileNotFound},
      {"rename a directory elsewhere", RenameFile("C:\\SUB", "C:\\OTHER\\SUB"), err::kAccessDenied},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  EXPECT_TRUE(fs::exists(Root('C') / "RO.DAT"));
  EXPECT_EQ(HostText(Root('C') / "B.DAT"), "b");

  // A rename carries the attributes, a delete drops them; both work from another directory.
  ASSERT_EQ(ChangeDirectory("C:\\SUB"), 0);
  ASSERT_EQ(RenameFile("C:\\RO.DAT", "C:\\RO.OLD"), 0);
  EXPECT_EQ(machine().config.attributes.at("C:\\RO.OLD"), 0x21);
  EXPECT_FALSE(machine().config.attributes.count("C:\\RO.DAT"));
  // A read-only file can't be deleted, as the table shows, so the bit is cleared first.
  ASSERT_EQ(SetFileAttributes("C:\\RO.OLD", 0x20), 0);
  ASSERT_EQ(DeleteFile("C:\\RO.OLD"), 0);
  EXPECT_FALSE(fs::exists(Root('C') / "RO.OLD"));
  // SUB is the current directory, so both paths start from the root of C:. A file may move to
  // another directory, while a directory may only change its name where it stands.
  ASSERT_EQ(RenameFile("..\\A.DAT", "..\\OTHER\\A.TMP"), 0);
  EXPECT_EQ(HostText(Root('C') / "OTHER" / "A.TMP"), "a");
  ASSERT_EQ(RenameFile("C:\\OTHER", "C:\\OTHER.OLD"), 0);
  EXPECT_TRUE(fs::is_directory(Root('C') / "OTHER.OLD"));
}

TEST_F(DosFilesTest, DevicesByName) {
  Dir('C', "SUB");
  Handle h = 0;
  // A device is known by its name alone, in either case and with an extension or a directory in
  // front. The directory still has to exist, as the NODIR check after the loop shows.
  for (const char* name : {"NUL", "nul.txt", "C:\\SUB\\NUL", "CON", "AUX", "LPT1", "PRN.DAT"}) {
    ASSERT_EQ(OpenFile(name, OpenMode::Write, h), 0) << name;
    std::uint16_t info = 0;
    ASSERT_EQ(GetDeviceInfo(h, info), 0);
    // Bit 80h tells a device from a file.
    EXPECT_TRUE(info & 0x80) << name;
    CloseFile(h);
  }
  EXPECT_EQ(OpenFile("C:\\NODIR\\NUL", OpenMode::Write, h), err::kPathNotFound);
  ASSERT_EQ(CreateFile("NUL", 0, h), 0);
  std::uint16_t done = 0;
  EXPECT_EQ(WriteFile(h, "abc", 3, done), 0);
  EXPECT_EQ(done, 3);
  // Raw mode is kept per handle; a file answers with its drive number and takes no setting.
  ASSERT_EQ(SetDeviceInfo(h, 0x00A0), 0);
  std::uint16_t info = 0;
  ASSERT_EQ(GetDeviceInfo(h, info), 0);
  EXPECT_TRUE(info & 0x20);
  EXPECT_EQ(SetDeviceInfo(h, 0x0100), err::kInvalidFunction);
  CloseFile(h);
  ASSERT_EQ(CreateFile("C:\\F.DAT", 0, h), 0);
  ASSERT_EQ(GetDeviceInfo(h, info), 0);
  // The mask leaves out bit 40h, which says whether the file has been written to. What remains is
  // the drive counted from 0, so 2 is C:.
  EXPECT_EQ(info & 0xBF, 2);  // file on C:
  EXPECT_EQ(SetDeviceInfo(h, 0x20), err::kInvalidFunction);
  CloseFile(h);
  for (Handle std_handle = 0; std_handle < 5; ++std_handle) {
    ASSERT_EQ(GetDeviceInfo(std_handle, info), 0);
    EXPECT_TRUE(info & 0x80) << std_handle;
  }
  // 19 is the last slot of the table and nothing has opened it.
  EXPECT_EQ(GetDeviceInfo(19, info), err::kInvalidHandle);
}

// The printer unit's start: LPT1 opened and set to raw mode sends nothing; a write goes to the
// printer at once, and a failing printer fails the write with its critical error.
TEST_F(DosFilesTest, PrinterDevice) {
  const auto out = Folder() / machine().config.lpt1_file;
  Handle h = 0;
  ASSERT_EQ(CreateFile("LPT1", 0, h), 0);
  std::uint16_t info = 0;
  ASSERT_EQ(GetDeviceInfo(h, info), 0);
  EXPECT_FALSE(info & 0x20);
  // The answer is cut to its low byte before it is handed back, because a set high byte would be
  // refused.
  ASSERT_EQ(SetDeviceInfo(h, std::uint16_t((info | 0x20) & 0xFF)), 0);
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(Write(h, "\f"), 1);
  // The byte is on the host before the handle is closed, so writes to the printer are not held
  // back.
  EXPECT_EQ(HostText(out), "\f");
  std::uint16_t done = 0;
  // Handle 4 and the opened LPT1 feed the same output, one after the other.
  ASSERT_EQ(WriteFile(4, "P", 1, done), 0);  // the standard printer handle
  EXPECT_EQ(HostText(out), "\fP");
  machine().config.lpt1 = PrinterState::OutOfPaper;
  // The error comes with a count of 0, and closing afterwards still succeeds and adds nothing to
  // the output.
  EXPECT_EQ(WriteFile(h, "\f", 1, done), err::kOutOfPaper);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(CloseFile(h), 0);
  EXPECT_EQ(HostText(out), "\fP");
}

TEST_F(DosFilesTest, HandleTableHoldsTwenty) {
  Put('C', "X.DAT");
  std::vector<Handle> open;
  Handle h = 0;
  while (OpenFile("C:\\X.DAT", OpenMode::Read, h) == 0) open.push_back(h);
  // Twenty slots less the five standard handles leave fifteen.
  EXPECT_EQ(open.size(), 15u);  // 5 to 19
  EXPECT_EQ(OpenFile("C:\\X.DAT", OpenMode::Read, h), err::kTooManyOpenFiles);
  CloseAllFiles();
  ASSERT_EQ(OpenFile("C:\\X.DAT", OpenMode::Read, h), 0);
  // Closing all files spares the standard handles; otherwise the lowest free handle would be 0 and
  // not 5.
  EXPECT_EQ(h, 5);
  EXPECT_EQ(OpenFile("C:\\X.DAT", OpenMode(3), h), err::kInvalidAccessCode);
}

// Standard output pointed at a file and back, as the interpreter redirects it: a duplicate
// shares the file and its position, and the file stays open until its last handle closes.
TEST_F(DosFilesTest, DuplicatedHandlesShareOneFile) {
  Handle file = 0, copy = 0, saved = 0;
  ASSERT_EQ(CreateFile("C:\\OUT.TXT", 0, file), 0);
  ASSERT_EQ(DuplicateHandle(file, copy), 0);
  EXPECT_NE(copy, file);
  EXPECT_EQ(Write(file, "one "), 4);
  EXPECT_EQ(Write(copy, "two "), 4);
  std::uint32_t pos = 0;
  ASSERT_EQ(SeekFile(file, 0, SeekFrom::Current, pos), 0);
  // Both writes moved one shared position: 4 bytes through one handle and 4 through the other.
  EXPECT_EQ(pos, 8u);

  // The console is kept on a spare handle first, because pointing handle 1 at the file would
  // otherwise lose the way back.
  ASSERT_EQ(DuplicateHandle(1, saved), 0);
  ASSERT_EQ(ForceDuplicateHandle(file, 1), 0);
  ASSERT_EQ(CloseFile(file), 0);
  ASSERT_EQ(CloseFile(copy), 0);
  EXPECT_EQ(Write(1, "three"), 5);  // still open through handle 1
  // Handle 1 was the last one on the file, so giving it the console again closes the file, and the
  // host text can then be checked. The spare handle can go, since handle 1 now holds the console
  // itself.
  ASSERT_EQ(ForceDuplicateHandle(saved, 1), 0);
  ASSERT_EQ(CloseFile(saved), 0);
  EXPECT_EQ(HostText(Root('C') / "OUT.TXT"), "one two three");
  std::uint16_t info = 0;
  ASSERT_EQ(GetDeviceInfo(1, info), 0);
  // 80h is the device bit, 01h standard input and 02h standard output; the console carries all
  // three.
  EXPECT_EQ(info & 0x83, 0x83);  // the console again

  EXPECT_EQ(DuplicateHandle(12, copy), err::kInvalidHandle);
  EXPECT_EQ(ForceDuplicateHandle(12, 1), err::kInvalidHandle);
  // Handles run from 0 to 19, so 20 lies just past the table.
  EXPECT_EQ(ForceDuplicateHandle(1, 20), err::kInvalidHandle);
  // A closed standard handle can be given a file again.
  ASSERT_EQ(CloseFile(0), 0);
  ASSERT_EQ(OpenFile("C:\\OUT.TXT", OpenMode::Read, file), 0);
  // An open takes the lowest free handle, which is how a program replaces its standard input.
  EXPECT_EQ(file, 0);
}

TEST_F(DosFilesTest, TemporaryFilesGetNamesNotInUse) {
  Dir('C', "TEMP");
  Handle a = 0, b = 0;
  std::string pa, pb;
  ASSERT_EQ(CreateTempFile("C:\\TEMP", 0, a, pa), 0);
  ASSERT_EQ(CreateTempFile("C:\\TEMP\\", 0, b, pb), 0);
  EXPECT_NE(pa, pb);
  for (const std::string& p : {pa, pb}) {
    EXPECT_TRUE(p.starts_with("C:\\TEMP\\")) << p;
    // The directory part "C:\TEMP\" has 8 characters and the made-up name 8 more, without an
    // extension. The backslash is added when the caller leaves it out.
    EXPECT_EQ(p.size(), 8u + 8u) << p;
    EXPECT_TRUE(fs::exists(Root('C') / "TEMP" / p.substr(8))) << p;
  }
  EXPECT_EQ(Write(a, "x"), 1);
  CloseFile(a);
  CloseFile(b);
  ASSERT_EQ(CreateTempFile("C:", 0, a, pa), 0);  // the current directory of C:
  // The current directory of C: is the root here, so 3 characters come before the name.
  EXPECT_EQ(pa.size(), 3u + 8u) << pa;
  EXPECT_EQ(CreateTempFile("C:\\NONE", 0, a, pa), err::kPathNotFound);
  EXPECT_EQ(CreateTempFile("A:\\", 0, a, pa), err::kNotReady);
}

TEST_F(DosFilesTest, FullDiskWritesWhatFits) {
  Drive('C').free_bytes = 4096;  // one cluster of the fixed disk
  Handle h = 0;
  ASSERT_EQ(CreateFile("C:\\BIG.DAT", 0, h), 0);
  std::string data(10000, 'z');
  // Of 10000 bytes only the 4096 that fit are written, and the call still reports success. A
  // caller learns of a full disk from the count alone.
  EXPECT_EQ(Write(h, data), 4096);
  CloseFile(h);
  EXPECT_EQ(fs::file_size(Root('C') / "BIG.DAT"), 4096u);

  // Computed free space: a diskette filled up by the files on it.
  Insert('A');
  Drive('A').format = FloppyFormat::F160K;  // 313 clusters of 512 bytes
  Put('A', "FILL.DAT", std::string(312 * 512, 'f'));
  ASSERT_EQ(CreateFile("A:\\LAST.DAT", 0, h), 0);
  // FILL.DAT takes 312 of the 313 clusters. The one left holds 512 of the 700 bytes, and the next
  // write stores nothing, again without an error.
  EXPECT_EQ(Write(h, std::string(700, 'l')), 512);
  EXPECT_EQ(Write(h, "more"), 0);
  CloseFile(h);
}

TEST_F(DosFilesTest, FullRootDirectoryTakesNoNewEntry) {
  Drive('A').format = FloppyFormat::F160K;  // 64 root entries, the label takes one
  Insert('A', DisketteState::Readable, "LABEL");
  for (int i = 0; i < 62; ++i) Put('A', "F" + std::to_string(i));
  // The label, 62 files and SUB make 64 entries, so the root is now full.
  Dir('A', "SUB");
  Handle h = 0;
  EXPECT_EQ(CreateFile("A:\\NEW", 0, h), err::kAccessDenied);
  EXPECT_EQ(MakeDirectory("A:\\D"), err::kAccessDenied);
  // The limit holds for the root only; a subdirectory still takes a new file. Moving that file to
  // the root needs a new entry there and fails.
  ASSERT_EQ(CreateFile("A:\\SUB\\NEW", 0, h), 0);
  CloseFile(h);
  EXPECT_EQ(RenameFile("A:\\SUB\\NEW", "A:\\NEW"), err::kAccessDenied);
  ASSERT_EQ(CreateFile("A:\\F0", 0, h), 0);  // an existing entry is rewritten in place
  CloseFile(h);
  // A rename within the root reuses the entry the file already has, so it works on a full root.
  EXPECT_EQ(RenameFile("A:\\F0", "A:\\G0"), 0);
}

TEST_F(DosFilesTest, EmptyAndWriteProtectedDiskettes) {
  Put('C', "X.DAT");
  Handle h = 0;
  std::uint8_t a = 0;
  for (auto state : {DisketteState::None, DisketteState::Unreadable}) {
    Drive('A').diskette = state;
    struct Case {
      const char* what;
      ErrorCode got;
    } cases[] = {
        {"open", OpenFile("A:\\X.DAT", OpenMode::Read, h)},
        {"create", CreateFile("A:\\X.DAT", 0, h)},
        {"delete", DeleteFile("A:\\X.DAT")},
        {"rename", RenameFile("A:\\X.DAT", "A:\\Y.DAT")},
        {"get attributes", GetFileAttributes("A:\\X.DAT", a)},
        {"set attributes", SetFileAttributes("A:\\X.DAT", 0x20)},
        {"relative open",
         (machine().config.current_drive = 'A', OpenFile("X.DAT", OpenMode::Read, h))},
    };
    // The last row selects A: straight in the configuration, so C: is put back before the next
    // round.
    machine().config.current_drive = 'C';
    for (const auto& c : cases) EXPECT_EQ(c.got, err::kNotReady) << c.what;
  }

  Insert('A', DisketteState::WriteProtected);
  // The fixture writes on the host side, so the write protection of the diskette does not stop it.
  Put('A', "R.DAT", "data");
  struct Case {
    const char* what;
    ErrorCode got;
  } cases[] = {
      {"create", CreateFile("A:\\N.DAT", 0, h)},
      {"delete", DeleteFile("A:\\R.DAT")},
      {"rename", RenameFile("A:\\R.DAT", "A:\\S.DAT")},
      {"set attributes", SetFileAttributes("A:\\R.DAT", 0x21)},
      {"make directory", MakeDirectory("A:\\D")},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, err::kWriteProtect) << c.what;
  // Opening for writing succeeds on a protected diskette; only the write itself fails. The 9 put
  // into the count shows that the failing write sets it to 0.
  ASSERT_EQ(OpenFile("A:\\R.DAT", OpenMode::ReadWrite, h), 0);
  EXPECT_EQ(ReadAll(h), "data");
  std::uint16_t done = 9;
  EXPECT_EQ(WriteFile(h, "x", 1, done), err::kWriteProtect);
  EXPECT_EQ(done, 0);
  // The diskette taken out while the file is open.
  Drive('A').diskette = DisketteState::None;
  char buf[4];
  EXPECT_EQ(ReadFile(h, buf, 4, done), err::kNotReady);
  // The close needs no diskette, so a program can still release its handle after the read has
  // failed.
  EXPECT_EQ(CloseFile(h), 0);
  EXPECT_EQ(HostText(Root('A') / "R.DAT"), "data");
}

}  // namespace
}  // namespace lb::platform::dos
