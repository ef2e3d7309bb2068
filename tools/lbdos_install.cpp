// lbdos init and install: a new machine, and the built programs linked onto its drives.
#include "platform/console.h"
#include "platform/display.h"
#include "platform/video.h"
#include "tools/lbdos.h"
#include "tools/lbdos_out.h"

namespace lb::tools {

using namespace lb::platform;

int CmdInit(const Context& ctx, const Args& args) {
  ExpectCount(args, 0, 1);
  bool force = false;
  if (!args.empty()) {
    if (args[0] != "--force") throw UsageError("unknown option '" + args[0] + "'");
    force = true;
  }
  std::error_code ec;
  if (!force && (std::filesystem::exists(ctx.machine / "machine.cfg", ec) ||
                 std::filesystem::exists(ctx.machine / "memory.img", ec)))
    throw CommandError("a machine exists in " + ctx.machine.string() +
                       " (lbdos init --force replaces it)");
  InitMachine(ctx.machine, SelfDir(ctx));
  UnloadMachine();
  cout << "new machine in " << ctx.machine.string() << '\n';
  return 0;
}

namespace {

// Where the prompt will be drawn on this terminal next, the report also stands on the machine's
// screen, as a PC's own messages do before its prompt: the alternate screen of `lbdos shell`
// would hide the terminal's lines. The console prints each row as it leaves it, so the lines
// reach the terminal once either way.
void Report(const std::string& text) {
  if (!display::TerminalWanted()) {
    cout << text;
    return;
  }
  console::StartConsole();
  const std::size_t width = std::size_t(video::Columns());
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    std::string_view line(text.data() + start, end - start);
    // Broken at blanks to the screen's width, as the terminal would not break it.
    while (line.size() >= width) {
      std::size_t cut = line.rfind(' ', width - 1);
      if (cut == std::string_view::npos || cut == 0) cut = width;
      console::WriteLine(line.substr(0, cut));
      line.remove_prefix(cut);
      while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    }
    console::WriteLine(line);
    start = end + 1;
  }
}

}  // namespace

int CmdInstall(const Context& ctx, const Args& args_in) {
  Args args = args_in;
  bool force = std::erase(args, std::string("--force")) > 0;
  for (const auto& a : args)
    if (IsFlag(a)) throw UsageError("unknown option '" + a + "'");
  if (!args.empty() && args.size() != 2) throw UsageError("install takes no or two arguments");
  std::error_code ec;
  const bool found = std::filesystem::exists(ctx.machine / "machine.cfg", ec);
  LoadedMachine lm(ctx);
  // Which machine, and what now runs there from where.
  const std::string which =
      (found ? "machine found in " : "new machine in ") + ctx.machine.string() + "\n";
  if (args.size() == 2) {
    const std::filesystem::path exe = std::filesystem::absolute(args[0]);
    InstallProgram(exe, args[1], force);
    Report(which + Upper(args[1]) + " linked to " + exe.string() + "\n");
    lm.Save();
    return 0;
  }
  std::vector<std::string> linked;
  const std::filesystem::path from = SelfDir(ctx);
  const std::vector<std::string> kept = InstallPrograms(from, force, &linked);
  std::string report = which;
  if (linked.empty()) {
    report += "nothing linked: no built programs in " + from.string() + "\n";
  } else {
    report += "programs linked from " + from.string() + ":";
    for (const auto& l : linked) report += ' ' + l;
    report += '\n';
  }
  Report(report);
  lm.Save();
  for (const auto& k : kept) cerr << "lbdos install: " << k << '\n';
  return kept.empty() ? 0 : 1;
}

}  // namespace lb::tools
