// lbdos env: the master environment, listed, changed or dumped.
#include <cstdio>

#include "platform/dos_environment.h"
#include "tools/lbdos.h"
#include "tools/lbdos_out.h"

namespace lb::tools {

using namespace lb::platform;

namespace {

// Lists, dumps or edits the command interpreter's environment inside the machine's memory. CmdEnv
// checks its words, loads the machine, gets the block from RequireMaster and works on that view,
// so the machine must be loaded before the view is asked for. Setting and unsetting change the
// block and then save the machine; listing and dumping don't save. A missing block or one without
// its end mark is reported as a CommandError.
dos::EnvView RequireMaster() {
  dos::EnvView env = dos::MasterEnvironment();
  if (env.IsNone())
    throw CommandError(
        "the machine has no master environment (the interrupt 2Eh vector does not lead to "
        "the command interpreter's block)");
  return env;
}

// A name ends at the first '=' and a string at its zero byte, so neither may be inside a name: A=B
// set to C would be stored as A=B=C and read back as A with the value B=C.
void CheckName(std::string_view name) {
  if (name.empty() || name.find('=') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    throw UsageError("'" + std::string(name) + "' is not a variable name");
}

void HexDump(const dos::EnvView& env) {
  const Memory& m = mem();
  for (std::size_t row = 0; row < env.size; row += 16) {
    char line[96];
    int n = std::snprintf(line, sizeof line, "%04zX ", row);
    std::string text;
    for (std::size_t i = row; i < row + 16 && i < env.size; ++i) {
      std::uint8_t b = m.Byte(Linear(env.Base() + i));
      n += std::snprintf(line + n, sizeof line - std::size_t(n), " %02X", b);
      text += (b >= 0x20 && b < 0x7F) ? char(b) : '.';
    }
    std::string out(line);
    // The offset takes 5 characters and each byte 3, 53 for a full row. A short last row is padded
    // to that, so its text stays in the column: 4 bytes fill 17 characters and get 36 blanks.
    out.resize(5 + 16 * 3, ' ');
    cout << out << "  " << text << '\n';
  }
}

}  // namespace

int CmdEnv(const Context& ctx, const Args& args) {
  std::string action = args.empty() ? "" : args[0];
  // The arguments are checked before the machine is touched.
  if (action.empty() || action == "raw") {
    ExpectCount(args, 0, 1);
  } else if (action == "set") {
    ExpectCount(args, 3, 3);
    CheckName(args[1]);
  } else if (action == "unset") {
    ExpectCount(args, 2, 2);
    CheckName(args[1]);
  } else {
    throw UsageError("unknown action '" + action + "'");
  }

  LoadedMachine lm(ctx);
  dos::EnvView env = RequireMaster();
  // With the '=' in the key, PATH= can't be taken for the start of PATHX=1.
  const std::string key = action.empty() || action == "raw" ? "" : args[1] + "=";
  if (action.empty()) {
    std::vector<std::string> strings = env.Strings();
    // Without its empty string the block is damaged: its strings run to its end, and the
    // last one, without its zero, is no variable.
    const bool ended = env.Used() < env.size;
    std::size_t taken = 0;
    for (const auto& s : strings) taken += s.size() + 1;
    // Each string is counted with a zero. In a block of 8 bytes, A=1 and B=2 make 8, so both had
    // theirs; A=1 and B=22 make 9, so the last one ran into the end and is dropped.
    if (!ended && taken > env.size) strings.pop_back();
    for (const auto& s : strings) cout << s << '\n';
    if (!ended) {
      char at[16];
      std::snprintf(at, sizeof at, "%04X:0000", env.start.seg);
      throw CommandError("the master environment at " + std::string(at) + " (" +
                         std::to_string(env.size) +
                         " bytes) has no empty string at its end: it is damaged after the "
                         "variables listed (lbdos env raw shows the block)");
    }
  } else if (action == "raw") {
    HexDump(env);
  } else if (action == "set") {
    if (!env.Set(key, args[2])) {
      std::size_t free = env.Free();
      throw CommandError("no room in the master environment for " + args[1] + "=" + args[2] + " (" +
                         std::to_string(env.size) + " bytes, " + std::to_string(free) +
                         " free; lbdos set envsize makes it larger)");
    }
    lm.Save();
  } else {
    // Tested first, so an unknown name is an error and nothing is saved.
    if (!env.Find(key)) throw CommandError(args[1] + " is not in the master environment");
    env.Remove(key);
    lm.Save();
  }
  return 0;
}

}  // namespace lb::tools
