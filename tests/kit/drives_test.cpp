/*
 * Starts a machine with drives of many sorts and checks three kit calls on it: drive classes, disk
 * space and DOS's break setting. Small helpers build the DriveConfig values, and SetUp puts them
 * in the slots for their letters before each test. Unused letters and characters that aren't
 * letters serve as failing cases.
 */
#include "kit/drives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos_system.h"
#include "tests/kit/kit_fixture.h"

namespace lb::kit::testing {
namespace {

using platform::DisketteState;
using platform::DriveConfig;
using platform::DriveKind;
using platform::FloppyFormat;

DriveConfig Floppy(FloppyFormat f, DisketteState state = DisketteState::Readable) {
  DriveConfig d;
  d.kind = DriveKind::Floppy;
  d.format = f;
  d.diskette = state;
  return d;
}
DriveConfig OfKind(DriveKind k) {
  DriveConfig d;
  d.kind = k;
  return d;
}
DriveConfig MappedOnto(char letter, const char* dir) {
  DriveConfig d;
  d.kind = DriveKind::Mapped;
  d.mapped_to = letter;
  d.mapped_dir = dir;
  return d;
}

// One machine with a drive of every class: A: to F: floppies, G: a cartridge, H: a RAM disk,
// I: mapped onto C:\GAMES, J: an empty floppy drive, K: an unreadable diskette.
class KitDriveClasses : public KitTest {
 protected:
  void SetUp() override {
    StartMachine([](platform::MachineConfig& c) {
      // C: isn't in the list, though the tests expect it as a hard disk, so it must come from the
      // fixture's own setup.
      const std::vector<std::pair<char, DriveConfig>> drives{
          {'A', Floppy(FloppyFormat::F360K)},
          {'B', Floppy(FloppyFormat::F720K)},
          {'D', Floppy(FloppyFormat::F1200K)},
          {'E', Floppy(FloppyFormat::F1440K)},
          {'F', Floppy(FloppyFormat::F320K)},
          {'G', OfKind(DriveKind::Cartridge)},
          {'H', OfKind(DriveKind::RamDisk)},
          {'I', MappedOnto('C', "\\GAMES")},
          {'J', Floppy(FloppyFormat::F1440K, DisketteState::None)},
          {'K', Floppy(FloppyFormat::F720K, DisketteState::Unreadable)},
          {'L', Floppy(FloppyFormat::F2880K)},
      };
      for (const auto& [letter, d] : drives) {
        // Slots count from A as 0, so 'D' goes to c.drives[3].
        DriveConfig& slot = c.drives[letter - 'A'];
        slot = d;
        if (d.kind != DriveKind::Mapped) slot.host = std::string("drives/") + letter;
      }
    });
    // Made once the machine is up, because its folder is needed for the path; I: then has a real
    // directory behind it.
    std::filesystem::create_directories(platform::machine().folder / "drives/C/GAMES");
  }
};

TEST_F(KitDriveClasses, EachDriveGetsItsClass) {
  struct Case {
    char letter;
    DriveClass want;
    char mapped;
  };
  // The second letter is the drive behind the first: I: gives C, while the others give the letter
  // back just as passed, so 'b' stays lower case.
  const std::vector<Case> cases{
      {'A', DriveClass::Floppy360K, 'A'},   {'b', DriveClass::Floppy720K, 'b'},
      {'D', DriveClass::Floppy1200K, 'D'},  {'E', DriveClass::Floppy1440K, 'E'},
      {'F', DriveClass::OtherFloppy, 'F'},  {'G', DriveClass::Bernoulli, 'G'},
      {'C', DriveClass::HardDisk, 'C'},     {'H', DriveClass::RamDisk, 'H'},
      {'I', DriveClass::SubstDrive, 'C'},   {'L', DriveClass::UnknownDisk, 'L'},
      {'J', DriveClass::InvalidDrive, 'J'},  // no diskette: no drive parameter block
      {'K', DriveClass::InvalidDrive, 'K'}, {'Q', DriveClass::InvalidDrive, 'Q'},
      {'1', DriveClass::InvalidDrive, '1'}, {':', DriveClass::InvalidDrive, ':'},
  };
  for (const auto& c : cases) {
    // '?' is not among the expected answers, so a call that leaves it unset fails, even for
    // invalid drives.
    char mapped = '?';
    EXPECT_EQ(ClassifyDrive(c.letter, mapped), c.want) << c.letter;
    EXPECT_EQ(mapped, c.mapped) << c.letter;
  }
}

TEST_F(KitDriveClasses, DriveSpaceAnswersForReadableDisksOnly) {
  std::uint16_t avail = 1, total = 2, bps = 3, spc = 4;
  // Drives count from 1 for A:, unlike the slots in SetUp, so 10, 11 and 17 below are J:, K: and
  // Q:.
  ASSERT_TRUE(QueryDriveSpace(1, avail, total, bps, spc));  // A: 360K
  // The data area of a 360K diskette: 354 clusters of two 512-byte sectors give 354 K.
  EXPECT_EQ(std::uint32_t(total) * bps * spc / 1024, 354u);
  EXPECT_LE(avail, total);
  for (std::uint8_t drive : {std::uint8_t(10), std::uint8_t(11), std::uint8_t(17)}) {  // J K Q
    // Set again for each drive, with four different values, so that a write to one output can't
    // pass for another's.
    avail = 1, total = 2, bps = 3, spc = 4;
    EXPECT_FALSE(QueryDriveSpace(drive, avail, total, bps, spc)) << int(drive);
    EXPECT_EQ(avail, 1);  // the outputs are left as they were
    EXPECT_EQ(total, 2);
    EXPECT_EQ(bps, 3);
    EXPECT_EQ(spc, 4);
  }
}

TEST_F(KitDriveClasses, DosBreakCheckFollowsTheSetting) {
  SetDosBreakCheck(true);
  EXPECT_TRUE(platform::dos::GetBreakFlag());
  SetDosBreakCheck(false);
  EXPECT_FALSE(platform::dos::GetBreakFlag());
}

}  // namespace
}  // namespace lb::kit::testing
