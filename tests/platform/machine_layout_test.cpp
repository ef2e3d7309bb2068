// The memory a new machine starts with, read the way programs read it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dos_memory.h"
#include "platform/dos_process.h"
#include "platform/guest.h"
#include "platform/machine.h"
#include "tests/support/temp_machine.h"

namespace lb::platform {
namespace {

using lb::testing::TempMachine;

// Checks the guest memory, BIOS data and C: drive that a fresh TempMachine presents. Memory is
// read through mem() by segment and offset, the drive through its host paths. Each test makes its
// own TempMachine before it touches mem() or machine(), because both reach the current machine
// with no handle passed. The memory tests follow DOS structures from one to the next: interrupt
// vector, PSP, memory control block, environment. The screen test runs once per row of a table,
// and the install tests set up links and plain files, install over them and look at what stands
// there afterwards.
std::vector<std::string> Strings(Segment env, std::size_t size, std::size_t& end) {
  std::vector<std::string> out;
  std::size_t off = 0;
  while (off < size && mem().Byte(env, Offset(off)) != 0) {
    out.push_back(mem().ReadAsciiz(Memory::Lin(env, Offset(off)), size - off));
    // The extra 1 steps over the terminating zero. With the default strings off goes 0, 23, 41,
    // 53, and the zero byte at 53 is the empty string that ends the list.
    off += out.back().size() + 1;
  }
  end = off;
  return out;
}

TEST(MachineLayout, MasterEnvironmentIsFoundThroughTheInterpreter) {
  TempMachine tm;
  // A vector is stored as offset, then segment; the segment half of INT 2Eh leads to the
  // interpreter's PSP.
  Segment psp = mem().Word(kIvtSeg, VectorSegmentOffset(0x2E));
  EXPECT_EQ(psp, dos::kInterpreterPsp);
  // A memory control block fills the one paragraph below the block it describes, hence psp - 1.
  const Mcb& own = mem().At<Mcb>(Segment(psp - 1));
  EXPECT_EQ(own.signature, 'M');
  // EXPECT_EQ takes its arguments by reference, which a packed field cannot give; the cast makes a
  // temporary.
  EXPECT_EQ(Segment(own.owner_psp), psp);
  Segment env = mem().At<Psp>(psp).env_seg;
  // Has to stop the test: with env 0 the env - 1 below would wrap round to the top of memory.
  ASSERT_NE(env, 0);
  const Mcb& env_mcb = mem().At<Mcb>(Segment(env - 1));
  EXPECT_EQ(env_mcb.signature, 'M');
  EXPECT_EQ(Segment(env_mcb.owner_psp), psp);
  EXPECT_EQ(env_mcb.size_paras * 16, 512);
  // The environment is the block right after the interpreter's, as early DOS finds it.
  EXPECT_EQ(env, psp + own.size_paras + 1);
  std::size_t end = 0;
  auto strings = Strings(env, 512, end);
  EXPECT_EQ(strings, (std::vector<std::string>{"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\LB;C:\\DOS",
                                               "PROMPT=$P$G"}));
  // The interpreter's block has no program path after the empty string.
  for (std::size_t i = end; i < 512; ++i) ASSERT_EQ(mem().Byte(env, Offset(i)), 0) << i;
}

TEST(MachineLayout, ChainRunsFromTheDosBlockToTheEndOf640K) {
  TempMachine tm;
  // TempMachine leaves a program running. Its environment and program blocks would otherwise stand
  // in the chain as well.
  dos::EndProgramRun();
  auto chain = dos::WalkMcbChain();
  ASSERT_EQ(chain.size(), 4u);
  EXPECT_EQ(chain[0].mcb, dos::FirstMcb());
  // Owner 8 marks memory of DOS itself, owner 0 a free block.
  EXPECT_EQ(chain[0].owner, 8);
  EXPECT_EQ(chain[1].owner, dos::kInterpreterPsp);
  EXPECT_EQ(chain[2].owner, dos::kInterpreterPsp);
  EXPECT_EQ(chain[3].owner, 0);
  EXPECT_EQ(chain[3].signature, 'Z');
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
    EXPECT_EQ(chain[i].signature, 'M');
    // The 1 is the header's own paragraph: a header at 0x0900 with 32 paragraphs is followed by
    // the next header at 0x0921.
    EXPECT_EQ(chain[i + 1].mcb, chain[i].mcb + chain[i].size_paras + 1);
  }
  // The last block must end exactly at paragraph 0xA000, and 0xA000 * 16 = 655360 bytes, which is
  // 640K.
  EXPECT_EQ(chain[3].mcb + chain[3].size_paras + 1, 0xA000);
}

// One row of the screen test. Adapter, columns and rows are put into the configuration; the fields
// after them are what guest memory must then show.
struct ScreenCase {
  const char* name;
  AdapterKind adapter;
  int columns, rows;
  std::uint8_t mode;
  Segment video;
  std::uint16_t crtc;
  std::uint16_t equipment_video;
};
// GoogleTest finds this by argument lookup and prints the row's name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.name;
}

// The two VGA rows differ in size alone, so they show that mode, segment and port do not follow
// the columns and rows there. The 40-column CGA row does get a mode and equipment bits of its own.
const ScreenCase kScreens[] = {
    {"Vga80x25", AdapterKind::Vga, 80, 25, 3, kColorVideoSeg, 0x3D4, 0x20},
    {"Vga132x50", AdapterKind::Vga, 132, 50, 3, kColorVideoSeg, 0x3D4, 0x20},
    {"Cga40x25", AdapterKind::Cga, 40, 25, 1, kColorVideoSeg, 0x3D4, 0x10},
    {"Hercules", AdapterKind::Hercules, 80, 25, 7, kMonoVideoSeg, 0x3B4, 0x30},
    {"Monochrome", AdapterKind::Monochrome, 80, 25, 7, kMonoVideoSeg, 0x3B4, 0x30},
};

class MachineScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(MachineScreen, BiosDataAndVideoMemoryMatchTheAdapter) {
  const ScreenCase& s = GetParam();
  TempMachine tm([&](MachineConfig& c) {
    c.video.adapter = s.adapter;
    c.video.columns = s.columns;
    c.video.rows = s.rows;
  });
  const BiosData& b = mem().At<BiosData>(kBiosDataSeg);
  EXPECT_EQ(b.video_mode, s.mode);
  EXPECT_EQ(std::uint16_t(b.video_columns), s.columns);
  EXPECT_EQ(b.video_rows_minus1, s.rows - 1);
  EXPECT_EQ(std::uint16_t(b.crtc_port), s.crtc);
  // Bits 4 and 5 of the equipment word tell the initial video mode: 0x10 is 40-column colour, 0x20
  // 80-column colour, 0x30 monochrome. The mask keeps the drive bits out of the comparison.
  EXPECT_EQ(b.equipment & 0x30, s.equipment_video);
  EXPECT_EQ(std::uint16_t(b.cursor_pos[0]), 0);
  // A text cell is two bytes, the character and then its attribute, so cell i starts at 2 * i; 132
  // by 50 gives 6600 cells in 13200 bytes. ASSERT ends the test at the first wrong cell instead of
  // reporting thousands.
  for (int i = 0; i < s.columns * s.rows; ++i) {
    ASSERT_EQ(mem().Byte(s.video, Offset(2 * i)), ' ') << i;
    ASSERT_EQ(mem().Byte(s.video, Offset(2 * i + 1)), 0x07) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Adapters, MachineScreen, ::testing::ValuesIn(kScreens),
                         [](const auto& p) { return std::string(p.param.name); });

// The expected tick count is 1573040 / 3 = 524346.67, which no whole number meets, so a difference
// of up to one tick is accepted.
TEST(MachineLayout, BiosDataHoldsTheEquipmentAndTheClock) {
  TempMachine tm;
  const BiosData& b = mem().At<BiosData>(kBiosDataSeg);
  EXPECT_EQ(b.equipment & 0x01, 1);         // floppy drives present
  // Bits 6 and 7 hold the number of floppy drives less one.
  EXPECT_EQ((b.equipment >> 6) & 0x03, 1);  // two of them
  EXPECT_EQ(b.equipment & 0x04, 0);         // no mouse
  EXPECT_EQ(std::uint16_t(b.memory_kb), 640);
  EXPECT_EQ(std::uint16_t(b.lpt_ports[0]), 0x378);
  // 08:00:00 is a third of a day of 1573040 ticks.
  EXPECT_NEAR(double(b.timer_ticks), 1573040.0 / 3, 1.0);
}

TEST(MachineLayout, NewMachineHasItsProgramsAndStartupFile) {
  TempMachine tm;
  EXPECT_TRUE(std::filesystem::is_directory(tm.HostPath("C:\\DOS")));
  EXPECT_TRUE(std::filesystem::is_symlink(tm.HostPath("C:\\LB\\TEST.EXE")));
  std::ifstream in(tm.HostPath("C:\\AUTOEXEC.BAT"), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The line ends on both sides make this match a whole line, and one that ends in CR LF.
  EXPECT_NE(text.find("\r\nPATH=C:\\LB;C:\\DOS\r\n"), std::string::npos) << text;
  for (char l : {'A', 'B'}) {
    const DriveConfig& d = machine().config.drives[std::size_t(l - 'A')];
    EXPECT_EQ(d.kind, DriveKind::Floppy);
    EXPECT_EQ(d.diskette, DisketteState::None);
  }
  EXPECT_EQ(machine().config.drives[1].format, FloppyFormat::F1200K);
}

TEST(MachineLayout, InstallProgramsLinksTheBuiltOnesOnly) {
  TempMachine tm;
  auto bin = tm.folder / "bin";
  std::filesystem::create_directories(bin);
  for (const char* name : {"trailmap", "pagekick"}) {
    std::filesystem::copy_file("/bin/true", bin / name);
  }
  InstallPrograms(bin);
  // The link must hold the resolved absolute path of the build, so it does not depend on the
  // folder the install ran from.
  EXPECT_EQ(std::filesystem::read_symlink(tm.HostPath("C:\\LB\\TRAILMAP.EXE")),
            std::filesystem::canonical(bin / "trailmap"));
  EXPECT_TRUE(std::filesystem::is_symlink(tm.HostPath("C:\\LB\\PAGEKICK.EXE")));
  EXPECT_FALSE(std::filesystem::exists(tm.HostPath("C:\\LB\\TMX.EXE")));
  // Three refusals: a source that does not exist, a base name of 11 characters where DOS allows 8,
  // and a DOS path without a drive.
  EXPECT_THROW(InstallProgram(bin / "missing", "C:\\LB\\X.EXE"), MachineError);
  EXPECT_THROW(InstallProgram(bin / "trailmap", "C:\\LB\\TOOLONGNAME.EXE"), MachineError);
  EXPECT_THROW(InstallProgram(bin / "trailmap", "LB\\X.EXE"), MachineError);
}

// Install resolves its DOS path as DOS does: through a link that leaves the drive it neither
// replaces nor makes anything, and a user's file is left as it is unless forced.
TEST(MachineLayout, InstallStaysInsideTheDriveAndKeepsTheUsersFiles) {
  namespace fs = std::filesystem;
  TempMachine tm;
  auto bin = tm.folder / "bin";
  fs::create_directories(bin);
  fs::copy_file("/bin/true", bin / "trailmap");
  auto outside = tm.folder / "outside";
  fs::create_directories(outside);
  std::ofstream(outside / "X.EXE") << "keep";
  auto c = tm.HostPath("C:\\");
  fs::create_symlink(outside, c / "OUT");
  // A relative link target counts from the folder the link lies in, so UP names the folder two
  // levels above the root of C:.
  fs::create_symlink("../..", c / "UP");
  fs::create_symlink(outside / "X.EXE", c / "LB" / "DATA.EXE");
  EXPECT_THROW(InstallProgram(bin / "trailmap", "C:\\OUT\\X.EXE"), MachineError);
  EXPECT_THROW(InstallProgram(bin / "trailmap", "C:\\UP\\NEW.EXE"), MachineError);
  EXPECT_THROW(InstallProgram(bin / "trailmap", "C:\\LB\\DATA.EXE"), MachineError);
  auto text = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(text(outside / "X.EXE"), "keep");
  EXPECT_FALSE(fs::exists(tm.folder / "NEW.EXE"));
  EXPECT_FALSE(fs::exists(tm.folder.parent_path() / "NEW.EXE"));
  // read_symlink looks at the link itself, so this shows the refused install left it in place;
  // text() above follows links and shows the target's content.
  EXPECT_EQ(fs::read_symlink(c / "LB" / "DATA.EXE"), outside / "X.EXE");

  // A user's file in a program's place: kept, said, and replaced only with force.
  std::ofstream(c / "LB" / "TRAILMAP.EXE") << "mine";
  auto kept = InstallPrograms(bin);
  // An ASSERT, because kept[0] is read next.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_NE(kept[0].find("C:\\LB\\TRAILMAP.EXE is a file of the machine"), std::string::npos)
      << kept[0];
  EXPECT_FALSE(fs::is_symlink(c / "LB" / "TRAILMAP.EXE"));
  EXPECT_TRUE(InstallPrograms(bin, true).empty());
  EXPECT_EQ(fs::read_symlink(c / "LB" / "TRAILMAP.EXE"), fs::canonical(bin / "trailmap"));
  // A program link, also one whose build is gone, is put right without force.
  fs::remove(c / "LB" / "TRAILMAP.EXE");
  // The old-build folder is never made, so this link dangles; exists() would answer false for it
  // although the name is taken.
  fs::create_symlink(tm.folder / "old-build" / "trailmap", c / "LB" / "TRAILMAP.EXE");
  EXPECT_TRUE(InstallPrograms(bin).empty());
  EXPECT_EQ(fs::read_symlink(c / "LB" / "TRAILMAP.EXE"), fs::canonical(bin / "trailmap"));
  // Forced over a link, only the link goes.
  InstallProgram(bin / "trailmap", "C:\\LB\\DATA.EXE", true);
  EXPECT_EQ(fs::read_symlink(c / "LB" / "DATA.EXE"), fs::canonical(bin / "trailmap"));
  EXPECT_EQ(text(outside / "X.EXE"), "keep");
  EXPECT_THROW(InstallProgram(bin / "trailmap", "C:\\LB", true), MachineError);  // a directory
}

}  // namespace
}  // namespace lb::platform
