// lbdos shell and lbdos boot: the machine's permanent command interpreter, C:\COMMAND.COM,
// run as lbdos run runs a program. Started from outside the machine it works on the master
// environment itself, so what is done at its prompt stays on the machine.
#include "platform/dos_files.h"
#include "tools/lbdos.h"

namespace lb::tools {

using namespace lb::platform;

namespace {

constexpr const char* kInterpreter = "C:\\COMMAND.COM";

struct ShellRequest {
  Args keys;  // --keys SCRIPT or --keys-file FILE, passed on to run
  std::optional<std::string> line;
};

ShellRequest ReadShellArgs(const Args& args, bool line_allowed) {
  ShellRequest r;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--keys" || a == "--keys-file" || (line_allowed && a == "-c")) {
      if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
      if (a == "-c") {
        if (r.line) throw UsageError("one -c line only");
        r.line = args[++i];
      } else {
        r.keys.insert(r.keys.end(), {a, args[++i]});
      }
    } else {
      throw UsageError("unknown argument '" + a + "'");
    }
  }
  return r;
}

// The interpreter must be there before anything is changed for it.
void CheckInterpreter(const Context& ctx) {
  LoadedMachine lm(ctx);
  std::uint8_t attributes = 0;
  if (dos::GetFileAttributes(kInterpreter, attributes) != dos::err::kNone ||
      (attributes & dos::attr::kDirectory))
    throw CommandError(std::string(kInterpreter) +
                       " is not on this machine (lbdos install puts it there)");
}

int RunInterpreter(const Context& ctx, const ShellRequest& r, const Args& tail) {
  Args run = r.keys;
  run.push_back(kInterpreter);
  run.push_back("--");
  run.insert(run.end(), tail.begin(), tail.end());
  return CmdRun(ctx, run);
}

}  // namespace

int CmdShell(const Context& ctx, const Args& args) {
  ShellRequest r = ReadShellArgs(args, true);
  CheckInterpreter(ctx);
  return RunInterpreter(ctx, r, r.line ? Args{"/C", *r.line} : Args{});
}

int CmdBoot(const Context& ctx, const Args& args) {
  ShellRequest r = ReadShellArgs(args, false);
  CheckInterpreter(ctx);
  {
    LoadedMachine lm(ctx);
    RebootMachine();
    lm.Save();
  }
  // /P: the interpreter runs C:\AUTOEXEC.BAT before its prompt.
  return RunInterpreter(ctx, r, {"/P"});
}

}  // namespace lb::tools
