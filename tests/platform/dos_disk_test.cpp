/*
 * Checks what the DOS disk services report about a drive: its geometry, its media byte, its free
 * clusters, and how the free count follows the files. The tests set drives up through the fixture,
 * change their content by DOS calls or straight in the host folder, then ask by drive number,
 * where 1 is A: and 0 the default drive. The last test sets the usage count kept with the drive
 * against one made anew after each step, so its steps build on each other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/detail/disk_usage.h"
#include "platform/dos_drives.h"
#include "platform/dos_files.h"
#include "tests/platform/dos_fixture.h"

namespace lb::platform::dos {
namespace {

using DosDiskTest = lb::platform::testing::DosTest;

TEST_F(DosDiskTest, FloppyFormatsAnswerWithTheirGeometry) {
  // The highest cluster is the total plus one in each row, because FAT numbers its data clusters
  // from 2: 313 clusters run from 2 to 314. The KB column is cut by integer division, so 313
  // clusters of 512 bytes, 156.5 KB, give 156.
  struct Case {
    FloppyFormat format;
    std::uint8_t media, fats;
    std::uint16_t sectors_per_fat, highest, sectors_per_cluster, total, kb;
  } cases[] = {
      {FloppyFormat::F160K, 0xFE, 2, 1, 314, 1, 313, 156},
      {FloppyFormat::F180K, 0xFC, 2, 2, 352, 1, 351, 175},
      {FloppyFormat::F320K, 0xFF, 2, 1, 316, 2, 315, 315},
      {FloppyFormat::F360K, 0xFD, 2, 2, 355, 2, 354, 354},
      {FloppyFormat::F720K, 0xF9, 2, 3, 714, 2, 713, 713},
      {FloppyFormat::F1200K, 0xF9, 2, 7, 2372, 1, 2371, 1185},
      {FloppyFormat::F1440K, 0xF0, 2, 9, 2848, 1, 2847, 1423},
      {FloppyFormat::F2880K, 0xF0, 2, 9, 2864, 2, 2863, 2863},
  };
  Insert('A');
  for (const auto& c : cases) {
    // One diskette serves all the rows and only its format changes, so an answer remembered from
    // the row before would fail here.
    Drive('A').format = c.format;
    DiskFree f;
    ASSERT_TRUE(GetDiskFree(1, f));
    EXPECT_EQ(f.bytes_per_sector, 512);
    EXPECT_EQ(f.sectors_per_cluster, c.sectors_per_cluster);
    EXPECT_EQ(f.total_clusters, c.total);
    EXPECT_EQ(f.free_clusters, c.total);  // an empty diskette
    EXPECT_EQ(std::uint32_t(f.bytes_per_sector) * f.sectors_per_cluster * f.total_clusters / 1024,
              c.kb);
    std::uint8_t media = 0;
    ASSERT_TRUE(GetMediaDescriptor(1, media));
    EXPECT_EQ(media, c.media);
    DriveParams dp;
    ASSERT_TRUE(GetDriveParams(1, dp));
    // The request numbers drives from 1 and the answer from 0.
    EXPECT_EQ(dp.drive_number, 0);
    EXPECT_EQ(dp.fat_count, c.fats);
    EXPECT_EQ(dp.sectors_per_fat, c.sectors_per_fat);
    EXPECT_EQ(dp.highest_cluster, c.highest);
    EXPECT_EQ(dp.media, c.media);
  }
}

TEST_F(DosDiskTest, FreeSpaceShrinksWithTheFilesOnTheDisk) {
  Insert('A');                                   // 1.44M: clusters of 512 bytes
  Put('A', "A.DAT", std::string(5000, 'a'));     // 10 clusters
  Put('A', "SUB/B.DAT", std::string(512, 'b'));  // 1 cluster and 1 for the directory
  Put('A', "EMPTY.DAT", "");
  DiskFree f;
  ASSERT_TRUE(GetDiskFree(1, f));
  // Files are charged whole clusters, so 5000 bytes take 10 with the last partly filled, and an
  // empty file takes none.
  EXPECT_EQ(f.free_clusters, 2847 - 12);
  Handle h = 0;
  ASSERT_EQ(CreateFile("A:\\C.DAT", 0, h), 0);
  std::uint16_t done = 0;
  ASSERT_EQ(WriteFile(h, std::string(513, 'c').data(), 513, done), 0);
  CloseFile(h);
  ASSERT_TRUE(GetDiskFree(1, f));
  EXPECT_EQ(f.free_clusters, 2847 - 14);
  // 5220 bytes hold ten whole clusters; the odd 100 bytes are dropped. The files on the diskette
  // no longer enter into the answer.
  Drive('A').free_bytes = 10 * 512 + 100;  // a fixed answer wins
  ASSERT_TRUE(GetDiskFree(0 + 1, f));
  EXPECT_EQ(f.free_clusters, 10);
}

TEST_F(DosDiskTest, OtherDriveKinds) {
  Drive('D').kind = DriveKind::RamDisk;
  Drive('E').kind = DriveKind::Cartridge;
  Drive('F').kind = DriveKind::Mapped;
  Drive('F').mapped_to = 'E';
  Drive('F').mapped_dir = "\\";
  // F: is mapped to E:, so drives 5 and 6 expect the same answer, down to the number 4, which is
  // E: counted from 0. The RAM disk shares the fixed disk's media byte and differs by its single
  // FAT.
  struct Case {
    int drive;
    std::uint8_t media, fats, number;
  } cases[] = {{3, 0xF8, 2, 2}, {4, 0xF8, 1, 3}, {5, 0xFD, 2, 4}, {6, 0xFD, 2, 4}};
  for (const auto& c : cases) {
    DriveParams dp;
    ASSERT_TRUE(GetDriveParams(c.drive, dp)) << c.drive;
    EXPECT_EQ(dp.media, c.media) << c.drive;
    EXPECT_EQ(dp.fat_count, c.fats) << c.drive;
    EXPECT_EQ(dp.drive_number, c.number) << c.drive;
    DiskFree f;
    ASSERT_TRUE(GetDiskFree(c.drive, f)) << c.drive;
    EXPECT_EQ(f.free_clusters, f.total_clusters) << c.drive;  // nothing on them yet
  }
  DriveParams dp;
  ASSERT_TRUE(GetDriveParams(5, dp));
  EXPECT_NE(dp.sectors_per_fat, 2);    // tells a cartridge from a 360K diskette
  ASSERT_TRUE(GetDriveParams(0, dp));  // the default drive
  EXPECT_EQ(dp.drive_number, 2);
}

TEST_F(DosDiskTest, NoDiskOrNoDriveFailsAtOnce) {
  DiskFree f;
  f.total_clusters = 77;
  std::uint8_t media = 0x12;
  DriveParams dp;
  // 1 and 2 are floppy drives with nothing in them, 17 is the letter Q with no drive behind it,
  // and 27 and -1 fall outside A to Z.
  for (int drive : {1, 2, 17, 27, -1}) {
    EXPECT_FALSE(GetDiskFree(drive, f)) << drive;
    EXPECT_FALSE(GetMediaDescriptor(drive, media)) << drive;
    EXPECT_FALSE(GetDriveParams(drive, dp)) << drive;
  }
  EXPECT_EQ(f.total_clusters, 77);  // untouched
  EXPECT_EQ(media, 0x12);
  Insert('B', DisketteState::Unreadable);
  EXPECT_FALSE(GetDiskFree(2, f));
  Insert('B', DisketteState::WriteProtected);
  EXPECT_TRUE(GetDiskFree(2, f));
  EXPECT_EQ(f.total_clusters, 2371);
}

// The count DOS keeps of a drive's use against a count made afresh from the host folders,
// after each change a service makes and each change made from the host.
TEST_F(DosDiskTest, TheKeptCountStaysExactThroughEveryChange) {
  Insert('A');  // clusters of 512 bytes: a directory takes one more every 16 entries
  // A failed ASSERT in a lambda leaves only the lambda, so the comparison after the step still
  // runs. With no bytes to write, the file is cut at the seek position: F1 goes from 1500 bytes to
  // 100, from 3 clusters to 1.
  auto write = [](const char* path, std::size_t bytes, std::uint32_t at = 0) {
    Handle h = 0;
    ASSERT_EQ(OpenFile(path, OpenMode::ReadWrite, h), 0) << path;
    std::uint32_t pos = 0;
    ASSERT_EQ(SeekFile(h, std::int32_t(at), SeekFrom::Start, pos), 0);
    std::uint16_t done = 0;
    ASSERT_EQ(WriteFile(h, std::string(bytes, 'w').data(), std::uint16_t(bytes), done), 0);
    EXPECT_EQ(done, bytes);
    CloseFile(h);
  };
  auto create = [](const std::string& path) {
    Handle h = 0;
    ASSERT_EQ(CreateFile(path, 0, h), 0) << path;
    CloseFile(h);
  };
  // The changes are stored as functions and run later, one at a time, so a count can be taken
  // between them. Later steps name files that earlier ones leave behind.
  struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"a directory made", [] { ASSERT_EQ(MakeDirectory("A:\\SUB"), 0); }},
      {"twenty files in it",
       [&] {
         for (int i = 0; i < 20; ++i) create("A:\\SUB\\F" + std::to_string(i));
       }},
      {"a file written", [&] { write("A:\\SUB\\F1", 1500); }},
      {"a file written past its end", [&] { write("A:\\SUB\\F2", 100, 3000); }},
      {"a file cut by a write of nothing", [&] { write("A:\\SUB\\F1", 0, 100); }},
      {"a file created over", [&] { create("A:\\SUB\\F2"); }},
      {"a file moved to the root", [] { ASSERT_EQ(RenameFile("A:\\SUB\\F1", "A:\\F1"), 0); }},
      {"files deleted",
       [] {
         // F3 to F11 go and F1 has already moved, so ten of the twenty stay, F13 among them for a
         // later step.
         for (int i = 3; i < 12; ++i) ASSERT_EQ(DeleteFile("A:\\SUB\\F" + std::to_string(i)), 0);
       }},
      {"a directory renamed", [] { ASSERT_EQ(RenameFile("A:\\SUB", "A:\\SUB2"), 0); }},
      {"a directory made and removed",
       [] {
         ASSERT_EQ(MakeDirectory("A:\\SUB2\\INNER"), 0);
         ASSERT_EQ(RemoveDirectory("A:\\SUB2\\INNER"), 0);
       }},
      {"a file from the host", [&] { Put('A', "SUB2/HOST.DAT", std::string(2000, 'h')); }},
      {"a folder from the host", [&] { Put('A', "NEW/DEEP/X.DAT", std::string(700, 'x')); }},
      {"a folder removed on the host", [&] { std::filesystem::remove_all(Root('A') / "NEW"); }},
      {"a file written after its directory was renamed",
       [] {
         Handle h = 0;
         ASSERT_EQ(OpenFile("A:\\SUB2\\F13", OpenMode::ReadWrite, h), 0);
         // The handle was opened under SUB2 and outlives that name. Its 3000 bytes, 6 clusters,
         // must be charged to the directory as it is now called, or the kept count would drift
         // from the fresh one.
         ASSERT_EQ(RenameFile("A:\\SUB2", "A:\\SUB3"), 0);
         DiskFree between;
         ASSERT_TRUE(GetDiskFree(1, between));  // the renamed directory counted
         std::uint16_t done = 0;
         ASSERT_EQ(WriteFile(h, std::string(3000, 'r').data(), 3000, done), 0);
         CloseFile(h);
       }},
      {"the directory renamed back", [] { ASSERT_EQ(RenameFile("A:\\SUB3", "A:\\SUB2"), 0); }},
  };
  DiskFree kept, fresh;
  // Asking once before the first change gives the drive a count to keep, so that the first step
  // already tests an update.
  ASSERT_TRUE(GetDiskFree(1, kept));
  for (const auto& step : steps) {
    step.change();
    ASSERT_TRUE(GetDiskFree(1, kept)) << step.what;
    const auto count = Drive('A').usage;
    // Without a kept count the next query has to count the host folders again.
    Drive('A').usage.reset();
    ASSERT_TRUE(GetDiskFree(1, fresh)) << step.what;
    EXPECT_EQ(kept.free_clusters, fresh.free_clusters) << step.what;
    // The kept count goes back, not the fresh one; otherwise each step would start from a
    // corrected figure and a small error could not carry over into later steps.
    Drive('A').usage = count;
  }
  // Two counts that both ignored the files would agree at each step; this rules that out.
  EXPECT_LT(kept.free_clusters, 2847);

  // A file rewritten in place from the host leaves its folder as it was, so the count keeps the
  // size DOS knew, until the drives are said to have changed outside its view.
  Put('A', "SUB2/HOST.DAT", std::string(9000, 'h'));
  ASSERT_TRUE(GetDiskFree(1, fresh));
  EXPECT_EQ(fresh.free_clusters, kept.free_clusters);
  detail::DrivesChangedOutside();
  ASSERT_TRUE(GetDiskFree(1, fresh));
  // 9000 bytes need 18 clusters where 2000 needed 4, so 14 fewer are free than in the last step's
  // answer, which is still in kept.
  EXPECT_EQ(fresh.free_clusters, kept.free_clusters - (18 - 4));  // 9000 bytes, not 2000
}

}  // namespace
}  // namespace lb::platform::dos
