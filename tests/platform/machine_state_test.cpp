// The machine's state on disk: machine.cfg read and written, damaged files refused untouched,
// saves that a kill interrupts, and two processes on one machine.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/detail/machine_config.h"
#include "platform/detail/machine_store.h"
#include "platform/dos_process.h"
#include "platform/guest.h"
#include "platform/machine.h"
#include "tests/support/damaged_state.h"
#include "tests/support/temp_machine.h"

namespace lb::platform {
namespace {

namespace fs = std::filesystem;
using lb::testing::TempMachine;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void Spit(const fs::path& p, const std::string& s) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << s;
}

std::string MessageOf(const fs::path& folder) {
  try {
    LoadMachine(folder);
  } catch (const MachineError& e) {
    return e.what();
  }
  UnloadMachine();
  return "";
}

// Nothing of a save is left beside the state files.
void ExpectNoLeftovers(const fs::path& folder) {
  for (const char* left : {"machine.cfg.new", "memory.img.new", "state.commit"})
    EXPECT_FALSE(fs::exists(folder / left)) << left;
}

// A byte of the master environment, to mark which state a load found.
constexpr Linear kMark = Memory::Lin(0x0901, 0x100);

TEST(MachineConfigText, EverySettingSurvivesARoundTrip) {
  MachineConfig c = DefaultConfig();
  auto& d = c.drives;
  d[0].diskette = DisketteState::WriteProtected;
  d[0].label = "MY DISK";
  d[0].format = FloppyFormat::F720K;
  d[1].diskette = DisketteState::Unreadable;
  d[1].format = FloppyFormat::F160K;
  d[2].label = "LANTERN";
  d[2].current_dir = "\\LB\\SUB";
  d[2].free_bytes = 123456789;
  d[3].kind = DriveKind::RamDisk;
  d[3].host = "/tmp/with blank/and \"quote\" 100%";
  d[4].kind = DriveKind::Cartridge;
  d[4].host = "drives/E";
  d[5].kind = DriveKind::Mapped;
  d[5].mapped_to = 'C';
  d[5].mapped_dir = "\\GAMES";
  d[5].current_dir = "\\X";
  d[2].usage = DriveUsage{4096, {{"", {3, 12, 0xFEDCBA9876543210ull}}, {"LB/SUB DIR", {2, 0, 1}}}};
  d[0].usage = DriveUsage{512, {}};
  c.current_drive = 'F';
  c.video = {AdapterKind::Hercules, 80, 43, false, false, true};
  c.mouse = true;
  c.clock = {true, "1999-02-28 23:59:58"};
  c.dos_major = 2;
  c.dos_minor = 11;
  c.env_size = 160;
  c.lpt1 = PrinterState::OutOfPaper;
  c.lpt1_file = "printer out.txt";
  c.break_check = false;
  c.heap_limit = 6400;
  c.env_slack = 7;
  c.attributes = {{"C:\\LB\\TRAILMAP.DAT", 0x27}, {"C:\\DOS", 0x12}};

  std::string text = detail::WriteConfig(c);
  MachineConfig back = detail::ParseConfig(text);
  EXPECT_EQ(detail::WriteConfig(back), text);
  for (std::size_t i = 0; i < 26; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back.drives[i].kind, d[i].kind);
    EXPECT_EQ(back.drives[i].host, d[i].host);
    EXPECT_EQ(back.drives[i].label, d[i].label);
    EXPECT_EQ(back.drives[i].current_dir, d[i].current_dir);
    EXPECT_EQ(back.drives[i].free_bytes, d[i].free_bytes);
    EXPECT_EQ(back.drives[i].usage, d[i].usage);
    if (d[i].kind == DriveKind::Floppy) {
      EXPECT_EQ(back.drives[i].format, d[i].format);
      EXPECT_EQ(back.drives[i].diskette, d[i].diskette);
    }
    if (d[i].kind == DriveKind::Mapped) {
      EXPECT_EQ(back.drives[i].mapped_to, d[i].mapped_to);
      EXPECT_EQ(back.drives[i].mapped_dir, d[i].mapped_dir);
    }
  }
  EXPECT_EQ(back.current_drive, 'F');
  EXPECT_EQ(back.video.adapter, AdapterKind::Hercules);
  EXPECT_EQ(back.video.rows, 43);
  EXPECT_FALSE(back.video.herc_retrace);
  EXPECT_FALSE(back.video.herc_light_pen);
  EXPECT_TRUE(back.video.herc_graphics);
  EXPECT_TRUE(back.mouse);
  EXPECT_TRUE(back.clock.fixed);
  EXPECT_EQ(back.clock.start, "1999-02-28 23:59:58");
  EXPECT_EQ(back.dos_major, 2);
  EXPECT_EQ(back.dos_minor, 11);
  EXPECT_EQ(back.env_size, 160);
  EXPECT_EQ(back.lpt1, PrinterState::OutOfPaper);
  EXPECT_EQ(back.lpt1_file, "printer out.txt");
  EXPECT_FALSE(back.break_check);
  EXPECT_EQ(back.heap_limit, 6400u);
  EXPECT_EQ(back.env_slack, 7);
  EXPECT_EQ(back.attributes, c.attributes);
}

// machine.cfg spells the adapters and printer states as lbdos does; a machine written with the
// older names still loads, and is written back with the one spelling.
TEST(MachineConfigText, OlderSettingNamesAreStillRead) {
  struct Case {
    const char* line;
    AdapterKind adapter;
    PrinterState lpt1;
    const char* written;
  };
  const Case cases[] = {
      {"video adapter=MDA\nlpt1 outofpaper", AdapterKind::Monochrome, PrinterState::OutOfPaper,
       "video adapter=MONO "},
      {"video adapter=hercules\nlpt1 NotConnected", AdapterKind::Hercules,
       PrinterState::NotConnected, "video adapter=HERC "},
      {"video adapter=mono\nlpt1 nopaper", AdapterKind::Monochrome, PrinterState::OutOfPaper,
       "video adapter=MONO "},
      {"video adapter=herc\nlpt1 unplugged", AdapterKind::Hercules, PrinterState::NotConnected,
       "video adapter=HERC "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    MachineConfig config =
        detail::ParseConfig("drive C: fixed host=drives/C\n" + std::string(c.line) + "\n");
    EXPECT_EQ(config.video.adapter, c.adapter);
    EXPECT_EQ(config.lpt1, c.lpt1);
    std::string text = detail::WriteConfig(config);
    EXPECT_NE(text.find(c.written), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("lpt1 ") + std::string(SettingName(c.lpt1)) + " "),
              std::string::npos)
        << text;
  }
  EXPECT_EQ(SettingName(PrinterState::OutOfPaper), "nopaper");
  EXPECT_EQ(SettingName(PrinterState::NotConnected), "unplugged");
}

// A folder's stamp is hexadecimal in either case, leading zeros allowed, up to 64 bits; the
// folders come back in their order whatever order the lines had, a repeated one as last said.
TEST(MachineConfigText, UsedFolderLinesAndTheirStamps) {
  struct Case {
    const char* stamp;
    std::uint64_t value;  // 0 with `refused`
    bool refused;
  };
  const Case cases[] = {
      {"0", 0, false},
      {"5f1e0c93a2b4d7e1", 0x5f1e0c93a2b4d7e1ull, false},
      {"FFFFFFFFFFFFFFFF", ~0ull, false},
      {"0000000000000000000a", 10, false},
      {"10000000000000000", 0, true},
      {"12g4", 0, true},
      {"-1", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp);
    const std::string text =
        "drive C: fixed host=drives/C\nused C: 4096\nused C: LB 2 3 " + std::string(c.stamp) + "\n";
    if (c.refused) {
      try {
        detail::ParseConfig(text, "m.cfg");
        ADD_FAILURE() << "accepted";
      } catch (const MachineError& e) {
        EXPECT_EQ(std::string(e.what()), "m.cfg line 3: stamp '" + std::string(c.stamp) +
                                             "' is not a number from 0 to 18446744073709551615");
      }
      continue;
    }
    const MachineConfig config = detail::ParseConfig(text);
    ASSERT_TRUE(config.drives[2].usage);
    EXPECT_EQ(config.drives[2].usage->dirs.at("LB"), (DirUsage{2, 3, c.value}));
  }
  const MachineConfig config = detail::ParseConfig(
      "drive C: fixed host=drives/C\nused C: 4096\nused C: X 1 1 1\nused C: \"\" 2 2 2\n"
      "used C: X 3 3 3\n");
  const auto& dirs = config.drives[2].usage->dirs;
  ASSERT_EQ(dirs.size(), 2u);
  EXPECT_EQ(dirs.begin()->first, "");
  EXPECT_EQ(dirs.at("X"), (DirUsage{3, 3, 3}));
}

TEST(MachineConfigText, CommentsBlankLinesAndCrLfAreAccepted) {
  MachineConfig c = detail::ParseConfig(
      "# a machine\r\n\r\n   # indented comment\ndrive C: fixed host=drives/C\r\nmouse on\r\n");
  EXPECT_EQ(c.drives[2].kind, DriveKind::Fixed);
  EXPECT_TRUE(c.mouse);
  EXPECT_EQ(c.drives[0].kind, DriveKind::None);
}

struct BadLine {
  const char* name;
  const char* line;
  const char* message;  // the part after "machine.cfg line 3: "
};
void PrintTo(const BadLine& b, std::ostream* os) {
  *os << b.name;
}

const BadLine kBadLines[] = {
    {"UnknownSetting", "foo 1", "unknown setting 'foo'"},
    {"MouseNeitherOnNorOff", "mouse maybe", "mouse is on or off, not 'maybe'"},
    {"UnknownFloppyFormat", "drive C: floppy host=x format=1.3M", "unknown floppy format '1.3M'"},
    {"DriveWithoutColon", "drive Q fixed host=x", "'Q' is not a drive letter (A: to Z:)"},
    {"DriveWithoutHost", "drive D: fixed", "drive D: needs host=FOLDER"},
    {"UnknownDriveItem", "drive D: fixed host=x colour=red", "unknown item 'colour' for drive D:"},
    {"MappedWithoutTarget", "drive D: mapped dir=\\X", "drive D: is mapped and needs to=X:"},
    {"ColumnsOutOfRange", "video columns=200", "columns '200' is not a number from 40 to 132"},
    {"UnknownAdapter", "video adapter=XGA",
     "unknown adapter 'XGA' (MONO, HERC, CGA, MCGA, EGA, VGA)"},
    {"ClockNotATime", "clock fixed 2026-13-01 08:00:00",
     "clock: '2026-13-01 08:00:00' is not a time"},
    {"EnvSizeOutOfRange", "envsize 99999", "envsize '99999' is not a number from 16 to 32768"},
    {"DosNotAVersion", "dos six", "dos: 'six' is not a version N.NN"},
    {"AttributesNotANumber", "attr C:\\X.DAT 1G", "attributes '1G' is not a number from 0 to 255"},
    {"QuoteNotClosed", "lpt1 ready file=\"open", "a quote is not closed"},
    {"BreakWithoutValue", "break", "'break' needs more values"},
    {"MappedOntoItself", "drive D: mapped to=D: dir=\\X", "drive D: is mapped onto itself"},
    {"MappedOntoNoDrive", "drive D: mapped to=F: dir=\\X",
     "drive D: is mapped onto F:, which is not a drive"},
    {"MappedDirClimbs", "drive D: mapped to=C: dir=\\X\\..", "drive D: dir '\\X\\..' is not a DOS"},
};

class MachineConfigBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(MachineConfigBadLine, IsRefusedNamingFileAndLine) {
  std::string text =
      "# settings\ndrive C: fixed host=drives/C\n" + std::string(GetParam().line) + "\nmouse off\n";
  try {
    detail::ParseConfig(text, "/m/machine.cfg");
    FAIL() << "accepted: " << GetParam().line;
  } catch (const MachineError& e) {
    EXPECT_EQ(
        std::string(e.what()).rfind("/m/machine.cfg line 3: " + std::string(GetParam().message), 0),
        0u)
        << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, MachineConfigBadLine, ::testing::ValuesIn(kBadLines),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(MachineState, ANewFolderGetsTheDefaultsAndKeepsChanges) {
  TempMachine tm;
  fs::path folder = tm.folder / "fresh";
  LoadMachine(folder);
  EXPECT_TRUE(fs::exists(folder / "machine.cfg"));
  EXPECT_EQ(fs::file_size(folder / "memory.img"), kMemoryBytes);
  EXPECT_EQ(machine().config.drives[2].kind, DriveKind::Fixed);
  mem().SetByte(kMark, 'N');
  machine().config.drives[2].current_dir = "\\DOS";
  SaveMachine();
  UnloadMachine();
  LoadMachine(folder);
  EXPECT_EQ(mem().Byte(kMark), 'N');
  EXPECT_EQ(machine().config.drives[2].current_dir, "\\DOS");
  UnloadMachine();
  LoadMachine(tm.folder);
}

// The image is stored with its pages of zeroes left as holes and loaded copy-on-write: the
// file reads back byte for byte, and what a run changes without saving never reaches it.
TEST(MachineState, TheImageKeepsEveryByteAndOnlyASaveChangesIt) {
  TempMachine tm;
  dos::EndProgramRun();
  const fs::path img = tm.folder / "memory.img";
  auto same_as_memory = [&] {
    std::string file = Slurp(img);
    return file.size() == kMemoryBytes && std::memcmp(file.data(), mem().Data(), kMemoryBytes) == 0;
  };
  // Bytes at the edges of pages, alone in otherwise empty pages, and a last page of zeroes.
  mem().Fill(0x80000, 0x10000, 0);
  mem().SetByte(0x80FFF, 0x11);
  mem().SetByte(0x82000, 0x22);
  mem().SetByte(0x8FFFF, 0x33);
  mem().Fill(0xFF000, 0x1000, 0);
  SaveMachine();
  EXPECT_TRUE(same_as_memory());
  mem().SetByte(0x82000, 0);  // a page that held data becomes a hole
  mem().SetByte(0xFFFFF, 0x44);
  SaveMachine();
  EXPECT_TRUE(same_as_memory());

  UnloadMachine();
  const std::string saved = Slurp(img);
  LoadMachine(tm.folder);
  EXPECT_EQ(mem().Byte(0x80FFF), 0x11);
  EXPECT_EQ(mem().Byte(0x82000), 0);
  EXPECT_EQ(mem().Byte(0xFFFFF), 0x44);
  mem().SetByte(0x80FFF, 0x55);
  mem().Fill(0x10000, 0x20000, 0xAA);
  UnloadMachine();
  EXPECT_TRUE(Slurp(img) == saved);
  LoadMachine(tm.folder);
  EXPECT_EQ(mem().Byte(0x80FFF), 0x11);
}

class DamagedState : public ::testing::TestWithParam<lb::testing::Damage> {};

TEST_P(DamagedState, IsRefusedWithItsMessageAndLeftUntouched) {
  TempMachine tm;
  fs::path folder = tm.folder / "victim";
  LoadMachine(folder);
  SaveMachine();
  UnloadMachine();
  GetParam().apply(folder / GetParam().file);
  std::string cfg = Slurp(folder / "machine.cfg");
  std::string img = Slurp(folder / "memory.img");
  std::string message = MessageOf(folder);
  EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
  EXPECT_EQ(message.find(folder.string()), 0u) << message;
  EXPECT_TRUE(Slurp(folder / "machine.cfg") == cfg);
  EXPECT_TRUE(Slurp(folder / "memory.img") == img);
  EXPECT_FALSE(MachineLoaded());
  // Refused again the same way: nothing was repaired or replaced.
  EXPECT_EQ(MessageOf(folder), message);
  LoadMachine(tm.folder);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedState, ::testing::ValuesIn(lb::testing::kDamages),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(MachineState, BadLineMessageNamesTheLineNumber) {
  TempMachine tm;
  UnloadMachine();
  fs::path cfg = tm.folder / "machine.cfg";
  std::string text = Slurp(cfg);
  int lines = int(std::count(text.begin(), text.end(), '\n'));
  Spit(cfg, text + "foo\n");
  EXPECT_EQ(MessageOf(tm.folder),
            cfg.string() + " line " + std::to_string(lines + 1) + ": unknown setting 'foo'");
  Spit(cfg, text);
  LoadMachine(tm.folder);
}

// A save killed before its commit marker leaves the old state; one killed after it is
// finished by the next load, when the files are what the marker promises.
TEST(MachineState, InterruptedSavesGiveTheOldOrTheNewState) {
  TempMachine tm;
  dos::EndProgramRun();
  mem().SetByte(kMark, 'O');
  machine().config.mouse = false;
  SaveMachine();
  std::string old_cfg = Slurp(tm.folder / "machine.cfg");

  mem().SetByte(kMark, 'N');
  machine().config.mouse = true;
  SaveMachine();  // the new state, to copy as the leftovers of a save
  std::string new_cfg = Slurp(tm.folder / "machine.cfg");
  std::string new_img = Slurp(tm.folder / "memory.img");
  UnloadMachine();

  auto restore_old = [&] {
    Spit(tm.folder / "machine.cfg", old_cfg);
    std::string img = new_img;
    img[kMark] = 'O';
    Spit(tm.folder / "memory.img", img);
  };
  struct Stage {
    const char* name;
    bool cfg_new, img_new, marker;
    char expect;
  };
  const Stage stages[] = {
      {"config written", true, false, false, 'O'}, {"both written", true, true, false, 'O'},
      {"committed", true, true, true, 'N'},        {"config renamed", false, true, true, 'N'},
      {"both renamed", false, false, true, 'N'},
  };
  for (const Stage& s : stages) {
    SCOPED_TRACE(s.name);
    restore_old();
    if (s.cfg_new) Spit(tm.folder / "machine.cfg.new", new_cfg);
    if (s.img_new) Spit(tm.folder / "memory.img.new", new_img);
    if (!s.cfg_new && s.marker) Spit(tm.folder / "machine.cfg", new_cfg);
    if (!s.img_new && s.marker) Spit(tm.folder / "memory.img", new_img);
    if (s.marker) Spit(tm.folder / "state.commit", detail::CommitMarker(new_cfg, new_img));
    LoadMachine(tm.folder);
    EXPECT_EQ(mem().Byte(kMark), s.expect);
    EXPECT_EQ(machine().config.mouse, s.expect == 'N');
    UnloadMachine();
    ExpectNoLeftovers(tm.folder);
  }
  LoadMachine(tm.folder);
}

// A save of the memory alone names only memory.img in its marker and leaves machine.cfg as it
// is: killed before the marker, or with a marker cut short before its end, it leaves the old
// state; after it, the next load finishes it, and a machine.cfg.new left from an earlier save
// that the marker does not name is dropped, not taken.
TEST(MachineState, ASaveOfTheMemoryAloneKeepsTheSettingsFile) {
  TempMachine tm;
  dos::EndProgramRun();
  mem().SetByte(kMark, 'O');
  SaveMachine();
  const std::string cfg = Slurp(tm.folder / "machine.cfg");
  const std::string old_img = Slurp(tm.folder / "memory.img");
  struct stat before {
  }, after{};
  ::stat((tm.folder / "machine.cfg").c_str(), &before);
  mem().SetByte(kMark, 'N');
  SaveMachine();
  ::stat((tm.folder / "machine.cfg").c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino);
  const std::string new_img = Slurp(tm.folder / "memory.img");
  UnloadMachine();

  // The marker of such a save: its memory line only.
  const std::string both = detail::CommitMarker(cfg, new_img);
  const std::size_t cfg_line = both.find('\n') + 1;
  const std::string marker = both.substr(0, cfg_line) + both.substr(both.find('\n', cfg_line) + 1);
  const std::string cut = marker.substr(0, marker.rfind("end"));
  struct Stage {
    const char* name;
    bool img_new;
    std::string marker;
    char expect;
  };
  const Stage stages[] = {
      {"image written", true, "", 'O'},
      {"marker cut short before its end", true, cut, 'O'},
      {"committed", true, marker, 'N'},
      {"image renamed", false, marker, 'N'},
  };
  for (const Stage& st : stages) {
    SCOPED_TRACE(st.name);
    Spit(tm.folder / "memory.img", st.img_new || st.marker.empty() ? old_img : new_img);
    if (st.img_new) Spit(tm.folder / "memory.img.new", new_img);
    if (!st.marker.empty()) Spit(tm.folder / "state.commit", st.marker);
    Spit(tm.folder / "machine.cfg.new", cfg + "mouse on\n");  // not this save's
    LoadMachine(tm.folder);
    EXPECT_EQ(mem().Byte(kMark), st.expect);
    EXPECT_FALSE(machine().config.mouse);
    UnloadMachine();
    EXPECT_EQ(Slurp(tm.folder / "machine.cfg"), cfg);
    ExpectNoLeftovers(tm.folder);
  }
  LoadMachine(tm.folder);
}

// A marker whose files are not what it promises (cut short, changed, a marker of an earlier
// version, a marker cut short) is not rolled forward: the old state stays and loads.
TEST(MachineState, AMarkerIsCheckedBeforeItsSaveIsFinished) {
  TempMachine tm;
  dos::EndProgramRun();
  mem().SetByte(kMark, 'O');
  SaveMachine();
  const std::string old_cfg = Slurp(tm.folder / "machine.cfg");
  const std::string old_img = Slurp(tm.folder / "memory.img");
  UnloadMachine();
  std::string new_cfg = old_cfg + "mouse on\n", new_img = old_img;
  new_img[kMark] = 'N';
  const std::string marker = detail::CommitMarker(new_cfg, new_img);
  struct Case {
    const char* name;
    std::string cfg_new, img_new, marker;
  } cases[] = {
      {"short image", new_cfg, new_img.substr(0, 1000), marker},
      {"changed image", new_cfg, old_img, marker},
      {"changed settings", old_cfg, new_img, marker},
      {"empty marker", new_cfg, new_img, ""},
      {"marker cut short", new_cfg, new_img, marker.substr(0, marker.size() / 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Spit(tm.folder / "machine.cfg.new", c.cfg_new);
    Spit(tm.folder / "memory.img.new", c.img_new);
    Spit(tm.folder / "state.commit", c.marker);
    LoadMachine(tm.folder);
    EXPECT_EQ(mem().Byte(kMark), 'O');
    EXPECT_FALSE(machine().config.mouse);
    UnloadMachine();
    EXPECT_EQ(Slurp(tm.folder / "machine.cfg"), old_cfg);
    EXPECT_TRUE(Slurp(tm.folder / "memory.img") == old_img);
    ExpectNoLeftovers(tm.folder);
  }
  LoadMachine(tm.folder);
}

// A save of what the files hold already writes nothing; the BIOS timer count, which every run
// sets anew, is no change.
TEST(MachineState, AnUnchangedStateIsNotWrittenAgain) {
  TempMachine tm;
  dos::EndProgramRun();
  SaveMachine();
  const auto written = fs::last_write_time(tm.folder / "memory.img");
  const auto inode = [&] {
    struct stat st {};
    ::stat((tm.folder / "memory.img").c_str(), &st);
    return st.st_ino;
  };
  const auto before = inode();
  mem().At<BiosData>(kBiosDataSeg).timer_ticks += 100;
  SaveMachine();
  UnloadMachine();
  LoadMachine(tm.folder);
  SaveMachine();
  EXPECT_EQ(inode(), before);
  EXPECT_EQ(fs::last_write_time(tm.folder / "memory.img"), written);
  mem().SetByte(0x9F000, 1);  // a page that was never touched
  SaveMachine();
  EXPECT_NE(inode(), before);
  UnloadMachine();
  LoadMachine(tm.folder);
  EXPECT_EQ(mem().Byte(0x9F000), 1);
  mem().SetByte(0x9F000, 0);
  SaveMachine();
  UnloadMachine();
  LoadMachine(tm.folder);
  EXPECT_EQ(mem().Byte(0x9F000), 0);
  // A changed setting is stored, in machine.cfg alone: the memory that did not change is not
  // written again.
  const bool mouse = !machine().config.mouse;
  machine().config.mouse = mouse;
  const auto again = inode();
  const auto settings = [&] {
    struct stat st {};
    ::stat((tm.folder / "machine.cfg").c_str(), &st);
    return st.st_ino;
  };
  const auto settings_before = settings();
  SaveMachine();
  EXPECT_NE(settings(), settings_before);
  EXPECT_EQ(inode(), again);
  UnloadMachine();
  LoadMachine(tm.folder);
  EXPECT_EQ(machine().config.mouse, mouse);
  EXPECT_EQ(mem().Byte(0x9F000), 0);
}

// A save compares the pages written with the file the memory maps only while no save replaced
// that file: a byte stored and then put back as it was mapped is a change to store.
TEST(MachineState, AByteStoredAndPutBackIsStoredAgain) {
  TempMachine tm;
  dos::EndProgramRun();
  SaveMachine();
  UnloadMachine();
  LoadMachine(tm.folder);
  const std::uint8_t was = mem().Byte(kMark);
  mem().SetByte(kMark, std::uint8_t(was + 1));
  SaveMachine();
  mem().SetByte(kMark, was);
  SaveMachine();
  UnloadMachine();
  LoadMachine(tm.folder);
  EXPECT_EQ(mem().Byte(kMark), was);
}

// After a child run (here a forked process on this process's lock) the state is read again
// file by file: what the child stored is taken, what it left is kept, and a save then stores
// only what this process changes.
TEST(MachineState, AReloadTakesWhatAChildStoredAndKeepsTheRest) {
  TempMachine tm;
  dos::EndProgramRun();
  mem().SetByte(kMark, 'P');
  SaveMachine();
  auto child = [&](bool memory, bool settings, char mark) {
    pid_t pid = ::fork();
    if (pid == 0) {
      int code = 0;
      try {
        LoadMachine(tm.folder);
        if (memory) mem().SetByte(kMark, std::uint8_t(mark));
        if (settings) machine().config.mouse = !machine().config.mouse;
        SaveMachine();
      } catch (...) {
        code = 1;
      }
      ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ReloadMachine();
  };
  const bool mouse = machine().config.mouse;
  child(true, false, 'A');
  EXPECT_EQ(mem().Byte(kMark), 'A');
  EXPECT_EQ(machine().config.mouse, mouse);
  child(false, true, 0);
  EXPECT_EQ(mem().Byte(kMark), 'A');
  EXPECT_EQ(machine().config.mouse, !mouse);
  child(true, true, 'B');
  EXPECT_EQ(mem().Byte(kMark), 'B');
  EXPECT_EQ(machine().config.mouse, mouse);
  child(false, false, 0);
  EXPECT_EQ(mem().Byte(kMark), 'B');

  const std::string cfg = Slurp(tm.folder / "machine.cfg");
  mem().SetByte(kMark, 'C');
  SaveMachine();
  EXPECT_EQ(Slurp(tm.folder / "machine.cfg"), cfg);
  UnloadMachine();
  LoadMachine(tm.folder);
  EXPECT_EQ(mem().Byte(kMark), 'C');
  EXPECT_EQ(machine().config.mouse, mouse);
}

// Two processes load, change the master environment and save at once: the lock makes them
// take turns, so both changes are there.
TEST(MachineState, TwoProcessesTakeTurns) {
  TempMachine tm;
  dos::EndProgramRun();
  SaveMachine();
  UnloadMachine();
  auto child = [&](std::uint8_t slot) {
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    int code = 0;
    try {
      for (int i = 0; i < 20; ++i) {
        LoadMachine(tm.folder);
        // Read, wait a little, write: without the lock the other's change would be lost.
        std::uint8_t v = mem().Byte(kMark + slot);
        ::usleep(500);
        mem().SetByte(kMark + slot, std::uint8_t(v + 1));
        mem().SetByte(kMark + 2, std::uint8_t(mem().Byte(kMark + 2) + 1));
        SaveMachine();
        UnloadMachine();
      }
    } catch (...) {
      code = 1;
    }
    ::_exit(code);
  };
  pid_t a = child(0), b = child(1);
  for (pid_t p : {a, b}) {
    int status = 0;
    ASSERT_EQ(::waitpid(p, &status, 0), p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  LoadMachine(tm.folder);
  EXPECT_EQ(mem().Byte(kMark), 20);
  EXPECT_EQ(mem().Byte(kMark + 1), 20);
  EXPECT_EQ(mem().Byte(kMark + 2), 40);
}

TEST(MachineState, ResizeMasterEnvironmentKeepsTheStrings) {
  TempMachine tm;
  dos::EndProgramRun();
  Segment env = mem().At<Psp>(dos::kInterpreterPsp).env_seg;
  std::string before = mem().ReadAsciiz(Memory::Lin(env, 0));
  ResizeMasterEnvironment(160);
  EXPECT_EQ(std::uint16_t(mem().At<Mcb>(Segment(env - 1)).size_paras), 10);
  EXPECT_EQ(mem().ReadAsciiz(Memory::Lin(env, 0)), before);
  EXPECT_EQ(machine().config.env_size, 160);
  ResizeMasterEnvironment(1000);
  EXPECT_EQ(std::uint16_t(mem().At<Mcb>(Segment(env - 1)).size_paras), 63);
  EXPECT_THROW(ResizeMasterEnvironment(32), MachineError);  // the strings need more
  EXPECT_EQ(machine().config.env_size, 1000);
  // A program's blocks right after it: no room to grow.
  Segment psp = mem().Word(kIvtSeg, VectorSegmentOffset(0x2E));
  ASSERT_EQ(dos::StartProgram("C:\\LB\\TEST.EXE", "", env, psp), 0);
  EXPECT_THROW(ResizeMasterEnvironment(2000), MachineError);
}

}  // namespace
}  // namespace lb::platform
