// lbdos as a user drives it: environment, drives and diskettes, settings, help and errors.
// Changes are checked where a program sees them, through ENVTEST runs, where that is possible.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/scenario.h"

namespace lb::scenario {
namespace {

class Lbdos : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(m.Lbdos({"init"}).status, 0);
    ASSERT_EQ(m.Lbdos({"install", BinPath("envtest").string(), "C:\\LB\\ENVTEST.EXE"}).status, 0);
  }
  ProcessResult Ok(const std::vector<std::string>& args) {
    auto r = m.Lbdos(args);
    EXPECT_EQ(r.status, 0) << args[0] << ": " << r.err;
    return r;
  }
  ProcessResult Envtest(const std::vector<std::string>& args) {
    std::vector<std::string> a{"run", "C:\\LB\\ENVTEST.EXE"};
    a.insert(a.end(), args.begin(), args.end());
    return m.Lbdos(a);
  }
  ScenarioMachine m;
};

TEST_F(Lbdos, BareShowsTheMachine) {
  auto r = Ok({});
  for (const char* part : {"A:", "B:", "C:", "1.44M", "1.2M", "no diskette", "fixed disk", "80x25",
                           "VGA", "Mouse", "LPT1", "Environment", "Clock"})
    EXPECT_TRUE(Contains(r.out, part)) << part << "\n" << r.out;
  EXPECT_TRUE(Contains(r.out, m.folder().string())) << r.out;
}

TEST_F(Lbdos, NewMachineIsNotReplacedWithoutForce) {
  Ok({"env", "set", "KEEP", "me"});
  auto again = m.Lbdos({"init"});
  EXPECT_NE(again.status, 0);
  EXPECT_TRUE(Contains(again.err, "--force")) << again.err;
  EXPECT_TRUE(HasLine(Ok({"env"}).out, "KEEP=me"));
  Ok({"init", "--force"});
  EXPECT_FALSE(HasLine(Ok({"env"}).out, "KEEP=me"));
}

// Install says which machine it worked on, made now or found, and what it linked where.
TEST(LbdosInstall, SaysWhichMachineAndWhatItLinked) {
  ScenarioMachine m;
  const std::string bin = BinPath("lbdos").parent_path().string();
  ProcessResult r = m.Lbdos({"install"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.out;
  EXPECT_EQ(lines[0], "new machine in " + m.folder().string());
  EXPECT_TRUE(lines[1].starts_with("programs linked from " + bin + ": C:\\LB\\TRAILMAP.EXE "))
      << lines[1];
  EXPECT_TRUE(Contains(lines[1], " C:\\COMMAND.COM")) << lines[1];

  r = m.Lbdos({"install", BinPath("envtest").string(), "c:\\test\\envtest.exe"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{
                              "machine found in " + m.folder().string(),
                              "C:\\TEST\\ENVTEST.EXE linked to " + BinPath("envtest").string()}));
}

TEST_F(Lbdos, EnvSetAndUnsetAsStored) {
  auto before = Lines(Ok({"env"}).out);
  Ok({"env", "set", "lower", "Mixed Case"});
  Ok({"env", "set", "TERMMODE", "1"});
  Ok({"env", "set", "TERMMODE", "2"});  // replaces
  auto env = Ok({"env"}).out;
  EXPECT_TRUE(HasLine(env, "lower=Mixed Case"));
  EXPECT_TRUE(HasLine(env, "TERMMODE=2"));
  EXPECT_FALSE(HasLine(env, "TERMMODE=1"));
  auto run = Envtest({});
  EXPECT_TRUE(HasLine(run.out, "ENV lower=Mixed Case")) << run.out;

  Ok({"env", "unset", "lower"});
  Ok({"env", "unset", "TERMMODE"});
  Ok({"env", "unset", "LBTEST"});
  EXPECT_EQ(Lines(Ok({"env"}).out), before);

  auto missing = m.Lbdos({"env", "unset", "NOSUCH"});
  EXPECT_NE(missing.status, 0);
  EXPECT_TRUE(Contains(missing.err, "NOSUCH")) << missing.err;
}

TEST_F(Lbdos, EnvSetThatDoesNotFitIsRefused) {
  Ok({"set", "envsize", "160"});
  auto before = Ok({"env", "raw"}).out;
  auto r = m.Lbdos({"env", "set", "BIG", std::string(300, 'x')});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, "no room")) << r.err;
  EXPECT_EQ(Ok({"env", "raw"}).out, before);
}

TEST_F(Lbdos, EnvRawDumpsTheWholeBlock) {
  Ok({"set", "envsize", "512"});
  auto raw = Lines(Ok({"env", "raw"}).out);
  EXPECT_EQ(raw.size(), 512u / 16u);
  ASSERT_FALSE(raw.empty());
  EXPECT_TRUE(raw[0].starts_with("0000 ")) << raw[0];
}

TEST_F(Lbdos, MemShowsTheChainWithTheMasterEnvironment) {
  auto r = Ok({"mem"});
  EXPECT_TRUE(Contains(r.out, "command interpreter")) << r.out;
  EXPECT_TRUE(Contains(r.out, "master environment")) << r.out;
  EXPECT_TRUE(Contains(r.out, "free")) << r.out;
  auto lines = Lines(r.out);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.back().substr(6, 1), "Z") << lines.back();
}

TEST_F(Lbdos, CdShowsSetsAndRefusesMissingDirectories) {
  std::filesystem::create_directories(m.Drive('C') / "DOS" / "SUB");
  EXPECT_TRUE(HasLine(Ok({"cd"}).out, "C:\\"));
  EXPECT_TRUE(HasLine(Ok({"cd", "c:\\dos\\sub"}).out, "C:\\DOS\\SUB"));
  EXPECT_TRUE(HasLine(Ok({"cd", ".."}).out, "C:\\DOS"));
  auto bad = m.Lbdos({"cd", "C:\\NOPE"});
  EXPECT_NE(bad.status, 0);
  EXPECT_TRUE(Contains(bad.err, "C:\\NOPE")) << bad.err;
  auto empty = m.Lbdos({"cd", "A:"});
  EXPECT_NE(empty.status, 0);
  EXPECT_TRUE(HasLine(Ok({"cd"}).out, "C:\\DOS"));
  EXPECT_TRUE(HasLine(Envtest({}).out, "DIR C:\\DOS"));
}

TEST_F(Lbdos, FloppyInsertEjectAndLabel) {
  // ENVTEST changing to A:\ succeeds only with a readable diskette in the drive.
  EXPECT_EQ(Envtest({"A:\\"}).status, 3);
  Ok({"floppy", "A:", "insert", "--label", "work"});
  EXPECT_TRUE(Contains(Ok({}).out, "label WORK"));
  auto in = Envtest({"A:\\"});
  EXPECT_EQ(in.status, 44) << in.out << in.err;
  EXPECT_TRUE(HasLine(in.out, "CD A:\\"));
  Ok({"cd", "C:\\"});

  Ok({"floppy", "A:", "label", "backup"});
  EXPECT_TRUE(Contains(Ok({}).out, "label BACKUP"));
  Ok({"floppy", "A:", "eject"});
  EXPECT_TRUE(Contains(Ok({}).out, "1.44M, no diskette"));
  EXPECT_EQ(Envtest({"A:\\"}).status, 3);

  Ok({"floppy", "A:", "insert", "--unreadable"});
  EXPECT_EQ(Envtest({"A:\\"}).status, 3);
  Ok({"floppy", "B:", "insert", "--format", "360K", "--blank"});
  EXPECT_TRUE(Contains(Ok({}).out, "floppy 360K, diskette in"));
  EXPECT_NE(m.Lbdos({"floppy", "C:", "eject"}).status, 0);
  EXPECT_NE(m.Lbdos({"floppy", "A:", "insert", "--format", "100K"}).status, 0);
}

TEST_F(Lbdos, DrivesAddMapAndRemove) {
  std::filesystem::create_directories(m.Drive('C') / "GAMES");
  Ok({"drive", "D:", "ram"});
  Ok({"drive", "E:", "map", "C:\\GAMES"});
  auto show = Ok({}).out;
  EXPECT_TRUE(Contains(show, "D:  RAM disk")) << show;
  EXPECT_TRUE(Contains(show, "E:  mapped onto C:\\GAMES")) << show;
  auto mapped = Envtest({"E:\\"});
  EXPECT_EQ(mapped.status, 44) << mapped.out << mapped.err;
  Ok({"cd", "C:\\"});
  EXPECT_NE(m.Lbdos({"drive", "F:", "map", "C:\\NOPE"}).status, 0);
  EXPECT_NE(m.Lbdos({"drive", "C:", "none"}).status, 0);  // the current drive
  Ok({"drive", "E:", "none"});
  EXPECT_FALSE(Contains(Ok({}).out, "E:  "));
  EXPECT_EQ(Envtest({"E:\\"}).status, 3);
}

TEST_F(Lbdos, SetScreenChangesTheVideoState) {
  Ok({"set", "screen", "132x43"});
  EXPECT_TRUE(Contains(Ok({}).out, "132x43"));
  EXPECT_EQ(Lines(Ok({"screen"}).out).size(), 43u);
  auto attrs = Lines(Ok({"screen", "--attrs"}).out);
  ASSERT_EQ(attrs.size(), 86u);
  EXPECT_EQ(attrs[1].size(), 132u * 3 - 1);
  EXPECT_NE(m.Lbdos({"set", "adapter", "mono"}).status, 0);  // 132 columns: colour only
  Ok({"set", "screen", "80x25"});
  Ok({"set", "adapter", "mono"});
  EXPECT_TRUE(Contains(Ok({}).out, "MONO, 80x25, mode 7")) << Ok({}).out;
}

TEST_F(Lbdos, OtherSettingsShowUp) {
  Ok({"set", "mouse", "on"});
  Ok({"set", "clock", "fixed", "1994-06-01 12:30:00"});
  Ok({"set", "dos", "3.30"});
  Ok({"set", "lpt1", "offline"});
  Ok({"set", "break", "off"});
  Ok({"set", "heap", "6400"});
  auto show = Ok({}).out;
  for (const char* part : {"driver present", "fixed at 1994-06-01 12:30:00", "3.30", "offline",
                           "Break        off", "6400 bytes"})
    EXPECT_TRUE(Contains(show, part)) << part << "\n" << show;
}

// lbdos takes, shows and stores one spelling of each adapter and printer state; the older
// spellings of machine.cfg are still taken.
TEST_F(Lbdos, SettingNamesAreSpelledAsMachineCfgHoldsThem) {
  auto cfg = [this] {
    std::ifstream in(m.folder() / "machine.cfg");
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  Ok({"set", "lpt1", "nopaper"});
  EXPECT_TRUE(Contains(cfg(), "lpt1 nopaper ")) << cfg();
  EXPECT_TRUE(Contains(Ok({}).out, "LPT1         nopaper")) << Ok({}).out;
  Ok({"set", "lpt1", "ready"});
  Ok({"set", "lpt1", "outofpaper"});
  EXPECT_TRUE(Contains(Ok({}).out, "LPT1         nopaper")) << Ok({}).out;
  Ok({"set", "adapter", "MDA"});
  EXPECT_TRUE(Contains(cfg(), "adapter=MONO ")) << cfg();
  EXPECT_TRUE(Contains(Ok({}).out, "MONO, 80x25")) << Ok({}).out;
}

TEST_F(Lbdos, ScreenShowsTheRowsAndWithAttrsEveryCellsAttribute) {
  ASSERT_EQ(Envtest({"LBTEST=shown"}).status, 44);
  auto text = Ok({"screen"});
  const auto rows = Lines(text.out);
  ASSERT_EQ(rows.size(), 25u) << text.out;
  EXPECT_EQ(rows[0], "ENVTEST");  // trailing blanks dropped
  EXPECT_TRUE(HasLine(text.out, "SET LBTEST=shown")) << text.out;

  auto attrs = Lines(Ok({"screen", "--attrs"}).out);
  ASSERT_EQ(attrs.size(), 50u);
  EXPECT_EQ(attrs[0], "ENVTEST" + std::string(73, ' '));
  std::string sevens = "07";
  for (int i = 1; i < 80; ++i) sevens += " 07";
  EXPECT_EQ(attrs[1], sevens);
}

TEST_F(Lbdos, HelpListsSubcommandsAndKeyNotation) {
  auto help = Ok({"--help"}).out;
  for (const char* sub :
       {"init", "install", "env", "mem", "cd", "drive", "floppy", "set", "screen", "run"}) {
    EXPECT_TRUE(Contains(help, std::string("  ") + sub + " ")) << sub;
    auto one = Ok({sub, "--help"});
    EXPECT_TRUE(Contains(one.out, "usage:")) << sub;
  }
  for (const char* key : {"Enter", "Esc", "F1", "Alt-", "Ctrl-Break", "Click"})
    EXPECT_TRUE(Contains(help, key)) << key;
  // The key a terminal sends for Ctrl-Break, in the help and the README.
  EXPECT_TRUE(Contains(help, "in a terminal, press Ctrl-\\")) << help;
  EXPECT_TRUE(Contains(ReadFile(std::filesystem::path(LB_SOURCE_DIR) / "README.md"),
                       "Ctrl-\\ is the break key"));
  // Help after a subcommand's other words too, on standard output; it needs no machine.
  const std::vector<std::vector<std::string>> forms{{"env", "set", "--help"},
                                                    {"floppy", "A:", "insert", "--help"},
                                                    {"set", "screen", "-h"},
                                                    {"drive", "D:", "--help"},
                                                    {"run", "--help"}};
  ScenarioMachine none;
  for (const auto& f : forms) {
    auto r = none.Lbdos(f);
    EXPECT_EQ(r.status, 0) << f[0] << ": " << r.err;
    EXPECT_TRUE(Contains(r.out, "usage:")) << f[0];
    EXPECT_TRUE(r.err.empty()) << f[0] << ": " << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(none.folder() / "machine.cfg"));
}

struct BadCall {
  std::vector<std::string> args;
  int status;
};

TEST_F(Lbdos, ErrorsGoToStderrWithAFailingStatus) {
  const BadCall calls[] = {
      {{"frobnicate"}, 2},
      {{"env", "set", "ONLYNAME"}, 2},
      {{"env", "set", "A=B", "C"}, 2},
      {{"env", "list"}, 2},
      {{"mem", "extra"}, 2},
      {{"drive", "Q:", "floppy", "999K"}, 2},
      {{"drive", "7:", "fixed"}, 2},
      {{"floppy", "C:", "eject"}, 1},
      {{"set", "screen", "10x10"}, 2},
      {{"set", "screen", "wide"}, 2},
      {{"set", "adapter", "tandy"}, 2},
      {{"set", "clock", "fixed", "2026-13-01 00:00:00"}, 2},
      {{"set", "dos", "three"}, 2},
      {{"set", "envsize", "10"}, 2},
      {{"set", "nothing", "1"}, 2},
      {{"screen", "--colour"}, 2},
      {{"run"}, 2},
      {{"run", "NOSUCH"}, 1},
      {{"run", "C:\\AUTOEXEC.BAT"}, 1},
      {{"run", "C:\\LB\\ENVTEST.EXE", "--keys", "\"unended"}, 2},
      {{"install", "/nonexistent/exe", "C:\\X.EXE"}, 1},
      {{"install", BinPath("envtest").string(), "C:\\TOOLONGNAME.EXE"}, 1},
  };
  auto env = Ok({"env", "raw"}).out;
  for (const auto& c : calls) {
    auto r = m.Lbdos(c.args);
    std::string what = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    EXPECT_EQ(r.status, c.status) << what << ": " << r.err;
    EXPECT_FALSE(r.err.empty()) << what;
    EXPECT_TRUE(r.out.empty()) << what << ": " << r.out;
  }
  EXPECT_EQ(Ok({"env", "raw"}).out, env);
}

// A program that reads keys gets them from --keys or --keys-file, and a script that runs dry
// ends the run with a message and a failing status.
TEST_F(Lbdos, RunTakesKeysFromTheCommandLineOrAFile) {
  ASSERT_EQ(m.Lbdos({"install", BinPath("termdemo").string(), "C:\\LB\\TERMDEMO.EXE"}).status, 0);
  auto inline_keys = m.Lbdos({"run", "TERMDEMO", "--keys", "F2 Enter"});
  EXPECT_EQ(inline_keys.status, 0) << inline_keys.err;
  EXPECT_TRUE(HasLine(inline_keys.out, "Console line: press keys, Enter ends.")) << inline_keys.out;

  const auto file = m.folder() / "keys.txt";
  WriteFile(file, "# a comment line\nUp\n\"x\" Enter\n");
  auto from_file = m.Lbdos({"run", "--keys-file", file.string(), "TERMDEMO"});
  EXPECT_EQ(from_file.status, 0) << from_file.err;

  auto dry = m.Lbdos({"run", "TERMDEMO", "--keys", "F2"});
  EXPECT_NE(dry.status, 0);
  EXPECT_TRUE(Contains(dry.err, "used up")) << dry.err;
  auto missing = m.Lbdos({"run", "--keys-file", (m.folder() / "none.txt").string(), "TERMDEMO"});
  EXPECT_NE(missing.status, 0);
  EXPECT_TRUE(Contains(missing.err, "none.txt")) << missing.err;
  EXPECT_TRUE(missing.out.empty()) << missing.out;

  // A script in the caller's LB_KEYS reaches the program; --keys takes its place.
  const std::string lbdos = BinPath("lbdos").string(), folder = m.folder().string();
  auto from_env =
      RunProcess({lbdos, "--machine", folder, "run", "TERMDEMO"}, {{"LB_KEYS", "F2 Enter"}});
  EXPECT_EQ(from_env.status, 0) << from_env.err;
  auto overridden = RunProcess({lbdos, "--machine", folder, "run", "TERMDEMO", "--keys", "F2"},
                               {{"LB_KEYS", "F2 Enter"}});
  EXPECT_TRUE(Contains(overridden.err, "used up")) << overridden.err;
}

TEST_F(Lbdos, RunPassesKeysAndStatus) {
  // ENVTEST reads no keys; the script is checked and handed over without harm.
  auto r = m.Lbdos({"run", "ENVTEST", "LBTEST=k", "--keys", "\"ab\" Esc"});
  EXPECT_EQ(r.status, 44) << r.err;
  EXPECT_TRUE(HasLine(r.out, "SET LBTEST=k")) << r.out;
  auto verbatim = m.Lbdos({"run", "ENVTEST", "--", "--keys=1"});
  EXPECT_EQ(verbatim.status, 44) << verbatim.err;
  EXPECT_TRUE(HasLine(verbatim.out, "SET --keys=1")) << verbatim.out;
}

}  // namespace
}  // namespace lb::scenario
