// lbdos init and install: a new machine, and the built programs linked onto its drives.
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
  InitMachine(ctx.machine, ctx.self_dir);
  UnloadMachine();
  cout << "new machine in " << ctx.machine.string() << '\n';
  return 0;
}

int CmdInstall(const Context& ctx, const Args& args_in) {
  Args args = args_in;
  bool force = std::erase(args, std::string("--force")) > 0;
  for (const auto& a : args)
    if (IsFlag(a)) throw UsageError("unknown option '" + a + "'");
  if (args.size() != 0 && args.size() != 2) throw UsageError("install takes no or two arguments");
  std::error_code ec;
  const bool found = std::filesystem::exists(ctx.machine / "machine.cfg", ec);
  LoadedMachine lm(ctx);
  // Which machine, and what now runs there from where.
  const std::string which =
      (found ? "machine found in " : "new machine in ") + ctx.machine.string() + "\n";
  if (args.size() == 2) {
    const std::filesystem::path exe = std::filesystem::absolute(args[0]);
    InstallProgram(exe, args[1], force);
    lm.Save();
    cout << which << Upper(args[1]) << " linked to " << exe.string() << '\n';
    return 0;
  }
  std::vector<std::string> linked;
  const std::vector<std::string> kept = InstallPrograms(ctx.self_dir, force, &linked);
  lm.Save();
  cout << which;
  if (linked.empty()) {
    cout << "nothing linked: no built programs in " << ctx.self_dir.string() << '\n';
  } else {
    cout << "programs linked from " << ctx.self_dir.string() << ":";
    for (const auto& l : linked) cout << ' ' << l;
    cout << '\n';
  }
  for (const auto& k : kept) cerr << "lbdos install: " << k << '\n';
  return kept.empty() ? 0 : 1;
}

}  // namespace lb::tools
