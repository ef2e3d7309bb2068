// Program start as DOS EXEC does it, exec of a child program, where a program lies on the
// machine, and the small DOS services of the machine's settings.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dos_drives.h"
#include "platform/dos_memory.h"
#include "platform/dos_process.h"
#include "platform/dos_system.h"
#include "platform/guest.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/session.h"
#include "tests/support/temp_machine.h"

namespace lb::platform::dos {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using lb::testing::TempMachine;

// Runs programs on a temporary machine and compares the memory blocks, PSP fields, error codes and
// files they leave. TempMachine already has a program started, so tests either look at
// CurrentRun() or call EndProgramRun() first and start one themselves. The Exec fixture installs a
// shell script as a DOS program, which writes what it was given into the machine folder for the
// parent to compare. The ProgramPath fixture keeps LB_DOS_PATH out of the way and puts it back.
// Helpers fetch raw bytes, since environments and tails contain zero bytes or end without one.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Bytes(Segment seg, std::size_t n) {
  std::string s(n, '\0');
  mem().Read(Memory::Lin(seg, 0), s.data(), n);
  return s;
}

// Read from the interpreter's PSP at each call, so it is right after a reboot too.
Segment MasterEnv() {
  return mem().At<Psp>(kInterpreterPsp).env_seg;
}

TEST(ProgramStart, EnvironmentIsACopyWithCountAndPath) {
  TempMachine tm([](MachineConfig& c) { c.env_slack = 100; });
  const RunInfo& run = CurrentRun();
  // The s suffix keeps the zero bytes inside the literal; built from a plain literal, the string
  // would end at the first one.
  std::string strings = "COMSPEC=C:\\COMMAND.COM\0PATH=C:\\LB;C:\\DOS\0PROMPT=$P$G\0"s;
  // After the 53 bytes of strings come the empty string, a count word of 1, low byte first, and
  // the path with its zero: 3 + 15 bytes, 71 in all. With the slack of 100 that is 171 bytes,
  // rounded up to 11 paragraphs.
  std::string expect = strings + "\0\x01\0C:\\LB\\TEST.EXE\0"s;
  EXPECT_EQ(Bytes(run.env, expect.size()), expect);
  const Mcb& env_mcb = mem().At<Mcb>(Segment(run.env - 1));
  EXPECT_EQ(env_mcb.signature, 'M');
  EXPECT_EQ(Segment(env_mcb.owner_psp), run.psp);
  // Room for the copy plus the slack, in whole paragraphs, zero after the path.
  EXPECT_EQ(std::uint16_t(env_mcb.size_paras), (expect.size() + 100 + 15) / 16);
  for (std::size_t i = expect.size(); i < env_mcb.size_paras * 16u; ++i)
    ASSERT_EQ(mem().Byte(run.env, Offset(i)), 0);
  EXPECT_EQ(Segment(mem().At<Psp>(run.psp).env_seg), run.env);
}

TEST(ProgramStart, CopiesWhatTheParentBlockHoldsExactly) {
  TempMachine tm;
  EndProgramRun();
  // Lower-case names and odd strings are copied as they stand.
  std::string strings = "path=c:\\x\0A=\0=B\0"s;
  // Clears the whole block first, so no rest of the default strings can follow the shorter new
  // ones.
  mem().Fill(Memory::Lin(MasterEnv(), 0), 512, 0);
  mem().Write(Memory::Lin(MasterEnv(), 0), strings.data(), strings.size());
  // The program's path comes back in capitals, while the strings beside it keep their case.
  ASSERT_EQ(StartProgram("c:\\util\\t.exe", "", MasterEnv(), kInterpreterPsp), 0);
  std::string expect = strings + "\0\x01\0C:\\UTIL\\T.EXE\0"s;
  EXPECT_EQ(Bytes(CurrentRun().env, expect.size()), expect);
  EndProgramRun();
  // No environment at all: only the empty string, the count and the path.
  ASSERT_EQ(StartProgram("C:\\T.EXE", "", 0, kInterpreterPsp), 0);
  // 3 bytes for the empty string and the count, then 8 for the path and 1 for its zero make the
  // 12.
  EXPECT_EQ(Bytes(CurrentRun().env, 12), "\0\x01\0C:\\T.EXE\0"s);
}

TEST(ProgramStart, PspHoldsTheTailAndItsLinks) {
  TempMachine tm({}, "/X  two");
  const RunInfo& run = CurrentRun();
  const Psp& p = mem().At<Psp>(run.psp);
  // 0xCD 0x20 is the machine code of INT 20h, the old way to end a program by jumping to the start
  // of its PSP.
  EXPECT_EQ(p.int20[0], 0xCD);
  EXPECT_EQ(p.int20[1], 0x20);
  EXPECT_EQ(Segment(p.parent_psp), kInterpreterPsp);
  EXPECT_EQ(Segment(p.memory_top_seg), run.block + run.block_paras);
  // The blank put before the 7 characters counts, the closing carriage return does not: length 8,
  // but 9 bytes to compare. The run's own command_tail stays without that blank.
  EXPECT_EQ(p.tail_length, 8);
  EXPECT_EQ(std::string(p.tail, 9), " /X  two\r");
  EXPECT_EQ(run.command_tail, "/X  two");
  EXPECT_EQ(CurrentPsp(), run.psp);
  const Mcb& block = mem().At<Mcb>(Segment(run.psp - 1));
  EXPECT_EQ(Segment(block.owner_psp), run.psp);
  EXPECT_EQ(std::string(block.name, 4), "TEST");
  // The PSP takes the first 256 bytes, 16 paragraphs, and the heap gets what follows.
  EXPECT_EQ(run.heap_start, run.block + 16);
  EXPECT_EQ(run.heap_paras, run.block_paras - 16);
  // The program block takes all the rest of memory.
  EXPECT_EQ(run.block + run.block_paras, 0xA000);
}

// The 126 include the leading blank, so 125 of the 200 characters remain. The carriage return at
// index 126 is the last byte that fits: with the length byte, the tail area of a PSP has 128
// bytes.
TEST(ProgramStart, LongTailIsCutAt126Characters) {
  std::string tail(200, 'x');
  TempMachine tm({}, tail);
  const Psp& p = mem().At<Psp>(CurrentRun().psp);
  EXPECT_EQ(p.tail_length, 126);
  EXPECT_EQ(p.tail[0], ' ');
  EXPECT_EQ(p.tail[126], '\r');
}

TEST(ProgramStart, HeapLimitMakesTheBlockSmall) {
  TempMachine tm([](MachineConfig& c) { c.heap_limit = 6400; });
  const RunInfo& run = CurrentRun();
  // The limit is in bytes and covers the heap alone: 6400 / 16 = 400 paragraphs, and the block is
  // 16 larger for the PSP.
  EXPECT_EQ(run.heap_paras, 400);
  EXPECT_EQ(run.block_paras, 416);
  auto chain = WalkMcbChain();
  EXPECT_EQ(chain.back().owner, 0);  // the rest stays free
}

TEST(ProgramStart, EndFreesTheProgramsBlocks) {
  TempMachine tm;
  Segment extra = 0;
  std::uint16_t largest = 0;
  std::uint16_t block_paras = CurrentRun().block_paras;
  // The program's block reaches to the top of memory, so it must shrink before a second block can
  // be allocated.
  ASSERT_EQ(ResizeMemory(CurrentRun().block, 0x100, largest), 0);
  // Owned by the current PSP, which is how the end of the program can tell that this block goes
  // too.
  ASSERT_EQ(AllocateMemory(0x10, CurrentPsp(), extra, largest), 0);
  EndProgramRun();
  auto chain = WalkMcbChain();
  // Four blocks, as before a program start: the freed neighbours are joined into one. That one is
  // larger than the program's block was, as the environment copy's memory is in it again.
  ASSERT_EQ(chain.size(), 4u);
  EXPECT_EQ(chain.back().owner, 0);
  EXPECT_GT(chain.back().size_paras, block_paras);
  EXPECT_EQ(CurrentPsp(), kInterpreterPsp);
}

TEST(ProgramStart, TheResidentInterpreterRunsOnTheBlocksTheMachineHasForIt) {
  TempMachine tm;
  EndProgramRun();
  // Taken before the start, to show that this kind of run leaves the chain alone, unlike
  // StartProgram, which allocates an environment and a program block.
  const std::vector<McbInfo> chain = WalkMcbChain();
  ASSERT_EQ(StartResidentInterpreter("c:\\command.com", "/C ECHO"), 0);
  const RunInfo& run = CurrentRun();
  EXPECT_TRUE(run.resident);
  EXPECT_EQ(run.dos_path, "C:\\COMMAND.COM");
  EXPECT_EQ(run.psp, kInterpreterPsp);
  EXPECT_EQ(CurrentPsp(), kInterpreterPsp);
  EXPECT_EQ(run.env, MasterEnv()) << "its environment is the master environment itself";
  EXPECT_EQ(run.heap_start, kInterpreterPsp + 0x10);
  const Psp& psp = mem().At<Psp>(kInterpreterPsp);
  EXPECT_EQ(std::string(psp.tail, psp.tail_length), " /C ECHO");
  EXPECT_EQ(psp.tail[psp.tail_length], '\r');
  EndProgramRun();
  const std::vector<McbInfo> after = WalkMcbChain();
  // Must hold before the loop, which indexes both lists with one counter.
  ASSERT_EQ(after.size(), chain.size()) << "nothing allocated, nothing freed";
  for (std::size_t i = 0; i < chain.size(); ++i) {
    EXPECT_EQ(after[i].owner, chain[i].owner) << i;
    EXPECT_EQ(after[i].size_paras, chain[i].size_paras) << i;
  }
  // A damaged block is refused.
  mem().At<Mcb>(Segment(kInterpreterPsp - 1)).signature = 'X';
  // A valid header starts with M or Z; with anything else the start must return an error and not
  // run on the block.
  EXPECT_EQ(StartResidentInterpreter("C:\\COMMAND.COM", ""), err::kMcbDestroyed);
}

TEST(MachineBoot, MemoryIsLaidOutAnewAndTheDrivesKeepTheirFiles) {
  TempMachine tm([](MachineConfig& c) { c.env_size = 1024; });
  EndProgramRun();
  const std::string master = Bytes(MasterEnv(), 1024);
  std::ofstream(tm.HostPath("C:\\KEPT.TXT")) << "kept";
  fs::create_directories(tm.HostPath("C:\\WORK"));
  machine().config.drives[2].current_dir = "\\WORK";
  machine().config.current_drive = 'A';
  // Four bytes, so the closing zero goes in as well and the first string is really replaced.
  mem().Write(Memory::Lin(MasterEnv(), 0), "X=1", 4);
  Segment taken = 0;
  std::uint16_t largest = 0;
  ASSERT_EQ(AllocateMemory(0x100, 0x1234, taken, largest), 0);
  DiskFree before, after;
  ASSERT_TRUE(GetDiskFree(3, before));
  // Writing to an existing file leaves its folder's modification time alone, so the folder gives
  // no sign of the change. With clusters of 4096 bytes the file grows from one cluster to three,
  // which is the difference of 2 expected below.
  std::ofstream(tm.HostPath("C:\\KEPT.TXT")) << std::string(10000, 'k');  // its folder unchanged

  RebootMachine();
  ASSERT_TRUE(GetDiskFree(3, after));
  EXPECT_EQ(before.free_clusters - after.free_clusters, 2) << "the disks are read afresh";
  std::ofstream(tm.HostPath("C:\\KEPT.TXT")) << "kept";
  EXPECT_EQ(Bytes(MasterEnv(), 1024), master);
  const std::uint16_t owner = mem().At<Mcb>(Segment(taken - 1)).owner_psp;  // packed: a copy
  EXPECT_EQ(owner, 0) << "the block is free again";
  // The reboot resets the current drive and folders but keeps settings such as env_size, so the
  // two kinds must stay apart.
  EXPECT_EQ(machine().config.current_drive, 'C');
  EXPECT_EQ(machine().config.drives[2].current_dir, "\\");
  EXPECT_EQ(machine().config.env_size, 1024);
  EXPECT_EQ(Slurp(tm.HostPath("C:\\KEPT.TXT")), "kept");
}

TEST(ProgramStart, NoRoomMeansError8AndNothingTaken) {
  TempMachine tm;
  EndProgramRun();
  auto before = WalkMcbChain();
  Segment hog = 0;
  std::uint16_t largest = 0;
  // No machine has this many paragraphs, so the call fails and reports the largest free block.
  // Taking largest - 31 of it leaves 31, one of which becomes the header of the remainder, so 30
  // are usable.
  ASSERT_EQ(AllocateMemory(0xFFFF, 1, hog, largest), err::kInsufficientMemory);
  // 30 paragraphs left: the environment copy fits, a PSP after it does not.
  ASSERT_EQ(AllocateMemory(std::uint16_t(largest - 31), 1, hog, largest), 0);
  EXPECT_EQ(StartProgram("C:\\LB\\TEST.EXE", "", MasterEnv(), kInterpreterPsp),
            err::kInsufficientMemory);
  ASSERT_EQ(FreeMemory(hog), 0);
  // The start fails after the environment copy is allocated. Had that copy not been given back,
  // the chain would be longer and its last block smaller.
  EXPECT_EQ(WalkMcbChain().size(), before.size());
  EXPECT_EQ(WalkMcbChain().back().size_paras, before.back().size_paras);
}

// Gives each test a machine with C:\DOS\CHILD.EXE installed and free memory for a child. Tests may
// write another script to script_, since the installed program is a link to that file.
class Exec : public ::testing::Test {
 protected:
  // A child that records what it was given, changes a setting of the machine and ends with 7.
  void SetUp() override {
    script_ = tm_.folder / "child.sh";
    // The stream is a temporary, closed at the end of the statement. Linux refuses to execute a
    // file that is still open for writing.
    std::ofstream(script_) << "#!/bin/sh\n"
                              "{ echo \"path=$LB_DOS_PATH\"; echo \"tail=$LB_TAIL\";\n"
                              "  echo \"env=$LB_PARENT_ENV\"; echo \"psp=$LB_PARENT_PSP\";\n"
                              "  echo \"lock=$LB_LOCK_FD\"; echo \"args=$*\";\n"
                              "  echo \"machine=$LB_MACHINE\"; } > \"$LB_MACHINE/child.out\"\n"
                              "echo 'mouse on' >> \"$LB_MACHINE/machine.cfg\"\n"
                              "exit 7\n";
    fs::permissions(script_, fs::perms::owner_all);
    InstallProgram(script_, "C:\\DOS\\CHILD.EXE");
    // Memory above the program's heap given back, as before an exec.
    std::uint16_t largest = 0;
    // Keeps 0x1000 paragraphs, 64K. Without this the program holds the rest of memory and an exec
    // ends with error 8.
    ASSERT_EQ(ResizeMemory(CurrentRun().block, 0x1000, largest), 0);
  }
  TempMachine tm_;
  fs::path script_;
};

TEST_F(Exec, ChildRunsOnTheMachineAndItsChangesAreLoadedBack) {
  std::uint16_t code = 0;
  Segment env = CurrentRun().env;
  ASSERT_EQ(ExecProgram("c:\\dos\\child.exe", "/C  LEAFVIEW.EXE", env, code), 0);
  EXPECT_EQ(code, 7);
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04X", env);
  char psp[8];
  std::snprintf(psp, sizeof psp, "%04X", CurrentPsp());
  // The tail arrives with its two blanks, but args shows one: the arguments were split into words,
  // and the shell joins them with single blanks. The lock line shows that the child gets the
  // number of the parent's lock descriptor.
  EXPECT_EQ(Slurp(tm_.folder / "child.out"),
            "path=C:\\DOS\\CHILD.EXE\ntail=/C  LEAFVIEW.EXE\nenv=" + std::string(hex) +
                "\npsp=" + std::string(psp) + "\nlock=" + std::to_string(LockDescriptor()) +
                "\nargs=/C LEAFVIEW.EXE\nmachine=" + tm_.folder.string() + "\n");
  // The script wrote this to machine.cfg, not to the parent's memory, so the parent must have read
  // the file again.
  EXPECT_TRUE(machine().config.mouse);
  // The parent's program is still there.
  EXPECT_EQ(Segment(mem().At<Mcb>(Segment(CurrentPsp() - 1)).owner_psp), CurrentPsp());
}

TEST_F(Exec, ChildReadsOnInTheKeyScriptAndGivesBackWhatItLeft) {
  // The child sees the keys not read yet and leaves one.
  std::ofstream(script_) << "#!/bin/sh\n"
                            "cat /proc/self/fd/$LB_KEYS_FD > \"$LB_MACHINE/keys.seen\"\n"
                            "printf 0x011B > /proc/self/fd/$LB_KEYS_FD\n";
  // A key is a word with the scan code high and the character low: a is 0x1E61, Enter 0x1C0D, Esc
  // 0x011B. F1 has no character, so its low byte is 0.
  keyboard::SetScriptText("\"a\" Enter F1 Esc");
  ASSERT_EQ(keyboard::ReadKey(), 0x1E61);
  std::uint16_t code = 0;
  ASSERT_EQ(ExecProgram("C:\\DOS\\CHILD.EXE", "", CurrentRun().env, code), 0);
  EXPECT_EQ(Slurp(tm_.folder / "keys.seen"), "0x1C0D 0x3B00 0x011B");
  // Enter and F1 are gone, since the child handed back Esc alone.
  EXPECT_EQ(keyboard::ReadKey(), 0x011B);
  EXPECT_EQ(keyboard::ScriptRemaining(), 0u);

  // A child that gives nothing back (it never started its keyboard) read nothing.
  std::ofstream(script_) << "#!/bin/sh\nexit 125\n";
  keyboard::SetScriptText("Enter Esc");
  ASSERT_EQ(ExecProgram("C:\\DOS\\CHILD.EXE", "", CurrentRun().env, code), 0);
  EXPECT_EQ(keyboard::ScriptRemaining(), 2u);
}

TEST_F(Exec, OnlyProgramsOfTheMachineRun) {
  std::uint16_t code = 0;
  // Exists on the drive and starts like a DOS program, but it was not installed, so exec reports
  // it as not found.
  std::ofstream(tm_.HostPath("C:\\DOS\\PLAIN.EXE")) << "MZ";
  EXPECT_EQ(ExecProgram("C:\\DOS\\PLAIN.EXE", "", 0, code), err::kFileNotFound);
  EXPECT_EQ(ExecProgram("C:\\DOS\\NONE.EXE", "", 0, code), err::kFileNotFound);
  EXPECT_EQ(ExecProgram("C:\\NODIR\\NONE.EXE", "", 0, code), err::kPathNotFound);
  EXPECT_EQ(ExecProgram("C:\\DOS", "", 0, code), err::kFileNotFound);
  EXPECT_FALSE(fs::exists(tm_.folder / "child.out"));
}

TEST_F(Exec, NoMemoryForTheChildIsError8) {
  std::uint16_t largest = 0, code = 0;
  // Fails on purpose to learn the largest size; the next call takes it and so undoes the shrinking
  // in SetUp.
  ASSERT_EQ(ResizeMemory(CurrentRun().block, 0xFFFF, largest), err::kInsufficientMemory);
  ASSERT_EQ(ResizeMemory(CurrentRun().block, largest, largest), 0);
  EXPECT_EQ(ExecProgram("C:\\DOS\\CHILD.EXE", "", CurrentRun().env, code),
            err::kInsufficientMemory);
  EXPECT_FALSE(fs::exists(tm_.folder / "child.out"));
}

// Where a program's file lies decides its DOS path.
class ProgramPath : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied before unsetenv, after which the pointer from getenv may no longer be
    // used.
    if (const char* v = ::getenv("LB_DOS_PATH")) saved_ = v;
    ::unsetenv("LB_DOS_PATH");
  }
  void TearDown() override {
    if (!saved_.empty())
      ::setenv("LB_DOS_PATH", saved_.c_str(), 1);
    else
      ::unsetenv("LB_DOS_PATH");
  }
  TempMachine tm_;
  std::string saved_;
};

TEST_F(ProgramPath, ComesFromTheMachineCommandTheDriveOrTheInstalledCopy) {
  InstallProgram("/bin/true", "C:\\UTIL\\TRAILMAP.EXE");
  std::string link = tm_.HostPath("C:\\UTIL\\TRAILMAP.EXE").string();
  // The path comes from where the link lies. Its target, /bin/true, is outside the drives and
  // would give no DOS path.
  EXPECT_EQ(ResolveProgramPath(link.c_str(), "TRAILMAP.EXE"), "C:\\UTIL\\TRAILMAP.EXE");
  // A program started from outside the drives runs as the copy in C:\LB.
  EXPECT_EQ(ResolveProgramPath("/usr/bin/test", "TEST.EXE"), "C:\\LB\\TEST.EXE");
  // A bare name, as argv[0] holds it when the shell found the program through its search path.
  EXPECT_EQ(ResolveProgramPath("test", "TEST.EXE"), "C:\\LB\\TEST.EXE");
  ::setenv("LB_DOS_PATH", "c:\\lb\\other.exe", 1);
  // The variable wins over the place of the link, and its value is put in capitals.
  EXPECT_EQ(ResolveProgramPath(link.c_str(), "TRAILMAP.EXE"), "C:\\LB\\OTHER.EXE");
  ::unsetenv("LB_DOS_PATH");
  // The copy in C:\UTIL does not help here: a start from outside the drives looks in C:\LB, where
  // this program is absent.
  try {
    ResolveProgramPath("/usr/bin/trailmap", "TRAILMAP.EXE");
    FAIL();
  } catch (const MachineError& e) {
    EXPECT_EQ(std::string(e.what()), "TRAILMAP.EXE is not installed on this machine (" +
                                         tm_.folder.string() + "); run: lbdos install");
  }
}

TEST(DosSystem, VersionBreakFlagAndClockComeFromTheMachine) {
  TempMachine tm([](MachineConfig& c) {
    c.dos_major = 3;
    c.dos_minor = 30;
    c.break_check = false;
  });
  EXPECT_EQ(GetVersion().major, 3);
  EXPECT_EQ(GetVersion().minor, 30);
  EXPECT_FALSE(GetBreakFlag());
  SetBreakFlag(true);
  // Reads the machine back from its files, so the flag must have reached the stored settings and
  // not just memory.
  tm.Reload();
  EXPECT_TRUE(GetBreakFlag());
  Date d = GetDate();
  EXPECT_EQ(d.year, 2026);
  EXPECT_EQ(d.month, 12);
  EXPECT_EQ(d.day, 31);
  // DOS counts weekdays from Sunday as 0.
  EXPECT_EQ(d.weekday, 4);  // a Thursday
  Time t = GetTime();
  EXPECT_EQ(t.hour, 8);
  EXPECT_EQ(t.minute, 0);
}

}  // namespace
}  // namespace lb::platform::dos
