// lbdos set: the machine's settings, one table entry a setting.
#include <cstdio>

#include "platform/handover.h"
#include "tools/lbdos.h"
#include "tools/lbdos_apply.h"
#include "tools/lbdos_out.h"

namespace lb::tools {

using namespace lb::platform;

namespace {

// Both numbers are parsed before either is stored, so a bad row count leaves the old size whole.
// ApplyVideo comes last because it takes no arguments and the new size has to be in the config by
// then.
void SetScreen(MachineConfig& c, const Args& v) {
  ExpectCount(v, 1, 1);
  std::string s = Upper(v[0]);
  // Upper has already run, so a small x separates too: "80x25" splits at index 2 into 80 columns
  // and 25 rows.
  auto x = s.find('X');
  if (x == std::string::npos) throw UsageError("the screen size is COLSxROWS, like 80x25");
  int cols = int(NumberArg(s.substr(0, x), "columns", 40, 132));
  int rows = int(NumberArg(s.substr(x + 1), "rows", 12, 60));
  c.video.columns = cols;
  c.video.rows = rows;
  ApplyVideo();
}

void SetAdapter(MachineConfig& c, const Args& v) {
  ExpectCount(v, 1, 1);
  if (auto kind = ParseAdapterName(v[0])) {
    c.video.adapter = *kind;
    ApplyVideo();
    return;
  }
  throw UsageError("no adapter '" + v[0] + "'");
}

void SetMouse(MachineConfig& c, const Args& v) {
  ExpectCount(v, 1, 1);
  c.mouse = OnOffArg(v[0], "mouse");
}

// The length must be 19 and sscanf must convert exactly 6 fields. A seventh conversion into tail
// would mean characters were left over after the seconds.
bool ValidMoment(const std::string& s) {
  int y, mo, d, h, mi, se;
  char tail;
  if (s.size() != 19 ||
      std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &se, &tail) != 6)
    return false;
  // February is listed with 29 days, and the return line takes the 29th away outside leap years:
  // 2024-02-29 passes, 2023-02-29 does not.
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (y < 1980 || y > 2099 || mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || se > 59)
    return false;
  // The month was checked to be 1 to 12 above, which keeps the index mo - 1 inside kDays.
  return d <= kDays[mo - 1] && !(mo == 2 && d == 29 && !leap);
}

void SetClock(MachineConfig& c, const Args& v) {
  ExpectCount(v, 1, 2);
  std::string mode = Upper(v[0]);
  if (mode == "HOST") {
    // HOST takes no moment, so the count is checked again more tightly. The stored start is left
    // as it was.
    ExpectCount(v, 1, 1);
    c.clock.fixed = false;
  } else if (mode == "FIXED") {
    ExpectCount(v, 2, 2);
    if (!ValidMoment(v[1]))
      throw UsageError("the moment is \"YYYY-MM-DD HH:MM:SS\" (1980 to 2099), not '" + v[1] + "'");
    c.clock.fixed = true;
    c.clock.start = v[1];
  } else {
    throw UsageError("the clock is fixed or host, not '" + v[0] + "'");
  }
}

// The part after the dot is read as a whole number, not as a decimal fraction: "3.30" gives minor
// 30, while "3.3" gives minor 3, which lbdos shows as 3.03.
void SetDos(MachineConfig& c, const Args& v) {
  ExpectCount(v, 1, 1);
  auto dot = v[0].find('.');
  if (dot == std::string::npos) throw UsageError("the DOS version is X.Y, like 3.30");
  c.dos_major = std::uint8_t(NumberArg(v[0].substr(0, dot), "the major version", 2, 10));
  c.dos_minor = std::uint8_t(NumberArg(v[0].substr(dot + 1), "the minor version", 0, 99));
}

void SetEnvSize(MachineConfig&, const Args& v) {
  ExpectCount(v, 1, 1);
  int bytes = int(NumberArg(v[0], "the environment size", 160, 32768));
  ApplyEnvSize(bytes);
}

void SetEnvSlack(MachineConfig& c, const Args& v) {
  ExpectCount(v, 1, 1);
  c.env_slack = std::uint16_t(NumberArg(v[0], "the environment slack", 0, 32768));
}

// Kept apart from SetLpt1 so that CmdSet can check the word and get the state without a loaded
// machine.
PrinterState Lpt1Arg(const Args& v) {
  ExpectCount(v, 1, 1);
  if (auto state = ParsePrinterName(v[0])) return *state;
  throw UsageError("LPT1 is ready, offline, nopaper or unplugged, not '" + v[0] + "'");
}

void SetLpt1(MachineConfig& c, const Args& v) {
  c.lpt1 = Lpt1Arg(v);
}

void SetHeap(MachineConfig& c, const Args& v) {
  ExpectCount(v, 1, 1);
  // Zero stands for no limit. It can't be typed as a number, since the range starts at 1; only ALL
  // gives it.
  c.heap_limit =
      Upper(v[0]) == "ALL" ? 0 : std::uint32_t(NumberArg(v[0], "the heap", 1, 640 * 1024));
}

void SetBreak(MachineConfig& c, const Args& v) {
  ExpectCount(v, 1, 1);
  c.break_check = OnOffArg(v[0], "break");
}

void SetHerc(MachineConfig& c, const Args& v) {
  ExpectCount(v, 2, 2);
  std::string flag = Upper(v[0]);
  // The on/off word is read before the flag name is checked, so if both are wrong the complaint is
  // about the word.
  bool on = OnOffArg(v[1], v[0]);
  if (flag == "RETRACE")
    c.video.herc_retrace = on;
  else if (flag == "LIGHTPEN")
    c.video.herc_light_pen = on;
  else if (flag == "GRAPHICS")
    c.video.herc_graphics = on;
  else
    throw UsageError("the Hercules flags are retrace, lightpen and graphics");
}

struct Setting {
  const char* name;
  void (*apply)(MachineConfig&, const Args&);
};

constexpr Setting kSettings[] = {
    {"screen", SetScreen}, {"adapter", SetAdapter}, {"mouse", SetMouse},       {"clock", SetClock},
    {"dos", SetDos},       {"envsize", SetEnvSize}, {"envslack", SetEnvSlack}, {"lpt1", SetLpt1},
    {"heap", SetHeap},     {"break", SetBreak},     {"herc", SetHerc},
};

}  // namespace

int CmdSet(const Context& ctx, const Args& args) {
  if (args.empty()) throw UsageError("which setting?");
  for (const auto& s : kSettings) {
    if (args[0] == s.name) {
      Args values(args.begin() + 1, args.end());
      // The function pointer identifies the lpt1 entry, the one setting that can reach a machine
      // already in use.
      if (s.apply == SetLpt1) {
        // The printer is put off line, runs out of paper or loses its cable under a running
        // program, as a real one does: the run that holds the machine makes the change.
        HeldChange change;
        change.kind = HeldChange::Kind::Printer;
        change.printer = Lpt1Arg(values);
        // No outcome means no run took the change, and control falls through to load the machine
        // and set it here. An empty string means the holder made the change; any other text is its
        // error.
        if (auto outcome = HandChangeToHolder(ctx.machine, change)) {
          if (!outcome->empty()) throw CommandError(*outcome);
          return 0;
        }
      } else if (auto holder = MachineHolder(ctx.machine)) {
        // Printed before LoadedMachine is built, because that is where the wait takes place. It
        // goes to stderr, apart from normal output.
        std::fprintf(stderr,
                     "lbdos set: %s is taken by the runs that start after it; waiting for the "
                     "one that holds the machine, %s, to end\n",
                     s.name, holder->c_str());
      }
      LoadedMachine lm(ctx);
      // A setter that throws skips Save, so a rejected value is not written by this command.
      s.apply(lm.config(), values);
      lm.Save();
      return 0;
    }
  }
  throw UsageError("no setting '" + args[0] + "'");
}

}  // namespace lb::tools
